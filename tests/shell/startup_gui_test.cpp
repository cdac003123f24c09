// Start-up and exit of the program against a real store: the create questions, the sign-on, the
// roll reminder, the first window, and the backup question at exit.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/application.h"
#include "shell/clock.h"
#include "shell/document.h"
#include "shell/main_frame.h"
#include "shell/record_text.h"
#include "shell/settings.h"
#include "shell/sign_on.h"
#include "shell/view.h"
#include "store/voriobt.h"

namespace {

using vortest::ModalScript;

// The data files in the order start-up opens them.
const QStringList kOpenOrder = {"BNK0300.DAT", "CAT0300.DAT", "FRM0300.DAT", "INV0300.DAT",
                                "HST0300.DAT", "RPT0300.DAT", "SEC0300.DAT", "VEN0300.DAT"};
// The eight data files under their backup extension. The order does not matter, since the exit
// test looks for each one separately.
const QStringList kBackupFiles = {"CAT0300.BAK", "VEN0300.BAK", "BNK0300.BAK", "INV0300.BAK",
                                  "HST0300.BAK", "FRM0300.BAK", "SEC0300.BAK", "RPT0300.BAK"};

// Test data for one user of the security file, written by MakeFiles. It differs from a plain name
// and password in that it also decides whether the roll reminder asks or only warns.
struct User {
  const char* name;
  const char* password;
  // Position in the list of first windows: 0 is category information and 3 the check register;
  // InitialWindowTemplate_data gives the whole mapping.
  int initialWindow;
  bool userSecurity;  // may access and update user security (and so roll the totals)
};

// A stand-in for the check register: the start-up only needs a window of that kind to exist.
class RegisterStandIn : public CVorView {
 public:
  // The number handed to CVorView is what templateNumber later returns, and so how a test
  // recognizes this window as the active one.
  explicit RegisterStandIn(CVorDoc& document) : CVorView(document, vor::window::kCheckRegister) {}
};

// Information leaves the switch and shares the final return, which also catches a value outside
// the enumeration. There is no default label, so a compiler can warn when a new icon is not
// handled.
QString IconName(vor::MessageIcon icon) {
  switch (icon) {
    case vor::MessageIcon::Question:
      return QStringLiteral("question");
    case vor::MessageIcon::Exclamation:
      return QStringLiteral("warning");
    case vor::MessageIcon::Stop:
      return QStringLiteral("stop");
    case vor::MessageIcon::Information:
      break;
  }
  return QStringLiteral("information");
}

// Built like IconName, with a lone OK button as the fallback.
QString ButtonsName(vor::MessageButtons buttons) {
  switch (buttons) {
    case vor::MessageButtons::OkCancel:
      return QStringLiteral("OK/Cancel");
    case vor::MessageButtons::YesNo:
      return QStringLiteral("Yes/No");
    case vor::MessageButtons::YesNoCancel:
      return QStringLiteral("Yes/No/Cancel");
    case vor::MessageButtons::Ok:
      break;
  }
  return QStringLiteral("OK");
}

// "warning 9468+9470 OK": the icon, the text numbers and the buttons of each box shown.
QStringList Boxes(const ScriptedPresenter& presenter) {
  // A question with texts 9468 and 9469 and the buttons Yes and No becomes "question 9468+9469
  // Yes/No". A box with a single text shows 0 as its second number, as in "warning 9470+0 OK".
  QStringList boxes;
  for (const vor::MessageRequest& box : presenter.Requests()) {
    boxes << QStringLiteral("%1 %2+%3 %4")
                 .arg(IconName(box.icon))
                 .arg(box.textNumber)
                 .arg(box.secondTextNumber)
                 .arg(ButtonsName(box.buttons));
  }
  return boxes;
}

// The name must already be in the list. It is chosen before the password is typed, because a
// change of name empties the password field.
void SignOnAs(QDialog& dialog, const QString& name, const QString& password) {
  auto* names = dialog.findChild<QComboBox*>(QStringLiteral("c%1").arg(vor::sign_on::kNameList));
  auto* field =
      dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(vor::sign_on::kPasswordField));
  QVERIFY(names && field);
  names->setCurrentIndex(names->findText(name));
  QTest::keyClicks(field, password);
  dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(vor::sign_on::kOkButton))->click();
}

void CancelSignOn(QDialog& dialog) {
  dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(vor::sign_on::kCancelButton))->click();
}

}  // namespace

// Each test builds its surroundings in a fixed order: MakeDirectory, then MakeFiles or
// KeepOnlyTheSecurityFile where data files should exist, then Start. Answers for boxes and scripts
// for dialogs have to be in place before Start, which does not return until start-up has passed
// them.
class StartupTest : public QObject {
  Q_OBJECT

 private:
  // Writes VOR0300.INI (data files in "data", backups in "backup", then extraLines) and makes the
  // directory current.
  void MakeDirectory(const QString& extraLines = QString()) {
    QVERIFY(directory_->isValid());
    QVERIFY(QDir(directory_->path()).mkpath(QStringLiteral("data")));
    QVERIFY(QDir(directory_->path()).mkpath(QStringLiteral("backup")));
    QFile ini(directory_->filePath(QStringLiteral("VOR0300.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The extra lines follow the section's own entries and so belong to the same section. Closing
    // the file below flushes it before anything reads the settings.
    ini.write(("[Orvana]\nFileDir=data\nBackupDir=backup\n" + extraLines).toUtf8());
    ini.close();
    // The settings name relative directories, and KeepOnlyTheSecurityFile removes files by
    // relative path, so both depend on this being the current directory.
    QVERIFY(QDir::setCurrent(directory_->path()));
  }

  // Creates the eight files beforehand with users in the security file, so that start-up shows no
  // create question; forgets the boxes this took.
  void MakeFiles(const std::vector<User>& users) {
    // A document of its own opens the files and creates the missing ones, the presenter answering
    // each create question with its first button. It needs MakeDirectory to have run.
    CVorDoc files;
    QVERIFY(files.OpenAllFiles());
    for (const User& u : users) {
      SecurityRecord user{};
      ToRecordText(QString::fromLatin1(u.name), user.name);
      ToRecordText(QString::fromLatin1(u.password), user.password);
      user.canAccess[vor::right::kCheckRegister] = 1;
      // One flag sets both access and update, so a user either has user security completely or not
      // at all.
      user.canAccess[vor::right::kUserSecurity] = u.userSecurity ? 1 : 0;
      user.canUpdate[vor::right::kUserSecurity] = u.userSecurity ? 1 : 0;
      user.initialWindow = static_cast<int16_t>(u.initialWindow);
      user.changeCount = 1;
      QCOMPARE(WRITESEC(&user), int16_t{0});
    }
    // Closed before returning, so that the application opens the files itself. The boxes are
    // forgotten afterwards, which lets a test compare the presenter's record with start-up alone.
    files.CloseAllFiles(nullptr);
    presenter_->Clear();
  }

  // An existing data set that lost files: every file but the security file is gone. A directory
  // without any data file gets the first-start dialog instead (first_start_gui_test).
  void KeepOnlyTheSecurityFile() {
    // All eight files are created and seven removed again; the one that remains is what makes the
    // directory count as an existing data set.
    MakeFiles({});
    for (const QString& file : kOpenOrder) {
      if (file != QLatin1String("SEC0300.DAT")) QVERIFY(QFile::remove("data/" + file));
    }
  }

  // The catalog the tests start with: the register stand-in and a roll dialog that only counts.
  WindowCatalog Catalog() {
    // The functions capture this test object and count in its members, so a test can tell how
    // often a window was made or a roll was run without either doing any real work.
    WindowCatalog catalog;
    catalog.views[vor::window::kCheckRegister] = [this](CVorDoc& document) -> CVorView* {
      ++registersMade_;
      return new RegisterStandIn(document);
    };
    catalog.dialogs[vor::window::kRollTotals] = [this](CVorDoc&, QWidget*) {
      ++rollsRun_;
      // Keeps the number of registers at the moment of the roll; 0 proves that the roll came
      // before the first window.
      registersWhenRolled_ = registersMade_;
    };
    return catalog;
  }

  // Returns whether start-up went through. The application is kept even when it did not, so a test
  // can still question it. A second call replaces the first application, and the about box stays
  // off unless a test asks for it.
  bool Start(bool showAbout = false) {
    VorApplication::Options options;
    options.showAbout = showAbout;
    application_ = std::make_unique<VorApplication>(Catalog(), options);
    return application_->Start();
  }

  // Null before Start and after a start-up that was cancelled; openWindows then counts 0 instead
  // of failing.
  CMainFrame* frame() const { return application_ ? application_->mainFrame() : nullptr; }
  int openWindows() const {
    return frame() ? static_cast<int>(frame()->mdiArea()->subWindowList().size()) : 0;
  }
  bool FileExists(const QString& relative) const {
    return QFile::exists(directory_->filePath(relative));
  }

  std::unique_ptr<QTemporaryDir> directory_;
  QString previousDirectory_;
  std::unique_ptr<ScriptedPresenter> presenter_;
  // With LastRoll=1, which means February, no roll is due on this date, so tests that are not
  // about rolling see no reminder.
  vor::FixedClock clock_{QDate(1995, 2, 10)};
  std::unique_ptr<VorApplication> application_;
  int registersMade_ = 0;
  int rollsRun_ = 0;
  // -1 means no roll has run, which keeps that case apart from a roll that ran before any register
  // was made.
  int registersWhenRolled_ = -1;

 private slots:
  // One test object serves all tests and rows, so the counters and the date have to be set back
  // here; a test may have moved the clock or opened windows.
  void init() {
    previousDirectory_ = QDir::currentPath();
    directory_ = std::make_unique<QTemporaryDir>();
    presenter_ = std::make_unique<ScriptedPresenter>();
    clock_.Set(QDate(1995, 2, 10));
    vor::SetClock(&clock_);
    registersMade_ = 0;
    rollsRun_ = 0;
    registersWhenRolled_ = -1;
  }

  void cleanup() {
    if (frame() && frame()->isVisible()) {
      // Without a pending change, closing the frame raises no backup question. The frame is absent
      // or already hidden in tests that cancelled start-up or closed it themselves.
      application_->document().SetModifiedFlag(false);
      frame()->close();
    }
    // The application goes while the presenter and the fixed clock are still in place. The old
    // current directory is restored before the temporary one is deleted, since some systems refuse
    // to remove a directory that is in use.
    application_.reset();
    presenter_.reset();
    vor::SetClock(nullptr);
    QDir::setCurrent(previousDirectory_);
    directory_.reset();
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // The last roll counts months from 0, the current month from 1. May is stored as 4: in month 5
  // the two agree and nothing is due, in month 6 a roll is. After a roll in December, 11, January
  // is due but February is not.
  void RollIsDue_data() {
    QTest::addColumn<int>("lastRoll");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("due");
    QTest::newRow("rolled in December, now January") << 11 << 1 << true;
    QTest::newRow("rolled in December, now February") << 11 << 2 << false;
    QTest::newRow("rolled in January, now January") << 0 << 1 << false;
    QTest::newRow("rolled in January, now February") << 0 << 2 << true;
    QTest::newRow("rolled in January, now March") << 0 << 3 << true;
    QTest::newRow("rolled in May, still May") << 4 << 5 << false;
    QTest::newRow("rolled in May, now June") << 4 << 6 << true;
    QTest::newRow("rolled in November, still November") << 10 << 11 << false;
    QTest::newRow("rolled in November, now December") << 10 << 12 << true;
    QTest::newRow("rolled in December, now December") << 11 << 12 << false;
    QTest::newRow("rolled in June, now January") << 5 << 1 << true;
  }

  void RollIsDue() {
    QFETCH(int, lastRoll);
    QFETCH(int, month);
    QFETCH(bool, due);
    // The leading colons reach the free function; without them the name would mean this slot.
    QCOMPARE(::RollIsDue(lastRoll, month), due);
  }

  // Two patterns of boxes are expected. A user who may roll gets the question 9468+9469, followed
  // by the warning 9470 only after No. A user who may not roll gets the single warning 9468+9470
  // and is never told to roll now.
  void RollReminder_data() {
    QTest::addColumn<QString>("lastRollLine");  // the settings line, empty for none
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("mayRoll");  // canUpdate entry 4
    QTest::addColumn<int>("answer");    // to the first box; 0 leaves the first button
    QTest::addColumn<bool>("rollNow");
    QTest::addColumn<QStringList>("boxes");
    const QString ask = QStringLiteral("question 9468+9469 Yes/No");
    QTest::newRow("due, user may roll, Yes")
        << "LastRoll=11" << 1 << true << int(vor::kAnswerYes) << true << QStringList{ask};
    QTest::newRow("due, user may roll, No")
        << "LastRoll=11" << 1 << true << int(vor::kAnswerNo) << false
        << QStringList{ask, QStringLiteral("warning 9470+0 OK")};
    QTest::newRow("due, user may not roll") << "LastRoll=11" << 1 << false << 0 << false
                                            << QStringList{QStringLiteral("warning 9468+9470 OK")};
    QTest::newRow("rolled in December, February")
        << "LastRoll=11" << 2 << true << 0 << false << QStringList{};
    QTest::newRow("rolled in January, January")
        << "LastRoll=0" << 1 << true << 0 << false << QStringList{};
    QTest::newRow("rolled in January, March")
        << "LastRoll=0" << 3 << true << 0 << true << QStringList{ask};
    QTest::newRow("rolled in January, March, user may not roll")
        << "LastRoll=0" << 3 << false << 0 << false
        << QStringList{QStringLiteral("warning 9468+9470 OK")};
    // Without the settings line the result matches LastRoll=0, so in March, counted as 2 from 0, a
    // roll is due.
    QTest::newRow("never rolled counts as January")
        << "" << 3 << true << 0 << true << QStringList{ask};
  }

  void RollReminder() {
    QFETCH(QString, lastRollLine);
    QFETCH(int, month);
    QFETCH(bool, mayRoll);
    QFETCH(int, answer);
    QFETCH(bool, rollNow);
    QFETCH(QStringList, boxes);
    // The reminder is run on its own here: it needs the settings line, the clock and a signed-on
    // user, but no data files, so none are created.
    MakeDirectory(lastRollLine + QLatin1Char('\n'));
    clock_.Set(QDate(1995, month, 10));
    CVorDoc document;
    SecurityRecord user{};
    ToRecordText(QStringLiteral("ALICE"), user.name);
    user.canAccess[vor::right::kUserSecurity] = mayRoll ? 1 : 0;
    user.canUpdate[vor::right::kUserSecurity] = mayRoll ? 1 : 0;
    document.SetSignedOnUser(user);
    // With 0 nothing is queued and the box gets its first button, Yes; that is why the March rows
    // with answer 0 expect a roll.
    if (answer != 0) presenter_->Answer(answer);

    QCOMPARE(RunRollReminder(document, nullptr), rollNow);
    QCOMPARE(Boxes(*presenter_), boxes);
  }

  // Positions 0 to 6 map to template numbers. The rows at -1 and 7 lie just outside the list and
  // must give 0, which stands for no window.
  void InitialWindowTemplate_data() {
    QTest::addColumn<int>("initialWindow");
    QTest::addColumn<int>("templateNumber");
    QTest::newRow("nothing chosen") << -1 << 0;
    QTest::newRow("category information") << 0 << 100;
    QTest::newRow("company information") << 1 << 300;
    QTest::newRow("bank account information") << 2 << 600;
    QTest::newRow("check register") << 3 << 3000;
    QTest::newRow("user security") << 4 << 4000;
    QTest::newRow("enter a bill") << 5 << 1000;
    QTest::newRow("pay bills") << 6 << 2000;
    QTest::newRow("beyond the list") << 7 << 0;
  }

  void InitialWindowTemplate() {
    QFETCH(int, initialWindow);
    QFETCH(int, templateNumber);
    QCOMPARE(::InitialWindowTemplate(initialWindow), templateNumber);
  }

  void AnExistingDataSetAsksToCreateEachMissingFile() {
    MakeDirectory(QStringLiteral("Password=470263\nLastRoll=1\n"));
    KeepOnlyTheSecurityFile();
    // Set up only to prove that it is not needed: if the first-start dialog did open, the script
    // would reject it and Ran would be true.
    ModalScript firstStart([](QDialog& dialog) { dialog.reject(); }, 1000);
    QVERIFY(Start());
    QVERIFY(!firstStart.Ran());

    QStringList missing = kOpenOrder;
    missing.removeAll(QStringLiteral("SEC0300.DAT"));
    QStringList asked;
    // Every box must be a create question, and the file names are gathered in the order asked.
    // Comparing them with the list less the security file checks both that no file is skipped and
    // that the opening order holds.
    for (const vor::MessageRequest& box : presenter_->Requests()) {
      QCOMPARE(box.caption, QStringLiteral("File Message"));
      QCOMPARE(box.buttons, vor::MessageButtons::OkCancel);
      for (const QString& file : kOpenOrder) {
        if (box.text.contains(file)) asked << file;
      }
    }
    QCOMPARE(asked, missing);
    for (const QString& file : kOpenOrder) QVERIFY2(FileExists("data/" + file), qPrintable(file));
    QVERIFY(frame());
    QVERIFY(frame()->isVisible());
    QVERIFY(frame()->isMaximized());
    // Kind 2 is the super user, signed on through the Password setting, so no sign-on dialog
    // interrupts this start.
    QCOMPARE(application_->document().SignedOnKind(), 2);
  }

  void CancellingACreateQuestionEndsStartUpQuietly() {
    MakeDirectory(QStringLiteral("Password=470263\nLastRoll=1\n"));
    KeepOnlyTheSecurityFile();
    // Only the first question gets Cancel. Start-up must stop there, so one box is recorded, the
    // first file is not created and no frame exists.
    presenter_->Answer(vor::kAnswerCancel);
    QVERIFY(!Start());
    QVERIFY(!application_->quitAtFirstStart());
    QCOMPARE(presenter_->Requests().size(), std::size_t{1});
    QVERIFY(presenter_->Requests().front().text.contains(kOpenOrder.front()));
    QVERIFY(!frame());
    QVERIFY(!FileExists("data/BNK0300.DAT"));
    QCOMPARE(vortest::VisibleTopLevelWindows(), QStringList{});

    // The store was stopped, so the next start-up begins afresh.
    presenter_->Clear();
    // No Cancel is waiting any more, so the questions get their first button. Seven are expected:
    // eight files less the security file that was kept.
    QVERIFY(Start());
    QCOMPARE(presenter_->Requests().size(), std::size_t{7});
  }

  void SignOnAtStartUpOpensTheUsersInitialWindow() {
    MakeDirectory(QStringLiteral("LastRoll=1\n"));
    // The two users have different first windows, 3 and 0, so opening the check register shows
    // that the choice follows the user who signed on.
    MakeFiles({{"ALICE", "SECRET", 3, false}, {"BOB", "", 0, false}});
    ModalScript script([](QDialog& dialog) { SignOnAs(dialog, "ALICE", "secret"); });
    QVERIFY(Start());
    QVERIFY(script.Ran());
    QCOMPARE(script.DialogTitle(), QStringLiteral("Welcome to The Orvana"));

    QString name;
    QCOMPARE(application_->document().SignedOnKind(&name), 1);
    QCOMPARE(name, QStringLiteral("ALICE"));
    QCOMPARE(registersMade_, 1);
    QCOMPARE(openWindows(), 1);
    QVERIFY(frame()->activeView());
    QCOMPARE(frame()->activeView()->templateNumber(), vor::window::kCheckRegister);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  void CancelAtSignOnLeavesNobodySignedOnAndNoWindow() {
    // A roll is due, but with nobody signed on nothing reminds of it.
    clock_.Set(QDate(1995, 1, 10));
    MakeDirectory(QStringLiteral("LastRoll=11\n"));
    MakeFiles({{"ALICE", "SECRET", 3, true}});
    ModalScript script(CancelSignOn);
    QVERIFY(Start());
    QVERIFY(script.Ran());
    QCOMPARE(application_->document().SignedOnKind(), 0);
    QCOMPARE(openWindows(), 0);
    QCOMPARE(rollsRun_, 0);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  // The same three cases as in RollReminder_data, now through a whole start-up, with the number of
  // rolls actually run.
  void RollReminderAtStartUp_data() {
    QTest::addColumn<bool>("mayRoll");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("rolls");
    QTest::addColumn<QStringList>("boxes");
    const QString ask = QStringLiteral("question 9468+9469 Yes/No");
    QTest::newRow("Yes rolls before the first window")
        << true << int(vor::kAnswerYes) << 1 << QStringList{ask};
    QTest::newRow("No warns instead") << true << int(vor::kAnswerNo) << 0
                                      << QStringList{ask, QStringLiteral("warning 9470+0 OK")};
    QTest::newRow("a user without the right is only warned")
        << false << 0 << 0 << QStringList{QStringLiteral("warning 9468+9470 OK")};
  }

  void RollReminderAtStartUp() {
    QFETCH(bool, mayRoll);
    QFETCH(int, answer);
    QFETCH(int, rolls);
    QFETCH(QStringList, boxes);
    clock_.Set(QDate(1995, 1, 10));
    MakeDirectory(QStringLiteral("LastRoll=11\n"));
    MakeFiles({{"ALICE", "", 3, mayRoll}});
    if (answer != 0) presenter_->Answer(answer);
    ModalScript script([](QDialog& dialog) { SignOnAs(dialog, "ALICE", ""); });
    QVERIFY(Start());
    QVERIFY(script.Ran());
    QCOMPARE(Boxes(*presenter_), boxes);
    QCOMPARE(rollsRun_, rolls);
    // Checked only when a roll ran, since the member otherwise holds -1. The check register opens
    // in all three cases, whatever the answer was.
    if (rolls > 0) QCOMPARE(registersWhenRolled_, 0);
    QCOMPARE(registersMade_, 1);
  }

  void ALaterSignOnReplacesTheUserOnly() {
    clock_.Set(QDate(1995, 1, 10));
    MakeDirectory(QStringLiteral("LastRoll=11\n"));
    MakeFiles({{"ALICE", "", 3, true}, {"BOB", "", 3, true}});
    // A roll is due at this start, and No keeps it due, so the second sign-on has something it
    // could wrongly remind of.
    presenter_->Answer(vor::kAnswerNo);
    ModalScript first([](QDialog& dialog) { SignOnAs(dialog, "ALICE", ""); });
    QVERIFY(Start());
    QVERIFY(first.Ran());
    QCOMPARE(registersMade_, 1);
    // With no window left, a first window opened by the second sign-on would show up as a second
    // register.
    frame()->mdiArea()->closeAllSubWindows();
    presenter_->Clear();

    // The signal runs the sign-on before emit returns, so the script for its dialog has to be
    // waiting already.
    ModalScript second([](QDialog& dialog) { SignOnAs(dialog, "BOB", ""); });
    emit frame()->signOnRequested();
    QVERIFY(second.Ran());
    QString name;
    application_->document().SignedOnKind(&name);
    QCOMPARE(name, QStringLiteral("BOB"));
    QCOMPARE(registersMade_, 1);
    QCOMPARE(rollsRun_, 0);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  // A missing setting counts as on; only ShowAbout=0 suppresses the box.
  void AboutBoxShowsOnceUnlessTheSettingSkipsIt_data() {
    QTest::addColumn<QString>("settingLine");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no setting") << "" << true;
    QTest::newRow("ShowAbout=1") << "ShowAbout=1" << true;
    QTest::newRow("ShowAbout=0") << "ShowAbout=0" << false;
  }

  void AboutBoxShowsOnceUnlessTheSettingSkipsIt() {
    QFETCH(QString, settingLine);
    QFETCH(bool, shown);
    MakeDirectory(QStringLiteral("Password=470263\nLastRoll=1\n") + settingLine + "\n");
    MakeFiles({});
    // Opening the files comes first; on a loaded machine that alone can take seconds, and a script
    // that gave up too early would leave the box waiting for ever.
    ModalScript about([](QDialog& dialog) { dialog.accept(); }, 30000);
    // Both the option passed here and the setting must allow the box. The Password setting signs
    // on the super user without a dialog, so the script can meet no dialog but the about box.
    QVERIFY(Start(true));
    QCOMPARE(about.Ran(), shown);
    if (shown) QCOMPARE(about.DialogTitle(), QStringLiteral("About The Orvana"));
  }

  void ExitOffersABackupOnlyAfterAChange_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("backedUp");
    QTest::newRow("nothing changed") << false << 0 << false << false;
    QTest::newRow("changed, Yes") << true << int(vor::kAnswerYes) << true << true;
    QTest::newRow("changed, No") << true << int(vor::kAnswerNo) << true << false;
  }

  void ExitOffersABackupOnlyAfterAChange() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, backedUp);
    MakeDirectory(QStringLiteral("Password=470263\nLastRoll=1\n"));
    MakeFiles({});
    QVERIFY(Start());
    // Boxes from start-up are dropped, so the first one recorded below belongs to the exit.
    presenter_->Clear();
    if (modified) application_->document().SetModifiedFlag();
    if (answer != 0) presenter_->Answer(answer);

    // The close has to succeed in each row: No declines the backup, not the exit.
    QVERIFY(frame()->close());
    const std::vector<int> shown = presenter_->TextNumbers();
    QCOMPARE(!shown.empty() && shown.front() == vor::text::kBackupBeforeExit, asked);
    for (const QString& file : kBackupFiles) {
      // Each backup file must exist exactly when a backup was made, so a partial backup fails too.
      QVERIFY2(FileExists("backup/" + file) == backedUp, qPrintable(file));
    }
    // The application object is still alive after the close, so its document can be asked whether
    // the exit closed the files.
    QVERIFY(!application_->document().filesOpen());
  }
};

// Supplies main with a QApplication, which the windows need, and runs the slots; the moc file
// belongs to the Q_OBJECT class defined above.
QTEST_MAIN(StartupTest)
#include "startup_gui_test.moc"
