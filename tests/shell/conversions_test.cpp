// Tests of the field conversions: amounts, numbers, dates, percents, check keys, bank choices.
#include "shell/conversions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <cmath>
#include <cstring>
#include <string>

#include "shell/clock.h"
#include "store/voriobt.h"

namespace {

// Runs tables of typed text and stored values through the conversion functions in both directions
// and checks exact results. Parsers report success as a bool and write their output only when they
// succeed, so the loops start the output at a value no accepted text can give and expect it back
// after a refusal. Formatters return a QString, which becomes a std::string here for comparison
// with plain literals. Fixture tests run under a fixed clock, which makes today and dates typed
// without a year repeatable; the last test installs clocks of its own.
std::string Std(const QString& text) { return text.toStdString(); }

// Holds the clock on 10 July 1993 unless a test moves it.
class ConversionsTest : public ::testing::Test {
 protected:
  // Must stay declared before installed_. Members are built in this order and destroyed in
  // reverse, so the clock outlives the scope that installs it. Tests call Set on this object and
  // the conversions see the new day at once.
  vor::FixedClock clock_{QDate(1993, 7, 10)};
  vor::ScopedClock installed_{clock_};
};

// ParseAmount refuses a minus sign, so finding this value afterwards proves that the output was
// not written.
constexpr double kUntouchedAmount = -42.0;

// For a refused text the value field is ignored; the loop expects kUntouchedAmount instead.
struct AmountCase {
  const char* text;
  bool valid;
  double value;
};

TEST_F(ConversionsTest, ParseAmountReadsDigitsCommasAndOnePeriodUpToTheLargestAmount) {
  // The length limit counts the raw text, commas and spaces included: "1,234,567.000" is in range
  // as a number but fails at 13 characters. "9999999.991" has only 11 characters, so it is the
  // largest amount that stops it.
  const AmountCase cases[] = {
      {"1,234.56", true, 1234.56},
      {"0", true, 0},
      {"0.5", true, 0.5},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1 000", true, 1000},
      {"  12.00     ", true, 12},  // 12 characters
      {"9999999.99", true, 9999999.99},
      {"9,999,999.99", true, 9999999.99},
      {"1.234", true, 1.234},
      {"10000000", false, 0},  // eight digits: above 9999999.99
      {"9999999.991", false, 0},
      {"-5", false, 0},
      {"+5", false, 0},
      {"", false, 0},
      {"1234567890123", false, 0},  // 13 characters
      {"1,234,567.000", false, 0},  // 13 characters
      {"1.2.3", false, 0},
      {"1..2", false, 0},
      {"12a", false, 0},
      {"1e5", false, 0},
      {"$5", false, 0},
      {",", false, 0},  // no digit
      {" ", false, 0},
      {".", false, 0},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Set afresh for each case, so a value parsed from an earlier row cannot pass for an untouched
    // output.
    double out = kUntouchedAmount;
    EXPECT_EQ(c.valid, ParseAmount(QString::fromUtf8(c.text), &out));
    // The comparison is exact, with no tolerance: the parsed double must be the very one the
    // compiler makes from the same decimal literal.
    EXPECT_EQ(c.valid ? c.value : kUntouchedAmount, out);
  }
}

struct FormatAmountCase {
  double amount;
  const char* text;
};

TEST_F(ConversionsTest, FormatAmountGroupsThousandsAndNeverShowsMinusZero) {
  // Rounding has to come before grouping and before the sign is chosen: 999.999 becomes 1000.00
  // and only then needs a comma, while -0.004 becomes zero and must lose its minus. The sign must
  // not count as a digit either, or -999999.99 would gain a comma right after it. The last row is
  // far above what ParseAmount accepts, so the formatter does not share that limit.
  const FormatAmountCase cases[] = {
      {1234.56, "1,234.56"},
      {-1234.56, "-1,234.56"},
      {1234567.5, "1,234,567.50"},
      {9999999.99, "9,999,999.99"},
      {-1000, "-1,000.00"},
      {-999999.99, "-999,999.99"},
      {123456, "123,456.00"},
      {100, "100.00"},
      {0.5, "0.50"},
      {0, "0.00"},
      {-0.0, "0.00"},
      {-0.004, "0.00"},
      {0.004, "0.00"},
      {999.999, "1,000.00"},  // rounding carries into a new group
      {-5, "-5.00"},
      {123456789012.0, "123,456,789,012.00"},
  };
  for (const FormatAmountCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, Std(FormatAmount(c.amount)));
  }
}

TEST_F(ConversionsTest, FormattedAmountsParseBackToTheSameCents) {
  // The largest amount formats as "9,999,999.99", exactly the 12 characters that ParseAmount still
  // takes. A longer format would break the round trip here first.
  const double amounts[] = {0, 0.01, 0.5, 12.34, 1234.56, 999999.99, 9999999.99};
  for (double amount : amounts) {
    SCOPED_TRACE(amount);
    double back = -1;
    ASSERT_TRUE(ParseAmount(FormatAmount(amount), &back));
    EXPECT_TRUE(AmountsEqual(amount, back));
  }
}

// When equal and greater are both false, a is the smaller amount.
struct CompareCase {
  double a;
  double b;
  bool equal;
  bool greater;  // a greater than b to the cent
};

TEST_F(ConversionsTest, AmountsCompareToTheCent) {
  // 0.1 + 0.2 is slightly more than 0.3 as a double, so a plain == would fail the first row. 1.004
  // rounds to 1.00 and equals 1.0, while 1.006 rounds to 1.01 and is greater.
  const CompareCase cases[] = {
      {0.1 + 0.2, 0.3, true, false}, {1.004, 1.0, true, false},     {1.006, 1.0, false, true},
      {1.0, 1.006, false, false},    {100.0, 100.01, false, false}, {100.01, 100.0, false, true},
      {-0.001, 0.0, true, false},  // -0.00 is zero
      {0.0, -0.004, true, false},    {-1.0, -2.0, false, true},     {1e7, 9999999.99, false, true},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(c.equal, AmountsEqual(c.a, c.b));
    EXPECT_EQ(c.equal, AmountsEqual(c.b, c.a));
    EXPECT_EQ(c.greater, AmountGreater(c.a, c.b));
    // Equality to the cent must agree with rounding both sides first, so rounded amounts can be
    // compared with a plain ==.
    EXPECT_EQ(c.equal, RoundToCent(c.a) == RoundToCent(c.b));
  }
}

TEST_F(ConversionsTest, AmountIsZeroBelowHalfACent) {
  EXPECT_TRUE(AmountIsZero(0));
  EXPECT_TRUE(AmountIsZero(0.004));
  EXPECT_TRUE(AmountIsZero(-0.004));
  // In doubles this sum leaves a tiny remainder instead of 0, which must still count as zero.
  EXPECT_TRUE(AmountIsZero(0.1 + 0.2 - 0.3));
  EXPECT_FALSE(AmountIsZero(0.006));
  EXPECT_FALSE(AmountIsZero(-0.01));
}

TEST_F(ConversionsTest, RoundToCentKeepsTwoDecimalsAndNoNegativeZero) {
  EXPECT_EQ(0.3, RoundToCent(0.1 + 0.2));
  EXPECT_EQ(1234.57, RoundToCent(1234.567));
  EXPECT_EQ(-12.35, RoundToCent(-12.349999));
  const double zero = RoundToCent(-0.004);
  EXPECT_EQ(0.0, zero);
  // 0.0 == -0.0 is true, so the equality check above cannot detect a negative zero; the sign bit
  // has to be read directly.
  EXPECT_FALSE(std::signbit(zero));
  EXPECT_EQ("0.00", Std(FormatAmount(RoundToCent(-0.004))));
}

struct SmallNumberCase {
  const char* text;
  bool valid;
  int value;
};

TEST_F(ConversionsTest, ParseSmallNumberTakesUpToFourDigitsAndSpaces) {
  // Spaces are dropped wherever they stand, so "12 3" is 123, but a text of spaces alone has no
  // digit and fails. Leading zeros do not mean octal: "0042" is 42.
  const SmallNumberCase cases[] = {
      {"0", true, 0},     {"9999", true, 9999}, {"12 3", true, 123}, {" 7", true, 7},
      {"0042", true, 42}, {"10000", false, 0},  {"-1", false, 0},    {"1.5", false, 0},
      {"1,2", false, 0},  {"", false, 0},       {"  ", false, 0},    {"x", false, 0},
  };
  for (const SmallNumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    int16_t out = -7;
    EXPECT_EQ(c.valid, ParseSmallNumber(QString::fromUtf8(c.text), &out));
    EXPECT_EQ(c.valid ? c.value : -7, out);
  }
  // No thousands comma is shown, since ParseSmallNumber would refuse the text when it is read
  // back.
  EXPECT_EQ("42", Std(FormatSmallNumber(42)));
  EXPECT_EQ("9999", Std(FormatSmallNumber(9999)));
  EXPECT_EQ("0", Std(FormatSmallNumber(0)));
}

struct CheckNumberCase {
  const char* text;
  bool valid;
  int32_t value;
};

TEST_F(ConversionsTest, ParseCheckNumberDropsCommasAndSpacesWithinSixCharacters) {
  // The six characters are counted before commas are dropped: "12,345" just fits, while "999,999"
  // has seven and fails although 999999 itself is accepted.
  const CheckNumberCase cases[] = {
      {"12,345", true, 12345}, {"999999", true, 999999}, {"1 042", true, 1042}, {"0", true, 0},
      {"999,999", false, 0},   {"1234567", false, 0},    {"12.5", false, 0},    {"-12", false, 0},
      {"", false, 0},          {",,", false, 0},         {"12a", false, 0},
  };
  for (const CheckNumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t out = -7;
    EXPECT_EQ(c.valid, ParseCheckNumber(QString::fromUtf8(c.text), &out));
    EXPECT_EQ(c.valid ? c.value : -7, out);
  }
  EXPECT_EQ("1042", Std(FormatCheckNumber(1042)));
  EXPECT_EQ("999999", Std(FormatCheckNumber(999999)));
}

struct DateCase {
  const char* text;
  bool valid;
  int month;
  int day;
  int year;
};

TEST_F(ConversionsTest, ParseDateReadsMonthDayAndYear) {
  // Years below 100 are placed by value: 0 to 68 fall in 2000 to 2068, and 69 to 99 in 1969 to
  // 1999. Other years must lie in 1900 to 2199, so 193 fails. "65543/4/93" is only 10 characters
  // long and passes the length limit, so the month must be range checked before it is narrowed:
  // 65543 - 65536 = 7. Text after a third separator is ignored as a value, yet a letter there
  // still fails the whole text.
  const DateCase cases[] = {
      {"7/4/93", true, 7, 4, 1993},
      {"07-04-1993", true, 7, 4, 1993},
      {"7/4", true, 7, 4, 1993},  // the clock's year
      {"7-4", true, 7, 4, 1993},
      {"7 / 4 /93", true, 7, 4, 1993},
      {"7/4/2001", true, 7, 4, 2001},
      {"7/4/26", true, 7, 4, 2026},
      {"7/4/69", true, 7, 4, 1969},
      {"7/4/68", true, 7, 4, 2068},
      {"1/1/00", true, 1, 1, 2000},
      {"7/4/0093", true, 7, 4, 1993},  // a year below 100 by value
      {"2/29/92", true, 2, 29, 1992},
      {"2/29/2000", true, 2, 29, 2000},
      {"1/1/1900", true, 1, 1, 1900},
      {"12/31/2199", true, 12, 31, 2199},
      {"7/4/93/12", true, 7, 4, 1993},  // after the third separator nothing counts
      {"7-4/93", true, 7, 4, 1993},
      {"7", false, 0, 0, 0},
      {"74", false, 0, 0, 0},
      {"2/30/93", false, 0, 0, 0},
      {"2/29/93", false, 0, 0, 0},
      {"2/29/1900", false, 0, 0, 0},
      {"13/1/93", false, 0, 0, 0},
      {"0/1/93", false, 0, 0, 0},
      {"4/31/90", false, 0, 0, 0},
      {"1/1/1899", false, 0, 0, 0},
      {"1/1/2200", false, 0, 0, 0},
      {"7/4/193", false, 0, 0, 0},
      {"7/4/", false, 0, 0, 0},  // a separator with no year after it
      {"7/", false, 0, 0, 0},
      {"/4/93", false, 0, 0, 0},
      {"7//93", false, 0, 0, 0},
      {"65543/4/93", false, 0, 0, 0},  // a month that would wrap to 7 in 16 bits
      {"7/4/93/x", false, 0, 0, 0},
      {"7.4.93", false, 0, 0, 0},
      {"July 4", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"07/04/19930", false, 0, 0, 0},  // 11 characters
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t dayNumber = -7;
    // An assertion, because the decoding below makes sense only if the parse gave the expected
    // answer.
    ASSERT_EQ(c.valid, ParseDate(QString::fromUtf8(c.text), &dayNumber));
    if (!c.valid) {
      EXPECT_EQ(-7, dayNumber);
      continue;
    }
    int16_t month = 0;
    int16_t day = 0;
    int16_t year = 0;
    // The day number is decoded with the store's own routine, where 0 means success, so a fault in
    // FormatDate cannot hide one in ParseDate.
    ASSERT_EQ(0, DATEDECODE(dayNumber, &month, &day, &year));
    EXPECT_EQ(c.month, month);
    EXPECT_EQ(c.day, day);
    EXPECT_EQ(c.year, year);
  }
}

TEST_F(ConversionsTest, ParseDateGivesTheStoresDayNumber) {
  int32_t dayNumber = 0;
  // Fixed numbers are needed because a round trip would still pass if parsing and formatting were
  // off by the same number of days. The count is of consecutive days: 730119 - 722815 = 7304,
  // which is 20 years of 365 days plus 5 leap days, less one.
  ASSERT_TRUE(ParseDate(QStringLiteral("7/4/93"), &dayNumber));
  EXPECT_EQ(727748, dayNumber);
  ASSERT_TRUE(ParseDate(QStringLiteral("1/1/80"), &dayNumber));
  EXPECT_EQ(722815, dayNumber);
  ASSERT_TRUE(ParseDate(QStringLiteral("12/31/99"), &dayNumber));
  EXPECT_EQ(730119, dayNumber);
}

TEST_F(ConversionsTest, ParseDateWithoutAYearFollowsTheClock) {
  clock_.Set(QDate(2026, 1, 15));
  int32_t dayNumber = 0;
  ASSERT_TRUE(ParseDate(QStringLiteral("7/4"), &dayNumber));
  EXPECT_EQ("07/04/2026", Std(FormatDate(dayNumber)));
  clock_.Set(QDate(1992, 3, 1));
  // The borrowed year also decides whether the day exists: 29 February is accepted under 1992 and
  // refused under 1993.
  ASSERT_TRUE(ParseDate(QStringLiteral("2/29"), &dayNumber));
  EXPECT_EQ("02/29/1992", Std(FormatDate(dayNumber)));
  clock_.Set(QDate(1993, 3, 1));
  EXPECT_FALSE(ParseDate(QStringLiteral("2/29"), &dayNumber));
}

struct FormatDateCase {
  int32_t dayNumber;
  const char* text;
};

TEST_F(ConversionsTest, FormatDateShowsMonthDayYearOrNothing) {
  // Zero, negative and far too large day numbers give an empty text, not an error. Zero is also
  // what TodayDayNumber returns when it has no date to give.
  const FormatDateCase cases[] = {
      {727748, "07/04/1993"}, {722815, "01/01/1980"}, {730119, "12/31/1999"}, {0, ""}, {-5, ""},
      {999999999, ""},
  };
  for (const FormatDateCase& c : cases) {
    SCOPED_TRACE(c.dayNumber);
    EXPECT_EQ(c.text, Std(FormatDate(c.dayNumber)));
  }
}

TEST_F(ConversionsTest, FormattedDatesParseBack) {
  // These are in the exact form FormatDate produces, zero padded with a four-digit year, and
  // include the first and last dates ParseDate accepts.
  const char* texts[] = {"01/01/1900", "07/04/1993", "02/29/2000", "12/31/2068", "12/31/2199"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    int32_t dayNumber = 0;
    ASSERT_TRUE(ParseDate(QString::fromUtf8(text), &dayNumber));
    EXPECT_EQ(text, Std(FormatDate(dayNumber)));
  }
}

struct PercentCase {
  const char* text;
  bool valid;
  float value;
};

TEST_F(ConversionsTest, ParsePercentReadsUpToOneHundred) {
  // The accepted values are exactly representable as floats, so the exact comparison below is
  // sound. Unlike ParseAmount, this parser refuses a comma.
  const PercentCase cases[] = {
      {"100", true, 100.0f},  {"12.5", true, 12.5f}, {"0.25", true, 0.25f},
      {"1 2.5", true, 12.5f}, {"0", true, 0.0f},     {"100.00", true, 100.0f},
      {"100.01", false, 0},   {"101", false, 0},     {"1.2.3", false, 0},
      {"1234567", false, 0},  {"-5", false, 0},      {"50%", false, 0},
      {"", false, 0},         {"1,5", false, 0},
  };
  for (const PercentCase& c : cases) {
    SCOPED_TRACE(c.text);
    float out = -7.0f;
    EXPECT_EQ(c.valid, ParsePercent(QString::fromUtf8(c.text), &out));
    EXPECT_EQ(c.valid ? c.value : -7.0f, out);
  }
}

TEST_F(ConversionsTest, FormatPercentShowsTwoDecimals) {
  // No percent sign is added; ParsePercent refuses one, so adding it would stop the text from
  // being read back.
  EXPECT_EQ("12.50", Std(FormatPercent(12.5f)));
  EXPECT_EQ("100.00", Std(FormatPercent(100.0f)));
  EXPECT_EQ("0.00", Std(FormatPercent(0.0f)));
  EXPECT_EQ("33.33", Std(FormatPercent(33.333f)));
}

struct HundredthsCase {
  const char* text;
  bool valid;
  int32_t value;
};

TEST_F(ConversionsTest, ParseHundredthsTakesTheDecimalTextExactly) {
  // Digits past the second decimal are cut, not rounded: "1.235" gives 123. The value must come
  // from the digits themselves, because going through a double loses a unit: 0.29 * 100 is just
  // under 29 and would truncate to 28.
  const HundredthsCase cases[] = {
      {"2.30", true, 230},  {"1.235", true, 123}, {"99.99", true, 9999}, {"1 2", true, 1200},
      {".05", true, 5},     {"5.", true, 500},    {"0", true, 0},        {"4.1", true, 410},
      {"0.29", true, 29},   {"100", false, 0},    {"100.0", false, 0},   {"123456", false, 0},
      {"99.999", false, 0}, {"1.2.3", false, 0},  {"-1", false, 0},      {"", false, 0},
      {"  ", false, 0},     {"1,5", false, 0},
  };
  for (const HundredthsCase& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t out = -7;
    EXPECT_EQ(c.valid, ParseHundredths(QString::fromUtf8(c.text), &out));
    EXPECT_EQ(c.valid ? c.value : -7, out);
  }
}

TEST_F(ConversionsTest, FormatHundredthsShowsTwoDecimals) {
  EXPECT_EQ("2.30", Std(FormatHundredths(230)));
  EXPECT_EQ("0.05", Std(FormatHundredths(5)));
  EXPECT_EQ("99.99", Std(FormatHundredths(9999)));
  EXPECT_EQ("0.00", Std(FormatHundredths(0)));
  EXPECT_EQ("0.29", Std(FormatHundredths(29)));
  // Integer division gives -5 / 100 = 0, which has no sign, so the minus must be handled apart
  // from the whole part.
  EXPECT_EQ("-0.05", Std(FormatHundredths(-5)));
}

struct CheckKeyCase {
  int16_t bankId;
  int32_t checkNumber;
  const char* key;  // null: the output is left as it was
};

TEST_F(ConversionsTest, FormatCheckKeyNamesTheBankAndCheckOrCash) {
  // A zero check number with a bank names the bank alone, and two zeros mean cash. A check number
  // without a bank has no key.
  const CheckKeyCase cases[] = {
      {3, 1042, "3-1042"}, {99, 999999, "99-999999"}, {0, 0, "Cash"},
      {12, 0, "Bank 12"},  {3, 0, "Bank 3"},          {0, 1042, nullptr},
  };
  for (const CheckKeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bankId << "/" << c.checkNumber);
    // Ten bytes for the key, then guard bytes that must survive.
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    // Six bytes are the five letters and the terminator. Without it, reading the buffer as a
    // string would run on through the guard bytes.
    std::memcpy(buffer, "prior", 6);
    FormatCheckKey(c.bankId, c.checkNumber, buffer);
    EXPECT_EQ(c.key != nullptr ? c.key : "prior", std::string(buffer));
    for (std::size_t i = 10; i < sizeof buffer; ++i) EXPECT_EQ('Z', buffer[i]) << i;
    // The text version has no earlier content to leave in place, so the case with no key gives an
    // empty string.
    EXPECT_EQ(c.key != nullptr ? c.key : "", Std(FormatCheckKeyText(c.bankId, c.checkNumber)));
  }
}

TEST_F(ConversionsTest, FormatCheckKeyNeverWritesMoreThanNineCharacters) {
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  // In full this key would take 15 characters. It is cut to nine, which with the terminator fills
  // bytes 0 to 9 and leaves byte 10 alone.
  FormatCheckKey(32767, 999999999, buffer);
  EXPECT_EQ("32767-999", std::string(buffer));
  EXPECT_EQ('Z', buffer[10]);
  EXPECT_EQ("32767-999", Std(FormatCheckKeyText(32767, 999999999)));
}

TEST_F(ConversionsTest, BankChoiceJoinsIdAndDescriptionAndReadsBack) {
  EXPECT_EQ("3-First National", Std(FormatBankChoice(3, QStringLiteral("First National"))));
  const QString longDescription(40, QLatin1Char('x'));
  const QString choice = FormatBankChoice(12, longDescription);
  // The prefix "12-" takes 3 characters, so 30 of the 40 description characters are kept. The id
  // comes first and survives the cut.
  EXPECT_EQ(33, choice.size());
  EXPECT_TRUE(choice.startsWith(QStringLiteral("12-xxx")));
  EXPECT_EQ(12, BankIdFromChoice(choice));
}

struct ChoiceCase {
  const char* text;
  int bankId;
};

TEST_F(ConversionsTest, BankIdFromChoiceReadsTheLeadingNumber) {
  // Zero stands for no bank. The dash is not required after the number, but one in front makes the
  // text unreadable as an id. 99999 does not fit in 16 bits and must give 0, not a wrapped number.
  const ChoiceCase cases[] = {
      {"3-First National", 3},
      {"12-Savings", 12},
      {" 7-Credit", 7},
      {"99", 99},
      {"Savings", 0},
      {"", 0},
      {"-3-x", 0},
      {"99999-x", 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.bankId, BankIdFromChoice(QString::fromUtf8(c.text)));
  }
}

TEST_F(ConversionsTest, TodayComesFromTheClock) {
  clock_.Set(QDate(1993, 7, 4));
  EXPECT_EQ(727748, TodayDayNumber());
  int16_t month = 0;
  int16_t day = 0;
  int16_t year = 0;
  TodayParts(&month, &day, &year);
  EXPECT_EQ(7, month);
  EXPECT_EQ(4, day);
  EXPECT_EQ(1993, year);
  // A null pointer is allowed for a part the caller does not want.
  TodayParts(nullptr, &day, nullptr);
  EXPECT_EQ(4, day);
}

TEST_F(ConversionsTest, TodayOutsideTheStoresDatesHasNoDayNumber) {
  // The year lies beyond 2199, the last one ParseDate accepts. The result is 0, which FormatDate
  // shows as an empty text.
  clock_.Set(QDate(2300, 1, 1));
  EXPECT_EQ(0, TodayDayNumber());
}

// A plain TEST, without the fixture, so that the only clocks installed here are the two being
// nested.
TEST(ClockTest, ScopedClockPutsThePreviousClockBack) {
  const vor::FixedClock outer(QDate(1990, 1, 2));
  const vor::ScopedClock outerScope(outer);
  {
    // The block ends the inner scope before the last check; its destructor must bring back the
    // outer clock, not some default.
    const vor::FixedClock inner(QDate(1995, 5, 6));
    const vor::ScopedClock innerScope(inner);
    EXPECT_EQ(QDate(1995, 5, 6), vor::ClockToday());
  }
  EXPECT_EQ(QDate(1990, 1, 2), vor::ClockToday());
}

}  // namespace
