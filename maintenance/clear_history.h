// CVor43Dialog, Clear History File: the modal dialog that deletes the old items of one bank
// account (and optionally cash payments) up to a cut-off date, after offering a backup.
#ifndef ORVANA_MAINTENANCE_CLEAR_HISTORY_H
#define ORVANA_MAINTENANCE_CLEAR_HISTORY_H

#include <QDialog>
#include <cstdint>

#include "maintenance/clear_history_ids.h"

class CVorDoc;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace vor::clearing {
struct HistoryClearResult;
}

class CVor43Dialog : public QDialog {
  Q_OBJECT

 public:
  // Opens with every bank account listed in key order ("%-i-%s"), the first one selected and
  // read, the cut-off date 90 days before today (by the program's clock), the three boxes clear
  // and the focus on the account list. Without the user security update right OK is disabled.
  explicit CVor43Dialog(CVorDoc& document, QWidget* owner = nullptr);
  ~CVor43Dialog() override;

  // OK. Refuses with 9315 when no account is selected (focus: the list) and with 9314 when the
  // cut-off date does not parse (focus: the date); the accepted date is shown again formatted.
  // Asks 9437 (Yes / No; No stops), then 9439 / 9440 (Yes / No): Yes backs up the history file
  // without the store's question (9179 with 9163 when that fails) and clears nothing; No clears.
  // A clear is all or nothing: after it the dialog broadcasts one batch hint (sender 43, code 2,
  // only the history flag) and stays open with the focus on the list. A failed clear leaves the
  // history file as it was: it shows the file error of the failed step with 9163 (9175 the clear
  // could not begin, 9178 the file is empty or cannot be read, 9177 the walk could not go on, 9171
  // an item could not be deleted, with its date, check number and payee, 9176 the commit failed),
  // then 9438, and sends no hint. Where the file could not be read (9178, 9177) it then offers the
  // restore of the history file from its backup through the store's own question (9180 with 9163
  // when the restore fails; a batch hint as above when it succeeds). The dialog never closes here.
  void accept() override;

  // The dialog's menu: Clear Fields empties the date, clears the boxes, selects no account and
  // puts the focus on the list; I'm Stuck shows help topic 143.
  void ClearFields();
  void ShowHelp();

  // The bank id of the account last selected and read; 0 when none is.
  int16_t selectedBankId() const { return bankId_; }

 private:
  // Reads the account the list shows (9168 with 9160 and the list text when that fails).
  void ReadSelectedAccount();
  void ShowClearFailure(const vor::clearing::HistoryClearResult& result);
  void OfferRestore();
  void BroadcastHistoryChanged();

  CVorDoc& document_;
  int16_t bankId_ = 0;
  QComboBox* accounts_ = nullptr;
  QLineEdit* cutOff_ = nullptr;
  QCheckBox* uncleared_ = nullptr;
  QCheckBox* cash_ = nullptr;
  QCheckBox* taxDeductible_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Runs the dialog modally, owned by owner; the main frame's entry for template 4300.
void RunClearHistoryDialog(CVorDoc& document, QWidget* owner);

#endif  // ORVANA_MAINTENANCE_CLEAR_HISTORY_H
