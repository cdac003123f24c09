// The preview window a run sends its report to: title, placement, paging, zoom, saving as PDF and
// CSV, and closing with the engine.
#include "reportengine/preview_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include "reportengine_test_support.h"

namespace vor::rpe::test {
namespace {

// Runs a layout into a preview window through the engine's C functions, then looks for that window
// among the application's top-level widgets and drives it through its named child widgets. The
// fixture opens the engine before each test and closes it afterwards, which must leave no preview
// visible. The application's event loop is never started here, so deletions that Qt has queued are
// delivered by hand. The demonstration data is shared by the tests, while layouts and saved files
// go to a directory of the test's own.
constexpr int32_t kDefault = 0x8000;

class PreviewWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(0, PEOpenEngine()); }

  // The order matters: closing the engine gives up the windows, the posted DeferredDelete events
  // then really delete them, and only after that is the check for leftovers meaningful.
  void TearDown() override {
    PECloseEngine();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Previews().empty()) << "a preview was left open";
  }

  static std::vector<PreviewWindow*> Previews() {
    std::vector<PreviewWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // qobject_cast gives null for other kinds of top-level widget. A preview that is hidden but
      // not yet deleted counts as closed.
      if (auto* preview = qobject_cast<PreviewWindow*>(widget); preview && preview->isVisible())
        found.push_back(preview);
    }
    return found;
  }

  // Runs the check register of the first account over every item (or another layout) into a
  // preview window.
  PreviewWindow* ShowRegister(const char* title, int32_t left, int32_t top, int32_t width,
                              int32_t height, const QString& layout = StandardLayout("chkreg")) {
    const int16_t job = PEOpenPrintJob(QFile::encodeName(layout).constData());
    EXPECT_NE(0, job);
    if (job == 0) return nullptr;
    // The title is also the key by which the window is found again below, so a test that opens two
    // windows must give them different titles.
    EXPECT_NE(0, PEOutputToWindow(job, title, left, top, width, height, 0, nullptr));
    for (int16_t n = 0; n < PEGetNFiles(job); ++n) {
      intptr_t handle = 0;
      int16_t length = 0;
      char name[99] = {};
      EXPECT_NE(0, PEGetNthFileName(job, n, &handle, &length));
      EXPECT_NE(0, PEGetHandleString(handle, name, sizeof name));
      // The layout names its files with .DB, while the demonstration set holds .DAT files:
      // HST0300.DB becomes HST0300.DAT in the data directory.
      const QByteArray file = QByteArray(name).replace(".DB", ".DAT");
      EXPECT_NE(
          0, PESetNthFileName(
                 job, n, QFile::encodeName(DemoSet::Get().DataPath(file.constData())).constData()));
    }
    const std::string bank = std::to_string(DemoSet::Get().records().banks.front().bankId);
    EXPECT_NE(0, PESetFormula(job, "BANKNO", bank.c_str()));
    {
      // The variable is needed only while the job starts, so the block unsets it again before
      // anything else runs. SavesWhatItShowsAsPdfAndCsv compares its saved CSV with this run.csv.
      ScopedVariable csv("VOR_REPORT_CSV", out_.filePath("run.csv"));
      EXPECT_NE(0, PEStartPrintJob(job, 1)) << ErrorText(job).toStdString();
    }
    // The job is closed before the window is looked up, so every test that uses the returned
    // preview works on one whose job is already gone.
    EXPECT_NE(0, PEClosePrintJob(job));
    for (PreviewWindow* preview : Previews())
      if (preview->windowTitle() == QString::fromLatin1(title)) return preview;
    return nullptr;
  }

  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    // The search goes down through all descendants and gives null when no child has both this name
    // and the type T, so callers check the result before using it.
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir out_;
};

TEST_F(PreviewWindowTest, ShowsTheReportInATopLevelWindowOfItsTitleThatOutlivesTheJob) {
  PreviewWindow* preview = ShowRegister("Check Register", kDefault, kDefault, kDefault, kDefault);
  ASSERT_NE(nullptr, preview);
  EXPECT_TRUE(preview->isWindow());
  EXPECT_EQ(nullptr, preview->parentWidget());
  // Page numbers in the interface count from 0, the label counts from 1.
  EXPECT_EQ(0, preview->currentPage());
  EXPECT_EQ(QStringLiteral("Page 1 of %1").arg(preview->pageCount()),
            Child<QLabel>(preview, kPreviewPageText)->text());
  // A second run opens a window of its own, placed where it was asked.
  PreviewWindow* placed = ShowRegister("Placed", 40, 50, 700, 600);
  ASSERT_NE(nullptr, placed);
  EXPECT_NE(preview, placed);
  EXPECT_EQ(QSize(700, 600), placed->size());
  // The first preview must still be there: the second run neither reuses nor replaces it.
  EXPECT_EQ(2u, Previews().size());
}

TEST_F(PreviewWindowTest, PagesThroughTheReport) {
  // Large print: the history takes several pages.
  const QString layout = out_.filePath("BIG.RPT");
  QFile file(layout);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"title": "Items", "files": ["HST0300.DB"], "fontSize": 20,
                 "columns": [{"field": "payeeName", "width": 20}]})");
  file.close();
  PreviewWindow* preview = ShowRegister("Paging", kDefault, kDefault, kDefault, kDefault, layout);
  ASSERT_NE(nullptr, preview);
  const int pages = preview->pageCount();
  // The steps below need at least two pages, because they expect page 1 to exist and use pages - 2
  // as an index.
  ASSERT_GT(pages, 1);
  auto* first = Child<QAction>(preview, kPreviewFirst);
  auto* previous = Child<QAction>(preview, kPreviewPrevious);
  auto* next = Child<QAction>(preview, kPreviewNext);
  auto* last = Child<QAction>(preview, kPreviewLast);
  ASSERT_TRUE(first && previous && next && last);
  struct Step {
    QAction* action;
    int page;
  };
  // With three pages the expected indexes are 1, 2, 2, 1, 0, 0. The third and the last step ask to
  // go past an end and must stay where they are.
  const Step steps[] = {{next, 1},  {last, pages - 1}, {next, pages - 1}, {previous, pages - 2},
                        {first, 0}, {previous, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action->objectName().toStdString());
    if (step.action->isEnabled()) step.action->trigger();
    EXPECT_EQ(step.page, preview->currentPage());
    EXPECT_EQ(QStringLiteral("Page %1 of %2").arg(step.page + 1).arg(pages),
              Child<QLabel>(preview, kPreviewPageText)->text());
    // The two backward actions are enabled exactly when a page lies before the current one, the
    // two forward actions exactly when one lies after it. This is checked after every step, so a
    // state that is not refreshed shows up.
    EXPECT_EQ(step.page > 0, first->isEnabled());
    EXPECT_EQ(step.page > 0, previous->isEnabled());
    EXPECT_EQ(step.page < pages - 1, next->isEnabled());
    EXPECT_EQ(step.page < pages - 1, last->isEnabled());
  }
}

TEST_F(PreviewWindowTest, ZoomScalesThePage) {
  PreviewWindow* preview = ShowRegister("Zoom", kDefault, kDefault, kDefault, kDefault);
  ASSERT_NE(nullptr, preview);
  auto* zoom = Child<QComboBox>(preview, kPreviewZoom);
  ASSERT_NE(nullptr, zoom);
  auto* page = preview->findChild<QScrollArea*>()->widget();
  ASSERT_NE(nullptr, page);
  for (const double factor : {0.5, 1.0, 2.0}) {
    SCOPED_TRACE(factor);
    // The combo box carries the factors as item data, so the entry is picked by value and not by
    // its position or its text.
    zoom->setCurrentIndex(zoom->findData(factor));
    // An exact comparison works because 0.5, 1.0 and 2.0 have exact binary values. The widths
    // expected below are 306, 612 and 1224, give or take one for rounding.
    EXPECT_EQ(factor, preview->zoom());
    // A US Letter page in portrait: 612 points wide.
    EXPECT_NEAR(612 * factor, page->width(), 1.0);
  }
}

TEST_F(PreviewWindowTest, SavesWhatItShowsAsPdfAndCsv) {
  PreviewWindow* preview = ShowRegister("Save", kDefault, kDefault, kDefault, kDefault);
  ASSERT_NE(nullptr, preview);
  const QString pdf = out_.filePath("saved.pdf");
  const QString csv = out_.filePath("saved.csv");
  // Both save methods return an error text, and an empty one means success. The last check of this
  // test relies on the same rule for a folder that does not exist.
  EXPECT_EQ(QString(), preview->savePdf(pdf));
  EXPECT_EQ(QString(), preview->saveCsv(csv));
  // The CSV is the one the run itself wrote; the PDF has the pages the window counts.
  EXPECT_EQ(FileText(out_.filePath("run.csv")), FileText(csv));
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("Check Register"));
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(preview->pageCount(), text.count('\f'));
  EXPECT_NE(QString(), preview->saveCsv(out_.filePath("no/such/folder/saved.csv")));
}

TEST_F(PreviewWindowTest, ClosingTheEngineClosesItsWindows) {
  ASSERT_NE(nullptr, ShowRegister("One", kDefault, kDefault, kDefault, kDefault));
  ASSERT_NE(nullptr, ShowRegister("Two", kDefault, kDefault, kDefault, kDefault));
  // TearDown closes the engine once more after this, so a second close has to be harmless.
  PECloseEngine();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Previews().empty());
}

// The window that loaded the engine may release it while previews are open: the library is
// marked to stay mapped, so their code is still there.
TEST_F(PreviewWindowTest, TheLibraryStaysLoadedWhenReleased) {
  const EngineLibrary library = LoadedEngineLibrary();
  ASSERT_FALSE(library.path.empty());
  EXPECT_TRUE(library.staysLoaded) << library.path;
}

}  // namespace
}  // namespace vor::rpe::test
