// Registration of the bill windows.
#include "bills/bill_windows.h"

void RegisterBillWindows(WindowCatalog& catalog) {
  // Each window adds its factory here, under its template number.
  (void)catalog;
}
