// The history items of one payee through the engine's payee index, and that index made on open.
#include "history_lookup.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "history_index.h"
#include "key_codec.h"
#include "keyed_file.h"
#include "status.h"

namespace vor::store {
namespace {

constexpr TextField kPayeeField{static_cast<uint32_t>(offsetof(HistoryRecord, payeeName)),
                                static_cast<uint32_t>(sizeof(HistoryRecord{}.payeeName))};

// Items fetched per engine call: a company's usual payments in one or two calls, and no more
// read ahead than a visitor that stops early wastes.
constexpr size_t kBatchRows = 64;

}  // namespace

Status IndexHistoryPayees(RecordManager& manager, const Position& position) {
  return manager.IndexTextField(position, kPayeeField);
}

int16_t ForEachHistoryOfPayee(std::string_view payee, const HistoryVisitor& visit) {
  StoreState& state = State();
  if (!state.started) return kStatusManagerInactive;
  if (payee.size() >= kPayeeField.width) return kStatusSuccess;
  const Position& position = FileOf(FileId::kHistory).mainPosition();
  if (!position.isOpen()) return kStatusFileNotOpen;
  const FileLayout& layout = position.file->layout();
  std::string after;
  RowBatch batch;
  for (;;) {
    const Status status =
        state.manager.ScanTextEqual(position, kPayeeField, payee, after, kBatchRows, &batch);
    if (status != kStatusSuccess) return status;
    const size_t rows = batch.ids.size();
    for (size_t row = 0; row < rows; ++row) {
      HistoryRecord item;
      std::memcpy(&item, batch.data.data() + row * sizeof item, sizeof item);
      if (!visit(item)) return kStatusSuccess;
    }
    if (rows < kBatchRows) return kStatusSuccess;
    EncodeKey(
        layout.keys[0],
        reinterpret_cast<const uint8_t*>(batch.data.data()) + (rows - 1) * sizeof(HistoryRecord),
        &after);
  }
}

}  // namespace vor::store
