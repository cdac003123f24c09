// Window tests of Report Definition (CVor44Form): the checks of OK in their order, the formula
// words, the capitals of the file name and formulas, the access right stored, the first entry it
// opens on, deleting without an activity rule, and the update right.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "masters/report_definition.h"
#include "masters/report_ids.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/document.h"
#include "shell/hints.h"
#include "shell/view.h"
#include "store_sandbox.h"
#include "voriobt.h"

using namespace masterstest;

namespace {

using namespace vor::report;

// Texts too long for their field are cut: each copy stops one byte short of the field, and the
// zeroed record supplies the closing zero. The count starts at 1, so a stored 2 later means one
// update of this record.
ReportRecord MakeReport(const char* name, const char* fileName, const char* formulas,
                        int16_t accessRequired) {
  ReportRecord report{};
  std::strncpy(report.name, name, sizeof report.name - 1);
  std::strncpy(report.fileName, fileName, sizeof report.fileName - 1);
  std::strncpy(report.description, "stored by the test", sizeof report.description - 1);
  std::strncpy(report.formulas, formulas, sizeof report.formulas - 1);
  report.accessRequired = accessRequired;
  report.changeCount = 1;
  return report;
}

// Looks a definition up by its name alone; the rest of the key record stays zero. The result is
// empty when no such definition is stored, which the delete test relies on. Callers that
// dereference it at once expect the record to be there.
std::optional<ReportRecord> ReadReport(const QString& name) {
  ReportRecord key{};
  const QByteArray bytes = name.toLatin1();
  std::strncpy(key.name, bytes.constData(), sizeof key.name - 1);
  return ReadStored(key);
}

}  // namespace

// The test framework calls init and cleanup around each test function and around each row of its
// data, so a test may change or delete the three definitions without affecting the next one.
class ReportDefinitionTest : public QObject, public WindowTest<CVor44Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensOnFirstEntryOfTheList();
  void validationRefusesWithMessageAndFocus_data();
  void validationRefusesWithMessageAndFocus();
  void fileNameAndFormulasAreStoredInCapitals_data();
  void fileNameAndFormulasAreStoredInCapitals();
  void checkedRadioIsTheAccessRequired_data();
  void checkedRadioIsTheAccessRequired();
  void typedNameIsTakenAsItStands_data();
  void typedNameIsTakenAsItStands();
  void savesAreHintedAsReportFromSender44();
  void descriptionStaysOneLineOfTheFieldWidth();
  void deleteHasNoActivityRule();
  void deleteAfterAnotherChangeIsRefused();
  void withoutUpdateRightDefinitionsCanOnlyBeBrowsed();
};

// A failed QVERIFY here returns from init, and the framework then skips the test function instead
// of running it on a half-filled store.
void ReportDefinitionTest::init() {
  QVERIFY(StartStore());
  // In key order "Checks by Bank" comes first; the list puts "alpha list" first.
  QVERIFY(Write(MakeReport("Monthly Budget", "BUDGET", "STARTDATE ENDDATE", 0)));
  // The three definitions differ in access (0, 3 and 1), file name and formulas, so the fields on
  // show tell which record was loaded.
  QVERIFY(Write(MakeReport("Checks by Bank", "CHECKS", "BANKNO", 3)));
  QVERIFY(Write(MakeReport("alpha list", "ALPHA", "", 1)));
}

// Whatever StopStore lists at the end fails the test, even when the test's own checks have passed.
void ReportDefinitionTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

void ReportDefinitionTest::opensOnFirstEntryOfTheList() {
  // The document's current entry names a stored definition on purpose: the window must still open
  // on the first entry of its list and not on this one.
  store_->document().currentCategory = QStringLiteral("Monthly Budget");
  OpenWindow();
  QCOMPARE(window_->selector()->currentIndex(), 0);
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("alpha list"));
  QCOMPARE(window_->shownKeyText(), QStringLiteral("alpha list"));
  QCOMPARE(Control<QLineEdit>(kFileNameId)->text(), QStringLiteral("ALPHA"));
  QCOMPARE(Control<QPlainTextEdit>(kDescriptionId)->toPlainText(),
           QStringLiteral("stored by the test"));
  // The radios have consecutive ids from kFirstAccessId, and the offset is the stored access
  // number. "alpha list" was written with access 1, so the second radio must be on and the others
  // off.
  for (int index = 0; index < kAccessCount; ++index) {
    QCOMPARE(Control<QRadioButton>(kFirstAccessId + index)->isChecked(), index == 1);
  }
  // The input limits must equal the length constants of the record's texts, so that what can be
  // typed is also what is meant to be stored.
  QCOMPARE(Control<QLineEdit>(kFileNameId)->maxLength(), kFileNameLength);
  QCOMPARE(Control<QLineEdit>(kFormulasId)->maxLength(), kFormulasLength);
  QCOMPARE(window_->selector()->lineEdit()->maxLength(), kNameLength);
  QVERIFY(presenter_->TextNumbers().empty());
}

// ---- The checks of OK ---------------------------------------------------------------------------

void ReportDefinitionTest::validationRefusesWithMessageAndFocus_data() {
  // Where a row breaks two rules at once, the expected message shows which check comes first. The
  // last column is the control that must have the focus after the refusal.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("formulas");
  QTest::addColumn<int>("access");  // -1: the window cleared first, no radio on
  QTest::addColumn<int>("message");
  QTest::addColumn<int>("focus");

  // This is the name the window opens on. Rows that keep it pass the name checks and so reach the
  // check they are about.
  const QString shown = QStringLiteral("alpha list");
  // The file name is empty too and would be refused by itself, so getting the name message proves
  // the order of the two checks.
  QTest::newRow("empty name, checked before the file name")
      << QString() << QString() << QString() << 1 << kTextNameRequired << kNameId;
  QTest::newRow("name of another definition")
      << QStringLiteral("Checks by Bank") << QStringLiteral("x") << QString() << 1 << kTextNameInUse
      << kNameId;
  // "bad" is no formula word either, so this row would give the formula message if the formulas
  // were checked before the file name.
  QTest::newRow("empty file name, checked before the formulas")
      << shown << QString() << QStringLiteral("bad") << 1 << kTextFileNameRequired << kFileNameId;
  // Three blanks must count as no file name at all, although the field is not empty.
  QTest::newRow("blank file name")
      << shown << QStringLiteral("   ") << QString() << 1 << kTextFileNameRequired << kFileNameId;
  // "startdate" is accepted by itself, as the saving tests show; one unknown word beside it is
  // enough to refuse the whole field.
  QTest::newRow("unknown word") << shown << QStringLiteral("a") << QStringLiteral("startdate month")
                                << 1 << kTextFormulaInvalid << kFormulasId;
  // Blanks are what separates words. With a comma or a tab between them, two good words count as
  // one unknown word.
  QTest::newRow("words joined by a comma")
      << shown << QStringLiteral("a") << QStringLiteral("startdate,bankno") << 1
      << kTextFormulaInvalid << kFormulasId;
  QTest::newRow("words joined by a tab")
      << shown << QStringLiteral("a") << QStringLiteral("startdate\tbankno") << 1
      << kTextFormulaInvalid << kFormulasId;
  // Words must match in full: START is merely the beginning of STARTDATE.
  QTest::newRow("part of a word") << shown << QStringLiteral("a") << QStringLiteral("START") << 1
                                  << kTextFormulaInvalid << kFormulasId;
  QTest::newRow("a word with a letter outside a to z")
      << shown << QStringLiteral("a") << QStringLiteral("vennam\u00e9") << 1 << kTextFormulaInvalid
      << kFormulasId;
  // Name, file name and formula are valid here, so the missing radio is the one thing left to
  // refuse. The focus is expected on the User Security radio, not on the first of the group.
  QTest::newRow("no access radio")
      << QStringLiteral("New Report") << QStringLiteral("a") << QStringLiteral("catname") << -1
      << kTextAccessRequired << kFirstAccessId + kUserSecurityAccess;
}

void ReportDefinitionTest::validationRefusesWithMessageAndFocus() {
  QFETCH(QString, name);
  QFETCH(QString, fileName);
  QFETCH(QString, formulas);
  QFETCH(int, access);
  QFETCH(int, message);
  QFETCH(int, focus);
  OpenWindow();
  // A copy of the stored records as bytes. Comparing it at the end shows that a refused OK has
  // added, changed and removed nothing.
  const std::vector<std::string> before = StoredBytes<ReportRecord>();
  // Clearing has to come before the fields are filled, or it would wipe the row's values. It is
  // also what leaves no radio on, since a row with -1 does not check one afterwards.
  if (access < 0) window_->ClearFields();
  window_->selector()->setEditText(name);
  Control<QLineEdit>(kFileNameId)->setText(fileName);
  Control<QLineEdit>(kFormulasId)->setText(formulas);
  if (access >= 0) Control<QRadioButton>(kFirstAccessId + access)->setChecked(true);
  ClickOk();
  // The list must hold exactly one number: the first check that fails ends OK, and no second
  // message follows.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(FocusName(), ControlName(focus));
  QVERIFY(StoredBytes<ReportRecord>() == before);
}

// ---- What a saved definition holds
// ----------------------------------------------------------------

void ReportDefinitionTest::fileNameAndFormulasAreStoredInCapitals_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("formulas");
  QTest::addColumn<QString>("storedFileName");
  QTest::addColumn<QString>("storedFormulas");
  // Capitals are the one change made to the formulas. The two blanks between the words come back
  // as two, not joined into one.
  QTest::newRow("small letters, two blanks kept")
      << QStringLiteral("budget2") << QStringLiteral("startdate  bankno")
      << QStringLiteral("BUDGET2") << QStringLiteral("STARTDATE  BANKNO");
  QTest::newRow("blanks around, mixed case")
      << QStringLiteral("All") << QStringLiteral(" enddate VenName catname ")
      << QStringLiteral("ALL") << QStringLiteral(" ENDDATE VENNAME CATNAME ");
  // The accented letter is stored as typed while the plain letters around it become capitals;
  // digit and underscore stay as they are.
  QTest::newRow("only a to z change")
      << QStringLiteral("caf\u00e9_1") << QString() << QStringLiteral("CAF\u00e9_1") << QString();
}

void ReportDefinitionTest::fileNameAndFormulasAreStoredInCapitals() {
  QFETCH(QString, fileName);
  QFETCH(QString, formulas);
  QFETCH(QString, storedFileName);
  QFETCH(QString, storedFormulas);
  OpenWindow();
  auto* fileEdit = Control<QLineEdit>(kFileNameId);
  auto* formulasEdit = Control<QLineEdit>(kFormulasId);
  fileEdit->setText(fileName);
  formulasEdit->setText(formulas);
  Control<QPlainTextEdit>(kDescriptionId)->setPlainText(QStringLiteral("a landscape report"));
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const ReportRecord stored = *ReadReport(QStringLiteral("alpha list"));
  QCOMPARE(QString::fromLatin1(stored.fileName), storedFileName);
  QCOMPARE(QString::fromLatin1(stored.formulas), storedFormulas);
  QCOMPARE(QString::fromLatin1(stored.description), QStringLiteral("a landscape report"));
  // The definition was written with count 1, so one save of it must leave 2.
  QCOMPARE(stored.changeCount, static_cast<int16_t>(2));
  // After the save the window itself must show the capitals, so that the screen agrees with the
  // stored record.
  QCOMPARE(fileEdit->text(), storedFileName);
  QCOMPARE(formulasEdit->text(), storedFormulas);
}

void ReportDefinitionTest::checkedRadioIsTheAccessRequired_data() {
  QTest::addColumn<int>("access");
  // The position in this list is the access number stored: the row "Check Register" checks the
  // radio at offset 3 and expects 3 in the record. The list needs at least kAccessCount names, as
  // the loop below reads that many.
  const char* names[] = {"Categories",    "Companies",   "Bank Accounts", "Check Register",
                         "User Security", "Enter Bills", "Pay Bills"};
  for (int index = 0; index < kAccessCount; ++index) QTest::newRow(names[index]) << index;
}

void ReportDefinitionTest::checkedRadioIsTheAccessRequired() {
  QFETCH(int, access);
  OpenWindow();
  // With the fields cleared no definition is on show, so OK adds a new one. The count of 1 checked
  // below confirms that; an update of "alpha list" would have given 2.
  window_->ClearFields();
  QTest::keyClicks(window_->selector(), QStringLiteral("Fresh"));
  QTest::keyClicks(Control<QLineEdit>(kFileNameId), QStringLiteral("fresh"));
  // The click goes near the left edge at half height, onto the button's circle. A radio button
  // reacts on its circle and label, so the middle of a wide control could miss both.
  QTest::mouseClick(Control<QRadioButton>(kFirstAccessId + access), Qt::LeftButton, {},
                    QPoint(4, Control<QRadioButton>(kFirstAccessId + access)->height() / 2));
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const ReportRecord stored = *ReadReport(QStringLiteral("Fresh"));
  QCOMPARE(stored.accessRequired, static_cast<int16_t>(access));
  QCOMPARE(stored.changeCount, static_cast<int16_t>(1));
  QCOMPARE(QString::fromLatin1(stored.fileName), QStringLiteral("FRESH"));
}

void ReportDefinitionTest::typedNameIsTakenAsItStands_data() {
  // A message of 0 marks a name that must be saved; another number is the one message expected for
  // a refusal.
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("message");
  // The typed text must not be completed to "alpha list", which begins the same way. In the next
  // row capitals alone make a different name, so that one is a new definition as well.
  QTest::newRow("the start of a stored name") << QStringLiteral("alpha") << 0;
  QTest::newRow("a stored name in capitals") << QStringLiteral("ALPHA LIST") << 0;
  QTest::newRow("another stored name exactly")
      << QStringLiteral("Checks by Bank") << int(kTextNameInUse);
}

void ReportDefinitionTest::typedNameIsTakenAsItStands() {
  QFETCH(QString, typed);
  QFETCH(int, message);
  OpenWindow();
  const std::vector<std::string> before = StoredBytes<ReportRecord>();
  const ReportRecord shown = *ReadReport(QStringLiteral("alpha list"));
  // The name alone is emptied; the other fields keep what was loaded from "alpha list". That is
  // why the added definition must have the file name ALPHA and the same access.
  window_->selector()->lineEdit()->clear();
  QTest::keyClicks(window_->selector(), typed);
  ClickOk();
  if (message != 0) {
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
    QVERIFY(StoredBytes<ReportRecord>() == before);
    return;
  }
  QVERIFY(presenter_->TextNumbers().empty());
  // One record more means that saving under a new name adds a definition and does not rename the
  // one on show.
  QCOMPARE(StoredBytes<ReportRecord>().size(), before.size() + 1);
  const ReportRecord added = *ReadReport(typed);
  QCOMPARE(QString::fromLatin1(added.fileName), QStringLiteral("ALPHA"));
  QCOMPARE(added.accessRequired, shown.accessRequired);
  const ReportRecord old = *ReadReport(QStringLiteral("alpha list"));
  // The definition the window started from must be the same byte for byte, its change count
  // included.
  QVERIFY(std::memcmp(&old, &shown, sizeof old) == 0);
}

void ReportDefinitionTest::savesAreHintedAsReportFromSender44() {
  OpenWindow();
  // The recorder has to exist before the first OK, or the hint of that save would be missed.
  HintRecorder recorder(store_->document());
  // Nothing was edited, yet this OK must save and send a changed hint. The second OK, under a name
  // not yet stored, must send an added one.
  ClickOk();
  window_->selector()->setEditText(QStringLiteral("Second"));
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const auto hints = recorder.NamedHints<CVorDocRptHint>();
  QCOMPARE(hints.size(), size_t{2});
  QCOMPARE(hints[0].code, vor::hint::kChanged);
  QCOMPARE(hints[0].name, QStringLiteral("alpha list"));
  QCOMPARE(hints[1].code, vor::hint::kAdded);
  QCOMPARE(hints[1].name, QStringLiteral("Second"));
  for (const auto& hint : hints) QCOMPARE(hint.sender, 44);
}

void ReportDefinitionTest::descriptionStaysOneLineOfTheFieldWidth() {
  OpenWindow();
  auto* description = Control<QPlainTextEdit>(kDescriptionId);
  description->clear();
  QTest::keyClicks(description, QStringLiteral("first"));
  // The Return key must leave a blank in the text and not a line break, so that "first" and
  // "second" end up on one line.
  QTest::keyClick(description, Qt::Key_Return);
  QTest::keyClicks(description, QStringLiteral("second"));
  QCOMPARE(description->toPlainText(), QStringLiteral("first second"));
  QVERIFY(window_->fieldsChanged());
  // The text has 12 characters so far, and 150 more are put in by a call instead of by keys. The
  // width must hold for this path too: what goes beyond kDescriptionLength is dropped from the
  // end.
  description->insertPlainText(QString(150, QLatin1Char('x')));
  QCOMPARE(description->toPlainText().size(), kDescriptionLength);
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const ReportRecord stored = *ReadReport(QStringLiteral("alpha list"));
  QCOMPARE(QString::fromLatin1(stored.description),
           QStringLiteral("first second") + QString(kDescriptionLength - 12, QLatin1Char('x')));
}

// ---- Deleting -----------------------------------------------------------------------------------

void ReportDefinitionTest::deleteHasNoActivityRule() {
  OpenWindow();
  HintRecorder recorder(store_->document());
  // The answer is queued before the command, because the question is asked and answered inside
  // onCommand.
  presenter_->Answer(vor::kAnswerOk);
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kTextDeleteConfirm});
  // The question must name the definition on a line of its own, so the user sees what is about to
  // go.
  QVERIFY(presenter_->Requests().front().text.endsWith(QStringLiteral("\nalpha list")));
  QVERIFY(!ReadReport(QStringLiteral("alpha list")).has_value());
  // After the delete the name is gone from the list as well as from the store, and the window
  // shows no record instead of moving on to a neighbour.
  QCOMPARE(window_->selector()->findText(QStringLiteral("alpha list")), -1);
  QVERIFY(!window_->isRecordShown());
  QCOMPARE(Control<QLineEdit>(kFileNameId)->text(), QString());
  const auto hints = recorder.NamedHints<CVorDocRptHint>();
  QCOMPARE(hints.size(), size_t{1});
  QCOMPARE(hints[0].code, vor::hint::kDeleted);
  QCOMPARE(hints[0].sender, 44);
}

void ReportDefinitionTest::deleteAfterAnotherChangeIsRefused() {
  OpenWindow();
  // Changes the definition behind the window's back. The window loaded it with count 1, and the
  // store now holds 2, so the two no longer agree.
  ReportRecord report = *ReadReport(QStringLiteral("alpha list"));
  QCOMPARE(READRPT(&report, 1), static_cast<int16_t>(0));
  report.changeCount = static_cast<int16_t>(report.changeCount + 1);
  QCOMPARE(UPDATERPT(&report, 1), static_cast<int16_t>(0));
  window_->onCommand(vor::command::kDeleteRecord);
  // The refusal is the one message expected: the question whether to delete must not come up for a
  // definition that has changed since it was loaded.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFileDeleteConcurrencyError});
  QVERIFY(ReadReport(QStringLiteral("alpha list")).has_value());
}

// ---- Rights -------------------------------------------------------------------------------------

void ReportDefinitionTest::withoutUpdateRightDefinitionsCanOnlyBeBrowsed() {
  // The two lists differ in the number 4, which the second one lacks. The sign-on comes before the
  // window opens, so the window starts out without the right.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 5, 6});
  OpenWindow();
  QVERIFY(!Control<QPushButton>(1)->isEnabled());
  QVERIFY(Control<QPushButton>(2)->isEnabled());
  QVERIFY(!window_->commandEnabled(vor::command::kClearFields));
  QVERIFY(!window_->commandEnabled(vor::command::kDeleteRecord));
  // Moving through the list must still work: from "alpha list" the next entry is "Checks by Bank",
  // in the order of the list.
  window_->onCommand(vor::command::kNextRecord);
  QCOMPARE(window_->shownKeyText(), QStringLiteral("Checks by Bank"));
  const std::vector<std::string> before = StoredBytes<ReportRecord>();
  QTest::keyClicks(window_->selector(), QStringLiteral("X"));
  QTest::keyClicks(Control<QLineEdit>(kFileNameId), QStringLiteral("x"));
  QTest::keyClicks(Control<QLineEdit>(kFormulasId), QStringLiteral(" enddate"));
  QTest::keyClicks(Control<QPlainTextEdit>(kDescriptionId), QStringLiteral("more"));
  auto* radio = Control<QRadioButton>(kFirstAccessId + 6);
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
  // The controls do accept input, so the radio really is on. What the missing right changes is
  // that the window counts none of this as a change, and Save returns false without a message.
  QVERIFY(radio->isChecked());
  QVERIFY(!window_->fieldsChanged());
  QVERIFY(!window_->Save());
  // The command is sent although it is disabled, to check that the handler refuses by itself and
  // does not depend on the menu.
  window_->onCommand(vor::command::kDeleteRecord);
  QVERIFY(StoredBytes<ReportRecord>() == before);
  // Since nothing counts as changed, the window must let itself be closed without a question about
  // saving.
  QVERIFY(window_->canClose());
  QVERIFY(presenter_->TextNumbers().empty());
}

// Supplies main with a QApplication and runs the private slots. The generated code is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(ReportDefinitionTest)
#include "report_definition_gui_test.moc"
