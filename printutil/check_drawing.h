// check_drawing.h: the drawing of one check and the texts printed on it, for the print jobs and
// for the live preview of the check form set-up.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include "printutil/vorutil.h"

class QPainter;

namespace vor::printutil {

// The seven slots of CheckFormRecord::fieldPlacements.
enum class CheckField : int {
  kCheckNumber = 0,
  kCheckDate = 1,
  kAmount = 2,
  kPayToName = 3,
  kAddress = 4,
  kAmountInWords = 5,
  kMemo = 6,
};
inline constexpr int kFieldCount = 7;

// The paper the checks are placed on, in inches (US Letter).
inline constexpr double kPaperWidthInches = 8.5;
inline constexpr double kPaperLengthInches = 11.0;
// The size a field of size 0 is printed in.
inline constexpr int kDefaultFontSize = 10;

// Inches per hundredth of the form's unit.
[[nodiscard]] double InchesPerHundredth(const CheckFormRecord& form);

// The amount in words for a check: "One Thousand Two Hundred Thirty-Four and 56/100", rounded to
// the cent; below one dollar it begins with "Zero". Empty for a negative amount or one above
// VORUTIL_LARGEST_AMOUNT.
[[nodiscard]] QString AmountInWords(double amount);

// The amount in figures with comma grouping and two decimals ("1,234.56"); empty when out of
// range as above.
[[nodiscard]] QString AmountInFigures(double amount);

// The check date: digits "MM/DD/YYYY" when numeric, else "December 25, 2026". Empty for day 0 or
// a day number outside the store's range.
[[nodiscard]] QString CheckDateText(int32_t dayNumber, bool numeric);
// The date as YYYY-MM-DD for the CSV file; empty as above.
[[nodiscard]] QString IsoDateText(int32_t dayNumber);

// A zero-terminated text field of at most size bytes as a string (UTF-8).
[[nodiscard]] QString FieldText(const char* field, size_t size);

// The address block's lines: line 1, line 2 (each left out when empty), then "City, ST Zip"
// (left out when all three are empty).
[[nodiscard]] QStringList AddressLines(const CheckPrintData& check);

// CHECKFORMFIT for one form; see vorutil.h.
[[nodiscard]] int16_t FormFit(const CheckFormRecord& form);

// Draws check on painter with the check's top-left corner at origin (device coordinates), at
// pixelsPerInch device pixels to the inch: each printed field of form at its place in the form's
// font and the field's size. The amount in words is followed by "Dollars" when the form asks and
// by stars up to the right edge of the check (or of the next field to its right on its line), so
// nothing can be added. The memo prints only when the form's printDescription is 1. The painter's
// pen and font are left as they were. The print jobs and the set-up window's preview both draw
// with this function.
void DrawCheck(QPainter& painter, const QPointF& origin, double pixelsPerInch,
               const CheckFormRecord& form, const CheckPrintData& check);

}  // namespace vor::printutil
