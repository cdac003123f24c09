// CVor2Form: the Category Statistics window, which shows a category's totals and latest activity
// and lets a user with the category update right overwrite any one total.
#ifndef ORVANA_MASTERS_CATEGORY_STATISTICS_H
#define ORVANA_MASTERS_CATEGORY_STATISTICS_H

#include "masters/statistics_window.h"

class QLineEdit;
class QPushButton;

// The four Adjust commands (9047 to 9050) each set one total to an amount; like Delete they need
// the category update right.
class CVor2Form : public StatisticsWindow {
  Q_OBJECT

 public:
  explicit CVor2Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor2Form() override;

  std::span<const AdjustRow> adjustRows() const override;

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool HasActivity(const RecordBuffer& record) const override;

 private:
  void BuildLayout();

  QLineEdit* description_ = nullptr;
  QLineEdit* thisMonth_ = nullptr;
  QLineEdit* lastMonth_ = nullptr;
  QLineEdit* thisYear_ = nullptr;
  QLineEdit* lastYear_ = nullptr;
  QLineEdit* activityName_ = nullptr;
  QLineEdit* activityAmount_ = nullptr;
  QLineEdit* activityDate_ = nullptr;
  QLineEdit* activityCheck_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

#endif  // ORVANA_MASTERS_CATEGORY_STATISTICS_H
