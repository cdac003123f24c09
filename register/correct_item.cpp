// Placeholder of the correction dialog until it is built: nothing is corrected.
#include "register/correct_item.h"

namespace vor::reg {

bool RunCorrectItem(CVorDoc&, QWidget*, HistoryRecord&, BankRecord&) { return false; }

}  // namespace vor::reg
