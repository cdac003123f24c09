// Registration of the bill windows.
#include "bills/bill_windows.h"

#include "bills/payments_by_company.h"

void RegisterBillWindows(WindowCatalog& catalog) {
  // Each window adds its factory here, under its template number.
  (void)catalog;
  catalog.views[vor::window::kPaymentsByCompany] = [](CVorDoc& document) -> CVorView* {
    return new CVor17Form(document);
  };
}
