// CMainFrame: the program's MDI main window with its menus, toolbar, status bar and commands.
#ifndef ORVANA_SHELL_MAIN_FRAME_H
#define ORVANA_SHELL_MAIN_FRAME_H

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class CVorDoc;
class CVorView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

// What the frame can open: the window kinds and modal dialogs that exist so far, by template number.
// Each subsystem adds its own at program start; a command whose window is not registered stays in
// its menu, greyed and ungreyed by the rights, and opens nothing.
struct WindowCatalog {
  using ViewFactory = std::function<CVorView*(CVorDoc& document)>;
  using DialogRunner = std::function<void(CVorDoc& document, QWidget* owner)>;
  std::map<int, ViewFactory> views;      // MDI windows (100, 300, 600 ...)
  std::map<int, DialogRunner> dialogs;   // modal dialogs (4200 roll, 4300 clear history ...)
  // Windows that work only when something outside the program is there (Run Reports: the report
  // engine library). Asked once, when the frame is made; a window whose View command needs no
  // access right opens, for any signed-on user, only when its check said yes.
  using Availability = std::function<bool()>;
  std::map<int, Availability> available;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame(CVorDoc& document, WindowCatalog catalog, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // One window of each kind: brings an open one to the front, else creates it from the catalog.
  // Returns the view, or null when no window of that kind exists in the program yet.
  CVorView* OpenOrActivateWindow(int templateNumber);
  // Runs a modal dialog of the catalog; false when it is not registered.
  bool RunDialog(int templateNumber);

  // Runs a command as the menu, toolbar or keys would (enabled or not is checked first; a greyed
  // command does nothing and returns false).
  bool RunCommand(int commandId);
  bool IsCommandEnabled(int commandId) const;
  // The action of a command (object name "cmd<id>"), for tests and the toolbar.
  QAction* action(int commandId) const;
  CVorView* activeView() const;
  QMdiArea* mdiArea() const { return mdiArea_; }

  // Re-evaluates every command's state and the status panes (also runs on the next idle turn after
  // every command, focus change and hint).
  void RefreshCommands();

  // Text of the user pane and whether the backup pane shows.
  QString userPaneText() const;
  bool backupPaneShown() const;

  // The about box (template 8300), modal, centred over the frame.
  void ShowAbout();

 signals:
  // The File "Sign On..." command; the application runs the sign-on.
  void signOnRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  CVorDoc& document_;
  QMdiArea* mdiArea_ = nullptr;
};

#endif  // ORVANA_SHELL_MAIN_FRAME_H
