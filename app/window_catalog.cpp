// The program's catalog of windows and dialogs: the one place that knows every subsystem's windows,
// so that the frame and the windows themselves never name each other.
#include "app/window_catalog.h"

#include "bills/bill_windows.h"
#include "masters/bank_windows.h"
#include "masters/category_windows.h"
#include "masters/company_windows.h"
#include "masters/security_report_windows.h"
#include "paying/pay_windows.h"
#include "register/register_windows.h"
#include "reports/report_windows.h"

void RegisterWindows(WindowCatalog& catalog) {
  RegisterCategoryWindows(catalog);
  RegisterCompanyWindows(catalog);
  RegisterBankWindows(catalog);
  RegisterSecurityAndReportWindows(catalog);
  RegisterBillWindows(catalog);
  RegisterPayWindows(catalog);
  RegisterCheckRegisterWindows(catalog);
  RegisterReconcileDialogs(catalog);
  RegisterReportWindows(catalog);
}
