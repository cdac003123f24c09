// Parsing and formatting of amounts, numbers, dates, percents, check keys and bank choices.
#include "shell/conversions.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/clock.h"
#include "store/voriobt.h"

namespace {

constexpr double kLargestAmount = 9999999.99;

// What a Parse function lets through: the characters it allows, those it drops, and whether one
// period may stand among the digits.
struct TextRule {
  int maxLength;
  const char* dropped;  // allowed and removed
  bool period;          // one '.' allowed
};

// The text with the dropped characters removed, or an empty string when the text breaks the rule
// (wrong length, a character not allowed, a second period, no digit at all).
std::string Cleaned(const QString& text, const TextRule& rule) {
  if (text.isEmpty() || text.size() > rule.maxLength) return {};
  std::string kept;
  bool digit = false;
  bool period = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
      kept.push_back(static_cast<char>(u));
      digit = true;
    } else if (u < 0x80 && u != 0 && std::strchr(rule.dropped, static_cast<char>(u)) != nullptr) {
      continue;
    } else if (u == u'.' && rule.period && !period) {
      kept.push_back('.');
      period = true;
    } else {
      return {};
    }
  }
  return digit ? kept : std::string();
}

// Reads the whole of digits (with at most one period) as a double; true on success.
bool ReadDecimal(const std::string& digits, double* value) {
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, *value, std::chars_format::fixed);
  return error == std::errc() && stop == end;
}

// Reads plain digits; false when they overflow a long long.
bool ReadWhole(const std::string& digits, long long* value) {
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, *value);
  return error == std::errc() && stop == end;
}

// "%.2f" without the locale: correctly rounded from the double's exact value.
std::string TwoDecimals(double value) {
  char buffer[400];  // the widest double printed in full with two decimals fits
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

// The two-decimal text to compare amounts by: "-0.00" is zero as well.
std::string CentText(double value) {
  std::string text = TwoDecimals(value);
  if (text == "-0.00") text = "0.00";
  return text;
}

QString CheckKeyText(int16_t bankId, int32_t checkNumber) {
  if (bankId != 0 && checkNumber != 0) {
    return QString::number(bankId) + QLatin1Char('-') + QString::number(checkNumber);
  }
  if (bankId != 0) {
    return LoadText(vor::text::kBank) + QLatin1Char(' ') + QString::number(bankId);
  }
  if (checkNumber == 0) return LoadText(vor::text::kCash);
  return QString();
}

// Parts of a date no wider than 16 bits; anything wider would wrap into a different date.
bool FitsShort(long long value) { return value >= 0 && value <= INT16_MAX; }

}  // namespace

bool ParseAmount(const QString& text, double* out) {
  const std::string kept = Cleaned(text, {12, " ,", true});
  double value = 0;
  if (kept.empty() || !ReadDecimal(kept, &value) || value > kLargestAmount) return false;
  *out = value;
  return true;
}

QString FormatAmount(double amount) {
  if (amount == 0) return QStringLiteral("0.00");
  const std::string text = TwoDecimals(amount);
  if (text == "-0.00") return QStringLiteral("0.00");
  if (!std::isfinite(amount)) return QString::fromStdString(text);
  const bool negative = text.front() == '-';
  const std::size_t wholeBegin = negative ? 1 : 0;
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(wholeBegin, point - wholeBegin);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i != 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(whole[i]);
  }
  return QString::fromStdString((negative ? "-" : "") + grouped + text.substr(point));
}

bool AmountsEqual(double a, double b) { return CentText(a) == CentText(b); }

double RoundToCent(double amount) {
  double rounded = 0;
  if (!std::isfinite(amount) || !ReadDecimal(CentText(amount), &rounded)) return amount;
  return rounded == 0 ? 0.0 : rounded;
}

bool AmountIsZero(double amount) { return AmountsEqual(amount, 0); }

bool AmountGreater(double a, double b) { return RoundToCent(a) > RoundToCent(b); }

bool ParseSmallNumber(const QString& text, int16_t* out) {
  const std::string kept = Cleaned(text, {4, " ", false});
  long long value = 0;
  if (kept.empty() || !ReadWhole(kept, &value) || value > 9999) return false;
  *out = static_cast<int16_t>(value);
  return true;
}

QString FormatSmallNumber(int16_t value) { return QString::number(value); }

bool ParseCheckNumber(const QString& text, int32_t* out) {
  const std::string kept = Cleaned(text, {6, " ,", false});
  long long value = 0;
  if (kept.empty() || !ReadWhole(kept, &value) || value > 999999) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

QString FormatCheckNumber(int32_t value) { return QString::number(value); }

bool ParseDate(const QString& text, int32_t* dayNumber) {
  if (text.isEmpty() || text.size() > 10) return false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (!(u >= u'0' && u <= u'9') && u != u' ' && u != u'/' && u != u'-') return false;
  }
  // parts[0] month, parts[1] day, parts[2] year, each the digits typed for it; a third separator
  // ends the reading.
  std::string parts[3];
  int closed = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u' ') continue;
    if (u == u'/' || u == u'-') {
      if (++closed == 3) break;
      continue;
    }
    parts[closed].push_back(static_cast<char>(u));
  }
  long long month = 0;
  long long day = 0;
  long long year = 0;
  if (closed == 0) return false;  // a day alone names no month
  if (!ReadWhole(parts[0], &month)) return false;
  if (closed == 1) {
    if (!ReadWhole(parts[1], &day)) return false;
    year = vor::ClockToday().year();
  } else {
    if (!ReadWhole(parts[1], &day) || !ReadWhole(parts[2], &year)) return false;
    if (year < 100) year += year >= 69 ? 1900 : 2000;
  }
  if (!FitsShort(month) || !FitsShort(day) || !FitsShort(year)) return false;
  int32_t encoded = 0;
  if (DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year),
                 &encoded) != 0) {
    return false;
  }
  *dayNumber = encoded;
  return true;
}

QString FormatDate(int32_t dayNumber) {
  int16_t month = 0;
  int16_t day = 0;
  int16_t year = 0;
  if (dayNumber == 0 || DATEDECODE(dayNumber, &month, &day, &year) != 0) return QString();
  return QStringLiteral("%1/%2/%3")
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'));
}

bool ParsePercent(const QString& text, float* out) {
  const std::string kept = Cleaned(text, {6, " ", true});
  double value = 0;
  if (kept.empty() || !ReadDecimal(kept, &value) || value > 100) return false;
  *out = static_cast<float>(value);
  return true;
}

QString FormatPercent(float percent) {
  return QString::fromStdString(TwoDecimals(static_cast<double>(percent)));
}

bool ParseHundredths(const QString& text, int32_t* out) {
  const std::string kept = Cleaned(text, {5, " ", true});
  if (kept.empty()) return false;
  const std::size_t point = kept.find('.');
  const std::string whole = kept.substr(0, point);
  std::string cents = point == std::string::npos ? std::string() : kept.substr(point + 1);
  cents.resize(2, '0');  // drops the third decimal and beyond, pads the missing ones
  long long wholeValue = 0;
  long long centValue = 0;
  if ((!whole.empty() && !ReadWhole(whole, &wholeValue)) || !ReadWhole(cents, &centValue)) {
    return false;
  }
  const long long hundredths = wholeValue * 100 + centValue;
  if (hundredths > 9999) return false;
  *out = static_cast<int32_t>(hundredths);
  return true;
}

QString FormatHundredths(int32_t hundredths) {
  // Whole-number arithmetic gives the exact text that "%.2f" of hundredths * 0.01 means.
  const long long value = hundredths;
  const long long magnitude = value < 0 ? -value : value;
  return QStringLiteral("%1%2.%3")
      .arg(value < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

void FormatCheckKey(int16_t bankId, int32_t checkNumber, char out[10]) {
  if (bankId == 0 && checkNumber != 0) return;
  const QByteArray bytes = CheckKeyText(bankId, checkNumber).toUtf8();
  const std::size_t length = std::min<std::size_t>(bytes.size(), 9);
  std::memcpy(out, bytes.constData(), length);
  out[length] = '\0';
}

QString FormatCheckKeyText(int16_t bankId, int32_t checkNumber) {
  return CheckKeyText(bankId, checkNumber).left(9);
}

QString FormatBankChoice(int16_t bankId, const QString& description) {
  return (QString::number(bankId) + QLatin1Char('-') + description).left(33);
}

int16_t BankIdFromChoice(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  long long value = 0;
  bool digit = false;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    digit = true;
    if (value > INT16_MAX) return 0;
  }
  return digit ? static_cast<int16_t>(value) : 0;
}

int32_t TodayDayNumber() {
  const QDate today = vor::ClockToday();
  int32_t dayNumber = 0;
  if (DATEENCODE(static_cast<int16_t>(today.month()), static_cast<int16_t>(today.day()),
                 static_cast<int16_t>(today.year()), &dayNumber) != 0) {
    return 0;
  }
  return dayNumber;
}

void TodayParts(int16_t* month, int16_t* day, int16_t* year) {
  const QDate today = vor::ClockToday();
  if (month != nullptr) *month = static_cast<int16_t>(today.month());
  if (day != nullptr) *day = static_cast<int16_t>(today.day());
  if (year != nullptr) *year = static_cast<int16_t>(today.year());
}
