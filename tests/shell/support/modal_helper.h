// Drives dialogs that the code under test opens with exec(), and finds windows a test left open.
#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <source_location>

class QDialog;
class QWidget;

namespace vortest {

// Runs an action on the next modal dialog that shows (QApplication::activeModalWidget()) while
// the script lives. Make the script, then call the code that opens the dialog:
//
//   ModalScript script([](QDialog& box) { box.findChild<QPushButton*>("c1")->click(); });
//   const int answer = InputBox(nullptr, 9216, 9217, &value, 13);
//   QVERIFY(script.Ran());
//
// Scripts made one after another serve dialogs in that order, a dialog opened from inside an
// action (a message box after OK) going to the next script. A dialog is handed to one script only.
// When the action returns with its dialog still open (a failed QVERIFY inside it, or a click that
// did not close it), the script rejects the dialog so that exec() returns and the test goes on,
// and LeftOpen() says so. When no modal dialog shows within timeoutMs of the script's making, the
// script gives up and Ran() stays false.
class ModalScript {
 public:
  using Action = std::function<void(QDialog& dialog)>;

  explicit ModalScript(Action action, int timeoutMs = 5000);
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The action ran on a modal dialog.
  bool Ran() const { return ran_; }
  // The action left its dialog open and the script closed it with reject().
  bool LeftOpen() const { return leftOpen_; }
  // The window title of the dialog the action ran on.
  QString DialogTitle() const { return dialogTitle_; }

 private:
  void Poll();
  void Finish();

  Action action_;
  QTimer timer_;
  QElapsedTimer sinceMade_;
  int timeoutMs_;
  bool ran_ = false;
  bool leftOpen_ = false;
  QString dialogTitle_;
};

// Runs open (which shows a dialog with exec()) with action scripted for the dialog it shows.
// Returns true when the action ran; otherwise it also marks the running test failed at the
// caller's line.
[[nodiscard]] bool RunWithModal(const std::function<void()>& open, ModalScript::Action action,
                                int timeoutMs = 5000,
                                std::source_location where = std::source_location::current());

// The class and object names ("QDialog d8100") of the top-level windows that are visible now.
// A GUI test's cleanup checks this is empty.
QStringList VisibleTopLevelWindows();

}  // namespace vortest
