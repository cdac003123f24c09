// The main program's settings: section "Orvana" of the settings file VOR0300.INI.
//
// Every read loads the file afresh, so a value another program (or another copy of this one)
// wrote meanwhile is seen; a missing or unreadable file reads as an empty one. Keys are compared
// without regard to ASCII case. The file is UTF-8.
#pragma once

#include <QString>
#include <string_view>

namespace vor::setting {

// The section all of the program's keys live in.
inline constexpr char kSection[] = "Orvana";
inline constexpr char kFileName[] = "VOR0300.INI";

// The zero-based month (0 = January) of the last roll of the statistical totals.
inline constexpr char kLastRoll[] = "LastRoll";
// Equal to the super-user password, it signs the built-in super user on without the dialog.
inline constexpr char kPassword[] = "Password";
inline constexpr int kPasswordSize = 11;  // 10 characters and the terminator
// Whether the "No Category" choice may stand for a category.
inline constexpr char kNoCategory[] = "NoCategory";
inline constexpr int kDefaultNoCategory = 1;
// How many days back the check register lists.
inline constexpr char kCheckMaxDays[] = "CheckMaxDays";
inline constexpr int kDefaultCheckMaxDays = 90;
// Directory of the report layouts.
inline constexpr char kReportDir[] = "ReportDir";

// Our own keys.
// The password that "Password" must equal for the super user; kept out of the program so that
// each installation can choose its own.
inline constexpr char kSuperUserPassword[] = "SuperUserPassword";
inline constexpr char kDefaultSuperUserPassword[] = "470263";
// 0 skips the About box at start-up.
inline constexpr char kShowAbout[] = "ShowAbout";
inline constexpr int kDefaultShowAbout = 1;

}  // namespace vor::setting

// The settings file of the current directory: its absolute path, "/" and "VOR0300.INI".
QString DefaultSettingsPath();

// Makes path the settings file that every helper below reads and writes. Start-up sets it once
// from DefaultSettingsPath(); tests point it elsewhere. An empty path goes back to following the
// current directory.
void SetSettingsPath(const QString& path);

// The file the helpers use: the one set last, else DefaultSettingsPath() of this moment.
QString SettingsPath();

// The key's value read as a whole number: an optional '-' and the decimal digits up to the first
// other character. defaultValue when the key is missing or empty; 0 when the value does not start
// with a number ("abc"); clamped to the range of int.
int ReadSettingInt(std::string_view key, int defaultValue);

// The key's text value, cut to at most size - 1 characters; empty when the key is missing or size
// is below 2.
QString ReadSettingText(std::string_view key, int size);
// The same, with fallback (also cut) when the key is missing. A key present with an empty value
// gives the empty text, not the fallback.
QString ReadSettingText(std::string_view key, int size, const QString& fallback);

// Writes value as plain decimal text ("%-i") to the key, creating the file, the section or the key
// when missing and keeping every other line, comments included, as it was. The file is replaced
// whole, so it holds either the old or the new text. false when it could not be written, or when
// the file there could not be read (larger than the reader takes, not a regular file, unreadable):
// then it is unchanged.
bool WriteSettingInt(std::string_view key, int value);

// Writes value as the key's text, as WriteSettingInt writes a number; false also for a value the
// file cannot hold (a line break, say), the file then unchanged.
bool WriteSettingText(std::string_view key, std::string_view value);
