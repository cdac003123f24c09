// report_render.h: a built report laid out on pages and painted to a printer, a PDF or an image,
// and written as CSV.
#ifndef ORVANA_REPORTENGINE_REPORT_RENDER_H
#define ORVANA_REPORTENGINE_REPORT_RENDER_H

#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

#include "report_builder.h"

class QPainter;
class QPrinter;

namespace vor::rpe {

// The pages of a report. Every measure is in points (1/72 inch) of a US Letter page, so the
// preview, the PDF and the printer break the pages at the same lines.
struct PagePlan {
  QSizeF pageSize;         // 612 x 792, or 792 x 612 in landscape
  double fontSize = 9;     // the layout's, made smaller when the columns would not fit
  double lineHeight = 12;  // one report line
  std::vector<std::pair<size_t, size_t>> pages;  // [first, end) of ReportTable::lines per page
};

// The line a report shows above its totals when its selection found no item.
inline constexpr char kNoItemsText[] = "No items";

// Lays the report out; a report without lines has one page (headings and kNoItemsText).
PagePlan PlanPages(const ReportTable& table);

// Paints page (from 0) of the plan with painter, whose device is one page (a printer page, a PDF
// page, an image): pointScale device units to the point. A report without items shows
// kNoItemsText on its first page, above its totals.
void PaintPage(QPainter& painter, const ReportTable& table, const PagePlan& plan, int page,
               double pointScale);

// The page as an image at zoom (1.0 = 72 pixels to the inch), white behind the text.
QImage PageImage(const ReportTable& table, const PagePlan& plan, int page, double zoom);

// Paints every page on printer, which is set to Letter in the report's orientation; copies on
// the printer's own count. Empty on success, else why not.
[[nodiscard]] QString PrintReport(const ReportTable& table, QPrinter* printer);

// Writes the report as a PDF at path. Empty on success, else why not.
[[nodiscard]] QString WritePdf(const ReportTable& table, const QString& path);

// Writes the headings and every line as CSV (UTF-8, CRLF, fields quoted where needed; amounts
// without thousands separators; a group heading is a line of its own; a text that begins like a
// spreadsheet formula, "=", "+", "@" or "-" not before a number, gets a leading apostrophe).
// Empty on success.
[[nodiscard]] QString WriteCsv(const ReportTable& table, const QString& path);

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_REPORT_RENDER_H
