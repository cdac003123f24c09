// Helpers of the register entry and correction tests.
#include "entry_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "shell/conversions.h"
#include "shell/record_text.h"

namespace entrytest {

using masterstest::Control;

QString Money(double amount) {
  QString text = QString::number(amount, 'f', 2);
  // A small negative amount such as -0.004 formats as "-0.00"; folding it into "0.00" keeps text
  // comparisons from depending on the sign of a zero.
  return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

bool WriteBank(int16_t bankId, const char* description, double balance, double maxOverdraft,
               bool overdraftAllowed, int32_t highManualCheck) {
  // MakeBank supplies the rest of the record; only the four figures below are replaced before it
  // is written.
  BankRecord bank = masterstest::MakeBank(bankId, description);
  bank.balance = balance;
  bank.maxOverdraft = maxOverdraft;
  bank.overdraftAllowed = overdraftAllowed ? 1 : 0;
  bank.highManualCheck = highManualCheck;
  return WRITEBNK(&bank) == 0;
}

bool WriteCategory(const QString& name, int16_t categoryType, bool taxDeductible, bool summaryOnly,
                   double thisMonth, double thisYear) {
  CategoryRecord category = masterstest::Category(name);
  category.categoryType = categoryType;
  category.taxDeductible = taxDeductible ? 1 : 0;
  category.summaryOnly = summaryOnly ? 1 : 0;
  category.thisMonthTotal = thisMonth;
  category.thisYearTotal = thisYear;
  return WRITECAT(&category) == 0;
}

// Fills a zeroed record, so whatever is not set here, such as the description and the voided date,
// stays zero, then looks for a sequence number the store accepts. Callers tell failure by the
// sequence alone, since the other fields come back filled either way.
HistoryRecord WriteItem(int16_t itemType, int16_t bankId, int32_t checkNumber, DayNumber date,
                        double amount, const QString& payee,
                        const std::vector<std::pair<QString, double>>& splits) {
  HistoryRecord item{};
  item.itemDate = date;
  item.bankId = bankId;
  // The number passed in counts only for type 2; other types store 0 and keep an empty check key.
  item.checkNumber = itemType == 2 ? checkNumber : 0;
  item.itemType = itemType;
  item.sequence = 1;
  if (itemType == 2) FormatCheckKey(bankId, checkNumber, item.checkKey);
  ToRecordText(payee, item.payeeName);
  item.enteredDate = date;
  item.amount = amount;
  // The record takes four splits, and further pairs are dropped without notice. Unused slots stay
  // zero, which is how ItemText knows to skip them.
  for (size_t slot = 0; slot < splits.size() && slot < 4; ++slot) {
    ToRecordText(splits[slot].first, item.splits[slot].splitCategory);
    item.splits[slot].splitAmount = splits[slot].second;
  }
  item.changeCount = 1;
  // A result of 1 means trying again with the next sequence: if 1 and 2 both give 1 and 3 gives 0,
  // the item is stored as 3. The last attempt is at 99, and any other nonzero result ends the loop
  // at once.
  int16_t result = 1;
  while ((result = WRITEHST(&item)) == 1 && item.sequence < 99) ++item.sequence;
  if (result != 0) item.sequence = 0;
  return item;
}

std::vector<HistoryRecord> AllHistory() {
  std::vector<HistoryRecord> items;
  HistoryRecord item{};
  // Any nonzero result ends the walk, so a read error looks the same as the end of the history.
  // The one record is refilled at each step and copied into the list.
  for (int16_t r = STARTHST(&item, 0, 0); r == 0; r = NEXTHST(&item, 0, 0)) items.push_back(item);
  return items;
}

QString BankFigures(int16_t bankId) {
  const BankRecord bank = masterstest::ReadBank(bankId);
  // Each arg call fills the lowest markers still open, so the calls must keep the order of the
  // text: the first takes %1 to %4, which leaves %5 for the high check.
  return QStringLiteral("balance %1 checks %2 withdrawals %3 deposits %4 high %5 last %6 %7 %8 %9")
      .arg(Money(bank.balance), Money(bank.checksThisMonth), Money(bank.withdrawalsThisMonth),
           Money(bank.depositsThisMonth))
      .arg(bank.highManualCheck)
      .arg(FromRecordText(bank.lastActivityName), Money(bank.lastActivityAmount),
           FormatDate(bank.lastActivityDate))
      .arg(bank.lastActivityCheckNumber);
}

QString CategoryFigures(const QString& name) {
  const auto category = masterstest::ReadCategory(name);
  if (!category) return QStringLiteral("gone");
  return QStringLiteral("month %1 year %2 last %3 %4 %5 %6-%7")
      .arg(Money(category->thisMonthTotal), Money(category->thisYearTotal),
           FromRecordText(category->lastActivityName), Money(category->lastActivityAmount),
           FormatDate(category->lastActivityDate))
      .arg(category->lastActivityBankId)
      .arg(category->lastActivityCheckNumber);
}

QString ItemText(const HistoryRecord& item) {
  QStringList filled;
  for (const CategorySplit& split : item.splits) {
    // A slot is skipped only when both name and amount are empty, so a nameless amount still
    // shows, as "=5.00". Slot positions are not shown: filled slots 1 and 3 read like 1 and 2.
    if (split.splitCategory[0] == 0 && split.splitAmount == 0) continue;
    filled << QStringLiteral("%1=%2").arg(FromRecordText(split.splitCategory),
                                          Money(split.splitAmount));
  }
  // The two halves are filled separately and then joined, so the second can number its markers
  // from %1 again. A voided date of 0 is written as "0" instead of going through FormatDate.
  return QStringLiteral("%1 %2 %3 %4 %5 | %6 | %7 | %8 | %9")
             .arg(FormatDate(item.itemDate))
             .arg(item.bankId)
             .arg(item.checkNumber)
             .arg(item.itemType)
             .arg(item.sequence)
             .arg(FromRecordText(item.checkKey), FromRecordText(item.payeeName),
                  FromRecordText(item.description), Money(item.amount)) +
         QStringLiteral(" | %1 | %2 | %3 | %4 %5 | %6")
             .arg(item.taxDeductible)
             .arg(FormatDate(item.enteredDate), filled.join(QLatin1Char(';')))
             .arg(item.cleared)
             .arg(item.voidedDate == 0 ? QStringLiteral("0") : FormatDate(item.voidedDate))
             .arg(item.changeCount);
}

Stored Everything(const QString& directory) {
  Stored stored;
  for (const QString& name : QDir(directory).entryList({QStringLiteral("*.DAT")}, QDir::Files)) {
    QFile file(QDir(directory).filePath(name));
    // A file that cannot be opened gets no entry, which differs from an empty file's entry with no
    // bytes.
    if (file.open(QIODevice::ReadOnly)) stored.files.insert(name, file.readAll());
  }
  stored.banks = masterstest::StoredBytes<BankRecord>();
  stored.categories = masterstest::StoredBytes<CategoryRecord>();
  for (const HistoryRecord& item : AllHistory()) {
    // The explicit size keeps zero bytes inside the record, so a change in any field counts, even
    // one ItemText does not print.
    stored.history.emplace_back(reinterpret_cast<const char*>(&item), sizeof item);
  }
  return stored;
}

QStringList HintTexts(const masterstest::HintRecorder& recorder) {
  QStringList texts;
  for (const auto& received : recorder.received) {
    // Each get_if gives null unless the hint holds that type; a hint of none of the three kinds
    // adds no line.
    if (const auto* item = std::get_if<CVorDocHstHint>(&received.hint)) {
      texts << QStringLiteral("Hst %1 %2 %3")
                   .arg(received.code)
                   .arg(item->sender)
                   .arg(FromRecordText(item->payeeName));
    } else if (const auto* bank = std::get_if<CVorDocBnkHint>(&received.hint)) {
      texts
          << QStringLiteral("Bnk %1 %2 %3").arg(received.code).arg(bank->sender).arg(bank->bankId);
    } else if (const auto* category = std::get_if<CVorDocCatHint>(&received.hint)) {
      texts << QStringLiteral("Cat %1 %2 %3")
                   .arg(received.code)
                   .arg(category->sender)
                   .arg(FromRecordText(category->name));
    }
  }
  return texts;
}

void Type(QDialog& dialog, int id, const QString& text) {
  // Null and empty differ: QString() returns here, before the field is even looked up, while ""
  // goes on to Retype.
  if (text.isNull()) return;
  auto* edit = Control<QLineEdit>(&dialog, id);
  // A failed QVERIFY2 marks the test as failed but returns only from this helper, so the calling
  // test runs on unless it checks for that.
  QVERIFY2(edit, qPrintable(QStringLiteral("no field %1").arg(id)));
  masterstest::Retype(edit, text);
}

void Choose(QDialog& dialog, int id, const QString& entry) {
  auto* list = Control<QComboBox>(&dialog, id);
  QVERIFY2(list, qPrintable(QStringLiteral("no list %1").arg(id)));
  if (entry.isNull()) {
    // Index -1 is the combo box's state of having no current entry.
    list->setCurrentIndex(-1);
    return;
  }
  masterstest::Pick(list, entry);
}

void Tick(QDialog& dialog, int id, bool checked) {
  auto* box = Control<QCheckBox>(&dialog, id);
  QVERIFY2(box, qPrintable(QStringLiteral("no box %1").arg(id)));
  // A click toggles the box, so it is sent only when the state differs. Unlike setChecked, it also
  // emits clicked, and a disabled box ignores it.
  if (box->isChecked() != checked) box->click();
}

void Press(QDialog& dialog, int id) {
  auto* button = Control<QPushButton>(&dialog, id);
  QVERIFY2(button, qPrintable(QStringLiteral("no button %1").arg(id)));
  // The click is delivered before this returns, so if its handler runs a modal dialog, the call
  // does not come back until that dialog closes.
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace entrytest
