// profile_internal_test.cpp: reading, rewriting and saving sectioned settings files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "profile.h"

namespace vor::store {
namespace {

// Quoted piece by piece: GCC 12 at -O3 warns (-Wrestrict, a false positive) on "\"" + text.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// An absent value becomes the bare text <missing>, and a present one is put in quotes. An empty
// value therefore shows as "" and cannot be confused with an absent one, nor can a value whose
// text happens to be <missing>.
std::string Shown(const std::optional<std::string>& value) {
  return value ? Quoted(*value) : "<missing>";
}

// This overload serves the case tables, where nullptr means absent. It gives the same text as the
// optional overload for the same content, so a table entry and a result of Get can be compared as
// plain strings. The text ends at the first nul byte.
std::string Shown(const char* value) { return value ? Quoted(value) : "<missing>"; }

TEST(ProfileGetTest, FindsValuesTheWayTheSettingsFileIsWritten) {
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: no such entry
  };
  // A few rows worth tracing: in the repeated section, the first [Orvana] holds just A, so the
  // search has to go on to [orvana] after [Other] to find /late. With the stray carriage return,
  // "A=1\rFileDir=/data" is one line, so FileDir is part of the value of A and no key. In the last
  // two rows the section name is a two-byte UTF-8 letter: its lower-case form differs in the
  // second byte and does not match, while the key k still finds K.
  const Case cases[] = {
      {"plain entry", "[Orvana]\nFileDir=/data\n", "Orvana", "FileDir", "/data"},
      {"section and key ignore case", "[Orvana]\nFileDir=/data\n", "ORVANA", "filedir", "/data"},
      {"blanks around the equals sign", "[Orvana]\n  BackupDir \t=  /backup  \n", "Orvana",
       "BackupDir", "/backup"},
      {"blanks around the asked names", "[Orvana]\nFileDir=/data\n", " Orvana ", "\tFileDir ",
       "/data"},
      {"crlf line endings", "[Orvana]\r\nMultiUser=1\r\n", "Orvana", "MultiUser", "1"},
      {"last line without a line break", "[Orvana]\nMultiUser=1", "Orvana", "MultiUser", "1"},
      {"value holding an equals sign", "[Orvana]\nBtrOptions=/M:48 /P=2\n", "Orvana", "BtrOptions",
       "/M:48 /P=2"},
      {"empty value is present", "[Orvana]\nFileDir=\n", "Orvana", "FileDir", ""},
      {"missing key", "[Orvana]\nFileDir=/data\n", "Orvana", "BackupDir", nullptr},
      {"missing section", "[Orvana]\nFileDir=/data\n", "Other", "FileDir", nullptr},
      {"key of another section", "[Other]\nFileDir=/other\n[Orvana]\nFileDir=/data\n", "Orvana",
       "FileDir", "/data"},
      {"first of two equal keys", "[Orvana]\nFileDir=/first\nFileDir=/second\n", "Orvana",
       "FileDir", "/first"},
      {"section that appears twice", "[Orvana]\nA=1\n[Other]\nB=2\n[orvana]\nFileDir=/late\n",
       "Orvana", "FileDir", "/late"},
      {"semicolon comment", "[Orvana]\n;FileDir=/commented\n", "Orvana", "FileDir", nullptr},
      {"hash comment", "[Orvana]\n  # FileDir=/commented\n", "Orvana", "FileDir", nullptr},
      {"comments inside a section", "[Orvana]\n; note\n\n# more\nFileDir=/data\n", "Orvana",
       "FileDir", "/data"},
      {"entries before any section", "FileDir=/nowhere\n[Orvana]\n", "Orvana", "FileDir", nullptr},
      {"entries before any section, empty name", "FileDir=/nowhere\n", "", "FileDir", nullptr},
      {"header with blanks and a trailing comment", "  [ Orvana ] ; main\nFileDir=/data\n",
       "Orvana", "FileDir", "/data"},
      {"empty section name", "[]\nFileDir=/data\n", "", "FileDir", "/data"},
      {"unclosed header starts no section", "[Orvana]\n[Broken\nFileDir=/data\n", "Orvana",
       "FileDir", "/data"},
      {"unclosed header is no section", "[Broken\nFileDir=/data\n", "Broken", "FileDir", nullptr},
      {"line without equals sign", "[Orvana]\nFileDir\n", "Orvana", "FileDir", nullptr},
      {"empty key", "[Orvana]\n=value\n", "Orvana", "", nullptr},
      {"byte order mark before the first header", "\xEF\xBB\xBF[Orvana]\nFileDir=/data\n", "Orvana",
       "FileDir", "/data"},
      {"stray carriage return ends no line", "[Orvana]\nA=1\rFileDir=/data\n", "Orvana", "FileDir",
       nullptr},
      {"case folding is ASCII only", "[\xC3\x84]\nK=v\n", "\xC3\xA4", "K", nullptr},
      {"bytes beyond ASCII match exactly", "[\xC3\x84]\nK=v\n", "\xC3\x84", "k", "v"},
  };
  for (const Case& c : cases) {
    // The rows share the same assertion line, so the trace is what names the failing row.
    SCOPED_TRACE(c.name);
    Profile profile = Profile::Parse(c.text);
    // Comparing the shown forms keeps "no such entry" apart from "entry with an empty value",
    // which the FileDir= row depends on.
    EXPECT_EQ(Shown(c.expected), Shown(profile.Get(c.section, c.key)));
  }
  // Nul bytes are ordinary bytes of a value.
  EXPECT_EQ(std::string("a\0b", 3), Profile::Parse(std::string("[Orvana]\nK=a\0b\n", 14))
                                        .Get("Orvana", "K")
                                        .value_or("<missing>"));
}

// A missing or empty value gives the fallback, but text that does not start with a number gives 0.
// Callers cannot swap these two outcomes: "" reads as 77 here and "abc" as 0.
TEST(ProfileGetIntTest, ReadsANumberLikeThePrivateProfileFunctions) {
  struct Case {
    const char* value;  // nullptr: the key is missing
    int expected;
  };
  // No row has 77 as its parsed number, so a result of 77 can come from nowhere but the fallback.
  constexpr int kFallback = 77;
  // Reading takes an optional minus and then digits up to the first other character: "12abc" gives
  // 12, "0x10" stops at the x and gives 0, and "+5" gives 0 because a plus is not accepted.
  // Numbers out of range stop at the nearest limit instead of wrapping, so 2147483648, one above
  // INT_MAX, gives INT_MAX. The 23-digit rows would overflow a 64-bit sum as well, so the limit
  // has to be applied while the digits are being read.
  const Case cases[] = {
      {nullptr, kFallback},
      {"", kFallback},
      {"1", 1},
      {"0", 0},
      {"-12", -12},
      {"  42  ", 42},
      {"007", 7},
      {"12abc", 12},
      {"1 2", 1},
      {"abc", 0},
      {"-", 0},
      {"--1", 0},
      {"+5", 0},
      {"0x10", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.value));
    std::string text = "[Orvana]\n";
    // For nullptr the section is still there but holds no entry; for "" the line "MultiUser=" is
    // written, which makes the key present with an empty value. Both have to end in the fallback.
    if (c.value != nullptr) text += "MultiUser=" + std::string(c.value) + "\n";
    EXPECT_EQ(c.expected, Profile::Parse(text).GetInt("Orvana", "MultiUser", kFallback));
  }
}

TEST(ProfileGetTextTest, CutsTheValueOrTheFallbackToTheLength) {
  struct Case {
    const char* key;
    const char* fallback;
    // Counts characters of the result with no room set aside for a terminator: 5 keeps all five
    // characters of "/data".
    size_t maxLength;
    const char* expected;
  };
  // The limit applies to the fallback too, so "/default" cut to 4 gives "/def", and a limit of 0
  // gives an empty text, not an uncut one. Unlike GetInt, a key that is present but empty wins
  // over the fallback, as the last row shows.
  const Case cases[] = {
      {"FileDir", "/default", 80, "/data/orvana"},
      {"FileDir", "/default", 5, "/data"},
      {"FileDir", "/default", 0, ""},
      {"Missing", "/default", 80, "/default"},
      {"Missing", "/default", 4, "/def"},
      {"Empty", "/default", 80, ""},
  };
  const Profile profile = Profile::Parse("[Orvana]\nFileDir=/data/orvana\nEmpty=\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.maxLength));
    EXPECT_EQ(c.expected, profile.GetText("Orvana", c.key, c.fallback, c.maxLength));
  }
}

TEST(ProfileSetTest, RewritesInPlaceAndAddsWhereAReaderExpects) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    // The complete text expected afterwards, so a change to any byte outside the edited line fails
    // the row as well.
    const char* after;
  };
  // A new key goes directly below the last entry of its section, not at the section's end, so the
  // blank line and the comment above [Other] stay with [Other]. If the section has no entries, the
  // key goes directly below the header. A new section gets one blank line before it unless one is
  // already there. A missing last line break stays missing: "[Other]\r\nA=1" first gets its own
  // line ended with the file's \r\n, and the added K=v becomes the new unended last line.
  const Case cases[] = {
      {"rewrite keeps comments, blanks and order",
       "; settings\n[Orvana]\n; where the data is\nFileDir = /old\n\nMultiUser=0\n", "Orvana",
       "FileDir", "/new",
       "; settings\n[Orvana]\n; where the data is\nFileDir = /new\n\nMultiUser=0\n"},
      {"rewrite keeps the key's spelling", "[Orvana]\nFileDir=/old\n", "orvana", "FILEDIR", "/new",
       "[Orvana]\nFileDir=/new\n"},
      {"rewrite keeps crlf", "[Orvana]\r\nFileDir=/old\r\n", "Orvana", "FileDir", "/new",
       "[Orvana]\r\nFileDir=/new\r\n"},
      {"rewrite to an empty value", "[Orvana]\nLastRoll = 4\n", "Orvana", "LastRoll", "",
       "[Orvana]\nLastRoll = \n"},
      {"only the first of two equal keys", "[Orvana]\nK=1\nK=2\n", "Orvana", "K", "9",
       "[Orvana]\nK=9\nK=2\n"},
      {"new key after the last entry of its section",
       "[Orvana]\nA=1\n\n; the other section\n[Other]\nB=2\n", "Orvana", "C", "3",
       "[Orvana]\nA=1\nC=3\n\n; the other section\n[Other]\nB=2\n"},
      {"new key right after a header without entries", "[Orvana]\n; note\n[Other]\n", "Orvana", "K",
       "v", "[Orvana]\nK=v\n; note\n[Other]\n"},
      {"new key goes to the first of two equal sections", "[Orvana]\nA=1\n[Other]\n[Orvana]\n",
       "Orvana", "K", "v", "[Orvana]\nA=1\nK=v\n[Other]\n[Orvana]\n"},
      {"new key takes the file's line ending", "[Orvana]\r\nA=1\r\n", "Orvana", "K", "v",
       "[Orvana]\r\nA=1\r\nK=v\r\n"},
      {"new key at the end of a file without a last line break", "[Orvana]\nA=1", "Orvana", "K",
       "v", "[Orvana]\nA=1\nK=v"},
      {"new section after a blank line", "[Other]\nA=1\n", "Orvana", "K", "v",
       "[Other]\nA=1\n\n[Orvana]\nK=v\n"},
      {"new section after an existing blank line", "[Other]\nA=1\n\n", "Orvana", "K", "v",
       "[Other]\nA=1\n\n[Orvana]\nK=v\n"},
      {"new section in a file without a last line break", "[Other]\r\nA=1", "Orvana", "K", "v",
       "[Other]\r\nA=1\r\n\r\n[Orvana]\r\nK=v"},
      {"new section in an empty file", "", "Orvana", "FileDir", "/data",
       "[Orvana]\nFileDir=/data\n"},
      {"entries before any section are left alone", "K=0\n[Orvana]\n", "Orvana", "K", "1",
       "K=0\n[Orvana]\nK=1\n"},
      {"names are written trimmed", "", " Orvana ", " K\t", "v", "[Orvana]\nK=v\n"},
      {"line breaks in the value become blanks", "[Orvana]\nK=1\n", "Orvana", "K", "a\r\nb",
       "[Orvana]\nK=a  b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Profile profile = Profile::Parse(c.before);
    profile.Set(c.section, c.key, c.value);
    EXPECT_EQ(c.after, profile.Serialize());
    // The value must read back, both from the changed profile and from its text.
    std::string expected = c.value;
    for (char& ch : expected) {
      // Set replaces each break character by its own blank, so "a\r\nb" has to come back with two
      // blanks between a and b.
      if (ch == '\r' || ch == '\n') ch = ' ';
    }
    EXPECT_EQ(Shown(expected.c_str()), Shown(profile.Get(c.section, c.key)));
    // Parsing the text again shows that the written line means the same to a reader as it does to
    // the changed profile; the check above could pass on state in memory alone.
    EXPECT_EQ(Shown(expected.c_str()),
              Shown(Profile::Parse(profile.Serialize()).Get(c.section, c.key)));
  }
}

// Set reports nothing to the caller when it refuses a name, so the refusal is seen through the
// text staying the same.
TEST(ProfileSetTest, IgnoresNamesThatWouldNotReadBack) {
  struct Case {
    const char* section;
    const char* key;
  };
  // Written out, "A=B" would read back as key A, ";K" and "#K" as comments, and "Orv]ana" as a
  // header closed after Orv. Names of blanks trim to nothing, and an empty key is never found. A
  // line break is refused even at the end of a name, where a blank or tab would be trimmed away.
  const Case cases[] = {
      {"Orvana", ""},   {"Orvana", "  "},    {"Orvana", "A=B"},  {"Orvana", ";K"},
      {"Orvana", "#K"}, {"Orvana", "[K]"},   {"Orvana", "K\nL"}, {"Orvana", "K\rL"},
      {"Orv]ana", "K"}, {"Orvana\n", "K\n"}, {"Orv\nana", "K"},
  };
  const std::string before = "[Orvana]\nA=1\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.section) + " " + Shown(c.key));
    Profile profile = Profile::Parse(before);
    profile.Set(c.section, c.key, "v");
    // Comparing the whole text also catches a section header added before the key was refused.
    EXPECT_EQ(before, profile.Serialize());
  }
}

TEST(ProfileSerializeTest, GivesBackExactlyTheParsedText) {
  // These inputs mix line endings, leave lines unfinished or hold bytes that are not valid UTF-8,
  // so that tidying during parsing would show. The text with nul bytes needs its length given,
  // since otherwise it would end at its first byte; the 10 is nine written characters plus the
  // literal's own terminator.
  const std::string texts[] = {
      "",
      "\n",
      "\r\n",
      "\n\n\r\n",
      "no line break",
      "ends in a carriage return\r",
      "[Orvana]\r\nK=v\nmixed\r\r\n\r",
      "\xEF\xBB\xBF[Orvana]\nK=v",
      "[unclosed\n=value\n;comment\n#comment\n  [ spaced ]  tail\n\tK\t=\tv\t\n",
      std::string("\0[\0]\0=\0\n\0", 10),
      "\xFF\xFE[\x80]\n\x81=\x82\n",
  };
  for (const std::string& text : texts) {
    // PrintToString escapes control characters, which keeps a trace with carriage returns and nul
    // bytes readable.
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(text, Profile::Parse(text).Serialize());
  }
}

// Gives each test a new, empty directory of its own, so that FileCount sees just what the test and
// Save put there, including a temporary file left behind.
class ProfileFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "profile_test_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the path
    // may be copied into directory_ only after the call.
    ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }

  // Reads in binary mode so that line endings arrive as stored. A file that cannot be opened gives
  // an empty string, the same as an empty file.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Counts the direct entries of the directory. A subdirectory counts as one, whatever it
  // contains.
  size_t FileCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(directory_),
                                             std::filesystem::directory_iterator()));
  }

  std::filesystem::path directory_;
};

TEST_F(ProfileFileTest, SaveThenLoadGivesTheSameSettings) {
  const std::string path = PathOf("VOR0300.INI");
  // The CRLF text makes the key added next take over that line ending; the two Set calls then
  // cover one added and one rewritten entry.
  Profile profile = Profile::Parse("; The Orvana\r\n[Orvana]\r\nMultiUser=0\r\n");
  profile.Set("Orvana", "FileDir", "/srv/orvana/DATA");
  profile.Set("Orvana", "MultiUser", "1");
  ASSERT_TRUE(profile.Save(path));

  // The bytes are checked without Load first, so a mistake that Save and Load have in common
  // cannot cancel itself out.
  EXPECT_EQ(profile.Serialize(), ReadFile(path));
  const Profile loaded = Profile::Load(path);
  EXPECT_EQ(profile.Serialize(), loaded.Serialize());
  EXPECT_EQ("/srv/orvana/DATA", loaded.GetText("Orvana", "FileDir", "", 80));
  EXPECT_EQ(1, loaded.GetInt("Orvana", "MultiUser", 0));
  EXPECT_EQ(1u, FileCount()) << "the temporary file must be gone";
}

TEST_F(ProfileFileTest, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
  const std::string path = PathOf("VOR0300.INI");
  { std::ofstream(path, std::ios::binary) << "[Orvana]\nLastRoll=3\n"; }
  // 0640 is neither the 0600 that mkstemp gives a file nor the 0644 that the usual umask of 022
  // leaves, so finding it after Save means the old file's mode was carried over.
  ASSERT_EQ(0, ::chmod(path.c_str(), 0640));

  Profile profile = Profile::Load(path);
  profile.Set("Orvana", "LastRoll", "4");
  ASSERT_TRUE(profile.Save(path));

  EXPECT_EQ("[Orvana]\nLastRoll=4\n", ReadFile(path));
  // The word struct is required here, because stat is also the name of a function.
  struct stat status;
  ASSERT_EQ(0, ::stat(path.c_str(), &status));
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(0640u, status.st_mode & 07777);
  EXPECT_EQ(1u, FileCount());
}

TEST_F(ProfileFileTest, SaveIntoAMissingDirectoryFailsAndWritesNothing) {
  Profile profile;
  profile.Set("Orvana", "FileDir", "/data");
  EXPECT_FALSE(profile.Save(PathOf("missing/VOR0300.INI")));
  // A count of zero also shows that Save did not create the missing directory.
  EXPECT_EQ(0u, FileCount());
}

TEST_F(ProfileFileTest, SaveOverADirectoryFailsAndLeavesNoTemporaryFile) {
  const std::string path = PathOf("VOR0300.INI");
  // A directory with a file in it cannot be replaced by renaming a file over it, so Save has to
  // fail and clean up after itself.
  ASSERT_TRUE(std::filesystem::create_directory(path));
  { std::ofstream(PathOf("VOR0300.INI/keep"), std::ios::binary) << "x"; }
  Profile profile;
  profile.Set("Orvana", "FileDir", "/data");
  EXPECT_FALSE(profile.Save(path));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  // The one entry is the directory itself; the file inside it is not counted.
  EXPECT_EQ(1u, FileCount());
}

TEST_F(ProfileFileTest, LoadOfAMissingOrUnreadableFileIsEmpty) {
  EXPECT_EQ("", Profile::Load(PathOf("VOR0300.INI")).Serialize());
  // A directory exists but cannot be read as a file. Load treats it like a missing one, so a
  // caller cannot tell either from an empty settings file.
  EXPECT_EQ("", Profile::Load(directory_.string()).Serialize());
  EXPECT_EQ(std::nullopt, Profile::Load(PathOf("VOR0300.INI")).Get("Orvana", "FileDir"));
}

TEST_F(ProfileFileTest, LoadKeepsEveryByte) {
  const std::string path = PathOf("VOR0300.INI");
  // The length is passed explicitly because the text holds a nul byte, at which a plain C string
  // would end.
  const std::string text("\xEF\xBB\xBF[Orvana]\r\nK=\0v\r\n;\xFF", 20);
  { std::ofstream(path, std::ios::binary) << text; }
  EXPECT_EQ(text, Profile::Load(path).Serialize());
}

}  // namespace
}  // namespace vor::store
