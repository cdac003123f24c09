// The reconciliation dialog's entry in the window catalog.
#include "register/register_windows.h"

void RegisterReconcileDialogs(WindowCatalog&) {}
