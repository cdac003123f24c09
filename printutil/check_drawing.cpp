// check_drawing.cpp: the texts of a check and its drawing on a painter.
#include "printutil/check_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstring>

namespace vor::printutil {
namespace {

constexpr double kCentimetresPerInch = 2.54;
// The gap left between the stars of the amount in words and the field after them.
constexpr double kStarGapInches = 0.1;
// Appended to the amount in words only when the form's dollarsAfterAmount is 1.
constexpr char kDollars[] = "Dollars";

// Indexed by the number itself, so the order must stay as it is; 0 to 19 have words of their own,
// and larger numbers are put together with kTens.
constexpr std::array<const char*, 20> kOnes = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Indexed by the tens digit. The first two slots are blank because BelowThousand takes numbers
// under 20 from kOnes.
constexpr std::array<const char*, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// Whole cents of amount, or -1 when a check cannot carry it.
long long Cents(double amount) {
  // The finite test comes first, since a NaN would pass both comparisons. The 0.001 lets the
  // largest amount through when its binary value lies a hair above the limit.
  if (!std::isfinite(amount) || amount < 0 || amount > VORUTIL_LARGEST_AMOUNT + 0.001) return -1;
  // Rounds instead of truncating: 0.29 * 100 comes out just under 29 in binary and would lose a
  // cent.
  return std::llround(amount * 100.0);
}

// 1 to 999 in words.
QString BelowThousand(int number) {
  // Collects the hundreds, then the rest: 342 gives "Three", "Hundred", "Forty-Two". For 0 nothing
  // is collected and the result is empty, so AmountInWords writes its own "Zero".
  QStringList words;
  if (number >= 100) {
    words << QString::fromLatin1(kOnes[number / 100]) << QStringLiteral("Hundred");
    number %= 100;
  }
  if (number >= 20) {
    QString tens = QString::fromLatin1(kTens[number / 10]);
    if (number % 10 != 0) tens += QLatin1Char('-') + QString::fromLatin1(kOnes[number % 10]);
    words << tens;
  } else if (number > 0) {
    words << QString::fromLatin1(kOnes[number]);
  }
  return words.join(QLatin1Char(' '));
}

// A calendar date split into its parts; month, day and year mean something only while valid is
// true.
struct Decoded {
  int month = 0, day = 0, year = 0;
  bool valid = false;
};
Decoded Decode(int32_t dayNumber) {
  Decoded decoded;
  int16_t month = 0, day = 0, year = 0;
  // Day 0 stands for no date and is turned away before the store's decoder is asked; a nonzero
  // result from the decoder leaves valid false as well.
  if (dayNumber != 0 && DATEDECODE(dayNumber, &month, &day, &year) == 0) {
    decoded = {month, day, year, true};
  }
  return decoded;
}

const FieldPlacement& Placement(const CheckFormRecord& form, CheckField field) {
  return form.fieldPlacements[static_cast<int>(field)];
}

// A left of 0 or less marks a field the form does not print. The memo needs the form's
// printDescription as well as a place.
bool Printed(const CheckFormRecord& form, CheckField field) {
  if (field == CheckField::kMemo && form.printDescription != 1) return false;
  return Placement(form, field).left > 0;
}

QFont FieldFont(const QPainter& painter, const CheckFormRecord& form, const FieldPlacement& place,
                double pixelsPerInch) {
  QFont font(FieldText(form.fontName, sizeof form.fontName));
  const int points = place.fontSize > 0 ? place.fontSize : kDefaultFontSize;
  const int deviceDpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
  // Points are 1/72 inch of the check, whatever the scale the check is drawn at.
  font.setPointSizeF(points * pixelsPerInch / (deviceDpi > 0 ? deviceDpi : 72));
  return font;
}

}  // namespace

double InchesPerHundredth(const CheckFormRecord& form) {
  // With metricUnits 1 a measure of 254 is 2.54 cm, or one inch. Every other value counts as
  // inches, which is why FormFit tests the units before it calls this.
  return form.metricUnits == 1 ? 0.01 / kCentimetresPerInch : 0.01;
}

QString AmountInWords(double amount) {
  const long long cents = Cents(amount);
  if (cents < 0) return {};
  long long dollars = cents / 100;
  QStringList words;
  if (dollars == 0) words << QString::fromLatin1(kOnes[0]);
  const std::array<std::pair<long long, const char*>, 2> scales = {
      {{1000000, "Million"}, {1000, "Thousand"}}};
  // Takes the scales from the largest down, leaving the remainder for the next: 1234 gives "One
  // Thousand" and leaves 234 for the line after the loop. Nothing above a million is listed, so
  // the limit in Cents must keep the count of millions below 1000.
  for (const auto& [scale, name] : scales) {
    if (dollars >= scale) {
      words << BelowThousand(static_cast<int>(dollars / scale)) << QString::fromLatin1(name);
      dollars %= scale;
    }
  }
  if (dollars > 0) words << BelowThousand(static_cast<int>(dollars));
  return words.join(QLatin1Char(' ')) +
         QStringLiteral(" and %1/100").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString AmountInFigures(double amount) {
  const long long cents = Cents(amount);
  if (cents < 0) return {};
  QString whole = QString::number(cents / 100);
  // Works from the right so that the positions still to come do not shift: 1234567 becomes
  // 1234,567 and then 1,234,567. Three digits or fewer get no comma.
  for (int at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
  return whole + QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QString CheckDateText(int32_t dayNumber, bool numeric) {
  const Decoded date = Decode(dayNumber);
  if (!date.valid) return {};
  if (numeric) {
    return QStringLiteral("%1/%2/%3")
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.year, 4, 10, QLatin1Char('0'));
  }
  // The month indexes the table directly, which relies on the valid test above.
  return QStringLiteral("%1 %2, %3")
      .arg(QString::fromLatin1(kMonths[date.month - 1]))
      .arg(date.day)
      .arg(date.year);
}

QString IsoDateText(int32_t dayNumber) {
  const Decoded date = Decode(dayNumber);
  if (!date.valid) return {};
  return QStringLiteral("%1-%2-%3")
      .arg(date.year, 4, 10, QLatin1Char('0'))
      .arg(date.month, 2, 10, QLatin1Char('0'))
      .arg(date.day, 2, 10, QLatin1Char('0'));
}

QString FieldText(const char* field, size_t size) {
  // The length is bounded by size, so a field filled to its last byte without a terminator is not
  // read past its end.
  return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, size)));
}

QStringList AddressLines(const CheckPrintData& check) {
  QStringList lines;
  for (const QString& line : {FieldText(check.addressLine1, sizeof check.addressLine1),
                              FieldText(check.addressLine2, sizeof check.addressLine2)}) {
    // Trimming serves only the test for blank; the line itself is kept with its spaces as stored.
    if (!line.trimmed().isEmpty()) lines << line;
  }
  const QString city = FieldText(check.city, sizeof check.city).trimmed();
  const QString state = FieldText(check.state, sizeof check.state).trimmed();
  const QString zip = FieldText(check.zip, sizeof check.zip).trimmed();
  QString last = city;
  // Each separator is added only when something precedes it: without a city, state TX and zip
  // 75001 give "TX 75001".
  if (!state.isEmpty()) last += (last.isEmpty() ? QString() : QStringLiteral(", ")) + state;
  if (!zip.isEmpty()) last += (last.isEmpty() ? QString() : QStringLiteral(" ")) + zip;
  if (!last.isEmpty()) lines << last;
  return lines;
}

// The first rule broken decides the code returned, so the order of the tests matters when a form
// has several faults.
int16_t FormFit(const CheckFormRecord& form) {
  if (form.printOption != 1 && form.printOption != 2) return VORUTIL_FORM_NOT_PRINTED;
  if (form.metricUnits != 0 && form.metricUnits != 1) return VORUTIL_FORM_BAD_UNITS;
  if (form.formLength <= 0 || form.formWidth <= 0) return VORUTIL_FORM_NO_SIZE;
  const double inches = InchesPerHundredth(form);
  // A thousandth of an inch of slack, so that a form measured as exactly the paper fits.
  constexpr double kSlack = 0.001;
  if (form.formWidth * inches > kPaperWidthInches + kSlack) return VORUTIL_FORM_WIDER_THAN_PAGE;
  // Print option 2 puts several checks on one sheet, so their combined length must fit the paper.
  const int checks = form.printOption == 2 ? VORUTIL_CHECKS_PER_PAGE : 1;
  if (checks * form.formLength * inches > kPaperLengthInches + kSlack) {
    return VORUTIL_FORM_LONGER_THAN_PAGE;
  }
  for (const FieldPlacement& place : form.fieldPlacements) {
    // A left of 0 means not printed, so its top is not looked at. A negative left is refused here,
    // although Printed would merely leave the field out.
    if (place.left == 0) continue;
    if (place.left < 0 || place.left > form.formWidth || place.top < 0 ||
        place.top > form.formLength) {
      return VORUTIL_FORM_FIELD_OUTSIDE;
    }
  }
  return VORUTIL_FORM_FITS;
}

void DrawCheck(QPainter& painter, const QPointF& origin, double pixelsPerInch,
               const CheckFormRecord& form, const CheckPrintData& check) {
  painter.save();
  painter.setPen(Qt::black);
  // Pixels per hundredth of the form's unit, so placements in inches and in centimetres go through
  // the same arithmetic.
  const double scale = InchesPerHundredth(form) * pixelsPerInch;
  const auto at = [&](const FieldPlacement& place) {
    return QPointF(origin.x() + place.left * scale, origin.y() + place.top * scale);
  };
  // Draws lines downward from the field's place; returns the width of the first line.
  const auto draw = [&](CheckField field, const QStringList& lines) {
    const FieldPlacement& place = Placement(form, field);
    const QFont font = FieldFont(painter, form, place, pixelsPerInch);
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    // Qt draws text from its baseline; adding the ascent makes the placement the top-left corner
    // of the first line.
    QPointF baseline = at(place) + QPointF(0, metrics.ascent());
    for (const QString& line : lines) {
      painter.drawText(baseline, line);
      baseline.ry() += metrics.lineSpacing();
    }
  };

  if (Printed(form, CheckField::kCheckNumber) && check.checkNumber != 0) {
    draw(CheckField::kCheckNumber, {QString::number(check.checkNumber)});
  }
  if (Printed(form, CheckField::kCheckDate)) {
    draw(CheckField::kCheckDate, {CheckDateText(check.checkDate, form.numericDate == 1)});
  }
  if (Printed(form, CheckField::kAmount)) {
    draw(CheckField::kAmount, {QStringLiteral("**") + AmountInFigures(check.amount)});
  }
  if (Printed(form, CheckField::kPayToName)) {
    draw(CheckField::kPayToName, {FieldText(check.payToName, sizeof check.payToName)});
  }
  if (Printed(form, CheckField::kAddress)) draw(CheckField::kAddress, AddressLines(check));
  if (Printed(form, CheckField::kMemo)) {
    draw(CheckField::kMemo, {FieldText(check.memo, sizeof check.memo)});
  }
  if (Printed(form, CheckField::kAmountInWords)) {
    const FieldPlacement& words = Placement(form, CheckField::kAmountInWords);
    const QFont font = FieldFont(painter, form, words, pixelsPerInch);
    const QFontMetricsF metrics(font, painter.device());
    // The field runs to the check's right edge, or to the next field to its right whose first
    // line shares the words' line.
    double end = origin.x() + form.formWidth * scale;
    const double top = at(words).y();
    // Looks at placements, not at what was drawn, so a printed field limits the words even when
    // its text is empty. The nearest one to the right wins.
    for (int slot = 0; slot < kFieldCount; ++slot) {
      const auto field = static_cast<CheckField>(slot);
      if (field == CheckField::kAmountInWords || !Printed(form, field)) continue;
      const FieldPlacement& other = form.fieldPlacements[slot];
      const QPointF otherAt = at(other);
      // Tops less than one line height of the words apart count as the same line.
      if (otherAt.x() > at(words).x() && std::abs(otherAt.y() - top) < metrics.height()) {
        end = std::min(end, otherAt.x());
      }
    }
    end -= kStarGapInches * pixelsPerInch;
    QString text = AmountInWords(check.amount);
    if (form.dollarsAfterAmount == 1) text += QLatin1Char(' ') + QString::fromLatin1(kDollars);
    text += QLatin1Char(' ');
    const double room = end - at(words).x();
    const double star = metrics.horizontalAdvance(QLatin1Char('*'));
    const double used = metrics.horizontalAdvance(text);
    // Truncating keeps the stars inside the room: with room 400, text 250 and a star 7 wide, 21
    // are added. Text already wider than the room gets none and is not shortened.
    if (star > 0 && room > used) text += QString(static_cast<qsizetype>((room - used) / star), '*');
    draw(CheckField::kAmountInWords, {text});
  }
  painter.restore();
}

}  // namespace vor::printutil
