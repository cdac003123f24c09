// exports.cpp: the print utility's exported functions: check jobs on a printer or a PDF file, the
// CSV file, printer set-up and the font list.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <cstring>
#include <map>
#include <memory>

#include "printutil/check_drawing.h"
#include "printutil/print_jobs.h"
#include "profile.h"

namespace vor::printutil {
namespace {

constexpr char kSettingsFileName[] = "VOR0300.INI";
constexpr size_t kSettingLimit = 260;
// The PDF's resolution: fine enough that text lands within a hundredth of an inch of its place.
constexpr int kPdfResolution = 1200;
constexpr int kFontNameSize = 31;

QString& SettingsFile() {
  static QString path;
  return path;
}

// Loads the profile anew on each call, so a changed setting counts from the next lookup. A missing
// key gives an empty text, which callers take as their cue for a default.
QString Setting(const char* key) {
  const QString path =
      SettingsFile().isEmpty() ? QString::fromLatin1(kSettingsFileName) : SettingsFile();
  const store::Profile profile = store::Profile::Load(path.toStdString());
  return QString::fromStdString(profile.GetText(kSettingsSection, key, "", kSettingLimit));
}

// The check job of one OPENCHECKS.
struct CheckJob {
  // Copied when the job opens; pages are drawn from this copy, not from the form a later print
  // call passes.
  CheckFormRecord form{};
  int32_t value1 = 0;
  int32_t value2 = 0;
  std::unique_ptr<QPrinter> printer;  // set for a printer job
  QString directory;                  // a PDF job in the check-output directory
  QDateTime openedAt;
  QIODevice* device = nullptr;  // the PDF's device: the job's own file or the caller's
  std::unique_ptr<QFile> file;
  std::unique_ptr<QPdfWriter> writer;
  // Members are destroyed in reverse order, so standing after the printer, file and writer lets
  // the painter go before the device it paints on.
  QPainter painter;
  bool started = false;  // the first page is open
  // Once set it stays set: FindJob hides the job from the print calls, while CLOSECHECKS and
  // CHECKSFILE look in the map themselves and still reach it.
  bool failed = false;
};

struct CsvJob {
  QFile file;
};

std::map<int16_t, std::unique_ptr<CheckJob>>& CheckJobs() {
  static std::map<int16_t, std::unique_ptr<CheckJob>> jobs;
  return jobs;
}
std::map<int16_t, std::unique_ptr<CsvJob>>& CsvJobs() {
  static std::map<int16_t, std::unique_ptr<CsvJob>> jobs;
  return jobs;
}

// Goes from 32767 back to 1, so 0 stays free to mean failure. Both maps are searched because check
// jobs and CSV jobs share one sequence: with 1 a check job and 2 a CSV file, the next handle is 3.
int16_t NextHandle() {
  static int16_t last = 0;
  do {
    last = static_cast<int16_t>(last == INT16_MAX ? 1 : last + 1);
  } while (CheckJobs().count(last) != 0 || CsvJobs().count(last) != 0);
  return last;
}

// Gives successive jobs different numbers, so that a caller still holding the values of a closed
// job is turned away even when its handle number is in use again.
int32_t NextSerial() {
  static int32_t serial = 0x5a17;
  return ++serial;
}

std::unique_ptr<QPrinter>& ChosenPrinter() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// window must have become a void* from a QWidget*, since the cast back adjusts no address; null
// stays null.
QWidget* ParentOf(void* window) { return static_cast<QWidget*>(window); }

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int16_t Register(std::unique_ptr<CheckJob> job, int32_t* value1, int32_t* value2) {
  job->value1 = NextSerial();
  job->value2 = job->form.printOption;
  if (value1 != nullptr) *value1 = job->value1;
  if (value2 != nullptr) *value2 = job->value2;
  const int16_t handle = NextHandle();
  CheckJobs()[handle] = std::move(job);
  return handle;
}

// A wrong handle, a value that does not match and a failed job look the same to the caller: null,
// which the print functions turn into 0.
CheckJob* FindJob(int16_t handle, int32_t value1, int32_t value2) {
  const auto found = CheckJobs().find(handle);
  if (found == CheckJobs().end()) return nullptr;
  CheckJob* job = found->second.get();
  if (job->value1 != value1 || job->value2 != value2 || job->failed) return nullptr;
  return job;
}

// Whether what was written so far reached the device.
bool DeviceHealthy(CheckJob& job) {
  if (job.printer) {
    return job.printer->printerState() != QPrinter::Error &&
           job.printer->printerState() != QPrinter::Aborted;
  }
  // The job's own file is asked first because device points to it too. The flush hands buffered
  // bytes to the system, so a full disk shows up now and not at a later page. QIODevice has no
  // flush, so a caller's device is just asked for its open mode.
  if (job.file) return job.file->flush() && job.file->error() == QFileDevice::NoError;
  return job.device != nullptr && job.device->isWritable();
}

// Starts the job's output on its first check, or a new page after the first.
bool BeginPage(CheckJob& job, int32_t firstCheckNumber) {
  if (job.started) {
    const bool paged = job.printer ? job.printer->newPage() : job.writer->newPage();
    if (!paged || !DeviceHealthy(job)) job.failed = true;
    return !job.failed;
  }
  QPaintDevice* target = nullptr;
  if (job.printer) {
    target = job.printer.get();
  } else {
    // No device yet means a PDF of the job's own, created only now because its name needs the
    // first check number. A job from OpenChecksToDevice brings its device and skips this.
    if (job.device == nullptr) {
      const QString stem = QStringLiteral("checks-%1-%2")
                               .arg(job.openedAt.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                               .arg(firstCheckNumber);
      QString path = QDir(job.directory).filePath(stem + QStringLiteral(".pdf"));
      // Two jobs opened in the same second with the same first check number would share a name, so
      // the later one gets a suffix: stem.pdf, then stem-2.pdf, then stem-3.pdf.
      for (int copy = 2; QFileInfo::exists(path); ++copy) {
        path = QDir(job.directory).filePath(QStringLiteral("%1-%2.pdf").arg(stem).arg(copy));
      }
      job.file = std::make_unique<QFile>(path);
      // NewOnly makes the open fail if the file came into being after the exists test, so an
      // existing file is not overwritten.
      if (!job.file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        job.failed = true;
        return false;
      }
      job.device = job.file.get();
    }
    job.writer = std::make_unique<QPdfWriter>(job.device);
    // Set before the painter begins, as PrintPage takes its scale from the device being painted
    // on. The zero margins below put the origin at the paper's corner.
    job.writer->setResolution(kPdfResolution);
    job.writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    job.writer->setCreator(QStringLiteral("The Orvana"));
    target = job.writer.get();
  }
  // The painter stays active over later pages until CLOSECHECKS ends it. started stays false when
  // begin fails, so an inactive painter is not ended.
  job.started = job.painter.begin(target);
  if (!job.started || !DeviceHealthy(job)) job.failed = true;
  return !job.failed;
}

// Draws checks (one to three) on a fresh page.
bool PrintPage(CheckJob& job, const CheckPrintData* checks, int count) {
  // The amounts are tested before a page is begun: a refused one costs no blank page and leaves
  // failed unset, so the job can go on with other checks.
  for (int index = 0; index < count; ++index) {
    if (AmountInFigures(checks[index].amount).isEmpty()) return false;
  }
  if (!BeginPage(job, checks[0].checkNumber)) return false;
  const double pixelsPerInch = job.painter.device()->logicalDpiY();
  // For a form 350 hundredths of an inch long on the PDF this gives 3.5 x 1200 = 4200 pixels, so
  // three checks start at 0, 4200 and 8400.
  const double checkLength = job.form.formLength * InchesPerHundredth(job.form) * pixelsPerInch;
  for (int index = 0; index < count; ++index) {
    DrawCheck(job.painter, QPointF(0, index * checkLength), pixelsPerInch, job.form, checks[index]);
  }
  if (!DeviceHealthy(job)) job.failed = true;
  return !job.failed;
}

// With capacity 10 a 9-byte path is copied whole, while a 12-byte one is cut to 9 bytes and
// returns false. An empty path empties the buffer and also returns false, which CHECKSFILE and
// CSVFILE use for an unknown handle.
bool CopyPath(const QString& path, char* buffer, int16_t capacity) {
  if (buffer == nullptr || capacity <= 0) return false;
  const QByteArray bytes = path.toUtf8();
  const bool whole = bytes.size() < capacity;
  const qsizetype length = whole ? bytes.size() : capacity - 1;
  std::memcpy(buffer, bytes.constData(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return whole && !path.isEmpty();
}

QString CsvField(QString text) {
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
      text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // 6" pipe, steel becomes "6"" pipe, steel".
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
  }
  return text;
}

void CopyText(char* field, size_t size, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  const size_t length = std::min(static_cast<size_t>(bytes.size()), size - 1);
  // size must be at least 1. Clearing the whole field first supplies the terminator and leaves no
  // remains of a longer older text.
  std::memset(field, 0, size);
  std::memcpy(field, bytes.constData(), length);
}

}  // namespace

void SetSettingsFile(const QString& path) { SettingsFile() = path; }

// CheckDir is taken as it stands; without it FileDir "data" gives "data/checks", and with neither
// set the result is "checks" under the current directory.
QString CheckOutputDirectory() {
  QString directory = Setting(kCheckDirKey);
  if (directory.isEmpty()) {
    QString dataDirectory = Setting(kFileDirKey);
    if (dataDirectory.isEmpty()) dataDirectory = QStringLiteral(".");
    directory = QDir(dataDirectory).filePath(QString::fromLatin1(kDefaultCheckFolder));
  }
  return QDir::cleanPath(directory);
}

QString CheckCsvPath() {
  QString name = Setting(kCheckCsvKey);
  if (name.isEmpty()) name = QString::fromLatin1(kDefaultCsvName);
  return QDir::cleanPath(QDir(CheckOutputDirectory()).filePath(name));
}

int16_t OpenChecksToDevice(const CheckFormRecord& form, QIODevice* device, int32_t* value1,
                           int32_t* value2) {
  if (FormFit(form) != VORUTIL_FORM_FITS || device == nullptr || !device->isWritable()) return 0;
  auto job = std::make_unique<CheckJob>();
  job->form = form;
  // The pointer is not owned, and file stays null, so BeginPage makes no file and CHECKSFILE has
  // no path to report.
  job->device = device;
  return Register(std::move(job), value1, value2);
}

}  // namespace vor::printutil

using namespace vor::printutil;

extern "C" {

int16_t CHECKFORMFIT(const CheckFormRecord* form) {
  return form == nullptr ? VORUTIL_FORM_NOT_PRINTED : FormFit(*form);
}

int16_t OPENCHECKS(const CheckFormRecord* form, int32_t* value1, int32_t* value2) {
  if (form == nullptr || FormFit(*form) != VORUTIL_FORM_FITS) return 0;
  auto job = std::make_unique<CheckJob>();
  job->form = *form;
  job->openedAt = QDateTime::currentDateTime();
  if (ChosenPrinter()) {
    const QPrinter& chosen = *ChosenPrinter();
    // The job gets a printer of its own, since a QPrinter cannot be copied and the chosen one may
    // be replaced or forgotten while the job is open.
    job->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->printer->setPrinterName(chosen.printerName());
    job->printer->setOutputFormat(chosen.outputFormat());
    job->printer->setOutputFileName(chosen.outputFileName());
    job->printer->setFullPage(true);
    job->printer->setPageSize(QPageSize(QPageSize::Letter));
    job->printer->setDocName(QStringLiteral("Checks"));
    if (!job->printer->isValid()) return 0;
  } else {
    job->directory = CheckOutputDirectory();
    if (!QDir().mkpath(job->directory)) return 0;
    // Find out now, before any check is posted, whether the directory takes a file.
    QTemporaryFile probe(QDir(job->directory).filePath(QStringLiteral(".probe-XXXXXX")));
    // mkpath also succeeds for an existing directory that takes no files, hence the trial. The
    // probe file is deleted when it goes out of scope.
    if (!probe.open()) return 0;
  }
  return Register(std::move(job), value1, value2);
}

int16_t PRINT1UP(int16_t handle, const CheckFormRecord* form, const CheckPrintData* check,
                 int32_t value1, int32_t value2) {
  CheckJob* job = FindJob(handle, value1, value2);
  if (job == nullptr || form == nullptr || check == nullptr) return 0;
  return PrintPage(*job, check, 1) ? 1 : 0;
}

int16_t PRINT3UP(int16_t handle, const CheckFormRecord* form, const CheckPrintData* check,
                 int32_t value1, int32_t value2, int16_t* slot, char* page, int16_t flag) {
  CheckJob* job = FindJob(handle, value1, value2);
  if (job == nullptr || form == nullptr || slot == nullptr || page == nullptr) return 0;
  if (*slot < 0 || *slot >= VORUTIL_CHECKS_PER_PAGE) return 0;
  CheckPrintData waiting[VORUTIL_CHECKS_PER_PAGE];
  std::memcpy(waiting, page, sizeof waiting);
  if (flag == 0) {
    // A refused check leaves slot and page as they were, so the checks already waiting can still
    // be printed.
    if (check == nullptr || AmountInFigures(check->amount).isEmpty()) return 0;
    waiting[*slot] = *check;
    std::memcpy(page, waiting, sizeof waiting);
    // From slot 0, the first two calls store a check and return here with nothing printed; the
    // third makes slot 3 and goes on to print the page.
    if (++*slot < VORUTIL_CHECKS_PER_PAGE) return 1;
  }
  // The count is taken and slot cleared before printing, so the buffer counts as empty afterwards
  // even when the page fails.
  const int count = *slot;
  *slot = 0;
  if (count == 0) return 1;
  return PrintPage(*job, waiting, count) ? 1 : 0;
}

int16_t CLOSECHECKS(int16_t handle) {
  const auto found = CheckJobs().find(handle);
  if (found == CheckJobs().end()) return 0;
  // The handle is released whatever the outcome, so a result of 0 does not call for a second
  // close. A job closed before its first check returns 1 and leaves no file.
  std::unique_ptr<CheckJob> job = std::move(found->second);
  CheckJobs().erase(found);
  bool written = !job->failed;
  // Ending the painter makes the PDF writer write the rest of the document, so the device is
  // tested after it and not before.
  if (job->started && !job->painter.end()) written = false;
  if (job->started && !DeviceHealthy(*job)) written = false;
  if (job->file) {
    job->file->close();
    if (job->file->error() != QFileDevice::NoError) written = false;
  }
  return written ? 1 : 0;
}

int16_t CHECKSFILE(int16_t handle, char* path, int16_t capacity) {
  const auto found = CheckJobs().find(handle);
  if (found == CheckJobs().end() || !found->second->file) {
    CopyPath(QString(), path, capacity);
    return 0;
  }
  return CopyPath(QFileInfo(found->second->file->fileName()).absoluteFilePath(), path, capacity)
             ? 1
             : 0;
}

int16_t OPENCSV(void) {
  const QString path = CheckCsvPath();
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return 0;
  auto job = std::make_unique<CsvJob>();
  job->file.setFileName(path);
  // The line end is part of the comparison below, so a first line that merely begins with these
  // columns is refused.
  const QByteArray header = QByteArray(kCsvHeader) + "\r\n";
  if (QFileInfo(path).exists() && QFileInfo(path).size() > 0) {
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly)) return 0;
    // Another file of that name is not ours to add to.
    if (existing.read(header.size()) != header) return 0;
    if (!job->file.open(QIODevice::WriteOnly | QIODevice::Append)) return 0;
  } else {
    if (!job->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    if (job->file.write(header) != header.size() || !job->file.flush()) return 0;
  }
  const int16_t handle = NextHandle();
  CsvJobs()[handle] = std::move(job);
  return handle;
}

int16_t PRINTCSV(int16_t handle, const CheckFormRecord* form, const CheckPrintData* check) {
  const auto found = CsvJobs().find(handle);
  if (found == CsvJobs().end() || form == nullptr || check == nullptr) return 0;
  const QString amount = AmountInFigures(check->amount);
  if (amount.isEmpty()) return 0;
  // The order and number of these eleven fields must match kCsvHeader. Grouping commas are taken
  // out of the amount, so 1,234.50 is written as 1234.50 and needs no quotes.
  const QStringList fields = {QString::number(check->checkNumber),
                              IsoDateText(check->checkDate),
                              QString(amount).remove(QLatin1Char(',')),
                              FieldText(check->payToName, sizeof check->payToName),
                              FieldText(check->addressLine1, sizeof check->addressLine1),
                              FieldText(check->addressLine2, sizeof check->addressLine2),
                              FieldText(check->city, sizeof check->city),
                              FieldText(check->state, sizeof check->state),
                              FieldText(check->zip, sizeof check->zip),
                              FieldText(check->accountNumber, sizeof check->accountNumber),
                              FieldText(check->memo, sizeof check->memo)};
  QStringList quoted;
  for (const QString& field : fields) quoted << CsvField(field);
  const QByteArray line = quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
  QFile& file = found->second->file;
  if (file.write(line) != line.size() || !file.flush() || file.error() != QFileDevice::NoError) {
    return 0;
  }
  return 1;
}

int16_t CLOSECSV(int16_t handle) {
  const auto found = CsvJobs().find(handle);
  if (found == CsvJobs().end()) return 0;
  std::unique_ptr<CsvJob> job = std::move(found->second);
  CsvJobs().erase(found);
  const bool flushed = job->file.flush();
  job->file.close();
  return flushed && job->file.error() == QFileDevice::NoError ? 1 : 0;
}

int16_t CSVFILE(int16_t handle, char* path, int16_t capacity) {
  const auto found = CsvJobs().find(handle);
  if (found == CsvJobs().end()) {
    CopyPath(QString(), path, capacity);
    return 0;
  }
  return CopyPath(QFileInfo(found->second->file.fileName()).absoluteFilePath(), path, capacity) ? 1
                                                                                                : 0;
}

int16_t SETUPPRINTER(void* window) {
  if (!HaveWidgets()) return 0;
  // The dialog works on a new printer that replaces the chosen one after acceptance, so cancelling
  // cannot disturb the earlier choice.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (ChosenPrinter()) printer->setPrinterName(ChosenPrinter()->printerName());
  QPrintDialog dialog(printer.get(), ParentOf(window));
  if (dialog.exec() != QDialog::Accepted) return 0;
  ChosenPrinter() = std::move(printer);
  return 1;
}

void FORGETPRINTER(void) { ChosenPrinter().reset(); }

int16_t GETFONTS(void* buffer) {
  if (buffer == nullptr ||
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return 0;
  }
  auto* bytes = static_cast<char*>(buffer);
  // Capacity is in bytes 0 and 1, count in 2 and 3, and names follow from byte 4 in steps of 31,
  // so the third name starts at 66. memcpy handles the numbers without needing an aligned buffer.
  int16_t capacity = 0;
  std::memcpy(&capacity, bytes, sizeof capacity);
  if (capacity < 0) return 0;
  int16_t count = 0;
  char* names = bytes + 2 * sizeof(int16_t);
  for (const QString& family : QFontDatabase::families()) {
    if (count >= capacity) break;
    // Skipped before count goes up, so a name left out makes no gap in the list. The length is in
    // UTF-8 bytes, not characters.
    if (family.toUtf8().size() >= kFontNameSize) continue;
    CopyText(names + count * kFontNameSize, kFontNameSize, family);
    ++count;
  }
  std::memcpy(bytes + sizeof(int16_t), &count, sizeof count);
  return 1;
}

int16_t SETUPREPORT(void* window, char* printerName, char* driver, char* port, void* unused) {
  (void)unused;
  if (!HaveWidgets()) return 0;
  // Separate from ChosenPrinter, so choosing a report printer does not redirect the checks; kept
  // to preselect its name in the next dialog.
  static std::unique_ptr<QPrinter> reportPrinter;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (reportPrinter) printer->setPrinterName(reportPrinter->printerName());
  QPrintDialog dialog(printer.get(), ParentOf(window));
  if (dialog.exec() != QDialog::Accepted) return 0;
  const bool toFile = printer->outputFormat() == QPrinter::PdfFormat;
  if (printerName != nullptr) {
    // The sizes 80, 13 and 6 must be those of the caller's buffers, because CopyText clears the
    // whole size and not just the text's length.
    CopyText(printerName, 80, toFile ? printer->outputFileName() : printer->printerName());
  }
  if (driver != nullptr)
    CopyText(driver, 13, toFile ? QStringLiteral("PDF") : QStringLiteral("CUPS"));
  if (port != nullptr) CopyText(port, 6, toFile ? QStringLiteral("FILE") : QStringLiteral("LOCAL"));
  reportPrinter = std::move(printer);
  return 1;
}

}  // extern "C"
