// Registration of the payment windows.
#include "paying/pay_windows.h"

#include "paying/check_form_ids.h"
#include "paying/check_form_setup.h"
#include "paying/pay_bills.h"
#include "resources/command_ids.h"

void RegisterPayWindows(WindowCatalog& catalog) {
  // Print Checks is not part of the program yet: Pay... says so after its checks.
  catalog.views[vor::window::kPayBills] = [](CVorDoc& document) -> CVorView* {
    return new CVor20Form(document);
  };
  catalog.dialogs[vor::check_form_setup::kTemplate] = RunCheckFormSetup;
}
