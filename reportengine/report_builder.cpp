// Runs a layout over the records of its data files and gives the report's lines as texts.
#include "report_builder.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace vor::rpe {
namespace {

// A row of the report: a record of the first data file, or one used split of it.
struct Row {
  // Points into the file vectors or the filter's local record and owns nothing, so a Row must not
  // outlive the record behind it.
  const QByteArray* record = nullptr;
  int split = -1;  // the split slot, or -1 for a row that is the whole record
};

// Rounds to whole cents, halves away from zero. Comparing and adding happen in these integers, so
// binary fractions cannot build up over a long report, and -0.004 counts as 0.
int64_t Cents(double amount) { return std::llround(amount * 100.0); }

// Goes by name because the offset of a split field counts from its slot, so the same offset can
// also belong to an ordinary field of the record.
bool IsSplitField(const FieldInfo& field) {
  return std::strcmp(field.name, "splitCategory") == 0 ||
         std::strcmp(field.name, "splitAmount") == 0;
}

// Decodes fields straight from a record's raw bytes. It keeps only the place of the splits in the
// record, so one Reader serves one kind of data file and another file needs its own.
class Reader {
 public:
  explicit Reader(DataFile file) : splitsOffset_(SplitsOffset(file)) {}

  // The record must be long enough for the field, as nothing here checks its length. A split field
  // of slot 2 lies 2 * 39 = 78 bytes past the first slot. A whole-record row has split -1, which
  // the max turns into slot 0.
  Value Of(const QByteArray& record, int split, const FieldInfo& field) const {
    size_t at = field.offset;
    if (IsSplitField(field))
      at += splitsOffset_ + static_cast<size_t>(std::max(split, 0)) * kSplitSize;
    const char* bytes = record.constData() + at;
    Value value;
    switch (field.type) {
      case FieldType::kText:
        value.isText = true;
        // Stops at the terminator or at the end of the field, so a text that fills its field
        // without a terminator does not run into the next one.
        value.text = QString::fromLatin1(bytes, static_cast<qsizetype>(strnlen(bytes, field.size)));
        break;
      case FieldType::kAmount: {
        double amount = 0;
        // Copied rather than read through a double pointer, because a field in a packed record
        // need not be aligned.
        std::memcpy(&amount, bytes, sizeof amount);
        value.number = amount;
        break;
      }
      case FieldType::kInteger:
      case FieldType::kDate:
        // The stored width decides the integer type: two bytes are a signed 16-bit number, and any
        // other size is read as four bytes.
        if (field.size == 2) {
          int16_t number = 0;
          std::memcpy(&number, bytes, sizeof number);
          value.number = number;
        } else {
          int32_t number = 0;
          std::memcpy(&number, bytes, sizeof number);
          value.number = number;
        }
        break;
    }
    return value;
  }

  Value Of(const Row& row, const FieldInfo& field) const {
    return Of(*row.record, row.split, field);
  }

  // The used splits of a record: the slots whose amount is not 0 to the cent.
  std::vector<int> UsedSplits(const QByteArray& record) const {
    std::vector<int> used;
    // The amount is the last 8 bytes of a 39-byte slot, from byte 31 on. Every slot is looked at,
    // since an unused one may come before a used one: amounts 20.00, 0, 5.00, 0 give slots 0 and
    // 2.
    for (int slot = 0; slot < kSplitSlots; ++slot) {
      double amount = 0;
      std::memcpy(&amount,
                  record.constData() + splitsOffset_ + static_cast<size_t>(slot) * kSplitSize + 31,
                  sizeof amount);
      if (Cents(amount) != 0) used.push_back(slot);
    }
    return used;
  }

 private:
  size_t splitsOffset_;
};

// Orders two values as less than, equal to or greater than 0. One text is enough to compare both
// as texts, with case counting. Numbers compare to the cent, so 10.001 equals 10.004, while whole
// numbers and day numbers compare exactly. LowestOf() relies on this rounding for its bounds.
int Compare(const Value& a, const Value& b) {
  if (a.isText || b.isText) return QString::compare(a.text, b.text, Qt::CaseSensitive);
  const int64_t left = Cents(a.number);
  const int64_t right = Cents(b.number);
  return left < right ? -1 : left > right ? 1 : 0;
}

// False when the number is no valid day number; the year and month must not be used then.
bool DateParts(double dayNumber, int* year, int* month) {
  int day = 0;
  return DateOfDayNumber(static_cast<int32_t>(dayNumber), year, month, &day);
}

// nullopt: the test is left out (its formula was not given).
std::optional<bool> Passes(const Condition& condition, const Value& value,
                           const Formulas& formulas) {
  // The values are looked at where they are: the test runs for every record of a file.
  const Value* against = condition.constants.data();
  size_t count = condition.constants.size();
  // A named formula takes the place of the constants and counts as a single value, so "in" against
  // a formula is the same as "equal".
  if (!condition.formula.isEmpty()) {
    const auto given = formulas.constFind(condition.formula);
    if (given == formulas.cend()) return std::nullopt;
    against = &given.value();
    count = 1;
  }
  using Op = Condition::Op;
  // Without a formula the condition must have at least one constant, since this refers to it
  // whatever the operator is.
  const Value& first = *against;
  switch (condition.op) {
    case Op::kEqual:
      return Compare(value, first) == 0;
    case Op::kNotEqual:
      return Compare(value, first) != 0;
    case Op::kLess:
      return Compare(value, first) < 0;
    case Op::kLessOrEqual:
      return Compare(value, first) <= 0;
    case Op::kGreater:
      return Compare(value, first) > 0;
    case Op::kGreaterOrEqual:
      return Compare(value, first) >= 0;
    case Op::kIn:
      return std::any_of(against, against + count,
                         [&](const Value& one) { return Compare(value, one) == 0; });
    case Op::kSameYear:
    case Op::kSameMonth: {
      // A value that is no date fails both tests. The same month also needs the same year: March
      // 2023 does not match March 2024.
      int year = 0, month = 0, otherYear = 0, otherMonth = 0;
      if (!DateParts(value.number, &year, &month) ||
          !DateParts(first.number, &otherYear, &otherMonth))
        return false;
      return year == otherYear && (condition.op == Op::kSameYear || month == otherMonth);
    }
  }
  return false;
}

// All conditions must hold, and an empty list passes every row.
bool PassesAll(const std::vector<Condition>& conditions, const Reader& reader, const Row& row,
               const Formulas& formulas) {
  for (const Condition& condition : conditions) {
    // The comparison is with false on purpose: a left-out test gives nullopt, which is not equal
    // to false, so it does not reject the row. Testing the optional for a value, or for true,
    // would change that.
    if (Passes(condition, reader.Of(row, condition.field), formulas) == false) return false;
  }
  return true;
}

// The text under which labels are looked up, and the plain form of a number: rounded to a whole
// one, without separators, so 3.0 gives "3".
QString KeyText(const Value& value) {
  return value.isText ? value.text
                      : QString::number(static_cast<qint64>(std::llround(value.number)));
}

// A number that is no valid day number gives an empty text, so an undated record shows a blank
// instead of a wrong date.
QString DateText(double dayNumber, const QString& format) {
  int year = 0, month = 0, day = 0;
  if (!DateOfDayNumber(static_cast<int32_t>(dayNumber), &year, &month, &day)) return {};
  return QDate(year, month, day).toString(format);
}

// The plain form wins over the column's style, so -1234.5 in the parentheses style shows as
// "(1,234.50)" but goes to a CSV file as "-1234.50". The sign is tested in cents, so -0.004 gives
// "0.00" without parentheses.
QString AmountText(double amount, AmountStyle style, bool plain) {
  if (plain || style == AmountStyle::kPlain) return FormatAmount(amount, false);
  if (style == AmountStyle::kParentheses && Cents(amount) < 0)
    return QLatin1Char('(') + FormatAmount(-amount) + QLatin1Char(')');
  return FormatAmount(amount);
}

// A text passes through unchanged whatever the format. Columns joined from several fields depend
// on this, as their parts are already formatted.
QString Shown(const Value& value, CellFormat format, const QString& dateFormat, AmountStyle style,
              bool plain) {
  switch (format) {
    case CellFormat::kAmount:
      return value.isText ? value.text : AmountText(value.number, style, plain);
    case CellFormat::kDate:
      return value.isText ? value.text : DateText(value.number, dateFormat);
    case CellFormat::kNumber:
    case CellFormat::kText:
      break;
  }
  return KeyText(value);
}

// Fills {NAME} and {NAME:format} with the formula values (dates by the given Qt date format or
// the layout's) and {value} with the group's value.
QString Fill(const QString& pattern, const Formulas& formulas, const QString& dateFormat,
             const QString& groupValue = {}) {
  // The first capture is the name and the second the optional format, which runs up to the closing
  // brace and may itself contain colons. The pattern is compiled once and shared by later calls.
  static const QRegularExpression kPlace(QStringLiteral("\\{(\\w+)(?::([^}]*))?\\}"));
  QString out;
  qsizetype last = 0;
  auto matches = kPlace.globalMatch(pattern);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    // Copies the literal text between the previous placeholder and this one. A placeholder whose
    // name is neither "value" nor a given formula adds nothing, so it disappears from the result.
    out += pattern.mid(last, match.capturedStart() - last);
    last = match.capturedEnd();
    const QString name = match.captured(1);
    if (name == QLatin1String("value")) {
      out += groupValue;
    } else if (formulas.contains(name)) {
      const Value value = formulas.value(name);
      // A Value does not record that it is a date, so the name's ending decides. {STARTDATE:yyyy}
      // gives the year alone, while a number under a name without that ending is printed as a
      // whole number.
      const bool isDate = name.endsWith(QLatin1String("DATE"));
      const QString format = match.captured(2).isEmpty() ? dateFormat : match.captured(2);
      out += isDate && !value.isText ? DateText(value.number, format) : KeyText(value);
    }
  }
  return out + pattern.mid(last);
}

// Works for one run and refers to the layout, records and formulas without copying them, so all
// three must outlive it. Build() drives the steps: rows are selected, sorted, given their running
// balances and then turned into lines, with the totals gathered on the way.
class Builder {
 public:
  Builder(const Layout& layout, const std::vector<std::vector<QByteArray>>& files,
          const Formulas& formulas)
      : layout_(layout), files_(files), formulas_(formulas), reader_(layout.rowFile) {}

  BuildResult Build() {
    ReportTable table;
    table.title = Fill(layout_.title, formulas_, layout_.dateFormat);
    table.subtitle = Fill(layout_.subtitle, formulas_, layout_.dateFormat);
    table.landscape = layout_.landscape;
    table.fontSize = layout_.fontSize;
    for (const Column& column : layout_.columns)
      table.columns.push_back({column.heading, column.width, column.alignment});

    // The order matters: the balances are carried forward in the order the rows are shown, so the
    // rows must be sorted first and not moved afterwards. balances[n] belongs to rows[n].
    std::vector<Row> rows = SelectedRows();
    SortRows(&rows);
    std::vector<double> balances;
    for (const Column& column : layout_.columns) {
      if (!column.running) continue;
      // A balance that cannot be started ends the build without a table, even when no row was
      // selected.
      if (!RunningBalances(*column.running, rows, &balances)) return {std::nullopt, error_};
    }

    const size_t count = layout_.columns.size();
    // One slot per column: cents for amount columns and whole units for the others. AddTotals()
    // makes the same distinction when it turns them into text.
    std::vector<int64_t> groupTotals(count, 0), grandTotals(count, 0);
    QString currentGroup;
    bool inGroup = false;
    for (size_t n = 0; n < rows.size(); ++n) {
      const Row& row = rows[n];
      if (layout_.group) {
        const QString group = GroupText(row);
        // Groups break on the shown text, not the stored value, so neighbouring keys with the same
        // label share one heading. inGroup is needed because the first group's text may be empty,
        // just like the initial currentGroup.
        if (!inGroup || group != currentGroup) {
          // The finished group's subtotal must go out before its totals are cleared and
          // currentGroup changes, as the line uses both.
          if (inGroup) AddTotals(&table, ReportLine::Kind::kSubtotal, groupTotals, currentGroup);
          std::fill(groupTotals.begin(), groupTotals.end(), 0);
          currentGroup = group;
          inGroup = true;
          ReportLine heading;
          heading.kind = ReportLine::Kind::kGroupHeading;
          heading.cells = {Fill(layout_.group->heading, formulas_, layout_.dateFormat, group)};
          heading.plainCells = heading.cells;
          table.lines.push_back(std::move(heading));
        }
      }
      // A row that fails these tests is still shown; it is only kept out of the subtotals and the
      // grand total.
      const bool counted = PassesAll(layout_.totalsWhere, reader_, row, formulas_);
      ReportLine line;
      for (size_t c = 0; c < count; ++c) {
        const Column& column = layout_.columns[c];
        // Running columns are handled before CellValue(), so their "when" tests do not blank them
        // and they add nothing to the totals.
        if (column.running) {
          line.cells << AmountText(balances[n], column.amountStyle, false);
          line.plainCells << AmountText(balances[n], column.amountStyle, true);
          continue;
        }
        std::optional<Value> value = CellValue(column, row);
        // An empty cell is still added, to keep the later cells under their own columns.
        if (!value) {
          line.cells << QString();
          line.plainCells << QString();
          continue;
        }
        if (column.total && counted) {
          // Each value is rounded before it is added, so a total matches the figures above it: two
          // amounts of 0.333 show as 0.33 and total 0.66, not 0.67.
          const int64_t amount = column.format == CellFormat::kAmount ? Cents(value->number)
                                                                      : std::llround(value->number);
          groupTotals[c] += amount;
          grandTotals[c] += amount;
        }
        line.cells << CellText(column, *value, false);
        line.plainCells << CellText(column, *value, true);
      }
      table.lines.push_back(std::move(line));
      ++table.detailCount;
    }
    // The last group has no following row to close it. Without rows there was no group and so no
    // subtotal, but the grand total is still written when the layout has a text for it.
    if (inGroup) AddTotals(&table, ReportLine::Kind::kSubtotal, groupTotals, currentGroup);
    if (!layout_.grandTotal.isEmpty())
      AddTotals(&table, ReportLine::Kind::kGrandTotal, grandTotals, {});
    return {std::move(table), {}};
  }

 private:
  // In a split layout each used split is tested on its own, so a record gives from none to four
  // rows, and one without a used split gives none. The rows point into the first file, which must
  // stay unchanged while they are used.
  std::vector<Row> SelectedRows() const {
    std::vector<Row> rows;
    for (const QByteArray& record : files_.front()) {
      if (layout_.splitRows) {
        for (const int slot : reader_.UsedSplits(record)) {
          const Row row{&record, slot};
          if (PassesAll(layout_.where, reader_, row, formulas_)) rows.push_back(row);
        }
      } else {
        const Row row{&record, -1};
        if (PassesAll(layout_.where, reader_, row, formulas_)) rows.push_back(row);
      }
    }
    return rows;
  }

  void SortRows(std::vector<Row>* rows) const {
    std::vector<SortKey> keys;
    // The group field comes first, ascending, so that rows with equal values are adjacent;
    // otherwise Build() would open the same group several times.
    if (layout_.group) keys.push_back({layout_.group->field, false});
    keys.insert(keys.end(), layout_.sort.begin(), layout_.sort.end());
    if (keys.empty()) return;
    // The stable sort keeps rows that tie on every key in file order. With neither a group nor
    // sort keys, the rows are left as they were read.
    std::stable_sort(rows->begin(), rows->end(), [&](const Row& a, const Row& b) {
      for (const SortKey& key : keys) {
        const int order = Compare(reader_.Of(a, key.field), reader_.Of(b, key.field));
        if (order != 0) return key.descending ? order > 0 : order < 0;
      }
      // Equal rows must give false both ways round, as the sort requires a strict ordering.
      return false;
    });
  }

  // The balance after each row: the opening record's balance taken back over every record of
  // the key dated on or after the start, then carried forward over the rows.
  bool RunningBalances(const RunningBalance& running, const std::vector<Row>& rows,
                       std::vector<double>* balances) {
    // The key formula picks the record the balance starts from, so unlike a formula in a test it
    // cannot be left out.
    if (!formulas_.contains(running.keyFormula)) {
      error_ = QStringLiteral("The report needs the formula %1").arg(running.keyFormula);
      return false;
    }
    const Value key = formulas_.value(running.keyFormula);
    const DataFile openingFile = layout_.fileKinds[static_cast<size_t>(running.openingFile)];
    // The opening file may be of another kind than the rows' file, so its records get a Reader of
    // their own.
    const Reader openingReader(openingFile);
    std::optional<double> opening;
    for (const QByteArray& record : files_[static_cast<size_t>(running.openingFile)]) {
      // The search does not stop at a match, so the last record with the key supplies the opening
      // balance.
      if (Compare(openingReader.Of(record, -1, running.openingKey), key) == 0)
        opening = openingReader.Of(record, -1, running.openingField).number;
    }
    if (!opening) {
      error_ = QStringLiteral("No record of %1 has %2 %3")
                   .arg(layout_.files[running.openingFile], QLatin1String(running.openingKey.name),
                        KeyText(key));
      return false;
    }
    // An amount adds to the balance when every addWhen test passes and is taken from it otherwise.
    // The same sign rule serves the way back and the way forward, which is what makes the two
    // cancel out.
    const auto signedAmount = [&](const Row& row) {
      const double amount = reader_.Of(row, running.amount).number;
      return PassesAll(running.addWhen, reader_, row, formulas_) ? amount : -amount;
    };
    int64_t balance = Cents(*opening);
    const bool fromStart = formulas_.contains(running.startFormula);
    const Value start = formulas_.value(running.startFormula);
    // Goes over the whole file and not just the selected rows, because the opening balance also
    // contains records the "where" tests left out. With 500.00 and later amounts of +100.00 and
    // -30.00, the balance goes back to 430.00, and the rows then show 530.00 and 500.00.
    for (const QByteArray& record : files_.front()) {
      const Row row{&record, -1};
      if (Compare(reader_.Of(row, running.rowKey), key) != 0) continue;
      // Without a start formula every record of the key is taken back, whatever its date.
      if (fromStart && Compare(reader_.Of(row, running.rowDate), start) < 0) continue;
      balance -= Cents(signedAmount(row));
    }
    balances->clear();
    for (const Row& row : rows) {
      balance += Cents(signedAmount(row));
      balances->push_back(static_cast<double>(balance) / 100.0);
    }
    return true;
  }

  // A label wins over the formatted value. It is looked up by KeyText(), so for a date field the
  // key is the day number and not the shown date.
  QString GroupText(const Row& row) const {
    const Group& group = *layout_.group;
    const Value value = reader_.Of(row, group.field);
    const QString key = KeyText(value);
    if (group.labels.contains(key)) return group.labels.value(key);
    if (group.field.type == FieldType::kDate) return DateText(value.number, layout_.dateFormat);
    if (group.field.type == FieldType::kAmount) return FormatAmount(value.number);
    return key;
  }

  // nullopt means an empty cell, which differs from a value of 0: that one is shown and counted. A
  // column that is not running must have at least one field.
  std::optional<Value> CellValue(const Column& column, const Row& row) const {
    if (!PassesAll(column.when, reader_, row, formulas_)) return std::nullopt;
    if (column.fields.size() > 1) {
      QStringList parts;
      for (const FieldInfo& field : column.fields) {
        const CellFormat format = field.type == FieldType::kDate     ? CellFormat::kDate
                                  : field.type == FieldType::kAmount ? CellFormat::kAmount
                                                                     : CellFormat::kText;
        const QString part =
            Shown(reader_.Of(row, field), format, column.dateFormat, column.amountStyle, false);
        // Empty parts are dropped before joining, so no stray separator appears: "A", "" and "B"
        // with the separator ", " give "A, B".
        if (!part.isEmpty()) parts << part;
      }
      Value joined;
      joined.isText = true;
      joined.text = parts.join(column.separator);
      return joined;
    }
    Value value = reader_.Of(row, column.fields.front());
    if (column.subtract) value.number -= reader_.Of(row, *column.subtract).number;
    return value;
  }

  // Labels replace the value in both the shown and the plain form; a value without a label falls
  // back to the column's format.
  QString CellText(const Column& column, const Value& value, bool plain) const {
    if (!column.labels.isEmpty()) {
      const QString key = KeyText(value);
      if (column.labels.contains(key)) return column.labels.value(key);
    }
    return Shown(value, column.format, column.dateFormat, column.amountStyle, plain);
  }

  void AddTotals(ReportTable* table, ReportLine::Kind kind, const std::vector<int64_t>& totals,
                 const QString& groupValue) const {
    ReportLine line;
    line.kind = kind;
    // The group is used only for a subtotal, since a layout without groups may still have a grand
    // total. The grand total's text is taken as it stands, without filling placeholders.
    const QString label =
        kind == ReportLine::Kind::kGrandTotal
            ? layout_.grandTotal
            : Fill(layout_.group->subtotal, formulas_, layout_.dateFormat, groupValue);
    if (kind == ReportLine::Kind::kSubtotal && layout_.group->subtotal.isEmpty()) return;
    for (size_t c = 0; c < layout_.columns.size(); ++c) {
      const Column& column = layout_.columns[c];
      QString shown, plain;
      // A total takes precedence over the label, so the label appears only when the first column
      // is not itself totalled.
      if (column.total) {
        if (column.format == CellFormat::kAmount) {
          shown = AmountText(static_cast<double>(totals[c]) / 100.0, column.amountStyle, false);
          plain = AmountText(static_cast<double>(totals[c]) / 100.0, column.amountStyle, true);
        } else {
          shown = plain = QString::number(totals[c]);
        }
      } else if (c == 0) {
        shown = plain = label;
      }
      line.cells << shown;
      line.plainCells << plain;
    }
    table->lines.push_back(std::move(line));
  }

  const Layout& layout_;
  const std::vector<std::vector<QByteArray>>& files_;
  const Formulas& formulas_;
  Reader reader_;
  QString error_;
};

// The lowest value conditions give the field: the highest of the bounds of its tests "=", ">"
// and ">=" against a number (a formula value the run was given or a constant). nullopt when no
// test bounds it.
std::optional<int64_t> LowestOf(const std::vector<Condition>& conditions, const FieldInfo& field,
                                const Formulas& formulas) {
  std::optional<int64_t> lowest;
  for (const Condition& condition : conditions) {
    // Fields are matched by position and size. The split check is needed too, because a split
    // offset counts from its slot and could equal that of a record field.
    if (condition.field.offset != field.offset || condition.field.size != field.size ||
        IsSplitField(condition.field) != IsSplitField(field))
      continue;
    using Op = Condition::Op;
    // The other operators are passed over. That can only leave the bound lower or absent, never
    // too high, so no wanted record is lost.
    if (condition.op != Op::kEqual && condition.op != Op::kGreater &&
        condition.op != Op::kGreaterOrEqual)
      continue;
    Value against;
    if (!condition.formula.isEmpty()) {
      // Passes() leaves out a test whose formula was not given, so such a test must not limit what
      // is read.
      if (!formulas.contains(condition.formula)) continue;
      against = formulas.value(condition.formula);
    } else if (condition.constants.size() == 1) {
      against = condition.constants.front();
    } else {
      continue;
    }
    if (against.isText) continue;
    // Compare() rounds to the cent: a field value passes from just below the number on.
    const auto bound = static_cast<int64_t>(std::floor(against.number - 0.005));
    // A row must pass all the tests, so the highest bound still holds for each of them. For ">=
    // 100" the bound is floor(99.995) = 99, slightly loose for whole numbers.
    if (!lowest || bound > *lowest) lowest = bound;
  }
  return lowest;
}

}  // namespace

ReadFilter RowFileFilter(const Layout& layout, const Formulas& formulas) {
  // The running balances the report can build (a key formula given): each needs the records of
  // its key, from its start date on when the run gives one.
  std::vector<RunningBalance> runnings;
  for (const Column& column : layout.columns) {
    // A running balance without its key formula makes the build fail in any case, so it asks for
    // no records here.
    if (column.running && formulas.contains(column.running->keyFormula))
      runnings.push_back(*column.running);
  }
  const size_t length = RecordLength(layout.rowFile);
  ReadFilter filter;
  // The lambda holds its own copies, so the filter stays usable after the layout and formulas
  // passed in are gone.
  filter.keeps = [layout, formulas, runnings, length](const char* bytes) {
    // Wraps the caller's bytes without copying them. They must span a full record and are used
    // only during this call.
    const QByteArray record = QByteArray::fromRawData(bytes, static_cast<qsizetype>(length));
    const Reader reader(layout.rowFile);
    if (layout.splitRows) {
      // One passing split keeps the whole record; the single splits are selected again when the
      // report is built.
      for (const int slot : reader.UsedSplits(record)) {
        if (PassesAll(layout.where, reader, Row{&record, slot}, formulas)) return true;
      }
    } else if (PassesAll(layout.where, reader, Row{&record, -1}, formulas)) {
      return true;
    }
    const Row whole{&record, -1};
    for (const RunningBalance& running : runnings) {
      // These two tests must stay in step with the loop in RunningBalances() that takes amounts
      // back. A record dropped here but expected there would shift every balance of the report.
      if (Compare(reader.Of(whole, running.rowKey), formulas.value(running.keyFormula)) != 0)
        continue;
      if (formulas.contains(running.startFormula) &&
          Compare(reader.Of(whole, running.rowDate), formulas.value(running.startFormula)) < 0)
        continue;
      return true;
    }
    return false;
  };
  // A bound on a whole-number field of the record (not of a split) holds for every kept record
  // when both the rows and each running balance are bounded on it.
  const std::vector<FieldInfo> candidates = RecordFields(layout.rowFile);
  for (const FieldInfo& field : candidates) {
    if (field.type != FieldType::kDate && field.type != FieldType::kInteger) continue;
    std::optional<int64_t> lowest = LowestOf(layout.where, field, formulas);
    for (const RunningBalance& running : runnings) {
      // Without a bound from the "where" tests a wanted row may hold any value in this field, so
      // no bound can be given.
      if (!lowest) break;
      // A running balance limits only its own date field, and only with a numeric start. On any
      // other field its records may hold any value, so the bound from the rows has to be dropped.
      const bool bounded =
          running.rowDate.offset == field.offset && running.rowDate.size == field.size &&
          formulas.contains(running.startFormula) && !formulas.value(running.startFormula).isText;
      if (!bounded) {
        lowest.reset();
        break;
      }
      const auto start =
          static_cast<int64_t>(std::floor(formulas.value(running.startFormula).number - 0.005));
      // The lower bound wins, as records wanted for either purpose must get through. With rows
      // from day 738000 and a balance from day 737900, the bounds 737999 and 737899 give 737899.
      lowest = std::min(*lowest, start);
    }
    if (lowest) filter.bounds.push_back({field.offset, field.size, *lowest});
  }
  return filter;
}

BuildResult BuildReport(const Layout& layout, const std::vector<std::vector<QByteArray>>& files,
                        const Formulas& formulas) {
  // The builder takes the first file and the opening file by index without checking, so the counts
  // must agree before it starts.
  if (files.size() != static_cast<size_t>(layout.files.size()))
    return {std::nullopt, QStringLiteral("The report was given the wrong number of data files")};
  return Builder(layout, files, formulas).Build();
}

QString FormatAmount(double amount, bool thousandsSeparators) {
  // The sign and digits both come from the rounded cents, so -0.004 gives "0.00" and not "-0.00".
  const int64_t cents = Cents(amount);
  const bool negative = cents < 0;
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
  QString whole = QString::number(magnitude / 100);
  if (thousandsSeparators) {
    // Commas go in from the right, so the positions still to come do not shift: "1234567" becomes
    // "1234,567" and then "1,234,567". A whole part of three digits or fewer gets none.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
  }
  return QStringLiteral("%1%2.%3")
      .arg(negative ? QStringLiteral("-") : QString(), whole)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Names are matched exactly in capitals, so the caller must convert them first. The name alone
// decides which form the text must have and whether the value is a text or a number.
FormulaResult ParseFormula(const QString& name, const QString& text) {
  const QString trimmed = text.trimmed();
  const auto refuse = [&] {
    return FormulaResult{
        std::nullopt,
        QStringLiteral("The value \"%1\" of formula %2 cannot be read").arg(text, name)};
  };
  Value value;
  if (name == QLatin1String("STARTDATE") || name == QLatin1String("ENDDATE")) {
    static const QRegularExpression kDate(
        QStringLiteral("^Date\\(\\s*(\\d{1,4})\\s*,\\s*(\\d{1,2})\\s*,\\s*(\\d{1,2})\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kDate.match(trimmed);
    if (!match.hasMatch()) return refuse();
    const int32_t day = DayNumberOf(match.captured(1).toInt(), match.captured(2).toInt(),
                                    match.captured(3).toInt());
    // The pattern checks only the number of digits; the calendar check is here. "Date(2024,2,30)"
    // matches the pattern but gives day 0 and is refused.
    if (day == 0) return refuse();
    value.number = day;
  } else if (name == QLatin1String("CATNAME") || name == QLatin1String("VENNAME")) {
    // The length check matters for a single quote mark, which both starts and ends with a quote.
    // Two quote marks are accepted and give an empty name.
    if (trimmed.size() < 2 || !trimmed.startsWith('"') || !trimmed.endsWith('"')) return refuse();
    value.isText = true;
    value.text = trimmed.mid(1, trimmed.size() - 2);
  } else if (name == QLatin1String("BANKNO")) {
    bool ok = false;
    value.number = trimmed.toInt(&ok);
    // Texts such as "12.5", and numbers too large for an int, fail here instead of being cut
    // short.
    if (!ok) return refuse();
  } else {
    return {std::nullopt, QStringLiteral("There is no formula named %1").arg(name)};
  }
  return {value, {}};
}

}  // namespace vor::rpe
