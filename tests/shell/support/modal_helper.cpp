// ModalScript: acting on dialogs shown with exec() from a timer that runs inside their event loop.
#include "modal_helper.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace vortest {
namespace {

// Often enough that a test does not wait noticeably, seldom enough not to spin.
constexpr int kPollIntervalMs = 10;

// Scripts waiting for a dialog, oldest first; only the oldest may take one.
std::deque<ModalScript*>& WaitingScripts() {
  static std::deque<ModalScript*> scripts;
  return scripts;
}

// Dialogs already handed to a script and still open. A dialog stays the active modal widget until
// it closes, so a later script must wait for a dialog of its own instead of taking the same one.
std::vector<QPointer<QDialog>>& ServedDialogs() {
  static std::vector<QPointer<QDialog>> dialogs;
  return dialogs;
}

bool AlreadyServed(const QDialog* dialog) {
  auto& served = ServedDialogs();
  std::erase_if(served, [](const QPointer<QDialog>& d) { return d.isNull() || !d->isVisible(); });
  return std::any_of(served.begin(), served.end(),
                     [dialog](const QPointer<QDialog>& d) { return d.data() == dialog; });
}

void Forget(ModalScript* script) { std::erase(WaitingScripts(), script); }

}  // namespace

ModalScript::ModalScript(Action action, int timeoutMs)
    : action_(std::move(action)), timeoutMs_(timeoutMs) {
  WaitingScripts().push_back(this);
  sinceMade_.start();
  timer_.setInterval(kPollIntervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

ModalScript::~ModalScript() {
  timer_.stop();
  Forget(this);
}

void ModalScript::Poll() {
  if (sinceMade_.elapsed() > timeoutMs_) {
    qWarning("ModalScript: no modal dialog showed within %d ms", timeoutMs_);
    Finish();
    return;
  }
  if (WaitingScripts().empty() || WaitingScripts().front() != this) return;
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !dialog->isVisible() || AlreadyServed(dialog)) return;

  Finish();
  ServedDialogs().emplace_back(dialog);
  ran_ = true;
  dialogTitle_ = dialog->windowTitle();
  QPointer<QDialog> guard(dialog);
  action_(*dialog);
  if (!guard.isNull() && guard->isVisible()) {
    leftOpen_ = true;
    guard->reject();
  }
}

void ModalScript::Finish() {
  timer_.stop();
  Forget(this);
}

bool RunWithModal(const std::function<void()>& open, ModalScript::Action action, int timeoutMs,
                  std::source_location where) {
  ModalScript script(std::move(action), timeoutMs);
  open();
  if (!script.Ran()) {
    QTest::qFail("no modal dialog showed", where.file_name(), static_cast<int>(where.line()));
  }
  return script.Ran();
}

QStringList VisibleTopLevelWindows() {
  QStringList windows;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) {
      windows.append(QStringLiteral("%1 %2").arg(
          QString::fromLatin1(widget->metaObject()->className()), widget->objectName()));
    }
  }
  return windows;
}

}  // namespace vortest
