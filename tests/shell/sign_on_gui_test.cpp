// Sign-on: the dialog's list and password check, the super user of the settings, and what a
// sign-on leaves in the document and in the security file.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "modal_helper.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/clock.h"
#include "shell/conversions.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "shell/sign_on.h"
#include "store/voriobt.h"
#include "store_sandbox.h"

namespace {

using vortest::ModalScript;
using vortest::RunWithModal;

// The controls are found by object name, the letter c followed by the control number; findChild
// gives null when no combo box bears that name.
QComboBox* NameList(QDialog& dialog) {
  return dialog.findChild<QComboBox*>(QStringLiteral("c%1").arg(vor::sign_on::kNameList));
}
QLineEdit* PasswordField(QDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(vor::sign_on::kPasswordField));
}
QPushButton* Button(QDialog& dialog, int id) {
  return dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(id));
}

// Test data for one user of the security file; MakeStore turns each entry into a SecurityRecord
// and writes it.
struct User {
  const char* name;
  const char* password;  // plain capitals; the store keeps only its hash
  // MakeStore narrows this to int16_t, so it has to fit in 16 bits.
  int initialWindow;
};

// Only the name is filled in before READSEC, as the key to look up. Any status other than 0 gives
// an all-zero record, so a missing user shows as an empty name and a changeCount of 0 instead of
// stopping the test.
SecurityRecord StoredUser(const char* name) {
  SecurityRecord user{};
  ToRecordText(QString::fromLatin1(name), user.name);
  if (READSEC(&user, 0) != 0) return SecurityRecord{};
  return user;
}

// SignedOnKind hands out the name through its pointer. Its return value, dropped here, is 0 for
// nobody, 1 for a user of the security file and 2 for the super user, as the tests below expect.
QString SignedOnName(const CVorDoc& document) {
  QString name;
  document.SignedOnKind(&name);
  return name;
}

// Chooses name in the list (as a user would, so that choosing it is a change only when it is not
// the first), types the password and presses OK.
void ChooseTypeAndOk(QDialog& dialog, const QString& name, const QString& typed) {
  QComboBox* names = NameList(dialog);
  QLineEdit* password = PasswordField(dialog);
  QVERIFY(names && password);
  const int index = names->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  // The name has to be chosen before the password is typed: a change of name empties the password
  // field, so typing first would lose the text.
  names->setCurrentIndex(index);
  QTest::keyClicks(password, typed);
  QPushButton* ok = Button(dialog, vor::sign_on::kOkButton);
  QVERIFY(ok);
  ok->click();
}

void Cancel(QDialog& dialog) {
  QPushButton* cancel = Button(dialog, vor::sign_on::kCancelButton);
  QVERIFY(cancel);
  cancel->click();
}

}  // namespace

// Qt Test runs each private slot as a test of its own, with init before and cleanup after it and
// after each data row. A slot ending in _data only supplies the rows for the slot of the same
// name. A test calls MakeStore first, because document() and presenter_ have nothing behind them
// until then.
class SignOnTest : public QObject {
  Q_OBJECT

 private:
  // A store whose security file holds users, and a presenter that records every box. The date is
  // 15 March 1995.
  bool MakeStore(const std::vector<User>& users, std::map<QString, QString> settings = {}) {
    sandbox_ = std::make_unique<StoreSandbox>(std::move(settings));
    if (!sandbox_->ok()) return false;
    for (const User& u : users) {
      // Starting from zeros leaves all rights off except access to the check register, set below.
      SecurityRecord user{};
      ToRecordText(QString::fromLatin1(u.name), user.name);
      ToRecordText(QString::fromLatin1(u.password), user.password);
      user.canAccess[vor::right::kCheckRegister] = 1;
      user.initialWindow = static_cast<int16_t>(u.initialWindow);
      // The tests count from this 1: a single accepted sign-on makes it 2, a second one 3, and a
      // refused or cancelled one leaves it at 1.
      user.changeCount = 1;
      if (WRITESEC(&user) != 0) return false;
    }
    // Made after the users are written, so its record of boxes starts with the test itself. On an
    // early return false it stays null, which is why callers wrap MakeStore in QVERIFY.
    presenter_ = std::make_unique<ScriptedPresenter>();
    return true;
  }

  CVorDoc& document() { return sandbox_->document(); }

  std::unique_ptr<StoreSandbox> sandbox_;
  std::unique_ptr<ScriptedPresenter> presenter_;
  // SetClock receives the address of this member, so cleanup takes the pointer back before the
  // test object can go away.
  vor::FixedClock clock_{QDate(1995, 3, 15)};

 private slots:
  void init() { vor::SetClock(&clock_); }

  // Undoes MakeStore and init in reverse order, after failed tests too, so nothing carries over to
  // the next row. The last check makes a window that is still visible fail the test that left it
  // open, and prints what was found.
  void cleanup() {
    presenter_.reset();
    sandbox_.reset();
    vor::SetClock(nullptr);
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  void DialogListsTheUsersInKeyOrderWithTheFirstChosen() {
    // The users are written out of order on purpose: only a list read by key gives ALICE, BOB,
    // CAROL.
    QVERIFY(MakeStore({{"CAROL", "", 0}, {"ALICE", "SECRET", 3}, {"BOB", "", 1}}));
    CSignOnDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to The Orvana"));
    QVERIFY(dialog.findChild<QGroupBox*>());
    QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QStringLiteral("Please Sign On"));

    QComboBox* names = NameList(dialog);
    QVERIFY(names);
    QVERIFY(!names->isEditable());
    QStringList listed;
    for (int i = 0; i < names->count(); ++i) listed << names->itemText(i);
    QCOMPARE(listed, (QStringList{"ALICE", "BOB", "CAROL"}));
    QCOMPARE(names->currentText(), QStringLiteral("ALICE"));
    // focusWidget remembers the child that last asked for the focus, so this works although the
    // dialog is never shown.
    QCOMPARE(dialog.focusWidget(), names);

    QLineEdit* password = PasswordField(dialog);
    QVERIFY(password);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->maxLength(), 10);
    QVERIFY(Button(dialog, vor::sign_on::kOkButton));
    QVERIFY(Button(dialog, vor::sign_on::kOkButton)->isDefault());
    QVERIFY(Button(dialog, vor::sign_on::kCancelButton));
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  void PasswordIsCheckedAgainstTheChosenUser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // AARON comes first and needs no password; ALICE's is SECRET.
    QTest::newRow("typed in small letters")
        << QStringLiteral("ALICE") << QStringLiteral("secret") << true;
    QTest::newRow("typed in capitals")
        << QStringLiteral("ALICE") << QStringLiteral("SECRET") << true;
    // One letter more than the stored password, so a comparison of only the leading letters would
    // wrongly accept it.
    QTest::newRow("wrong password")
        << QStringLiteral("ALICE") << QStringLiteral("secrets") << false;
    QTest::newRow("no password typed for a user who has one")
        << QStringLiteral("ALICE") << QStringLiteral("") << false;
    QTest::newRow("user without password, anything typed")
        << QStringLiteral("AARON") << QStringLiteral("whatever") << true;
    QTest::newRow("user without password, nothing typed")
        << QStringLiteral("AARON") << QStringLiteral("") << true;
    // BOB is third in the list, so choosing him is a real change of selection, whereas AARON is
    // already current when the dialog opens.
    QTest::newRow("later user without password")
        << QStringLiteral("BOB") << QStringLiteral("x") << true;
  }

  void PasswordIsCheckedAgainstTheChosenUser() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QVERIFY(MakeStore({{"AARON", "", 0}, {"ALICE", "SECRET", 3}, {"BOB", "", 1}}));
    const SecurityRecord before = StoredUser(name.toLatin1().constData());

    // These are filled in while the dialog is still there and checked after SignOn has returned.
    // The click on OK is handled before ChooseTypeAndOk returns, so isVisible then tells whether
    // the dialog accepted. A dialog that stayed open has to be cancelled, or SignOn would not come
    // back.
    bool stayedOpen = false;
    bool passwordFocused = false;
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [&](QDialog& dialog) {
                           ChooseTypeAndOk(dialog, name, typed);
                           stayedOpen = dialog.isVisible();
                           passwordFocused = dialog.focusWidget() == PasswordField(dialog);
                           if (stayedOpen) Cancel(dialog);
                         }));

    if (accepted) {
      QVERIFY(!stayedOpen);
      QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
      QCOMPARE(document().SignedOnKind(), 1);
      QCOMPARE(SignedOnName(document()), name);
      // An accepted sign-on writes the user's record back with the count one higher, here from 1
      // to 2; the refused branch below expects it unchanged.
      QCOMPARE(StoredUser(name.toLatin1().constData()).changeCount, before.changeCount + 1);
    } else {
      QVERIFY(stayedOpen);
      QVERIFY(passwordFocused);
      QCOMPARE(presenter_->TextNumbers(), std::vector<int>{vor::sign_on::kWrongPasswordText});
      // Seen gives each box as caption, bar and text in one string.
      QCOMPARE(presenter_->Seen().front(),
               std::string("Input Error|Password not correct for this user"));
      QCOMPARE(document().SignedOnKind(), 0);
      QCOMPARE(StoredUser(name.toLatin1().constData()).changeCount, before.changeCount);
    }
  }

  void ChoosingAnotherNameEmptiesThePasswordAndFocusesIt() {
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}, {"BOB", "", 1}}));
    CSignOnDialog dialog(nullptr);
    // Something has to be in the field first, otherwise the check for an empty field would prove
    // nothing. Index 0 is ALICE and 1 is BOB, so the next line is a true change.
    QTest::keyClicks(PasswordField(dialog), QStringLiteral("secr"));
    NameList(dialog)->setCurrentIndex(1);
    QCOMPARE(PasswordField(dialog)->text(), QString());
    QCOMPARE(dialog.focusWidget(), PasswordField(dialog));
  }

  // With an empty security file the list has no current name, so OK must raise the box, keep the
  // dialog open and put the focus back on the list.
  void OkWithNoUserToChooseAsksForAName() {
    QVERIFY(MakeStore({}));
    bool stayedOpen = false;
    bool listFocused = false;
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [&](QDialog& dialog) {
                           QCOMPARE(NameList(dialog)->count(), 0);
                           Button(dialog, vor::sign_on::kOkButton)->click();
                           stayedOpen = dialog.isVisible();
                           listFocused = dialog.focusWidget() == NameList(dialog);
                           Cancel(dialog);
                         }));
    QVERIFY(stayedOpen);
    QVERIFY(listFocused);
    QCOMPARE(presenter_->Seen(),
             std::vector<std::string>{"Input Error|A user name must be selected to signon"});
    QCOMPARE(document().SignedOnKind(), 0);
  }

  void CancelKeepsTheUserWhoWasSignedOn() {
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}}));
    // TESTER is signed on directly, without the dialog, so that there is an earlier user and a set
    // of rights for Cancel to preserve.
    sandbox_->SignOnWithRights({0, 1}, {1}, "TESTER");
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); }, Cancel));
    QCOMPARE(SignedOnName(document()), QStringLiteral("TESTER"));
    QVERIFY(document().CanAccess(vor::right::kCompany));
    QVERIFY(document().CanUpdate(vor::right::kCompany));
    QCOMPARE(StoredUser("ALICE").changeCount, 1);
  }

  void TwoSignOnsCountUpTwiceAndStampToday() {
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}}));
    // The second round shows that the first left a record that can be read and updated again: the
    // count goes from 1 to 2 to 3.
    for (int round = 0; round < 2; ++round) {
      QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                           [](QDialog& dialog) { ChooseTypeAndOk(dialog, "ALICE", "secret"); }));
      QCOMPARE(SignedOnName(document()), QStringLiteral("ALICE"));
    }
    int32_t today = 0;
    // The expected day is encoded by the store's own function, in the order month, day, year, and
    // matches the fixed clock's 15 March 1995.
    QCOMPARE(DATEENCODE(3, 15, 1995, &today), int16_t{0});
    const SecurityRecord stored = StoredUser("ALICE");
    QCOMPARE(stored.changeCount, 3);
    QCOMPARE(stored.lastSignOn, today);
    // The document holds the record as it now stands, so a later change of it is not refused.
    QCOMPARE(document().signedOnUser().changeCount, stored.changeCount);
    QCOMPARE(document().signedOnUser().initialWindow, 3);
    QVERIFY(document().CanAccess(vor::right::kCheckRegister));
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  // The user vanishes after the dialog has listed her. ALICE is already current, so choosing her
  // is no change and raises no box; the one box comes after OK. TESTER, signed on before, is gone
  // as well: a failed read ends with kind 0, unlike Cancel, which keeps the earlier user.
  void AUserDeletedWhileTheDialogIsOpenLeavesNobodySignedOn() {
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}}));
    sandbox_->SignOnWithAllRights("TESTER");
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [](QDialog& dialog) {
                           SecurityRecord gone = StoredUser("ALICE");
                           QCOMPARE(DELETESEC(&gone), int16_t{0});
                           ChooseTypeAndOk(dialog, "ALICE", "secret");
                         }));
    QCOMPARE(presenter_->Seen(),
             std::vector<std::string>{"Security File Error|File read concurrency error\nALICE"});
    QCOMPARE(document().SignedOnKind(), 0);
    QVERIFY(!document().CanUpdateAny());
  }

  void ANameWhoseUserVanishedIsNeverAccepted() {
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}, {"BOB", "", 1}}));
    bool stayedOpen = false;
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [&](QDialog& dialog) {
                           // BOB is not the first name, so choosing him is a change and already
                           // reports the missing record. OK reports it again and the dialog stays
                           // open, which is why this script cancels, unlike the test above.
                           SecurityRecord gone = StoredUser("BOB");
                           QCOMPARE(DELETESEC(&gone), int16_t{0});
                           ChooseTypeAndOk(dialog, "BOB", "");
                           stayedOpen = dialog.isVisible();
                           Cancel(dialog);
                         }));
    QVERIFY(stayedOpen);
    // Once on choosing the name, once more on OK.
    QCOMPARE(presenter_->TextNumbers(), (std::vector<int>{vor::text::kFileReadConcurrencyError,
                                                          vor::text::kFileReadConcurrencyError}));
    QCOMPARE(presenter_->Requests().front().secondTextNumber, vor::text::kSecurityFileError);
    QCOMPARE(document().SignedOnKind(), 0);
  }

  void SuperUserSignsOnWhenThePasswordSettingMatches_data() {
    QTest::addColumn<QString>("password");           // "<none>": no such key
    QTest::addColumn<QString>("superUserPassword");  // "<none>": no such key
    QTest::addColumn<bool>("superUser");
    QTest::newRow("the default super-user password") << "470263"
                                                     << "<none>" << true;
    QTest::newRow("an installation's own password") << "ORV1"
                                                    << "ORV1" << true;
    QTest::newRow("the default no longer counts once changed") << "470263"
                                                               << "ORV1" << false;
    // Case counts here, whereas the dialog accepts a user's password typed in small letters.
    QTest::newRow("compared exactly") << "orv1"
                                      << "ORV1" << false;
    QTest::newRow("no Password setting") << "<none>"
                                         << "<none>" << false;
    QTest::newRow("both empty") << ""
                                << "" << false;
  }

  void SuperUserSignsOnWhenThePasswordSettingMatches() {
    QFETCH(QString, password);
    QFETCH(QString, superUserPassword);
    QFETCH(bool, superUser);
    // A key marked as missing is left out of the map altogether, so the settings lack it instead
    // of holding an empty value.
    std::map<QString, QString> settings;
    if (password != QLatin1String("<none>")) settings["Password"] = password;
    if (superUserPassword != QLatin1String("<none>")) {
      settings["SuperUserPassword"] = superUserPassword;
    }
    QVERIFY(MakeStore({{"ALICE", "SECRET", 3}}, settings));

    // Set up before SignOn for both outcomes: if the dialog opens, the script cancels it and Ran
    // is true; for the super user SignOn returns without a dialog and Ran stays false.
    ModalScript script(Cancel);
    SignOn(document(), nullptr);
    QCOMPARE(script.Ran(), !superUser);
    if (!superUser) {
      QCOMPARE(document().SignedOnKind(), 0);
      return;
    }
    QString name;
    QCOMPARE(document().SignedOnKind(&name), 2);
    QCOMPARE(name, QStringLiteral("Super User"));
    // Walks through the whole range of rights, so a right granted by mistake is caught: user
    // security alone is on, for access and for update.
    for (int right = 0; right < vor::right::kCount; ++right) {
      const bool userSecurity = right == vor::right::kUserSecurity;
      QCOMPARE(document().CanAccess(right), userSecurity);
      QCOMPARE(document().CanUpdate(right), userSecurity);
    }
    // Initial window 4 is user security, the one window this user has a right to.
    QCOMPARE(document().signedOnUser().initialWindow, 4);
    // Never stored, and nobody's record was touched.
    QCOMPARE(StoredUser("Super User").name[0], '\0');
    QCOMPARE(StoredUser("ALICE").changeCount, 1);
    QCOMPARE(presenter_->TextNumbers(), std::vector<int>{});
  }

  void F1ShowsTheSignOnHelpTopic() {
    QVERIFY(MakeStore({{"ALICE", "", 0}}));
    std::vector<int> topics;
    QWidget* helpOwner = nullptr;
    // The callback takes the place of real help and writes to topics and helpOwner by reference;
    // both are declared before the dialog and so outlive it.
    CSignOnDialog dialog(nullptr, [&](QWidget* owner, int topic) {
      helpOwner = owner;
      topics.push_back(topic);
    });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // A window may become active only some time after the request, so the test waits before it
    // sends the key.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(NameList(dialog), Qt::Key_F1);
    QCOMPARE(topics, std::vector<int>{146});
    // The key goes to the name list, yet the owner passed on must be the dialog itself.
    QCOMPARE(helpOwner, &dialog);
    dialog.reject();
  }
};

// Supplies main with a QApplication and runs the slots. The moc file is included below because a
// class with Q_OBJECT is defined in this source file instead of a header.
QTEST_MAIN(SignOnTest)
#include "sign_on_gui_test.moc"
