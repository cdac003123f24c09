// Display Bills by Company (CVor14Form, dialog 1400): the unpaid bills of one company in a grid,
// with the company's totals, leading on to a bill's detail.
#ifndef ORVANA_BILLS_BILLS_BY_COMPANY_H
#define ORVANA_BILLS_BILLS_BY_COMPANY_H

#include <QString>
#include <optional>
#include <vector>

#include "masters/record_session.h"
#include "shell/view.h"
#include "voriobt.h"

class GridControl;
class QComboBox;
class QLineEdit;
class RecordKeyListModel;

namespace vor::bills {

// The live bills of one company as the grid lists them.
struct CompanyBills {
  std::vector<InvoiceRecord> bills;  // in key order: by due date, then sequence
  bool moreThanLimit = false;        // a bill beyond the limit exists and is not listed
  bool failed = false;               // the walk failed (the store has shown its box)
};

// Reads the live bills of companyName (pending recurring copies, of negative sequence, are left
// out), at most limit of them. The walk starts at the company's first key and ends at the first
// record of another company, so it reads only that company's records however many others the file
// holds.
[[nodiscard]] CompanyBills ReadCompanyBills(const char (&companyName)[31], int limit);

// The grid row of a bill as tab-separated texts: due date, amount (the late amount once its late
// date is before today), disputed amount, description.
[[nodiscard]] QString BillRowText(const InvoiceRecord& bill, DayNumber today);
// Whether the due date is shown in red (before today) and the amount (the late amount shown).
[[nodiscard]] bool DueDateIsRed(const InvoiceRecord& bill, DayNumber today);
[[nodiscard]] bool AmountIsRed(const InvoiceRecord& bill, DayNumber today);

}  // namespace vor::bills

class CVor14Form : public CVorView {
  Q_OBJECT

 public:
  explicit CVor14Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor14Form() override;

  // The four move commands of the company list (9043 to 9046).
  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

  // Selects and shows the company (totals and grid) and makes it the document's current company;
  // false when it is not listed or cannot be read (after its file error).
  bool ShowCompany(const QString& name);
  // Shows the document's current company when it is another than the one shown and is listed.
  void FollowCurrentCompany();
  // Show Detail... (and a double-click): 9298 without a selected row; else dialog 1500 on the
  // bill, and after a change or delete its row goes, the bill as it is now is appended, and the
  // totals are shown anew.
  void ShowDetail();
  // First, Prev, Next, Last Company (9226, 9227, 9228 as the record windows give them).
  void Navigate(int commandId);

  // What the window shows, for tests.
  QComboBox* companyList() const { return companies_; }
  GridControl* grid() const { return grid_; }
  // The key (due date and sequence) of each grid row, in row order.
  const std::vector<std::pair<DayNumber, int16_t>>& rowKeys() const { return rowKeys_; }
  QString shownCompany() const { return shownCompany_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillCompanyList();
  void LoadSelected();
  void ClearShown();
  void ShowTotals(const CompanyRecord& company);
  void FillGrid();
  void AppendBill(const InvoiceRecord& bill, DayNumber today);
  bool ReadShownCompany(CompanyRecord* company);

  RecordSession session_;
  QComboBox* companies_ = nullptr;
  RecordKeyListModel* keys_ = nullptr;
  QLineEdit* totalDue_ = nullptr;
  QLineEdit* totalDisputed_ = nullptr;
  GridControl* grid_ = nullptr;
  QString shownCompany_;
  std::vector<std::pair<DayNumber, int16_t>> rowKeys_;
  bool loading_ = false;
  QObject* watchedFrame_ = nullptr;
};

#endif  // ORVANA_BILLS_BILLS_BY_COMPANY_H
