// Helpers of the register entry and correction tests: the accounts, categories and items written
// through the store exports, the stored figures and items as comparable text, every data file's
// bytes to tell that nothing was written, the hints received as text, and the entry dialogs'
// controls filled as a user fills them.
#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "../../masters/masters_test_support.h"
#include "voriobt.h"

namespace entrytest {

// The day the tests run on (03/10/1994) and the first of its month.
inline const QDate kToday(1994, 3, 10);
inline constexpr DayNumber kMarch1 = 727988;

// Two decimals, no grouping: "1300.00", "-40.00".
QString Money(double amount);

// An account (checking) with a balance, an overdraft allowance and a high manual check, written.
bool WriteBank(int16_t bankId, const char* description, double balance, double maxOverdraft,
               bool overdraftAllowed, int32_t highManualCheck);
// A category of categoryType (1 income, 2 expense) with month and year totals, written.
bool WriteCategory(const QString& name, int16_t categoryType, bool taxDeductible = false,
                   bool summaryOnly = false, double thisMonth = 0, double thisYear = 0);
// A history item as the register would have written it: type 2 (with its check key), 5 or 9, the
// slots given as {name, amount} pairs. Returns the item as stored (sequence 0 on failure).
HistoryRecord WriteItem(int16_t itemType, int16_t bankId, int32_t checkNumber, DayNumber date,
                        double amount, const QString& payee,
                        const std::vector<std::pair<QString, double>>& splits);

std::vector<HistoryRecord> AllHistory();

// The figures of an account: "balance 1000.00 checks 0.00 withdrawals 0.00 deposits 0.00 high
// 1204 last <name> <amount> <date> <check>".
QString BankFigures(int16_t bankId);
// The figures of a category: "month 10.00 year 20.00 last <name> <amount> <date> <bank>-<check>",
// or "gone".
QString CategoryFigures(const QString& name);
// An item as stored: "MM/DD/YYYY bank check type seq | key | payee | description | amount | tax
// | entered | Slot=amount;... | cleared voided-date | changeCount".
QString ItemText(const HistoryRecord& item);

// Everything stored: the bytes of each data file and of each record of the bank, category and
// history files, to tell that nothing was written.
struct Stored {
  QMap<QString, QByteArray> files;
  std::vector<std::string> banks, categories, history;
  bool operator==(const Stored&) const = default;
};
Stored Everything(const QString& directory);

// The hints a recorder received as "Hst 1 33 <payee>", "Bnk 2 33 1", "Cat 2 33 <name>".
QStringList HintTexts(const masterstest::HintRecorder& recorder);

// Fills a dialog's line edit as the user does; a null text leaves it as it is.
void Type(QDialog& dialog, int id, const QString& text);
// Picks the list entry; a null entry clears the list's choice.
void Choose(QDialog& dialog, int id, const QString& entry);
// Sets a check box by a click when it differs.
void Tick(QDialog& dialog, int id, bool checked);
void Press(QDialog& dialog, int id);

}  // namespace entrytest
