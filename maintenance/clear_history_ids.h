// The ids of the Clear History File dialog (4300): its controls, its messages and the sender of
// its batch hint.
#ifndef ORVANA_MAINTENANCE_CLEAR_HISTORY_IDS_H
#define ORVANA_MAINTENANCE_CLEAR_HISTORY_IDS_H

#include <cstdint>

namespace vor::clearhistory {

// Controls of dialog 4300 (object names "c" and the number).
inline constexpr int kBankAccount = 4301;          // pick list, "%-i-%s" of every account
inline constexpr int kCutOffDate = 4302;           // edit, at most kCutOffDateLength characters
inline constexpr int kDeleteUncleared = 4303;      // check box
inline constexpr int kDeleteCash = 4304;           // check box
inline constexpr int kDeleteTaxDeductible = 4305;  // check box
inline constexpr int kCutOffDateLength = 10;
// The cut-off date the dialog proposes: this many days before today.
inline constexpr int kProposedDaysBack = 90;

// Messages.
inline constexpr int kBadCutOffDate = 9314;  // "Cut off date is not a valid date"
inline constexpr int kNoAccount = 9315;      // "A bank account must be selected"
inline constexpr int kConfirmClear = 9437;   // "Are you sure you want to clear history?"
inline constexpr int kNotCleared = 9438;  // "History file was not cleared, due to previous error"
inline constexpr int kBackupRecommended = 9439;  // "A file backup is recommended before clearing"
inline constexpr int kOkToBackup = 9440;         // "OK to backup the history file now?"

// The sender of the batch hint: the dialog's template number / 100.
inline constexpr int16_t kSender = 43;

}  // namespace vor::clearhistory

#endif  // ORVANA_MAINTENANCE_CLEAR_HISTORY_IDS_H
