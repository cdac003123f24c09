// The User Security Information window: the fields of a user, the checks of OK and how a password
// crosses into the record.
#include "masters/user_security.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "masters/form_layout.h"
#include "masters/security_file.h"
#include "masters/security_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"
#include "voriobt.h"

namespace {

using namespace vor::form;
using namespace vor::security;

// Shows a user's password state and rights and takes them back into the record. The constructor
// builds the widgets before Open starts the record window's work. The stored password is not put
// on screen: a fixed run of bullets stands for it, and whether the bullets are still there decides
// if the stored bytes are kept. ValidateFields has to pass before the fields are copied, as it
// clears bullets that stand for nothing and makes sure an initial window is chosen. The boxes, the
// radios and the record's arrays share one index, the function number.
RecordWindowSettings UserWindowSettings() {
  return {.templateNumber = vor::window::kUserSecurity,
          .titleText = vor::text::kUserSecurityTitle,
          .kind = kSecurityRecordKind,
          .updateRight = vor::right::kUserSecurity,
          .messages = kUserMessages,
          .typedKeyIsEdit = false,  // only the passwords and the rights are edits
          .opensOnFirstRecord = true,
          .menuNoun = QStringLiteral("User")};
}

// The rows of the rights grid, by function index: the fallbacks of texts 20801 to 20807.
constexpr const char* kFunctionLabels[kFunctionCount] = {"&Category Information",
                                                         "C&ompany Information",
                                                         "&Bank Account Information",
                                                         "Check Re&gister",
                                                         "&User Security Information",
                                                         "Enter B&ills",
                                                         "Pay Bil&ls"};

// The table is indexed without a check, so function must be 0 to 6. Function 2 asks for text 20803
// and falls back to "&Bank Account Information".
QString FunctionLabel(int function) {
  return LoadText(kTextFirstFunctionLabel + function, kFunctionLabels[function]);
}

// Bullets: outside Latin-1, so never a character of a record text.
constexpr char16_t kPlaceholderCharacter = u'\u2022';
// A fixed length keeps the real password's length off the screen. It must not exceed
// kPasswordLength (10): the line edit would cut the bullets short, and no comparison with the
// placeholder would match again.
constexpr int kPlaceholderLength = 8;

}  // namespace

CVor40Form::CVor40Form(CVorDoc& document, QWidget* parent)
    : RecordWindow(document, UserWindowSettings(), parent) {
  // The settings ask for the first record at opening, so the widgets that ShowFields fills must
  // exist before Open runs.
  BuildLayout();
  Open();
}

CVor40Form::~CVor40Form() = default;

QString CVor40Form::PasswordPlaceholder() {
  return QString(kPlaceholderLength, QChar(kPlaceholderCharacter));
}

// ---- Layout -------------------------------------------------------------------------------------

void CVor40Form::BuildLayout() {
  const int charWidth = fontMetrics().averageCharWidth();
  const QString nameLabel = LoadText(kTextNameLabel, "&Name");
  Named(selector(), kNameId, Plain(nameLabel));
  selector()->setMinimumWidth(charWidth * (kNameLength + 4));

  const QString passwordLabel = LoadText(kTextPasswordLabel, "&Password");
  const QString verifyLabel = LoadText(kTextVerifyPasswordLabel, "Ve&rify Password");
  password_ = Named(new QLineEdit(this), kPasswordId, Plain(passwordLabel));
  verify_ = Named(new QLineEdit(this), kVerifyPasswordId, Plain(verifyLabel));
  for (QLineEdit* edit : {password_, verify_}) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kPasswordLength);
    edit->setMaximumWidth(charWidth * (kPasswordLength + 10));
    // textEdited reports the user's edits but not setText, so neither filling in the placeholder
    // nor the setText inside DropPlaceholderRest leads back here.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { DropPlaceholderRest(edit); });
    WatchField(edit);
  }
  const QString notRequiredLabel =
      LoadText(kTextPasswordNotRequiredLabel, "Password No&t Required");
  passwordNotRequired_ =
      Named(new QCheckBox(notRequiredLabel, this), kPasswordNotRequiredId, Plain(notRequiredLabel));
  // toggled also fires when code changes the box, but not when the state stays the same;
  // ShowFields and ClearFieldValues therefore bring the password fields up to date themselves.
  connect(passwordNotRequired_, &QCheckBox::toggled, this,
          [this] { UpdatePasswordFieldsEnabled(); });
  WatchField(passwordNotRequired_);

  const QString accessHeading = LoadText(kTextCanAccessHeading, "Can Access");
  const QString updateHeading = LoadText(kTextCanUpdateHeading, "Can Update");
  const QString initialHeading = LoadText(kTextInitialWindowHeading, "Initial Window");
  initialGroup_ = new QButtonGroup(this);
  for (int function = 0; function < kFunctionCount; ++function) {
    const QString row = QLatin1Char(' ') + Plain(FunctionLabel(function));
    access_[function] = Named(new QCheckBox(this), kFirstAccessId + function, accessHeading + row);
    WatchField(access_[function]);
    // Update boxes are made for functions 0 to 4 only, so loops over all seven rows test the index
    // before they touch update_.
    if (function < kUpdateBoxCount) {
      update_[function] =
          Named(new QCheckBox(this), kFirstUpdateId + function, updateHeading + row);
      WatchField(update_[function]);
    }
    initial_[function] =
        Named(new QRadioButton(this), kFirstInitialId + function, initialHeading + row);
    // The group makes the radios exclude one another, and lets ShowFields and ClearFieldValues
    // lift that rule for a moment.
    initialGroup_->addButton(initial_[function], function);
    WatchField(initial_[function]);
  }

  ok_ = MakeOkButton();
  cancel_ = MakeCancelButton();
  cancel_->setAutoDefault(false);
  const QString reportsLabel = LoadText(kTextReportsLabel, "Reports...");
  reports_ = Named(new QPushButton(reportsLabel, this), kReportsId, Plain(reportsLabel));
  reports_->setAutoDefault(false);
  connect(reports_, &QPushButton::clicked, this, [this] { OpenReportDefinitions(); });
  AddUpdateButton(reports_);

  auto* required = new QGroupBox(LoadText(kTextRequiredGroup, "Required Fields"), this);
  auto* requiredLayout = new QFormLayout(required);
  requiredLayout->addRow(BuddyLabel(nameLabel, selector()), selector());
  requiredLayout->addRow(BuddyLabel(passwordLabel, password_), password_);
  requiredLayout->addRow(BuddyLabel(verifyLabel, verify_), verify_);
  requiredLayout->addRow(QString(), passwordNotRequired_);

  auto* functions = new QGroupBox(LoadText(kTextFunctionsGroup, "Functions Allowed "), this);
  auto* grid = new QGridLayout(functions);
  grid->setHorizontalSpacing(charWidth * 3);
  const QString headings[] = {accessHeading, updateHeading, initialHeading};
  // Row 0 holds the headings and column 0 the function names, so everything else is shifted by
  // one: function 6, Pay Bills, stands in row 7.
  for (int column = 0; column < 3; ++column) {
    auto* heading = new QLabel(headings[column], functions);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, column + 1);
  }
  for (int function = 0; function < kFunctionCount; ++function) {
    const int row = function + 1;
    grid->addWidget(BuddyLabel(FunctionLabel(function), access_[function]), row, 0);
    grid->addWidget(access_[function], row, 1, Qt::AlignHCenter);
    if (function < kUpdateBoxCount) grid->addWidget(update_[function], row, 2, Qt::AlignHCenter);
    grid->addWidget(initial_[function], row, 3, Qt::AlignHCenter);
  }
  grid->setColumnStretch(0, 1);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addSpacing(fontMetrics().height());
  buttons->addWidget(reports_);
  buttons->addStretch();

  auto* layout = new QGridLayout(this);
  layout->addWidget(required, 0, 0);
  layout->addWidget(functions, 1, 0);
  layout->addLayout(buttons, 0, 1, 2, 1);
  layout->setColumnStretch(0, 1);

  setTabOrder(selector(), password_);
  setTabOrder(password_, verify_);
  setTabOrder(verify_, passwordNotRequired_);
  // previous carries the end of the tab chain from row to row, so a row without an update box
  // leads straight from its access box to its radio.
  QWidget* previous = passwordNotRequired_;
  for (int function = 0; function < kFunctionCount; ++function) {
    setTabOrder(previous, access_[function]);
    previous = access_[function];
    if (function < kUpdateBoxCount) {
      setTabOrder(previous, update_[function]);
      previous = update_[function];
    }
    setTabOrder(previous, initial_[function]);
    previous = initial_[function];
  }
  setTabOrder(previous, ok_);
  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, reports_);
}

// Runs after each edit by the user. Deleting one bullet leaves seven, which no longer equal the
// placeholder, so all go and the field is empty; typing x among the eight leaves just x.
void CVor40Form::DropPlaceholderRest(QLineEdit* edit) {
  QString text = edit->text();
  if (text == PasswordPlaceholder()) return;
  const QChar mark(kPlaceholderCharacter);
  // Ordinary typing ends here, before setText, which would move the cursor to the end of the
  // field.
  if (!text.contains(mark)) return;
  // Typing into the placeholder, or deleting from it, starts a new password.
  text.remove(mark);
  edit->setText(text);
}

// Disabling leaves the texts alone, so ticking the box and unticking it again before OK still
// keeps the stored password.
void CVor40Form::UpdatePasswordFieldsEnabled() {
  const bool needed = !passwordNotRequired_->isChecked();
  password_->setEnabled(needed);
  verify_->setEnabled(needed);
}

// ---- Showing ------------------------------------------------------------------------------------

void CVor40Form::ShowFields(const RecordBuffer& record) {
  const SecurityRecord& user = record.as<SecurityRecord>();
  // A zero first byte marks a user without a password; CopyFieldsInto produces it by zeroing the
  // field.
  const bool hasPassword = user.password[0] != 0;
  const QString shownPassword = hasPassword ? PasswordPlaceholder() : QString();
  password_->setText(shownPassword);
  verify_->setText(shownPassword);
  passwordNotRequired_->setChecked(!hasPassword);
  for (int function = 0; function < kFunctionCount; ++function) {
    access_[function]->setChecked(user.canAccess[function] != 0);
    if (function < kUpdateBoxCount) update_[function]->setChecked(user.canUpdate[function] != 0);
  }
  // An exclusive group does not let its checked radio be switched off. If initialWindow were
  // outside 0 to 6, say 9, the radio of the user shown before would stay checked; with the rule
  // lifted all seven go off.
  initialGroup_->setExclusive(false);
  for (int function = 0; function < kFunctionCount; ++function) {
    initial_[function]->setChecked(function == user.initialWindow);
  }
  initialGroup_->setExclusive(true);
  UpdatePasswordFieldsEnabled();
}

void CVor40Form::ClearFieldValues() {
  password_->clear();
  verify_->clear();
  passwordNotRequired_->setChecked(false);
  for (QCheckBox* box : access_) box->setChecked(false);
  for (QCheckBox* box : update_) box->setChecked(false);
  // Lifted here too, or the radio checked last would survive the clearing.
  initialGroup_->setExclusive(false);
  for (QRadioButton* radio : initial_) radio->setChecked(false);
  initialGroup_->setExclusive(true);
  UpdatePasswordFieldsEnabled();
}

// ---- The checks of OK and the record ------------------------------------------------------------

int CVor40Form::CheckedInitialWindow() const {
  // The -1 for no choice is refused by ValidateFields before it can serve as an index or reach the
  // record.
  for (int function = 0; function < kFunctionCount; ++function) {
    if (initial_[function]->isChecked()) return function;
  }
  return -1;
}

// Looks at password_ alone. That is enough once ValidateFields has passed, since it refuses
// bullets in one field and other text in the other.
bool CVor40Form::KeepsStoredPassword() const {
  return !passwordNotRequired_->isChecked() && password_->text() == PasswordPlaceholder();
}

// Stops at the first failed check, shows its message and puts the focus on the field concerned.
// The order is name, passwords, access, update rights, initial window.
bool CVor40Form::ValidateFields() {
  auto fail = [this](int textNumber, QWidget* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    return false;
  };

  const QString name = SelectorText();
  if (name.isEmpty()) return fail(kTextNameRequired, selector());
  RecordBuffer typed = file().NewBuffer();
  file().SetKey(typed, name);
  // Comparing keys in record buffers lets the file's own rule decide what counts as the same name.
  // KeyExists is asked for a new name only, as the shown user's own name would otherwise be
  // reported as in use.
  const bool isNewName = !isRecordShown() || !file().SameKey(typed, shownRecord());
  if (isNewName && KeyExists(name)) return fail(kTextNameInUse, selector());

  if (passwordNotRequired_->isChecked()) {
    password_->clear();
    verify_->clear();
  } else {
    const QString placeholder = PasswordPlaceholder();
    bool passwordKept = password_->text() == placeholder;
    bool verifyKept = verify_->text() == placeholder;
    // The placeholder stands for the password stored for the user shown; under another name, or
    // for a user without one, it stands for nothing.
    const bool canKeep = !isNewName && shownRecord().as<SecurityRecord>().password[0] != 0;
    // When a new name is typed over a shown user, both fields still hold that user's bullets.
    // Clearing them makes the next check ask for a password; left in place, they would pass as a
    // password to keep.
    if (!canKeep && (passwordKept || verifyKept)) {
      if (passwordKept) password_->clear();
      if (verifyKept) verify_->clear();
      passwordKept = verifyKept = false;
    }
    if (password_->text().isEmpty()) return fail(kTextPasswordRequired, password_);
    if (verify_->text().isEmpty()) return fail(kTextVerifyRequired, verify_);
    // Bullets in both fields pass without a comparison, and bullets in just one count as a
    // mismatch. Typed texts are compared in capitals, the form CopyFieldsInto stores, so "Secret"
    // and "SECRET" agree.
    if (passwordKept != verifyKept ||
        (!passwordKept && CapitalsAtoZ(password_->text()) != CapitalsAtoZ(verify_->text()))) {
      return fail(kTextPasswordsDiffer, password_);
    }
  }

  bool anyAccess = false;
  for (QCheckBox* box : access_) anyAccess = anyAccess || box->isChecked();
  if (!anyAccess) return fail(kTextAccessRequired, access_[vor::right::kUserSecurity]);
  // Stops at function 4: the two bill functions have no update box, and their update right is
  // derived from access when the record is filled.
  for (int function = 0; function < kUpdateBoxCount; ++function) {
    if (update_[function]->isChecked() && !access_[function]->isChecked()) {
      return fail(kTextUpdateNeedsAccess, update_[function]);
    }
  }
  const int initial = CheckedInitialWindow();
  // Must come before the next check, which uses the result as an index into access_.
  if (initial < 0) return fail(kTextInitialRequired, initial_[0]);
  if (!access_[initial]->isChecked()) return fail(kTextInitialNeedsAccess, initial_[initial]);
  return true;
}

// CopyFieldsInto leaves the password field alone while the bullets stand, so the stored bytes have
// to be carried into the new record here.
void CVor40Form::InitNewRecord(RecordBuffer& record) {
  // Only reached under the name shown: the field is hashed for this same name.
  if (KeepsStoredPassword()) {
    std::memcpy(record.as<SecurityRecord>().password, shownRecord().as<SecurityRecord>().password,
                sizeof(SecurityRecord::password));
  }
}

void CVor40Form::CopyFieldsInto(RecordBuffer& record) {
  SecurityRecord& user = record.as<SecurityRecord>();
  // The password has three cases: a ticked box zeroes the field, a typed text replaces it, and
  // untouched bullets leave the bytes the record already holds.
  if (passwordNotRequired_->isChecked()) {
    // The whole field is zeroed, not just its first byte, so nothing of the earlier hashed form
    // stays behind.
    std::memset(user.password, 0, sizeof user.password);
  } else if (!KeepsStoredPassword()) {
    // Plain text for the store, which hashes it as it writes.
    ToRecordText(CapitalsAtoZ(password_->text()), user.password);
  }
  for (int function = 0; function < kFunctionCount; ++function) {
    user.canAccess[function] = access_[function]->isChecked() ? 1 : 0;
  }
  for (int function = 0; function < kUpdateBoxCount; ++function) {
    user.canUpdate[function] = update_[function]->isChecked() ? 1 : 0;
  }
  // Entering and paying bills have no update right of their own.
  user.canUpdate[vor::right::kEnterBills] = user.canAccess[vor::right::kEnterBills];
  // Ticking access to Pay Bills thus stores 1 in both arrays; the loop above ends at function 4
  // and does not reach these two entries.
  user.canUpdate[vor::right::kPayBills] = user.canAccess[vor::right::kPayBills];
  // Entries 7 to 9 have no row in the window; zeroing them keeps leftover values out of the saved
  // rights.
  for (int unused = kFunctionCount; unused < 10; ++unused) {
    user.canAccess[unused] = 0;
    user.canUpdate[unused] = 0;
  }
  // After ValidateFields this is 0 to 6, so the narrowing loses nothing and -1 is not stored.
  user.initialWindow = static_cast<int16_t>(CheckedInitialWindow());
}

// ---- Leading on ---------------------------------------------------------------------------------

void CVor40Form::OpenReportDefinitions() {
  document().OpenOrActivateWindow(vor::window::kReportDefinition);
  selector()->setFocus();
}
