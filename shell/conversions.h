// The conversions between what a field shows and what a record holds: amounts, numbers, dates,
// percents, check keys, bank choices, and today's date.
//
// Every Parse function returns true and writes *out when the text is valid, and returns false and
// leaves *out untouched otherwise. A text that holds no digit at all is never valid. Lengths are
// counted in characters of the text as typed, before anything is dropped. Formatting never
// depends on the user's locale: the decimal point is always '.', the grouping always ','.
#pragma once

#include <QString>
#include <cstdint>

// 1 to 12 characters of digits, spaces, commas and at most one period; spaces and commas are
// dropped and the rest read as a decimal number. Valid when it is at most 9999999.99. There is no
// sign: typed amounts are never negative.
bool ParseAmount(const QString& text, double* out);

// Two decimals, the whole part grouped by threes with commas, a leading minus when negative:
// 1,234.56, -1,234.56, 0.50. Zero and anything that rounds to -0.00 give 0.00.
QString FormatAmount(double amount);

// True when a and b are the same to the cent (both rounded as FormatAmount rounds; -0.00 counts
// as 0.00).
bool AmountsEqual(double a, double b);

// The amount rounded to the cent as FormatAmount rounds it (never -0.0).
double RoundToCent(double amount);

// AmountsEqual(amount, 0).
bool AmountIsZero(double amount);

// True when a is greater than b to the cent: RoundToCent(a) > RoundToCent(b).
bool AmountGreater(double a, double b);

// 1 to 4 characters of digits and spaces, spaces dropped; 0 to 9999.
bool ParseSmallNumber(const QString& text, int16_t* out);
// Plain decimal ("%-i").
QString FormatSmallNumber(int16_t value);

// 1 to 6 characters of digits, commas and spaces, commas and spaces dropped; 0 to 999999.
bool ParseCheckNumber(const QString& text, int32_t* out);
// Plain decimal ("%-li"), no grouping.
QString FormatCheckNumber(int32_t value);

// A date typed as month/day/year or month/day ("/" or "-" between, spaces ignored, 1 to 10
// characters). Without a year it is in today's year (ClockToday()). A year below 100 has two
// digits: 69 to 99 are 1969 to 1999, 0 to 68 are 2000 to 2068. Text after a third separator is
// ignored; a separator with no year after it is invalid. Valid when DATEENCODE accepts the date
// (1 January 1900 to 31 December 2199); *dayNumber is its DayNumber.
bool ParseDate(const QString& text, int32_t* dayNumber);
// "MM/DD/YYYY" (07/04/1993), or the empty text when dayNumber does not decode (0 among them).
QString FormatDate(int32_t dayNumber);

// 1 to 6 characters of digits, spaces and at most one period, spaces dropped; 0 to 100.
bool ParsePercent(const QString& text, float* out);
// Two decimals ("%-.2f"): 12.50.
QString FormatPercent(float percent);

// 1 to 5 characters of digits, spaces and at most one period, spaces dropped; 0 to 99.99. *out is
// the value in whole hundredths taken from the decimal text itself, digits after the second
// decimal dropped: 2.30 gives 230, 1.235 gives 123.
bool ParseHundredths(const QString& text, int32_t* out);
// The hundredths as a number with two decimals: 230 gives 2.30.
QString FormatHundredths(int32_t hundredths);

// The check key of a history item, zero-terminated, at most 9 characters:
//   bank and check nonzero   "3-1042"
//   bank nonzero, check 0    "Bank 3" (the bank text, 9102)
//   both 0                   "Cash" (the cash text, 9103)
//   bank 0, check nonzero    out is left as it was.
void FormatCheckKey(int16_t bankId, int32_t checkNumber, char out[10]);
// The same text as a QString; empty for bank 0 with a check number.
QString FormatCheckKeyText(int16_t bankId, int32_t checkNumber);

// The text of a bank account in lists and in currentBank: "3-First National", at most 33
// characters.
QString FormatBankChoice(int16_t bankId, const QString& description);
// The bank id at the start of such a text (leading spaces skipped); 0 when it starts with no
// number or the number is above 32767.
int16_t BankIdFromChoice(const QString& text);

// Today (ClockToday()) as a DayNumber; 0 when DATEENCODE does not accept it.
int32_t TodayDayNumber();
// Today's month (1 to 12), day and full year; a null pointer is skipped.
void TodayParts(int16_t* month, int16_t* day, int16_t* year);
