// Reading a CSV statement with a column mapping: records streamed from the file (a quoted field
// may hold the separator, a doubled quote or a line end), each line's date and amount checked, and
// the mapping kept as one settings text.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "statement/reading_support.h"
#include "statement/statement.h"

namespace vor::statement {

namespace {

using internal::AmountTextResult;
using internal::CheckNumberOf;
using internal::Refuse;

// The settings text begins with the version of its layout.
constexpr char kSettingTextVersion[] = "csv1";
// A line's text in a message is cut to this many characters.
constexpr size_t kQuotedTextLength = 120;
// A record whose quoted field runs on over more lines than this is a stray quote, not a record.
constexpr int kMaxLinesPerRecord = 20;
// Two-digit years ("yy") are taken in the 21st century when they fall before this year.
constexpr int kTwoDigitYearPivot = 1970;

// One record of the file: its fields and where it stands.
struct CsvRecord {
  std::vector<std::string> fields;
  std::string text;  // the record's text as the file holds it, without the line end
  int lineNumber = 0;
};

// Splits text into fields. False when the text ends inside a quoted field (the record goes on
// on the next line).
bool SplitFields(std::string_view text, char separator, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  bool quoted = false;
  bool inQuotes = false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (inQuotes) {
      if (c == '"') {
        if (at + 1 < text.size() && text[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          inQuotes = false;
        }
      } else {
        field += c;
      }
    } else if (c == separator) {
      fields->push_back(quoted ? field : std::string(internal::Trimmed(field)));
      field.clear();
      quoted = false;
    } else if (c == '"' && internal::Trimmed(field).empty() && !quoted) {
      field.clear();
      quoted = true;
      inQuotes = true;
    } else {
      field += c;  // text after a closing quote is kept: a lenient reading of a sloppy export
    }
  }
  if (inQuotes) return false;
  fields->push_back(quoted ? field : std::string(internal::Trimmed(field)));
  return true;
}

// Reads the file's records one at a time.
class CsvRecordReader {
 public:
  CsvRecordReader(QFile* file, char separator) : file_(file), separator_(separator) {}

  // False at the end of the file; *record then unchanged. *unterminated is set when the file ends
  // (or the record runs too long) inside a quoted field.
  bool Next(CsvRecord* record, bool* unterminated) {
    *unterminated = false;
    if (file_->atEnd()) return false;
    std::string text = ReadLine();
    record->lineNumber = ++lineNumber_;
    int lines = 1;
    while (!SplitFields(text, separator_, &record->fields)) {
      if (file_->atEnd() || lines >= kMaxLinesPerRecord) {
        *unterminated = true;
        break;
      }
      text += '\n';
      text += ReadLine();
      ++lineNumber_;
      ++lines;
    }
    record->text = std::move(text);
    return true;
  }

  [[nodiscard]] int percent() const {
    const qint64 size = file_->size();
    return size > 0 ? static_cast<int>(file_->pos() * 100 / size) : 100;
  }

 private:
  std::string ReadLine() {
    QByteArray bytes = file_->readLine();
    while (!bytes.isEmpty() && (bytes.endsWith('\n') || bytes.endsWith('\r'))) bytes.chop(1);
    if (lineNumber_ == 0 && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // UTF-8 BOM
    return bytes.toStdString();
  }

  QFile* file_;
  char separator_;
  int lineNumber_ = 0;
};

std::string Quoted(const std::string& text) {
  if (text.size() <= kQuotedTextLength) return "\"" + text + "\"";
  return "\"" + text.substr(0, kQuotedTextLength) + "...\"";
}

bool LineFault(Statement* statement, ImportError* error, const CsvRecord& record,
               const std::string& what) {
  return Refuse(
      statement, error,
      "Line " + std::to_string(record.lineNumber) + " " + what + ": " + Quoted(record.text),
      record.lineNumber);
}

bool AllBlank(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!internal::Trimmed(field).empty()) return false;
  }
  return true;
}

// A CSV file carries no transaction id: the line's own values make one, with the count of equal
// lines before it (two coffees of the same day and price stay two), so the same file read again,
// or a later download holding the same days, gives the same ids.
std::string TransactionIdOf(const StatementLine& line, std::map<std::string, int>* seen) {
  const std::string key =
      std::to_string(line.date) + '\x1f' + std::to_string(std::llround(line.amount * 100.0)) +
      '\x1f' + std::to_string(line.checkNumber) + '\x1f' + line.payee + '\x1f' + line.memo;
  const int occurrence = (*seen)[key]++;
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
  return "csv-" + digest.toHex().left(20).toStdString() + "-" + std::to_string(occurrence);
}

std::string EncodeValue(const std::string& value) {
  return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

std::string DecodeValue(const std::string& value) {
  return QUrl::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
}

bool ParseColumn(const std::string& text, int* column) {
  if (text.empty() || text.size() > 4) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < -1) return false;
  *column = static_cast<int>(value);
  return true;
}

}  // namespace

std::string CsvMapping::ToSettingText() const {
  return std::string(kSettingTextVersion) + ";date=" + std::to_string(dateColumn) +
         ";amount=" + std::to_string(amountColumn) + ";debit=" + std::to_string(debitColumn) +
         ";credit=" + std::to_string(creditColumn) + ";check=" + std::to_string(checkColumn) +
         ";payee=" + std::to_string(payeeColumn) + ";memo=" + std::to_string(memoColumn) +
         ";format=" + EncodeValue(dateFormat) +
         ";decimal=" + EncodeValue(std::string(1, decimalSeparator)) +
         ";separator=" + EncodeValue(std::string(1, fieldSeparator)) +
         ";header=" + std::to_string(headerLines);
}

bool CsvMapping::FromSettingText(const std::string& text, CsvMapping* mapping) {
  std::map<std::string, std::string> values;
  size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (first) {
      if (part != kSettingTextVersion) return false;
      first = false;
    } else {
      const size_t equals = part.find('=');
      if (equals == std::string::npos) return false;
      if (!values.emplace(part.substr(0, equals), part.substr(equals + 1)).second) return false;
    }
    start = end + 1;
  }
  CsvMapping read;
  const std::pair<const char*, int*> columns[] = {
      {"date", &read.dateColumn},     {"amount", &read.amountColumn}, {"debit", &read.debitColumn},
      {"credit", &read.creditColumn}, {"check", &read.checkColumn},   {"payee", &read.payeeColumn},
      {"memo", &read.memoColumn},     {"header", &read.headerLines}};
  for (const auto& [key, column] : columns) {
    const auto found = values.find(key);
    if (found == values.end() || !ParseColumn(found->second, column)) return false;
  }
  const auto format = values.find("format");
  const auto decimal = values.find("decimal");
  const auto separator = values.find("separator");
  if (format == values.end() || decimal == values.end() || separator == values.end()) return false;
  read.dateFormat = DecodeValue(format->second);
  const std::string decimalText = DecodeValue(decimal->second);
  const std::string separatorText = DecodeValue(separator->second);
  if (read.dateFormat.empty() || decimalText.size() != 1 || separatorText.size() != 1 ||
      read.headerLines < 0 || values.size() != 11) {
    return false;
  }
  read.decimalSeparator = decimalText[0];
  read.fieldSeparator = separatorText[0];
  *mapping = read;
  return true;
}

bool CsvPreview(const std::string& path, char fieldSeparator, int lines,
                std::vector<std::vector<std::string>>* rows, ImportError* error) {
  rows->clear();
  *error = ImportError{};
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error->message = "The file cannot be read: " + file.errorString().toStdString() + ".";
    return false;
  }
  CsvRecordReader reader(&file, fieldSeparator);
  CsvRecord record;
  bool unterminated = false;
  while (static_cast<int>(rows->size()) < lines && reader.Next(&record, &unterminated)) {
    if (record.text.find('\0') != std::string::npos) {
      rows->clear();
      error->line = record.lineNumber;
      error->message = "The file is not a text file.";
      return false;
    }
    rows->push_back(record.fields);
  }
  return true;
}

bool ReadCsv(const std::string& path, const CsvMapping& mapping, Statement* statement,
             ImportError* error, const Progress& progress) {
  *error = ImportError{};
  if (mapping.dateColumn < 0) {
    return Refuse(statement, error, "The column mapping names no date column.");
  }
  const bool signedAmount = mapping.amountColumn >= 0;
  if (!signedAmount && (mapping.debitColumn < 0 || mapping.creditColumn < 0)) {
    return Refuse(statement, error,
                  "The column mapping names neither an amount column nor debit and credit "
                  "columns.");
  }
  if (mapping.fieldSeparator == mapping.decimalSeparator || mapping.fieldSeparator == '"') {
    return Refuse(statement, error,
                  "The column mapping's field separator cannot be its decimal separator or a "
                  "quote.");
  }
  int lastColumn = mapping.dateColumn;
  for (int column : {mapping.amountColumn, mapping.debitColumn, mapping.creditColumn,
                     mapping.checkColumn, mapping.payeeColumn, mapping.memoColumn}) {
    lastColumn = std::max(lastColumn, column);
  }
  const QString dateFormat = QString::fromStdString(mapping.dateFormat);
  const bool twoDigitYear =
      dateFormat.contains(QLatin1String("yy")) && !dateFormat.contains(QLatin1String("yyyy"));

  QFile file(QString::fromStdString(path));
  if (file.exists() && file.size() > internal::kMaxFileBytes) {
    return Refuse(statement, error, internal::TooLargeMessage(file.size()));
  }
  if (!file.open(QIODevice::ReadOnly)) {
    return Refuse(statement, error,
                  "The file cannot be read: " + file.errorString().toStdString() + ".");
  }
  Statement read;
  std::map<std::string, int> seen;
  CsvRecordReader reader(&file, mapping.fieldSeparator);
  CsvRecord record;
  bool unterminated = false;
  int records = 0;
  while (reader.Next(&record, &unterminated)) {
    ++records;
    if (progress && records % internal::kProgressEveryLines == 0 && !progress(reader.percent())) {
      return Refuse(statement, error, "The import was cancelled.");
    }
    if (record.lineNumber <= mapping.headerLines) continue;
    if (record.text.find('\0') != std::string::npos) {
      return Refuse(statement, error,
                    "Line " + std::to_string(record.lineNumber) +
                        " is not text: the file is "
                        "no CSV statement.",
                    record.lineNumber);
    }
    if (unterminated) return LineFault(statement, error, record, "has a quote that never ends");
    if (AllBlank(record.fields)) continue;
    if (static_cast<int>(record.fields.size()) <= lastColumn) {
      return LineFault(statement, error, record,
                       "has " + std::to_string(record.fields.size()) +
                           " fields; the mapping reads column " + std::to_string(lastColumn + 1));
    }
    if (static_cast<int>(read.lines.size()) >= internal::kMaxStatementLines) {
      return Refuse(statement, error,
                    "The statement has more than " + std::to_string(internal::kMaxStatementLines) +
                        " transactions, more than one import reads; export a shorter period.",
                    record.lineNumber);
    }
    StatementLine line;
    line.lineNumber = record.lineNumber;
    const std::string dateText(internal::Trimmed(record.fields[mapping.dateColumn]));
    QDate date = QDate::fromString(QString::fromStdString(dateText), dateFormat);
    if (date.isValid() && twoDigitYear && date.year() < kTwoDigitYearPivot) {
      date = date.addYears(100);
    }
    line.date = internal::DayOf(date);
    if (line.date == 0) {
      return LineFault(
          statement, error, record,
          "has a date \"" + dateText + "\" that is not of the form " + mapping.dateFormat);
    }
    // The amount: one signed column, or money out in the debit column and in in the credit one.
    const auto readAmount = [&](int column, Amount* amount) -> bool {
      const std::string& text = record.fields[column];
      const AmountTextResult result =
          internal::ParseAmountText(text, mapping.decimalSeparator, amount);
      if (result == AmountTextResult::kOk) return true;
      LineFault(statement, error, record,
                result == AmountTextResult::kTooManyDecimals
                    ? "has an amount \"" + text + "\" with more than two decimals"
                    : "has an amount \"" + text + "\" that is not a number");
      return false;
    };
    if (signedAmount) {
      if (!readAmount(mapping.amountColumn, &line.amount)) return false;
    } else {
      const bool hasDebit = !internal::Trimmed(record.fields[mapping.debitColumn]).empty();
      const bool hasCredit = !internal::Trimmed(record.fields[mapping.creditColumn]).empty();
      if (!hasDebit && !hasCredit) return LineFault(statement, error, record, "has no amount");
      Amount debit = 0;
      Amount credit = 0;
      if (hasDebit && !readAmount(mapping.debitColumn, &debit)) return false;
      if (hasCredit && !readAmount(mapping.creditColumn, &credit)) return false;
      // Some banks write the money out as a negative debit: either way it leaves the account.
      line.amount = std::abs(credit) - std::abs(debit);
    }
    if (mapping.checkColumn >= 0)
      line.checkNumber = CheckNumberOf(record.fields[mapping.checkColumn]);
    if (mapping.payeeColumn >= 0) line.payee = record.fields[mapping.payeeColumn];
    if (mapping.memoColumn >= 0) line.memo = record.fields[mapping.memoColumn];
    line.transactionId = TransactionIdOf(line, &seen);
    read.lines.push_back(std::move(line));
  }
  if (file.error() != QFileDevice::NoError) {
    return Refuse(statement, error,
                  "The file cannot be read: " + file.errorString().toStdString() + ".");
  }
  if (read.lines.empty()) {
    return Refuse(statement, error, "The file holds no transactions after its header lines.");
  }
  if (progress && !progress(100)) return Refuse(statement, error, "The import was cancelled.");
  *statement = std::move(read);
  return true;
}

}  // namespace vor::statement
