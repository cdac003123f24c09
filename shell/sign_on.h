// Sign-on: the dialog that picks a user and checks the password, and the procedure that puts the
// chosen user into the document.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "store/voriobt.h"

class CVorDoc;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vor::sign_on {

// Controls of the dialog (object names "c8001" ...).
inline constexpr int kNameList = 8001;
inline constexpr int kPasswordField = 8002;
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;

// Texts of the dialog.
inline constexpr int kCaptionText = 8000;  // "Welcome to The Orvana"
inline constexpr int kNameLabelText = 8001;
inline constexpr int kPasswordLabelText = 8002;
inline constexpr int kNoNameSelectedText = 8050;  // "A user name must be selected to signon"
inline constexpr int kWrongPasswordText = 8051;   // "Password not correct for this user"

inline constexpr int kNameLength = 30;      // characters of a user name
inline constexpr int kPasswordLength = 10;  // characters of a password

// The new-password dialog of a user who carries the must-change mark (object names "d65010" ...).
inline constexpr int kNewPasswordDialog = 65010;
inline constexpr int kNewPasswordField = 65012;
inline constexpr int kVerifyPasswordField = 65013;

// The built-in super user, never stored in the security file.
inline constexpr char kSuperUserName[] = "Super User";
inline constexpr int kSuperUserInitialWindow = 4;  // user security

}  // namespace vor::sign_on

// Shows a help topic by its number for owner (the window whose F1 asked for it).
using HelpHandler = std::function<void(QWidget* owner, int topic)>;

// True when user must choose a new password at this sign-on (the must-change mark of the record).
bool MustChangePassword(const SecurityRecord& user);

// The new password of a user who carries the must-change mark (template 65010): the password twice.
// OK refuses, with a box and the focus on the field to fix, an empty password (65014), one with a
// character the security file cannot hold or a control character (65016), and two that differ
// (65015; the letters a to z count as capitals, as everywhere in a password). Accepted means
// password() holds it; the dialog stores nothing.
class CNewPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  CNewPasswordDialog(QWidget* owner, const QString& userName, HelpHandler help = {});
  ~CNewPasswordDialog() override;

  QString password() const { return password_; }

  void accept() override;

 private:
  HelpHandler help_;
  QLineEdit* first_ = nullptr;
  QLineEdit* second_ = nullptr;
  QString password_;
};

// The sign-on dialog (template 8000): the user names of the security file in key order and a
// password field. It reads the security file while it runs (the files must be open) and shows its
// failures itself. Accepted means the password matched the chosen user's; chosenName() gives it.
// A user who carries the must-change mark is asked for a new password (CNewPasswordDialog) as soon
// as the password matched; cancelling that keeps this dialog open, and newPassword() holds the one
// chosen once accepted (empty for every other user).
class CSignOnDialog : public QDialog {
  Q_OBJECT

 public:
  // owner: the window it is centred over and modal to (may be null). help shows the dialog's help
  // topic on F1; it may be empty, and F1 then does nothing.
  explicit CSignOnDialog(QWidget* owner, HelpHandler help = {});
  ~CSignOnDialog() override;

  // The user's name once the dialog was accepted; empty before.
  QString chosenName() const { return chosenName_; }
  // The new password a marked user chose; empty when none was asked for.
  QString newPassword() const { return newPassword_; }

  void accept() override;

 private:
  void FillNames();
  // Reads the selected user's record; false (after the 9172 box) when it is no longer there.
  bool ReadSelectedUser();
  void NameSelected();

  HelpHandler help_;
  QComboBox* names_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* ok_ = nullptr;
  SecurityRecord selected_{};
  bool selectedLoaded_ = false;
  QString chosenName_;
  QString newPassword_;
};

// Signs a user on, replacing the document's signed-on user:
//  - when the setting "Password" is not empty and equals the setting "SuperUserPassword" (default
//    "470263"), the built-in super user ("Super User", user security rights only, initial window
//    4), without a dialog and without touching the security file;
//  - otherwise through CSignOnDialog owned by owner. Cancel leaves the signed-on user as it was. OK
//    re-reads the chosen user with a lock, stamps lastSignOn with today, counts up changeCount and
//    updates the record with release; the user is then signed on. For a user who chose a new
//    password in the dialog, the same update stores it (hashed by the store) and clears the
//    must-change mark; when the update fails, the old password and the mark stay. A record that
//    vanished (9172), an update that failed (9169, then the lock is released) or a read the store
//    refused (its own box) each leave nobody signed on.
void SignOn(CVorDoc& document, QWidget* owner, const HelpHandler& help = {});

// The built-in super user's record.
SecurityRecord SuperUserRecord();
