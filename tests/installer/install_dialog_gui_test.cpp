// The installer's dialog: the help topics first, the directory rule and its messages, what each
// choice of options installs, the settings and menu entries written, re-installing over an
// existing directory, and install directories that cannot be written.
#include <sqlite3.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "install_dialog.h"
#include "install_rules.h"
#include "install_texts.h"

using namespace vorinst;

namespace {

// One recorded message box. The prompter appends these in call order, so a test can check wording,
// number and order together.
struct Shown {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
};

// Records every box and answers Yes to questions (Ok to the rest) unless a text is scripted.
class ScriptedPrompter final : public Prompter {
 public:
  // Stands in for the real message boxes, so a click that asks questions runs to its end without a
  // user. The box is recorded before its answer is looked up, so scripted boxes appear in shown as
  // well.
  QMessageBox::StandardButton Show(QWidget*, QMessageBox::Icon icon, const QString& caption,
                                   const QString& text,
                                   QMessageBox::StandardButtons buttons) override {
    shown.push_back({icon, caption, text});
    // Keys are compared with the start of the text, in the map's ascending order, and the first
    // match wins. If one key is the beginning of another, the shorter one sorts first and decides.
    // The scripted button is returned without checking that the box offers it.
    for (const auto& [start, answer] : answers) {
      if (text.startsWith(start)) return answer;
    }
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  }
  // Comparing this list with the expected one also fails on an extra, missing or reordered box,
  // which looking for a single text would not.
  QStringList Texts() const {
    QStringList texts;
    for (const Shown& box : shown) texts << box.text;
    return texts;
  }
  std::vector<Shown> shown;
  // Starts of texts rather than whole texts, because some messages have a path filled in after
  // their fixed beginning.
  std::map<QString, QMessageBox::StandardButton> answers;
};

// A file that cannot be opened reads as empty bytes, the same result as an empty file. Tests that
// care about the difference check existence separately.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must already exist. A failing QVERIFY marks the test as failed but returns only from
// this helper, so the caller carries on. The bytes are on disk when the function returns, because
// the QFile closes as it goes out of scope.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// A data file as the store keeps it: a records table holding `records` rows tagged with tag.
void WriteDataFile(const QString& path, int records, const QByteArray& tag) {
  // An older file at this path would already have the tables, and CREATE TABLE would then fail.
  QFile::remove(path);
  sqlite3* db = nullptr;
  QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  QCOMPARE(sqlite3_exec(db,
                        "CREATE TABLE vor_file(name TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID;"
                        "CREATE TABLE records(id INTEGER PRIMARY KEY, k0 BLOB NOT NULL UNIQUE, "
                        "data BLOB)",
                        nullptr, nullptr, nullptr),
           SQLITE_OK);
  // The row number keeps k0 unique, as the table demands: two records tagged demo get the keys
  // demo0 and demo1, both with the data demo. With records at 0 the tables exist but hold no rows,
  // which is what the tests mean by an empty data file.
  for (int i = 0; i < records; ++i) {
    const QByteArray sql = "INSERT INTO records(k0, data) VALUES('" + tag + QByteArray::number(i) +
                           "', '" + tag + "')";
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Closed before returning, so that tests can compare the file's bytes and put a journal beside
  // it without a connection still being open.
  sqlite3_close(db);
}

// Calls are nested to go down several levels, as in In(In(to_, kDataDirectory), name). The name is
// taken as Latin-1, while the directory may hold any characters.
QString In(const QString& directory, const char* name) {
  return directory + QLatin1Char('/') + QLatin1String(name);
}

// The settings file of the test distribution. MultiUser and NoCategory must come through an
// installation unchanged, while the FileDir line must be replaced, so its old value may not appear
// in the result.
constexpr char kTemplate[] = "[Orvana]\nMultiUser=0\nNoCategory=1\nFileDir=C:\\OLD\n";

}  // namespace

// Qt Test runs init and cleanup around every data row, so each row gets its own sandbox,
// distribution and prompter. A function ending in _data only builds the rows; it runs before init,
// so it cannot use the sandbox's paths.
class InstallDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void directoryRule_data();
  void directoryRule();
  void startNeedsBothHelpTopics_data();
  void startNeedsBothHelpTopics();
  void helpTopicsOpenInTheHelpWindow();
  void inputMessages_data();
  void inputMessages();
  void optionsInstall_data();
  void optionsInstall();
  void settingsWritten();
  void reinstallKeepsDataFiles();
  void demoFilesAskBeforeReplacingRecords_data();
  void demoFilesAskBeforeReplacingRecords();
  void programGroupWritten();
  void unwritableInstallDirectory_data();
  void unwritableInstallDirectory();
  void cancelAsksFirst_data();
  void cancelAsksFirst();
  void execArgumentsQuoted_data();
  void execArgumentsQuoted();
  void runningInstallerHoldsTheLock();
  void stagedDistributionHoldsEveryFile();
  void stagedDistributionInstallsARunnableProgram();

 private:
  // The dialog on the test's distribution folder and install directory, help topics opened.
  std::unique_ptr<InstallDialog> Dialog(bool openHelp = true);
  // The dialog's widgets are reached by object name, control followed by the numeric id, here and
  // in the helpers below. Renaming them in the dialog makes findChild give null.
  void SetOptions(InstallDialog* dialog, bool programs, bool demo, bool group);
  static QCheckBox* Box(QWidget* dialog, int id) {
    return dialog->findChild<QCheckBox*>(QStringLiteral("control%1").arg(id));
  }
  static QLineEdit* Field(QWidget* dialog, int id) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("control%1").arg(id));
  }
  // Sends a real mouse click, so a disabled button would not react. The handler has finished when
  // this returns, since the prompter answers at once; tests therefore check results on the next
  // line.
  static void Click(QWidget* dialog, int id) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("control%1").arg(id)),
                      Qt::LeftButton);
  }

  // Held by pointer so that each row can have a new folder; resetting it deletes the old one with
  // everything in it.
  std::unique_ptr<QTemporaryDir> sandbox_;
  QString dist_;
  // Only the path is set up, not the folder, so a test can show that nothing was installed by
  // checking that it does not exist.
  QString to_;
  // Each dialog keeps a pointer to this object, so it must outlive them. The dialogs are locals of
  // the test functions and are gone before the next init replaces its contents.
  ScriptedPrompter prompter_;
  // Empty when the variable was not set at all, which cleanup must tell apart from a variable set
  // to an empty value.
  std::optional<QByteArray> savedRuntime_;
};

// Builds a small distribution whose contents can be told apart from anything a test puts in the
// install directory beforehand: programs start with new, demo records are tagged demo.
void InstallDialogTest::init() {
  sandbox_ = std::make_unique<QTemporaryDir>();
  QVERIFY(sandbox_->isValid());
  dist_ = sandbox_->filePath(QStringLiteral("dist"));
  // The parent folders are missing too, so a successful installation has to create the whole path.
  to_ = sandbox_->filePath(QStringLiteral("home/Kestrune/Bills"));
  QVERIFY(QDir().mkpath(In(dist_, kDemoSource)));
  QVERIFY(QDir().mkpath(In(dist_, kNewDataSource)));
  for (const char* name : kProgramFiles) Write(In(dist_, name), QByteArray("new ") + name);
  Write(In(dist_, kSettingsFileName), kTemplate);
  for (const char* name : kDataFiles) WriteDataFile(In(In(dist_, kDemoSource), name), 2, "demo");
  // The new data set has just the first data file, without records. This is why installing
  // programs alone must leave exactly one file in DATA.
  WriteDataFile(In(In(dist_, kNewDataSource), kDataFiles[0]), 0, "new");
  const QString home = sandbox_->filePath(QStringLiteral("xdg"));
  // Sends the menu files into the sandbox. Without these two variables the tests would write to
  // the menus of the user running them.
  qputenv("XDG_DATA_HOME", (home + QLatin1String("/data")).toUtf8());
  qputenv("XDG_CONFIG_HOME", (home + QLatin1String("/config")).toUtf8());
  // The same test object serves all rows, so boxes and scripted answers from the previous row have
  // to be dropped here.
  prompter_ = ScriptedPrompter();
  savedRuntime_.reset();
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
}

void InstallDialogTest::cleanup() {
  // Read-only folders of a test must not stop the sandbox's removal.
  if (sandbox_) {
    // Gives write permission back through the whole tree, since entries in a folder without it
    // cannot be deleted by an ordinary user.
    QProcess::execute(QStringLiteral("chmod"),
                      {QStringLiteral("-R"), QStringLiteral("u+w"), sandbox_->path()});
  }
  sandbox_.reset();
  // Undoes the change made by the lock test, so that later tests see the runtime directory the
  // process started with.
  if (savedRuntime_) {
    qputenv("XDG_RUNTIME_DIR", *savedRuntime_);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

// Reads dist_, to_ and the menu variables at the moment of the call, so a test that changes any of
// them must do so first.
std::unique_ptr<InstallDialog> InstallDialogTest::Dialog(bool openHelp) {
  auto dialog = std::make_unique<InstallDialog>(
      InstallSetup{dist_, to_, MenuLocationsFromEnvironment()}, &prompter_);
  dialog->show();
  // Starting is refused until both topics have been viewed. Tests about that refusal, or about
  // cancelling, pass false.
  if (openHelp) {
    Click(dialog.get(), kIdViewTechNotes);
    Click(dialog.get(), kIdViewLicenseInfo);
  }
  return dialog;
}

// Sets all three boxes each time, so the result does not depend on which ones the dialog ticks
// when it opens.
void InstallDialogTest::SetOptions(InstallDialog* dialog, bool programs, bool demo, bool group) {
  Box(dialog, kIdInstallPrograms)->setChecked(programs);
  Box(dialog, kIdInstallDemoFiles)->setChecked(demo);
  Box(dialog, kIdInstallProgramGroup)->setChecked(group);
}

void InstallDialogTest::directoryRule_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QString>("result");  // empty when refused
  QTest::newRow("root stays root") << "/" << 72 << "/";
  QTest::newRow("trailing slash removed") << "/home/ann/Bills/" << 72 << "/home/ann/Bills";
  QTest::newRow("every trailing slash removed") << "/opt//" << 72 << "/opt";
  QTest::newRow("spaces are kept") << "/home/ann/My Bills" << 72 << "/home/ann/My Bills";
  QTest::newRow("empty") << "" << 72 << "";
  QTest::newRow("relative") << "Bills" << 72 << "";
  QTest::newRow("home shorthand is not expanded") << "~/Bills" << 72 << "";
  QTest::newRow("leading space") << " /home" << 72 << "";
  QTest::newRow("a line break would split the settings") << "/home/a\nFileDir=/x" << 72 << "";
  // The slash and 71 letters make 72 characters, exactly the limit. The next row has 73 and is
  // refused.
  QTest::newRow("just at the limit") << "/" + QString(71, 'a') << 72 << "/" + QString(71, 'a');
  QTest::newRow("over the limit") << "/" + QString(72, 'a') << 72 << "";
  // 73 characters as typed, but 72 once the trailing slash is gone, so it is accepted. Measuring
  // before trimming would refuse it.
  QTest::newRow("limit counts after the slash is removed")
      << "/" + QString(71, 'a') + "/" << 72 << "/" + QString(71, 'a');
}

void InstallDialogTest::directoryRule() {
  QFETCH(QString, text);
  QFETCH(int, maxLength);
  QFETCH(QString, result);
  const std::optional<QString> normal = NormalizeDirectory(text, maxLength);
  // A refusal becomes a null QString, which compares equal to the empty text the rows use for
  // refused input.
  QCOMPARE(normal.value_or(QString()), result);
}

// The row with both topics viewed is absent because the tests that call Dialog() with its default
// cover it.
void InstallDialogTest::startNeedsBothHelpTopics_data() {
  QTest::addColumn<bool>("techNotes");
  QTest::addColumn<bool>("license");
  QTest::newRow("neither") << false << false;
  QTest::newRow("tech notes only") << true << false;
  QTest::newRow("licence only") << false << true;
}

void InstallDialogTest::startNeedsBothHelpTopics() {
  QFETCH(bool, techNotes);
  QFETCH(bool, license);
  auto dialog = Dialog(false);
  if (techNotes) Click(dialog.get(), kIdViewTechNotes);
  if (license) Click(dialog.get(), kIdViewLicenseInfo);
  Click(dialog.get(), kIdStartInstall);
  // Exactly one box: the refusal comes before the question that confirms the start.
  QCOMPARE(prompter_.Texts(), QStringList{kMsgViewHelpFirst});
  QCOMPARE(prompter_.shown.front().caption, QString(kCaptionInputError));
  QVERIFY(!QFileInfo::exists(to_));
  QVERIFY(dialog->isVisible());
}

void InstallDialogTest::helpTopicsOpenInTheHelpWindow() {
  auto dialog = Dialog(false);
  QVERIFY(!dialog->helpWindow());
  // The three cases share one dialog, so after the first one they also check that an already open
  // help window changes to the requested topic.
  const struct {
    int control;  // a button, or 0 for the menu command
    int topic;
  } kCases[] = {
      {kIdViewTechNotes, kTopicTechNotes}, {kIdViewLicenseInfo, kTopicLicense}, {0, kTopicImStuck}};
  for (const auto& row : kCases) {
    if (row.control) {
      Click(dialog.get(), row.control);
    } else {
      dialog->findChild<QAction*>(QStringLiteral("command%1").arg(kCmdImStuck))->trigger();
    }
    QVERIFY(dialog->helpWindow());
    QCOMPARE(dialog->helpWindow()->topic(), row.topic);
    QVERIFY(dialog->helpWindow()->isVisible());
  }
  // The window is taken before cancelling and read afterwards, so ending the program has to hide
  // it while the object still exists.
  QPointer<HelpWindow> help = dialog->helpWindow();
  prompter_.answers[kMsgConfirmCancel] = QMessageBox::Yes;
  Click(dialog.get(), kIdCancelInstall);
  QVERIFY(!help->isVisible());  // ending the program closes the help
}

void InstallDialogTest::inputMessages_data() {
  // A placeholder is needed because the rows are built before init has created the sandbox; the
  // test function puts the real path in.
  QTest::addColumn<QString>("from");  // "<dist>" stands for the test's distribution folder
  QTest::addColumn<QString>("to");
  QTest::addColumn<bool>("anyOption");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("focus");
  QTest::newRow("no option") << "<dist>"
                             << "/tmp/x" << false << kMsgNoOptions << kIdInstallPrograms;
  QTest::newRow("from relative") << "dist"
                                 << "/tmp/x" << true << kMsgFromInvalid << kIdInstallFrom;
  QTest::newRow("from empty") << ""
                              << "/tmp/x" << true << kMsgFromInvalid << kIdInstallFrom;
  // The root is an absolute, existing directory, so it passes the directory rule and fails only
  // because the program files are not in it. That gives a different message from the two rows
  // above.
  QTest::newRow("from without the programs")
      << "/"
      << "/tmp/x" << true << kMsgFilesNotFound << kIdInstallFrom;
  QTest::newRow("to relative") << "<dist>"
                               << "Bills" << true << kMsgToInvalid << kIdInstallTo;
  // An absolute path of 81 characters, so its length alone is the reason for refusing it.
  QTest::newRow("to too long") << "<dist>"
                               << "/" + QString(80, 'b') << true << kMsgToInvalid << kIdInstallTo;
}

void InstallDialogTest::inputMessages() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(bool, anyOption);
  QFETCH(QString, message);
  QFETCH(int, focus);
  auto dialog = Dialog();
  // Keyboard focus belongs to the active window, so the dialog is activated before the check on
  // where the refusal puts the focus.
  QApplication::setActiveWindow(dialog.get());
  if (!anyOption) SetOptions(dialog.get(), false, false, false);
  Field(dialog.get(), kIdInstallFrom)->setText(from == "<dist>" ? dist_ : from);
  Field(dialog.get(), kIdInstallTo)->setText(to);
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(prompter_.Texts(), QStringList{message});
  QCOMPARE(prompter_.shown.front().caption, QString(kCaptionInputError));
  QWidget* expected = dialog->findChild<QWidget*>(QStringLiteral("control%1").arg(focus));
  // The focus must land on the control that needs correcting, not merely leave the start button.
  QCOMPARE(dialog->focusWidget(), expected);
  QVERIFY(dialog->isVisible());
}

void InstallDialogTest::optionsInstall_data() {
  QTest::addColumn<bool>("programs");
  QTest::addColumn<bool>("demo");
  QTest::addColumn<QStringList>("dataFiles");  // what DATA holds afterwards
  QStringList all;
  for (const char* name : kDataFiles) all << name;
  // No demo records may arrive with this choice: DATA gets the file from the new data set and
  // nothing else.
  QTest::newRow("programs only: the new data set's files")
      << true << false << QStringList{kDataFiles[0]};
  QTest::newRow("demo files only: every data file") << false << true << all;
  QTest::newRow("programs and demo files") << true << true << all;
}

void InstallDialogTest::optionsInstall() {
  QFETCH(bool, programs);
  QFETCH(bool, demo);
  QFETCH(QStringList, dataFiles);
  auto dialog = Dialog();
  SetOptions(dialog.get(), programs, demo, false);
  // A trailing slash is removed and the field shows the result.
  Field(dialog.get(), kIdInstallTo)->setText(to_ + "/");
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(prompter_.Texts(), (QStringList{kMsgConfirmStart, kMsgCompleted}));
  QCOMPARE(dialog->result(), int(QDialog::Accepted));
  QCOMPARE(Field(dialog.get(), kIdInstallTo)->text(), to_);
  for (const char* name : kProgramFiles) {
    // Checked in both directions: with demo files alone, not one program file may appear.
    QCOMPARE(QFileInfo::exists(In(to_, name)), programs);
  }
  // The backup folder is made whatever was chosen, even when only demo files are installed.
  QVERIFY(QFileInfo(In(to_, kBackupDirectory)).isDir());
  const QStringList data = QDir(In(to_, kDataDirectory)).entryList(QDir::Files, QDir::Name);
  // The folder listing comes sorted by name, so the expected names are sorted too before the lists
  // are compared.
  dataFiles.sort();
  QCOMPARE(data, dataFiles);
  if (programs) {
    QCOMPARE(ReadAll(In(to_, kMainProgram)), QByteArray("new vormain"));
  }
  // Nothing half written is left behind.
  QStringList expected;
  for (const char* name : kProgramFiles) expected << name;
  // Hidden files are listed as well, so a temporary file with a leading dot would be caught.
  for (const QString& name : QDir(to_).entryList(QDir::Files | QDir::Hidden)) {
    QVERIFY2(expected.contains(name), qPrintable(name));
  }
}

void InstallDialogTest::settingsWritten() {
  auto dialog = Dialog();
  SetOptions(dialog.get(), true, false, false);
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(dialog->result(), int(QDialog::Accepted));
  // LastRoll is the current month counted from zero, so January gives 0 and March gives 2. The old
  // FileDir line is gone, the other lines keep their place, and the four written keys follow at
  // the end of the section.
  const QByteArray expected = "[Orvana]\nMultiUser=0\nNoCategory=1\nLastRoll=" +
                              QByteArray::number(QDate::currentDate().month() - 1) +
                              "\nFileDir=" + to_.toUtf8() + "/DATA\nBackupDir=" + to_.toUtf8() +
                              "/BACKUP\nReportDir=" + to_.toUtf8() + "\n";
  QCOMPARE(ReadAll(In(to_, kSettingsFileName)), expected);

  // Another section and keys of any case are handled as the store reads them.
  const QByteArray other =
      UpdatedSettings("[Other]\nFileDir=/keep\n[orvana]\nfiledir=/old\n", QStringLiteral("/b"), 4);
  // The section is matched without regard to case but its header keeps its spelling. The old
  // filedir line is replaced, while the FileDir in the other section stays, because a key counts
  // only inside its own section.
  QCOMPARE(other, QByteArray("[Other]\nFileDir=/keep\n[orvana]\nLastRoll=4\nFileDir=/b/DATA\n"
                             "BackupDir=/b/BACKUP\nReportDir=/b\n"));
  // Empty settings gain the section header. For the root directory the paths are /DATA and
  // /BACKUP, without a doubled slash, and ReportDir stays a single slash.
  QCOMPARE(UpdatedSettings("", QStringLiteral("/"), 0),
           QByteArray("[Orvana]\nLastRoll=0\nFileDir=/DATA\nBackupDir=/BACKUP\nReportDir=/\n"));
}

void InstallDialogTest::reinstallKeepsDataFiles() {
  QVERIFY(QDir().mkpath(In(to_, kDataDirectory)));
  QVERIFY(QDir().mkpath(In(to_, kBackupDirectory)));
  Write(In(to_, kMainProgram), "old vormain");
  // This is the one file name the new data set also brings, so it is the file an installation of
  // the programs could overwrite.
  const QString users = In(In(to_, kDataDirectory), kDataFiles[0]);
  WriteDataFile(users, 3, "mine");
  const QByteArray mine = ReadAll(users);
  auto dialog = Dialog();
  SetOptions(dialog.get(), true, false, false);
  Click(dialog.get(), kIdStartInstall);
  // The user's data file is kept without a question: the list holds no box about overwriting.
  QCOMPARE(prompter_.Texts(), (QStringList{kMsgConfirmStart, kMsgCompleted}));
  QCOMPARE(ReadAll(In(to_, kMainProgram)), QByteArray("new vormain"));
  // Compared byte for byte, so even opening the file and rewriting the same records differently
  // would show.
  QCOMPARE(ReadAll(users), mine);
}

void InstallDialogTest::demoFilesAskBeforeReplacingRecords_data() {
  QTest::addColumn<int>("userRecords");
  QTest::addColumn<bool>("journal");  // a journal left beside the file
  QTest::addColumn<bool>("asked");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("replaced");
  QTest::newRow("records, kept") << 2 << true << true << int(QMessageBox::No) << false;
  QTest::newRow("records, replaced") << 2 << true << true << int(QMessageBox::Yes) << true;
  // The scripted answer is No on purpose. If the question did appear, the file would be kept and
  // the row would fail.
  QTest::newRow("empty file replaced unasked")
      << 0 << false << false << int(QMessageBox::No) << true;
  // Whatever a journal would put back is unknown: the file counts as holding records.
  QTest::newRow("empty file with a journal, asked")
      << 0 << true << true << int(QMessageBox::No) << false;
}

void InstallDialogTest::demoFilesAskBeforeReplacingRecords() {
  QFETCH(int, userRecords);
  QFETCH(bool, journal);
  QFETCH(bool, asked);
  QFETCH(int, answer);
  QFETCH(bool, replaced);
  QVERIFY(QDir().mkpath(In(to_, kDataDirectory)));
  // The other data files are not in the install directory yet, so at most this one can cause a
  // question.
  const QString companies = In(In(to_, kDataDirectory), "VEN0300.DAT");
  WriteDataFile(companies, userRecords, "mine");
  // Written after the database has been closed, so SQLite does not act on it while the test file
  // is being made.
  if (journal) Write(companies + "-journal", "stale");
  const QByteArray before = ReadAll(companies);
  // Only the first line of the message serves as the key. The raw message still has a placeholder
  // where the shown text has the path, so the whole of it would not match.
  prompter_.answers[QString(kMsgOverwriteData).section('\n', 0, 0)] =
      QMessageBox::StandardButton(answer);
  auto dialog = Dialog();
  SetOptions(dialog.get(), false, true, false);
  Click(dialog.get(), kIdStartInstall);
  // Answering No skips this one file and does not stop the installation, so the completed message
  // comes last in every row.
  QStringList expected{kMsgConfirmStart};
  if (asked) expected << QString(kMsgOverwriteData).arg(companies);
  expected << kMsgCompleted;
  QCOMPARE(prompter_.Texts(), expected);
  QCOMPARE(ReadAll(companies) == ReadAll(In(In(dist_, kDemoSource), "VEN0300.DAT")), replaced);
  // Together with the line before, this demands either the demo file or the user's untouched
  // bytes, never a mixture.
  QCOMPARE(ReadAll(companies) == before, !replaced);
  // The journal must go when its file is replaced, as SQLite could otherwise apply the old journal
  // to the new database. When the file is kept, its journal must stay, because it may be needed to
  // recover the records.
  QCOMPARE(QFileInfo::exists(companies + "-journal"), journal && !replaced);
}

void InstallDialogTest::programGroupWritten() {
  // The space in the path makes quoting necessary in the Exec lines checked below.
  to_ = sandbox_->filePath(QStringLiteral("home/My Bills"));
  auto dialog = Dialog();
  // The options are left as the dialog opens with them, so this also requires the program group to
  // be ticked from the start.
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(prompter_.Texts(), (QStringList{kMsgConfirmStart, kMsgCompleted}));
  const MenuLocations menus = MenuLocationsFromEnvironment();
  QCOMPARE(menus.applications, sandbox_->filePath(QStringLiteral("xdg/data/applications")));
  const QByteArray program = ReadAll(In(menus.applications, kProgramEntryFile));
  QVERIFY2(program.contains("\nName=The Orvana\n"), program.constData());
  const QByteArray quoted = "\"" + to_.toUtf8() + "\"";
  // The line breaks at both ends make this match the whole line, so nothing extra can stand before
  // or after the command.
  QVERIFY2(program.contains("\nExec=\"" + to_.toUtf8() + "/vormain\" --data-dir " + quoted + "\n"),
           program.constData());
  const QByteArray help = ReadAll(In(menus.applications, kHelpEntryFile));
  QVERIFY2(help.contains("\nName=Installation Help\n"), help.constData());
  QVERIFY2(help.contains("\nExec=xdg-open \"" + to_.toUtf8() + "/vorinst.html\"\n"),
           help.constData());
  QVERIFY(ReadAll(In(menus.directories, kGroupDirectoryFile)).contains("\nName=Kestrune\n"));
  QCOMPARE(menus.menus, sandbox_->filePath(QStringLiteral("xdg/config/menus/applications-merged")));
  const QByteArray menu = ReadAll(In(menus.menus, kGroupMenuFile));
  // The menu file refers to the other entries by file name, so these names must agree with the
  // files written or the group would appear empty.
  for (const char* part : {"<Name>Kestrune</Name>", "<Directory>kestrune.directory</Directory>",
                           "<Filename>kestrune-orvana.desktop</Filename>",
                           "<Filename>kestrune-installation-help.desktop</Filename>"}) {
    QVERIFY2(menu.contains(part), part);
  }
  // Without the variables the folders are the defaults under HOME.
  qunsetenv("XDG_DATA_HOME");
  // The XDG rules accept only absolute paths here, so a relative value must give the same default
  // as an unset variable.
  qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
  const MenuLocations defaults = MenuLocationsFromEnvironment();
  QCOMPARE(defaults.applications, QDir::homePath() + "/.local/share/applications");
  QCOMPARE(defaults.menus, QDir::homePath() + "/.config/menus/applications-merged");
}

void InstallDialogTest::unwritableInstallDirectory_data() {
  QTest::addColumn<QString>("to");  // "<sandbox>" stands for the test's folder
  QTest::addColumn<QString>("setUp");
  QTest::addColumn<QStringList>("messages");
  // Folders cannot be created under /proc even by the super-user, so this row works whoever runs
  // the tests.
  QTest::newRow("read-only file system")
      << "/proc/orvana-install"
      << ""
      << QStringList{kMsgConfirmStart, QString(kMsgCouldNotCreate) + "\n/proc/orvana-install",
                     kMsgNotComplete};
  // The message names the file standing in the way, not the install directory below it that was
  // asked for.
  QTest::newRow("a file in the way")
      << "<sandbox>/file/Bills"
      << "file"
      << QStringList{kMsgConfirmStart, QString(kMsgCouldNotSwitch) + "\n<sandbox>/file",
                     kMsgNotComplete};
  QTest::newRow("read-only folder")
      << "<sandbox>/ro"
      << "read-only"
      << QStringList{kMsgConfirmStart, QString(kMsgCouldNotCreate) + "\n<sandbox>/ro/DATA",
                     kMsgNotComplete};
  QTest::newRow("a program file cannot be replaced")
      << "<sandbox>/busy"
      << "program in the way"
      << QStringList{kMsgConfirmStart,
                     QString(kMsgDestinationNotCreated) + "\n<sandbox>/busy/libvoriobt.so.3",
                     kMsgNotComplete};
  QTest::newRow("the settings file cannot be replaced")
      << "<sandbox>/busy"
      << "settings in the way"
      << QStringList{kMsgConfirmStart, kMsgSettingsNotUpdated, kMsgNotComplete};
}

void InstallDialogTest::unwritableInstallDirectory() {
  QFETCH(QString, to);
  QFETCH(QString, setUp);
  QFETCH(QStringList, messages);
  const QString base = sandbox_->path();
  to.replace("<sandbox>", base);
  messages.replaceInStrings("<sandbox>", base);
  const QByteArray oldSettings = "[Orvana]\nFileDir=/mine/DATA\n";
  if (setUp == "file") Write(base + "/file", "in the way");
  if (setUp == "read-only") {
    if (geteuid() == 0) QSKIP("a read-only folder does not stop the super-user");
    QVERIFY(QDir().mkpath(to));
    // The owner may read and enter the folder but not write to it, so the first thing to fail is
    // creating DATA inside it.
    QVERIFY(QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  }
  if (setUp == "program in the way") {
    // A folder with something in it takes the program file's name. It can be neither opened for
    // writing nor replaced by renaming a file over it.
    QVERIFY(QDir().mkpath(In(to, kProgramFiles[0]) + "/x"));
  }
  if (setUp == "settings in the way") {
    QVERIFY(QDir().mkpath(In(to, kSettingsFileName) + "/x"));
  }
  if (setUp.endsWith("in the way") && setUp != "file") {
    QVERIFY(QDir().mkpath(In(to, kDataDirectory)));
  }
  const bool settingsAsFile = setUp == "program in the way";
  // With a program file blocked, these settings must come through unchanged, so the existing
  // settings may not be touched before the programs are in place.
  if (settingsAsFile) Write(In(to, kSettingsFileName), oldSettings);
  auto dialog = Dialog();
  SetOptions(dialog.get(), true, true, true);
  Field(dialog.get(), kIdInstallTo)->setText(to);
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(prompter_.Texts(), messages);
  QVERIFY(dialog->isVisible());  // the user may correct the input and start again
  // The progress text has to be cleared after a failure, or the dialog would still seem to be
  // working.
  QVERIFY(Field(dialog.get(), kIdStatusLine)->text().isEmpty());
  if (settingsAsFile) QCOMPARE(ReadAll(In(to, kSettingsFileName)), oldSettings);
  // No menu entry names an installation that did not complete.
  QVERIFY(!QFileInfo::exists(In(MenuLocationsFromEnvironment().applications, kProgramEntryFile)));
  // In rows where the directory exists, no temporary or partial copy of the settings file may
  // remain under a longer name, hidden ones included.
  if (QFileInfo(to).isDir()) {
    const QStringList left = QDir(to).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) {
      QVERIFY2(!name.contains(QLatin1String(kSettingsFileName)) || name == kSettingsFileName,
               qPrintable(name));
    }
  }
}

void InstallDialogTest::cancelAsksFirst_data() {
  QTest::addColumn<bool>("fromMenu");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("ends");
  QTest::newRow("button, yes") << false << int(QMessageBox::Yes) << true;
  QTest::newRow("button, no") << false << int(QMessageBox::No) << false;
  QTest::newRow("exit, yes") << true << int(QMessageBox::Yes) << true;
  QTest::newRow("exit, no") << true << int(QMessageBox::No) << false;
}

void InstallDialogTest::cancelAsksFirst() {
  QFETCH(bool, fromMenu);
  QFETCH(int, answer);
  QFETCH(bool, ends);
  auto dialog = Dialog(false);
  prompter_.answers[kMsgConfirmCancel] = QMessageBox::StandardButton(answer);
  if (fromMenu) {
    dialog->findChild<QAction*>(QStringLiteral("command%1").arg(kCmdExit))->trigger();
  } else {
    Click(dialog.get(), kIdCancelInstall);
  }
  QCOMPARE(prompter_.Texts(), QStringList{kMsgConfirmCancel});
  QCOMPARE(prompter_.shown.front().caption, QString(kCaptionConfirmAction));
  // Answering No leaves the dialog open for further use; Yes closes it. The button and the menu
  // command must behave alike.
  QCOMPARE(dialog->isVisible(), !ends);
  QVERIFY(!QFileInfo::exists(to_));
}

void InstallDialogTest::execArgumentsQuoted_data() {
  QTest::addColumn<QString>("argument");
  QTest::addColumn<QString>("exec");
  QTest::newRow("plain") << "/home/ann/Bills"
                         << "/home/ann/Bills";
  QTest::newRow("space") << "/home/ann/My Bills"
                         << "\"/home/ann/My Bills\"";
  // Two layers of escaping apply. Quoting puts one backslash before the dollar sign and the quote,
  // and the rules for string values in a desktop entry double it, so two stand before each in the
  // file.
  QTest::newRow("dollar and quote") << "/a$b\"c"
                                    << "\"/a\\\\$b\\\\\"c\"";
  // A percent sign starts a field code in an Exec line, so it is doubled. This alone does not call
  // for quotes around the argument.
  QTest::newRow("percent is no field code") << "/a%f"
                                            << "/a%%f";
  // One backslash becomes four: quoting makes it two, and the escaping of string values doubles
  // those.
  QTest::newRow("backslash") << "/a\\b"
                             << "\"/a\\\\\\\\b\"";
}

void InstallDialogTest::execArgumentsQuoted() {
  QFETCH(QString, argument);
  QFETCH(QString, exec);
  QCOMPARE(ExecArgument(argument), exec);
}

void InstallDialogTest::runningInstallerHoldsTheLock() {
  const QString runtime = sandbox_->filePath(QStringLiteral("run"));
  QVERIFY(QDir().mkpath(runtime));
  // Accessible to the owner alone, as the XDG rules require of a runtime directory.
  QVERIFY(QFile::setPermissions(
      runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  // Set before the installer starts, because the child process inherits it and must arrive at the
  // same lock path as this test.
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  const QString lockPath = InstanceLockPath();
  QCOMPARE(lockPath, runtime + "/vorinst.lock");

  QProcess installer;
  installer.start(QStringLiteral(VORINST_PROGRAM), {});
  QVERIFY(installer.waitForStarted(30000));
  // A started process has not necessarily reached its locking code yet, so the test waits for the
  // lock file instead of trying at once.
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockPath), 30000);
  {
    QLockFile second(lockPath);
    QVERIFY(!second.tryLock(0));  // a second copy would stop at its message
  }
  // A copy that died leaves a stale lock, which does not keep the next one out.
  installer.kill();
  // Also collects the ended process. Until then its process id would still exist and the lock
  // would seem to have a living owner.
  QVERIFY(installer.waitForFinished(30000));
  QLockFile next(lockPath);
  // Zero switches off staleness by age, so the lock can be taken only because the process named in
  // it no longer runs.
  next.setStaleLockTime(0);
  QVERIFY(next.tryLock(0));
}

void InstallDialogTest::stagedDistributionHoldsEveryFile() {
  const QString staged = QStringLiteral(VORINST_STAGED_DIST);
  for (const char* name : kProgramFiles) QVERIFY2(QFileInfo(In(staged, name)).isFile(), name);
  QVERIFY(QFileInfo(In(staged, kMainProgram)).isExecutable());
  for (const char* name : kDataFiles) {
    const QString path = In(In(staged, kDemoSource), name);
    QVERIFY2(QFileInfo(path).isFile(), name);
    // The demo files must really contain records; a file with empty tables is not enough.
    QVERIFY2(DataFileHoldsRecords(path), name);
  }
  QVERIFY(QFileInfo(In(staged, kNewDataSource)).isDir());
  // A search path into the build tree would let the program run here and nowhere else.
  const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
  // Only the libraries and the main program are examined, and the check is left out where readelf
  // is not installed. A file without a search path passes; one that has a search path must name
  // just its own folder.
  for (const QString& name : QDir(staged).entryList(QDir::Files)) {
    if (readelf.isEmpty()) break;
    if (!name.startsWith(QLatin1String("lib")) && name != QLatin1String(kMainProgram)) continue;
    QProcess dump;
    dump.start(readelf, {QStringLiteral("-d"), In(staged, name.toUtf8().constData())});
    QVERIFY(dump.waitForFinished(30000));
    for (const QByteArray& line : dump.readAllStandardOutput().split('\n')) {
      if (line.contains("RUNPATH") || line.contains("RPATH")) {
        QVERIFY2(line.contains("[$ORIGIN]"), line.constData());
      }
    }
  }
  // The top of the sandbox has no program files, as they lie in its dist folder, so the second
  // directory must be chosen.
  QCOMPARE(DefaultFromDirectory(sandbox_->path(), staged), staged);
}

void InstallDialogTest::stagedDistributionInstallsARunnableProgram() {
  // Replaces the small distribution from init with the one the build staged, so real programs and
  // data files are installed.
  dist_ = QStringLiteral(VORINST_STAGED_DIST);
  auto dialog = Dialog();
  SetOptions(dialog.get(), true, true, false);
  Click(dialog.get(), kIdStartInstall);
  QCOMPARE(prompter_.Texts(), (QStringList{kMsgConfirmStart, kMsgCompleted}));
  // The copied program finds its libraries beside it, without the build's search paths.
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Otherwise a library path from the surrounding environment could supply the libraries and hide
  // that they are missing beside the program.
  environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
  program.setProcessEnvironment(environment);
  program.start(In(to_, kMainProgram), {QStringLiteral("--version")});
  QVERIFY(program.waitForFinished(30000));
  QCOMPARE(program.exitCode(), 0);
  // Finding the version in the output shows that the program loaded its libraries and ran, beyond
  // merely ending with 0.
  QVERIFY2(program.readAllStandardOutput().contains(kVersion),
           program.readAllStandardError().constData());
  for (const char* name : kDataFiles) {
    QVERIFY2(DataFileHoldsRecords(In(In(to_, kDataDirectory), name)), name);
  }
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(InstallDialogTest)
#include "install_dialog_gui_test.moc"
