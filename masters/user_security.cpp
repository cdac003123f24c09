// The User Security Information window: users, passwords and rights, loaded, checked, saved and
// deleted under the changeCount check of the record windows.
#include "masters/user_security.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "masters/security_file.h"
#include "masters/security_ids.h"
#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"
#include "shell/record_text.h"

namespace {

using namespace vor::security;

// The rows of the rights grid, by function index.
constexpr const char* kFunctionLabels[kFunctionCount] = {"Category Information",
                                                         "Company Information",
                                                         "Bank Account Information",
                                                         "Check Register",
                                                         "User Security Information",
                                                         "Enter Bills",
                                                         "Pay Bills"};

// Bullets: outside Latin-1, so never a character of a record text.
constexpr char16_t kPlaceholderCharacter = u'\u2022';
constexpr int kPlaceholderLength = 8;

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

template <typename Widget>
Widget* Named(Widget* widget, int id, const QString& accessibleName) {
  widget->setObjectName(ControlName(id));
  widget->setAccessibleName(accessibleName);
  return widget;
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

// Letters a to z in capitals; every other character stays as typed.
QString CapitalsAtoZ(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  }
  return result;
}

// The name list's order, the same as the other record windows' selectors.
const QCollator& NameCollator() {
  static const QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
  }();
  return collator;
}

bool NameBefore(const QString& a, const QString& b) {
  const int order = NameCollator().compare(a, b);
  return order != 0 ? order < 0 : a < b;
}

bool SameName(const SecurityRecord& a, const SecurityRecord& b) {
  return std::strncmp(a.name, b.name, sizeof a.name) == 0;
}

}  // namespace

CVor40Form::CVor40Form(CVorDoc& document, QWidget* parent)
    : CVorView(document, vor::window::kUserSecurity, parent), file_(SecurityFile()) {
  setObjectName(QStringLiteral("d%1").arg(vor::window::kUserSecurity));
  setWindowTitle(TitleText(vor::text::kUserSecurityTitle));
  BuildLayout();
  // Opening: the update right, the name list, the first user.
  const bool allowed = canUpdate();
  ok_->setEnabled(allowed);
  reports_->setEnabled(allowed);
  FillSelector();
  if (name_->count() > 0) {
    loading_ = true;
    name_->setCurrentIndex(0);
    loading_ = false;
    LoadSelected();
  } else {
    Clear(false);
  }
}

CVor40Form::~CVor40Form() {
  // The shown record holds the hashed password only, but leave nothing of it behind either.
  std::memset(&shown_, 0, sizeof shown_);
}

QString CVor40Form::PasswordPlaceholder() {
  return QString(kPlaceholderLength, QChar(kPlaceholderCharacter));
}

bool CVor40Form::canUpdate() const { return document().CanUpdate(vor::right::kUserSecurity); }

QString CVor40Form::NameText() const { return name_->currentText().trimmed(); }

// ---- Layout -------------------------------------------------------------------------------------

void CVor40Form::BuildLayout() {
  const int charWidth = fontMetrics().averageCharWidth();
  const QString nameLabel = LoadText(kTextNameLabel, "Name");
  name_ = Named(new QComboBox(this), kNameId, nameLabel);
  name_->setEditable(true);
  name_->setInsertPolicy(QComboBox::NoInsert);
  name_->setMaxVisibleItems(20);
  name_->lineEdit()->setMaxLength(kNameLength);
  // A typed name is a key as it stands: no completion into a stored name, and leaving the field
  // does not pick the entry that matches it (a name of another user must meet 9401).
  name_->setCompleter(nullptr);
  disconnect(name_->lineEdit(), &QLineEdit::editingFinished, name_, nullptr);
  name_->setMinimumWidth(charWidth * (kNameLength + 4));
  connect(name_, &QComboBox::activated, this, [this](int) { LoadSelected(); });

  const QString passwordLabel = LoadText(kTextPasswordLabel, "Password");
  const QString verifyLabel = LoadText(kTextVerifyPasswordLabel, "Verify Password");
  password_ = Named(new QLineEdit(this), kPasswordId, passwordLabel);
  verify_ = Named(new QLineEdit(this), kVerifyPasswordId, verifyLabel);
  for (QLineEdit* edit : {password_, verify_}) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kPasswordLength);
    edit->setMaximumWidth(charWidth * (kPasswordLength + 10));
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { DropPlaceholderRest(edit); });
    WatchWhenAllowed(edit);
  }
  const QString notRequiredLabel = LoadText(kTextPasswordNotRequiredLabel, "Password Not Required");
  passwordNotRequired_ =
      Named(new QCheckBox(notRequiredLabel, this), kPasswordNotRequiredId, notRequiredLabel);
  connect(passwordNotRequired_, &QCheckBox::toggled, this,
          [this] { UpdatePasswordFieldsEnabled(); });
  WatchWhenAllowed(passwordNotRequired_);

  initialGroup_ = new QButtonGroup(this);
  for (int function = 0; function < kFunctionCount; ++function) {
    const QString row = QString::fromLatin1(kFunctionLabels[function]);
    access_[function] =
        Named(new QCheckBox(this), kFirstAccessId + function, QStringLiteral("Can Access ") + row);
    WatchWhenAllowed(access_[function]);
    if (function < kUpdateBoxCount) {
      update_[function] = Named(new QCheckBox(this), kFirstUpdateId + function,
                                QStringLiteral("Can Update ") + row);
      WatchWhenAllowed(update_[function]);
    }
    initial_[function] = Named(new QRadioButton(this), kFirstInitialId + function,
                               QStringLiteral("Initial Window ") + row);
    initialGroup_->addButton(initial_[function], function);
    WatchWhenAllowed(initial_[function]);
  }

  ok_ = Named(new QPushButton(QStringLiteral("OK"), this), 1, QStringLiteral("OK"));
  ok_->setDefault(true);
  cancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), 2, QStringLiteral("Cancel"));
  const QString reportsLabel = LoadText(kTextReportsLabel, "Reports...");
  reports_ = Named(new QPushButton(reportsLabel, this), kReportsId, reportsLabel);
  reports_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { Save(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { CloseWindow(); });
  connect(reports_, &QPushButton::clicked, this, [this] { OpenReportDefinitions(); });

  auto* required = new QGroupBox(QStringLiteral("Required Fields"), this);
  auto* requiredLayout = new QFormLayout(required);
  requiredLayout->addRow(BuddyLabel(nameLabel, name_), name_);
  requiredLayout->addRow(BuddyLabel(passwordLabel, password_), password_);
  requiredLayout->addRow(BuddyLabel(verifyLabel, verify_), verify_);
  requiredLayout->addRow(QString(), passwordNotRequired_);

  auto* functions = new QGroupBox(QStringLiteral("Functions Allowed "), this);
  auto* grid = new QGridLayout(functions);
  grid->setHorizontalSpacing(charWidth * 3);
  const char* headings[] = {"Can Access", "Can Update", "Initial Window"};
  for (int column = 0; column < 3; ++column) {
    auto* heading = new QLabel(QString::fromLatin1(headings[column]), functions);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, column + 1);
  }
  for (int function = 0; function < kFunctionCount; ++function) {
    const int row = function + 1;
    grid->addWidget(BuddyLabel(QString::fromLatin1(kFunctionLabels[function]), access_[function]),
                    row, 0);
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

  setTabOrder(name_, password_);
  setTabOrder(password_, verify_);
  setTabOrder(verify_, passwordNotRequired_);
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

void CVor40Form::MarkChanged() {
  if (canUpdate()) fieldsChanged_ = true;
}

void CVor40Form::WatchWhenAllowed(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
}

void CVor40Form::WatchWhenAllowed(QCheckBox* box) {
  connect(box, &QCheckBox::clicked, this, [this] { MarkChanged(); });
}

void CVor40Form::WatchWhenAllowed(QRadioButton* radio) {
  connect(radio, &QRadioButton::clicked, this, [this] { MarkChanged(); });
}

void CVor40Form::DropPlaceholderRest(QLineEdit* edit) {
  QString text = edit->text();
  if (text == PasswordPlaceholder()) return;
  const QChar mark(kPlaceholderCharacter);
  if (!text.contains(mark)) return;
  // Typing into the placeholder, or deleting from it, starts a new password.
  text.remove(mark);
  edit->setText(text);
}

void CVor40Form::UpdatePasswordFieldsEnabled() {
  const bool needed = !passwordNotRequired_->isChecked();
  password_->setEnabled(needed);
  verify_->setEnabled(needed);
}

// ---- The name list ------------------------------------------------------------------------------

void CVor40Form::FillSelector() {
  loading_ = true;
  name_->clear();
  RecordBuffer record = file_.NewBuffer();
  QStringList names;
  for (int16_t result = file_.Start(record, true); result == 0; result = file_.Next(record, true)) {
    names << file_.KeyText(record, KeyStyle::kName);
  }
  std::sort(names.begin(), names.end(), NameBefore);
  name_->addItems(names);
  name_->setCurrentIndex(-1);
  loading_ = false;
}

void CVor40Form::InsertSorted(const QString& name) {
  if (name_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  int at = 0;
  while (at < name_->count() && !NameBefore(name, name_->itemText(at))) ++at;
  loading_ = true;
  name_->insertItem(at, name);
  loading_ = false;
}

void CVor40Form::RemoveName(const QString& name) {
  const int index = name_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return;
  loading_ = true;
  name_->removeItem(index);
  loading_ = false;
}

void CVor40Form::SelectName(const QString& name) {
  loading_ = true;
  name_->setCurrentIndex(name_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
  loading_ = false;
}

// ---- Loading and showing ------------------------------------------------------------------------

void CVor40Form::LoadSelected() {
  if (loading_) return;
  const int index = name_->currentIndex();
  if (index < 0) return;
  loadedChangeCount_ = 0;
  const QString name = name_->itemText(index);
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, name);
  if (file_.Read(record, false) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, file_.fileTextNumber(), &name);
    return;
  }
  ShowLoaded(record.as<SecurityRecord>());
}

void CVor40Form::ShowLoaded(const SecurityRecord& user) {
  shown_ = user;
  const QString name = FromRecordText(user.name);
  shownName_ = name;
  if (name_->currentText() != name) SelectName(name);
  ShowFields(user);
  loadedChangeCount_ = user.changeCount;
  fieldsChanged_ = false;
  emit commandStateChanged();
}

void CVor40Form::ShowFields(const SecurityRecord& user) {
  const bool hasPassword = user.password[0] != 0;
  const QString shownPassword = hasPassword ? PasswordPlaceholder() : QString();
  password_->setText(shownPassword);
  verify_->setText(shownPassword);
  passwordNotRequired_->setChecked(!hasPassword);
  for (int function = 0; function < kFunctionCount; ++function) {
    access_[function]->setChecked(user.canAccess[function] != 0);
    if (function < kUpdateBoxCount) update_[function]->setChecked(user.canUpdate[function] != 0);
  }
  initialGroup_->setExclusive(false);
  for (int function = 0; function < kFunctionCount; ++function) {
    initial_[function]->setChecked(function == user.initialWindow);
  }
  initialGroup_->setExclusive(true);
  UpdatePasswordFieldsEnabled();
}

void CVor40Form::ReloadShown() {
  if (!shownName_) return;
  RecordBuffer record = file_.NewBuffer();
  std::memcpy(record.as<SecurityRecord>().name, shown_.name, sizeof shown_.name);
  const int16_t result = file_.Read(record, false);
  if (result == 0) {
    ShowLoaded(record.as<SecurityRecord>());
  } else if (result == 1) {
    Clear(false);
  }
}

void CVor40Form::ClearFields() { Clear(true); }

void CVor40Form::Clear(bool focusName) {
  password_->clear();
  verify_->clear();
  passwordNotRequired_->setChecked(false);
  for (QCheckBox* box : access_) box->setChecked(false);
  for (QCheckBox* box : update_) box->setChecked(false);
  initialGroup_->setExclusive(false);
  for (QRadioButton* radio : initial_) radio->setChecked(false);
  initialGroup_->setExclusive(true);
  loading_ = true;
  name_->setCurrentIndex(-1);
  name_->setEditText(QString());
  loading_ = false;
  shown_ = SecurityRecord{};
  shownName_.reset();
  loadedChangeCount_ = 0;
  fieldsChanged_ = false;
  UpdatePasswordFieldsEnabled();
  if (focusName) name_->setFocus();
  emit commandStateChanged();
}

// ---- Saving -------------------------------------------------------------------------------------

int CVor40Form::CheckedInitialWindow() const {
  for (int function = 0; function < kFunctionCount; ++function) {
    if (initial_[function]->isChecked()) return function;
  }
  return -1;
}

bool CVor40Form::ValidateFields(bool* isNewName) {
  auto fail = [this](int textNumber, QWidget* field) {
    InputErrorMessage(this, textNumber);
    field->setFocus();
    return false;
  };

  const QString name = NameText();
  if (name.isEmpty()) return fail(kTextNameRequired, name_);
  SecurityRecord typed{};
  ToRecordText(name, typed.name);
  *isNewName = !shownName_ || !SameName(typed, shown_);
  if (*isNewName) {
    RecordBuffer probe = file_.NewBuffer();
    file_.SetKey(probe, name);
    if (file_.Read(probe, false) == 0) return fail(kTextNameInUse, name_);
  }

  keepStoredPassword_ = false;
  newPassword_.clear();
  if (passwordNotRequired_->isChecked()) {
    password_->clear();
    verify_->clear();
  } else {
    const QString placeholder = PasswordPlaceholder();
    bool passwordKept = password_->text() == placeholder;
    bool verifyKept = verify_->text() == placeholder;
    // The placeholder stands for the password stored for the user shown; under another name, or
    // for a user without one, it stands for nothing.
    const bool canKeep = !*isNewName && shown_.password[0] != 0;
    if (!canKeep && (passwordKept || verifyKept)) {
      if (passwordKept) password_->clear();
      if (verifyKept) verify_->clear();
      passwordKept = verifyKept = false;
    }
    if (password_->text().isEmpty()) return fail(kTextPasswordRequired, password_);
    if (verify_->text().isEmpty()) return fail(kTextVerifyRequired, verify_);
    if (passwordKept != verifyKept ||
        (!passwordKept && CapitalsAtoZ(password_->text()) != CapitalsAtoZ(verify_->text()))) {
      return fail(kTextPasswordsDiffer, password_);
    }
    keepStoredPassword_ = passwordKept;
    if (!passwordKept) newPassword_ = CapitalsAtoZ(password_->text());
  }

  bool anyAccess = false;
  for (QCheckBox* box : access_) anyAccess = anyAccess || box->isChecked();
  if (!anyAccess) return fail(kTextAccessRequired, access_[vor::right::kUserSecurity]);
  for (int function = 0; function < kUpdateBoxCount; ++function) {
    if (update_[function]->isChecked() && !access_[function]->isChecked()) {
      return fail(kTextUpdateNeedsAccess, update_[function]);
    }
  }
  const int initial = CheckedInitialWindow();
  if (initial < 0) return fail(kTextInitialRequired, initial_[0]);
  if (!access_[initial]->isChecked()) return fail(kTextInitialNeedsAccess, initial_[initial]);
  return true;
}

void CVor40Form::CopyFieldsInto(SecurityRecord& user, bool isNew) const {
  if (keepStoredPassword_) {
    // A stored user keeps its field as read; a user written anew (the one shown vanished
    // meanwhile) takes the field shown, hashed for this same name.
    if (isNew) std::memcpy(user.password, shown_.password, sizeof user.password);
  } else {
    // Plain text for the store, which hashes it as it writes.
    ToRecordText(newPassword_, user.password);
  }
  for (int function = 0; function < kFunctionCount; ++function) {
    user.canAccess[function] = access_[function]->isChecked() ? 1 : 0;
  }
  for (int function = 0; function < kUpdateBoxCount; ++function) {
    user.canUpdate[function] = update_[function]->isChecked() ? 1 : 0;
  }
  // Entering and paying bills have no update right of their own.
  user.canUpdate[vor::right::kEnterBills] = user.canAccess[vor::right::kEnterBills];
  user.canUpdate[vor::right::kPayBills] = user.canAccess[vor::right::kPayBills];
  for (int unused = kFunctionCount; unused < 10; ++unused) {
    user.canAccess[unused] = 0;
    user.canUpdate[unused] = 0;
  }
  user.initialWindow = static_cast<int16_t>(CheckedInitialWindow());
  if (isNew) user.lastSignOn = 0;
}

bool CVor40Form::Save() {
  if (!canUpdate()) return false;
  bool isNewName = false;
  if (!ValidateFields(&isNewName)) return false;
  const QString name = NameText();
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, name);
  const QString key = file_.KeyText(record, KeyStyle::kName);
  const int fileText = file_.fileTextNumber();
  auto wipePassword = [&record] {
    std::memset(record.as<SecurityRecord>().password, 0, sizeof(SecurityRecord::password));
  };
  auto failed = [&](int operation, bool unlock) {
    FileErrorMessage(this, operation, fileText, &key);
    if (unlock) file_.Unlock(record);
    wipePassword();
    newPassword_.fill(QChar(0));
    newPassword_.clear();
    GeneralErrorMessage(this, kTextSaveFailed, vor::MessageButtons::Ok);
    return false;
  };

  const int16_t found = file_.Read(record, true);
  if (found != 0 && found != 1) return failed(vor::text::kFileReadError, false);
  const bool created = found == 1;
  SecurityRecord& user = record.as<SecurityRecord>();
  if (created) {
    record.Zero();
    file_.SetKey(record, name);
    CopyFieldsInto(user, true);
    file_.SetChangeCount(record, 1);
    if (file_.Write(record) != 0) return failed(vor::text::kFileUpdateError, false);
  } else {
    // Changed since it was loaded (a sign-on counts), or a name that another stored user took
    // since the checks: either way not the record the user edited.
    if (!shownName_ || !SameName(user, shown_) || user.changeCount != loadedChangeCount_) {
      return failed(vor::text::kFileUpdateConcurrencyError, true);
    }
    CopyFieldsInto(user, false);
    file_.SetChangeCount(record, static_cast<int16_t>(user.changeCount + 1));
    if (file_.Update(record, true) != 0) return failed(vor::text::kFileUpdateError, true);
  }
  const Hint hint = file_.MakeHint(senderNumber(), record);
  const int16_t savedChangeCount = user.changeCount;

  // The window keeps the password field as the store holds it (hashed), never the typed text.
  SecurityRecord stored = user;
  if (!keepStoredPassword_) {
    wipePassword();
    std::memset(stored.password, 0, sizeof stored.password);
    RecordBuffer reread = file_.NewBuffer();
    file_.SetKey(reread, name);
    if (file_.Read(reread, false) == 0 &&
        reread.as<SecurityRecord>().changeCount == savedChangeCount) {
      std::memcpy(stored.password, reread.as<SecurityRecord>().password, sizeof stored.password);
    } else if (!newPassword_.isEmpty()) {
      stored.password[0] = VOR_PASSWORD_MARKER;  // has a password; its form is the store's
    }
  }
  newPassword_.fill(QChar(0));
  newPassword_.clear();

  if (created) InsertSorted(key);
  shown_ = stored;
  shownName_ = key;
  SelectName(key);
  loadedChangeCount_ = savedChangeCount;
  document().Broadcast(this, created ? vor::hint::kAdded : vor::hint::kChanged, hint);
  ShowFields(shown_);
  name_->setFocus();
  fieldsChanged_ = false;
  emit commandStateChanged();
  return true;
}

// ---- Deleting -----------------------------------------------------------------------------------

void CVor40Form::DeleteSelected() {
  if (!canUpdate()) return;
  const int index = name_->currentIndex();
  if (index < 0 || !shownName_) {
    InputErrorMessage(this, kTextNothingSelected);
    name_->setFocus();
    return;
  }
  const QString name = name_->itemText(index);
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, name);
  const int fileText = file_.fileTextNumber();
  if (file_.Read(record, true) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, fileText, &name);
    return;
  }
  if (file_.ChangeCount(record) != loadedChangeCount_) {
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, fileText, &name);
    file_.Unlock(record);
    return;
  }
  if (ConfirmMessage(this, kTextDeleteConfirm, vor::MessageButtons::OkCancel, &name) !=
      vor::kAnswerOk) {
    file_.Unlock(record);
    return;
  }
  if (file_.Delete(record) != 0) {
    FileErrorMessage(this, vor::text::kFileDeleteError, fileText, &name);
    file_.Unlock(record);
    return;
  }
  document().Broadcast(this, vor::hint::kDeleted, file_.MakeHint(senderNumber(), record));
  RemoveName(name);
  Clear(true);
}

// ---- Navigation ---------------------------------------------------------------------------------

void CVor40Form::Navigate(int commandId) {
  const int count = name_->count();
  if (count == 0) {
    InputErrorMessage(this, kTextEmptyList);
    name_->setFocus();
    return;
  }
  const int current = name_->currentIndex();
  int target = -1;
  switch (commandId) {
    case vor::command::kFirstRecord:
      target = 0;
      break;
    case vor::command::kLastRecord:
      target = count - 1;
      break;
    case vor::command::kPreviousRecord:
      if (current < 1) {
        InputErrorMessage(this, kTextNoPrevious);
        return;
      }
      target = current - 1;
      break;
    case vor::command::kNextRecord:
      if (current + 1 >= count) {  // nothing selected: the first entry
        InputErrorMessage(this, kTextNoNext);
        return;
      }
      target = current + 1;
      break;
    default:
      return;
  }
  loading_ = true;
  name_->setCurrentIndex(target);
  loading_ = false;
  LoadSelected();
}

// ---- Closing and leading on ---------------------------------------------------------------------

bool CVor40Form::canClose() {
  if (!fieldsChanged_) return true;
  return ConfirmMessage(this, kTextUnsavedChanges, vor::MessageButtons::YesNo) != vor::kAnswerNo;
}

void CVor40Form::CloseWindow() {
  // The frame asks canClose() itself; the window only asks it to close.
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (frame) {
    frame->close();
  } else if (canClose()) {
    close();
  }
}

void CVor40Form::OpenReportDefinitions() {
  document().OpenOrActivateWindow(vor::window::kReportDefinition);
  name_->setFocus();
}

// ---- Commands -----------------------------------------------------------------------------------

bool CVor40Form::handlesCommand(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
    case vor::command::kDeleteRecord:
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
      return true;
    default:
      return false;
  }
}

bool CVor40Form::commandEnabled(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
    case vor::command::kDeleteRecord:
      return canUpdate();
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
      return true;
    default:
      return false;
  }
}

void CVor40Form::onCommand(int commandId) {
  switch (commandId) {
    case vor::command::kClearFields:
      if (commandEnabled(commandId)) ClearFields();
      break;
    case vor::command::kDeleteRecord:
      if (commandEnabled(commandId)) DeleteSelected();
      break;
    case vor::command::kFirstRecord:
    case vor::command::kPreviousRecord:
    case vor::command::kNextRecord:
    case vor::command::kLastRecord:
      Navigate(commandId);
      break;
    default:
      break;
  }
}

std::vector<CVorView::Menu> CVor40Form::windowMenus() const {
  Menu edit;
  edit.title = QStringLiteral("&Edit");
  edit.items.push_back({vor::command::kClearFields, QStringLiteral("&Clear Fields"),
                        QKeySequence(Qt::CTRL | Qt::Key_C)});
  edit.items.push_back({vor::command::kDeleteRecord, QStringLiteral("&Delete User"), {}});
  edit.items.push_back({0, {}, {}});
  edit.items.push_back({vor::command::kFirstRecord, QStringLiteral("&First User"),
                        QKeySequence(Qt::SHIFT | Qt::Key_F7)});
  edit.items.push_back(
      {vor::command::kPreviousRecord, QStringLiteral("&Prev User"), QKeySequence(Qt::Key_F7)});
  edit.items.push_back(
      {vor::command::kNextRecord, QStringLiteral("&Next User"), QKeySequence(Qt::Key_F8)});
  edit.items.push_back({vor::command::kLastRecord, QStringLiteral("&Last User"),
                        QKeySequence(Qt::SHIFT | Qt::Key_F8)});
  return {edit};
}

// ---- Hints --------------------------------------------------------------------------------------

void CVor40Form::OnUpdate(CVorView*, int code, const Hint& hint) {
  if (std::holds_alternative<std::monostate>(hint)) {
    update();
    return;
  }
  RecordBuffer key;
  int16_t sender = 0;
  if (!file_.KeyOfHint(hint, &key, &sender)) return;
  const bool namesShown = shownName_ && SameName(key.as<SecurityRecord>(), shown_);
  if (code == vor::hint::kChanged) {
    if (namesShown) ReloadShown();
  } else if (code == vor::hint::kDeleted) {
    RemoveName(file_.KeyText(key, KeyStyle::kName));
    if (namesShown) Clear(false);
  }
}
