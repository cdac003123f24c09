// Check Register - Correct Detail (dialog 3700): the correction of an item entered by hand (a
// manual check, a withdrawal or a deposit), run from the item detail and from the uncleared-items
// list.
#ifndef ORVANA_REGISTER_CORRECT_ITEM_H
#define ORVANA_REGISTER_CORRECT_ITEM_H

#include "voriobt.h"

class CVorDoc;
class QWidget;

namespace vor::reg {

// Runs the correction of item (as shown, with the changeCount it was read with) on bank. Returns
// true when the correction was saved: item then holds the item as stored and bank the account as
// stored. False when the dialog was cancelled or the correction failed (nothing written).
bool RunCorrectItem(CVorDoc& document, QWidget* parent, HistoryRecord& item, BankRecord& bank);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_CORRECT_ITEM_H
