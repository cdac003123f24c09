// The part the three statistics windows share: the running totals of one record, shown read-only,
// and Adjust commands that each overwrite one of them by hand, all run by one loop.
#ifndef ORVANA_MASTERS_STATISTICS_WINDOW_H
#define ORVANA_MASTERS_STATISTICS_WINDOW_H

#include <QString>
#include <cstddef>
#include <functional>
#include <span>

#include "masters/record_window.h"

// How one Adjust command reads and writes its field of the record.
struct AdjustField {
  // The field in its control's format: the text the input box proposes.
  std::function<QString(const RecordBuffer& record)> get;
  // Parses the typed text and stores the value in the record. False, with the record untouched,
  // when the parser refuses the text.
  std::function<bool(const QString& text, RecordBuffer& record)> set;
  // The input error shown for a refused text (9218 amount, 9262 check number, 9263 date, 9264
  // number).
  int invalidText = 0;
};

// The usual fields, each at its byte offset in the packed record (offsetof of the record type):
// the packed fields are copied, never reached through a pointer of their own type, as most of them
// are not aligned.
AdjustField AmountFieldAt(size_t offset);       // FormatAmount, ParseAmount to the cent, 9218
AdjustField DateFieldAt(size_t offset);         // FormatDate, ParseDate, 9263
AdjustField CountFieldAt(size_t offset);        // FormatSmallNumber, ParseSmallNumber, 9264
AdjustField CheckNumberFieldAt(size_t offset);  // FormatCheckNumber, ParseCheckNumber, 9262

// One Adjust command of a window: its menu entry, its input box and its field.
struct AdjustRow {
  int commandId = 0;
  int menuText = 0;     // the menu word's text number ("Total Activity &This Month")
  int submenuText = 0;  // the cascade of the Adjust menu it stands in; 0: the Adjust menu itself
  int captionText = 0;  // the input box's caption
  int promptText = 0;   // and its prompt
  int inputLength = 0;  // the input box's buffer, its terminating zero counted (13 for an amount)
  AdjustField field;
};

// A record window without OK whose only changes are its Adjust commands: they are enabled with
// the update right, like Delete, and each runs Adjust.
class StatisticsWindow : public RecordWindow {
  Q_OBJECT

 public:
  using RecordWindow::RecordWindow;

  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  // The pattern's Edit menu, then "&Adjust" with the window's rows in their order, the rows of one
  // submenu gathered into a cascade where the first of them stands.
  std::vector<Menu> windowMenus() const override;

  // One Adjust command: the nothing-selected message when no record is shown; otherwise locks the
  // shown record (9168 or 9173 end it, the lock released), asks the new value in the input box
  // until the row's parser takes it (its input error and the box again, with the last entry) or
  // the user cancels (the record unlocked and left as it was), stores it, updates the record
  // (9169 on failure) and broadcasts code 2. Nothing happens without the update right or for a
  // command that is no Adjust command of the window.
  void Adjust(int commandId);

  // The window's Adjust commands, in menu order.
  virtual std::span<const AdjustRow> adjustRows() const = 0;

 protected:
  // Nothing to copy: the window saves no fields of its own.
  void CopyFieldsInto(RecordBuffer& record) override;

 private:
  const AdjustRow* FindAdjustRow(int commandId) const;
};

#endif  // ORVANA_MASTERS_STATISTICS_WINDOW_H
