// CVorView: the base of every MDI window of the program, a view on the one document.
#ifndef ORVANA_SHELL_VIEW_H
#define ORVANA_SHELL_VIEW_H

#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <vector>

#include "shell/hints.h"

class CVorDoc;

class CVorView : public QWidget {
  Q_OBJECT

 public:
  // templateNumber: the window's dialog template (100 for category information).
  CVorView(CVorDoc& document, int templateNumber, QWidget* parent = nullptr);
  ~CVorView() override;

  CVorDoc& document() const { return document_; }
  int templateNumber() const { return templateNumber_; }
  int16_t senderNumber() const { return static_cast<int16_t>(templateNumber_ / 100); }
  int helpTopic() const;

  // Receives another window's hint (std::monostate: only repaint). The default repaints.
  virtual void OnUpdate(CVorView* sender, int code, const Hint& hint);

  // The window's own commands (record commands, its menu items): whether one is enabled now and
  // what it does. The frame asks these for every command it does not handle itself.
  virtual bool commandEnabled(int commandId) const;
  // Whether a command of the window shows a check mark (an option that is on).
  virtual bool commandChecked(int commandId) const;
  virtual bool handlesCommand(int commandId) const;
  virtual void onCommand(int commandId);

  // The window's own menus, shown by the frame between File and View while it is active.
  struct MenuItem {
    MenuItem() = default;
    MenuItem(int command, QString itemText, QKeySequence key = {}, std::vector<MenuItem> items = {})
        : commandId(command), text(std::move(itemText)), shortcut(key), submenu(std::move(items)) {}
    int commandId = 0;  // 0 = separator (or a submenu when submenu is not empty)
    QString text;
    QKeySequence shortcut;
    std::vector<MenuItem> submenu;  // a cascading menu titled text
  };
  struct Menu {
    QString title;
    std::vector<MenuItem> items;
  };
  virtual std::vector<Menu> windowMenus() const;

  // Asked before the window closes (the unsaved-changes question); false keeps it open.
  virtual bool canClose();

  // Closes the window as its Cancel button does: the MDI frame around it, which asks canClose()
  // itself, or the window alone (after canClose()) when it stands without one.
  void CloseFrame();

 signals:
  // The window's command states may have changed (the frame refreshes on its next idle turn).
  void commandStateChanged();

 private:
  CVorDoc& document_;
  int templateNumber_;
};

#endif  // ORVANA_SHELL_VIEW_H
