// The column mapping of a CSV bank statement (dialog 860): which column holds the date, the
// amount (or the debit and the credit), the check number, the payee and the memo, the date format
// and the separators, with the file's first lines shown to choose by.
#ifndef ORVANA_REGISTER_CSV_MAPPING_DIALOG_H
#define ORVANA_REGISTER_CSV_MAPPING_DIALOG_H

#include <QDialog>
#include <string>
#include <vector>

#include "statement/statement.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace vor::reg {

// Opens on mapping (the one kept for the account, or the standard one) with preview, the first
// lines of the file split into fields. OK needs a date column and either an amount column or both
// a debit and a credit column (64346 otherwise, the dialog kept) and a date format (64347).
class CsvMappingDialog : public QDialog {
  Q_OBJECT

 public:
  CsvMappingDialog(const vor::statement::CsvMapping& mapping,
                   const std::vector<std::vector<std::string>>& preview, QWidget* owner = nullptr);

  // The mapping as chosen; meaningful after OK.
  const vor::statement::CsvMapping& mapping() const { return mapping_; }

 public slots:
  void accept() override;

 private:
  QComboBox* ColumnChoice(int id, int column, int columns);

  vor::statement::CsvMapping mapping_;
  QComboBox* date_ = nullptr;
  QComboBox* amount_ = nullptr;
  QComboBox* debit_ = nullptr;
  QComboBox* credit_ = nullptr;
  QComboBox* check_ = nullptr;
  QComboBox* payee_ = nullptr;
  QComboBox* memo_ = nullptr;
  QLineEdit* dateFormat_ = nullptr;
  QComboBox* decimal_ = nullptr;
  QComboBox* field_ = nullptr;
  QSpinBox* headerLines_ = nullptr;
  QTableWidget* preview_ = nullptr;
};

// The settings key of an account's mapping: "CsvMapping" and the bank id.
[[nodiscard]] std::string CsvMappingKey(int16_t bankId);

// The mapping of path for bankId: the dialog on the kept mapping and the file's first lines; on
// OK the mapping is kept for the account (a failure to keep it does not stop the import). False
// when the user cancelled or the file cannot be read as text (64304 with the reason).
bool ChooseCsvMapping(QWidget* owner, const std::string& path, int16_t bankId,
                      vor::statement::CsvMapping* mapping);

}  // namespace vor::reg

#endif  // ORVANA_REGISTER_CSV_MAPPING_DIALOG_H
