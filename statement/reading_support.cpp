// Amounts and dates as the statement readers take them from text.
#include "statement/reading_support.h"

#include <cctype>
#include <cstdint>

namespace vor::statement::internal {

namespace {

// Julian day of 31 December of year 0 (proleptic Gregorian): DayNumber 0.
constexpr qint64 kJulianDayOfDayZero = 1721425;
// Whole-cent amounts above this (ten thousand billion) are no bank statement's.
constexpr int64_t kMaxCents = INT64_C(1000000000000000);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Three digits from text[at], then the end, a separator or the decimal separator.
bool IsThousands(std::string_view text, size_t at, char grouping, char decimalSeparator) {
  // Also keeps text[at + 3] below in bounds, since the case of exactly three digits left returns
  // before it is read.
  if (at + 3 > text.size()) return false;
  for (size_t i = at; i < at + 3; ++i) {
    if (!IsDigit(text[i])) return false;
  }
  if (at + 3 == text.size()) return true;
  const char next = text[at + 3];
  return next == grouping || next == ' ' || next == '\'' || next == decimalSeparator;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
  // The cast matters: std::isspace is undefined for a negative char, which a byte above 127 in
  // UTF-8 text can be. The result still points into the caller's buffer, which must outlive it.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

AmountTextResult ParseAmountText(std::string_view text, char decimalSeparator, Amount* amount) {
  text = Trimmed(text);
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = Trimmed(text.substr(1, text.size() - 2));
  }
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    // A minus inside parentheses flips the sign back, so "(-5)" gives 5.00, while "(5)" and "-5"
    // both give -5.00.
    if (text.front() == '-') negative = !negative;
    text.remove_prefix(1);
  }
  const char grouping = decimalSeparator == ',' ? '.' : ',';
  int64_t whole = 0;
  int wholeDigits = 0;
  size_t at = 0;
  for (; at < text.size() && text[at] != decimalSeparator; ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      whole = whole * 10 + (c - '0');
      // Fifteen digits, leading zeros included, keep whole * 100 + cents far inside int64_t, so
      // the sum cannot overflow before it is compared with kMaxCents.
      if (++wholeDigits > 15) return AmountTextResult::kNotANumber;
    } else if ((c == grouping || c == ' ' || c == '\'') && at > 0 && IsDigit(text[at - 1]) &&
               IsThousands(text, at + 1, grouping, decimalSeparator)) {
      // a thousands separator: "12,34" with a decimal point is a wrong separator, not 1234
    } else {
      return AmountTextResult::kNotANumber;
    }
  }
  int64_t cents = 0;
  int decimals = 0;
  bool nonZeroBeyondCents = false;
  if (at < text.size()) {
    for (++at; at < text.size(); ++at) {
      const char c = text[at];
      if (!IsDigit(c)) return AmountTextResult::kNotANumber;
      ++decimals;
      // Digits past the second never reach cents; they are only checked for being zero.
      if (decimals <= 2) {
        cents = cents * 10 + (c - '0');
      } else if (c != '0') {
        nonZeroBeyondCents = true;
      }
    }
    if (decimals == 0 && wholeDigits == 0) return AmountTextResult::kNotANumber;
  }
  // Refuses an empty text, a lone sign and a lone separator; ".5" passes as 0.50 and "5." as 5.00.
  if (wholeDigits == 0 && decimals == 0) return AmountTextResult::kNotANumber;
  // "12.500" is a bank's way of writing 12.50; "12.345" is no amount of whole cents.
  if (nonZeroBeyondCents) return AmountTextResult::kTooManyDecimals;
  // One decimal digit counts tenths: "1234.5" leaves cents at 5, which becomes 50, for a total of
  // 123450 and an amount of 1234.50.
  if (decimals == 1) cents *= 10;
  const int64_t total = whole * 100 + cents;
  if (total > kMaxCents) return AmountTextResult::kNotANumber;
  *amount = static_cast<Amount>(negative ? -total : total) / 100.0;
  return AmountTextResult::kOk;
}

int32_t CheckNumberOf(std::string_view text) {
  text = Trimmed(text);
  // Nine digits reach at most 999,999,999, which fits int32_t; a tenth could overflow it.
  if (text.empty() || text.size() > 9) return 0;
  int32_t number = 0;
  for (char c : text) {
    if (!IsDigit(c)) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Always returns false, so a reader can clear its output, set the error and fail in one return
// statement.
bool Refuse(Statement* statement, ImportError* error, std::string message, int line) {
  *statement = Statement{};
  error->message = std::move(message);
  error->line = line;
  return false;
}

std::string TooLargeMessage(qint64 bytes) {
  return "The file is too large for a statement (" + std::to_string(bytes / (1024 * 1024)) +
         " MB); the largest read is " + std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB.";
}

DayNumber DayOf(const QDate& date) {
  // Qt also accepts years before 1, which would give numbers below 1; they share the 0 of an
  // invalid date.
  if (!date.isValid() || date.year() < 1) return 0;
  return static_cast<DayNumber>(date.toJulianDay() - kJulianDayOfDayZero);
}

}  // namespace vor::statement::internal
