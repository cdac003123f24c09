// Registration of the bill windows.
#include "bills/bill_windows.h"

#include "bills/bill_entry.h"

void RegisterBillWindows(WindowCatalog& catalog) {
  // Each window adds its factory here, under its template number.
  catalog.views[1000] = [](CVorDoc& document) -> CVorView* { return new CVor10Form(document); };
}
