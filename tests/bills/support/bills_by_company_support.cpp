// Helpers of the bills-by-company window tests.
#include "bills_by_company_support.h"

#include <cstring>

#include "shell/conversions.h"
#include "shell/record_text.h"

namespace billstest {

// DATEENCODE takes month, day and year in that order, so the arguments are turned round here:
// Day(1995, 1, 5) passes 1, 5, 1995.
DayNumber Day(int year, int month, int day) {
  int32_t number = 0;
  if (DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
                 &number) != 0) {
    return 0;
  }
  return number;
}

// The single split carries the whole amount, so splits and amountDue agree. The record starts
// zeroed, and its zero disputeDate is what EnterBill reads as not disputed.
InvoiceRecord Bill(const QString& company, DayNumber dueDate, double amount,
                   const QString& category, const QString& description) {
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = dueDate;
  bill.sequence = 1;
  bill.amountDue = amount;
  ToRecordText(description, bill.description);
  ToRecordText(category, bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  bill.changeCount = 1;
  return bill;
}

void SetSplit(InvoiceRecord& bill, const std::vector<std::pair<QString, double>>& parts) {
  // All slots are cleared first, so a shorter list leaves nothing of the category Bill put in slot
  // 0. amountDue stays as it was.
  std::memset(bill.splits, 0, sizeof bill.splits);
  for (size_t i = 0; i < parts.size() && i < 4; ++i) {
    ToRecordText(parts[i].first, bill.splits[i].splitCategory);
    bill.splits[i].splitAmount = parts[i].second;
  }
}

// Call it before EnterBill, and with a day other than 0: EnterBill raises the company's disputed
// figures only for a nonzero disputeDate.
void SetDispute(InvoiceRecord& bill, double amount, DayNumber day, const QString& reason) {
  bill.disputedAmount = amount;
  bill.disputeDate = day;
  ToRecordText(reason, bill.disputeReason);
}

InvoiceRecord EnterBill(InvoiceRecord bill) {
  if (bill.sequence < 0) {
    if (WRITEINV(&bill) != 0) bill.sequence = 0;
    return bill;
  }
  int16_t status = 1;
  // Status 1 is taken as a key already in use and moves on to the next sequence: with 1 and 2
  // stored, the bill gets 3. Another status ends the search, and after 99 used keys status is
  // still 1, which counts as a failure.
  for (bill.sequence = 1; bill.sequence < 100; ++bill.sequence) {
    status = WRITEINV(&bill);
    if (status != 1) break;
  }
  if (status != 0) {
    bill.sequence = 0;
    return bill;
  }
  CompanyRecord company{};
  std::memcpy(company.name, bill.companyName, sizeof company.name);
  // Without a company record the bill stays stored and no figures are raised.
  if (READVEN(&company, 1) != 0) return bill;
  company.currentDueAmount = RoundToCent(company.currentDueAmount + bill.amountDue);
  company.currentDueCount = static_cast<int16_t>(company.currentDueCount + 1);
  // The company keeps its earliest due date, and 0 means it has none yet: with January 20
  // recorded, a bill due January 5 moves it to January 5.
  if (company.currentDueDate == 0 || company.currentDueDate > bill.dueDate) {
    company.currentDueDate = bill.dueDate;
  }
  if (bill.disputeDate != 0) {
    company.disputedAmount = RoundToCent(company.disputedAmount + bill.disputedAmount);
    company.disputedCount = static_cast<int16_t>(company.disputedCount + 1);
    company.disputedDate = bill.disputeDate;
  }
  company.changeCount = static_cast<int16_t>(company.changeCount + 1);
  (void)UPDATEVEN(&company, 1);
  return bill;
}

std::optional<InvoiceRecord> StoredBill(const QString& company, DayNumber dueDate,
                                        int16_t sequence) {
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = dueDate;
  bill.sequence = sequence;
  if (READINV(&bill, 0) != 0) return std::nullopt;
  return bill;
}

std::vector<InvoiceRecord> StoredBills(const QString& company) {
  std::vector<InvoiceRecord> bills;
  InvoiceRecord record{};
  // The walk covers the whole file from a zeroed record and picks out the company by name.
  for (int16_t status = STARTINV(&record, 0, 0); status == 0; status = NEXTINV(&record, 0, 0)) {
    if (FromRecordText(record.companyName) == company) bills.push_back(record);
  }
  return bills;
}

QString CompanyFigures(const QString& name) {
  CompanyRecord company{};
  ToRecordText(name, company.name);
  if (READVEN(&company, 0) != 0) return QStringLiteral("(no company %1)").arg(name);
  return QStringLiteral("due %1 count %2 date %3 disputed %4 count %5")
      .arg(FormatAmount(company.currentDueAmount))
      .arg(company.currentDueCount)
      .arg(FormatDate(company.currentDueDate))
      .arg(FormatAmount(company.disputedAmount))
      .arg(company.disputedCount);
}

}  // namespace billstest
