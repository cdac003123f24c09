// Times a statement import: reading a bank's file of 1,000 transactions (OFX 1.x, OFX 2.x, CSV)
// and matching it with 10,000 uncleared items of the account; goal under 0.5 s for reading and
// matching together.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "statement/statement.h"

namespace {

using vor::statement::Statement;

constexpr int kStatementLines = 1000;
constexpr int kUnclearedItems = 10000;
constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.5;
// Must stay above the largest shift in UnclearedItems, which dates an item up to 4 days before its
// line.
constexpr int kWindowDays = 7;
constexpr DayNumber kFirstDay = 739923;  // 3 November 2026

// The i-th line of the statement: every other one a check; amounts and days spread out so that
// the amount-and-date matching has neighbours to pass over.
struct Line {
  DayNumber day;
  long cents;  // signed
  int check;
};

Line LineOf(int i) {
  Line line;
  line.day = kFirstDay + i % 28;
  line.check = i % 2 == 0 ? 1000 + i : 0;
  line.cents = i % 10 == 9 ? 10000 + i : -(500 + (i * 37) % 90000);
  return line;
}

// The sign is written apart from the digits because whole-number division would lose it below one
// unit: -50 gives 0 units, yet must print as "-0.50".
std::string Money(long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                std::labs(cents) % 100);
  return text;
}

// Gives yyyymmdd. kFirstDay becomes 3 and prints "20261103"; 28 days later the count is 31, which
// is past November and prints "20261201".
std::string OfxDate(DayNumber day) {
  // Days of November and December 2026 only.
  const int dayOfNovember = day - kFirstDay + 3;
  char text[16];
  if (dayOfNovember <= 30) {
    std::snprintf(text, sizeof text, "202611%02d", dayOfNovember);
  } else {
    std::snprintf(text, sizeof text, "202612%02d", dayOfNovember - 30);
  }
  return text;
}

// The OFX 1.x form: a plain header ended by an empty line, then elements whose values have no
// closing tags, with CRLF line ends.
std::string SgmlStatement() {
  std::string text =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
      "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
      "<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
      "<DTSERVER>20261201\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n"
      "<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
      "<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>121000248\r\n<ACCTID>4417-0021\r\n"
      "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>20261101\r\n"
      "<DTEND>20261130\r\n";
  for (int i = 0; i < kStatementLines; ++i) {
    const Line line = LineOf(i);
    // The index makes each FITID unique within the file, so no two transactions look like the same
    // one.
    text += "<STMTTRN>\r\n<TRNTYPE>" + std::string(line.check != 0 ? "CHECK" : "DEBIT") +
            "\r\n<DTPOSTED>" + OfxDate(line.day) + "\r\n<TRNAMT>" + Money(line.cents) +
            "\r\n<FITID>B" + std::to_string(i) + "\r\n";
    if (line.check != 0) text += "<CHECKNUM>" + std::to_string(line.check) + "\r\n";
    text += "<NAME>Payee " + std::to_string(i % 300) + "\r\n<MEMO>Statement line " +
            std::to_string(i) + "\r\n</STMTTRN>\r\n";
  }
  text +=
      "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>1234.56\r\n<DTASOF>20261130\r\n</LEDGERBAL>\r\n"
      "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
  return text;
}

// The same transactions as SgmlStatement, but with every element closed and without memos, so its
// time is not for the same amount of text.
std::string XmlStatement() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\" "
      "SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n<OFX>\n<SIGNONMSGSRSV1><SONRS>"
      "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS><DTSERVER>20261201</DTSERVER>"
      "<LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n<BANKMSGSRSV1><STMTTRNRS>"
      "<TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>\n<STMTRS>"
      "<CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>121000248</BANKID><ACCTID>4417-0021</ACCTID>"
      "<ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20261101</DTSTART>"
      "<DTEND>20261130</DTEND>\n";
  for (int i = 0; i < kStatementLines; ++i) {
    const Line line = LineOf(i);
    text += "<STMTTRN><TRNTYPE>" + std::string(line.check != 0 ? "CHECK" : "DEBIT") +
            "</TRNTYPE><DTPOSTED>" + OfxDate(line.day) + "</DTPOSTED><TRNAMT>" + Money(line.cents) +
            "</TRNAMT><FITID>B" + std::to_string(i) + "</FITID>";
    if (line.check != 0) text += "<CHECKNUM>" + std::to_string(line.check) + "</CHECKNUM>";
    text += "<NAME>Payee " + std::to_string(i % 300) + "</NAME></STMTTRN>\n";
  }
  text +=
      "</BANKTRANLIST><LEDGERBAL><BALAMT>1234.56</BALAMT><DTASOF>20261130</DTASOF></LEDGERBAL>"
      "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
  return text;
}

// The column order here must match the CsvMapping set in main.
std::string CsvStatement() {
  std::string text = "Date,Description,Check Number,Amount,Memo\n";
  for (int i = 0; i < kStatementLines; ++i) {
    const Line line = LineOf(i);
    const std::string day = OfxDate(line.day);
    // Turns yyyymmdd into mm/dd/yyyy, so "20261103" becomes "11/03/2026". A line without a check
    // leaves its field empty but keeps the comma, or the amount would move into the check column.
    text += day.substr(4, 2) + "/" + day.substr(6, 2) + "/" + day.substr(0, 4) + ",\"Payee " +
            std::to_string(i % 300) + "\"," + (line.check != 0 ? std::to_string(line.check) : "") +
            "," + Money(line.cents) + ",Statement line " + std::to_string(i) + "\n";
  }
  return text;
}

// The account's uncleared items: one for each statement line (its check, or a withdrawal or
// deposit of its amount a few days off), and the rest items the statement does not hold.
std::vector<HistoryRecord> UnclearedItems() {
  std::vector<HistoryRecord> items;
  items.reserve(kUnclearedItems);
  for (int i = 0; i < kUnclearedItems; ++i) {
    HistoryRecord item;
    // Fields not set below must be zero, not leftover stack bytes.
    std::memset(&item, 0, sizeof item);
    item.bankId = 1;
    item.sequence = static_cast<int16_t>(i % 99 + 1);
    if (i < kStatementLines) {
      const Line line = LineOf(i);
      item.itemDate = line.day - i % 5;
      // The amount is stored without its sign; itemType tells the direction, 9 for the deposits
      // and 1 or 5 for checks and other withdrawals.
      item.amount = static_cast<Amount>(std::labs(line.cents)) / 100.0;
      item.checkNumber = line.check;
      item.itemType = line.cents > 0 ? 9 : (line.check != 0 ? 1 : 5);
    } else {
      // From 200 days before kFirstDay to 59 days after it, so part of these items fall among the
      // statement's own days and dates alone do not rule them out.
      item.itemDate = kFirstDay - 200 + i % 260;
      // Runs from 1010.00 to 1099.99, while the statement's largest amount is 374.26, so none of
      // these items equals a line by amount.
      item.amount = static_cast<Amount>(100000 + i) / 100.0;
      // Check numbers here start above 21000 and the statement's end at 1998, so they cannot
      // collide.
      item.checkNumber = i % 3 == 0 ? 20000 + i : 0;
      item.itemType = i % 7 == 0 ? 9 : (item.checkNumber != 0 ? 1 : 5);
    }
    std::snprintf(item.payeeName, sizeof item.payeeName, "Payee %d", i % 300);
    items.push_back(item);
  }
  return items;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best and median of kRuns runs.
struct Figures {
  double best = 0;
  double median = 0;
};

// All runs count, the first and coldest too. With five runs the median is the third fastest.
Figures Time(const std::function<void()>& work) {
  std::vector<double> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(Seconds(work));
  std::sort(runs.begin(), runs.end());
  return {runs.front(), runs[runs.size() / 2]};
}

}  // namespace

int main() {
  benchsupport::TemporaryDirectory dir("orvana-statement-bench");
  if (dir.path().empty()) {
    std::fprintf(stderr, "statement_bench: no temporary directory\n");
    return 1;
  }
  const std::string sgmlPath = (dir.path() / "statement.ofx").native();
  const std::string xmlPath = (dir.path() / "statement-xml.ofx").native();
  const std::string csvPath = (dir.path() / "statement.csv").native();
  // Binary mode keeps the line ends exactly as the text has them.
  std::ofstream(sgmlPath, std::ios::binary) << SgmlStatement();
  std::ofstream(xmlPath, std::ios::binary) << XmlStatement();
  std::ofstream(csvPath, std::ios::binary) << CsvStatement();
  vor::statement::CsvMapping mapping;
  mapping.dateColumn = 0;
  mapping.payeeColumn = 1;
  mapping.checkColumn = 2;
  mapping.amountColumn = 3;
  mapping.memoColumn = 4;

  bool failed = false;
  // Shared by the three reads and then by the match, which therefore works on what the last read
  // left here.
  Statement statement;
  const auto read =
      [&](const char* what,
          const std::function<bool(Statement*, vor::statement::ImportError*)>& reader) {
        vor::statement::ImportError error;
        bool ok = true;
        // The reader is called before ok is tested. The other way round, a failed run would stop
        // the later ones from reading, and their times would be of nothing.
        const Figures figures = Time([&] { ok = reader(&statement, &error) && ok; });
        // The count is taken after the last of the five runs, so lines piling up from run to run
        // would fail here as well.
        if (!ok || statement.lines.size() != static_cast<size_t>(kStatementLines)) {
          std::printf("[read] %s: FAILED (%s; %zu lines)\n", what, error.message.c_str(),
                      statement.lines.size());
          // A failed format is noted for the exit status, and the other formats are still timed.
          failed = true;
        } else {
          std::printf("[read] %-22s %4d lines: best %7.2f ms, median %7.2f ms\n", what,
                      kStatementLines, figures.best * 1e3, figures.median * 1e3);
        }
        return figures;
      };
  read("CSV", [&](Statement* s, vor::statement::ImportError* e) {
    return vor::statement::ReadCsv(csvPath, mapping, s, e);
  });
  read("OFX 2.x (XML)", [&](Statement* s, vor::statement::ImportError* e) {
    return vor::statement::ReadOfx(xmlPath, s, e);
  });
  // Read last on purpose of order: its lines are the ones matched below, and its figures are the
  // only ones kept for the total.
  const Figures ofx = read("OFX 1.x (SGML)", [&](Statement* s, vor::statement::ImportError* e) {
    return vor::statement::ReadOfx(sgmlPath, s, e);
  });

  // Built once outside the timing, so the match figures do not include making 10,000 records.
  const std::vector<HistoryRecord> items = UnclearedItems();
  vor::statement::MatchResult result;
  const Figures match =
      Time([&] { result = vor::statement::MatchStatement(statement, items, kWindowDays, {}); });
  std::printf(
      "[match] %d lines against %d uncleared items: best %7.2f ms, median %7.2f ms; "
      "%zu matched, %zu unmatched\n",
      kStatementLines, kUnclearedItems, match.best * 1e3, match.median * 1e3, result.matches.size(),
      result.unmatchedLines.size());
  if (result.matches.empty()) {
    std::printf("[match] nothing matched: the matching in this build is still its placeholder\n");
  }
  // Adds the medians of two separate series, not the median of whole imports.
  const double total = ofx.median + match.median;
  std::printf("[import] OFX 1.x read and matched: median %.3f s (goal under %.1f s): %s\n", total,
              kGoalSeconds, total < kGoalSeconds ? "PASS" : "FAIL");
  // The exit status reflects the reads alone; the match count and the time goal are only printed.
  return failed ? 1 : 0;
}
