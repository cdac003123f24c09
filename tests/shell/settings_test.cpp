// Tests of the settings helpers: reading numbers and texts of section "Orvana", and writing
// numbers without disturbing the rest of the file.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace {

class ShellSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory_.isValid());
    path_ = directory_.filePath(QStringLiteral("VOR0300.INI"));
    SetSettingsPath(path_);
  }
  void TearDown() override { SetSettingsPath(QString()); }

  void WriteFile(const std::string& text) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string FileText() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
  }

  QTemporaryDir directory_;
  QString path_;
};

struct IntCase {
  const char* file;
  int defaultValue;
  int expected;
};

TEST_F(ShellSettingsTest, ReadSettingIntReadsTheLeadingNumberOfTheOrvanaSection) {
  const IntCase cases[] = {
      {"[Orvana]\nLastRoll=11\n", 0, 11},
      {"[Orvana]\nLastRoll = 4 \n", 0, 4},
      {"[Orvana]\nLastRoll=-3\n", 0, -3},
      {"[Orvana]\nlastroll=7\n", 0, 7},           // keys match in any case
      {"[Orvana]\nLastRoll=12abc\n", 0, 12},      // digits up to the first other character
      {"[Orvana]\nLastRoll=abc\n", 5, 0},         // a value that is no number reads as 0
      {"[Orvana]\nLastRoll=\n", 5, 5},            // an empty value takes the default
      {"[Orvana]\nFileDir=data\n", 90, 90},       // a missing key takes the default
      {"[Other]\nLastRoll=3\n[Orvana]\n", 1, 1},  // another section's key is not ours
      {"LastRoll=3\n[Orvana]\n", 1, 1},           // nor one before any section
      {"[Orvana]\nLastRoll=99999999999\n", 0, 2147483647},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file);
    EXPECT_EQ(ReadSettingInt(vor::setting::kLastRoll, c.defaultValue), c.expected);
  }
}

TEST_F(ShellSettingsTest, AMissingFileReadsEveryKeyAsItsDefault) {
  EXPECT_EQ(ReadSettingInt(vor::setting::kCheckMaxDays, vor::setting::kDefaultCheckMaxDays), 90);
  EXPECT_EQ(ReadSettingText(vor::setting::kPassword, 11).toStdString(), "");
  EXPECT_EQ(
      ReadSettingText(vor::setting::kSuperUserPassword, 11, QStringLiteral("470263")).toStdString(),
      "470263");
}

struct TextCase {
  const char* file;
  const char* key;
  int size;
  const char* fallback;  // null: the helper without a fallback
  const char* expected;
};

TEST_F(ShellSettingsTest, ReadSettingTextGivesAtMostSizeLessOneCharacters) {
  const TextCase cases[] = {
      {"[Orvana]\nPassword=470263\n", "Password", 11, nullptr, "470263"},
      {"[Orvana]\nPassword=ABCDEFGHIJKLMN\n", "Password", 11, nullptr, "ABCDEFGHIJ"},
      {"[Orvana]\nPassword=ABC\n", "Password", 1, nullptr, ""},
      {"[Orvana]\nPassword=ABC\n", "Password", 0, nullptr, ""},
      {"[Orvana]\n", "Password", 11, nullptr, ""},
      {"[Orvana]\n", "SuperUserPassword", 11, "470263", "470263"},
      {"[Orvana]\n", "SuperUserPassword", 4, "470263", "470"},  // the fallback is cut too
      // Present but empty is not missing.
      {"[Orvana]\nSuperUserPassword=\n", "SuperUserPassword", 11, "470263", ""},
      {"[Orvana]\nReportDir = /srv/reports \n", "ReportDir", 80, nullptr, "/srv/reports"},
      // Characters, not bytes: a cut never splits a letter in two.
      {"[Orvana]\nReportDir=/home/j\xC3\xBCrgen\n", "ReportDir", 9, nullptr, "/home/j\xC3\xBC"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " size " + std::to_string(c.size));
    WriteFile(c.file);
    const QString text = c.fallback ? ReadSettingText(c.key, c.size, QString::fromUtf8(c.fallback))
                                    : ReadSettingText(c.key, c.size);
    EXPECT_EQ(text.toStdString(), c.expected);
  }
}

struct WriteCase {
  const char* name;
  const char* before;  // null: no file
  int value;
  const char* after;
};

TEST_F(ShellSettingsTest, WriteSettingIntRewritesOnlyItsOwnLine) {
  const WriteCase cases[] = {
      {"new file", nullptr, 3, "[Orvana]\nLastRoll=3\n"},
      {"new key after the section's last entry",
       "; installed 1994\n[Orvana]\nFileDir=data\n\n[Other]\nX=1\n", 10,
       "; installed 1994\n[Orvana]\nFileDir=data\nLastRoll=10\n\n[Other]\nX=1\n"},
      {"existing key rewritten in place, comments and spacing kept",
       "[Orvana]\n; month of the last roll\nLastRoll = 2\r\nReportDir=r\r\n", 11,
       "[Orvana]\n; month of the last roll\nLastRoll = 11\r\nReportDir=r\r\n"},
      {"negative value", "[Orvana]\nLastRoll=1\n", -1, "[Orvana]\nLastRoll=-1\n"},
      {"missing section added at the end", "[Other]\nLastRoll=5\n", 0,
       "[Other]\nLastRoll=5\n\n[Orvana]\nLastRoll=0\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(path_);
    if (c.before) WriteFile(c.before);
    EXPECT_TRUE(WriteSettingInt(vor::setting::kLastRoll, c.value));
    EXPECT_EQ(FileText(), c.after);
    EXPECT_EQ(ReadSettingInt(vor::setting::kLastRoll, 99), c.value);
  }
}

// A text value (a statement's column mapping, say) is kept as it is and read back whole; one the
// file cannot hold as one line leaves the file as it was.
TEST_F(ShellSettingsTest, WriteSettingTextKeepsTheTextOrNothing) {
  struct TextCase {
    const char* name;
    const char* value;
    bool written;
    const char* after;
  };
  const TextCase cases[] = {
      {"mapping text", "0;2;-1;-1;1;3;-1;MM/dd/yyyy;.;,;1", true,
       "[Orvana]\nFileDir=data\nCsvMapping1=0;2;-1;-1;1;3;-1;MM/dd/yyyy;.;,;1\n"},
      {"empty text", "", true, "[Orvana]\nFileDir=data\nCsvMapping1=\n"},
      {"a line break", "a\nFileDir=elsewhere", false, "[Orvana]\nFileDir=data\n"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("[Orvana]\nFileDir=data\n");
    EXPECT_EQ(WriteSettingText("CsvMapping1", c.value), c.written);
    EXPECT_EQ(FileText(), c.after);
    if (c.written) {
      EXPECT_EQ(ReadSettingText("CsvMapping1", 256, QStringLiteral("missing")).toStdString(),
                c.value);
    }
  }
}

TEST_F(ShellSettingsTest, AReadSeesWhatAnotherWriterPutInTheFileMeanwhile) {
  WriteFile("[Orvana]\nLastRoll=1\n");
  EXPECT_EQ(ReadSettingInt(vor::setting::kLastRoll, 0), 1);
  WriteFile("[Orvana]\nLastRoll=2\n");
  EXPECT_EQ(ReadSettingInt(vor::setting::kLastRoll, 0), 2);
}

TEST_F(ShellSettingsTest, WriteSettingIntReportsAFileItCannotWrite) {
  SetSettingsPath(directory_.filePath(QStringLiteral("no-such-directory/VOR0300.INI")));
  EXPECT_FALSE(WriteSettingInt(vor::setting::kLastRoll, 4));
  EXPECT_FALSE(QFile::exists(directory_.filePath(QStringLiteral("no-such-directory"))));
}

TEST_F(ShellSettingsTest, WriteSettingIntLeavesAFileItCouldNotReadAsItWas) {
  // A settings file over the reader's limit reads as empty; writing one key must not replace it
  // with a file holding only that key.
  const std::string large =
      "[Orvana]\nFileDir=/srv/orvana\n;" + std::string(2 * 1024 * 1024, 'x') + "\n";
  WriteFile(large);
  EXPECT_FALSE(WriteSettingInt(vor::setting::kLastRoll, 4));
  EXPECT_EQ(FileText(), large);
  // A directory where the file should be is no file to replace either.
  QDir(directory_.path()).mkdir(QStringLiteral("INI.d"));
  SetSettingsPath(directory_.filePath(QStringLiteral("INI.d")));
  EXPECT_FALSE(WriteSettingInt(vor::setting::kLastRoll, 4));
  EXPECT_TRUE(QFileInfo(directory_.filePath(QStringLiteral("INI.d"))).isDir());
}

TEST_F(ShellSettingsTest, WithoutASetPathTheHelpersFollowTheCurrentDirectory) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(directory_.path()));
  SetSettingsPath(QString());
  EXPECT_EQ(DefaultSettingsPath(), QDir::currentPath() + QStringLiteral("/VOR0300.INI"));
  EXPECT_EQ(SettingsPath(), DefaultSettingsPath());
  WriteFile("[Orvana]\nCheckMaxDays=30\n");
  EXPECT_EQ(ReadSettingInt(vor::setting::kCheckMaxDays, 90), 30);
  QDir::setCurrent(previous);
}

}  // namespace
