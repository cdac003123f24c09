// The record window pattern as a user meets it, through the Category Information window: loading,
// saving, the changeCount check (also against a second process), deleting, navigation, the close
// question and the hints between windows.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "masters/bank_account_information.h"
#include "masters/bank_account_statistics.h"
#include "masters/bank_ids.h"
#include "masters/category_ids.h"
#include "masters/category_information.h"
#include "masters/category_statistics.h"
#include "masters/company_ids.h"
#include "masters/company_information.h"
#include "masters/report_definition.h"
#include "masters/user_security.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "shell/input_box.h"

using namespace masterstest;
namespace cat = vor::category;
namespace cmd = vor::command;

// Opens the masters windows over a store of records, types, clicks and sends commands as a user
// would, then checks both the stored records and what the windows show. A test usually writes its
// records, sets the document's current entry, opens one or two windows, acts on one, and compares
// the message ids with an exact list. The order matters: a window chooses its opening entry from
// the document, and answers to questions are queued before the action that asks them. Messages
// pile up in the presenter until Clear(), so later checks in a test also list earlier messages.
// Two tests restart the store for several users and run a second process on the same path.
class RecordWindowTest : public QObject, public WindowsTest<CVor1Form> {
  Q_OBJECT

 private slots:
  // Qt Test runs the private slots as tests in the order declared here, apart from init() and
  // cleanup(), which wrap every test, and the slots ending in _data, which fill the rows for the
  // slot of the same name. A new test must therefore be a private slot, and its _data partner must
  // match its name exactly.
  void init();
  void cleanup();

  void opensOnTheDocumentsCurrentCategory();
  void opensOnTheFirstEntryWhenTheCurrentCategoryIsUnknown();
  void savesANewCategoryAndListsItInTheOtherWindow();
  void savesAChangeAndTheOtherWindowReloads();
  void refusesASaveOverAChangeMadeElsewhereUntilReselected();
  void deleteRefusedWhileTheCategoryHasActivity_data();
  void deleteRefusedWhileTheCategoryHasActivity();
  void deleteConfirmedClearsTheOtherWindowShowingIt();
  void deleteCancelledKeepsTheCategory();
  void navigation_data();
  void navigation();
  void nextAfterAnEditLoadsWithoutAQuestion();
  void closeAsksOnlyWithUnsavedChanges();
  void anAdjustmentInTheStatisticsWindowReloadsTheInformationWindow();
  void peerProcessChangeMakesTheSaveFailAndWritesNothing();
  void peerLockingReadRefusedWhileTheWindowHoldsTheRecord();
  void signOnAppliesTheNewRightsToOpenWindows_data();
  void signOnAppliesTheNewRightsToOpenWindows();
  void returnInAFieldPressesOk_data();
  void returnInAFieldPressesOk();
  void returnWithoutTheRightSaysSo();
  void returnOnTheFocusedCancelButtonCloses();
  void renamedBankAccountStaysSelectedInTheStatisticsList();
  void selectorTextFieldsAnswerToTheirLabel_data();
  void selectorTextFieldsAnswerToTheirLabel();
  void editMenuIsWordedAfterTheFile();
};

// Runs before every test and also before every data row, so a row starts on a fresh start of the
// store and presenter. If the check fails, Qt Test skips the test function itself.
void RecordWindowTest::init() { QVERIFY(StartStore({.presenterAfterStore = true})); }

// Runs after every test or row, even a failed one. Whatever StopStore() puts in its list fails the
// test that has just run, so a test can pass its own checks and still fail here.
void RecordWindowTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// The current category is the middle one of three, so a window that merely took the first or last
// entry would fail.
void RecordWindowTest::opensOnTheDocumentsCurrentCategory() {
  for (const char* name : {"Auto", "Bills", "Cash"}) QVERIFY(Write(Category(name, name)));
  // Has to be set before OpenWindow(), because the window takes its opening entry from the
  // document while it opens.
  store_->document().currentCategory = QStringLiteral("Bills");
  auto* window = OpenWindow<CVor1Form>();
  QCOMPARE(Entries(window->selector()), (QStringList{"Auto", "Bills", "Cash"}));
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Bills"));
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("Bills"));
  QVERIFY(Messages().empty());
}

// A current category that matches no record falls back to the first entry in list order, here
// "auto", and not to an empty selection.
void RecordWindowTest::opensOnTheFirstEntryWhenTheCurrentCategoryIsUnknown() {
  for (const char* name : {"cash", "Bills", "auto"}) QVERIFY(Write(Category(name, name)));
  store_->document().currentCategory = QStringLiteral("Gone");
  auto* window = OpenWindow<CVor1Form>();
  // Listed alphabetically, not in the file's byte order (capitals first).
  QCOMPARE(Entries(window->selector()), (QStringList{"auto", "Bills", "cash"}));
  QCOMPARE(window->selector()->currentText(), QStringLiteral("auto"));
  // The fallback is written back: the document no longer holds "Gone" but the name the window
  // really shows.
  QCOMPARE(store_->document().currentCategory, QStringLiteral("auto"));
}

// Both windows are open on an empty list before the save, so the statistics window can learn of
// "Rent" only through the notice the save sends, not by reading the list when it opens.
void RecordWindowTest::savesANewCategoryAndListsItInTheOtherWindow() {
  auto* information = OpenWindow<CVor1Form>();
  auto* statistics = OpenWindow<CVor2Form>();
  QVERIFY(Entries(information->selector()).isEmpty());
  Retype(information->selector()->lineEdit(), QStringLiteral("Rent"));
  Retype(Control<QLineEdit>(information, cat::kDescriptionId), QStringLiteral("Apartment"));
  ClickOk(information);

  QVERIFY(Messages().empty());
  const auto stored = ReadCategory(QStringLiteral("Rent"));
  QVERIFY(stored.has_value());
  QCOMPARE(FromRecordText(stored->description), QStringLiteral("Apartment"));
  // A record's first save stores changeCount 1; each later change adds one, which is what the
  // conflict tests below count on.
  QCOMPARE(stored->changeCount, int16_t{1});
  // The test chooses no type, so 2 is what the window stores when the user leaves the type alone.
  QCOMPARE(stored->categoryType, int16_t{2});
  QCOMPARE(information->selector()->currentText(), QStringLiteral("Rent"));
  // Index 0 shows that the name is now a real list entry. Text typed into an editable combo box
  // leaves the index alone until something selects the entry, so currentText() by itself would not
  // prove it.
  QCOMPARE(information->selector()->currentIndex(), 0);
  QCOMPARE(store_->document().currentCategory, QStringLiteral("Rent"));
  QVERIFY(store_->document().isModified());
  // Code 1 reaches the statistics window, which lists the new name.
  QCOMPARE(Entries(statistics->selector()), QStringList{"Rent"});
  QCOMPARE(FocusedControl(information), QStringLiteral("c101"));
}

// Changes one visible field of a record that also carries values the information window does not
// show. The save must merge the typed text into the stored record: rebuilding the record from the
// fields would zero the totals and the date.
void RecordWindowTest::savesAChangeAndTheOtherWindowReloads() {
  CategoryRecord rent = Category(QStringLiteral("Rent"), QStringLiteral("Apartment"));
  // Set to values other than zero, so that a save which dropped them would be noticed in the
  // checks further down.
  rent.thisMonthTotal = 850;
  rent.lastYearTotal = 9600;
  rent.lastActivityDate = 728000;
  QVERIFY(Write(rent));
  store_->document().currentCategory = QStringLiteral("Rent");
  auto* information = OpenWindow<CVor1Form>();
  auto* statistics = OpenWindow<CVor2Form>();
  QCOMPARE(FieldText(statistics, cat::kStatsDescriptionId), QStringLiteral("Apartment"));

  Retype(Control<QLineEdit>(information, cat::kDescriptionId), QStringLiteral("House"));
  // Checked before the save so that the opposite result after it is known to come from the save,
  // and not from an edit that was never noticed.
  QVERIFY(information->fieldsChanged());
  ClickOk(information);

  QVERIFY(Messages().empty());
  const auto stored = ReadCategory(QStringLiteral("Rent"));
  QVERIFY(stored.has_value());
  // Write() stored the record with 1, and this one save makes it 2.
  QCOMPARE(stored->changeCount, int16_t{2});
  QCOMPARE(FromRecordText(stored->description), QStringLiteral("House"));
  // The fields the window does not show keep their stored values.
  QCOMPARE(stored->thisMonthTotal, 850.0);
  QCOMPARE(stored->lastYearTotal, 9600.0);
  QCOMPARE(stored->lastActivityDate, 728000);
  QVERIFY(!information->fieldsChanged());
  QCOMPARE(information->loadedChangeCount(), int16_t{2});
  // Code 2 made the statistics window reload the record it shows.
  QCOMPARE(FieldText(statistics, cat::kStatsDescriptionId), QStringLiteral("House"));
  // Saving under an existing name must update its entry; a second "Rent" in the list would make
  // this 2.
  QCOMPARE(information->selector()->count(), 1);
}

// Follows changeCount through a conflict. The window loads the record at 1, the change made
// elsewhere stores 2, and the save is refused because the loaded 1 no longer matches. Picking the
// entry again loads 2, so the next save passes and stores 3.
void RecordWindowTest::refusesASaveOverAChangeMadeElsewhereUntilReselected() {
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* window = OpenWindow<CVor1Form>();
  // Goes straight to the store and not through a window, so the open window is not told and keeps
  // its old changeCount.
  QVERIFY(ChangeCategory(QStringLiteral("Rent"), [](CategoryRecord& category) {
    ToRecordText(QStringLiteral("changed elsewhere"), category.description);
  }));
  // Taken after the outside change and before the save, so that the byte comparison below proves
  // the refused save wrote nothing at all.
  const auto before = ReadCategory(QStringLiteral("Rent"));

  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(window);
  // Two messages in this order: the reason first, then the window's own notice that the save
  // failed.
  QCOMPARE(Messages(),
           (std::vector<int>{vor::text::kFileUpdateConcurrencyError, cat::kTextSaveFailed}));
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  // A failed save leaves the fields as typed and still changed.
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("House"));
  QVERIFY(window->fieldsChanged());

  // Without this the two messages of the refused save would still be in the list when the second
  // save is checked for none.
  presenter_->Clear();
  // The entry is already the selected one, yet picking it must load the record again; this is how
  // the user gets out of the conflict. The typed "House" is replaced by the stored text and has to
  // be typed anew.
  Pick(window->selector(), QStringLiteral("Rent"));
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("changed elsewhere"));
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(window);
  QVERIFY(Messages().empty());
  QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
           QStringLiteral("House"));
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{3});
}

// Only the totals of the current month and year block a delete; last month and last year do not,
// even at 40 and 400. Amounts count from one cent: 0.01 refuses, while 0.004 and -0.004 are
// treated as zero.
void RecordWindowTest::deleteRefusedWhileTheCategoryHasActivity_data() {
  QTest::addColumn<double>("thisMonth");
  QTest::addColumn<double>("thisYear");
  QTest::addColumn<double>("lastMonth");
  QTest::addColumn<double>("lastYear");
  QTest::addColumn<bool>("refused");
  QTest::newRow("this month only") << 0.01 << 0.0 << 0.0 << 0.0 << true;
  QTest::newRow("this year only") << 0.0 << 12.5 << 0.0 << 0.0 << true;
  QTest::newRow("only last totals") << 0.0 << 0.0 << 40.0 << 400.0 << false;
  QTest::newRow("below a cent") << 0.004 << -0.004 << 0.0 << 0.0 << false;
  QTest::newRow("no totals") << 0.0 << 0.0 << 0.0 << 0.0 << false;
}

void RecordWindowTest::deleteRefusedWhileTheCategoryHasActivity() {
  QFETCH(double, thisMonth);
  QFETCH(double, thisYear);
  QFETCH(double, lastMonth);
  QFETCH(double, lastYear);
  QFETCH(bool, refused);
  CategoryRecord rent = Category(QStringLiteral("Rent"));
  rent.thisMonthTotal = thisMonth;
  rent.thisYearTotal = thisYear;
  rent.lastMonthTotal = lastMonth;
  rent.lastYearTotal = lastYear;
  QVERIFY(Write(rent));
  auto* window = OpenWindow<CVor1Form>();
  window->onCommand(cmd::kDeleteRecord);
  if (refused) {
    // The refusal comes instead of the confirmation, not after it: the list holds this one message
    // and no question.
    QCOMPARE(Messages(), std::vector<int>{cat::kTextHasActivity});
    QVERIFY(ReadCategory(QStringLiteral("Rent")).has_value());
    QCOMPARE(window->selector()->currentText(), QStringLiteral("Rent"));
    QCOMPARE(FocusedControl(window), QStringLiteral("c101"));
  } else {
    // No answer was queued for this question, and the record is gone afterwards, so the
    // presenter's reply without a queued answer lets the delete go ahead.
    QCOMPARE(Messages(), std::vector<int>{cat::kTextDeleteConfirm});
    QVERIFY(!ReadCategory(QStringLiteral("Rent")).has_value());
  }
}

// Deletes the record that two windows show at the same time. "Auto" stays behind in the store to
// show that neither window moves on to a remaining entry: both end with nothing selected and empty
// fields.
void RecordWindowTest::deleteConfirmedClearsTheOtherWindowShowingIt() {
  QVERIFY(Write(Category(QStringLiteral("Auto"))));
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  store_->document().currentCategory = QStringLiteral("Rent");
  auto* information = OpenWindow<CVor1Form>();
  auto* statistics = OpenWindow<CVor2Form>();
  // Queued before the command, because the question is asked and answered inside onCommand().
  presenter_->Answer(vor::kAnswerOk);
  information->onCommand(cmd::kDeleteRecord);

  QCOMPARE(Messages(), std::vector<int>{cat::kTextDeleteConfirm});
  // The question names the category on a second line, so the user sees which record is about to
  // go.
  QCOMPARE(presenter_->Requests().front().text,
           QStringLiteral("This category will be deleted, are you sure?\nRent"));
  QVERIFY(!ReadCategory(QStringLiteral("Rent")).has_value());
  QCOMPARE(Names(), QStringList{"Auto"});
  QCOMPARE(Entries(information->selector()), QStringList{"Auto"});
  // -1 is Qt's index for no selection, although "Auto" is still in the list.
  QCOMPARE(information->selector()->currentIndex(), -1);
  QCOMPARE(FieldText(information, cat::kDescriptionId), QString());
  // Code 3 took the entry out of the other window and cleared its fields.
  QCOMPARE(Entries(statistics->selector()), QStringList{"Auto"});
  QCOMPARE(statistics->selector()->currentIndex(), -1);
  QCOMPARE(FieldText(statistics, cat::kStatsDescriptionId), QString());
  QCOMPARE(FieldText(statistics, cat::kStatsThisMonthId), QString());
  QVERIFY(!statistics->isRecordShown());
}

void RecordWindowTest::deleteCancelledKeepsTheCategory() {
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  const auto before = ReadCategory(QStringLiteral("Rent"));
  auto* window = OpenWindow<CVor1Form>();
  presenter_->Answer(vor::kAnswerCancel);
  window->onCommand(cmd::kDeleteRecord);
  QCOMPARE(Messages(), std::vector<int>{cat::kTextDeleteConfirm});
  // Compares the whole record, so even a raised changeCount would show that the cancelled delete
  // had written something.
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Rent"));
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("Apartment"));
  // The lock taken for the delete was given back: the next change goes through.
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(window);
  // Still just the question from the delete: the save that followed added no message of its own.
  QCOMPARE(Messages(), std::vector<int>{cat::kTextDeleteConfirm});
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{2});
}

// Covers the edges of the list. With nothing selected the position acts as one before the first
// entry: next reaches "Auto", while previous has nowhere to go. At either end the command gives a
// message and the shown entry stays; there is no wrapping round to the other end.
void RecordWindowTest::navigation_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("openOn");  // "" = nothing selected (Clear Fields after opening)
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("message");  // 0 = none
  QTest::addColumn<QString>("shownAfter");
  // Typed as QStringList because the column is declared so; Qt Test checks each streamed value
  // against its column type.
  const QStringList none;
  const QStringList three{"Auto", "Bills", "Cash"};
  QTest::newRow("empty list, first")
      << none << "" << cmd::kFirstRecord << cat::kTextEmptyList << "";
  QTest::newRow("empty list, prev")
      << none << "" << cmd::kPreviousRecord << cat::kTextEmptyList << "";
  QTest::newRow("empty list, next") << none << "" << cmd::kNextRecord << cat::kTextEmptyList << "";
  QTest::newRow("empty list, last") << none << "" << cmd::kLastRecord << cat::kTextEmptyList << "";
  QTest::newRow("nothing selected, prev")
      << three << "" << cmd::kPreviousRecord << cat::kTextNoPrevious << "";
  QTest::newRow("nothing selected, next") << three << "" << cmd::kNextRecord << 0 << "Auto";
  QTest::newRow("first entry, prev")
      << three << "Auto" << cmd::kPreviousRecord << cat::kTextNoPrevious << "Auto";
  QTest::newRow("middle, prev") << three << "Bills" << cmd::kPreviousRecord << 0 << "Auto";
  QTest::newRow("middle, next") << three << "Bills" << cmd::kNextRecord << 0 << "Cash";
  QTest::newRow("last entry, next")
      << three << "Cash" << cmd::kNextRecord << cat::kTextNoNext << "Cash";
  QTest::newRow("first") << three << "Cash" << cmd::kFirstRecord << 0 << "Auto";
  QTest::newRow("last") << three << "Auto" << cmd::kLastRecord << 0 << "Cash";
}

// Runs one command per row and then checks that the shown key, the selector and the description
// all name the same record, since a move that updated only one of them would leave the window
// inconsistent.
void RecordWindowTest::navigation() {
  QFETCH(QStringList, names);
  QFETCH(QString, openOn);
  QFETCH(int, command);
  QFETCH(int, message);
  QFETCH(QString, shownAfter);
  // The description differs from the name, for example "Bills text" for "Bills", so a field filled
  // from the key instead of the record would fail.
  for (const QString& name : names) QVERIFY(Write(Category(name, name + QStringLiteral(" text"))));
  store_->document().currentCategory = openOn;
  auto* window = OpenWindow<CVor1Form>();
  // Opening with no known current category selects the first entry, so the state with nothing
  // selected can be reached only by clearing the fields afterwards.
  if (openOn.isEmpty()) window->onCommand(cmd::kClearFields);
  window->onCommand(command);
  QCOMPARE(Messages(), message == 0 ? std::vector<int>{} : std::vector<int>{message});
  QCOMPARE(window->shownKeyText(), shownAfter);
  QCOMPARE(window->selector()->currentText(), shownAfter);
  QCOMPARE(FieldText(window, cat::kDescriptionId),
           shownAfter.isEmpty() ? QString() : shownAfter + QStringLiteral(" text"));
}

// Moving to another record drops unsaved edits without a message, unlike closing the window, which
// asks. The edit is neither carried over to "Bills" nor written to "Auto".
void RecordWindowTest::nextAfterAnEditLoadsWithoutAQuestion() {
  QVERIFY(Write(Category(QStringLiteral("Auto"), QStringLiteral("Car"))));
  QVERIFY(Write(Category(QStringLiteral("Bills"), QStringLiteral("Utilities"))));
  const auto before = ReadCategory(QStringLiteral("Auto"));
  auto* window = OpenWindow<CVor1Form>();
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("edited"));
  window->onCommand(cmd::kNextRecord);
  QVERIFY(Messages().empty());
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Bills"));
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("Utilities"));
  // Loading the next record resets the changed state; otherwise closing would ask about an edit
  // that is no longer on screen.
  QVERIFY(!window->fieldsChanged());
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Auto")), *before));
}

// Closes through the Cancel button three times: edited and answered No, which keeps the window and
// the typed text; edited and answered Yes, which closes it and drops the text; and not edited,
// which closes it without a question.
void RecordWindowTest::closeAsksOnlyWithUnsavedChanges() {
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* window = OpenWindow<CVor1Form>();
  // Control 2 is the Cancel button and control 1 the OK button, in the windows as well as in the
  // input box, where they are found as "c2" and "c1".
  auto* cancel = Control<QPushButton>(window, 2);

  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  presenter_->Answer(vor::kAnswerNo);
  QTest::mouseClick(cancel, Qt::LeftButton);
  QCOMPARE(Messages(), std::vector<int>{cat::kTextUnsavedChanges});
  QVERIFY(window->isVisible());
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("House"));

  presenter_->Answer(vor::kAnswerYes);
  QTest::mouseClick(cancel, Qt::LeftButton);
  // The question appears twice because the list was not cleared between the two clicks.
  QCOMPARE(Messages(), (std::vector<int>{cat::kTextUnsavedChanges, cat::kTextUnsavedChanges}));
  QVERIFY(!window->isVisible());
  // Yes means close without saving, so the store keeps the text from before the edit.
  QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
           QStringLiteral("Apartment"));

  // Without edits the window closes without a question.
  presenter_->Clear();
  auto* unedited = OpenWindow<CVor1Form>();
  QTest::mouseClick(Control<QPushButton>(unedited, 2), Qt::LeftButton);
  QVERIFY(Messages().empty());
  QVERIFY(!unedited->isVisible());
}

// Passes changes both ways between two windows on one record: the adjustment in the statistics
// window takes changeCount from 1 to 2, and the save in the information window takes it from 2 to
// 3.
void RecordWindowTest::anAdjustmentInTheStatisticsWindowReloadsTheInformationWindow() {
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* information = OpenWindow<CVor1Form>();
  auto* statistics = OpenWindow<CVor2Form>();
  // The command does not return while its input box is open, so the second function works on the
  // box from inside that wait: it enters 75 and presses OK.
  QVERIFY(vortest::RunWithModal([&] { statistics->onCommand(cat::kAdjustThisMonth); },
                                [](QDialog& box) {
                                  auto* value = box.findChild<QLineEdit*>(QStringLiteral("c8102"));
                                  value->setText(QStringLiteral("75"));
                                  box.findChild<QPushButton*>(QStringLiteral("c1"))->click();
                                }));
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{2});
  // The information window took the new changeCount from the hint, so its save is no conflict.
  QCOMPARE(information->loadedChangeCount(), int16_t{2});
  Retype(Control<QLineEdit>(information, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(information);
  QVERIFY(Messages().empty());
  const auto stored = ReadCategory(QStringLiteral("Rent"));
  QCOMPARE(stored->changeCount, int16_t{3});
  // The adjusted total outlives the save from the other window, which would otherwise have put
  // back the zero it loaded at first.
  QCOMPARE(stored->thisMonthTotal, 75.0);
  QCOMPARE(FromRecordText(stored->description), QStringLiteral("House"));
  // And the statistics window reloaded the information window's change in turn.
  QCOMPARE(FieldText(statistics, cat::kStatsDescriptionId), QStringLiteral("House"));
}

// The same conflict as above, but the other change comes from a second process, so no notice can
// reach the window and the stored changeCount alone reveals it.
void RecordWindowTest::peerProcessChangeMakesTheSaveFailAndWritesNothing() {
  // init() has already started a store without multi-user mode, so it is stopped and started again
  // with the mode the peer needs. cleanup() then stops this second one.
  StopStore();
  QVERIFY(StartStore({.multiUser = true, .presenterAfterStore = true}));
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* window = OpenWindow<CVor1Form>();

  // The peer prints one line per request, ending in 0 when it went through; a refused lock ends in
  // -1, as in the next test.
  QCOMPARE(RunPeer(store_->path(), {"change", "Rent"}), QStringList{"change Rent 0"});
  // Read after the peer has finished, so it is the state that the refused save must leave
  // untouched.
  const auto changed = ReadCategory(QStringLiteral("Rent"));
  QCOMPARE(changed->changeCount, int16_t{2});

  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(window);
  QCOMPARE(Messages(),
           (std::vector<int>{vor::text::kFileUpdateConcurrencyError, cat::kTextSaveFailed}));
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *changed));
  // The failed save gave its lock back: the peer may lock the record.
  QCOMPARE(RunPeer(store_->path(), {"readlock", "Rent"}), QStringList{"readlock Rent 0"});

  presenter_->Clear();
  Pick(window->selector(), QStringLiteral("Rent"));
  QCOMPARE(FieldText(window, cat::kDescriptionId), QStringLiteral("changed by peer"));
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  ClickOk(window);
  QVERIFY(Messages().empty());
  // Counts 1 for the first write, 2 for the peer's change and 3 for this save.
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{3});
}

// Shows that the lock taken for an adjustment holds against another process for as long as the
// input box is open, and that Cancel releases it without writing.
void RecordWindowTest::peerLockingReadRefusedWhileTheWindowHoldsTheRecord() {
  StopStore();
  QVERIFY(StartStore({.multiUser = true, .presenterAfterStore = true}));
  QVERIFY(Write(Category(QStringLiteral("Rent"))));
  auto* window = OpenWindow<CVor2Form>();

  // The adjustment holds the record locked while its input box is open.
  QStringList whileHeld;
  QVERIFY(vortest::RunWithModal([&] { window->onCommand(cat::kAdjustThisMonth); },
                                [&](QDialog& box) {
                                  // The peer has to run here, inside the wait for the box: before
                                  // the command or after the click there is no lock to run into.
                                  // The result is kept for checks after the box has closed.
                                  whileHeld = RunPeer(store_->path(), {"readlock", "Rent"});
                                  // The box must be closed in any case, or the command above would
                                  // not return and the test would hang.
                                  box.findChild<QPushButton*>(QStringLiteral("c2"))->click();
                                }));
  // Checked before at(0) and at(1), which need both lines to exist. The first is the message box
  // the peer reported, the second the result of its request.
  QCOMPARE(whileHeld.size(), 2);
  QVERIFY2(whileHeld.at(0).startsWith(QStringLiteral("BOX|")) &&
               whileHeld.at(0).contains(QStringLiteral("Record locked")),
           qPrintable(whileHeld.join(QLatin1Char(';'))));
  QCOMPARE(whileHeld.at(1), QStringLiteral("readlock Rent -1"));
  // Cancel gave the lock back.
  QCOMPARE(RunPeer(store_->path(), {"readlock", "Rent"}), QStringList{"readlock Rent 0"});
  // Still the 1 from the first write: the cancelled adjustment did not count as a change.
  QCOMPARE(ReadCategory(QStringLiteral("Rent"))->changeCount, int16_t{1});
}

// The two rows run the change in both directions, since rights that are gained and rights that are
// lost must both reach windows that are already open.
void RecordWindowTest::signOnAppliesTheNewRightsToOpenWindows_data() {
  QTest::addColumn<bool>("openerMayUpdate");
  QTest::newRow("ADMIN opened, CLERK signs on") << true;
  QTest::newRow("CLERK opened, ADMIN signs on") << false;
}

// Another user signing on while the windows stay open: OK, Clear Fields and Delete follow the new
// user's rights at once, in the information and the statistics window alike.
void RecordWindowTest::signOnAppliesTheNewRightsToOpenWindows() {
  QFETCH(bool, openerMayUpdate);
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6};
  const std::vector<int> clerk = {1, 2, 3, 4, 5, 6};  // no update right for categories
  // Both users get the same first list; only the second one differs, and the clerk's lacks 0.
  store_->SignOnWithRights(all, openerMayUpdate ? all : clerk, openerMayUpdate ? "ADMIN" : "CLERK");
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* information = OpenWindow<CVor1Form>();
  auto* statistics = OpenWindow<CVor2Form>();
  // Fetched once and checked again after the second sign-on, so the same button must change its
  // state; nothing is opened anew.
  auto* ok = Control<QPushButton>(information, 1);
  QCOMPARE(ok->isEnabled(), openerMayUpdate);

  // The second user always has the opposite right of the first, so every check below differs from
  // the state the windows opened in.
  const bool mayUpdate = !openerMayUpdate;
  store_->SignOnWithRights(all, mayUpdate ? all : clerk, mayUpdate ? "ADMIN" : "CLERK");
  QCOMPARE(ok->isEnabled(), mayUpdate);
  QCOMPARE(information->commandEnabled(cmd::kClearFields), mayUpdate);
  QCOMPARE(information->commandEnabled(cmd::kDeleteRecord), mayUpdate);
  QCOMPARE(statistics->commandEnabled(cmd::kDeleteRecord), mayUpdate);
  QCOMPARE(statistics->commandEnabled(cat::kAdjustThisMonth), mayUpdate);
  // A change of user alters no data, so it must not mark the document as modified.
  QVERIFY(!store_->document().isModified());

  // The new user's edit is an edit: saved with the right, asked about on close without it only
  // when it could have been saved.
  Retype(Control<QLineEdit>(information, cat::kDescriptionId), QStringLiteral("House"));
  // Text typed without the right to save it does not count as a change, which also keeps the close
  // question away.
  QCOMPARE(information->fieldsChanged(), mayUpdate);
  if (mayUpdate) {
    ClickOk(information);
    QVERIFY(Messages().empty());
    QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
             QStringLiteral("House"));
  } else {
    ClickOk(information);  // disabled: nothing happens
    QVERIFY(Messages().empty());
    QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
             QStringLiteral("Apartment"));
  }
}

// The second row types a new name into the selector, so Return there must save a new record and
// not just select an entry.
void RecordWindowTest::returnInAFieldPressesOk_data() {
  QTest::addColumn<bool>("inTheSelector");
  QTest::newRow("in a field") << false;
  QTest::newRow("in the selector, a new name") << true;
}

// Return must do what a click on OK does. In a field it updates "Rent", raising changeCount from 1
// to 2. In the selector it saves the new name "Home" with the description on screen, at
// changeCount 1, and leaves "Rent" as it was.
void RecordWindowTest::returnInAFieldPressesOk() {
  QFETCH(bool, inTheSelector);
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* window = OpenWindow<CVor1Form>();
  auto* description = Control<QLineEdit>(window, cat::kDescriptionId);
  // Typed in both rows before the name, so the second row also proves that entering a new name
  // keeps the description already typed.
  Retype(description, QStringLiteral("House"));
  QLineEdit* typedInto = description;
  if (inTheSelector) {
    typedInto = window->selector()->lineEdit();
    Retype(typedInto, QStringLiteral("Home"));
  }
  QTest::keyClick(typedInto, Qt::Key_Return);

  QVERIFY(Messages().empty());
  const QString saved = inTheSelector ? QStringLiteral("Home") : QStringLiteral("Rent");
  const auto stored = ReadCategory(saved);
  QVERIFY(stored.has_value());
  QCOMPARE(FromRecordText(stored->description), QStringLiteral("House"));
  QCOMPARE(int{stored->changeCount}, inTheSelector ? 1 : 2);
  QVERIFY(!window->fieldsChanged());
  QCOMPARE(window->selector()->currentText(), saved);
  if (inTheSelector) {
    QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
             QStringLiteral("Apartment"));
  }
}

// Return on a window whose OK the signed-on user may not press: the refusal is said, nothing is
// written. (A statistics window has no OK: Return does nothing there.)
void RecordWindowTest::returnWithoutTheRightSaysSo() {
  // The second list lacks 0, the update right for categories. This sign-on comes before the window
  // opens, unlike in the test above, where it changes under open windows.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  const auto before = ReadCategory(QStringLiteral("Rent"));
  auto* window = OpenWindow<CVor1Form>();
  auto* description = Control<QLineEdit>(window, cat::kDescriptionId);
  Retype(description, QStringLiteral("House"));
  QTest::keyClick(description, Qt::Key_Return);
  // A click on the disabled OK says nothing, but Return is answered with the reason.
  QCOMPARE(Messages(), std::vector<int>{vor::text::kRecordNoUpdateRight});
  QVERIFY(SameBytes(*ReadCategory(QStringLiteral("Rent")), *before));

  presenter_->Clear();
  auto* statistics = OpenWindow<CVor2Form>();
  QTest::keyClick(statistics->selector(), Qt::Key_Return);
  QVERIFY(Messages().empty());
}

// Return with the focus on Cancel must press Cancel, not OK. The question about unsaved changes
// proves it: pressing OK would have stored "House" without asking. The answer is No, so the window
// stays open here.
void RecordWindowTest::returnOnTheFocusedCancelButtonCloses() {
  QVERIFY(Write(Category(QStringLiteral("Rent"), QStringLiteral("Apartment"))));
  auto* window = OpenWindow<CVor1Form>();
  Retype(Control<QLineEdit>(window, cat::kDescriptionId), QStringLiteral("House"));
  auto* cancel = Control<QPushButton>(window, 2);
  cancel->setFocus();
  presenter_->Answer(vor::kAnswerNo);
  QTest::keyClick(cancel, Qt::Key_Return);
  QCOMPARE(Messages(), std::vector<int>{cat::kTextUnsavedChanges});
  QVERIFY(window->isVisible());
  QCOMPARE(FromRecordText(ReadCategory(QStringLiteral("Rent"))->description),
           QStringLiteral("Apartment"));
}

// The statistics list shows id and description: a new description from the information window
// replaces the entry, which stays selected, and picking it loads the account.
void RecordWindowTest::renamedBankAccountStaysSelectedInTheStatisticsList() {
  // The list text is made of the id and the description, so account 2 with "Old Account" is listed
  // as "2-Old Account".
  QVERIFY(Write(MakeBank(2, "Old Account")));
  QVERIFY(Write(MakeBank(5, "Savings")));
  // Has the same form as the list entry, description included, unlike the plain name used for
  // categories.
  store_->document().currentBank = QStringLiteral("2-Old Account");
  auto* information = OpenWindow<CVor6Form>();
  auto* statistics = OpenWindow<CVor7Form>();
  QCOMPARE(Entries(statistics->selector()), (QStringList{"2-Old Account", "5-Savings"}));

  Retype(Control<QLineEdit>(information, vor::bank::kDescription), QStringLiteral("New Name"));
  ClickOk(information);
  QVERIFY(Messages().empty());
  QCOMPARE(FromRecordText(ReadBank(2).description), QStringLiteral("New Name"));
  QCOMPARE(Entries(statistics->selector()), (QStringList{"2-New Name", "5-Savings"}));
  QCOMPARE(statistics->selector()->currentText(), QStringLiteral("2-New Name"));
  // The statistics window holds the raised count, so it loaded the record again and did not merely
  // change the entry's text.
  QCOMPARE(statistics->loadedChangeCount(), int16_t{2});

  // Goes to another account and back, so that the second pick has to find and load account 2 by
  // its new text.
  Pick(statistics->selector(), QStringLiteral("5-Savings"));
  Pick(statistics->selector(), QStringLiteral("2-New Name"));
  QCOMPARE(statistics->selector()->currentText(), QStringLiteral("2-New Name"));
  QCOMPARE(statistics->shownRecord().as<BankRecord>().bankId, int16_t{2});
  QVERIFY(Messages().empty());
}

// The number is only a key for the switch in the test below. A new row needs its own case there,
// because any number without one opens the window meant for 4400.
void RecordWindowTest::selectorTextFieldsAnswerToTheirLabel_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QString>("label");
  QTest::newRow("category information") << 100 << "Name";
  QTest::newRow("company information") << 300 << "Name";
  QTest::newRow("bank account information") << 600 << "Bank ID";
  QTest::newRow("user security") << 4000 << "Name";
  QTest::newRow("report definition") << 4400 << "Name";
}

void RecordWindowTest::selectorTextFieldsAnswerToTheirLabel() {
  QFETCH(int, window);
  QFETCH(QString, label);
  // The base type is enough, since the checks need nothing but selector(), which all of these
  // windows share.
  RecordWindow* opened = nullptr;
  switch (window) {
    case 100:
      opened = OpenWindow<CVor1Form>();
      break;
    case 300:
      opened = OpenWindow<CVor3Form>();
      break;
    case 600:
      opened = OpenWindow<CVor6Form>();
      break;
    case 4000:
      opened = OpenWindow<CVor40Form>();
      break;
    default:
      opened = OpenWindow<CVor44Form>();
      break;
  }
  QLineEdit* edit = opened->selector()->lineEdit();
  // lineEdit() is null on a combo box that cannot be edited, so this guards the access below as
  // well as checking that the name can be typed.
  QVERIFY(edit);
  QCOMPARE(opened->selector()->accessibleName(), label);
  // The edit inside a combo box is a widget of its own with its own accessible name. It takes the
  // typing, so naming only the combo box would leave it without a label.
  QCOMPARE(edit->accessibleName(), label);
}

// Uses the bank account window because its items must say "Account"; wording fixed for categories
// would fail here.
void RecordWindowTest::editMenuIsWordedAfterTheFile() {
  auto* window = OpenWindow<CVor6Form>();
  const std::vector<CVorView::Menu> menus = window->windowMenus();
  // front() on an empty vector is undefined, so an empty menu list has to stop the test here.
  QVERIFY(!menus.empty());
  QCOMPARE(menus.front().title, QStringLiteral("&Edit"));
  QStringList items;
  for (const CVorView::MenuItem& item : menus.front().items) items << item.text;
  // The empty text is the separator between the editing and the navigation items, and the & marks
  // each item's access key.
  QCOMPARE(items, (QStringList{"&Clear Fields", "&Delete Account", "", "&First Account",
                               "&Prev Account", "&Next Account", "&Last Account"}));
}

// Supplies main() with a QApplication and runs the class. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(RecordWindowTest)
#include "record_window_gui_test.moc"
