// printer_setup_test.cpp: the printer dialog of SETUPPRINTER and SETUPREPORT, cancelled and
// accepted, and checks going to the printer chosen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <array>
#include <functional>

#include "printutil_test_support.h"

namespace vor::printutil::test {
namespace {

// Acts on the modal dialog that the next call opens, once it is shown.
void OnDialog(std::function<void(QDialog&)> act) {
  // Must be called before the call that opens the dialog, which blocks until the dialog closes.
  // The timer fires once that dialog's own event loop runs. act is copied because it runs after
  // this function has returned.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    act(*dialog);
  });
}

using PrinterSetupTest = PrintSandbox;

TEST_F(PrinterSetupTest, CancelledDialogLeavesChecksGoingToPdfFiles) {
  OnDialog([](QDialog& dialog) { dialog.reject(); });
  // Cancelling returns 0 and must choose no printer. The proof is CHECKSFILE below, which gives a
  // path only for a job that goes to a file.
  EXPECT_EQ(0, SETUPPRINTER(nullptr));
  const CheckFormRecord form = InchForm(1);
  int32_t value1 = 0, value2 = 0;
  const int16_t handle = OPENCHECKS(&form, &value1, &value2);
  ASSERT_GT(handle, 0);
  const CheckPrintData check = Check(9, "Acme Supply", 1.00);
  EXPECT_EQ(1, PRINT1UP(handle, &form, &check, value1, value2));
  char path[512] = {};
  EXPECT_EQ(1, CHECKSFILE(handle, path, sizeof path));
  EXPECT_EQ(1, CLOSECHECKS(handle));
}

// Accepts the dialog with its one printer, "Print to File (PDF)", writing to path.
void AcceptPrintingTo(const QString& path) {
  // path is captured by value, since the dialog opens after this function has returned.
  OnDialog([path](QDialog& dialog) {
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName == nullptr) {
      ADD_FAILURE() << "no file name field";
      // Without this the dialog would stay open and the test would hang instead of failing.
      dialog.reject();
      return;
    }
    fileName->setText(path);
    dialog.accept();
  });
}

TEST_F(PrinterSetupTest, ChecksGoToThePrinterChosen) {
  AcceptPrintingTo(Path("chosen.pdf"));
  ASSERT_EQ(1, SETUPPRINTER(nullptr));
  const CheckFormRecord form = InchForm(2);
  int32_t value1 = 0, value2 = 0;
  const int16_t handle = OPENCHECKS(&form, &value1, &value2);
  ASSERT_GT(handle, 0);
  int16_t slot = 0;
  std::array<char, VORUTIL_PAGE_BUFFER_SIZE> page{};
  const CheckPrintData first = Check(301, "Alder Co", 10.00);
  const CheckPrintData second = Check(302, "Birch Co", 20.00);
  EXPECT_EQ(1, PRINT3UP(handle, &form, &first, value1, value2, &slot, page.data(), 0));
  EXPECT_EQ(1, PRINT3UP(handle, &form, &second, value1, value2, &slot, page.data(), 0));
  // Two checks are waiting, so nothing is printed yet. The flag 1 call prints them as a part page
  // and sets slot back to 0, which lets the later job use the same slot and page.
  EXPECT_EQ(2, slot);
  EXPECT_EQ(1, PRINT3UP(handle, &form, nullptr, value1, value2, &slot, page.data(), 1));
  EXPECT_EQ(0, slot);
  char path[512] = {};
  EXPECT_EQ(0, CHECKSFILE(handle, path, sizeof path));  // a printer job names no file
  EXPECT_EQ(1, CLOSECHECKS(handle));

  const std::vector<PdfPage> pages = PdfWords(Path("chosen.pdf"));
  ASSERT_EQ(1u, pages.size());
  // The printer's sheet starts at the paper's corner, as the PDF files do.
  const PdfWord* birch = FindWord(pages[0], "Birch");
  ASSERT_NE(nullptr, birch);
  // The second check sits one form length down: left 100 * 0.72 = 72 points, top (100 + 350) *
  // 0.72 = 324 points.
  EXPECT_NEAR(100 * 0.72, birch->left, 2.5);
  EXPECT_NEAR((100 + 350) * 0.72, birch->top, 2.5);
  // The job went to the printer alone, with no copy in the check folder.
  EXPECT_TRUE(QDir(Path("out")).entryList({"*.pdf"}).isEmpty());

  // With the printer forgotten, the next open goes back to PDF files, so CHECKSFILE succeeds
  // again. value1 and value2 are refilled by the new open.
  FORGETPRINTER();
  const int16_t again = OPENCHECKS(&form, &value1, &value2);
  ASSERT_GT(again, 0);
  EXPECT_EQ(1, PRINT3UP(again, &form, &first, value1, value2, &slot, page.data(), 0));
  EXPECT_EQ(1, PRINT3UP(again, &form, nullptr, value1, value2, &slot, page.data(), 1));
  EXPECT_EQ(1, CHECKSFILE(again, path, sizeof path));
  EXPECT_EQ(1, CLOSECHECKS(again));
}

TEST_F(PrinterSetupTest, ReportPrinterFillsItsTexts) {
  // The starting texts show whether a cancelled call wrote to the buffers.
  char printerName[80] = "unchanged";
  char driver[13] = "unchanged";
  char port[6] = "none";
  OnDialog([](QDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(0, SETUPREPORT(nullptr, printerName, driver, port, nullptr));
  EXPECT_STREQ("unchanged", printerName);

  AcceptPrintingTo(Path("report.pdf"));
  ASSERT_EQ(1, SETUPREPORT(nullptr, printerName, driver, port, nullptr));
  // When printing to a file, the name returned is the file's path, not the printer's name.
  EXPECT_EQ(Path("report.pdf").toStdString(), printerName);
  EXPECT_STREQ("PDF", driver);
  EXPECT_STREQ("FILE", port);
}

}  // namespace
}  // namespace vor::printutil::test
