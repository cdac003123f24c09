// Registration of the bill windows.
#include "bills/bill_windows.h"

#include "bills/bills_by_company.h"

void RegisterBillWindows(WindowCatalog& catalog) {
  // Each window adds its factory here, under its template number.
  catalog.views[1400] = [](CVorDoc& document) -> CVorView* { return new CVor14Form(document); };
  (void)catalog;
}
