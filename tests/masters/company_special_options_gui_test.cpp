// Window tests of Company Special Options: the usual due day, the category list and how it follows
// the category file, and a save that touches the option fields alone.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <memory>

#include "masters/company_ids.h"
#include "masters/company_special_options.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/settings.h"
#include "store_sandbox.h"

using namespace masterstest;
namespace ids = vor::company_special_options;

namespace {

// An empty string stands for "nothing chosen": the index is tested first because currentIndex() is
// -1 when no entry is selected. The tests compare with QString() for that case.
QString Chosen(const QComboBox& combo) {
  return combo.currentIndex() >= 0 ? combo.currentText() : QString();
}

// A company with every field filled, so a save shows which fields it touched.
CompanyRecord FullCompany(const char* name) {
  // The option values set below differ from those the tests later type or choose, so a save that
  // left an option alone cannot pass for one that stored it.
  CompanyRecord company = NewCompany(name);
  ToRecordText(QStringLiteral("400 Grid Ave"), company.address1);
  ToRecordText(QStringLiteral("Floor 2"), company.address2);
  ToRecordText(QStringLiteral("Akron"), company.city);
  ToRecordText(QStringLiteral("OH"), company.state);
  ToRecordText(QStringLiteral("44308"), company.zip);
  ToRecordText(QStringLiteral("330-555-0199"), company.phone);
  ToRecordText(QStringLiteral("Lee"), company.contact);
  ToRecordText(QStringLiteral("A-77"), company.accountNumber);
  ToRecordText(QStringLiteral("quarterly"), company.notes);
  ToRecordText(QStringLiteral("Electric"), company.defaultDescription);
  // MakeCategories writes an expense category of this name, so after it the window has an entry to
  // select for this company.
  ToRecordText(QStringLiteral("Rent"), company.defaultCategory);
  company.usuallyDueDay = 5;
  // The save test toggles all three check boxes. With this one starting at 1 it also sees a box
  // being cleared, not just set.
  company.form941Required = 1;
  ToRecordText(QStringLiteral("11-2223333"), company.taxId);
  company.currentDueAmount = 88.20;
  company.currentDueCount = 1;
  company.currentDueDate = 727000;
  company.thisMonthTotal = 45.00;
  company.lastMonthTotal = 44.00;
  company.thisYearTotal = 500.00;
  company.lastYearTotal = 480.00;
  company.lastActivityAmount = 45.00;
  company.lastActivityDate = 726990;
  company.lastActivityBankId = 2;
  company.lastActivityCheckNumber = 311;
  // A starting point above 1 for the save counter: one save is expected to leave 4, the next one
  // 5.
  company.changeCount = 3;
  return company;
}

}  // namespace

// Qt Test runs the private slots as tests, calling init before and cleanup after each one, and
// again for each row of a _data slot, so no row sees the records of another. The store and the
// presenter that collects messages come from StoreTest.
class CompanySpecialOptionsTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void usuallyDueIsChecked_data();
  void usuallyDueIsChecked();
  void categoryListHoldsExpenseCategoriesThatTakePostings_data();
  void categoryListHoldsExpenseCategoriesThatTakePostings();
  void noCategoryTextFollowsCodesFourAndFive();
  void categoryListFollowsCategoryHints_data();
  void categoryListFollowsCategoryHints();
  void showingCompanySelectsItsCategory();
  void savingChangesOnlyOptionFields();
  void choosingNoCategoryStoresItsText();
  void companyGoneMeanwhileIsNotMadeAgain();
  void companyChangedMeanwhileIsRefused();
  void clearFieldsBlanksOptionsAndKeepsCompany();
  void companyHintsFollowTheCompanyFile();

 private:
  // The helpers are plain private methods, not slots, so Qt Test does not run them as tests. Those
  // using QVERIFY return void, because on failure the macro returns without a value; OpenWindow
  // returns a pointer and therefore uses none.
  void MakeCategories();
  std::unique_ptr<CVor4Form> OpenWindow(const char* company);
  void Type(CVor4Form& window, int id, const QString& text);
  void ChooseCategory(CVor4Form& window, const QString& name);
  void ClickOk(CVor4Form& window);
};

void CompanySpecialOptionsTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

// Any entry in the list StopStore returns fails the test that has just run, even if its own checks
// passed.
void CompanySpecialOptionsTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// Of these five only the first three belong in the window's list. They are written out of order,
// and "auto repairs" is in lower case on purpose: a sort by character code would put it after
// "Utilities", one that ignores case puts it first.
void CompanySpecialOptionsTest::MakeCategories() {
  QVERIFY(WriteCategory("Rent", 2));
  QVERIFY(WriteCategory("auto repairs", 2));
  QVERIFY(WriteCategory("Utilities", 2));
  // The type is 2, as for the listed ones, so only the summary flag can keep this category out.
  QVERIFY(WriteCategory("Housing", 2, /*summaryOnly=*/true));
  QVERIFY(WriteCategory("Salary", 1));
}

// The document's current company decides which record the window opens on, so it is set before the
// form is built. The name must be that of a company already written.
std::unique_ptr<CVor4Form> CompanySpecialOptionsTest::OpenWindow(const char* company) {
  store_->document().currentCompany = QString::fromLatin1(company);
  return ShowActiveWindow<CVor4Form>(store_->document());
}

void CompanySpecialOptionsTest::Type(CVor4Form& window, int id, const QString& text) {
  QLineEdit* edit = Control<QLineEdit>(window, id);
  QVERIFY(edit);
  // With the old text selected, the first key replaces it. An empty text has no keys to click, so
  // Backspace deletes the selection instead. Real key events are used because setText would not
  // count as typing: QLineEdit emits textEdited for the user's edits only.
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(edit, text);
  }
}

void CompanySpecialOptionsTest::ChooseCategory(CVor4Form& window, const QString& name) {
  QComboBox* list = window.categoryList();
  const int index = list->findText(name);
  // The name has to be listed already; findText gives -1 otherwise, and the choice is not made.
  QVERIFY(index >= 0);
  // setCurrentIndex called from code does not emit activated, which Qt keeps for choices made by
  // the user. The index is set first so that a handler of the signal finds the new choice in
  // place.
  list->setCurrentIndex(index);
  emit list->activated(index);  // as a user's choice does
}

void CompanySpecialOptionsTest::ClickOk(CVor4Form& window) {
  // 1 is the control id of the OK button. The tests look at the messages and the store directly
  // after this call, without waiting.
  QTest::mouseClick(Control<QPushButton>(window, 1), Qt::LeftButton);
}

// ---- Usually Due -----------------------------------------------------------------------------

void CompanySpecialOptionsTest::usuallyDueIsChecked_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("storedDay");  // 0: refused with 9229
  // 0 and 32 lie just outside the accepted range, and the rows 1 and 31 further down are its two
  // ends. Since 0 can never be stored as a day, it is free to mean "refused" in the second column.
  QTest::newRow("0") << QStringLiteral("0") << 0;
  QTest::newRow("32") << QStringLiteral("32") << 0;
  QTest::newRow("empty") << QString() << 0;
  QTest::newRow("a blank") << QStringLiteral(" ") << 0;
  // The text is refused as a whole; the leading 1 is not taken as the day.
  QTest::newRow("letters") << QStringLiteral("1a") << 0;
  QTest::newRow("1") << QStringLiteral("1") << 1;
  QTest::newRow("31") << QStringLiteral("31") << 31;
  // The blank in front is dropped: " 7" is stored as 7, and after the save the field reads "7".
  QTest::newRow("blank and a digit") << QStringLiteral(" 7") << 7;
}

void CompanySpecialOptionsTest::usuallyDueIsChecked() {
  QFETCH(QString, typed);
  QFETCH(int, storedDay);
  QVERIFY(Write(FullCompany("Acme Water")));
  // Taken before the window opens, so a refused row can show that the stored companies are still
  // the same byte for byte.
  const auto before = StoredBytes<CompanyRecord>();
  auto window = OpenWindow("Acme Water");
  Type(*window, ids::kUsuallyDue, typed);

  ClickOk(*window);

  if (storedDay == 0) {
    // Exactly one message is expected. A second one, such as a general "not updated" text after
    // the refusal, would fail here.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kUsuallyDueInvalidText});
    QCOMPARE(ApplicationFocusName(), QStringLiteral("c404"));
    QVERIFY(StoredBytes<CompanyRecord>() == before);
  } else {
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
    QCOMPARE(ReadCompany("Acme Water")->usuallyDueDay, static_cast<int16_t>(storedDay));
    // The field is compared with the number and not with what was typed, so the window has to show
    // the stored form again after saving.
    QCOMPARE(Control<QLineEdit>(*window, ids::kUsuallyDue)->text(), QString::number(storedDay));
  }
}

// ---- The category list -----------------------------------------------------------------------

void CompanySpecialOptionsTest::categoryListHoldsExpenseCategoriesThatTakePostings_data() {
  QTest::addColumn<int>("noCategory");  // the setting; -1 leaves it out of the file
  QTest::addColumn<QStringList>("expected");
  // Sorted without regard to case; summary and income categories left out.
  const QStringList real{"auto repairs", "Rent", "Utilities"};
  // A missing setting counts as 1, so the first two rows expect the same list. "No Category"
  // stands at the end, outside the sort order, which would have put it between "auto repairs" and
  // "Rent".
  QTest::newRow("NoCategory missing") << -1 << real + QStringList{"No Category"};
  QTest::newRow("NoCategory 1") << 1 << real + QStringList{"No Category"};
  QTest::newRow("NoCategory 0") << 0 << real;
}

void CompanySpecialOptionsTest::categoryListHoldsExpenseCategoriesThatTakePostings() {
  QFETCH(int, noCategory);
  QFETCH(QStringList, expected);
  // For -1 nothing is written and the setting stays absent. The other values have to be in the
  // file before the window opens and fills its list.
  if (noCategory >= 0) QVERIFY(WriteSettingInt(vor::setting::kNoCategory, noCategory));
  MakeCategories();
  QVERIFY(Write(NewCompany("Acme Water")));
  auto window = OpenWindow("Acme Water");
  QCOMPARE(Entries(window->categoryList()), expected);
  // A new company has no default category: nothing is chosen.
  QCOMPARE(Chosen(*window->categoryList()), QString());
}

// Two windows share one document: one has "No Category" chosen, the other a real category.
// Removing the text must empty the first choice and leave the second as it was.
void CompanySpecialOptionsTest::noCategoryTextFollowsCodesFourAndFive() {
  MakeCategories();
  CompanyRecord company = NewCompany("Acme Water");
  ToRecordText(QStringLiteral("No Category"), company.defaultCategory);
  QVERIFY(Write(company));
  CompanyRecord other = NewCompany("Zenith Power");
  ToRecordText(QStringLiteral("Rent"), other.defaultCategory);
  QVERIFY(Write(other));
  auto window = OpenWindow("Acme Water");
  auto second = std::make_unique<CVor4Form>(store_->document());
  // "Zenith Power" is the last of the two companies by name. This window is never shown; it takes
  // commands and hints all the same.
  second->onCommand(vor::command::kLastRecord);
  QCOMPARE(Chosen(*window->categoryList()), QStringLiteral("No Category"));
  QCOMPARE(Chosen(*second->categoryList()), QStringLiteral("Rent"));
  const QStringList real{"auto repairs", "Rent", "Utilities"};

  store_->document().Broadcast(nullptr, vor::hint::kNoCategoryOff,
                               CategoryHint(QStringLiteral("No Category")));
  QCOMPARE(Entries(window->categoryList()), real);
  // The chosen entry has gone from the list, so the window falls back to no choice and does not
  // move on to a neighbouring entry.
  QCOMPARE(Chosen(*window->categoryList()), QString());
  QCOMPARE(Chosen(*second->categoryList()), QStringLiteral("Rent"));

  store_->document().Broadcast(nullptr, vor::hint::kNoCategoryOn,
                               CategoryHint(QStringLiteral("No Category")));
  QCOMPARE(Entries(window->categoryList()), real + QStringList{"No Category"});
  QCOMPARE(Chosen(*second->categoryList()), QStringLiteral("Rent"));
  // A second code 4 lists the text once.
  store_->document().Broadcast(nullptr, vor::hint::kNoCategoryOn,
                               CategoryHint(QStringLiteral("No Category")));
  QCOMPARE(Entries(second->categoryList()), real + QStringList{"No Category"});
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

void CompanySpecialOptionsTest::categoryListFollowsCategoryHints_data() {
  QTest::addColumn<QString>("change");  // what the other window did to the file
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QString>("chosen");  // the choice afterwards (Rent chosen before)
  const QString no = QStringLiteral("No Category");
  // In the rows the code is 1 for an added category, 2 for a changed one and 3 for a deleted one.
  // The test first makes the change in the file and then sends the hint with that code.
  QTest::newRow("expense category added")
      << "add expense" << 1 << "Groceries"
      << QStringList{"auto repairs", "Groceries", "Rent", "Utilities", no} << "Rent";
  // The new entry goes in front of the chosen one, which moves "Rent" from index 1 to 2. The
  // choice has to follow the name, not the index.
  QTest::newRow("category added first in order")
      << "add expense" << 1 << "Alarm service"
      << QStringList{"Alarm service", "auto repairs", "Rent", "Utilities", no} << "Rent";
  // The hint is built from a name alone and gives no type, so the window has to look the category
  // up in the file before listing it. The same holds for the summary row below.
  QTest::newRow("income category added")
      << "add income" << 1 << "Interest" << QStringList{"auto repairs", "Rent", "Utilities", no}
      << "Rent";
  QTest::newRow("summary category added")
      << "add summary" << 1 << "Transport" << QStringList{"auto repairs", "Rent", "Utilities", no}
      << "Rent";
  QTest::newRow("category made income")
      << "make income" << 2 << "Utilities" << QStringList{"auto repairs", "Rent", no} << "Rent";
  QTest::newRow("chosen category made a summary")
      << "make summary" << 2 << "Rent" << QStringList{"auto repairs", "Utilities", no} << QString();
  // A change can also bring an entry in: "Salary" was not listed while its type was 1, and takes
  // its sorted place once the type is 2.
  QTest::newRow("income category made expense")
      << "make expense" << 2 << "Salary"
      << QStringList{"auto repairs", "Rent", "Salary", "Utilities", no} << "Rent";
  // The reverse shift: with "auto repairs" gone "Rent" moves from index 1 to 0 and must stay
  // chosen.
  QTest::newRow("category deleted")
      << "delete" << 3 << "auto repairs" << QStringList{"Rent", "Utilities", no} << "Rent";
  QTest::newRow("chosen category deleted")
      << "delete" << 3 << "Rent" << QStringList{"auto repairs", "Utilities", no} << QString();
}

void CompanySpecialOptionsTest::categoryListFollowsCategoryHints() {
  QFETCH(QString, change);
  QFETCH(int, code);
  QFETCH(QString, name);
  QFETCH(QStringList, expected);
  QFETCH(QString, chosen);
  MakeCategories();
  CompanyRecord company = NewCompany("Acme Water");
  ToRecordText(QStringLiteral("Rent"), company.defaultCategory);
  QVERIFY(Write(company));
  auto window = OpenWindow("Acme Water");
  QCOMPARE(Chosen(*window->categoryList()), QStringLiteral("Rent"));

  // Kept in a variable because constData() points into the array, which has to live through the
  // store calls below.
  const QByteArray latin = name.toLatin1();
  if (change == QStringLiteral("add expense")) {
    QVERIFY(WriteCategory(latin.constData(), 2));
  } else if (change == QStringLiteral("add income")) {
    QVERIFY(WriteCategory(latin.constData(), 1));
  } else if (change == QStringLiteral("add summary")) {
    QVERIFY(WriteCategory(latin.constData(), 2, true));
  } else if (change == QStringLiteral("make income")) {
    QVERIFY(ChangeCategory(latin.constData(), [](CategoryRecord& c) { c.categoryType = 1; }));
  } else if (change == QStringLiteral("make expense")) {
    QVERIFY(ChangeCategory(latin.constData(), [](CategoryRecord& c) { c.categoryType = 2; }));
  } else if (change == QStringLiteral("make summary")) {
    QVERIFY(ChangeCategory(latin.constData(), [](CategoryRecord& c) { c.summaryOnly = 1; }));
  } else {
    CategoryRecord category{};
    ToRecordText(name, category.name);
    // The category is read with 1 as second argument before it is deleted, and && holds the delete
    // back when the read fails. Both calls return 0 on success.
    QVERIFY(READCAT(&category, 1) == 0 && DELETECAT(&category) == 0);
  }
  // The category window's hint, sent after its change.
  store_->document().Broadcast(nullptr, code, CategoryHint(name));

  QCOMPARE(Entries(window->categoryList()), expected);
  QCOMPARE(Chosen(*window->categoryList()), chosen);
  // The list changing is no edit of the user's.
  QVERIFY(!window->fieldsChanged());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

void CompanySpecialOptionsTest::showingCompanySelectsItsCategory() {
  MakeCategories();
  CompanyRecord withCategory = NewCompany("Acme Water");
  ToRecordText(QStringLiteral("Utilities"), withCategory.defaultCategory);
  QVERIFY(Write(withCategory));
  CompanyRecord withIncome = NewCompany("Beta Labs");
  // "Salary" has type 1. The window must then show no choice, instead of keeping "Utilities" from
  // the company shown before.
  ToRecordText(QStringLiteral("Salary"), withIncome.defaultCategory);  // not in the list
  QVERIFY(Write(withIncome));
  QVERIFY(Write(FullCompany("Zenith Power")));
  auto window = OpenWindow("Acme Water");
  QCOMPARE(Chosen(*window->categoryList()), QStringLiteral("Utilities"));
  // The companies come in name order, Acme, Beta, Zenith, so two steps forward reach the fully
  // filled one.
  window->onCommand(vor::command::kNextRecord);
  QCOMPARE(window->shownKeyText(), QStringLiteral("Beta Labs"));
  QCOMPARE(Chosen(*window->categoryList()), QString());
  window->onCommand(vor::command::kNextRecord);
  QCOMPARE(Chosen(*window->categoryList()), QStringLiteral("Rent"));
  QCOMPARE(Control<QLineEdit>(*window, ids::kDescription)->text(), QStringLiteral("Electric"));
  QCOMPARE(Control<QLineEdit>(*window, ids::kUsuallyDue)->text(), QStringLiteral("5"));
  QVERIFY(!Control<QCheckBox>(*window, ids::kOnHold)->isChecked());
  QVERIFY(!Control<QCheckBox>(*window, ids::kNoChecks)->isChecked());
  QVERIFY(Control<QCheckBox>(*window, ids::kForm941Required)->isChecked());
  QCOMPARE(Control<QLineEdit>(*window, ids::kTaxId)->text(), QStringLiteral("11-2223333"));
}

// ---- Saving ----------------------------------------------------------------------------------

void CompanySpecialOptionsTest::savingChangesOnlyOptionFields() {
  MakeCategories();
  const CompanyRecord company = FullCompany("Acme Water");
  QVERIFY(Write(company));
  // A bystander record: compared whole after the save, it shows that the update went to the right
  // company only.
  QVERIFY(Write(NewCompany("Zenith Power")));
  auto window = OpenWindow("Acme Water");
  // The recorder joins the document as another view and must exist before OK is clicked to catch
  // the hint the save sends.
  HintRecorder other(store_->document());
  ChooseCategory(*window, QStringLiteral("Utilities"));
  Type(*window, ids::kDescription, QStringLiteral("Monthly power"));
  Type(*window, ids::kUsuallyDue, QStringLiteral("15"));
  // Space toggles a box that has the focus. On Hold and No Checks go from 0 to 1, while Form 941
  // Required goes from 1 to 0.
  QTest::keyClick(Control<QCheckBox>(*window, ids::kOnHold), Qt::Key_Space);
  QTest::keyClick(Control<QCheckBox>(*window, ids::kNoChecks), Qt::Key_Space);
  QTest::keyClick(Control<QCheckBox>(*window, ids::kForm941Required), Qt::Key_Space);
  Type(*window, ids::kTaxId, QStringLiteral("36-1234567"));
  QVERIFY(window->fieldsChanged());

  ClickOk(*window);

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  // The expected record starts as a copy of the stored one and gets the seven option fields and
  // the counter, 3 plus 1. Comparing all bytes then makes a change to any other field, such as the
  // totals or the address, fail the test.
  CompanyRecord expected = company;
  ToRecordText(QStringLiteral("Utilities"), expected.defaultCategory);
  ToRecordText(QStringLiteral("Monthly power"), expected.defaultDescription);
  expected.usuallyDueDay = 15;
  expected.onHold = 1;
  expected.noChecks = 1;
  expected.form941Required = 0;
  ToRecordText(QStringLiteral("36-1234567"), expected.taxId);
  expected.changeCount = 4;
  QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(expected));
  QCOMPARE(Bytes(*ReadCompany("Zenith Power")), Bytes(NewCompany("Zenith Power")));
  QCOMPARE(StoredBytes<CompanyRecord>().size(), size_t{2});
  const std::vector<HintRecorder::NamedHint> hints = {
      {vor::hint::kChanged, 4, QStringLiteral("Acme Water")}};
  QVERIFY(other.CompanyHints() == hints);
  QVERIFY(!window->fieldsChanged());
  // The window must take over the new counter after its own save. If it still held 3 while the
  // file has 4, the next save would be refused like one that meets another user's change.
  QCOMPARE(window->loadedChangeCount(), int16_t{4});
  QCOMPARE(ApplicationFocusName(), QStringLiteral("c401"));

  // Saved again straight away, the counter it loaded is the stored one.
  Type(*window, ids::kTaxId, QStringLiteral("36-7654321"));
  ClickOk(*window);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  QCOMPARE(ReadCompany("Acme Water")->changeCount, int16_t{5});
}

void CompanySpecialOptionsTest::choosingNoCategoryStoresItsText() {
  MakeCategories();
  QVERIFY(Write(FullCompany("Acme Water")));
  auto window = OpenWindow("Acme Water");
  // MakeCategories writes no category record of this name. The window stores the entry's text in
  // the company as it would a real category's name, replacing "Rent".
  ChooseCategory(*window, QStringLiteral("No Category"));
  ClickOk(*window);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  QCOMPARE(FromRecordText(ReadCompany("Acme Water")->defaultCategory),
           QStringLiteral("No Category"));
}

void CompanySpecialOptionsTest::companyGoneMeanwhileIsNotMadeAgain() {
  QVERIFY(Write(FullCompany("Acme Water")));
  auto window = OpenWindow("Acme Water");
  // Another workstation deletes it: no hint reaches this program.
  QVERIFY(DeleteCompanyElsewhere("Acme Water"));
  Type(*window, ids::kUsuallyDue, QStringLiteral("9"));

  ClickOk(*window);

  // The order matters in the comparison: first the message on the file error, then the one saying
  // that the company was not updated.
  const std::vector<int> messages = {vor::text::kFileUpdateError, vor::company::kNotUpdatedText};
  QCOMPARE(presenter_->TextNumbers(), messages);
  // Acme Water was the only company, so an empty store shows that the failed update was not turned
  // into a new record.
  QVERIFY(StoredBytes<CompanyRecord>().empty());
  // The typed 9 was not stored, so the window still counts it as an unsaved edit.
  QVERIFY(window->fieldsChanged());
}

void CompanySpecialOptionsTest::companyChangedMeanwhileIsRefused() {
  QVERIFY(Write(FullCompany("Acme Water")));
  auto window = OpenWindow("Acme Water");
  // The other user's save moves the record on from the state this window loaded, which is what the
  // update has to notice.
  QVERIFY(ChangeCompanyElsewhere("Acme Water", [](CompanyRecord& c) { c.usuallyDueDay = 28; }));
  // Taken after the other user's change, so the comparison below shows that day 28 survived and
  // the refused 9 did not reach the file.
  const auto changed = StoredBytes<CompanyRecord>();
  Type(*window, ids::kUsuallyDue, QStringLiteral("9"));

  ClickOk(*window);

  const std::vector<int> messages = {vor::text::kFileUpdateConcurrencyError,
                                     vor::company::kNotUpdatedText};
  QCOMPARE(presenter_->TextNumbers(), messages);
  QVERIFY(StoredBytes<CompanyRecord>() == changed);

  // Loaded again, the save goes through.
  presenter_->Clear();
  // With one company in the store, going to the first record loads the same one again, now with
  // its new counter. The unsaved 9 gives way to the stored 28.
  window->onCommand(vor::command::kFirstRecord);
  QCOMPARE(Control<QLineEdit>(*window, ids::kUsuallyDue)->text(), QStringLiteral("28"));
  Type(*window, ids::kUsuallyDue, QStringLiteral("9"));
  ClickOk(*window);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  QCOMPARE(ReadCompany("Acme Water")->usuallyDueDay, int16_t{9});
}

void CompanySpecialOptionsTest::clearFieldsBlanksOptionsAndKeepsCompany() {
  MakeCategories();
  const CompanyRecord company = FullCompany("Acme Water");
  QVERIFY(Write(company));
  auto window = OpenWindow("Acme Water");
  // An edit is made first so that the clearing has something to discard; the changed mark must be
  // gone afterwards.
  Type(*window, ids::kDescription, QStringLiteral("edited"));
  QVERIFY(window->fieldsChanged());

  window->onCommand(vor::command::kClearFields);

  // Only the option fields are emptied. The company stays selected and shown, so options typed
  // next would still belong to it.
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Acme Water"));
  QVERIFY(window->isRecordShown());
  QCOMPARE(Chosen(*window->categoryList()), QString());
  for (int id : {ids::kDescription, ids::kUsuallyDue, ids::kTaxId}) {
    QCOMPARE(Control<QLineEdit>(*window, id)->text(), QString());
  }
  for (int id : {ids::kOnHold, ids::kNoChecks, ids::kForm941Required}) {
    QVERIFY(!Control<QCheckBox>(*window, id)->isChecked());
  }
  QVERIFY(!window->fieldsChanged());
  QCOMPARE(ApplicationFocusName(), QStringLiteral("c402"));
  // The clearing happens on the screen alone; the file keeps the old options.
  QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(company));
  // Closing asks nothing now.
  QVERIFY(window->canClose());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

void CompanySpecialOptionsTest::companyHintsFollowTheCompanyFile() {
  QVERIFY(Write(FullCompany("Acme Water")));
  auto window = OpenWindow("Acme Water");
  CVorDocVenHint hint;
  hint.sender = 3;
  ToRecordText(QStringLiteral("Midway Supply"), hint.name);
  // The record goes into the file before its hint is sent, in the same order as a window that
  // saves and then tells the others.
  QVERIFY(Write(NewCompany("Midway Supply")));
  store_->document().Broadcast(nullptr, vor::hint::kAdded, hint);
  QCOMPARE(Entries(window->selector()), (QStringList{"Acme Water", "Midway Supply"}));

  QVERIFY(ChangeCompanyElsewhere("Acme Water", [](CompanyRecord& c) { c.usuallyDueDay = 12; }));
  // The one hint object is used again: from here on it names Acme Water, for the change and for
  // the deletion that follows.
  ToRecordText(QStringLiteral("Acme Water"), hint.name);
  store_->document().Broadcast(nullptr, vor::hint::kChanged, hint);
  // The window had no edits of its own, so it takes the new day, 12, from the file in place of the
  // 5 it showed.
  QCOMPARE(Control<QLineEdit>(*window, ids::kUsuallyDue)->text(), QStringLiteral("12"));

  // The record itself is still in the file here. The window goes by the hint: the name leaves the
  // selector, and since it was the company shown, the fields are emptied too.
  store_->document().Broadcast(nullptr, vor::hint::kDeleted, hint);
  QCOMPARE(Entries(window->selector()), QStringList{"Midway Supply"});
  QVERIFY(!window->isRecordShown());
  QCOMPARE(Control<QLineEdit>(*window, ids::kUsuallyDue)->text(), QString());
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

// Makes the QApplication the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CompanySpecialOptionsTest)
#include "company_special_options_gui_test.moc"
