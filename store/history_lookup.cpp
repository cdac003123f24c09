// The history items of one payee and the open items of one account through the engine's indexes,
// and those indexes made on open.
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

constexpr ByteField kBankField{static_cast<uint32_t>(offsetof(HistoryRecord, bankId)),
                               static_cast<uint32_t>(sizeof(HistoryRecord{}.bankId))};
constexpr ByteField kClearedField{static_cast<uint32_t>(offsetof(HistoryRecord, cleared)),
                                  static_cast<uint32_t>(sizeof(HistoryRecord{}.cleared))};
constexpr ByteField kVoidedField{static_cast<uint32_t>(offsetof(HistoryRecord, voidedDate)),
                                 static_cast<uint32_t>(sizeof(HistoryRecord{}.voidedDate))};

// Only the items neither cleared nor voided, by account, then key 0: the few open items of an
// account, however large its cleared history grows.
const FieldIndex& OpenItemIndex() {
  static const FieldIndex index{kBankField, {kClearedField, kVoidedField}};
  return index;
}

// Items fetched per engine call: a company's usual payments in one or two calls, and no more
// read ahead than a visitor that stops early wastes.
constexpr size_t kBatchRows = 64;

// Hands the items of a batch to visit; false when visit stopped.
bool VisitBatch(const RowBatch& batch, const HistoryVisitor& visit) {
  const size_t rows = batch.ids.size();
  for (size_t row = 0; row < rows; ++row) {
    HistoryRecord item;
    std::memcpy(&item, batch.data.data() + row * sizeof item, sizeof item);
    if (!visit(item)) return false;
  }
  return true;
}

// The encoded key 0 of a full batch's last item, where the next batch begins.
void LastKeyOf(const FileLayout& layout, const RowBatch& batch, std::string* key) {
  EncodeKey(layout.keys[0],
            reinterpret_cast<const uint8_t*>(batch.data.data()) +
                (batch.ids.size() - 1) * sizeof(HistoryRecord),
            key);
}

}  // namespace

Status IndexHistory(RecordManager& manager, const Position& position) {
  const Status payees = manager.IndexTextField(position, kPayeeField);
  // Another program writing the file made the first wait its busy time out: the open does not wait
  // that long twice, and a later open makes what is missing.
  if (payees == kStatusFileLocked) return payees;
  const Status openItems = manager.IndexField(position, OpenItemIndex());
  return payees != kStatusSuccess ? payees : openItems;
}

int16_t ForEachHistoryOfPayee(std::string_view payee, const HistoryVisitor& visit) {
  StoreState& state = State();
  if (!state.started) return kStatusManagerInactive;
  if (payee.size() >= kPayeeField.width) return kStatusSuccess;
  const Position& position = FileOf(FileId::kHistory).mainPosition();
  if (!position.isOpen()) return kStatusFileNotOpen;
  std::string after;
  RowBatch batch;
  for (;;) {
    const Status status =
        state.manager.ScanTextEqual(position, kPayeeField, payee, after, kBatchRows, &batch);
    if (status != kStatusSuccess) return status;
    if (!VisitBatch(batch, visit) || batch.ids.size() < kBatchRows) return kStatusSuccess;
    LastKeyOf(position.file->layout(), batch, &after);
  }
}

int16_t ForEachUnclearedHistoryOfBank(int16_t bankId, const HistoryVisitor& visit) {
  StoreState& state = State();
  if (!state.started) return kStatusManagerInactive;
  const Position& position = FileOf(FileId::kHistory).mainPosition();
  if (!position.isOpen()) return kStatusFileNotOpen;
  char bank[sizeof bankId];
  std::memcpy(bank, &bankId, sizeof bank);  // the field's bytes as the record holds them
  std::string after;
  RowBatch batch;
  for (;;) {
    const Status status = state.manager.ScanFieldEqual(
        position, OpenItemIndex(), {bank, sizeof bank}, after, kBatchRows, &batch);
    if (status != kStatusSuccess) return status;
    if (!VisitBatch(batch, visit) || batch.ids.size() < kBatchRows) return kStatusSuccess;
    LastKeyOf(position.file->layout(), batch, &after);
  }
}

}  // namespace vor::store
