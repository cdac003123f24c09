// Registration of the bill windows.
#include "bills/bill_windows.h"

#include "bills/bill_entry.h"
#include "bills/bills_by_company.h"
#include "bills/payments_by_company.h"
#include "resources/command_ids.h"

// Maps each bill window number to a factory that builds its view on the document it is given;
// assigning through the index replaces an earlier entry, and no window is created here.
void RegisterBillWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kEnterBill] = [](CVorDoc& document) -> CVorView* {
    return new CVor10Form(document);
  };
  catalog.views[vor::window::kBillsByCompany] = [](CVorDoc& document) -> CVorView* {
    return new CVor14Form(document);
  };
  catalog.views[vor::window::kPaymentsByCompany] = [](CVorDoc& document) -> CVorView* {
    return new CVor17Form(document);
  };
}
