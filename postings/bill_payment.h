// Paying bills: one bill paid by the check run (its history item, the bill deleted or left as its
// disputed remainder, its next occurrence, the company, its categories and the bank), the next
// occurrence of a recurring bill on its own, and a bill entered as already paid. Each posting is
// one store transaction: all of it is in the files, or none of it.
#ifndef ORVANA_POSTINGS_BILL_PAYMENT_H
#define ORVANA_POSTINGS_BILL_PAYMENT_H

#include <cstdint>
#include <string>

#include "postings/posting_result.h"
#include "postings/posting_texts.h"
#include "voriobt.h"

namespace vor::postings {

// The due date of the occurrence that follows a recurring bill due on dueDate (today's date when
// dueDate does not decode): one month on, December to January of the next year, then the day fixed
// for the new month: February above 28 becomes 28; March 28 becomes 31; April, June, September and
// November above 30 become 30; May, July, October and December 30 becomes 31; January and August
// keep the day. So a bill due on a month's last day stays on the last day (there is no leap-year
// case). 0 when the new date cannot be encoded.
[[nodiscard]] DayNumber NextOccurrenceDueDate(DayNumber dueDate, DayNumber today);

// One payment of the check run.
struct CheckRunPayment {
  // companyName, dueDate and sequence name the bill; everything else is read from the file.
  InvoiceRecord bill{};
  int16_t bankId = 0;  // the paying account
  int32_t checkNumber =
      0;  // the printed check's number; not used for a company paid without checks
  DayNumber checkDate = 0;  // the date of the checks
  DayNumber today = 0;      // the day of the run
};

// Pays payment.bill for its amountToPay, in one store transaction:
//  - when the bill's pending next occurrence (same company and due date, sequence negated) is in
//    the file, it becomes next month's bill first (GenerateNextOccurrence);
//  - a history item: type 1 with the check number and its check key, or for a company paid without
//    checks (noChecks) type 4 with check number 0 and the key "Bank n"; the company's name as
//    payee, the bill's enteredDate, description, tax flag and splits, cleared 0, the first free
//    sequence; a bill paid for other than the total of its split (a disputed bill's undisputed
//    part) has its shares carried over in proportion, to the cent, so that they add up to what was
//    paid;
//  - the company's due figures: currentDueAmount less amountDue; a disputed bill adds its disputed
//    amount back and stays as its unpaid remainder (amountDue the disputed amount, no late amount,
//    no selection, no longer recurring, nextGenerated 1, a single category's slot amount the new
//    amountDue); any other bill is deleted, currentDueCount less 1, and when it was the company's
//    earliest due date, currentDueDate becomes that of its first remaining bill (0 when none);
//  - the company's payment: this month and this year plus the amount, latest activity the amount,
//    the check date, bank and check number;
//  - each split category (not "No Category"): this month and this year plus its share, latest
//    activity the payee, the share, the check date, bank and check number;
//  - the bank: balance less the amount; checks this month plus the amount (withdrawals this month
//    for a transfer); highRegularCheck raised to the check number; latest activity the payee, the
//    amount, the check date and the check number.
// *written (when not null) receives the history item as stored.
// Refused, nothing written: 9315 no bank; 9340 a check date that is no date; 9248 a check number
// outside 1 to 999999; 9339 the check number is already used for the bank. A bill that
// is not in the file, or no longer selected for payment (amountToPay 0), is a failed read of the
// invoice file (status 1) or a concurrency failure (kUpdateConcurrency). Failures carry 9325.
// The caller's walk of the invoice file must reposition afterwards (SEARCHINV on its key).
[[nodiscard]] PostingResult PayBill(const CheckRunPayment& payment, const PostingTexts& texts,
                                    HistoryRecord* written);

// Turns the pending copy named by pendingKey (companyName, dueDate, negative sequence) into the
// next occurrence, in one store transaction: the copy is deleted; a bill with
// NextOccurrenceDueDate, the late date as many days after it as the copy's was after its due date,
// entered today, not disputed, recurring, unselected, the copy's amounts, description, tax flag and
// splits, is written with the first free sequence; the company's currentDueAmount and
// currentDueCount grow by it and currentDueDate becomes its due date when that is earlier (or none
// was set). *written (when not null) receives the new bill. A key that names no pending copy is a
// failed invoice read (status 1). Failures carry 9325.
[[nodiscard]] PostingResult GenerateNextOccurrence(const InvoiceRecord& pendingKey, DayNumber today,
                                                   InvoiceRecord* written);

// The stub of a check spoiled in the printer: the number stays used, so the register shows it.
struct VoidCheckStub {
  int16_t bankId = 0;
  int32_t checkNumber = 0;  // the spoiled check's number, 1 to 999999
  DayNumber checkDate = 0;  // the date of the run's checks
  DayNumber today = 0;      // entered and voided on this day
  std::string payToName;    // the spoiled check's payee, kept as the description
};

// Writes the void stub of a spoiled check in one store transaction: a history item of type 1
// with the check number and its key, payee "VOID", amount 0, no splits, cleared, voided today,
// the first free sequence. *written (when not null) receives it. Failures carry 9325.
[[nodiscard]] PostingResult WriteVoidCheckStub(const VoidCheckStub& stub, const PostingTexts& texts,
                                               HistoryRecord* written);

// How a bill entered as already paid was paid.
enum class PaymentMethod { kCash, kCheck, kTransfer };

// A bill entered as already paid.
struct AlreadyPaidBill {
  // companyName, amountDue (the amount paid), description, taxDeductible and splits (slot 0 the
  // bill's category with the full amount when it is not split). Nothing else is used.
  InvoiceRecord bill{};
  PaymentMethod method = PaymentMethod::kCash;
  int16_t bankId = 0;       // the account of a check or a transfer
  int32_t checkNumber = 0;  // the number of a check, 1 to 999999
  DayNumber datePaid = 0;   // the history item's date
  DayNumber today = 0;
};

// Records a bill paid outside the check run, in one store transaction (no invoice is written):
//  - a history item: cash type 3, bank 0, check 0, no check key, cleared 1; check type 1 with its
//    bank, number and check key, cleared 0; transfer type 4 with its bank, check 0, no key, cleared
//    0; payee the company, entered today, the bill's amount, description, tax flag and splits;
//  - unless cash, the bank: balance less the amount; a check raises highManualCheck and adds to
//    checks this month, a transfer to withdrawals this month; latest activity the payee, the
//    amount, today and the check number;
//  - the company: this month and this year plus the amount; latest activity the amount, today, the
//    bank and check number (its due figures are not touched: the bill never was an invoice);
//  - each split category (not "No Category"): this month and this year plus its share, latest
//    activity the payee, the share, today, the bank and check number.
// Refused, nothing written: 9287 a date paid that is no date; 9288 a date paid after today; 9290 /
// 9291 no bank for a check / transfer; 9292 a check number outside 1 to 999999; 9279 the company is
// on hold; 9293 the check number is already used for the bank; 9283 the splits do not add up to the
// amount; 9294 the amount exceeds the bank's available funds. Failures carry 9286.
[[nodiscard]] PostingResult PayBillAlreadyPaid(const AlreadyPaidBill& payment,
                                               const PostingTexts& texts, HistoryRecord* written);

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_BILL_PAYMENT_H
