// The busy cursor for a step that keeps the user waiting.
#ifndef ORVANA_SHELL_WAIT_CURSOR_H
#define ORVANA_SHELL_WAIT_CURSOR_H

#include <QApplication>

namespace vor {

// Shows the wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vor

#endif  // ORVANA_SHELL_WAIT_CURSOR_H
