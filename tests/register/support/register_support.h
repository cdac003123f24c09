// Helpers of the check register window tests: a data set of two bank accounts and their
// categories written through the store exports, register items of every type, the stored figures
// as text, every file's bytes to tell that nothing was written, and the grid's rows as text.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "../../masters/masters_test_support.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "voriobt.h"

namespace registertest {

using masterstest::StoredBytes;

// The day the tests run on.
inline const QDate kToday(1994, 4, 15);

inline DayNumber Date(int month, int day) { return masterstest::Day(month, day, 1994); }

// A register item: type 1 check, 2 manual check, 4 transfer, 5 withdrawal, 9 deposit (3 a cash
// payment, written with bank 0), with up to two split slots.
struct Item {
  int16_t itemType = 2;
  int16_t bankId = 1;
  DayNumber date = Date(3, 10);
  int32_t checkNumber = 1205;
  double amount = 40.00;
  const char* category1 = "Rent";
  double share1 = 25.00;
  const char* category2 = "Utilities";
  double share2 = 15.00;
  int16_t cleared = 0;
  DayNumber voided = 0;
  const char* payee = "Acme";
  const char* description = "March rent";
  int16_t taxDeductible = 0;
};

inline HistoryRecord Record(const Item& spec) {
  HistoryRecord item{};
  const bool isCheck = spec.itemType == 1 || spec.itemType == 2;
  item.itemDate = spec.date;
  item.bankId = spec.itemType == 3 ? 0 : spec.bankId;
  item.checkNumber = isCheck ? spec.checkNumber : 0;
  item.itemType = spec.itemType;
  item.sequence = 1;
  if (isCheck) FormatCheckKey(item.bankId, item.checkNumber, item.checkKey);
  std::snprintf(item.payeeName, sizeof item.payeeName, "%s", spec.payee);
  std::snprintf(item.description, sizeof item.description, "%s", spec.description);
  item.enteredDate = spec.date - 2;
  item.amount = spec.voided != 0 ? 0 : spec.amount;
  if (spec.category1) {
    std::snprintf(item.splits[0].splitCategory, 31, "%s", spec.category1);
    item.splits[0].splitAmount = spec.voided != 0 ? 0 : spec.share1;
  }
  if (spec.category2) {
    std::snprintf(item.splits[1].splitCategory, 31, "%s", spec.category2);
    item.splits[1].splitAmount = spec.voided != 0 ? 0 : spec.share2;
  }
  item.cleared = spec.itemType == 3 || spec.voided != 0 ? 1 : spec.cleared;
  item.voidedDate = spec.voided;
  item.taxDeductible = spec.taxDeductible;
  item.changeCount = 1;
  return item;
}

// Writes the item with the first free sequence; returns it as stored (sequence 0 on failure).
inline HistoryRecord WriteItem(const Item& spec) {
  HistoryRecord item = Record(spec);
  int16_t result = 1;
  while ((result = WRITEHST(&item)) == 1 && item.sequence < 99) ++item.sequence;
  if (result != 0) item.sequence = 0;
  return item;
}

// Bank account 1 "First National", checking (balance 1,000.00, checks 300.00, withdrawals 80.00,
// deposits 500.00 this month, highest manual check 1204), account 2 "Savings" (savings, balance
// 250.00), the company Acme (500.00 / 1,500.00), the expense categories Rent (400.00 / 1,200.00)
// and Utilities (200.00 / 900.00). True when all were written.
inline bool WriteMasters() {
  BankRecord bank = masterstest::MakeBank(1, "First National");
  bank.balance = 1000;
  bank.checksThisMonth = 300;
  bank.withdrawalsThisMonth = 80;
  bank.depositsThisMonth = 500;
  bank.highManualCheck = 1204;
  BankRecord savings = masterstest::MakeBank(2, "Savings", 2);
  savings.balance = 250;
  CompanyRecord acme = masterstest::NewCompany(QStringLiteral("Acme"));
  acme.thisMonthTotal = 500;
  acme.thisYearTotal = 1500;
  CategoryRecord rent = masterstest::Category(QStringLiteral("Rent"));
  rent.thisMonthTotal = 400;
  rent.thisYearTotal = 1200;
  CategoryRecord utilities = masterstest::Category(QStringLiteral("Utilities"));
  utilities.thisMonthTotal = 200;
  utilities.thisYearTotal = 900;
  return masterstest::Write(bank) && masterstest::Write(savings) && masterstest::Write(acme) &&
         masterstest::Write(rent) && masterstest::Write(utilities);
}

inline QString Money(double amount) { return QString::number(amount, 'f', 2); }

// The figures an item's reversal moves, as text: "bank 1040.00 260.00 80.00 500.00 | Acme
// 500.00 1500.00 | Rent 375.00 1175.00 | Utilities 185.00 885.00".
inline QString Figures() {
  const BankRecord bank = masterstest::ReadBank(1);
  const CompanyRecord acme = masterstest::StoredCompany(QStringLiteral("Acme"));
  QString text = QStringLiteral("bank %1 %2 %3 %4 | Acme %5 %6")
                     .arg(Money(bank.balance), Money(bank.checksThisMonth),
                          Money(bank.withdrawalsThisMonth), Money(bank.depositsThisMonth),
                          Money(acme.thisMonthTotal), Money(acme.thisYearTotal));
  for (const char* name : {"Rent", "Utilities"}) {
    const CategoryRecord category = masterstest::StoredCategory(QString::fromLatin1(name));
    text += QStringLiteral(" | %1 %2 %3")
                .arg(QLatin1String(name), Money(category.thisMonthTotal),
                     Money(category.thisYearTotal));
  }
  return text;
}

// The history item of the key, as text "payee|description|amount|cleared|voided|split amounts",
// or "gone".
inline QString StoredItem(HistoryRecord key) {
  if (READHST(&key, 0) != 0) return QStringLiteral("gone");
  return QStringLiteral("%1|%2|%3|%4|%5|%6 %7")
      .arg(FromRecordText(key.payeeName), FromRecordText(key.description), Money(key.amount))
      .arg(key.cleared)
      .arg(key.voidedDate == 0 ? QStringLiteral("0") : FormatDate(key.voidedDate))
      .arg(Money(key.splits[0].splitAmount), Money(key.splits[1].splitAmount));
}

using FileBytes = masterstest::PostingFilesBytes;
using masterstest::ChangeItemElsewhere;

inline std::vector<std::string> HistoryBytes() { return masterstest::StoredBytes<HistoryRecord>(); }
inline FileBytes AllBytes() { return masterstest::PostingFiles(); }

// Every row of the grid, its cells joined by "|".
inline QStringList Rows(const GridControl* grid) {
  QStringList rows;
  for (int row = 1; row <= grid->RowCount(); ++row) {
    QStringList cells;
    for (int column = 1; column <= grid->ColumnCount(); ++column) {
      cells << grid->CellText(row, column);
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace registertest
