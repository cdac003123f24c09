// key_order_test.cpp: how keys sort: text byte by byte, integers as signed numbers, composites by
// segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// Opens the whole set of files before a test body runs, so a test can write to whichever file it
// needs without an open call of its own.
class KeyOrderTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with files
    // that did not open.
    ASSERT_TRUE(OpenAllFiles());
  }
};

TEST_F(KeyOrderTest, TextKeysSortByteByByteWithCaseMattering) {
  // Expected order of the unsigned bytes: blank, digits, capitals, '~' after lower case, and the
  // bytes of UTF-8 letters (0xC3 ...) after every ASCII character.
  const Strings expected = {
      " lead", "10",  "9",     "A",    "Bank", "Bank fees", "Bankfees",
      "Cash",  "Zoo", "apple", "bank", "zoo",  "~",         "\xC3\xA9t\xC3\xA9"};
  // Shuffled, so a walk that merely returned the records as written would fail. The three names
  // starting with "Bank" also pin the prefix rule: the shorter name comes first, then the blank
  // (0x20) sorts before 'f' (0x66).
  const Strings writeOrder = {"zoo",  "Bank fees", "\xC3\xA9t\xC3\xA9", "apple", "9",    "Cash",
                              "A",    "~",         "Bankfees",          " lead", "Bank", "10",
                              "bank", "Zoo"};
  for (const std::string &name : writeOrder) {
    CategoryRecord record = Category(name);
    ASSERT_EQ(WRITECAT(&record), 0) << name;
  }
  EXPECT_EQ(AllKeys(FileByCode("CAT")), expected);
}

TEST_F(KeyOrderTest, BankIdsSortAsSignedNumbers) {
  // The values expose two wrong comparisons: as unsigned numbers -1 (0xFFFF) would land after
  // 32767, and low byte first 256 (0x0100) would land before 255 (0x00FF).
  const std::vector<int16_t> writeOrder = {3, -5, 0, 256, 255, -1, -256, 32767, -32768, 1, 99};
  for (int16_t id : writeOrder) {
    BankRecord record = Bank(id);
    ASSERT_EQ(WRITEBNK(&record), 0) << id;
  }
  EXPECT_EQ(AllKeys(FileByCode("BNK")),
            (Strings{"-32768", "-256", "-5", "-1", "0", "1", "3", "99", "255", "256", "32767"}));
}

TEST_F(KeyOrderTest, SummaryLevelsSortAsSignedNumbers) {
  const std::vector<int16_t> writeOrder = {3, -5, 0, 256, 255, -300, 9999, 1};
  for (int16_t level : writeOrder) {
    // Names must be unique, so the name is built from the level; the walk below goes by level, not
    // by name.
    CategoryRecord record = Category("Level " + std::to_string(level), level);
    ASSERT_EQ(WRITECAT(&record), 0) << level;
  }
  std::vector<int> levels;
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  // The loop ends at the end of the file (2) but also on an error (-1); a walk cut short that way
  // shows as a list that is too short.
  for (int16_t result = STARTCATALT(&buffer, 0, 0); result == 0;
       result = NEXTCATALT(&buffer, 0, 0)) {
    levels.push_back(buffer.summaryLevel);
  }
  EXPECT_EQ(levels, (std::vector<int>{-300, -5, 0, 1, 3, 255, 256, 9999}));
}

TEST_F(KeyOrderTest, DueDatesSortAsSignedNumbersOnTheDueDateKey) {
  // 65535 to 65536 carries into the third byte and 16777216 is the first value to use the fourth,
  // so a wrong byte order shows. The smallest value is written as a subtraction because 2147483648
  // does not fit a 32-bit int literal.
  const std::vector<DayNumber> writeOrder = {
      730000, -1, 0, 65536, 65535, 16777216, -16777216, 2147483647, -2147483647 - 1, 255, 256};
  for (DayNumber due : writeOrder) {
    // Company and sequence stay the same, which leaves the due date as the only key field that
    // differs.
    InvoiceRecord record = Invoice("Acme", due, 1);
    ASSERT_EQ(WRITEINV(&record), 0) << due;
  }
  std::vector<DayNumber> dues;
  InvoiceRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  for (int16_t result = STARTINVALT(&buffer, 0, 0); result == 0;
       result = NEXTINVALT(&buffer, 0, 0)) {
    dues.push_back(buffer.dueDate);
  }
  EXPECT_EQ(dues, (std::vector<DayNumber>{-2147483647 - 1, -16777216, -1, 0, 255, 256, 65535, 65536,
                                          730000, 16777216, 2147483647}));
}

TEST_F(KeyOrderTest, HistoryKeySortsByDateBankCheckTypeAndSequence) {
  struct Key {
    DayNumber date;
    int16_t bank;
    int32_t check;
    int16_t type;
    int16_t sequence;
  };
  // In key order. Neighbours differ in one segment while a later segment points the other way, so
  // any comparison that is not segment by segment, or not of signed numbers, shows.
  const Key ordered[] = {
      {101, 3, 9, 9, 9},      {356, 1, 1, 1, 1},  // 356 > 101 though its low byte is smaller
      {730000, 0, 0, 3, 1},   {730000, 1, -1, 9, 9},    {730000, 1, 0, 5, 1},
      {730000, 1, 0, 5, 2},   {730000, 1, 0, 9, 1},     {730000, 1, 255, 1, 1},
      {730000, 1, 256, 1, 1}, {730000, 1, 65536, 1, 1}, {730000, 2, 0, 1, 1},
      {730000, 99, -5, 1, 1}, {730001, 0, 0, 1, 1},
  };
  // Indexes into the table above, with 0 to 12 each used once. A row added there needs its index
  // here too, or its key is expected but never written.
  const int writeOrder[] = {7, 0, 12, 3, 9, 1, 5, 11, 2, 8, 4, 10, 6};
  for (int index : writeOrder) {
    const Key &k = ordered[index];
    HistoryRecord record = History(k.date, k.bank, k.check, k.type, k.sequence);
    ASSERT_EQ(WRITEHST(&record), 0) << index;
  }
  Strings expected;
  for (const Key &k : ordered) {
    // Builds the text AllKeys gives for a history key: the five segments in key order joined by
    // '|', for example "356|1|1|1|1".
    expected.push_back(std::to_string(k.date) + "|" + std::to_string(k.bank) + "|" +
                       std::to_string(k.check) + "|" + std::to_string(k.type) + "|" +
                       std::to_string(k.sequence));
  }
  EXPECT_EQ(AllKeys(FileByCode("HST")), expected);
}

TEST_F(KeyOrderTest, InvoiceKeySortsByCompanyDateAndSequenceWithPendingCopiesFirst) {
  // The company is compared as a whole before the date, so "Acme Co" with date 1 still follows the
  // "Acme" bills. 730256 is 730000 + 256 and shares its low byte, so a low-byte-first comparison
  // would put it before 730001. Negative sequences come first within one date only.
  const Strings expected = {"Acme|730000|-3", "Acme|730000|-1", "Acme|730000|1", "Acme|730000|2",
                            "Acme|730001|1",  "Acme|730256|-1", "Acme|730256|1", "Acme Co|1|1",
                            "Zoo|5|1",        "apple|5|1"};
  struct Key {
    const char *company;
    DayNumber due;
    int16_t sequence;
  };
  const Key writeOrder[] = {{"Zoo", 5, 1},       {"Acme", 730256, 1},  {"Acme", 730000, 2},
                            {"apple", 5, 1},     {"Acme", 730000, -1}, {"Acme Co", 1, 1},
                            {"Acme", 730001, 1}, {"Acme", 730000, 1},  {"Acme", 730256, -1},
                            {"Acme", 730000, -3}};
  for (const Key &k : writeOrder) {
    InvoiceRecord record = Invoice(k.company, k.due, k.sequence);
    ASSERT_EQ(WRITEINV(&record), 0) << k.company << " " << k.due << " " << k.sequence;
  }
  EXPECT_EQ(AllKeys(FileByCode("INV")), expected);
}

TEST_F(KeyOrderTest, InvoiceSearchWithNoDateFindsTheCompanysFirstBill) {
  // The loop variable is a copy because the elements of a braced list are const, while WRITEINV
  // takes a pointer to a record it may change.
  for (InvoiceRecord record : {Invoice("Acme", 730010, 1), Invoice("Acme", 730010, -1),
                               Invoice("Beta", 730000, 1), Invoice("Acme", 730020, 1)}) {
    ASSERT_EQ(WRITEINV(&record), 0);
  }
  // Date 0 and sequence 0 sort before the company's stored bills, so the search returns 1 (a
  // greater key was found) and lands on the earliest date. There the copy with sequence -1
  // precedes the bill with sequence 1.
  InvoiceRecord buffer = Invoice("Acme", 0, 0);
  EXPECT_EQ(SEARCHINV(&buffer, 0, 0), 1);
  EXPECT_EQ(FileByCode("INV").describeKey(Bytes(buffer)), "Acme|730010|-1");

  InvoiceRecord exact = Invoice("Acme", 730020, 1);
  EXPECT_EQ(SEARCHINV(&exact, 0, 0), 0);
  // One sequence past the last key of the file: the result is 2 and, as the end of the test
  // checks, no box appears.
  InvoiceRecord after = Invoice("Beta", 730000, 2);
  EXPECT_EQ(SEARCHINV(&after, 0, 0), 2);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(KeyOrderTest, HistorySearchFindsTheNextLaterItemOrNothing) {
  for (HistoryRecord record : {History(730000, 1, 100, 1, 1), History(730010, 1, 101, 1, 1)}) {
    ASSERT_EQ(WRITEHST(&record), 0);
  }
  HistoryRecord between = History(730005, 0, 0, 0, 0);
  EXPECT_EQ(SEARCHHST(&between, 0, 0), 1);
  // The unary plus hands the macro a plain value, so it binds no reference to the field inside the
  // record.
  EXPECT_EQ(+between.itemDate, 730010);
  EXPECT_EQ(+between.checkNumber, 101);

  HistoryRecord exact = History(730000, 1, 100, 1, 1);
  EXPECT_EQ(SEARCHHST(&exact, 0, 0), 0);
  HistoryRecord later = History(730011, 0, 0, 0, 0);
  EXPECT_EQ(SEARCHHST(&later, 0, 0), 2);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(KeyOrderTest, ASecondHistoryItemNeedsAnotherSequence) {
  HistoryRecord first = History(730000, 3, 0, 5, 1);
  ASSERT_EQ(WRITEHST(&first), 0);
  HistoryRecord second = History(730000, 3, 0, 5, 1);
  // The payee is not part of the key, so a different payee does not make the second item distinct;
  // only the new sequence does.
  SetText(second.payeeName, "Withdrawal");
  EXPECT_EQ(WRITEHST(&second), 1);
  second.sequence = 2;
  EXPECT_EQ(WRITEHST(&second), 0);
  EXPECT_EQ(AllKeys(FileByCode("HST")), (Strings{"730000|3|0|5|1", "730000|3|0|5|2"}));
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
