// Paying a bill by the check run, its next occurrence, and a bill entered as already paid.
#include "postings/bill_payment.h"

#include <cstdlib>
#include <string>

#include "postings/periods.h"
#include "postings/posting_run.h"

namespace vor::postings {
namespace {

// Turns a payment into its history item and the matching changes to invoices, company, categories
// and bank. Public functions open a PostingRun, let a steps function or inline block do the work,
// and hand its result to Finish, so an early return still ends the transaction. The steps make
// their refusals before the first write, then change records in memory and store them through the
// run. PayBillSteps and WriteNextOccurrence share one company record, which is stored once after
// both have changed it.
constexpr int32_t kLargestCheckNumber = 999999;

// A day the store can decode.
bool IsDate(DayNumber day) {
  int16_t month = 0, dayOfMonth = 0, year = 0;
  // Zero means no date in these records, so it is turned away before the decode.
  return day != 0 && DATEDECODE(day, &month, &dayOfMonth, &year) == 0;
}

// The date alone decides: a disputedAmount without a disputeDate has no effect on a payment.
bool IsDisputed(const InvoiceRecord& bill) { return bill.disputeDate != 0; }

// The bill's split carried over to amount: unchanged when it adds up to amount already; else each
// used slot's share in proportion, to the cent, the last used slot taking what rounding leaves, so
// that the slots always add up to amount exactly. A bill paid for less than its amount due (a
// disputed bill) or more (its late amount) so charges its categories with what was paid.
void ScaleSplits(CategorySplit (&splits)[4], Amount amount) {
  Amount total = 0;
  int lastUsed = -1;
  for (int slot = 0; slot < 4; ++slot) {
    // Empty slots are passed over so that lastUsed ends on a slot holding money, the one that will
    // absorb the rounding.
    if (AmountIsZero(splits[slot].splitAmount)) continue;
    total = AddCents(total, splits[slot].splitAmount);
    lastUsed = slot;
  }
  if (lastUsed < 0 || AmountsEqual(total, amount)) return;
  Amount given = 0;
  // Stops before the last used slot. Splits of 10.00, 10.00 and 10.00 carried to 20.00 give 6.67
  // and 6.67, so given is 13.34 and the last slot gets 6.66; rounding that one as well would total
  // 20.01. With a single used slot nothing is scaled here and it takes the whole amount.
  for (int slot = 0; slot < lastUsed; ++slot) {
    if (AmountIsZero(splits[slot].splitAmount)) continue;
    splits[slot].splitAmount = RoundToCent(splits[slot].splitAmount * amount / total);
    given = AddCents(given, splits[slot].splitAmount);
  }
  splits[lastUsed].splitAmount = AddCents(amount, -given);
}

// The earliest due date among the company's live bills (0 when it has none), read through the
// invoice file's main position.
PostingResult FirstDueDate(std::string_view company, DayNumber* dueDate) {
  InvoiceRecord probe{};
  // Date and sequence stay zero, so the search starts from the front of the company's bills.
  SetField(probe.companyName, company);
  *dueDate = 0;
  int16_t status = SEARCHINV(&probe, 0, 0);
  // Status 0 and 1 both leave a record in probe to look at; the name test below ends the walk once
  // it has passed into another company.
  for (; status == 0 || status == 1; status = NEXTINV(&probe, 0, 0)) {
    if (FieldText(probe.companyName) != company) return PostingResult::Ok();
    // Negative sequences are pending copies, not bills that are due, so they must not set the
    // company's due date.
    if (probe.sequence > 0) {
      *dueDate = probe.dueDate;
      return PostingResult::Ok();
    }
  }
  // Status 2 is the end of the file, a normal outcome that leaves the date at 0; other statuses
  // are reported as a failed read.
  if (status == 2) return PostingResult::Ok();
  return PostingResult::FileFailed(PostingFile::kInvoice, PostingOperation::kRead,
                                   std::string(company), status);
}

// The pending copy's next occurrence, written, and the company's due figures raised by it; the
// company record is the caller's, updated by the caller.
PostingResult WriteNextOccurrence(PostingRun& run, const InvoiceRecord& pendingKey, DayNumber today,
                                  CompanyRecord& company, InvoiceRecord* written) {
  InvoiceRecord pending{};
  if (PostingResult read = run.ReadInvoice(pendingKey, &pending); !read.ok()) return read;
  // The new bill is built from this copy, so it does not depend on what the delete leaves in
  // pending.
  const InvoiceRecord copy = pending;
  if (PostingResult deleted = run.DeleteInvoice(pending); !deleted.ok()) return deleted;
  InvoiceRecord next = copy;
  next.dueDate = NextOccurrenceDueDate(copy.dueDate, today);
  // The pending copy is already deleted at this point, so the failure has to reach Finish for the
  // transaction to be dropped as a whole.
  if (next.dueDate == 0) {
    return PostingResult::FileFailed(PostingFile::kInvoice, PostingOperation::kWrite,
                                     std::string(FieldText(copy.companyName)), -1);
  }
  // Keeps the distance between due and late date: due on day 100 and late on day 110 becomes due
  // on day 131 and late on day 141. A bill without a late date stays without one.
  next.lateDate = copy.lateDate != 0 ? next.dueDate + std::abs(copy.lateDate - copy.dueDate) : 0;
  next.enteredDate = today;
  // The new bill starts with no dispute and no selection. With amountToPay at 0, PayBillSteps will
  // not pay it until it has been selected.
  next.disputeDate = 0;
  next.disputedAmount = 0;
  SetField(next.disputeReason, "");
  next.holdRemainder = 0;
  next.recurring = 1;
  next.nextGenerated = 0;
  next.amountToPay = 0;
  next.selectionRound = 0;
  next.changeCount = 1;
  if (PostingResult wrote = run.WriteInvoice(next); !wrote.ok()) return wrote;
  company.currentDueAmount = AddCents(company.currentDueAmount, next.amountDue);
  ++company.currentDueCount;
  // A currentDueDate of 0 means nothing was due, so it is tested apart; as a plain number it would
  // count as earlier than any real date.
  if (company.currentDueDate == 0 || company.currentDueDate > next.dueDate) {
    company.currentDueDate = next.dueDate;
  }
  if (written) *written = next;
  return PostingResult::Ok();
}

// Pays one selected bill. Checks come first, then the pending copy, the history item, the invoice,
// the company, the categories and finally the bank. The company record is read early and stored
// late, because the next occurrence, the due figures and the period totals all change it.
PostingResult PayBillSteps(PostingRun& run, const CheckRunPayment& payment,
                           const PostingTexts& texts, HistoryRecord* written) {
  if (payment.bankId == 0) return PostingResult::Refused(text::kBankRequired);
  if (!IsDate(payment.checkDate)) return PostingResult::Refused(text::kCheckDateInvalid);
  InvoiceRecord bill{};
  if (PostingResult read = run.ReadInvoice(payment.bill, &bill); !read.ok()) return read;
  const std::string companyName(FieldText(bill.companyName));
  // A selection can be withdrawn between the caller's listing and this read, so the amount is
  // tested on the bill as stored.
  if (AmountIsZero(bill.amountToPay)) {
    return PostingResult::FileFailed(PostingFile::kInvoice, PostingOperation::kUpdateConcurrency,
                                     companyName + " " + FormatDay(bill.dueDate), 0);
  }
  CompanyRecord company{};
  if (PostingResult read = run.ReadCompany(companyName, &company); !read.ok()) return read;
  // The company's flag picks the method, not the caller: for a transfer the given check number is
  // ignored and neither its range nor its earlier use is tested.
  const bool byTransfer = company.noChecks != 0;
  const int32_t checkNumber = byTransfer ? 0 : payment.checkNumber;
  if (!byTransfer) {
    if (checkNumber < 1 || checkNumber > kLargestCheckNumber) {
      return PostingResult::Refused(text::kStartingCheckNumberInvalid);
    }
    bool used = false;
    if (PostingResult looked = run.CheckNumberUsed(payment.bankId, checkNumber, texts, &used);
        !looked.ok()) {
      return looked;
    }
    if (used) return PostingResult::Refused(text::kStartingCheckNumberUsed);
  }

  // The pending copy comes first, as the run's walk meets it before the bill it follows.
  InvoiceRecord pendingKey = bill;
  // A pending copy shares company and due date with its bill and has the negated sequence: bill 3
  // has copy -3.
  pendingKey.sequence = static_cast<int16_t>(-bill.sequence);
  InvoiceRecord probe = pendingKey;
  if (READINV(&probe, 0) == 0) {
    if (PostingResult next = WriteNextOccurrence(run, pendingKey, payment.today, company, nullptr);
        !next.ok()) {
      return next;
    }
    // The next occurrence was deleted and written in the same file, so the bill is read afresh
    // before it is updated or deleted below.
    if (PostingResult read = run.ReadInvoice(payment.bill, &bill); !read.ok()) return read;
  }

  // Taken now because the disputed branch below clears amountToPay.
  const Amount amount = RoundToCent(bill.amountToPay);
  HistoryRecord item{};
  item.itemDate = payment.checkDate;
  item.bankId = payment.bankId;
  item.checkNumber = checkNumber;
  item.itemType = byTransfer ? kItemTransfer : kItemPrintedCheck;
  BuildCheckKey(item.bankId, item.checkNumber, texts, item.checkKey);
  SetField(item.payeeName, companyName);
  item.enteredDate = bill.enteredDate;
  item.amount = amount;
  SetField(item.description, FieldText(bill.description));
  item.taxDeductible = bill.taxDeductible;
  for (int slot = 0; slot < 4; ++slot) item.splits[slot] = bill.splits[slot];
  // Scales the item's own copy of the splits; the bill keeps its original shares, which the
  // disputed branch needs for the remainder.
  ScaleSplits(item.splits, amount);
  item.cleared = 0;
  item.voidedDate = 0;
  item.changeCount = 1;
  if (PostingResult wrote = run.WriteHistory(item); !wrote.ok()) return wrote;

  // The due total drops by what was owed, not by what was paid: a bill of 100.00 paid late at
  // 105.00 lowers it by 100.00, while history and bank take 105.00.
  company.currentDueAmount = AddCents(company.currentDueAmount, -bill.amountDue);
  // Take 100.00 due with 30.00 disputed, 70.00 paid, split 60.00 and 40.00. The history item gets
  // 42.00 and 28.00, the company's due total falls by 100.00 and regains 30.00, and the bill stays
  // with 30.00 split 18.00 and 12.00. The bill still exists, so currentDueCount is left alone.
  if (IsDisputed(bill)) {
    company.currentDueAmount = AddCents(company.currentDueAmount, bill.disputedAmount);
    bill.amountDue = bill.disputedAmount;
    bill.lateDate = 0;
    bill.lateAmount = 0;
    bill.amountToPay = 0;
    bill.selectionRound = 0;
    bill.recurring = 0;
    bill.nextGenerated = 1;
    ScaleSplits(bill.splits, bill.amountDue);
    if (PostingResult updated = run.UpdateInvoice(bill); !updated.ok()) return updated;
  } else {
    --company.currentDueCount;
    const DayNumber paidDue = bill.dueDate;
    if (PostingResult deleted = run.DeleteInvoice(bill); !deleted.ok()) return deleted;
    // The file is searched only if the paid bill held the earliest date. The search must follow
    // the delete, or it would find the paid bill again.
    if (paidDue == company.currentDueDate) {
      if (PostingResult found = FirstDueDate(companyName, &company.currentDueDate); !found.ok()) {
        return found;
      }
    }
  }

  const Activity activity{companyName, amount, item.itemDate, item.bankId, item.checkNumber};
  // Changes the company in memory, so it has to come before UpdateCompany.
  PostToPeriods(company, activity);
  if (PostingResult updated = run.UpdateCompany(company); !updated.ok()) return updated;
  // Posts the item's scaled shares, so the categories add up to the amount paid.
  if (PostingResult posted = PostToCategories(run, item.splits, activity, 1, texts, false);
      !posted.ok()) {
    return posted;
  }

  BankRecord bank{};
  if (PostingResult read = run.ReadBank(payment.bankId, &bank); !read.ok()) return read;
  PostToBank(bank, item.itemType, amount);
  // The mark only rises: after check 1050, paying with 1049 leaves it at 1050.
  if (item.checkNumber > bank.highRegularCheck) bank.highRegularCheck = item.checkNumber;
  SetLastActivity(bank, activity);
  if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
  if (written) *written = item;
  return PostingResult::Ok();
}

// Records a payment already made elsewhere, so no invoice is read or changed. Unlike PayBillSteps
// it never scales the splits: they must already add up to the amount.
PostingResult AlreadyPaidSteps(PostingRun& run, const AlreadyPaidBill& payment,
                               const PostingTexts& texts, HistoryRecord* written) {
  const bool cash = payment.method == PaymentMethod::kCash;
  const bool check = payment.method == PaymentMethod::kCheck;
  // Values that do not belong to the method are zeroed here, whatever the caller left in them, and
  // the later steps use these locals.
  const int16_t bankId = cash ? 0 : payment.bankId;
  const int32_t checkNumber = check ? payment.checkNumber : 0;
  const Amount amount = RoundToCent(payment.bill.amountDue);
  if (!IsDate(payment.datePaid)) return PostingResult::Refused(text::kDatePaidInvalid);
  if (payment.datePaid > payment.today) return PostingResult::Refused(text::kDatePaidInFuture);
  if (!cash && bankId == 0) {
    return PostingResult::Refused(check ? text::kCheckBankRequired : text::kTransferBankRequired);
  }
  if (check && (checkNumber < 1 || checkNumber > kLargestCheckNumber)) {
    return PostingResult::Refused(text::kCheckNumberInvalid);
  }
  const std::string companyName(FieldText(payment.bill.companyName));
  CompanyRecord company{};
  if (PostingResult read = run.ReadCompany(companyName, &company); !read.ok()) return read;
  if (company.onHold != 0) return PostingResult::Refused(text::kCompanyOnHold);
  if (check) {
    bool used = false;
    if (PostingResult looked = run.CheckNumberUsed(bankId, checkNumber, texts, &used);
        !looked.ok()) {
      return looked;
    }
    if (used) return PostingResult::Refused(text::kCheckNumberUsed);
  }
  if (!SplitsBalance(payment.bill.splits, amount)) {
    return PostingResult::Refused(text::kSplitDoesNotBalance);
  }
  BankRecord bank{};
  if (!cash) {
    if (PostingResult read = run.ReadBank(bankId, &bank); !read.ok()) return read;
    // Spending exactly the available funds is allowed. The bank record read here is the one
    // changed and stored further down.
    if (AmountGreater(amount, AvailableFunds(bank))) {
      return PostingResult::Refused(text::kPaymentExceedsBalance);
    }
  }

  HistoryRecord item{};
  item.itemDate = payment.datePaid;
  item.bankId = bankId;
  item.checkNumber = checkNumber;
  item.itemType = cash ? kItemCashPayment : check ? kItemPrintedCheck : kItemTransfer;
  // A transfer keeps an empty check key here, whereas the check run builds one for its transfers.
  if (check) BuildCheckKey(bankId, checkNumber, texts, item.checkKey);
  SetField(item.payeeName, companyName);
  item.enteredDate = payment.today;
  item.amount = amount;
  SetField(item.description, FieldText(payment.bill.description));
  item.taxDeductible = payment.bill.taxDeductible;
  for (int slot = 0; slot < 4; ++slot) item.splits[slot] = payment.bill.splits[slot];
  item.cleared = cash ? 1 : 0;
  item.voidedDate = 0;
  item.changeCount = 1;
  if (PostingResult wrote = run.WriteHistory(item); !wrote.ok()) return wrote;

  // Activity is dated today, while the history item carries the date paid.
  const Activity activity{companyName, amount, payment.today, bankId, checkNumber};
  if (!cash) {
    PostToBank(bank, item.itemType, amount);
    // Checks entered by hand raise their own mark, apart from the highRegularCheck of the check
    // run.
    if (check && checkNumber > bank.highManualCheck) bank.highManualCheck = checkNumber;
    SetLastActivity(bank, activity);
    if (PostingResult updated = run.UpdateBank(bank); !updated.ok()) return updated;
  }
  PostToPeriods(company, activity);
  if (PostingResult updated = run.UpdateCompany(company); !updated.ok()) return updated;
  if (PostingResult posted = PostToCategories(run, item.splits, activity, 1, texts, false);
      !posted.ok()) {
    return posted;
  }
  if (written) *written = item;
  return PostingResult::Ok();
}

}  // namespace

// Moves the month first and then fits the day to it. A bill due January 31 goes to February 28,
// March 31, April 30 and May 31, so it returns to the month's end after a shorter month.
DayNumber NextOccurrenceDueDate(DayNumber dueDate, DayNumber today) {
  int16_t month = 0, day = 0, year = 0;
  if (dueDate == 0 || DATEDECODE(dueDate, &month, &day, &year) != 0) {
    if (DATEDECODE(today, &month, &day, &year) != 0) return 0;
  }
  if (++month > 12) {
    month = 1;
    ++year;
  }
  switch (month) {
    case 2:
      if (day > 28) day = 28;
      break;
    case 3:
      if (day == 28) day = 31;
      break;
    case 4:
    case 6:
    case 9:
    case 11:
      if (day > 30) day = 30;
      break;
    case 5:
    case 7:
    case 10:
    case 12:
      if (day == 30) day = 31;
      break;
    // January and August follow months that also have 31 days, so the day needs no change.
    default:
      break;
  }
  DayNumber next = 0;
  // WriteNextOccurrence takes the 0 as a failure and writes no bill.
  if (DATEENCODE(month, day, year, &next) != 0) return 0;
  return next;
}

PostingResult PayBill(const CheckRunPayment& payment, const PostingTexts& texts,
                      HistoryRecord* written) {
  PostingRun run(text::kChecksNotPrinted);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  // The steps fill written before Finish has run, so the caller should use it only when the
  // returned result is ok.
  return run.Finish(PayBillSteps(run, payment, texts, written));
}

PostingResult GenerateNextOccurrence(const InvoiceRecord& pendingKey, DayNumber today,
                                     InvoiceRecord* written) {
  PostingRun run(text::kChecksNotPrinted);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  // The block is a lambda so that its early returns still pass through Finish.
  PostingResult result = [&]() {
    // A sequence of zero or above does not name a pending copy; without this test a live bill
    // could be deleted and replaced by its next occurrence.
    if (pendingKey.sequence >= 0) {
      return PostingResult::FileFailed(
          PostingFile::kInvoice, PostingOperation::kRead,
          std::string(FieldText(pendingKey.companyName)) + " " + FormatDay(pendingKey.dueDate), 1);
    }
    CompanyRecord company{};
    if (PostingResult read = run.ReadCompany(FieldText(pendingKey.companyName), &company);
        !read.ok()) {
      return read;
    }
    if (PostingResult next = WriteNextOccurrence(run, pendingKey, today, company, written);
        !next.ok()) {
      return next;
    }
    return run.UpdateCompany(company);
  }();
  return run.Finish(result);
}

PostingResult PayBillAlreadyPaid(const AlreadyPaidBill& payment, const PostingTexts& texts,
                                 HistoryRecord* written) {
  PostingRun run(text::kPaymentNotEntered);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  return run.Finish(AlreadyPaidSteps(run, payment, texts, written));
}

// Touches the history file alone: with an amount of 0 there is nothing to post to company,
// categories or bank. The check number is taken as given, so the caller must keep it within range.
PostingResult WriteVoidCheckStub(const VoidCheckStub& stub, const PostingTexts& texts,
                                 HistoryRecord* written) {
  PostingRun run(text::kChecksNotPrinted);
  if (PostingResult begun = run.Begin(); !begun.ok()) return begun;
  HistoryRecord item{};
  item.itemDate = stub.checkDate;
  item.bankId = stub.bankId;
  item.checkNumber = stub.checkNumber;
  item.itemType = 1;
  BuildCheckKey(stub.bankId, stub.checkNumber, texts, item.checkKey);
  SetField(item.payeeName, "VOID");
  item.enteredDate = stub.today;
  item.amount = 0;
  // The payee field holds VOID, so the name that was on the check is kept in the description.
  SetField(item.description, stub.payToName);
  item.cleared = 1;
  item.voidedDate = stub.today;
  item.changeCount = 1;
  PostingResult result = run.WriteHistory(item);
  if (result.ok() && written) *written = item;
  return run.Finish(result);
}

}  // namespace vor::postings
