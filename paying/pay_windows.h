// The payment windows' registration with the main frame.
#ifndef ORVANA_PAYING_PAY_WINDOWS_H
#define ORVANA_PAYING_PAY_WINDOWS_H

#include "shell/main_frame.h"

// Puts the factory of Pay Bills (2000) into catalog.views, replacing any entry of that number.
void RegisterPayWindows(WindowCatalog& catalog);

#endif  // ORVANA_PAYING_PAY_WINDOWS_H
