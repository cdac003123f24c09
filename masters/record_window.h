// The record window pattern shared by every window that maintains one master file: a selector of
// the file's keys, the fields of one record, loading, saving under the changeCount check, deleting
// with the activity rule, Clear Fields, navigation on the selector, the close question and the
// update hints.
#ifndef ORVANA_MASTERS_RECORD_WINDOW_H
#define ORVANA_MASTERS_RECORD_WINDOW_H

#include <QString>
#include <functional>
#include <vector>

#include "masters/record_files.h"
#include "masters/record_messages.h"
#include "shell/view.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

// What differs between the record windows. Every member has a default, so that a window names
// only its own settings in a designated initializer.
struct RecordWindowSettings {
  int templateNumber = 0;          // 100 for category information; the window is named "d100"
  int titleText = 0;               // the window title: the first line of this template string
  RecordKind kind = RecordKind::kCategory;
  int updateRight = 0;             // the canUpdate entry needed to change records
  RecordMessages messages{};
  bool hasOkButton = true;         // information windows: OK saves, Clear Fields, close question
  bool selectorAcceptsTyping = true;  // a typed key makes a new record (information windows)
  // Typing a key sets fieldsChanged; not in user security, where only the passwords and the
  // rights are edits.
  bool typedKeyIsEdit = true;
  bool addsKeyOnAddedHint = false; // statistics windows and special options list new keys
  bool opensOnFirstRecord = false; // report definition opens on its first entry, not the current
  bool createsMissingRecord = true;  // OK on a key no record has writes a new one (not special
                                     // options, which only changes existing companies)
  std::vector<int16_t> ignoredBankSenders{};  // bank information ignores the reconciliation windows
  QString menuNoun{};              // "Category": "&Delete Category", "&First Category\tShift+F7"
};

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
  bool Save();                  // OK: validations, then write or update; true when saved
  void DeleteSelected();        // 9041
  void ClearFields();           // 57632
  void Navigate(int commandId); // 9043-9046
  void CloseWindow();           // Cancel: the close question, then the frame closes

  // What the window shows, for its own code and for tests.
  QComboBox* selector() const { return selector_; }
  const RecordBuffer& shownRecord() const { return shown_; }
  bool isRecordShown() const { return shownKey_.has_value(); }
  QString shownKeyText() const;
  int16_t loadedChangeCount() const { return loadedChangeCount_; }
  bool fieldsChanged() const { return fieldsChanged_; }
  bool canUpdate() const;
  const RecordWindowSettings& settings() const { return settings_; }
  const RecordFile& file() const { return file_; }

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
  void SetLoadedChangeCount(int16_t changeCount) { loadedChangeCount_ = changeCount; }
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

 private:
  void FillSelector();
  void InsertSorted(const QString& keyText);
  void RemoveKey(const QString& keyText);
  void SelectKey(const QString& keyText);
  bool LoadKey(const QString& keyText);
  void ShowLoaded(const RecordBuffer& record);
  void Clear(bool focusSelector);
  bool HintNamesShown(const Hint& hint) const;
  void SetCurrentRecord(const QString& keyText);
  QString CurrentRecordOfDocument() const;
  void ApplyUpdateRight();
  QString FileErrorKey(const RecordBuffer& record) const;

  RecordWindowSettings settings_;
  const RecordFile& file_;
  QComboBox* selector_ = nullptr;
  RecordBuffer shown_;
  std::optional<QString> shownKey_;
  int16_t loadedChangeCount_ = 0;
  bool fieldsChanged_ = false;
  bool loading_ = false;  // selector changes made by the window itself load nothing
  std::vector<QAbstractButton*> updateButtons_;
};

#endif  // ORVANA_MASTERS_RECORD_WINDOW_H
