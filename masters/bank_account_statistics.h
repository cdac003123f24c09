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

  std::vector<Menu> windowMenus() const override;

  // One Adjust command (751 to 765): locks the shown account, asks the new value until it parses
  // or the user cancels, stores it and updates the account. Nothing happens without the right.
  void Adjust(int commandId) override;

 protected:
  bool IsAdjustCommand(int commandId) const override;
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  std::map<int, QLineEdit*> displays_;  // by control id, 702 to 717
};

#endif  // ORVANA_MASTERS_BANK_ACCOUNT_STATISTICS_H
