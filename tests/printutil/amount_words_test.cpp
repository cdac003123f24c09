// amount_words_test.cpp: the amount in words and figures and the date texts printed on checks.
#include <gtest/gtest.h>

#include "printutil/check_drawing.h"

namespace vor::printutil {
namespace {

// Compares the texts printed on checks with fixed strings: an amount in words and in figures, and
// a day number as a check date or an ISO date. Amounts out of range and day number 0 must give an
// empty text. The date test takes its day number from DATEENCODE, so it depends on that call too.
TEST(AmountInWords, SpellsEveryScaleWithCentsAsFraction) {
  struct Case {
    double amount;
    const char* words;
    const char* figures;
  };
  // A place that is zero adds no word: 20,019.99 goes from "Twenty Thousand" straight to
  // "Nineteen", and 1,000,000.00 names no thousands.
  const Case cases[] = {
      {0.05, "Zero and 05/100", "0.05"},
      {1.00, "One and 00/100", "1.00"},
      {11.11, "Eleven and 11/100", "11.11"},
      {21.30, "Twenty-One and 30/100", "21.30"},
      {100.00, "One Hundred and 00/100", "100.00"},
      {1234.56, "One Thousand Two Hundred Thirty-Four and 56/100", "1,234.56"},
      {20019.99, "Twenty Thousand Nineteen and 99/100", "20,019.99"},
      {1000000.00, "One Million and 00/100", "1,000,000.00"},
      {999999.99, "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine and 99/100",
       "999,999.99"},
      {9999999.99,
       "Nine Million Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine and 99/100",
       "9,999,999.99"},
      // A double just below the cent rounds to it.
      {0.289999999, "Zero and 29/100", "0.29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(c.words, AmountInWords(c.amount).toStdString());
    EXPECT_EQ(c.figures, AmountInFigures(c.amount).toStdString());
  }
}

TEST(AmountInWords, RefusesAmountsNoCheckCarries) {
  // One cent below zero, and one cent above the 9,999,999.99 that the test above accepts.
  for (const double amount : {-0.01, 10000000.00, 1e300}) {
    SCOPED_TRACE(amount);
    EXPECT_TRUE(AmountInWords(amount).isEmpty());
    EXPECT_TRUE(AmountInFigures(amount).isEmpty());
  }
}

TEST(CheckDateText, DigitsOrMonthName) {
  int32_t christmas = 0;
  // ASSERT_EQ, since without a valid day number the texts below would mean nothing.
  ASSERT_EQ(0, DATEENCODE(12, 25, 2026, &christmas));
  EXPECT_EQ("12/25/2026", CheckDateText(christmas, true).toStdString());
  EXPECT_EQ("December 25, 2026", CheckDateText(christmas, false).toStdString());
  EXPECT_EQ("2026-12-25", IsoDateText(christmas).toStdString());
  EXPECT_TRUE(CheckDateText(0, true).isEmpty());
  EXPECT_TRUE(IsoDateText(0).isEmpty());
}

}  // namespace
}  // namespace vor::printutil
