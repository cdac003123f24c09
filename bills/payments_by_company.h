// CVor17Form: Display Payments by Company, the payments made to one company with its payment
// totals, leading to each payment's detail, where it can be voided or deleted.
#ifndef ORVANA_BILLS_PAYMENTS_BY_COMPANY_H
#define ORVANA_BILLS_PAYMENTS_BY_COMPANY_H

#include <vector>

#include "masters/record_window.h"
#include "resources/command_ids.h"
#include "voriobt.h"

class GridControl;
class QLineEdit;

// A company window without OK or Delete: the selector (1701, every company), the company's
// payments this month and this year (1702, 1703) and the grid of its payments (1704): the history
// items of type 1, 3 or 4, not voided, paid to it up to its latest activity date, in key order,
// at most 200 (the 201st gives 9366 and the filling stops). It opens on the document's current
// company and makes the company it shows current. Show Detail... (1705) or a double-click opens
// the selected payment in dialog 1800 (none selected: 9306); a payment voided or deleted there
// leaves the grid and the totals are read again. Company hints add and remove names; history
// hints about the shown company from other windows (not its own dialogs, senders 18 and 19),
// check hints and batch hints reload it.
class CVor17Form : public RecordWindow {
  Q_OBJECT

 public:
  explicit CVor17Form(CVorDoc& document, QWidget* parent = nullptr);

  bool handlesCommand(int commandId) const override;
  bool commandEnabled(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;

  void ShowDetail();

  GridControl* grid() const { return grid_; }
  // The key fields of each row's item, in row order.
  const std::vector<HistoryRecord>& rowKeys() const { return rows_; }

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  void CopyFieldsInto(RecordBuffer& record) override;
  void OnOtherHint(CVorView* sender, int code, const Hint& hint) override;

 private:
  void ShowTotals(const CompanyRecord& company);
  void FillGrid(const CompanyRecord& company);

  // The type column's texts, loaded once.
  const QString checkText_;
  const QString cashText_;
  const QString transferText_;
  QLineEdit* thisMonth_ = nullptr;
  QLineEdit* thisYear_ = nullptr;
  GridControl* grid_ = nullptr;
  std::vector<HistoryRecord> rows_;
  bool totalsOnly_ = false;  // a reload after the detail dialog shows the totals only
};

#endif  // ORVANA_BILLS_PAYMENTS_BY_COMPANY_H
