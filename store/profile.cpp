// profile.cpp: the settings-file reader and writer: line kinds, lookups and in-place rewrites.
#include "profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace vor::store {
namespace {

// The mark is skipped only when a line is classified and stays in that line's text, so saving
// writes it back unchanged.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNoEnding = "";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCrLf = "\r\n";

// A stray "\r" counts as a blank so that a file cut after its last "\r" still reads cleanly.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The result points into the caller's characters, even when it is empty. MakeLine depends on that
// when it turns a trimmed name back into an offset by subtracting pointers.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Only A to Z are folded, independent of locale, so bytes above 127 in names must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// A ']' inside the name would close the header early when the file is parsed again, and a line
// break would split it in two. An empty name passes, since "[]" parses as a section.
bool IsWritableSection(std::string_view section) {
  return section.find(']') == section.npos && !HasLineBreak(section);
}

// Expects a trimmed key. An '=' would move the split between key and value, and a leading '[', ';'
// or '#' would make the written line parse as something other than an entry.
bool IsWritableKey(std::string_view key) {
  if (key.empty() || key.find('=') != key.npos || HasLineBreak(key)) return false;
  return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes all of text to fd, riding over short writes and interrupted calls.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here leaves a correct file and is not reported.
void SyncDirectoryOf(const std::string& path) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  // A bare file name has no parent part, so the directory to sync is the current one.
  if (directory.empty()) directory = ".";
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

// Classifies one line while keeping its text whole, so comments, blanks and malformed lines
// survive a save. Names and values are recorded as offsets, not views, because views into the
// string could dangle once the line is moved or copied.
Profile::Line Profile::MakeLine(std::string text, std::string_view ending, bool firstLine) {
  Line line;
  line.text = std::move(text);
  line.ending = ending;
  std::string_view view = line.text;

  size_t first = (firstLine && view.starts_with(kByteOrderMark)) ? kByteOrderMark.size() : 0;
  while (first < view.size() && IsBlank(view[first])) ++first;
  if (first == view.size()) return line;

  const char lead = view[first];
  if (lead == '[') {
    size_t close = view.find(']', first + 1);
    // An unclosed '[' is not a section, so the entries below it still belong to the section above.
    if (close == view.npos) return line;
    std::string_view inner = view.substr(first + 1, close - first - 1);
    std::string_view name = Trim(inner);
    line.kind = LineKind::kSection;
    // For "[ Net ]" the inner text is " Net ", giving nameStart 2 and nameLength 3. Text after the
    // ']' is kept but plays no part in the name.
    line.nameStart = static_cast<size_t>(name.data() - view.data());
    line.nameLength = name.size();
    return line;
  }
  if (lead == ';' || lead == '#') return line;

  size_t equals = view.find('=', first);
  if (equals == view.npos) return line;
  std::string_view key = Trim(view.substr(first, equals - first));
  if (key.empty()) return line;
  line.kind = LineKind::kEntry;
  line.nameStart = static_cast<size_t>(key.data() - view.data());
  line.nameLength = key.size();
  // For "port = 80" the '=' is at 5 and valueStart becomes 7. For "port=" valueStart equals the
  // text length, which substr still accepts, yielding an empty value.
  size_t valueStart = equals + 1;
  while (valueStart < view.size() && (view[valueStart] == ' ' || view[valueStart] == '\t')) {
    ++valueStart;
  }
  line.valueStart = valueStart;
  return line;
}

std::string_view Profile::Name(const Line& line) {
  return std::string_view(line.text).substr(line.nameStart, line.nameLength);
}

// Splits so that each line's text plus its ending reproduces the input bytes. "a=1\r\nb=2" gives
// "a=1" with CRLF and "b=2" with no ending. A final line break does not add an extra empty line.
Profile Profile::Parse(std::string_view text) {
  Profile profile;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t newline = text.find('\n', pos);
    size_t end = text.size();
    size_t next = text.size();
    std::string_view ending = kNoEnding;
    if (newline != text.npos) {
      end = newline;
      next = newline + 1;
      ending = kLf;
      // The end > pos test keeps the look-back inside this line; without it an empty first line
      // would read before the start of the text.
      if (end > pos && text[end - 1] == '\r') {
        --end;
        ending = kCrLf;
      }
    }
    profile.lines_.push_back(
        MakeLine(std::string(text.substr(pos, end - pos)), ending, profile.lines_.empty()));
    pos = next;
  }
  return profile;
}

// Returns an empty profile on any failure, so callers who need to know why must pass problem,
// which may be null.
Profile Profile::Load(const std::string& path, LoadProblem* problem) {
  LoadProblem ignored;
  LoadProblem& why = problem ? *problem : ignored;
  why = LoadProblem::kNone;
  // Plain reads: the stream library reports a read error (a directory, say) by throwing. The open
  // does not wait (a FIFO would wait for a writer) and the kind of file is checked before any byte
  // is read: a device or a FIFO may never end.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // A missing file is not a problem: the caller gets an empty profile with kNone.
    if (errno != ENOENT && errno != ENOTDIR) why = LoadProblem::kUnreadable;
    return Profile();
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    why = LoadProblem::kUnreadable;
    return Profile();
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    why = LoadProblem::kNotRegularFile;
    return Profile();
  }
  if (static_cast<unsigned long long>(info.st_size) > kLargestFile) {
    ::close(fd);
    why = LoadProblem::kTooLarge;
    return Profile();
  }
  // The size may change while reading; never read more than one byte past the limit.
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[8192];
  for (;;) {
    // The text never exceeds kLargestFile here, so room is at least 1 and a read of 0 can only
    // mean end of file.
    const size_t room = kLargestFile + 1 - text.size();
    ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      why = LoadProblem::kUnreadable;
      return Profile();
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > kLargestFile) {
      ::close(fd);
      why = LoadProblem::kTooLarge;
      return Profile();
    }
  }
  ::close(fd);
  return Parse(text);
}

// Returns the index of the first match, or lines_.size() when there is none. Sections with the
// same name are searched as if joined, because a later header turns inSection on again. Entries
// above the first header are never found, even for an empty section name.
size_t Profile::FindEntry(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::kSection) {
      inSection = EqualsIgnoringAsciiCase(Name(line), section);
    } else if (inSection && line.kind == LineKind::kEntry &&
               EqualsIgnoringAsciiCase(Name(line), key)) {
      return i;
    }
  }
  return lines_.size();
}

// A key with nothing after its '=' yields an empty string, while nullopt means the key is absent.
std::optional<std::string> Profile::Get(std::string_view section, std::string_view key) const {
  size_t index = FindEntry(section, key);
  if (index == lines_.size()) return std::nullopt;
  const Line& line = lines_[index];
  return std::string(Trim(std::string_view(line.text).substr(line.valueStart)));
}

// The fallback applies only when the key is absent, not when its value is empty. The limit counts
// bytes and cuts the fallback too.
std::string Profile::GetText(std::string_view section, std::string_view key,
                             std::string_view fallback, size_t maxLength) const {
  std::optional<std::string> value = Get(section, key);
  std::string text = value ? std::move(*value) : std::string(fallback);
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

// Reads leading digits and ignores the rest, so "12px" gives 12 and "abc" gives 0 rather than the
// fallback, which is used only for an absent or empty value.
int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  std::optional<std::string> value = Get(section, key);
  if (!value || value->empty()) return fallback;
  std::string_view text = *value;
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // One past INT_MAX is the magnitude of INT_MIN; anything beyond it clamps either way.
  constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after every digit keeps magnitude below kLimit before each multiplication, so the
    // long long cannot overflow. With a 32-bit int, "4294967296" stops here and comes back as
    // INT_MAX.
    if (magnitude >= kLimit) {
      magnitude = kLimit;
      break;
    }
  }
  if (negative) return static_cast<int>(-magnitude);
  return magnitude >= kLimit ? INT_MAX : static_cast<int>(magnitude);
}

// The first line that has an ending decides for the whole file, so added lines follow its style;
// an empty file gets LF.
std::string_view Profile::NewLineEnding() const {
  for (const Line& line : lines_) {
    if (!line.ending.empty()) return line.ending;
  }
  return kLf;
}

void Profile::InsertLine(size_t index, std::string text) {
  std::string_view ending = NewLineEnding();
  // Only the last line can lack an ending; the new line takes over that role, so a file that did
  // not end in a line break still does not.
  if (index > 0 && lines_[index - 1].ending.empty()) {
    lines_[index - 1].ending = ending;
    ending = kNoEnding;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                MakeLine(std::move(text), ending, index == 0));
}

// Names that could not be read back are ignored without any report. Otherwise it tries three
// places in order: the existing entry, the first section of that name, then a new section at the
// end.
void Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (!IsWritableSection(section) || !IsWritableKey(key)) return;
  std::string cleanValue(value);
  for (char& c : cleanValue) {
    // Each break character becomes one space, so a value cannot spill into a line of its own.
    if (c == '\r' || c == '\n') c = ' ';
  }

  size_t index = FindEntry(section, key);
  if (index != lines_.size()) {
    Line& line = lines_[index];
    // Cutting at valueStart keeps the key's spelling and the spacing around '=': setting 81 on
    // "port = 80" gives "port = 81".
    line.text.resize(line.valueStart);
    line.text += cleanValue;
    return;
  }

  std::string entry = std::string(key) + "=" + cleanValue;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::kSection ||
        !EqualsIgnoringAsciiCase(Name(lines_[i]), section)) {
      continue;
    }
    // Starts right under the header and moves past the section's last entry, so trailing blanks
    // and comments stay below the new one. With "[a]", "x=1", "" and "[b]", insertAt ends at 2,
    // ahead of the blank line.
    size_t insertAt = i + 1;
    for (size_t j = i + 1; j < lines_.size() && lines_[j].kind != LineKind::kSection; ++j) {
      if (lines_[j].kind == LineKind::kEntry) insertAt = j + 1;
    }
    InsertLine(insertAt, std::move(entry));
    return;
  }

  // Separates the new section with a blank line unless the file is empty or already ends in one.
  // Setting y to 2 in section b of "[a]\nx=1" yields "[a]\nx=1\n\n[b]\ny=2".
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) InsertLine(lines_.size(), "");
  // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, a false positive) on the
  // literal + string + literal form.
  std::string header;
  header.reserve(section.size() + 2);
  header.push_back('[');
  header.append(section);
  header.push_back(']');
  InsertLine(lines_.size(), std::move(header));
  InsertLine(lines_.size(), std::move(entry));
}

std::string Profile::Serialize() const {
  size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + line.ending.size();
  std::string text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += line.ending;
  }
  return text;
}

// Writes a complete temporary file beside the target and renames it over the old one, so readers
// see either the old or the new content. The rename is the last step that can fail, so a false
// result leaves the old file as it was.
bool Profile::Save(const std::string& path) const {
  static std::atomic<unsigned> counter{0};
  std::string tempPath;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // The process id separates processes and the shared atomic counter separates threads and
    // retries within one. The same directory keeps the rename within one filesystem.
    tempPath = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    // O_EXCL refuses a name already in use, and only that error leads to another attempt.
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  struct stat existing;
  bool ok = true;
  // The replacement takes over the old file's permission bits, which the rename would otherwise
  // lose. A new file keeps 0666 as reduced by the umask.
  if (::stat(path.c_str(), &existing) == 0) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && WriteAll(fd, Serialize()) && ::fsync(fd) == 0;
  // The close comes first in the expression so that it runs even after an earlier failure, and its
  // own error also counts.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tempPath.c_str());
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

}  // namespace vor::store
