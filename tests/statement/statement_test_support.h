// What the statement tests share: the sample folder, files written for one test, and days.
#ifndef ORVANA_TESTS_STATEMENT_STATEMENT_TEST_SUPPORT_H
#define ORVANA_TESTS_STATEMENT_STATEMENT_TEST_SUPPORT_H

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "voriobt.h"

namespace vor::statement::testing {

inline std::string SamplePath(const std::string& name) {
  return std::string(VOR_STATEMENT_DATA_DIR) + "/" + name;
}

inline std::string ReadSample(const std::string& name) {
  QFile file(QString::fromStdString(SamplePath(name)));
  if (!file.open(QIODevice::ReadOnly)) return std::string();
  return file.readAll().toStdString();
}

// The DayNumber of a calendar day (1 January of year 1 is day 1).
inline DayNumber Day(int year, int month, int day) {
  return static_cast<DayNumber>(QDate(year, month, day).toJulianDay() - 1721425);
}

// A folder for the files one test writes; removed with it.
class ScratchFiles {
 public:
  std::string Write(const std::string& name, const std::string& text) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace vor::statement::testing

#endif  // ORVANA_TESTS_STATEMENT_STATEMENT_TEST_SUPPORT_H
