// Reading an OFX 1.x (SGML) or 2.x (XML) or QFX statement through libofx, after a scan of the
// file's own text that finds what libofx passes over quietly: a truncated file, amounts that are
// no whole cents, several accounts.
#include <libofx/libofx.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "statement/reading_support.h"
#include "statement/statement.h"

namespace vor::statement {

namespace {

using internal::AmountTextResult;
using internal::CheckNumberOf;
using internal::Refuse;

// DetectFileKind reads this much of the file's beginning.
constexpr qint64 kDetectBytes = 4096;
// A CSV file has fields on one of its first lines that are not blank.
constexpr int kDetectCsvLines = 5;

// What the scan of the file's text found.
struct OfxScan {
  int statements = 0;                 // <STMTRS> and <CCSTMTRS> aggregates
  std::vector<int> transactionLines;  // the line of each <STMTTRN>, in file order
  // The <NAME> of each transaction's <PAYEE> aggregate (libofx passes the aggregate over), by
  // transaction; empty when it has none.
  std::vector<std::string> payeeNames;
  int transactionEnds = 0;  // </STMTTRN>
  // The <DTPOSTED> day of each transaction as the file writes it (libofx turns it into a moment
  // and a late hour west of UTC would move it to the next day), by transaction.
  std::vector<DayNumber> postedDays;
  DayNumber ledgerBalanceDay = 0;  // <DTASOF> of <LEDGERBAL>
  bool closed = false;             // </OFX> after the last transaction
};

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool LooksLikeOfx(const QByteArray& head) {
  const std::string upper = Upper(std::string_view(head.constData(), head.size()));
  return upper.find("OFXHEADER") != std::string::npos || upper.find("<OFX>") != std::string::npos;
}

// The value of an element that starts at text[at] (just after its tag): up to the next tag or the
// end of the line (OFX 1.x leaves leaf elements unclosed).
std::string_view ElementValue(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] != '<' && text[end] != '\n' && text[end] != '\r') ++end;
  return internal::Trimmed(text.substr(at, end - at));
}

// A value with OFX's character entities written out, as libofx gives the values it reads.
std::string WithoutEntities(std::string_view value) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  for (size_t at = 0; at < value.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (value.substr(at, entity.size()) == entity) {
        plain += c;
        at += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += value[at++];
  }
  return plain;
}

// The aggregates a statement's reading depends on: each must be closed, in turn, in SGML as in
// XML (leaf elements of OFX 1.x stay unclosed).
bool IsAggregate(std::string_view tag) {
  static constexpr std::string_view kAggregates[] = {
      "OFX",         "BANKMSGSRSV1", "CREDITCARDMSGSRSV1", "STMTTRNRS",
      "CCSTMTTRNRS", "STMTRS",       "CCSTMTRS",           "BANKTRANLIST",
      "STMTTRN",     "LEDGERBAL",    "BANKACCTFROM",       "CCACCTFROM",
      "PAYEE"};
  for (std::string_view aggregate : kAggregates) {
    if (tag == aggregate) return true;
  }
  return false;
}

// The day of an OFX date's YYYYMMDD; 0 when it is none.
DayNumber DayOfOfxDate(std::string_view digits) {
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  const auto number = [&](size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (digits[i] - '0');
    return value;
  };
  return internal::DayOf(QDate(number(0, 4), number(4, 2), number(6, 2)));
}

// Scans the file's text (tags upper-cased) for the aggregates and amounts. False with *error on an
// amount that is no number or has more than two decimals.
bool ScanOfxText(std::string_view text, OfxScan* scan, ImportError* error) {
  int line = 1;
  size_t lineStart = 0;
  size_t at = 0;
  size_t lastTransaction = std::string_view::npos;
  bool inPayee = false;
  bool inLedgerBalance = false;
  // Aggregates open at this point of the file, to find one closed out of turn.
  std::vector<std::string> open;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    for (size_t i = lineStart; i < at; ++i) {
      if (text[i] == '\n') ++line;
    }
    lineStart = at;
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) break;
    const std::string tag = Upper(text.substr(at + 1, close - at - 1));
    if (IsAggregate(tag)) {
      open.push_back(tag);
    } else if (tag.size() > 1 && tag[0] == '/' && IsAggregate(tag.substr(1))) {
      if (open.empty() || open.back() != tag.substr(1)) {
        error->line = line;
        error->message = "The OFX file is malformed: <" + tag + "> on line " +
                         std::to_string(line) + " closes " +
                         (open.empty() ? std::string("nothing") : "<" + open.back() + ">") + ".";
        return false;
      }
      open.pop_back();
    }
    if (tag == "STMTRS" || tag == "CCSTMTRS") {
      ++scan->statements;
    } else if (tag == "STMTTRN") {
      scan->transactionLines.push_back(line);
      scan->payeeNames.emplace_back();
      scan->postedDays.push_back(0);
      lastTransaction = at;
    } else if (tag == "/STMTTRN") {
      ++scan->transactionEnds;
      lastTransaction = at;
    } else if (tag == "DTPOSTED" || tag == "DTASOF") {
      const std::string_view value = ElementValue(text, close + 1);
      const DayNumber day = value.size() >= 8 ? DayOfOfxDate(value.substr(0, 8)) : 0;
      if (day == 0) {
        error->line = line;
        error->message = "The date \"" + std::string(value) + "\" on line " + std::to_string(line) +
                         " is not a date.";
        return false;
      }
      if (tag == "DTPOSTED" && !scan->postedDays.empty()) scan->postedDays.back() = day;
      if (tag == "DTASOF" && inLedgerBalance) scan->ledgerBalanceDay = day;
    } else if (tag == "LEDGERBAL") {
      inLedgerBalance = true;
    } else if (tag == "/LEDGERBAL") {
      inLedgerBalance = false;
    } else if (tag == "PAYEE") {
      inPayee = true;
    } else if (tag == "/PAYEE") {
      inPayee = false;
    } else if (tag == "NAME" && inPayee && !scan->payeeNames.empty()) {
      scan->payeeNames.back() = WithoutEntities(ElementValue(text, close + 1));
    } else if (tag == "/OFX") {
      scan->closed = lastTransaction == std::string_view::npos || at > lastTransaction;
    } else if (tag == "TRNAMT" || tag == "BALAMT") {
      const std::string_view value = ElementValue(text, close + 1);
      Amount amount = 0;
      // OFX writes the decimal point as '.' or ','.
      const char separator = value.find(',') != std::string_view::npos ? ',' : '.';
      const AmountTextResult result = internal::ParseAmountText(value, separator, &amount);
      if (result != AmountTextResult::kOk) {
        error->line = line;
        error->message = result == AmountTextResult::kTooManyDecimals
                             ? "The amount \"" + std::string(value) + "\" on line " +
                                   std::to_string(line) + " has more than two decimals."
                             : "The amount \"" + std::string(value) + "\" on line " +
                                   std::to_string(line) + " is not a number.";
        return false;
      }
    }
    at = close + 1;
  }
  if (!open.empty()) {
    error->line = line;
    error->message =
        "The OFX file is truncated or malformed: <" + open.back() + "> is never closed.";
    return false;
  }
  return true;
}

// A day as the file wrote it: libofx gives the moment; a date of the file carries no time zone
// worth keeping for a statement, so the day is taken in UTC, where libofx puts a date without time.
DayNumber DayOfMoment(time_t moment) {
  return internal::DayOf(
      QDateTime::fromSecsSinceEpoch(static_cast<qint64>(moment), Qt::UTC).date());
}

Amount Cents(double amount) { return static_cast<Amount>(std::llround(amount * 100.0)) / 100.0; }

// What libofx's callbacks collect.
struct OfxRead {
  const OfxScan* scan = nullptr;
  const Progress* progress = nullptr;
  Statement statement;
  std::vector<std::string> accounts;  // distinct account ids, in file order
  int statements = 0;
  bool cancelled = false;
  std::string fault;  // the first transaction libofx gave without what a statement line needs
};

void NoteAccount(OfxRead* read, const std::string& id) {
  for (const std::string& known : read->accounts) {
    if (known == id) return;
  }
  read->accounts.push_back(id);
}

int OnAccount(const OfxAccountData data, void* context) {
  auto* read = static_cast<OfxRead*>(context);
  if (data.account_number_valid) {
    NoteAccount(read, data.account_number);
  } else if (data.account_id_valid) {
    NoteAccount(read, data.account_id);
  }
  return 0;
}

int OnTransaction(const OfxTransactionData data, void* context) {
  auto* read = static_cast<OfxRead*>(context);
  if (read->cancelled) return 0;
  StatementLine line;
  const size_t index = read->statement.lines.size();
  if (index < read->scan->transactionLines.size()) {
    line.lineNumber = read->scan->transactionLines[index];
  }
  if (!data.amount_valid || !data.date_posted_valid) {
    if (read->fault.empty()) {
      read->fault = "The transaction on line " + std::to_string(line.lineNumber) + " has no " +
                    (data.amount_valid ? "date" : "amount") + ".";
    }
  }
  if (data.fi_id_valid) line.transactionId = data.fi_id;
  line.date = data.date_posted_valid ? DayOfMoment(data.date_posted) : 0;
  if (index < read->scan->postedDays.size() && read->scan->postedDays[index] != 0) {
    line.date = read->scan->postedDays[index];
  }
  line.amount = data.amount_valid ? Cents(data.amount) : 0;
  if (data.check_number_valid) line.checkNumber = CheckNumberOf(data.check_number);
  if (data.name_valid) {
    line.payee = data.name;
  } else if (index < read->scan->payeeNames.size()) {
    line.payee = read->scan->payeeNames[index];
  }
  if (data.memo_valid) line.memo = data.memo;
  read->statement.lines.push_back(std::move(line));
  const size_t count = read->statement.lines.size();
  if (*read->progress && count % internal::kProgressEveryLines == 0) {
    const size_t total = std::max<size_t>(read->scan->transactionLines.size(), count);
    if (!(*read->progress)(static_cast<int>(count * 100 / total))) read->cancelled = true;
  }
  return 0;
}

int OnStatement(const OfxStatementData data, void* context) {
  auto* read = static_cast<OfxRead*>(context);
  ++read->statements;
  if (data.account_ptr != nullptr && data.account_ptr->account_number_valid) {
    NoteAccount(read, data.account_ptr->account_number);
  }
  Statement& statement = read->statement;
  if (data.ledger_balance_valid) {
    statement.hasClosingBalance = true;
    statement.closingBalance = Cents(data.ledger_balance);
  }
  if (read->scan->ledgerBalanceDay != 0) {
    statement.closingDate = read->scan->ledgerBalanceDay;
  } else if (data.ledger_balance_date_valid) {
    statement.closingDate = DayOfMoment(data.ledger_balance_date);
  } else if (data.date_end_valid) {
    statement.closingDate = DayOfMoment(data.date_end);
  }
  return 0;
}

}  // namespace

FileKind DetectFileKind(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return FileKind::kUnknown;
  const QByteArray head = file.read(kDetectBytes);
  if (head.isEmpty()) return FileKind::kUnknown;
  if (LooksLikeOfx(head)) return FileKind::kOfx;
  // Text lines with separated fields: no control bytes but tabs and line ends, and a separator
  // on the first line that is not blank.
  for (char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') return FileKind::kUnknown;
  }
  const std::string_view text(head.constData(), head.size());
  // A bank may put a title line or two above the columns.
  size_t start = 0;
  int lines = 0;
  while (start < text.size() && lines < kDetectCsvLines) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = internal::Trimmed(text.substr(start, end - start));
    if (!line.empty()) {
      if (line.find_first_of(",;\t") != std::string_view::npos) return FileKind::kCsv;
      ++lines;
    }
    start = end + 1;
  }
  return FileKind::kUnknown;
}

bool ReadOfx(const std::string& path, Statement* statement, ImportError* error,
             const Progress& progress) {
  *error = ImportError{};
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  if (info.exists() && info.size() > internal::kMaxFileBytes) {
    return Refuse(statement, error, internal::TooLargeMessage(info.size()));
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return Refuse(statement, error,
                  "The file cannot be read: " + file.errorString().toStdString() + ".");
  }
  const QByteArray bytes = file.readAll();
  file.close();
  if (!LooksLikeOfx(bytes.left(kDetectBytes))) {
    return Refuse(statement, error, "The file is not an OFX statement.");
  }
  // OFX 2.x is XML: it must be well formed, which libofx does not insist on.
  const QByteArray start = bytes.left(kDetectBytes).trimmed();
  if (start.startsWith("<?xml") || start.startsWith("\xEF\xBB\xBF<?xml")) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) {
      const int line = static_cast<int>(xml.lineNumber());
      QString reason = xml.errorString();
      while (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
      return Refuse(statement, error,
                    "The OFX file is malformed: " + reason.toStdString() + " on line " +
                        std::to_string(line) + ".",
                    line);
    }
  }
  OfxScan scan;
  if (!ScanOfxText(std::string_view(bytes.constData(), bytes.size()), &scan, error)) {
    *statement = Statement{};
    return false;
  }
  if (scan.statements == 0) {
    return Refuse(statement, error, "The file holds no bank or credit card statement.");
  }
  if (scan.statements > 1) {
    return Refuse(statement, error,
                  "The file holds " + std::to_string(scan.statements) +
                      " statements; import the statement of one account at a time.");
  }
  if (static_cast<int>(scan.transactionLines.size()) > internal::kMaxStatementLines) {
    return Refuse(statement, error,
                  "The statement has " + std::to_string(scan.transactionLines.size()) +
                      " transactions, more than the " +
                      std::to_string(internal::kMaxStatementLines) +
                      " one import reads; download a shorter period.");
  }
  if (!scan.closed || scan.transactionEnds != static_cast<int>(scan.transactionLines.size())) {
    return Refuse(statement, error,
                  "The OFX file is truncated or malformed: it does not end its "
                  "transactions and its statement.");
  }

  OfxRead read;
  read.scan = &scan;
  read.progress = &progress;
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_account_cb(context, OnAccount, &read);
  ofx_set_transaction_cb(context, OnTransaction, &read);
  ofx_set_statement_cb(context, OnStatement, &read);
  // libofx finds its DTDs where the package installed them (or in OFX_DTD_PATH).
  libofx_proc_file(context, path.c_str(), OFX);
  libofx_free_context(context);

  if (read.cancelled) return Refuse(statement, error, "The import was cancelled.");
  if (read.accounts.size() > 1) {
    return Refuse(statement, error,
                  "The file holds statements of " + std::to_string(read.accounts.size()) +
                      " accounts; import the statement of one account at a time.");
  }
  if (read.statements != 1 || read.statement.lines.size() != scan.transactionLines.size()) {
    return Refuse(statement, error,
                  "The OFX file is malformed: its statement could not be read (" +
                      std::to_string(read.statement.lines.size()) + " of " +
                      std::to_string(scan.transactionLines.size()) + " transactions).");
  }
  if (!read.fault.empty()) return Refuse(statement, error, read.fault);
  if (!read.accounts.empty()) read.statement.accountId = read.accounts.front();
  if (progress && !progress(100)) return Refuse(statement, error, "The import was cancelled.");
  *statement = std::move(read.statement);
  return true;
}

}  // namespace vor::statement
