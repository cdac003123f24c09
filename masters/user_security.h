// CVor40Form: the User Security Information window, which creates, changes and deletes the users
// of the program: their passwords, the functions each may open and change, and the window each
// sees first.
//
// It follows the record window pattern with the security file and its own messages. A stored
// password is never shown: for a user who has one, both password fields hold a placeholder of
// eight characters that no password can contain. Saving with the placeholder left as it is keeps
// the stored password field byte for byte; a password typed into both fields replaces it (kept in
// capitals, hashed by the store as it writes); "Password Not Required" empties it.
#ifndef ORVANA_MASTERS_USER_SECURITY_H
#define ORVANA_MASTERS_USER_SECURITY_H

#include <QString>
#include <array>
#include <optional>

#include "masters/record_files.h"
#include "shell/view.h"
#include "voriobt.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CVor40Form : public CVorView {
  Q_OBJECT

 public:
  // Opens on the first user of the name list. Changes need canUpdate entry 4 of the signed-on
  // user: without it OK and "Reports..." are disabled, and edits count as no change.
  explicit CVor40Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor40Form() override;

  // What both password fields show for a user who has a password. Its characters are outside
  // Latin-1, so no stored or typed password is ever equal to it.
  static QString PasswordPlaceholder();

  // Clear Fields (57632) and Delete User (9041), enabled with the update right; First, Prev,
  // Next and Last User (9043-9046).
  bool commandEnabled(int commandId) const override;
  bool handlesCommand(int commandId) const override;
  void onCommand(int commandId) override;
  std::vector<Menu> windowMenus() const override;
  // With unsaved edits: 9397 (Yes / No); No keeps the window open.
  bool canClose() override;
  // CVorDocSecHint code 2 naming the user shown reloads it; code 3 removes the name (and clears
  // the window when it was the user shown); other hints are ignored, no hint repaints.
  void OnUpdate(CVorView* sender, int code, const Hint& hint) override;

  // The operations, also run by the buttons and commands.
  bool Save();                   // OK: the checks in order, then write or update; true when saved
  void DeleteSelected();         // 9041
  void ClearFields();            // 57632
  void Navigate(int commandId);  // 9043-9046
  void CloseWindow();            // Cancel
  void OpenReportDefinitions();  // "Reports..." (4006)

  // What the window shows, for tests.
  QComboBox* selector() const { return name_; }
  bool isRecordShown() const { return shownName_.has_value(); }
  QString shownName() const { return shownName_.value_or(QString()); }
  int16_t loadedChangeCount() const { return loadedChangeCount_; }
  bool fieldsChanged() const { return fieldsChanged_; }
  bool canUpdate() const;

 private:
  void BuildLayout();
  void WatchWhenAllowed(QLineEdit* edit);
  void WatchWhenAllowed(QCheckBox* box);
  void WatchWhenAllowed(QRadioButton* radio);
  void MarkChanged();
  // The first edit of a field showing the placeholder replaces it as a whole.
  void DropPlaceholderRest(QLineEdit* edit);
  void UpdatePasswordFieldsEnabled();

  void FillSelector();
  void InsertSorted(const QString& name);
  void RemoveName(const QString& name);
  void SelectName(const QString& name);
  void LoadSelected();
  void ShowLoaded(const SecurityRecord& user);
  void ShowFields(const SecurityRecord& user);
  void ReloadShown();
  void Clear(bool focusName);
  QString NameText() const;

  // The checks of OK in their order; the first failure shows its input error, puts the focus on
  // its field and returns false. On success the password to store is decided.
  bool ValidateFields(bool* isNewName);
  // The window's fields over a user record (a new one or the stored one).
  void CopyFieldsInto(SecurityRecord& user, bool isNew) const;
  int CheckedInitialWindow() const;

  const RecordFile& file_;
  QComboBox* name_ = nullptr;
  QLineEdit* password_ = nullptr;
  QLineEdit* verify_ = nullptr;
  QCheckBox* passwordNotRequired_ = nullptr;
  std::array<QCheckBox*, 7> access_{};
  std::array<QCheckBox*, 5> update_{};
  std::array<QRadioButton*, 7> initial_{};
  QButtonGroup* initialGroup_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* reports_ = nullptr;

  SecurityRecord shown_{};  // the user shown; its password field always as the store holds it
  std::optional<QString> shownName_;
  int16_t loadedChangeCount_ = 0;
  bool fieldsChanged_ = false;
  bool loading_ = false;  // selector changes made by the window itself load nothing

  // Decided by the checks of OK: keep the stored password field, or store this one (capitals,
  // empty for none).
  bool keepStoredPassword_ = false;
  QString newPassword_;
};

#endif  // ORVANA_MASTERS_USER_SECURITY_H
