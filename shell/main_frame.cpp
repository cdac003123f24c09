// The main frame: menus, toolbar, status bar, and the enabling and routing of every command.
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <set>
#include <vector>

#include "resources/command_ids.h"
#include "resources/commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/about_dialog.h"
#include "shell/child_frame.h"
#include "shell/control_names.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/view.h"
#include "voriobt.h"

namespace {

namespace cmd = vor::command;
namespace win = vor::window;

// Who decides whether a command is enabled and who carries it out.
enum class Kind {
  Backup,      // any update right; a store backup under the wait cursor
  Restore,     // update right 4; a store restore under the wait cursor
  Dialog,      // update right 4; a modal dialog of the catalog
  OpenWindow,  // an access right; a window of the catalog
  Frame,       // always enabled; the frame does it
  View,        // the active window's command: its commandEnabled() and onCommand()
};

// What a command does. Its words, keys and prompt are the resources' (resources/commands.h).
struct Command {
  int id;
  Kind kind;
  int right = -1;                       // OpenWindow: the canAccess entry
  int target = 0;                       // OpenWindow, Dialog: the template number
  int16_t (*store)(int16_t) = nullptr;  // Backup, Restore
  bool clearsUser = false;              // Restore: nobody is signed on afterwards
};

// Every command of the main menu, the toolbar and the keys. A restore of the security data
// clears the signed-on user, whose record may no longer exist or may have other rights.
const Command kCommands[] = {
    {cmd::kBackupAllFiles, Kind::Backup, -1, 0, BKUPALLFILES},
    {cmd::kBackupBankFile, Kind::Backup, -1, 0, BKUPBNK},
    {cmd::kBackupCategoryFile, Kind::Backup, -1, 0, BKUPCAT},
    {cmd::kBackupCompanyFile, Kind::Backup, -1, 0, BKUPVEN},
    {cmd::kBackupFormFile, Kind::Backup, -1, 0, BKUPFRM},
    {cmd::kBackupHistoryFile, Kind::Backup, -1, 0, BKUPHST},
    {cmd::kBackupInvoiceFile, Kind::Backup, -1, 0, BKUPINV},
    {cmd::kBackupReportFile, Kind::Backup, -1, 0, BKUPRPT},
    {cmd::kBackupSecurityFile, Kind::Backup, -1, 0, BKUPSEC},
    {cmd::kRestoreAllFiles, Kind::Restore, -1, 0, RESTALLFILES, true},
    {cmd::kRestoreBankFile, Kind::Restore, -1, 0, RESTBNK},
    {cmd::kRestoreCategoryFile, Kind::Restore, -1, 0, RESTCAT},
    {cmd::kRestoreCompanyFile, Kind::Restore, -1, 0, RESTVEN},
    {cmd::kRestoreFormFile, Kind::Restore, -1, 0, RESTFRM},
    {cmd::kRestoreHistoryFile, Kind::Restore, -1, 0, RESTHST},
    {cmd::kRestoreInvoiceFile, Kind::Restore, -1, 0, RESTINV},
    {cmd::kRestoreReportFile, Kind::Restore, -1, 0, RESTRPT},
    {cmd::kRestoreSecurityFile, Kind::Restore, -1, 0, RESTSEC, true},
    {cmd::kRollStatisticalTotals, Kind::Dialog, -1, win::kRollTotals},
    {cmd::kClearHistoryFile, Kind::Dialog, -1, win::kClearHistory},
    {cmd::kSignOn, Kind::Frame},
    {cmd::kExit, Kind::Frame},
    {cmd::kViewBankAccounts, Kind::OpenWindow, vor::right::kBankAccount,
     win::kBankAccountInformation},
    {cmd::kViewCategories, Kind::OpenWindow, vor::right::kCategory, win::kCategoryInformation},
    {cmd::kViewCompanies, Kind::OpenWindow, vor::right::kCompany, win::kCompanyInformation},
    {cmd::kViewCheckRegister, Kind::OpenWindow, vor::right::kCheckRegister, win::kCheckRegister},
    {cmd::kViewEnterBills, Kind::OpenWindow, vor::right::kEnterBills, win::kEnterBill},
    {cmd::kViewPayBills, Kind::OpenWindow, vor::right::kPayBills, win::kPayBills},
    {cmd::kViewUserSecurity, Kind::OpenWindow, vor::right::kUserSecurity, win::kUserSecurity},
    // Run Reports needs no right (it lists only the reports the user may see); it opens when the
    // catalog found its report engine.
    {cmd::kViewRunReports, Kind::OpenWindow, -1, win::kRunReports},
    {cmd::kViewToolbar, Kind::Frame},
    {cmd::kViewStatusBar, Kind::Frame},
    {cmd::kHelpThisWindow, Kind::Frame},
    {cmd::kHelpContents, Kind::Frame},
    {cmd::kAbout, Kind::Frame},
    // The record commands: each window words them after its file in its own menu.
    {cmd::kClearFields, Kind::View},
    {cmd::kDeleteRecord, Kind::View},
    {cmd::kFirstRecord, Kind::View},
    {cmd::kPreviousRecord, Kind::View},
    {cmd::kNextRecord, Kind::View},
    {cmd::kLastRecord, Kind::View},
    // Keys of the accelerator table that only windows answer.
    {cmd::kPrint, Kind::View},
    {cmd::kUndo, Kind::View},
    {cmd::kNextPane, Kind::View},
    {cmd::kPreviousPane, Kind::View},
};

const Command* FindCommand(int id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return &command;
  }
  return nullptr;
}

bool FrameServesKey(const QKeySequence& sequence) {
  for (const cmd::AcceleratorKey& key : cmd::AcceleratorTable()) {
    if (QKeySequence(QString::fromLatin1(key.key), QKeySequence::PortableText) == sequence) {
      return true;
    }
  }
  return false;
}

// The toolbar, in groups; kGap stands for the space between two groups.
constexpr int kGap = 0;
// clang-format off
constexpr int kToolbarLayout[] = {
    cmd::kClearFields, cmd::kDeleteRecord, kGap,
    cmd::kFirstRecord, cmd::kPreviousRecord, cmd::kNextRecord, cmd::kLastRecord, kGap,
    cmd::kViewBankAccounts, cmd::kViewCategories, cmd::kViewCompanies, kGap,
    cmd::kViewCheckRegister, kGap,
    cmd::kViewEnterBills, cmd::kViewPayBills, kGap,
    cmd::kViewUserSecurity, cmd::kViewRunReports, kGap,
    cmd::kHelpThisWindow,
};
// clang-format on

struct ToolbarIcon {
  int id;
  const char* theme;
  QStyle::StandardPixmap fallback;
};
constexpr ToolbarIcon kToolbarIcons[] = {
    {cmd::kClearFields, "edit-clear", QStyle::SP_DialogResetButton},
    {cmd::kDeleteRecord, "edit-delete", QStyle::SP_TrashIcon},
    {cmd::kFirstRecord, "go-first", QStyle::SP_MediaSkipBackward},
    {cmd::kPreviousRecord, "go-previous", QStyle::SP_ArrowBack},
    {cmd::kNextRecord, "go-next", QStyle::SP_ArrowForward},
    {cmd::kLastRecord, "go-last", QStyle::SP_MediaSkipForward},
    {cmd::kViewBankAccounts, "x-office-address-book", QStyle::SP_DesktopIcon},
    {cmd::kViewCategories, "folder", QStyle::SP_DirIcon},
    {cmd::kViewCompanies, "system-users", QStyle::SP_FileDialogInfoView},
    {cmd::kViewCheckRegister, "accessories-text-editor", QStyle::SP_FileDialogDetailedView},
    {cmd::kViewEnterBills, "mail-message-new", QStyle::SP_FileIcon},
    {cmd::kViewPayBills, "document-print", QStyle::SP_DialogApplyButton},
    {cmd::kViewUserSecurity, "dialog-password", QStyle::SP_ComputerIcon},
    {cmd::kViewRunReports, "x-office-document", QStyle::SP_FileDialogContentsView},
    {cmd::kHelpThisWindow, "help-contextual", QStyle::SP_MessageBoxQuestion},
};

constexpr int kToolbarIconSize = 22;
constexpr int kPanePadding = 6;

// A menu text as plain words: no '&' marks, no key after a tab, no trailing dots.
QString PlainText(QString text) {
  const int tab = text.indexOf(QLatin1Char('\t'));
  if (tab >= 0) text.truncate(tab);
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QLatin1String("..."))) text.chop(3);
  return text;
}

}  // namespace

struct CMainFrame::Impl : QObject {
  explicit Impl(CMainFrame& frame) : frame(frame) {}

  // Takes the accelerator keys of live window commands away from text fields of this frame, which
  // would otherwise claim Ctrl+C and Ctrl+Z for copy and undo. With the command greyed, or the
  // window without it, the field keeps the key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &frame) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const cmd::AcceleratorKey& entry : cmd::AcceleratorTable()) {
      if (QKeySequence(QString::fromLatin1(entry.key), QKeySequence::PortableText) != pressed) {
        continue;
      }
      const Command* command = FindCommand(entry.commandId);
      if (command == nullptr || command->kind != Kind::View) continue;
      QAction* action = frame.action(entry.commandId);
      if (action == nullptr || !action->isEnabled()) continue;
      key->ignore();
      return true;
    }
    return false;
  }

  // Re-evaluates the commands on the next idle turn (many requests in one turn make one refresh).
  void ScheduleRefresh() {
    if (!refreshTimer.isActive()) refreshTimer.start();
  }
  void RunFrameCommand(int commandId);
  // A window's icon in its frame: the one of the View command that opens it, else a page.
  QIcon WindowIcon(int templateNumber) const {
    for (const Command& command : kCommands) {
      if (command.kind == Kind::OpenWindow && command.target == templateNumber) {
        return actions.at(command.id)->icon();
      }
    }
    return QIcon::fromTheme(QStringLiteral("text-x-generic"),
                            frame.style()->standardIcon(QStyle::SP_FileIcon));
  }
  // Shows the active window's own menus between File and View; nothing when it has not changed.
  void RebuildWindowMenus();
  void AddWindowMenuItems(QMenu* menu, const std::vector<CVorView::MenuItem>& items);
  // Enables the active window's menu items (and its cascading menus) as the window says.
  void RefreshWindowMenus();

  CMainFrame& frame;
  WindowCatalog catalog;
  // The windows of catalog.available whose check said yes when the frame was made.
  std::set<int> availableWindows;
  std::map<int, QAction*> actions;
  QTimer refreshTimer;
  QToolBar* toolBar = nullptr;
  QMenu* fileMenu = nullptr;
  QMenu* backupMenu = nullptr;
  QMenu* restoreMenu = nullptr;
  QMenu* viewMenu = nullptr;
  QMenu* windowMenu = nullptr;
  QMenu* helpMenu = nullptr;
  QAction* cascadeAction = nullptr;
  QAction* tileAction = nullptr;
  QLabel* messagePane = nullptr;
  QLabel* userPane = nullptr;
  QLabel* backupPane = nullptr;

  // The active window's own menus and their commands.
  QPointer<CVorView> menusView;
  bool menusBuilt = false;
  std::vector<QMenu*> viewMenus;
  std::vector<QMenu*> viewSubmenus;  // innermost first
  std::vector<std::pair<int, QAction*>> viewActions;
};

CMainFrame::CMainFrame(CVorDoc& document, WindowCatalog catalog, QWidget* parent)
    : QMainWindow(parent), impl_(std::make_unique<Impl>(*this)), document_(document) {
  Impl& d = *impl_;
  d.catalog = std::move(catalog);
  for (const auto& [templateNumber, check] : d.catalog.available) {
    if (check && check()) d.availableWindows.insert(templateNumber);
  }
  setObjectName(QStringLiteral("mainFrame"));
  const QString title = LoadText(vor::text::kProgramTitle);
  setWindowTitle(title);
  setAccessibleName(title);
  setWindowIcon(vor::ProgramIcon());
  resize(1100, 760);

  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName(QStringLiteral("mdiArea"));
  mdiArea_->setAccessibleName(tr("Windows"));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  setCentralWidget(mdiArea_);

  // The commands. Every one is an action of the frame, so that its key works wherever the focus
  // is in the frame; the menus and the toolbar show the same actions.
  for (const Command& command : kCommands) {
    auto* action = new QAction(cmd::CommandMenuText(command.id), this);
    action->setObjectName(vor::CommandName(command.id));
    action->setStatusTip(cmd::CommandPrompt(command.id));
    action->setToolTip(PlainText(cmd::CommandWords(command.id)));
    action->setIconText(PlainText(cmd::CommandWords(command.id)));
    if (command.id == cmd::kViewToolbar || command.id == cmd::kViewStatusBar) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    action->setShortcuts(cmd::CommandKeys(command.id));
    const int id = command.id;
    connect(action, &QAction::triggered, &d, [this, id] { RunCommand(id); });
    addAction(action);
    d.actions[command.id] = action;
  }
  for (const ToolbarIcon& icon : kToolbarIcons) {
    d.actions[icon.id]->setIcon(
        QIcon::fromTheme(QString::fromLatin1(icon.theme), style()->standardIcon(icon.fallback)));
  }

  // Menus.
  QMenuBar* bar = menuBar();
  bar->setAccessibleName(tr("Menu Bar"));
  auto addMenu = [&](QWidget* owner, const QString& title, const char* name) {
    auto* menu = new QMenu(title, owner);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setAccessibleName(PlainText(title));
    menu->setToolTipsVisible(false);
    return menu;
  };
  d.fileMenu = addMenu(this, tr("&File"), "fileMenu");
  bar->addMenu(d.fileMenu);
  d.backupMenu = addMenu(d.fileMenu, tr("&Backup Files"), "backupMenu");
  for (int id = cmd::kBackupAllFiles; id <= cmd::kBackupSecurityFile; ++id) {
    d.backupMenu->addAction(d.actions[id]);
    if (id == cmd::kBackupAllFiles) d.backupMenu->addSeparator();
  }
  d.restoreMenu = addMenu(d.fileMenu, tr("&Restore Files"), "restoreMenu");
  for (int id = cmd::kRestoreAllFiles; id <= cmd::kRestoreSecurityFile; ++id) {
    d.restoreMenu->addAction(d.actions[id]);
    if (id == cmd::kRestoreAllFiles) d.restoreMenu->addSeparator();
  }
  d.fileMenu->addMenu(d.backupMenu);
  d.fileMenu->addMenu(d.restoreMenu);
  d.fileMenu->addSeparator();
  d.fileMenu->addAction(d.actions[cmd::kRollStatisticalTotals]);
  d.fileMenu->addAction(d.actions[cmd::kClearHistoryFile]);
  d.fileMenu->addSeparator();
  d.fileMenu->addAction(d.actions[cmd::kSignOn]);
  d.fileMenu->addSeparator();
  d.fileMenu->addAction(d.actions[cmd::kExit]);

  d.viewMenu = addMenu(this, tr("&View"), "viewMenu");
  bar->addMenu(d.viewMenu);
  for (int id = cmd::kViewBankAccounts; id <= cmd::kViewRunReports; ++id) {
    d.viewMenu->addAction(d.actions[id]);
  }
  d.viewMenu->addSeparator();
  d.viewMenu->addAction(d.actions[cmd::kViewToolbar]);
  d.viewMenu->addAction(d.actions[cmd::kViewStatusBar]);

  // The Window menu belongs to the windows: it shows while one is open.
  d.windowMenu = addMenu(this, tr("&Window"), "windowMenu");
  bar->addMenu(d.windowMenu);
  d.cascadeAction = new QAction(tr("&Cascade"), this);
  d.cascadeAction->setObjectName(QStringLiteral("windowCascade"));
  d.cascadeAction->setStatusTip(tr("Arrange the windows so they overlap"));
  connect(d.cascadeAction, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
  d.tileAction = new QAction(tr("&Tile"), this);
  d.tileAction->setObjectName(QStringLiteral("windowTile"));
  d.tileAction->setStatusTip(tr("Arrange the windows side by side"));
  connect(d.tileAction, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
  connect(d.windowMenu, &QMenu::aboutToShow, &d, [this] {
    Impl& d = *impl_;
    d.windowMenu->clear();
    d.windowMenu->addAction(d.cascadeAction);
    d.windowMenu->addAction(d.tileAction);
    d.windowMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
      ++number;
      const QString text = number < 10
                               ? QStringLiteral("&%1 %2").arg(number).arg(sub->windowTitle())
                               : sub->windowTitle();
      QAction* entry = d.windowMenu->addAction(text);
      entry->setCheckable(true);
      entry->setChecked(sub == mdiArea_->currentSubWindow());
      entry->setStatusTip(tr("Activate this window"));
      QPointer<QMdiSubWindow> target(sub);
      connect(entry, &QAction::triggered, &d, [this, target] {
        if (target) mdiArea_->setActiveSubWindow(target);
      });
    }
  });

  d.helpMenu = addMenu(this, tr("&Help"), "helpMenu");
  bar->addMenu(d.helpMenu);
  d.helpMenu->addAction(d.actions[cmd::kHelpThisWindow]);
  d.helpMenu->addAction(d.actions[cmd::kHelpContents]);
  d.helpMenu->addSeparator();
  d.helpMenu->addAction(d.actions[cmd::kAbout]);

  // Toolbar.
  d.toolBar = new QToolBar(tr("Toolbar"), this);
  d.toolBar->setObjectName(QStringLiteral("toolBar"));
  d.toolBar->setAccessibleName(tr("Toolbar"));
  d.toolBar->setIconSize(QSize(kToolbarIconSize, kToolbarIconSize));
  d.toolBar->setFloatable(false);
  d.toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (int id : kToolbarLayout) {
    if (id == kGap) {
      d.toolBar->addSeparator();
      continue;
    }
    QAction* action = d.actions[id];
    d.toolBar->addAction(action);
    if (QWidget* button = d.toolBar->widgetForAction(action)) {
      button->setObjectName(QStringLiteral("tool%1").arg(id));
      button->setAccessibleName(action->toolTip());
    }
  }
  addToolBar(Qt::TopToolBarArea, d.toolBar);
  // The bar's own context menu can hide it too; the View menu's check mark follows.
  connect(d.toolBar, &QToolBar::visibilityChanged, &d, [this] { impl_->ScheduleRefresh(); });

  // Status bar: message, user and backup panes.
  QStatusBar* status = statusBar();
  status->setObjectName(QStringLiteral("statusBar"));
  status->setAccessibleName(tr("Status Bar"));
  status->setSizeGripEnabled(true);
  d.messagePane = new QLabel(LoadText(vor::text::kIdleMessage), status);
  d.messagePane->setObjectName(QStringLiteral("messagePane"));
  d.messagePane->setAccessibleName(tr("Message"));
  d.messagePane->setContentsMargins(kPanePadding, 0, kPanePadding, 0);
  status->addWidget(d.messagePane, 1);
  d.userPane = new QLabel(status);
  d.userPane->setObjectName(QStringLiteral("userPane"));
  d.userPane->setAccessibleName(tr("Signed On User"));
  d.userPane->setContentsMargins(kPanePadding, 0, kPanePadding, 0);
  d.userPane->setFrameShape(QFrame::StyledPanel);
  d.userPane->setFrameShadow(QFrame::Sunken);
  {
    const int characters = static_cast<int>(LoadText(vor::text::kUserPaneWidth).size());
    const int width = d.userPane->fontMetrics().averageCharWidth() * characters;
    d.userPane->setMinimumWidth(width + 2 * kPanePadding);
  }
  status->addPermanentWidget(d.userPane);
  d.backupPane = new QLabel(status);
  d.backupPane->setObjectName(QStringLiteral("backupPane"));
  const QString backupText = LoadText(vor::text::kBackupPane);
  d.backupPane->setAccessibleName(backupText);
  d.backupPane->setContentsMargins(kPanePadding, 0, kPanePadding, 0);
  d.backupPane->setFrameShape(QFrame::StyledPanel);
  d.backupPane->setFrameShadow(QFrame::Sunken);
  d.backupPane->setAlignment(Qt::AlignCenter);
  d.backupPane->setMinimumWidth(d.backupPane->fontMetrics().horizontalAdvance(backupText) +
                                4 * kPanePadding);
  status->addPermanentWidget(d.backupPane);

  // Command states follow the idle turn after anything that may change them.
  d.refreshTimer.setSingleShot(true);
  d.refreshTimer.setInterval(0);
  connect(&d.refreshTimer, &QTimer::timeout, &d, [this] { RefreshCommands(); });
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    connect(application, &QApplication::focusChanged, &d, [this] { impl_->ScheduleRefresh(); });
    application->installEventFilter(&d);
  }
  connect(mdiArea_, &QMdiArea::subWindowActivated, &d, [this] {
    impl_->RebuildWindowMenus();
    impl_->ScheduleRefresh();
  });
  connect(&document_, &CVorDoc::modifiedChanged, &d, [this] { impl_->ScheduleRefresh(); });
  connect(&document_, &CVorDoc::signedOnUserChanged, &d, [this] { impl_->ScheduleRefresh(); });
  connect(&document_, &CVorDoc::hintBroadcast, &d, [this] { impl_->ScheduleRefresh(); });

  // A window leads on to a window kind or, for the modal ones (reconcile, summarize), a dialog.
  document_.SetWindowOpener([this](int templateNumber) {
    if (!OpenOrActivateWindow(templateNumber)) RunDialog(templateNumber);
  });
  RefreshCommands();
}

CMainFrame::~CMainFrame() {
  // Windows may lead on to others through the document after the frame is gone: nothing opens.
  document_.SetWindowOpener(nullptr);
  // The children die after impl_; the connections made with impl_ as their context die with it,
  // so no signal of a dying child reaches the frame.
  impl_.reset();
}

QAction* CMainFrame::action(int commandId) const {
  const auto found = impl_->actions.find(commandId);
  return found == impl_->actions.end() ? nullptr : found->second;
}

CVorView* CMainFrame::activeView() const {
  // The current window stays current while a dialog or the help window has the focus.
  QMdiSubWindow* sub = mdiArea_->currentSubWindow();
  if (sub == nullptr) return nullptr;
  if (auto* child = qobject_cast<CVorChildWnd*>(sub)) return child->view();
  return qobject_cast<CVorView*>(sub->widget());
}

bool CMainFrame::IsCommandEnabled(int commandId) const {
  const Command* command = FindCommand(commandId);
  if (command != nullptr) {
    switch (command->kind) {
      case Kind::Backup:
        return document_.CanUpdateAny();
      case Kind::Restore:
      case Kind::Dialog:
        return document_.CanUpdate(vor::right::kUserSecurity);
      case Kind::OpenWindow:
        if (command->right < 0) {
          return document_.IsSignedOn() && impl_->availableWindows.contains(command->target);
        }
        return document_.CanAccess(command->right);
      case Kind::Frame:
        return true;
      case Kind::View:
        break;
    }
  }
  const CVorView* view = activeView();
  return view != nullptr && view->handlesCommand(commandId) && view->commandEnabled(commandId);
}

bool CMainFrame::RunCommand(int commandId) {
  if (!IsCommandEnabled(commandId)) return false;
  const Command* command = FindCommand(commandId);
  const Kind kind = command != nullptr ? command->kind : Kind::View;
  switch (kind) {
    case Kind::Backup:
    case Kind::Restore: {
      // The store asks its own questions and reports its own failures; nothing is left to add.
      QApplication::setOverrideCursor(Qt::WaitCursor);
      (void)command->store(0);
      QApplication::restoreOverrideCursor();
      if (command->clearsUser) document_.ClearSignedOnUser();
      break;
    }
    case Kind::Dialog:
      RunDialog(command->target);
      break;
    case Kind::OpenWindow:
      OpenOrActivateWindow(command->target);
      break;
    case Kind::Frame:
      impl_->RunFrameCommand(commandId);
      break;
    case Kind::View:
      if (CVorView* view = activeView()) view->onCommand(commandId);
      break;
  }
  impl_->ScheduleRefresh();
  return true;
}

void CMainFrame::Impl::RunFrameCommand(int commandId) {
  switch (commandId) {
    case cmd::kSignOn:
      emit frame.signOnRequested();
      break;
    case cmd::kExit:
      frame.close();
      break;
    case cmd::kViewToolbar:
      toolBar->setVisible(toolBar->isHidden());
      break;
    case cmd::kViewStatusBar:
      frame.statusBar()->setVisible(frame.statusBar()->isHidden());
      break;
    case cmd::kHelpThisWindow: {
      const CVorView* view = frame.activeView();
      vor::HelpWindow::Show(&frame, view != nullptr ? view->helpTopic() : win::kHelpContentsTopic);
      break;
    }
    case cmd::kHelpContents:
      vor::HelpWindow::Show(&frame, win::kHelpContentsTopic);
      break;
    case cmd::kAbout:
      frame.ShowAbout();
      break;
    default:
      break;
  }
}

CVorView* CMainFrame::OpenOrActivateWindow(int templateNumber) {
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    auto* child = qobject_cast<CVorChildWnd*>(sub);
    CVorView* view = child != nullptr ? child->view() : qobject_cast<CVorView*>(sub->widget());
    if (view == nullptr || view->templateNumber() != templateNumber) continue;
    if (sub->isMinimized()) sub->showNormal();
    mdiArea_->setActiveSubWindow(sub);
    impl_->RebuildWindowMenus();
    impl_->ScheduleRefresh();
    return view;
  }
  const auto factory = impl_->catalog.views.find(templateNumber);
  if (factory == impl_->catalog.views.end() || !factory->second) return nullptr;
  CVorView* view = factory->second(document_);
  if (view == nullptr) return nullptr;
  connect(view, &CVorView::commandStateChanged, impl_.get(), [this] { impl_->ScheduleRefresh(); });
  connect(view, &QObject::destroyed, impl_.get(), [this] { impl_->ScheduleRefresh(); });
  auto* child = new CVorChildWnd(view);
  if (!view->testAttribute(Qt::WA_SetWindowIcon)) {
    child->setWindowIcon(impl_->WindowIcon(templateNumber));
  }
  mdiArea_->addSubWindow(child);
  child->show();
  mdiArea_->setActiveSubWindow(child);
  view->setFocus();
  impl_->RebuildWindowMenus();
  impl_->ScheduleRefresh();
  return view;
}

bool CMainFrame::RunDialog(int templateNumber) {
  const auto runner = impl_->catalog.dialogs.find(templateNumber);
  if (runner == impl_->catalog.dialogs.end() || !runner->second) return false;
  runner->second(document_, this);
  impl_->ScheduleRefresh();
  return true;
}

void CMainFrame::Impl::RebuildWindowMenus() {
  CVorView* view = frame.activeView();
  // A view that is gone leaves menusView null: its menus still have to go.
  if (menusBuilt && menusView == view && (view != nullptr || viewMenus.empty())) return;
  // A menu may be the one whose command is running: it goes on the next turn.
  for (QMenu* menu : viewMenus) {
    frame.menuBar()->removeAction(menu->menuAction());
    menu->deleteLater();
  }
  viewMenus.clear();
  viewSubmenus.clear();
  viewActions.clear();
  menusView = view;
  menusBuilt = true;
  if (view == nullptr) return;
  int menuNumber = 0;
  for (const CVorView::Menu& menu : view->windowMenus()) {
    auto* popup = new QMenu(menu.title, &frame);
    popup->setObjectName(QStringLiteral("activeWindowMenu%1").arg(menuNumber++));
    popup->setAccessibleName(PlainText(menu.title));
    AddWindowMenuItems(popup, menu.items);
    frame.menuBar()->insertMenu(viewMenu->menuAction(), popup);
    viewMenus.push_back(popup);
  }
  RefreshWindowMenus();
}

void CMainFrame::Impl::AddWindowMenuItems(QMenu* menu,
                                          const std::vector<CVorView::MenuItem>& items) {
  for (const CVorView::MenuItem& item : items) {
    if (item.commandId == 0 && !item.submenu.empty()) {
      QMenu* cascade = menu->addMenu(item.text);
      cascade->setAccessibleName(PlainText(item.text));
      AddWindowMenuItems(cascade, item.submenu);
      // Inner menus first, so that each one's state can follow the items it holds.
      viewSubmenus.push_back(cascade);
      continue;
    }
    if (item.commandId == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* entry = menu->addAction(item.text);
    entry->setObjectName(QStringLiteral("windowCmd%1").arg(item.commandId));
    // The record commands' prompts are the program's, whatever the window calls them.
    entry->setStatusTip(cmd::CommandPrompt(item.commandId));
    // A command of the accelerator table shows its key, whether or not the window names it.
    const QList<QKeySequence> tableKeys = cmd::CommandKeys(item.commandId);
    const QKeySequence shortcut =
        item.shortcut.isEmpty() && !tableKeys.isEmpty() ? tableKeys.first() : item.shortcut;
    if (!shortcut.isEmpty()) {
      // The frame's own keys already reach the window; a second action on the same key would
      // make it ambiguous, so the menu only shows it.
      if (FrameServesKey(shortcut)) {
        if (!item.text.contains(QLatin1Char('\t'))) {
          entry->setText(item.text + QLatin1Char('\t') +
                         shortcut.toString(QKeySequence::NativeText));
        }
      } else {
        entry->setShortcut(shortcut);
      }
    }
    const int id = item.commandId;
    connect(entry, &QAction::triggered, this, [this, id] { frame.RunCommand(id); });
    viewActions.emplace_back(id, entry);
  }
}

void CMainFrame::Impl::RefreshWindowMenus() {
  for (const auto& [id, action] : viewActions) {
    action->setEnabled(frame.IsCommandEnabled(id));
    // An option of the window (such as "Allow No Category") shows its check mark.
    const bool checked = menusView != nullptr && menusView->commandChecked(id);
    action->setCheckable(checked || action->isChecked());
    action->setChecked(checked);
  }
  // A cascading menu is greyed when nothing in it can run.
  for (QMenu* cascade : viewSubmenus) {
    bool anyEnabled = false;
    for (QAction* action : cascade->actions()) {
      if (!action->isSeparator() && action->isEnabled()) anyEnabled = true;
    }
    cascade->menuAction()->setEnabled(anyEnabled);
  }
}

void CMainFrame::RefreshCommands() {
  Impl& d = *impl_;
  impl_->RebuildWindowMenus();
  for (const auto& [id, action] : d.actions) action->setEnabled(IsCommandEnabled(id));
  impl_->RefreshWindowMenus();
  d.backupMenu->menuAction()->setEnabled(document_.CanUpdateAny());
  d.restoreMenu->menuAction()->setEnabled(document_.CanUpdate(vor::right::kUserSecurity));
  d.windowMenu->menuAction()->setVisible(!mdiArea_->subWindowList().isEmpty());
  d.actions[cmd::kViewToolbar]->setChecked(!d.toolBar->isHidden());
  d.actions[cmd::kViewStatusBar]->setChecked(!statusBar()->isHidden());

  QString name;
  const bool signedOn = document_.SignedOnKind(&name) != 0;
  d.userPane->setText(signedOn ? name : QString());
  d.userPane->setEnabled(signedOn);
  d.userPane->setToolTip(signedOn ? tr("Signed on as %1").arg(name) : tr("Nobody is signed on"));
  const bool modified = document_.isModified();
  d.backupPane->setText(modified ? LoadText(vor::text::kBackupPane) : QString());
  d.backupPane->setEnabled(modified);
  d.backupPane->setToolTip(modified ? tr("Files have changed: a backup is recommended")
                                    : QString());
}

QString CMainFrame::userPaneText() const { return impl_->userPane->text(); }

bool CMainFrame::backupPaneShown() const { return !impl_->backupPane->text().isEmpty(); }

void CMainFrame::ShowAbout() {
  vor::AboutDialog about(this);
  about.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  for (QMdiSubWindow* sub : windows) {
    auto* child = qobject_cast<CVorChildWnd*>(sub);
    CVorView* view = child != nullptr ? child->view() : qobject_cast<CVorView*>(sub->widget());
    if (view != nullptr && !view->canClose()) {
      mdiArea_->setActiveSubWindow(sub);
      event->ignore();
      return;
    }
  }
  // The windows go before the files, so that none of them holds a record or a table lock of a
  // file that is about to close.
  for (QMdiSubWindow* sub : windows) delete sub;
  if (document_.filesOpen()) document_.CloseAllFiles(this);
  for (auto* help : findChildren<vor::HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
    help->close();
  }
  event->accept();
}
