// CVor10Form: the Enter a Bill window (template 1000), which records new bills one at a time and
// runs the split, already-paid and dispute dialogs where their boxes are checked; and the bill's
// write with the company's due figures, one store transaction.
#ifndef ORVANA_BILLS_BILL_ENTRY_H
#define ORVANA_BILLS_BILL_ENTRY_H

#include <QString>
#include <QStringList>

#include "shell/view.h"
#include "voriobt.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vor::bills {

// What became of a bill's write: written, or the step that failed with the texts of its file
// error box (operation and file) and the record it names.
struct BillWriteResult {
  enum class Step { kWritten, kCompanyRead, kInvoiceWrite, kCompanyUpdate, kTransaction };
  Step step = Step::kWritten;
  int operationText = 0;  // 9168 read, 9169 update
  int fileText = 0;       // 9167 company, 9164 invoice, 9154 the transaction
  QString key;            // the company name, or "company MM/DD/YYYY" for the bill
  [[nodiscard]] bool ok() const { return step == Step::kWritten; }
};

// Writes bill (its every field but sequence set by the caller) with the first free sequence from
// 1 to 99, and raises its company's due figures: currentDueAmount and currentDueCount by the
// bill, currentDueDate to its due date when none was set or it is earlier, and for a disputed
// bill (disputeDate set) the disputed figures by its disputed amount with disputedDate today. One
// store transaction with the company read under a lock: on any failure neither the bill nor the
// company is changed. Inside a transaction already open (Pay Bills holds one) the write joins it:
// it is kept when that one commits, and a failure after the bill was written abandons all of it.
// bill.sequence receives the sequence written.
[[nodiscard]] BillWriteResult WriteBill(InvoiceRecord& bill, DayNumber today);

// The due date proposed for a company usually due on usuallyDueDay, from today's month, day and
// year: the day limited to today's month (February 28; April, June, September and November 30),
// next month once today has reached it (not limited again); 0 when that date does not exist.
[[nodiscard]] DayNumber ProposedDueDate(int16_t usuallyDueDay, int16_t month, int16_t day,
                                        int16_t year);

}  // namespace vor::bills

class CVor10Form : public CVorView {
  Q_OBJECT

 public:
  explicit CVor10Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor10Form() override;

  // OK: the validations in order, the duplicate question, the set option dialogs, the write (or
  // the already-paid posting), then the form cleared. True when a bill or payment was entered.
  bool EnterBill();
  // Clear Fields (57632).
  void ClearFields();
  // First, Prev, Next and Last Company (9043 to 9046), each followed by the company rule.
  void MoveCompany(int commandId);

  QComboBox* companyList() const { return company_; }
  QComboBox* categoryList() const { return category_; }
  bool fieldsChanged() const { return changed_; }
  // The bill buffer the option dialogs fill.
  const InvoiceRecord& bill() const { return bill_; }

  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  bool canClose() override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

 protected:
  // Return presses the focused button, else OK, as in a dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillCategoryList();
  void FillCompanyList();
  void ChooseCompany();   // the company rule
  void ChooseCategory();  // the category rule
  void CloseWindow();
  void AddCompanyEntry(const QString& name);
  void AddCategoryEntry(const QString& name);
  void RemoveEntry(QComboBox* list, const QString& name);
  // The entries of the category list, for the split dialog's rows.
  QStringList CategoryEntries() const;
  // Shows the input error, focuses field and returns false.
  bool Refuse(int text, QWidget* field);
  // The duplicate question; false when the user cancels.
  bool DuplicateAccepted();
  bool WriteAndTell(const DayNumber today);

  InvoiceRecord bill_{};
  QString loadedCompany_;
  QString noCategoryText_;
  bool noCategoryListed_ = false;
  bool changed_ = false;
  QComboBox* company_ = nullptr;
  QComboBox* category_ = nullptr;
  QLineEdit* amountDue_ = nullptr;
  QLineEdit* dateDue_ = nullptr;
  QLineEdit* lateAmount_ = nullptr;
  QLineEdit* lateDate_ = nullptr;
  QLineEdit* description_ = nullptr;
  QCheckBox* recurring_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QCheckBox* split_ = nullptr;
  QCheckBox* alreadyPaid_ = nullptr;
  QCheckBox* dispute_ = nullptr;
};

#endif  // ORVANA_BILLS_BILL_ENTRY_H
