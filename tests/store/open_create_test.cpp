// open_create_test.cpp: opening the eight files, and creating them after asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

class OpenCreateTest : public StoreFixture {};

std::string NotFoundBox(const StoreFile &file) {
  return std::string("File Message|") + file.word + " file not found\ndata/" + file.DataName() +
         "\nOK to create new file?";
}

TEST_F(OpenCreateTest, OpeningAnEmptyDirectoryAsksOnceForEachFileAndCreatesIt) {
  if (OnServerEngine()) GTEST_SKIP() << "it looks for the created data files on disk";
  Strings expected;
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(file.open(), 0);
    EXPECT_TRUE(FileExists(DataPath(file.DataName())));
    // Boxes are kept in the order shown, so the expected list grows in the order of opening.
    expected.push_back(NotFoundBox(file));
  }
  EXPECT_EQ(Boxes(), expected);
  for (const RecordedBox &box : RecordedBoxes()) EXPECT_EQ(box.kind, kQuestionBox);

  // Created files open without a question from now on, in this run and the next.
  for (const StoreFile &file : AllFiles()) EXPECT_EQ(file.close(), 0);
  Restart(settings_);
  EXPECT_TRUE(OpenAllFiles());
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    std::string buffer(file.recordLength, '\0');
    // A result of 2 means the file has no record to start on: it was created empty and opened
    // without trouble.
    EXPECT_EQ(file.start(buffer.data(), 0, 0), 2);
  }
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(OpenCreateTest, CancellingTheQuestionLeavesTheFileMissing) {
  Strings expected;
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    // An answer serves the next question only, so it is set again for each file.
    AnswerNext(kCancel);
    EXPECT_EQ(file.open(), -1);
    EXPECT_FALSE(FileExists(DataPath(file.DataName())));
    expected.push_back(NotFoundBox(file));
  }
  EXPECT_EQ(Boxes(), expected);
}

TEST_F(OpenCreateTest, CancellingOneFileStillCreatesTheOthers) {
  if (OnServerEngine()) GTEST_SKIP() << "it looks for the created data files on disk";
  const StoreFile &refused = FileByCode("BNK");
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    // This compares addresses, so it relies on FileByCode returning the very element that
    // AllFiles() walks over.
    const bool isRefused = &file == &refused;
    AnswerNext(isRefused ? kCancel : kOk);
    EXPECT_EQ(file.open(), isRefused ? -1 : 0);
    EXPECT_EQ(FileExists(DataPath(file.DataName())), !isRefused);
  }
  // One box for each file, the refused one included: a cancel neither repeats the question nor
  // stops the later ones.
  EXPECT_EQ(Boxes().size(), AllFiles().size());
  ClearBoxes();
  // Asked again on the next open.
  EXPECT_EQ(refused.open(), 0);
  // The earlier cancel is not remembered. The file is asked for once more, and this time it is
  // created, as the open returned 0.
  EXPECT_EQ(Boxes(), Strings{NotFoundBox(refused)});
}

}  // namespace
}  // namespace vortest
