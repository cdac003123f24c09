// The bill windows' registration with the main frame.
#ifndef ORVANA_BILLS_BILL_WINDOWS_H
#define ORVANA_BILLS_BILL_WINDOWS_H

#include "shell/main_frame.h"

// Puts the factories of Enter a Bill (1000), Display Bills by Company (1400) and Display Payments
// by Company (1700) into catalog.views, replacing any entry of those numbers.
void RegisterBillWindows(WindowCatalog& catalog);

#endif  // ORVANA_BILLS_BILL_WINDOWS_H
