// CVorChildWnd: the MDI child frame that holds one window of the program.
#ifndef ORVANA_SHELL_CHILD_FRAME_H
#define ORVANA_SHELL_CHILD_FRAME_H

#include <QMdiSubWindow>
#include <QPointer>

class CVorView;

class CVorChildWnd : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Takes the view as its widget (and so owns it) and shows the view's own title, following it
  // when the view retitles itself. The frame deletes itself when it closes.
  explicit CVorChildWnd(CVorView* view, QWidget* parent = nullptr);
  ~CVorChildWnd() override;

  // The window held; null once the view is gone.
  CVorView* view() const { return view_; }

  // Where every child frame first appears in the MDI area.
  static constexpr QPoint kFirstPosition{1, 1};

 protected:
  // Asks the view's canClose() (its unsaved-changes question); a refusal keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<CVorView> view_;
  bool placed_ = false;
};

#endif  // ORVANA_SHELL_CHILD_FRAME_H
