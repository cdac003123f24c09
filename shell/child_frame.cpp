// The MDI child frame: placement, the view's title and the close question.
#include "shell/child_frame.h"

#include <QCloseEvent>

#include "shell/view.h"

CVorChildWnd::CVorChildWnd(CVorView* view, QWidget* parent) : QMdiSubWindow(parent), view_(view) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("childFrame%1").arg(view->templateNumber()));
  setWidget(view);
  setWindowTitle(view->windowTitle());
  setAccessibleName(view->windowTitle());
  if (view->testAttribute(Qt::WA_SetWindowIcon)) setWindowIcon(view->windowIcon());
  // A view that names itself after the record it shows keeps the frame's title in step.
  connect(view, &QWidget::windowTitleChanged, this, [this](const QString& title) {
    setWindowTitle(title);
    setAccessibleName(title);
  });
}

CVorChildWnd::~CVorChildWnd() = default;

void CVorChildWnd::closeEvent(QCloseEvent* event) {
  if (view_ && !view_->canClose()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

void CVorChildWnd::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  // The MDI area would cascade new windows; ours always open at the area's top left corner.
  if (!placed_) {
    placed_ = true;
    adjustSize();
    move(kFirstPosition);
  }
}
