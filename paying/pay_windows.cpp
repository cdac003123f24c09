// Registration of the payment windows.
#include "paying/pay_windows.h"

#include "paying/check_form_ids.h"
#include "paying/check_form_setup.h"
#include "paying/pay_bills.h"
#include "paying/print_checks.h"
#include "resources/command_ids.h"

// Adds two catalog entries: a Pay Bills factory that hands each new window RunPrintChecks as its
// check run, and the Check Form Setup dialog.
void RegisterPayWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kPayBills] = [](CVorDoc& document) -> CVorView* {
    return new CVor20Form(document, vor::paying::RunPrintChecks);
  };
  catalog.dialogs[vor::check_form_setup::kTemplate] = RunCheckFormSetup;
}
