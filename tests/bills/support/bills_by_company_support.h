// Helpers of the bills-by-company window tests: days, bills written as bill entry writes them
// (with their company's due figures raised), and the bills and figures the files hold.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "voriobt.h"

namespace billstest {

// The DayNumber of a date (0 when the store cannot encode it).
DayNumber Day(int year, int month, int day);
inline DayNumber Day(const QDate& date) { return Day(date.year(), date.month(), date.day()); }

// A bill of a single category with the given amount, not disputed, not recurring, changeCount 1.
InvoiceRecord Bill(const QString& company, DayNumber dueDate, double amount,
                   const QString& category = QStringLiteral("Utilities"),
                   const QString& description = QString());

// Gives the bill a split over the categories and amounts (up to four).
void SetSplit(InvoiceRecord& bill, const std::vector<std::pair<QString, double>>& parts);
// Marks the bill disputed for amount, recorded on day.
void SetDispute(InvoiceRecord& bill, double amount, DayNumber day, const QString& reason);

// Writes the bill with the first free sequence from 1 (a negative sequence is written as it is:
// a pending copy) and, for a live bill, raises its company's due and disputed figures as bill
// entry does. Returns the bill as stored; sequence 0 when the write failed.
InvoiceRecord EnterBill(InvoiceRecord bill);

// The stored bill of the key; nullopt when none has it.
std::optional<InvoiceRecord> StoredBill(const QString& company, DayNumber dueDate,
                                        int16_t sequence);
// Every record of the company in key order (pending copies too).
std::vector<InvoiceRecord> StoredBills(const QString& company);

// A company's due and disputed figures as "due 150.00 count 2 date 01/05/1995 disputed 0.00
// count 0", the form a table of cases compares.
QString CompanyFigures(const QString& company);

// What another window or workstation does to a stored bill: read it with a lock, change it, one
// changeCount more, update with release. True when it went through.
template <typename Change>
bool ChangeBillElsewhere(const InvoiceRecord& key, Change change) {
  InvoiceRecord record = key;
  if (READINV(&record, 1) != 0) return false;
  change(record);
  record.changeCount = static_cast<int16_t>(record.changeCount + 1);
  return UPDATEINV(&record, 1) == 0;
}

}  // namespace billstest
