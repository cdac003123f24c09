// The bank's transaction ids already imported, per account, in STMTIDS.DAT of the data directory.
//
// The file is text: a section "[bankId]" per account, then one id a line. An id is written with
// every byte outside '!'..'~', and '%', '[' and '#', as %XX, so any bytes come back as they went
// and no id line can be taken for a section or a comment. A damaged line (a bad escape, a bad
// section) is passed over with the ids under a bad section; the rest of the file still counts.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "statement/statement.h"

namespace vor::statement {

namespace {

constexpr char kIdsFileName[] = "STMTIDS.DAT";
constexpr char kHeaderLine[] = "# The Orvana: statement transaction ids already imported";
constexpr int kMinBankId = INT16_MIN;
constexpr int kMaxBankId = INT16_MAX;

using IdsByBank = std::map<int16_t, std::set<std::string>>;

QString IdsPath(const std::string& dataDirectory) {
  return QDir(QString::fromStdString(dataDirectory)).filePath(QString::fromLatin1(kIdsFileName));
}

bool NeedsEscape(unsigned char c) { return c < '!' || c > '~' || c == '%' || c == '[' || c == '#'; }

QByteArray Escape(const std::string& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  out.reserve(static_cast<qsizetype>(id.size()));
  for (unsigned char c : id) {
    if (NeedsEscape(c)) {
      out.append('%');
      out.append(kHex[c >> 4]);
      out.append(kHex[c & 0x0F]);
    } else {
      out.append(static_cast<char>(c));
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Nothing when the line is no id we could have written.
std::optional<std::string> Unescape(const QByteArray& line) {
  std::string id;
  id.reserve(static_cast<size_t>(line.size()));
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '%') {
      if (i + 2 >= line.size()) return std::nullopt;  // cut short
      const int high = HexValue(line[i + 1]);
      const int low = HexValue(line[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      id.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (NeedsEscape(static_cast<unsigned char>(c))) {
      return std::nullopt;
    } else {
      id.push_back(c);
    }
  }
  if (id.empty()) return std::nullopt;
  return id;
}

// "[12]" gives 12; nothing for any other text.
std::optional<int16_t> SectionBank(const QByteArray& line) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  bool ok = false;
  const int bank = line.mid(1, line.size() - 2).toInt(&ok);
  if (!ok || bank < kMinBankId || bank > kMaxBankId) return std::nullopt;
  return static_cast<int16_t>(bank);
}

IdsByBank Parse(const QByteArray& text) {
  IdsByBank all;
  std::optional<int16_t> bank;
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);  // the file copied through a Windows editor
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      bank = SectionBank(line);  // a bad section sets its ids aside, not the next section's
      continue;
    }
    if (!bank) continue;
    if (std::optional<std::string> id = Unescape(line)) all[*bank].insert(std::move(*id));
  }
  return all;
}

enum class ReadOutcome { kRead, kMissing, kFailed };

ReadOutcome ReadAll(const QString& path, IdsByBank* all) {
  all->clear();
  QFile file(path);
  if (!file.exists()) return ReadOutcome::kMissing;
  if (!file.open(QIODevice::ReadOnly)) return ReadOutcome::kFailed;
  const QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) return ReadOutcome::kFailed;
  *all = Parse(text);
  return ReadOutcome::kRead;
}

}  // namespace

std::set<std::string> LoadImportedIds(const std::string& dataDirectory, int16_t bankId) {
  IdsByBank all;
  if (ReadAll(IdsPath(dataDirectory), &all) != ReadOutcome::kRead) return {};
  auto found = all.find(bankId);
  return found == all.end() ? std::set<std::string>() : found->second;
}

bool SaveImportedIds(const std::string& dataDirectory, int16_t bankId,
                     const std::set<std::string>& ids) {
  const QString path = IdsPath(dataDirectory);
  IdsByBank all;
  // A file there that cannot be read holds other accounts' ids: never replace it blind.
  if (ReadAll(path, &all) == ReadOutcome::kFailed) return false;
  std::set<std::string>& mine = all[bankId];
  for (const std::string& id : ids) {
    if (!id.empty()) mine.insert(id);  // an empty id would name every line without one
  }

  QByteArray text(kHeaderLine);
  text.append('\n');
  for (const auto& [bank, bankIds] : all) {
    if (bankIds.empty()) continue;
    text.append('[').append(QByteArray::number(bank)).append("]\n");
    for (const std::string& id : bankIds) text.append(Escape(id)).append('\n');
  }

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(text) != text.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace vor::statement
