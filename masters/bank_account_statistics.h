// CVor7Form, Bank Account Statistics: the running totals of one bank account, each of which a user
// with the update right may overwrite by hand through the Adjust menu.
#ifndef ORVANA_MASTERS_BANK_ACCOUNT_STATISTICS_H
#define ORVANA_MASTERS_BANK_ACCOUNT_STATISTICS_H

#include <map>

#include "masters/statistics_window.h"

class QLineEdit;

class CVor7Form : public StatisticsWindow {
  Q_OBJECT

 public:
  explicit CVor7Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor7Form() override;

  // The Adjust commands: the twelve totals (751 to 762) and the two high check numbers (763, 764)
  // in three submenus, then the balance (765), whose credit-card sign the user never types.
  std::span<const AdjustRow> adjustRows() const override;

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  std::map<int, QLineEdit*> displays_;  // by control id, 702 to 717
};

#endif  // ORVANA_MASTERS_BANK_ACCOUNT_STATISTICS_H
