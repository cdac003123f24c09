// Internal to the store: the engine indexes the history file keeps beside its keys (on the payee
// names; on the account, then key 0, of the items neither cleared nor voided), made when the file
// opens (files made before an index gain it then).
#ifndef ORVANA_STORE_HISTORY_INDEX_H
#define ORVANA_STORE_HISTORY_INDEX_H

#include "record_manager.h"

namespace vor::store {

// Makes sure the open history file at position has its indexes. A file that cannot take them
// (read-only, or held by another program's write) is still looked up, only by a walk of the
// engine: callers may ignore the status, which is the first failure.
Status IndexHistory(RecordManager& manager, const Position& position);

}  // namespace vor::store

#endif  // ORVANA_STORE_HISTORY_INDEX_H
