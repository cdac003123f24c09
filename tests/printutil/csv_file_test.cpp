// csv_file_test.cpp: the checks' CSV file written and parsed back as RFC 4180.
#include <QFile>

#include "printutil_test_support.h"

namespace vor::printutil::test {
namespace {

// Parses RFC 4180 text: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // Starts with one open row, so rows.back() is valid from the first character on. A field is
  // stored only at a comma or a CRLF, never at the end of the text.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (quoted) {
      // The doubled quote must be tested before the single one: a quote followed by another is one
      // quote of text, and the second is skipped. "a""b" gives a"b.
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(field);
      field.clear();
    } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      ++at;
    } else {
      field += c;
    }
  }
  // The CRLF of the last line has opened one more row; drop it, so rows counts lines. Empty text
  // gives no rows.
  if (rows.back().empty() && field.empty()) rows.pop_back();
  return rows;
}

class CsvFileTest : public PrintSandbox {
 protected:
  std::string ReadCsv() {
    QFile file(CheckCsvPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }
  // One whole run, from open to close, under the current settings. The ASSERT leaves only this
  // helper, so the caller goes on.
  void WriteChecks(const std::vector<CheckPrintData>& checks) {
    const CheckFormRecord form = InchForm(3);
    const int16_t handle = OPENCSV();
    ASSERT_GT(handle, 0);
    for (const CheckPrintData& check : checks) EXPECT_EQ(1, PRINTCSV(handle, &form, &check));
    char path[512] = {};
    EXPECT_EQ(1, CSVFILE(handle, path, sizeof path));
    EXPECT_EQ(CheckCsvPath().toStdString(), path);
    EXPECT_EQ(1, CLOSECSV(handle));
  }
};

TEST_F(CsvFileTest, OneLinePerCheckParsesBackWithQuotedFields) {
  CheckPrintData tricky = Check(1002, "Smith, Jones & \"Co\"", 1234.5);
  VOR_SET(tricky.memo, "line one\nline two");
  WriteChecks({Check(1001, "Acme Supply", 9999999.99), tricky});
  const auto rows = ParseCsv(ReadCsv());
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(std::vector<std::string>({"CheckNumber", "Date", "Amount", "Payee", "Address1",
                                      "Address2", "City", "State", "Zip", "AccountNumber", "Memo"}),
            rows[0]);
  EXPECT_EQ(std::vector<std::string>({"1001", "2026-12-24", "9999999.99", "Acme Supply",
                                      "12 Harbour Road", "Suite 4", "Portland", "ME", "04101",
                                      "AC-778", "Invoice 5521"}),
            rows[1]);
  // Checked with ASSERT because the lines below index up to 10.
  ASSERT_EQ(11u, rows[2].size());
  EXPECT_EQ("1234.50", rows[2][2]);
  EXPECT_EQ("Smith, Jones & \"Co\"", rows[2][3]);
  EXPECT_EQ("line one\nline two", rows[2][10]);
}

// The heading is written by the first run only: one heading and two checks make three rows.
TEST_F(CsvFileTest, ALaterRunAppendsAndKeepsTheEarlierLines) {
  WriteChecks({Check(1, "First Run", 1.00)});
  WriteChecks({Check(2, "Second Run", 2.00)});
  const auto rows = ParseCsv(ReadCsv());
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ("First Run", rows[1][3]);
  EXPECT_EQ("Second Run", rows[2][3]);
}

TEST_F(CsvFileTest, AForeignFileOfTheNameIsRefusedAndLeftAlone) {
  WriteSettings("CheckDir=" + Path("out") + "\nCheckCsv=" + Path("ledger.csv"));
  QFile foreign(Path("ledger.csv"));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write("Date,Total\r\n2026-01-01,5.00\r\n");
  foreign.close();
  // The first line is not the checks' heading, so the open is refused rather than appending.
  EXPECT_EQ(0, OPENCSV());
  EXPECT_EQ("Date,Total\r\n2026-01-01,5.00\r\n", ReadCsv());
}

TEST_F(CsvFileTest, UnwritablePlaceAndBadCallsFail) {
  // A plain file where a folder is needed makes creating "out" below it fail whatever the user's
  // permissions.
  QFile blocker(Path("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  WriteSettings("CheckDir=" + Path("blocker/out"));
  EXPECT_EQ(0, OPENCSV());
  WriteSettings("CheckDir=" + Path("out"));
  const int16_t handle = OPENCSV();
  ASSERT_GT(handle, 0);
  const CheckFormRecord form = InchForm(3);
  CheckPrintData negative = Check(1, "Acme", -1.00);
  EXPECT_EQ(0, PRINTCSV(handle, &form, &negative));
  EXPECT_EQ(0, PRINTCSV(static_cast<int16_t>(handle + 50), &form, &negative));
  EXPECT_EQ(1, CLOSECSV(handle));
  // Closing ends the handle, so a second close is refused.
  EXPECT_EQ(0, CLOSECSV(handle));
}

}  // namespace
}  // namespace vor::printutil::test
