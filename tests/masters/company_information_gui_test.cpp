// Window tests of Company Information: its validations, the records it makes and changes, the
// activity rule of its delete and the buttons that lead on to the company's other windows.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "masters/company_ids.h"
#include "masters/company_information.h"
#include "masters/company_special_options.h"
#include "masters/company_windows.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "scripted_presenter.h"
#include "store_sandbox.h"

using namespace masterstest;
namespace ids = vor::company_information;

// Drives the window with simulated keys and clicks on a fresh store for each row, then checks it
// from outside: message numbers from the presenter, record bytes read back from the store, hints
// sent through the document and window numbers asked for. A test writes its records first, and
// sets currentCompany or the sign-on rights if it needs them, before opening the window. It then
// edits through TypeName and Type and presses a button or sends a command. The document is shared
// by the window, the hint recorder and any second window, so it carries the current company
// between them.
class CompanyInformationTest : public QObject, public StoreTest {
  Q_OBJECT

 private slots:
  // Qt Test runs init before and cleanup after each data row, not just once per test function, so
  // no row sees another's records or opened_ entries.
  void init();
  void cleanup();

  // A slot ending in _data is not a test itself: Qt Test calls it to build the rows for the slot
  // of the same name without the suffix.
  void validationRefusesAndWritesNothing_data();
  void validationRefusesAndWritesNothing();
  void newCompanyTakesNewRecordValues();
  void newCompanyShowsUsuallyDueOneInSpecialOptions();
  void savingExistingCompanyChangesOnlyAddressBlock();
  void nameDifferingOnlyInCaseMakesSecondCompany();
  void entryLimitsCutTypedText_data();
  void entryLimitsCutTypedText();
  void deleteFollowsActivityRule_data();
  void deleteFollowsActivityRule();
  void buttonsLeadOnForSelectedCompany_data();
  void buttonsLeadOnForSelectedCompany();
  void buttonsRefuseWithoutSelectedCompany();
  void withoutUpdateRightOnlyOkIsDisabled();

 private:
  std::unique_ptr<CVor3Form> OpenWindow();
  void TypeName(CVor3Form& window, const QString& text);
  void Type(CVor3Form& window, int id, const QString& text);

  // Window numbers the document was asked to open, in order. The opener set in init only records
  // them, so a test that needs the next window must create it itself.
  std::vector<int> opened_;
};

void CompanyInformationTest::init() {
  // A failure here makes Qt Test skip the test body for that row.
  QVERIFY(StartStore({.presenterAfterStore = true}));
  opened_.clear();
  // The callback captures this and writes to opened_, so it must not be called after the test
  // object is gone.
  store_->document().SetWindowOpener(
      [this](int templateNumber) { opened_.push_back(templateNumber); });
}

// Any string StopStore returns fails the row, even when the test body itself passed.
void CompanyInformationTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

std::unique_ptr<CVor3Form> CompanyInformationTest::OpenWindow() {
  return ShowActiveWindow<CVor3Form>(store_->document());
}

// Replaces the company name by keystrokes in the selector's edit line. Selecting everything first
// lets the first key overwrite the old name.
void CompanyInformationTest::TypeName(CVor3Form& window, const QString& text) {
  QLineEdit* edit = window.selector()->lineEdit();
  edit->selectAll();
  if (text.isEmpty()) {
    // keyClicks with an empty string sends no key at all, so the selected old name would stay;
    // Backspace removes it.
    QTest::keyClick(edit, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(edit, text);
  }
}

// Overwrites one field by keystrokes. Text must not be empty, since no key would be sent and the
// old content would remain. A missing control fails the test but returns only from this helper,
// and the calling test runs on.
void CompanyInformationTest::Type(CVor3Form& window, int id, const QString& text) {
  QLineEdit* edit = Control<QLineEdit>(window, id);
  QVERIFY(edit);
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// ---- Validations ---------------------------------------------------------------------------

void CompanyInformationTest::validationRefusesAndWritesNothing_data() {
  QTest::addColumn<bool>("clearFirst");  // Clear Fields before typing: no company shown
  QTest::addColumn<QString>("typedName");
  // The one message number expected from the refused save.
  QTest::addColumn<int>("message");
  // Object name of the widget that must hold the focus after the refusal.
  QTest::addColumn<QString>("focus");
  QTest::newRow("empty name") << false << QString() << vor::company::kNameRequiredText
                              << QStringLiteral("c301");
  // Blanks alone do not count as a name: they are refused with the same message as an empty one.
  QTest::newRow("only blanks") << false << QStringLiteral("   ") << vor::company::kNameRequiredText
                               << QStringLiteral("c301");
  // The window shows Acme Water while the typed name belongs to the other stored company, so
  // saving must neither rename the one nor overwrite the other.
  QTest::newRow("another company's name") << false << QStringLiteral("Zenith Power")
                                          << vor::company::kNameUsedText << QStringLiteral("c301");
  // The same name is accepted while its company is shown, as
  // savingExistingCompanyChangesOnlyAddressBlock relies on. After Clear Fields no company is
  // shown, so it counts as taken.
  QTest::newRow("existing name after Clear Fields")
      << true << QStringLiteral("Acme Water") << vor::company::kNameUsedText
      << QStringLiteral("c301");
}

void CompanyInformationTest::validationRefusesAndWritesNothing() {
  QFETCH(bool, clearFirst);
  QFETCH(QString, typedName);
  QFETCH(int, message);
  QFETCH(QString, focus);
  QVERIFY(Write(NewCompany("Acme Water")));
  QVERIFY(Write(NewCompany("Zenith Power")));
  // Snapshot of all company records, so that an added, changed or removed record would show in the
  // later comparison.
  const auto before = StoredBytes<CompanyRecord>();
  store_->document().currentCompany = QStringLiteral("Acme Water");
  auto window = OpenWindow();
  // Confirms the starting point: the row about another company's name means nothing unless Acme
  // Water is the one shown.
  QCOMPARE(window->shownKeyText(), QStringLiteral("Acme Water"));
  if (clearFirst) window->onCommand(vor::command::kClearFields);
  TypeName(*window, typedName);
  // An edit besides the name, so that a save wrongly let through would have a visible change to
  // write.
  Type(*window, ids::kCity, QStringLiteral("Springfield"));

  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);

  // Comparing the whole list also proves that no second message followed the first.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(ApplicationFocusName(), focus);
  QVERIFY(StoredBytes<CompanyRecord>() == before);
  // The refusal must leave the entries pending, so the user can correct the name and save again.
  QVERIFY(window->fieldsChanged());
}

// ---- Saving ----------------------------------------------------------------------------------

void CompanyInformationTest::newCompanyTakesNewRecordValues() {
  QVERIFY(Write(NewCompany("Acme Water")));
  auto window = OpenWindow();
  // Listens on the same document as another window would, and is created before the save so that
  // it catches the hint.
  HintRecorder other(store_->document());
  window->onCommand(vor::command::kClearFields);
  TypeName(*window, QStringLiteral("Northwind Gas"));
  Type(*window, ids::kAddress1, QStringLiteral("12 Harbor Road"));
  Type(*window, ids::kAddress2, QStringLiteral("Suite 4"));
  Type(*window, ids::kCity, QStringLiteral("Portland"));
  Type(*window, ids::kState, QStringLiteral("ME"));
  Type(*window, ids::kZip, QStringLiteral("04101"));
  Type(*window, ids::kPhone, QStringLiteral("207-555-0100"));
  Type(*window, ids::kContact, QStringLiteral("Dana Reyes"));
  Type(*window, ids::kAccount, QStringLiteral("NW-88213"));
  Type(*window, ids::kNotes, QStringLiteral("Pays by the 10th"));

  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  const auto stored = ReadCompany("Northwind Gas");
  QVERIFY(stored);
  // Starts from the same defaults as a new record and adds only what was typed. The byte
  // comparison then also catches a stray value in a field this window does not show.
  CompanyRecord expected = NewCompany("Northwind Gas");
  ToRecordText(QStringLiteral("12 Harbor Road"), expected.address1);
  ToRecordText(QStringLiteral("Suite 4"), expected.address2);
  ToRecordText(QStringLiteral("Portland"), expected.city);
  ToRecordText(QStringLiteral("ME"), expected.state);
  ToRecordText(QStringLiteral("04101"), expected.zip);
  ToRecordText(QStringLiteral("207-555-0100"), expected.phone);
  ToRecordText(QStringLiteral("Dana Reyes"), expected.contact);
  ToRecordText(QStringLiteral("NW-88213"), expected.accountNumber);
  ToRecordText(QStringLiteral("Pays by the 10th"), expected.notes);
  // usuallyDueDay 1, changeCount 1 and every other option, total and date 0.
  QCOMPARE(Bytes(*stored), Bytes(expected));

  // findText matches exactly and with case by default, so this finds the new entry in the list
  // itself, not just the text left in the edit line.
  QVERIFY(window->selector()->findText(QStringLiteral("Northwind Gas")) >= 0);
  QCOMPARE(window->selector()->currentText(), QStringLiteral("Northwind Gas"));
  QCOMPARE(store_->document().currentCompany, QStringLiteral("Northwind Gas"));
  QVERIFY(store_->document().isModified());
  // The 3 is the sender: window number 300 divided by 100, as deleteFollowsActivityRule computes
  // it.
  const std::vector<HintRecorder::NamedHint> hints = {
      {vor::hint::kAdded, 3, QStringLiteral("Northwind Gas")}};
  QVERIFY(other.CompanyHints() == hints);
  QVERIFY(!window->fieldsChanged());
  // The company shown before is left as it was.
  QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(NewCompany("Acme Water")));
}

void CompanyInformationTest::newCompanyShowsUsuallyDueOneInSpecialOptions() {
  auto window = OpenWindow();
  // No company was written, so the window opens on an empty store and needs no Clear Fields before
  // a new name.
  TypeName(*window, QStringLiteral("Only A Name"));
  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  QCOMPARE(ReadCompany("Only A Name")->usuallyDueDay, int16_t{1});

  QTest::mouseClick(Control<QPushButton>(*window, ids::kMoreInfo), Qt::LeftButton);
  // Only the request for window 400 is recorded; the options window below is built by hand on the
  // same document and finds the company through it.
  QCOMPARE(opened_, std::vector<int>{400});
  // The special options window opens on the company just saved.
  CVor4Form options(store_->document());
  QCOMPARE(options.shownKeyText(), QStringLiteral("Only A Name"));
  QCOMPARE(Control<QLineEdit>(options, vor::company_special_options::kUsuallyDue)->text(),
           QStringLiteral("1"));
}

// Gives fields outside the address block nonzero values, so that a save which rebuilt the record
// from the window's controls would be caught zeroing them.
void CompanyInformationTest::savingExistingCompanyChangesOnlyAddressBlock() {
  CompanyRecord company = NewCompany("Acme Water");
  ToRecordText(QStringLiteral("1 Main St"), company.address1);
  ToRecordText(QStringLiteral("Dayton"), company.city);
  ToRecordText(QStringLiteral("Water bill"), company.defaultDescription);
  ToRecordText(QStringLiteral("Utilities"), company.defaultCategory);
  company.usuallyDueDay = 20;
  company.onHold = 1;
  ToRecordText(QStringLiteral("31-0000001"), company.taxId);
  company.currentDueAmount = 64.10;
  company.currentDueCount = 2;
  company.thisMonthTotal = 30.00;
  company.thisYearTotal = 310.55;
  company.lastActivityAmount = 30.00;
  company.lastActivityBankId = 1;
  company.lastActivityCheckNumber = 1042;
  company.changeCount = 7;
  QVERIFY(Write(company));
  // No current company was set, yet the window must come up on the only record, because the edits
  // below are expected in Acme Water.
  auto window = OpenWindow();
  HintRecorder other(store_->document());
  Type(*window, ids::kCity, QStringLiteral("Columbus"));
  Type(*window, ids::kNotes, QStringLiteral("New office"));

  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  // Only the two typed fields and the count may differ. Address 1 has a control here too but was
  // not edited, so it must come back as "1 Main St".
  CompanyRecord expected = company;
  ToRecordText(QStringLiteral("Columbus"), expected.city);
  ToRecordText(QStringLiteral("New office"), expected.notes);
  // A save raises the stored count by one, from 7 to 8; a new record starts at 1.
  expected.changeCount = 8;
  QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(expected));
  const std::vector<HintRecorder::NamedHint> hints = {
      {vor::hint::kChanged, 3, QStringLiteral("Acme Water")}};
  QVERIFY(other.CompanyHints() == hints);
}

void CompanyInformationTest::nameDifferingOnlyInCaseMakesSecondCompany() {
  CompanyRecord company = NewCompany("Acme Water");
  // A total that would give itself away if the second company were made by copying the shown
  // record.
  company.thisYearTotal = 90.0;
  QVERIFY(Write(company));
  auto window = OpenWindow();
  TypeName(*window, QStringLiteral("ACME WATER"));
  Type(*window, ids::kCity, QStringLiteral("Toledo"));

  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);

  // Names compare byte by byte: this is another company, made with the fields shown.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  // The company shown at first keeps every byte, its change count included, so the save did not
  // touch it.
  QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(company));
  const auto second = ReadCompany("ACME WATER");
  QVERIFY(second);
  QCOMPARE(FromRecordText(second->city), QStringLiteral("Toledo"));
  QCOMPARE(second->thisYearTotal, 0.0);
  QCOMPARE(window->selector()->count(), 2);
}

void CompanyInformationTest::entryLimitsCutTypedText_data() {
  QTest::addColumn<int>("control");
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("limit");
  // Derives the limit as one less than the field width: City with width 21 takes 20 characters.
  // The widths are literals, so a field resized in CompanyRecord needs its row changed as well.
  auto row = [](const char* name, int control, size_t offset, size_t width) {
    QTest::newRow(name) << control << static_cast<int>(offset) << static_cast<int>(width)
                        << static_cast<int>(width - 1);
  };
  row("Address 1", ids::kAddress1, offsetof(CompanyRecord, address1), 31);
  row("Address 2", ids::kAddress2, offsetof(CompanyRecord, address2), 31);
  row("City", ids::kCity, offsetof(CompanyRecord, city), 21);
  row("State", ids::kState, offsetof(CompanyRecord, state), 6);
  row("Zip", ids::kZip, offsetof(CompanyRecord, zip), 11);
  row("Phone", ids::kPhone, offsetof(CompanyRecord, phone), 16);
  row("Contact", ids::kContact, offsetof(CompanyRecord, contact), 31);
  row("Account", ids::kAccount, offsetof(CompanyRecord, accountNumber), 31);
  row("Notes", ids::kNotes, offsetof(CompanyRecord, notes), 31);
  row("Name", ids::kName, offsetof(CompanyRecord, name), 31);
}

void CompanyInformationTest::entryLimitsCutTypedText() {
  QFETCH(int, control);
  QFETCH(int, offset);
  QFETCH(int, width);
  QFETCH(int, limit);
  auto window = OpenWindow();
  // Five characters too many: for City 25 are typed and 20 must be stored.
  const QString tooLong(limit + 5, QLatin1Char('x'));
  // Rows for other fields still need a valid name, or the save would be refused. The Name row
  // types the long text into the selector instead.
  TypeName(*window, control == ids::kName ? tooLong : QStringLiteral("Limits Inc"));
  if (control != ids::kName) Type(*window, control, tooLong);

  QTest::mouseClick(Control<QPushButton>(*window, 1), Qt::LeftButton);

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  const auto companies = StoredBytes<CompanyRecord>();
  // The store began empty, so exactly one record proves the save happened and makes front() the
  // right one.
  QCOMPARE(companies.size(), size_t{1});
  const std::string& bytes = companies.front();
  // Reads the field straight from the record bytes by offset and width. Equality with exactly
  // limit characters rules out both a shorter cut and a longer one.
  QCOMPARE(FromRecordText(bytes.data() + offset, width), QString(limit, QLatin1Char('x')));
}

// ---- Deleting ------------------------------------------------------------------------------

void CompanyInformationTest::deleteFollowsActivityRule_data() {
  // Each case in Company Information (300) and in Company Special Options (400), which deletes
  // the same way with its own sender (Company Statistics: statistics_windows_gui_test.cpp).
  QTest::addColumn<int>("window");
  QTest::addColumn<int>("currentDueCount");
  QTest::addColumn<int>("disputedCount");
  QTest::addColumn<double>("thisMonth");
  QTest::addColumn<double>("thisYear");
  QTest::addColumn<double>("lastMonth");
  QTest::addColumn<double>("lastYear");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("information: one unpaid bill, no payments")
      << 300 << 1 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
  // Disputed bills block a delete by themselves, even with no bill currently due and all totals
  // zero.
  QTest::newRow("information: one disputed bill only")
      << 300 << 0 << 1 << 0.0 << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("information: no bills, a this-year total")
      << 300 << 0 << 0 << 0.0 << 150.0 << 0.0 << 0.0 << false;
  QTest::newRow("information: no bills, a this-month total")
      << 300 << 0 << 0 << 12.5 << 0.0 << 0.0 << 0.0 << false;
  // Totals of past periods do not count as activity, however large; only the this-month and
  // this-year totals do.
  QTest::newRow("information: only last-month and last-year totals")
      << 300 << 0 << 0 << 0.0 << 0.0 << 75.0 << 900.0 << true;
  // 0.004 is less than half a cent and counts as zero, so the rule must not test the stored double
  // for exact zero.
  QTest::newRow("information: this-year total below half a cent")
      << 300 << 0 << 0 << 0.0 << 0.004 << 0.0 << 0.0 << true;
  QTest::newRow("special options: one unpaid bill, no payments")
      << 400 << 1 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("special options: one disputed bill only")
      << 400 << 0 << 1 << 0.0 << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("special options: no bills, a this-year total")
      << 400 << 0 << 0 << 0.0 << 150.0 << 0.0 << 0.0 << false;
  QTest::newRow("special options: no bills, a this-month total")
      << 400 << 0 << 0 << 12.5 << 0.0 << 0.0 << 0.0 << false;
  QTest::newRow("special options: only last-month and last-year totals")
      << 400 << 0 << 0 << 0.0 << 0.0 << 75.0 << 900.0 << true;
  QTest::newRow("special options: this-year total below half a cent")
      << 400 << 0 << 0 << 0.0 << 0.004 << 0.0 << 0.0 << true;
}

void CompanyInformationTest::deleteFollowsActivityRule() {
  QFETCH(int, window);
  QFETCH(int, currentDueCount);
  QFETCH(int, disputedCount);
  QFETCH(double, thisMonth);
  QFETCH(double, thisYear);
  QFETCH(double, lastMonth);
  QFETCH(double, lastYear);
  QFETCH(bool, deleted);
  CompanyRecord company = NewCompany("Acme Water");
  company.currentDueCount = static_cast<int16_t>(currentDueCount);
  // Keeps amount and count consistent: one bill gives 40.00, none gives 0.00.
  company.currentDueAmount = currentDueCount * 40.0;
  company.disputedCount = static_cast<int16_t>(disputedCount);
  company.disputedAmount = disputedCount * 15.0;
  company.thisMonthTotal = thisMonth;
  company.thisYearTotal = thisYear;
  company.lastMonthTotal = lastMonth;
  company.lastYearTotal = lastYear;
  QVERIFY(Write(company));
  store_->document().currentCompany = QStringLiteral("Acme Water");
  // Held through the common base, so the steps and checks below serve both windows.
  std::unique_ptr<RecordWindow> shown;
  if (window == vor::window::kCompanySpecialOptions) {
    shown = ShowActiveWindow<CVor4Form>(store_->document());
  } else {
    shown = OpenWindow();
  }
  HintRecorder other(store_->document());

  shown->onCommand(vor::command::kDeleteRecord);

  if (deleted) {
    // The confirmation is the only message when the delete goes through. In the refused case only
    // the activity message appears, so the question is never asked.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kDeleteConfirmText});
    QVERIFY(!ReadCompany("Acme Water"));
    // The only company is gone, so the window has no neighbour to move to and must show no record.
    QCOMPARE(shown->selector()->count(), 0);
    QVERIFY(!shown->isRecordShown());
    // The hint names the window that deleted: 300 gives sender 3 and 400 gives sender 4.
    const std::vector<HintRecorder::NamedHint> hints = {
        {vor::hint::kDeleted, window / 100, QStringLiteral("Acme Water")}};
    QVERIFY(other.CompanyHints() == hints);
  } else {
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::company::kHasActivityText});
    QCOMPARE(Bytes(*ReadCompany("Acme Water")), Bytes(company));
    QCOMPARE(shown->selector()->currentText(), QStringLiteral("Acme Water"));
    // A refused delete must not make other windows refresh or drop the company.
    QVERIFY(other.CompanyHints().empty());
  }
}

// ---- Leading on ----------------------------------------------------------------------------

void CompanyInformationTest::buttonsLeadOnForSelectedCompany_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("window");
  QTest::newRow("More Info...") << ids::kMoreInfo << 400;
  QTest::newRow("Show Stats...") << ids::kShowStats << 500;
  QTest::newRow("Show Bills...") << ids::kShowBills << 1400;
  QTest::newRow("Show Paymts...") << ids::kShowPayments << 1700;
}

void CompanyInformationTest::buttonsLeadOnForSelectedCompany() {
  QFETCH(int, button);
  QFETCH(int, window);
  QVERIFY(Write(NewCompany("Acme Water")));
  QVERIFY(Write(NewCompany("Zenith Power")));
  auto form = OpenWindow();
  // Moves from the first company to Zenith Power, so a button that led on with the first record
  // instead of the shown one would fail.
  form->onCommand(vor::command::kLastRecord);

  QTest::mouseClick(Control<QPushButton>(*form, button), Qt::LeftButton);

  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  QCOMPARE(opened_, std::vector<int>{window});
  // The window led to opens on the document's current company: the one shown here.
  QCOMPARE(store_->document().currentCompany, QStringLiteral("Zenith Power"));
}

// Runs two states times four buttons, eight rounds, on one window. Each round must therefore undo
// what the one before left behind.
void CompanyInformationTest::buttonsRefuseWithoutSelectedCompany() {
  QVERIFY(Write(NewCompany("Acme Water")));
  auto window = OpenWindow();
  struct Case {
    const char* name;
    bool clear;         // Clear Fields first
    const char* typed;  // typed over the name, or null
  };
  for (const Case& c : {Case{"after Clear Fields", true, nullptr},
                        Case{"a new name typed, not saved", false, "Brand New Co"}}) {
    for (int button : {ids::kMoreInfo, ids::kShowStats, ids::kShowBills, ids::kShowPayments}) {
      // The rounds are plain loops, not data rows, so this label tells in a failure message which
      // case and button it was.
      const QString row = QStringLiteral("%1, button %2").arg(QLatin1String(c.name)).arg(button);
      // Brings Acme Water back after the cleared fields or typed name of the previous round.
      window->onCommand(vor::command::kFirstRecord);
      if (c.clear) window->onCommand(vor::command::kClearFields);
      if (c.typed) TypeName(*window, QString::fromLatin1(c.typed));
      // Emptied after the setup steps and just before the click, so the checks see only what this
      // button caused.
      presenter_->Clear();
      opened_.clear();

      QTest::mouseClick(Control<QPushButton>(*window, button), Qt::LeftButton);

      QVERIFY2(presenter_->TextNumbers() == std::vector<int>{vor::company::kNothingSelectedText},
               qPrintable(row));
      // Refusing means no window at all, not a window opened on an empty or unsaved name.
      QVERIFY2(opened_.empty(), qPrintable(row));
      QVERIFY2(ApplicationFocusName() == QStringLiteral("c301"), qPrintable(row));
    }
  }
}

void CompanyInformationTest::withoutUpdateRightOnlyOkIsDisabled() {
  QVERIFY(Write(NewCompany("Acme Water")));
  // The lists differ only in 1, which the second lacks. The sign-on comes before the window opens,
  // so its buttons are checked as first set up.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 2, 3, 4, 5, 6});
  auto window = OpenWindow();
  QVERIFY(!Control<QPushButton>(*window, 1)->isEnabled());
  QVERIFY(Control<QPushButton>(*window, 2)->isEnabled());
  // Leading on to other windows changes no record, so these buttons stay usable without the update
  // right.
  for (int button : {ids::kMoreInfo, ids::kShowStats, ids::kShowBills, ids::kShowPayments}) {
    QVERIFY(Control<QPushButton>(*window, button)->isEnabled());
  }
  QVERIFY(!window->commandEnabled(vor::command::kClearFields));
  QVERIFY(!window->commandEnabled(vor::command::kDeleteRecord));
  // Sends the command although it is reported as disabled: the handler must refuse by itself, with
  // no message and the record kept.
  window->onCommand(vor::command::kDeleteRecord);
  QVERIFY(ReadCompany("Acme Water"));
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
}

// Creates the QApplication that widgets need and runs the slots. The moc output is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(CompanyInformationTest)
#include "company_information_gui_test.moc"
