// Helpers of the bill-entry tests: companies, categories, banks, bills and history items written
// and read back through the store exports, the bytes of every data file, the windows' controls
// filled as a user fills them, and the option dialogs driven through the modal helper.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <vector>

#include "../../masters/masters_test_support.h"
#include "shell/hints.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace billtest {

// An amount in whole cents, so that figures compare exactly.
long Cents(double amount);

// A company with a default category, description and usual due day, written.
bool WriteCompany(const QString& name, const QString& defaultCategory = QString(),
                  const QString& defaultDescription = QString(), int16_t usuallyDueDay = 1,
                  bool onHold = false);
// An expense category (taxDeductible as given), written.
bool WriteExpense(const QString& name, bool taxDeductible = false);
// A bank account with a balance, written.
bool WriteBank(int16_t bankId, const char* description, double balance, int16_t accountType = 1,
               double maxOverdraft = 0, bool overdraftAllowed = false, int32_t highManualCheck = 0);
// A bill of one category written as it is (the company's figures untouched).
bool WriteInvoice(const QString& company, DayNumber dueDate, int16_t sequence, double amount,
                  const QString& category = QStringLiteral("Utilities"));
// A history item of a check, so that its check key is used.
bool WriteCheckItem(int16_t bankId, int32_t checkNumber, DayNumber date, double amount);

std::vector<InvoiceRecord> AllInvoices();
std::vector<HistoryRecord> AllHistory();

// The bytes of every data file of the sandbox, by name.
QMap<QString, QByteArray> DataFiles(const QString& directory);

// A company hint of the name from sender 3.
inline CVorDocVenHint CompanyHint(const QString& name, int16_t sender = 3) {
  CVorDocVenHint hint;
  hint.sender = sender;
  ToRecordText(name, hint.name);
  return hint;
}

// Sets a check box to the state as the user would, by a click.
void SetChecked(QWidget* window, int id, bool checked);
// Picks the list entry by its text as the user does; -1 clears the list's choice.
void PickEntry(QWidget* window, int id, const QString& entry);

}  // namespace billtest
