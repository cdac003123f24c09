// The list box (template 8200): a small modal dialog that offers a choice among the categories,
// the companies or the bank accounts.
#pragma once

#include <QString>
#include <QStringList>

#include "shell/input_box.h"

class QComboBox;

namespace vor {

// What a list box offers, in key order of its file.
enum ListBoxKind : int {
  kListCategories = 1,    // names of the categories that take postings (summaryOnly 0)
  kListCompanies = 2,     // names of all companies
  kListBankAccounts = 3,  // "3-First National": FormatBankChoice of bankId and description
};

}  // namespace vor

// The texts a list box of the given kind offers, read from the store now (the file must be open).
// Any other kind offers nothing. A store failure ends the list where it happened; the store has
// already shown its box.
QStringList ListBoxChoices(int kind);

// The dialog itself, on the input box's frame. It fills its list when it is made and selects the
// first entry. The caption starts as "List Box", the prompt empty.
class CListBoxDialog : public CPromptDialog {
  Q_OBJECT

 public:
  // Control ids; each control's object name is "c" followed by its id.
  static constexpr int kPromptId = 8201;
  static constexpr int kChoicesId = 8202;
  // The longest text a choice can hand back (a bank choice; names are shorter).
  static constexpr int kChosenLength = 33;

  explicit CListBoxDialog(int kind, QWidget* owner = nullptr);

  int Kind() const { return kind_; }
  // After OK, the text of the selected entry (empty when the list is empty); before, empty.
  QString Chosen() const { return chosen_; }

  void accept() override;

 private:
  int kind_;
  QComboBox* choices_;
  QString chosen_;
};

// Shows a list box of the given kind owned by owner, with the given caption and the text of
// promptTextNumber as its prompt (empty when the table has no such text). Returns 1 (OK) with
// *chosen set to the selected entry's text (empty when the list is empty), or 2 (Cancel, Escape or
// the close box) with *chosen unchanged. A caller of kind 3 takes the bank id as the number before
// the hyphen (BankIdFromChoice). chosen must not be null.
int ListBox(QWidget* owner, const QString& caption, int promptTextNumber, int kind,
            QString* chosen);
