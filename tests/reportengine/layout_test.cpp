// Layouts read from JSON, formula texts, day numbers, and the builder's selection, splits, sort,
// groups and totals over a few hand-made records.
#include "reportengine/layout.h"

#include <gtest/gtest.h>

#include <cstring>

#include "reportengine/record_fields.h"
#include "reportengine/report_builder.h"
#include "reportengine/report_render.h"
#include "reportengine_test_support.h"

namespace vor::rpe::test {
namespace {

// Follows a report through its stages without an engine or data files: ParseLayout turns JSON into
// a layout or an error, ParseFormula turns the window's texts into values, and BuildReport joins
// both with raw records into the lines of a table. Records are built in memory as the bytes of the
// store's own structs, one list for each data file in the order the layout names them. Expected
// lines are spelled out as cell texts in most builder tests, so order, rounding and blank cells
// are compared together. RowFileFilter, FormatAmount and WriteCsv are checked on their own terms,
// as the steps before and after the build.
TEST(LayoutTest, RefusesEveryMistakeWithItsName) {
  struct Case {
    const char* name;
    const char* json;
    const char* error;
  };
  // Types are checked while the layout is read, before any formula has a value: dates and accounts
  // count as numbers, names as texts, which is why itemDate against VENNAME fails here. The row
  // with the misspelt "colums" lacks its columns too, and the error must name the wrong key, the
  // cause, and not the missing list. Split fields are known only when "rows" is "splits", and only
  // for files whose records have splits.
  const Case cases[] = {
      {"no JSON", "{\"files\": [", "not valid JSON"},
      {"not an object", "[1]", "not a JSON object"},
      {"unknown key", R"({"files":["CAT0300.DB"],"colums":[]})", "Unknown key \"colums\""},
      {"no files", R"({"columns":[{"field":"name"}]})", "at least one data file"},
      {"unknown file", R"({"files":["ABC.DB"],"columns":[{"field":"name"}]})", "\"ABC.DB\""},
      {"the security file", R"({"files":["SEC0300.DB"],"columns":[{"field":"name"}]})",
       "\"SEC0300.DB\""},
      {"no columns", R"({"files":["CAT0300.DB"]})", "at least one column"},
      {"unknown field", R"({"files":["CAT0300.DB"],"columns":[{"field":"nmae"}]})",
       "unknown field \"nmae\" of CAT0300.DB"},
      {"field of another file", R"({"files":["CAT0300.DB"],"columns":[{"field":"payeeName"}]})",
       "unknown field \"payeeName\""},
      {"split field without split rows",
       R"({"files":["HST0300.DB"],"columns":[{"field":"splitAmount"}]})", "\"splitAmount\""},
      {"splits of a file without them",
       R"({"files":["CAT0300.DB"],"rows":"splits","columns":[{"field":"name"}]})",
       "Only the invoice and history files"},
      {"unknown operator",
       R"({"files":["CAT0300.DB"],"where":{"field":"name","op":"~","value":"x"},"columns":[{"field":"name"}]})",
       "unknown operator \"~\""},
      {"unknown formula",
       R"({"files":["CAT0300.DB"],"where":{"field":"name","formula":"CATEGORY"},"columns":[{"field":"name"}]})",
       "unknown formula \"CATEGORY\""},
      {"value and formula",
       R"({"files":["CAT0300.DB"],"where":{"field":"name","value":"a","formula":"CATNAME"},"columns":[{"field":"name"}]})",
       "either \"value\" or \"formula\""},
      {"in without a list",
       R"({"files":["HST0300.DB"],"where":{"field":"itemType","op":"in","value":1},"columns":[{"field":"amount"}]})",
       "takes a list"},
      {"in an empty list",
       R"({"files":["HST0300.DB"],"where":{"field":"itemType","op":"in","value":[]},"columns":[{"field":"amount"}]})",
       "takes a list"},
      {"a text against a number",
       R"({"files":["CAT0300.DB"],"where":{"field":"name","value":1},"columns":[{"field":"name"}]})",
       "compares the text field \"name\" with a number"},
      {"a number against a text",
       R"({"files":["HST0300.DB"],"where":{"field":"itemType","op":"in","value":[1,"2"]},"columns":[{"field":"amount"}]})",
       "compares the number field \"itemType\" with a text"},
      {"a date against a name",
       R"({"files":["HST0300.DB"],"where":{"field":"itemDate","formula":"VENNAME"},"columns":[{"field":"amount"}]})",
       "compares the number field \"itemDate\" with a text"},
      {"a name against an account",
       R"({"files":["HST0300.DB"],"where":{"field":"payeeName","formula":"BANKNO"},"columns":[{"field":"amount"}]})",
       "compares the text field \"payeeName\" with a number"},
      {"sameYear of an account",
       R"({"files":["HST0300.DB"],"where":{"field":"itemDate","op":"sameYear","formula":"BANKNO"},"columns":[{"field":"amount"}]})",
       "compare dates"},
      {"a running balance over splits",
       R"({"files":["HST0300.DB","BNK0300.DB"],"rows":"splits","columns":[{"runningBalance":{"amount":"amount","openingFile":1,"openingField":"balance","openingKey":"bankId","rowKey":"bankId","keyFormula":"BANKNO","rowDate":"itemDate","startFormula":"STARTDATE"}}]})",
       "one row per record"},
      {"two running balances",
       R"({"files":["HST0300.DB","BNK0300.DB"],"columns":[{"runningBalance":{"amount":"amount","openingFile":1,"openingField":"balance","openingKey":"bankId","rowKey":"bankId","keyFormula":"BANKNO","rowDate":"itemDate","startFormula":"STARTDATE"}},{"runningBalance":{"amount":"amount","openingFile":1,"openingField":"balance","openingKey":"bankId","rowKey":"bankId","keyFormula":"BANKNO","rowDate":"itemDate","startFormula":"STARTDATE"}}]})",
       "column 2: a report has one running balance"},
      {"sameYear on a text",
       R"({"files":["HST0300.DB"],"where":{"field":"payeeName","op":"sameYear","formula":"ENDDATE"},"columns":[{"field":"amount"}]})",
       "compare dates"},
      {"total of a text", R"({"files":["CAT0300.DB"],"columns":[{"field":"name","total":true}]})",
       "only amounts and numbers"},
      {"width out of range", R"({"files":["CAT0300.DB"],"columns":[{"field":"name","width":0}]})",
       "\"width\" must be"},
      {"unknown format",
       R"({"files":["CAT0300.DB"],"columns":[{"field":"name","format":"money"}]})",
       "unknown format \"money\""},
      {"unknown alignment",
       R"({"files":["CAT0300.DB"],"columns":[{"field":"name","align":"middle"}]})",
       "unknown alignment \"middle\""},
      {"unknown amount style",
       R"({"files":["CAT0300.DB"],"columns":[{"field":"monthlyBudget","amountStyle":"red"}]})",
       "unknown amountStyle \"red\""},
      {"orientation",
       R"({"files":["CAT0300.DB"],"orientation":"wide","columns":[{"field":"name"}]})",
       "\"orientation\""},
      {"running balance without a second file",
       R"({"files":["HST0300.DB"],"columns":[{"runningBalance":{"amount":"amount","openingFile":1,"openingField":"balance","openingKey":"bankId","rowKey":"bankId","keyFormula":"BANKNO","rowDate":"itemDate","startFormula":"STARTDATE"}}]})",
       "\"openingFile\""},
      {"running balance on a field the bank lacks",
       R"({"files":["HST0300.DB","BNK0300.DB"],"columns":[{"runningBalance":{"amount":"amount","openingFile":1,"openingField":"amount","openingKey":"bankId","rowKey":"bankId","keyFormula":"BANKNO","rowDate":"itemDate","startFormula":"STARTDATE"}}]})",
       "unknown field \"amount\""},
      {"unknown sort field",
       R"({"files":["CAT0300.DB"],"sort":["-nmae"],"columns":[{"field":"name"}]})",
       "\"sort\" names the unknown field \"nmae\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutResult result = ParseLayout(c.json);
    // A mistake yields no layout at all, never a partly read one.
    EXPECT_FALSE(result.layout.has_value());
    // Only a part of the text is compared, so the message may also say where the mistake is.
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
  }
}

TEST(LayoutTest, EveryStandardLayoutReads) {
  for (const char* name : {"catsum", "chkreg", "venpay", "unpaid", "taxded", "venlist"}) {
    SCOPED_TRACE(name);
    // The real layout files are read, so a stricter parser that refuses one of them fails here
    // before a report does.
    QFile file(StandardLayout(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const LayoutResult result = ParseLayout(file.readAll());
    EXPECT_TRUE(result.layout.has_value()) << result.error.toStdString();
  }
}

TEST(FormulaTest, ReadsTheTextsTheWindowMakes) {
  struct Case {
    const char* name;
    const char* text;
    bool read;
    bool isText;
    double number;
    const char* textValue;
  };
  // Only the outer pair of quotes is taken off: "Say "Hi" Ltd" in quotes keeps the two around Hi.
  // A name without quotes is refused, and so is OTHER, whose text would read as a number but which
  // is no known formula. 29 February is read for 2024, a leap year, while 30 February is refused
  // in any year.
  const Case cases[] = {
      {"STARTDATE", "Date(2026,12,24)", true, false, static_cast<double>(Day(2026, 12, 24)), ""},
      {"ENDDATE", "Date(2024,2,29)", true, false, static_cast<double>(Day(2024, 2, 29)), ""},
      {"ENDDATE", "Date(2026,2,30)", false, false, 0, ""},
      {"ENDDATE", "12/24/2026", false, false, 0, ""},
      {"CATNAME", "\"Utilities:Gas\"", true, true, 0, "Utilities:Gas"},
      {"VENNAME", "\"Say \"Hi\" Ltd\"", true, true, 0, "Say \"Hi\" Ltd"},
      {"VENNAME", "Metro Electric Co.", false, false, 0, ""},
      {"BANKNO", "3", true, false, 3, ""},
      {"BANKNO", "three", false, false, 0, ""},
      {"OTHER", "1", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.text);
    const FormulaResult result =
        ParseFormula(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
    // Fatal on a mismatch, because the lines below dereference the value.
    ASSERT_EQ(c.read, result.value.has_value()) << result.error.toStdString();
    if (!c.read) {
      EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.name)));
      continue;
    }
    EXPECT_EQ(c.isText, result.value->isText);
    // Compared exactly: a double holds whole numbers of this size without rounding.
    EXPECT_EQ(c.number, result.value->number);
    EXPECT_EQ(QString::fromLatin1(c.textValue), result.value->text);
  }
}

TEST(DayNumberTest, AgreesWithTheStoreOverTheWholeRange) {
  // Steps of seven keep the run short and still meet leap years, since seven and four share no
  // factor: 1900 and 1907 are common years, 1928 is a leap year.
  for (int year = 1900; year <= 2199; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      // The later days exist in some months only: 29 February in leap years, the 31st in seven
      // months. So the loop also produces dates that do not exist.
      for (const int day : {1, 28, 29, 31}) {
        int32_t stored = 0;
        // The store returns 0 for a date it can encode; anything else means there is no such day.
        const bool exists = DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day),
                                       static_cast<int16_t>(year), &stored) == 0;
        // A date that does not exist must give 0, so 0 can serve as the mark for no date.
        EXPECT_EQ(exists ? stored : 0, DayNumberOf(year, month, day))
            << year << "-" << month << "-" << day;
        int y = 0, m = 0, d = 0;
        // The way back is tried only for real dates, as there is no day number to turn back
        // otherwise.
        if (exists) {
          ASSERT_TRUE(DateOfDayNumber(stored, &y, &m, &d));
          EXPECT_EQ(std::make_tuple(year, month, day), std::make_tuple(y, m, d));
        }
      }
    }
  }
  // A fixed number ties down the scale itself: the comparison above would still hold if both sides
  // moved by the same number of days.
  EXPECT_EQ(722815, DayNumberOf(1980, 1, 1));
}

// A history item with the given splits ({category, amount} pairs; the rest of the slots empty).
QByteArray Item(int32_t date, int16_t type, const char* payee, double amount,
                std::initializer_list<std::pair<const char*, double>> splits,
                int16_t taxDeductible = 0) {
  // Zeroed first, so unused split slots are empty and the copies below, one byte shorter than
  // their fields, always end in a zero.
  HistoryRecord item{};
  item.itemDate = date;
  item.bankId = 1;
  item.itemType = type;
  std::strncpy(item.payeeName, payee, sizeof item.payeeName - 1);
  item.amount = amount;
  item.taxDeductible = taxDeductible;
  int slot = 0;
  // The list must not be longer than the record's array of splits.
  for (const auto& [category, share] : splits) {
    std::strncpy(item.splits[slot].splitCategory, category,
                 sizeof item.splits[slot].splitCategory - 1);
    item.splits[slot].splitAmount = share;
    ++slot;
  }
  // The array takes its own copy of the bytes, so the local record may go.
  return QByteArray(reinterpret_cast<const char*>(&item), sizeof item);
}

// Takes the plain cells, whose amounts have no grouping, and keeps headings and totals in their
// places among the details.
std::vector<QStringList> Lines(const ReportTable& table) {
  std::vector<QStringList> lines;
  for (const ReportLine& line : table.lines) lines.push_back(line.plainCells);
  return lines;
}

TEST(BuilderTest, SplitRowsGroupSortAndTotalToTheCent) {
  // Three rules work apart from one another here: "where" picks the month of ENDDATE,
  // "totalsWhere" decides which of the listed rows count in the sums, and "when" shows the label
  // only on rows of type 9. The sort puts the largest split first within a group.
  const LayoutResult parsed = ParseLayout(R"({
    "files": ["HST0300.DB"], "rows": "splits",
    "where": [{"field": "itemDate", "op": "sameMonth", "formula": "ENDDATE"}],
    "sort": ["-splitAmount"],
    "group": {"field": "splitCategory", "heading": "[{value}]", "subtotal": "Total {value}"},
    "totalsWhere": {"field": "taxDeductible", "value": 1},
    "columns": [
      {"field": "payeeName", "width": 10},
      {"field": "splitAmount", "total": true},
      {"field": "itemType", "labels": {"9": "Dep"}, "when": {"field": "itemType", "op": "in", "value": [9]}}
    ],
    "grandTotal": "All"})");
  ASSERT_TRUE(parsed.layout) << parsed.error.toStdString();
  const int32_t march = Day(2026, 3, 10);
  // A record gives one row for each filled split: Alpha gives two, Beta one because its second
  // slot is empty. Delta falls out as an April item when ENDDATE is 31 March.
  const std::vector<QByteArray> items = {
      Item(march, 1, "Alpha", 0.3, {{"Gas", 0.1}, {"Rent", 0.2}}, 1),
      Item(march, 1, "Beta", 0.2, {{"Gas", 0.2}, {"", 0}}, 1),
      Item(march + 1, 9, "Gamma", 5, {{"Gas", 5}}, 0),        // listed, not counted in the totals
      Item(Day(2026, 4, 1), 1, "Delta", 7, {{"Gas", 7}}, 1),  // another month
  };
  const Formulas formulas = {{"ENDDATE", *ParseFormula("ENDDATE", "Date(2026,3,31)").value}};
  const BuildResult built = BuildReport(*parsed.layout, {items}, formulas);
  ASSERT_TRUE(built.table) << built.error.toStdString();
  // Gamma is listed under Gas, but its 5.00 is not tax deductible and stays out of the sums: 0.20
  // + 0.10 = 0.30 for Gas, 0.20 for Rent, 0.50 in all. As doubles 0.1 and 0.2 do not add up to
  // exactly 0.3, so the total must be right to the cent as shown.
  const std::vector<QStringList> expected = {
      {"[Gas]"},
      {"Gamma", "5.00", "Dep"},
      {"Beta", "0.20", ""},
      {"Alpha", "0.10", ""},
      {"Total Gas", "0.30", ""},
      {"[Rent]"},
      {"Alpha", "0.20", ""},
      {"Total Rent", "0.20", ""},
      {"All", "0.50", ""},
  };
  EXPECT_EQ(expected, Lines(*built.table));
  // Gamma, Beta and Alpha twice; headings and totals are not details.
  EXPECT_EQ(4, built.table->detailCount);
}

TEST(BuilderTest, TestsOnFormulasNotGivenAreLeftOut) {
  const LayoutResult parsed = ParseLayout(R"({
    "files": ["HST0300.DB"],
    "where": [{"field": "payeeName", "formula": "VENNAME"}, {"field": "itemDate", "op": ">=", "formula": "STARTDATE"}],
    "columns": [{"field": "payeeName"}]})");
  ASSERT_TRUE(parsed.layout);
  const std::vector<QByteArray> items = {Item(Day(2026, 1, 1), 1, "Alpha", 1, {}),
                                         Item(Day(2026, 2, 1), 1, "Beta", 1, {})};
  struct Case {
    const char* name;
    Formulas formulas;
    std::vector<QStringList> lines;
  };
  // A test whose formula is missing is dropped instead of failing, so no formulas list both rows.
  // A start of 2 January excludes Alpha's item of the 1st. With both formulas Alpha passes the
  // name but not the date, and Beta the reverse, so nothing is left.
  const Case cases[] = {
      {"none", {}, {{"Alpha"}, {"Beta"}}},
      {"company", {{"VENNAME", *ParseFormula("VENNAME", "\"Beta\"").value}}, {{"Beta"}}},
      {"start", {{"STARTDATE", *ParseFormula("STARTDATE", "Date(2026,1,2)").value}}, {{"Beta"}}},
      {"both",
       {{"VENNAME", *ParseFormula("VENNAME", "\"Alpha\"").value},
        {"STARTDATE", *ParseFormula("STARTDATE", "Date(2026,1,2)").value}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuildResult built = BuildReport(*parsed.layout, {items}, c.formulas);
    // A selection without rows is still a table with no lines, not an error.
    ASSERT_TRUE(built.table);
    EXPECT_EQ(c.lines, Lines(*built.table));
  }
}

// The records a run reads are only those the report needs: the check register built from them
// (and from the key range their bound starts) is the one built from every record.
TEST(BuilderTest, RecordsLeftUnreadChangeNoReport) {
  QFile file(StandardLayout("chkreg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const LayoutResult parsed = ParseLayout(file.readAll());
  ASSERT_TRUE(parsed.layout);
  std::vector<QByteArray> items;
  // Forty items five days apart, from 1 November 2025 to 15 May 2026, so the dates used below have
  // items on both sides. Every third item is of type 9.
  for (int n = 0; n < 40; ++n) {
    QByteArray item = Item(Day(2025, 11, 1) + n * 5, n % 3 == 0 ? 9 : 1, "Payee", 10 + n, {});
    // Overwrites the account that Item set, directly in the record's bytes: even numbers go to
    // account 1, odd ones to account 2, twenty each.
    reinterpret_cast<HistoryRecord*>(item.data())->bankId = static_cast<int16_t>(1 + n % 2);
    items.push_back(item);
  }
  BankRecord bank{};
  bank.bankId = 1;
  bank.balance = 500;
  // The second list answers to the layout's second file, from which the register takes its opening
  // balance.
  const std::vector<QByteArray> banks = {
      QByteArray(reinterpret_cast<const char*>(&bank), sizeof bank)};
  const auto formula = [](const char* name, const char* text) {
    return std::make_pair(QString::fromLatin1(name), *ParseFormula(name, text).value);
  };
  struct Case {
    const char* name;
    Formulas formulas;
    std::optional<int32_t> lowest;  // the bound on itemDate, when the range is bounded
  };
  // Only STARTDATE gives a lower bound on the date. With an ENDDATE alone, or with neither, the
  // reading has to begin at the first item.
  const Case cases[] = {
      {"range",
       {formula("BANKNO", "1"), formula("STARTDATE", "Date(2026,1,1)"),
        formula("ENDDATE", "Date(2026,2,28)")},
       Day(2026, 1, 1)},
      {"from a day on",
       {formula("BANKNO", "1"), formula("STARTDATE", "Date(2026,3,3)")},
       Day(2026, 3, 3)},
      {"to a day", {formula("BANKNO", "1"), formula("ENDDATE", "Date(2026,1,1)")}, std::nullopt},
      {"every item", {formula("BANKNO", "1")}, std::nullopt},
  };
  // A bound names its field by offset and size within the record, so these two find the one on
  // itemDate.
  const FieldInfo itemDate = *FindField(DataFile::kHistory, "itemDate", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadFilter filter = RowFileFilter(*parsed.layout, c.formulas);
    std::optional<int64_t> lowest;
    // Bounds on other fields are passed over; without one on itemDate the value stays empty.
    for (const LowerBound& bound : filter.bounds) {
      if (bound.offset == itemDate.offset && bound.size == itemDate.size) lowest = bound.lowest;
    }
    // Fatal, so a bound that is missing or not expected stops the test before its value is used.
    ASSERT_EQ(c.lowest.has_value(), lowest.has_value());
    // The bound may start a day early, never late.
    if (c.lowest) {
      // For a start of 1 January the bound may be that day or 31 December. A later one would skip
      // items the report needs; an earlier day only reads a little more.
      EXPECT_TRUE(*lowest <= *c.lowest && *lowest >= *c.lowest - 1) << *lowest;
    }
    // Does by hand what a run does with the filter: first the range from the lowest date, then the
    // test on the records within it.
    std::vector<QByteArray> kept;
    for (const QByteArray& item : items) {
      const bool inRange =
          !lowest || reinterpret_cast<const HistoryRecord*>(item.constData())->itemDate >= *lowest;
      if (inRange && filter.keeps(item.constData())) kept.push_back(item);
    }
    // Something must be left out in each case. Where there is no bound on the date, only the
    // filter's own test can do that.
    EXPECT_LT(kept.size(), items.size());
    const BuildResult all = BuildReport(*parsed.layout, {items, banks}, c.formulas);
    const BuildResult some = BuildReport(*parsed.layout, {kept, banks}, c.formulas);
    ASSERT_TRUE(all.table && some.table);
    // Two empty tables would be equal as well, so there must be rows to compare.
    EXPECT_GT(all.table->detailCount, 0);
    // Compares whole lines, so a running balance that came out differently for want of an unread
    // record would show too.
    EXPECT_EQ(Lines(*all.table), Lines(*some.table));
  }
}

// A formula value is a value: quotes, commas, braces or a formula's own text in it select the
// records of exactly that name, and neither the tests nor the titles read it as anything else.
TEST(BuilderTest, FormulaValuesAreOnlyData) {
  const LayoutResult parsed = ParseLayout(R"({
    "title": "Paid to {VENNAME}",
    "subtitle": "{VENNAME} to {ENDDATE}",
    "files": ["HST0300.DB"],
    "where": [{"field": "payeeName", "formula": "VENNAME"},
              {"field": "itemDate", "op": "<=", "formula": "ENDDATE"}],
    "columns": [{"field": "payeeName"}, {"field": "amount", "total": true}],
    "grandTotal": "Total"})");
  ASSERT_TRUE(parsed.layout);
  // The names look like syntax on purpose: quotes with a comma, a title's placeholder, a formula's
  // date. The amounts 1, 2, 4 and 8 add up differently for any choice of rows, so a total tells
  // which ones were selected.
  const std::vector<QByteArray> items = {
      Item(Day(2026, 1, 1), 1, "Acme, \"Inc\"", 1, {}),
      Item(Day(2026, 1, 2), 1, "{ENDDATE}", 2, {}),
      Item(Day(2026, 1, 3), 1, "Date(2026,1,1)", 4, {}),
      Item(Day(2026, 1, 4), 1, "Beta", 8, {}),
  };
  // Later than all four items, so the name alone decides what is selected.
  const Value end = *ParseFormula("ENDDATE", "Date(2026,1,31)").value;
  struct Case {
    const char* text;     // as the window passes it
    const char* name;     // what the titles show
    const char* matches;  // the one payee selected; nullptr: none
  };
  // The raw strings carry a delimiter because one text contains a bracket followed by a quote,
  // which would end a plain raw string. The text with OR loses its outer quotes and is then one
  // long name that no record has, not a choice between two; the asterisk is likewise a name and
  // not a pattern.
  const Case cases[] = {
      {R"x("Acme, "Inc"")x", R"x(Acme, "Inc")x", R"x(Acme, "Inc")x"},
      {R"x("{ENDDATE}")x", "{ENDDATE}", "{ENDDATE}"},
      {R"x("Date(2026,1,1)")x", "Date(2026,1,1)", "Date(2026,1,1)"},
      {R"x("Beta" OR "Acme, "Inc"")x", R"x(Beta" OR "Acme, "Inc")x", nullptr},
      {R"x("Beta", "x")x", R"x(Beta", "x)x", nullptr},
      {R"x("*")x", "*", nullptr},
      {R"x("")x", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FormulaResult value = ParseFormula("VENNAME", c.text);
    ASSERT_TRUE(value.value) << value.error.toStdString();
    const BuildResult built =
        BuildReport(*parsed.layout, {items}, {{"VENNAME", *value.value}, {"ENDDATE", end}});
    ASSERT_TRUE(built.table);
    // A placeholder is filled once: with the value {ENDDATE} the title keeps those braces as they
    // are, while the subtitle's own {ENDDATE} becomes 01/31/2026.
    EXPECT_EQ(QStringLiteral("Paid to %1").arg(c.name), built.table->title);
    EXPECT_EQ(QStringLiteral("%1 to 01/31/2026").arg(c.name), built.table->subtitle);
    std::vector<QStringList> expected;
    if (c.matches) {
      for (const QByteArray& item : items) {
        const auto* record = reinterpret_cast<const HistoryRecord*>(item.constData());
        // An exact comparison, made apart from the builder, finds the row that the layout's test
        // must select.
        if (std::strcmp(record->payeeName, c.matches) == 0)
          expected.push_back({c.matches, FormatAmount(record->amount, false)});
      }
      // Guards the table of cases: a name meant to match has to belong to exactly one record.
      ASSERT_EQ(1u, expected.size());
    }
    // One selected row means the total equals its amount. With none the total line is still there
    // and shows 0.00.
    expected.push_back({"Total", c.matches ? expected.front().value(1) : FormatAmount(0, false)});
    EXPECT_EQ(expected, Lines(*built.table));
  }
}

TEST(BuilderTest, ColumnsFormatDatesAndAmountsTheirOwnWay) {
  // The date format and amount style at the top hold for columns that set none, and also inside
  // the joined column. The last column subtracts the amount from itself, which must give 0.00 with
  // no sign or brackets.
  const LayoutResult parsed = ParseLayout(R"({
    "files": ["HST0300.DB"], "dateFormat": "d MMM yyyy", "amountStyle": "parentheses",
    "columns": [
      {"field": "itemDate"},
      {"field": "itemDate", "dateFormat": "yyyy-MM-dd"},
      {"fields": ["itemDate", "payeeName", "amount"], "separator": " / "},
      {"field": "amount", "total": true},
      {"field": "amount", "amountStyle": "plain"},
      {"field": "amount", "amountStyle": "grouped", "minus": "amount"}
    ],
    "grandTotal": "All"})");
  ASSERT_TRUE(parsed.layout) << parsed.error.toStdString();
  HistoryRecord refund{};
  refund.itemDate = Day(2026, 3, 5);
  std::strcpy(refund.payeeName, "Refund");
  refund.amount = -1234.5;
  const std::vector<QByteArray> items = {
      QByteArray(reinterpret_cast<const char*>(&refund), sizeof refund),
      Item(Day(2026, 3, 6), 1, "Rent", 1000, {})};
  const BuildResult built = BuildReport(*parsed.layout, {items}, {});
  ASSERT_TRUE(built.table);
  // Takes the cells as shown, where the styles apply, and not the plain ones.
  std::vector<QStringList> shown;
  for (const ReportLine& line : built.table->lines) shown.push_back(line.cells);
  // The total is -1234.50 + 1000.00 = -234.50, in brackets like its column. Columns without a
  // total stay blank on that line.
  const std::vector<QStringList> expected = {
      {"5 Mar 2026", "2026-03-05", "5 Mar 2026 / Refund / (1,234.50)", "(1,234.50)", "-1234.50",
       "0.00"},
      {"6 Mar 2026", "2026-03-06", "6 Mar 2026 / Rent / 1,000.00", "1,000.00", "1000.00", "0.00"},
      {"All", "", "", "(234.50)", "", ""},
  };
  EXPECT_EQ(expected, shown);
  // The CSV form stays plain whatever the style.
  EXPECT_EQ("-1234.50", built.table->lines[0].plainCells[3]);
  EXPECT_EQ("-234.50", built.table->lines[2].plainCells[3]);
}

TEST(BuilderTest, AmountsShowAsTheProgramShowsThem) {
  // An amount that rounds to zero loses its minus: -0.001 shows 0.00. Rounding comes before
  // grouping, so 999.995 carries over into 1,000.00 and gains the comma. The sum of 0.1 and 0.2
  // hides its binary remainder.
  const std::pair<double, const char*> cases[] = {
      {0, "0.00"},          {-0.001, "0.00"},      {1234567.891, "1,234,567.89"},
      {-1000, "-1,000.00"}, {999.995, "1,000.00"}, {0.1 + 0.2, "0.30"},
  };
  for (const auto& [amount, shown] : cases)
    EXPECT_EQ(QString::fromLatin1(shown), FormatAmount(amount)) << amount;
  // The second argument turns grouping off; rounding to the cent stays.
  EXPECT_EQ("1234567.89", FormatAmount(1234567.891, false));
}

TEST(CsvTest, QuotesWhatNeedsItAndKeepsFormulasTexts) {
  ReportTable table;
  table.columns = {{"Name, first", 10, Alignment::kLeft}, {"Amount", 10, Alignment::kRight}};
  // Spreadsheets take a cell that starts with =, +, - or @ for a formula, so such texts get an
  // apostrophe in front. A negative amount like -1234.50 must stay a number and gets none, while
  // -dash does. Quotes are doubled and the cell enclosed in quotes; the HYPERLINK row needs both
  // measures, with the apostrophe inside the quotes.
  const std::pair<const char*, const char*> cells[] = {
      {"Say \"Hi\" Ltd", "\"Say \"\"Hi\"\" Ltd\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-dash", "'-dash"},
      {"-1234.50", "-1234.50"},
      {"plain", "plain"},
  };
  // The first heading contains the separator and is therefore quoted, the second is not. Lines end
  // in a carriage return and a line feed, the last one too.
  QString expected = "\"Name, first\",Amount\r\n";
  for (const auto& [cell, written] : cells) {
    ReportLine line;
    // Both forms of the cells are the same, so only the writing of the file is tested here.
    line.cells = line.plainCells = {QString::fromUtf8(cell), "1.00"};
    table.lines.push_back(line);
    expected += QString::fromUtf8(written) + ",1.00\r\n";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("out.csv");
  // An empty text means success; otherwise the result is the error.
  ASSERT_EQ(QString(), WriteCsv(table, path));
  EXPECT_EQ(expected, FileText(path));
  // The folder does not exist and is not created for the file, so the write must report an error.
  EXPECT_NE(QString(), WriteCsv(table, dir.filePath("missing/out.csv")));
}

}  // namespace
}  // namespace vor::rpe::test
