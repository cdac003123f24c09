// Sign-on over a security file edited with SQLite behind the store's back: the edited user is never
// listed or signed on, and the store says why.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstddef>
#include <memory>
#include <string>

#include "modal_helper.h"
#include "resources/string_ids.h"
#include "scripted_presenter.h"
#include "shell/document.h"
#include "shell/record_text.h"
#include "shell/sign_on.h"
#include "store/voriobt.h"
#include "store_sandbox.h"

namespace {

using vortest::RunWithModal;

constexpr size_t kNameLength = 31;   // the user name, kept readable as the file's key
constexpr size_t kNonceLength = 24;  // then the nonce, then the record enciphered
// The two messages tell the reads apart: filling the name list walks the file record by record,
// while signing on fetches one user by key.
constexpr const char* kGetNextError = "File Error|Security file get next error\nI/O error";
constexpr const char* kGetEqualError = "File Error|Security file get equal error\nI/O error";

// Raises the user-security rights of name in the file by flipping their bits under the cipher,
// the way an SQLite tool would.
bool RaiseRightsOnDisk(const QString& path, const char* name) {
  sqlite3* db = nullptr;
  // Stays false on every early way out, so callers can tell an edit that did not happen from one
  // the store failed to notice.
  bool done = false;
  if (sqlite3_open(path.toLocal8Bit().constData(), &db) == SQLITE_OK) {
    std::string key(name);
    key.push_back('\0');  // the key column holds the name and a terminating zero
    sqlite3_stmt* select = nullptr;
    std::string data;
    if (sqlite3_prepare_v2(db, "SELECT data FROM records WHERE k0 = ?1", -1, &select, nullptr) ==
        SQLITE_OK) {
      // SQLITE_STATIC means SQLite keeps the pointer without copying, so key must stay alive and
      // unchanged until the statement is finalized.
      sqlite3_bind_blob(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(select) == SQLITE_ROW) {
        // The column's memory is valid only until the statement is stepped or finalized, so the
        // bytes are copied out here.
        data.assign(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      }
    }
    sqlite3_finalize(select);
    // 31 + 24 = 55, the offset of the first enciphered byte.
    const size_t at = kNameLength + kNonceLength;
    // Keeps the edits below inside the data. A user who was not found leaves data empty, so
    // nothing is written and the result is false.
    if (data.size() > at + sizeof(SecurityRecord)) {
      // Rights are two-byte entries, so entry n starts 2 * n bytes into its array. The exclusive
      // or changes just the lowest bit of that entry's first byte and leaves the length of the
      // data as it was.
      data[at + offsetof(SecurityRecord, canAccess) + 2 * vor::right::kUserSecurity] ^= 1;
      data[at + offsetof(SecurityRecord, canUpdate) + 2 * vor::right::kUserSecurity] ^= 1;
      sqlite3_stmt* update = nullptr;
      if (sqlite3_prepare_v2(db, "UPDATE records SET data = ?2 WHERE k0 = ?1", -1, &update,
                             nullptr) == SQLITE_OK) {
        sqlite3_bind_blob(update, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(update, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so the count of changed rows
        // is needed to prove the edit.
        done = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
      }
      sqlite3_finalize(update);
    }
  }
  // Reached on every path, since sqlite3_open can hand back a handle even when it fails. Both
  // statements are finalized by now; an open one would make the close fail.
  sqlite3_close(db);
  return done;
}

// Controls are found by object name, "c" followed by the control's number. The result is null when
// there is no such child, which the callers check.
QComboBox* NameList(QDialog& dialog) {
  return dialog.findChild<QComboBox*>(QStringLiteral("c%1").arg(vor::sign_on::kNameList));
}

// QVERIFY returns from this helper alone when it fails, so OK is then never clicked.
void ChooseTypeAndOk(QDialog& dialog, const QString& name, const QString& typed) {
  QComboBox* names = NameList(dialog);
  auto* password =
      dialog.findChild<QLineEdit*>(QStringLiteral("c%1").arg(vor::sign_on::kPasswordField));
  QVERIFY(names && password);
  const int index = names->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  names->setCurrentIndex(index);
  QTest::keyClicks(password, typed);
  auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(vor::sign_on::kOkButton));
  QVERIFY(ok);
  ok->click();
}

void Cancel(QDialog& dialog) {
  auto* cancel =
      dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(vor::sign_on::kCancelButton));
  QVERIFY(cancel);
  cancel->click();
}

}  // namespace

class SignOnEditedFileTest : public QObject {
  Q_OBJECT

 private:
  // ALICE (password SECRET) and BOB (no password) may use the check register only.
  bool MakeStore() {
    sandbox_ = std::make_unique<StoreSandbox>();
    if (!sandbox_->ok()) return false;
    for (const char* name : {"ALICE", "BOB"}) {
      // Value initialization clears the whole record, so each right not set below is 0 and BOB's
      // password stays empty.
      SecurityRecord user{};
      ToRecordText(QString::fromLatin1(name), user.name);
      if (std::string(name) == "ALICE") ToRecordText(QStringLiteral("SECRET"), user.password);
      user.canAccess[vor::right::kCheckRegister] = 1;
      user.initialWindow = vor::right::kCheckRegister;
      user.changeCount = 1;
      if (WRITESEC(&user) != 0) return false;
    }
    presenter_ = std::make_unique<ScriptedPresenter>();
    return true;
  }

  CVorDoc& document() { return sandbox_->document(); }
  QString SecurityFile() const { return sandbox_->filePath(QStringLiteral("SEC0300.DAT")); }

  std::unique_ptr<StoreSandbox> sandbox_;
  std::unique_ptr<ScriptedPresenter> presenter_;

 private slots:
  // Qt Test runs this after every test function, including failed ones. The presenter goes first,
  // so the slot is restored before the sandbox and its document disappear.
  void cleanup() {
    presenter_.reset();
    sandbox_.reset();
    const QStringList open = vortest::VisibleTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QStringLiteral(", "))));
  }

  // The edit comes before the dialog opens, so the walk that fills the list meets it. ALICE is
  // read before BOB and stays listed; the failure at BOB is reported once.
  void AUserEditedOnDiskIsNotListed() {
    QVERIFY(MakeStore());
    QVERIFY(RaiseRightsOnDisk(SecurityFile(), "BOB"));
    QStringList listed;
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [&](QDialog& dialog) {
                           QComboBox* names = NameList(dialog);
                           QVERIFY(names);
                           for (int i = 0; i < names->count(); ++i) listed << names->itemText(i);
                           Cancel(dialog);
                         }));
    QCOMPARE(listed, QStringList{QStringLiteral("ALICE")});
    QCOMPARE(presenter_->Seen(), std::vector<std::string>{kGetNextError});
    QCOMPARE(document().SignedOnKind(), 0);
    QVERIFY(!document().CanAccess(vor::right::kUserSecurity));
  }

  void AUserEditedWhileTheDialogIsOpenNeverSignsOn() {
    QVERIFY(MakeStore());
    QVERIFY(RunWithModal([&] { SignOn(document(), nullptr); },
                         [&](QDialog& dialog) {
                           // The names are already listed at this point, so ALICE can still be
                           // chosen and the edit is met only by the later read by key.
                           QVERIFY(RaiseRightsOnDisk(SecurityFile(), "ALICE"));
                           ChooseTypeAndOk(dialog, QStringLiteral("ALICE"),
                                           QStringLiteral("secret"));
                         }));
    // The password was right, but the sign-on reads ALICE again to stamp it: the edited record is
    // a file error, not ALICE with new rights.
    QCOMPARE(presenter_->Seen(), std::vector<std::string>{kGetEqualError});
    QCOMPARE(document().SignedOnKind(), 0);
    QVERIFY(!document().CanAccess(vor::right::kUserSecurity));
    QVERIFY(!document().CanUpdateAny());
  }
};

// Supplies main() with a QApplication and runs the private slots as tests. Since the Q_OBJECT
// class is defined in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(SignOnEditedFileTest)
#include "sign_on_edited_file_gui_test.moc"
