// CVor9Dialog: Reconcile Uncleared Items (dialog 900), the second step of a reconciliation: the
// account's uncleared items, cleared one by one as they appear on the statement, with the totals
// of the reconciliation kept up to date; and the totals arithmetic it shares with dialog 800.
#ifndef ORVANA_REGISTER_UNCLEARED_ITEMS_H
#define ORVANA_REGISTER_UNCLEARED_ITEMS_H

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "register/history_key.h"
#include "register/register_entry.h"
#include "register/statement_import.h"
#include "voriobt.h"

class CVorDoc;
class GridControl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vor::reg {

// The reconciliation's figures, made by dialog 800 for each Clear Items run and kept up to date
// by dialog 900. Every amount is kept to the cent.
struct ReconcileTotals {
  int16_t bankId = 0;
  QString description;  // the account's description
  DayNumber statementDate = 0;
  Amount accountBalance = 0;     // the register's view of the balance
  Amount adjustedBalance = 0;    // statement balance + unclearedDeposits - unclearedChecks
  Amount unclearedDeposits = 0;  // the uncleared deposits (type 9) listed
  Amount unclearedChecks = 0;    // the uncleared checks, transfers and withdrawals (1, 2, 4, 5)
};

// What happens to a listed item.
enum class TotalsEvent {
  kShown,          // listed as uncleared when the list is filled
  kCleared,        // marked as cleared
  kRestored,       // a clearing undone: as kShown
  kEntered,        // a new item entered from the list: as kShown, and the account balance moves
  kCorrectedAway,  // the old amount of an item corrected from the list: as kCleared, and the
                   // account balance moves back (the new amount then counts as kEntered)
};

// Moves totals by the event of an item of itemType and amount, each total rounded to the cent.
// Deposits (9) and checks (1, 2, 4, 5) move them; any other type leaves totals as they are.
void ApplyToTotals(ReconcileTotals& totals, TotalsEvent event, int16_t itemType, Amount amount);

// Lists the uncleared items of totals.bankId and lets the user clear them.
//  - Opening: at most kMaxRegisterRows items (CollectUnclearedItems), each counted as kShown.
//  - Clear Item (907) and a double click: the active row's item is marked cleared
//    (postings::MarkItemCleared), the row leaves the list, its key goes first in the undo list
//    (at most 10 kept), the totals move as kCleared and a history hint (changed, sender 9) goes
//    out. No row: 9466. A failed update: the file error, list and totals unchanged.
//  - Undo Last Clear (57643): the newest clearing is taken back in the file and the row returns at
//    its key position, counted as kRestored. Nothing to undo: 9467. A failure shows its file
//    error; an item gone from the file also leaves the undo list.
//  - Correct Item... (951): manual checks, withdrawals and deposits only (else 9375); the
//    correction runner on the item and the bank; after OK the row shows the item as stored, its
//    old amount counted as kCorrectedAway and its new as kEntered.
//  - Enter Check... (952, checking accounts only, else 9369), Enter Withdrawal... (953), Enter
//    Deposit... (954): the entry runner for the bank; every uncleared item whose key it hands
//    back is inserted at its key position and counted as kEntered; at kMaxRegisterRows rows, 9371
//    and the rest are dropped uncounted.
//  - A statement given (SetStatement) is matched with the list as filled: Clear Matched (908)
//    asks 64321 and on Yes clears each matched item still listed as Clear Item does (undo,
//    totals, hint), stopping at the first failure; nothing is written before that answer. The
//    lines that match nothing and were not imported before are listed in 909. No match: 64324.
//  - OK only when the account balance equals the adjusted balance to the cent (else 9456);
//    Cancel always. Clearings made stay in the file either way.
// bank and totals are the caller's: they must outlive the dialog.
class CVor9Dialog : public QDialog {
  Q_OBJECT

 public:
  // The entry dialogs and the correction dialog, replaceable so that the list's side of them can
  // be exercised on its own.
  using EntryRunner =
      std::function<bool(CVorDoc&, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>*)>;
  using CorrectionRunner = std::function<bool(CVorDoc&, QWidget*, HistoryRecord&, BankRecord&)>;
  using ProposedEntryRunner = std::function<bool(CVorDoc&, QWidget*, EntryKind, BankRecord&,
                                                 const EntryProposal&, std::vector<HistoryKey>*)>;

  CVor9Dialog(CVorDoc& document, BankRecord& bank, ReconcileTotals& totals,
              QWidget* owner = nullptr);

  void SetEntryRunner(EntryRunner runner) { enterItems_ = std::move(runner); }
  void SetCorrectionRunner(CorrectionRunner runner) { correctItem_ = std::move(runner); }
  void SetProposedEntryRunner(ProposedEntryRunner runner) { enterLine_ = std::move(runner); }

  // Matches statement with the items as listed at opening (call it before anything is cleared).
  void SetStatement(const ImportedStatement& statement, const StatementServices& services,
                    int windowDays);
  void ClearMatched();
  // Enter Line... (910): the selected unmatched line entered as a deposit (paid in), a check
  // (a check number, checking accounts) or a withdrawal, its values proposed; once an item is
  // entered the line leaves the list. No line selected: 9466.
  void EnterLine();
  // The keys of the listed items the statement matched and that are not cleared yet.
  const std::vector<HistoryKey>& matchedKeys() const { return matched_; }
  QListWidget* unmatchedLines() const { return unmatchedLines_; }

  void ClearItem();
  void UndoLastClear();
  void CorrectItem();
  void EnterCheck() { Enter(EntryKind::kCheck); }
  void EnterWithdrawal() { Enter(EntryKind::kWithdrawal); }
  void EnterDeposit() { Enter(EntryKind::kDeposit); }

  // The keys of the rows, in row order.
  const std::vector<HistoryKey>& rowKeys() const { return keys_; }
  GridControl* grid() const { return grid_; }

 public slots:
  void accept() override;
  void reject() override;

 private:
  void Fill();
  void ShowTotals();
  void Enter(EntryKind kind);
  // Lists the uncleared items of the keys an entry dialog handed back.
  void TakeEntered(const std::vector<HistoryKey>& newKeys);
  // Inserts the item at its key position from *from on (which becomes its row) and counts it as
  // event; false, with nothing changed, when the list is full.
  bool InsertItem(const HistoryRecord& item, TotalsEvent event, size_t* from);
  void RemoveRow(size_t index);
  // Clears the row's item as Clear Item does; false after the failure's message.
  bool ClearRow(size_t index);
  void ShowMatched();
  // Takes the row of an item changed by another copy since it was listed out of the totals and
  // lists the item again as it is now (not at all once cleared or voided).
  void RelistChangedItem(size_t index);
  void BroadcastChanged(const HistoryRecord& item);
  void ShowHelp();
  void Empty();

  CVorDoc& document_;
  BankRecord& bank_;
  ReconcileTotals& totals_;
  ItemTypeTexts types_;
  GridControl* grid_ = nullptr;
  QLineEdit* accountBalance_ = nullptr;
  QLineEdit* adjustedBalance_ = nullptr;
  QLineEdit* unclearedDeposits_ = nullptr;
  QLineEdit* unclearedChecks_ = nullptr;
  std::vector<HistoryKey> keys_;
  // The amount each row was counted with, in row order: a clearing takes back what was counted.
  std::vector<Amount> amounts_;
  // The changeCount each row's item had when it was listed: an item another copy changed since
  // is not cleared as listed.
  std::vector<int16_t> changeCounts_;
  std::deque<HistoryKey> undo_;  // newest first
  // The items as listed at opening, for matching a statement with.
  std::vector<HistoryRecord> filled_;
  std::vector<HistoryKey> matched_;
  QGroupBox* statementGroup_ = nullptr;
  QPushButton* clearMatched_ = nullptr;
  QLabel* matchedCount_ = nullptr;
  QListWidget* unmatchedLines_ = nullptr;
  std::vector<vor::statement::StatementLine> unmatched_;  // in the order of unmatchedLines_
  EntryRunner enterItems_;
  CorrectionRunner correctItem_;
  ProposedEntryRunner enterLine_;
};

// Runs dialog 900 modally on bank and totals; true when it closed with OK.
bool RunUnclearedItems(CVorDoc& document, QWidget* owner, BankRecord& bank,
                       ReconcileTotals& totals);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_UNCLEARED_ITEMS_H
