// The part the three statistics windows share: the running totals of one record, shown read-only,
// and Adjust commands that each overwrite one of them by hand.
#ifndef ORVANA_MASTERS_STATISTICS_WINDOW_H
#define ORVANA_MASTERS_STATISTICS_WINDOW_H

#include "masters/record_window.h"

// A record window without OK whose only changes are its Adjust commands: they are enabled with
// the update right, like Delete, and each runs Adjust.
class StatisticsWindow : public RecordWindow {
  Q_OBJECT

 public:
  using RecordWindow::RecordWindow;

  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;

  // One Adjust command: locks the shown record, asks the new value in the input box until it is
  // valid or the user cancels, and updates the record under the changeCount check. Nothing
  // happens without the update right or for a command that is no Adjust command.
  virtual void Adjust(int commandId) = 0;

 protected:
  virtual bool IsAdjustCommand(int commandId) const = 0;
  // Nothing to copy: the window saves no fields of its own.
  void CopyFieldsInto(RecordBuffer& record) override;
};

#endif  // ORVANA_MASTERS_STATISTICS_WINDOW_H
