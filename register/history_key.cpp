// The register's item keys, their sorted lists, and the grid's columns and row text.
#include "register/history_key.h"

#include <algorithm>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/grid_control.h"
#include "shell/record_text.h"

namespace vor::reg {

// Takes the fields in the order HistoryKey declares them, which is also the order its comparison
// uses. RecordOfKey is the way back, and a key field added to one must be added to the other.
HistoryKey KeyOf(const HistoryRecord& item) {
  return HistoryKey{item.itemDate, item.bankId, item.checkNumber, item.itemType, item.sequence};
}

HistoryRecord RecordOfKey(const HistoryKey& key) {
  // The empty braces zero every other field, so amount, names and changeCount mean nothing until
  // the record has been read.
  HistoryRecord record{};
  record.itemDate = key.itemDate;
  record.bankId = key.bankId;
  record.checkNumber = key.checkNumber;
  record.itemType = key.itemType;
  record.sequence = key.sequence;
  return record;
}

void InsertKeySorted(std::vector<HistoryKey>& keys, const HistoryKey& key) {
  // The binary search needs keys already sorted. An equal key is not dropped: the new one goes in
  // before it.
  keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
}

size_t InsertionRow(const std::vector<HistoryKey>& rows, const HistoryKey& key, size_t from) {
  // A start past the end is cut to rows.size(). Rows before it are not looked at: among dates 10,
  // 20, 30 a key dated 20 gets row 1 from 0, but row 2 from 2.
  size_t row = std::min(from, rows.size());
  while (row < rows.size() && rows[row] < key) ++row;
  return row;
}

ItemTypeTexts::ItemTypeTexts()
    : regular_(LoadText(vor::text::kTypeRegular, "Reg")),
      manual_(LoadText(vor::text::kTypeManual, "Man")),
      transfer_(LoadText(vor::text::kTypeTransfer, "Xfer")),
      withdrawal_(LoadText(vor::text::kTypeWithdrawal, "With")),
      deposit_(LoadText(vor::text::kTypeDeposit, "Dep")) {}

QString ItemTypeTexts::Text(int16_t itemType) const {
  switch (itemType) {
    case 1:
      return regular_;
    case 2:
      return manual_;
    case 4:
      return transfer_;
    case 5:
      return withdrawal_;
    case 9:
      return deposit_;
    default:
      return QString();
  }
}

void SetUpRegisterColumns(GridControl& grid) {
  // The order must match the cells RegisterRowText joins.
  grid.SetUpColumns({
      // A date's digits are wider than the font's average character: 12, not 11, shows it whole.
      {LoadText(vor::text::kHeadingDate, "Date"), 12, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingCheckNumber, "Check #"), 8, Qt::AlignRight},
      {LoadText(vor::text::kHeadingType, "Type"), 5, Qt::AlignHCenter},
      {LoadText(vor::text::kHeadingAmount, "Amount"), 13, Qt::AlignRight},
      {LoadText(vor::text::kHeadingName, "Name"), 31, Qt::AlignLeft},
      {LoadText(vor::text::kHeadingDescription, "Description"), 31, Qt::AlignLeft},
  });
}

QString RegisterRowText(const HistoryRecord& item, const ItemTypeTexts& types) {
  const bool isCheck = item.itemType == 1 || item.itemType == 2;
  QStringList cells;
  // An item that is not a check still gets an empty second cell; without it the type and
  // everything after would move one column left.
  cells << FormatDate(item.itemDate) << (isCheck ? QString::number(item.checkNumber) : QString())
        << types.Text(item.itemType) << FormatAmount(item.amount) << FromRecordText(item.payeeName)
        << FromRecordText(item.description);
  return cells.join(QLatin1Char('\t'));
}

}  // namespace vor::reg
