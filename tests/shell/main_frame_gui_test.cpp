// Tests of the main frame: rights, status panes, windows, menus, keys, files, help and closing.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>

#include "resources/command_ids.h"
#include "scripted_presenter.h"
#include "shell/child_frame.h"
#include "shell/document.h"
#include "shell/help_window.h"
#include "shell/main_frame.h"
#include "shell/view.h"
#include "voriobt.h"

namespace {

namespace cmd = vor::command;

// A window that answers the commands it is told to and records what reaches it.
class TestView : public CVorView {
 public:
  // The title carries the template number so that tests can tell windows apart by their caption.
  // The field and the button are children of the view and are deleted with it.
  TestView(CVorDoc& document, int templateNumber) : CVorView(document, templateNumber) {
    setWindowTitle(QStringLiteral("Test Window %1").arg(templateNumber));
    edit = new QLineEdit(QStringLiteral("Acme Power"), this);
    edit->setObjectName(QStringLiteral("c101"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("c1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(ok);
    setMinimumSize(320, 160);
  }

  // Makes the window offer the commands (enabled or greyed) and tells the frame.
  void Offer(std::initializer_list<int> ids, bool enabledNow = true) {
    // Handled and enabled are kept apart. With enabledNow false a command stays handled but is
    // greyed, and no call here takes a command out of the handled set.
    for (int id : ids) {
      handled.insert(id);
      if (enabledNow) {
        enabled.insert(id);
      } else {
        enabled.erase(id);
      }
    }
    // The signal goes out once, after all the ids are in place, so a listener does not see a
    // half-changed state.
    emit commandStateChanged();
  }

  bool commandEnabled(int id) const override { return enabled.count(id) != 0; }
  bool handlesCommand(int id) const override { return handled.count(id) != 0; }
  // The ids are kept in order of arrival, so a test can check both which commands came through and
  // in what sequence.
  void onCommand(int id) override { received.push_back(id); }
  // The menus are returned as a copy. A change to the member shows in the frame once the window is
  // activated again.
  std::vector<Menu> windowMenus() const override { return menus; }
  // Each question is counted, whatever the answer, so tests can check that the frame asked exactly
  // once.
  bool canClose() override {
    ++closeQuestions;
    return allowClose;
  }

  QLineEdit* edit = nullptr;
  std::set<int> handled;
  std::set<int> enabled;
  std::vector<int> received;
  std::vector<Menu> menus;
  int closeQuestions = 0;
  bool allowClose = true;
};

// The window kinds registered for these tests; every other kind does not exist yet.
constexpr int kRegisteredWindows[] = {vor::window::kCategoryInformation,
                                      vor::window::kBankAccountInformation,
                                      vor::window::kBillsByCompany};

// An item with id 0 and an empty text serves as a separator, as in the Edit menu of the menu test.
CVorView::MenuItem Item(int id, const char* text, QKeySequence shortcut = {}) {
  return CVorView::MenuItem{id, QString::fromUtf8(text), shortcut, {}};
}

// A cascade has id 0 as well and is told from a separator by its text and its nested items. It
// runs no command of its own.
CVorView::MenuItem Cascade(const char* text, std::vector<CVorView::MenuItem> items) {
  return CVorView::MenuItem{0, QString::fromUtf8(text), {}, std::move(items)};
}

// The rights are used directly as indexes into the two arrays, so each must lie within their
// bounds. The record starts zeroed and the name is copied one byte short of its field, which keeps
// the closing zero.
SecurityRecord User(const char* name, std::initializer_list<int> access,
                    std::initializer_list<int> update) {
  SecurityRecord user{};
  std::strncpy(user.name, name, sizeof user.name - 1);
  for (int right : access) user.canAccess[right] = 1;
  for (int right : update) user.canUpdate[right] = 1;
  user.initialWindow = 0;
  return user;
}

// Both ends are included: Range(0, 6) gives seven numbers. A first number above the last gives an
// empty list.
QList<int> Range(int first, int last) {
  QList<int> ids;
  for (int id = first; id <= last; ++id) ids.append(id);
  return ids;
}

const QStringList kBackupFiles = {"CAT0300.BAK", "VEN0300.BAK", "BNK0300.BAK", "INV0300.BAK",
                                  "HST0300.BAK", "FRM0300.BAK", "SEC0300.BAK", "RPT0300.BAK"};

// Runs act on the next modal dialog once it is open.
void WhenModal(std::function<void(QWidget*)> act, int triesLeft = 200) {
  // A modal dialog blocks the code that opens it, so the action is queued beforehand and runs from
  // the dialog's own event loop. It looks every 10 ms, first with 200 tries left, and gives up
  // quietly after about two seconds. Tests therefore need starting values that fail when the
  // action did not run.
  QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      act(modal);
    } else if (triesLeft > 0) {
      // The action is moved into the next timer, which the mutable lambda allows; this one has no
      // further use for it.
      WhenModal(std::move(act), triesLeft - 1);
    }
  });
}

}  // namespace

// Each test runs against a full frame over a real store in a temporary directory, with scripted
// answers to the message boxes. Changes to the document reach the frame on an idle turn, so tests
// wait with QTRY_ macros unless they call RefreshCommands or run a command that takes effect at
// once.
class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menusCarryTheProgramsCommands();
  void toolbarFollowsTheButtonOrder();
  void commandEnablingFollowsRights_data();
  void commandEnablingFollowsRights();
  void recordCommandsFollowTheActiveWindow();
  void statusBarShowsPromptsAndTheSignedOnUser();
  void backupPaneShowsWhileFilesChanged_data();
  void backupPaneShowsWhileFilesChanged();
  void viewCommandsKeepOneWindowOfEachKind();
  void closingAWindowAsksItFirst();
  void activeWindowMenusAppearAndRouteCommands();
  void keysReachTheActiveWindowOnlyWhenItHandlesThem_data();
  void keysReachTheActiveWindowOnlyWhenItHandlesThem();
  void backupCommandWritesTheBackupFiles_data();
  void backupCommandWritesTheBackupFiles();
  void restoreOfUsersClearsTheSignedOnUser_data();
  void restoreOfUsersClearsTheSignedOnUser();
  void dialogCommandsRunTheRegisteredDialogs();
  void signOnCommandAsksTheApplication();
  void barsCanBeHiddenAndShown();
  void helpShowsTheTopicOfTheActiveWindow_data();
  void helpShowsTheTopicOfTheActiveWindow();
  void aboutBoxShowsTheVersionCentredOverTheFrame();
  void closingAsksTheWindowsThenClosesTheFiles_data();
  void closingAsksTheWindowsThenClosesTheFiles();
  void controlsHaveAccessibleNames();

 private:
  // The cast holds because the catalog built in init() creates nothing but TestView. A kind that
  // is not registered gives null. The call goes straight to the frame, so no signed-on user is
  // needed.
  TestView* Open(int templateNumber) {
    return static_cast<TestView*>(frame_->OpenOrActivateWindow(templateNumber));
  }
  // Hidden menus are left out, so the result is what the user sees in the bar, from left to right.
  QStringList MenuTitles() const {
    QStringList titles;
    for (QAction* action : frame_->menuBar()->actions()) {
      if (action->menu() != nullptr && action->isVisible()) titles << action->text();
    }
    return titles;
  }
  // Unlike MenuTitles, this finds hidden menus too. The title must match exactly, including its
  // ampersand.
  QMenu* MenuTitled(const QString& title) const {
    for (QAction* action : frame_->menuBar()->actions()) {
      if (action->menu() != nullptr && action->text() == title) return action->menu();
    }
    return nullptr;
  }
  // The commands among the rights-gated ones whose actions are enabled now.
  QList<int> EnabledGatedCommands() const {
    QList<int> enabled;
    // The two ranges are joined in this order, and expected lists must follow the same order
    // because they are compared element by element.
    for (int id : Range(cmd::kBackupAllFiles, cmd::kClearHistoryFile) +
                      Range(cmd::kViewBankAccounts, cmd::kViewRunReports)) {
      if (frame_->action(id)->isEnabled()) enabled.append(id);
    }
    return enabled;
  }
  // Refreshing here makes the rights count at once. Tests that set the user on the document
  // directly are the ones that check the idle update.
  void SignOn(const SecurityRecord& user) {
    document_->SetSignedOnUser(user);
    frame_->RefreshCommands();
  }

  // The owners are declared in order of dependence, so they are destroyed in reverse: frame,
  // document, presenter, then directory. cleanup() follows the same sequence by hand.
  std::unique_ptr<QTemporaryDir> dir_;
  QString savedDirectory_;
  std::unique_ptr<ScriptedPresenter> presenter_;
  std::unique_ptr<CVorDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  // Both values are written by the dialog callback registered in init() and are reset there for
  // each test.
  int rollDialogRuns_ = 0;
  QWidget* rollDialogOwner_ = nullptr;
};

void MainFrameTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QDir root(dir_->path());
  QVERIFY(root.mkdir(QStringLiteral("data")));
  QVERIFY(root.mkdir(QStringLiteral("backup")));
  QFile ini(root.filePath(QStringLiteral("VOR0300.INI")));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  // The directories are relative, so they resolve against the current directory set below. Tests
  // look for backups under "backup/" for the same reason.
  ini.write("[Orvana]\nFileDir=data\nBackupDir=backup\n");
  ini.close();
  savedDirectory_ = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));

  // Every box, the store's included, is answered by the script: OK or Yes unless told otherwise.
  presenter_ = std::make_unique<ScriptedPresenter>();
  // The presenter already exists at this point, so boxes raised while the document opens its files
  // are answered.
  document_ = std::make_unique<CVorDoc>();
  QVERIFY(document_->OpenAllFiles());
  // Requests recorded while the files were opened are dropped, so tests count from zero.
  presenter_->Clear();

  WindowCatalog catalog;
  for (int templateNumber : kRegisteredWindows) {
    // The number is captured by value because the loop variable is gone by the time the frame
    // calls the factory.
    catalog.views[templateNumber] = [templateNumber](CVorDoc& document) {
      return new TestView(document, templateNumber);
    };
  }
  rollDialogRuns_ = 0;
  rollDialogOwner_ = nullptr;
  catalog.dialogs[vor::window::kRollTotals] = [this](CVorDoc&, QWidget* owner) {
    ++rollDialogRuns_;
    rollDialogOwner_ = owner;
  };
  // The frame works on the document passed here and does not own it, so the document has to
  // outlive the frame.
  frame_ = std::make_unique<CMainFrame>(*document_, std::move(catalog));
  frame_->show();
  // Focus and key tests need a window that is really on screen, so the test waits for it before
  // making it the active one.
  QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
  QApplication::setActiveWindow(frame_.get());
}

void MainFrameTest::cleanup() {
  // The frame goes first because it still refers to the document.
  frame_.reset();
  // Some closing tests have already closed the files through the frame, so they are closed here
  // only if still open. Clearing the modified flag first avoids the backup question.
  if (document_ && document_->filesOpen()) {
    document_->SetModifiedFlag(false);
    document_->CloseAllFiles(nullptr);
  }
  // The document goes before the presenter, so a box raised on the way still finds the script.
  document_.reset();
  presenter_.reset();
  // The current directory is moved out of the temporary one before that is deleted.
  QDir::setCurrent(savedDirectory_);
  dir_.reset();
  // Any wait cursor set during a command must have been taken back; one left on the stack would
  // show here.
  QCOMPARE(QApplication::overrideCursor(), nullptr);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " is still open"));
  }
}

void MainFrameTest::menusCarryTheProgramsCommands() {
  // With no window open there are just these three menus; Window and the active window's own menus
  // join them later.
  QCOMPARE(MenuTitles(), QStringList({"&File", "&View", "&Help"}));
  QCOMPARE(frame_->windowTitle(), QStringLiteral("The Orvana"));

  // Separators are written as a hyphen so that grouping is compared along with the words.
  auto texts = [](QMenu* menu) {
    QStringList shown;
    for (QAction* action : menu->actions()) {
      shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return shown;
  };
  QMenu* file = MenuTitled(QStringLiteral("&File"));
  QVERIFY(file != nullptr);
  QCOMPARE(texts(file),
           QStringList({"&Backup Files", "&Restore Files", "-", "Roll &Statistical Totals...",
                        "&Clear History File...", "-", "&Sign On...", "-", "E&xit"}));
  QCOMPARE(texts(file->actions().at(0)->menu()),
           QStringList({"Backup &All Files", "-", "Backup &Bank File", "Backup &Category File",
                        "Backup C&ompany File", "Backup &Form File", "Backup &History File",
                        "Backup &Invoice File", "Backup &Report File", "Backup &Security File"}));
  QCOMPARE(
      texts(file->actions().at(1)->menu()),
      QStringList({"Restore &All Files", "-", "Restore &Bank File", "Restore &Category File",
                   "Restore C&ompany File", "Restore &Form File", "Restore &History File",
                   "Restore &Invoice File", "Restore &Report File", "Restore &Security File"}));
  QCOMPARE(texts(MenuTitled(QStringLiteral("&View"))),
           QStringList({"&Bank Accounts...", "&Category Information...", "C&ompany Information...",
                        "C&heck Register...", "&Enter Bills...", "&Pay Bills...",
                        "&User Security...", "&Run Reports...", "-", "&Toolbar", "&Status Bar"}));
  // The part after the tab is the key shown at the right edge of the menu item. It belongs to the
  // action's text and is compared with it.
  QCOMPARE(texts(MenuTitled(QStringLiteral("&Help"))),
           QStringList({"&I'm Stuck\tF1", "&Help Contents\tShift+F1", "-", "&About The Orvana"}));

  // Each command is named by its number and explains itself in the status bar.
  const struct {
    int id;
    const char* prompt;
  } prompts[] = {
      {cmd::kBackupAllFiles, "Backup all files to the backup directory"},
      {cmd::kRestoreAllFiles, "Restore all files from the backup directory"},
      {cmd::kRollStatisticalTotals, "Roll statistical totals for a new month or year"},
      {cmd::kClearHistoryFile, "Clear items from the history file"},
      {cmd::kSignOn, "Signon as a different user"},
      {cmd::kExit, "Quit the application; prompts to backup files"},
      {cmd::kViewBankAccounts, "Work with bank accounts"},
      {cmd::kViewCategories, "Work with budget categories"},
      {cmd::kViewCompanies, "Work with companies you pay"},
      {cmd::kViewCheckRegister, "Work with your check register"},
      {cmd::kViewEnterBills, "Enter new bills"},
      {cmd::kViewPayBills, "Pay bills that are due"},
      {cmd::kViewUserSecurity, "Work with user security"},
      {cmd::kViewRunReports, "Run standard reports"},
      {cmd::kViewToolbar, "Show or hide the toolbar"},
      {cmd::kViewStatusBar, "Show or hide the status bar"},
      {cmd::kHelpThisWindow, "Show help information about the current window"},
      {cmd::kHelpContents, "Show the help information contents"},
      {cmd::kAbout, "Display program information"},
  };
  for (const auto& expected : prompts) {
    QAction* action = frame_->action(expected.id);
    QVERIFY2(action != nullptr, qPrintable(QString::number(expected.id)));
    QCOMPARE(action->objectName(), QStringLiteral("cmd%1").arg(expected.id));
    QCOMPARE(action->statusTip(), QString::fromUtf8(expected.prompt));
  }
  // The frame holds no words of its own: every command, the record commands and keys included,
  // finds its words and its prompt in the resources.
  int commands = 0;
  for (QAction* action : frame_->findChildren<QAction*>()) {
    // The search also finds actions that are not commands, such as those behind menus; the name
    // prefix picks out the commands.
    if (!action->objectName().startsWith(QLatin1String("cmd"))) continue;
    ++commands;
    QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
    QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->objectName()));
  }
  // Without this count the loop above would pass even if no action had a command name.
  QVERIFY(commands > 0);
  // Single-file commands have no prompt of their own; their menu words stand in, without marks.
  for (int id : Range(cmd::kBackupBankFile, cmd::kBackupSecurityFile) +
                    Range(cmd::kRestoreBankFile, cmd::kRestoreSecurityFile)) {
    QAction* action = frame_->action(id);
    // For example, "Backup &Bank File" in the menu is expected as the prompt "Backup Bank File".
    QCOMPARE(action->statusTip(), QString(action->text()).remove(QLatin1Char('&')));
  }
}

void MainFrameTest::toolbarFollowsTheButtonOrder() {
  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  QVERIFY(toolBar != nullptr);
  QStringList order;
  for (QAction* action : toolBar->actions()) {
    order << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
  }
  // The numbers are written out and not taken from the constants, so the test also fails if a
  // command changes its number. A bar stands for a separator.
  QCOMPARE(order, QStringList({"cmd57632", "cmd9041", "|",       "cmd9043", "cmd9044", "cmd9045",
                               "cmd9046",  "|",       "cmd9060", "cmd9061", "cmd9062", "|",
                               "cmd9063",  "|",       "cmd9064", "cmd9065", "|",       "cmd9066",
                               "cmd9067",  "|",       "cmd9003"}));
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator()) continue;
    QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    // Tool tips do not turn an ampersand into an underline, so a mark left over from the menu
    // words would show as a character.
    QVERIFY(!action->toolTip().contains(QLatin1Char('&')));
  }
  // The tip has wording of its own, without the ampersand and the dots of the menu text "C&ompany
  // Information...".
  QCOMPARE(frame_->action(cmd::kViewCompanies)->toolTip(), QStringLiteral("Company Information"));
  QCOMPARE(frame_->action(cmd::kHelpThisWindow)->toolTip(), QStringLiteral("I'm Stuck"));
}

void MainFrameTest::commandEnablingFollowsRights_data() {
  QTest::addColumn<bool>("signedOn");
  QTest::addColumn<QList<int>>("access");
  QTest::addColumn<QList<int>>("update");
  QTest::addColumn<QList<int>>("enabled");

  const QList<int> backups = Range(cmd::kBackupAllFiles, cmd::kBackupSecurityFile);
  const QList<int> userSecurityCommands = Range(cmd::kBackupAllFiles, cmd::kClearHistoryFile);
  QTest::newRow("nobody signed on") << false << QList<int>{} << QList<int>{} << QList<int>{};
  QTest::newRow("category access only") << true << QList<int>{vor::right::kCategory} << QList<int>{}
                                        << QList<int>{cmd::kViewCategories};
  // Being allowed to change categories adds the backup commands. Restoring, rolling totals and
  // clearing history stay greyed.
  QTest::newRow("category access and update")
      << true << QList<int>{vor::right::kCategory} << QList<int>{vor::right::kCategory}
      << backups + QList<int>{cmd::kViewCategories};
  // The user security right opens the whole range from backup to clearing history, but of the
  // windows only User Security itself.
  QTest::newRow("super user") << true << QList<int>{vor::right::kUserSecurity}
                              << QList<int>{vor::right::kUserSecurity}
                              << userSecurityCommands + QList<int>{cmd::kViewUserSecurity};
  // Even with all seven rights the list ends at User Security; Run Reports stays greyed in each of
  // these rows.
  QTest::newRow("every right") << true << Range(0, 6) << Range(0, 6)
                               << userSecurityCommands +
                                      Range(cmd::kViewBankAccounts, cmd::kViewUserSecurity);
}

void MainFrameTest::commandEnablingFollowsRights() {
  QFETCH(bool, signedOn);
  QFETCH(QList<int>, access);
  QFETCH(QList<int>, update);
  QFETCH(QList<int>, enabled);

  // A record with an empty name and no rights stands for nobody signed on.
  SecurityRecord user = User(signedOn ? "Pat Quill" : "", {}, {});
  for (int right : access) user.canAccess[right] = 1;
  for (int right : update) user.canUpdate[right] = 1;
  document_->SetSignedOnUser(user);
  // The frame catches up on its own on the next idle turn.
  QTRY_COMPARE(EnabledGatedCommands(), enabled);

  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  for (int id : {cmd::kViewBankAccounts, cmd::kViewCategories, cmd::kViewUserSecurity,
                 cmd::kViewRunReports}) {
    // The toolbar button has to follow its action, as a user without the menu open sees only the
    // button.
    QCOMPARE(toolBar->widgetForAction(frame_->action(id))->isEnabled(), enabled.contains(id));
  }
  // The title of each cascade is greyed together with its command for all files, so a submenu with
  // nothing to run does not open.
  QCOMPARE(frame_->findChild<QMenu*>(QStringLiteral("backupMenu"))->menuAction()->isEnabled(),
           enabled.contains(cmd::kBackupAllFiles));
  QCOMPARE(frame_->findChild<QMenu*>(QStringLiteral("restoreMenu"))->menuAction()->isEnabled(),
           enabled.contains(cmd::kRestoreAllFiles));
  // These commands depend on no right and stay available even when nobody is signed on.
  for (int id : {cmd::kSignOn, cmd::kExit, cmd::kViewToolbar, cmd::kViewStatusBar,
                 cmd::kHelpThisWindow, cmd::kHelpContents, cmd::kAbout}) {
    QVERIFY2(frame_->action(id)->isEnabled(), qPrintable(QString::number(id)));
  }
  // A greyed command does nothing when run anyway.
  QVERIFY(!frame_->IsCommandEnabled(cmd::kViewRunReports));
  // RunCommand checks the enabled state itself and returns false, so a direct call cannot get
  // round a greyed menu item.
  QVERIFY(!frame_->RunCommand(cmd::kViewRunReports));
  if (!enabled.contains(cmd::kViewCategories)) {
    QVERIFY(!frame_->RunCommand(cmd::kViewCategories));
    QVERIFY(frame_->mdiArea()->subWindowList().isEmpty());
  }
}

// The record commands depend on what the active window offers and not on the rights of the user,
// so nobody is signed on here.
void MainFrameTest::recordCommandsFollowTheActiveWindow() {
  const QList<int> recordCommands = {cmd::kClearFields,    cmd::kDeleteRecord, cmd::kFirstRecord,
                                     cmd::kPreviousRecord, cmd::kNextRecord,   cmd::kLastRecord};
  auto enabledRecordCommands = [&] {
    QList<int> enabled;
    for (int id : recordCommands) {
      // The result follows the order of recordCommands, so Delete comes before Next although the
      // window offers them the other way round.
      if (frame_->action(id)->isEnabled()) enabled.append(id);
    }
    return enabled;
  };
  QCOMPARE(enabledRecordCommands(), QList<int>{});

  TestView* view = Open(vor::window::kCategoryInformation);
  QVERIFY(view != nullptr);
  view->Offer({cmd::kNextRecord, cmd::kDeleteRecord});
  // This command is handled but greyed, which sets up the click on a greyed button further down.
  view->Offer({cmd::kClearFields}, false);
  QTRY_COMPARE(enabledRecordCommands(), QList<int>({cmd::kDeleteRecord, cmd::kNextRecord}));

  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  // A real mouse click on the button covers the whole path from toolbar to action to frame to
  // window.
  QTest::mouseClick(toolBar->widgetForAction(frame_->action(cmd::kNextRecord)), Qt::LeftButton);
  QCOMPARE(view->received, std::vector<int>{cmd::kNextRecord});
  // A greyed button does not reach the window.
  QTest::mouseClick(toolBar->widgetForAction(frame_->action(cmd::kClearFields)), Qt::LeftButton);
  QCOMPARE(view->received, std::vector<int>{cmd::kNextRecord});

  frame_->mdiArea()->closeAllSubWindows();
  QTRY_COMPARE(enabledRecordCommands(), QList<int>{});
}

void MainFrameTest::statusBarShowsPromptsAndTheSignedOnUser() {
  auto* messagePane = frame_->findChild<QLabel*>(QStringLiteral("messagePane"));
  auto* userPane = frame_->findChild<QLabel*>(QStringLiteral("userPane"));
  QVERIFY(messagePane != nullptr && userPane != nullptr);
  QCOMPARE(messagePane->text(), QStringLiteral("Ready"));
  QCOMPARE(frame_->userPaneText(), QString());
  // The pane is disabled as well as empty while nobody is signed on; both states change together
  // below.
  QVERIFY(!userPane->isEnabled());

  // Pointing at a command shows its prompt; leaving it brings "Ready" back.
  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  // The enter event is made up and sent to the button, so the test does not depend on where the
  // real pointer is.
  QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
  QApplication::sendEvent(toolBar->widgetForAction(frame_->action(cmd::kViewCategories)), &enter);
  QCOMPARE(frame_->statusBar()->currentMessage(), QStringLiteral("Work with budget categories"));
  // An empty status tip is what Qt sends when the pointer leaves a command. It clears the
  // temporary message, and the pane with "Ready" must be back.
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(frame_.get(), &leave);
  QCOMPARE(frame_->statusBar()->currentMessage(), QString());
  QVERIFY(!messagePane->isHidden());

  // The user is set on the document alone, so the name has to reach the pane through the frame's
  // idle update.
  document_->SetSignedOnUser(User("Alice Moreno", {vor::right::kCategory}, {}));
  QTRY_COMPARE(frame_->userPaneText(), QStringLiteral("Alice Moreno"));
  QVERIFY(userPane->isEnabled());
  // Twenty-five characters fit without the pane growing.
  QVERIFY(userPane->minimumWidth() >= userPane->fontMetrics().averageCharWidth() * 25);

  document_->ClearSignedOnUser();
  QTRY_COMPARE(frame_->userPaneText(), QString());
  QVERIFY(!userPane->isEnabled());
}

void MainFrameTest::backupPaneShowsWhileFilesChanged_data() {
  QTest::addColumn<bool>("broadcast");
  QTest::newRow("modified flag set") << false;
  QTest::newRow("hint broadcast") << true;
}

// Both routes must bring up the pane: setting the flag directly, and a change hint sent by a
// window, which has to set the flag without being told to.
void MainFrameTest::backupPaneShowsWhileFilesChanged() {
  QFETCH(bool, broadcast);
  QVERIFY(!frame_->backupPaneShown());
  if (broadcast) {
    CVorDocCatHint hint;
    hint.sender = 1;
    std::strncpy(hint.name, "Utilities", sizeof hint.name - 1);
    document_->Broadcast(nullptr, vor::hint::kChanged, hint);
  } else {
    document_->SetModifiedFlag();
  }
  QTRY_VERIFY(frame_->backupPaneShown());
  QCOMPARE(frame_->findChild<QLabel*>(QStringLiteral("backupPane"))->text(),
           QStringLiteral("Backup"));
  // Clearing the flag takes the pane away again, so it follows the current state and does not
  // merely record that something once changed.
  document_->SetModifiedFlag(false);
  QTRY_VERIFY(!frame_->backupPaneShown());
}

void MainFrameTest::viewCommandsKeepOneWindowOfEachKind() {
  // Both rights are needed because RunCommand refuses a greyed command.
  SignOn(User("Pat Quill", {vor::right::kCategory, vor::right::kBankAccount}, {}));
  QMdiArea* area = frame_->mdiArea();

  QVERIFY(frame_->RunCommand(cmd::kViewCategories));
  QCOMPARE(area->subWindowList().size(), 1);
  QMdiSubWindow* categories = area->currentSubWindow();
  QVERIFY(qobject_cast<CVorChildWnd*>(categories) != nullptr);
  QCOMPARE(frame_->activeView()->templateNumber(), vor::window::kCategoryInformation);
  QCOMPARE(categories->windowTitle(), QStringLiteral("Test Window 100"));
  QCOMPARE(categories->pos(), QPoint(1, 1));
  // A new title on the view passes to its child window, while the frame keeps its own title and
  // does not add the window's.
  frame_->activeView()->setWindowTitle(QStringLiteral("Category Information"));
  QCOMPARE(categories->windowTitle(), QStringLiteral("Category Information"));
  QCOMPARE(frame_->windowTitle(), QStringLiteral("The Orvana"));

  QVERIFY(frame_->RunCommand(cmd::kViewBankAccounts));
  QCOMPARE(area->subWindowList().size(), 2);
  QCOMPARE(frame_->activeView()->templateNumber(), vor::window::kBankAccountInformation);
  // The second window opens at the same place as the first; windows are not stepped down across
  // the area.
  QCOMPARE(area->currentSubWindow()->pos(), QPoint(1, 1));

  // Asking again brings the open window to the front instead of opening a second one.
  QVERIFY(frame_->RunCommand(cmd::kViewCategories));
  QCOMPARE(area->subWindowList().size(), 2);
  // Comparing the pointers shows that the very same window came back, not a new one of the same
  // kind.
  QCOMPARE(area->currentSubWindow(), categories);

  // Windows lead on to others through the document.
  document_->OpenOrActivateWindow(vor::window::kBankAccountInformation);
  QCOMPARE(area->subWindowList().size(), 2);
  QCOMPARE(frame_->activeView()->templateNumber(), vor::window::kBankAccountInformation);

  // A kind of window that does not exist yet opens nothing, whoever asks.
  QCOMPARE(frame_->OpenOrActivateWindow(vor::window::kCompanyInformation), nullptr);
  document_->OpenOrActivateWindow(vor::window::kCheckRegister);
  QCOMPARE(area->subWindowList().size(), 2);
}

void MainFrameTest::closingAWindowAsksItFirst() {
  TestView* view = Open(vor::window::kCategoryInformation);
  QVERIFY(view != nullptr);
  // The guarded pointer becomes null when the view is deleted, so the test can watch for the
  // deletion without touching freed memory.
  QPointer<TestView> watched(view);
  view->allowClose = false;
  QMdiSubWindow* sub = frame_->mdiArea()->currentSubWindow();
  // The refusal from canClose() must reach the caller of close(), and the window stays in the
  // area.
  QVERIFY(!sub->close());
  QCOMPARE(view->closeQuestions, 1);
  QCOMPARE(frame_->mdiArea()->subWindowList().size(), 1);

  view->allowClose = true;
  QVERIFY(sub->close());
  // The view is deleted later from the event loop, not inside close(), so the test waits for it.
  QTRY_VERIFY(watched.isNull());
  // Closing a window leaves the files open.
  QVERIFY(document_->filesOpen());
  // And it can be opened again.
  QVERIFY(Open(vor::window::kCategoryInformation) != nullptr);
}

void MainFrameTest::activeWindowMenusAppearAndRouteCommands() {
  constexpr int kAllowNoCategory = 120;
  TestView* view = Open(vor::window::kCategoryInformation);
  QVERIFY(view != nullptr);
  constexpr int kAdjustThisMonth = cmd::kAdjustThisMonth;
  constexpr int kAdjustLastMonth = cmd::kAdjustLastMonth;
  // The window is already active when the menus are set, so they do not show yet. Leaving it and
  // coming back further down makes the frame read them.
  view->menus = {
      {"&Edit",
       {Item(cmd::kClearFields, "&Clear Fields\tCtrl+C", QKeySequence(Qt::CTRL | Qt::Key_C)),
        Item(0, ""), Item(cmd::kDeleteRecord, "&Delete Category"),
        Item(cmd::kNextRecord, "&Next Category")}},
      {"&Options",
       {Item(kAllowNoCategory, "&Allow No Category"),
        Cascade("Adjust &Statistics", {Item(kAdjustThisMonth, "Total Activity &This Month"),
                                       Item(kAdjustLastMonth, "Total Activity &Last Month")})}},
  };
  view->Offer({cmd::kDeleteRecord, kAllowNoCategory, kAdjustLastMonth});
  // One item in the cascade is greyed and the other enabled, so the cascade itself must still be
  // enabled at first.
  view->Offer({cmd::kClearFields, kAdjustThisMonth}, false);
  // The menus are read when the window becomes active.
  Open(vor::window::kBankAccountInformation);
  // The second window has no menus of its own, so only the Window menu is added.
  QTRY_COMPARE(MenuTitles(), QStringList({"&File", "&View", "&Window", "&Help"}));
  Open(vor::window::kCategoryInformation);
  // The window's menus stand between File and View, in the order in which the window lists them.
  QTRY_COMPARE(MenuTitles(),
               QStringList({"&File", "&Edit", "&Options", "&View", "&Window", "&Help"}));

  QMenu* edit = MenuTitled(QStringLiteral("&Edit"));
  QStringList texts;
  for (QAction* action : edit->actions()) texts << (action->isSeparator() ? "-" : action->text());
  // A command of the accelerator table shows its key even where the window names none.
  QCOMPARE(texts,
           QStringList({"&Clear Fields\tCtrl+C", "-", "&Delete Category", "&Next Category\tF8"}));
  QVERIFY(!edit->actions().at(0)->isEnabled());
  QVERIFY(edit->actions().at(2)->isEnabled());
  // However the window words a record command, its prompt is the program's.
  QCOMPARE(edit->actions().at(2)->statusTip(), QStringLiteral("Delete the selected record"));

  QMenu* options = MenuTitled(QStringLiteral("&Options"));
  // The cascade is the second entry of its menu, and its nested items sit in a submenu with states
  // of their own.
  QMenu* adjust = options->actions().at(1)->menu();
  QVERIFY(adjust != nullptr);
  QCOMPARE(options->actions().at(1)->text(), QStringLiteral("Adjust &Statistics"));
  QVERIFY(!adjust->actions().at(0)->isEnabled());
  QVERIFY(adjust->actions().at(1)->isEnabled());

  edit->actions().at(2)->trigger();
  options->actions().at(0)->trigger();
  adjust->actions().at(1)->trigger();
  edit->actions().at(0)->trigger();  // greyed: nothing happens
  // Three of the four triggers arrive, in the order in which they were made; QAction ignores a
  // trigger while it is disabled.
  QCOMPARE(view->received,
           std::vector<int>({cmd::kDeleteRecord, kAllowNoCategory, kAdjustLastMonth}));

  // The window's state reaches its menu on the next idle turn; a cascade with nothing left to
  // run is greyed.
  view->Offer({cmd::kDeleteRecord, kAdjustLastMonth}, false);
  QTRY_VERIFY(!edit->actions().at(2)->isEnabled());
  QVERIFY(!options->actions().at(1)->isEnabled());

  // A window that goes away takes its menus along, however it goes.
  delete frame_->mdiArea()->currentSubWindow();
  QTRY_COMPARE(MenuTitles(), QStringList({"&File", "&View", "&Window", "&Help"}));
  frame_->mdiArea()->closeAllSubWindows();
  QTRY_COMPARE(MenuTitles(), QStringList({"&File", "&View", "&Help"}));
}

void MainFrameTest::keysReachTheActiveWindowOnlyWhenItHandlesThem_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("windowHasIt");

  const int none = Qt::NoModifier;
  QTest::newRow("Ctrl+C clears fields")
      << int(Qt::Key_C) << int(Qt::ControlModifier) << cmd::kClearFields << true;
  // In the two rows with false the window does not know the command, so the key must pass by the
  // frame and keep its ordinary meaning in the field.
  QTest::newRow("Ctrl+C copies in a window without Clear Fields")
      << int(Qt::Key_C) << int(Qt::ControlModifier) << cmd::kClearFields << false;
  QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << int(Qt::ControlModifier) << cmd::kPrint
                                 << true;
  QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << cmd::kUndo
                                 << true;
  // Two keys lead to the same undo command, and each has its own row.
  QTest::newRow("Alt+Backspace undoes")
      << int(Qt::Key_Backspace) << int(Qt::AltModifier) << cmd::kUndo << true;
  QTest::newRow("F6 next pane") << int(Qt::Key_F6) << none << cmd::kNextPane << true;
  QTest::newRow("Shift+F6 previous pane")
      << int(Qt::Key_F6) << int(Qt::ShiftModifier) << cmd::kPreviousPane << true;
  QTest::newRow("F7 previous record") << int(Qt::Key_F7) << none << cmd::kPreviousRecord << true;
  QTest::newRow("Shift+F7 first record")
      << int(Qt::Key_F7) << int(Qt::ShiftModifier) << cmd::kFirstRecord << true;
  QTest::newRow("F8 next record") << int(Qt::Key_F8) << none << cmd::kNextRecord << true;
  QTest::newRow("Shift+F8 last record")
      << int(Qt::Key_F8) << int(Qt::ShiftModifier) << cmd::kLastRecord << true;
  QTest::newRow("F8 in a window without records")
      << int(Qt::Key_F8) << none << cmd::kNextRecord << false;
}

void MainFrameTest::keysReachTheActiveWindowOnlyWhenItHandlesThem() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, command);
  QFETCH(bool, windowHasIt);

  TestView* view = Open(vor::window::kCategoryInformation);
  QVERIFY(view != nullptr);
  if (windowHasIt) view->Offer({command});
  // The refresh brings the shortcuts into line with the window at once, before the key is sent.
  frame_->RefreshCommands();
  // The clipboard is shared with the rest of the system, so it is emptied first; text found later
  // was copied by this test.
  QApplication::clipboard()->clear();
  view->edit->setFocus();
  // With all the text selected, a plain Ctrl+C has something to copy, and a key handled wrongly by
  // the field could change the text.
  view->edit->selectAll();
  QTRY_COMPARE(QApplication::focusWidget(), view->edit);

  QTest::keyClick(view->edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  // The command must arrive exactly once, or not at all when the window does not handle it.
  QCOMPARE(view->received, windowHasIt ? std::vector<int>{command} : std::vector<int>{});
  // The field keeps its text either way; without Clear Fields in the window, Ctrl+C copies.
  QCOMPARE(view->edit->text(), QStringLiteral("Acme Power"));
  if (key == Qt::Key_C) {
    // When the window clears its fields on Ctrl+C, the field must not copy as well, so the
    // clipboard stays empty.
    QCOMPARE(QApplication::clipboard()->text(),
             windowHasIt ? QString() : QStringLiteral("Acme Power"));
  }
}

void MainFrameTest::backupCommandWritesTheBackupFiles_data() {
  QTest::addColumn<QList<int>>("update");
  QTest::addColumn<bool>("written");
  QTest::newRow("user who may change categories") << QList<int>{vor::right::kCategory} << true;
  QTest::newRow("user who may only look") << QList<int>{} << false;
}

// The user may look at categories in both rows; the right to change them alone decides whether the
// backup runs.
void MainFrameTest::backupCommandWritesTheBackupFiles() {
  QFETCH(QList<int>, update);
  QFETCH(bool, written);
  SecurityRecord user = User("Pat Quill", {vor::right::kCategory}, {});
  for (int right : update) user.canUpdate[right] = 1;
  SignOn(user);

  QCOMPARE(frame_->RunCommand(cmd::kBackupAllFiles), written);
  for (const QString& name : kBackupFiles) {
    // The path is relative to the temporary directory made current in init(). Each file must exist
    // or be absent as the row says, so a partial backup fails.
    QVERIFY2(QFile::exists(QStringLiteral("backup/") + name) == written, qPrintable(name));
  }
  // The store asked its own question for each file (answered OK by the script).
  QCOMPARE(presenter_->Requests().size(), written ? std::size_t(8) : std::size_t(0));
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void MainFrameTest::restoreOfUsersClearsTheSignedOnUser_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("clears");
  QTest::newRow("restore all files") << cmd::kRestoreAllFiles << true;
  QTest::newRow("restore the security file") << cmd::kRestoreSecurityFile << true;
  QTest::newRow("restore the category file") << cmd::kRestoreCategoryFile << false;
}

void MainFrameTest::restoreOfUsersClearsTheSignedOnUser() {
  QFETCH(int, command);
  QFETCH(bool, clears);
  // Restoring needs the user security right, so this user holds it for both access and update.
  SignOn(User("Super User", {vor::right::kUserSecurity}, {vor::right::kUserSecurity}));
  // A restore needs backup files to read, so they are made first. The requests of that backup are
  // then cleared so that the check below sees only those of the restore.
  QVERIFY(frame_->RunCommand(cmd::kBackupAllFiles));
  presenter_->Clear();

  QVERIFY(frame_->RunCommand(command));
  QVERIFY(!presenter_->Requests().empty());  // the store's restore question
  // Kind 0 means that nobody is signed on. Only a restore that replaces the users does this;
  // restoring categories keeps the user.
  QCOMPARE(document_->SignedOnKind() == 0, clears);
  QTRY_COMPARE(frame_->userPaneText(), clears ? QString() : QStringLiteral("Super User"));
  // With the user gone the rights go too, so the restore command greys itself until somebody signs
  // on.
  QTRY_COMPARE(frame_->action(cmd::kRestoreAllFiles)->isEnabled(), !clears);
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void MainFrameTest::dialogCommandsRunTheRegisteredDialogs() {
  SignOn(User("Super User", {vor::right::kUserSecurity}, {vor::right::kUserSecurity}));
  QVERIFY(frame_->RunCommand(cmd::kRollStatisticalTotals));
  QCOMPARE(rollDialogRuns_, 1);
  // The frame passes itself as the owner, so a dialog opens over it.
  QCOMPARE(rollDialogOwner_, frame_.get());
  // Clear history is not registered here: its command is allowed but opens nothing.
  QVERIFY(frame_->RunCommand(cmd::kClearHistoryFile));
  // RunCommand reports whether the command was allowed, while RunDialog reports whether a dialog
  // was there to run. That is why the two differ for the same feature.
  QVERIFY(!frame_->RunDialog(vor::window::kClearHistory));
  QCOMPARE(rollDialogRuns_, 1);
}

void MainFrameTest::signOnCommandAsksTheApplication() {
  // The frame shows no sign-on box of its own; it emits a signal, which the spy counts, and leaves
  // the rest to whoever is connected.
  QSignalSpy requests(frame_.get(), &CMainFrame::signOnRequested);
  frame_->action(cmd::kSignOn)->trigger();
  QCOMPARE(requests.count(), 1);
}

void MainFrameTest::barsCanBeHiddenAndShown() {
  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  frame_->action(cmd::kViewToolbar)->trigger();
  // isHidden() reports whether the bar itself was hidden, independent of the state of the window
  // around it.
  QVERIFY(toolBar->isHidden());
  // The check mark is brought up to date on an idle turn, after the bar has already changed, so it
  // is waited for.
  QTRY_VERIFY(!frame_->action(cmd::kViewToolbar)->isChecked());
  // The way back goes through RunCommand instead of the action, so both routes are shown to switch
  // the bar.
  QVERIFY(frame_->RunCommand(cmd::kViewToolbar));
  QVERIFY(!toolBar->isHidden());
  QTRY_VERIFY(frame_->action(cmd::kViewToolbar)->isChecked());

  frame_->action(cmd::kViewStatusBar)->trigger();
  QVERIFY(frame_->statusBar()->isHidden());
  QTRY_VERIFY(!frame_->action(cmd::kViewStatusBar)->isChecked());
  frame_->action(cmd::kViewStatusBar)->trigger();
  QVERIFY(!frame_->statusBar()->isHidden());
}

// A window's help topic is a number of its own and not the window number: window 100, Category
// Information, opens topic 101. Without a window the contents are shown.
void MainFrameTest::helpShowsTheTopicOfTheActiveWindow_data() {
  QTest::addColumn<int>("window");  // 0: none open
  QTest::addColumn<int>("command");
  QTest::addColumn<bool>("byKey");
  QTest::addColumn<int>("topic");

  const int contents = vor::window::kHelpContentsTopic;
  QTest::newRow("no window: contents") << 0 << cmd::kHelpThisWindow << false << contents;
  QTest::newRow("category information")
      << vor::window::kCategoryInformation << cmd::kHelpThisWindow << false << 101;
  QTest::newRow("bank account information, F1")
      << vor::window::kBankAccountInformation << cmd::kHelpThisWindow << true << 106;
  QTest::newRow("window without a page of its own")
      << vor::window::kCheckRegister << cmd::kHelpThisWindow << false << contents;
  QTest::newRow("help contents from a window")
      << vor::window::kCategoryInformation << cmd::kHelpContents << false << contents;
  QTest::newRow("help contents, Shift+F1")
      << vor::window::kCategoryInformation << cmd::kHelpContents << true << contents;
}

void MainFrameTest::helpShowsTheTopicOfTheActiveWindow() {
  QFETCH(int, window);
  QFETCH(int, command);
  QFETCH(bool, byKey);
  QFETCH(int, topic);

  TestView* view = window != 0 ? Open(window) : nullptr;
  if (byKey) {
    QVERIFY(view != nullptr);
    view->edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view->edit);
    // The key is sent to the text field, as it would be for a user who is typing. Only Shift
    // separates the contents from the help for this window.
    QTest::keyClick(view->edit, Qt::Key_F1,
                    command == cmd::kHelpContents ? Qt::ShiftModifier : Qt::NoModifier);
  } else {
    QVERIFY(frame_->RunCommand(command));
  }
  auto* help = frame_->findChild<vor::HelpWindow*>(QStringLiteral("helpWindow"));
  QVERIFY(help != nullptr);
  QVERIFY(help->isVisible());
  QCOMPARE(help->currentTopic(), topic);
  // A topic number alone could point at an empty page, so the shown text is checked too.
  QVERIFY(!help->browser()->toPlainText().isEmpty());

  // Asking again reuses the one help window.
  QVERIFY(frame_->RunCommand(cmd::kHelpContents));
  // The help window is searched for among the frame's children, so a second one opened by the
  // repeated command would be counted here.
  QCOMPARE(frame_->findChildren<vor::HelpWindow*>().size(), 1);
}

void MainFrameTest::aboutBoxShowsTheVersionCentredOverTheFrame() {
  QString caption;
  QString text;
  QString okName;
  // The starting offset is far outside the tolerance, so the test fails if the box did not open
  // and the action did not run.
  QPoint offset(1000, 1000);
  // The action is queued before the command, because RunCommand does not return until the box is
  // closed. Everything to be checked is copied out while the box is open.
  WhenModal([&](QWidget* about) {
    caption = about->windowTitle();
    if (auto* version = about->findChild<QLabel*>(QStringLiteral("versionText"))) {
      text = version->text();
    }
    // Both centres are taken from the frame geometry, which includes the title bar and borders.
    offset = about->frameGeometry().center() - frame_->frameGeometry().center();
    auto* ok = about->findChild<QAbstractButton*>(QStringLiteral("c1"));
    if (ok != nullptr) {
      okName = ok->accessibleName();
      ok->click();
    }
  });
  QVERIFY(frame_->RunCommand(cmd::kAbout));
  QCOMPARE(caption, QStringLiteral("About The Orvana"));
  QCOMPARE(text, QStringLiteral("The Orvana Version 3.10"));
  QCOMPARE(okName, QStringLiteral("OK"));
  // The distance is the sum of both axes, and up to two pixels are allowed because halving an odd
  // width or height rounds.
  QVERIFY2(offset.manhattanLength() <= 2,
           qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The rows follow the order of the questions: the window first, then the backup question if files
// changed. A refusal by the window ends the matter, so its row has no answer to give although the
// files are changed.
void MainFrameTest::closingAsksTheWindowsThenClosesTheFiles_data() {
  QTest::addColumn<bool>("windowAgrees");
  QTest::addColumn<bool>("modified");
  QTest::addColumn<int>("answer");  // to the backup question; 0 when none is asked
  QTest::addColumn<bool>("byExit");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("backupTaken");

  QTest::newRow("a window keeps its changes") << false << true << 0 << false << false << false;
  QTest::newRow("nothing changed: no backup question")
      << true << false << 0 << false << true << false;
  QTest::newRow("changed, backup declined")
      << true << true << int(vor::kAnswerNo) << false << true << false;
  QTest::newRow("changed, backup taken, by Exit")
      << true << true << int(vor::kAnswerYes) << true << true << true;
}

void MainFrameTest::closingAsksTheWindowsThenClosesTheFiles() {
  QFETCH(bool, windowAgrees);
  QFETCH(bool, modified);
  QFETCH(int, answer);
  QFETCH(bool, byExit);
  QFETCH(bool, closed);
  QFETCH(bool, backupTaken);

  TestView* view = Open(vor::window::kCategoryInformation);
  QVERIFY(view != nullptr);
  QPointer<TestView> watched(view);
  view->allowClose = windowAgrees;
  if (modified) document_->SetModifiedFlag();
  // The answer is queued in the script only when a question is expected.
  if (answer != 0) presenter_->Answer(answer);
  // The help window is opened on purpose so that the test can see it go with the frame.
  QVERIFY(frame_->RunCommand(cmd::kHelpContents));
  QPointer<QWidget> help = frame_->findChild<vor::HelpWindow*>(QStringLiteral("helpWindow"));

  if (byExit) {
    QVERIFY(frame_->RunCommand(cmd::kExit));
  } else {
    frame_->close();
  }
  QCOMPARE(frame_->isVisible(), !closed);
  QCOMPARE(document_->filesOpen(), !closed);
  if (!closed) {
    // After a refusal the window was asked once, no box was shown and nothing was closed, so the
    // user can carry on.
    QCOMPARE(view->closeQuestions, 1);
    QCOMPARE(presenter_->Requests().size(), std::size_t(0));
    QCOMPARE(frame_->mdiArea()->subWindowList().size(), 1);
    return;
  }
  // Each window was asked once, and the windows went before the files; help goes too.
  QVERIFY(watched.isNull());
  // The help window still exists as a child of the frame but must no longer be visible.
  QVERIFY(help && !help->isVisible());
  const std::vector<int> shown = presenter_->TextNumbers();
  // The first box shown must be the backup question exactly when files were changed; with no
  // changes it must not come first.
  QCOMPARE(!shown.empty() && shown.front() == 9181, modified);
  for (const QString& name : kBackupFiles) {
    // The files appear only in the row answered with Yes. In the row that declines, the frame
    // closes without writing any.
    QCOMPARE(QFile::exists(QStringLiteral("backup/") + name), backupTaken);
  }
}

void MainFrameTest::controlsHaveAccessibleNames() {
  // A window has to be open for the child frame and the Window menu checked below to be there.
  Open(vor::window::kCategoryInformation);
  // Names are gathered instead of failing at the first one, so a single run lists every control
  // that lacks a name.
  QStringList unnamed;
  auto* toolBar = frame_->findChild<QToolBar*>(QStringLiteral("toolBar"));
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator()) continue;
    if (toolBar->widgetForAction(action)->accessibleName().isEmpty()) {
      unnamed << action->objectName();
    }
  }
  for (const char* name :
       {"messagePane", "userPane", "backupPane", "mdiArea", "toolBar", "statusBar", "fileMenu",
        "backupMenu", "restoreMenu", "viewMenu", "windowMenu", "helpMenu", "childFrame100"}) {
    auto* widget = frame_->findChild<QWidget*>(QString::fromLatin1(name));
    // A control that cannot be found counts as unnamed, so renaming an object cannot quietly drop
    // it from the test.
    if (widget == nullptr || widget->accessibleName().isEmpty()) unnamed << name;
  }
  QCOMPARE(unnamed, QStringList());
  // The accessible name of a child frame follows the window title, so a screen reader can tell
  // several open windows apart.
  QCOMPARE(frame_->findChild<QWidget*>(QStringLiteral("childFrame100"))->accessibleName(),
           QStringLiteral("Test Window 100"));
}

// The macro supplies main with a QApplication and runs the slots in the order of their
// declaration. The moc file is included after it because the class is declared in this source
// file.
QTEST_MAIN(MainFrameTest)
#include "main_frame_gui_test.moc"
