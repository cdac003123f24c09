// vormain: the entry point of The Orvana.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/window_catalog.h"
#include "demo_data.h"
#include "shell/application.h"
#include "shell/help_window.h"

namespace {

const QCommandLineOption& DataDirOption() {
  static const QCommandLineOption option(
      QStringLiteral("data-dir"),
      QStringLiteral("Work in <dir>: read VOR0300.INI there and find the data files from there. "
                     "Without it, the current directory when it holds VOR0300.INI or a data "
                     "file, else the user's data folder ($XDG_DATA_HOME/orvana, by default "
                     "~/.local/share/orvana)."),
      QStringLiteral("dir"));
  return option;
}

void DescribeProgram(QCoreApplication& application, QCommandLineParser& parser) {
  application.setApplicationName(QStringLiteral("vormain"));
  application.setOrganizationName(QStringLiteral("Orvana"));
  application.setApplicationVersion(QStringLiteral("3.10"));
  parser.setApplicationDescription(
      QStringLiteral("The Orvana: bill paying and check register. The settings file VOR0300.INI "
                     "and, unless it says otherwise, the data files are found in the data "
                     "directory (see --data-dir)."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(DataDirOption());
}

// --help and --version only print, so they must work where no display is reachable.
bool OnlyPrints(int argc, char* argv[]) {
  static const char* const kPrintingOptions[] = {"-h",         "--help", "-?",
                                                 "--help-all", "-v",     "--version"};
  for (int i = 1; i < argc; ++i) {
    for (const char* option : kPrintingOptions) {
      if (std::strcmp(argv[i], option) == 0) return true;
    }
  }
  return false;
}

// Whether Qt has a display to open the window on. Without one it aborts with a message about its
// platform plugin that sends a newcomer to reinstall Qt; a platform named by the user is trusted.
bool DisplayReachable(int argc, char* argv[]) {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return true;
  }
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Whether directory holds a data set already: its settings file or one of its data files.
bool HoldsDataSet(const QDir& directory) {
  static const char* const kNames[] = {"VOR0300.INI", "CAT0300.DAT", "VEN0300.DAT", "BNK0300.DAT",
                                       "INV0300.DAT", "HST0300.DAT", "FRM0300.DAT", "SEC0300.DAT",
                                       "RPT0300.DAT"};
  for (const char* name : kNames) {
    if (directory.exists(QLatin1String(name))) return true;
  }
  return false;
}

// Where the program works without --data-dir: the current directory when a data set is there (a
// user who keeps one per folder), else the user's own data folder, so that a start from the
// desktop menu (in the home folder) never scatters data files over it.
QString DefaultDataDirectory() {
  if (HoldsDataSet(QDir::current())) return QDir::currentPath();
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/orvana");
}

// The first start's writers: the data-set maker of tools/, which the program shares with vordemo.
DataSetWriters DataSetWritersOfTools() {
  const auto writer = [](int (*write)(const std::string&, std::string*)) {
    return [write](const QString& directory, QString* message) {
      std::string text;
      const int result = write(QFile::encodeName(directory).toStdString(), &text);
      if (message) *message = QString::fromStdString(text);
      return result == vor::demo::kDemoWritten;
    };
  };
  DataSetWriters writers;
  writers.newDataSet = writer(&vor::demo::WriteNewDataSet);
  writers.demoDataSet = writer([](const std::string& directory, std::string* message) {
    return vor::demo::WriteDemoData(directory, false, message);
  });
  return writers;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (OnlyPrints(argc, argv)) {
    QCoreApplication printer(argc, argv);
    QCommandLineParser parser;
    DescribeProgram(printer, parser);
    parser.process(printer);  // prints and ends the program
    return 0;
  }

  if (!DisplayReachable(argc, argv)) {
    std::fputs(
        "vormain: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it in a desktop session, or over ssh with -X.\n",
        stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QCommandLineParser parser;
  DescribeProgram(app, parser);
  parser.process(app);  // an unknown option is reported and ends the program

  // Before anything else: the settings path and the store's relative directories follow it.
  const QString dataDirectory =
      parser.isSet(DataDirOption()) ? parser.value(DataDirOption()) : DefaultDataDirectory();
  if (!parser.isSet(DataDirOption())) QDir().mkpath(dataDirectory);
  if (!QDir::setCurrent(dataDirectory)) {
    std::fprintf(stderr, "vormain: cannot work in %s\n", qPrintable(dataDirectory));
    return 1;
  }

  // Desktops without an icon theme (and the offscreen platform) still find the freedesktop names.
  QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));

  WindowCatalog catalog;
  RegisterWindows(catalog);
  VorApplication::Options options;
  options.writers = DataSetWritersOfTools();
  VorApplication orvana(std::move(catalog), options,
                        [](QWidget* owner, int topic) { vor::HelpWindow::Show(owner, topic); });
  if (!orvana.Start()) return orvana.quitAtFirstStart() ? 0 : 1;
  return app.exec();
}
