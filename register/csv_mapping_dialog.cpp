// The CSV column mapping dialog: the columns chosen by the first lines of the file, the choice
// checked and kept per account in the settings.
#include "register/csv_mapping_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "masters/form_layout.h"
#include "register/reconcile_ids.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace vor::reg {
namespace {

namespace ids = vor::csv_mapping;
constexpr int kPreviewLines = 8;
constexpr int kLeastColumns = 8;  // offered even when the preview is narrower
constexpr int kSettingSize = 256;
// The order matches the items of the field separator box, because the constructor and accept()
// both use the box index as an index into this array. A further separator needs an item at the
// same place there, a higher loop bound in the constructor and a higher clamp in accept().
constexpr char kSeparators[] = {',', ';', '\t'};

}  // namespace

// The controls are filled from the mapping passed in, while mapping_ holds a copy that only a
// successful accept() replaces. After a cancel mapping() therefore still returns the mapping the
// dialog opened on. The preview is copied into table cells here and not needed afterwards.
CsvMappingDialog::CsvMappingDialog(const vor::statement::CsvMapping& mapping,
                                   const std::vector<std::vector<std::string>>& preview,
                                   QWidget* owner)
    : QDialog(owner), mapping_(mapping) {
  setObjectName(QStringLiteral("d%1").arg(ids::kTemplate));
  setWindowTitle(LoadText(ids::kTextTitle, "CSV Statement Columns"));
  // Rows may differ in length, so the widest one decides: a widest row of 5 fields still offers 8
  // columns, one of 11 offers 11. An empty preview leaves 0 here and also gives 8.
  size_t widest = 0;
  for (const auto& row : preview) widest = std::max(widest, row.size());
  const int columns = std::max(kLeastColumns, static_cast<int>(widest));

  auto* form = new QFormLayout;
  // Each call adds one form row, so the order of the calls is the order on screen. The lambda
  // holds locals by reference and must not outlive the constructor.
  auto choice = [&](int id, int label, const char* fallback, int column) {
    QComboBox* box = ColumnChoice(id, column, columns);
    const QString text = LoadText(label, fallback);
    box->setAccessibleName(vor::Plain(text));
    form->addRow(vor::form::BuddyLabel(text, box, this), box);
    return box;
  };
  // In the fallback texts each row of the form has a mnemonic letter of its own, from D, A, B, R
  // and H here to F, S, T and L below; a new row needs a letter still free.
  date_ = choice(ids::kDate, ids::kTextDate, "&Date", mapping.dateColumn);
  amount_ = choice(ids::kAmount, ids::kTextAmount, "&Amount", mapping.amountColumn);
  debit_ = choice(ids::kDebit, ids::kTextDebit, "De&bit", mapping.debitColumn);
  credit_ = choice(ids::kCredit, ids::kTextCredit, "C&redit", mapping.creditColumn);
  check_ = choice(ids::kCheck, ids::kTextCheck, "C&heck Number", mapping.checkColumn);
  payee_ = choice(ids::kPayee, ids::kTextPayee, "&Payee", mapping.payeeColumn);
  memo_ = choice(ids::kMemo, ids::kTextMemo, "&Memo", mapping.memoColumn);

  const QString formatText = LoadText(ids::kTextDateFormat, "Date &Format");
  dateFormat_ = vor::form::Named(new QLineEdit(QString::fromStdString(mapping.dateFormat), this),
                                 ids::kDateFormat, vor::Plain(formatText));
  form->addRow(vor::form::BuddyLabel(formatText, dateFormat_, this), dateFormat_);
  const QString decimalText = LoadText(ids::kTextDecimal, "Decimal &Separator");
  decimal_ = vor::form::Named(new QComboBox(this), ids::kDecimal, vor::Plain(decimalText));
  decimal_->addItems({QStringLiteral("."), QStringLiteral(",")});
  // A separator other than the comma shows as the point, and OK then stores the point.
  decimal_->setCurrentIndex(mapping.decimalSeparator == ',' ? 1 : 0);
  form->addRow(vor::form::BuddyLabel(decimalText, decimal_, this), decimal_);
  const QString fieldText = LoadText(ids::kTextField, "Field Separa&tor");
  field_ = vor::form::Named(new QComboBox(this), ids::kField, vor::Plain(fieldText));
  field_->addItems({QStringLiteral(","), QStringLiteral(";"), LoadText(ids::kTextTab, "Tab")});
  // A separator that matches none of the three leaves the box on its first item, the comma, which
  // OK then stores.
  for (int i = 0; i < 3; ++i) {
    if (mapping.fieldSeparator == kSeparators[i]) field_->setCurrentIndex(i);
  }
  form->addRow(vor::form::BuddyLabel(fieldText, field_, this), field_);
  const QString headerText = LoadText(ids::kTextHeaderLines, "&Lines Before the First");
  headerLines_ = vor::form::Named(new QSpinBox(this), ids::kHeaderLines, vor::Plain(headerText));
  // The spin box pulls a value outside its range to the nearest end: 120 lines would show, and be
  // stored on OK, as 99.
  headerLines_->setRange(0, 99);
  headerLines_->setValue(mapping.headerLines);
  form->addRow(vor::form::BuddyLabel(headerText, headerLines_, this), headerLines_);

  // The table's standard header counts its columns from 1, so header 3 is the "Column 3" of the
  // boxes above. Since columns is at least the widest row, each field has a cell; a shorter row
  // leaves its last cells without an item.
  preview_ = new QTableWidget(static_cast<int>(preview.size()), columns, this);
  preview_->setObjectName(QStringLiteral("c%1").arg(ids::kPreview));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < static_cast<int>(preview.size()); ++r) {
    const auto& row = preview[static_cast<size_t>(r)];
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      preview_->setItem(r, c,
                        new QTableWidgetItem(QString::fromStdString(row[static_cast<size_t>(c)])));
    }
  }
  preview_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  const QString okText = LoadText(vor::text::kButtonOk, "OK");
  const QString cancelText = LoadText(vor::text::kButtonCancel, "Cancel");
  auto* ok = vor::form::Named(new QPushButton(okText, this), 1, okText);
  auto* cancel = vor::form::Named(new QPushButton(cancelText, this), 2, cancelText);
  ok->setDefault(true);
  auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  // This goes to the override below, so the checks run before the dialog can close.
  connect(buttons, &QDialogButtonBox::accepted, this, &CsvMappingDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CsvMappingDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);
  date_->setFocus();
}

// Item 0 is "(none)" and item n stands for the zero-based column n - 1: column 3 selects item 4,
// "Column 4". A negative column, or one past those offered, falls back to "(none)", and OK then
// stores it as -1.
QComboBox* CsvMappingDialog::ColumnChoice(int id, int column, int columns) {
  auto* box = new QComboBox(this);
  box->setObjectName(QStringLiteral("c%1").arg(id));
  box->addItem(LoadText(ids::kTextNone, "(none)"));
  const QString name = LoadText(ids::kTextColumn, "Column %1");
  for (int c = 0; c < columns; ++c) box->addItem(name.arg(c + 1));
  box->setCurrentIndex(column >= 0 && column < columns ? column + 1 : 0);
  return box;
}

void CsvMappingDialog::accept() {
  // Item 0 is "(none)": the column is the item less one.
  auto column = [](QComboBox* box) { return box->currentIndex() - 1; };
  // The choice is gathered in a copy, so a failed check leaves mapping_ as it was and the dialog
  // open. Starting from mapping_ keeps whatever has no control here.
  vor::statement::CsvMapping chosen = mapping_;
  chosen.dateColumn = column(date_);
  chosen.amountColumn = column(amount_);
  chosen.debitColumn = column(debit_);
  chosen.creditColumn = column(credit_);
  chosen.checkColumn = column(check_);
  chosen.payeeColumn = column(payee_);
  chosen.memoColumn = column(memo_);
  chosen.dateFormat = dateFormat_->text().trimmed().toStdString();
  chosen.decimalSeparator = decimal_->currentIndex() == 1 ? ',' : '.';
  // The clamp keeps the index inside the array even when the box reports -1 for no selection.
  chosen.fieldSeparator = kSeparators[std::clamp(field_->currentIndex(), 0, 2)];
  chosen.headerLines = headerLines_->value();
  // An amount column is enough by itself. Without one, debit 2 with credit 3 passes, but debit 2
  // with credit "(none)" is refused.
  const bool amountGiven =
      chosen.amountColumn >= 0 || (chosen.debitColumn >= 0 && chosen.creditColumn >= 0);
  if (chosen.dateColumn < 0 || !amountGiven) {
    InputErrorMessage(this, ids::kTextColumnsNeeded);
    date_->setFocus();
    return;
  }
  // The text was trimmed above, so a format of blanks alone is refused too.
  if (chosen.dateFormat.empty()) {
    InputErrorMessage(this, ids::kTextFormatNeeded);
    dateFormat_->setFocus();
    return;
  }
  mapping_ = chosen;
  QDialog::accept();
}

// Bank 12 gives "CsvMapping12". Mappings already kept are found by this exact text, so changing it
// would lose them.
std::string CsvMappingKey(int16_t bankId) { return "CsvMapping" + std::to_string(bankId); }

// The kept mapping has to be read first, since its field separator splits the preview. *mapping is
// written only after OK; on a false return it is as the caller left it.
bool ChooseCsvMapping(QWidget* owner, const std::string& path, int16_t bankId,
                      vor::statement::CsvMapping* mapping) {
  vor::statement::CsvMapping start;
  const QString kept = ReadSettingText(CsvMappingKey(bankId), kSettingSize);
  // A kept text that cannot be parsed counts as none: start is set back to the standard mapping,
  // dropping anything the attempt filled in.
  if (kept.isEmpty() || !vor::statement::CsvMapping::FromSettingText(kept.toStdString(), &start)) {
    start = vor::statement::CsvMapping{};
  }
  std::vector<std::vector<std::string>> rows;
  vor::statement::ImportError error;
  // The rows are split once, with the separator the dialog opens on; choosing another one in the
  // dialog does not split them again.
  if (!vor::statement::CsvPreview(path, start.fieldSeparator, kPreviewLines, &rows, &error)) {
    const QString why = QString::fromStdString(error.message);
    InputErrorMessage(owner, vor::reconcile::kTextNotRead, &why);
    return false;
  }
  CsvMappingDialog dialog(start, rows, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  *mapping = dialog.mapping();
  (void)WriteSettingText(CsvMappingKey(bankId), mapping->ToSettingText());
  return true;
}

}  // namespace vor::reg
