// The view base: registration with the document and the default answers.
#include "shell/view.h"

#include <QMdiSubWindow>

#include "resources/command_ids.h"
#include "shell/document.h"

// Ties a window to the document for exactly its own lifetime, by AddView here and RemoveView in
// the destructor, so the document must outlive its views. The virtual defaults describe a window
// without commands or menus that repaints on any hint and may always close.
CVorView::CVorView(CVorDoc& document, int templateNumber, QWidget* parent)
    : QWidget(parent), document_(document), templateNumber_(templateNumber) {
  document_.AddView(this);
}

CVorView::~CVorView() { document_.RemoveView(this); }

int CVorView::helpTopic() const { return vor::window::HelpTopic(templateNumber_); }

void CVorView::OnUpdate(CVorView*, int, const Hint&) { update(); }

bool CVorView::commandEnabled(int) const { return false; }

bool CVorView::commandChecked(int) const { return false; }

bool CVorView::handlesCommand(int) const { return false; }

void CVorView::onCommand(int) {}

std::vector<CVorView::Menu> CVorView::windowMenus() const { return {}; }

bool CVorView::canClose() { return true; }

void CVorView::CloseFrame() {
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (frame) {
    // canClose() is not called here, since the frame asks it itself; a second call could repeat
    // the question.
    frame->close();
  } else if (canClose()) {
    close();
  }
}
