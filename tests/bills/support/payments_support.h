// Helpers of the payments-by-company window tests: the data set of one company with its bank
// account, categories and payments written through the store exports, the stored figures as text,
// and every file's bytes to tell that nothing was written.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../masters/masters_test_support.h"
#include "shell/conversions.h"
#include "voriobt.h"

namespace paymentstest {

using masterstest::StoredBytes;

// The day the tests run on, and the days of the payments.
inline const QDate kToday(1994, 3, 15);
inline constexpr DayNumber kMarch1 = 727988;  // 03/01/1994

inline DayNumber Day(int offset) { return kMarch1 + offset; }

// A payment of the company: type 1 check (bank and number), 3 cash, 4 transfer (bank), with up
// to two split slots.
struct Payment {
  int16_t itemType = 1;
  int16_t bankId = 1;
  DayNumber date = kMarch1;
  int32_t checkNumber = 1045;
  double amount = 120.00;
  const char* category1 = "Utilities";
  double share1 = 70.00;
  const char* category2 = "Rent";
  double share2 = 50.00;
  int16_t cleared = 0;
  DayNumber voided = 0;
  const char* payee = "Acme";
  const char* description = "March power";
};

inline HistoryRecord Item(const Payment& payment) {
  HistoryRecord item{};
  item.itemDate = payment.date;
  item.bankId = payment.itemType == 3 ? 0 : payment.bankId;
  item.checkNumber = payment.itemType == 1 ? payment.checkNumber : 0;
  item.itemType = payment.itemType;
  item.sequence = 1;
  FormatCheckKey(item.bankId, item.checkNumber, item.checkKey);
  std::snprintf(item.payeeName, sizeof item.payeeName, "%s", payment.payee);
  std::snprintf(item.description, sizeof item.description, "%s", payment.description);
  item.enteredDate = payment.date - 10;
  item.amount = payment.amount;
  if (payment.category1) {
    std::snprintf(item.splits[0].splitCategory, 31, "%s", payment.category1);
    item.splits[0].splitAmount = payment.share1;
  }
  if (payment.category2) {
    std::snprintf(item.splits[1].splitCategory, 31, "%s", payment.category2);
    item.splits[1].splitAmount = payment.share2;
  }
  item.cleared = payment.itemType == 3 ? 1 : payment.cleared;
  item.voidedDate = payment.voided;
  item.changeCount = 1;
  return item;
}

// Writes the item with the first free sequence; returns it as stored (sequence 0 on failure).
inline HistoryRecord WritePayment(const Payment& payment) {
  HistoryRecord item = Item(payment);
  int16_t result = 1;
  while ((result = WRITEHST(&item)) == 1 && item.sequence < 99) ++item.sequence;
  if (result != 0) item.sequence = 0;
  return item;
}

// The company Acme (payments 500.00 this month, 1,500.00 this year, latest activity on the 20th),
// bank account 1 (balance 1,000.00, checks 300.00, withdrawals 80.00 this month), the categories
// Utilities (200.00 / 900.00) and Rent (400.00 / 1,200.00). True when all were written.
inline bool WriteMasters() {
  CompanyRecord acme = masterstest::NewCompany(QStringLiteral("Acme"));
  acme.thisMonthTotal = 500;
  acme.thisYearTotal = 1500;
  acme.lastActivityDate = Day(19);
  CompanyRecord other = masterstest::NewCompany(QStringLiteral("Bolt"));
  other.lastActivityDate = Day(19);
  BankRecord bank = masterstest::MakeBank(1, "First National");
  bank.balance = 1000;
  bank.checksThisMonth = 300;
  bank.withdrawalsThisMonth = 80;
  bank.highRegularCheck = 1100;
  CategoryRecord utilities = masterstest::Category(QStringLiteral("Utilities"));
  utilities.thisMonthTotal = 200;
  utilities.thisYearTotal = 900;
  CategoryRecord rent = masterstest::Category(QStringLiteral("Rent"));
  rent.thisMonthTotal = 400;
  rent.thisYearTotal = 1200;
  return masterstest::Write(acme) && masterstest::Write(other) && masterstest::Write(bank) &&
         masterstest::Write(utilities) && masterstest::Write(rent);
}

inline QString Money(double amount) { return QString::number(amount, 'f', 2); }

// The figures a reversal moves, as text: "bank 1120.00 180.00 80.00 | Acme 380.00 1380.00 -120.00
// | Utilities 130.00 830.00 -70.00 | Rent 350.00 1150.00 -50.00".
inline QString Figures() {
  const BankRecord bank = masterstest::ReadBank(1);
  const CompanyRecord acme = masterstest::StoredCompany(QStringLiteral("Acme"));
  QString text = QStringLiteral("bank %1 %2 %3 | Acme %4 %5 %6")
                     .arg(Money(bank.balance), Money(bank.checksThisMonth),
                          Money(bank.withdrawalsThisMonth), Money(acme.thisMonthTotal),
                          Money(acme.thisYearTotal), Money(acme.lastActivityAmount));
  for (const char* name : {"Utilities", "Rent"}) {
    const auto category = masterstest::ReadCategory(QString::fromLatin1(name));
    if (!category) {
      text += QStringLiteral(" | %1 gone").arg(QLatin1String(name));
      continue;
    }
    text += QStringLiteral(" | %1 %2 %3 %4")
                .arg(QLatin1String(name), Money(category->thisMonthTotal),
                     Money(category->thisYearTotal), Money(category->lastActivityAmount));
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
      .arg(key.voidedDate == 0 ? QStringLiteral("0") : QStringLiteral("voided"))
      .arg(Money(key.splits[0].splitAmount), Money(key.splits[1].splitAmount));
}

using FileBytes = masterstest::PostingFilesBytes;
using masterstest::ChangeItemElsewhere;

inline std::vector<std::string> HistoryBytes() { return masterstest::StoredBytes<HistoryRecord>(); }
inline FileBytes AllBytes() { return masterstest::PostingFiles(); }

}  // namespace paymentstest
