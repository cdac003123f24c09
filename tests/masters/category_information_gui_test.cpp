// The Category Information window: its validations, what it saves, new categories typed over
// shown ones, its buttons, its rights and the "Allow No Category" option.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "masters/category_ids.h"
#include "masters/category_information.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"

using namespace masterstest;
namespace cat = vor::category;
namespace cmd = vor::command;

namespace {

// How the window's type radios are set: "income", "expense" or "none".
void SetType(QWidget* window, const QString& type) {
  auto* income = Control<QRadioButton>(window, cat::kIncomeId);
  auto* expense = Control<QRadioButton>(window, cat::kExpenseId);
  if (type == QLatin1String("income")) {
    // A real click, so that handlers tied to clicked run as they do for a user. Clicking a radio
    // that is already checked leaves it checked.
    QTest::mouseClick(income, Qt::LeftButton);
  } else if (type == QLatin1String("expense")) {
    QTest::mouseClick(expense, Qt::LeftButton);
  } else {
    // The radios exclude each other; clearing both takes them apart for a moment.
    for (QRadioButton* radio : {income, expense}) {
      // Qt ignores setChecked(false) on the checked radio of an exclusive group. Turning the
      // exclusivity back on afterwards checks neither of them.
      radio->setAutoExclusive(false);
      radio->setChecked(false);
      radio->setAutoExclusive(true);
    }
  }
}

// A click toggles the box, so it is sent only when the state differs. A box that is already right
// gets no click and causes no change in the window.
void SetCheck(QWidget* window, int id, bool checked) {
  auto* box = Control<QCheckBox>(window, id);
  if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton);
}

}  // namespace

// The tests fill the fields the way a user would, with clicks and typed text, and then compare
// three things: the messages shown, the stored records and the state of the window. Categories a
// test needs are written before OpenWindow, so that the window finds them when it opens.
class CategoryInformationTest : public QObject, public WindowsTest<CVor1Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void validationsRefuseTheFirstBadField_data();
  void validationsRefuseTheFirstBadField();
  void savesWhatTheFieldsHold_data();
  void savesWhatTheFieldsHold();
  void entryLimitsTakeNoMoreCharacters_data();
  void entryLimitsTakeNoMoreCharacters();
  void aNameTypedOverAShownCategoryMakesASecondOne_data();
  void aNameTypedOverAShownCategoryMakesASecondOne();
  void clearFieldsLeavesExpenseChecked();
  void showStatsNeedsASelectedCategory();
  void summarizeRunsTheSummarizationDialog();
  void withoutTheUpdateRightNothingCanBeChanged();
  void allowNoCategoryToggledTwiceSendsFiveThenFour();
};

void CategoryInformationTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

void CategoryInformationTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// The first six columns are typed or clicked into the window; message and focus are the one
// message expected and the control that must then hold the focus. The fields are checked in the
// order name, type, tax, monthly budget, yearly budget, level. A row with several bad values must
// report the earliest one.
void CategoryInformationTest::validationsRefuseTheFirstBadField_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("tax");
  QTest::addColumn<QString>("monthly");
  QTest::addColumn<QString>("yearly");
  QTest::addColumn<QString>("level");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("focus");
  // The shown category is Rent; Food exists too.
  auto row = [](const char* tag, const char* name, const char* type, bool tax, const char* monthly,
                const char* yearly, const char* level, int message, const char* focus) {
    // The cells are streamed in the order of the addColumn calls, and each must have exactly its
    // column's type, hence the conversion of the literals to QString.
    QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(type) << tax
                       << QString::fromUtf8(monthly) << QString::fromUtf8(yearly)
                       << QString::fromUtf8(level) << message << QString::fromUtf8(focus);
  };
  row("name empty", "", "expense", false, "", "", "", cat::kTextNameRequired, "c101");
  // Blanks do not count as a name: three of them give the same message as an empty field.
  row("name only blanks", "   ", "expense", false, "", "", "", cat::kTextNameRequired, "c101");
  // Rent is shown, so typing the name of the stored Food is refused and does not overwrite Food.
  // The rows below type "Rent" again, which is accepted as the shown category's own name.
  row("name of another category", "Food", "expense", false, "", "", "", cat::kTextNameUsed, "c101");
  row("no type", "Rent", "none", false, "", "", "", cat::kTextTypeRequired, "c103");
  // An income category cannot be tax deductible. The focus goes to the tax box c105, not to the
  // type radios.
  row("income with tax", "Rent", "income", true, "", "", "", cat::kTextIncomeNotTax, "c105");
  row("monthly letters", "Rent", "expense", false, "12a", "", "", cat::kTextBadMonthlyBudget,
      "c106");
  // Eight digits fit into the field, so it is the check of the value that refuses them. The
  // largest amount the saving test below accepts is 9999999.99.
  row("monthly over the limit", "Rent", "expense", false, "10000000", "", "",
      cat::kTextBadMonthlyBudget, "c106");
  row("monthly two periods", "Rent", "expense", false, "1.2.3", "", "", cat::kTextBadMonthlyBudget,
      "c106");
  // A minus sign is refused outright, so a budget cannot be negative.
  row("yearly with a sign", "Rent", "expense", false, "", "-5", "", cat::kTextBadYearlyBudget,
      "c107");
  row("level letters", "Rent", "expense", false, "", "", "1a", cat::kTextBadLevel, "c108");
  row("level with a period", "Rent", "expense", false, "", "", "1.5", cat::kTextBadLevel, "c108");
  // A grouping comma is accepted in the budgets, as in "1,234.5", but not in the level.
  row("level with a comma", "Rent", "expense", false, "", "", "1,2", cat::kTextBadLevel, "c108");
  // The order of the checks.
  row("name before type", "", "none", false, "", "", "", cat::kTextNameRequired, "c101");
  row("type before tax", "Rent", "none", true, "x", "", "", cat::kTextTypeRequired, "c103");
  // Four fields are wrong here, the tax box and the three numbers, and only the tax message may
  // appear.
  row("tax before budgets", "Rent", "income", true, "x", "x", "x", cat::kTextIncomeNotTax, "c105");
  row("monthly before yearly", "Rent", "expense", false, "x", "x", "x", cat::kTextBadMonthlyBudget,
      "c106");
  // The monthly budget is valid in this row, which lets the checks get as far as the yearly one.
  row("yearly before level", "Rent", "expense", false, "5", "x", "x", cat::kTextBadYearlyBudget,
      "c107");
}

void CategoryInformationTest::validationsRefuseTheFirstBadField() {
  QFETCH(QString, name);
  QFETCH(QString, type);
  QFETCH(bool, tax);
  QFETCH(QString, monthly);
  QFETCH(QString, yearly);
  QFETCH(QString, level);
  QFETCH(int, message);
  QFETCH(QString, focus);
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  // The budget and level are not zero, so a save that slipped through would show: a row that
  // leaves these fields empty would store 0 in both.
  rent.monthlyBudget = 100;
  rent.summaryLevel = 10;
  QVERIFY(Write(rent));
  QVERIFY(Write(Category(QStringLiteral("Food"))));
  // Food comes first by name, so the document has to name Rent for the window to open on it.
  store_->document().currentCategory = QStringLiteral("Rent");
  // Read back from the store, so that the later comparison is between two stored states and not
  // with the local rent.
  const auto before = ReadCategory(QStringLiteral("Rent"));
  auto* window = OpenWindow();

  Retype(window->selector()->lineEdit(), name);
  SetType(window, type);
  SetCheck(window, cat::kTaxDeductibleId, tax);
  Retype(Control<QLineEdit>(window, cat::kMonthlyBudgetId), monthly);
  Retype(Control<QLineEdit>(window, cat::kYearlyBudgetId), yearly);
  Retype(Control<QLineEdit>(window, cat::kLevelId), level);
  ClickOk(window);

  // Comparing the whole list also fails on a second message, which proves that the checks stop at
  // the first bad field.
  QCOMPARE(Messages(), std::vector<int>{message});
  QCOMPARE(FocusedControl(window), focus);
  QCOMPARE(Names(), (QStringList{"Food", "Rent"}));
  // The bytes cover every member, the change count included, so even a save with equal values that
  // only raised the count would fail.
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  // A refused save leaves the entries marked as unsaved, so the user can correct the bad field and
  // try again.
  QVERIFY(window->fieldsChanged());
}

// The first six columns are entered, the stored ones are expected in the record, and shown is what
// the fields display once the save has rewritten them. In storedType 1 is income and 2 is expense.
void CategoryInformationTest::savesWhatTheFieldsHold_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("tax");
  QTest::addColumn<QString>("monthly");
  QTest::addColumn<QString>("yearly");
  QTest::addColumn<QString>("level");
  QTest::addColumn<bool>("summaryOnly");
  QTest::addColumn<int>("storedType");
  QTest::addColumn<double>("storedMonthly");
  QTest::addColumn<double>("storedYearly");
  QTest::addColumn<int>("storedLevel");
  QTest::addColumn<QStringList>("shown");  // monthly, yearly, level after the save
  // Empty numbers are not an error: they are stored as 0, and the fields then show "0.00", "0.00"
  // and "0".
  QTest::newRow("empty budgets and level")
      << "expense" << false << ""
      << ""
      << "" << false << 2 << 0.0 << 0.0 << 0 << QStringList{"0.00", "0.00", "0"};
  QTest::newRow("blank budgets and level")
      << "expense" << false << "  "
      << " "
      << "  " << false << 2 << 0.0 << 0.0 << 0 << QStringList{"0.00", "0.00", "0"};
  // Grouping is optional on entry and added on display: "1,234.5" is stored as 1234.5 and comes
  // back as "1,234.50", and "12000" comes back as "12,000.00".
  QTest::newRow("grouped amounts") << "expense" << false << "1,234.5"
                                   << "12000"
                                   << "12" << false << 2 << 1234.5 << 12000.0 << 12
                                   << QStringList{"1,234.50", "12,000.00", "12"};
  QTest::newRow("level after a blank")
      << "expense" << false << ""
      << ""
      << " 12" << false << 2 << 0.0 << 0.0 << 12 << QStringList{"0.00", "0.00", "12"};
  // The upper bounds of value and length together: "9,999,999.99" is exactly the twelve characters
  // a budget field takes, and "9999" the four of the level. This is also the one row that sets the
  // summary-only box.
  QTest::newRow("largest values") << "expense" << false << "9999999.99"
                                  << "9,999,999.99"
                                  << "9999" << true << 2 << 9999999.99 << 9999999.99 << 9999
                                  << QStringList{"9,999,999.99", "9,999,999.99", "9999"};
  // Leading zeros are dropped and the number is read as decimal, so "0100" is 100. The tax box is
  // accepted here because the type is expense.
  QTest::newRow("expense tax deductible")
      << "expense" << true << "5"
      << "60"
      << "0100" << false << 2 << 5.0 << 60.0 << 100 << QStringList{"5.00", "60.00", "100"};
  QTest::newRow("income") << "income" << false << ""
                          << ""
                          << "" << false << 1 << 0.0 << 0.0 << 0
                          << QStringList{"0.00", "0.00", "0"};
}

void CategoryInformationTest::savesWhatTheFieldsHold() {
  QFETCH(QString, type);
  QFETCH(bool, tax);
  QFETCH(QString, monthly);
  QFETCH(QString, yearly);
  QFETCH(QString, level);
  QFETCH(bool, summaryOnly);
  QFETCH(int, storedType);
  QFETCH(double, storedMonthly);
  QFETCH(double, storedYearly);
  QFETCH(int, storedLevel);
  QFETCH(QStringList, shown);
  auto* window = OpenWindow();
  // This test writes no category beforehand, so the typed name makes a new record, which is why
  // the change count below must be 1.
  Retype(window->selector()->lineEdit(), QStringLiteral("Misc"));
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("Odds and ends"));
  SetType(window, type);
  SetCheck(window, cat::kTaxDeductibleId, tax);
  Retype(Control<QLineEdit>(window, cat::kMonthlyBudgetId), monthly);
  Retype(Control<QLineEdit>(window, cat::kYearlyBudgetId), yearly);
  Retype(Control<QLineEdit>(window, cat::kLevelId), level);
  SetCheck(window, cat::kSummaryOnlyId, summaryOnly);
  ClickOk(window);

  QVERIFY(Messages().empty());
  const auto stored = ReadCategory(QStringLiteral("Misc"));
  // Stops the test here when nothing was stored, before the lines below dereference the empty
  // optional.
  QVERIFY(stored.has_value());
  QCOMPARE(FromRecordText(stored->description), QStringLiteral("Odds and ends"));
  QCOMPARE(int{stored->categoryType}, storedType);
  QCOMPARE(stored->taxDeductible != 0, tax);
  QCOMPARE(stored->monthlyBudget, storedMonthly);
  QCOMPARE(stored->yearlyBudget, storedYearly);
  QCOMPARE(int{stored->summaryLevel}, storedLevel);
  QCOMPARE(stored->summaryOnly != 0, summaryOnly);
  QCOMPARE(stored->changeCount, int16_t{1});
  // Read from the window, not from the record: after a save the fields must hold the formatted
  // values in place of what was typed.
  QCOMPARE((QStringList{FieldText(window, cat::kMonthlyBudgetId),
                        FieldText(window, cat::kYearlyBudgetId), FieldText(window, cat::kLevelId)}),
           shown);
}

// Each row types one character more than the field takes: 31 against 30 for the description, 13
// against 12 for the budgets, 5 against 4 for the level. The surplus character is dropped and the
// earlier ones stay.
void CategoryInformationTest::entryLimitsTakeNoMoreCharacters_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("kept");
  QTest::newRow("description") << cat::kDescriptionId << QString(31, QLatin1Char('d'))
                               << QString(30, QLatin1Char('d'));
  QTest::newRow("monthly") << cat::kMonthlyBudgetId << "1234567890123"
                           << "123456789012";
  QTest::newRow("yearly") << cat::kYearlyBudgetId << "1234567890123"
                          << "123456789012";
  // A five-digit level cannot be typed at all.
  QTest::newRow("level") << cat::kLevelId << "12345"
                         << "1234";
}

void CategoryInformationTest::entryLimitsTakeNoMoreCharacters() {
  QFETCH(int, control);
  QFETCH(QString, typed);
  QFETCH(QString, kept);
  auto* window = OpenWindow();
  Retype(Control<QLineEdit>(window, control), typed);
  QCOMPARE(FieldText(window, control), kept);
  // The name the selector takes is as long as the record's field.
  Retype(window->selector()->lineEdit(), QString(31, QLatin1Char('n')));
  QCOMPARE(window->selector()->currentText(), QString(30, QLatin1Char('n')));
}

// Names are told apart by letter case, so "rent" typed over Rent makes a second category and does
// not rename or update the first.
void CategoryInformationTest::aNameTypedOverAShownCategoryMakesASecondOne_data() {
  QTest::addColumn<QString>("newName");
  QTest::newRow("another name") << "Rent 2";
  QTest::newRow("only the letter case differs") << "rent";
}

void CategoryInformationTest::aNameTypedOverAShownCategoryMakesASecondOne() {
  QFETCH(QString, newName);
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  rent.monthlyBudget = 800;
  // The totals and the last activity belong to Rent alone. They are filled here so that a new
  // category which took them over would differ from the expected record.
  rent.thisMonthTotal = 50;
  rent.thisYearTotal = 650;
  rent.lastYearTotal = 600;
  ToRecordText(QStringLiteral("Landlord"), rent.lastActivityName);
  rent.lastActivityAmount = 50;
  rent.lastActivityDate = 728000;
  rent.lastActivityBankId = 2;
  rent.lastActivityCheckNumber = 1043;
  QVERIFY(Write(rent));
  const auto before = ReadCategory(QStringLiteral("Rent"));
  // Rent is the only category, so the window opens on it and its description is in the field. The
  // test leaves that field alone, and "Apartment" is therefore expected in the new record too.
  auto* window = OpenWindow();
  Retype(window->selector()->lineEdit(), newName);
  SetType(window, QStringLiteral("income"));
  Retype(Control<QLineEdit>(window, cat::kMonthlyBudgetId), QStringLiteral("25"));
  Retype(Control<QLineEdit>(window, cat::kLevelId), QStringLiteral("300"));
  ClickOk(window);

  QVERIFY(Messages().empty());
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  const auto created = ReadCategory(newName);
  QVERIFY(created.has_value());
  // Built from the new name and what the fields held at the save. The totals and last activity set
  // on rent are deliberately not repeated.
  CategoryRecord expected = Category(newName, QStringLiteral("Apartment"));
  expected.categoryType = 1;
  expected.monthlyBudget = 25;
  expected.summaryLevel = 300;
  // A comparison of bytes also covers the members not named above, so a total or a last activity
  // copied from Rent would fail here.
  QVERIFY(SameBytes(*created, expected));
  QCOMPARE(Names().size(), 2);
  QCOMPARE(window->selector()->currentText(), newName);
  // The selector must list both names and stand on the new one without the window being opened
  // again.
  QCOMPARE(window->selector()->count(), 2);
}

void CategoryInformationTest::clearFieldsLeavesExpenseChecked() {
  CategoryRecord salary = Category(QStringLiteral("Salary"), QStringLiteral("Pay"));
  // Type, budgets, level and summary-only start away from their cleared state, so each of them has
  // to change for the checks below to pass.
  salary.categoryType = 1;
  salary.monthlyBudget = 10;
  salary.yearlyBudget = 120;
  salary.summaryLevel = 5;
  salary.summaryOnly = 1;
  QVERIFY(Write(salary));
  auto* window = OpenWindow();
  QVERIFY(Control<QRadioButton>(window, cat::kIncomeId)->isChecked());
  // Leaves an unsaved edit in the window. Clearing must drop it without a question, which is why
  // no message is expected afterwards.
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("edited"));
  window->onCommand(cmd::kClearFields);

  QVERIFY(Messages().empty());
  // Cleared fields do not mean no type: expense is chosen again, although the shown category was
  // income.
  QVERIFY(Control<QRadioButton>(window, cat::kExpenseId)->isChecked());
  QVERIFY(!Control<QRadioButton>(window, cat::kIncomeId)->isChecked());
  QVERIFY(!Control<QCheckBox>(window, cat::kTaxDeductibleId)->isChecked());
  QVERIFY(!Control<QCheckBox>(window, cat::kSummaryOnlyId)->isChecked());
  for (int id : {cat::kDescriptionId, cat::kMonthlyBudgetId, cat::kYearlyBudgetId, cat::kLevelId}) {
    QCOMPARE(FieldText(window, id), QString());
  }
  // The selector is editable, so its index and its text are separate states and both must be
  // reset.
  QCOMPARE(window->selector()->currentIndex(), -1);
  QCOMPARE(window->selector()->currentText(), QString());
  QCOMPARE(FocusedControl(window), QStringLiteral("c101"));
  // The emptied fields must not count as an edit, and no record may remain shown.
  // showStatsNeedsASelectedCategory relies on this state for its second click.
  QVERIFY(!window->fieldsChanged());
  QVERIFY(!window->isRecordShown());
}

void CategoryInformationTest::showStatsNeedsASelectedCategory() {
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  std::vector<int> opened;
  // The opener only notes the requested number, so the test can tell which window was asked for
  // without one being opened.
  store_->document().SetWindowOpener([&](int templateNumber) { opened.push_back(templateNumber); });
  auto* window = OpenWindow();
  auto* showStats = Control<QPushButton>(window, cat::kShowStatsId);

  QTest::mouseClick(showStats, Qt::LeftButton);
  QVERIFY(Messages().empty());
  QCOMPARE(opened, std::vector<int>{vor::window::kCategoryStatistics});
  // The click also leaves the shown name in the document as its current category.
  QCOMPARE(store_->document().currentCategory, QStringLiteral("Rent"));

  // After the clearing no category is selected, so the same button must give the message and put
  // the focus on the name. The list of opened windows stays at the single entry from the first
  // click.
  window->onCommand(cmd::kClearFields);
  QTest::mouseClick(showStats, Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{cat::kTextNothingSelected});
  QCOMPARE(opened.size(), size_t{1});
  QCOMPARE(FocusedControl(window), QStringLiteral("c101"));
}

void CategoryInformationTest::summarizeRunsTheSummarizationDialog() {
  auto* window = OpenWindow();
  auto* summarize = Control<QPushButton>(window, cat::kSummarizeId);
  QVERIFY(summarize->isEnabled());
  QString dialogName;
  // The dialog runs inside the mouse click, which returns only when it closes. The second function
  // is therefore called while the dialog is open and has to close it, or the test would hang.
  QVERIFY(vortest::RunWithModal([&] { QTest::mouseClick(summarize, Qt::LeftButton); },
                                [&](QDialog& dialog) {
                                  // The name is copied before the click that ends the dialog and
                                  // compared only after the call has returned.
                                  dialogName = dialog.objectName();
                                  dialog.findChild<QPushButton*>(QStringLiteral("c2"))->click();
                                }));
  QCOMPARE(dialogName, QStringLiteral("d4500"));
  QVERIFY(Messages().empty());
}

void CategoryInformationTest::withoutTheUpdateRightNothingCanBeChanged() {
  // Signed on before the window opens, so the window is built under these rights.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  const auto before = ReadCategory(QStringLiteral("Rent"));
  auto* window = OpenWindow();
  QVERIFY(!Control<QPushButton>(window, 1)->isEnabled());
  QVERIFY(!Control<QPushButton>(window, cat::kSummarizeId)->isEnabled());
  // Show Stats only looks at a category, so it stays usable while Summarize and the button with id
  // 1 are off.
  QVERIFY(Control<QPushButton>(window, cat::kShowStatsId)->isEnabled());
  QVERIFY(Control<QPushButton>(window, 2)->isEnabled());
  for (int command : {cmd::kClearFields, cmd::kDeleteRecord, cat::kAllowNoCategoryCommand}) {
    // The message carries the command id, since the line alone would not tell which pass of the
    // loop failed.
    QVERIFY2(!window->commandEnabled(command), qPrintable(QString::number(command)));
  }
  // Moving between records changes nothing and stays allowed.
  for (int command :
       {cmd::kFirstRecord, cmd::kPreviousRecord, cmd::kNextRecord, cmd::kLastRecord}) {
    QVERIFY2(window->commandEnabled(command), qPrintable(QString::number(command)));
  }
  // Commands that come anyway change nothing.
  window->onCommand(cmd::kDeleteRecord);
  window->onCommand(cat::kAllowNoCategoryCommand);
  // Called directly, because the disabled button cannot be used to get here. The refusal must be
  // silent and leave the record byte for byte as it was.
  window->Save();
  QVERIFY(Messages().empty());
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  // Still unset: the toggle that was sent above would otherwise have stored "0".
  QCOMPARE(store_->Setting(QStringLiteral("NoCategory")), QString());
}

void CategoryInformationTest::allowNoCategoryToggledTwiceSendsFiveThenFour() {
  auto* window = OpenWindow();
  // Created before the first toggle so that it is there for the hints of both.
  HintRecorder probe(store_->document());
  bool inOptionsMenu = false;
  for (const CVorView::Menu& menu : window->windowMenus()) {
    for (const CVorView::MenuItem& item : menu.items) {
      // Title, id and text must match on the same entry; the right command in another menu does
      // not count.
      if (menu.title == QLatin1String("&Options") &&
          item.commandId == cat::kAllowNoCategoryCommand &&
          item.text == QLatin1String("&Allow No Category")) {
        inOptionsMenu = true;
      }
    }
  }
  QVERIFY(inOptionsMenu);
  QVERIFY(window->commandEnabled(cat::kAllowNoCategoryCommand));
  // No "NoCategory" in the settings reads as allowed.
  QCOMPARE(store_->Setting(QStringLiteral("NoCategory")), QString());
  QVERIFY(window->commandChecked(cat::kAllowNoCategoryCommand));

  // The unset option counts as allowed, so the first toggle turns it off and stores "0". The
  // second stores "1" and does not return the setting to its unset state.
  window->onCommand(cat::kAllowNoCategoryCommand);
  QCOMPARE(store_->Setting(QStringLiteral("NoCategory")), QStringLiteral("0"));
  QVERIFY(!window->commandChecked(cat::kAllowNoCategoryCommand));
  QCOMPARE(probe.CategoryHints(), QStringList{"5:1:No Category"});

  window->onCommand(cat::kAllowNoCategoryCommand);
  QCOMPARE(store_->Setting(QStringLiteral("NoCategory")), QStringLiteral("1"));
  QVERIFY(window->commandChecked(cat::kAllowNoCategoryCommand));
  // The recorder keeps what it received, so the list holds both hints in order: 5 when the option
  // went off, 4 when it came back on. It also shows that each toggle sent just one.
  QCOMPARE(probe.CategoryHints(), (QStringList{"5:1:No Category", "4:1:No Category"}));
  QVERIFY(Messages().empty());
}

QTEST_MAIN(CategoryInformationTest)
#include "category_information_gui_test.moc"
