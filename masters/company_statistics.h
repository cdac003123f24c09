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

  // One Adjust command (9047 to 9050, 550 to 555): locks the shown company (9224 when none is
  // shown, 9168 or 9173 when it cannot be changed), asks for the value in the input box until it
  // parses or the user cancels (which only unlocks), stores it and broadcasts code 2. Does nothing
  // without the company update right.
  void Adjust(int commandId) override;

  // The pattern's Edit menu, then "&Adjust" with the three groups of Adjust commands.
  std::vector<Menu> windowMenus() const override;

 protected:
  bool IsAdjustCommand(int commandId) const override;
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  QLineEdit* Display(int controlId) const;

  std::map<int, QLineEdit*> displays_;  // by control id
};

#endif  // ORVANA_MASTERS_COMPANY_STATISTICS_H
