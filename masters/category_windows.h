// The category windows and the summarization dialog, as the main frame's catalog offers them, the
// record window settings the two windows share, and the categories a bill or payment may take.
#ifndef ORVANA_MASTERS_CATEGORY_WINDOWS_H
#define ORVANA_MASTERS_CATEGORY_WINDOWS_H

#include <QStringList>

#include "masters/record_window.h"
#include "shell/main_frame.h"
#include "voriobt.h"

// Puts Category Information (100) and Category Statistics (200) into catalog.views and the modal
// Summarize Categories dialog (4500) into catalog.dialogs. Entries already present are replaced.
void RegisterCategoryWindows(WindowCatalog& catalog);

// The record window settings of a category window: the category file, update right 0, the
// category messages and menu words. templateNumber is 100, which accepts typed names and has OK,
// or 200, a pick list without OK that lists the categories added elsewhere.
RecordWindowSettings CategoryWindowSettings(int templateNumber);

// Bills and payments are charged only to expense categories that take postings (no summaries).
bool TakesCharges(const CategoryRecord& category);

// The names of those categories in key order, then the "No Category" text when the "NoCategory"
// setting allows it: the choices of every split and category list of a bill or a payment.
QStringList ChargeableCategoryNames();

// The same lists for the categories of categoryType (1 income, 2 expense) that are not summaries:
// the choices of the register's entries (income for a deposit, expense otherwise).
QStringList PostableCategoryNames(int16_t categoryType);

#endif  // ORVANA_MASTERS_CATEGORY_WINDOWS_H
