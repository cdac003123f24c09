// printutil_test_support.h: builders of check forms and checks, a settings sandbox for the
// check-output directory, and the PDF read back as words with their places (pdftotext).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "printutil/check_drawing.h"
#include "printutil/print_jobs.h"

namespace vor::printutil::test {

inline void SetText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}
#define VOR_SET(field, text) ::vor::printutil::test::SetText(field, sizeof field, text)

// A form in inches: 8.00 x 3.50, every field placed, DejaVu Sans.
inline CheckFormRecord InchForm(int16_t printOption) {
  CheckFormRecord form{};
  VOR_SET(form.formName, "Test Form");
  form.printOption = printOption;
  form.metricUnits = 0;
  VOR_SET(form.fontName, "DejaVu Sans");
  form.formLength = 350;
  form.formWidth = 800;
  const FieldPlacement places[kFieldCount] = {
      {700, 25, 10},   // check number
      {600, 60, 10},   // date
      {650, 100, 12},  // amount
      {100, 100, 12},  // pay-to name
      {100, 220, 10},  // address
      {50, 150, 10},   // amount in words
      {100, 300, 8},   // memo
  };
  std::memcpy(form.fieldPlacements, places, sizeof places);
  form.numericDate = 1;
  form.dollarsAfterAmount = 1;
  form.printDescription = 1;
  form.changeCount = 1;
  return form;
}

inline int32_t Day(int month, int day, int year) {
  int32_t number = 0;
  EXPECT_EQ(0, DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day),
                          static_cast<int16_t>(year), &number));
  return number;
}

inline CheckPrintData Check(int32_t number, const char* payee, double amount) {
  CheckPrintData check{};
  check.checkNumber = number;
  check.checkDate = Day(12, 24, 2026);
  check.amount = amount;
  VOR_SET(check.payToName, payee);
  VOR_SET(check.addressLine1, "12 Harbour Road");
  VOR_SET(check.addressLine2, "Suite 4");
  VOR_SET(check.city, "Portland");
  VOR_SET(check.state, "ME");
  VOR_SET(check.zip, "04101");
  VOR_SET(check.accountNumber, "AC-778");
  VOR_SET(check.memo, "Invoice 5521");
  return check;
}

// A temporary directory holding the settings file the utility reads; the check output goes to
// its folder "out" unless a test writes other settings.
class PrintSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.isValid());
    if (qEnvironmentVariableIsSet("ORVANA_KEEP_TEST_OUTPUT")) directory_.setAutoRemove(false);
    WriteSettings("CheckDir=" + Path("out"));
    FORGETPRINTER();
  }
  void TearDown() override { SetSettingsFile(QString()); }

  QString Path(const QString& name) const { return directory_.filePath(name); }
  void WriteSettings(const QString& lines) {
    QFile file(Path("VOR0300.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("[Orvana]\n" + lines + "\n").toUtf8());
    file.close();
    SetSettingsFile(Path("VOR0300.INI"));
  }

  QTemporaryDir directory_;
};

// One word of a PDF page, its box in points from the page's top-left corner.
struct PdfWord {
  std::string text;
  double left = 0, top = 0;
};
using PdfPage = std::vector<PdfWord>;

inline QString RunPdfToText(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed (poppler-utils installed?): "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page of the PDF at path as pdftotext -layout gives it.
inline QStringList PdfLayoutPages(const QString& path) {
  QStringList pages =
      RunPdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")}).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// Every page's words with their places (pdftotext -bbox).
inline std::vector<PdfPage> PdfWords(const QString& path) {
  const QString html = RunPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")});
  std::vector<PdfPage> pages;
  static const QRegularExpression kTag(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
  for (auto match = kTag.globalMatch(html); match.hasNext();) {
    const auto found = match.next();
    if (found.captured(0).startsWith(QStringLiteral("<page"))) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back({found.captured(3).toStdString(), found.captured(1).toDouble(),
                              found.captured(2).toDouble()});
    }
  }
  return pages;
}

// The first word of page equal to text, or nullptr.
inline const PdfWord* FindWord(const PdfPage& page, const std::string& text) {
  for (const PdfWord& word : page) {
    if (word.text == text) return &word;
  }
  return nullptr;
}

}  // namespace vor::printutil::test
