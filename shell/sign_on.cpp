// The sign-on dialog and the sign-on procedure.
#include "shell/sign_on.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cstring>

#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/conversions.h"
#include "shell/dialog_buttons.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "shell/settings.h"

namespace {

using namespace vor::sign_on;

using vor::ControlName;

// Puts a user into the document: the built-in super user when the settings call for it, else the
// one chosen in CSignOnDialog. That dialog reads the selected record without a lock, checks the
// password and, for a user with the must-change mark, runs CNewPasswordDialog. It hands back only
// a name and perhaps a new password. SignOn then reads the record again by that name, this time
// locked, changes and updates it, and passes it to the document.
QString LabelText(int number) { return QLatin1Char('&') + LoadText(number); }

// A password as the store compares it: the letters a to z as capitals, nothing else changed.
QString CapitalsOnly(const QString& text) {
  // Works on a copy and keeps its length. "maß7" becomes "MAß7", while QString::toUpper would give
  // "MASS7", one character longer.
  QString capitals = text;
  for (QChar& character : capitals) {
    if (character >= QLatin1Char('a') && character <= QLatin1Char('z')) {
      character = QChar(character.unicode() - 'a' + 'A');
    }
  }
  return capitals;
}

// Both callers come here only when READSEC returns 1, the record being gone.
void ShowUserGone(QWidget* owner, const QString& name) {
  FileErrorMessage(owner, vor::text::kFileReadConcurrencyError, vor::text::kSecurityFileError,
                   &name);
}

// The default stands in only for a missing "SuperUserPassword" key. A key present but empty reads
// as an empty text, which no non-empty "Password" equals, so this way of signing on is then off.
bool SuperUserPasswordGiven() {
  const QString password = ReadSettingText(vor::setting::kPassword, vor::setting::kPasswordSize);
  const QString superUser =
      ReadSettingText(vor::setting::kSuperUserPassword, vor::setting::kPasswordSize,
                      QLatin1String(vor::setting::kDefaultSuperUserPassword));
  // An empty super-user password would otherwise let in everyone whose file has no "Password".
  return !password.isEmpty() && password == superUser;
}

}  // namespace

CSignOnDialog::CSignOnDialog(QWidget* owner, HelpHandler help)
    : QDialog(owner), help_(std::move(help)) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kSignOn));
  setWindowTitle(LoadText(kCaptionText));

  auto* group = new QGroupBox(tr("Please Sign On"), this);
  names_ = new QComboBox(group);
  names_->setObjectName(ControlName(kNameList));
  names_->setEditable(false);
  names_->setMinimumContentsLength(kNameLength);
  password_ = new QLineEdit(group);
  password_->setObjectName(ControlName(kPasswordField));
  password_->setEchoMode(QLineEdit::Password);
  password_->setMaxLength(kPasswordLength);

  auto* nameLabel = new QLabel(LabelText(kNameLabelText), group);
  nameLabel->setBuddy(names_);
  auto* passwordLabel = new QLabel(LabelText(kPasswordLabelText), group);
  passwordLabel->setBuddy(password_);
  // The accessible names use the plain text, without the '&' that LabelText puts in front to make
  // the first letter the shortcut to the label's buddy.
  names_->setAccessibleName(LoadText(kNameLabelText));
  password_->setAccessibleName(LoadText(kPasswordLabelText));

  auto* fields = new QFormLayout(group);
  fields->addRow(nameLabel, names_);
  fields->addRow(passwordLabel, password_);

  static_assert(kOkButton == 1 && kCancelButton == 2,
                "the OK and Cancel row numbers its buttons 1, 2");
  QDialogButtonBox* buttons = MakeOkCancelButtons(this, &ok_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);

  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(helpKey, &QShortcut::activated, this, [this] {
    if (help_) help_(this, vor::window::HelpTopic(vor::window::kSignOn));
  });

  // The list is filled before the signal is connected. Adding the first item already changes the
  // current index, and NameSelected would otherwise run in the middle of the walk through the
  // file.
  FillNames();
  connect(names_, &QComboBox::currentIndexChanged, this, &CSignOnDialog::NameSelected);
  names_->setFocus();
}

CSignOnDialog::~CSignOnDialog() = default;

void CSignOnDialog::FillNames() {
  SecurityRecord user{};
  // The walk stops at the first nonzero result, whatever its reason; names read until then stay in
  // the list.
  for (int16_t result = STARTSEC(&user, 0, 1); result == 0; result = NEXTSEC(&user, 0, 1)) {
    names_->addItem(FromRecordText(user.name).left(kNameLength));
  }
  // With no names the current index stays -1, which accept() answers with the "must be selected"
  // box.
  if (names_->count() == 0) return;
  names_->setCurrentIndex(0);
  // Called directly because the index signal is not connected yet.
  ReadSelectedUser();
}

bool CSignOnDialog::ReadSelectedUser() {
  // Flag and record are reset before the read, so a failure cannot leave the previous user's
  // record to be compared with the typed password.
  selectedLoaded_ = false;
  selected_ = SecurityRecord{};
  const QString name = names_->currentText();
  ToRecordText(name, selected_.name);
  const int16_t result = READSEC(&selected_, 0);
  if (result == 1) ShowUserGone(this, name);
  // On -1 the store has shown its own box.
  selectedLoaded_ = result == 0;
  return selectedLoaded_;
}

// A password typed for the previous name is dropped. The result of the read is not needed here,
// since accept() looks at selectedLoaded_ and tries again.
void CSignOnDialog::NameSelected() {
  ReadSelectedUser();
  password_->clear();
  password_->setFocus();
}

// Checks run in order: a name, its record, the password, then a new password if one is due. Each
// refusal returns before QDialog::accept(), which keeps the dialog open.
void CSignOnDialog::accept() {
  if (names_->currentIndex() < 0) {
    InputErrorMessage(this, kNoNameSelectedText);
    names_->setFocus();
    return;
  }
  // Without the record there is no stored password to compare with; a stale name must not let
  // anyone in, so try the read once more and stay open when it still fails.
  if (!selectedLoaded_ && !ReadSelectedUser()) {
    names_->setFocus();
    return;
  }
  const QByteArray typed = password_->text().toLatin1();
  if (CHECKSECPASSWORD(&selected_, typed.constData()) != 1) {
    InputErrorMessage(this, kWrongPasswordText);
    password_->setFocus();
    password_->selectAll();
    return;
  }
  QString newPassword;
  if (MustChangePassword(selected_)) {
    CNewPasswordDialog change(this, names_->currentText(), help_);
    if (change.exec() != QDialog::Accepted) {
      password_->setFocus();
      password_->selectAll();
      return;
    }
    newPassword = change.password();
  }
  // The results are set only after every check has passed, so a cancelled dialog leaves both
  // empty.
  chosenName_ = names_->currentText();
  newPassword_ = newPassword;
  QDialog::accept();
}

// One slot of canAccess holds the mark instead of an access right; SignOn clears it by writing 0.
bool MustChangePassword(const SecurityRecord& user) {
  return user.canAccess[VOR_MUST_CHANGE_SLOT] == VOR_MUST_CHANGE_PASSWORD;
}

CNewPasswordDialog::CNewPasswordDialog(QWidget* owner, const QString& userName, HelpHandler help)
    : QDialog(owner), help_(std::move(help)) {
  setObjectName(QStringLiteral("d%1").arg(kNewPasswordDialog));
  setWindowTitle(LoadText(vor::text::kNewPasswordCaption));

  auto* prompt = new QLabel(LoadText(vor::text::kNewPasswordPrompt).arg(userName), this);
  prompt->setWordWrap(true);
  // The prompt contains the user name; as plain text, characters such as '<' in it are shown and
  // not read as markup.
  prompt->setTextFormat(Qt::PlainText);
  first_ = new QLineEdit(this);
  first_->setObjectName(ControlName(kNewPasswordField));
  second_ = new QLineEdit(this);
  second_->setObjectName(ControlName(kVerifyPasswordField));
  for (QLineEdit* field : {first_, second_}) {
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(kPasswordLength);
  }
  auto* firstLabel = new QLabel(LoadText(vor::text::kNewPasswordLabel), this);
  firstLabel->setBuddy(first_);
  auto* secondLabel = new QLabel(LoadText(vor::text::kNewPasswordVerifyLabel), this);
  secondLabel->setBuddy(second_);
  // These label texts may carry a '&' for the shortcut letter, which does not belong in a spoken
  // name.
  first_->setAccessibleName(LoadText(vor::text::kNewPasswordLabel).remove(QLatin1Char('&')));
  second_->setAccessibleName(LoadText(vor::text::kNewPasswordVerifyLabel).remove(QLatin1Char('&')));

  auto* fields = new QFormLayout;
  fields->addRow(firstLabel, first_);
  fields->addRow(secondLabel, second_);

  QDialogButtonBox* buttons = MakeOkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(fields);
  layout->addWidget(buttons);

  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(helpKey, &QShortcut::activated, this, [this] {
    if (help_) help_(this, vor::window::HelpTopic(vor::window::kSignOn));
  });
  first_->setFocus();
}

// The fields can still be used here, because child widgets are deleted only later, in the QWidget
// destructor.
CNewPasswordDialog::~CNewPasswordDialog() {
  // The typed text lives no longer than the dialog needs it.
  first_->clear();
  second_->clear();
}

void CNewPasswordDialog::accept() {
  const QString first = first_->text();
  const QString second = second_->text();
  const auto refuse = [this](int textNumber, QLineEdit* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    field->selectAll();
  };
  if (first.isEmpty()) return refuse(vor::text::kNewPasswordRequired, first_);
  // The security file holds Latin-1 bytes, and the store takes a leading control character for
  // its own marker: such a password could never be typed back.
  for (const QChar character : first) {
    // 'é' (0xE9) passes; '€' (0x20AC) is above 0xFF and a tab is not printable, so both are
    // refused.
    if (character.unicode() > 0xFF || !character.isPrint()) {
      return refuse(vor::text::kNewPasswordCharacters, first_);
    }
  }
  // "Abc1" and "aBC1" agree, but "é" and "É" differ because only a to z are folded.
  if (CapitalsOnly(first) != CapitalsOnly(second)) {
    second_->clear();
    return refuse(vor::text::kNewPasswordsDiffer, first_);
  }
  // Kept in capitals: "abc1" is handed on as "ABC1".
  password_ = CapitalsOnly(first);
  QDialog::accept();
}

SecurityRecord SuperUserRecord() {
  // The record starts zeroed, so the two user security entries set below are the only rights it
  // has.
  SecurityRecord user{};
  ToRecordText(QLatin1String(kSuperUserName), user.name);
  user.canAccess[vor::right::kUserSecurity] = 1;
  user.canUpdate[vor::right::kUserSecurity] = 1;
  user.initialWindow = kSuperUserInitialWindow;
  return user;
}

void SignOn(CVorDoc& document, QWidget* owner, const HelpHandler& help) {
  if (SuperUserPasswordGiven()) {
    document.SetSignedOnUser(SuperUserRecord());
    return;
  }

  QString name;
  QString newPassword;
  {
    // The inner block destroys the dialog, and with it its fields, before the record is locked and
    // updated.
    CSignOnDialog dialog(owner, help);
    if (dialog.exec() != QDialog::Accepted) return;
    name = dialog.chosenName();
    newPassword = dialog.newPassword();
  }

  SecurityRecord user{};
  ToRecordText(name, user.name);
  // Read afresh because the dialog's copy was taken without a lock and may be out of date by now.
  const int16_t read = READSEC(&user, 1);
  if (read != 0) {
    if (read == 1) ShowUserGone(owner, name);
    document.ClearSignedOnUser();
    return;
  }
  // An empty text means that no change was asked for; CNewPasswordDialog never accepts an empty
  // password.
  const bool changesPassword = !newPassword.isEmpty();
  if (changesPassword) {
    // Plain text for the store, which hashes it as it writes; the mark goes in the same update.
    ToRecordText(newPassword, user.password);
    user.canAccess[VOR_MUST_CHANGE_SLOT] = 0;
  }
  user.lastSignOn = TodayDayNumber();
  ++user.changeCount;
  const int16_t updated = UPDATESEC(&user, 1);
  if (changesPassword) {
    // The document keeps the stored form, never the typed one.
    SecurityRecord stored{};
    std::memcpy(stored.name, user.name, sizeof stored.name);
    // Read back by name, without a lock, to fetch the hashed password. If the update or this read
    // fails, the field is zeroed, so the typed text does not stay in the record.
    if (updated == 0 && READSEC(&stored, 0) == 0) {
      std::memcpy(user.password, stored.password, sizeof user.password);
    } else {
      std::memset(user.password, 0, sizeof user.password);
    }
  }
  if (updated != 0) {
    FileErrorMessage(owner, vor::text::kFileUpdateError, vor::text::kSecurityFileError, &name);
    // The update would have released the lock, but it failed, so the lock is given back here.
    UNLOCKSEC(&user);
    document.ClearSignedOnUser();
    return;
  }
  document.SetSignedOnUser(user);
}
