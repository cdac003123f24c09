// What the register and the uncleared-items list share about the items they show: the key of an
// item as its row remembers it, the sorted key lists the entry dialogs hand back, the grid's
// columns and a row's text.
#ifndef ORVANA_REGISTER_HISTORY_KEY_H
#define ORVANA_REGISTER_HISTORY_KEY_H

#include <QString>
#include <compare>
#include <cstdint>
#include <vector>

#include "voriobt.h"

class GridControl;

namespace vor::reg {

// The five key-0 fields of a history item, ordered as the history file orders them: by date, then
// bank, check number, type and sequence, each compared as a signed number.
struct HistoryKey {
  DayNumber itemDate = 0;
  int16_t bankId = 0;
  int32_t checkNumber = 0;
  int16_t itemType = 0;
  int16_t sequence = 0;

  auto operator<=>(const HistoryKey&) const = default;
};

[[nodiscard]] HistoryKey KeyOf(const HistoryRecord& item);
// A history record holding key's fields and nothing else, for a read by key 0.
[[nodiscard]] HistoryRecord RecordOfKey(const HistoryKey& key);

// Puts key into keys before the first key that is not smaller, so the list stays in key order.
void InsertKeySorted(std::vector<HistoryKey>& keys, const HistoryKey& key);

// Where a new row goes among rows sorted by key: from `from` on, past every row whose key is
// smaller; the first row whose key is greater or equal is the place (rows.size() when none is).
[[nodiscard]] size_t InsertionRow(const std::vector<HistoryKey>& rows, const HistoryKey& key,
                                  size_t from = 0);

// The type column's texts ("Reg", "Man", "Xfer", "With", "Dep"), loaded once per window.
class ItemTypeTexts {
 public:
  ItemTypeTexts();
  // The text of itemType 1, 2, 4, 5 or 9; empty for any other.
  [[nodiscard]] QString Text(int16_t itemType) const;

 private:
  QString regular_, manual_, transfer_, withdrawal_, deposit_;
};

// The six columns the register and the uncleared items show: Date, Check #, Type, Amount, Name,
// Description.
void SetUpRegisterColumns(GridControl& grid);

// A row's tab-separated text: the date, the check number (types 1 and 2 only), the type text, the
// amount, the payee and the description.
[[nodiscard]] QString RegisterRowText(const HistoryRecord& item, const ItemTypeTexts& types);

// The most rows either list shows.
inline constexpr int kMaxRegisterRows = 500;

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_HISTORY_KEY_H
