// What the three option dialogs of bill entry share: their menu (Clear Fields, I'm Stuck), the
// changed flag with its closing question, and the amount rule of their entry fields.
#ifndef ORVANA_BILLS_BILL_OPTION_DIALOG_H
#define ORVANA_BILLS_BILL_OPTION_DIALOG_H

#include <QDialog>
#include <QString>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vor::bills {

// ParseAmount, and at most two digits after the period: a bill's amounts are whole cents, so
// "10.005" is refused rather than rounded behind the user's back.
[[nodiscard]] bool ParseBillAmount(const QString& text, double* out);

// A modal dialog run during bill entry's OK. It closes with 1 (OK) or 2 (Cancel). Cancel, Escape
// and the close box ask the dialog's closing question while the changed flag is set; No keeps the
// dialog open.
class BillOptionDialog : public QDialog {
  Q_OBJECT

 public:
  // templateNumber names the dialog ("d1100") and gives its caption; unsavedText is the closing
  // question; helpTopic the page of I'm Stuck.
  BillOptionDialog(int templateNumber, int unsavedText, int helpTopic, QWidget* parent);

  bool changed() const { return changed_; }
  // Clear Fields (57632): the dialog's inputs emptied, the changed flag cleared.
  void ClearFields();

  void reject() override;

 protected:
  // Empties the dialog's inputs and puts the focus where the dialog's Clear Fields puts it.
  virtual void ClearInputs() = 0;
  // The layout the dialog fills; the menu is on it already.
  QVBoxLayout* mainLayout() const { return layout_; }
  // The OK ("c1", the default button) and Cancel ("c2") buttons, made once.
  QPushButton* okButton();
  QPushButton* cancelButton();
  // Edits of these set the changed flag (user edits only, not the dialog's own rewrites).
  void Watch(QLineEdit* edit);
  void Watch(QAbstractButton* button);
  void Watch(QComboBox* combo);
  void MarkChanged() { changed_ = true; }
  // The changed flag cleared with the inputs kept (a dialog made ready for its next entry).
  void ClearChanged() { changed_ = false; }

 private:
  QVBoxLayout* layout_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int unsavedText_;
  bool changed_ = false;
};

}  // namespace vor::bills

#endif  // ORVANA_BILLS_BILL_OPTION_DIALOG_H
