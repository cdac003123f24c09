// CVor31Dialog: Display Check Register - Show Detail, one register item shown read-only, with the
// commands that void, delete, unclear or correct it; and CVor32Dialog, the item's category split.
#ifndef ORVANA_REGISTER_ITEM_DETAIL_H
#define ORVANA_REGISTER_ITEM_DETAIL_H

#include <QDialog>
#include <functional>

#include "postings/postings.h"
#include "shell/presenter.h"
#include "voriobt.h"

class CVorDoc;
class QAction;
class QCheckBox;

// Shows item (as the register read it, with the changeCount it was read with) of the register's
// account bank. The Edit menu's four commands are greyed without the check register's update
// right (and do nothing when called anyway):
//  - Void Item (9042): 9308 for a voided item, 9307 for a cleared one; confirmation 9309.
//  - Delete Item (9041): 9307 for a cleared item (a voided one that is not cleared may go);
//    confirmation 9310.
//  - Unclear Item (3152): question 9376, Yes marks the item cleared, No takes the mark off,
//    Cancel leaves it; the dialog stays open with the Cleared box showing the new mark.
//  - Correct Item... (3151): 9308 voided, 9307 cleared, 9375 not a manual check, withdrawal or
//    deposit; then the correction dialog (through the correction runner).
// The confirmations (OK/Cancel) and the question (Yes/No/Cancel) carry "payee date amount".
// Void, delete and unclear first check the item as stored now: gone is 9168 / 9163, another
// changeCount 9173 (void, unclear) or 9174 (delete) / 9163. The posting is one store transaction
// (nothing written on any refusal or failure, whose messages are shown; the dialog stays open).
// After a void, delete or correction the dialog closes with Accepted, the bank, company, category
// and history hints sent with sender 31 (the correction sends its own); bank then holds the
// account as stored and item() the item as stored (after a delete, as it was).
class CVor31Dialog : public QDialog {
  Q_OBJECT

 public:
  // The correction dialog as the detail runs it: RunCorrectItem unless a test gives its own.
  using CorrectRunner = std::function<bool(CVorDoc&, QWidget*, HistoryRecord&, BankRecord&)>;

  CVor31Dialog(CVorDoc& document, const HistoryRecord& item, BankRecord& bank, QWidget* owner);

  void VoidItem();
  void DeleteItem();
  void UnclearItem();
  void CorrectItem();
  void ShowCategories();

  void SetCorrectRunner(CorrectRunner runner) { correctRunner_ = std::move(runner); }

  const HistoryRecord& item() const { return item_; }
  // True once the item was changed in the files (also by Unclear Item, which keeps the dialog).
  bool itemChanged() const { return itemChanged_; }

 private:
  void Reverse(vor::postings::Reversal reversal);
  // The item as stored must still be the one shown: false after the message.
  bool CheckStored(int concurrencyText, HistoryRecord* stored);
  // The confirmation or question with the item's payee, date and amount; the answer.
  int AskWithDetail(int text, vor::MessageButtons buttons);
  void ShowFailure(const vor::postings::PostingResult& result);
  void BroadcastReversal(vor::postings::Reversal reversal, const HistoryRecord& before,
                         const HistoryRecord& after);
  void BroadcastItem(int code, const HistoryRecord& item);
  void ReadBankBack();
  void ShowHelp();

  CVorDoc& document_;
  HistoryRecord item_;
  BankRecord& bank_;
  CorrectRunner correctRunner_;
  QCheckBox* cleared_ = nullptr;
  bool itemChanged_ = false;
};

// Display Check Register - Show Categories: the item's amount and, in slot order, each split
// slot with an amount (its category and amount) in the rows from the top; the rest stay empty.
class CVor32Dialog : public QDialog {
  Q_OBJECT

 public:
  CVor32Dialog(const HistoryRecord& item, QWidget* owner);

 private:
  void ShowHelp();
};

#endif  // ORVANA_REGISTER_ITEM_DETAIL_H
