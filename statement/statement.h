// A bank's statement read from its own file (OFX 1.x and 2.x, QFX, or CSV with a column
// mapping), and its lines matched with the register's uncleared items of the account: without
// widgets, for the reconciliation windows.
#ifndef ORVANA_STATEMENT_STATEMENT_H
#define ORVANA_STATEMENT_STATEMENT_H

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "voriobt.h"

namespace vor::statement {

// One transaction of the statement. amount is signed: positive money paid into the account
// (a deposit, interest), negative money taken out (a check, a withdrawal, a charge); whole cents.
struct StatementLine {
  std::string transactionId;  // the bank's id (OFX FITID); CSV: made from the line's fields
  DayNumber date = 0;
  Amount amount = 0;
  int32_t checkNumber = 0;  // 0 when the line is no check
  std::string payee;
  std::string memo;
  int lineNumber = 0;  // where it stands in the file (1-based), for messages
};

struct Statement {
  std::string accountId;  // the bank's account number as the file gives it; empty when none
  DayNumber closingDate = 0;
  bool hasClosingBalance = false;
  Amount closingBalance = 0;  // signed
  std::vector<StatementLine> lines;
};

// Why a file was not read: the text to show and, when the fault has a place, its line.
struct ImportError {
  std::string message;
  int line = 0;
};

enum class FileKind { kUnknown, kOfx, kCsv };

// What the file holds, from its first bytes: OFX (SGML or XML, QFX too) or text lines that look
// like CSV.
[[nodiscard]] FileKind DetectFileKind(const std::string& path);

// Called now and then with the share read so far (0 to 100); returns false to cancel the import.
using Progress = std::function<bool(int percent)>;

// Reads an OFX 1.x / 2.x or QFX statement of one account. False with *error on a file that is no
// statement, malformed or truncated, a statement of several accounts, an amount with more than
// two decimals, or a cancel; *statement is then empty.
[[nodiscard]] bool ReadOfx(const std::string& path, Statement* statement, ImportError* error,
                           const Progress& progress = {});

// How the columns of a CSV statement are read. Columns count from 0; -1 is "not in the file".
// Either amountColumn (signed) or debitColumn and creditColumn (each unsigned) give the amount.
struct CsvMapping {
  int dateColumn = -1;
  int amountColumn = -1;
  int debitColumn = -1;
  int creditColumn = -1;
  int checkColumn = -1;
  int payeeColumn = -1;
  int memoColumn = -1;
  std::string dateFormat = "MM/dd/yyyy";  // Qt date format
  char decimalSeparator = '.';
  char fieldSeparator = ',';
  int headerLines = 1;  // lines passed over before the first transaction
  // The mapping as one settings text, and back (false on a text that is not one).
  [[nodiscard]] std::string ToSettingText() const;
  [[nodiscard]] static bool FromSettingText(const std::string& text, CsvMapping* mapping);
};

// The first lines of a CSV file split into fields (quotes honoured), for the mapping dialog's
// preview. False with *error when the file cannot be read as text.
[[nodiscard]] bool CsvPreview(const std::string& path, char fieldSeparator, int lines,
                              std::vector<std::vector<std::string>>* rows, ImportError* error);

// Reads a CSV statement with mapping. False with *error naming the line and its text on a date or
// amount that does not parse, an amount with more than two decimals, a mapping that names a
// column the line lacks, or a cancel. A CSV file has no closing balance or account id.
[[nodiscard]] bool ReadCsv(const std::string& path, const CsvMapping& mapping,
                           Statement* statement, ImportError* error,
                           const Progress& progress = {});

// A line of the statement matched with an uncleared item of the register.
struct Match {
  size_t line = 0;  // index into Statement::lines
  size_t item = 0;  // index into the items given
};

struct MatchResult {
  std::vector<Match> matches;           // in line order
  std::vector<size_t> unmatchedLines;   // lines that match nothing and were not imported before
  std::vector<size_t> alreadyImported;  // lines whose transaction id was imported before
};

// Matches the statement's lines with the account's uncleared items: first by check number and
// amount, then by amount and a date at most windowDays away (the nearest first); each item is used
// once. Deposits (type 9) match lines paid in, checks, transfers and withdrawals (1, 2, 4, 5)
// lines taken out. Lines whose transaction id is in importedIds are set aside.
[[nodiscard]] MatchResult MatchStatement(const Statement& statement,
                                         const std::vector<HistoryRecord>& items, int windowDays,
                                         const std::set<std::string>& importedIds);

// The transaction ids already imported for an account, kept in a small file of the data
// directory beside the data files (never in the record files). Load gives the empty set when the
// file does not exist; Save adds ids and replaces the file whole (false when it cannot be written,
// the old file then stays).
[[nodiscard]] std::set<std::string> LoadImportedIds(const std::string& dataDirectory,
                                                    int16_t bankId);
[[nodiscard]] bool SaveImportedIds(const std::string& dataDirectory, int16_t bankId,
                                   const std::set<std::string>& ids);

}  // namespace vor::statement

#endif  // ORVANA_STATEMENT_STATEMENT_H
