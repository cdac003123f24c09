// The bank account windows, the roll of the statistical totals and the clearing of the history
// file, for the main frame's catalog, and the record window settings the two bank windows share.
#ifndef ORVANA_MASTERS_BANK_WINDOWS_H
#define ORVANA_MASTERS_BANK_WINDOWS_H

#include "masters/record_window.h"
#include "shell/main_frame.h"

// Adds Bank Account Information (600), Bank Account Statistics (700), the Roll Statistical Totals
// dialog (4200) and the Clear History File dialog (4300) to catalog.
void RegisterBankWindows(WindowCatalog& catalog);

// The record window settings of a bank window: the bank file, update right 2, the bank messages
// and menu words. templateNumber is 600, which accepts typed ids, has OK and ignores the hints of
// the reconciliation dialogs, or 700, a pick list without OK that lists accounts added elsewhere.
RecordWindowSettings BankWindowSettings(int templateNumber);

#endif  // ORVANA_MASTERS_BANK_WINDOWS_H
