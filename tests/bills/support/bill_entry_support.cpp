// Helpers of the bill-entry tests.
#include "bill_entry_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cmath>
#include <cstring>

#include "shell/conversions.h"
#include "shell/record_text.h"

namespace billtest {

// Rounds instead of cutting off, since a double may lie just below the cent: 0.29 * 100 gives
// 28.999..., which a plain cast would turn into 28.
long Cents(double amount) { return std::lround(amount * 100); }

// Starts from the standard test company and overrides only the fields the bill window's tests
// vary. Like the other writers here, it returns true when the store's write call returns 0.
bool WriteCompany(const QString& name, const QString& defaultCategory,
                  const QString& defaultDescription, int16_t usuallyDueDay, bool onHold) {
  CompanyRecord company = masterstest::NewCompany(name);
  ToRecordText(defaultCategory, company.defaultCategory);
  ToRecordText(defaultDescription, company.defaultDescription);
  company.usuallyDueDay = usuallyDueDay;
  company.onHold = onHold ? 1 : 0;
  return WRITEVEN(&company) == 0;
}

bool WriteExpense(const QString& name, bool taxDeductible) {
  CategoryRecord category = masterstest::Category(name);
  category.taxDeductible = taxDeductible ? 1 : 0;
  return WRITECAT(&category) == 0;
}

bool WriteBank(int16_t bankId, const char* description, double balance, int16_t accountType,
               double maxOverdraft, bool overdraftAllowed, int32_t highManualCheck) {
  BankRecord bank = masterstest::MakeBank(bankId, description, accountType);
  bank.balance = balance;
  bank.maxOverdraft = maxOverdraft;
  bank.overdraftAllowed = overdraftAllowed ? 1 : 0;
  bank.highManualCheck = highManualCheck;
  return WRITEBNK(&bank) == 0;
}

bool WriteInvoice(const QString& company, DayNumber dueDate, int16_t sequence, double amount,
                  const QString& category) {
  // Starts from all zeros and puts the whole amount into the first slot. The other slots stay
  // empty, so the bill balances with a single category.
  InvoiceRecord bill{};
  ToRecordText(company, bill.companyName);
  bill.dueDate = dueDate;
  bill.sequence = sequence;
  bill.amountDue = amount;
  ToRecordText(category, bill.splits[0].splitCategory);
  bill.splits[0].splitAmount = amount;
  bill.changeCount = 1;
  return WRITEINV(&bill) == 0;
}

bool WriteCheckItem(int16_t bankId, int32_t checkNumber, DayNumber date, double amount) {
  HistoryRecord item{};
  item.itemDate = date;
  item.bankId = bankId;
  item.checkNumber = checkNumber;
  item.itemType = 2;
  item.sequence = 1;
  // The text key is built from the same bank and number as the fields above; change them together,
  // or the item contradicts itself.
  FormatCheckKey(bankId, checkNumber, item.checkKey);
  ToRecordText(QStringLiteral("Earlier Payee"), item.payeeName);
  item.amount = amount;
  item.changeCount = 1;
  return WRITEHST(&item) == 0;
}

std::vector<InvoiceRecord> AllInvoices() {
  std::vector<InvoiceRecord> bills;
  InvoiceRecord bill{};
  // Any nonzero return ends the walk, so an empty file gives an empty vector. The one record is
  // reused for each read, and push_back keeps a copy.
  for (int16_t r = STARTINV(&bill, 0, 0); r == 0; r = NEXTINV(&bill, 0, 0)) bills.push_back(bill);
  return bills;
}

std::vector<HistoryRecord> AllHistory() {
  std::vector<HistoryRecord> items;
  HistoryRecord item{};
  for (int16_t r = STARTHST(&item, 0, 0); r == 0; r = NEXTHST(&item, 0, 0)) items.push_back(item);
  return items;
}

// A snapshot of the data files by name. Two snapshots compare equal only if the same files hold
// the same bytes; a file that cannot be opened has no entry.
QMap<QString, QByteArray> DataFiles(const QString& directory) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(directory).entryList({QStringLiteral("*.DAT")}, QDir::Files)) {
    QFile file(QDir(directory).filePath(name));
    if (file.open(QIODevice::ReadOnly)) files.insert(name, file.readAll());
  }
  return files;
}

void SetChecked(QWidget* window, int id, bool checked) {
  auto* box = masterstest::Control<QCheckBox>(window, id);
  // A failed check returns from this helper only: the test is marked as failed but the caller runs
  // on.
  QVERIFY2(box, qPrintable(QStringLiteral("no check box %1").arg(id)));
  // A click on the box itself; its middle may lie beyond its text in a wide layout.
  if (box->isChecked() != checked) box->click();
}

void PickEntry(QWidget* window, int id, const QString& entry) {
  auto* list = masterstest::Control<QComboBox>(window, id);
  QVERIFY2(list, qPrintable(QStringLiteral("no list %1").arg(id)));
  // Null and empty differ here: QString() removes the selection, while an empty but non-null text
  // is looked up like any other entry.
  if (entry.isNull()) {
    list->setCurrentIndex(-1);
    return;
  }
  masterstest::Pick(list, entry);
}

}  // namespace billtest
