// Reads a report layout from its JSON text and checks every name in it against the record fields.
#include "layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>

namespace vor::rpe {
namespace {

// The largest "width" ReadColumn accepts, itself included. An absent "width" is not tested and
// leaves the column's own default in place.
constexpr int kMaxColumnWidth = 200;

struct OpName {
  const char* name;
  Condition::Op op;
};
// Conditions compares these names with "op" exactly, case included: "sameYear" is known,
// "sameyear" is refused as an unknown operator.
constexpr OpName kOps[] = {
    {"=", Condition::Op::kEqual},
    {"!=", Condition::Op::kNotEqual},
    {"<", Condition::Op::kLess},
    {"<=", Condition::Op::kLessOrEqual},
    {">", Condition::Op::kGreater},
    {">=", Condition::Op::kGreaterOrEqual},
    {"in", Condition::Op::kIn},
    {"sameYear", Condition::Op::kSameYear},
    {"sameMonth", Condition::Op::kSameMonth},
};

// A place in a text, both counted from 1: the column in bytes.
struct TextPlace {
  int line = 1;
  int column = 1;
};

// Where the byte at offset sits (the parser's offset may point just past the text's end).
TextPlace PlaceOf(const QByteArray& text, qsizetype offset) {
  TextPlace place;
  // Keeps the loop inside the text whatever offset the parser reports; an offset past the end
  // gives the place just after the last byte.
  const qsizetype end = std::clamp<qsizetype>(offset, 0, text.size());
  for (qsizetype n = 0; n < end; ++n) {
    if (text[n] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      // Counts bytes, not characters: a letter that takes two bytes in UTF-8 moves the column on
      // by two.
      ++place.column;
    }
  }
  return place;
}

// Fills one Layout from the JSON tree. The reading methods return false as soon as something is
// wrong, after Fail has stored the text, and their callers pass the false up to Parse. An object
// serves one parse only: error_ is not cleared, and layout_ points at a local of Parse.
class Parser {
 public:
  // Gives either a complete layout with an empty error text or no layout with the reason. Syntax
  // errors carry a line and column; errors found later name the key, test or column instead, since
  // the JSON tree no longer holds text positions.
  LayoutResult Parse(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
      const TextPlace place = PlaceOf(json, parseError.offset);
      return {std::nullopt, QStringLiteral("The layout is not valid JSON: %1 at line %2, column %3")
                                .arg(parseError.errorString())
                                .arg(place.line)
                                .arg(place.column)};
    }
    if (!document.isObject())
      return {std::nullopt, QStringLiteral("The layout is not a JSON object")};
    Layout layout;
    // A failure can leave the layout half filled, so it is dropped here and only the text goes
    // out.
    if (!Read(document.object(), &layout)) return {std::nullopt, error_};
    return {std::move(layout), {}};
  }

 private:
  // Keeps the first text, which is the closest to the cause, and returns false in every case so
  // that a caller can write "return Fail(...)".
  bool Fail(const QString& text) {
    if (error_.isEmpty()) error_ = text;
    return false;
  }

  // Refuses the whole object for one key outside the list, so a misspelled optional key is
  // reported instead of silently leaving its default in force. A new key must be added to the list
  // of its object as well as read.
  bool Known(const QJsonObject& object, const QStringList& keys, const QString& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (!keys.contains(it.key()))
        return Fail(QStringLiteral("Unknown key \"%1\" in %2").arg(it.key(), where));
    }
    return true;
  }

  // Reads an optional text. An absent key succeeds and leaves *out alone, so whatever the caller
  // put there beforehand is the default. A JSON null is not absent and fails like any other value
  // that is no text.
  bool Text(const QJsonObject& object, const QString& key, QString* out) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined()) return true;
    if (!value.isString()) return Fail(QStringLiteral("\"%1\" must be a text").arg(key));
    *out = value.toString();
    return true;
  }

  // Looks a name up in the row file, the first of "files". Needs rowFile, splitRows and files set
  // in the layout already, so Read must handle those before anything that names a field. An absent
  // value fails too, which makes each field read through here a required one.
  bool Field(const QJsonValue& value, const QString& where, FieldInfo* out) {
    if (!value.isString()) return Fail(QStringLiteral("%1 must name a field").arg(where));
    const std::optional<FieldInfo> field =
        FindField(layout_->rowFile, value.toString(), layout_->splitRows);
    if (!field)
      return Fail(QStringLiteral("%1 names the unknown field \"%2\" of %3")
                      .arg(where, value.toString(), layout_->files.first()));
    *out = *field;
    return true;
  }

  // As Field, but for a file given by the caller and without the split rows' setting: the running
  // balance uses it for the file its opening amount comes from.
  bool FieldOf(DataFile file, const QJsonValue& value, const QString& where, FieldInfo* out) {
    if (!value.isString()) return Fail(QStringLiteral("%1 must name a field").arg(where));
    const std::optional<FieldInfo> field = FindField(file, value.toString(), false);
    if (!field)
      return Fail(QStringLiteral("%1 names an unknown field \"%2\"").arg(where, value.toString()));
    *out = *field;
    return true;
  }

  // Checks only that the name is one of kFormulaNames and hands it on as text; nothing is computed
  // here. An absent value fails.
  bool Formula(const QJsonValue& value, const QString& where, QString* out) {
    if (!value.isString() || !kFormulaNames.contains(value.toString()))
      return Fail(
          QStringLiteral("%1 names an unknown formula \"%2\"").arg(where, value.toString()));
    *out = value.toString();
    return true;
  }

  // Turns a JSON value into a typed constant: isText tells which of text and number was filled. A
  // null, a list or an object is refused.
  bool Constant(const QJsonValue& value, const QString& where, Value* out) {
    if (value.isString()) {
      out->isText = true;
      out->text = value.toString();
    } else if (value.isDouble() || value.isBool()) {
      // A truth value becomes a number, true as 1 and false as 0, so it can be compared with
      // number fields only.
      out->number = value.isBool() ? (value.toBool() ? 1 : 0) : value.toDouble();
    } else {
      return Fail(QStringLiteral("%1 must be a text or a number").arg(where));
    }
    return true;
  }

  // Appends the tests of "where", "totalsWhere", "when" or "addWhen" to *out. An absent value
  // means no tests. A condition is appended only once its field, operator and right side have
  // passed every check, and its right side is then either a formula with no constants or at least
  // one constant with no formula.
  bool Conditions(const QJsonValue& value, const QString& where, std::vector<Condition>* out) {
    if (value.isUndefined()) return true;
    // A single object may stand without its list: it is read as a list of one. Anything else that
    // is no list also becomes one entry and is refused just below as test 1.
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    for (qsizetype n = 0; n < list.size(); ++n) {
      const QString here = QStringLiteral("%1 test %2").arg(where).arg(n + 1);
      if (!list[n].isObject()) return Fail(here + QStringLiteral(" must be an object"));
      const QJsonObject object = list[n].toObject();
      if (!Known(object, {"field", "op", "value", "formula"}, here)) return false;
      Condition condition;
      if (!Field(object.value("field"), here, &condition.field)) return false;
      // An absent "op" means equality.
      const QString op = object.value("op").toString(QStringLiteral("="));
      bool found = false;
      for (const OpName& known : kOps) {
        if (op == QLatin1String(known.name)) {
          condition.op = known.op;
          found = true;
        }
      }
      if (!found) return Fail(QStringLiteral("%1 has the unknown operator \"%2\"").arg(here, op));
      const bool hasValue = object.contains("value");
      const bool hasFormula = object.contains("formula");
      // Equal flags mean that both keys are there or neither is; exactly one must be.
      if (hasValue == hasFormula)
        return Fail(here + QStringLiteral(" needs either \"value\" or \"formula\""));
      if (hasFormula) {
        if (condition.op == Condition::Op::kIn)
          return Fail(here + QStringLiteral(": \"in\" takes a list of values"));
        if (!Formula(object.value("formula"), here, &condition.formula)) return false;
      } else if (condition.op == Condition::Op::kIn) {
        // An empty list is refused, so an "in" condition has at least one constant. The other
        // operators take exactly one.
        if (!object.value("value").isArray() || object.value("value").toArray().isEmpty())
          return Fail(here + QStringLiteral(": \"in\" takes a list of values"));
        for (const QJsonValue& item : object.value("value").toArray()) {
          Value constant;
          if (!Constant(item, here, &constant)) return false;
          condition.constants.push_back(constant);
        }
      } else {
        Value constant;
        if (!Constant(object.value("value"), here, &constant)) return false;
        condition.constants.push_back(constant);
      }
      // The field must be a date and a formula's name must end in DATE. A constant is not looked
      // at here; the type check below lets only a number through, because a date field is no text
      // field.
      if ((condition.op == Condition::Op::kSameYear || condition.op == Condition::Op::kSameMonth) &&
          (condition.field.type != FieldType::kDate ||
           (!condition.formula.isEmpty() && !condition.formula.endsWith(QLatin1String("DATE")))))
        return Fail(here + QStringLiteral(": sameYear and sameMonth compare dates"));
      // A text compares with texts only, a number, an amount or a date with numbers only.
      const bool textField = condition.field.type == FieldType::kText;
      // The formulas that give a text; any other name counts as a number. A new text formula has
      // to be added here too, or its comparison with a text field is refused.
      const bool textFormula = condition.formula == QLatin1String("CATNAME") ||
                               condition.formula == QLatin1String("VENNAME");
      // Without a formula this starts as true and the constants decide; with one there are no
      // constants and the loop changes nothing. For "in" with the values "a" and 1 on a text
      // field, "a" keeps it true and 1 makes it false, so the test is refused.
      bool matches = condition.formula.isEmpty() || textFormula == textField;
      for (const Value& constant : condition.constants)
        matches = matches && constant.isText == textField;
      if (!matches)
        return Fail(QStringLiteral("%1 compares the %2 field \"%3\" with a %4")
                        .arg(here, textField ? QStringLiteral("text") : QStringLiteral("number"),
                             QLatin1String(condition.field.name),
                             textField ? QStringLiteral("number") : QStringLiteral("text")));
      out->push_back(std::move(condition));
    }
    return true;
  }

  // Copies the object's pairs as they are; the keys are not compared with the values the field can
  // hold. An absent "labels" leaves the map as it was.
  bool Labels(const QJsonValue& value, const QString& where, QMap<QString, QString>* out) {
    if (value.isUndefined()) return true;
    if (!value.isObject()) return Fail(where + QStringLiteral(": \"labels\" must be an object"));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (!it.value().isString())
        return Fail(where + QStringLiteral(": every label must be a text"));
      out->insert(it.key(), it.value().toString());
    }
    return true;
  }

  // The format a column gets from its field's type when the layout gives no "format".
  static CellFormat FormatOf(FieldType type) {
    switch (type) {
      case FieldType::kAmount:
        return CellFormat::kAmount;
      case FieldType::kDate:
        return CellFormat::kDate;
      case FieldType::kInteger:
        return CellFormat::kNumber;
      case FieldType::kText:
        break;
    }
    return CellFormat::kText;
  }

  // Reads the description of a running balance. The amount, the row key and the row date are
  // fields of the row file, while the opening field and opening key belong to the file
  // "openingFile" points at. Only "addWhen" may be left out; each other key fails when absent.
  bool Running(const QJsonValue& value, const QString& where, RunningBalance* out) {
    if (!value.isObject())
      return Fail(where + QStringLiteral(": \"runningBalance\" must be an object"));
    const QJsonObject object = value.toObject();
    if (!Known(object,
               {"amount", "addWhen", "openingFile", "openingField", "openingKey", "rowKey",
                "keyFormula", "rowDate", "startFormula"},
               where))
      return false;
    if (!Field(object.value("amount"), where + " amount", &out->amount)) return false;
    if (!Conditions(object.value("addWhen"), where + " addWhen", &out->addWhen)) return false;
    // An index into "files", counted from 0. The row file is 0 and is refused, so with two files
    // only 1 is valid. An absent or non-whole value becomes -1 and is refused as well.
    const int index = object.value("openingFile").toInt(-1);
    if (index < 1 || index >= static_cast<int>(layout_->fileKinds.size()))
      return Fail(where +
                  QStringLiteral(": \"openingFile\" must be the index of another data file"));
    out->openingFile = index;
    const DataFile opening = layout_->fileKinds[static_cast<size_t>(index)];
    return FieldOf(opening, object.value("openingField"), where + " openingField",
                   &out->openingField) &&
           FieldOf(opening, object.value("openingKey"), where + " openingKey", &out->openingKey) &&
           Field(object.value("rowKey"), where + " rowKey", &out->rowKey) &&
           Formula(object.value("keyFormula"), where + " keyFormula", &out->keyFormula) &&
           Field(object.value("rowDate"), where + " rowDate", &out->rowDate) &&
           Formula(object.value("startFormula"), where + " startFormula", &out->startFormula);
  }

  // Reads an optional amount style; when absent, *out keeps the value the caller gave it. A value
  // that is no text is reported as an unknown style.
  bool Style(const QJsonObject& object, const QString& where, AmountStyle* out) {
    if (!object.contains("amountStyle")) return true;
    const QString style = object.value("amountStyle").toString();
    if (style == "grouped") {
      *out = AmountStyle::kGrouped;
    } else if (style == "plain") {
      *out = AmountStyle::kPlain;
    } else if (style == "parentheses") {
      *out = AmountStyle::kParentheses;
    } else {
      return Fail(QStringLiteral("%1 has the unknown amountStyle \"%2\"").arg(where, style));
    }
    return true;
  }

  // Fills one column in an order that matters: the layout's defaults, the source fields, the
  // format that follows from them, the alignment that follows from the format, then the checks on
  // the total. On success fields holds at least one entry.
  bool ReadColumn(const QJsonObject& object, const QString& where, Column* column) {
    if (!Known(object,
               {"heading", "field", "fields", "separator", "minus", "width", "align", "format",
                "dateFormat", "amountStyle", "labels", "when", "total", "runningBalance"},
               where))
      return false;
    // The layout's own settings go in first and the column's keys overwrite them, so Read must
    // have read the layout's "dateFormat" and "amountStyle" before any column.
    column->dateFormat = layout_->dateFormat;
    column->amountStyle = layout_->amountStyle;
    if (!Text(object, "dateFormat", &column->dateFormat) ||
        !Style(object, where, &column->amountStyle))
      return false;
    if (!Text(object, "heading", &column->heading) ||
        !Text(object, "separator", &column->separator))
      return false;
    if (object.contains("runningBalance")) {
      // One balance per report, carried over the records themselves.
      if (layout_->splitRows)
        return Fail(where + QStringLiteral(": a running balance needs one row per record"));
      // Only the columns before this one are in the list, since Read appends a column after it is
      // complete. The second running balance is therefore the one reported.
      for (const Column& other : layout_->columns) {
        if (other.running)
          return Fail(where + QStringLiteral(": a report has one running balance"));
      }
      RunningBalance running;
      if (!Running(object.value("runningBalance"), where, &running)) return false;
      // The amount also stands as the column's field, which keeps fields from being empty for this
      // kind of column.
      column->fields.push_back(running.amount);
      column->running = std::move(running);
      column->format = CellFormat::kAmount;
    } else if (object.contains("fields")) {
      if (!object.value("fields").isArray() || object.value("fields").toArray().isEmpty())
        return Fail(where + QStringLiteral(": \"fields\" must be a list of fields"));
      for (const QJsonValue& name : object.value("fields").toArray()) {
        FieldInfo field;
        if (!Field(name, where, &field)) return false;
        column->fields.push_back(field);
      }
    } else {
      FieldInfo field;
      if (!Field(object.value("field"), where, &field)) return false;
      column->fields.push_back(field);
    }
    // With several fields the first one decides: a date followed by a text gives the date format
    // unless "format" says otherwise. A running balance has its amount format already.
    if (!column->running) column->format = FormatOf(column->fields.front().type);
    if (object.contains("minus")) {
      FieldInfo field;
      if (!Field(object.value("minus"), where + " minus", &field)) return false;
      column->subtract = field;
    }
    if (object.contains("format")) {
      const QString format = object.value("format").toString();
      if (format == "text")
        column->format = CellFormat::kText;
      else if (format == "number")
        column->format = CellFormat::kNumber;
      else if (format == "amount")
        column->format = CellFormat::kAmount;
      else if (format == "date")
        column->format = CellFormat::kDate;
      else
        return Fail(QStringLiteral("%1 has the unknown format \"%2\"").arg(where, format));
    }
    // Follows the final format, not the field's type: an amount field with "format" set to "text"
    // is aligned left unless "align" says otherwise.
    column->alignment =
        column->format == CellFormat::kAmount || column->format == CellFormat::kNumber
            ? Alignment::kRight
            : Alignment::kLeft;
    if (object.contains("align")) {
      const QString align = object.value("align").toString();
      if (align == "left")
        column->alignment = Alignment::kLeft;
      else if (align == "right")
        column->alignment = Alignment::kRight;
      else if (align == "center")
        column->alignment = Alignment::kCenter;
      else
        return Fail(QStringLiteral("%1 has the unknown alignment \"%2\"").arg(where, align));
    }
    if (object.contains("width")) {
      // A value that is no whole number becomes 0 and is refused by the range test with the same
      // message.
      const int width = object.value("width").toInt(0);
      if (width < 1 || width > kMaxColumnWidth)
        return Fail(
            QStringLiteral("%1: \"width\" must be 1 to %2").arg(where).arg(kMaxColumnWidth));
      column->width = width;
    }
    column->total = object.value("total").toBool(false);
    // Tested after "format" is applied, because that key can turn a column into one that may be
    // totalled or take that away.
    if (column->total && column->format != CellFormat::kAmount &&
        column->format != CellFormat::kNumber)
      return Fail(where + QStringLiteral(": only amounts and numbers are totalled"));
    // Each balance already contains the ones before it: balances of 10 and 15 would add up to 25,
    // an amount the account never had.
    if (column->running && column->total)
      return Fail(where + QStringLiteral(": a running balance is not totalled"));
    return Labels(object.value("labels"), where, &column->labels) &&
           Conditions(object.value("when"), where + " when", &column->when);
  }

  // Reads the root object in dependency order: the general settings, then the files, then the kind
  // of rows, and only then the tests, sort keys, group and columns, whose fields are looked up
  // with the row file and the kind of rows.
  bool Read(const QJsonObject& root, Layout* layout) {
    // Must come first: Field, Running and ReadColumn reach the layout through this pointer.
    layout_ = layout;
    if (!Known(root,
               {"title", "subtitle", "orientation", "files", "rows", "where", "sort", "group",
                "columns", "totalsWhere", "grandTotal", "dateFormat", "amountStyle", "fontSize"},
               QStringLiteral("the layout")))
      return false;
    if (!Text(root, "title", &layout->title) || !Text(root, "subtitle", &layout->subtitle) ||
        !Text(root, "grandTotal", &layout->grandTotal) ||
        !Text(root, "dateFormat", &layout->dateFormat) ||
        !Style(root, QStringLiteral("the layout"), &layout->amountStyle))
      return false;
    const QString orientation = root.value("orientation").toString(QStringLiteral("portrait"));
    if (orientation != "portrait" && orientation != "landscape")
      return Fail(QStringLiteral("\"orientation\" must be \"portrait\" or \"landscape\""));
    layout->landscape = orientation == "landscape";
    if (root.contains("fontSize")) {
      // A value that is no number becomes 0 and fails the range test; 5 and 24 themselves are
      // accepted.
      layout->fontSize = root.value("fontSize").toDouble(0);
      if (layout->fontSize < 5 || layout->fontSize > 24)
        return Fail(QStringLiteral("\"fontSize\" must be 5 to 24 points"));
    }
    // An absent "files", or one that is no list, arrives here as an empty list and gets the same
    // message.
    const QJsonArray files = root.value("files").toArray();
    if (files.isEmpty()) return Fail(QStringLiteral("\"files\" must name at least one data file"));
    for (const QJsonValue& file : files) {
      const std::optional<DataFile> kind = DataFileOfName(file.toString());
      if (!kind)
        return Fail(
            QStringLiteral("\"%1\" is not a data file a report can read").arg(file.toString()));
      // Both lists grow together, so one index means the same file in each; Running relies on this
      // when it takes "openingFile" as an index into fileKinds.
      layout->files.push_back(file.toString());
      layout->fileKinds.push_back(*kind);
    }
    // The first file supplies the report's rows. This and splitRows below must be set before the
    // first call of Field.
    layout->rowFile = layout->fileKinds.front();
    const QString rows = root.value("rows").toString(QStringLiteral("records"));
    if (rows != "records" && rows != "splits")
      return Fail(QStringLiteral("\"rows\" must be \"records\" or \"splits\""));
    layout->splitRows = rows == "splits";
    // An offset of 0 stands for a file whose records have no splits.
    if (layout->splitRows && SplitsOffset(layout->rowFile) == 0)
      return Fail(QStringLiteral("Only the invoice and history files have category splits"));
    if (!Conditions(root.value("where"), QStringLiteral("\"where\""), &layout->where) ||
        !Conditions(root.value("totalsWhere"), QStringLiteral("\"totalsWhere\""),
                    &layout->totalsWhere))
      return false;
    // The keys keep the order of the list. A leading minus means descending and is cut off before
    // the lookup: "-x" sorts by the field x from high to low.
    for (const QJsonValue& key : root.value("sort").toArray()) {
      QString name = key.toString();
      SortKey sortKey;
      if (name.startsWith('-')) {
        sortKey.descending = true;
        name.remove(0, 1);
      }
      if (!Field(name, QStringLiteral("\"sort\""), &sortKey.field)) return false;
      layout->sort.push_back(sortKey);
    }
    // Without this key the layout has no group. With it "field" is required, while the labels,
    // heading and subtotal are optional.
    if (root.contains("group")) {
      const QJsonObject object = root.value("group").toObject();
      if (!Known(object, {"field", "labels", "heading", "subtotal"}, QStringLiteral("\"group\"")))
        return false;
      Group group;
      if (!Field(object.value("field"), QStringLiteral("\"group\""), &group.field) ||
          !Labels(object.value("labels"), QStringLiteral("\"group\""), &group.labels) ||
          !Text(object, "heading", &group.heading) || !Text(object, "subtotal", &group.subtotal))
        return false;
      layout->group = std::move(group);
    }
    const QJsonArray columns = root.value("columns").toArray();
    if (columns.isEmpty()) return Fail(QStringLiteral("\"columns\" must list at least one column"));
    for (qsizetype n = 0; n < columns.size(); ++n) {
      // Messages count columns from 1, so the first entry of the list is "column 1".
      const QString where = QStringLiteral("column %1").arg(n + 1);
      if (!columns[n].isObject()) return Fail(where + QStringLiteral(" must be an object"));
      Column column;
      if (!ReadColumn(columns[n].toObject(), where, &column)) return false;
      layout->columns.push_back(std::move(column));
    }
    return true;
  }

  // Not owned: the layout Parse is filling, valid only while Read runs.
  Layout* layout_ = nullptr;
  // The first failure's text; empty as long as nothing has failed.
  QString error_;
};

}  // namespace

// Makes a new Parser for each call, so no error text or layout pointer is carried over from an
// earlier parse.
LayoutResult ParseLayout(const QByteArray& json) { return Parser().Parse(json); }

}  // namespace vor::rpe
