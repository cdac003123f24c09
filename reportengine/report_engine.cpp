// The fourteen C functions of the report engine: the jobs, their texts and their outputs.
#include "report_engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstring>
#include <map>

#include "data_reader.h"
#include "layout.h"
#include "preview_window.h"
#include "report_builder.h"
#include "report_render.h"

namespace vor::rpe {
namespace {

constexpr int32_t kDefaultPlacement = 0x8000;  // the system's default for left, top, width, height
constexpr int16_t kMaxCopies = 99;
// 1,048,576 bytes; a larger layout is refused before its contents are read.
constexpr qint64 kMaxLayoutBytes = 1 << 20;
// Environment variables that RunOutput() looks at. The PDF one takes the place of the printer,
// while the CSV one adds a file to whatever output was chosen.
constexpr char kPdfVariable[] = "VOR_REPORT_PDF";
constexpr char kCsvVariable[] = "VOR_REPORT_CSV";

// A new job starts with kNone, and PEStartPrintJob() refuses to run until one of the output calls
// has changed it.
enum class Output { kNone, kWindow, kPrinter };

// Collects the settings made between opening and starting a job. Starting does not use them up, so
// the same job can be started again, with changed formulas or paths if wanted.
struct Job {
  QString layoutPath;
  Layout layout;
  // Runs parallel to the layout's files and fileKinds: the same index means the same file in all
  // three.
  std::vector<QString> paths;  // the data file of each of the layout's files
  Formulas formulas;
  Output output = Output::kNone;
  QString title;
  // A null rectangle means that no usable placement was given.
  QRect placement;
  int copies = 1;
  QString printer;  // a printer's name, or empty for the default printer
  QString pdfPath;  // printer setup chose a PDF file instead of a printer
  QString error;
};

// The three texts of the program's printer setup (the print utility's SETUPREPORT) are a printer's
// name (or a PDF file's path), its kind ("CUPS" or "PDF") and its port ("LOCAL" or "FILE"); the
// window passes them in that order as driver, printer and port. Texts in the classic order
// (driver, printer name, port) are taken too.
struct PrinterChoice {
  QString printer;
  QString pdfPath;
};

// Fills one of the two members. "Office", "CUPS", "LOCAL" gives the printer Office, and so does
// "CUPS", "Office", "LOCAL". A path with "PDF" gives the PDF file in either order.
PrinterChoice ChoosePrinter(const QString& first, const QString& second, const QString& port) {
  const auto is = [](const QString& text, const char* word) {
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  };
  // The port "FILE" also marks a PDF path in the first text, unless that text is the word "PDF"
  // itself; then the path is the second text, which the next test takes.
  if (is(second, "PDF") || (is(port, "FILE") && !is(first, "PDF"))) return {{}, first};
  if (is(first, "PDF")) return {{}, second};
  if (is(second, "CUPS")) return {first, {}};
  if (is(first, "CUPS")) return {second, {}};
  // With no known word, the classic order is assumed and the second text is the printer; the first
  // one serves only when the second is empty.
  return {second.isEmpty() ? first : second, {}};
}

// The state shared by all the C functions. A map keeps its elements in place, so a Job pointer
// stays valid while other jobs are opened or closed, until its own job is erased.
struct Engine {
  bool open = false;
  std::map<int16_t, Job> jobs;
  int16_t lastJob = 0;
  QString error;  // of the job that could not be opened
  // Texts wait here under their handle until PEGetHandleString() fetches them or the engine is
  // closed.
  std::map<intptr_t, QByteArray> texts;
  intptr_t lastText = 0;
  // A QPointer turns null when its window is deleted, so a window that is already gone can be told
  // from one still to be closed.
  std::vector<QPointer<PreviewWindow>> previews;
};

Engine& State() {
  static Engine engine;
  return engine;
}

// Texts arrive as UTF-8 (paths) or as the records' Latin-1 bytes (names).
QString Decoded(const char* text) {
  if (text == nullptr) return {};
  const QByteArray bytes(text);
  // Bytes that are not valid UTF-8 decode to the replacement character, which is the sign to read
  // the whole text as Latin-1. A lone byte E9 thus becomes "é".
  const QString utf8 = QString::fromUtf8(bytes);
  return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

Job* FindJob(int16_t number) {
  auto it = State().jobs.find(number);
  return it == State().jobs.end() ? nullptr : &it->second;
}

// Returns 0, the failure result of the C functions, so a caller can store the error and return in
// one statement.
int16_t Fail(Job* job, const QString& error) {
  if (job) job->error = error;
  return 0;
}

intptr_t NewText(const QString& text, int16_t* length) {
  Engine& engine = State();
  QByteArray bytes = text.toUtf8();
  // The length is reported in 16 bits, so longer texts are cut to 32767 bytes. It leaves out the
  // terminator, for which the caller's buffer needs one byte more.
  if (bytes.size() > INT16_MAX) bytes.truncate(INT16_MAX);
  const intptr_t handle = ++engine.lastText;
  engine.texts[handle] = bytes;
  if (length) *length = static_cast<int16_t>(bytes.size());
  return handle;
}

// Widgets need a QApplication; a QCoreApplication or QGuiApplication is not enough for the preview
// window.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Gives an empty text on success. The CSV file is written first, so a failure there stops the run
// before anything is shown or printed.
QString RunOutput(Job& job, const ReportTable& table) {
  const QByteArray csv = qgetenv(kCsvVariable);
  if (!csv.isEmpty()) {
    const QString error = WriteCsv(table, QFile::decodeName(csv));
    if (!error.isEmpty()) return error;
  }
  if (job.output == Output::kWindow) {
    if (!HaveWidgets()) return QStringLiteral("The preview needs the program's window system");
    auto* window = new PreviewWindow(table, job.title, job.placement);
    State().previews.emplace_back(window);
    window->show();
    window->raise();
    window->activateWindow();
    return {};
  }
  // The environment's PDF path comes before the one from the printer setup, and both before a real
  // printer. These ways return early, so the number of copies does not affect them.
  const QByteArray pdf = qgetenv(kPdfVariable);
  if (!pdf.isEmpty()) return WritePdf(table, QFile::decodeName(pdf));
  if (!job.pdfPath.isEmpty()) return WritePdf(table, job.pdfPath);
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return QStringLiteral("Printing needs the program's window system");
  QPrinter printer(QPrinter::HighResolution);
  if (!job.printer.isEmpty()) {
    // An unknown name is reported here, before it is handed to the printer object.
    if (QPrinterInfo::printerInfo(job.printer).isNull())
      return QStringLiteral("The printer %1 is not known").arg(job.printer);
    printer.setPrinterName(job.printer);
  } else if (QPrinterInfo::defaultPrinter().isNull()) {
    return QStringLiteral("There is no default printer");
  }
  printer.setCopyCount(job.copies);
  return PrintReport(table, &printer);
}

}  // namespace
}  // namespace vor::rpe

using namespace vor::rpe;

extern "C" {

// Opens are not counted: after several of them a single close shuts the engine.
int16_t PEOpenEngine(void) {
  State().open = true;
  return 1;
}

// All job numbers and text handles become invalid, and previews still open are closed. The number
// counters run on, so a handle from before is not given out again after reopening.
void PECloseEngine(void) {
  Engine& engine = State();
  engine.jobs.clear();
  engine.texts.clear();
  for (QPointer<PreviewWindow>& window : engine.previews) {
    if (window) window->close();
  }
  engine.previews.clear();
  engine.open = false;
}

// Gives the new job's number, or 0 on failure. There is no job to hold the error then, so it goes
// to the engine and is fetched with job number 0.
int16_t PEOpenPrintJob(const char* layoutPath) {
  Engine& engine = State();
  engine.error.clear();
  if (!engine.open) {
    engine.error = QStringLiteral("The report engine is not open");
    return 0;
  }
  const QString path = Decoded(layoutPath);
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    // Qt's reason says which: no such file, or no permission to read it.
    engine.error = QStringLiteral("The report layout %1 cannot be read (%2)")
                       .arg(QFileInfo(path).fileName(),
                            path.isEmpty() ? QStringLiteral("no path") : file.errorString());
    return 0;
  }
  if (file.size() > kMaxLayoutBytes) {
    engine.error =
        QStringLiteral("The report layout %1 is too large").arg(QFileInfo(path).fileName());
    return 0;
  }
  const LayoutResult parsed = ParseLayout(file.readAll());
  if (!parsed.layout) {
    // The reason first: the window shows the text in 99 characters.
    engine.error = QStringLiteral("%1 (layout %2)").arg(parsed.error, QFileInfo(path).fileName());
    return 0;
  }
  // Also guarantees that the search below ends: with every number from 1 to 32767 taken it would
  // never find a free one.
  if (engine.jobs.size() >= static_cast<size_t>(INT16_MAX)) {
    engine.error = QStringLiteral("Too many report jobs are open");
    return 0;
  }
  int16_t number = engine.lastJob;
  do {
    // Wraps from 32767 to 1, since 0 stands for failure. Counting on from the last number avoids
    // giving a just-closed job's number straight to the next one.
    number = number >= INT16_MAX ? 1 : static_cast<int16_t>(number + 1);
  } while (engine.jobs.count(number) != 0);
  engine.lastJob = number;
  Job job;
  job.layoutPath = path;
  job.layout = *parsed.layout;
  // Until the caller names the data files, the layout's own names beside the layout file.
  const QDir folder = QFileInfo(path).absoluteDir();
  for (const QString& name : job.layout.files) job.paths.push_back(folder.filePath(name));
  engine.jobs.emplace(number, std::move(job));
  return number;
}

int16_t PEClosePrintJob(int16_t job) { return State().jobs.erase(job) != 0 ? 1 : 0; }

int16_t PEStartPrintJob(int16_t number, int16_t /*waitUntilDone*/) {
  Job* job = FindJob(number);
  if (!job) return 0;
  // Cleared first, so that an error read afterwards belongs to this run and not to an earlier
  // call.
  job->error.clear();
  if (job->output == Output::kNone)
    return Fail(job, QStringLiteral("No output was chosen for the report"));
  std::vector<std::vector<QByteArray>> files;
  // The files are read anew at each start, in the order BuildReport() expects. The filter uses the
  // formulas set so far, so they must be given before this call.
  for (size_t n = 0; n < job->paths.size(); ++n) {
    // The rows' file gives only the records the report needs; the others are small.
    const ReadFilter filter = n == 0 ? RowFileFilter(job->layout, job->formulas) : ReadFilter{};
    DataRead read = ReadDataFile(job->paths[n], job->layout.fileKinds[n], filter);
    if (!read.error.isEmpty()) return Fail(job, read.error);
    files.push_back(std::move(read.records));
  }
  const BuildResult built = BuildReport(job->layout, files, job->formulas);
  if (!built.table) return Fail(job, built.error);
  const QString error = RunOutput(*job, *built.table);
  return error.isEmpty() ? 1 : Fail(job, error);
}

// Only remembers the device; PEOutputToPrinter() is still needed to choose printing as the output.
int16_t PESelectPrinter(int16_t number, const char* driver, const char* printer, const char* port,
                        void* mode) {
  Job* job = FindJob(number);
  if (!job) return 0;
  if (mode != nullptr) return Fail(job, QStringLiteral("A device mode is not supported"));
  const PrinterChoice choice =
      ChoosePrinter(Decoded(driver).trimmed(), Decoded(printer).trimmed(), Decoded(port).trimmed());
  if (choice.printer.isEmpty() && choice.pdfPath.isEmpty())
    return Fail(job, QStringLiteral("No printer was named"));
  // Both are set together, so choosing a printer drops an earlier PDF path and the other way
  // round. A refused call leaves the previous choice in place.
  job->printer = choice.printer;
  job->pdfPath = choice.pdfPath;
  return 1;
}

int16_t PEOutputToPrinter(int16_t number, int16_t copies) {
  Job* job = FindJob(number);
  if (!job) return 0;
  if (copies < 1 || copies > kMaxCopies)
    return Fail(job, QStringLiteral("The number of copies must be 1 to %1").arg(kMaxCopies));
  // The last output call before the start decides, so this replaces an earlier choice of the
  // preview window.
  job->output = Output::kPrinter;
  job->copies = copies;
  return 1;
}

int16_t PEOutputToWindow(int16_t number, const char* title, int32_t left, int32_t top,
                         int32_t width, int32_t height, uint32_t /*style*/, void* /*parent*/) {
  Job* job = FindJob(number);
  if (!job) return 0;
  if (title == nullptr) return Fail(job, QStringLiteral("The preview needs a title"));
  job->output = Output::kWindow;
  job->title = Decoded(title);
  // The placement counts only as a whole: one default value, or a width or height below 1,
  // discards all four numbers.
  const bool placed = left != kDefaultPlacement && top != kDefaultPlacement &&
                      width != kDefaultPlacement && height != kDefaultPlacement && width > 0 &&
                      height > 0;
  job->placement = placed ? QRect(left, top, width, height) : QRect();
  return 1;
}

int16_t PEGetNFiles(int16_t number) {
  const Job* job = FindJob(number);
  return job ? static_cast<int16_t>(job->layout.files.size()) : 0;
}

// The index starts at 0. The text is the name in the layout, even after PESetNthFileName() has
// given another path.
int16_t PEGetNthFileName(int16_t number, int16_t index, intptr_t* textHandle, int16_t* textLength) {
  Job* job = FindJob(number);
  if (!job || textHandle == nullptr) return 0;
  if (index < 0 || index >= job->layout.files.size())
    return Fail(job, QStringLiteral("The layout has no data file %1").arg(index));
  *textHandle = NewText(job->layout.files[index], textLength);
  return 1;
}

int16_t PESetNthFileName(int16_t number, int16_t index, const char* path) {
  Job* job = FindJob(number);
  if (!job) return 0;
  if (index < 0 || index >= job->layout.files.size())
    return Fail(job, QStringLiteral("The layout has no data file %1").arg(index));
  const QString decoded = Decoded(path);
  if (decoded.isEmpty()) return Fail(job, QStringLiteral("An empty data file path was given"));
  // Only the path changes. The records are still read as the kind of file the layout names at this
  // index.
  job->paths[static_cast<size_t>(index)] = decoded;
  return 1;
}

int16_t PESetFormula(int16_t number, const char* name, const char* text) {
  Job* job = FindJob(number);
  if (!job) return 0;
  // Capitals are needed both for ParseFormula() and for the later lookup by the layout's names, so
  // "startdate" sets STARTDATE. A new value replaces the old one; a refused text leaves it.
  const QString formula = Decoded(name).trimmed().toUpper();
  const FormulaResult parsed = ParseFormula(formula, Decoded(text));
  if (!parsed.value) return Fail(job, parsed.error);
  job->formulas.insert(formula, *parsed.value);
  return 1;
}

int16_t PEGetErrorText(int16_t number, intptr_t* textHandle, int16_t* textLength) {
  if (textHandle == nullptr) return 0;
  const Job* job = FindJob(number);
  const QString& error = job ? job->error : State().error;
  // Number 0 reads the engine's own error, while any other number without a job gives nothing.
  // Reading does not clear the error.
  if (error.isEmpty() || (!job && number != 0)) return 0;
  *textHandle = NewText(error, textLength);
  return 1;
}

int16_t PEGetHandleString(intptr_t textHandle, char* buffer, int16_t bufferSize) {
  Engine& engine = State();
  auto it = engine.texts.find(textHandle);
  if (it == engine.texts.end() || buffer == nullptr || bufferSize < 1) return 0;
  // One byte is kept for the terminator: a text of 150 bytes in a buffer of 100 gives its first 99
  // bytes.
  const size_t count =
      std::min(static_cast<size_t>(it->second.size()), static_cast<size_t>(bufferSize - 1));
  std::memcpy(buffer, it->second.constData(), count);
  buffer[count] = '\0';
  // A handle works once. The text goes even when the buffer held only part of it, whereas a call
  // refused above leaves it for another try.
  engine.texts.erase(it);
  return 1;
}

}  // extern "C"
