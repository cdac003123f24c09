// The check register's registration with the main frame.
#ifndef ORVANA_REGISTER_REGISTER_WINDOWS_H
#define ORVANA_REGISTER_REGISTER_WINDOWS_H

#include "shell/main_frame.h"

// Puts the factory of Display Check Register (3000) into catalog.views, replacing any entry of
// that number.
void RegisterCheckRegisterWindows(WindowCatalog& catalog);

// Puts the runner of Reconcile Bank Account (800) into catalog.dialogs, replacing any entry of
// that number.
void RegisterReconcileDialogs(WindowCatalog& catalog);

#endif  // ORVANA_REGISTER_REGISTER_WINDOWS_H
