// The Adjust commands of the statistics windows: the fields they set, the loop that asks for a
// value and stores it, and the Adjust menu.
#include "masters/statistics_window.h"

#include <cstring>

#include "masters/statistics_ids.h"
#include "resources/strings.h"
#include "shell/conversions.h"
#include "shell/input_box.h"
#include "shell/messages.h"
#include "shell/presenter.h"
#include "voriobt.h"

namespace {

// Changes single fields of a packed record by hand. Each field builder returns an AdjustField
// whose two lambdas hold nothing but a byte offset and move the value through ValueAt and StoreAt,
// so a window describes its commands as table rows. A command id found in that table is handled
// here, and other ids go on to RecordWindow. Adjust locks the shown record, asks until a value is
// taken or the user cancels, and then updates or unlocks, working on one local buffer throughout.
template <typename Value>
Value ValueAt(const RecordBuffer& record, size_t offset) {
  Value value{};
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

// Writes sizeof value bytes without a bounds check: Value must have the field's exact width, or
// the field behind it is overwritten too.
template <typename Value>
void StoreAt(RecordBuffer& record, size_t offset, Value value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

}  // namespace

AdjustField AmountFieldAt(size_t offset) {
  return {.get =
              [offset](const RecordBuffer& record) {
                return FormatAmount(ValueAt<Amount>(record, offset));
              },
          .set =
              [offset](const QString& text, RecordBuffer& record) {
                double amount = 0;
                if (!ParseAmount(text, &amount)) return false;
                // Naming Amount fixes the number of bytes written, whatever type the rounding
                // returns.
                StoreAt<Amount>(record, offset, RoundToCent(amount));
                return true;
              },
          .invalidText = vor::statistics::kTextInvalidAmount};
}

AdjustField DateFieldAt(size_t offset) {
  return {.get =
              [offset](const RecordBuffer& record) {
                return FormatDate(ValueAt<DayNumber>(record, offset));
              },
          .set =
              [offset](const QString& text, RecordBuffer& record) {
                int32_t day = 0;
                if (!ParseDate(text, &day)) return false;
                StoreAt<DayNumber>(record, offset, day);
                return true;
              },
          .invalidText = vor::statistics::kTextInvalidDate};
}

AdjustField CountFieldAt(size_t offset) {
  return {.get =
              [offset](const RecordBuffer& record) {
                return FormatSmallNumber(ValueAt<int16_t>(record, offset));
              },
          .set =
              [offset](const QString& text, RecordBuffer& record) {
                int16_t count = 0;
                if (!ParseSmallNumber(text, &count)) return false;
                StoreAt<int16_t>(record, offset, count);
                return true;
              },
          .invalidText = vor::statistics::kTextInvalidNumber};
}

AdjustField CheckNumberFieldAt(size_t offset) {
  return {.get =
              [offset](const RecordBuffer& record) {
                return FormatCheckNumber(ValueAt<int32_t>(record, offset));
              },
          .set =
              [offset](const QString& text, RecordBuffer& record) {
                int32_t number = 0;
                if (!ParseCheckNumber(text, &number)) return false;
                StoreAt<int32_t>(record, offset, number);
                return true;
              },
          .invalidText = vor::statistics::kTextInvalidCheckNumber};
}

// ---- Commands -----------------------------------------------------------------------------------

const AdjustRow* StatisticsWindow::FindAdjustRow(int commandId) const {
  // The pointer returned goes into the storage behind the span, so adjustRows must give rows that
  // outlive the call. The first row with the id wins.
  for (const AdjustRow& row : adjustRows()) {
    if (row.commandId == commandId) return &row;
  }
  return nullptr;
}

bool StatisticsWindow::handlesCommand(int commandId) const {
  return FindAdjustRow(commandId) != nullptr || RecordWindow::handlesCommand(commandId);
}

bool StatisticsWindow::commandEnabled(int commandId) const {
  // Looks at the update right only; whether a record is shown is left to LockShownForChange when
  // the command runs.
  if (FindAdjustRow(commandId) != nullptr) return canUpdate();
  return RecordWindow::commandEnabled(commandId);
}

void StatisticsWindow::onCommand(int commandId) {
  if (FindAdjustRow(commandId) != nullptr) {
    Adjust(commandId);
    return;
  }
  RecordWindow::onCommand(commandId);
}

std::vector<CVorView::Menu> StatisticsWindow::windowMenus() const {
  std::vector<Menu> menus = RecordWindow::windowMenus();
  Menu adjust;
  adjust.title = LoadText(vor::statistics::kTextAdjustMenu, "&Adjust");
  int openSubmenu = 0;  // the submenu text of the cascade that takes the next rows
  for (const AdjustRow& row : adjustRows()) {
    MenuItem item(row.commandId, LoadText(row.menuText));
    if (row.submenuText == 0) {
      adjust.items.push_back(std::move(item));
      // Without this reset a later row of the same cascade would be pushed into the plain item
      // just added, since back() would be that item.
      openSubmenu = 0;
      continue;
    }
    // Only neighbouring rows share a cascade: submenu texts 0, 5, 5, 0, 5 give an item, a cascade
    // of two, another item and a second cascade of one.
    if (row.submenuText != openSubmenu) {
      adjust.items.emplace_back(0, LoadText(row.submenuText));
      openSubmenu = row.submenuText;
    }
    adjust.items.back().submenu.push_back(std::move(item));
  }
  menus.push_back(std::move(adjust));
  return menus;
}

// ---- Adjusting ----------------------------------------------------------------------------------

void StatisticsWindow::Adjust(int commandId) {
  const AdjustRow* row = FindAdjustRow(commandId);
  // Adjust is public and can be called without commandEnabled, so the right is tested again.
  if (row == nullptr || !canUpdate()) return;
  RecordBuffer record;
  if (!LockShownForChange(record)) return;
  // The box shows the user's last entry again after a refused one.
  QString text = row->field.get(record);
  // There are two ways out: a cancel unlocks and returns, while an accepted value breaks with the
  // lock still held, as the update needs it.
  for (;;) {
    if (InputBox(this, row->captionText, row->promptText, &text, row->inputLength) !=
        vor::kAnswerOk) {
      UnlockRecord(record);
      return;
    }
    if (row->field.set(text, record)) break;
    InputErrorMessage(this, row->field.invalidText);
  }
  // UpdateLockedRecord shows its own file error and releases the lock when it fails.
  (void)UpdateLockedRecord(record);
}

void StatisticsWindow::CopyFieldsInto(RecordBuffer&) {}
