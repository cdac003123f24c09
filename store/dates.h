// dates.h: the calendar arithmetic behind DATEENCODE and DATEDECODE, for use inside the store.
#ifndef VOR_STORE_DATES_H
#define VOR_STORE_DATES_H

#include <cstdint>
#include <optional>

namespace vor::store {

// The years whose dates encode and decode; every other date is refused by both conversions.
inline constexpr int kFirstDateYear = 1900;
inline constexpr int kLastDateYear = 2199;

// Gregorian rule: divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);

// Days in month (1 to 12) of year; 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year);

struct CalendarDate {
  int month;  // 1 to 12
  int day;    // 1 to DaysInMonth(month, year)
  int year;   // kFirstDateYear to kLastDateYear
};

// The day number of a date in the range (1 January of year 1 is day 1), or nullopt for a date
// that does not exist or lies outside the range.
std::optional<int32_t> EncodeDate(int month, int day, int year);

// The date of a day number in the range, or nullopt for any other number (0 included).
std::optional<CalendarDate> DecodeDate(int32_t dayNumber);

}  // namespace vor::store

#endif  // VOR_STORE_DATES_H
