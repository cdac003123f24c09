// Window tests of User Security Information (CVor40Form): the checks of OK in their order, the
// rights a saved user gets, how the window treats a stored password, the changeCount check against
// a sign-on in between, deleting, the update right, and the hints between two such windows.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "masters/report_definition.h"
#include "masters/security_ids.h"
#include "masters/security_report_windows.h"
#include "masters/user_security.h"
#include "masters_test_support.h"
#include "modal_helper.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/document.h"
#include "shell/hints.h"
#include "shell/main_frame.h"
#include "shell/view.h"
#include "store_sandbox.h"
#include "voriobt.h"

using namespace masterstest;

namespace {

using namespace vor::security;

// Password field texts of the table that stand for an action rather than for typed text.
const QString kKeepPlaceholder = QStringLiteral("<placeholder>");  // leave it as shown
const QString kErasePlaceholder = QStringLiteral("<backspace>");   // one backspace into it

// Builds a record to hand to Write(). Starting from zeros and copying at most size minus 1
// characters keeps both texts null-terminated even when cut. The function numbers index ten-entry
// arrays with no check here, so they must lie in 0 to 9. The password goes in as plain text. The
// change count of 1 is the base for the counts the tests expect later.
SecurityRecord MakeUser(const char* name, const char* password, const std::vector<int>& access,
                        const std::vector<int>& update, int16_t initialWindow) {
  SecurityRecord user{};
  std::strncpy(user.name, name, sizeof user.name - 1);
  std::strncpy(user.password, password, sizeof user.password - 1);
  for (int function : access) user.canAccess[function] = 1;
  for (int function : update) user.canUpdate[function] = 1;
  user.initialWindow = initialWindow;
  user.changeCount = 1;
  return user;
}

// Only the name is filled in, the rest stays zero. The result serves as the key for ReadStored()
// and ChangeStored(), not as a record to store.
SecurityRecord UserKey(const char* name) {
  SecurityRecord user{};
  std::strncpy(user.name, name, sizeof user.name - 1);
  return user;
}

// Gives an empty optional when no such user is stored. Tests that dereference the result directly
// rely on the user being there; tests of deletion ask has_value() instead.
std::optional<SecurityRecord> ReadUser(const char* name) { return ReadStored(UserKey(name)); }

// Takes the whole array, including the bytes after a terminator, so that a comparison finds a
// difference a string compare would stop short of.
std::string PasswordBytes(const SecurityRecord& user) {
  return std::string(user.password, sizeof user.password);
}

// What the sign-on does to the user's record: read with a lock, one more changeCount, update with
// release.
bool SignOnInAnotherCopy(const char* name) {
  // The sign-on value is looked for again after a later save, to show that saving the rights does
  // not lose it.
  return ChangeStored(UserKey(name), [](SecurityRecord& user) { user.lastSignOn = 728000; });
}

// Copies a plain array into a std::array, which compares by content and can therefore be used in
// QCOMPARE on all ten entries at once.
std::array<int16_t, 10> Entries(const int16_t (&values)[10]) {
  std::array<int16_t, 10> entries{};
  std::copy(std::begin(values), std::end(values), entries.begin());
  return entries;
}

// Turns a list of function numbers into flags: {0, 3} becomes 1, 0, 0, 1 and six more zeros. The
// numbers must lie in 0 to 9.
std::array<int16_t, 10> EntriesOf(const std::vector<int>& set) {
  std::array<int16_t, 10> entries{};
  for (int index : set) entries[index] = 1;
  return entries;
}

// What the user puts into the window before OK. The name is typed over the user shown; with
// initialWindow -1 the window is cleared first, so that no radio is on.
struct Entry {
  // The defaults repeat ALICE as init() stores her, with her password left alone. An unchanged
  // Entry therefore passes the checks of OK, and a test row needs to state only what it breaks.
  QString name = QStringLiteral("ALICE");
  QString password = kKeepPlaceholder;
  QString verify = kKeepPlaceholder;
  bool notRequired = false;
  std::vector<int> access = {0, 1, 4};
  std::vector<int> update = {0, 4};
  int initialWindow = 4;
};

}  // namespace

// A test opens the window on the users stored by init(), drives it through its controls or
// commands, and then compares the messages collected by presenter_, the stored records and the
// state of the controls. A slot ending in _data supplies the rows for the slot of the same name.
class UserSecurityTest : public QObject, public WindowTest<CVor40Form> {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opensOnFirstUserShowingPlaceholderNotPassword();
  void userWithoutPasswordShowsEmptyFields();
  void validationRefusesWithMessageAndFocus_data();
  void validationRefusesWithMessageAndFocus();
  void savedRightsKeepTheInvariants_data();
  void savedRightsKeepTheInvariants();
  void untouchedPlaceholderKeepsStoredPasswordByteForByte();
  void newPasswordReplacesStoredOneAndSignsOnInSmallLetters();
  void passwordNotRequiredEmptiesStoredPassword();
  void newNameOverShownUserAddsSecondUser();
  void typedNameIsTakenAsItStands_data();
  void typedNameIsTakenAsItStands();
  void saveAfterSignOnsInBetweenIsRefusedUntilReloaded();
  void deleteAfterSignOnInBetweenIsRefusedUntilReloaded();
  void deleteAsksWithTheNameAndRemovesTheUser_data();
  void deleteAsksWithTheNameAndRemovesTheUser();
  void navigationOnTheNameList_data();
  void navigationOnTheNameList();
  void withoutUpdateRightNothingCanBeChanged();
  void closeAsksOnlyAfterEdits();
  void typingANameAloneIsNoEdit();
  void otherWindowFollowsChangesAndDeletes();
  void reportsButtonOpensReportDefinition();
  void registrationOffersBothWindows();

 private:
  void TypePassword(int id, const QString& text);
  void Fill(const Entry& entry);
  // Numbers of the windows the document was asked to open, in order; filled by the opener set in
  // init().
  std::vector<int> opened_;
};

// Qt Test runs this before each test function and again before each data row, so that no row sees
// records changed by an earlier one. The store has to be running before the document is used and
// the users are written.
void UserSecurityTest::init() {
  QVERIFY(StartStore());
  opened_.clear();
  // The opener only notes the number, so a request to open a window can be checked without a
  // second window appearing.
  store_->document().SetWindowOpener([this](int number) { opened_.push_back(number); });
  // ALICE has a password and comes first in the name list, BOB has none and comes last. The
  // navigation tests depend on this order, and the password tests on this difference.
  QVERIFY(Write(MakeUser("ALICE", "SECRET", {0, 1, 4}, {0, 4}, 4)));
  QVERIFY(Write(MakeUser("BOB", "", {3}, {}, 3)));
}

// Runs after each test or row, also after a failed one. StopStore() must return an empty list, or
// the row fails here.
void UserSecurityTest::cleanup() { QCOMPARE(StopStore(), QStringList()); }

// Brings a password field to the wanted state by real key presses, because the placeholder reacts
// to keys. The two marker texts are compared first and are not typed.
void UserSecurityTest::TypePassword(int id, const QString& text) {
  auto* edit = Control<QLineEdit>(id);
  if (text == kKeepPlaceholder) return;
  if (text == kErasePlaceholder) {
    edit->setFocus();
    // Puts the cursor at the end with nothing selected. Otherwise the backspace could delete a
    // selection left by the focus change, and the test would not show that one key at the end
    // empties the whole placeholder.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    return;
  }
  // With an empty text no key follows, so the field is simply left empty.
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Carries out an Entry on the open window without pressing OK. The order of the steps matters,
// because some controls act on others.
void UserSecurityTest::Fill(const Entry& entry) {
  // Clearing comes first, since it would wipe whatever had been filled in before it.
  if (entry.initialWindow < 0) window_->ClearFields();
  // Sets the text only and selects no list entry, so the user loaded before stays the shown one
  // and the name counts as typed over it.
  window_->selector()->setEditText(entry.name);
  // A tick here disables the password field, and a disabled field ignores key presses. The box is
  // therefore off while the passwords are typed and gets its wanted state afterwards.
  Control<QCheckBox>(kPasswordNotRequiredId)->setChecked(false);
  TypePassword(kPasswordId, entry.password);
  TypePassword(kVerifyPasswordId, entry.verify);
  Control<QCheckBox>(kPasswordNotRequiredId)->setChecked(entry.notRequired);
  const auto access = EntriesOf(entry.access);
  const auto update = EntriesOf(entry.update);
  for (int function = 0; function < kFunctionCount; ++function) {
    Control<QCheckBox>(kFirstAccessId + function)->setChecked(access[function] != 0);
    // There are fewer update boxes than access boxes. An update entry at or above kUpdateBoxCount
    // is skipped without notice, so a row cannot set such a right through a box.
    if (function < kUpdateBoxCount) {
      Control<QCheckBox>(kFirstUpdateId + function)->setChecked(update[function] != 0);
    }
  }
  // A radio button in a group cannot simply be switched off, so -1 sets nothing here and relies on
  // the clearing at the start.
  if (entry.initialWindow >= 0) {
    Control<QRadioButton>(kFirstInitialId + entry.initialWindow)->setChecked(true);
  }
}

// ---- Showing ------------------------------------------------------------------------------------

void UserSecurityTest::opensOnFirstUserShowingPlaceholderNotPassword() {
  // No command is given after opening: the first user in the list must be loaded by the opening
  // itself.
  OpenWindow();
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("ALICE"));
  const SecurityRecord stored = *ReadUser("ALICE");
  QCOMPARE(stored.password[0], VOR_PASSWORD_MARKER);  // the store holds the hashed form
  const QString hashed = QString::fromLatin1(stored.password);
  for (int id : {kPasswordId, kVerifyPasswordId}) {
    auto* edit = Control<QLineEdit>(id);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QCOMPARE(edit->text(), CVor40Form::PasswordPlaceholder());
    // The part compared starts after the marker character, so the check looks for the hash itself
    // and not for the marker.
    QVERIFY(!edit->text().contains(hashed.mid(1, 4)));
    QVERIFY(edit->text() != QStringLiteral("SECRET"));
  }
  // SECRET has 6 letters and the field shows 8 characters, so the length shown does not follow the
  // stored password.
  QCOMPARE(CVor40Form::PasswordPlaceholder().size(), 8);
  QVERIFY(!Control<QCheckBox>(kPasswordNotRequiredId)->isChecked());
  // The flags for ALICE's access list {0, 1, 4}. Her initial window is 4, so in the loop just that
  // radio may be on.
  const std::array<bool, 7> access = {true, true, false, false, true, false, false};
  for (int function = 0; function < kFunctionCount; ++function) {
    QCOMPARE(Control<QCheckBox>(kFirstAccessId + function)->isChecked(), access[function]);
    QCOMPARE(Control<QRadioButton>(kFirstInitialId + function)->isChecked(), function == 4);
  }
  QVERIFY(Control<QCheckBox>(kFirstUpdateId + 0)->isChecked());
  // ALICE may open function 1 but not update it: access by itself does not tick the update box.
  QVERIFY(!Control<QCheckBox>(kFirstUpdateId + 1)->isChecked());
  QVERIFY(Control<QCheckBox>(kFirstUpdateId + 4)->isChecked());
  // The window must remember the count it loaded, because saving and deleting are refused once the
  // stored count has moved on.
  QCOMPARE(window_->loadedChangeCount(), stored.changeCount);
  QVERIFY(presenter_->TextNumbers().empty());
}

void UserSecurityTest::userWithoutPasswordShowsEmptyFields() {
  OpenWindow();
  // Moves from ALICE to BOB, so the placeholder shown for ALICE has to disappear as well.
  window_->onCommand(vor::command::kNextRecord);
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("BOB"));
  QCOMPARE(Control<QLineEdit>(kPasswordId)->text(), QString());
  QCOMPARE(Control<QLineEdit>(kVerifyPasswordId)->text(), QString());
  // A user stored with an empty password is shown with the box ticked, which is how the empty
  // fields are told apart from a password still to be entered.
  QVERIFY(Control<QCheckBox>(kPasswordNotRequiredId)->isChecked());
  QVERIFY(Control<QRadioButton>(kFirstInitialId + 3)->isChecked());
}

// ---- The checks of OK ---------------------------------------------------------------------------

void UserSecurityTest::validationRefusesWithMessageAndFocus_data() {
  // The columns must stand in the order in which the row lambda streams its values; Qt Test
  // matches them by position and type.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("verify");
  QTest::addColumn<std::vector<int>>("access");
  QTest::addColumn<std::vector<int>>("update");
  QTest::addColumn<int>("initialWindow");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("focus");

  // A valid entry that each row starts from again, so that the fault of one row does not carry
  // over into the next.
  const Entry base;
  // The focus is kept as a control name rather than a number, since FocusName() gives a name to
  // compare with.
  auto row = [&](const char* tag, Entry entry, int message, int focus) {
    QTest::newRow(tag) << entry.name << entry.password << entry.verify << entry.access
                       << entry.update << entry.initialWindow << message << ControlName(focus);
  };
  Entry e = base;
  e.name = QString();
  e.password = QString();
  // Both the name and the password are wrong here, and the one expected message is that of the
  // name.
  row("empty name, checked before the passwords", e, kTextNameRequired, kNameId);
  e = base;
  e.name = QStringLiteral("   ");
  row("blank name", e, kTextNameRequired, kNameId);
  e = base;
  e.name = QStringLiteral("BOB");
  // ALICE is shown and BOB exists, so the save would overwrite someone else's record; it is
  // refused instead.
  row("name of another user", e, kTextNameInUse, kNameId);
  e = base;
  e.password = QString();
  e.verify = QStringLiteral("abc");
  e.access = {};
  // The missing access would be refused too, so getting the password message proves the order of
  // the two checks.
  row("password empty, checked before the rights", e, kTextPasswordRequired, kPasswordId);
  e = base;
  e.password = QStringLiteral("abc");
  e.verify = QString();
  row("verify empty", e, kTextVerifyRequired, kVerifyPasswordId);
  e = base;
  e.password = QStringLiteral("abc");
  e.verify = QStringLiteral("abd");
  // Both fields are filled but unequal. The focus goes back to the first one, not to the verify
  // field.
  row("passwords differ", e, kTextPasswordsDiffer, kPasswordId);
  e = base;
  e.verify = QStringLiteral("secret");
  // The typed text is ALICE's real password, yet the row must fail: an untouched placeholder is
  // not matched against the stored password.
  row("placeholder against a typed verify", e, kTextPasswordsDiffer, kPasswordId);
  e = base;
  e.password = kErasePlaceholder;
  // The verify field still holds the placeholder, so this would also be a mismatch; the empty
  // password is reported first.
  row("backspace into the placeholder empties it", e, kTextPasswordRequired, kPasswordId);
  e = base;
  e.name = QStringLiteral("CAROL");
  // The same untouched fields are accepted for ALICE. CAROL has no stored password that could be
  // kept.
  row("placeholder under a new name stands for nothing", e, kTextPasswordRequired, kPasswordId);
  e = base;
  e.access = {};
  e.update = {};
  // The updates are emptied too, so that they cannot cause the refusal. The initial window is
  // still 4, which has no access either, so the row also shows that this check comes before that
  // of the initial window.
  row("no access at all", e, kTextAccessRequired, kFirstAccessId + 4);
  e = base;
  e.update = {0, 3, 4};
  // Access is {0, 1, 4}, so of the updates 0, 3 and 4 only 3 lacks it, and the focus must land on
  // that very box.
  row("update without access", e, kTextUpdateNeedsAccess, kFirstUpdateId + 3);
  e = base;
  e.initialWindow = 2;
  // Window 2 is not among the accesses 0, 1 and 4; the focus goes to the radio that is on.
  row("initial window without access", e, kTextInitialNeedsAccess, kFirstInitialId + 2);
  e = base;
  e.name = QStringLiteral("CAROL");
  e.password = e.verify = QStringLiteral("pw");
  e.initialWindow = -1;
  // The window is cleared for this row, so a new name and a typed password are needed to get past
  // the earlier checks.
  row("no initial window", e, kTextInitialRequired, kFirstInitialId);
}

void UserSecurityTest::validationRefusesWithMessageAndFocus() {
  QFETCH(QString, name);
  QFETCH(QString, password);
  QFETCH(QString, verify);
  QFETCH(std::vector<int>, access);
  QFETCH(std::vector<int>, update);
  QFETCH(int, initialWindow);
  QFETCH(int, message);
  QFETCH(QString, focus);
  OpenWindow();
  // Taken before anything is filled in, so the comparison at the end covers all stored users, not
  // just the shown one.
  const std::vector<std::string> before = StoredBytes<SecurityRecord>();
  Entry entry;
  entry.name = name;
  entry.password = password;
  entry.verify = verify;
  entry.access = access;
  entry.update = update;
  entry.initialWindow = initialWindow;
  Fill(entry);
  ClickOk();
  // Exactly one message is expected: OK stops at the first failed check.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
  QCOMPARE(FocusName(), focus);
  QVERIFY(StoredBytes<SecurityRecord>() == before);
}

// ---- What a saved user holds
// ----------------------------------------------------------------------

void UserSecurityTest::savedRightsKeepTheInvariants_data() {
  QTest::addColumn<std::vector<int>>("access");
  QTest::addColumn<std::vector<int>>("update");
  QTest::addColumn<int>("initialWindow");
  QTest::addColumn<std::vector<int>>("storedUpdate");

  // The update of 5 is not asked for in the entry; it is stored because access 5 is given. {2}
  // therefore becomes {2, 5}.
  QTest::newRow("enter bills access brings its update")
      << std::vector<int>{2, 5} << std::vector<int>{2} << 5 << std::vector<int>{2, 5};
  QTest::newRow("pay bills access brings its update")
      << std::vector<int>{6} << std::vector<int>{} << 6 << std::vector<int>{6};
  // The stored user holds updates 5, 6 and 9. With neither access 5 nor 6 in the entry, only the
  // ticked update 3 may remain.
  QTest::newRow("without bills access the stale updates go")
      << std::vector<int>{0, 3} << std::vector<int>{3} << 0 << std::vector<int>{3};
  QTest::newRow("every function") << std::vector<int>{0, 1, 2, 3, 4, 5, 6}
                                  << std::vector<int>{0, 1, 2, 3, 4} << 3
                                  << std::vector<int>{0, 1, 2, 3, 4, 5, 6};
}

void UserSecurityTest::savedRightsKeepTheInvariants() {
  QFETCH(std::vector<int>, access);
  QFETCH(std::vector<int>, update);
  QFETCH(int, initialWindow);
  QFETCH(std::vector<int>, storedUpdate);
  // A stored user with entries the window never writes: bill updates without access, 7 to 9 set.
  SecurityRecord stale = MakeUser("DAVE", "", {0, 8}, {5, 6, 9}, 0);
  // Stored before the window opens, so that the name list already contains DAVE and he is its last
  // entry.
  QVERIFY(Write(stale));
  OpenWindow();
  window_->onCommand(vor::command::kLastRecord);
  QCOMPARE(window_->shownName(), QStringLiteral("DAVE"));
  Entry entry;
  entry.name = QStringLiteral("DAVE");
  // DAVE has no password, so the fields stay empty and the tick on the box below keeps the
  // password checks from refusing the save.
  entry.password = entry.verify = QString();
  entry.notRequired = true;
  entry.access = access;
  entry.update = update;
  entry.initialWindow = initialWindow;
  Fill(entry);
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord saved = *ReadUser("DAVE");
  // All ten entries are compared, so the stale access 8 and update 9 must have become zero as
  // well.
  QCOMPARE(Entries(saved.canAccess), EntriesOf(access));
  QCOMPARE(Entries(saved.canUpdate), EntriesOf(storedUpdate));
  QCOMPARE(saved.initialWindow, static_cast<int16_t>(initialWindow));
  // Stored with 1 and saved once, so 2.
  QCOMPARE(saved.changeCount, static_cast<int16_t>(2));

  // The same rights under a new name: a new record, never signed on.
  window_->selector()->setEditText(QStringLiteral("ERIN"));
  // The controls still hold what was just saved for DAVE; only the name differs, and that makes it
  // an added user whose count starts again at 1.
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord added = *ReadUser("ERIN");
  QCOMPARE(Entries(added.canAccess), EntriesOf(access));
  QCOMPARE(Entries(added.canUpdate), EntriesOf(storedUpdate));
  QCOMPARE(added.lastSignOn, 0);
  QCOMPARE(added.changeCount, static_cast<int16_t>(1));
}

// ---- Passwords ----------------------------------------------------------------------------------

void UserSecurityTest::untouchedPlaceholderKeepsStoredPasswordByteForByte() {
  OpenWindow();
  const SecurityRecord before = *ReadUser("ALICE");
  // ALICE has no access 3, so the click turns it on and gives the save something to change besides
  // the password.
  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 3), Qt::LeftButton);
  QVERIFY(window_->fieldsChanged());
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord after = *ReadUser("ALICE");
  // Equal bytes show that neither the placeholder was stored nor the existing hash hashed once
  // more.
  QCOMPARE(PasswordBytes(after), PasswordBytes(before));
  QCOMPARE(after.canAccess[3], static_cast<int16_t>(1));
  QCOMPARE(after.changeCount, static_cast<int16_t>(before.changeCount + 1));
  // The user was written with SECRET and signs on with small letters: the check takes no notice of
  // case.
  QCOMPARE(CHECKSECPASSWORD(&after, "secret"), static_cast<int16_t>(1));
  QCOMPARE(Control<QLineEdit>(kPasswordId)->text(), CVor40Form::PasswordPlaceholder());
  QVERIFY(!window_->fieldsChanged());
}

void UserSecurityTest::newPasswordReplacesStoredOneAndSignsOnInSmallLetters() {
  OpenWindow();
  const SecurityRecord before = *ReadUser("ALICE");
  // Typed at the end of the placeholder: the placeholder goes as a whole.
  for (int id : {kPasswordId, kVerifyPasswordId}) {
    auto* edit = Control<QLineEdit>(id);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("newpass"));
    // The typed letters alone remain. Had the placeholder stayed in front, its characters would
    // have become part of the password.
    QCOMPARE(edit->text(), QStringLiteral("newpass"));
  }
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord after = *ReadUser("ALICE");
  QVERIFY(PasswordBytes(after) != PasswordBytes(before));
  QCOMPARE(after.password[0], VOR_PASSWORD_MARKER);
  // Compared in capitals too, so that a password merely turned into capitals and stored readably
  // would be found.
  QVERIFY(std::strncmp(after.password, "NEWPASS", sizeof after.password) != 0);
  QCOMPARE(CHECKSECPASSWORD(&after, "newpass"), static_cast<int16_t>(1));
  QCOMPARE(CHECKSECPASSWORD(&after, "NEWPASS"), static_cast<int16_t>(1));
  QCOMPARE(CHECKSECPASSWORD(&after, "secret"), static_cast<int16_t>(0));
  for (int id : {kPasswordId, kVerifyPasswordId}) {
    QCOMPARE(Control<QLineEdit>(id)->text(), CVor40Form::PasswordPlaceholder());
  }

  // Saved again untouched, the new password stays.
  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 2), Qt::LeftButton);
  // After the first save the placeholder stands for the new password, so this save must keep the
  // new bytes and not bring back the old ones.
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  QCOMPARE(PasswordBytes(*ReadUser("ALICE")), PasswordBytes(after));
}

void UserSecurityTest::passwordNotRequiredEmptiesStoredPassword() {
  OpenWindow();
  auto* notRequired = Control<QCheckBox>(kPasswordNotRequiredId);
  // The click goes to the tick box at the left edge. By default it would go to the middle of the
  // control, which in a wide check box can lie beyond the text, where Qt ignores it.
  QTest::mouseClick(notRequired, Qt::LeftButton, {}, QPoint(4, notRequired->height() / 2));
  QVERIFY(!Control<QLineEdit>(kPasswordId)->isEnabled());
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord after = *ReadUser("ALICE");
  // The whole array must be zero, so no remains of the old hash are left behind a leading
  // terminator.
  QCOMPARE(PasswordBytes(after), std::string(sizeof after.password, '\0'));
  // With an empty stored password the check accepts any text.
  QCOMPARE(CHECKSECPASSWORD(&after, "anything"), static_cast<int16_t>(1));
  QCOMPARE(Control<QLineEdit>(kPasswordId)->text(), QString());
  QCOMPARE(Control<QLineEdit>(kVerifyPasswordId)->text(), QString());
  QVERIFY(Control<QCheckBox>(kPasswordNotRequiredId)->isChecked());
}

void UserSecurityTest::newNameOverShownUserAddsSecondUser() {
  OpenWindow();
  const SecurityRecord alice = *ReadUser("ALICE");
  QTest::keyClicks(window_->selector(), QStringLiteral("X"));  // "ALICEX"
  TypePassword(kPasswordId, QStringLiteral("other"));
  // The two fields differ only in case and are still accepted as the same password.
  TypePassword(kVerifyPasswordId, QStringLiteral("OTHER"));
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord added = *ReadUser("ALICEX");
  // The new user gets the rights shown in the window, which are still those loaded for ALICE.
  QCOMPARE(Entries(added.canAccess), Entries(alice.canAccess));
  QCOMPARE(Entries(added.canUpdate), Entries(alice.canUpdate));
  QCOMPARE(added.initialWindow, alice.initialWindow);
  QCOMPARE(CHECKSECPASSWORD(&added, "other"), static_cast<int16_t>(1));
  const SecurityRecord aliceAfter = *ReadUser("ALICE");
  // Compares the complete record: ALICE must not even have a higher change count.
  QVERIFY(std::memcmp(&aliceAfter, &alice, sizeof alice) == 0);
  QVERIFY(window_->selector()->findText(QStringLiteral("ALICEX")) >= 0);
  QCOMPARE(window_->selector()->currentText(), QStringLiteral("ALICEX"));
}

// A message of 0 means that the save must succeed and add a user under exactly the typed name.
void UserSecurityTest::typedNameIsTakenAsItStands_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("message");
  // An editable combo box completes typed text by default. AL must not turn into ALICE.
  QTest::newRow("the start of a stored name") << QStringLiteral("AL") << 0;
  // Names differ by case, unlike passwords: bob is a new user next to BOB.
  QTest::newRow("a stored name in small letters") << QStringLiteral("bob") << 0;
  QTest::newRow("a stored name exactly") << QStringLiteral("BOB") << int(kTextNameInUse);
}

void UserSecurityTest::typedNameIsTakenAsItStands() {
  QFETCH(QString, typed);
  QFETCH(int, message);
  OpenWindow();
  const std::vector<std::string> before = StoredBytes<SecurityRecord>();
  // ALICE is removed from the field first, as the typed letters would otherwise be added to her
  // name.
  window_->selector()->lineEdit()->clear();
  QTest::keyClicks(window_->selector(), typed);
  // A new name needs a typed password. For BOB the fields make no difference, because the name is
  // checked first.
  TypePassword(kPasswordId, QStringLiteral("pw"));
  TypePassword(kVerifyPasswordId, QStringLiteral("pw"));
  ClickOk();
  if (message != 0) {
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{message});
    QVERIFY(StoredBytes<SecurityRecord>() == before);
    return;
  }
  QVERIFY(presenter_->TextNumbers().empty());
  // One record more than before: the name was added and did not replace a similar one.
  QCOMPARE(StoredBytes<SecurityRecord>().size(), before.size() + 1);
  QVERIFY(ReadUser(typed.toLatin1().constData()).has_value());
  QCOMPARE(window_->shownName(), typed);
}

// ---- The changeCount check
// ------------------------------------------------------------------------

void UserSecurityTest::saveAfterSignOnsInBetweenIsRefusedUntilReloaded() {
  OpenWindow();
  // The same user signs on twice in another copy of the program.
  QVERIFY(SignOnInAnotherCopy("ALICE"));
  // The window loaded ALICE with count 1; after both sign-ons the store holds 3, so the counts no
  // longer agree.
  QVERIFY(SignOnInAnotherCopy("ALICE"));
  const std::vector<std::string> signedOn = StoredBytes<SecurityRecord>();
  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 3), Qt::LeftButton);
  ClickOk();
  // Two messages in this order: the refused update first, then the failed save of the window.
  QCOMPARE(presenter_->TextNumbers(),
           (std::vector<int>{vor::text::kFileUpdateConcurrencyError, kTextSaveFailed}));
  QVERIFY(StoredBytes<SecurityRecord>() == signedOn);
  // The refusal leaves the edits in place, still counted as unsaved.
  QVERIFY(window_->fieldsChanged());

  // Selected again, it saves; the lock taken for the refused save was given back.
  presenter_->Clear();
  // Loads ALICE again with her current count. That drops the edit, which is why the box is clicked
  // a second time.
  window_->onCommand(vor::command::kFirstRecord);
  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 3), Qt::LeftButton);
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  const SecurityRecord saved = *ReadUser("ALICE");
  // 1 at the start, two sign-ons and one save make 4.
  QCOMPARE(saved.changeCount, static_cast<int16_t>(4));
  QCOMPARE(saved.canAccess[3], static_cast<int16_t>(1));
  QCOMPARE(saved.lastSignOn, 728000);
}

void UserSecurityTest::deleteAfterSignOnInBetweenIsRefusedUntilReloaded() {
  OpenWindow();
  QVERIFY(SignOnInAnotherCopy("ALICE"));
  const std::vector<std::string> signedOn = StoredBytes<SecurityRecord>();
  // No answer is prepared, since the count is checked before the question would be asked.
  window_->onCommand(vor::command::kDeleteRecord);
  // The same message as a refused save, and no question.
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::text::kFileUpdateConcurrencyError});
  QVERIFY(StoredBytes<SecurityRecord>() == signedOn);
  QVERIFY(window_->isRecordShown());

  // Selected again, it deletes; the lock taken for the refused delete was given back.
  presenter_->Clear();
  window_->onCommand(vor::command::kFirstRecord);
  // The answer has to be ready before the command, because the question is asked and answered
  // while the command runs.
  presenter_->Answer(vor::kAnswerOk);
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kTextDeleteConfirm});
  QVERIFY(!ReadUser("ALICE").has_value());
}

// ---- Deleting -----------------------------------------------------------------------------------

void UserSecurityTest::deleteAsksWithTheNameAndRemovesTheUser_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("OK deletes") << int(vor::kAnswerOk) << true;
  QTest::newRow("Cancel keeps") << int(vor::kAnswerCancel) << false;
}

void UserSecurityTest::deleteAsksWithTheNameAndRemovesTheUser() {
  QFETCH(int, answer);
  QFETCH(bool, deleted);
  OpenWindow();
  presenter_->Answer(answer);
  window_->onCommand(vor::command::kDeleteRecord);
  QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kTextDeleteConfirm});
  // The name stands on a line of its own at the end of the question, so the user sees whom the
  // answer concerns.
  QVERIFY(presenter_->Requests().front().text.endsWith(QStringLiteral("\nALICE")));
  QCOMPARE(ReadUser("ALICE").has_value(), !deleted);
  QCOMPARE(window_->selector()->findText(QStringLiteral("ALICE")) >= 0, !deleted);
  QCOMPARE(window_->isRecordShown(), !deleted);
  if (deleted) {
    QCOMPARE(Control<QLineEdit>(kPasswordId)->text(), QString());
    // The window does not move on to the next user after deleting; it is left empty with nothing
    // selected.
    QCOMPARE(window_->selector()->currentIndex(), -1);
  } else {
    // The lock was given back: the user can still be changed.
    ClickOk();
    // The list still holds just the earlier question, so this save raised no message of its own.
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kTextDeleteConfirm});
    // OK saves although nothing was edited, which raises the count from 1 to 2.
    QCOMPARE(ReadUser("ALICE")->changeCount, static_cast<int16_t>(2));
  }
}

// ---- Navigation ---------------------------------------------------------------------------------

void UserSecurityTest::navigationOnTheNameList_data() {
  QTest::addColumn<bool>("cleared");
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("message");
  QTest::newRow("next from the first")
      << false << vor::command::kNextRecord << QStringLiteral("BOB") << 0;
  // At the start of the list the window keeps ALICE and says so; it does not wrap round to BOB.
  QTest::newRow("previous from the first")
      << false << vor::command::kPreviousRecord << QStringLiteral("ALICE") << kTextNoPrevious;
  QTest::newRow("last") << false << vor::command::kLastRecord << QStringLiteral("BOB") << 0;
  // With nothing selected, next counts from before the first entry, while previous has nowhere to
  // go and leaves the window empty.
  QTest::newRow("next with nothing selected loads the first")
      << true << vor::command::kNextRecord << QStringLiteral("ALICE") << 0;
  QTest::newRow("previous with nothing selected")
      << true << vor::command::kPreviousRecord << QString() << kTextNoPrevious;
}

void UserSecurityTest::navigationOnTheNameList() {
  QFETCH(bool, cleared);
  QFETCH(int, command);
  QFETCH(QString, shown);
  QFETCH(int, message);
  OpenWindow();
  if (cleared) window_->ClearFields();
  window_->onCommand(command);
  QCOMPARE(window_->shownName(), shown);
  QCOMPARE(presenter_->TextNumbers(), message ? std::vector<int>{message} : std::vector<int>{});
  // Uses the row that ends on BOB to check the other end of the list. That row expects no message
  // before, so only the new one may be there.
  if (command == vor::command::kLastRecord) {
    window_->onCommand(vor::command::kNextRecord);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{kTextNoNext});
  }
}

// ---- Rights -------------------------------------------------------------------------------------

void UserSecurityTest::withoutUpdateRightNothingCanBeChanged() {
  // Access is given to all seven functions, and only 4 is missing from the updates. The window can
  // thus be opened but not used for changes.
  store_->SignOnWithRights({0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 5, 6});
  OpenWindow();
  QCOMPARE(window_->shownName(), QStringLiteral("ALICE"));
  QVERIFY(!Control<QPushButton>(1)->isEnabled());
  QVERIFY(!Control<QPushButton>(kReportsId)->isEnabled());
  QVERIFY(Control<QPushButton>(2)->isEnabled());
  QVERIFY(!window_->commandEnabled(vor::command::kClearFields));
  QVERIFY(!window_->commandEnabled(vor::command::kDeleteRecord));
  QVERIFY(window_->commandEnabled(vor::command::kNextRecord));
  const std::vector<std::string> before = StoredBytes<SecurityRecord>();
  // The click and the typing are tried anyway: they must not be counted as edits.
  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 3), Qt::LeftButton);
  TypePassword(kPasswordId, QStringLiteral("abc"));
  QVERIFY(!window_->fieldsChanged());
  // Called directly, past the disabled button, so the refusal must lie in Save() itself. The
  // delete command below gets round commandEnabled() in the same way.
  QVERIFY(!window_->Save());
  window_->onCommand(vor::command::kDeleteRecord);
  QVERIFY(StoredBytes<SecurityRecord>() == before);
  QVERIFY(window_->canClose());
  // Everything is refused silently, and closing asks nothing as there are no edits.
  QVERIFY(presenter_->TextNumbers().empty());
}

void UserSecurityTest::closeAsksOnlyAfterEdits() {
  OpenWindow();
  QVERIFY(window_->canClose());
  QTest::mouseClick(Control<QRadioButton>(kFirstInitialId), Qt::LeftButton);
  presenter_->Answer(vor::kAnswerNo);
  // canClose() only asks and closes nothing, so the window is still there for the second call. The
  // answer No leaves the edits as they were, and the question comes again.
  QVERIFY(!window_->canClose());
  presenter_->Answer(vor::kAnswerYes);
  QVERIFY(window_->canClose());
  QCOMPARE(presenter_->TextNumbers(), (std::vector<int>{kTextUnsavedChanges, kTextUnsavedChanges}));
  // Loading another user forgets the edits without a question.
  presenter_->Clear();
  window_->onCommand(vor::command::kNextRecord);
  QVERIFY(window_->canClose());
  QVERIFY(presenter_->TextNumbers().empty());
}

void UserSecurityTest::typingANameAloneIsNoEdit() {
  OpenWindow();
  // The text becomes ALICEX while ALICE stays the loaded user. A name only has an effect once OK
  // is pressed.
  QTest::keyClicks(window_->selector(), QStringLiteral("X"));
  QVERIFY(!window_->fieldsChanged());
  QVERIFY(window_->canClose());
  QVERIFY(presenter_->TextNumbers().empty());
}

// ---- Hints --------------------------------------------------------------------------------------

void UserSecurityTest::otherWindowFollowsChangesAndDeletes() {
  OpenWindow();
  // A second window on the same document. It is given no command in this test, so whatever changes
  // in it comes from the hints.
  CVor40Form other(store_->document());
  // Created after both windows, and before the first change, so that it records all three hints.
  HintRecorder recorder(store_->document());
  QCOMPARE(other.shownName(), QStringLiteral("ALICE"));

  QTest::mouseClick(Control<QCheckBox>(kFirstAccessId + 6), Qt::LeftButton);
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  QVERIFY(Control<QCheckBox>(kFirstAccessId + 6, &other)->isChecked());
  // The other window takes over the new count along with the rights. With the old one, its next
  // save would be refused.
  QCOMPARE(other.loadedChangeCount(), static_cast<int16_t>(2));

  window_->selector()->setEditText(QStringLiteral("CAROL"));
  TypePassword(kPasswordId, QStringLiteral("pw"));
  TypePassword(kVerifyPasswordId, QStringLiteral("pw"));
  ClickOk();
  QVERIFY(presenter_->TextNumbers().empty());
  QCOMPARE(other.shownName(), QStringLiteral("ALICE"));  // an added user is not listed by hint

  // After adding CAROL the window shows her, so ALICE has to be selected again before she can be
  // deleted.
  window_->onCommand(vor::command::kFirstRecord);
  presenter_->Answer(vor::kAnswerOk);
  window_->onCommand(vor::command::kDeleteRecord);
  QVERIFY(!other.isRecordShown());
  QCOMPARE(other.selector()->findText(QStringLiteral("ALICE")), -1);

  const auto hints = recorder.NamedHints<CVorDocSecHint>();
  // Change, addition and deletion send one hint each. A changed number or order would show here
  // before the single hints are compared.
  QCOMPARE(hints.size(), size_t{3});
  const std::array<int, 3> codes = {vor::hint::kChanged, vor::hint::kAdded, vor::hint::kDeleted};
  const std::array<const char*, 3> names = {"ALICE", "CAROL", "ALICE"};
  for (size_t i = 0; i < hints.size(); ++i) {
    QCOMPARE(hints[i].code, codes[i]);
    QCOMPARE(hints[i].sender, 40);
    QCOMPARE(hints[i].name, QString::fromLatin1(names[i]));
  }
}

// ---- Leading on and registration
// ------------------------------------------------------------------

void UserSecurityTest::reportsButtonOpensReportDefinition() {
  OpenWindow();
  QTest::mouseClick(Control<QPushButton>(kReportsId), Qt::LeftButton);
  // One click asks for the window exactly once. Afterwards the focus is back on the name, ready
  // for the next user.
  QCOMPARE(opened_, std::vector<int>{vor::window::kReportDefinition});
  QCOMPARE(FocusName(), ControlName(kNameId));
}

void UserSecurityTest::registrationOffersBothWindows() {
  WindowCatalog catalog;
  RegisterSecurityAndReportWindows(catalog);
  QCOMPARE(catalog.views.count(vor::window::kUserSecurity), size_t{1});
  QCOMPARE(catalog.views.count(vor::window::kReportDefinition), size_t{1});
  // The catalog entry creates the view and returns a plain pointer; the unique_ptr takes ownership
  // and deletes it at the end of the test.
  std::unique_ptr<CVorView> security(catalog.views[vor::window::kUserSecurity](store_->document()));
  std::unique_ptr<CVorView> report(
      catalog.views[vor::window::kReportDefinition](store_->document()));
  // Both entries give the same base type, so the cast is what shows that the two numbers were not
  // swapped.
  QVERIFY(dynamic_cast<CVor40Form*>(security.get()) != nullptr);
  QVERIFY(dynamic_cast<CVor44Form*>(report.get()) != nullptr);
  QCOMPARE(security->windowTitle(), QStringLiteral("User Security Information"));
  QCOMPARE(report->windowTitle(), QStringLiteral("Report Definition"));
  QCOMPARE(security->helpTopic(), 140);
  QCOMPARE(report->helpTopic(), 144);
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(UserSecurityTest)
#include "user_security_gui_test.moc"
