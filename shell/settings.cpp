// The settings helpers over the store's profile reader and writer.
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <string>

#include "store/profile.h"

namespace {

QString settingsPath;

std::string NativePath() { return QFile::encodeName(SettingsPath()).toStdString(); }

vor::store::Profile LoadSettings() { return vor::store::Profile::Load(NativePath()); }

QString CutText(const QString& text, int size) {
  if (size < 2) return QString();
  return text.left(size - 1);
}

}  // namespace

QString DefaultSettingsPath() {
  return QDir::currentPath() + QLatin1Char('/') + QLatin1String(vor::setting::kFileName);
}

void SetSettingsPath(const QString& path) { settingsPath = path; }

QString SettingsPath() { return settingsPath.isEmpty() ? DefaultSettingsPath() : settingsPath; }

int ReadSettingInt(std::string_view key, int defaultValue) {
  return LoadSettings().GetInt(vor::setting::kSection, key, defaultValue);
}

QString ReadSettingText(std::string_view key, int size) {
  return ReadSettingText(key, size, QString());
}

QString ReadSettingText(std::string_view key, int size, const QString& fallback) {
  const std::optional<std::string> value = LoadSettings().Get(vor::setting::kSection, key);
  // Cut by characters, not bytes, so that a long value never ends in half a UTF-8 sequence.
  return CutText(value ? QString::fromStdString(*value) : fallback, size);
}

bool WriteSettingInt(std::string_view key, int value) {
  // A settings file that could not be read (too large, not a regular file, unreadable) is never
  // replaced by one holding only this key.
  vor::store::Profile::LoadProblem problem = vor::store::Profile::LoadProblem::kNone;
  vor::store::Profile profile = vor::store::Profile::Load(NativePath(), &problem);
  if (problem != vor::store::Profile::LoadProblem::kNone) return false;
  const std::string text = std::to_string(value);
  profile.Set(vor::setting::kSection, key, text);
  // Set refuses a key that could not be read back (one holding '=', say) by changing nothing.
  if (profile.Get(vor::setting::kSection, key) != text) return false;
  return profile.Save(NativePath());
}

bool WriteSettingText(std::string_view key, std::string_view value) {
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  vor::store::Profile::LoadProblem problem = vor::store::Profile::LoadProblem::kNone;
  vor::store::Profile profile = vor::store::Profile::Load(NativePath(), &problem);
  if (problem != vor::store::Profile::LoadProblem::kNone) return false;
  const std::string text(value);
  profile.Set(vor::setting::kSection, key, text);
  if (profile.Get(vor::setting::kSection, key) != text) return false;
  return profile.Save(NativePath());
}
