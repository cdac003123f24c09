// layout.h: a report layout as read from its JSON file, checked against the record fields.
#ifndef ORVANA_REPORTENGINE_LAYOUT_H
#define ORVANA_REPORTENGINE_LAYOUT_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "record_fields.h"

namespace vor::rpe {

// A value a record field or a formula gives: a text, or a number (integers, amounts and day
// numbers alike).
struct Value {
  bool isText = false;
  QString text;
  double number = 0;
};

// A test on one field of a row: against a constant (or a list of constants for kIn) or against a
// formula value. A test on a formula the run was not given is left out.
struct Condition {
  enum class Op {
    kEqual,
    kNotEqual,
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
    kIn,
    kSameYear,
    kSameMonth
  };
  FieldInfo field;
  Op op = Op::kEqual;
  std::vector<Value> constants;  // one, or the list of kIn; empty when formula is set
  QString formula;               // "STARTDATE" ...; empty when constants are set
};

enum class CellFormat { kText, kNumber, kAmount, kDate };
// How an amount is shown: "-1,234.56" (grouped), "-1234.56" (plain), "(1,234.56)" (parentheses).
// A CSV file always gets the plain form.
enum class AmountStyle { kGrouped, kPlain, kParentheses };
enum class Alignment { kLeft, kRight, kCenter };

// Where a running balance starts: the balance field of the record of another data file whose
// key field equals a formula value, taken back over the rows of the main file dated on or after
// the start formula (rows of the main file whose key field equals the same value).
struct RunningBalance {
  int openingFile = 0;  // index into Layout::files
  FieldInfo openingField;
  FieldInfo openingKey;
  FieldInfo rowKey;
  QString keyFormula;
  FieldInfo rowDate;
  QString startFormula;
  FieldInfo amount;
  std::vector<Condition> addWhen;  // rows that add to the balance; every other row takes away
};

struct Column {
  QString heading;
  int width = 12;  // in average characters
  Alignment alignment = Alignment::kLeft;
  CellFormat format = CellFormat::kText;
  QString dateFormat;  // Qt date format of the column's dates; the layout's unless given
  AmountStyle amountStyle = AmountStyle::kGrouped;  // the layout's unless given
  std::vector<FieldInfo> fields;                    // one, or several joined with separator
  QString separator = QStringLiteral(" ");
  std::optional<FieldInfo> subtract;      // the cell is fields[0] - subtract
  QMap<QString, QString> labels;          // shown text per value text ("1" -> "Income")
  std::vector<Condition> when;            // the cell is empty (and adds 0) for other rows
  bool total = false;                     // summed into subtotals and the grand total
  std::optional<RunningBalance> running;  // the cell is the running balance after the row
};

struct Group {
  FieldInfo field;
  QMap<QString, QString> labels;
  QString heading = QStringLiteral("{value}");
  QString subtotal;  // empty: no subtotal line
};

struct SortKey {
  FieldInfo field;
  bool descending = false;
};

struct Layout {
  QString title;
  QString subtitle;  // may hold {STARTDATE}, {ENDDATE:yyyy}, {BANKNO} ...
  bool landscape = false;
  QStringList files;  // the data file names, the first the one whose records are the rows
  DataFile rowFile = DataFile::kCategory;
  std::vector<DataFile> fileKinds;
  bool splitRows = false;  // one row per used category split (invoice and history files)
  std::vector<Condition> where;
  std::vector<SortKey> sort;
  std::optional<Group> group;
  std::vector<Column> columns;
  std::vector<Condition> totalsWhere;  // rows counted in the totals; all when empty
  QString grandTotal;                  // the label of the grand total line; empty: none
  QString dateFormat = QStringLiteral("MM/dd/yyyy");
  AmountStyle amountStyle = AmountStyle::kGrouped;
  double fontSize = 9;
};

struct LayoutResult {
  std::optional<Layout> layout;
  QString error;  // why the text is no layout, when layout is empty
};

// Reads a layout from its JSON text. Every name is checked: an unknown key's value, data file,
// field, operator, format or formula gives an error naming it, and no layout; a text that is not
// JSON gives the line and column (from 1) where the JSON parser stopped.
[[nodiscard]] LayoutResult ParseLayout(const QByteArray& json);

// The formula names a layout may use.
inline const QStringList kFormulaNames = {"STARTDATE", "ENDDATE", "CATNAME", "VENNAME", "BANKNO"};

}  // namespace vor::rpe

#endif  // ORVANA_REPORTENGINE_LAYOUT_H
