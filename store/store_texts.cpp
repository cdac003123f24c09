// store_texts.cpp: the store's text table, with the per-file blocks built from the file words.
#include "store_texts.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>

namespace vor::store {
namespace {

// A text whose number is given outright, for texts that follow no pattern. The per-file, set-order
// and status texts get their numbers by adding an offset to a base instead.
struct FixedText {
  int number;
  const char* text;
};

// Row order carries no meaning here, since each row names its own number. The kUnknownStatus row
// must stay, because StatusTextNumber falls back to that number for any status it can't find.
constexpr FixedText kFixedTexts[] = {
    {texts::kFileErrorCaption, "File Error"},
    {texts::kFileMessageCaption, "File Message"},
    {texts::kCreateQuestion, "OK to create new file?"},
    {texts::kBackupReplaced, "Any previous backup will be deleted"},
    {texts::kBackupQuestion, "OK to backup this file?"},
    {texts::kCurrentReplaced, "Any current file will be deleted"},
    {texts::kRestoreQuestion, "OK to restore this file?"},
    {texts::kInitializationError, "Btrieve initialization error"},
    {texts::kNotThisKind, "is not a data file of this kind"},
    {texts::kSettingsNotRead, "Settings file not read, defaults used"},
    {texts::kSettingsNotRegularFile, "is not a regular file"},
    {texts::kSettingsTooLarge, "is larger than 1 MB"},
    {texts::kSettingsUnreadable, "cannot be read"},
    {texts::kSecuritySetOwnerError, "Security file set owner error"},
    {texts::kUnknownStatus, "Unknown Btrieve file error"},
};

// One file's run of consecutive text numbers: base is the number of the first suffix in
// kBlockSuffixes, and word is the text put in front of each suffix.
struct FileBlock {
  const char* word;
  int base;
};

// Blocks may be listed in any order because each carries its base. The words have no trailing
// space; the suffixes begin with one.
constexpr FileBlock kFileBlocks[] = {
    {"Bank account", texts::kBankAccountBlock}, {"Category", texts::kCategoryBlock},
    {"Check form", texts::kCheckFormBlock},     {"History", texts::kHistoryBlock},
    {"Invoice", texts::kInvoiceBlock},          {"Report", texts::kReportBlock},
    {"Security", texts::kSecurityBlock},        {"Company", texts::kCompanyBlock},
};

// What follows the file word at each offset of a block. The backup texts name the backup file, so
// they have no "file" of their own after the word.
constexpr std::array<const char*, texts::kFileTextsPerBlock> kBlockSuffixes = {
    " file not found",          " file will be backed up as", " file will be restored from",
    " file open error",         " file create error",         " file close error",
    " file trans begin error",  " file trans end error",      " file get equal error",
    " file get first error",    " file get next error",       " file get last error",
    " file get gteq error",     " file insert error",         " file update error",
    " file get lock error",     " file delete error",         " file unlock error",
    " file illegal key change", " backup file open error",    " backup file close error",
    " backup file write error", " backup file read error",
};

// The order in which the whole-set backup and restore visit the files.
constexpr const char* kSetOrderWords[] = {"Category", "Company",    "Bank account", "Invoice",
                                          "History",  "Check form", "Security",     "Report"};

// Pairs a status with its text but holds no text number, as that comes from the row's position in
// kStatusTexts.
struct StatusText {
  int status;
  const char* text;
};

// Known record manager statuses in ascending order; a status's text number is 401 + its index.
constexpr StatusText kStatusTexts[] = {
    {1, "Invalid operation"},
    {2, "I/O error"},
    {3, "File not open"},
    {4, "Key value not found"},
    {5, "Duplicate key value"},
    {6, "Invalid key number"},
    {7, "Different key number"},
    {8, "Invalid positioning"},
    {9, "End of file"},
    {10, "Modifiable key error"},
    {11, "Invalid file name"},
    {12, "File not found"},
    {13, "Extended file error"},
    {14, "Pre-image file open error"},
    {15, "Pre-image file I/O error"},
    {16, "Expansion error"},
    {17, "File close error"},
    {18, "Disk full"},
    {19, "Unrecoverable error"},
    {20, "Record manager inactive"},
    {21, "Key buffer too short"},
    {22, "Data buffer too short"},
    {23, "Invalid position block length"},
    {24, "Invalid page size"},
    {25, "File creation I/O error"},
    {26, "Invalid number of keys"},
    {27, "Invalid key position"},
    {28, "Invalid record length"},
    {29, "Invalid key length"},
    {30, "File is not a Btrieve file"},
    {31, "File already extended"},
    {32, "File extend I/O error"},
    {34, "Invalid extension name"},
    {35, "Directory change error"},
    {36, "Transaction error"},
    {37, "Transaction is active"},
    {38, "Transaction file I/O error"},
    {39, "END/ABORT transaction error"},
    {40, "Transaction maximum files"},
    {41, "Operation not allowed"},
    {42, "Incomplete accelerated access"},
    {43, "Invalid record address"},
    {44, "Null key path"},
    {45, "Inconsistant key flags"},
    {46, "File access denied"},
    {47, "Maximum open files"},
    {49, "Key type error"},
    {50, "Owner already set"},
    {51, "Invalid owner"},
    {52, "Error writing cache"},
    {54, "Variable page error"},
    {55, "Autoincrement error"},
    {56, "Incomplete index"},
    {58, "Compression buffer too short"},
    {59, "File already exists"},
    {60, "Reject count reached"},
    {61, "Workspace too small"},
    {62, "Incorrect descriptor"},
    {63, "Invalid insert buffer"},
    {64, "Filter limit reached"},
    {65, "Incorrect field offset"},
    {74, "Auto transaction abort"},
    {78, "Deadlock detected"},
    {79, "Programming error"},
    {80, "Update confict"},
    {81, "Lock error"},
    {82, "Lost position"},
    {83, "Read outside transaction"},
    {84, "Record locked"},
    {85, "File locked"},
    {86, "File table full"},
    {87, "Handle table full"},
    {88, "Incompatable mode"},
    {90, "Redirected device table full"},
    {91, "Server error"},
    {92, "Transaction table full"},
    {93, "Incompatable lock type"},
    {94, "Permission error"},
    {95, "Session not valid"},
    {96, "Communications error"},
    {97, "Data message too small"},
    {98, "Internal transaction error"},
    {1001, "Invalid lock parameter"},
    {1002, "Memory allocation error"},
    {1003, "Memory parameter too small"},
    {1004, "Invalid page size parameter"},
    {1005, "Invalid pre-image drive"},
    {1006, "Invalid pre-image buffer"},
    {1007, "Invalid files parameter"},
    {1008, "Invalid initialization param"},
    {1009, "Invalid trans files parameter"},
    {1010, "Error accessing trans file"},
    {1011, "Invalid compression parameter"},
    {1014, "Stop warning open files"},
    {1016, "Already initialized"},
};
// Adding a status means changing this count, and a row put in the middle moves the text number of
// every later row. For example, 34 is at index 32 and has number 433; a new row for 33 would push
// it to 434.
static_assert(std::size(kStatusTexts) == 95, "status texts run from 401 to 495");

// Evaluated at compile time. Equal neighbours fail as well as descending ones, so a status can't
// appear twice in the table.
constexpr bool StatusesAscend() {
  for (size_t i = 1; i < std::size(kStatusTexts); ++i) {
    if (kStatusTexts[i - 1].status >= kStatusTexts[i].status) return false;
  }
  return true;
}
static_assert(StatusesAscend(), "StatusTextNumber relies on a strictly ascending table");

// Status texts start right after the unknown-status text, so moving kUnknownStatus moves them all.
constexpr int kFirstStatusText = texts::kUnknownStatus + 1;
// Must be the smallest number in use, because it is subtracted from each number to get an array
// index.
constexpr int kLowestNumber = texts::kFileErrorCaption;
// Last status text, inclusive: 401 + 95 - 1 = 495. No other text may have a higher number.
constexpr int kHighestNumber = kFirstStatusText + static_cast<int>(std::size(kStatusTexts)) - 1;

// Every text by number; an empty entry means no text of that number.
class TextTable {
 public:
  // Fills the slots group by group. Put overwrites without notice, so if two groups shared a
  // number, the later group's text would win.
  TextTable() {
    for (const FixedText& fixed : kFixedTexts) Put(fixed.number, fixed.text);
    // Here the position in kSetOrderWords decides the number: "Bank account" is at index 2, so its
    // texts are at kFirstNotBackedUp + 2 and kFirstNotRestored + 2. Reordering the words renumbers
    // both runs.
    for (size_t i = 0; i < std::size(kSetOrderWords); ++i) {
      const std::string word = kSetOrderWords[i];
      Put(texts::kFirstNotBackedUp + static_cast<int>(i), word + " file was not backed up");
      Put(texts::kFirstNotRestored + static_cast<int>(i), word + " file was not restored");
    }
    for (const FileBlock& block : kFileBlocks) {
      // The offset picks the suffix: base + 3 for "Invoice" becomes "Invoice file open error", and
      // base + 19 becomes "Invoice backup file open error". Every suffix slot must be filled, as a
      // null pointer can't be appended to a string.
      for (size_t offset = 0; offset < kBlockSuffixes.size(); ++offset) {
        Put(block.base + static_cast<int>(offset),
            std::string(block.word) + kBlockSuffixes[offset]);
      }
    }
    for (size_t i = 0; i < std::size(kStatusTexts); ++i) {
      Put(kFirstStatusText + static_cast<int>(i), kStatusTexts[i].text);
    }
  }

  // Returns null both for a number outside the range and for a gap inside it. The range test must
  // come first, since a number below kLowestNumber would turn into a huge index once cast to
  // size_t.
  const char* Find(int number) const {
    if (number < kLowestNumber || number > kHighestNumber) return nullptr;
    const std::string& text = texts_[static_cast<size_t>(number - kLowestNumber)];
    return text.empty() ? nullptr : text.c_str();
  }

 private:
  // Does no range check, so the caller must pass a number from kLowestNumber to kHighestNumber.
  void Put(int number, std::string text) {
    texts_[static_cast<size_t>(number - kLowestNumber)] = std::move(text);
  }

  // One slot per number with both ends included, hence the + 1. Slots that are never filled stay
  // empty strings, which Find reports as null.
  std::array<std::string, kHighestNumber - kLowestNumber + 1> texts_;
};

}  // namespace

// The table is built on the first call, and that initialization is thread-safe. Nothing changes it
// afterwards, so a returned pointer stays valid until static objects are destroyed at program
// exit; callers must not free it.
const char* StoreText(int number) {
  static const TextTable table;
  return table.Find(number);
}

// Turns a status into a number to pass to StoreText: 84 is at index 68 and gives 469. A status not
// in the table, including 0 for success, gives kUnknownStatus, so check for success before
// calling.
int16_t StatusTextNumber(int status) {
  // A linear scan copes with the gaps between statuses, such as 65 to 74 or 98 to 1001. As no
  // status repeats, the first match is the only one.
  for (size_t i = 0; i < std::size(kStatusTexts); ++i) {
    if (kStatusTexts[i].status == status) return static_cast<int16_t>(kFirstStatusText + i);
  }
  return texts::kUnknownStatus;
}

}  // namespace vor::store
