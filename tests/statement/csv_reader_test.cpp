// CSV statements read through a column mapping: two banks' layouts, the lines that do not parse
// named with their number and text, the ids made from the lines, the mapping's settings text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "statement/statement.h"
#include "statement_test_support.h"

namespace vor::statement {
namespace {

using testing::Day;
using testing::SamplePath;
using testing::ScratchFiles;

// Date,Description,Check Number,Amount,Memo: one signed amount, US dates, one header line.
CsvMapping UsBankMapping() {
  // The date format, separators and header count keep their defaults, which the tests below rely
  // on: MM/dd/yyyy, a comma between fields, a decimal point and one header line.
  CsvMapping mapping;
  // Columns count from 0, so memoColumn 4 is the fifth field. Error messages count from 1 and call
  // it column 5.
  mapping.dateColumn = 0;
  mapping.payeeColumn = 1;
  mapping.checkColumn = 2;
  mapping.amountColumn = 3;
  mapping.memoColumn = 4;
  return mapping;
}

// Buchungstag;Empfänger;Verwendungszweck;Soll;Haben: debit and credit, decimal commas, three
// header lines.
CsvMapping EuBankMapping() {
  CsvMapping mapping;
  mapping.dateColumn = 0;
  mapping.payeeColumn = 1;
  mapping.memoColumn = 2;
  // With no amountColumn set, the sign comes from the column that holds the value: debits are
  // expected as negative amounts and credits as positive ones.
  mapping.debitColumn = 3;
  mapping.creditColumn = 4;
  mapping.dateFormat = "dd.MM.yyyy";
  mapping.decimalSeparator = ',';
  mapping.fieldSeparator = ';';
  mapping.headerLines = 3;
  return mapping;
}

struct ExpectedLine {
  int lineNumber;
  DayNumber date;
  Amount amount;
  int32_t checkNumber;
  std::string payee;
  std::string memo;
};

// Reads both sample files through their own mappings and compares the transactions field by field.
// The account id and closing balance must stay unset, as neither mapping names a column for them.
TEST(CsvReaderTest, TwoBanksLayoutsReadRight) {
  struct LayoutCase {
    const char* file;
    CsvMapping mapping;
    std::vector<ExpectedLine> lines;
  };
  const LayoutCase cases[] = {
      {"us-bank.csv",
       UsBankMapping(),
       {{2, Day(2026, 11, 3), -125.40, 1042, "City Water Works", ""},
        // a quoted payee holding the separator, a quoted amount with a thousands separator
        {3, Day(2026, 11, 15), 2500.00, 0, "Payroll, Acme Corp", "November salary"},
        // line 4 is blank; doubled quotes inside a quoted field
        {5, Day(2026, 11, 20), -18.70, 0, "Joes \"Best\" Diner", "lunch, with client"},
        {6, Day(2026, 11, 28), -7.50, 0, "Service charge", ""},
        {7, Day(2026, 11, 28), -7.50, 0, "Service charge", ""}}},
      {"eu-bank.csv",
       EuBankMapping(),
       {{4, Day(2026, 11, 3), -125.40, 0, "Stadtwerke", "Wasser November"},
        {5, Day(2026, 11, 15), 1250.00, 0, "Acme GmbH", "Gehalt"},
        // line 6 has empty fields only; a debit written negative is still money out
        {7, Day(2026, 11, 28), -7.50, 0, "Bank; Gebühren", "Kontoführung"}}},
  };
  for (const LayoutCase& layout : cases) {
    SCOPED_TRACE(layout.file);
    EXPECT_EQ(DetectFileKind(SamplePath(layout.file)), FileKind::kCsv);
    Statement statement;
    ImportError error;
    ASSERT_TRUE(ReadCsv(SamplePath(layout.file), layout.mapping, &statement, &error))
        << error.message;
    EXPECT_TRUE(statement.accountId.empty());
    EXPECT_FALSE(statement.hasClosingBalance);
    // Fatal on a mismatch, because the loop below indexes statement.lines by the expected count.
    ASSERT_EQ(statement.lines.size(), layout.lines.size());
    // A set drops duplicates, so its size equals the number of lines only when all ids differ.
    std::set<std::string> ids;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      SCOPED_TRACE(i);
      const StatementLine& line = statement.lines[i];
      const ExpectedLine& expected = layout.lines[i];
      EXPECT_EQ(line.lineNumber, expected.lineNumber);
      EXPECT_EQ(line.date, expected.date);
      EXPECT_DOUBLE_EQ(line.amount, expected.amount);
      EXPECT_EQ(line.checkNumber, expected.checkNumber);
      EXPECT_EQ(line.payee, expected.payee);
      EXPECT_EQ(line.memo, expected.memo);
      EXPECT_FALSE(line.transactionId.empty());
      ids.insert(line.transactionId);
    }
    // Equal lines (the two service charges of one day) stay two transactions.
    EXPECT_EQ(ids.size(), layout.lines.size());
  }
}

// Compares ids across three files that share some of their lines, so an id may depend on what a
// line says but not on where it stands in the file.
TEST(CsvReaderTest, TransactionIdsAreStableAcrossDownloads) {
  // The same lines in a later download that starts earlier and ends later keep their ids, so a
  // re-import recognises them; a changed amount is another transaction.
  ScratchFiles files;
  const std::string header = "Date,Description,Check Number,Amount,Memo\n";
  const std::string water = "11/03/2026,City Water Works,1042,-125.40,\n";
  const std::string charge = "11/28/2026,Service charge,,-7.50,\n";
  // The charge appears twice on purpose: equal lines need distinct ids that still come out the
  // same in the later file.
  const std::string first = files.Write("first.csv", header + water + charge + charge);
  const std::string later =
      files.Write("later.csv", header + "10/30/2026,Shop,,-1.00,\n" + water + charge + charge +
                                   "12/01/2026,Shop,,-2.00,\n");
  const std::string changed =
      files.Write("changed.csv", header + "11/03/2026,City Water Works,1042,-125.41,\n");
  Statement a;
  Statement b;
  Statement c;
  ImportError error;
  ASSERT_TRUE(ReadCsv(first, UsBankMapping(), &a, &error)) << error.message;
  ASSERT_TRUE(ReadCsv(later, UsBankMapping(), &b, &error)) << error.message;
  ASSERT_TRUE(ReadCsv(changed, UsBankMapping(), &c, &error)) << error.message;
  ASSERT_EQ(a.lines.size(), 3u);
  ASSERT_EQ(b.lines.size(), 5u);
  // The later file has one extra transaction in front, so index i in the first file is i + 1 in
  // the later one: the water bill moves from 0 to 1, the two charges from 1 and 2 to 2 and 3.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(a.lines[i].transactionId, b.lines[i + 1].transactionId);
  EXPECT_NE(a.lines[1].transactionId, a.lines[2].transactionId);
  // The two lines differ by one cent, -125.40 against -125.41.
  EXPECT_NE(c.lines[0].transactionId, a.lines[0].transactionId);
}

// Checks the full message and line number for each kind of bad input. The message quotes the line
// as it stands in the file, quotes included, so a user can find it.
TEST(CsvReaderTest, LinesThatDoNotParseAreNamedWithNumberAndText) {
  struct BadCase {
    const char* name;
    CsvMapping mapping;
    std::string text;
    std::string message;
    // Stays 0 when the fault belongs to no single line, as with a file that holds a header only.
    int line;
  };
  const std::string header = "Date,Description,Check Number,Amount,Memo\n";
  const std::string good = "11/03/2026,City Water Works,1042,-125.40,\n";
  // Not part of the table: it serves the successful read after the loop.
  CsvMapping twoDigitYears = UsBankMapping();
  twoDigitYears.dateFormat = "MM/dd/yy";
  const BadCase cases[] = {
      {"date of another form", UsBankMapping(), header + good + "2026-11-04,Shop,,-1.00,\n",
       "Line 3 has a date \"2026-11-04\" that is not of the form MM/dd/yyyy: "
       "\"2026-11-04,Shop,,-1.00,\"",
       3},
      {"no such day", UsBankMapping(), header + "02/30/2026,Shop,,-1.00,\n",
       "Line 2 has a date \"02/30/2026\" that is not of the form MM/dd/yyyy: "
       "\"02/30/2026,Shop,,-1.00,\"",
       2},
      {"amount no number", UsBankMapping(), header + good + good + "11/05/2026,Shop,,12.x,\n",
       "Line 4 has an amount \"12.x\" that is not a number: \"11/05/2026,Shop,,12.x,\"", 4},
      {"three decimals", UsBankMapping(), header + "11/05/2026,Shop,,-12.345,\n",
       "Line 2 has an amount \"-12.345\" with more than two decimals: "
       "\"11/05/2026,Shop,,-12.345,\"",
       2},
      {"decimal comma where a point is mapped", UsBankMapping(),
       header + "11/05/2026,Shop,,\"-12,34\",\n",
       "Line 2 has an amount \"-12,34\" that is not a number: \"11/05/2026,Shop,,\"-12,34\",\"", 2},
      {"too few fields", UsBankMapping(), header + "11/05/2026,Shop,-12.00\n",
       "Line 2 has 3 fields; the mapping reads column 5: \"11/05/2026,Shop,-12.00\"", 2},
      {"quote that never ends", UsBankMapping(), header + "11/05/2026,\"Shop,,-12.00,\n",
       "Line 2 has a quote that never ends: \"11/05/2026,\"Shop,,-12.00,\"", 2},
      {"debit and credit both empty", EuBankMapping(), "a\nb\nc\n05.11.2026;Shop;x;;\n",
       "Line 4 has no amount: \"05.11.2026;Shop;x;;\"", 4},
      {"header only", UsBankMapping(), header,
       "The file holds no transactions after its header lines.", 0},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.name);
    ScratchFiles files;
    const std::string path = files.Write("statement.csv", bad.text);
    Statement statement;
    ImportError error;
    EXPECT_FALSE(ReadCsv(path, bad.mapping, &statement, &error));
    EXPECT_EQ(error.message, bad.message);
    EXPECT_EQ(error.line, bad.line);
    EXPECT_TRUE(statement.lines.empty());
  }
  // "yy" years fall in this century.
  ScratchFiles files;
  Statement statement;
  ImportError error;
  ASSERT_TRUE(ReadCsv(files.Write("yy.csv", header + "11/05/26,Shop,,-1.00,\n"), twoDigitYears,
                      &statement, &error))
      << error.message;
  // Reads "26" as 2026. Using at() makes an empty result fail with an exception instead of reading
  // past the end.
  EXPECT_EQ(statement.lines.at(0).date, Day(2026, 11, 5));
}

// The sample file reads without error through UsBankMapping in the first test, so a refusal here
// comes from the altered mapping.
TEST(CsvReaderTest, MappingsThatCannotReadAreRefused) {
  struct MappingCase {
    const char* name;
    CsvMapping mapping;
    std::string message;
  };
  CsvMapping noDate = UsBankMapping();
  // -1 stands for a column the mapping does not have.
  noDate.dateColumn = -1;
  CsvMapping noAmount = UsBankMapping();
  noAmount.amountColumn = -1;
  // Half a pair is not enough: a debit column counts only together with a credit column.
  noAmount.debitColumn = 3;
  CsvMapping sameSeparators = UsBankMapping();
  // Collides with the field separator, which is a comma in this mapping. With both the same,
  // "12,34" could be one amount or two fields.
  sameSeparators.decimalSeparator = ',';
  const MappingCase cases[] = {
      {"no date", noDate, "The column mapping names no date column."},
      {"debit without credit", noAmount,
       "The column mapping names neither an amount column nor debit and credit columns."},
      {"separator is the decimal separator", sameSeparators,
       "The column mapping's field separator cannot be its decimal separator or a quote."},
  };
  for (const MappingCase& bad : cases) {
    SCOPED_TRACE(bad.name);
    Statement statement;
    ImportError error;
    EXPECT_FALSE(ReadCsv(SamplePath("us-bank.csv"), bad.mapping, &statement, &error));
    EXPECT_EQ(error.message, bad.message);
  }
}

// Reads a file of five times the allowed transactions twice: first to the limit, then with a
// callback that cancels earlier. Both reads must leave the statement empty.
TEST(CsvReaderTest, LargeFilesAreRefusedQuicklyAndCancelIsHonoured) {
  std::string text = "Date,Description,Check Number,Amount,Memo\n";
  // The shop number makes the lines distinct. The amounts run from -1.25 at i = 0 to -900.25 at i
  // = 899 and then start again.
  for (int i = 0; i < 100000; ++i) {
    text +=
        "11/05/2026,Shop " + std::to_string(i) + ",," + std::to_string(-(i % 900 + 1)) + ".25,\n";
  }
  ScratchFiles files;
  const std::string path = files.Write("history.csv", text);
  Statement statement;
  ImportError error;
  std::vector<int> reported;
  EXPECT_FALSE(ReadCsv(path, UsBankMapping(), &statement, &error, [&](int percent) {
    // Returning true lets the reading go on.
    reported.push_back(percent);
    return true;
  }));
  EXPECT_EQ(error.message,
            "The statement has more than 20000 transactions, more than one import reads; export "
            "a shorter period.");
  EXPECT_EQ(error.line, 20002);
  EXPECT_TRUE(statement.lines.empty());
  // Progress every 1,000 lines, by the share of the file read: about a fifth when refused.
  ASSERT_EQ(reported.size(), 20u);
  // 20,000 of 100,000 lines is a fifth. The share by bytes is slightly lower, since later lines
  // carry longer shop numbers.
  EXPECT_LE(reported.back(), 21);

  int calls = 0;
  // The callback returns true on calls 1 and 2 and false on call 3. A count of exactly 3 shows
  // that reading stops at the first false, after about 3,000 lines and well before the transaction
  // limit.
  EXPECT_FALSE(
      ReadCsv(path, UsBankMapping(), &statement, &error, [&](int) { return ++calls < 3; }));
  EXPECT_EQ(error.message, "The import was cancelled.");
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(statement.lines.empty());
}

// The preview works without a mapping, so header lines come back as ordinary rows and fields stay
// text: "2,500.00" loses its quotes but keeps its comma.
TEST(CsvReaderTest, PreviewSplitsTheFirstLines) {
  std::vector<std::vector<std::string>> rows;
  ImportError error;
  ASSERT_TRUE(CsvPreview(SamplePath("us-bank.csv"), ',', 3, &rows, &error)) << error.message;
  const std::vector<std::vector<std::string>> expected = {
      {"Date", "Description", "Check Number", "Amount", "Memo"},
      {"11/03/2026", "City Water Works", "1042", "-125.40", ""},
      {"11/15/2026", "Payroll, Acme Corp", "", "2,500.00", "November salary"}};
  EXPECT_EQ(rows, expected);
  // Asking for more rows than the file has is no error. The 7 rows are 3 header lines, 3
  // transactions and the line of empty fields, and they replace the 3 rows of the call before.
  ASSERT_TRUE(CsvPreview(SamplePath("eu-bank.csv"), ';', 100, &rows, &error));
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[6][1], "Bank; Gebühren");

  ScratchFiles files;
  // The length 9 is given because a string built from the literal alone would end at the null
  // character after the first line.
  EXPECT_FALSE(CsvPreview(files.Write("binary.csv", std::string("a,b\n\0\x01,c\n", 9)), ',', 5,
                          &rows, &error));
  EXPECT_EQ(error.message, "The file is not a text file.");
  // A refused file also clears the rows left by the previous preview.
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(CsvPreview("/nonexistent/statement.csv", ',', 5, &rows, &error));
  // Compares just the fixed start of the message, 24 characters up to the colon, and leaves the
  // reason after it open.
  EXPECT_EQ(error.message.substr(0, 24), "The file cannot be read:");
}

// Writes mappings to their setting text and reads them back, then feeds in damaged texts that must
// be refused without touching the output.
TEST(CsvReaderTest, MappingSettingTextRoundTrips) {
  CsvMapping odd = EuBankMapping();
  odd.fieldSeparator = '\t';
  odd.dateFormat = "d;M=yyyy %";  // the text's own separators inside a value
  odd.checkColumn = 7;
  for (const CsvMapping& mapping : {UsBankMapping(), EuBankMapping(), odd}) {
    SCOPED_TRACE(mapping.ToSettingText());
    CsvMapping read;
    ASSERT_TRUE(CsvMapping::FromSettingText(mapping.ToSettingText(), &read));
    EXPECT_EQ(read.dateColumn, mapping.dateColumn);
    EXPECT_EQ(read.amountColumn, mapping.amountColumn);
    EXPECT_EQ(read.debitColumn, mapping.debitColumn);
    EXPECT_EQ(read.creditColumn, mapping.creditColumn);
    EXPECT_EQ(read.checkColumn, mapping.checkColumn);
    EXPECT_EQ(read.payeeColumn, mapping.payeeColumn);
    EXPECT_EQ(read.memoColumn, mapping.memoColumn);
    EXPECT_EQ(read.dateFormat, mapping.dateFormat);
    EXPECT_EQ(read.decimalSeparator, mapping.decimalSeparator);
    EXPECT_EQ(read.fieldSeparator, mapping.fieldSeparator);
    EXPECT_EQ(read.headerLines, mapping.headerLines);
  }
  // Most of the bad texts below are this good one with a single change, so a refusal points at
  // that change. Two of them look for "date=0" and need UsBankMapping to keep its date in column
  // 0, and the one with a missing key cuts the last 9 characters, so it depends on which key is
  // written last.
  const std::string good = UsBankMapping().ToSettingText();
  const std::string notTexts[] = {
      "",
      "garbage",
      good.substr(0, good.size() - 9),  // a key missing
      "csv9" + good.substr(4),          // another layout
      good + ";date=1",                 // a key twice
      std::string(good).replace(good.find("date=0"), 6, "date=x"),
      std::string(good).replace(good.find("date=0"), 6, "date=-2"),
  };
  for (const std::string& text : notTexts) {
    SCOPED_TRACE(text);
    // Starts from the other bank's mapping, so a value taken over from the damaged text before the
    // refusal would show in the comparison.
    CsvMapping mapping = EuBankMapping();
    EXPECT_FALSE(CsvMapping::FromSettingText(text, &mapping));
    EXPECT_EQ(mapping.ToSettingText(), EuBankMapping().ToSettingText());  // left as it was
  }
}

}  // namespace
}  // namespace vor::statement

namespace vor::statement {
namespace {

TEST(StatementFileTest, FilesAboveTheSizeLimitAreRefusedUnread) {
  // 17 MB: refused by its size, before a line of it is read.
  ScratchFiles files;
  std::string text = "OFXHEADER:100\r\n\r\n<OFX>\r\n";
  // Pads the short header with blanks to 17 * 1024 * 1024 = 17,825,792 bytes.
  text.resize(17 * 1024 * 1024, ' ');
  const std::string path = files.Write("huge.ofx", text);
  const std::string expected =
      "The file is too large for a statement (17 MB); the largest read is 16 MB.";
  Statement statement;
  ImportError error;
  EXPECT_FALSE(ReadOfx(path, &statement, &error));
  EXPECT_EQ(error.message, expected);
  // The content is not CSV, yet the message is the same as for ReadOfx, because the size is
  // checked before the content matters.
  EXPECT_FALSE(ReadCsv(path, UsBankMapping(), &statement, &error));
  EXPECT_EQ(error.message, expected);
}

}  // namespace
}  // namespace vor::statement
