// Helpers of the reconciliation window tests: an account and its register items written through
// the store exports, the stored items and figures read back, and every record of the bank and
// history files to tell that nothing was written.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "register/history_key.h"
#include "voriobt.h"

namespace reconciletest {

// The day the tests run on: the statement comes at the end of March 1994.
inline const QDate kToday(1994, 3, 31);

// The day number of a day of 1994.
DayNumber Day(int month, int day);

// A register item of bank account 1: type 1 printed check, 2 manual check, 4 transfer, 5
// withdrawal, 9 deposit.
struct Item {
  int16_t itemType = 9;
  DayNumber date = 0;  // 0: 03/01/1994
  double amount = 100.00;
  int32_t checkNumber = 0;
  int16_t bankId = 1;
  int16_t cleared = 0;
  DayNumber voided = 0;
  const char* payee = "Deposit";
};

// Writes the item with the first free sequence; returns it as stored (sequence 0 on failure).
HistoryRecord WriteItem(const Item& item);

// Writes bank account 1 "First National" (checking unless told) with the balance; true when the
// store took it.
bool WriteBank(double balance, int16_t accountType = 1, bool overdraftAllowed = false);

// The stored item of the key; itemType 0 when there is none.
HistoryRecord StoredItem(const vor::reg::HistoryKey& key);

// Every stored item of account bankId in key order, as "MM/DD/YYYY type amount cleared payee".
std::vector<std::string> ItemsOf(int16_t bankId);

// The amount as the windows show it.
QString Money(double amount);

// Every record of the bank and history files, to tell that nothing was written.
struct FileBytes {
  std::vector<std::string> banks, history;
  bool operator==(const FileBytes&) const = default;
};
FileBytes AllBytes();

}  // namespace reconciletest
