// Placeholder of the manual entry dialogs until they are built: nothing is entered.
#include "register/register_entry.h"

namespace vor::reg {

bool RunRegisterEntry(CVorDoc&, QWidget*, EntryKind, BankRecord&, std::vector<HistoryKey>*) {
  return false;
}

}  // namespace vor::reg
