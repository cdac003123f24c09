// The engine's C functions as the Run Reports window calls them: jobs, file names and paths,
// formulas, texts, every failure with its error text, and reading beside the running program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <functional>

#include "reportengine_test_support.h"

namespace vor::rpe::test {
namespace {

// Calls the engine's C functions in the order a caller needs: engine open, job opened from a
// layout file, output, data files and formulas set, job started, job closed. A refused call
// returns 0, and ErrorText then gives the reason, under the job's number or under 0 when no job
// came to be. The fixture opens the engine before a test body and closes it afterwards, so job
// numbers have meaning only within one test. Files a test makes go to a temporary directory of its
// own, and the test that writes through the store works on a copy of the demonstration data there.
class EngineCallsTest : public testing::Test {
 protected:
  // A fatal failure here skips the test body, so no body runs against an engine that did not open.
  void SetUp() override { ASSERT_NE(0, PEOpenEngine()); }
  // One test closes the engine itself to see what follows, so this can be a second close.
  void TearDown() override { PECloseEngine(); }

  // The file is closed as the function returns, so its bytes are on disk before the caller uses
  // the path.
  QString Write(const char* name, const QByteArray& text) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QFile file(path);
    // EXPECT, since a fatal assertion returns without a value and so cannot stand in a function
    // that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  // A copy of the demonstration set of this test's own.
  QString CopyOfDemoSet() {
    const QString copy = dir_.filePath("data");
    QDir().mkpath(copy);
    // QFile::copy does not overwrite, so a second call within one test would fail on the files
    // already there.
    for (const QString& name : QDir(DemoSet::Get().directory()).entryList(QDir::Files))
      EXPECT_TRUE(QFile::copy(DemoSet::Get().DataPath(name.toLatin1().constData()),
                              QDir(copy).filePath(name)));
    // The settings name the data directory: the copy's name its own.
    QFile settings(QDir(copy).filePath("VOR0300.INI"));
    EXPECT_TRUE(settings.open(QIODevice::ReadWrite));
    QByteArray text = settings.readAll();
    // The path is replaced as encoded bytes, which leaves the rest of the settings as they were,
    // whatever their encoding.
    text.replace(QFile::encodeName(DemoSet::Get().directory()), QFile::encodeName(copy));
    // Emptied before writing: if the new path is shorter, the end of the old text would otherwise
    // stay behind the new one.
    settings.resize(0);
    settings.seek(0);
    settings.write(text);
    return copy;
  }

  // Gives the job's number, or 0 when the layout is refused. The encoded path is a temporary that
  // lives until the call has returned.
  int16_t Open(const char* layout) {
    return PEOpenPrintJob(QFile::encodeName(StandardLayout(layout)).constData());
  }

  // Removed with its contents when the fixture goes, which is after TearDown has closed the
  // engine.
  QTemporaryDir dir_;
};

TEST_F(EngineCallsTest, OpenPrintJobRefusesWhatIsNoLayout) {
  // How a row's path is prepared: left absent, written with the row's text, written and then
  // stripped of its permissions, or made as a directory.
  enum class Kind { kMissing, kWritten, kUnreadable, kFolder };
  struct Case {
    const char* name;
    Kind kind;
    QByteArray text;
    std::vector<const char*> errors;  // each in the error text, with the file's name
  };
  // Lines and columns count from 1. The text of broken.RPT is ten characters long and ends where a
  // value must start, so its fault is at column 11.
  const Case cases[] = {
      {"missing.RPT", Kind::kMissing, {}, {"cannot be read", "No such file"}},
      {"unreadable.RPT",
       Kind::kUnreadable,
       R"({"files":["CAT0300.DB"],"columns":[{"field":"name"}]})",
       {"cannot be read"}},
      {"folder.RPT", Kind::kFolder, {}, {"folder.RPT"}},
      {"broken.RPT", Kind::kWritten, "{\"title\": ", {"not valid JSON", "line 1, column 11"}},
      // The place of the fault on a later line: the comma missing after "Checks".
      {"comma.RPT",
       Kind::kWritten,
       "{\n  \"title\": \"Checks\"\n  \"files\": []\n}",
       {"not valid JSON", "line 3, column "}},
      {"field.RPT",
       Kind::kWritten,
       R"({"files":["CAT0300.DB"],"columns":[{"field":"balance"}]})",
       {"unknown field \"balance\""}},
      {"key.RPT",
       Kind::kWritten,
       R"({"files":["CAT0300.DB"],"columns":[{"field":"name","heading":"Name","wdith":9}]})",
       {"Unknown key \"wdith\"", "column 1"}},
      {"formula.RPT",
       Kind::kWritten,
       R"({"files":["CAT0300.DB"],"where":{"field":"name","formula":"TODAY"},"columns":[{"field":"name"}]})",
       {"unknown formula \"TODAY\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString path = dir_.filePath(c.name);
    if (c.kind == Kind::kWritten || c.kind == Kind::kUnreadable) path = Write(c.name, c.text);
    if (c.kind == Kind::kFolder) {
      ASSERT_TRUE(QDir().mkpath(path));
    }
    if (c.kind == Kind::kUnreadable) {
      // No permissions at all, mode 000; taken away only after writing, which needs them.
      ASSERT_TRUE(QFile::setPermissions(path, {}));
      // Root reads a file of mode 000 all the same: the row has nothing to show then.
      if (::geteuid() == 0) continue;
    }
    EXPECT_EQ(0, PEOpenPrintJob(QFile::encodeName(path).constData()));
    // A refused open leaves no job to ask, so its text is kept under number 0.
    const QString error = ErrorText(0);
    EXPECT_TRUE(error.contains(c.name)) << error.toStdString();
    for (const char* part : c.errors)
      EXPECT_TRUE(error.contains(QString::fromUtf8(part))) << error.toStdString();
  }
  // With the engine closed even a good layout is refused, and the reason can still be read.
  PECloseEngine();
  EXPECT_EQ(0, Open("venlist"));
  EXPECT_TRUE(ErrorText(0).contains("not open"));
}

TEST_F(EngineCallsTest, JobsNameTheirFilesAndTakeTheirPaths) {
  const int16_t job = Open("chkreg");
  ASSERT_NE(0, job);
  const int16_t other = Open("venlist");
  ASSERT_NE(0, other);
  EXPECT_NE(job, other);
  // The check register reads history and bank records, the company list one file; an index below
  // follows the order of the names here.
  EXPECT_EQ(2, PEGetNFiles(job));
  EXPECT_EQ(1, PEGetNFiles(other));
  const char* names[] = {"HST0300.DB", "BNK0300.DB"};
  for (int16_t n = 0; n < 2; ++n) {
    intptr_t handle = 0;
    int16_t length = 0;
    ASSERT_NE(0, PEGetNthFileName(job, n, &handle, &length));
    // The length leaves out the terminator: 10 for "HST0300.DB".
    EXPECT_EQ(static_cast<int16_t>(std::strlen(names[n])), length);
    char buffer[99] = {};
    ASSERT_NE(0, PEGetHandleString(handle, buffer, sizeof buffer));
    EXPECT_STREQ(names[n], buffer);
    // A handle gives its text once.
    EXPECT_EQ(0, PEGetHandleString(handle, buffer, sizeof buffer));
  }
  intptr_t handle = 0;
  int16_t length = 0;
  // Two files have the indexes 0 and 1, so 2 is the first one past the end.
  EXPECT_EQ(0, PEGetNthFileName(job, 2, &handle, &length));
  EXPECT_TRUE(ErrorText(job).contains("no data file 2"));
  EXPECT_EQ(0, PESetNthFileName(job, -1, "/tmp/x"));
  EXPECT_EQ(0, PESetNthFileName(job, 0, ""));

  // A short buffer takes what fits and its terminator.
  ASSERT_NE(0, PEGetNthFileName(job, 0, &handle, &length));
  // Filled with x so that the terminator must come from the call: five bytes take "HST0" and the
  // zero.
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  ASSERT_NE(0, PEGetHandleString(handle, small, sizeof small));
  EXPECT_STREQ("HST0", small);

  // From here the number is dead: a second close and the calls after it return 0. The other job
  // stays open for TearDown's close of the engine.
  EXPECT_NE(0, PEClosePrintJob(job));
  EXPECT_EQ(0, PEClosePrintJob(job));
  EXPECT_EQ(0, PEGetNFiles(job));
  EXPECT_EQ(0, PEOutputToPrinter(job, 1));
  EXPECT_EQ(0, PEStartPrintJob(job, 1));
}

TEST_F(EngineCallsTest, ArgumentsOutOfRangeAreRefusedWithAText) {
  const int16_t job = Open("chkreg");
  ASSERT_NE(0, job);
  struct Case {
    const char* name;
    // Held back as a function so that it runs in the loop, just before its error text is read.
    std::function<int16_t()> call;
    const char* error;
  };
  // The rows share one job and their order matters: the first needs a job for which no output has
  // been chosen.
  const Case cases[] = {
      {"no output chosen", [&] { return PEStartPrintJob(job, 1); }, "No output"},
      {"no copies", [&] { return PEOutputToPrinter(job, 0); }, "copies"},
      {"too many copies", [&] { return PEOutputToPrinter(job, 100); }, "copies"},
      {"no title",
       [&] { return PEOutputToWindow(job, nullptr, 0x8000, 0x8000, 0x8000, 0x8000, 0, nullptr); },
       "title"},
      {"no printer", [&] { return PESelectPrinter(job, "", "", "", nullptr); }, "printer"},
      {"a date not read", [&] { return PESetFormula(job, "STARTDATE", "Date(2026,13,1)"); },
       "STARTDATE"},
      {"a day not in the month", [&] { return PESetFormula(job, "ENDDATE", "Date(2026,2,30)"); },
       "ENDDATE"},
      {"a name not quoted", [&] { return PESetFormula(job, "CATNAME", "Rent"); }, "CATNAME"},
      {"an unknown formula", [&] { return PESetFormula(job, "TODAY", "Date(2026,1,1)"); }, "TODAY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(0, c.call());
    const QString error = ErrorText(job);
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.error))) << error.toStdString();
  }
  // Also shows that nine refused calls leave the job able to take a good one.
  EXPECT_NE(0, PESetFormula(job, "bankno", "3"));  // names in any case
}

TEST_F(EngineCallsTest, StartPrintJobNamesTheDataFileItCannotRead) {
  const QString notStore = Write("NOTSTORE.DAT", "plain text, no database");
  const QString otherDb = dir_.filePath("OTHER.DAT");
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(QFile::encodeName(otherDb).constData(), &db));
  // SQLite writes nothing to a new file until something is stored, so the table is what makes this
  // a real database instead of an empty file.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  struct Case {
    const char* name;
    QString path;
    const char* error;
  };
  // The last row is a genuine data file of the program, but it holds categories where the company
  // list needs companies.
  const Case cases[] = {
      {"missing", dir_.filePath("VEN0300.DAT"), "not found"},
      {"a text file", notStore, "not a data file of this program"},
      {"another database", otherDb, "not a data file of this program"},
      {"records of another file", DemoSet::Get().DataPath("CAT0300.DAT"), "another kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t job = Open("venlist");
    ASSERT_NE(0, job);
    ASSERT_NE(0, PEOutputToPrinter(job, 1));
    // Setting the path succeeds in all four rows; the file is judged only when the job starts.
    ASSERT_NE(0, PESetNthFileName(job, 0, QFile::encodeName(c.path).constData()));
    // Gives a PDF somewhere to go, so that its absence below shows the run stopped before any
    // output.
    ScopedVariable pdf("VOR_REPORT_PDF", dir_.filePath("out.pdf"));
    EXPECT_EQ(0, PEStartPrintJob(job, 1));
    const QString error = ErrorText(job);
    EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
    EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir_.filePath("out.pdf")));
    PEClosePrintJob(job);
  }
}

TEST_F(EngineCallsTest, ReadsBesideTheRunningProgramAndChangesNothing) {
  const QString data = CopyOfDemoSet();
  const auto digest = [&](const char* name) {
    QFile file(QDir(data).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  };
  // The store stays open on the copy until the test ends, so both reports run beside it.
  StoreRun store(data);
  // Taken once the store is running, so the two digests enclose the report run and not the store's
  // start.
  const QByteArray before = digest("HST0300.DAT");
  const std::string bank = std::to_string(store.Read().banks.front().bankId);
  const ReportRun run = RunLayout(StandardLayout("chkreg"), data, {{"BANKNO", bank}}, dir_.path());
  EXPECT_TRUE(run.started) << run.error.toStdString();
  EXPECT_EQ(before, digest("HST0300.DAT"));
  // The program writes at once after the run: the engine holds no lock.
  CategoryRecord category{};
  std::strcpy(category.name, "Written After The Report");
  category.categoryType = 2;
  category.changeCount = 1;
  // The store's calls return 0 for success, the reverse of the engine's.
  EXPECT_EQ(0, WRITECAT(&category));
  // A second run must find the new category while the store is still open, so the engine has to
  // read the file afresh.
  const ReportRun again = RunLayout(StandardLayout("catsum"), data, {}, dir_.path());
  ASSERT_TRUE(again.started) << again.error.toStdString();
  bool listed = false;
  for (const QStringList& line : again.csv)
    listed = listed || line.value(0) == "Written After The Report";
  EXPECT_TRUE(listed);
}

// The texts of the program's printer setup, and the classic order: the printer they name is the
// one the run goes to (a printer this machine lacks fails with its name), or the PDF file.
TEST_F(EngineCallsTest, PrintsWhereThePrinterSetupChose) {
  const QString pdf = dir_.filePath("chosen.pdf");
  struct Case {
    const char* name;
    QString driver, printer, port;
    const char* error;  // null: the PDF was written
  };
  // In the setup rows the first text is the target and the second tells a printer from a PDF file;
  // in the classic row the second text is the printer.
  const Case cases[] = {
      {"setup: a printer", "Office LaserJet 42", "CUPS", "LOCAL", "Office LaserJet 42"},
      {"setup: a PDF file", pdf, "PDF", "FILE", nullptr},
      {"classic order", "winspool", "No Such Printer 42", "LPT1:", "No Such Printer 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Whatever PdfText finds below was then written by this row's run.
    QFile::remove(pdf);
    const int16_t job = Open("venlist");
    ASSERT_NE(0, job);
    ASSERT_NE(0, PEOutputToPrinter(job, 1));
    ASSERT_NE(
        0, PESetNthFileName(job, 0,
                            QFile::encodeName(DemoSet::Get().DataPath("VEN0300.DAT")).constData()));
    // A printer the machine lacks is accepted here and refused only by the start.
    ASSERT_NE(0, PESelectPrinter(job, c.driver.toUtf8().constData(), c.printer.toUtf8().constData(),
                                 c.port.toUtf8().constData(), nullptr));
    const int16_t started = PEStartPrintJob(job, 1);
    if (c.error == nullptr) {
      EXPECT_NE(0, started) << ErrorText(job).toStdString();
      EXPECT_TRUE(PdfText(pdf).contains("Company List"));
    } else {
      EXPECT_EQ(0, started);
      EXPECT_TRUE(ErrorText(job).contains(c.error)) << ErrorText(job).toStdString();
    }
    PEClosePrintJob(job);
  }
}

// The engine stands apart from the program: it links Qt and SQLite, never the record store or a
// library of the program, so loading it cannot start the store in the program's process.
TEST(EngineLibraryTest, LinksNoLibraryOfTheProgram) {
  const EngineLibrary library = LoadedEngineLibrary();
  // With no library found the list below would be empty and its loop would pass without checking
  // anything.
  ASSERT_FALSE(library.path.empty());
  bool sqlite = false;
  for (const std::string& needed : library.needed) {
    SCOPED_TRACE(needed);
    // Searching back from position 0 can match only at the start, so 0 means the name begins with
    // this prefix.
    EXPECT_NE(0u, needed.rfind("libvor", 0)) << "links a library of the program";
    sqlite = sqlite || needed.rfind("libsqlite3", 0) == 0;
  }
  EXPECT_TRUE(sqlite);
}

}  // namespace
}  // namespace vor::rpe::test
