// The marks of a payment selection in the invoice file.
#include "paying/pay_selection.h"

#include <cstring>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace vor::paying {

namespace {

// Writes, takes back and totals payment marks kept in the invoice records themselves.
// MarkingAmount decides what a bill would be paid, MarkBill stores that with the selection number,
// and DropBill or the two resets undo it. A recurring bill's next occurrence waits as a pending
// copy under the negated sequence number. Each change of an existing record re-reads it first and
// raises changeCount. The running totals live in the caller's PaySelection, so they hold only
// while marks are changed through these functions.
void InvoiceError(QWidget* owner, int operation, const InvoiceRecord& bill) {
  const QString key = BillKeyText(bill);
  FileErrorMessage(owner, operation, vor::text::kInvoiceFileError, &key);
}

bool SameKey(const InvoiceRecord& a, const InvoiceRecord& b) {
  return std::strncmp(a.companyName, b.companyName, sizeof a.companyName) == 0 &&
         a.dueDate == b.dueDate && a.sequence == b.sequence;
}

// Deletes the pending next occurrence of a bill when it exists; a missing one is no failure.
bool DeletePendingCopy(QWidget* owner, const InvoiceRecord& bill) {
  InvoiceRecord pending = bill;
  // The copy of bill 3 is stored under sequence -3, with the same company and due date.
  pending.sequence = static_cast<int16_t>(-bill.sequence);
  const int16_t status = READINV(&pending, 1);
  if (status == 1) return true;
  if (status != 0 || DELETEINV(&pending) != 0) {
    InvoiceError(owner, vor::text::kFileDeleteError, bill);
    return false;
  }
  return true;
}

// Every record of the invoice file in key order, read before any of them changes, so that the
// deletes of a reset never lose the walk's position.
bool ReadAllInvoices(QWidget* owner, std::vector<InvoiceRecord>* records) {
  InvoiceRecord record{};
  int16_t status = STARTINV(&record, 0, 0);
  for (; status == 0; status = NEXTINV(&record, 0, 0)) records->push_back(record);
  if (status == 2) return true;
  FileErrorMessage(owner, vor::text::kFileRepositionError, vor::text::kInvoiceFileError);
  return false;
}

// kGone means the record disappeared after the walk read it: no failure, but the totals are not
// lowered for it either.
enum class ResetStep { kDone, kGone, kFailed };

// Unmarks one record read by a reset walk, or deletes it when it is a pending copy.
ResetStep ResetRecord(QWidget* owner, const InvoiceRecord& seen) {
  // Works on a fresh read, since the list may be older than the file; seen only supplies the key
  // and the error text.
  InvoiceRecord record = seen;
  const int16_t status = READINV(&record, 1);
  if (status == 1) return ResetStep::kGone;
  if (record.sequence < 0) {
    if (status != 0 || DELETEINV(&record) != 0) {
      InvoiceError(owner, vor::text::kFileDeleteError, seen);
      return ResetStep::kFailed;
    }
    return ResetStep::kDone;
  }
  if (status != 0) {
    InvoiceError(owner, vor::text::kFileUpdateError, seen);
    return ResetStep::kFailed;
  }
  record.amountToPay = 0;
  record.selectionRound = 0;
  // A copy read before this point now has an outdated changeCount, and MarkBill refuses to write
  // over it.
  record.changeCount = static_cast<int16_t>(record.changeCount + 1);
  if (UPDATEINV(&record, 1) != 0) {
    (void)UNLOCKINV(&record);
    InvoiceError(owner, vor::text::kFileUpdateError, seen);
    return ResetStep::kFailed;
  }
  return ResetStep::kDone;
}

}  // namespace

// The sequence number is left out, so two bills of one company due the same day show the same
// text.
QString BillKeyText(const InvoiceRecord& bill) {
  return FromRecordText(bill.companyName) + QLatin1Char(' ') + FormatDate(bill.dueDate);
}

Amount AmountCurrentlyDue(const InvoiceRecord& bill, DayNumber today) {
  // The late date itself still counts as on time: with 100.00 due, 110.00 late and lateDate on day
  // 500, day 500 gives 100.00 and day 501 gives 110.00. A lateDate of 0 means no late amount
  // applies.
  if (!AmountIsZero(bill.lateAmount) && bill.lateDate != 0 && bill.lateDate < today) {
    return bill.lateAmount;
  }
  return bill.amountDue;
}

Amount MarkingAmount(QWidget* owner, const PaySelection& selection, const InvoiceRecord& bill,
                     DayNumber today) {
  const QString company = FromRecordText(bill.companyName);
  // The hold is tested only under "All Companies"; a company chosen by name is marked even while
  // on hold.
  if (selection.companyFilter != LoadText(vor::text::kAllCompanies, "All Companies")) {
    if (selection.companyFilter != company) return 0;
  } else {
    CompanyRecord record{};
    std::memcpy(record.name, bill.companyName, sizeof record.name);
    if (READVEN(&record, 0) != 0) {
      FileErrorMessage(owner, vor::text::kFileReadError, vor::text::kCompanyFileError, &company);
      return 0;
    }
    if (record.onHold != 0) return 0;
  }
  if (selection.categoryFilter != LoadText(vor::text::kAllCategories, "All Categories")) {
    bool found = false;
    for (const auto& slot : bill.splits) {
      // The first slot with a zero amount ends the search, so a category in a later slot is not
      // found.
      if (AmountIsZero(slot.splitAmount)) break;
      if (FromRecordText(slot.splitCategory) == selection.categoryFilter) {
        found = true;
        break;
      }
    }
    if (!found) return 0;
  }
  // A dispute with holdRemainder keeps back the whole bill. Without it only the disputed part is
  // kept back: 100.00 due with 30.00 disputed is marked for 70.00.
  if (!AmountIsZero(bill.disputedAmount) && bill.holdRemainder != 0) return 0;
  const Amount amount = RoundToCent(AmountCurrentlyDue(bill, today) - bill.disputedAmount);
  return AmountIsZero(amount) ? 0 : amount;
}

bool MarkBill(QWidget* owner, PaySelection& selection, InvoiceRecord& bill, Amount amount) {
  InvoiceRecord stored = bill;
  // A changeCount other than the caller's means the bill changed since it was read, so the amount
  // worked out from the old copy is not written.
  if (READINV(&stored, 1) != 0 || stored.changeCount != bill.changeCount) {
    if (SameKey(stored, bill)) (void)UNLOCKINV(&stored);
    InvoiceError(owner, vor::text::kFileUpdateError, bill);
    return false;
  }
  stored.amountToPay = amount;
  stored.selectionRound = selection.selectionRound;
  stored.changeCount = static_cast<int16_t>(stored.changeCount + 1);
  if (UPDATEINV(&stored, 1) != 0) {
    (void)UNLOCKINV(&stored);
    InvoiceError(owner, vor::text::kFileUpdateError, bill);
    return false;
  }
  // Hands the stored state back to the caller, with its new changeCount; the pending copy below is
  // built from it too.
  bill = stored;
  selection.amountSelected = RoundToCent(selection.amountSelected + amount);
  selection.billsSelected = static_cast<int16_t>(selection.billsSelected + 1);
  if (bill.recurring != 0 && bill.nextGenerated == 0) {
    InvoiceRecord pending = bill;
    pending.sequence = static_cast<int16_t>(-bill.sequence);
    pending.amountToPay = 0;
    // The negated number ties the copy to its selection: in selection 2, bill 4 gets a copy with
    // sequence -4 and selectionRound -2, which ResetSelectionMarks looks for.
    pending.selectionRound = static_cast<int16_t>(-selection.selectionRound);
    pending.changeCount = 1;
    // A failed write is reported, but the bill stays marked and counted.
    if (WRITEINV(&pending) != 0) InvoiceError(owner, vor::text::kFileWriteError, bill);
  }
  return true;
}

bool DropBill(QWidget* owner, PaySelection& selection, const BillKey& key) {
  InvoiceRecord bill{};
  std::memcpy(bill.companyName, key.companyName, sizeof bill.companyName);
  bill.dueDate = key.dueDate;
  bill.sequence = key.sequence;
  if (READINV(&bill, 1) != 0) {
    InvoiceError(owner, vor::text::kFileReadError, bill);
    return false;
  }
  // Kept before it is cleared, because the totals are lowered only once the update has succeeded.
  const Amount amount = bill.amountToPay;
  bill.amountToPay = 0;
  bill.selectionRound = static_cast<int16_t>(-selection.selectionRound);
  bill.changeCount = static_cast<int16_t>(bill.changeCount + 1);
  if (UPDATEINV(&bill, 1) != 0) {
    (void)UNLOCKINV(&bill);
    InvoiceError(owner, vor::text::kFileUpdateError, bill);
    return false;
  }
  selection.amountSelected = RoundToCent(selection.amountSelected - amount);
  selection.billsSelected = static_cast<int16_t>(selection.billsSelected - 1);
  // The same test as in MarkBill, which wrote the copy. The bill is already dropped here, so a
  // failed delete does not change the result.
  if (bill.recurring != 0 && bill.nextGenerated == 0) (void)DeletePendingCopy(owner, bill);
  return true;
}

bool ResetSelectionMarks(QWidget* owner, PaySelection& selection) {
  std::vector<InvoiceRecord> records;
  if (!ReadAllInvoices(owner, &records)) return false;
  const int16_t round = selection.selectionRound;
  bool ok = true;
  for (const InvoiceRecord& record : records) {
    // In selection 2 this takes copies with -2 and bills with 2. A dropped bill also carries -2,
    // but its positive sequence keeps it out of both tests.
    const bool pendingOfRound = record.sequence < 0 && record.selectionRound == -round;
    const bool markedByRound = record.sequence > 0 && record.selectionRound == round;
    if (!pendingOfRound && !markedByRound) continue;
    const ResetStep step = ResetRecord(owner, record);
    if (step == ResetStep::kFailed) {
      ok = false;
      continue;
    }
    // Pending copies were never counted in the totals, so only unmarked bills lower them.
    if (step == ResetStep::kDone && markedByRound) {
      selection.amountSelected = RoundToCent(selection.amountSelected - record.amountToPay);
      selection.billsSelected = static_cast<int16_t>(selection.billsSelected - 1);
    }
  }
  return ok;
}

bool ResetAllMarks(QWidget* owner, PaySelection& selection) {
  std::vector<InvoiceRecord> records;
  if (!ReadAllInvoices(owner, &records)) return false;
  bool ok = true;
  for (const InvoiceRecord& record : records) {
    // Dropped bills have a negative number, not 0, so they are cleared here too; pending copies go
    // whatever their number.
    if (record.selectionRound == 0 && record.sequence > 0) continue;
    if (ResetRecord(owner, record) == ResetStep::kFailed) ok = false;
  }
  // The totals return to 0 even when a record failed; only the result tells the caller.
  selection.amountSelected = 0;
  selection.billsSelected = 0;
  selection.selectionRound = 0;
  return ok;
}

Amount SplitTotal(const InvoiceRecord& bill) {
  const QString noCategory = LoadText(vor::text::kNoCategory, "No Category");
  Amount total = 0;
  for (const auto& slot : bill.splits) {
    if (AmountIsZero(slot.splitAmount)) continue;
    const QString name = FromRecordText(slot.splitCategory);
    if (name != noCategory) {
      CategoryRecord category{};
      std::memcpy(category.name, slot.splitCategory, sizeof category.name);
      // A slot whose category cannot be read is left out, so the total falls short of the bill:
      // slots of 60.00 and 40.00 with the second category missing give 60.00.
      if (READCAT(&category, 0) != 0) continue;
    }
    total = RoundToCent(total + slot.splitAmount);
  }
  return total;
}

}  // namespace vor::paying
