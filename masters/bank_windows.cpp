// The catalog entries of the bank account windows and the roll dialog.
#include "masters/bank_windows.h"

#include "maintenance/roll_totals.h"
#include "masters/bank_account_information.h"
#include "masters/bank_account_statistics.h"
#include "resources/command_ids.h"

void RegisterBankWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kBankAccountInformation] = [](CVorDoc& document) -> CVorView* {
    return new CVor6Form(document);
  };
  catalog.views[vor::window::kBankAccountStatistics] = [](CVorDoc& document) -> CVorView* {
    return new CVor7Form(document);
  };
  catalog.dialogs[vor::window::kRollTotals] = RunRollTotalsDialog;
}
