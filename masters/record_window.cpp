// The record window pattern: loading, saving, deleting, navigation and hints, once for every
// master-file window.
#include "masters/record_window.h"

#include <QAbstractButton>
#include <QCollator>
#include <QLocale>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"

namespace {

KeyStyle StyleOf(const RecordWindowSettings& settings) {
  if (settings.kind != RecordKind::kBank) return KeyStyle::kName;
  // Bank account information lists bare ids; every other bank window lists id and description.
  return settings.templateNumber == vor::window::kBankAccountInformation ? KeyStyle::kBankId
                                                                       : KeyStyle::kBankIdDescription;
}

const QCollator& SelectorCollator() {
  static const QCollator collator = [] {
    // A fixed locale: the C locale of a bare session would ignore the numeric mode.
    QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);  // bank ids 2 before 10
    return c;
  }();
  return collator;
}

}  // namespace

RecordWindow::RecordWindow(CVorDoc& document, RecordWindowSettings settings, QWidget* parent)
    : CVorView(document, settings.templateNumber, parent),
      settings_(std::move(settings)),
      file_(FileOfKind(settings_.kind)),
      shown_(file_.NewBuffer()) {
  setObjectName(QStringLiteral("d%1").arg(settings_.templateNumber));
  setWindowTitle(TitleText(settings_.titleText));
  selector_ = new QComboBox(this);
  selector_->setEditable(settings_.selectorAcceptsTyping);
  selector_->setInsertPolicy(QComboBox::NoInsert);
  selector_->setMaxVisibleItems(20);
  // An editable combo box completes typed text case-blind and, when it loses focus, picks the
  // matching entry: a new key that is a prefix of a stored one, or differs only in case, could
  // then never be typed. The selector loads only what the user picks from its list.
  if (QLineEdit* edit = selector_->lineEdit()) {
    selector_->setCompleter(nullptr);
    disconnect(edit, &QLineEdit::editingFinished, selector_, nullptr);
  }
  if (QLineEdit* edit = selector_->lineEdit()) {
    if (settings_.kind == RecordKind::kBank) {
      edit->setMaxLength(2);
    } else {
      edit->setMaxLength(30);
    }
    // Typing a key is an edit: it makes a new record on OK.
    if (settings_.typedKeyIsEdit) {
      connect(edit, &QLineEdit::textEdited, this, [this] { MarkFieldsChanged(); });
    }
  }
  connect(selector_, &QComboBox::activated, this, [this](int) { LoadSelected(); });
}

RecordWindow::~RecordWindow() {
  // A dying selector may still report a change; nothing may load into a half-destroyed window.
  QObject::disconnect(selector_, nullptr, this, nullptr);
  if (QLineEdit* edit = selector_->lineEdit()) QObject::disconnect(edit, nullptr, this, nullptr);
}

bool RecordWindow::canUpdate() const { return document().CanUpdate(settings_.updateRight); }

QString RecordWindow::shownKeyText() const { return shownKey_.value_or(QString()); }

QString RecordWindow::SelectorText() const {
  return selector_->isEditable() ? selector_->currentText().trimmed() : selector_->currentText();
}

// ---- Opening and loading ------------------------------------------------------------------------

void RecordWindow::Open() {
  ApplyUpdateRight();
  FillSelector();
  QString wanted;
  if (!settings_.opensOnFirstRecord) {
    if (QString* current = file_.CurrentOf(document())) wanted = *current;
  }
  int index = -1;
  if (!wanted.isEmpty()) {
    RecordBuffer want = file_.NewBuffer();
    file_.SetKey(want, wanted);
    RecordBuffer entry = file_.NewBuffer();
    for (int i = 0; i < selector_->count(); ++i) {
      entry.Zero();
      file_.SetKey(entry, selector_->itemText(i));
      if (file_.SameKey(entry, want)) {
        index = i;
        break;
      }
    }
  }
  if (index < 0 && selector_->count() > 0) index = 0;
  if (index >= 0) {
    loading_ = true;
    selector_->setCurrentIndex(index);
    loading_ = false;
    LoadSelected();
  } else {
    Clear(false);
  }
}

void RecordWindow::ApplyUpdateRight() {
  const bool allowed = canUpdate();
  for (QAbstractButton* button : updateButtons_) button->setEnabled(allowed);
}

void RecordWindow::FillSelector() {
  loading_ = true;
  selector_->clear();
  const KeyStyle style = StyleOf(settings_);
  const bool keyOnly = !file_.walkNeedsRecord(style);
  RecordBuffer record = file_.NewBuffer();
  QStringList keys;
  for (int16_t result = file_.Start(record, keyOnly); result == 0;
       result = file_.Next(record, keyOnly)) {
    keys << file_.KeyText(record, style);
  }
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    const int order = SelectorCollator().compare(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  selector_->addItems(keys);
  selector_->setCurrentIndex(-1);
  loading_ = false;
}

void RecordWindow::InsertSorted(const QString& keyText) {
  if (selector_->findText(keyText, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  int at = 0;
  while (at < selector_->count()) {
    const QString item = selector_->itemText(at);
    const int order = SelectorCollator().compare(keyText, item);
    if (order < 0 || (order == 0 && keyText < item)) break;
    ++at;
  }
  loading_ = true;
  const QString typed = selector_->currentText();
  const int current = selector_->currentIndex();
  selector_->insertItem(at, keyText);
  if (current < 0 && selector_->isEditable()) selector_->setEditText(typed);
  loading_ = false;
}

void RecordWindow::RemoveKey(const QString& keyText) {
  const int index = selector_->findText(keyText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0) return;
  loading_ = true;
  selector_->removeItem(index);
  loading_ = false;
}

void RecordWindow::SelectKey(const QString& keyText) {
  loading_ = true;
  selector_->setCurrentIndex(
      selector_->findText(keyText, Qt::MatchExactly | Qt::MatchCaseSensitive));
  loading_ = false;
}

void RecordWindow::LoadSelected() {
  if (loading_) return;
  const int index = selector_->currentIndex();
  if (index < 0) return;
  LoadKey(selector_->itemText(index));
}

bool RecordWindow::LoadKey(const QString& keyText) {
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, keyText);
  const int16_t result = file_.Read(record, false);
  if (result != 0) {
    // The fields stay as they were: the user sees what failed and can try again.
    const QString key = keyText;
    FileErrorMessage(this, vor::text::kFileReadError, file_.fileTextNumber(), &key);
    return false;
  }
  ShowLoaded(record);
  return true;
}

void RecordWindow::ShowLoaded(const RecordBuffer& record) {
  shown_ = record;
  const QString keyText = file_.KeyText(record, StyleOf(settings_));
  shownKey_ = keyText;
  if (selector_->currentText() != keyText) SelectKey(keyText);
  ShowFields(record);
  SetCurrentRecord(file_.KeyText(record, KeyStyle::kBankIdDescription));
  loadedChangeCount_ = file_.ChangeCount(record);
  fieldsChanged_ = false;
  AfterShow(true);
  emit commandStateChanged();
}

void RecordWindow::ReloadShown() {
  if (!shownKey_) return;
  RecordBuffer record = file_.NewBuffer();
  std::memcpy(record.data(), shown_.data(), record.size());
  const int16_t result = file_.Read(record, false);
  if (result == 0) {
    ShowLoaded(record);
  } else if (result == 1) {
    Clear(false);
  }
}

void RecordWindow::SetCurrentRecord(const QString& keyText) {
  if (QString* current = file_.CurrentOf(document())) *current = keyText;
}

// ---- Clearing ------------------------------------------------------------------------------------

void RecordWindow::ClearFields() { Clear(true); }

void RecordWindow::Clear(bool focusSelector) {
  ClearFieldValues();
  loading_ = true;
  selector_->setCurrentIndex(-1);
  if (selector_->isEditable()) selector_->setEditText(QString());
  loading_ = false;
  if (focusSelector) selector_->setFocus();
  fieldsChanged_ = false;
  loadedChangeCount_ = 0;
  shown_.Zero();
  shownKey_.reset();
  AfterShow(false);
  emit commandStateChanged();
}

// ---- Saving ----------------------------------------------------------------------------------

// File errors name a bank account by its id alone, whatever its window lists.
QString RecordWindow::FileErrorKey(const RecordBuffer& record) const {
  return file_.KeyText(record, settings_.kind == RecordKind::kBank ? KeyStyle::kBankId : KeyStyle::kName);
}

bool RecordWindow::KeyExists(const QString& keyText) const {
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, keyText);
  return file_.Read(record, false) == 0;
}

bool RecordWindow::Save() {
  if (!canUpdate()) return false;
  if (!ValidateFields()) return false;
  const QString keyText = SelectorText();
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, keyText);
  const QString key = FileErrorKey(record);
  const int fileText = file_.fileTextNumber();
  auto failed = [&](int operation, bool unlock) {
    FileErrorMessage(this, operation, fileText, &key);
    if (unlock) file_.Unlock(record);
    GeneralErrorMessage(this, settings_.messages.saveFailed, vor::MessageButtons::Ok);
    return false;
  };
  const int16_t found = file_.Read(record, true);
  if (found != 0 && found != 1) return failed(vor::text::kFileReadError, false);
  const bool isNew = found == 1;
  if (isNew && !settings_.createsMissingRecord) return failed(vor::text::kFileUpdateError, false);
  if (isNew) {
    record.Zero();
    file_.SetKey(record, keyText);
    InitNewRecord(record);
    CopyFieldsInto(record);
    file_.SetChangeCount(record, 1);
    if (file_.Write(record) != 0) return failed(vor::text::kFileUpdateError, false);
  } else {
    // A record changed since it was loaded, or a typed key that names another stored record than
    // the one shown: either way the stored record is not the one the user edited.
    if (!shownKey_ || !file_.SameKey(record, shown_) ||
        file_.ChangeCount(record) != loadedChangeCount_) {
      return failed(vor::text::kFileUpdateConcurrencyError, true);
    }
    CopyFieldsInto(record);
    file_.SetChangeCount(record, static_cast<int16_t>(file_.ChangeCount(record) + 1));
    if (file_.Update(record, true) != 0) return failed(vor::text::kFileUpdateError, true);
  }
  // Hold what the store stored (it may rewrite a field, as it hashes a password), never the typed
  // form.
  RecordBuffer stored = file_.NewBuffer();
  std::memcpy(stored.data(), record.data(), stored.size());
  if (file_.Read(stored, false) == 0) record = stored;
  const QString shownText = file_.KeyText(record, StyleOf(settings_));
  if (isNew) InsertSorted(shownText);
  shown_ = record;
  shownKey_ = shownText;
  SelectKey(shownText);
  loadedChangeCount_ = file_.ChangeCount(record);
  document().Broadcast(this, isNew ? vor::hint::kAdded : vor::hint::kChanged,
                       file_.MakeHint(senderNumber(), record));
  SetCurrentRecord(file_.KeyText(record, KeyStyle::kBankIdDescription));
  ShowFields(record);
  selector_->setFocus();
  fieldsChanged_ = false;
  AfterShow(true);
  AfterSave(record);
  emit commandStateChanged();
  return true;
}

// ---- Deleting --------------------------------------------------------------------------------

void RecordWindow::DeleteSelected() {
  if (!canUpdate()) return;
  const int index = selector_->currentIndex();
  if (index < 0 || !shownKey_) {
    InputErrorMessage(this, settings_.messages.nothingSelected);
    selector_->setFocus();
    return;
  }
  RecordBuffer record = file_.NewBuffer();
  file_.SetKey(record, selector_->itemText(index));
  const QString key = FileErrorKey(record);
  const int fileText = file_.fileTextNumber();
  if (file_.Read(record, true) != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, fileText, &key);
    return;
  }
  if (file_.ChangeCount(record) != loadedChangeCount_) {
    FileErrorMessage(this, settings_.messages.deleteConcurrency, fileText, &key);
    file_.Unlock(record);
    return;
  }
  if (settings_.messages.hasActivity != 0 && HasActivity(record)) {
    InputErrorMessage(this, settings_.messages.hasActivity);
    selector_->setFocus();
    file_.Unlock(record);
    return;
  }
  // The delete question names a bank account by its id and description.
  const QString named = file_.KeyText(record, KeyStyle::kBankIdDescription);
  if (ConfirmMessage(this, settings_.messages.deleteConfirm, vor::MessageButtons::OkCancel, &named) !=
      vor::kAnswerOk) {
    file_.Unlock(record);
    return;
  }
  if (file_.Delete(record) != 0) {
    FileErrorMessage(this, vor::text::kFileDeleteError, fileText, &key);
    file_.Unlock(record);
    return;
  }
  document().Broadcast(this, vor::hint::kDeleted, file_.MakeHint(senderNumber(), record));
  RemoveKey(file_.KeyText(record, StyleOf(settings_)));
  Clear(true);
}

// ---- Navigation ------------------------------------------------------------------------------

void RecordWindow::Navigate(int commandId) {
  const int count = selector_->count();
  if (count == 0) {
    InputErrorMessage(this, settings_.messages.emptyList);
    selector_->setFocus();
    return;
  }
  const int current = selector_->currentIndex();
  int target = -1;
  switch (commandId) {
    case vor::command::kFirstRecord:
      target = 0;
      break;
    case vor::command::kLastRecord:
      target = count - 1;
      break;
    case vor::command::kPreviousRecord:
      if (current >= 1) {
        target = current - 1;
      } else {
        InputErrorMessage(this, settings_.messages.noPrevious);
        return;
      }
      break;
    case vor::command::kNextRecord:
      if (current + 1 < count) {
        target = current + 1;  // nothing selected: the first entry
      } else {
        InputErrorMessage(this, settings_.messages.noNext);
        return;
      }
      break;
    default:
      return;
  }
  loading_ = true;
  selector_->setCurrentIndex(target);
  loading_ = false;
  LoadSelected();
}

// ---- Closing ---------------------------------------------------------------------------------

bool RecordWindow::canClose() {
  if (!settings_.hasOkButton || !fieldsChanged_) return true;
  return ConfirmMessage(this, settings_.messages.unsavedChanges, vor::MessageButtons::YesNo) !=
         vor::kAnswerNo;
}

void RecordWindow::CloseWindow() {
  // The frame asks canClose() itself; the window only asks it to close.
  QWidget* frame = parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  if (frame) {
    frame->close();
  } else if (canClose()) {
    close();
  }
}

// ---- Commands --------------------------------------------------------------------------------

bool RecordWindow::handlesCommand(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
      return settings_.hasOkButton;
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

bool RecordWindow::commandEnabled(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
      return settings_.hasOkButton && canUpdate();
    case vor::command::kDeleteRecord:
      return canUpdate();
    default:
      // First, Prev, Next and Last: always open.
      return RecordWindow::handlesCommand(commandId);
  }
}

void RecordWindow::onCommand(int commandId) {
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

std::vector<CVorView::Menu> RecordWindow::windowMenus() const {
  Menu edit;
  edit.title = QStringLiteral("&Edit");
  if (settings_.hasOkButton) {
    edit.items.push_back({vor::command::kClearFields, QStringLiteral("&Clear Fields"),
                          QKeySequence(Qt::CTRL | Qt::Key_C)});
  }
  const QString& noun = settings_.menuNoun;
  edit.items.push_back({vor::command::kDeleteRecord, QStringLiteral("&Delete ") + noun, {}});
  edit.items.push_back({0, {}, {}});
  edit.items.push_back({vor::command::kFirstRecord, QStringLiteral("&First ") + noun,
                        QKeySequence(Qt::SHIFT | Qt::Key_F7)});
  edit.items.push_back(
      {vor::command::kPreviousRecord, QStringLiteral("&Prev ") + noun, QKeySequence(Qt::Key_F7)});
  edit.items.push_back(
      {vor::command::kNextRecord, QStringLiteral("&Next ") + noun, QKeySequence(Qt::Key_F8)});
  edit.items.push_back({vor::command::kLastRecord, QStringLiteral("&Last ") + noun,
                        QKeySequence(Qt::SHIFT | Qt::Key_F8)});
  return {edit};
}

// ---- Hints -----------------------------------------------------------------------------------

bool RecordWindow::HintNamesShown(const Hint& hint) const {
  if (!shownKey_) return false;
  RecordBuffer key;
  int16_t sender = 0;
  return file_.KeyOfHint(hint, &key, &sender) && file_.SameKey(key, shown_);
}

void RecordWindow::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  if (std::holds_alternative<std::monostate>(hint)) {
    update();
    return;
  }
  RecordBuffer key;
  int16_t hintSender = 0;
  if (file_.KeyOfHint(hint, &key, &hintSender)) {
    for (int16_t ignored : settings_.ignoredBankSenders) {
      if (hintSender == ignored) return;
    }
    switch (code) {
      case vor::hint::kAdded:
        if (settings_.addsKeyOnAddedHint) InsertSorted(file_.KeyText(key, StyleOf(settings_)));
        break;
      case vor::hint::kChanged:
        if (HintNamesShown(hint)) ReloadShown();
        break;
      case vor::hint::kDeleted: {
        const bool shown = HintNamesShown(hint);
        // The bank statistics selector shows the description too: find the entry by its id.
        for (int i = 0; i < selector_->count(); ++i) {
          RecordBuffer entry = file_.NewBuffer();
          file_.SetKey(entry, selector_->itemText(i));
          if (file_.SameKey(entry, key)) {
            loading_ = true;
            selector_->removeItem(i);
            loading_ = false;
            break;
          }
        }
        if (shown) Clear(false);
        break;
      }
      default:
        OnOtherHint(sender, code, hint);
        break;
    }
    return;
  }
  if (const auto* checks = std::get_if<CVorDocChkHint>(&hint)) {
    const bool carriesCheckTotals = settings_.kind == RecordKind::kCategory ||
                                    settings_.kind == RecordKind::kCompany ||
                                    settings_.kind == RecordKind::kBank;
    if (code != vor::hint::kChanged || !carriesCheckTotals) return;
    if (settings_.kind == RecordKind::kBank && checks->bankId != shown_.as<BankRecord>().bankId) return;
    ReloadShown();
    return;
  }
  if (const auto* batch = std::get_if<CVorDocBatchHint>(&hint)) {
    if (code == vor::hint::kChanged && file_.ChangedInBatch(*batch)) ReloadShown();
    return;
  }
  OnOtherHint(sender, code, hint);
}

// ---- One-field changes -------------------------------------------------------------------------

bool RecordWindow::LockShownForChange(RecordBuffer& record) {
  record = file_.NewBuffer();
  if (!shownKey_) {
    InputErrorMessage(this, settings_.messages.nothingSelected);
    selector_->setFocus();
    return false;
  }
  std::memcpy(record.data(), shown_.data(), record.size());
  const QString key = FileErrorKey(record);
  const int16_t result = file_.Read(record, true);
  if (result != 0) {
    FileErrorMessage(this, vor::text::kFileReadError, file_.fileTextNumber(), &key);
    return false;
  }
  if (file_.ChangeCount(record) != loadedChangeCount_) {
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, file_.fileTextNumber(), &key);
    file_.Unlock(record);
    return false;
  }
  return true;
}

bool RecordWindow::UpdateLockedRecord(RecordBuffer& record) {
  file_.SetChangeCount(record, static_cast<int16_t>(file_.ChangeCount(record) + 1));
  if (file_.Update(record, true) != 0) {
    const QString key = FileErrorKey(record);
    FileErrorMessage(this, vor::text::kFileUpdateError, file_.fileTextNumber(), &key);
    file_.Unlock(record);
    return false;
  }
  document().Broadcast(this, vor::hint::kChanged, file_.MakeHint(senderNumber(), record));
  ShowLoaded(record);
  return true;
}

void RecordWindow::UnlockRecord(RecordBuffer& record) { file_.Unlock(record); }

// ---- Defaults and helpers for the windows --------------------------------------------------------

void RecordWindow::InitNewRecord(RecordBuffer&) {}

bool RecordWindow::HasActivity(const RecordBuffer&) const { return false; }

void RecordWindow::OnOtherHint(CVorView*, int, const Hint&) {}

void RecordWindow::AfterShow(bool) {}

void RecordWindow::AfterSave(const RecordBuffer&) {}

void RecordWindow::WatchField(QLineEdit* edit) {
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkFieldsChanged(); });
}

void RecordWindow::WatchField(QAbstractButton* button) {
  connect(button, &QAbstractButton::clicked, this, [this] { MarkFieldsChanged(); });
}

void RecordWindow::WatchField(QComboBox* combo) {
  connect(combo, &QComboBox::activated, this, [this] { MarkFieldsChanged(); });
  if (QLineEdit* edit = combo->lineEdit()) WatchField(edit);
}

void RecordWindow::AddUpdateButton(QAbstractButton* button) {
  updateButtons_.push_back(button);
  button->setEnabled(canUpdate());
}

QPushButton* RecordWindow::MakeOkButton() {
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("c1"));
  ok->setAccessibleName(QStringLiteral("OK"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { Save(); });
  AddUpdateButton(ok);
  return ok;
}

QPushButton* RecordWindow::MakeCancelButton() {
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("c2"));
  cancel->setAccessibleName(QStringLiteral("Cancel"));
  connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
  return cancel;
}
