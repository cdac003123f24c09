// The first start on a directory without data files: the three choices of the first-start dialog,
// the new data set's administrator choosing a password at the first sign-on, and the store's
// create question that still serves a data set that lost one file.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>

#include "demo_data.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/application.h"
#include "shell/document.h"
#include "shell/first_start.h"
#include "shell/record_text.h"
#include "shell/sign_on.h"
#include "store/voriobt.h"

namespace {

using vortest::ModalScript;

// Both the new-data-set test and the demonstration test look for these eight names after Start(),
// so a writer that leaves out one of them fails there with that file's name.
const QStringList kDataFiles = {"BNK0300.DAT", "CAT0300.DAT", "FRM0300.DAT", "INV0300.DAT",
                                "HST0300.DAT", "RPT0300.DAT", "SEC0300.DAT", "VEN0300.DAT"};
constexpr int kStandardReports = 6;

// The writers vormain hands the start-up: the data-set maker of tools/.
DataSetWriters ToolWriters() {
  // Adapts a writer taking a std::string path and returning a result code to the QString-and-bool
  // form of DataSetWriters. The parameter is a plain function pointer, so what is passed in must
  // be a function or a lambda without captures.
  const auto wrap = [](int (*write)(const std::string&, std::string*)) {
    // The pointer is captured by value because the returned lambda outlives this call to wrap. The
    // message is assigned on success as well as on failure, so the caller must pass a valid
    // pointer.
    return [write](const QString& directory, QString* message) {
      std::string text;
      // encodeName() gives the path in the encoding the file system uses, which keeps a temporary
      // directory with non-ASCII letters in its name reachable.
      const int result = write(QFile::encodeName(directory).toStdString(), &text);
      *message = QString::fromStdString(text);
      // The single code kDemoWritten counts as success; any other result becomes false, and the
      // text then serves as the reason.
      return result == vor::demo::kDemoWritten;
    };
  };
  DataSetWriters writers;
  writers.newDataSet = wrap(&vor::demo::WriteNewDataSet);
  // WriteDemoData takes one argument more than wrap's pointer type allows. This lambda fixes it to
  // false and, having no captures, still converts to a function pointer.
  writers.demoDataSet = wrap([](const std::string& directory, std::string* message) {
    return vor::demo::WriteDemoData(directory, false, message);
  });
  return writers;
}

// Finds a dialog's control by the object name "c" plus its number, so id 12 looks for "c12". The
// result is null when no child has that name or when it is not a T, which is why callers check it
// before use.
template <typename T>
T* Control(QDialog& dialog, int id) {
  return dialog.findChild<T*>(QStringLiteral("c%1").arg(id));
}

// The button number is copied into the action because the dialog appears long after this call
// returns. A failed check returns from the lambda alone, leaving the dialog unanswered, while the
// test is still marked as failed.
ModalScript::Action Choose(int button) {
  return [button](QDialog& dialog) {
    // The dialog's name is checked before anything is clicked, so a different dialog coming up
    // first is reported as such and not as a missing button.
    QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(vor::first_start::kDialog));
    auto* choice = Control<QPushButton>(dialog, button);
    QVERIFY(choice && choice->isEnabled());
    choice->click();
  };
}

// Picks the name from the list, types the password and presses OK. An empty password types
// nothing, which is how a user without one signs on.
ModalScript::Action SignOnAs(const QString& name, const QString& password) {
  return [name, password](QDialog& dialog) {
    QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(vor::window::kSignOn));
    auto* names = Control<QComboBox>(dialog, vor::sign_on::kNameList);
    auto* field = Control<QLineEdit>(dialog, vor::sign_on::kPasswordField);
    QVERIFY(names && field);
    // findText() gives -1 for a name that is not in the list, and setCurrentIndex(-1) would
    // silently clear the choice. Checking first makes a missing user the reported failure.
    QVERIFY(names->findText(name) >= 0);
    names->setCurrentIndex(names->findText(name));
    QTest::keyClicks(field, password);
    // The click is synchronous. When the user has to choose a new password, that dialog runs
    // inside this call, and the action continues after it has been closed.
    Control<QPushButton>(dialog, vor::sign_on::kOkButton)->click();
  };
}

// Types the two fields of the new-password dialog and presses OK.
void TypeNewPassword(QDialog& dialog, const QString& first, const QString& second) {
  // May be called twice on the same dialog, as the refusal test does. Both fields are therefore
  // emptied first; otherwise the second entry would be added to the refused one.
  auto* one = Control<QLineEdit>(dialog, vor::sign_on::kNewPasswordField);
  auto* two = Control<QLineEdit>(dialog, vor::sign_on::kVerifyPasswordField);
  QVERIFY(one && two);
  one->clear();
  two->clear();
  // Typed where the keyboard can; a character no key gives arrives as if pasted.
  const auto enter = [](QLineEdit* field, const QString& text) {
    // One character at or above 0x80 sends the whole text through insert(). "Secret1" is typed key
    // by key, while "EURO" followed by U+20AC goes in at once. An empty text counts as ASCII and
    // types nothing.
    bool ascii = true;
    for (const QChar character : text) ascii = ascii && character.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(field, text);
    } else {
      field->insert(text);
    }
  };
  enter(one, first);
  enter(two, second);
  // By the time this returns, the dialog has either accepted the entry or shown its refusal, so a
  // caller can check the outcome on the next line.
  Control<QPushButton>(dialog, vor::sign_on::kOkButton)->click();
}

// Every file and folder under root with its bytes ("dir/" for a folder).
QMap<QString, QByteArray> Snapshot(const QString& root) {
  // QMap sorts by name, so two snapshots compare equal whatever order the directory iterator
  // delivers. A file that cannot be opened is entered as "?" and thus differs from an empty one.
  QMap<QString, QByteArray> entries;
  // Hidden and system entries are included so that a leftover dot file would show up as a change
  // too.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    // Names are relative to root, which gives short keys such as "notes.txt" or "data/".
    const QString name = QDir(root).relativeFilePath(it.filePath());
    if (it.fileInfo().isDir()) {
      // The trailing slash keeps a folder apart from an empty file of the same name, since both
      // have no bytes.
      entries.insert(name + QLatin1Char('/'), QByteArray());
    } else {
      QFile file(it.filePath());
      entries.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
  }
  return entries;
}

// Puts the name into the record as the key and lets READSEC fill in the rest. On a nonzero result
// the whole record is zeroed, so the key typed in here is not mistaken for a record that was read.
SecurityRecord ReadUser(const char* name) {
  SecurityRecord user{};
  ToRecordText(QString::fromLatin1(name), user.name);
  if (READSEC(&user, 0) != 0) std::memset(&user, 0, sizeof user);
  return user;
}

// Walks the report records from STARTRPT through NEXTRPT until a call returns nonzero. If STARTRPT
// already does so, the count is 0.
int CountReports() {
  ReportRecord report{};
  int count = 0;
  for (int16_t r = STARTRPT(&report, 0, 0); r == 0; r = NEXTRPT(&report, 0, 0)) ++count;
  return count;
}

}  // namespace

// Runs the real start-up in a temporary directory of its own for each test row. The ModalScript
// objects are created before Start(), because the dialogs they answer come up inside that call.
// Afterwards the tests look at the result from three sides: the document for who is signed on, the
// store's own calls and the files for what was written, and the presenter for the messages shown.
class FirstStartTest : public QObject {
  Q_OBJECT

 private:
  // The application is kept in a member so that a test can still question it after Start() has
  // returned false, and so that cleanup() can take it down. Tests of missing or failing writers
  // pass their own set in place of the tools' writers.
  bool Start(DataSetWriters writers = ToolWriters()) {
    VorApplication::Options options;
    options.showAbout = false;
    options.writers = std::move(writers);
    application_ = std::make_unique<VorApplication>(WindowCatalog{}, options);
    return application_->Start();
  }

  // The settings file of the "FileDir=data" layout (a data folder beside it, as --data-dir runs).
  void WriteSettingsWithDataFolder() {
    // QVERIFY returns from this helper alone, so after a failure the calling test runs on, though
    // it is already marked as failed.
    QVERIFY(QDir(directory_->path()).mkpath(QStringLiteral("data")));
    // LastRoll counts months from 0: in July, month() is 7 and 6 is written. The file is closed,
    // and so flushed, when ini goes out of scope at the end of the helper.
    QFile ini(directory_->filePath(QStringLiteral("VOR0300.INI")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Rolled this month, as a new data set's own settings say, so that no roll reminder shows.
    ini.write(QStringLiteral("[Orvana]\nFileDir=data\nBackupDir=data\nLastRoll=%1\n")
                  .arg(QDate::currentDate().month() - 1)
                  .toLatin1());
  }

  // An empty fileDir gives the name directly in the temporary directory; "data" with "SEC0300.DAT"
  // gives "data/SEC0300.DAT" below it.
  QString DataPath(const QString& fileDir, const QString& name) const {
    return directory_->filePath(fileDir.isEmpty() ? name : fileDir + QLatin1Char('/') + name);
  }

  // Owns the directory on disk: resetting it deletes the folder with its contents.
  std::unique_ptr<QTemporaryDir> directory_;
  // The working directory before the test, which cleanup() needs to leave the temporary one before
  // deleting it.
  QString previousDirectory_;
  // Records the messages that would otherwise open as boxes. It is declared before application_,
  // so even without cleanup() the application would be destroyed first.
  std::unique_ptr<ScriptedPresenter> presenter_;
  std::unique_ptr<VorApplication> application_;

 private slots:
  // Runs before each test row. The temporary directory becomes the current one, which the tests
  // rely on when they use bare names such as "VEN0300.DAT". The presenter has to be in place
  // before Start() can show a message.
  void init() {
    previousDirectory_ = QDir::currentPath();
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
    presenter_ = std::make_unique<ScriptedPresenter>();
  }

  void cleanup() {
    // Both checks are needed: the NoDataFiles tests create no application, and after Quit or a
    // failed writer there is an application without a main frame.
    if (application_ && application_->mainFrame()) {
      // The flag is cleared before closing so that the frame goes down with nothing marked as
      // unsaved.
      application_->document().SetModifiedFlag(false);
      application_->mainFrame()->close();
    }
    // The order matters: the application goes while its presenter still exists, and the current
    // directory is changed back before the folder is removed, because Windows does not delete a
    // directory that is a process's current one.
    application_.reset();
    presenter_.reset();
    QDir::setCurrent(previousDirectory_);
    directory_.reset();
    // Checked last, since a failing QVERIFY returns at once and would skip any step after it.
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // The row that types "x" shows that the text entered at the first sign-on makes no difference: a
  // marked administrator is led to the new-password dialog either way.
  void ANewDataSetSignsTheAdministratorOnWithANewPassword_data() {
    QTest::addColumn<QString>("fileDir");  // where the data files go; empty: the directory itself
    QTest::addColumn<QString>("typedAtSignOn");
    QTest::newRow("no settings file, nothing typed") << QString() << QString();
    QTest::newRow("no settings file, something typed") << QString() << QStringLiteral("x");
    QTest::newRow("settings naming a data folder") << QStringLiteral("data") << QString();
  }

  // Follows the whole chain: New in the first-start dialog, sign-on as ADMIN, then the new
  // password inside that sign-on. The three scripts must all have run by the time Start() returns.
  void ANewDataSetSignsTheAdministratorOnWithANewPassword() {
    QFETCH(QString, fileDir);
    QFETCH(QString, typedAtSignOn);
    // Written before Start() so that the new data files are directed into the data folder.
    if (!fileDir.isEmpty()) WriteSettingsWithDataFolder();

    ModalScript choose(Choose(vor::first_start::kNewDataSetButton));
    ModalScript signOn(SignOnAs(QStringLiteral("ADMIN"), typedAtSignOn));
    ModalScript change([](QDialog& dialog) {
      QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(vor::sign_on::kNewPasswordDialog));
      // The two entries differ in case and are still accepted as equal, so the comparison of the
      // dialog's fields ignores case.
      TypeNewPassword(dialog, QStringLiteral("Secret1"), QStringLiteral("SECRET1"));
    });
    QVERIFY(Start());
    QVERIFY(choose.Ran());
    QVERIFY(signOn.Ran());
    QVERIFY(change.Ran());
    QVERIFY(!change.LeftOpen());
    // An empty list means that no message was shown anywhere on the way, neither a warning nor a
    // create question.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});

    for (const QString& file : kDataFiles) {
      QVERIFY2(QFile::exists(DataPath(fileDir, file)), qPrintable(file));
    }
    // The settings file belongs in the start directory even when FileDir sends the data files
    // elsewhere.
    QVERIFY(QFile::exists(directory_->filePath(QStringLiteral("VOR0300.INI"))));
    QCOMPARE(CountReports(), kStandardReports);
    if (fileDir.isEmpty()) {
      // A directory that had no settings gets the standard layouts beside its report definitions.
      QCOMPARE(QDir(directory_->filePath(QStringLiteral("reports")))
                   .entryList({QStringLiteral("*.RPT")}, QDir::Files)
                   .size(),
               kStandardReports);
    }

    QString name;
    // SignedOnKind() gives 1 here with the user's name filled in; the cancelling test shows 0 for
    // nobody.
    QCOMPARE(application_->document().SignedOnKind(&name), 1);
    QCOMPARE(name, QStringLiteral("ADMIN"));
    for (int right = 0; right < vor::right::kCount; ++right) {
      QVERIFY(application_->document().CanUpdate(right));
    }
    // The record held in memory is checked as well as the stored one. Seven is the length of
    // "SECRET1" without its terminator, so the comparison covers the letters alone.
    const SecurityRecord& signedOn = application_->document().signedOnUser();
    QVERIFY(std::memcmp(signedOn.password, "SECRET1", 7) != 0);

    // Stored hashed, the mark gone in the same update; only the new password lets ADMIN in now.
    const SecurityRecord stored = ReadUser("ADMIN");
    QCOMPARE(stored.password[0], VOR_PASSWORD_MARKER);
    // The must-change mark occupies a slot of the canAccess array, so code that walks that array
    // has to keep this slot apart from the ordinary rights.
    QCOMPARE(stored.canAccess[VOR_MUST_CHANGE_SLOT], int16_t{0});
    QVERIFY(!MustChangePassword(stored));
    // "secret1" matches although "Secret1" was typed, so the stored password is checked without
    // regard to case.
    QCOMPARE(CHECKSECPASSWORD(&stored, "secret1"), int16_t{1});
    QCOMPARE(CHECKSECPASSWORD(&stored, ""), int16_t{0});
    // The writer leaves the count at 1, as the cancelling test reads it, and saving the new
    // password makes it 2. Storing the hash and clearing the mark in two separate updates would
    // give 3.
    QCOMPARE(stored.changeCount, int16_t{2});
    QVERIFY(stored.lastSignOn != 0);
    // The raw bytes are searched because reading the record through the store would not reveal a
    // copy of the text elsewhere in the file. Both spellings are tried: as typed and in capitals.
    QFile security(DataPath(fileDir, QStringLiteral("SEC0300.DAT")));
    QVERIFY(security.open(QIODevice::ReadOnly));
    const QByteArray bytes = security.readAll();
    QVERIFY(!bytes.contains("SECRET1"));
    QVERIFY(!bytes.contains("Secret1"));
  }

  // The rows also fix the order of the checks. An empty first field is reported as required even
  // when the second holds "ABC", whereas "ABC" with an empty second field is reported as a
  // difference.
  void ABadNewPasswordIsRefusedWithAClearMessage_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("message");
    QTest::newRow("empty") << QString() << QString() << int(vor::text::kNewPasswordRequired);
    QTest::newRow("empty, verify typed")
        << QString() << QStringLiteral("ABC") << int(vor::text::kNewPasswordRequired);
    QTest::newRow("mismatch") << QStringLiteral("ABC") << QStringLiteral("ABD")
                              << int(vor::text::kNewPasswordsDiffer);
    QTest::newRow("verify left empty")
        << QStringLiteral("ABC") << QString() << int(vor::text::kNewPasswordsDiffer);
    // Both fields get the same text, so the difference check passes and the character check alone
    // can refuse it. U+20AC lies above 0xFF, the last Latin-1 code.
    QTest::newRow("outside Latin-1")
        << QString::fromUtf8("EURO\u20AC") << QString::fromUtf8("EURO\u20AC")
        << int(vor::text::kNewPasswordCharacters);
  }

  void ABadNewPasswordIsRefusedWithAClearMessage() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, message);

    ModalScript choose(Choose(vor::first_start::kNewDataSetButton));
    ModalScript signOn(SignOnAs(QStringLiteral("ADMIN"), QString()));
    // Capturing by reference works because the action runs during Start(), while this function's
    // variables still exist.
    ModalScript change([&](QDialog& dialog) {
      TypeNewPassword(dialog, first, second);
      // Refused: the box named the fault and the dialog is still there to correct it.
      QVERIFY(dialog.isVisible());
      // Exactly one message is expected, so a second box for the same mistake would fail here as
      // well.
      QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
      // The cast gives both sides the type QWidget*, which QCOMPARE needs.
      QCOMPARE(dialog.focusWidget(),
               static_cast<QWidget*>(Control<QLineEdit>(dialog, vor::sign_on::kNewPasswordField)));
      // The same dialog now takes a good entry, which shows that a refusal leaves it usable and
      // that Start() can go on to finish.
      TypeNewPassword(dialog, QStringLiteral("GOOD"), QStringLiteral("good"));
    });
    QVERIFY(Start());
    QVERIFY(change.Ran());
    QVERIFY(!change.LeftOpen());
    QCOMPARE(application_->document().SignedOnKind(), 1);
    const SecurityRecord stored = ReadUser("ADMIN");
    QVERIFY(!MustChangePassword(stored));
    // The password that counts is the corrected one, entered after the refusal.
    QCOMPARE(CHECKSECPASSWORD(&stored, "GOOD"), int16_t{1});
  }

  // Cancels twice: first the new-password dialog, then the sign-on dialog beneath it. Start()
  // still returns true, so the program runs with nobody signed on.
  void CancellingTheNewPasswordKeepsTheMarkAndSignsNobodyOn() {
    ModalScript choose(Choose(vor::first_start::kNewDataSetButton));
    ModalScript signOn([](QDialog& dialog) {
      // The action SignOnAs() returns is called on the spot. Its click on OK comes back once the
      // change script has cancelled the inner dialog.
      SignOnAs(QStringLiteral("ADMIN"), QString())(dialog);
      // Back in the sign-on dialog after the new password was cancelled.
      QVERIFY(dialog.isVisible());
      Control<QPushButton>(dialog, vor::sign_on::kCancelButton)->click();
    });
    ModalScript change([](QDialog& dialog) {
      Control<QPushButton>(dialog, vor::sign_on::kCancelButton)->click();
    });
    QVERIFY(Start());
    QVERIFY(change.Ran());
    QVERIFY(!signOn.LeftOpen());
    QCOMPARE(application_->document().SignedOnKind(), 0);
    const SecurityRecord stored = ReadUser("ADMIN");
    // The stored record must be just as the writer left it: still marked, with an empty password
    // and a change count of 1. An update made before the new password was confirmed would show in
    // one of these.
    QVERIFY(MustChangePassword(stored));
    QCOMPARE(stored.password[0], '\0');
    QCOMPARE(stored.changeCount, int16_t{1});
  }

  void TheDemonstrationSetLeadsToTheNormalSignOn_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("the demonstration's administrator") << "ADMIN"
                                                       << "orvana";
    QTest::newRow("a user without a password") << "CLERK"
                                               << "";
  }

  void TheDemonstrationSetLeadsToTheNormalSignOn() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    ModalScript choose(Choose(vor::first_start::kDemoDataSetButton));
    ModalScript signOn(SignOnAs(user, password));
    // No user of the demonstration carries the mark: nobody is asked for a new password.
    ModalScript change([](QDialog& dialog) { dialog.reject(); }, 1000);
    QVERIFY(Start());
    QVERIFY(choose.Ran());
    QVERIFY(signOn.Ran());
    // The change script rejects whatever dialog it gets, so an unexpected request for a new
    // password makes the test fail here and does not leave Start() waiting for an answer.
    QVERIFY(!change.Ran());
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
    // Bare names are enough because init() made the temporary directory the current one.
    for (const QString& file : kDataFiles) QVERIFY2(QFile::exists(file), qPrintable(file));
    // A result of 0 means that at least one category was found, so the set has contents and not
    // merely empty files.
    CategoryRecord category{};
    QCOMPARE(STARTCAT(&category, 0, 0), int16_t{0});
    QString name;
    QCOMPARE(application_->document().SignedOnKind(&name), 1);
    QCOMPARE(name, user);
    QVERIFY(!MustChangePassword(ReadUser(qPrintable(user))));
  }

  void QuitLeavesTheDirectoryAsItWas_data() {
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("an empty directory, Quit") << false << false;
    QTest::newRow("an empty directory, Escape") << false << true;
    QTest::newRow("settings naming an empty data folder, Quit") << true << false;
  }

  // The note that is put beside the data shows two things: an unrelated file does not prevent the
  // first-start dialog, and it is still there unchanged after quitting.
  void QuitLeavesTheDirectoryAsItWas() {
    QFETCH(bool, withSettings);
    QFETCH(bool, byEscape);
    if (withSettings) WriteSettingsWithDataFolder();
    {
      // The inner block closes the file, so its bytes are on disk before the snapshot is taken.
      QFile notes(directory_->filePath(QStringLiteral("notes.txt")));
      QVERIFY(notes.open(QIODevice::WriteOnly));
      notes.write("not a data file\n");
    }
    const QMap<QString, QByteArray> before = Snapshot(directory_->path());

    // The conditional operator needs one common type, hence the lambda is wrapped as a
    // ModalScript::Action to match what Choose() returns.
    ModalScript quit(byEscape ? ModalScript::Action([](QDialog& dialog) {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    })
                              : Choose(vor::first_start::kQuitButton));
    QVERIFY(!Start());
    QVERIFY(quit.Ran());
    // Start() returns false both here and after a failed writer; quitAtFirstStart() is what tells
    // the two apart.
    QVERIFY(application_->quitAtFirstStart());
    QVERIFY(!application_->mainFrame());
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
    // Equal snapshots rule out a new settings file, a new folder and any changed byte.
    QCOMPARE(Snapshot(directory_->path()), before);
  }

  void AChoiceWithoutAWriterIsDisabled() {
    DataSetWriters onlyDemo = ToolWriters();
    // An empty writer is how a caller says that a choice is unavailable. The demonstration writer
    // stays set, so its button has to remain enabled.
    onlyDemo.newDataSet = nullptr;
    ModalScript look([](QDialog& dialog) {
      QVERIFY(!Control<QPushButton>(dialog, vor::first_start::kNewDataSetButton)->isEnabled());
      QVERIFY(Control<QPushButton>(dialog, vor::first_start::kDemoDataSetButton)->isEnabled());
      Control<QPushButton>(dialog, vor::first_start::kQuitButton)->click();
    });
    QVERIFY(!Start(onlyDemo));
    QVERIFY(look.Ran());
  }

  void AFailingWriterSaysWhyAndStops() {
    // demoDataSet stays empty, which does no harm because the script presses the button for a new
    // data set.
    DataSetWriters failing;
    failing.newDataSet = [](const QString&, QString* message) {
      *message = QStringLiteral("cannot write here");
      return false;
    };
    ModalScript choose(Choose(vor::first_start::kNewDataSetButton));
    QVERIFY(!Start(failing));
    // The user made a choice and the work failed, so this must not be reported as quitting.
    QVERIFY(!application_->quitAtFirstStart());
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFirstStartNewSetFailed});
    // The writer's own words have to reach the user inside the numbered message, not just the
    // general text.
    QVERIFY(presenter_->Requests().front().text.contains(QStringLiteral("cannot write here")));
    QVERIFY(!application_->mainFrame());
  }

  void ADataSetThatLostOneFileGetsItsCreateQuestion() {
    // Calls the writer directly, without the first-start dialog, so the set is complete before one
    // file is taken away.
    std::string message;
    QCOMPARE(vor::demo::WriteNewDataSet(directory_->path().toStdString(), &message),
             vor::demo::kDemoWritten);
    QVERIFY(QFile::remove(QStringLiteral("VEN0300.DAT")));
    // Seven of the eight files remain, so this is not a first start. That is why no script for the
    // first-start dialog is set up below.
    QVERIFY(!NoDataFiles());

    ModalScript signOn(SignOnAs(QStringLiteral("ADMIN"), QString()));
    ModalScript change([](QDialog& dialog) {
      QCOMPARE(dialog.objectName(), QStringLiteral("d%1").arg(vor::sign_on::kNewPasswordDialog));
      TypeNewPassword(dialog, QStringLiteral("NEW"), QStringLiteral("NEW"));
    });
    QVERIFY(Start());
    QVERIFY(signOn.Ran());
    // One request with OK and Cancel that names the missing file. The file exists afterwards, and
    // ADMIN, whose record was still there, can sign on.
    QCOMPARE(presenter_->Requests().size(), std::size_t{1});
    QVERIFY(presenter_->Requests().front().text.contains(QStringLiteral("VEN0300.DAT")));
    QCOMPARE(presenter_->Requests().front().buttons, vor::MessageButtons::OkCancel);
    QVERIFY(QFile::exists(QStringLiteral("VEN0300.DAT")));
    QCOMPARE(application_->document().SignedOnKind(), 1);
  }

  // Three steps: an empty directory has no data files; a stray CAT0300.DAT beside the settings
  // changes nothing once FileDir names data; a SEC0300.DAT inside data does. The files are created
  // empty, so their existence counts and not their contents.
  void NoDataFilesLooksWhereTheSettingsPutThem() {
    QVERIFY(NoDataFiles());
    WriteSettingsWithDataFolder();
    // A data file beside the settings is not where the store looks.
    QFile stray(directory_->filePath(QStringLiteral("CAT0300.DAT")));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    QVERIFY(NoDataFiles());
    // The directory is returned with a trailing slash, so a file name can be appended directly.
    QCOMPARE(DataFileDirectory(), directory_->filePath(QStringLiteral("data")) + QLatin1Char('/'));
    QFile inPlace(directory_->filePath(QStringLiteral("data/SEC0300.DAT")));
    QVERIFY(inPlace.open(QIODevice::WriteOnly));
    inPlace.close();
    QVERIFY(!NoDataFiles());
  }

  // On a database server there are no data files to look for: no first start choice.
  void NoDataFilesIsNeverSaidOfADatabaseServer() {
    // The directory holds no data file at all, which with file storage would make NoDataFiles()
    // true. The Engine line alone turns the answer round.
    QFile settings(directory_->filePath(QStringLiteral("VOR0300.INI")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Orvana]\nEngine=PostgreSQL\nDatabase=dbname=orvana\n");
    settings.close();
    QVERIFY(!NoDataFiles());
  }
};

QTEST_MAIN(FirstStartTest)
#include "first_start_gui_test.moc"
