// backup_restore_test.cpp: backup files byte for byte, restores, their prompts and the whole-set
// runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// Gives the expected content of a backup file: the records joined without a header, separator or
// trailer.
std::string Concatenated(const Strings &records) {
  std::string all;
  for (const std::string &record : records) all += record;
  return all;
}

// The directory is put directly before the file name, so shownDir must bring its own final slash.
// For the category file and "backup/", the second line of the prompt reads backup/CAT0300.BAK.
std::string BackupPrompt(const StoreFile &file, const std::string &shownDir) {
  return std::string("File Message|") + file.word + " file will be backed up as\n" + shownDir +
         file.BackupName() + "\nAny previous backup will be deleted\nOK to backup this file?";
}

// Built like the backup prompt, with the same rule for shownDir, but it warns about the current
// data file, since that is what a restore replaces.
std::string RestorePrompt(const StoreFile &file, const std::string &shownDir) {
  return std::string("File Message|") + file.word + " file will be restored from\n" + shownDir +
         file.BackupName() + "\nAny current file will be deleted\nOK to restore this file?";
}

// Most tests loop over AllFiles and reach the calls of each file through its StoreFile entry, so
// one test body covers the whole set. SCOPED_TRACE names the file in a failure message. The loops
// share one fixture, so boxes left by one file must be cleared before the next.
class BackupRestoreTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
  }

  // Returns the records in the order of the indexes given. The tests rely on two properties of
  // makeRecord: an index gives the same bytes each time, and a higher index sorts later by key.
  Strings Records(const StoreFile &file, std::initializer_list<int> indexes) {
    Strings records;
    for (int index : indexes) records.push_back(file.makeRecord(index));
    return records;
  }
};

TEST_F(BackupRestoreTest, EveryBackupHoldsExactlyTheRecordsInKeyOrder) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    // Written out of order, so a backup in write order would give 4, 1, 3, 0, 2 and fail.
    WriteAll(file, Records(file, {4, 1, 3, 0, 2}));
    // If the backup wrote over this file without emptying it first, leftover x bytes would remain
    // after the last record.
    WriteFileBytes(BackupPath(file.BackupName()), std::string(5000, 'x'));  // an old backup
    // The argument 1 skips the confirmation prompt, and 0 asks first. The empty box list below
    // depends on this.
    EXPECT_EQ(file.backup(1), 0);
    EXPECT_EQ(ReadFileBytes(BackupPath(file.BackupName())),
              Concatenated(Records(file, {0, 1, 2, 3, 4})));
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(BackupRestoreTest, EveryRestoreBringsBackExactlyTheBackedUpRecordsAndLeavesTheFileOpen) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, Records(file, {2, 0, 1}));
    ASSERT_EQ(file.backup(1), 0);
    // Change the data file after the backup: one record gone, one added.
    std::string gone = file.makeRecord(1);
    // The read fills gone with the stored record before the delete is called on it.
    ASSERT_EQ(file.read(gone.data(), 0), 0);
    ASSERT_EQ(file.remove(gone.data()), 0);
    WriteAll(file, Records(file, {7}));

    EXPECT_EQ(file.restore(1), 0);
    EXPECT_EQ(Boxes(), Strings{});
    // The data file held 0, 2 and 7 before the restore. Record 1 must return and 7 must disappear,
    // so merging the backup into the current file would fail. Nothing reopens the file before this
    // read, so it also shows that the restore left it open.
    EXPECT_EQ(AllRecords(file), Records(file, {0, 1, 2}));
  }
}

TEST_F(BackupRestoreTest, EveryEmptyFileBacksUpAsAnEmptyBackupAndReturns2) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteFileBytes(BackupPath(file.BackupName()), std::string(300, 'x'));
    // The result 2 says that there were no records to copy. The old backup is still replaced, here
    // by a file of zero length.
    EXPECT_EQ(file.backup(1), 2);
    EXPECT_TRUE(FileExists(BackupPath(file.BackupName())));
    EXPECT_EQ(ReadFileBytes(BackupPath(file.BackupName())), "");
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(BackupRestoreTest, BackupOfAllEmptyFilesSucceeds) {
  // A single empty file returns 2 from its own backup, but the whole-set run does not count that
  // as a failure: it returns 0 and shows no box.
  EXPECT_EQ(BKUPALLFILES(1), 0);
  EXPECT_EQ(Boxes(), Strings{});
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_TRUE(FileExists(BackupPath(file.BackupName())));
    EXPECT_EQ(ReadFileBytes(BackupPath(file.BackupName())), "");
  }
}

TEST_F(BackupRestoreTest, EveryRestoreOfAHandMadeBackupGivesExactlyItsRecords) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, Records(file, {9}));
    // Record 9 is not in this list, so it must be gone after the restore. The gaps between the
    // indexes show that the restore takes the records as they come and does not expect consecutive
    // ones.
    const Strings records = Records(file, {0, 3, 5, 6});
    WriteFileBytes(BackupPath(file.BackupName()), Concatenated(records));
    EXPECT_EQ(file.restore(1), 0);
    EXPECT_EQ(AllRecords(file), records);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(BackupRestoreTest, EveryRestoreIgnoresAPieceShorterThanARecordAtTheEnd) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    const Strings records = Records(file, {1, 2, 3});
    // One byte short is the closest a piece can come to a full record: for a category record of
    // 169 bytes it is 168. The restore drops it without a box and still returns 0.
    std::string partial = file.makeRecord(4).substr(0, file.recordLength - 1);
    WriteFileBytes(BackupPath(file.BackupName()), Concatenated(records) + partial);
    EXPECT_EQ(file.restore(1), 0);
    EXPECT_EQ(AllRecords(file), records);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(BackupRestoreTest, EveryRestoreFromAMissingBackupShowsTheOpenErrorAndKeepsTheData) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, Records(file, {1, 2}));
    const std::string before = ReadFileBytes(DataPath(file.DataName()));
    // The backup must really be missing, or the restore would succeed and the test would prove
    // nothing.
    ASSERT_FALSE(FileExists(BackupPath(file.BackupName())));
    EXPECT_EQ(file.restore(1), -1);
    EXPECT_EQ(Boxes(), Strings{std::string("File Error|") + file.word + " backup file open error"});
    ClearBoxes();
    // The failed restore must not create an empty backup while trying to open it. A later restore
    // would then find a file with no records.
    EXPECT_FALSE(FileExists(BackupPath(file.BackupName())));
    // Still open and unchanged.
    EXPECT_EQ(AllRecords(file), Records(file, {1, 2}));
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(BackupRestoreTest, EveryRestoreRefusingADuplicateKeyReturns1AndKeepsTheDataFile) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, Records(file, {5, 6}));
    // Records 0 and 1 load before the second 1 is refused. The data file must still hold 5 and 6
    // afterwards, so a restore may not touch the current data until the whole backup has been
    // accepted.
    WriteFileBytes(BackupPath(file.BackupName()), Concatenated(Records(file, {0, 1, 1, 2})));
    EXPECT_EQ(file.restore(1), 1);
    EXPECT_EQ(Boxes(), Strings{});
    EXPECT_EQ(AllRecords(file), Records(file, {5, 6}));
  }
}

TEST_F(BackupRestoreTest, InvoiceBackupLeavesOutPendingCopiesAndClearsSelections) {
  // The third argument decides what is copied here: the records with -1 and 0 are left out, and
  // those with 1, 1 and 3 are kept.
  InvoiceRecord pending = Invoice("Acme", 730031, -1, 40.0);
  pending.selectionRound = -2;
  pending.recurring = 1;
  InvoiceRecord selected = Invoice("Acme", 730031, 1, 40.0);
  selected.amountToPay = 40.0;
  selected.selectionRound = 2;
  selected.recurring = 1;
  InvoiceRecord excluded = Invoice("Acme", 730040, 1, 15.5);
  excluded.selectionRound = -1;
  InvoiceRecord zeroSequence = Invoice("Beta", 730000, 0, 9.0);
  InvoiceRecord plain = Invoice("Beta", 730010, 3, 12.0);
  plain.amountToPay = 6.0;
  plain.selectionRound = 1;
  // This list is already in key order: company, then date, then the number that follows.
  // AllRecords returns key order, so the later comparison needs no sorting.
  const std::vector<InvoiceRecord> stored = {pending, selected, excluded, zeroSequence, plain};
  // The loop writes copies, which keeps the originals unchanged as expected values.
  for (InvoiceRecord record : stored) ASSERT_EQ(WRITEINV(&record), 0);

  ASSERT_EQ(BKUPINV(1), 0);

  // Only the amount to pay and the selection round are cleared. Other fields, such as recurring in
  // this record, must reach the backup as they were.
  InvoiceRecord selectedCopy = selected;
  selectedCopy.amountToPay = 0.0;
  selectedCopy.selectionRound = 0;
  InvoiceRecord excludedCopy = excluded;
  excludedCopy.selectionRound = 0;
  InvoiceRecord plainCopy = plain;
  plainCopy.amountToPay = 0.0;
  plainCopy.selectionRound = 0;
  EXPECT_EQ(ReadFileBytes(BackupPath("INV0300.BAK")),
            Bytes(selectedCopy) + Bytes(excludedCopy) + Bytes(plainCopy));

  // The data file itself keeps the selections and the pending copy.
  Strings storedBytes;
  for (const InvoiceRecord &record : stored) storedBytes.push_back(Bytes(record));
  const StoreFile &invoices = FileByCode("INV");
  EXPECT_EQ(AllRecords(invoices), storedBytes);

  // The backup has three records, so the restore leaves three. The pending copy and the record
  // numbered 0 are lost from the data file, and the selections come back cleared.
  ASSERT_EQ(RESTINV(1), 0);
  EXPECT_EQ(AllRecords(invoices),
            (Strings{Bytes(selectedCopy), Bytes(excludedCopy), Bytes(plainCopy)}));
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(BackupRestoreTest, BackupOfAFileThatWasNotOpenOpensItAndClosesItAgain) {
  const StoreFile &categories = FileByCode("CAT");
  WriteAll(categories, Records(categories, {1, 2}));
  ASSERT_EQ(CLOSECAT(), 0);
  // The file is closed at this point, so the backup has to open it for itself.
  EXPECT_EQ(BKUPCAT(1), 0);
  EXPECT_EQ(ReadFileBytes(BackupPath("CAT0300.BAK")), Concatenated(Records(categories, {1, 2})));
  EXPECT_EQ(Boxes(), Strings{});

  CategoryRecord probe = FromBytes<CategoryRecord>(categories.makeRecord(1));
  // This read is expected to fail. Its "File not open" box is the proof that the backup closed the
  // file it had opened.
  EXPECT_EQ(READCAT(&probe, 0), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file get equal error\nFile not open"});
}

TEST_F(BackupRestoreTest, BackupOfAnOpenFileLeavesItOpen) {
  const StoreFile &categories = FileByCode("CAT");
  WriteAll(categories, Records(categories, {1, 2}));
  EXPECT_EQ(BKUPCAT(1), 0);
  // AllRecords reads without another open, so it would fail if the backup had closed a file that
  // was already in use.
  EXPECT_EQ(AllRecords(categories), Records(categories, {1, 2}));
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(BackupRestoreTest, RestoreOfAFileThatWasNotOpenLeavesItClosed) {
  const StoreFile &categories = FileByCode("CAT");
  WriteFileBytes(BackupPath("CAT0300.BAK"), Concatenated(Records(categories, {3, 4})));
  ASSERT_EQ(CLOSECAT(), 0);
  EXPECT_EQ(RESTCAT(1), 0);
  EXPECT_EQ(Boxes(), Strings{});
  CategoryRecord probe = FromBytes<CategoryRecord>(categories.makeRecord(3));
  EXPECT_EQ(READCAT(&probe, 0), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file get equal error\nFile not open"});
  // The restore worked on a closed file and left it closed, so an open is needed before the
  // restored records can be read.
  ASSERT_EQ(OPENCAT(), 0);
  EXPECT_EQ(AllRecords(categories), Records(categories, {3, 4}));
}

TEST_F(BackupRestoreTest, BackupIntoAMissingDirectoryShowsTheBackupOpenError) {
  // The restart puts the new settings into force, and the files must be opened again after it.
  // Only the backup directory is missing, so the data file still works.
  Restart({.multiUser = {}, .fileDir = "data", .backupDir = "no/such/dir", .securityOwner = {}});
  ASSERT_TRUE(OpenAllFiles());
  const StoreFile &categories = FileByCode("CAT");
  WriteAll(categories, Records(categories, {1}));
  EXPECT_EQ(BKUPCAT(1), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category backup file open error"});
  ClearBoxes();
  EXPECT_EQ(AllRecords(categories), Records(categories, {1}));
}

// ---- Prompts ------------------------------------------------------------------------------------

TEST_F(BackupRestoreTest, BackupAndRestoreAskFirstAndCancelChangesNothing) {
  const StoreFile &categories = FileByCode("CAT");
  WriteAll(categories, Records(categories, {1, 2}));
  // This differs from the data file, so a cancelled backup that wrote anyway would be noticed.
  const std::string oldBackup = Concatenated(Records(categories, {5}));
  WriteFileBytes(BackupPath("CAT0300.BAK"), oldBackup);

  // The answer must be queued before the call, because the prompt is answered while the call is
  // running.
  AnswerNext(kCancel);
  // Cancel returns -1, the same as a failure, but the prompt is the only box shown.
  EXPECT_EQ(BKUPCAT(0), -1);
  EXPECT_EQ(Boxes(), Strings{BackupPrompt(categories, "backup/")});
  EXPECT_EQ(RecordedBoxes().at(0).kind, kQuestionBox);
  EXPECT_EQ(ReadFileBytes(BackupPath("CAT0300.BAK")), oldBackup);
  ClearBoxes();

  AnswerNext(kCancel);
  EXPECT_EQ(RESTCAT(0), -1);
  EXPECT_EQ(Boxes(), Strings{RestorePrompt(categories, "backup/")});
  EXPECT_EQ(RecordedBoxes().at(0).kind, kQuestionBox);
  ClearBoxes();
  EXPECT_EQ(AllRecords(categories), Records(categories, {1, 2}));

  AnswerNext(kOk);
  EXPECT_EQ(BKUPCAT(0), 0);
  EXPECT_EQ(Boxes(), Strings{BackupPrompt(categories, "backup/")});
  EXPECT_EQ(ReadFileBytes(BackupPath("CAT0300.BAK")), Concatenated(Records(categories, {1, 2})));
  ClearBoxes();

  AnswerNext(kOk);
  EXPECT_EQ(RESTCAT(0), 0);
  EXPECT_EQ(Boxes(), Strings{RestorePrompt(categories, "backup/")});
}

TEST_F(BackupRestoreTest, EveryFileNamesItselfInItsPrompts) {
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    // Two answers are queued, and the two calls below use one each. Both are refused, so no file
    // is touched.
    AnswerNext(kCancel);
    AnswerNext(kCancel);
    EXPECT_EQ(file.backup(0), -1);
    EXPECT_EQ(file.restore(0), -1);
    EXPECT_EQ(Boxes(), (Strings{BackupPrompt(file, "backup/"), RestorePrompt(file, "backup/")}));
    ClearBoxes();
  }
}

// ---- The whole set ------------------------------------------------------------------------------

const char *const kNotBackedUp[] = {
    "File Error|Category file was not backed up",
    "File Error|Company file was not backed up",
    "File Error|Bank account file was not backed up",
    "File Error|Invoice file was not backed up",
    "File Error|History file was not backed up",
    "File Error|Check form file was not backed up",
    "File Error|Security file was not backed up",
    "File Error|Report file was not backed up",
};

// Entry i belongs to AllFiles()[i], as in the table above, because the tests index both with the
// same number. A change in the file order must be made in these tables too.
const char *const kNotRestored[] = {
    "File Error|Category file was not restored",     "File Error|Company file was not restored",
    "File Error|Bank account file was not restored", "File Error|Invoice file was not restored",
    "File Error|History file was not restored",      "File Error|Check form file was not restored",
    "File Error|Security file was not restored",     "File Error|Report file was not restored",
};

TEST_F(BackupRestoreTest, BackupAllShowsANotBackedUpBoxForTheFileThatFailed) {
  for (size_t failing = 0; failing < AllFiles().size(); ++failing) {
    SCOPED_TRACE(AllFiles()[failing].code);
    // One answer is queued per file, with a cancel only for the file whose turn it is to fail.
    for (size_t i = 0; i < AllFiles().size(); ++i) AnswerNext(i == failing ? kCancel : kOk);
    EXPECT_EQ(BKUPALLFILES(0), -1);
    Strings expected;
    // The run goes on after a failure, and the failure box follows directly on that file's prompt.
    // With failing at 1, the boxes are the category prompt, the company prompt, the company
    // failure and then the bank account prompt.
    for (size_t i = 0; i < AllFiles().size(); ++i) {
      expected.push_back(BackupPrompt(AllFiles()[i], "backup/"));
      if (i == failing) expected.push_back(kNotBackedUp[i]);
    }
    EXPECT_EQ(Boxes(), expected);
    ClearBoxes();
  }
}

TEST_F(BackupRestoreTest, RestoreAllShowsANotRestoredBoxForTheFileThatFailed) {
  for (const StoreFile &file : AllFiles()) WriteAll(file, {file.makeRecord(1)});
  ASSERT_EQ(BKUPALLFILES(1), 0);
  for (size_t failing = 0; failing < AllFiles().size(); ++failing) {
    SCOPED_TRACE(AllFiles()[failing].code);
    for (size_t i = 0; i < AllFiles().size(); ++i) AnswerNext(i == failing ? kCancel : kOk);
    EXPECT_EQ(RESTALLFILES(0), -1);
    Strings expected;
    for (size_t i = 0; i < AllFiles().size(); ++i) {
      expected.push_back(RestorePrompt(AllFiles()[i], "backup/"));
      if (i == failing) expected.push_back(kNotRestored[i]);
    }
    EXPECT_EQ(Boxes(), expected);
    ClearBoxes();
  }
  // The restored files get back the record they had when they were backed up, and the cancelled
  // ones keep it, so the outcome is the same for both.
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(AllRecords(file), Strings{file.makeRecord(1)});
  }
}

TEST_F(BackupRestoreTest, RestoreAllCountsAMissingBackupAndARefusedRecordAsFailures) {
  for (const StoreFile &file : AllFiles()) WriteAll(file, {file.makeRecord(1), file.makeRecord(2)});
  ASSERT_EQ(BKUPALLFILES(1), 0);
  std::remove(BackupPath("VEN0300.BAK").c_str());
  const StoreFile &banks = FileByCode("BNK");
  // The same record twice is a duplicate key, which makes the bank account restore return 1.
  WriteFileBytes(BackupPath("BNK0300.BAK"), banks.makeRecord(3) + banks.makeRecord(3));

  EXPECT_EQ(RESTALLFILES(1), -1);
  // The missing backup gives two boxes, one from the restore itself and one from the whole-set
  // run. The duplicate key gives only the second kind, because a restore that returns 1 shows no
  // box of its own.
  EXPECT_EQ(Boxes(), (Strings{"File Error|Company backup file open error",
                              "File Error|Company file was not restored",
                              "File Error|Bank account file was not restored"}));
  ClearBoxes();
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(AllRecords(file), (Strings{file.makeRecord(1), file.makeRecord(2)}));
  }
}

TEST_F(BackupRestoreTest, RestoreAllSucceedsWhenEveryFileRestores) {
  for (const StoreFile &file : AllFiles()) WriteAll(file, {file.makeRecord(1)});
  ASSERT_EQ(BKUPALLFILES(1), 0);
  // Record 2 is added after the backup, so the restore has to remove it again. Without this step,
  // a restore that did nothing would pass.
  for (const StoreFile &file : AllFiles()) WriteAll(file, {file.makeRecord(2)});
  EXPECT_EQ(RESTALLFILES(1), 0);
  EXPECT_EQ(Boxes(), Strings{});
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(AllRecords(file), Strings{file.makeRecord(1)});
  }
}

}  // namespace
}  // namespace vortest
