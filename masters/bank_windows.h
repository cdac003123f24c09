// The bank account windows and the roll of the statistical totals, for the main frame's catalog.
#ifndef ORVANA_MASTERS_BANK_WINDOWS_H
#define ORVANA_MASTERS_BANK_WINDOWS_H

#include "shell/main_frame.h"

// Adds Bank Account Information (600), Bank Account Statistics (700) and the Roll Statistical
// Totals dialog (4200) to catalog.
void RegisterBankWindows(WindowCatalog& catalog);

#endif  // ORVANA_MASTERS_BANK_WINDOWS_H
