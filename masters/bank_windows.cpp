// The catalog entries of the bank account windows, the roll and the clear history dialogs, and the
// bank windows' shared settings.
#include "masters/bank_windows.h"

#include "maintenance/clear_history.h"
#include "maintenance/roll_totals.h"
#include "masters/bank_account_information.h"
#include "masters/bank_account_statistics.h"
#include "masters/bank_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"

void RegisterBankWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kBankAccountInformation] = [](CVorDoc& document) -> CVorView* {
    return new CVor6Form(document);
  };
  catalog.views[vor::window::kBankAccountStatistics] = [](CVorDoc& document) -> CVorView* {
    return new CVor7Form(document);
  };
  catalog.dialogs[vor::window::kRollTotals] = RunRollTotalsDialog;
  catalog.dialogs[vor::window::kClearHistory] = RunClearHistoryDialog;
}

namespace {

// Senders of the reconciliation windows' bank hints.
constexpr int16_t kReconcileSender = 8;
constexpr int16_t kUnclearedItemsSender = 9;

}  // namespace

RecordWindowSettings BankWindowSettings(int templateNumber) {
  const bool statistics = templateNumber == vor::window::kBankAccountStatistics;
  RecordWindowSettings settings{.templateNumber = templateNumber,
                                .titleText = statistics ? vor::text::kBankAccountStatisticsTitle
                                                        : vor::text::kBankAccountInformationTitle,
                                .kind = RecordKind::kBank,
                                .updateRight = vor::right::kBankAccount,
                                .messages = vor::bank::kBankMessages,
                                .hasOkButton = !statistics,
                                .selectorAcceptsTyping = !statistics,
                                .addsKeyOnAddedHint = statistics,
                                .menuNoun = LoadText(vor::text::kRecordNounAccount)};
  // The reconciliation dialogs change the account the information window shows while it waits
  // for them; it takes up their changes itself when they return.
  if (!statistics) settings.ignoredBankSenders = {kReconcileSender, kUnclearedItemsSender};
  return settings;
}
