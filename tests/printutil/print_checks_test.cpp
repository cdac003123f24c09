// print_checks_test.cpp: checks printed to PDF files, one and three to a page, read back with
// their places; forms that do not fit; output that fails; the font list.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "printutil_test_support.h"

namespace vor::printutil::test {
namespace {

// Placements are in hundredths of an inch and PDF places in points, 72 to the inch.
constexpr double kPointsPerHundredthInch = 0.72;
// pdftotext measures a word's box from the font's ascent, which lands within a point or two of
// the top the check asked for.
constexpr double kTolerance = 2.5;

class PrintChecksTest : public PrintSandbox {
 protected:
  // Prints checks through the exports and returns the PDF's path (empty on a failure).
  QString PrintAll(const CheckFormRecord& form, const std::vector<CheckPrintData>& checks) {
    // OPENCHECKS fills value1 and value2, and each print call must hand back the same pair; a
    // changed one is refused, as PrintCallsRefuseForeignHandlesValuesAndAmounts shows.
    int32_t value1 = 0, value2 = 0;
    const int16_t handle = OPENCHECKS(&form, &value1, &value2);
    EXPECT_GT(handle, 0);
    // EXPECT_GT only records the failure, and ASSERT cannot be used in a function that returns a
    // value, so this return ends the run.
    if (handle <= 0) return {};
    // slot and page carry the part-filled page from one PRINT3UP call to the next, so they must
    // live outside the loop and belong to one job.
    int16_t slot = 0;
    std::array<char, VORUTIL_PAGE_BUFFER_SIZE> page{};
    for (const CheckPrintData& check : checks) {
      const int16_t printed =
          form.printOption == 1
              ? PRINT1UP(handle, &form, &check, value1, value2)
              : PRINT3UP(handle, &form, &check, value1, value2, &slot, page.data(), 0);
      EXPECT_EQ(1, printed);
    }
    // The last call passes no check and flag 1, which prints a page holding fewer than three
    // checks. Without it the fourth check of four would never reach the file.
    if (form.printOption == 2) {
      EXPECT_EQ(1, PRINT3UP(handle, &form, nullptr, value1, value2, &slot, page.data(), 1));
    }
    char path[512] = {};
    // The path is asked for while the handle is still open; the PDF is read only after CLOSECHECKS
    // has finished it.
    EXPECT_EQ(1, CHECKSFILE(handle, path, sizeof path));
    EXPECT_EQ(1, CLOSECHECKS(handle));
    return QString::fromUtf8(path);
  }

  // Expects word on page at the form placement of slot, for the check in position index.
  static void ExpectAt(const PdfPage& page, const std::string& word, const CheckFormRecord& form,
                       CheckField field, int index) {
    SCOPED_TRACE(word);
    const PdfWord* found = FindWord(page, word);
    ASSERT_NE(nullptr, found);
    const FieldPlacement& place = form.fieldPlacements[static_cast<int>(field)];
    // Points for each hundredth of the form's unit: 0.72 for an inch form, about 0.283 for a
    // centimetre form.
    const double perHundredth = InchesPerHundredth(form) * 72.0;
    EXPECT_NEAR(place.left * perHundredth, found->left, kTolerance);
    // Checks stack downwards, one form length each. The third check's pay-to name on the inch form
    // is expected at (100 + 2 * 350) * 0.72 = 576 points.
    EXPECT_NEAR((place.top + index * form.formLength) * perHundredth, found->top, kTolerance);
  }
};

TEST_F(PrintChecksTest, OneUpPrintsEveryFieldAtItsPlaceInAFileNamedForTheRun) {
  const CheckFormRecord form = InchForm(1);
  // Taken before printing; only its date is compared, as the time in the name depends on when the
  // run opened.
  const QDateTime before = QDateTime::currentDateTime();
  const QString path =
      PrintAll(form, {Check(1001, "Acme Supply", 1234.56), Check(1002, "Bayside Power", 0.05)});
  ASSERT_FALSE(path.isEmpty());

  EXPECT_EQ(QDir::cleanPath(Path("out")), QFileInfo(path).absolutePath());
  const QString name = QFileInfo(path).fileName();
  EXPECT_TRUE(name.startsWith("checks-" + before.toString("yyyyMMdd-")));
  // The name carries the first check's number, not that of the last, 1002.
  EXPECT_TRUE(name.endsWith("-1001.pdf")) << name.toStdString();

  const QStringList pages = PdfLayoutPages(path);
  ASSERT_EQ(2, pages.size());
  const QString& first = pages[0];
  for (const char* text : {"1001", "12/24/2026", "**1,234.56", "Acme Supply", "12 Harbour Road",
                           "Suite 4", "Portland, ME 04101", "Invoice 5521",
                           "One Thousand Two Hundred Thirty-Four and 56/100 Dollars *****"}) {
    EXPECT_TRUE(first.contains(text)) << text << "\n" << first.toStdString();
  }
  EXPECT_FALSE(first.contains("Bayside"));
  EXPECT_TRUE(pages[1].contains("Zero and 05/100 Dollars ***"));
  EXPECT_TRUE(pages[1].contains("1002"));

  const std::vector<PdfPage> words = PdfWords(path);
  ASSERT_EQ(2u, words.size());
  // pdftotext splits text at spaces, so each field is looked up by its first word. FindWord wants
  // the whole word, so "12" finds the address and not the date 12/24/2026.
  ExpectAt(words[0], "1001", form, CheckField::kCheckNumber, 0);
  ExpectAt(words[0], "12/24/2026", form, CheckField::kCheckDate, 0);
  ExpectAt(words[0], "**1,234.56", form, CheckField::kAmount, 0);
  ExpectAt(words[0], "Acme", form, CheckField::kPayToName, 0);
  ExpectAt(words[0], "12", form, CheckField::kAddress, 0);
  ExpectAt(words[0], "One", form, CheckField::kAmountInWords, 0);
  ExpectAt(words[0], "Invoice", form, CheckField::kMemo, 0);
  ExpectAt(words[1], "Bayside", form, CheckField::kPayToName, 0);
}

TEST_F(PrintChecksTest, StarsFillTheWordsLineToTheCheckEdge) {
  const CheckFormRecord form = InchForm(1);
  const QString path = PrintAll(form, {Check(7, "Acme Supply", 1.00)});
  const std::vector<PdfPage> words = PdfWords(path);
  ASSERT_EQ(1u, words.size());
  // Keeps the left edge of the last word holding four stars. The amount, "**1.00", has only two
  // and is passed over.
  double rightmostStars = 0;
  for (const PdfWord& word : words[0]) {
    if (word.text.find("****") != std::string::npos) rightmostStars = word.left;
  }
  // The stars start right after the words, well left of the edge, and run across the line.
  EXPECT_GT(rightmostStars, 0);
  // Half the width is 800 * 0.72 / 2 = 288 points.
  EXPECT_LT(rightmostStars, form.formWidth * kPointsPerHundredthInch / 2);
  const QStringList pages = PdfLayoutPages(path);
  ASSERT_EQ(1, pages.size());
  const qsizetype stars = pages[0].count(QLatin1Char('*')) - 2;  // less the amount's "**"
  EXPECT_GT(stars, 60);
}

// Four checks at three to a page need two pages: 201 to 203 fill the first, and 204 waits until
// the closing call and then starts again at the top position.
TEST_F(PrintChecksTest, ThreeUpStacksChecksAndPrintsThePartPageAtTheEnd) {
  const CheckFormRecord form = InchForm(2);
  const QString path =
      PrintAll(form, {Check(201, "Alder Co", 10.00), Check(202, "Birch Co", 20.00),
                      Check(203, "Cedar Co", 30.00), Check(204, "Dogwood Co", 40.00)});
  ASSERT_FALSE(path.isEmpty());
  const std::vector<PdfPage> words = PdfWords(path);
  ASSERT_EQ(2u, words.size());
  ExpectAt(words[0], "Alder", form, CheckField::kPayToName, 0);
  ExpectAt(words[0], "Birch", form, CheckField::kPayToName, 1);
  ExpectAt(words[0], "Cedar", form, CheckField::kPayToName, 2);
  ExpectAt(words[0], "203", form, CheckField::kCheckNumber, 2);
  ExpectAt(words[0], "Thirty", form, CheckField::kAmountInWords, 2);
  EXPECT_EQ(nullptr, FindWord(words[0], "Dogwood"));
  ExpectAt(words[1], "Dogwood", form, CheckField::kPayToName, 0);
  ExpectAt(words[1], "**40.00", form, CheckField::kAmount, 0);
  EXPECT_EQ(nullptr, FindWord(words[1], "Alder"));
}

// Three checks fill the page exactly. The closing call must still return 1, yet must not add an
// empty second page.
TEST_F(PrintChecksTest, ThreeUpFlagOneWithNothingWaitingPrintsNoPage) {
  const CheckFormRecord form = InchForm(2);
  const QString path =
      PrintAll(form, {Check(1, "Alder Co", 1), Check(2, "Birch Co", 2), Check(3, "Cedar Co", 3)});
  EXPECT_EQ(1u, PdfWords(path).size());
}

TEST_F(PrintChecksTest, CentimetreFormPlacesInHundredthsOfACentimetre) {
  CheckFormRecord form = InchForm(1);
  form.metricUnits = 1;
  form.formLength = 889;  // 3.5 inches
  form.formWidth = 2032;  // 8 inches
  // Converts each place to hundredths of a centimetre; the cast drops the fraction, so 25 becomes
  // 63, not 63.5. ExpectAt reads the converted form, so the rounding does not count against the
  // tolerance. The pay-to name at 100 becomes 254, which is still 72 points.
  for (FieldPlacement& place : form.fieldPlacements) {
    place.left = static_cast<int32_t>(place.left * 2.54);
    place.top = static_cast<int32_t>(place.top * 2.54);
  }
  const QString path = PrintAll(form, {Check(55, "Acme Supply", 5.00)});
  const std::vector<PdfPage> words = PdfWords(path);
  ASSERT_EQ(1u, words.size());
  ExpectAt(words[0], "Acme", form, CheckField::kPayToName, 0);
  ExpectAt(words[0], "55", form, CheckField::kCheckNumber, 0);
  ExpectAt(words[0], "Invoice", form, CheckField::kMemo, 0);
}

TEST_F(PrintChecksTest, FormOptionsLeaveFieldsOutAndSpellTheMonth) {
  CheckFormRecord form = InchForm(1);
  // An all-zero placement means that the field is not printed, rather than printed at the corner.
  form.fieldPlacements[static_cast<int>(CheckField::kCheckNumber)] = {};
  form.fieldPlacements[static_cast<int>(CheckField::kAddress)] = {};
  form.numericDate = 0;
  form.dollarsAfterAmount = 0;
  form.printDescription = 0;
  const QStringList pages = PdfLayoutPages(PrintAll(form, {Check(4321, "Acme Supply", 11.11)}));
  ASSERT_EQ(1, pages.size());
  EXPECT_TRUE(pages[0].contains("December 24, 2026"));
  // With the word Dollars off, the stars must follow the fraction directly.
  EXPECT_TRUE(pages[0].contains("Eleven and 11/100 ***"));
  // The texts are chosen to appear in one field each: 4321 is only the check number, and Harbour
  // and Portland are two lines of the same address.
  for (const char* absent : {"4321", "Dollars", "Invoice", "Harbour", "Portland"}) {
    EXPECT_FALSE(pages[0].contains(absent)) << absent;
  }
}

TEST_F(PrintChecksTest, FormsThatDoNotFitThePageAreRefused) {
  // change is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* name;
    void (*change)(CheckFormRecord&);
    int16_t status;
  };
  // Every case starts from the one-up form of 8.00 x 3.50 inches, which fits, and changes what its
  // name says. The field cases lie one hundredth past the edge: 801 against a width of 800, and
  // 351 against a length of 350.
  const Case cases[] = {
      {"fits", [](CheckFormRecord&) {}, VORUTIL_FORM_FITS},
      {"csv", [](CheckFormRecord& f) { f.printOption = 3; }, VORUTIL_FORM_NOT_PRINTED},
      {"none", [](CheckFormRecord& f) { f.printOption = 0; }, VORUTIL_FORM_NOT_PRINTED},
      {"no length", [](CheckFormRecord& f) { f.formLength = 0; }, VORUTIL_FORM_NO_SIZE},
      {"units", [](CheckFormRecord& f) { f.metricUnits = 2; }, VORUTIL_FORM_BAD_UNITS},
      {"wider than paper", [](CheckFormRecord& f) { f.formWidth = 900; },
       VORUTIL_FORM_WIDER_THAN_PAGE},
      {"three too long",
       [](CheckFormRecord& f) {
         // Three checks of 4.00 inches need 12 inches of paper; the next case shows that one of
         // that length fits.
         f.printOption = 2;
         f.formLength = 400;
       },
       VORUTIL_FORM_LONGER_THAN_PAGE},
      {"one fits where three do not", [](CheckFormRecord& f) { f.formLength = 400; },
       VORUTIL_FORM_FITS},
      {"field right of the check", [](CheckFormRecord& f) { f.fieldPlacements[2].left = 801; },
       VORUTIL_FORM_FIELD_OUTSIDE},
      {"field below the check", [](CheckFormRecord& f) { f.fieldPlacements[6].top = 351; },
       VORUTIL_FORM_FIELD_OUTSIDE},
      {"centimetre form wider than paper",
       [](CheckFormRecord& f) {
         // 22.00 cm is about 8.66 inches. The other figures are now read as centimetres too, and
         // the fields still lie inside the form.
         f.metricUnits = 1;
         f.formWidth = 2200;
       },
       VORUTIL_FORM_WIDER_THAN_PAGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckFormRecord form = InchForm(1);
    c.change(form);
    EXPECT_EQ(c.status, CHECKFORMFIT(&form));
    int32_t value1 = 0, value2 = 0;
    // The open must agree with CHECKFORMFIT: a form that it rejects gets no handle, so no job has
    // to be closed.
    const int16_t handle = OPENCHECKS(&form, &value1, &value2);
    if (c.status == VORUTIL_FORM_FITS) {
      EXPECT_GT(handle, 0);
      EXPECT_EQ(1, CLOSECHECKS(handle));
    } else {
      EXPECT_EQ(0, handle);
    }
  }
  EXPECT_EQ(VORUTIL_FORM_NOT_PRINTED, CHECKFORMFIT(nullptr));
}

TEST_F(PrintChecksTest, UnwritableOutputDirectoryFailsTheOpen) {
  // A plain file stands where the parent folder should be, so the output folder cannot be created,
  // even by a user with full rights.
  QFile blocker(Path("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  WriteSettings("CheckDir=" + Path("blocker/checks"));
  const CheckFormRecord form = InchForm(1);
  int32_t value1 = 0, value2 = 0;
  EXPECT_EQ(0, OPENCHECKS(&form, &value1, &value2));
}

TEST_F(PrintChecksTest, DiskFullDuringTheRunReturnsFailure) {
  // Linux's /dev/full opens normally but fails each write as a full disk does. Unbuffered, the
  // error reaches the writer at once instead of waiting in QFile's buffer.
  QFile full(QStringLiteral("/dev/full"));
  if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) GTEST_SKIP() << "no /dev/full";
  const CheckFormRecord form = InchForm(1);
  int32_t value1 = 0, value2 = 0;
  const int16_t handle = OpenChecksToDevice(form, &full, &value1, &value2);
  ASSERT_GT(handle, 0);
  const CheckPrintData check = Check(1, "Acme Supply", 1.00);
  bool failed = false;
  // The PDF writer may hold output back, so the failure can show at a later page or only at the
  // close. Three pages are tried, and the test accepts either moment.
  for (int page = 0; page < 3 && !failed; ++page) {
    failed = PRINT1UP(handle, &form, &check, value1, value2) == 0;
  }
  if (failed) {
    // A failed job takes no more checks.
    EXPECT_EQ(0, PRINT1UP(handle, &form, &check, value1, value2));
  }
  const bool closed = CLOSECHECKS(handle) == 1;
  EXPECT_TRUE(failed || !closed) << "a job on a full disk reported success";
  // Whenever the failure came, the close must report it, so a caller that looks only at the close
  // still learns that the file is incomplete.
  EXPECT_FALSE(closed);
}

TEST_F(PrintChecksTest, PrintCallsRefuseForeignHandlesValuesAndAmounts) {
  const CheckFormRecord form = InchForm(1);
  int32_t value1 = 0, value2 = 0;
  const int16_t handle = OPENCHECKS(&form, &value1, &value2);
  ASSERT_GT(handle, 0);
  const CheckPrintData check = Check(1, "Acme Supply", 1.00);
  EXPECT_EQ(0, PRINT1UP(static_cast<int16_t>(handle + 100), &form, &check, value1, value2));
  EXPECT_EQ(0, PRINT1UP(handle, &form, &check, value1 + 1, value2));
  CheckPrintData tooLarge = check;
  // One cent above 9,999,999.99.
  tooLarge.amount = 10000000.00;
  EXPECT_EQ(0, PRINT1UP(handle, &form, &tooLarge, value1, value2));
  // Positions on a page run from 0 to 2, so slot 3 has no place on it.
  int16_t slot = 3;
  std::array<char, VORUTIL_PAGE_BUFFER_SIZE> page{};
  EXPECT_EQ(0, PRINT3UP(handle, &form, &check, value1, value2, &slot, page.data(), 0));
  // The refused calls above leave the job open, so its close still succeeds, and only once.
  EXPECT_EQ(1, CLOSECHECKS(handle));
  EXPECT_EQ(0, CLOSECHECKS(handle));
}

TEST_F(PrintChecksTest, DefaultOutputDirectoryIsBesideTheDataFiles) {
  // These settings have no CheckDir line, so the folder is derived from FileDir. The ending slash
  // must not show up in the result.
  WriteSettings("FileDir=" + Path("data") + "/");
  EXPECT_EQ(QDir::cleanPath(Path("data/checks")), CheckOutputDirectory());
  EXPECT_EQ(QDir::cleanPath(Path("data/checks/checks.csv")), CheckCsvPath());
}

TEST(FontList, ListsTheSystemFontsUpToTheCapacity) {
  // The layout is what GETFONTS reads and fills: the capacity goes in, the count comes back, and
  // names follow at 31 bytes each. Changing a field's size or order here would misplace the names.
  struct Buffer {
    int16_t capacity;
    int16_t count;
    char names[100][31];
  };
  Buffer buffer{};
  buffer.capacity = 100;
  ASSERT_EQ(1, GETFONTS(&buffer));
  ASSERT_GT(buffer.count, 0);
  bool dejaVu = false;
  for (int index = 0; index < buffer.count; ++index) {
    // The font's place in the list is not fixed, so the whole list is searched. The forms in these
    // tests print in this font, so it has to be installed.
    dejaVu = dejaVu || std::string(buffer.names[index]) == "DejaVu Sans";
  }
  EXPECT_TRUE(dejaVu);
  // With room for one name, the call still succeeds and reports one, not the number of fonts
  // installed.
  Buffer one{};
  one.capacity = 1;
  ASSERT_EQ(1, GETFONTS(&one));
  EXPECT_EQ(1, one.count);
  EXPECT_EQ(0, GETFONTS(nullptr));
}

}  // namespace
}  // namespace vor::printutil::test
