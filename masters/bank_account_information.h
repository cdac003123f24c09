// CVor6Form, Bank Account Information: creates, changes and deletes bank accounts, and gives a new
// account its starting balance and starting check number.
#ifndef ORVANA_MASTERS_BANK_ACCOUNT_INFORMATION_H
#define ORVANA_MASTERS_BANK_ACCOUNT_INFORMATION_H

#include "masters/record_window.h"
#include "voriobt.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// An account has activity (and may not be deleted) while its balance or any of its this-month and
// this-year statistics is non-zero to the cent. Shared by both bank windows.
bool BankAccountHasActivity(const BankRecord& bank);

class CVor6Form : public RecordWindow {
  Q_OBJECT

 public:
  explicit CVor6Form(CVorDoc& document, QWidget* parent = nullptr);
  ~CVor6Form() override;

  // The buttons' actions: input error 9251 when no stored account is selected, else the
  // statistics window (700) or the reconciliation dialog (800) on the shown account.
  void ShowStats();
  void Reconcile();

 protected:
  void ShowFields(const RecordBuffer& record) override;
  void ClearFieldValues() override;
  bool ValidateFields() override;
  void CopyFieldsInto(RecordBuffer& record) override;
  void InitNewRecord(RecordBuffer& record) override;
  bool HasActivity(const RecordBuffer& record) const override;
  // After OK the maximum shows the amount accepted (0.00 without overdraft); the starting values
  // stay shown only for a new account, the one kind of save that uses them.
  void AfterSave(const RecordBuffer& record) override;

 private:
  int16_t CheckedType() const;
  void CheckType(int16_t accountType);
  bool SelectionMade();

  QLineEdit* description_ = nullptr;
  QLineEdit* accountId_ = nullptr;
  QRadioButton* checking_ = nullptr;
  QRadioButton* savings_ = nullptr;
  QRadioButton* creditCard_ = nullptr;
  QRadioButton* other_ = nullptr;
  QCheckBox* overdraftAllowed_ = nullptr;
  QLineEdit* maximumAmount_ = nullptr;
  QLineEdit* startingCheck_ = nullptr;
  QLineEdit* startingBalance_ = nullptr;
  QPushButton* showStats_ = nullptr;
  QPushButton* reconcile_ = nullptr;

  // The values the last successful validation accepted, for the save that follows it.
  double maxOverdraft_ = 0;
  int32_t startingCheckNumber_ = 0;
  double startingBalanceAmount_ = 0;
};

#endif  // ORVANA_MASTERS_BANK_ACCOUNT_INFORMATION_H
