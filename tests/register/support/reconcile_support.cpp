// Helpers of the reconciliation window tests.
#include "reconcile_support.h"

#include <cstdio>

#include "shell/conversions.h"
#include "shell/record_text.h"

namespace reconciletest {

// Stages and reads back bank and history records through the store exports, so that a test can
// hold what a window shows against what the files hold. WriteBank and WriteItem fill whole records
// and write them; StoredItem, ItemsOf and AllBytes read back, the last two by walking a file from
// its START call through NEXT until a nonzero result.
DayNumber Day(int month, int day) {
  int32_t dayNumber = 0;
  DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), 1994, &dayNumber);
  return dayNumber;
}

HistoryRecord WriteItem(const Item& item) {
  HistoryRecord record{};
  record.itemDate = item.date != 0 ? item.date : Day(3, 1);
  record.bankId = item.bankId;
  record.checkNumber = item.checkNumber;
  record.itemType = item.itemType;
  record.sequence = 1;
  FormatCheckKey(record.bankId, record.checkNumber, record.checkKey);
  std::snprintf(record.payeeName, sizeof record.payeeName, "%s", item.payee);
  record.enteredDate = record.itemDate;
  record.amount = item.amount;
  std::snprintf(record.splits[0].splitCategory, sizeof record.splits[0].splitCategory, "%s",
                "No Category");
  record.splits[0].splitAmount = item.amount;
  record.cleared = item.cleared;
  record.voidedDate = item.voided;
  record.changeCount = 1;
  // A result of 1 raises the sequence and tries again, so a second deposit of the same day and
  // account can be stored as sequence 2; any other result, or reaching 99, ends the loop.
  int16_t result = 1;
  while ((result = WRITEHST(&record)) == 1 && record.sequence < 99) ++record.sequence;
  // Sequence numbers start at 1, so 0 can stand for a failed write.
  if (result != 0) record.sequence = 0;
  return record;
}

bool WriteBank(double balance, int16_t accountType, bool overdraftAllowed) {
  BankRecord bank{};
  bank.bankId = 1;
  std::snprintf(bank.description, sizeof bank.description, "%s", "First National");
  bank.accountType = accountType;
  bank.overdraftAllowed = overdraftAllowed ? 1 : 0;
  bank.maxOverdraft = overdraftAllowed ? 500.00 : 0;
  bank.balance = balance;
  bank.highManualCheck = 100;
  bank.changeCount = 1;
  return WRITEBNK(&bank) == 0;
}

HistoryRecord StoredItem(const vor::reg::HistoryKey& key) {
  HistoryRecord item = vor::reg::RecordOfKey(key);
  if (READHST(&item, 0) != 0) return HistoryRecord{};
  return item;
}

std::vector<std::string> ItemsOf(int16_t bankId) {
  std::vector<std::string> items;
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    // The walk covers the whole history file, so another account's item is skipped and does not
    // end it.
    if (item.bankId != bankId) continue;
    items.push_back(QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(FormatDate(item.itemDate))
                        .arg(item.itemType)
                        .arg(Money(item.amount))
                        .arg(item.cleared)
                        .arg(FromRecordText(item.payeeName))
                        .toStdString());
  }
  return items;
}

QString Money(double amount) { return FormatAmount(amount); }

FileBytes AllBytes() {
  FileBytes bytes;
  BankRecord bank{};
  for (int16_t result = STARTBNK(&bank, 0, 0); result == 0; result = NEXTBNK(&bank, 0, 0)) {
    // Taken as raw bytes, so that a change in any field, changeCount included, makes two snapshots
    // differ.
    bytes.banks.emplace_back(reinterpret_cast<const char*>(&bank), sizeof bank);
  }
  HistoryRecord item{};
  for (int16_t result = STARTHST(&item, 0, 0); result == 0; result = NEXTHST(&item, 0, 0)) {
    bytes.history.emplace_back(reinterpret_cast<const char*>(&item), sizeof item);
  }
  return bytes;
}

}  // namespace reconciletest
