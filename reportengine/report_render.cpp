// Lays a built report out on pages and paints it to printers, PDFs and images; writes it as CSV.
#include "report_render.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace vor::rpe {
namespace {

// Planning and painting share these measures: PlanPages uses them to decide how many lines fit,
// PaintPage to place those lines. Both must go on using the same values, or text would run into
// the footer or past the right margin.
constexpr double kMargin = 36;               // half an inch on every side
constexpr double kCharWidthPerPoint = 0.64;  // a digit of the report font, the widest usual one
constexpr double kLineSpacing = 1.35;
constexpr double kColumnGap = 6;
constexpr double kMinFontSize = 5;
constexpr char kFontFamily[] = "DejaVu Sans";

double ColumnsWidth(const ReportTable& table, double fontSize) {
  double width = 0;
  for (const ReportColumn& column : table.columns)
    width += column.width * fontSize * kCharWidthPerPoint;
  // Gaps stand only between columns. The size is raised to at least 1 before the subtraction
  // because it is unsigned: an empty table would otherwise wrap around to a huge width.
  return width + kColumnGap * static_cast<double>(std::max<size_t>(table.columns.size(), 1) - 1);
}

// Header: title, subtitle, a gap, the headings and their rule; footer: the page number.
double HeaderLines(const ReportTable& table) {
  // The sum must match the steps PaintPage adds to y before the first report line. With a subtitle
  // it is 2 + 0.6 + 1.4 + 0.5 = 4.5 lines, without one 3.5.
  return (table.subtitle.isEmpty() ? 1 : 2) + 0.6 + 1.4 + 0.5;
}
// The page number takes one line; the other keeps it apart from the last report line.
constexpr double kFooterLines = 2;

QFont ReportFont(double points, bool bold = false) {
  QFont font(QString::fromLatin1(kFontFamily));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

Qt::Alignment AlignmentOf(Alignment alignment) {
  switch (alignment) {
    case Alignment::kRight:
      return Qt::AlignRight;
    case Alignment::kCenter:
      return Qt::AlignHCenter;
    case Alignment::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

// A text a spreadsheet would take for a formula ("=HYPERLINK(...)" as a company name) is kept a
// text by a leading apostrophe; numbers, negative ones included, stay as they are.
QString Neutralized(const QString& text) {
  if (text.isEmpty()) return text;
  const QChar first = text.front();
  bool number = false;
  // A minus sign alone does not decide: "-12.50" converts and stays a number, while "-A1" does not
  // and gets the apostrophe. Thousands separators would make the conversion fail, so amounts have
  // to arrive here without them.
  if (first == QLatin1Char('-')) text.toDouble(&number);
  if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@') ||
      first == QLatin1Char('\t') || first == QLatin1Char('\r') ||
      (first == QLatin1Char('-') && !number))
    return QLatin1Char('\'') + text;
  return text;
}

QString CsvField(const QString& field) {
  // The apostrophe goes in before quoting, so that it lands inside the quotes: =A,1 becomes
  // "'=A,1".
  const QString text = Neutralized(field);
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  // Inside a quoted field a quote is written twice, so 5" pipe becomes "5"" pipe".
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// Fixes the font size first, then the line height, then the lines per page, since each depends on
// the one before. The result holds index ranges into table.lines, so it fits only the table it was
// made from, unchanged.
PagePlan PlanPages(const ReportTable& table) {
  PagePlan plan;
  plan.pageSize = table.landscape ? QSizeF(792, 612) : QSizeF(612, 792);
  const double available = plan.pageSize.width() - 2 * kMargin;
  plan.fontSize = table.fontSize;
  const double needed = ColumnsWidth(table, plan.fontSize);
  // The font only shrinks when the columns are too wide, in proportion to the excess: 540 points
  // available and 675 needed turn 9 into 7.2. It stops at kMinFontSize.
  if (needed > available)
    plan.fontSize = std::max(kMinFontSize, plan.fontSize * available / needed);
  plan.lineHeight = plan.fontSize * kLineSpacing;
  const double body =
      plan.pageSize.height() - 2 * kMargin - (HeaderLines(table) + kFooterLines) * plan.lineHeight;
  // For a portrait page at 9 points with a subtitle, a line is 12.15 points, the body 792 - 72 -
  // 6.5 * 12.15 = 641.025, and 52 lines fit. At least one line per page is needed for the loop
  // below to advance.
  const size_t perPage =
      std::max<size_t>(1, static_cast<size_t>(std::floor(body / plan.lineHeight)));
  size_t first = 0;
  const size_t count = table.lines.size();
  while (first < count) {
    // The test for more than one line keeps a page that holds just a heading from being emptied,
    // which would leave first where it was and loop forever. The last page is not shortened, as no
    // page follows it.
    size_t end = std::min(count, first + perPage);
    // A group heading never ends a page: it moves to the next one with its first line.
    if (end < count && end - first > 1 &&
        table.lines[end - 1].kind == ReportLine::Kind::kGroupHeading)
      --end;
    plan.pages.emplace_back(first, end);
    first = end;
  }
  // Even an empty report needs page 0, or PaintPage would return before drawing the title and the
  // headings.
  if (plan.pages.empty()) plan.pages.emplace_back(0, 0);
  return plan;
}

// Works in points throughout and multiplies by pointScale only when drawing, so one plan gives the
// same page on each device. y runs down the page and every block moves it on by the height the
// plan reserved.
void PaintPage(QPainter& painter, const ReportTable& table, const PagePlan& plan, int page,
               double pointScale) {
  if (page < 0 || page >= static_cast<int>(plan.pages.size())) return;
  const double s = pointScale;
  const double line = plan.lineHeight;
  const double width = plan.pageSize.width() - 2 * kMargin;
  double y = kMargin;
  painter.setPen(Qt::black);
  const auto text = [&](double x, double top, double w, const QString& value, Qt::Alignment align,
                        const QFont& font) {
    painter.setFont(font);
    // The metrics are taken for the painter's device, so that text widths come in the same units
    // as w * s. Text too wide for its box ends in an ellipsis instead of running into the next
    // column.
    const QFontMetricsF metrics(font, painter.device());
    const QString shown = metrics.elidedText(value, Qt::ElideRight, w * s);
    painter.drawText(QRectF(x * s, top * s, w * s, line * s), align | Qt::AlignVCenter, shown);
  };
  const QFont titleFont = ReportFont(plan.fontSize + 3, true);
  text(kMargin, y, width, table.title, Qt::AlignHCenter, titleFont);
  y += line;
  if (!table.subtitle.isEmpty()) {
    text(kMargin, y, width, table.subtitle, Qt::AlignHCenter, ReportFont(plan.fontSize));
    y += line;
  }
  y += 0.6 * line;

  std::vector<double> left, widths;
  double x = kMargin;
  for (const ReportColumn& column : table.columns) {
    left.push_back(x);
    widths.push_back(column.width * plan.fontSize * kCharWidthPerPoint);
    x += widths.back() + kColumnGap;
  }
  const QFont bold = ReportFont(plan.fontSize, true);
  const QFont normal = ReportFont(plan.fontSize);
  for (size_t c = 0; c < table.columns.size(); ++c)
    text(left[c], y, widths[c], table.columns[c].heading, AlignmentOf(table.columns[c].alignment),
         bold);
  y += 1.4 * line;
  // The heading text fills the first of the 1.4 lines just added, so the rule lies 0.1 line below
  // it.
  painter.drawLine(QPointF(kMargin * s, (y - 0.3 * line) * s),
                   QPointF((kMargin + width) * s, (y - 0.3 * line) * s));
  y += 0.5 * line;

  const auto [first, end] = plan.pages[static_cast<size_t>(page)];
  // A selection that found nothing says so above its totals, rather than leaving the page blank.
  if (table.detailCount == 0 && page == 0) {
    text(kMargin, y, width, QLatin1String(kNoItemsText), Qt::AlignLeft, normal);
    y += line;
  }
  for (size_t n = first; n < end; ++n) {
    const ReportLine& reportLine = table.lines[n];
    if (reportLine.kind == ReportLine::Kind::kGroupHeading) {
      text(kMargin, y, width, reportLine.cells.value(0), Qt::AlignLeft, bold);
    } else {
      const bool total = reportLine.kind != ReportLine::Kind::kDetail;
      if (total) {
        // A rule above the totalled columns.
        for (size_t c = 0; c < table.columns.size(); ++c) {
          // value() yields an empty text past the end of a short row, so such a row needs no
          // padding. Column 0 gets no rule because it carries the total's label.
          if (reportLine.cells.value(static_cast<qsizetype>(c)).isEmpty() || c == 0) continue;
          painter.drawLine(QPointF(left[c] * s, y * s), QPointF((left[c] + widths[c]) * s, y * s));
        }
      }
      for (size_t c = 0; c < table.columns.size(); ++c) {
        const QString cell = reportLine.cells.value(static_cast<qsizetype>(c));
        if (cell.isEmpty()) continue;
        // A total's label may run over the columns after it that stay empty.
        double cellWidth = widths[c];
        if (total && c == 0) {
          size_t next = 1;
          // With the cells "Total", "", "12.00" the loop passes column 1 and stops at column 2, so
          // the label gets both widths and the gap between them.
          while (next < table.columns.size() &&
                 reportLine.cells.value(static_cast<qsizetype>(next)).isEmpty())
            cellWidth += widths[next++] + kColumnGap;
        }
        text(left[c], y, cellWidth, cell,
             total && c == 0 ? Qt::AlignLeft : AlignmentOf(table.columns[c].alignment),
             total ? bold : normal);
      }
    }
    y += line;
  }
  const QString footer =
      QStringLiteral("Page %1 of %2").arg(page + 1).arg(static_cast<int>(plan.pages.size()));
  // The footer is placed from the bottom edge, not from y, so it sits at the same height on a
  // half-filled page.
  text(kMargin, plan.pageSize.height() - kMargin - line, width, footer, Qt::AlignHCenter, normal);
}

QImage PageImage(const ReportTable& table, const PagePlan& plan, int page, double zoom) {
  // Rounding up keeps a fractional page size from losing its last row or column of pixels.
  const QSize pixels(static_cast<int>(std::ceil(plan.pageSize.width() * zoom)),
                     static_cast<int>(std::ceil(plan.pageSize.height() * zoom)));
  QImage image(pixels, QImage::Format_RGB32);
  // 72 * zoom dots to the inch: a font's points then come out at zoom pixels each.
  const int dotsPerMeter = static_cast<int>(std::lround(72.0 * zoom / 0.0254));
  // The resolution must be set before painting, as point-sized fonts are scaled by it. At zoom 1.5
  // it is 108 dots to the inch, or 4252 to the metre.
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The scale is read back from the image rather than taken from zoom, so that positions and font
  // sizes follow the same rounded resolution.
  PaintPage(painter, table, plan, page, image.logicalDpiX() / 72.0);
  return image;
}

QString PrintReport(const ReportTable& table, QPrinter* printer) {
  const PagePlan plan = PlanPages(table);
  // The origin must be the corner of the paper, because PaintPage adds kMargin itself; the zero
  // margins below serve the same end.
  printer->setFullPage(true);
  printer->setPageLayout(QPageLayout(
      QPageSize(QPageSize::Letter),
      table.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  // A document name the caller has already set is kept.
  if (printer->docName().isEmpty()) printer->setDocName(table.title);
  QPainter painter;
  if (!painter.begin(printer)) return QStringLiteral("The printer cannot be started");
  const double scale = printer->logicalDpiX() / 72.0;
  for (int page = 0; page < static_cast<int>(plan.pages.size()); ++page) {
    // begin() has already opened the first page, so a new one is asked for only between pages;
    // asking after each page would add a blank sheet at the end.
    if (page > 0 && !printer->newPage()) {
      painter.end();
      return QStringLiteral("The printer refused a new page");
    }
    PaintPage(painter, table, plan, page, scale);
  }
  // end() is checked too, since output can still fail when the document is closed.
  if (!painter.end()) return QStringLiteral("The printer did not finish the report");
  return {};
}

QString WritePdf(const ReportTable& table, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  const QString error = PrintReport(table, &printer);
  if (!error.isEmpty()) return QStringLiteral("%1 (PDF %2)").arg(error, path);
  // A second check beside the painter's own result: no file at path counts as a failure.
  if (!QFile::exists(path)) return QStringLiteral("The PDF %1 was not written").arg(path);
  return {};
}

QString WriteCsv(const ReportTable& table, const QString& path) {
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed run leaves
  // an earlier CSV there as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("The CSV file %1 cannot be written (%2)").arg(path, file.errorString());
  QStringList headings;
  for (const ReportColumn& column : table.columns) headings << CsvField(column.heading);
  QString text = headings.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  for (const ReportLine& line : table.lines) {
    QStringList fields;
    // Uses plainCells, not the cells PaintPage draws, so that amounts come without thousands
    // separators.
    for (const QString& cell : line.plainCells) fields << CsvField(cell);
    text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  file.write(text.toUtf8());
  // The result of write() need not be checked separately: commit() also fails after an earlier
  // write error.
  if (!file.commit())
    return QStringLiteral("The CSV file %1 cannot be written (%2)").arg(path, file.errorString());
  return {};
}

}  // namespace vor::rpe
