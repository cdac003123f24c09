// The record window pattern shared by every window that maintains one master file: a selector of
// the file's keys, the fields of one record, Clear Fields, navigation on the selector and the
// close question, over a RecordSession that loads, saves under the changeCount check, deletes with
// the activity rule and reads the update hints.
#ifndef ORVANA_MASTERS_RECORD_WINDOW_H
#define ORVANA_MASTERS_RECORD_WINDOW_H

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <vector>

#include "masters/record_files.h"
#include "masters/record_messages.h"
#include "masters/record_session.h"
#include "shell/view.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

// A selector's entries as a list model over a RecordKeyList: a combo box given it as its model
// reads the texts it shows from the list, and no item object is made per record. Any combo box of
// record keys may use it (a list of categories in another file's window).
class RecordKeyListModel final : public QAbstractListModel {
 public:
  RecordKeyListModel(bool sortByText, QObject* parent)
      : QAbstractListModel(parent), list_(sortByText) {}

  const RecordKeyList& list() const { return list_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : list_.size();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= list_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole) {
      return list_.at(index.row()).text;
    }
    return {};
  }

  // Replaces every entry (a model reset).
  void Assign(RecordKeyList list) {
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
  }
  // Inserts at the entry's place and returns its row; a key already listed stays as it is.
  int Insert(RecordKeyList::Entry entry) {
    bool inserted = false;
    const int index = list_.Insert(std::move(entry), &inserted,
                                   [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    if (inserted) endInsertRows();
    return index;
  }
  // Removes the key's row; returns the row it had, -1 when it was not listed.
  int Remove(const RecordKey& key) {
    const int index =
        list_.Remove(key, [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    if (index >= 0) endRemoveRows();
    return index;
  }

 private:
  RecordKeyList list_;
};

// What differs between the record windows. Every member has a default, so that a window names
// only its own settings in a designated initializer.
struct RecordWindowSettings {
  int templateNumber = 0;  // 100 for category information; the window is named "d100"
  int titleText = 0;       // the window title: the first line of this template string
  RecordKind kind = RecordKind::kCategory;
  int updateRight = 0;  // the canUpdate entry needed to change records
  RecordMessages messages{};
  bool hasOkButton = true;            // information windows: OK saves, Clear Fields, close question
  bool selectorAcceptsTyping = true;  // a typed key makes a new record (information windows)
  // Typing a key sets fieldsChanged; not in user security, where only the passwords and the
  // rights are edits.
  bool typedKeyIsEdit = true;
  bool addsKeyOnAddedHint = false;   // statistics windows and special options list new keys
  bool opensOnFirstRecord = false;   // report definition opens on its first entry, not the current
  bool createsMissingRecord = true;  // OK on a key no record has writes a new one (not special
                                     // options, which only changes existing companies)
  std::vector<int16_t> ignoredBankSenders{};  // bank information ignores the reconciliation windows
  QString menuNoun{};  // "Category": "&Delete Category", "&First Category\tShift+F7"
                       // (the nouns are texts kRecordNounCategory ...)
};

// The Edit menu's First, Prev, Next and Last items of a window that walks records of noun
// ("&First Company\tShift+F7" ...), shared by every window that moves through a file's keys.
std::vector<CVorView::MenuItem> RecordNavigationItems(const QString& noun);

class RecordWindow : public CVorView {
  Q_OBJECT

 public:
  RecordWindow(CVorDoc& document, RecordWindowSettings settings, QWidget* parent = nullptr);
  ~RecordWindow() override;

  // The pattern's commands: Clear Fields (57632), Delete (9041), First/Prev/Next/Last (9043-9046).
  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  bool canClose() override;
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

  // The operations, also run by the buttons and commands.
  bool Save();                   // OK: validations, then write or update; true when saved
  void DeleteSelected();         // 9041
  void ClearFields();            // 57632
  void Navigate(int commandId);  // 9043-9046
  void CloseWindow();            // Cancel: the close question, then the frame closes

  // What the window shows, for its own code and for tests.
  QComboBox* selector() const { return selector_; }
  const RecordBuffer& shownRecord() const { return session_.shown(); }
  bool isRecordShown() const { return session_.isShown(); }
  QString shownKeyText() const;
  int16_t loadedChangeCount() const { return session_.loadedChangeCount(); }
  bool fieldsChanged() const { return fieldsChanged_; }
  bool canUpdate() const;
  const RecordWindowSettings& settings() const { return settings_; }
  const RecordFile& file() const { return file_; }
  // The session behind the window: the shown record, its loaded changeCount, the store access.
  const RecordSession& session() const { return session_; }
  // The key of the selector's entry (empty when nothing is selected).
  RecordKey SelectedKey() const;

 protected:
  // --- What each window gives ------------------------------------------------------------------
  // Shows every field of the record (the key is in the selector already).
  virtual void ShowFields(const RecordBuffer& record) = 0;
  // Empties the fields (or sets their defaults) for Clear Fields and for a cleared window.
  virtual void ClearFieldValues() = 0;
  // The window's validations in order: the first failure shows its input error, puts the focus on
  // its field and returns false.
  virtual bool ValidateFields() { return true; }
  // Copies the window's fields over the record (a new one or the stored one).
  virtual void CopyFieldsInto(RecordBuffer& record) = 0;
  // Sets the new-record values of the fields the window does not show (the key is set already).
  virtual void InitNewRecord(RecordBuffer& record);
  // The activity rule of the delete; the default says the record has none.
  virtual bool HasActivity(const RecordBuffer& record) const;
  // Hints the pattern does not handle itself (other files' hints).
  virtual void OnOtherHint(CVorView* sender, int code, const Hint& hint);
  // After a record was loaded or reloaded and shown, or the fields cleared (keyShown false).
  virtual void AfterShow(bool keyShown);
  // After a successful save (the record as stored, shown already).
  virtual void AfterSave(const RecordBuffer& record);

  // --- Services for the windows ---------------------------------------------------------------
  // Fills the selector, selects the current record (or the first) and loads it. The window's
  // constructor calls it last, once its fields exist.
  void Open();
  // Watch a field: a user's edit sets fieldsChanged.
  void WatchField(QLineEdit* edit);
  void WatchField(QAbstractButton* button);
  void WatchField(QComboBox* combo);
  // Only a user who may change records edits them: without the right nothing asks on close.
  void MarkFieldsChanged() {
    if (canUpdate()) fieldsChanged_ = true;
  }
  void ClearFieldsChanged() { fieldsChanged_ = false; }
  void SetLoadedChangeCount(int16_t changeCount) { session_.SetLoadedChangeCount(changeCount); }
  // Buttons disabled without the update right when the window opens (OK is one of them).
  void AddUpdateButton(QAbstractButton* button);
  // The standard buttons: OK ("c1", saves) and Cancel ("c2", closes).
  QPushButton* MakeOkButton();
  QPushButton* MakeCancelButton();
  // Whether the key is held by a record of the file (read without a lock).
  bool KeyExists(const QString& keyText) const;
  // The key text in the selector now (typed or selected).
  QString SelectorText() const;

  // For one-field changes outside the OK path (the statistics windows' Adjust commands): reads the
  // shown record with a lock into record and checks its changeCount against the loaded one. False
  // after the message (9168 or 9173, the lock released); true with the record locked.
  bool LockShownForChange(RecordBuffer& record);
  // Adds 1 to changeCount, updates with release and broadcasts code 2; on failure 9169, unlock,
  // and false. On success the record is shown again.
  bool UpdateLockedRecord(RecordBuffer& record);
  // Gives up a change begun with LockShownForChange.
  void UnlockRecord(RecordBuffer& record);

  // Loads the selector entry (or reloads the shown record) and shows it.
  void LoadSelected();
  void ReloadShown();

  // Return presses the focused push button or else the window's default button (OK), as in a
  // dialog; with OK disabled for want of the right, it says so.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillSelector();
  void InsertKey(const RecordKey& key, const QString& text);
  void RemoveKey(const RecordKey& key);
  void RenameKey(const RecordKey& key, const QString& text);
  void SelectKey(const RecordKey& key);
  bool LoadKey(const RecordKey& key, const QString& keyText);
  void ShowShown();
  void Clear(bool focusSelector);
  void ApplyUpdateRight();
  // Without the update right: says so (OK or Return pressed by the user) and true. Commands and
  // calls that come anyway are refused silently by the operations themselves.
  bool RefuseWithoutRight();
  QString FileErrorKey(const RecordKey& key) const;

  RecordWindowSettings settings_;
  const RecordFile& file_;
  RecordSession session_;
  QComboBox* selector_ = nullptr;
  RecordKeyListModel* keys_ = nullptr;  // the selector's entries, owned by the selector's model
  bool fieldsChanged_ = false;
  bool loading_ = false;  // selector changes made by the window itself load nothing
  std::vector<QAbstractButton*> updateButtons_;
};

#endif  // ORVANA_MASTERS_RECORD_WINDOW_H
