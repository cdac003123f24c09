// The Adjust commands of the statistics windows.
#include "masters/statistics_window.h"

bool StatisticsWindow::handlesCommand(int commandId) const {
  return IsAdjustCommand(commandId) || RecordWindow::handlesCommand(commandId);
}

bool StatisticsWindow::commandEnabled(int commandId) const {
  if (IsAdjustCommand(commandId)) return canUpdate();
  return RecordWindow::commandEnabled(commandId);
}

void StatisticsWindow::onCommand(int commandId) {
  if (IsAdjustCommand(commandId)) {
    Adjust(commandId);
    return;
  }
  RecordWindow::onCommand(commandId);
}

void StatisticsWindow::CopyFieldsInto(RecordBuffer&) {}
