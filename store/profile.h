// profile.h: reader and writer of sectioned "key=value" settings files such as "VOR0300.INI".
//
// The file format, as read here:
//  - A line ends at "\n"; a "\r" just before it belongs to the line ending. The last line may have
//    no ending at all.
//  - A section header is a line whose first non-blank character is '[' and that holds a ']'; the
//    section name is the text between them, trimmed of blanks. Text after the ']' is ignored.
//  - A comment is a line whose first non-blank character is ';' or '#'.
//  - An entry is any other line holding a '='; its key is the text before the first '=' and its
//    value the text after it, both trimmed of blanks (blank = space, tab or a stray "\r"). An entry
//    with an empty key, and every other line, is kept verbatim and otherwise ignored.
//  - Entries before the first section header belong to no section and are never found.
//  - A UTF-8 byte order mark at the very start is skipped when reading and kept when writing.
// Names are compared without regard to ASCII case; other bytes must match exactly. The same section
// may appear more than once: its entries are searched in file order, and the first match wins.
//
// Every byte sequence parses, and an untouched profile serializes back to exactly the text it was
// parsed from. Lookups and Set are linear in the size of the profile.
#ifndef VOR_STORE_PROFILE_H
#define VOR_STORE_PROFILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vor::store {

class Profile {
 public:
  // An empty profile; Serialize gives "".
  Profile() = default;

  // Parses text. Never fails: lines that are neither headers, comments nor entries are kept as
  // they stand.
  static Profile Parse(std::string_view text);

  // Why Load gave an empty profile for something that exists at its path.
  enum class LoadProblem {
    kNone,            // read, or nothing there (a missing file is no problem)
    kNotRegularFile,  // a directory, a FIFO, a device (a link to /dev/zero): never read from
    kTooLarge,        // more than kLargestFile bytes
    kUnreadable,      // cannot be opened or read (permissions, a link loop, an I/O error)
  };
  // No settings file is near this size; a larger one is refused rather than read into memory.
  static constexpr size_t kLargestFile = size_t{1} << 20;

  // Reads and parses the file at path. Only a regular file of at most kLargestFile bytes is read,
  // and never waited for; anything else gives an empty profile, and *problem (when given) says why.
  static Profile Load(const std::string& path, LoadProblem* problem = nullptr);

  // The trimmed value of the first entry key in a section named section, or nullopt when there is
  // none. section and key are trimmed of blanks before they are compared.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Get's value, or fallback when the entry is missing; either cut to its first maxLength bytes.
  std::string GetText(std::string_view section, std::string_view key, std::string_view fallback,
                      size_t maxLength) const;

  // The entry's value read as a whole number, the way the private-profile functions read one: an
  // optional '-' and then decimal digits, up to the first other character. A missing entry or an
  // empty value gives fallback; a value that does not start with a number gives 0 ("abc", "-",
  // "+5"); a number beyond the range of int is clamped to INT_MIN or INT_MAX.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;

  // Sets the value of key in section. The first matching entry is rewritten in place, keeping its
  // key's spelling, the blanks around its '=' and its line ending; every other line stays as it
  // was. A new key goes after the last entry of the first section of that name (right after its
  // header when it has none); a new section goes at the end, after a blank line.
  // Line breaks in value become blanks, so that the value stays on its line. A section name that
  // holds ']' or a line break, or a key that is empty, holds '=' or a line break, or starts with
  // '[', ';' or '#', cannot be written back readably: then Set changes nothing. Names are written
  // trimmed of blanks.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The text of the profile: for an untouched profile exactly the parsed text; new lines take the
  // line ending of the first line that has one ("\n" when none has).
  std::string Serialize() const;

  // Writes Serialize() to path through a new file beside it ("<path>.tmp.<pid>.<n>") that is
  // flushed to disk and then renamed over path, so that path always holds either the old or the
  // new text. An existing file keeps its permission bits; a symbolic link at path is replaced by
  // the file. false when any step fails; the temporary file is then removed and path is untouched.
  [[nodiscard]] bool Save(const std::string& path) const;

 private:
  enum class LineKind { kOther, kSection, kEntry };

  struct Line {
    std::string text;         // the line without its ending
    std::string_view ending;  // "", "\n" or "\r\n"; always a literal, so copies stay valid
    LineKind kind = LineKind::kOther;
    size_t nameStart = 0;  // section name or key: text.substr(nameStart, nameLength)
    size_t nameLength = 0;
    size_t valueStart = 0;  // entry only: first byte after the '=' and the blanks following it
  };

  static Line MakeLine(std::string text, std::string_view ending, bool firstLine);
  static std::string_view Name(const Line& line);
  // Index of the first entry key in a section named section, or lines_.size() when none.
  size_t FindEntry(std::string_view section, std::string_view key) const;
  // Inserts text as a new line before position index (index may be lines_.size()).
  void InsertLine(size_t index, std::string text);
  std::string_view NewLineEnding() const;

  std::vector<Line> lines_;
};

}  // namespace vor::store

#endif  // VOR_STORE_PROFILE_H
