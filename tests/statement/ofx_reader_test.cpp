// OFX 1.x, 2.x and QFX statements read through libofx, and the files it must not take for one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statement/statement.h"
#include "statement_test_support.h"

namespace vor::statement {
namespace {

using testing::Day;
using testing::ReadSample;
using testing::SamplePath;
using testing::ScratchFiles;

// Runs ReadOfx and DetectFileKind on sample statements, on copies of them with one piece changed,
// and on files that are no statement at all. Good samples are compared field by field with
// expected lines; altered text goes through ScratchFiles to a temporary folder, as the reader
// takes a path. Refused files must give an exact message or its start, and the altered ones also
// have to leave the statement empty. The last tests build long statements to check progress,
// cancelling and the limit on transactions.
struct ExpectedLine {
  std::string transactionId;
  DayNumber date;
  Amount amount;
  int32_t checkNumber;
  std::string payee;
  std::string memo;
};

// The expected content of one sample file. The closing balance is signed, so an overdrawn account
// or a card with money owing has a negative one.
struct SampleCase {
  const char* file;
  std::string accountId;
  DayNumber closingDate;
  Amount closingBalance;
  std::vector<ExpectedLine> lines;
};

TEST(OfxReaderTest, SamplesOfEachKindReadRight) {
  // A check number of 0 stands for a transaction without one, and an empty memo for one the file
  // does not give.
  const SampleCase cases[] = {
      {"checking-sgml.ofx",
       "4417-0021",
       Day(2026, 11, 30),
       3867.10,
       {{"2026110301", Day(2026, 11, 3), -125.40, 1042, "City Water Works", ""},
        // 12:00 EST: the day the bank wrote, whatever the time zone.
        {"2026111502", Day(2026, 11, 15), 2500.00, 0, "Payroll Acme Corp", "November salary"},
        {"2026112803", Day(2026, 11, 28), -7.50, 0, "Service charge", ""}}},
      {"savings-xml.ofx",
       "000123456789",
       Day(2026, 12, 14),
       -15.03,
       {{"X-20261202-A", Day(2026, 12, 2), 1000.00, 0, "Transfer from checking", ""},
        // The payee as a <PAYEE> aggregate rather than <NAME>.
        {"X-20261209-B", Day(2026, 12, 9), -310.55, 207, "Harbor Insurance", "Policy 88-1"},
        {"X-20261214-C", Day(2026, 12, 14), 0.42, 0, "Interest", ""}}},
      {"card.qfx",
       "5500111122223333",
       Day(2026, 12, 19),
       -1234.56,
       {{"320261121001", Day(2026, 11, 21), -42.17, 0, "GROCERY MART #12", "POS purchase"},
        {"320261205002", Day(2026, 12, 5), 200.00, 0, "PAYMENT THANK YOU", ""}}},
  };
  for (const SampleCase& sample : cases) {
    SCOPED_TRACE(sample.file);
    EXPECT_EQ(DetectFileKind(SamplePath(sample.file)), FileKind::kOfx);
    // Declared inside the loop, so no field read from one sample can pass for a result of the
    // next.
    Statement statement;
    ImportError error;
    ASSERT_TRUE(ReadOfx(SamplePath(sample.file), &statement, &error)) << error.message;
    EXPECT_EQ(statement.accountId, sample.accountId);
    EXPECT_EQ(statement.closingDate, sample.closingDate);
    EXPECT_TRUE(statement.hasClosingBalance);
    EXPECT_DOUBLE_EQ(statement.closingBalance, sample.closingBalance);
    // Stops the test when the counts differ, since the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(statement.lines.size(), sample.lines.size());
    for (size_t i = 0; i < sample.lines.size(); ++i) {
      SCOPED_TRACE(i);
      const StatementLine& line = statement.lines[i];
      const ExpectedLine& expected = sample.lines[i];
      EXPECT_EQ(line.transactionId, expected.transactionId);
      EXPECT_EQ(line.date, expected.date);
      EXPECT_DOUBLE_EQ(line.amount, expected.amount);
      EXPECT_EQ(line.checkNumber, expected.checkNumber);
      EXPECT_EQ(line.payee, expected.payee);
      EXPECT_EQ(line.memo, expected.memo);
      // Only checked to be set, because the exact position in the file is covered by the messages
      // of the malformed cases.
      EXPECT_GT(line.lineNumber, 0);
    }
  }
}

TEST(OfxReaderTest, PayeeAggregateNameHasItsEntitiesWrittenOut) {
  std::string text = ReadSample("savings-xml.ofx");
  const std::string name = "<PAYEE><NAME>Harbor Insurance</NAME>";
  // If the sample no longer holds this text, find gives npos and replace throws, so the test
  // cannot pass on an unchanged file.
  text.replace(text.find(name), name.size(), "<PAYEE><NAME>Harbor &amp; Sons &lt;HQ&gt;</NAME>");
  ScratchFiles files;
  Statement statement;
  ImportError error;
  // The byte order mark in front makes this one file check two things: that it does not hinder the
  // reading, and that the entities come out as plain characters.
  ASSERT_TRUE(ReadOfx(files.Write("payee.ofx", "\xEF\xBB\xBF" + text), &statement, &error))
      << error.message;
  ASSERT_EQ(statement.lines.size(), 3u);
  EXPECT_EQ(statement.lines[1].payee, "Harbor & Sons <HQ>");
}

TEST(OfxReaderTest, DayIsTheOneTheFileWritesInAnyTimeZone) {
  // 23:30 five hours west of UTC is the next day in UTC; the statement line keeps the bank's day.
  std::string text = ReadSample("checking-sgml.ofx");
  const std::string posted = "<DTPOSTED>20261115120000[-5:EST]";
  // Five hours added to 23:30 make 04:30 on 16 November in UTC, so a reader that converts the time
  // would give the wrong day.
  text.replace(text.find(posted), posted.size(), "<DTPOSTED>20261115233000[-5:EST]");
  ScratchFiles files;
  const std::string path = files.Write("late.ofx", text);
  Statement statement;
  ImportError error;
  ASSERT_TRUE(ReadOfx(path, &statement, &error)) << error.message;
  ASSERT_EQ(statement.lines.size(), 3u);
  EXPECT_EQ(statement.lines[1].date, Day(2026, 11, 15));
}

// A sample with one piece of its text replaced.
struct MalformedCase {
  const char* name;
  const char* sample;
  std::string find;  // empty: the text is cut after `cut` bytes instead
  std::string replace;
  // Used only when find is empty; the other cases leave it at 0.
  size_t cut;
  std::string message;  // the start of the message shown
  // The line expected in the error, or 0 where it is not compared.
  int line;
  std::string prefix = {};  // put before the whole text
};

TEST(OfxReaderTest, MalformedFilesAreRefusedWithTheirMessage) {
  const std::string xml = ReadSample("savings-xml.ofx");
  // Cuts out one whole statement, closing tag included. Putting it back followed by a copy with
  // another account number makes a file of two statements that is otherwise well formed.
  const std::string secondAccount = xml.substr(
      xml.find("<STMTTRNRS>"),
      xml.find("</STMTTRNRS>") + std::string("</STMTTRNRS>").size() - xml.find("<STMTTRNRS>"));
  std::string otherAccount = secondAccount;
  otherAccount.replace(otherAccount.find("000123456789"), 12, "999888777");
  const MalformedCase cases[] = {
      {"three decimals", "checking-sgml.ofx", "<TRNAMT>-125.40", "<TRNAMT>-125.405", 0,
       "The amount \"-125.405\" on line 42 has more than two decimals.", 42},
      {"balance of three decimals", "savings-xml.ofx", "<BALAMT>-15.03", "<BALAMT>-15.031", 0,
       "The amount \"-15.031\" on line 49 has more than two decimals.", 49},
      {"amount no number", "checking-sgml.ofx", "<TRNAMT>-7.5", "<TRNAMT>seven", 0,
       "The amount \"seven\" on line 58 is not a number.", 58},
      {"date no date", "checking-sgml.ofx", "<DTPOSTED>20261128", "<DTPOSTED>garbage", 0,
       "The date \"garbage\" on line 57 is not a date.", 57},
      {"day 31 of November", "checking-sgml.ofx", "<DTPOSTED>20261128", "<DTPOSTED>20261131", 0,
       "The date \"20261131\" on line 57 is not a date.", 57},
      {"truncated SGML", "checking-sgml.ofx", "", "", 700,
       "The OFX file is truncated or malformed: <STMTTRN> is never closed.", 48},
      {"truncated XML", "savings-xml.ofx", "", "", 1500, "The OFX file is malformed: ", 0},
      {"SGML aggregate closed out of turn", "checking-sgml.ofx", "</BANKTRANLIST>", "</STMTRS>", 0,
       "The OFX file is malformed: </STMTRS> on line 62 closes <BANKTRANLIST>.", 62},
      {"XML tags that do not match", "savings-xml.ofx", "<NAME>Interest</NAME>",
       "<NAME>Interest</MEMO>", 0,
       "The OFX file is malformed: Opening and ending tag mismatch on line 46.", 46},
      {"XML after a byte order mark, tags that do not match", "savings-xml.ofx",
       "<NAME>Interest</NAME>", "<NAME>Interest</MEMO>", 0,
       "The OFX file is malformed: Opening and ending tag mismatch on line 46.", 46,
       "\xEF\xBB\xBF"},
      {"no statement", "checking-sgml.ofx",
       ReadSample("checking-sgml.ofx")
           .substr(ReadSample("checking-sgml.ofx").find("<BANKMSGSRSV1>"),
                   ReadSample("checking-sgml.ofx").find("</OFX>") -
                       ReadSample("checking-sgml.ofx").find("<BANKMSGSRSV1>")),
       "", 0, "The file holds no bank or credit card statement.", 0},
      {"two accounts", "savings-xml.ofx", secondAccount, secondAccount + otherAccount, 0,
       "The file holds 2 statements; import the statement of one account at a time.", 0},
  };
  for (const MalformedCase& malformed : cases) {
    SCOPED_TRACE(malformed.name);
    std::string text = ReadSample(malformed.sample);
    if (malformed.find.empty()) {
      text.resize(malformed.cut);
    } else {
      const size_t at = text.find(malformed.find);
      // Without this check, a sample that lost the text would make replace throw and end the test
      // without the case's own failure message.
      ASSERT_NE(at, std::string::npos);
      text.replace(at, malformed.find.size(), malformed.replace);
    }
    ScratchFiles files;
    const std::string path = files.Write("statement.ofx", malformed.prefix + text);
    Statement statement;
    // Filled beforehand so that the check for an empty account below proves that a refused file
    // clears what the statement held.
    statement.accountId = "left over";
    ImportError error;
    EXPECT_FALSE(ReadOfx(path, &statement, &error));
    // Compares only as many characters as the case gives, which allows a message with a varying
    // end.
    EXPECT_EQ(error.message.substr(0, malformed.message.size()), malformed.message)
        << error.message;
    if (malformed.line != 0) {
      EXPECT_EQ(error.line, malformed.line);
    }
    EXPECT_TRUE(statement.lines.empty());
    EXPECT_TRUE(statement.accountId.empty());
  }
}

TEST(OfxReaderTest, FilesThatAreNoStatementAreRefused) {
  struct NotAStatement {
    const char* name;
    std::string text;
    FileKind kind;
    std::string message;
  };
  // The binary literal is split after \x7f because E is a hex digit and would be read as part of
  // the escape. Its length of 10 keeps the three NULs at the end. The bare header still counts as
  // kOfx: the kind is judged on less than the reader needs, so a detected file can yet be refused.
  const NotAStatement cases[] = {
      {"a CSV file", "Date,Amount\n11/03/2026,-12.00\n", FileKind::kCsv,
       "The file is not an OFX statement."},
      {"an OFX header and nothing", "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX>hello</OFX>\r\n",
       FileKind::kOfx, "The file holds no bank or credit card statement."},
      {"binary bytes",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       FileKind::kUnknown, "The file is not an OFX statement."},
      {"an empty file", "", FileKind::kUnknown, "The file is not an OFX statement."},
  };
  for (const NotAStatement& file : cases) {
    SCOPED_TRACE(file.name);
    ScratchFiles files;
    // The same .ofx name for each text shows that the kind comes from the content, not from the
    // extension.
    const std::string path = files.Write("download.ofx", file.text);
    EXPECT_EQ(DetectFileKind(path), file.kind);
    Statement statement;
    ImportError error;
    EXPECT_FALSE(ReadOfx(path, &statement, &error));
    EXPECT_EQ(error.message, file.message);
  }
  Statement statement;
  ImportError error;
  EXPECT_FALSE(ReadOfx("/nonexistent/statement.ofx", &statement, &error));
  // The 24 characters reach up to and including the colon; what follows is left open.
  EXPECT_EQ(error.message.substr(0, 24), "The file cannot be read:");
  EXPECT_EQ(DetectFileKind("/nonexistent/statement.ofx"), FileKind::kUnknown);
}

// An SGML statement of `count` transactions, for the limits and the progress.
std::string LongStatement(int count) {
  std::string text = ReadSample("checking-sgml.ofx");
  const size_t begin = text.find("<STMTTRN>");
  const size_t end = text.find("</BANKTRANLIST>");
  std::string transactions;
  for (int i = 0; i < count; ++i) {
    transactions += "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20261110\r\n<TRNAMT>-" +
                    std::to_string(i % 500 + 1) + ".25\r\n<FITID>F" + std::to_string(i) +
                    "\r\n<NAME>Shop " + std::to_string(i) + "\r\n</STMTTRN>\r\n";
  }
  return text.substr(0, begin) + transactions + text.substr(end);
}

TEST(OfxReaderTest, ProgressIsReportedAndCancelIsHonoured) {
  ScratchFiles files;
  const std::string path = files.Write("long.ofx", LongStatement(2500));
  std::vector<int> reported;
  Statement statement;
  ImportError error;
  ASSERT_TRUE(ReadOfx(path, &statement, &error, [&](int percent) {
    reported.push_back(percent);
    return true;
  })) << error.message;
  EXPECT_EQ(statement.lines.size(), 2500u);
  // 40 and 80 percent are 1000 and 2000 of the 2500 transactions, and 100 is the end. Another
  // count in the file would give other figures.
  EXPECT_EQ(reported, (std::vector<int>{40, 80, 100}));

  // The statement still holds the 2500 lines of the first read, so finding it empty afterwards
  // shows that cancelling clears it.
  EXPECT_FALSE(ReadOfx(path, &statement, &error, [](int) { return false; }));
  EXPECT_EQ(error.message, "The import was cancelled.");
  EXPECT_TRUE(statement.lines.empty());
}

TEST(OfxReaderTest, StatementOfTooManyTransactionsIsRefusedBeforeItIsParsed) {
  // About 140,000 lines: refused by the scan, without libofx reading it.
  ScratchFiles files;
  // One more than the limit of 20000, the smallest count that must be refused. At seven lines
  // each, the transactions alone make 140,007 lines.
  const std::string path = files.Write("history.ofx", LongStatement(20001));
  Statement statement;
  ImportError error;
  EXPECT_FALSE(ReadOfx(path, &statement, &error));
  EXPECT_EQ(error.message,
            "The statement has 20001 transactions, more than the 20000 one import reads; "
            "download a shorter period.");
}

}  // namespace
}  // namespace vor::statement
