// The reconciliation dialog's entry in the window catalog.
#include "masters/bank_ids.h"
#include "register/reconcile_account.h"
#include "register/register_windows.h"

void RegisterReconcileDialogs(WindowCatalog& catalog) {
  catalog.dialogs[vor::bank::kReconcileDialog] = vor::reg::RunReconcileAccount;
}
