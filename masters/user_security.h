// CVor40Form: the User Security Information window, which creates, changes and deletes the users
// of the program: their passwords, the functions each may open and change, and the window each
// sees first.
//
// It is a record window on the security file with its own messages; a changed user found on a
// delete meets 9173 as on a save. A stored password is never shown: for a user who has one, both
// password fields hold a placeholder of eight characters that no password can contain. Saving with
// the placeholder left as it is keeps the stored password field byte for byte; a password typed
// into both fields replaces it (kept in capitals, hashed by the store as it writes); "Password Not
// Required" empties it.
#ifndef ORVANA_MASTERS_USER_SECURITY_H
#define ORVANA_MASTERS_USER_SECURITY_H

#include <QString>
#include <array>

#include "masters/record_window.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CVor40Form : public RecordWindow {
  Q_OBJECT

 public:
  // Opens on the first user of the name list. Changes need canUpdate entry 4 of the signed-on
  // user: without it OK and "Reports..." are disabled, and edits count as no change.
  explicit CVor40Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor40Form() override;

  // What both password fields show for a user who has a password. Its characters are outside
  // Latin-1, so no stored or typed password is ever equal to it.
  static QString PasswordPlaceholder();

  // "Reports..." (4006): leads on to the report definitions, the focus back on the name.
  void OpenReportDefinitions();

  // The name of the user shown; empty when none is.
  QString shownName() const { return shownKeyText(); }

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  // Name, passwords, then the rights, stopping at the first failure. A checked "Password Not
  // Required" empties both password fields; a placeholder that stands for no stored password
  // (another name, or a user without one) is emptied before the passwords are checked.
  bool ValidateFields() override;
  // A user written anew under the name shown (it vanished meanwhile) keeps the password field
  // shown when the placeholder was left as it is.
  void InitNewRecord(RecordBuffer& record) override;
  void CopyFieldsInto(RecordBuffer& record) override;

 private:
  void BuildLayout();
  // The first edit of a field showing the placeholder replaces it as a whole.
  void DropPlaceholderRest(QLineEdit* edit);
  void UpdatePasswordFieldsEnabled();
  // Whether the checked fields keep the stored password field (the placeholder left in both).
  bool KeepsStoredPassword() const;
  // The function of the first radio on, -1 for none.
  int CheckedInitialWindow() const;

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
};

#endif  // ORVANA_MASTERS_USER_SECURITY_H
