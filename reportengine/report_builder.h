// report_builder.h: runs a layout over the records of its data files: selection, sort, groups,
// totals and the running balance, giving the lines of the report as texts.
#ifndef ORVANA_REPORTENGINE_REPORT_BUILDER_H
#define ORVANA_REPORTENGINE_REPORT_BUILDER_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data_reader.h"
#include "layout.h"

namespace vor::rpe {

// The formula values of a run by name ("STARTDATE" -> day number).
using Formulas = QMap<QString, Value>;

struct FormulaResult {
  std::optional<Value> value;
  QString error;
};

// Reads a formula text as the Run Reports window makes it: STARTDATE and ENDDATE "Date(y,m,d)"
// (a day number), CATNAME and VENNAME a name in double quotes (the text between them), BANKNO a
// whole number. An unknown name or a text of another form gives an error naming it.
[[nodiscard]] FormulaResult ParseFormula(const QString& name, const QString& text);

struct ReportColumn {
  QString heading;
  int width = 12;
  Alignment alignment = Alignment::kLeft;
};

struct ReportLine {
  enum class Kind { kGroupHeading, kDetail, kSubtotal, kGrandTotal };
  Kind kind = Kind::kDetail;
  QStringList cells;       // one per column as shown; a group heading has its text in cells[0]
  QStringList plainCells;  // the same for a CSV file: amounts without thousands separators
};

struct ReportTable {
  QString title;
  QString subtitle;
  bool landscape = false;
  double fontSize = 9;
  std::vector<ReportColumn> columns;
  std::vector<ReportLine> lines;
  int detailCount = 0;
};

struct BuildResult {
  std::optional<ReportTable> table;
  QString error;
};

// Builds the report. files holds the records of each of the layout's data files, in its order.
// Rows are the records (or the used splits) of the first file that pass every "where" test,
// sorted by the group field and then the sort keys (ties keep key order). An error (a running
// balance without its key formula or without the record it starts from) gives no table.
[[nodiscard]] BuildResult BuildReport(const Layout& layout,
                                      const std::vector<std::vector<QByteArray>>& files,
                                      const Formulas& formulas);

// The records of the layout's first data file the report needs: the rows the "where" tests may
// select and the records a running balance is taken back over, with the lowest values of the
// whole-number fields every one of them has (a date from STARTDATE on). Building the report from
// just these records gives the report built from all of them.
[[nodiscard]] ReadFilter RowFileFilter(const Layout& layout, const Formulas& formulas);

// An amount as the program shows it: two decimals, thousands separated by commas, "-" before a
// negative one; thousandsSeparators off gives the plain form for CSV files.
QString FormatAmount(double amount, bool thousandsSeparators = true);

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_REPORT_BUILDER_H
