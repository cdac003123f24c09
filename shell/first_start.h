// First start: whether the data files are there at all, the dialog that offers a new data set,
// the demonstration data set or quitting when none is, and the writers it hands the choice to.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "shell/sign_on.h"

namespace vor::first_start {

// The dialog and its controls (object names "d65000", "c65002" ...).
inline constexpr int kDialog = 65000;
inline constexpr int kNewDataSetButton = 65002;
inline constexpr int kDemoDataSetButton = 65003;
inline constexpr int kQuitButton = 65004;
inline constexpr int kHelpTopic = 148;  // "Starting Without Data"

}  // namespace vor::first_start

// What the user chose when no data file was there.
enum class FirstStartChoice { kNewDataSet, kDemoDataSet, kQuit };

// Writes a data set into directory (the directory of the settings file, made current); true when
// written, else false with *message saying why and what was left behind.
using DataSetWriter = std::function<bool(const QString& directory, QString* message)>;

// The writers of the two data sets the first start offers; the program's entry point fills them in
// (the shell knows no writer). An empty writer leaves its choice disabled.
struct DataSetWriters {
  DataSetWriter newDataSet;
  DataSetWriter demoDataSet;
};

// The directory the store looks in for the data files: the setting "FileDir" taken from the
// current directory, or the current directory when it has none. Always ends in '/'.
QString DataFileDirectory();

// True when none of the eight data files is in DataFileDirectory(): a directory nobody has started
// in, as opposed to an existing data set that lost a file (which the store's own create question
// handles). Never on a database server (Engine=postgresql), which keeps no data files here.
bool NoDataFiles();

// The first-start dialog (template 65000): the directory, and three buttons: a new empty data set,
// the demonstration data set, quit. Closing it (Escape, the window's close) is Quit.
class CFirstStartDialog : public QDialog {
  Q_OBJECT

 public:
  // A choice whose writer is empty is disabled. help shows topic 148 on F1 (may be empty).
  CFirstStartDialog(QWidget* owner, const DataSetWriters& writers, HelpHandler help = {});

  FirstStartChoice choice() const { return choice_; }

 private:
  void Choose(FirstStartChoice choice);

  HelpHandler help_;
  FirstStartChoice choice_ = FirstStartChoice::kQuit;
};

// Runs the dialog and, for a data set, its writer on the current directory. True when a data set
// was written; false for Quit, or after the 65005 or 65006 box (the writer's message beneath it)
// when the writer failed. The writers change the store's message hook: the caller sets its own
// again before the store is used.
bool OfferFirstStart(QWidget* owner, const DataSetWriters& writers, const HelpHandler& help,
                     FirstStartChoice* chosen = nullptr);
