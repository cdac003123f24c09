// store_texts_internal_test.cpp: the store's text table and the status-to-text mapping.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "store_texts.h"

namespace vor::store {
namespace {

// Pins down two lookups: StoreText, from a number to a fixed text, and StatusTextNumber, from a
// status code to a number in that same table. The table tests check exact wordings, the gaps
// between the blocks, the regular build of the eight file blocks and the text length. The status
// tests then go from status to number to text, with 400 as the answer for an unknown status.
// TextOrNull turns a missing text into "<null>", so that it shows up as an ordinary mismatch
// instead of a std::string built from a null pointer.
std::string TextOrNull(int number) {
  const char* text = StoreText(number);
  return text == nullptr ? "<null>" : text;
}

TEST(StoreTextTest, HoldsEachTextWithItsExactWording) {
  struct Case {
    int number;
    const char* text;
  };
  // The comparison is exact, spelling included, so a change of wording in the table has to be made
  // here too. The Category block, 155 to 177, is listed in full; the other file blocks are
  // sampled, and their pattern is checked by the block test further down.
  const Case cases[] = {
      {101, "File Error"},
      {102, "File Message"},
      {103, "OK to create new file?"},
      {104, "Any previous backup will be deleted"},
      {105, "OK to backup this file?"},
      {106, "Any current file will be deleted"},
      {107, "OK to restore this file?"},
      {110, "Btrieve initialization error"},
      {111, "Category file was not backed up"},
      {112, "Company file was not backed up"},
      {113, "Bank account file was not backed up"},
      {114, "Invoice file was not backed up"},
      {115, "History file was not backed up"},
      {116, "Check form file was not backed up"},
      {117, "Security file was not backed up"},
      {118, "Report file was not backed up"},
      {119, "Category file was not restored"},
      {120, "Company file was not restored"},
      {121, "Bank account file was not restored"},
      {122, "Invoice file was not restored"},
      {123, "History file was not restored"},
      {124, "Check form file was not restored"},
      {125, "Security file was not restored"},
      {126, "Report file was not restored"},
      {130, "Bank account file not found"},
      {152, "Bank account backup file read error"},
      {155, "Category file not found"},
      {156, "Category file will be backed up as"},
      {157, "Category file will be restored from"},
      {158, "Category file open error"},
      {159, "Category file create error"},
      {160, "Category file close error"},
      {161, "Category file trans begin error"},
      {162, "Category file trans end error"},
      {163, "Category file get equal error"},
      {164, "Category file get first error"},
      {165, "Category file get next error"},
      {166, "Category file get last error"},
      {167, "Category file get gteq error"},
      {168, "Category file insert error"},
      {169, "Category file update error"},
      {170, "Category file get lock error"},
      {171, "Category file delete error"},
      {172, "Category file unlock error"},
      {173, "Category file illegal key change"},
      {174, "Category backup file open error"},
      {175, "Category backup file close error"},
      {176, "Category backup file write error"},
      {177, "Category backup file read error"},
      {180, "Check form file not found"},
      {198, "Check form file illegal key change"},
      {206, "History file will be backed up as"},
      {242, "Invoice file get gteq error"},
      {270, "Report file get lock error"},
      {286, "Security file trans begin error"},
      {302, "Security backup file read error"},
      {303, "Security file set owner error"},
      {305, "Company file not found"},
      {324, "Company backup file open error"},
      {327, "Company backup file read error"},
      {400, "Unknown Btrieve file error"},
      {401, "Invalid operation"},
      {404, "Key value not found"},
      {444, "Inconsistant key flags"},
      {465, "Update confict"},
      {473, "Incompatable mode"},
      {477, "Incompatable lock type"},
      {489, "Invalid files parameter"},
      {495, "Already initialized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // TextOrNull returns a std::string, so this compares characters, not the addresses of two
    // literals.
    EXPECT_EQ(c.text, TextOrNull(c.number));
  }
}

TEST(StoreTextTest, NumbersBetweenTheBlocksHaveNoText) {
  // A file block fills 23 numbers and the next starts 25 after it: Bank account takes 130 to 152,
  // which leaves 153 and 154 free before Category at 155. Security has one text more, 303, so only
  // 304 is free before Company at 305. Company ends at 327, hence 328, while 399 and 496 lie just
  // outside the status texts 400 to 495.
  const int numbers[] = {-1,  0,   100, 108, 109, 127, 129, 153, 154, 178, 179, 203,
                         204, 228, 229, 253, 254, 278, 279, 304, 328, 399, 496, 9999};
  for (int number : numbers) {
    SCOPED_TRACE(number);
    EXPECT_EQ(nullptr, StoreText(number));
  }
}

TEST(StoreTextTest, EveryFileBlockHasTwentyThreeDistinctTextsOfItsFile) {
  struct Block {
    int base;
    const char* word;
  };
  // A new file block needs its base and its word here; the word must match the start of the
  // block's texts letter for letter.
  const Block blocks[] = {{130, "Bank account"}, {155, "Category"}, {180, "Check form"},
                          {205, "History"},      {230, "Invoice"},  {255, "Report"},
                          {280, "Security"},     {305, "Company"}};
  for (const Block& block : blocks) {
    SCOPED_TRACE(block.word);
    std::set<std::string> seen;
    for (int offset = 0; offset < texts::kFileTextsPerBlock; ++offset) {
      SCOPED_TRACE(offset);
      const std::string text = TextOrNull(block.base + offset);
      // Offsets from kBackupOpenError on speak of the backup file. For Category that is offset 19:
      // 155 + 19 = 174, "Category backup file open error", while offset 18 gives 173, "Category
      // file illegal key change".
      const std::string expectedStart =
          std::string(block.word) +
          (offset >= texts::kBackupOpenError ? " backup file " : " file ");
      EXPECT_EQ(expectedStart, text.substr(0, expectedStart.size())) << text;
      // insert reports false for a value already in the set, so two offsets of one block with the
      // same words after the file's name fail here.
      EXPECT_TRUE(seen.insert(text.substr(std::strlen(block.word))).second) << text;
    }
  }
}

TEST(StoreTextTest, NoTextIsLongerThanABoxLine) {
  // The range runs past the last text, 495, and includes the gaps, where a null is expected and
  // passed over.
  for (int number = 0; number < 1000; ++number) {
    const char* text = StoreText(number);
    if (text != nullptr) {
      EXPECT_LE(std::strlen(text), 100u) << number;
    }
  }
}

TEST(StatusTextNumberTest, GivesTheTextOfKnownStatusesAndTheUnknownTextOtherwise) {
  struct Case {
    int status;
    int16_t number;
    const char* text;
  };
  // Up to 32 the number is simply 400 plus the status. After that the numbers close up over
  // statuses that have no text: 33 is unknown, so 34 gets 433, and 1001 follows 98 directly with
  // 483 after 482. The unknown cases sit beside known ones, such as 1015 between 1014 and 1016, to
  // catch a range that reaches too far.
  const Case cases[] = {
      {1, 401, "Invalid operation"},
      {4, 404, "Key value not found"},
      {5, 405, "Duplicate key value"},
      {12, 412, "File not found"},
      {32, 432, "File extend I/O error"},
      {34, 433, "Invalid extension name"},
      {84, 469, "Record locked"},
      {98, 482, "Internal transaction error"},
      {1001, 483, "Invalid lock parameter"},
      {1014, 494, "Stop warning open files"},
      {1016, 495, "Already initialized"},
      {0, 400, "Unknown Btrieve file error"},
      {-1, 400, "Unknown Btrieve file error"},
      {33, 400, "Unknown Btrieve file error"},
      {48, 400, "Unknown Btrieve file error"},
      {99, 400, "Unknown Btrieve file error"},
      {200, 400, "Unknown Btrieve file error"},
      {1000, 400, "Unknown Btrieve file error"},
      {1015, 400, "Unknown Btrieve file error"},
      {1017, 400, "Unknown Btrieve file error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(c.number, StatusTextNumber(c.status));
    EXPECT_EQ(c.text, TextOrNull(StatusTextNumber(c.status)));
  }
}

TEST(StatusTextNumberTest, KnownStatusesReachEachStatusTextExactlyOnce) {
  std::set<int16_t> reached;
  int known = 0;
  // Four checks together prove a one-to-one mapping: no number is reached twice, 95 statuses are
  // known, and the reached numbers start at 401 and end at 495. That span holds exactly 95
  // numbers, so none can be left out.
  for (int status = -100; status <= 2000; ++status) {
    const int16_t number = StatusTextNumber(status);
    // Unknown statuses all share number 400, so they must be passed over before the check for
    // repeats.
    if (number == texts::kUnknownStatus) continue;
    ++known;
    EXPECT_TRUE(reached.insert(number).second) << "status " << status << " shares text " << number;
    EXPECT_NE(nullptr, StoreText(number)) << number;
  }
  EXPECT_EQ(95, known);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(401, *reached.begin());
  EXPECT_EQ(495, *reached.rbegin());
}

}  // namespace
}  // namespace vor::store
