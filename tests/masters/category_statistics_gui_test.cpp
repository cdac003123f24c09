// The Category Statistics window: what it shows, the Adjust commands through the input box, and
// what a user without the category update right may do.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "masters/category_ids.h"
#include "masters/category_statistics.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/conversions.h"

using namespace masterstest;
namespace cat = vor::category;
namespace cmd = vor::command;

namespace {

// What one input box showed, and the answer given to it.
struct BoxSeen {
  QString caption;
  QString prompt;
  QString proposed;
  // Stays 0 until Answer() has read a real box, so the later comparison with 12 also fails when no
  // box was noted.
  int maxLength = 0;
};

// An action for the input box: notes what it shows, then types text and presses OK (or Cancel
// when text is null).
vortest::ModalScript::Action Answer(BoxSeen* seen, const QString& text) {
  // The action runs later, inside the box's own event loop. It therefore keeps its own copy of
  // text, while the BoxSeen is held by pointer and has to outlive the command that shows the box.
  return [seen, text](QDialog& box) {
    auto* value = box.findChild<QLineEdit*>(QStringLiteral("c8102"));
    // seen may be null when just the reply matters. The values are noted before any typing,
    // because typing replaces the proposed text.
    if (seen != nullptr) {
      seen->caption = box.windowTitle();
      seen->prompt = box.findChild<QLabel*>(QStringLiteral("c8101"))->text();
      seen->proposed = value->text();
      seen->maxLength = value->maxLength();
    }
    // Null and empty are different here: QString() presses Cancel, while an empty but non-null
    // text types nothing and presses OK on the proposed value.
    if (text.isNull()) {
      box.findChild<QPushButton*>(QStringLiteral("c2"))->click();
      return;
    }
    value->setFocus();
    // With the whole text selected, the first key replaces it; without this the keys would be
    // mixed into the proposal, such as "1,234.5" into "10.00".
    value->selectAll();
    QTest::keyClicks(value, text);
    box.findChild<QPushButton*>(QStringLiteral("c1"))->click();
  };
}

}  // namespace

// Qt Test runs each private slot as a test and repeats it for every row of the matching _data
// slot. init() and cleanup() surround each of these runs, so every row has a fresh store and no
// test depends on records left by another.
class CategoryStatisticsTest : public QObject, public WindowsTest<CVor2Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void showsTotalsAndLatestActivity_data();
  void showsTotalsAndLatestActivity();
  void opensOnTheCurrentCategoryWithAPickList();
  void adjustSetsOneTotal_data();
  void adjustSetsOneTotal();
  void adjustShowsTheBoxAgainAfterAnEntryThatIsNoAmount();
  void adjustCancelledLeavesTheRecordAsItWas();
  void adjustRefusedWhenTheCategoryChangedElsewhere();
  void adjustWithNothingShownSaysSo();
  void withoutTheUpdateRightOnlyLookingIsAllowed();
  void closesWithoutAQuestion();
};

// When this check fails, Qt Test skips the test function, so no test body runs without a started
// store.
void CategoryStatisticsTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

// StopStore() must return an empty list; anything in it fails the test even if the body itself
// passed.
void CategoryStatisticsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void CategoryStatisticsTest::showsTotalsAndLatestActivity_data() {
  QTest::addColumn<bool>("summaryOnly");
  QTest::addColumn<double>("amount");
  QTest::addColumn<int>("bankId");
  QTest::addColumn<int>("checkNumber");
  QTest::addColumn<QStringList>("activity");  // name, amount, date, check #
  // Has to equal the lastActivityDate that the test function writes. The expected text comes from
  // FormatDate(), so the rows do not depend on the date layout.
  const int date = 728000;
  const QString day = FormatDate(date);
  // The last text depends on two numbers: bank 2 with check 1043 gives "2-1043", bank 2 with check
  // 0 gives "Bank 2", and bank 0 with check 0 gives "Cash".
  QTest::newRow("check from a bank")
      << false << 43.1 << 2 << 1043 << QStringList{"Landlord", "43.10", day, "2-1043"};
  QTest::newRow("bank without check")
      << false << 1250.0 << 2 << 0 << QStringList{"Landlord", "1,250.00", day, "Bank 2"};
  QTest::newRow("cash") << false << 5.0 << 0 << 0 << QStringList{"Landlord", "5.00", day, "Cash"};
  // A negative amount is shown like any other; whether the activity appears depends on the size of
  // the amount, not on its sign.
  QTest::newRow("voided payment") << false << -43.1 << 2 << 1043
                                  << QStringList{"Landlord", "-43.10", day, "2-1043"};
  QTest::newRow("no amount") << false << 0.0 << 2 << 1043 << QStringList{"", "", "", ""};
  // 0.004 is 0.00 to the cent and counts as no amount, so all four fields stay blank although
  // name, date, bank and check are stored.
  QTest::newRow("less than a cent") << false << 0.004 << 2 << 1043 << QStringList{"", "", "", ""};
  // A summary category keeps name and date but leaves amount and check blank, even with 43.1, bank
  // 2 and check 1043 in the record.
  QTest::newRow("summary") << true << 43.1 << 2 << 1043 << QStringList{"Landlord", "", day, ""};
}

void CategoryStatisticsTest::showsTotalsAndLatestActivity() {
  QFETCH(bool, summaryOnly);
  QFETCH(double, amount);
  QFETCH(int, bankId);
  QFETCH(int, checkNumber);
  QFETCH(QStringList, activity);
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  rent.summaryOnly = summaryOnly ? 1 : 0;
  rent.thisMonthTotal = 1234.5;
  rent.lastMonthTotal = 0.25;
  rent.thisYearTotal = 9876543.21;
  rent.lastYearTotal = 0;
  ToRecordText(QStringLiteral("Landlord"), rent.lastActivityName);
  rent.lastActivityAmount = amount;
  rent.lastActivityDate = 728000;
  rent.lastActivityBankId = static_cast<int16_t>(bankId);
  rent.lastActivityCheckNumber = checkNumber;
  // The record must be stored before the window opens, as the window loads it then. Rent is the
  // sole record, so it is shown without a current category being set.
  QVERIFY(Write(rent));
  auto* window = OpenWindow();
  QCOMPARE(FieldText(window, cat::kStatsDescriptionId), QStringLiteral("Apartment"));
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its own arguments.
  QCOMPARE((QStringList{
               FieldText(window, cat::kStatsThisMonthId), FieldText(window, cat::kStatsLastMonthId),
               FieldText(window, cat::kStatsThisYearId), FieldText(window, cat::kStatsLastYearId)}),
           (QStringList{"1,234.50", "0.25", "9,876,543.21", "0.00"}));
  QCOMPARE((QStringList{FieldText(window, cat::kStatsActivityNameId),
                        FieldText(window, cat::kStatsActivityAmountId),
                        FieldText(window, cat::kStatsActivityDateId),
                        FieldText(window, cat::kStatsActivityCheckId)}),
           activity);
  // Walks the ids as one range, so the ids from the description to the check field have to stay
  // consecutive. The message names the id that failed.
  for (int id = cat::kStatsDescriptionId; id <= cat::kStatsActivityCheckId; ++id) {
    QVERIFY2(Control<QLineEdit>(window, id)->isReadOnly(), qPrintable(QString::number(id)));
  }
}

void CategoryStatisticsTest::opensOnTheCurrentCategoryWithAPickList() {
  // Each name doubles as the description, so the description field tells which record is loaded.
  for (const char* name : {"Auto", "Rent"}) QVERIFY(Write(Category(name, name)));
  // Rent sorts after Auto, so opening on it proves that the window follows the document and does
  // not simply take the first record.
  store_->document().currentCategory = QStringLiteral("Rent");
  auto* window = OpenWindow();
  QVERIFY(!window->selector()->isEditable());
  QCOMPARE(window->selector()->objectName(), QStringLiteral("c201"));
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Rent"));
  // The link works both ways: a pick loads the other record and also writes its name back to the
  // document's current category.
  Pick(window->selector(), QStringLiteral("Auto"));
  QCOMPARE(FieldText(window, cat::kStatsDescriptionId), QStringLiteral("Auto"));
  QCOMPARE(store_->document().currentCategory, QStringLiteral("Auto"));
}

// The four totals differ, so a command that reads the wrong one shows the wrong proposal. 1030
// also checks that the proposal carries the thousands separator. The values must match those set
// in the test function.
void CategoryStatisticsTest::adjustSetsOneTotal_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("control");
  QTest::addColumn<QString>("proposed");  // the total's value before, as the control shows it
  QTest::newRow("this month") << cat::kAdjustThisMonth << cat::kStatsThisMonthId << "10.00";
  QTest::newRow("last month") << cat::kAdjustLastMonth << cat::kStatsLastMonthId << "20.00";
  QTest::newRow("this year") << cat::kAdjustThisYear << cat::kStatsThisYearId << "1,030.00";
  QTest::newRow("last year") << cat::kAdjustLastYear << cat::kStatsLastYearId << "40.00";
}

void CategoryStatisticsTest::adjustSetsOneTotal() {
  QFETCH(int, command);
  QFETCH(int, control);
  QFETCH(QString, proposed);
  CategoryRecord rent = Category(QStringLiteral("Rent"));
  rent.thisMonthTotal = 10;
  rent.lastMonthTotal = 20;
  rent.thisYearTotal = 1030;
  rent.lastYearTotal = 40;
  QVERIFY(Write(rent));
  auto* window = OpenWindow();
  // Created after the window has opened, so it records just what the adjustment sends.
  HintRecorder probe(store_->document());
  BoxSeen seen;
  // onCommand() does not return until the box is closed, so the answer has to be arranged
  // beforehand. The entry "1,234.5" is accepted with its separator and a single decimal, stored as
  // 1234.5 and shown as "1,234.50".
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(command); },
                                Answer(&seen, QStringLiteral("1,234.5"))));

  QVERIFY(Messages().empty());
  QCOMPARE(seen.caption, QStringLiteral("Adjust Category Statistics"));
  QCOMPARE(seen.prompt, QStringLiteral("Enter new total payment amount"));
  QCOMPARE(seen.proposed, proposed);
  QCOMPARE(seen.maxLength, 12);
  // Starting from a copy of the whole record lets the byte comparison catch a change to any other
  // field. The one adjustment raises the change count from 1 to 2.
  CategoryRecord expected = rent;
  expected.changeCount = 2;
  switch (command) {
    case cat::kAdjustThisMonth:
      expected.thisMonthTotal = 1234.5;
      break;
    case cat::kAdjustLastMonth:
      expected.lastMonthTotal = 1234.5;
      break;
    case cat::kAdjustThisYear:
      expected.thisYearTotal = 1234.5;
      break;
    // Stands for kAdjustLastYear, the one command left in the rows; a row with a further command
    // would need its own case.
    default:
      expected.lastYearTotal = 1234.5;
      break;
  }
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), expected));
  QCOMPARE(FieldText(window, control), QStringLiteral("1,234.50"));
  // The window must take over the new count along with the total, because a window still at 1
  // would no longer match the stored record.
  QCOMPARE(window->loadedChangeCount(), int16_t{2});
  QCOMPARE(probe.CategoryHints(), QStringList{"2:2:Rent"});
  QVERIFY(store_->document().isModified());
}

void CategoryStatisticsTest::adjustShowsTheBoxAgainAfterAnEntryThatIsNoAmount() {
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  auto* window = OpenWindow();
  BoxSeen second;
  // Both scripts must exist before the command, which shows both boxes before it returns. They
  // answer in the order of creation: "abc" goes to the first box, "100" to the one that comes
  // back.
  vortest::ModalScript first(Answer(nullptr, QStringLiteral("abc")));
  vortest::ModalScript again(Answer(&second, QStringLiteral("100")));
  window->onCommand(cat::kAdjustThisMonth);
  QVERIFY(first.Ran());
  QVERIFY(again.Ran());
  QCOMPARE(Messages(), std::vector<int>{vor::text::kInvalidAmount});
  // The box came back with the user's last entry.
  QCOMPARE(second.proposed, QStringLiteral("abc"));
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->thisMonthTotal, 100.0);
  // The rejected entry wrote nothing: the count went from 1 to 2 for the valid amount alone.
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{2});
  QCOMPARE(FieldText(window, cat::kStatsThisMonthId), QStringLiteral("100.00"));
}

void CategoryStatisticsTest::adjustCancelledLeavesTheRecordAsItWas() {
  CategoryRecord rent = Category(QStringLiteral("Rent"));
  rent.lastMonthTotal = 77;
  QVERIFY(Write(rent));
  // Read back from the store, so that the later comparison covers the record as stored, change
  // count included.
  const auto before = ReadCategory(QStringLiteral("Rent"));
  auto* window = OpenWindow();
  HintRecorder probe(store_->document());
  // First a wrong entry, then Cancel on the box shown again.
  vortest::ModalScript first(Answer(nullptr, QStringLiteral("12x")));
  // The null text makes Answer() press Cancel.
  vortest::ModalScript cancel(Answer(nullptr, QString()));
  window->onCommand(cat::kAdjustLastMonth);
  QVERIFY(first.Ran());
  QVERIFY(cancel.Ran());
  QCOMPARE(Messages(), std::vector<int>{vor::text::kInvalidAmount});
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  QCOMPARE(FieldText(window, cat::kStatsLastMonthId), QStringLiteral("77.00"));
  QVERIFY(probe.received.empty());
  // Nothing of the cancelled change stays behind: the next adjustment goes through.
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(cat::kAdjustLastMonth); },
                                Answer(nullptr, QStringLiteral("78"))));
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->lastMonthTotal, 78.0);
  // Still a single step from 1 to 2, so the cancelled attempt used up no change count.
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{2});
}

void CategoryStatisticsTest::adjustRefusedWhenTheCategoryChangedElsewhere() {
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  auto* window = OpenWindow();
  // The order matters: the window has loaded Rent already and now holds an outdated copy. A change
  // made before opening would be loaded with the record, and the adjustment would go through.
  QVERIFY(ChangeCategory(QStringLiteral("Rent"), [](CategoryRecord& category) {
    ToRecordText(QStringLiteral("changed elsewhere"), category.description);
  }));
  const auto changed = ReadCategory(QStringLiteral("Rent"));
  // No input box may show: a script waits briefly to catch one.
  vortest::ModalScript noBox(Answer(nullptr, QStringLiteral("100")), 300);
  // The record is checked before the amount is asked for, so the user does not type an entry that
  // would then be refused.
  window->onCommand(cat::kAdjustThisMonth);
  QVERIFY(!noBox.Ran());
  QCOMPARE(Messages(), std::vector<int>{vor::text::kFileUpdateConcurrencyError});
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *changed));
}

void CategoryStatisticsTest::adjustWithNothingShownSaysSo() {
  // No record has been written, so the window opens with nothing loaded and an Adjust command has
  // no target.
  auto* window = OpenWindow();
  vortest::ModalScript noBox(Answer(nullptr, QStringLiteral("100")), 300);
  window->onCommand(cat::kAdjustThisYear);
  QVERIFY(!noBox.Ran());
  QCOMPARE(Messages(), std::vector<int>{cat::kTextNothingSelected});
}

void CategoryStatisticsTest::withoutTheUpdateRightOnlyLookingIsAllowed() {
  // The two lists differ just in 0, which the second lacks; that is what disables the commands
  // checked below. Write() still succeeds afterwards, so the test's own helper is not bound by the
  // right.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
  QVERIFY(Write(Category(QStringLiteral("Auto"))));
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  const auto before = ReadCategory(QStringLiteral("Rent"));
  store_->document().currentCategory = QStringLiteral("Rent");
  auto* window = OpenWindow();
  for (int command : {cat::kAdjustThisMonth, cat::kAdjustLastMonth, cat::kAdjustThisYear,
                      cat::kAdjustLastYear, cmd::kDeleteRecord}) {
    // The commands are known to the window but disabled, unlike kClearFields below, which it does
    // not handle at all.
    QVERIFY2(window->handlesCommand(command), qPrintable(QString::number(command)));
    QVERIFY2(!window->commandEnabled(command), qPrintable(QString::number(command)));
  }
  QVERIFY(!window->handlesCommand(cmd::kClearFields));
  for (int command :
       {cmd::kFirstRecord, cmd::kPreviousRecord, cmd::kNextRecord, cmd::kLastRecord}) {
    QVERIFY2(window->commandEnabled(command), qPrintable(QString::number(command)));
  }
  // onCommand() is called directly, past the disabled state, so the window itself has to ignore
  // the command. It does so silently, with neither a box nor a message.
  vortest::ModalScript noBox(Answer(nullptr, QStringLiteral("100")), 300);
  window->onCommand(cat::kAdjustThisMonth);
  window->onCommand(cmd::kDeleteRecord);
  QVERIFY(!noBox.Ran());
  QVERIFY(Messages().empty());
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  // Looking around still works.
  window->onCommand(cmd::kFirstRecord);
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Auto"));
}

void CategoryStatisticsTest::closesWithoutAQuestion() {
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  auto* window = OpenWindow();
  // Control() returns null for an absent button: the window has no button 1, just button 2 to
  // close it.
  QVERIFY(!Control<QPushButton>(window, 1));
  QTest::mouseClick(Control<QPushButton>(window, 2), Qt::LeftButton);
  QVERIFY(Messages().empty());
  QVERIFY(!window->isVisible());
}

// The moc output included below is needed because the Q_OBJECT class is declared in a .cpp file,
// and it has to come after the class.
QTEST_MAIN(CategoryStatisticsTest)
#include "category_statistics_gui_test.moc"
