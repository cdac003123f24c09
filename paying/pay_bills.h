// Pay Bills (CVor20Form, dialog 2000): the filters, cut-off date and account of a payment
// selection, holding the store transaction over the five files of a check run while it is open.
#ifndef ORVANA_PAYING_PAY_BILLS_H
#define ORVANA_PAYING_PAY_BILLS_H

#include <functional>

#include "paying/pay_bill_detail.h"
#include "paying/pay_selection.h"
#include "paying/select_bills.h"
#include "shell/view.h"

class QComboBox;
class QLineEdit;

// How the check run (Print Checks, dialog 2400) ended.
enum class PrintChecksOutcome { kCancelled, kCompleted, kFailed };

// Runs Print Checks on the selection; it sets runFailed itself when its run failed. Not set: the
// check run is not part of the program yet.
using PrintChecksRunner =
    std::function<PrintChecksOutcome(CVorDoc&, vor::paying::PaySelection&, QWidget*)>;

class CVor20Form : public CVorView {
  Q_OBJECT

 public:
  // printChecks: the check run (none yet in the program); changeDialogs: dialogs 2200 and 2300.
  // The transaction begins here; a lock failure shows 9175 under the file's title and the window
  // stays open without one (Select... then works outside a transaction).
  CVor20Form(CVorDoc& document, PrintChecksRunner printChecks = {},
             BillChangeDialogs changeDialogs = StandardBillChangeDialogs(),
             QWidget* parent = nullptr);
  // A window destroyed without Cancel or a check run (the program ended abruptly) abandons the
  // transaction: every file is as it was when the window opened.
  ~CVor20Form() override;

  // Select... (2008), Pay... (2009), Cancel (2) and Clear Selections (57632).
  void Select();
  void Pay();
  void CancelWindow();
  void ClearSelections();

  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;
  // The close box acts as Cancel (the 9311 question; No keeps the window).
  bool canClose() override;

  const vor::paying::PaySelection& selection() const { return selection_; }
  bool inTransaction() const { return transactionActive_; }

 private:
  void FillLists();
  void ShowAccount();
  [[nodiscard]] bool ReadChosenAccount(BankRecord* bank);
  // Resets every mark when asked to and ends the transaction; false when 9311 was answered No.
  [[nodiscard]] bool EndWindow(bool askFirst);
  void CloseFrame();

  vor::paying::PaySelection selection_;
  PrintChecksRunner printChecks_;
  BillChangeDialogs changeDialogs_;
  QComboBox* companies_ = nullptr;
  QComboBox* categories_ = nullptr;
  QLineEdit* cutoff_ = nullptr;
  QComboBox* accounts_ = nullptr;
  QLineEdit* balance_ = nullptr;
  QLineEdit* amountSelected_ = nullptr;
  QLineEdit* newBalance_ = nullptr;
  bool transactionActive_ = false;
  bool ended_ = false;
};

#endif  // ORVANA_PAYING_PAY_BILLS_H
