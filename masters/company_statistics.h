// CVor5Form: the Company Statistics window (template 500), which shows a company's payment totals,
// current and disputed bills and latest payment, and lets a user with the company update right
// overwrite any one of them by hand through the Adjust commands.
#ifndef ORVANA_MASTERS_COMPANY_STATISTICS_H
#define ORVANA_MASTERS_COMPANY_STATISTICS_H

#include <map>

#include "masters/statistics_window.h"

class QLineEdit;

class CVor5Form : public StatisticsWindow {
  Q_OBJECT

 public:
  explicit CVor5Form(CVorDoc& document, QWidget* parent = nullptr);

  // The Adjust commands in their three submenus: the totals (9047 to 9050), the current due bills
  // (550 to 552) and the disputed bills (553 to 555).
  std::span<const AdjustRow> adjustRows() const override;

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  QLineEdit* Display(int controlId) const;

  std::map<int, QLineEdit*> displays_;  // by control id
};

#endif  // ORVANA_MASTERS_COMPANY_STATISTICS_H
