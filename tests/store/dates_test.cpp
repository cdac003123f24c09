// dates_test.cpp: DATEENCODE and DATEDECODE at the edges of the date range and over all of it.
#include <gtest/gtest.h>

#include <cstdint>

#include "voriobt.h"

namespace {

// Preset in the output before a call that may be refused; finding it there afterwards shows the
// call wrote nothing. It lies outside 693596 to 803168, the numbers of valid dates, so no real
// result can be mistaken for it.
constexpr int32_t kUntouched = -12345;

struct EncodeCase {
  int16_t month;
  int16_t day;
  int16_t year;
  int16_t result;     // 0 or -1
  int32_t dayNumber;  // when result is 0
};

TEST(DateEncodeTest, EncodesValidDatesAndRefusesOthersUntouched) {
  // Some rows check each other: 1 January 1979 and 1980 are 722815 - 722450 = 365 apart, and the
  // turn of 1999 to 2000 is a step of one. The 0 day number of a refused row is never compared.
  const EncodeCase cases[] = {
      {1, 1, 1980, 0, 722815},  {7, 4, 1993, 0, 727748},   {2, 29, 1992, 0, 727257},
      {2, 29, 1993, -1, 0},     {12, 31, 1999, 0, 730119}, {1, 1, 2000, 0, 730120},
      {2, 29, 2000, 0, 730179},  // divisible by 400: a leap year
      {2, 29, 1900, -1, 0},      // divisible by 100 only: not a leap year
      {2, 29, 2100, -1, 0},     {1, 1, 1900, 0, 693596},   {12, 31, 2199, 0, 803168},
      {1, 1, 2200, -1, 0},      {12, 31, 1899, -1, 0},     {1, 1, 1979, 0, 722450},
      {13, 1, 1990, -1, 0},     {0, 1, 1990, -1, 0},       {4, 31, 1990, -1, 0},
      {4, 30, 1990, 0, 726587}, {1, 0, 1990, -1, 0},       {1, 32, 1990, -1, 0},
      {-1, -1, -1, -1, 0},      {1, 1, 0, -1, 0},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
    int32_t dayNumber = kUntouched;
    ASSERT_EQ(c.result, DATEENCODE(c.month, c.day, c.year, &dayNumber));
    EXPECT_EQ(c.result == 0 ? c.dayNumber : kUntouched, dayNumber);
  }
}

TEST(DateDecodeTest, DecodesTheRangeAndRefusesEverythingOutside) {
  struct DecodeCase {
    int32_t dayNumber;
    int16_t result;
    int16_t month, day, year;
  };
  // 693596 + 58 = 693654 is 28 February 1900, and the next number is already 1 March because 1900
  // has no leap day. 693595 and 803169 lie just outside the two ends.
  const DecodeCase cases[] = {
      {722815, 0, 1, 1, 1980},  {730119, 0, 12, 31, 1999}, {730120, 0, 1, 1, 2000},
      {727257, 0, 2, 29, 1992}, {727258, 0, 3, 1, 1992},   {693596, 0, 1, 1, 1900},
      {693654, 0, 2, 28, 1900}, {693655, 0, 3, 1, 1900},   {803168, 0, 12, 31, 2199},
      {693595, -1, 0, 0, 0},    {803169, -1, 0, 0, 0},     {0, -1, 0, 0, 0},
      {-1, -1, 0, 0, 0},        {INT32_MIN, -1, 0, 0, 0},  {INT32_MAX, -1, 0, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "day number " << c.dayNumber);
    // No decoded part can be -7, and it differs from the zeros of the refused rows, so a refusal
    // that cleared its outputs would fail too.
    int16_t month = -7, day = -7, year = -7;
    ASSERT_EQ(c.result, DATEDECODE(c.dayNumber, &month, &day, &year));
    if (c.result == 0) {
      EXPECT_EQ(c.month, month);
      EXPECT_EQ(c.day, day);
      EXPECT_EQ(c.year, year);
    } else {
      EXPECT_EQ(-7, month);
      EXPECT_EQ(-7, day);
      EXPECT_EQ(-7, year);
    }
  }
}

TEST(DateRoundTripTest, EveryDateOfTheRangeHasTheNextDayNumberAndDecodesBack) {
  static const int16_t kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Counts up by one for each valid date, so a gap or a repeat in the encoder's numbers fails at
  // the first date it touches.
  int32_t expected = 693596;
  for (int16_t year = 1900; year <= 2199; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int16_t month = 1; month <= 12; ++month) {
      // The bool adds 1 to February's 28 in a leap year.
      const int16_t length = static_cast<int16_t>(kMonthLengths[month - 1] + (month == 2 && leap));
      for (int16_t day = 1; day <= length; ++day) {
        int32_t dayNumber = 0;
        ASSERT_EQ(0, DATEENCODE(month, day, year, &dayNumber))
            << month << "/" << day << "/" << year;
        ASSERT_EQ(expected, dayNumber) << month << "/" << day << "/" << year;
        int16_t m = 0, d = 0, y = 0;
        ASSERT_EQ(0, DATEDECODE(dayNumber, &m, &d, &y)) << dayNumber;
        ASSERT_EQ(month, m) << dayNumber;
        ASSERT_EQ(day, d) << dayNumber;
        ASSERT_EQ(year, y) << dayNumber;
        ++expected;
      }
      // A day past the month's end, such as 29 February 1900, must be refused and not rolled into
      // the next month.
      int32_t dayNumber = kUntouched;
      ASSERT_EQ(-1, DATEENCODE(month, static_cast<int16_t>(length + 1), year, &dayNumber))
          << "day after the end of " << month << "/" << year;
      ASSERT_EQ(kUntouched, dayNumber);
    }
  }
  EXPECT_EQ(803169, expected);  // one past 31 December 2199
}

}  // namespace
