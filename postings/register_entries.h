// The check register's postings: a manual check, a withdrawal or a deposit entered by hand (with a
// split over up to four categories), the reversal of an item (void and delete), and the correction
// of an item entered by hand. Each is one store transaction across the history, bank, company and
// category files: all of it is in the files, or none of it.
#ifndef ORVANA_POSTINGS_REGISTER_ENTRIES_H
#define ORVANA_POSTINGS_REGISTER_ENTRIES_H

#include <cstdint>
#include <string>

#include "postings/posting_result.h"
#include "postings/posting_texts.h"
#include "voriobt.h"

namespace vor::postings {

enum class RegisterEntryKind { kCheck, kWithdrawal, kDeposit };

// An entry typed in the register.
struct RegisterEntry {
  RegisterEntryKind kind = RegisterEntryKind::kCheck;
  int16_t bankId = 0;       // the register's account
  DayNumber date = 0;       // the item's date
  Amount amount = 0;        // not 0, unless voidCheck
  int32_t checkNumber = 0;  // a check's number, 1 to 999999
  std::string payeeName;    // a check's payee (required unless voidCheck)
  std::string description;
  bool taxDeductible = false;  // checks only
  bool voidCheck = false;      // a check entered as void: amount 0, payee "Voided", no category
  // The split: slot 0 the category with the full amount, or up to four slots adding up to amount.
  CategorySplit splits[4]{};
  DayNumber today = 0;
};

// Enters the item, in one store transaction:
//  - a history item: check type 2 with its number and check key, written with sequence 1 (a
//    duplicate key is a write failure); withdrawal type 5 and deposit type 9 with check 0, no key,
//    payee "Withdrawal" / "Deposit", the first free sequence; entered today; the splits; cleared 0
//    (a void check: amount 0, payee "Voided", no splits, cleared 1, voided today);
//  - the bank: a check lowers the balance, adds to checks this month and raises highManualCheck; a
//    withdrawal lowers the balance and adds to withdrawals this month; a deposit raises the balance
//    and adds to deposits this month; latest activity the payee, the amount, today, the check;
//  - each split category (not "No Category"): this month and this year plus its share; latest
//    activity the payee, the share, today, the bank and the check.
// *written (when not null) receives the item as stored.
// Refused, nothing written: 9315 no bank; 9292 a check number outside 1 to 999999; 9293 the check
// number is used for the bank; 9379 / 9384 / 9389 an amount of 0 (or less); 9340 / 9385 / 9390 a
// date that is no date; 9380 a check without
// a payee; 9204 no category; 9283 the split does not add up to the amount; 9381 / 9386 a check /
// withdrawal above the available funds (a deposit is never refused). Failures carry 9378, 9383
// or 9388.
[[nodiscard]] PostingResult EnterRegisterItem(const RegisterEntry& entry, const PostingTexts& texts,
                                              HistoryRecord* written);

enum class Reversal { kVoid, kDelete };

// Reverses the item shown (its key and the changeCount it was loaded with), in one store
// transaction, with the text T ("Voided" or "Deleted"):
//  - its bank (unless a cash payment): the balance and the type's this-month total moved back by
//    the amount; latest activity T, minus the amount, today, the check number of a check (else 0);
//  - the company of a bill payment (types 1, 3 and 4, named by the payee): this month and this
//    year less the amount; latest activity minus the amount, today, the bank and the check;
//  - each split category: this month and this year less its share; latest activity T, minus the
//    share, today, the bank and the check. A category that no longer exists (or "No Category") is
//    passed over; any other failure fails the reversal;
//  - void: the item keeps its key with description its former payee, payee "Voided", amount and
//    every slot amount 0 (names kept), cleared 1, voided today; delete: the item is removed.
// Deleting an item that was voided moves no figures (the void moved them back already).
// The reversal lands in the period of today: a check of last month voided this month lowers this
// month's totals.
// *after (when not null) receives the item as stored after a void.
// Refused, nothing written: 9308 the item is voided already (void); 9307 it has cleared the bank
// (a cash payment is never refused for it). 9173 (void) / 9174 (delete) is a concurrency failure of
// the history file when the stored changeCount differs from the one shown.
[[nodiscard]] PostingResult ReverseItem(const HistoryRecord& shown, Reversal reversal,
                                        DayNumber today, const PostingTexts& texts,
                                        HistoryRecord* after);

// A correction of an item entered by hand (types 2, 5 and 9).
struct Correction {
  HistoryRecord shown{};  // the item as loaded: key and changeCount
  Amount amount = 0;      // the new amount, not 0
  std::string payeeName;  // required
  std::string description;
  bool taxDeductible = false;
  // True with a new split in splits (adding up to amount); false keeps the item's categories: a
  // single category takes the new amount, a split must still add up to it.
  bool changeSplits = false;
  CategorySplit splits[4]{};
  DayNumber today = 0;
};

// Corrects the item, in one store transaction:
//  - the item: amount, payee, description, tax flag and split as corrected;
//  - the bank: the balance and the type's this-month total moved by the old amount back and the
//    new one forward; latest activity the new payee, the new amount, today, the check of a check;
//  - the old split's categories less their shares (latest activity "Corrected", minus the share;
//    categories that no longer exist passed over), then the new split's categories plus theirs
//    (latest activity the new payee).
// *after (when not null) receives the item as stored.
// Refused, nothing written: 9307 cleared; 9308 voided; 9375 not type 2, 5 or 9; 9393 an amount of 0
// (or less); 9394 no payee; 9396 a kept split that no longer adds up to the amount; 9283 a new
// split that does not; 9395 a check or withdrawal above the available funds plus its old amount.
// 9173 is a concurrency failure of the history file. Failures carry 9392.
[[nodiscard]] PostingResult CorrectItem(const Correction& correction, const PostingTexts& texts,
                                        HistoryRecord* after);

// Sets the item's cleared mark (Unclear Item of the detail, Clear Item and Undo Last Clear of the
// uncleared items), in one store transaction: the item read with a lock, cleared set, its
// changeCount raised. With checkChangeCount the item must still have the changeCount of shown
// (the detail shows a loaded copy), else 9173, a concurrency failure of the history file; the
// uncleared list reads the item afresh and passes false. Moves no figures.
// *after (when not null) receives the item as stored.
[[nodiscard]] PostingResult MarkItemCleared(const HistoryRecord& shown, bool cleared,
                                            bool checkChangeCount, HistoryRecord* after);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_REGISTER_ENTRIES_H
