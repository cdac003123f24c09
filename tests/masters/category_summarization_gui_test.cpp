// Category summarization: the figures each option gives, the reset of the summaries, the budgets
// option, the Summarize Categories dialog and the batch hint that reaches the category windows.
#include <QCheckBox>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "maintenance/category_summarization.h"
#include "maintenance/summarize.h"
#include "masters/category_ids.h"
#include "masters/category_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "shell/clock.h"
#include "shell/conversions.h"

using namespace masterstest;
namespace cat = vor::category;
namespace sum = vor::summarization;

// Lets the option be a test data column, which Qt Test stores by meta type. The macro must stand
// outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(SummarizeOption)

namespace {

// 5 August 1993.
const QDate kToday(1993, 8, 5);

// Takes the date from the program's clock, so it must be called after init() has set the day; the
// activity date then comes out as 08/05/1993.
SummarizeRequest Request(SummarizeOption option, bool budgets = true) {
  SummarizeRequest request;
  request.option = option;
  request.summarizeBudgets = budgets;
  request.activityName = QStringLiteral("Category Summarization");
  request.activityDate = TodayDayNumber();
  return request;
}

// Dereferences the result of the read without a check, so the category must exist.
double ThisMonth(const char* name) { return ReadCategory(QString::fromUtf8(name))->thisMonthTotal; }

}  // namespace

// Most tests here write a few categories, run SummarizeCategories() directly or through the
// dialog, and read the records back. Details supply the figures, summaries receive them, and a
// four-digit level decides which summary gets what.
class CategorySummarizationTest : public QObject, public WindowsTest<CVor2Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void levelChains_data();
  void levelChains();
  void theLevelExample_data();
  void theLevelExample();
  void allFourTotalsAndBudgetsAreSummed();
  void resetGivesEverySummaryTheRunsActivity_data();
  void resetGivesEverySummaryTheRunsActivity();
  void detailsAreUntouchedAndLevelZeroTakesNoPart();
  void anEmptyFileCompletes();
  void dialogRunsTheChosenOption();
  void dialogStaysWhenTheQuestionIsDenied();
  void dialogNeedsAnOption();
  void dialogCancelChangesNothing();
  void batchHintReloadsAnOpenStatisticsWindow();
  void noRecordStaysLockedAfterARun();
};

void CategorySummarizationTest::init() {
  // The fixed day makes the activity date predictable, whatever day the tests run on.
  QVERIFY(StartStore({.today = kToday, .presenterAfterStore = true}));
}

void CategorySummarizationTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// A chain starts with the level itself and then sets its digits to zero from the right, leaving
// out repeats: 1234 gives 1230, 1200 and 1000, while 1034 goes from 1030 straight to 1000 because
// its hundreds digit is zero already.
void CategorySummarizationTest::levelChains_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<QList<int>>("chain");
  QTest::newRow("four digits") << 1234 << QList<int>{1234, 1230, 1200, 1000};
  QTest::newRow("inner zero") << 1034 << QList<int>{1034, 1030, 1000};
  QTest::newRow("hundreds") << 1200 << QList<int>{1200, 1000};
  QTest::newRow("one digit") << 7 << QList<int>{7};
  // Levels count as four digits, so 12 is 0012. Clearing the last digit gives 10, and the next
  // step would be 0, which is no level and ends the chain.
  QTest::newRow("0012") << 12 << QList<int>{12, 10};
  QTest::newRow("highest") << 9999 << QList<int>{9999, 9990, 9900, 9000};
  // An empty chain means that a category without a level adds to no summary, not even to one at
  // level 0.
  QTest::newRow("zero") << 0 << QList<int>{};
}

void CategorySummarizationTest::levelChains() {
  QFETCH(int, level);
  QFETCH(QList<int>, chain);
  QList<int> got;
  for (int16_t code : SummaryLevelChain(static_cast<int16_t>(level))) got << code;
  QCOMPARE(got, chain);
}

// A has 10 at 1234 and B has 5 at 1200; S1, S2 and S3 are summaries at 1234, 1200 and 1000. With
// single level each amount stays on its own level, so S3 gets 0. With multiple levels B reaches S2
// and S3, and A joins it there just when 1230 is borne: 10 + 5 = 15.
void CategorySummarizationTest::theLevelExample_data() {
  QTest::addColumn<SummarizeOption>("option");
  QTest::addColumn<bool>("with1230");
  QTest::addColumn<double>("s1");
  QTest::addColumn<double>("s2");
  QTest::addColumn<double>("s3");
  // A's walk stops at 1230 unless some category bears that level.
  QTest::newRow("single level") << SummarizeOption::kSingleLevel << false << 10.0 << 5.0 << 0.0;
  QTest::newRow("multiple levels")
      << SummarizeOption::kMultipleLevels << false << 10.0 << 5.0 << 5.0;
  QTest::newRow("single level, 1230 borne")
      << SummarizeOption::kSingleLevel << true << 10.0 << 5.0 << 0.0;
  QTest::newRow("multiple levels, 1230 borne")
      << SummarizeOption::kMultipleLevels << true << 10.0 << 15.0 << 15.0;
}

void CategorySummarizationTest::theLevelExample() {
  QFETCH(SummarizeOption, option);
  QFETCH(bool, with1230);
  QFETCH(double, s1);
  QFETCH(double, s2);
  QFETCH(double, s3);
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("B"), 1200, false, 5)));
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  QVERIFY(Write(Leveled(QStringLiteral("S2"), 1200, true)));
  QVERIFY(Write(Leveled(QStringLiteral("S3"), 1000, true)));
  // C is a detail and adds no amount. Its mere presence at 1230 lets A's walk go on to 1200 and
  // 1000, so a level need not belong to a summary to count as borne.
  if (with1230) QVERIFY(Write(Leveled(QStringLiteral("C"), 1230, false)));

  QVERIFY(SummarizeCategories(Request(option), &store_->document(), nullptr));
  QVERIFY(presenter_->TextNumbers().empty());
  QCOMPARE(ThisMonth("S1"), s1);
  QCOMPARE(ThisMonth("S2"), s2);
  QCOMPARE(ThisMonth("S3"), s3);
  // This year moves with this month in the details, so it is summed alike.
  QCOMPARE(ReadCategory(QStringLiteral("S3"))->thisYearTotal, s3);
  QCOMPARE(ThisMonth("A"), 10.0);
  QCOMPARE(ThisMonth("B"), 5.0);
}

void CategorySummarizationTest::allFourTotalsAndBudgetsAreSummed() {
  // The two details share a level and have different values in all six figures, so a figure added
  // to the wrong field shows up in the sums.
  CategoryRecord first = Leveled(QStringLiteral("Gas"), 2110, false);
  first.thisMonthTotal = 10.1;
  first.lastMonthTotal = 20.2;
  first.thisYearTotal = 100.3;
  first.lastYearTotal = 1000.4;
  first.monthlyBudget = 15;
  first.yearlyBudget = 180;
  CategoryRecord second = Leveled(QStringLiteral("Oil"), 2110, false);
  second.thisMonthTotal = 0.2;
  second.lastMonthTotal = 0.1;
  second.thisYearTotal = 0.7;
  second.lastYearTotal = 0.6;
  second.monthlyBudget = 1.5;
  second.yearlyBudget = 18;
  QVERIFY(Write(first));
  QVERIFY(Write(second));
  CategoryRecord summary = Leveled(QStringLiteral("Fuel"), 2110, true);
  // A leftover budget that the reset must clear: the expected 16.5 is 15 + 1.5, without the 999.
  summary.monthlyBudget = 999;
  QVERIFY(Write(summary));
  // Fuel, Cars and Travel sit at 2110, 2100 and 2000, the full chain of the details' level, so all
  // three must end with the same sums.
  QVERIFY(Write(Leveled(QStringLiteral("Cars"), 2100, true)));
  QVERIFY(Write(Leveled(QStringLiteral("Travel"), 2000, true)));

  QVERIFY(SummarizeCategories(Request(SummarizeOption::kMultipleLevels), nullptr, nullptr));
  // Sums kept to the cent: 10.1 + 0.2 is stored as 10.30, not as 10.299999999999999.
  const QList<double> sums{10.3, 20.3, 101.0, 1001.0, 16.5, 198.0};
  for (const char* name : {"Fuel", "Cars", "Travel"}) {
    const auto stored = ReadCategory(QString::fromUtf8(name));
    const QList<double> figures{stored->thisMonthTotal, stored->lastMonthTotal,
                                stored->thisYearTotal,  stored->lastYearTotal,
                                stored->monthlyBudget,  stored->yearlyBudget};
    // Compares the doubles exactly, without a tolerance, so each stored sum must be the very same
    // double as the literal.
    QVERIFY2(figures == sums, name);
  }
  // Reset once, then one addition per detail.
  QCOMPARE(ReadCategory(QStringLiteral("Fuel"))->changeCount, int16_t{4});
  // Written at 1, reset to 2, then 3 after one detail and 4 after the other. Travel is reached
  // through the chain alone and still gets one write per detail.
  QCOMPARE(ReadCategory(QStringLiteral("Travel"))->changeCount, int16_t{4});
  // Details are read but not written, so the count stays where the first write left it.
  QCOMPARE(ReadCategory(QStringLiteral("Gas"))->changeCount, int16_t{1});
}

void CategorySummarizationTest::resetGivesEverySummaryTheRunsActivity_data() {
  QTest::addColumn<bool>("budgets");
  QTest::newRow("budgets summarized") << true;
  QTest::newRow("budgets kept") << false;
}

void CategorySummarizationTest::resetGivesEverySummaryTheRunsActivity() {
  QFETCH(bool, budgets);
  // A summary with stale figures and a level that takes part in nothing.
  CategoryRecord stale = Leveled(QStringLiteral("Old summary"), 0, true);
  // Every figure and activity field gets a value other than zero, so one that the reset leaves out
  // is noticed.
  stale.thisMonthTotal = 99;
  stale.lastMonthTotal = 98;
  stale.thisYearTotal = 97;
  stale.lastYearTotal = 96;
  stale.monthlyBudget = 50;
  stale.yearlyBudget = 600;
  ToRecordText(QStringLiteral("Landlord"), stale.lastActivityName);
  stale.lastActivityAmount = 43.1;
  stale.lastActivityDate = 700000;
  stale.lastActivityBankId = 2;
  stale.lastActivityCheckNumber = 1043;
  QVERIFY(Write(stale));
  // Has the same level 0 as the summary. If level 0 took part, the summary would end at 12 instead
  // of 0.
  CategoryRecord detail = Leveled(QStringLiteral("Loose detail"), 0, false, 12);
  detail.monthlyBudget = 7;
  QVERIFY(Write(detail));

  QVERIFY(
      SummarizeCategories(Request(SummarizeOption::kMultipleLevels, budgets), nullptr, nullptr));
  // Built from the stale record, so whatever is not set below must survive the run; without the
  // budgets option that includes the budgets of 50 and 600.
  CategoryRecord expected = stale;
  expected.thisMonthTotal = 0;
  expected.lastMonthTotal = 0;
  expected.thisYearTotal = 0;
  expected.lastYearTotal = 0;
  if (budgets) {
    expected.monthlyBudget = 0;
    expected.yearlyBudget = 0;
  }
  // SameBytes() also looks at the bytes behind the text, so the field is cleared before the new
  // name goes in.
  std::memset(expected.lastActivityName, 0, sizeof expected.lastActivityName);
  ToRecordText(QStringLiteral("Category Summarization"), expected.lastActivityName);
  expected.lastActivityAmount = 0;
  expected.lastActivityDate = TodayDayNumber();
  expected.lastActivityBankId = 0;
  expected.lastActivityCheckNumber = 0;
  // One write for the reset and none after it, since no detail adds to this summary.
  expected.changeCount = 2;
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Old summary")), expected));
  QCOMPARE(FormatDate(ReadCategory(QStringLiteral("Old summary"))->lastActivityDate),
           QStringLiteral("08/05/1993"));
}

void CategorySummarizationTest::detailsAreUntouchedAndLevelZeroTakesNoPart() {
  QVERIFY(Write(Leveled(QStringLiteral("No level"), 0, false, 40)));
  QVERIFY(Write(Leveled(QStringLiteral("Detail"), 3000, false, 1)));
  QVERIFY(Write(Leveled(QStringLiteral("Other detail"), 3000, false, 2)));
  QVERIFY(Write(Leveled(QStringLiteral("Zero summary"), 0, true)));
  QVERIFY(Write(Leveled(QStringLiteral("Summary"), 3000, true)));
  // Taken before the run; the byte comparison later includes the change count, so even a rewrite
  // with equal figures would be noticed.
  const auto detail = ReadCategory(QStringLiteral("Detail"));
  const auto noLevel = ReadCategory(QStringLiteral("No level"));

  QVERIFY(SummarizeCategories(Request(SummarizeOption::kMultipleLevels), nullptr, nullptr));
  QCOMPARE(ThisMonth("Summary"), 3.0);
  QCOMPARE(ThisMonth("Zero summary"), 0.0);
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Detail")), *detail));
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("No level")), *noLevel));
  // A second run starts from the reset again instead of adding on.
  QVERIFY(SummarizeCategories(Request(SummarizeOption::kMultipleLevels), nullptr, nullptr));
  // Adding on top of the first run would give 6.
  QCOMPARE(ThisMonth("Summary"), 3.0);
}

void CategorySummarizationTest::anEmptyFileCompletes() {
  // With no category at all the run still reports success and shows no message.
  QVERIFY(
      SummarizeCategories(Request(SummarizeOption::kSingleLevel), &store_->document(), nullptr));
  QVERIFY(presenter_->TextNumbers().empty());
  QVERIFY(Names().isEmpty());
  // The table lock was given back: another run can take it.
  QVERIFY(SummarizeCategories(Request(SummarizeOption::kSingleLevel), nullptr, nullptr));
}

void CategorySummarizationTest::dialogRunsTheChosenOption() {
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("B"), 1200, false, 5)));
  QVERIFY(Write(Leveled(QStringLiteral("S3"), 1000, true)));
  CVor45Dialog dialog(store_->document());
  bool startsSingle = false;
  bool startsWithBudgets = false;
  QString title;
  int result = 0;
  // exec() blocks, so the second function works on the dialog while it is open. It just notes
  // values, because a failing QCOMPARE inside it would return from that function alone and leave
  // the dialog open.
  QVERIFY(vortest::RunWithModal(
      [&] { result = dialog.exec(); },
      [&](QDialog& shown) {
        title = shown.windowTitle();
        // The starting state has to be read before the clicks below change it.
        auto* single = Control<QRadioButton>(&shown, sum::kSingleLevelId);
        startsSingle = single->isChecked();
        startsWithBudgets = Control<QCheckBox>(&shown, sum::kSummarizeBudgetsId)->isChecked();
        QTest::mouseClick(Control<QRadioButton>(&shown, sum::kMultipleLevelsId), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>(&shown, 1), Qt::LeftButton);
      }));
  QCOMPARE(title, QStringLiteral("Summarize Categories"));
  QVERIFY(startsSingle);
  QVERIFY(startsWithBudgets);
  // The question was asked once, and the presenter's reply, not set in this test, let the run go
  // ahead.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{sum::kTextConfirm});
  QCOMPARE(result, 1);
  // Proves that the clicked option was used: B's 5 reaches level 1000 with multiple levels, while
  // single level would leave 0. A's 10 stops at 1230, which no category bears.
  QCOMPARE(ThisMonth("S3"), 5.0);
  QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("S3"))->lastActivityName),
           QStringLiteral("Category Summarization"));
}

void CategorySummarizationTest::dialogStaysWhenTheQuestionIsDenied() {
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  const auto before = ReadCategory(QStringLiteral("S1"));
  CVor45Dialog dialog(store_->document());
  // Must be set before the dialog runs, because the question comes up while OK is being clicked.
  presenter_->Answer(vor::kAnswerNo);
  bool stayed = false;
  int result = 0;
  QVERIFY(
      vortest::RunWithModal([&] { result = dialog.exec(); },
                            [&](QDialog& shown) {
                              QTest::mouseClick(Control<QPushButton>(&shown, 1), Qt::LeftButton);
                              // The question has been asked and denied by the time the click
                              // returns, so the visibility now shows the outcome. The Cancel click
                              // that follows is needed to let exec() return.
                              stayed = shown.isVisible();
                              QTest::mouseClick(Control<QPushButton>(&shown, 2), Qt::LeftButton);
                            }));
  QVERIFY(stayed);
  // The result is the number of the button, 2 for Cancel, and not Qt's usual 0 for a rejected
  // dialog.
  QCOMPARE(result, 2);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{sum::kTextConfirm});
  // Not even the reset took place, which would have changed the activity and the change count.
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("S1")), *before));
}

void CategorySummarizationTest::dialogNeedsAnOption() {
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  const auto before = ReadCategory(QStringLiteral("S1"));
  CVor45Dialog dialog(store_->document());
  bool cleared = false;
  bool stayed = false;
  QString focus;
  QVERIFY(vortest::RunWithModal(
      [&] { dialog.exec(); },
      [&](QDialog& shown) {
        auto* clear =
            shown.findChild<QAction*>(QStringLiteral("cmd%1").arg(vor::command::kClearFields));
        // Clearing the fields gives the state without an option; a click on a radio button could
        // only move the choice to another one.
        clear->trigger();
        cleared = !Control<QRadioButton>(&shown, sum::kSingleLevelId)->isChecked() &&
                  !Control<QRadioButton>(&shown, sum::kMultipleLevelsId)->isChecked() &&
                  !Control<QCheckBox>(&shown, sum::kSummarizeBudgetsId)->isChecked();
        QTest::mouseClick(Control<QPushButton>(&shown, 1), Qt::LeftButton);
        stayed = shown.isVisible();
        focus = FocusedControl(&shown);
        // The dialog is still open after the refusal and has to be closed here, or exec() would
        // not return.
        shown.reject();
      }));
  QVERIFY(cleared);
  QVERIFY(stayed);
  QCOMPARE(focus, QStringLiteral("c4501"));
  // This is the sole message, so the option is checked before the confirmation is asked.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{sum::kTextOptionRequired});
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("S1")), *before));
}

void CategorySummarizationTest::dialogCancelChangesNothing() {
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  const auto before = ReadCategory(QStringLiteral("S1"));
  CVor45Dialog dialog(store_->document());
  int result = 0;
  QVERIFY(vortest::RunWithModal(
      [&] { result = dialog.exec(); },
      [&](QDialog& shown) { QTest::mouseClick(Control<QPushButton>(&shown, 2), Qt::LeftButton); }));
  QCOMPARE(result, 2);
  // Cancel leaves without the confirmation question.
  QVERIFY(presenter_->TextNumbers().empty());
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("S1")), *before));
}

void CategorySummarizationTest::batchHintReloadsAnOpenStatisticsWindow() {
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  // Set before the window is built, so that it opens on the summary and not on A, the first
  // category.
  store_->document().currentCategory = QStringLiteral("S1");
  auto* statistics = new CVor2Form(store_->document());
  windows_.emplace_back(statistics);
  statistics->show();
  HintRecorder probe(store_->document());
  // The starting value, which shows that the 10.00 seen later comes from a reload.
  QCOMPARE(FieldText(statistics, cat::kStatsThisMonthId), QStringLiteral("0.00"));

  // The run is given the document here, which lets it send its hint; tests that pass nullptr look
  // at the records alone.
  QVERIFY(
      SummarizeCategories(Request(SummarizeOption::kSingleLevel), &store_->document(), nullptr));
  // One hint for the whole run, although S1 is written twice, by the reset and by A's amount.
  QCOMPARE(probe.received.size(), size_t{1});
  QCOMPARE(probe.received.front().code, 2);
  // get_if() gives null when the hint is of another kind, so the pointer is checked before its
  // fields are read.
  const auto* batch = std::get_if<CVorDocBatchHint>(&probe.received.front().hint);
  QVERIFY(batch != nullptr);
  QCOMPARE(batch->sender, int16_t{45});
  QCOMPARE(batch->categories, int16_t{1});
  QCOMPARE(batch->companies + batch->bankAccounts + batch->history + batch->invoices, 0);
  QVERIFY(store_->document().isModified());
  // The statistics window reloaded S1: the sum, and a summary's latest activity (no amount).
  QCOMPARE(FieldText(statistics, cat::kStatsThisMonthId), QStringLiteral("10.00"));
  QCOMPARE(FieldText(statistics, cat::kStatsActivityNameId),
           QStringLiteral("Category Summarization"));
  QCOMPARE(FieldText(statistics, cat::kStatsActivityDateId), QStringLiteral("08/05/1993"));
  QCOMPARE(FieldText(statistics, cat::kStatsActivityAmountId), QString());
  // Written at 1, reset to 2, A's amount added at 3: the window holds the last state, so it
  // reloaded after the final write.
  QCOMPARE(statistics->loadedChangeCount(), int16_t{3});
}

// The peer program reads each category with a lock and prints 0 when that succeeds. The detail A
// is tried along with both summaries, so a lock left on a record that was merely read would show
// too.
void CategorySummarizationTest::noRecordStaysLockedAfterARun() {
  // init() has already started a store without the multi-user setting, so that one is stopped and
  // another started in its place.
  StopStore();
  QVERIFY(StartStore(
      {.today = kToday, .multiUser = true, .presenterAfterStore = true, .signOn = false}));
  QVERIFY(Write(Leveled(QStringLiteral("A"), 1234, false, 10)));
  QVERIFY(Write(Leveled(QStringLiteral("S1"), 1234, true)));
  // Shares level 1234 with S1, so A's amount has two summaries to go to.
  QVERIFY(Write(Leveled(QStringLiteral("Z"), 1234, true)));
  QVERIFY(SummarizeCategories(Request(SummarizeOption::kMultipleLevels), nullptr, nullptr));
  QVERIFY(presenter_->TextNumbers().empty());
  // Z gets the full 10 although S1 bears the same level: the amount goes to both summaries,
  // neither split nor given to the first alone.
  QCOMPARE(ThisMonth("Z"), 10.0);
  // Another workstation may change any of them now.
  QCOMPARE(RunPeer(store_->path(), {"readlock", "A", "readlock", "S1", "readlock", "Z"}),
           (QStringList{"readlock A 0", "readlock S1 0", "readlock Z 0"}));
}

// Supplies main() with an application object, which the dialogs and windows need before any of
// them can be built.
QTEST_MAIN(CategorySummarizationTest)
#include "category_summarization_gui_test.moc"
