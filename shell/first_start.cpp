// The first start without data files: the check, the three-way dialog and its writers.
#include "shell/first_start.h"

#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/control_names.h"
#include "shell/messages.h"
#include "shell/settings.h"

namespace {

using namespace vor::first_start;

// Where the settings file puts the data files; the store reads at most 80 characters of it.
constexpr char kFileDirSetting[] = "FileDir";
constexpr int kFileDirSize = 81;

// The eight data files of a data set.
constexpr const char* kDataFileNames[] = {"BNK0300.DAT", "CAT0300.DAT", "FRM0300.DAT",
                                          "INV0300.DAT", "HST0300.DAT", "RPT0300.DAT",
                                          "SEC0300.DAT", "VEN0300.DAT"};

QPushButton* ChoiceButton(int id, int textNumber, QWidget* parent) {
  auto* button = new QPushButton(LoadText(textNumber), parent);
  button->setObjectName(vor::ControlName(id));
  button->setAccessibleName(LoadText(textNumber).remove(QLatin1Char('&')));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

QString DataFileDirectory() {
  const QString fileDir = ReadSettingText(kFileDirSetting, kFileDirSize);
  QString directory = fileDir.isEmpty()
                          ? QDir::currentPath()
                          : QDir::cleanPath(QDir::current().absoluteFilePath(fileDir));
  if (!directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
  return directory;
}

bool NoDataFiles() {
  // A database server keeps the data set in its tables, not in files here: whatever is missing
  // there the store's own create questions make.
  constexpr int kEngineSize = 16;
  if (ReadSettingText("Engine", kEngineSize).trimmed().compare(QLatin1String("postgresql"),
                                                                 Qt::CaseInsensitive) == 0) {
    return false;
  }
  const QString directory = DataFileDirectory();
  for (const char* name : kDataFileNames) {
    // Anything under the name counts: a directory or an unreadable file in the way is a data set
    // gone wrong, which the store reports, not a directory to start afresh in.
    if (QFileInfo::exists(directory + QLatin1String(name))) return false;
  }
  return true;
}

CFirstStartDialog::CFirstStartDialog(QWidget* owner, const DataSetWriters& writers,
                                     HelpHandler help)
    : QDialog(owner), help_(std::move(help)) {
  setObjectName(QStringLiteral("d%1").arg(kDialog));
  setWindowTitle(LoadText(vor::text::kFirstStartCaption));

  auto* prompt = new QLabel(
      LoadText(vor::text::kFirstStartPrompt).arg(QDir::toNativeSeparators(QDir::currentPath())),
      this);
  prompt->setWordWrap(true);
  prompt->setTextFormat(Qt::PlainText);

  QPushButton* newSet = ChoiceButton(kNewDataSetButton, vor::text::kFirstStartNewDataSet, this);
  QPushButton* demoSet = ChoiceButton(kDemoDataSetButton, vor::text::kFirstStartDemoDataSet, this);
  QPushButton* quit = ChoiceButton(kQuitButton, vor::text::kFirstStartQuit, this);
  newSet->setEnabled(static_cast<bool>(writers.newDataSet));
  demoSet->setEnabled(static_cast<bool>(writers.demoDataSet));
  // Enter takes the first choice that can be made, never a writer that is not there.
  (newSet->isEnabled() ? newSet : demoSet->isEnabled() ? demoSet : quit)->setDefault(true);
  connect(newSet, &QPushButton::clicked, this, [this] { Choose(FirstStartChoice::kNewDataSet); });
  connect(demoSet, &QPushButton::clicked, this, [this] { Choose(FirstStartChoice::kDemoDataSet); });
  connect(quit, &QPushButton::clicked, this, [this] { Choose(FirstStartChoice::kQuit); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(newSet);
  layout->addWidget(demoSet);
  layout->addWidget(quit);

  auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(helpKey, &QShortcut::activated, this, [this] {
    if (help_) help_(this, kHelpTopic);
  });
  (newSet->isEnabled() ? newSet : demoSet->isEnabled() ? demoSet : quit)->setFocus();
}

void CFirstStartDialog::Choose(FirstStartChoice choice) {
  choice_ = choice;
  if (choice == FirstStartChoice::kQuit) {
    reject();
  } else {
    accept();
  }
}

bool OfferFirstStart(QWidget* owner, const DataSetWriters& writers, const HelpHandler& help,
                     FirstStartChoice* chosen) {
  FirstStartChoice choice = FirstStartChoice::kQuit;
  {
    CFirstStartDialog dialog(owner, writers, help);
    if (dialog.exec() == QDialog::Accepted) choice = dialog.choice();
  }
  if (chosen) *chosen = choice;
  if (choice == FirstStartChoice::kQuit) return false;

  const bool newSet = choice == FirstStartChoice::kNewDataSet;
  const DataSetWriter& writer = newSet ? writers.newDataSet : writers.demoDataSet;
  QString message;
  if (writer && writer(QDir::currentPath(), &message)) return true;
  GeneralErrorMessage(
      owner, newSet ? vor::text::kFirstStartNewSetFailed : vor::text::kFirstStartDemoFailed,
      vor::MessageButtons::Ok, &message);
  return false;
}
