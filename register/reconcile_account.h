// CVor8Dialog: Reconcile Bank Account (dialog 800), one bank account reconciled with its
// statement: the statement typed, its items cleared in dialog 900, the statement stored.
#ifndef ORVANA_REGISTER_RECONCILE_ACCOUNT_H
#define ORVANA_REGISTER_RECONCILE_ACCOUNT_H

#include <QDialog>
#include <functional>
#include <optional>

#include "register/statement_import.h"
#include "register/uncleared_items.h"
#include "voriobt.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vor::reg {

// Opens on the document's currentBank with today as the statement date. Choosing another account
// reads it (9168 / 9160 when it cannot be read), makes it currentBank and clears the form.
//  - Clear Items... (812, the default button): no account is 9315; then the statement date (9459),
//    the statement balance (required, 9460) and the service charges, misc charges and interest
//    (empty is 0; 9461, 9462, 9463) are checked in that order, the first failure's message shown
//    with the focus on its field, each valid field rewritten in the standard format. For an
//    account that allows overdraft, 9457 / 9458 asks whether the statement balance is negative
//    (Yes negates it). The account is read afresh and dialog 900 runs on totals made from it: the
//    account balance less the charges plus the interest when Update Charges and Interest (807) is
//    checked, the adjusted balance the statement balance. 808 to 811 show the totals it hands back.
//  - Force In Balance (851): before any Clear Items run 9455; else 9464 / 9465 and, on Yes, the
//    account balance becomes the adjusted balance and the reconciliation will store it.
//  - OK: before any Clear Items run 9455; out of balance to the cent 9456; otherwise the statement
//    of the last Clear Items run is reconciled in one store transaction
//    (postings::ReconcileStatement): the bank hint (changed, sender 8) and a history hint (added,
//    sender 8) per statement item go out and the form is cleared for the next account. A failure
//    writes nothing and shows its file error, then 9454; the form keeps what was typed.
//  - Clear Fields (57632) empties the form; Cancel with typed statement data asks 9453 first.
//  - Import Statement... (813 and the command 852): no account is 9315; the file chosen is read
//    as OFX or CSV, a CSV file with the columns chosen in dialog 860 (64303 when it is neither;
//    64304 with the reader's message and line when it cannot be read; the form then as it was). A
//    file whose account number is not the account's asks 64305 (No changes nothing). The
//    statement's closing date and balance (unsigned, as typed) fill 802 and 803, and the next Clear
//    Items runs match the list with its lines. Only what is shown changes: the statement's
//    transaction ids are kept for the account once OK has reconciled it (64310 when they cannot
//    be), so that a later import does not offer them again.
class CVor8Dialog : public QDialog {
  Q_OBJECT

 public:
  // Runs dialog 900 for Clear Items...; replaceable so that this dialog's side can be exercised
  // with a list that hands back chosen totals.
  using UnclearedRunner = std::function<bool(CVorDoc&, QWidget*, BankRecord&, ReconcileTotals&)>;

  explicit CVor8Dialog(CVorDoc& document, QWidget* owner = nullptr);

  void SetUnclearedRunner(UnclearedRunner runner) { runUncleared_ = std::move(runner); }
  void SetStatementServices(StatementServices services) { services_ = std::move(services); }

  void ImportStatement();
  // The statement the last import read, if any.
  const std::optional<ImportedStatement>& imported() const { return imported_; }

  void ClearItems();
  void ForceInBalance();
  void ClearFields();

  const ReconcileTotals& totals() const { return totals_; }
  bool changed() const { return changed_; }

 public slots:
  void accept() override;
  void reject() override;

 private:
  void FillAccounts();
  // Reads the account of the list text into bank_; false after the file error.
  bool ReadAccount(const QString& choice);
  void ChooseAccount(int index);
  // Checks and rewrites the statement fields; false after the first failure's message.
  bool ParseStatement();
  void ShowTotals();
  void ShowHelp();
  void MarkChanged() { changed_ = true; }
  // Reads the chosen file into *statement; false after the message (or a cancel).
  bool ReadStatementFile(const QString& path, vor::statement::Statement* statement);
  // Dialog 900 on the totals, matching the imported statement when there is one.
  bool RunUnclearedWithStatement(CVorDoc& document, QWidget* owner, BankRecord& bank,
                                 ReconcileTotals& totals);
  void KeepImportedIds();

  CVorDoc& document_;
  BankRecord bank_{};
  ReconcileTotals totals_;
  QComboBox* account_ = nullptr;
  QLineEdit* statementDate_ = nullptr;
  QLineEdit* statementBalance_ = nullptr;
  QLineEdit* serviceCharges_ = nullptr;
  QLineEdit* miscCharges_ = nullptr;
  QLineEdit* interestEarned_ = nullptr;
  QCheckBox* updateChargesAndInterest_ = nullptr;
  QLineEdit* accountBalance_ = nullptr;
  QLineEdit* adjustedBalance_ = nullptr;
  QLineEdit* unclearedDeposits_ = nullptr;
  QLineEdit* unclearedChecks_ = nullptr;

  // The statement as parsed by the last Clear Items run: what OK reconciles, so that it stores
  // the figures the totals were made from.
  DayNumber date_ = 0;
  Amount balance_ = 0;
  Amount serviceChargesAmount_ = 0;
  Amount miscChargesAmount_ = 0;
  Amount interestAmount_ = 0;
  bool updateCharges_ = false;

  int clearRuns_ = 0;
  bool forced_ = false;
  bool changed_ = false;
  UnclearedRunner runUncleared_;
  StatementServices services_;
  std::optional<ImportedStatement> imported_;
};

// The catalog's runner of dialog 800: the dialog, modal over owner.
void RunReconcileAccount(CVorDoc& document, QWidget* owner);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_RECONCILE_ACCOUNT_H
