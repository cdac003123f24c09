// Internal to the store: the engine index the history file keeps on its payee names, made when
// the file opens (files made before the index gain it then).
#ifndef ORVANA_STORE_HISTORY_INDEX_H
#define ORVANA_STORE_HISTORY_INDEX_H

#include "record_manager.h"

namespace vor::store {

// Makes sure the open history file at position has its payee index. A file that cannot take it
// (read-only) is still looked up, only by a walk of the engine: callers may ignore the status.
Status IndexHistoryPayees(RecordManager& manager, const Position& position);

}  // namespace vor::store

#endif  // ORVANA_STORE_HISTORY_INDEX_H
