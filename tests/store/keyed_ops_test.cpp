// keyed_ops_test.cpp: the keyed operations on every file, and the category file's edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

class KeyedOpsTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
  }

  // The one text expected when an update, a delete or an unlock is refused because of its key.
  // Boxes are compared as "caption|text".
  std::string IllegalKeyChangeBox(const StoreFile &file) {
    return std::string("File Error|") + file.word + " file illegal key change";
  }
};

TEST_F(KeyedOpsTest, EveryFileReadsBackTheRecordItWroteByteForByte) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string written = file.makeRecord(4);
    ASSERT_EQ(file.write(written.data()), 0);
    // Only the key fields are given; the rest of the buffer is noise the read must overwrite.
    std::string buffer(file.recordLength, '\x5A');
    // The key fields sit at the start of the record, so copying the first keyLength bytes is
    // enough to ask for it.
    buffer.replace(0, file.keyLength, written, 0, file.keyLength);
    ASSERT_EQ(file.read(buffer.data(), 0), 0);
    EXPECT_EQ(buffer, written);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(KeyedOpsTest, EveryFileRefusesASecondRecordWithTheSameKeyWithoutABox) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string first = file.makeRecord(2);
    ASSERT_EQ(file.write(first.data()), 0);
    std::string second = file.makeRecord(2);
    // The change count fills the last two bytes of a record, low byte first, so this offset sets
    // it to 7 and leaves the key alone.
    second[file.recordLength - 2] = '\x07';  // same key, another changeCount
    EXPECT_EQ(file.write(second.data()), 1);
    EXPECT_EQ(Boxes(), Strings{});
    // Finding the first record unchanged proves that the refused write did not replace it; a
    // change count of 7 here would give that away.
    EXPECT_EQ(AllRecords(file), Strings{first});
  }
}

TEST_F(KeyedOpsTest, EveryFileWalksItsRecordsInKeyOrder) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    // Written out of order on purpose. The expected list relies on makeRecord giving ascending
    // keys for ascending indexes.
    for (int index : {3, 0, 4, 1, 2}) {
      std::string record = file.makeRecord(index);
      ASSERT_EQ(file.write(record.data()), 0);
    }
    Strings expected;
    for (int index = 0; index < 5; ++index) expected.push_back(file.makeRecord(index));
    EXPECT_EQ(AllRecords(file), expected);

    std::string buffer(file.recordLength, '\0');
    ASSERT_EQ(file.last(buffer.data(), 0, 0), 0);
    EXPECT_EQ(buffer, expected.back());
    // The fetch of the last record also sets the position, so the next step runs off the end and
    // returns 2.
    EXPECT_EQ(file.next(buffer.data(), 0, 0), 2);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(KeyedOpsTest, EveryEmptyFileReportsEndOfFileWithoutABox) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string buffer = file.makeRecord(1);
    const std::string before = buffer;
    EXPECT_EQ(file.start(buffer.data(), 0, 0), 2);
    EXPECT_EQ(file.last(buffer.data(), 0, 0), 2);
    // What a failed start or last leaves in the buffer is not checked, so the buffer is restored
    // before the read, which must not touch it.
    buffer = before;
    // A read by key reports a missing record as 1, while start and last report an empty file as 2.
    EXPECT_EQ(file.read(buffer.data(), 0), 1);
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(KeyedOpsTest, EveryFileRewritesTheRecordLastFetched) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string first = file.makeRecord(1);
    std::string second = file.makeRecord(2);
    ASSERT_EQ(file.write(first.data()), 0);
    ASSERT_EQ(file.write(second.data()), 0);
    std::string buffer = first;
    // The read makes this record the current one, and the update below acts on it. The second
    // argument 1 asks for a lock, which the update's own 1 releases.
    ASSERT_EQ(file.read(buffer.data(), 1), 0);
    buffer[file.recordLength - 2] = '\x02';  // changeCount 2, as every writer does
    EXPECT_EQ(file.update(buffer.data(), 1), 0);
    // The second record is compared as well, so an update that hit the wrong row would show.
    EXPECT_EQ(AllRecords(file), (Strings{buffer, second}));
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(KeyedOpsTest, EveryFileRefusesAnUpdateDeleteOrUnlockWhoseKeyChanged) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string first = file.makeRecord(1);
    std::string second = file.makeRecord(2);
    ASSERT_EQ(file.write(first.data()), 0);
    ASSERT_EQ(file.write(second.data()), 0);
    std::string buffer = first;
    // From here the first record is the current one, and the three calls below are judged against
    // its key.
    ASSERT_EQ(file.read(buffer.data(), 0), 0);
    // The caller's buffer now carries the key of another record.
    std::string edited = second;
    edited[file.recordLength - 2] = '\x09';

    // The edited key belongs to a record that exists, so an update that trusted the buffer would
    // overwrite that record instead of failing.
    EXPECT_EQ(file.update(edited.data(), 1), -1);
    EXPECT_EQ(Boxes(), Strings{IllegalKeyChangeBox(file)});
    ClearBoxes();
    EXPECT_EQ(file.remove(edited.data()), -1);
    EXPECT_EQ(Boxes(), Strings{IllegalKeyChangeBox(file)});
    ClearBoxes();
    EXPECT_EQ(file.unlock(edited.data()), -1);
    EXPECT_EQ(Boxes(), Strings{IllegalKeyChangeBox(file)});
    ClearBoxes();

    // Both records must be byte for byte as written: none of the refused calls may have changed or
    // removed either one.
    EXPECT_EQ(AllRecords(file), (Strings{first, second}));
  }
}

TEST_F(KeyedOpsTest, EveryFileDeletesTheRecordLastFetchedAndForgetsIt) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string first = file.makeRecord(1);
    std::string second = file.makeRecord(2);
    ASSERT_EQ(file.write(first.data()), 0);
    ASSERT_EQ(file.write(second.data()), 0);
    std::string buffer = first;
    ASSERT_EQ(file.read(buffer.data(), 1), 0);
    EXPECT_EQ(file.remove(buffer.data()), 0);
    EXPECT_EQ(Boxes(), Strings{});

    // The deleted record is gone, so neither an update nor a second delete may act on it.
    EXPECT_EQ(file.update(buffer.data(), 1), -1);
    EXPECT_EQ(file.remove(buffer.data()), -1);
    // One box for each refused call, in the order of the calls.
    EXPECT_EQ(Boxes(), (Strings{IllegalKeyChangeBox(file), IllegalKeyChangeBox(file)}));
    ClearBoxes();
    std::string probe = first;
    EXPECT_EQ(file.read(probe.data(), 0), 1);
    EXPECT_EQ(AllRecords(file), Strings{second});
  }
}

TEST_F(KeyedOpsTest, EveryFileKeyOnlyFetchFillsOnlyTheKeyBytes) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    for (int index : {5, 6, 7}) {
      std::string record = file.makeRecord(index);
      ASSERT_EQ(file.write(record.data()), 0);
    }
    // The filler shows which bytes a fetch wrote: after a key-only fetch (third argument 1) the
    // part behind the key must still be all 0xEE.
    const std::string untouched(file.recordLength - file.keyLength, '\xEE');
    std::string buffer(file.recordLength, '\xEE');

    // The key bytes hold filler as well, so start has to find the first record without help from
    // the buffer.
    ASSERT_EQ(file.start(buffer.data(), 0, 1), 0);
    EXPECT_EQ(file.describeKey(buffer), file.describeKey(file.makeRecord(5)));
    EXPECT_EQ(buffer.substr(file.keyLength), untouched);

    ASSERT_EQ(file.next(buffer.data(), 0, 1), 0);
    EXPECT_EQ(file.describeKey(buffer), file.describeKey(file.makeRecord(6)));
    EXPECT_EQ(buffer.substr(file.keyLength), untouched);

    ASSERT_EQ(file.last(buffer.data(), 0, 1), 0);
    EXPECT_EQ(file.describeKey(buffer), file.describeKey(file.makeRecord(7)));
    EXPECT_EQ(buffer.substr(file.keyLength), untouched);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(KeyedOpsTest, EveryFileKeepsItsRecordsWhenClosedAndOpenedAgain) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, {file.makeRecord(1), file.makeRecord(2)});
  }
  // All files are written before the one restart, so the second loop reads what the closed files
  // kept and not what an open session still held.
  Restart(settings_);
  ASSERT_TRUE(OpenAllFiles());
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(AllRecords(file), (Strings{file.makeRecord(1), file.makeRecord(2)}));
  }
}

// ---- The category file -------------------------------------------------------------------------

class CategoryOpsTest : public KeyedOpsTest {
 protected:
  // Writes the names in the order given, with level 0 and the description "about NAME" that later
  // checks look for. A failed assertion leaves only this helper; the calling test goes on.
  void WriteCategories(const Strings &names) {
    for (const std::string &name : names) {
      CategoryRecord record = Category(name, 0, "about " + name);
      ASSERT_EQ(WRITECAT(&record), 0) << name;
    }
  }
};

TEST_F(CategoryOpsTest, ReadOfAMissingNameReturns1AndLeavesTheBufferAsItWas) {
  WriteCategories({"Bank fees", "Cash"});
  CategoryRecord buffer;
  std::memset(&buffer, 0xA5, sizeof buffer);
  // "Bank" is a prefix of the stored "Bank fees". A read wants the exact key, so it must not
  // settle for the longer name as a search would.
  SetText(buffer.name, "Bank");
  const std::string before = Bytes(buffer);
  EXPECT_EQ(READCAT(&buffer, 0), 1);
  EXPECT_EQ(Bytes(buffer), before);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(CategoryOpsTest, SearchGivesTheExactNameTheNextGreaterOrNothing) {
  WriteCategories({"Cash", "Bank fees"});
  struct Case {
    const char *searched;
    int16_t result;
    const char *found;  // name in the buffer afterwards; nullptr when nothing was found
  };
  // "Bank feet" passes "Bank fees" because 't' follows 's', so the search moves on to "Cash".
  // "Cash!" is longer than the last name and sorts after it, so nothing is left to find.
  const Case cases[] = {
      {"Bank", 1, "Bank fees"}, {"Bank fees", 0, "Bank fees"}, {"Bank feet", 1, "Cash"},
      {"", 1, "Bank fees"},     {"Cash", 0, "Cash"},           {"Cash!", 2, nullptr},
      {"cash", 2, nullptr},  // lower case sorts after every capital
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.searched);
    CategoryRecord buffer = Category(c.searched);
    EXPECT_EQ(SEARCHCAT(&buffer, 0, 0), c.result);
    // With result 2 the buffer is not looked at, because these cases promise nothing about its
    // contents.
    if (c.found) {
      EXPECT_EQ(Text(buffer.name), c.found);
      EXPECT_EQ(Text(buffer.description), std::string("about ") + c.found);
    }
  }
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(CategoryOpsTest, NextAfterASearchContinuesWithTheFollowingName) {
  WriteCategories({"Bank fees", "Cash", "Rent"});
  CategoryRecord buffer = Category("Bank");
  ASSERT_EQ(SEARCHCAT(&buffer, 0, 0), 1);
  // The walk goes on from the name the search found, "Bank fees", and not from the searched
  // "Bank", which would give "Bank fees" a second time.
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Cash");
}

TEST_F(CategoryOpsTest, KeyOnlySearchFillsOnlyTheName) {
  WriteCategories({"Bank fees", "Cash"});
  CategoryRecord buffer;
  std::memset(&buffer, 0xEE, sizeof buffer);
  SetText(buffer.name, "Bank");
  EXPECT_EQ(SEARCHCAT(&buffer, 0, 1), 1);
  EXPECT_EQ(Text(buffer.name), "Bank fees");
  // The name key takes the first 31 bytes of the record; everything behind it must still hold the
  // filler.
  EXPECT_EQ(Bytes(buffer).substr(31), std::string(sizeof buffer - 31, '\xEE'));
}

TEST_F(CategoryOpsTest, NextAfterAReadContinuesFromTheRecordRead) {
  WriteCategories({"Auto", "Bank fees", "Cash", "Rent"});
  CategoryRecord buffer = Category("Cash");
  ASSERT_EQ(READCAT(&buffer, 0), 0);
  // A plain read sets the position too, so the walk resumes behind "Cash" without a start.
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Rent");
  EXPECT_EQ(NEXTCAT(&buffer, 0, 0), 2);
}

TEST_F(CategoryOpsTest, UpdateOfAnEditedNameIsRefusedAndTheFileKeepsTheRecord) {
  WriteCategories({"Bank fees"});
  CategoryRecord buffer = Category("Bank fees");
  ASSERT_EQ(READCAT(&buffer, 1), 0);
  SetText(buffer.name, "Bank charges");
  SetText(buffer.description, "changed");
  // An update cannot rename a category: the name in the buffer must still be the key of the record
  // last fetched.
  EXPECT_EQ(UPDATECAT(&buffer, 1), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file illegal key change"});
  EXPECT_EQ(RecordedBoxes().at(0).kind, kErrorBox);

  CategoryRecord stored = Category("Bank fees");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  EXPECT_EQ(Text(stored.description), "about Bank fees");
  // The refused update must not have stored the edited buffer as a new record either.
  CategoryRecord renamed = Category("Bank charges");
  EXPECT_EQ(READCAT(&renamed, 0), 1);
}

TEST_F(CategoryOpsTest, UpdateAfterDeleteFailsTheKeyCheck) {
  WriteCategories({"Bank fees", "Cash"});
  CategoryRecord buffer = Category("Bank fees");
  ASSERT_EQ(READCAT(&buffer, 1), 0);
  ASSERT_EQ(DELETECAT(&buffer), 0);
  // The buffer still holds the deleted record in full, yet the update must not bring it back.
  EXPECT_EQ(UPDATECAT(&buffer, 1), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file illegal key change"});
  CategoryRecord probe = Category("Bank fees");
  EXPECT_EQ(READCAT(&probe, 0), 1);
}

TEST_F(CategoryOpsTest, ReleaseZeroAndOneBehaveAlikeWhenSingleUser) {
  WriteCategories({"Rent"});
  for (int16_t release : {0, 1, 0}) {
    SCOPED_TRACE(release);
    CategoryRecord buffer = Category("Rent");
    ASSERT_EQ(READCAT(&buffer, 1), 0);
    buffer.changeCount = static_cast<int16_t>(buffer.changeCount + 1);
    EXPECT_EQ(UPDATECAT(&buffer, release), 0);
    // The unlock succeeds whether the update kept the lock (release 0) or had already given it up
    // (release 1).
    EXPECT_EQ(UNLOCKCAT(&buffer), 0);
  }
  CategoryRecord stored = Category("Rent");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  // The record starts with a change count of 1 and three rounds add one each, which gives 4.
  EXPECT_EQ(+stored.changeCount, 4);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(CategoryOpsTest, UpdateRightAfterAWriteRewritesTheRecordJustWritten) {
  CategoryRecord record = Category("Rent", 0, "first");
  ASSERT_EQ(WRITECAT(&record), 0);
  SetText(record.description, "second");
  record.changeCount = 2;
  // No read comes between: the write itself makes the new record the current one, so the update
  // passes the key check.
  EXPECT_EQ(UPDATECAT(&record, 1), 0);
  CategoryRecord stored = Category("Rent");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  EXPECT_EQ(Bytes(stored), Bytes(record));
}

TEST_F(CategoryOpsTest, WalkContinuesAfterUpdatingTheCurrentRecord) {
  WriteCategories({"Auto", "Bank fees", "Cash", "Rent"});
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  Strings seen;
  // The walk fetches with a lock, and the update in the loop releases it; the following step must
  // still know its place.
  int16_t result = STARTCAT(&buffer, 1, 0);
  while (result == 0) {
    seen.push_back(Text(buffer.name));
    // The level is key 1: changing it must not disturb the walk by name.
    buffer.summaryLevel = static_cast<int16_t>(100 - seen.size());
    buffer.changeCount = static_cast<int16_t>(buffer.changeCount + 1);
    ASSERT_EQ(UPDATECAT(&buffer, 1), 0);
    result = NEXTCAT(&buffer, 1, 0);
  }
  EXPECT_EQ(result, 2);
  EXPECT_EQ(seen, (Strings{"Auto", "Bank fees", "Cash", "Rent"}));
  CategoryRecord stored = Category("Cash");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  // The level is 100 minus the names seen so far, and "Cash" is the third name, so 100 - 3 = 97.
  EXPECT_EQ(+stored.summaryLevel, 97);
  EXPECT_EQ(+stored.changeCount, 2);
}

TEST_F(CategoryOpsTest, WalkContinuesWithTheNextRecordAfterDeletingTheCurrentOne) {
  WriteCategories({"Auto", "Bank fees", "Cash", "Rent"});
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  ASSERT_EQ(STARTCAT(&buffer, 0, 0), 0);
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  ASSERT_EQ(Text(buffer.name), "Bank fees");
  ASSERT_EQ(DELETECAT(&buffer), 0);
  // The current record no longer exists, so the position has to outlive it: the walk continues
  // with the next greater name and skips nothing. The second delete repeats this on a record
  // reached that way.
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Cash");
  ASSERT_EQ(DELETECAT(&buffer), 0);
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Rent");
  EXPECT_EQ(NEXTCAT(&buffer, 0, 0), 2);
  EXPECT_EQ(AllKeys(FileByCode("CAT")), (Strings{"Auto", "Rent"}));
}

TEST_F(CategoryOpsTest, NameKeyEndsAtTheTerminatingZero) {
  CategoryRecord stored = Category("Bank");
  // "Bank" fills bytes 0 to 3 and its terminator byte 4, so offset 5 is the first byte behind it.
  std::memcpy(stored.name + 5, "XYZ", 3);  // bytes after the terminator are not part of the key
  ASSERT_EQ(WRITECAT(&stored), 0);

  CategoryRecord same = Category("Bank");
  std::memcpy(same.name + 5, "QQQ", 3);
  EXPECT_EQ(WRITECAT(&same), 1);

  CategoryRecord buffer = Category("Bank");
  std::memcpy(buffer.name + 5, "ABC", 3);
  ASSERT_EQ(READCAT(&buffer, 0), 0);
  // The read returns the stored bytes, "XYZ" included, in place of the "ABC" the caller had behind
  // the terminator.
  EXPECT_EQ(Bytes(buffer), Bytes(stored));

  // An update whose name differs only after the terminator keeps the same key.
  std::memcpy(buffer.name + 5, "DEF", 3);
  buffer.changeCount = 2;
  EXPECT_EQ(UPDATECAT(&buffer, 1), 0);
  // One record remains, now with "DEF" behind the terminator: those bytes are stored as data
  // although the key ignores them.
  EXPECT_EQ(AllRecords(FileByCode("CAT")), Strings{Bytes(buffer)});
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(CategoryOpsTest, NamesDifferingOnlyInCaseAreTwoCategories) {
  WriteCategories({"Rent", "RENT", "rent"});
  // Capitals sort before lower case at the first byte that differs: 'E' before 'e' in the second
  // position, then 'R' before 'r' in the first.
  EXPECT_EQ(AllKeys(FileByCode("CAT")), (Strings{"RENT", "Rent", "rent"}));
}

TEST_F(CategoryOpsTest, TwoCategoriesMayShareALevelButTwoCompaniesNotAName) {
  // The level key allows duplicates because only the name identifies a category. The company name
  // is itself the unique key, so a second "Acme" is refused even with other details.
  CategoryRecord first = Category("Auto", 12);
  CategoryRecord second = Category("Fuel", 12);
  EXPECT_EQ(WRITECAT(&first), 0);
  EXPECT_EQ(WRITECAT(&second), 0);
  CompanyRecord company = Company("Acme");
  CompanyRecord again = Company("Acme", "Elsewhere");
  EXPECT_EQ(WRITEVEN(&company), 0);
  EXPECT_EQ(WRITEVEN(&again), 1);
  EXPECT_EQ(Boxes(), Strings{});
}

// ---- A file that is not open -------------------------------------------------------------------

TEST_F(CategoryOpsTest, AClosedFileRefusesEveryOperationWithFileNotOpen) {
  WriteCategories({"Rent"});
  ASSERT_EQ(CLOSECAT(), 0);
  // Starts from an empty list of boxes, so the boxes below can be matched to the calls by
  // position.
  ClearBoxes();
  CategoryRecord buffer = Category("Rent");
  struct Case {
    const char *operation;
    int16_t result;
    const char *box;
  };
  // The calls run while the table is being built. A braced list is evaluated from left to right,
  // so the boxes appear in row order, and a new row must keep its call and its box together.
  const Case cases[] = {
      {"READCAT", READCAT(&buffer, 0), "File Error|Category file get equal error\nFile not open"},
      {"STARTCAT", STARTCAT(&buffer, 0, 0),
       "File Error|Category file get first error\nFile not open"},
      {"LASTCAT", LASTCAT(&buffer, 0, 0), "File Error|Category file get last error\nFile not open"},
      {"SEARCHCAT", SEARCHCAT(&buffer, 0, 0),
       "File Error|Category file get gteq error\nFile not open"},
      {"WRITECAT", WRITECAT(&buffer), "File Error|Category file insert error\nFile not open"},
      {"CLOSECAT", CLOSECAT(), "File Error|Category file close error\nFile not open"},
  };
  const Strings shown = Boxes();
  // Fatal, because the loop indexes both lists by the same number and would read past the end if a
  // box were absent.
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].operation);
    EXPECT_EQ(cases[i].result, -1);
    EXPECT_EQ(shown[i], cases[i].box);
  }
  // Nothing was written while the file was closed.
  ASSERT_EQ(OPENCAT(), 0);
  EXPECT_EQ(AllKeys(FileByCode("CAT")), Strings{"Rent"});
}

}  // namespace
}  // namespace vortest
