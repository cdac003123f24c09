// The About box (template 8300) and the program icon.
#ifndef ORVANA_SHELL_ABOUT_DIALOG_H
#define ORVANA_SHELL_ABOUT_DIALOG_H

#include <QDialog>
#include <QIcon>

namespace vor {

// The program's icon: the application's own when it has one, else one drawn here at the common
// sizes (a ring with a check mark), so no image file is needed.
QIcon ProgramIcon();

// Caption "About The Orvana", the program icon, "The Orvana Version 3.10" and OK (control 1).
// Run it with exec(); it centres itself over its parent when it opens.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  ~AboutDialog() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace vor

#endif  // ORVANA_SHELL_ABOUT_DIALOG_H
