// install_dialog.cpp: dialog "VORINST1", its menu and help window, and the installation's steps.
#include "install_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "install_texts.h"

namespace vorinst {

namespace {

// Builds the installer's window and carries out an installation from it. StartInstall checks the
// options and both directories, and RunSteps then creates folders, copies program files, writes
// the settings and copies data files, stopping at the first failure. The step that fails shows its
// own message through Say and gives false, so callers pass the result up without naming the cause
// again. The work runs on the window's own thread, and the status line is repainted by hand. The
// two flags set by opening the help topics must both be true before anything else is looked at.
constexpr char kControlIdProperty[] = "controlId";
constexpr char kCommandIdProperty[] = "commandId";
constexpr char kHelpResource[] = "qrc:/vorinst/vorinst.html";
constexpr char kShareDistribution[] = "../share/orvana/dist";

// Restores the cursor on every way out of the steps.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy of this
  // object would restore twice.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QString Join(const char* text, const QString& path) {
  return QString::fromLatin1(text) + QLatin1Char('\n') + path;
}

// Tags a control with its number, as a property and as an object name such as "control7" for 7,
// and hands back the same pointer so that it can wrap a new widget in an initializer list.
template <typename Widget>
Widget* WithId(Widget* widget, int id) {
  widget->setProperty(kControlIdProperty, id);
  widget->setObjectName(QStringLiteral("control%1").arg(id));
  return widget;
}

}  // namespace

// Blocks until the box is answered.
QMessageBox::StandardButton BoxPrompter::Show(QWidget* parent, QMessageBox::Icon icon,
                                              const QString& caption, const QString& text,
                                              QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Has no parent, so it is a top-level window of its own and InstallDialog must delete it. Closing
// it only hides it, which lets the next topic reuse the same window.
HelpWindow::HelpWindow() : browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("installHelp"));
  setWindowTitle(QString::fromLatin1(kCaptionProgram));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  resize(640, 480);
}

// The topic number selects an anchor in the one help page: topic 3 loads the resource with the
// fragment "topic-3". A window already open moves to the new topic and comes to the front.
void HelpWindow::ShowTopic(int topic) {
  topic_ = topic;
  QUrl url(QString::fromLatin1(kHelpResource));
  url.setFragment(QStringLiteral("topic-%1").arg(topic));
  browser_->setSource(url);
  show();
  raise();
  activateWindow();
}

// The packaged folder wins when it exists: a program in /opt/orvana/bin gives
// /opt/orvana/share/orvana/dist once cleanPath has resolved the "..". When neither folder exists
// the packaged path is still returned, so the field shows a place to correct and StartInstall
// reports the missing files.
QString DefaultFromDirectory(const QString& programDirectory, const QString& stagingDirectory) {
  const QString share = QDir::cleanPath(programDirectory + QLatin1Char('/') + kShareDistribution);
  if (QFileInfo(share).isDir() || stagingDirectory.isEmpty()) return share;
  if (QFileInfo(stagingDirectory).isDir()) return stagingDirectory;
  return share;
}

QString DefaultToDirectory() { return QDir::homePath() + QLatin1String("/Kestrune/Bills"); }

// The controls are created without a parent and pass to the dialog when the layouts take them in.
// The prompter is not owned and must outlive the dialog.
InstallDialog::InstallDialog(const InstallSetup& setup, Prompter* prompter, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      menus_(setup.menus),
      programs_(WithId(new QCheckBox(QStringLiteral("Install Programs")), kIdInstallPrograms)),
      demo_(WithId(new QCheckBox(QStringLiteral("Install Demo Files")), kIdInstallDemoFiles)),
      group_(
          WithId(new QCheckBox(QStringLiteral("Install Program Group")), kIdInstallProgramGroup)),
      from_(WithId(new QLineEdit(setup.from), kIdInstallFrom)),
      to_(WithId(new QLineEdit(setup.to), kIdInstallTo)),
      status_(WithId(new QLineEdit, kIdStatusLine)) {
  setObjectName(QString::fromLatin1(kDialogName));
  setWindowTitle(QString::fromLatin1(kCaptionProgram));

  auto* menuBar = new QMenuBar(this);
  menuBar->setObjectName(QString::fromLatin1(kMenuName));
  // Gives a menu command its number in the same way as WithId does for controls, but under its own
  // property and the name "command%1", so command and control numbers cannot be confused.
  auto addCommand = [this](QMenu* menu, const QString& text, int id,
                           void (InstallDialog::*slot)()) {
    QAction* action = menu->addAction(text, this, slot);
    action->setProperty(kCommandIdProperty, id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
  };
  QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
  addCommand(file, QStringLiteral("E&xit"), kCmdExit, &InstallDialog::CancelInstall);
  QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
  addCommand(help, QStringLiteral("&I'm Stuck"), kCmdImStuck, &InstallDialog::ImStuck);
  addCommand(help, QStringLiteral("&About The Orvana"), kCmdAbout, &InstallDialog::About);

  for (QCheckBox* box : {programs_, demo_, group_}) box->setChecked(true);
  // This limits typing only; StartInstall checks both fields again and holds the install-to
  // directory to kMaxInstallDirectory instead.
  for (QLineEdit* field : {from_, to_}) field->setMaxLength(kMaxDirectoryField);
  status_->setReadOnly(true);
  status_->setAlignment(Qt::AlignCenter);
  // The status line only reports, so it stays out of the tab order.
  status_->setFocusPolicy(Qt::NoFocus);

  auto* options = new QGroupBox(QStringLiteral("Install Options"));
  auto* optionsLayout = new QVBoxLayout(options);
  for (QCheckBox* box : {programs_, demo_, group_}) optionsLayout->addWidget(box);
  auto* directories = new QGroupBox(QStringLiteral("Directory Options"));
  auto* directoriesLayout = new QFormLayout(directories);
  directoriesLayout->addRow(QStringLiteral("Install From"), from_);
  directoriesLayout->addRow(QStringLiteral("Install To"), to_);

  auto* techNotes = WithId(new QPushButton(QStringLiteral("View Tech Notes")), kIdViewTechNotes);
  auto* license = WithId(new QPushButton(QStringLiteral("View License Info")), kIdViewLicenseInfo);
  auto* start = WithId(new QPushButton(QStringLiteral("Start Install")), kIdStartInstall);
  auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel Install")), kIdCancelInstall);
  techNotes->setDefault(true);
  // With auto-default off, a button that gets the focus does not become the default one, so Enter
  // keeps opening the tech notes, the first thing the user has to see.
  for (QPushButton* button : {techNotes, license, start, cancel}) button->setAutoDefault(false);
  techNotes->setDefault(true);
  connect(techNotes, &QPushButton::clicked, this, &InstallDialog::ViewTechNotes);
  connect(license, &QPushButton::clicked, this, &InstallDialog::ViewLicenseInfo);
  connect(start, &QPushButton::clicked, this, &InstallDialog::StartInstall);
  connect(cancel, &QPushButton::clicked, this, &InstallDialog::CancelInstall);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {techNotes, license, start, cancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(options);
  layout->addWidget(directories);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  resize(560, sizeHint().height());
}

// The help window has no parent to delete it. The guarded pointer is null if it was never opened
// or is already gone, and deleting null does nothing.
InstallDialog::~InstallDialog() { delete help_; }

// Every message of the dialog passes through here to the prompter, so another Prompter can answer
// all of them without a box on the screen.
QMessageBox::StandardButton InstallDialog::Say(QMessageBox::Icon icon, const char* caption,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons) {
  return prompter_->Show(this, icon, QString::fromLatin1(caption), text, buttons);
}

// Creates the help window on first use, and again if it was destroyed since, because the guarded
// pointer then reads null.
void InstallDialog::OpenHelp(int topic) {
  if (!help_) help_ = new HelpWindow;
  help_->ShowTopic(topic);
}

// Opening the topic is what counts as having seen it; StartInstall needs this flag and the one of
// ViewLicenseInfo. ImStuck opens the same window but sets neither.
void InstallDialog::ViewTechNotes() {
  OpenHelp(kTopicTechNotes);
  techNotesSeen_ = true;
}

void InstallDialog::ViewLicenseInfo() {
  OpenHelp(kTopicLicense);
  licenseSeen_ = true;
}

void InstallDialog::ImStuck() { OpenHelp(kTopicImStuck); }

void InstallDialog::About() {
  Say(QMessageBox::Information, kCaptionProgram,
      QStringLiteral("The Orvana\nVersion %1").arg(QLatin1String(kVersion)));
}

// Anything but an explicit No closes the dialog, the reverse of the start question in RunSteps,
// where only Yes goes on.
void InstallDialog::CancelInstall() {
  if (Say(QMessageBox::Question, kCaptionConfirmAction, QString::fromLatin1(kMsgConfirmCancel),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::No) {
    // Calls done directly because reject is overridden to come back here and would ask the
    // question again.
    done(QDialog::Rejected);
  }
}

// Escape and the window's close button ask as "Cancel Install" does.
void InstallDialog::reject() { CancelInstall(); }

// Every way of closing the dialog ends here, so this is where the separate help window is closed
// too; otherwise it would stay on the screen after the dialog.
void InstallDialog::done(int result) {
  if (help_) help_->close();
  QDialog::done(result);
}

// The steps do not return to the event loop between files, so the new text is painted at once
// instead of waiting for the loop.
void InstallDialog::SetStatus(const QString& text) {
  status_->setText(text);
  status_->repaint();
}

// All checks come before the first change on disk. A failed check leaves the window open, and
// those about an option or a directory put the focus on the control to correct.
void InstallDialog::StartInstall() {
  // Step 1: the help topics first.
  if (!techNotesSeen_ || !licenseSeen_) {
    Say(QMessageBox::Warning, kCaptionInputError, QString::fromLatin1(kMsgViewHelpFirst));
    return;
  }
  const bool programs = programs_->isChecked();
  const bool demo = demo_->isChecked();
  const bool group = group_->isChecked();
  if (!programs && !demo && !group) {
    Say(QMessageBox::Warning, kCaptionInputError, QString::fromLatin1(kMsgNoOptions));
    programs_->setFocus();
    return;
  }
  const std::optional<QString> from = NormalizeDirectory(from_->text(), kMaxDirectoryField);
  if (!from) {
    Say(QMessageBox::Warning, kCaptionInputError, QString::fromLatin1(kMsgFromInvalid));
    from_->setFocus();
    return;
  }
  // Shows the path really used: "/opt/bills//" becomes "/opt/bills" in the field.
  from_->setText(*from);
  // Being able to read the first program file is the test for a distribution directory. It is made
  // whatever options are checked, so a group-only installation needs a valid source as well.
  QFile first(PathIn(*from, QLatin1String(kProgramFiles[0])));
  if (!first.open(QIODevice::ReadOnly)) {
    Say(QMessageBox::Warning, kCaptionInputError, QString::fromLatin1(kMsgFilesNotFound));
    from_->setFocus();
    return;
  }
  first.close();
  const std::optional<QString> to = NormalizeDirectory(to_->text(), kMaxInstallDirectory);
  if (!to) {
    Say(QMessageBox::Warning, kCaptionInputError, QString::fromLatin1(kMsgToInvalid));
    to_->setFocus();
    return;
  }
  to_->setText(*to);

  // False covers a refused start question as well as a failed step. The window stays open, and
  // what was already created or copied is left in place; a new start uses existing folders as they
  // are.
  if (!RunSteps(programs, demo, *from, *to)) {
    SetStatus(QString());
    Say(QMessageBox::Warning, kCaptionInstallError, QString::fromLatin1(kMsgNotComplete));
    return;
  }
  SetStatus(QString());
  // The menu entries point into the install directory, so they are written only after its files
  // are in place. A failure here closes the dialog as Rejected although the copied files stay.
  if (group && !WriteProgramGroup(menus_, *to)) {
    Say(QMessageBox::Critical, kCaptionInstallError, QString::fromLatin1(kMsgGroupFailed));
    Say(QMessageBox::Warning, kCaptionInstallError, QString::fromLatin1(kMsgNotComplete));
    done(QDialog::Rejected);
    return;
  }
  Say(QMessageBox::Information, kCaptionConfirmAction, QString::fromLatin1(kMsgCompleted));
  done(QDialog::Accepted);
}

// Folders come first because the copies need them, then programs and settings, then data.
bool InstallDialog::RunSteps(bool programs, bool demo, const QString& from, const QString& to) {
  // Lives until any return below, so the closing messages of StartInstall appear with the normal
  // cursor again.
  WaitCursor wait;
  if (Say(QMessageBox::Question, kCaptionConfirmAction, QString::fromLatin1(kMsgConfirmStart),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return false;
  }
  // With only the program group chosen there is nothing to copy, and not even the folders are
  // created.
  if (!programs && !demo) return true;
  if (!CreateDirectories(to)) return false;
  if (programs) {
    QByteArray settings;
    if (!CopyProgramFiles(from, to, &settings)) return false;
    // The settings file is written once, whole: the copied one with this installation's folders.
    SetStatus(QString::fromLatin1(kStatusSettings));
    // Months are stored from 0: January gives 0, March 2, December 11.
    const int lastRoll = QDate::currentDate().month() - 1;
    // The text starts from the distribution's settings, so a settings file already in the target
    // is replaced, not merged.
    if (!WriteFileAtomically(PathIn(to, QLatin1String(kSettingsFileName)),
                             UpdatedSettings(settings, to, lastRoll))) {
      Say(QMessageBox::Warning, kCaptionInstallError, QString::fromLatin1(kMsgSettingsNotUpdated));
      return false;
    }
  }
  // Runs without the demo option too, to put in the data files of a new set that are still
  // missing.
  return CopyDataFiles(demo, from, to);
}

// One folder of the path: an existing directory is used as it is.
bool InstallDialog::MakeDirectory(const QString& path) {
  const QFileInfo info(path);
  // mkdir creates a single level, which is why CreateDirectories walks down the path. A plain file
  // of that name also counts as existing here and is caught by the isDir test below.
  if (!info.exists() && !QDir().mkdir(path)) {
    Say(QMessageBox::Warning, kCaptionInstallError, Join(kMsgCouldNotCreate, path));
    return false;
  }
  // Asks the file system afresh, since the first QFileInfo may hold what it read before mkdir. For
  // a directory, the execute permission is the right to enter it.
  const QFileInfo made(path);
  if (!made.isDir() || !made.isExecutable()) {
    Say(QMessageBox::Warning, kCaptionInstallError, Join(kMsgCouldNotSwitch, path));
    return false;
  }
  return true;
}

bool InstallDialog::CreateDirectories(const QString& to) {
  SetStatus(QString::fromLatin1(kStatusCreating) + to);
  QString path;
  // For "/opt/bills" this makes "/opt", then "/opt/bills". The path is absolute by
  // NormalizeDirectory, so each part can be put after a slash; for "/" there are no parts and only
  // the two subfolders are made.
  for (const QString& part : to.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    path += QLatin1Char('/') + part;
    if (!MakeDirectory(path)) return false;
  }
  return MakeDirectory(PathIn(to, QLatin1String(kDataDirectory))) &&
         MakeDirectory(PathIn(to, QLatin1String(kBackupDirectory)));
}

bool InstallDialog::CopyOne(const QString& source, const QString& destination) {
  switch (CopyFileAtomically(source, destination)) {
    case CopyResult::kCopied:
      return true;
    case CopyResult::kSourceMissing:
      Say(QMessageBox::Warning, kCaptionInstallError, Join(kMsgSourceNotFound, source));
      return false;
    // Leaves the switch for the message below, which names the destination instead of the source.
    case CopyResult::kDestinationFailed:
      break;
  }
  Say(QMessageBox::Warning, kCaptionInstallError, Join(kMsgDestinationNotCreated, destination));
  return false;
}

// Copies the list in order and stops at the first failure. The settings file is the exception: its
// bytes go to the caller through settings, and nothing is written for it here.
bool InstallDialog::CopyProgramFiles(const QString& from, const QString& to, QByteArray* settings) {
  for (const char* name : kProgramFiles) {
    SetStatus(QString::fromLatin1(kStatusCopying) + QLatin1String(name));
    const QString source = PathIn(from, QLatin1String(name));
    if (QLatin1String(name) == QLatin1String(kSettingsFileName)) {
      // Read now, written with the folders of this installation in the next step.
      QFile file(source);
      if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly)) {
        Say(QMessageBox::Warning, kCaptionInstallError, Join(kMsgSourceNotFound, source));
        return false;
      }
      *settings = file.readAll();
      continue;
    }
    if (!CopyOne(source, PathIn(to, QLatin1String(name)))) return false;
  }
  return true;
}

// Gives false only when a copy fails.
bool InstallDialog::CopyDataFiles(bool demo, const QString& from, const QString& to) {
  const QString source = PathIn(from, QLatin1String(demo ? kDemoSource : kNewDataSource));
  const QString target = PathIn(to, QLatin1String(kDataDirectory));
  if (demo) {
    // The demo set replaces the data files only when the user agrees to lose their records.
    QStringList holding;
    for (const char* name : kDataFiles) {
      const QString path = PathIn(target, QLatin1String(name));
      // A file that cannot be read as a data file also counts as holding records, so in doubt the
      // user is asked. All such files are gathered first for a single question.
      if (QFileInfo::exists(path) && DataFileHoldsRecords(path)) holding << path;
    }
    if (!holding.isEmpty() &&
        Say(QMessageBox::Question, kCaptionConfirmAction,
            QString::fromLatin1(kMsgOverwriteData).arg(holding.join(QLatin1Char('\n'))),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      // Declining is not a failure: no data file is touched and the installation goes on to its
      // end.
      return true;
    }
  }
  // A file absent from the new data set is passed over silently, while one absent from the demo
  // set is an error that CopyOne reports.
  for (const char* name : kDataFiles) {
    const QString from_path = PathIn(source, QLatin1String(name));
    const QString to_path = PathIn(target, QLatin1String(name));
    // A new data set fills in only what is missing: the user's own files stay.
    if (!demo && (!QFileInfo::exists(from_path) || QFileInfo::exists(to_path))) continue;
    SetStatus(QString::fromLatin1(kStatusCopying) + QLatin1String(name));
    if (!CopyOne(from_path, to_path)) return false;
    // A journal left by the replaced file would be played back into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(to_path + suffix);
  }
  return true;
}

}  // namespace vorinst
