// The six standard reports run over the demonstration set: every figure they print is checked
// against the records the store gives back.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "reportengine_test_support.h"

namespace vor::rpe::test {
namespace {

// Works out from the store's records what each report should print, runs the layout and compares
// the result with the CSV lines, and in some tests with the text of the PDF. Amounts are added up
// in whole cents and become text again only for the comparison, so sums gather no floating-point
// error. Each run replaces report.csv and report.pdf in the test's directory, so a PDF has to be
// read before the next run. The records are shared by the tests and only read; date ranges are set
// relative to the fixed day the data is written as of.
constexpr int16_t kDeposit = 9;

// Formats an amount as the CSV has it: two decimals and no thousands separators. The sign is taken
// off first because -50 cents divided by 100 is 0 and would lose it; this way -0.5 gives "-0.50".
// An amount that rounds to zero cents gets no minus sign.
QString Plain(double amount) {
  const int64_t cents = Cents(amount);
  const int64_t magnitude = cents < 0 ? -cents : cents;
  return QStringLiteral("%1%2.%3")
      .arg(cents < 0 ? "-" : "")
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Gives month, day and year padded with zeros, such as 12/24/2026. Day number 0 stands for no date
// and gives an empty text, as does a number that cannot be decoded.
QString DateText(int32_t day) {
  int16_t month = 0, dayOfMonth = 0, year = 0;
  if (day == 0 || DATEDECODE(day, &month, &dayOfMonth, &year) != 0) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(dayOfMonth, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'));
}

// Item types 1 to 4 that have not been voided. Deposits, type 9, fall outside the range. The check
// register test does not use this filter, since it carries every item of the account.
bool IsPayment(const HistoryRecord& item) {
  return item.itemType >= 1 && item.itemType <= 4 && item.voidedDate == 0;
}

class StandardReportsTest : public testing::Test {
 protected:
  const Records& records() const { return DemoSet::Get().records(); }

  ReportRun RunStandard(const char* layout, const std::map<std::string, std::string>& formulas) {
    ReportRun run =
        RunLayout(StandardLayout(layout), DemoSet::Get().directory(), formulas, out_.path());
    // These are EXPECT checks because ASSERT cannot be used in a function that returns a value.
    // After a failure the test goes on with an empty CSV, which Body must cope with.
    EXPECT_TRUE(run.started) << run.error.toStdString();
    EXPECT_FALSE(run.csv.empty());
    return run;
  }

  // The lines after the headings.
  static std::vector<QStringList> Body(const ReportRun& run) {
    // Without this check begin() + 1 would step past the end of an empty list.
    if (run.csv.empty()) return {};
    return std::vector<QStringList>(run.csv.begin() + 1, run.csv.end());
  }

  QTemporaryDir out_;
};

TEST_F(StandardReportsTest, BudgetAgainstActualPrintsEveryCategoryAndTotalsTheDetailOnes) {
  const ReportRun run = RunStandard("catsum", {});
  std::vector<QStringList> expected;
  // Income is expected before expense, and the order of this list fixes the order of the groups.
  for (const int16_t type : {1, 2}) {
    std::vector<CategoryRecord> group;
    for (const CategoryRecord& category : records().categories)
      if (category.categoryType == type) group.push_back(category);
    // A type without categories is expected to print neither a heading nor a total.
    if (group.empty()) continue;
    // The sort has to be stable: categories of the same summary level stay in the order the store
    // gives them, and the comparison at the end depends on that order.
    std::stable_sort(group.begin(), group.end(),
                     [](const CategoryRecord& a, const CategoryRecord& b) {
                       return a.summaryLevel < b.summaryLevel;
                     });
    const QString label = type == 1 ? "Income" : "Expense";
    expected.push_back({label});
    int64_t sums[6] = {};
    for (const CategoryRecord& c : group) {
      // Budget, actual and what is left, first for the month and then for the year. A monthly
      // budget of 500.00 with 620.00 spent gives -120.00 in the third column.
      const double figures[6] = {
          c.monthlyBudget, c.thisMonthTotal, c.monthlyBudget - c.thisMonthTotal,
          c.yearlyBudget,  c.thisYearTotal,  c.yearlyBudget - c.thisYearTotal};
      QStringList line = {QString::fromLatin1(VOR_TEXT(c.name).c_str()),
                          c.summaryLevel == 0 ? QString() : QString::number(c.summaryLevel),
                          c.summaryOnly ? QStringLiteral("Summary") : QString()};
      for (int n = 0; n < 6; ++n) {
        line << Plain(figures[n]);
        // A summary category already holds its details' totals: counting it would count twice.
        if (!c.summaryOnly) sums[n] += Cents(figures[n]);
      }
      expected.push_back(line);
    }
    // The two empty fields stand under the level and the summary mark, so that the six sums line
    // up with their columns.
    QStringList total = {"Total " + label, "", ""};
    for (const int64_t sum : sums) total << Plain(static_cast<double>(sum) / 100.0);
    expected.push_back(total);
  }
  ASSERT_FALSE(expected.empty());
  // Comparing the whole body also catches lines that are missing, surplus or out of order.
  EXPECT_EQ(expected, Body(run));
}

TEST_F(StandardReportsTest, CheckRegisterCarriesTheBankBalanceThroughEveryItem) {
  const int32_t today = Day(kYear, kMonth, kDay);
  struct Range {
    const char* name;
    int32_t start;
    int32_t end;
  };
  // Both ends of a range are included. The first range is meant to take in all items, the second
  // ends at the fixed day, and the third ends before it, so later items must be left out of the
  // lines but still count in the opening balance.
  const Range ranges[] = {
      {"every item", Day(1990, 1, 1), Day(2100, 12, 31)},
      {"the last sixty days", today - 60, today},
      {"one past month", Day(kYear, 10, 1), Day(kYear, 10, 31)},
  };
  int itemsSeen = 0;
  for (const BankRecord& bank : records().banks) {
    for (const Range& range : ranges) {
      SCOPED_TRACE(testing::Message()
                   << "bank " << static_cast<int>(bank.bankId) << ", " << range.name);
      int16_t m, d, y;
      // Records are compared by day number while the report takes its dates as Date(y,m,d) text,
      // so each end of the range is decoded for the formula.
      ASSERT_EQ(0, DATEDECODE(range.start, &m, &d, &y));
      const std::string start = DateFormula(y, m, d);
      ASSERT_EQ(0, DATEDECODE(range.end, &m, &d, &y));
      const std::string end = DateFormula(y, m, d);
      const ReportRun run = RunStandard(
          "chkreg",
          {{"BANKNO", std::to_string(bank.bankId)}, {"STARTDATE", start}, {"ENDDATE", end}});
      // The balance before the range: today's balance less every item of the account since.
      int64_t balance = Cents(bank.balance);
      // Undoes every item from the start of the range on, including those after its end. With
      // 1,000.00 today, a deposit of 200.00 and a check of 50.00 since the start, the opening
      // balance is 1,000.00 - 200.00 + 50.00 = 850.00.
      for (const HistoryRecord& item : records().history) {
        if (item.bankId != bank.bankId || item.itemDate < range.start) continue;
        balance -= item.itemType == kDeposit ? Cents(item.amount) : -Cents(item.amount);
      }
      std::vector<QStringList> expected;
      int64_t payments = 0, deposits = 0;
      for (const HistoryRecord& item : records().history) {
        // Items after the end were already taken out of the opening balance, so skipping them here
        // leaves the balance as it stood at the end of the range.
        if (item.bankId != bank.bankId || item.itemDate < range.start || item.itemDate > range.end)
          continue;
        const bool deposit = item.itemType == kDeposit;
        // The balance moves before the line is built, so each line shows the balance after its own
        // item. Items are taken in the store's order, and the report has to print them in the same
        // order.
        balance += deposit ? Cents(item.amount) : -Cents(item.amount);
        (deposit ? deposits : payments) += Cents(item.amount);
        expected.push_back({DateText(item.itemDate),
                            item.checkNumber == 0 ? QString() : QString::number(item.checkNumber),
                            QString(), QString::fromLatin1(VOR_TEXT(item.payeeName).c_str()),
                            QString::fromLatin1(VOR_TEXT(item.description).c_str()),
                            deposit ? QString() : Plain(item.amount),
                            deposit ? Plain(item.amount) : QString(), item.cleared ? "C" : "",
                            Plain(static_cast<double>(balance) / 100.0)});
      }
      // The totals line leaves the balance column empty, because a running balance has no sum.
      expected.push_back(
          {"Totals", "", "", "", "", Plain(payments / 100.0), Plain(deposits / 100.0), "", ""});
      std::vector<QStringList> body = Body(run);
      // The expected lines leave the third field empty, so it is blanked in the printed lines too.
      // The size check keeps a short line from being indexed past its end.
      for (QStringList& line : body) {
        if (line.size() > 2) line[2].clear();  // the item kind's short name is checked below
      }
      EXPECT_EQ(expected, body);
      // The totals line is not an item.
      itemsSeen += static_cast<int>(expected.size()) - 1;
    }
  }
  // Without this the test could pass on a set in which no account has any items.
  EXPECT_GT(itemsSeen, 0);
  // Over every item the balance ends where the account stands today.
  const BankRecord& first = records().banks.front();
  const ReportRun all = RunStandard("chkreg", {{"BANKNO", std::to_string(first.bankId)},
                                               {"STARTDATE", "Date(1990,1,1)"},
                                               {"ENDDATE", "Date(2100,12,31)"}});
  const std::vector<QStringList> body = Body(all);
  // At least one item and the totals line are needed before the last but one line is read.
  ASSERT_GE(body.size(), 2u);
  // The last line holds the totals, so the one before it is the newest item printed, with its
  // balance in field 8.
  EXPECT_EQ(Plain(first.balance), body[body.size() - 2].value(8));
  const std::set<QString> kinds = {"Reg", "Man", "Xfer", "With", "Dep"};
  // The loop stops before the totals line, whose kind is empty.
  for (size_t n = 0; n + 1 < body.size(); ++n)
    EXPECT_EQ(1u, kinds.count(body[n].value(2))) << body[n].value(2).toStdString();
}

TEST_F(StandardReportsTest, CheckRegisterWithoutAnAccountIsRefused) {
  // Calls RunLayout directly because RunStandard would report a run that does not start as a
  // failure. The error has to name the formula that was not given.
  const ReportRun run = RunLayout(StandardLayout("chkreg"), DemoSet::Get().directory(),
                                  {{"STARTDATE", "Date(2026,1,1)"}}, out_.path());
  EXPECT_FALSE(run.started);
  EXPECT_TRUE(run.error.contains("BANKNO")) << run.error.toStdString();
  // Here the formula is given but matches no account, and the error must show the number that was
  // looked for.
  const ReportRun unknown = RunLayout(StandardLayout("chkreg"), DemoSet::Get().directory(),
                                      {{"BANKNO", "77"}}, out_.path());
  EXPECT_FALSE(unknown.started);
  EXPECT_TRUE(unknown.error.contains("bankId 77")) << unknown.error.toStdString();
}

TEST_F(StandardReportsTest, PaymentsByCompanyTotalEachCompanysPaymentsInTheRange) {
  const int32_t today = Day(kYear, kMonth, kDay);
  const int32_t start = today - 90;
  int16_t m, d, y;
  ASSERT_EQ(0, DATEDECODE(start, &m, &d, &y));
  const std::string startText = DateFormula(y, m, d);
  const std::string endText = DateFormula(kYear, kMonth, kDay);
  std::map<QString, int64_t> byCompany;
  int64_t all = 0;
  for (const HistoryRecord& item : records().history) {
    // Both ends of the range count, as in the report.
    if (!IsPayment(item) || item.itemDate < start || item.itemDate > today) continue;
    // Grouped by the payee name stored in the item itself, not by looking up the company record.
    byCompany[QString::fromLatin1(VOR_TEXT(item.payeeName).c_str())] += Cents(item.amount);
    all += Cents(item.amount);
  }
  // With a single company neither the grouping nor the order of the headings would be tested.
  ASSERT_GT(byCompany.size(), 1u);
  const ReportRun run = RunStandard("venpay", {{"STARTDATE", startText}, {"ENDDATE", endText}});
  std::map<QString, int64_t> printed;
  std::vector<QString> headings;
  // Lines are told apart by their shape: a single field is a company heading, "Total " with a name
  // is that company's total, and "Total payments" is the grand total. All other lines are single
  // payments and are passed over.
  for (const QStringList& line : Body(run)) {
    if (line.size() == 1) headings.push_back(line[0]);
    if (line.value(0).startsWith("Total ") && line.value(0) != "Total payments")
      printed[line[0].mid(6)] = CentsOf(line.value(4));
    if (line.value(0) == "Total payments") {
      EXPECT_EQ(all, CentsOf(line.value(4)));
    }
  }
  // Equal maps mean that the same companies were printed with the same totals, with none missing
  // and none added.
  EXPECT_EQ(byCompany, printed);
  EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end()));
  // The map above would hide a company whose group was printed twice; the number of headings shows
  // it.
  EXPECT_EQ(byCompany.size(), headings.size());

  // One company picked: only its payments.
  const QString one = byCompany.begin()->first;
  // A text formula carries its own double quotes, unlike the account number and the dates.
  const ReportRun picked =
      RunStandard("venpay", {{"STARTDATE", startText},
                             {"ENDDATE", endText},
                             {"VENNAME", QStringLiteral("\"%1\"").arg(one).toStdString()}});
  const std::vector<QStringList> body = Body(picked);
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(QStringList{one}, body.front());
  EXPECT_EQ("Total payments", body.back().value(0));
  // With one company selected the grand total must equal that company's total from the full range.
  EXPECT_EQ(byCompany.begin()->second, CentsOf(body.back().value(4)));
}

TEST_F(StandardReportsTest, BillsDueTotalTheLiveBillsDueByTheDate) {
  const int32_t today = Day(kYear, kMonth, kDay);
  struct Case {
    const char* name;
    int year, month, day;
  };
  // The last case ends before any bill is due, so only the total line is expected, with zero
  // amounts.
  const Case cases[] = {{"every bill", 2100, 12, 31},
                        {"due by today", kYear, kMonth, kDay},
                        {"due before the set", 1990, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t end = Day(c.year, c.month, c.day);
    int64_t due = 0, disputed = 0;
    size_t count = 0;
    for (const InvoiceRecord& bill : records().invoices) {
      // A pending copy of a recurring bill is no bill yet.
      if (bill.sequence <= 0 || bill.dueDate > end) continue;
      due += Cents(bill.amountDue);
      disputed += Cents(bill.disputedAmount);
      ++count;
    }
    const ReportRun run = RunStandard("unpaid", {{"ENDDATE", DateFormula(c.year, c.month, c.day)}});
    const std::vector<QStringList> body = Body(run);
    // One line per bill and the total line, with no group headings. The test stops here on a
    // mismatch because the checks below index into the body.
    ASSERT_EQ(count + 1, body.size());
    EXPECT_EQ("Total due", body.back().value(0));
    EXPECT_EQ(due, CentsOf(body.back().value(3)));
    EXPECT_EQ(disputed, CentsOf(body.back().value(6)));
    // Compares each bill with the one before it and leaves out the total line. With no bills the
    // loop does not run.
    for (size_t n = 1; n + 1 < body.size(); ++n) {
      // The dates are parsed because their text does not sort by time: "12/31/2025" comes after
      // "01/05/2026" as text. Bills due on the same day may follow each other.
      const QDate previous = QDate::fromString(body[n - 1].value(0), "MM/dd/yyyy");
      EXPECT_LE(previous, QDate::fromString(body[n].value(0), "MM/dd/yyyy"));
    }
    // Only the case ending in 2100 gets here. An earlier end date could leave out bills that the
    // companies' own figures include.
    if (end > today + 365) {
      // Every live bill: the companies' own current-due figures agree.
      int64_t companies = 0;
      for (const CompanyRecord& company : records().companies)
        companies += Cents(company.currentDueAmount);
      EXPECT_EQ(companies, due);
    }
  }
}

TEST_F(StandardReportsTest, TaxDeductiblePaymentsOfAYearTotalTheirSplitsByCategory) {
  for (const int year : {kYear, kYear - 1}) {
    SCOPED_TRACE(year);
    std::map<QString, int64_t> byCategory;
    int64_t all = 0;
    for (const HistoryRecord& item : records().history) {
      int16_t m, d, y;
      // The order of the conditions matters: DATEDECODE must have filled y before it is compared
      // with the year.
      if (!IsPayment(item) || !item.taxDeductible || DATEDECODE(item.itemDate, &m, &d, &y) != 0 ||
          y != year)
        continue;
      // The splits are added up and not the item's amount, since one payment can be spread over
      // several categories.
      for (const CategorySplit& split : item.splits) {
        // A split of zero cents would create a category with a zero total, and the comparison of
        // the maps would then expect it in print.
        if (Cents(split.splitAmount) == 0) continue;
        byCategory[QString::fromLatin1(VOR_TEXT(split.splitCategory).c_str())] +=
            Cents(split.splitAmount);
        all += Cents(split.splitAmount);
      }
    }
    // The date lies in the middle of the year on purpose: the expected sums cover all twelve
    // months, so the report must take only the year from it and not stop at June 30.
    const ReportRun run = RunStandard("taxded", {{"ENDDATE", DateFormula(year, 6, 30)}});
    std::map<QString, int64_t> printed;
    // Starts at a value that differs from an empty year's total of 0, so a missing grand total
    // line is noticed.
    int64_t grand = -1;
    for (const QStringList& line : Body(run)) {
      // Has to be tested before the general case, because the grand total also starts with "Total
      // " and would otherwise be taken for a category.
      if (line.value(0) == "Total tax deductible")
        grand = CentsOf(line.value(4));
      else if (line.value(0).startsWith("Total "))
        printed[line[0].mid(6)] = CentsOf(line.value(4));
    }
    EXPECT_EQ(byCategory, printed);
    EXPECT_EQ(all, grand);
    // Only the set's own year must contain deductible payments. For the year before, two empty
    // maps and a total of 0 are a valid result.
    if (year == kYear) {
      EXPECT_FALSE(byCategory.empty());
    }
  }
}

TEST_F(StandardReportsTest, CompanyListGivesEveryCompanyWithAddressAndPhone) {
  const ReportRun run = RunStandard("venlist", {});
  std::vector<CompanyRecord> companies = records().companies;
  std::vector<QStringList> expected;
  for (const CompanyRecord& c : companies) {
    // Empty parts are dropped before joining, so a missing second address line leaves no trailing
    // comma and a missing state no double space.
    QStringList address, city;
    for (const std::string& part : {VOR_TEXT(c.address1), VOR_TEXT(c.address2)})
      if (!part.empty()) address << QString::fromLatin1(part.c_str());
    for (const std::string& part : {VOR_TEXT(c.city), VOR_TEXT(c.state), VOR_TEXT(c.zip)})
      if (!part.empty()) city << QString::fromLatin1(part.c_str());
    expected.push_back({QString::fromLatin1(VOR_TEXT(c.name).c_str()), address.join(", "),
                        city.join(" "), QString::fromLatin1(VOR_TEXT(c.phone).c_str()),
                        QString::fromLatin1(VOR_TEXT(c.contact).c_str())});
  }
  ASSERT_FALSE(expected.empty());
  // The companies are expected in the order the store returns them.
  EXPECT_EQ(expected, Body(run));
}

TEST_F(StandardReportsTest, PrintedPdfShowsTitleFiguresAndPages) {
  const ReportRun run = RunStandard("unpaid", {{"ENDDATE", "Date(2100,12,31)"}});
  ASSERT_TRUE(run.started);
  const QString text = PdfText(run.pdf);
  EXPECT_TRUE(text.contains("Bills Due")) << text.toStdString();
  // The end date given as a formula must appear in print in the month, day, year form.
  EXPECT_TRUE(text.contains("Due by 12/31/2100"));
  int64_t due = 0;
  for (const InvoiceRecord& bill : records().invoices)
    if (bill.sequence > 0) due += Cents(bill.amountDue);
  QString shown = QString::number(due / 100);
  // Puts in the thousands separators from the right: 1234567 becomes 1234,567 and then 1,234,567.
  // The loop stops at position 0, so 123 gets no leading comma. The printed page has these
  // separators, while the CSV figures made by Plain do not.
  for (qsizetype at = shown.size() - 3; at > 0; at -= 3) shown.insert(at, ',');
  shown += QStringLiteral(".%1").arg(due % 100, 2, 10, QLatin1Char('0'));
  // The space between label and figure depends on the page layout, so any run of white space is
  // accepted. Escaping makes the decimal point match only itself.
  EXPECT_TRUE(
      text.contains(QRegularExpression("Total due\\s+" + QRegularExpression::escape(shown))))
      << shown.toStdString() << "\n"
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("Page 1 of \\d+")));
}

// A selection that finds nothing prints the report's headings and totals with a line saying it
// has no items, not a blank page.
TEST_F(StandardReportsTest, EmptySelectionSaysItHasNoItems) {
  const std::string bank = std::to_string(records().banks.front().bankId);
  struct Case {
    const char* layout;
    std::map<std::string, std::string> formulas;
    const char* title;
    const char* total;  // the grand total line, empty in every column
  };
  // The selections come up empty in different ways: a year without items for the first and third,
  // and a company name that does not exist for the second.
  const Case cases[] = {
      {"chkreg",
       {{"BANKNO", bank}, {"STARTDATE", "Date(1990,1,1)"}, {"ENDDATE", "Date(1990,12,31)"}},
       "Check Register",
       "Totals"},
      {"venpay",
       {{"STARTDATE", "Date(2026,1,1)"},
        {"ENDDATE", "Date(2026,12,31)"},
        {"VENNAME", "\"No Such Company\""}},
       "Payments by Company",
       "Total payments"},
      {"taxded", {{"ENDDATE", "Date(1990,6,30)"}}, "Tax", "Total tax deductible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const ReportRun run = RunStandard(c.layout, c.formulas);
    ASSERT_TRUE(run.started);
    const std::vector<QStringList> body = Body(run);
    // Only the grand total remains; a group heading or group total would be a second line.
    ASSERT_EQ(1u, body.size());
    EXPECT_EQ(c.total, body.front().value(0));
    // A column may be blank or show a zero amount. The blank test comes first because CentsOf
    // reports a failure for an empty text.
    for (const QString& cell : body.front().mid(1))
      EXPECT_TRUE(cell.isEmpty() || CentsOf(cell) == 0) << cell.toStdString();
    const QString text = PdfText(run.pdf);
    EXPECT_TRUE(text.contains(c.title)) << text.toStdString();
    // White space in the pattern includes line breaks, so the message must stand directly before
    // the total line with nothing but space between them.
    EXPECT_TRUE(text.contains(QRegularExpression("No items\\s+" + QString::fromLatin1(c.total))))
        << text.toStdString();
  }
}

// The demonstration set names each standard report: its layout is in the report directory the
// settings name, runs with the formulas the definition asks for, and the definition's words
// agree with the layout (the window asks for landscape paper from the description).
TEST_F(StandardReportsTest, EveryDemoDefinitionRunsItsLayoutFromTheReportDirectory) {
  QString reportDir;
  // Takes everything after the first equals sign and trims it, which also removes a carriage
  // return at the end of the line.
  for (const QString& line : FileText(DemoSet::Get().DataPath("VOR0300.INI")).split('\n')) {
    if (line.startsWith("ReportDir")) reportDir = line.section('=', 1).trimmed();
  }
  ASSERT_FALSE(reportDir.isEmpty());
  std::set<QString> layouts;
  for (const ReportRecord& report : records().reports) {
    const QString name = QString::fromLatin1(VOR_TEXT(report.name).c_str());
    SCOPED_TRACE(name.toStdString());
    // The definition stores the file name without its extension.
    const QString path =
        QDir(reportDir).filePath(QString::fromLatin1(VOR_TEXT(report.fileName).c_str()) + ".RPT");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    layouts.insert(path);
    std::map<std::string, std::string> formulas;
    // The definition lists its formulas as words separated by spaces. Each known word gets a value
    // that suits the data set: the start of the year, the set's own day or the first account.
    for (const QString& word :
         QString::fromLatin1(VOR_TEXT(report.formulas).c_str()).split(' ', Qt::SkipEmptyParts)) {
      if (word == "STARTDATE") formulas["STARTDATE"] = DateFormula(kYear, 1, 1);
      if (word == "ENDDATE") formulas["ENDDATE"] = DateFormula(kYear, kMonth, kDay);
      if (word == "BANKNO") formulas["BANKNO"] = std::to_string(records().banks.front().bankId);
    }
    // The path comes from the settings and not from the source tree, so RunLayout is called
    // directly instead of RunStandard.
    const ReportRun run = RunLayout(path, DemoSet::Get().directory(), formulas, out_.path());
    EXPECT_TRUE(run.started) << run.error.toStdString();
    // The presence of the quoted key in the layout's text is what counts, not its value. The
    // description is put in upper case, so its own spelling does not matter.
    const bool landscape = FileText(path).contains("\"landscape\"");
    const QString description = QString::fromLatin1(VOR_TEXT(report.description).c_str()).toUpper();
    EXPECT_EQ(landscape, description.contains("LANDSCAPE"));
    // Works in both directions: the category summary must have the word in its description, and no
    // other report may have it.
    EXPECT_EQ(path.endsWith("CATSUM.RPT"), description.contains("SUMMARIZE"));
  }
  // The set holds paths, so two definitions that share a layout count once, and six different
  // layouts must have been run.
  EXPECT_EQ(6u, layouts.size());
}

}  // namespace
}  // namespace vor::rpe::test
