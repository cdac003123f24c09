// The record window pattern: the selector, the fields and the commands of every master-file
// window, over its record session.
#include "masters/record_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPushButton>

#include "resources/command_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/document.h"
#include "shell/messages.h"

namespace {

RecordSessionSettings SessionSettings(const RecordWindowSettings& settings,
                                      std::function<bool(const RecordBuffer&)> hasActivity) {
  // Whole-number division drops the last two digits: template 1234 gives sender 12. The activity
  // rule is handed on only when the window has a message for it; without one the session skips the
  // check and a delete never asks HasActivity.
  return {.sender = static_cast<int16_t>(settings.templateNumber / 100),
          .updateRight = settings.updateRight,
          .typedKeys = settings.selectorAcceptsTyping,
          .addsKeyOnAddedHint = settings.addsKeyOnAddedHint,
          .createsMissingRecord = settings.createsMissingRecord,
          .opensOnCurrentRecord = !settings.opensOnFirstRecord,
          .ignoredSenders = settings.ignoredBankSenders,
          .hasActivity = settings.messages.hasActivity != 0 ? std::move(hasActivity) : nullptr};
}

}  // namespace

// The session is built from file_ and settings_ and refers to file_ from then on, so both must be
// ready before it. The constructor leaves the selector empty: Open fills it and shows a record
// through the window's own field functions, so it must be called only once the subclass has built
// its fields.
RecordWindow::RecordWindow(CVorDoc& document, RecordWindowSettings settings, QWidget* parent)
    : CVorView(document, settings.templateNumber, parent),
      settings_(std::move(settings)),
      file_(FileOfKind(settings_.kind)),
      // The activity rule is the window's own (its subclass's), asked only once it is built.
      session_(document, file_,
               SessionSettings(settings_,
                               [this](const RecordBuffer& record) { return HasActivity(record); }),
               this) {
  setObjectName(QStringLiteral("d%1").arg(settings_.templateNumber));
  setWindowTitle(TitleText(settings_.titleText));
  selector_ = new QComboBox(this);
  // Sorted by text only where the file's key order is not the order of the list. The selector is
  // the model's parent and destroys it.
  keys_ = new RecordKeyListModel(!file_.keyOrderIsListOrder(), selector_);
  selector_->setModel(keys_);
  // Must come before the lineEdit() calls below, because a combo box has a line edit only while it
  // is editable.
  selector_->setEditable(settings_.selectorAcceptsTyping);
  // Keeps Return in the text field from adding the typed text as a row. Rows come from the key
  // list alone, so a row number is also an index into keys_->list().
  selector_->setInsertPolicy(QComboBox::NoInsert);
  selector_->setMaxVisibleItems(20);
  // The selector is as wide as its longest key can be: measuring every entry's text would cost
  // more than filling the list.
  selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  selector_->setMinimumContentsLength(file_.listTextLength(settings_.selectorAcceptsTyping));
  // Rows of one height: the drop-down list of thousands of keys opens without measuring each.
  if (auto* list = qobject_cast<QListView*>(selector_->view())) list->setUniformItemSizes(true);
  // An editable combo box completes typed text case-blind and, when it loses focus, picks the
  // matching entry: a new key that is a prefix of a stored one, or differs only in case, could
  // then never be typed. The selector loads only what the user picks from its list.
  if (QLineEdit* edit = selector_->lineEdit()) {
    selector_->setCompleter(nullptr);
    disconnect(edit, &QLineEdit::editingFinished, selector_, nullptr);
    // Typed text can be no longer than a key of the file.
    edit->setMaxLength(file_.keyTextLength());
    // Typing a key is an edit: it makes a new record on OK.
    if (settings_.typedKeyIsEdit) {
      // textEdited comes from the user's typing only. Text set by the program, as in InsertKey and
      // Clear, does not count as an edit.
      connect(edit, &QLineEdit::textEdited, this, [this] { MarkFieldsChanged(); });
    }
  }
  // activated is sent for a pick by the user and not for setCurrentIndex, which is why Open and
  // Navigate call LoadSelected themselves.
  connect(selector_, &QComboBox::activated, this, [this](int) { LoadSelected(); });
}

RecordWindow::~RecordWindow() {
  // A dying selector may still report a change; nothing may load into a half-destroyed window.
  QObject::disconnect(selector_, nullptr, this, nullptr);
  if (QLineEdit* edit = selector_->lineEdit()) QObject::disconnect(edit, nullptr, this, nullptr);
}

bool RecordWindow::canUpdate() const { return session_.canUpdate(); }

QString RecordWindow::shownKeyText() const {
  return session_.isShown() ? session_.ListText(session_.shown()) : QString();
}

QString RecordWindow::SelectorText() const {
  // Blanks around a typed key are dropped, so " 1010 " is taken as "1010". Text picked from a
  // fixed list is used exactly as listed.
  return selector_->isEditable() ? selector_->currentText().trimmed() : selector_->currentText();
}

RecordKey RecordWindow::SelectedKey() const {
  const int index = selector_->currentIndex();
  // An empty key stands for no selection. In an editable selector this is also the answer for a
  // typed key that matches no chosen row.
  if (index < 0 || index >= keys_->list().size()) return {};
  return keys_->list().at(index).key;
}

// ---- Opening and loading ------------------------------------------------------------------------

void RecordWindow::Open() {
  // The text field of an editable selector answers to the selector's label.
  if (QLineEdit* edit = selector_->lineEdit()) edit->setAccessibleName(selector_->accessibleName());
  // The rights and the list come first, because loading a record below needs the filled list and
  // tells the frame to ask for the command states.
  ApplyUpdateRight();
  FillSelector();
  int index = -1;
  if (const std::optional<RecordKey> current = session_.CurrentKey()) {
    index = keys_->list().IndexOf(*current);
  }
  // Without a current record, or with one that is not in the list, the first entry is opened. Only
  // an empty list leaves index at -1 and ends in Clear.
  if (index < 0 && !keys_->list().empty()) index = 0;
  if (index >= 0) {
    loading_ = true;
    selector_->setCurrentIndex(index);
    loading_ = false;
    // Called after loading_ is reset, since LoadSelected does nothing while it is set.
    LoadSelected();
  } else {
    Clear(false);
  }
}

void RecordWindow::ApplyUpdateRight() {
  const bool allowed = canUpdate();
  for (QAbstractButton* button : updateButtons_) button->setEnabled(allowed);
}

bool RecordWindow::RefuseWithoutRight() {
  // True means refused and the user told, so callers stop on true. Save tests the right again but
  // returns without a message, which is why the OK button asks here first.
  if (canUpdate()) return false;
  InputErrorMessage(this, vor::text::kRecordNoUpdateRight);
  return true;
}

void RecordWindow::FillSelector() {
  // loading_ marks changes the program makes to the selector. LoadSelected returns at once while
  // it is set, so filling the list cannot start a read.
  loading_ = true;
  keys_->Assign(session_.ListKeys());
  // A combo box may choose a row by itself when its model is refilled; setting -1 leaves the
  // choice to the caller.
  selector_->setCurrentIndex(-1);
  loading_ = false;
}

void RecordWindow::InsertKey(const RecordKey& key, const QString& text) {
  if (keys_->list().IndexOf(key) >= 0) return;
  loading_ = true;
  // The first row put into an empty combo box can be selected by the box, which replaces the text
  // in its field. A key the user is typing when another window's hint arrives is therefore saved
  // here and put back below.
  const QString typed = selector_->currentText();
  const int current = selector_->currentIndex();
  keys_->Insert({key, text});
  if (current < 0 && selector_->isEditable()) selector_->setEditText(typed);
  loading_ = false;
}

void RecordWindow::RemoveKey(const RecordKey& key) {
  // When the selected row goes, the combo box may move to a neighbour. The guard keeps that from
  // loading the neighbour, and the callers decide what is selected afterwards.
  loading_ = true;
  keys_->Remove(key);
  loading_ = false;
}

// A record whose list text changed (a bank account's new description): its entry moves to the
// new text, and stays selected when it was.
void RecordWindow::RenameKey(const RecordKey& key, const QString& text) {
  const int index = keys_->list().IndexOf(key);
  // Nothing is done for a key that is not listed or whose text is the same, so a change of other
  // fields never disturbs the selector.
  if (index < 0 || keys_->list().at(index).text == text) return;
  // Noted before the removal, which shifts the rows. An entry moved from row 3 to row 7 is then
  // selected at 7.
  const bool selected = selector_->currentIndex() == index;
  loading_ = true;
  keys_->Remove(key);
  const int at = keys_->Insert({key, text});
  if (selected) selector_->setCurrentIndex(at);
  loading_ = false;
}

void RecordWindow::SelectKey(const RecordKey& key) {
  loading_ = true;
  // A key that is not listed gives -1 and leaves nothing selected, so a new key has to be inserted
  // before it is selected.
  selector_->setCurrentIndex(keys_->list().IndexOf(key));
  loading_ = false;
}

void RecordWindow::LoadSelected() {
  // Both tests are needed: loading_ stops changes made by the program, and -1 has no entry to
  // load.
  if (loading_) return;
  const int index = selector_->currentIndex();
  if (index < 0) return;
  const RecordKeyList::Entry& entry = keys_->list().at(index);
  LoadKey(entry.key, entry.text);
}

bool RecordWindow::LoadKey(const RecordKey& key, const QString& keyText) {
  // Load changes nothing in the session when it fails, so the record on show and its loaded count
  // stay a matching pair.
  if (!session_.Load(key).ok()) {
    // The fields stay as they were: the user sees what failed and can try again.
    FileErrorMessage(this, vor::text::kFileReadError, file_.fileTextNumber(), &keyText);
    return false;
  }
  ShowShown();
  return true;
}

// Shows the session's record: the selector on its entry, every field, nothing changed.
void RecordWindow::ShowShown() {
  const RecordBuffer& record = session_.shown();
  // Needs a shown record, because shownKey() is dereferenced. The callers come here only after a
  // load, reload or update has succeeded.
  const int index = keys_->list().IndexOf(*session_.shownKey());
  // The text is compared as well as the row: with row 3 selected and its text overtyped, the index
  // still matches, and setting it again brings back the entry's text.
  if (index != selector_->currentIndex() || selector_->currentText() != session_.ListText(record)) {
    loading_ = true;
    selector_->setCurrentIndex(index);
    loading_ = false;
  }
  ShowFields(record);
  // Reset after the fields are filled, so that nothing the filling sets off is taken for an edit
  // of the user.
  fieldsChanged_ = false;
  AfterShow(true);
  emit commandStateChanged();
}

void RecordWindow::ReloadShown() {
  // Reload answers NotFound both for a record that is gone and for none being shown, so isShown()
  // tells them apart. A gone record clears the window; after a file error the fields stay as they
  // are.
  const RecordStatus status = session_.Reload();
  if (status.ok()) {
    ShowShown();
  } else if (status.IsNotFound() && session_.isShown()) {
    Clear(false);
  }
}

// ---- Clearing
// ------------------------------------------------------------------------------------

void RecordWindow::ClearFields() { Clear(true); }

void RecordWindow::Clear(bool focusSelector) {
  ClearFieldValues();
  loading_ = true;
  selector_->setCurrentIndex(-1);
  // Typed text belongs to no row, so it is cleared separately from the selection.
  if (selector_->isEditable()) selector_->setEditText(QString());
  loading_ = false;
  if (focusSelector) selector_->setFocus();
  fieldsChanged_ = false;
  // The session is cleared before AfterShow(false) and the signal, so whoever answers them already
  // finds no record shown.
  session_.Clear();
  AfterShow(false);
  emit commandStateChanged();
}

// ---- Saving ----------------------------------------------------------------------------------

// File errors name a bank account by its id alone, whatever its window lists.
QString RecordWindow::FileErrorKey(const RecordKey& key) const {
  // Goes from the key to its error text by way of a buffer that holds only the key, so it also
  // works for a record that could not be read.
  RecordBuffer record = file_.NewBuffer();
  file_.PutKey(record, key);
  return file_.ErrorKeyText(record);
}

bool RecordWindow::KeyExists(const QString& keyText) const {
  return session_.KeyExists(file_.KeyOfText(keyText));
}

bool RecordWindow::Save() {
  if (!canUpdate()) return false;
  if (!ValidateFields()) return false;
  // The key comes from the selector's text, not its row, so a typed key that is not listed can
  // make a new record. A typed key of another stored record is refused by the session.
  const RecordKey key = file_.KeyOfText(SelectorText());
  bool added = false;
  const RecordStatus status = session_.Save(
      key,
      [this](RecordBuffer& record, bool isNew) {
        // The starting values go in first and the fields after them, so what the user entered
        // wins. An existing record skips the first step and keeps the stored values of whatever
        // CopyFieldsInto does not set.
        if (isNew) InitNewRecord(record);
        CopyFieldsInto(record);
      },
      &added);
  if (!status.ok()) {
    int operation = vor::text::kFileUpdateError;
    // Must be tested before the step: the session reports ChangedElsewhere with step kRead, so in
    // the other order a conflict would be shown as a read error.
    if (status.IsChangedElsewhere()) {
      operation = vor::text::kFileUpdateConcurrencyError;
    } else if (status.step() == RecordStatus::Step::kRead) {
      operation = vor::text::kFileReadError;
    }
    const QString errorKey = FileErrorKey(key);
    FileErrorMessage(this, operation, file_.fileTextNumber(), &errorKey);
    GeneralErrorMessage(this, settings_.messages.saveFailed, vor::MessageButtons::Ok);
    return false;
  }
  const RecordBuffer& record = session_.shown();
  // Only a new record is inserted, and before SelectKey, which would otherwise find no row. Its
  // text is made from the record as the session now holds it.
  if (added) InsertKey(key, session_.ListText(record));
  SelectKey(key);
  ShowFields(record);
  selector_->setFocus();
  fieldsChanged_ = false;
  AfterShow(true);
  // Runs last, when the selector, the fields and AfterShow have all settled on the saved record.
  AfterSave(record);
  emit commandStateChanged();
  return true;
}

// ---- Deleting --------------------------------------------------------------------------------

void RecordWindow::DeleteSelected() {
  if (!canUpdate()) return;
  const int index = selector_->currentIndex();
  // Both are required: the row names the record to delete, and the shown record gives the
  // changeCount that BeginDelete compares.
  if (index < 0 || !session_.isShown()) {
    InputErrorMessage(this, settings_.messages.nothingSelected);
    selector_->setFocus();
    return;
  }
  // A copy, not a reference, because RemoveKey below erases the entry it comes from.
  const RecordKey key = keys_->list().at(index).key;
  const QString errorKey = FileErrorKey(key);
  const int fileText = file_.fileTextNumber();
  RecordBuffer record;
  // From an Ok here the record stays locked, also while the question is open. Each way out after
  // it must end in Unlock or DeleteLocked, or the lock would remain.
  const RecordStatus begun = session_.BeginDelete(key, &record);
  if (begun.IsChangedElsewhere()) {
    FileErrorMessage(this, settings_.messages.deleteConcurrency, fileText, &errorKey);
    return;
  }
  if (begun.IsHasActivity()) {
    InputErrorMessage(this, settings_.messages.hasActivity);
    selector_->setFocus();
    return;
  }
  // Conflicts and activity have been dealt with above, so what is left is a failed read, which
  // includes a listed record that no longer exists.
  if (!begun.ok()) {
    FileErrorMessage(this, vor::text::kFileReadError, fileText, &errorKey);
    return;
  }
  // The delete question names a bank account by its id and description.
  const QString named = file_.QuestionKeyText(record);
  if (ConfirmMessage(this, settings_.messages.deleteConfirm, vor::MessageButtons::OkCancel,
                     &named) != vor::kAnswerOk) {
    session_.Unlock(record);
    return;
  }
  // No Unlock on failure: DeleteLocked has already released the lock.
  if (!session_.DeleteLocked(record).ok()) {
    FileErrorMessage(this, vor::text::kFileDeleteError, fileText, &errorKey);
    return;
  }
  // The document gives a window none of its own hints, so the entry is removed here and not in
  // OnUpdate. Clear follows because the selector may have moved to a neighbouring row whose record
  // was never loaded.
  RemoveKey(key);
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
  // This is -1 when nothing is selected: Previous then reports that there is none, and Next goes
  // to -1 + 1 = 0.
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
      // With 5 entries the last row is 4. There 4 + 1 < 5 fails, so the message appears and the
      // selection stays.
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
  // Loads even when the target is already selected, so First on the first entry reads that record
  // again from the store.
  LoadSelected();
}

// ---- Closing ---------------------------------------------------------------------------------

bool RecordWindow::canClose() {
  // A window without an OK button cannot save, so it never asks. Otherwise only the answer No
  // keeps it open.
  if (!settings_.hasOkButton || !fieldsChanged_) return true;
  return ConfirmMessage(this, settings_.messages.unsavedChanges, vor::MessageButtons::YesNo) !=
         vor::kAnswerNo;
}

void RecordWindow::CloseWindow() { CloseFrame(); }

// ---- Commands --------------------------------------------------------------------------------

bool RecordWindow::handlesCommand(int commandId) const {
  switch (commandId) {
    case vor::command::kClearFields:
      // A window without an OK button has no Clear command; its menu leaves the item out by the
      // same setting.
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
    // The qualified call asks this class's own list. A subclass with further commands must answer
    // for them itself, since they come out as disabled here.
    default:
      // First, Prev, Next and Last: always open.
      return RecordWindow::handlesCommand(commandId);
  }
}

void RecordWindow::onCommand(int commandId) {
  switch (commandId) {
    case vor::command::kClearFields:
      // The right is tested again when the command arrives, so it holds even if the menu's state
      // is out of date. Navigation needs no right because it only reads.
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
  edit.title = LoadText(vor::text::kRecordMenuEdit);
  if (settings_.hasOkButton) {
    edit.items.push_back({vor::command::kClearFields, LoadText(vor::text::kRecordMenuClearFields),
                          QKeySequence(Qt::CTRL | Qt::Key_C)});
  }
  // The noun is put into the texts by arg, so the same texts serve each kind of record.
  const QString& noun = settings_.menuNoun;
  edit.items.push_back(
      {vor::command::kDeleteRecord, LoadText(vor::text::kRecordMenuDelete).arg(noun), {}});
  edit.items.push_back({0, {}, {}});
  for (CVorView::MenuItem& item : RecordNavigationItems(noun))
    edit.items.push_back(std::move(item));
  return {edit};
}

std::vector<CVorView::MenuItem> RecordNavigationItems(const QString& noun) {
  // Holds noun by reference, which is enough because it is used only while this function builds
  // its list. F7 and F8 step back and forward, and with Shift they go to the first and last
  // record.
  auto worded = [&noun](int text) { return LoadText(text).arg(noun); };
  return {{vor::command::kFirstRecord, worded(vor::text::kRecordMenuFirst),
           QKeySequence(Qt::SHIFT | Qt::Key_F7)},
          {vor::command::kPreviousRecord, worded(vor::text::kRecordMenuPrevious),
           QKeySequence(Qt::Key_F7)},
          {vor::command::kNextRecord, worded(vor::text::kRecordMenuNext), QKeySequence(Qt::Key_F8)},
          {vor::command::kLastRecord, worded(vor::text::kRecordMenuLast),
           QKeySequence(Qt::SHIFT | Qt::Key_F8)}};
}

// ---- Hints -----------------------------------------------------------------------------------

void RecordWindow::OnUpdate(CVorView* sender, int code, const Hint& hint) {
  using Action = HintEffect::Action;
  // The session decides what the hint means and the window only carries it out. The effect's key
  // and text are used just in the cases that list, rename or remove an entry.
  const HintEffect effect = session_.ReadHint(code, hint);
  switch (effect.action) {
    case Action::kNone:
      break;
    case Action::kRepaint:
      update();
      break;
    case Action::kAddKey:
      // Only the list grows; the shown record and the fields stay as they are.
      InsertKey(effect.key, effect.text);
      break;
    case Action::kKeyChanged:
      // A bank account's description is part of its list text.
      RenameKey(effect.key, effect.text);
      // The entry is renamed first, so that ShowShown finds the list text and the reloaded record
      // in agreement.
      if (effect.namesShown) ReloadShown();
      break;
    case Action::kRemoveKey:
      // The entry goes in either case, but the fields are cleared only when they show the deleted
      // record.
      RemoveKey(effect.key);
      if (effect.namesShown) Clear(false);
      break;
    case Action::kReloadShown:
      ReloadShown();
      break;
    case Action::kRightsChanged:
      // Another user signed on: the window follows the new rights at once.
      ApplyUpdateRight();
      emit commandStateChanged();
      // Passed on as well, so that a window can adjust controls that are not among its update
      // buttons.
      OnOtherHint(sender, code, hint);
      break;
    case Action::kOther:
      OnOtherHint(sender, code, hint);
      break;
  }
}

// ---- One-field changes -------------------------------------------------------------------------

bool RecordWindow::LockShownForChange(RecordBuffer& record) {
  // Tested before the session is asked, whose NotFound would come out below as a read error
  // instead of a request to select something. The caller still gets a properly made buffer.
  if (!session_.isShown()) {
    record = file_.NewBuffer();
    InputErrorMessage(this, settings_.messages.nothingSelected);
    selector_->setFocus();
    return false;
  }
  const QString key = FileErrorKey(*session_.shownKey());
  const RecordStatus status = session_.LockShownForChange(&record);
  if (status.IsChangedElsewhere()) {
    FileErrorMessage(this, vor::text::kFileUpdateConcurrencyError, file_.fileTextNumber(), &key);
    return false;
  }
  if (!status.ok()) {
    FileErrorMessage(this, vor::text::kFileReadError, file_.fileTextNumber(), &key);
    return false;
  }
  // The record is now locked. The caller changes its fields and then must call UpdateLockedRecord,
  // or UnlockRecord to give up.
  return true;
}

bool RecordWindow::UpdateLockedRecord(RecordBuffer& record) {
  const QString key = file_.ErrorKeyText(record);
  if (!session_.UpdateLocked(record).ok()) {
    FileErrorMessage(this, vor::text::kFileUpdateError, file_.fileTextNumber(), &key);
    return false;
  }
  // Every field is filled again from the updated record and the changed mark is reset, not just
  // the one field that was changed.
  ShowShown();
  return true;
}

void RecordWindow::UnlockRecord(RecordBuffer& record) { session_.Unlock(record); }

// ---- Defaults and helpers for the windows
// --------------------------------------------------------

void RecordWindow::InitNewRecord(RecordBuffer&) {}

// By default nothing stands in the way of a delete. A window that overrides this must also set
// messages.hasActivity, or the session never gets the rule.
bool RecordWindow::HasActivity(const RecordBuffer&) const { return false; }

void RecordWindow::OnOtherHint(CVorView*, int, const Hint&) {}

void RecordWindow::AfterShow(bool) {}

void RecordWindow::AfterSave(const RecordBuffer&) {}

void RecordWindow::WatchField(QLineEdit* edit) {
  // Reacts to typing only, so ShowFields can set the text without marking the window as changed.
  connect(edit, &QLineEdit::textEdited, this, [this] { MarkFieldsChanged(); });
}

void RecordWindow::WatchField(QAbstractButton* button) {
  // clicked, not toggled: setting a check box from a record sends toggled alone and so is no edit.
  connect(button, &QAbstractButton::clicked, this, [this] { MarkFieldsChanged(); });
}

void RecordWindow::WatchField(QComboBox* combo) {
  connect(combo, &QComboBox::activated, this, [this] { MarkFieldsChanged(); });
  // An editable combo box is changed by picking and by typing, so both are watched. It must be
  // made editable before this call, or its line edit does not exist yet.
  if (QLineEdit* edit = combo->lineEdit()) WatchField(edit);
}

void RecordWindow::AddUpdateButton(QAbstractButton* button) {
  // The pointer is kept and used at each change of rights, so the button must live as long as the
  // window. Its state is set at once, as it may be added after ApplyUpdateRight has run.
  updateButtons_.push_back(button);
  button->setEnabled(canUpdate());
}

QPushButton* RecordWindow::MakeOkButton() {
  const QString text = LoadText(vor::text::kButtonOk);
  auto* ok = new QPushButton(text, this);
  ok->setObjectName(QStringLiteral("c1"));
  ok->setAccessibleName(text);
  // keyPressEvent looks for the button marked as default when Return is pressed in a field.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Asks for the right first, so that the user gets the message that Save alone would not give.
    if (!RefuseWithoutRight()) Save();
  });
  AddUpdateButton(ok);
  return ok;
}

QPushButton* RecordWindow::MakeCancelButton() {
  const QString text = LoadText(vor::text::kButtonCancel);
  auto* cancel = new QPushButton(text, this);
  cancel->setObjectName(QStringLiteral("c2"));
  cancel->setAccessibleName(text);
  connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
  return cancel;
}

void RecordWindow::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The Enter key of the number pad carries KeypadModifier, so that one is masked out. Ctrl+Return
  // or Shift+Return still goes to the base class.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    CVorView::keyPressEvent(event);
    return;
  }
  // The fields pass Return on. As in a dialog, a button that has the focus takes it, else the
  // default button (OK).
  auto* focused = qobject_cast<QPushButton*>(focusWidget());
  // With the focus on Cancel, Return cancels and does not save.
  if (focused && focused->isEnabled() && focused->isVisible()) {
    // Accepted before the click, because the click may close this window.
    event->accept();
    focused->click();
    return;
  }
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (!button->isDefault() || !button->isVisible()) continue;
    event->accept();
    if (button->isEnabled()) {
      button->click();
    } else {
      // A click on a disabled button does nothing, so the user is told here why. The message
      // appears only if the right is missing; a default button disabled for another reason just
      // swallows the key.
      RefuseWithoutRight();
    }
    return;
  }
  CVorView::keyPressEvent(event);
}
