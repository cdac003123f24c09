// reportengine_test_support.h: a demonstration data set written once per test program and read
// back through the store, runs of a layout through the engine's C functions with their CSV and
// PDF output read back, and amounts in cents.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo_data.h"
#include "reportengine/report_engine.h"
#include "voriobt.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vor::rpe::test {

// What the dynamic section of the loaded engine library says.
struct EngineLibrary {
  std::string path;
  bool staysLoaded = false;         // DF_1_NODELETE: dlclose never unmaps it
  std::vector<std::string> needed;  // the libraries it links (DT_NEEDED)
};

inline EngineLibrary LoadedEngineLibrary() {
  EngineLibrary library;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PEOpenEngine), &info) == 0 || info.dli_fname == nullptr)
    return library;
  library.path = info.dli_fname;
  dl_iterate_phdr(
      [](dl_phdr_info* object, size_t, void* data) {
        auto* found = static_cast<EngineLibrary*>(data);
        if (object->dlpi_name == nullptr || found->path != object->dlpi_name) return 0;
        for (int n = 0; n < object->dlpi_phnum; ++n) {
          if (object->dlpi_phdr[n].p_type != PT_DYNAMIC) continue;
          const auto* first =
              reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr + object->dlpi_phdr[n].p_vaddr);
          const char* strings = nullptr;
          for (const ElfW(Dyn)* entry = first; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_FLAGS_1 && (entry->d_un.d_val & DF_1_NODELETE))
              found->staysLoaded = true;
            // The loader has already relocated the table's address.
            if (entry->d_tag == DT_STRTAB)
              strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
          }
          for (const ElfW(Dyn)* entry = first; strings && entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_NEEDED) found->needed.emplace_back(strings + entry->d_un.d_val);
          }
        }
        return 0;
      },
      &library);
  return library;
}

inline int64_t Cents(double amount) { return std::llround(amount * 100.0); }

inline std::string Text(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}
#define VOR_TEXT(field) ::vor::rpe::test::Text(field, sizeof field)

// The day the demonstration set is written as of: fixed, so the set is the same every run.
inline constexpr int kYear = 2026, kMonth = 12, kDay = 24;

inline int32_t Day(int year, int month, int day) {
  int32_t number = 0;
  EXPECT_EQ(0, DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day),
                          static_cast<int16_t>(year), &number));
  return number;
}

// The records of the data set, read through the store.
struct Records {
  std::vector<CategoryRecord> categories;
  std::vector<CompanyRecord> companies;
  std::vector<BankRecord> banks;
  std::vector<InvoiceRecord> invoices;
  std::vector<HistoryRecord> history;
  std::vector<ReportRecord> reports;
};

template <typename Record>
std::vector<Record> ReadAll(int16_t (*start)(Record*, int16_t, int16_t),
                            int16_t (*next)(Record*, int16_t, int16_t)) {
  std::vector<Record> all;
  Record record{};
  for (int16_t rc = start(&record, 0, 0); rc == 0; rc = next(&record, 0, 0)) all.push_back(record);
  return all;
}

// Runs the store in directory while it lives (started, the six files the tests read open).
class StoreRun {
 public:
  explicit StoreRun(const QString& directory) : previous_(std::filesystem::current_path()) {
    EXPECT_EQ(0, ::chdir(QFile::encodeName(directory).constData()));
    EXPECT_EQ(0, IOINIT());
    EXPECT_TRUE(OPENCAT() == 0 && OPENVEN() == 0 && OPENBNK() == 0 && OPENINV() == 0 &&
                OPENHST() == 0 && OPENRPT() == 0);
  }
  ~StoreRun() {
    IODEINIT();
    std::filesystem::current_path(previous_);
  }
  StoreRun(const StoreRun&) = delete;
  StoreRun& operator=(const StoreRun&) = delete;

  Records Read() const {
    Records records;
    records.categories = ReadAll(STARTCAT, NEXTCAT);
    records.companies = ReadAll(STARTVEN, NEXTVEN);
    records.banks = ReadAll(STARTBNK, NEXTBNK);
    records.invoices = ReadAll(STARTINV, NEXTINV);
    records.history = ReadAll(STARTHST, NEXTHST);
    records.reports = ReadAll(STARTRPT, NEXTRPT);
    return records;
  }

 private:
  std::filesystem::path previous_;
};

// The demonstration set in a temporary directory, written once for the whole test program.
class DemoSet {
 public:
  static DemoSet& Get() {
    static DemoSet set;
    return set;
  }
  QString directory() const { return directory_.path(); }
  QString DataPath(const char* name) const {
    return directory_.filePath(QString::fromLatin1(name));
  }
  const Records& records() const { return records_; }

 private:
  DemoSet() {
    std::string message;
    const int written = vor::demo::WriteDemoDataAsOf(directory_.path().toStdString(), false, kYear,
                                                     kMonth, kDay, &message);
    EXPECT_EQ(vor::demo::kDemoWritten, written) << message;
    StoreRun store(directory_.path());
    records_ = store.Read();
  }
  QTemporaryDir directory_;
  Records records_;
};

// The standard layout of that base name ("chkreg") in the source tree.
inline QString StandardLayout(const char* name) {
  return QStringLiteral(VOR_LAYOUT_DIR "/%1.json").arg(QString::fromLatin1(name));
}

// Splits one CSV file into lines of fields (quotes and doubled quotes undone).
inline std::vector<QStringList> ParseCsv(const QString& text) {
  std::vector<QStringList> lines;
  QStringList fields;
  QString field;
  bool quoted = false;
  for (qsizetype n = 0; n < text.size(); ++n) {
    const QChar c = text[n];
    if (quoted) {
      if (c == '"' && n + 1 < text.size() && text[n + 1] == '"') {
        field += '"';
        ++n;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields << field;
      field.clear();
    } else if (c == '\r') {
    } else if (c == '\n') {
      fields << field;
      lines.push_back(fields);
      fields.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  return lines;
}

inline QString FileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The text of a PDF, page breaks as form feeds, the layout of the lines kept.
inline QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QString& value) : name_(name) {
    qputenv(name, value.toUtf8());
  }
  ~ScopedVariable() { qunsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

inline QString ErrorText(int16_t job) {
  intptr_t handle = 0;
  int16_t length = 0;
  if (PEGetErrorText(job, &handle, &length) == 0) return {};
  char buffer[100] = {};
  EXPECT_NE(0, PEGetHandleString(handle, buffer, sizeof buffer));
  return QString::fromUtf8(buffer);
}

// One run of a layout as the ReportRun Reports window makes it, to the printer (a PDF) and a CSV
// file.
struct ReportRun {
  bool started = false;
  QString error;
  std::vector<QStringList> csv;  // headings first
  QString pdf;                   // the PDF's path when it was written
};

// Opens layoutPath, points every data file of it at the data set (fileDir + the ".DB" name with
// ".DAT"), sets the formulas and prints. Formula texts as the window makes them.
inline ReportRun RunLayout(const QString& layoutPath, const QString& dataDir,
                           const std::map<std::string, std::string>& formulas,
                           const QString& outDir) {
  ReportRun run;
  EXPECT_NE(0, PEOpenEngine());
  const int16_t job = PEOpenPrintJob(QFile::encodeName(layoutPath).constData());
  if (job == 0) {
    run.error = ErrorText(0);
    return run;
  }
  EXPECT_NE(0, PEOutputToPrinter(job, 1));
  const int16_t files = PEGetNFiles(job);
  EXPECT_GE(files, 1);
  for (int16_t n = 0; n < files; ++n) {
    intptr_t handle = 0;
    int16_t length = 0;
    EXPECT_NE(0, PEGetNthFileName(job, n, &handle, &length));
    char name[99] = {};
    EXPECT_NE(0, PEGetHandleString(handle, name, sizeof name));
    QString dataName = QString::fromLatin1(name).toUpper();
    dataName.replace(QLatin1String(".DB"), QLatin1String(".DAT"));
    const QByteArray path = QFile::encodeName(QDir(dataDir).filePath(dataName));
    EXPECT_NE(0, PESetNthFileName(job, n, path.constData()));
  }
  for (const auto& [name, text] : formulas)
    EXPECT_NE(0, PESetFormula(job, name.c_str(), text.c_str()));
  const QString pdf = QDir(outDir).filePath(QStringLiteral("report.pdf"));
  const QString csv = QDir(outDir).filePath(QStringLiteral("report.csv"));
  QFile::remove(pdf);
  QFile::remove(csv);
  {
    ScopedVariable pdfVariable("VOR_REPORT_PDF", pdf);
    ScopedVariable csvVariable("VOR_REPORT_CSV", csv);
    run.started = PEStartPrintJob(job, 1) != 0;
  }
  if (!run.started) run.error = ErrorText(job);
  EXPECT_NE(0, PEClosePrintJob(job));
  if (run.started) {
    run.csv = ParseCsv(FileText(csv));
    run.pdf = pdf;
  }
  return run;
}

inline std::string DateFormula(int year, int month, int day) {
  return "Date(" + std::to_string(year) + "," + std::to_string(month) + "," + std::to_string(day) +
         ")";
}

// A money text of the report ("1,234.56", "-7.00") in cents; a failure for anything else.
inline int64_t CentsOf(const QString& text) {
  QString plain = text;
  plain.remove(QLatin1Char(','));
  bool ok = false;
  const double value = plain.toDouble(&ok);
  EXPECT_TRUE(ok) << "not an amount: \"" << text.toStdString() << "\"";
  return Cents(value);
}

}  // namespace vor::rpe::test
