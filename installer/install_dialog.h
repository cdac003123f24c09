// install_dialog.h: dialog "VORINST1", the installer's one window, and the steps of an
// installation.
#ifndef ORVANA_INSTALLER_INSTALL_DIALOG_H
#define ORVANA_INSTALLER_INSTALL_DIALOG_H

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "install_rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace vorinst {

// Shows the installer's message boxes; the tests script the answers.
class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows text with caption and icon, offering buttons; returns the button pressed.
  virtual QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon,
                                           const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons) = 0;
};

// The message boxes of Qt.
class BoxPrompter final : public Prompter {
 public:
  QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                   const QString& text,
                                   QMessageBox::StandardButtons buttons) override;
};

// The installation help (tech notes, licence, installation help) in a window of its own.
class HelpWindow final : public QWidget {
  Q_OBJECT
 public:
  HelpWindow();
  // Shows the page of topic and brings the window forward.
  void ShowTopic(int topic);
  [[nodiscard]] int topic() const { return topic_; }

 private:
  QTextBrowser* browser_;
  int topic_ = 0;
};

// Where the installer starts: the defaults of the two directory fields and where the program
// group goes.
struct InstallSetup {
  QString from;
  QString to;
  MenuLocations menus;
};

// The directory the installer copies from: the package's share/orvana/dist beside the program,
// else the build's staging folder (stagingDirectory) when it exists.
[[nodiscard]] QString DefaultFromDirectory(const QString& programDirectory,
                                           const QString& stagingDirectory);
// ~/Kestrune/Bills.
[[nodiscard]] QString DefaultToDirectory();

// Dialog "VORINST1". "Start Install" runs the steps; a failure that the user can correct keeps the
// window open, the end of an installation (success, or a failed program group) closes it with
// Accepted for success and Rejected otherwise, as does "Cancel Install" when confirmed.
class InstallDialog final : public QDialog {
  Q_OBJECT
 public:
  InstallDialog(const InstallSetup& setup, Prompter* prompter, QWidget* parent = nullptr);
  ~InstallDialog() override;

  // The help window when it was opened (tests look at its topic).
  [[nodiscard]] HelpWindow* helpWindow() const { return help_; }

  void done(int result) override;

 public slots:
  void StartInstall();
  void CancelInstall();
  void ViewTechNotes();
  void ViewLicenseInfo();
  void ImStuck();
  void About();

 protected:
  void reject() override;

 private:
  QMessageBox::StandardButton Say(QMessageBox::Icon icon, const char* caption, const QString& text,
                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok);
  void OpenHelp(int topic);
  // Steps 6 to 10; false after the failure's message was shown.
  [[nodiscard]] bool RunSteps(bool programs, bool demo, const QString& from, const QString& to);
  [[nodiscard]] bool CreateDirectories(const QString& to);
  [[nodiscard]] bool MakeDirectory(const QString& path);
  [[nodiscard]] bool CopyProgramFiles(const QString& from, const QString& to, QByteArray* settings);
  [[nodiscard]] bool CopyOne(const QString& source, const QString& destination);
  [[nodiscard]] bool CopyDataFiles(bool demo, const QString& from, const QString& to);
  void SetStatus(const QString& text);

  Prompter* prompter_;
  MenuLocations menus_;
  QCheckBox* programs_;
  QCheckBox* demo_;
  QCheckBox* group_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLineEdit* status_;
  QPointer<HelpWindow> help_;
  bool techNotesSeen_ = false;
  bool licenseSeen_ = false;
};

}  // namespace vorinst

#endif  // ORVANA_INSTALLER_INSTALL_DIALOG_H
