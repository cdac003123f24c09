// What the OFX and CSV readers share: amounts read from text to whole cents, DayNumbers from
// dates, and the limits that keep a large file from tying up the reconciliation.
#ifndef ORVANA_STATEMENT_READING_SUPPORT_H
#define ORVANA_STATEMENT_READING_SUPPORT_H

#include <QDate>
#include <cstdint>
#include <string>
#include <string_view>

#include "statement/statement.h"
#include "voriobt.h"

namespace vor::statement::internal {

// A month's statement holds hundreds of lines; a file of more is a wrong choice (a whole
// account history, an export of another kind) and is refused before it is read to the end.
inline constexpr int kMaxStatementLines = 20000;
// Larger files are refused before they are opened: 20,000 OFX transactions stay far below it.
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
// The readers report progress each time this many lines more are read.
inline constexpr int kProgressEveryLines = 1000;

enum class AmountTextResult { kOk, kNotANumber, kTooManyDecimals };

// Reads "-1234.5", "+12", "1,234.56" (the grouping separator is the one that is not the decimal
// separator, and only between digits before it), "(12.00)" as negative; to whole cents.
[[nodiscard]] AmountTextResult ParseAmountText(std::string_view text, char decimalSeparator,
                                               Amount* amount);

// The DayNumber of a date (1 January of year 1 is day 1); 0 for an invalid date.
[[nodiscard]] DayNumber DayOf(const QDate& date);

// A check number as a file writes it; 0 for a text that is no number (a reference, an id).
[[nodiscard]] int32_t CheckNumberOf(std::string_view text);

// Empties *statement and sets *error: what a reader returns on a file it does not take.
[[nodiscard]] bool Refuse(Statement* statement, ImportError* error, std::string message,
                          int line = 0);

// The message for a file of `bytes` bytes, above kMaxFileBytes.
[[nodiscard]] std::string TooLargeMessage(qint64 bytes);

// The text without blanks at either end.
[[nodiscard]] std::string_view Trimmed(std::string_view text);

}  // namespace vor::statement::internal

#endif  // ORVANA_STATEMENT_READING_SUPPORT_H
