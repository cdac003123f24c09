// dates.cpp: day numbers of the proleptic Gregorian calendar and the DATEENCODE/DATEDECODE exports.
#include "dates.h"

#include <cstring>

#include "voriobt.h"

namespace vor::store {
namespace {

// Days before each month in an ordinary year; from March on a leap year has one more.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr bool LeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of years 1 to years (years >= 0).
constexpr int64_t DaysOfYears(int64_t years) {
  return 365 * years + years / 4 - years / 100 + years / 400;
}

constexpr int DaysBeforeMonth(int month, int year) {
  return kDaysBeforeMonth[month - 1] + ((month > 2 && LeapYear(year)) ? 1 : 0);
}

constexpr int64_t DayNumberOf(int month, int day, int year) {
  return DaysOfYears(year - 1) + DaysBeforeMonth(month, year) + day;
}

constexpr int64_t kFirstDayNumber = DayNumberOf(1, 1, kFirstDateYear);
constexpr int64_t kLastDayNumber = DayNumberOf(12, 31, kLastDateYear);
static_assert(DayNumberOf(1, 1, 1980) == 722815, "1 January 1980 is day 722815");
static_assert(kFirstDayNumber == 693596, "1 January 1900 is day 693596");

}  // namespace

bool IsLeapYear(int year) { return LeapYear(year); }

int DaysInMonth(int month, int year) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
}

std::optional<int32_t> EncodeDate(int month, int day, int year) {
  if (year < kFirstDateYear || year > kLastDateYear) return std::nullopt;
  if (day < 1 || day > DaysInMonth(month, year)) return std::nullopt;
  return static_cast<int32_t>(DayNumberOf(month, day, year));
}

std::optional<CalendarDate> DecodeDate(int32_t dayNumber) {
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) return std::nullopt;
  // Dividing by 365.25 (done exactly, in integers) never overshoots in this range, but it falls
  // short by up to a few years, so step forward until the rest fits in year e + 1.
  int64_t e = int64_t{dayNumber} * 4 / 1461;
  while (e > 0 && dayNumber - DaysOfYears(e) < 1) --e;
  while (dayNumber - DaysOfYears(e) > (LeapYear(e + 1) ? 366 : 365)) ++e;
  const int year = static_cast<int>(e + 1);
  const int dayOfYear = static_cast<int>(dayNumber - DaysOfYears(e));

  int month = 1;
  while (month < 12 && DaysBeforeMonth(month + 1, year) < dayOfYear) ++month;
  return CalendarDate{month, dayOfYear - DaysBeforeMonth(month, year), year};
}

}  // namespace vor::store

extern "C" int16_t DATEENCODE(int16_t month, int16_t day, int16_t year, int32_t* dayNumber) {
  if (dayNumber == nullptr) return -1;
  std::optional<int32_t> encoded = vor::store::EncodeDate(month, day, year);
  if (!encoded) return -1;
  // Callers pass fields of packed records, which need not be aligned: write byte by byte.
  std::memcpy(dayNumber, &*encoded, sizeof(int32_t));
  return 0;
}

extern "C" int16_t DATEDECODE(int32_t dayNumber, int16_t* month, int16_t* day, int16_t* year) {
  if (month == nullptr || day == nullptr || year == nullptr) return -1;
  std::optional<vor::store::CalendarDate> decoded = vor::store::DecodeDate(dayNumber);
  if (!decoded) return -1;
  const int16_t parts[3] = {static_cast<int16_t>(decoded->month),
                            static_cast<int16_t>(decoded->day),
                            static_cast<int16_t>(decoded->year)};
  std::memcpy(month, &parts[0], sizeof(int16_t));
  std::memcpy(day, &parts[1], sizeof(int16_t));
  std::memcpy(year, &parts[2], sizeof(int16_t));
  return 0;
}
