// multi_user_test.cpp: record and table locks between two processes sharing one data set.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "peer_process.h"
#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

// The test process is one user and child processes on the same dir_ are the other. A peer gets its
// work as command words and answers with lines of output, which the tests compare whole.
class MultiUserTest : public StoreFixture {
 protected:
  // Starts the store on the given MultiUser setting with "Rent" and "Bank fees" in the category
  // file.
  void StartWith(std::optional<std::string> multiUser) {
    IniSettings settings;
    settings.multiUser = std::move(multiUser);
    Restart(settings);
    ASSERT_EQ(OPENCAT(), 0);
    for (const char *name : {"Rent", "Bank fees"}) {
      // A result of 1 means no such record. Tests that call StartWith more than once keep their
      // data directory, so the records are written only when they are missing.
      CategoryRecord probe = Category(name);
      if (READCAT(&probe, 0) == 1) {
        CategoryRecord record = Category(name, 0, "original");
        ASSERT_EQ(WRITECAT(&record), 0);
      }
    }
    // Opening a file that does not exist yet asks a question in a box. Clearing here leaves later
    // checks of Boxes() with only what the test itself causes.
    ClearBoxes();
  }

  // Runs one peer from start to end and returns its output. The peer has exited by then, so a lock
  // it was granted does not outlast the call.
  Strings Peer(const Strings &commands) {
    PeerProcess peer(dir_, commands);
    EXPECT_TRUE(peer.started());
    Strings lines = peer.ReadAll();
    EXPECT_TRUE(WIFEXITED(peer.exitStatus()) && WEXITSTATUS(peer.exitStatus()) == 0)
        << "peer status " << peer.exitStatus();
    return lines;
  }

  // Returns the buffer even when the read gives another result than expected. A caller that
  // expects a refusal passes -1 and should not use the record's contents.
  CategoryRecord ReadLocked(const char *name, int16_t expected = 0) {
    CategoryRecord record = Category(name);
    EXPECT_EQ(READCAT(&record, 1), expected) << name;
    return record;
  }
};

TEST_F(MultiUserTest, RecordLocksHoldBetweenProcessesOnlyWhenMultiUserIsOn) {
  struct Case {
    const char *label;
    std::optional<std::string> multiUser;
    bool locking;
  };
  const Case cases[] = {
      {"MultiUser=1", std::string("1"), true},
      {"MultiUser=0", std::string("0"), false},
      {"MultiUser absent", std::nullopt, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    StartWith(c.multiUser);
    // A refused peer answers with two lines, the box it was shown and then the result -1. A
    // granted one gives the result line alone.
    const Strings refused = {kLockedBox, "readlock Rent -1"};
    const Strings granted = {"readlock Rent 0"};
    const Strings &whileLocked = c.locking ? refused : granted;

    // A locking read by this process: the peer may read the record but not lock it.
    CategoryRecord rent = ReadLocked("Rent");
    // With MultiUser=1 this makes four lines: the box, "readlock Rent -1", "read Rent 0" and
    // "readlock Bank fees 0". Otherwise it makes three, all with result 0.
    Strings expected = whileLocked;
    expected.insert(expected.end(), {"read Rent 0", "readlock Bank fees 0"});
    EXPECT_EQ(Peer({"readlock", "Rent", "read", "Rent", "readlock", "Bank fees"}), expected);

    // An update with release 0 keeps the lock; with release 1 it lets go.
    rent.changeCount = 2;
    EXPECT_EQ(UPDATECAT(&rent, 0), 0);
    EXPECT_EQ(Peer({"readlock", "Rent"}), whileLocked);
    rent.changeCount = 3;
    EXPECT_EQ(UPDATECAT(&rent, 1), 0);
    EXPECT_EQ(Peer({"readlock", "Rent"}), granted);

    // An unlock lets go.
    rent = ReadLocked("Rent");
    EXPECT_EQ(Peer({"readlock", "Rent"}), whileLocked);
    EXPECT_EQ(UNLOCKCAT(&rent), 0);
    EXPECT_EQ(Peer({"readlock", "Rent"}), granted);

    // The next locking read through the same position lets go of the record locked before.
    ReadLocked("Rent");
    // Rent is never unlocked by a call here. That the peer can lock it below shows that a position
    // holds one record lock at a time.
    CategoryRecord fees = ReadLocked("Bank fees");
    expected = {"readlock Rent 0"};
    if (c.locking) {
      expected.insert(expected.end(), {kLockedBox, "readlock Bank fees -1"});
    } else {
      expected.push_back("readlock Bank fees 0");
    }
    EXPECT_EQ(Peer({"readlock", "Rent", "readlock", "Bank fees"}), expected);
    EXPECT_EQ(UNLOCKCAT(&fees), 0);
    // These are the boxes of this process only. The peer's refusals came back as lines of its
    // output.
    EXPECT_EQ(Boxes(), Strings{});

    // A peer's lock refuses this process's locking read, until the peer dies.
    {
      PeerProcess holder(dir_, {"hold", "Rent", "60"});
      ASSERT_TRUE(holder.started());
      // Waiting for this line makes sure the peer has the lock before this process tries for it.
      // Without it the outcome would depend on which of the two is faster.
      EXPECT_EQ(holder.ReadLine(), std::optional<std::string>("hold Rent 0"));
      ReadLocked("Rent", c.locking ? -1 : 0);
      EXPECT_EQ(Boxes(), c.locking
                             ? Strings{"File Error|Category file get equal error\nRecord locked"}
                             : Strings{});
      ClearBoxes();
      CategoryRecord unlocked = Category("Rent");
      EXPECT_EQ(READCAT(&unlocked, 0), 0);
      // With locking on, the read above was refused and there is nothing to let go of. With it
      // off, the read succeeded and is paired with an unlock.
      if (!c.locking) {
        EXPECT_EQ(UNLOCKCAT(&unlocked), 0);
      }
      // The peer is killed while it still holds the record, so the locking read that follows
      // succeeds only if the lock ended with the process.
      holder.Kill();
    }
    CategoryRecord after = ReadLocked("Rent");
    EXPECT_EQ(Boxes(), Strings{});
    EXPECT_EQ(UNLOCKCAT(&after), 0);
    EXPECT_EQ(Text(after.description), "original");
  }
}

TEST_F(MultiUserTest, APeerMayChangeAnotherRecordWhileOneIsLocked) {
  StartWith("1");
  ReadLocked("Rent");
  EXPECT_EQ(Peer({"update", "Bank fees"}), Strings{"update Bank fees 0"});
  CategoryRecord fees = Category("Bank fees");
  ASSERT_EQ(READCAT(&fees, 0), 0);
  EXPECT_EQ(Text(fees.description), "changed by peer");
  // The record was written with a count of 1 and the peer's update added one. The unary plus
  // passes a promoted copy of the field to the macro.
  EXPECT_EQ(+fees.changeCount, 2);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(MultiUserTest, APeerCannotChangeTheLockedRecord) {
  StartWith("1");
  CategoryRecord rent = ReadLocked("Rent");
  // The refused update must leave the record as it was. This process then updates it under its own
  // lock and reads its own text back.
  EXPECT_EQ(Peer({"update", "Rent"}), (Strings{kLockedBox, "update Rent -1"}));
  rent.changeCount = 2;
  SetText(rent.description, "changed here");
  EXPECT_EQ(UPDATECAT(&rent, 1), 0);
  CategoryRecord stored = Category("Rent");
  ASSERT_EQ(READCAT(&stored, 0), 0);
  EXPECT_EQ(Text(stored.description), "changed here");
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(MultiUserTest, ALockTakenThroughTheLevelPositionHoldsTheRecord) {
  StartWith("1");
  CategoryRecord rent = Category("Rent");
  ASSERT_EQ(READCAT(&rent, 0), 0);
  // Gives Rent a level of its own, so that the lookup by level 42 below can find it without a
  // name.
  rent.summaryLevel = 42;
  rent.changeCount = 2;
  ASSERT_EQ(UPDATECAT(&rent, 1), 0);
  CategoryRecord byLevel = Category("", 42);
  ASSERT_EQ(READCATALT(&byLevel, 1), 0);
  ASSERT_EQ(Text(byLevel.name), "Rent");
  // The lock was taken by level and the peer asks by name, yet it is refused: the lock belongs to
  // the record, not to the key it was found by.
  EXPECT_EQ(Peer({"readlock", "Rent"}), (Strings{kLockedBox, "readlock Rent -1"}));
  EXPECT_EQ(UNLOCKCATALT(&byLevel), 0);
  EXPECT_EQ(Peer({"readlock", "Rent"}), Strings{"readlock Rent 0"});
}

TEST_F(MultiUserTest, TableLocksSpanFilesAndTheFirstUnlockEndsThem) {
  for (const char *multiUser : {"1", "0"}) {
    SCOPED_TRACE(std::string("MultiUser=") + multiUser);
    StartWith(std::string(multiUser));
    ASSERT_EQ(OPENVEN(), 0);
    ClearBoxes();
    // The data directory is kept between the two rounds, so each round needs names that are not in
    // the files yet.
    const std::string categoryName = std::string("New ") + multiUser;
    const std::string companyName = std::string("Newco ") + multiUser;

    EXPECT_EQ(LOCKCATTBL(), 0);
    EXPECT_EQ(LOCKVENTBL(), 0);
    CategoryRecord category = Category(categoryName);
    CompanyRecord company = Company(companyName);
    EXPECT_EQ(WRITECAT(&category), 0);
    EXPECT_EQ(WRITEVEN(&company), 0);
    // This first unlock ends the locks on both files. The one after it finds nothing left to end
    // and must still return 0.
    EXPECT_EQ(UNLOCKCATTBL(), 0);
    EXPECT_EQ(UNLOCKVENTBL(), 0);
    EXPECT_EQ(Boxes(), Strings{});

    // Ended: another process sees the records and can change them.
    EXPECT_EQ(Peer({"read", categoryName, "update", categoryName}),
              (Strings{"read " + categoryName + " 0", "update " + categoryName + " 0"}));

    // Starting the store again and reopening both files shows that the records, and the peer's
    // change, were really stored.
    Restart(settings_);
    ASSERT_EQ(OPENCAT(), 0);
    ASSERT_EQ(OPENVEN(), 0);
    CategoryRecord storedCategory = Category(categoryName);
    CompanyRecord storedCompany = Company(companyName);
    EXPECT_EQ(READCAT(&storedCategory, 0), 0);
    EXPECT_EQ(Text(storedCategory.description), "changed by peer");
    EXPECT_EQ(READVEN(&storedCompany, 0), 0);
    EXPECT_EQ(Boxes(), Strings{});
  }
}

TEST_F(MultiUserTest, LockingTheSameRecordAgainThroughTheSamePositionIsNoConflict) {
  StartWith("1");
  ReadLocked("Rent");
  CategoryRecord again = ReadLocked("Rent");
  EXPECT_EQ(Boxes(), Strings{});
  EXPECT_EQ(Peer({"readlock", "Rent"}), (Strings{kLockedBox, "readlock Rent -1"}));
  // One unlock is enough after two locking reads: locks on the same record are not counted.
  EXPECT_EQ(UNLOCKCAT(&again), 0);
  EXPECT_EQ(Peer({"readlock", "Rent"}), Strings{"readlock Rent 0"});
}

TEST_F(MultiUserTest, ALockingWalkStopsAtARecordAPeerHolds) {
  StartWith("1");
  // Bank fees sorts before Rent, so the locking walk meets the held record at its very first step.
  PeerProcess holder(dir_, {"hold", "Bank fees", "60"});
  ASSERT_TRUE(holder.started());
  ASSERT_EQ(holder.ReadLine(), std::optional<std::string>("hold Bank fees 0"));
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  EXPECT_EQ(STARTCAT(&buffer, 1, 0), -1);
  EXPECT_EQ(Boxes(), Strings{"File Error|Category file get first error\nRecord locked"});
  ClearBoxes();
  // Reading without a lock, and backing up, go past it.
  EXPECT_EQ(STARTCAT(&buffer, 0, 0), 0);
  EXPECT_EQ(Text(buffer.name), "Bank fees");
  EXPECT_EQ(BKUPCAT(1), 0);
  // Two whole records in the backup show that the one held by the peer was copied too.
  EXPECT_EQ(ReadFileBytes(BackupPath("CAT0300.BAK")).size(), 2 * sizeof(CategoryRecord));
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(MultiUserTest, AWalkInProgressNeitherBlocksAPeerNorMissesItsChanges) {
  StartWith("1");
  for (const char *name : {"Auto", "Cash", "Fuel", "Taxes", "Water"}) {
    CategoryRecord record = Category(name, 0, "original");
    ASSERT_EQ(WRITECAT(&record), 0);
  }
  CategoryRecord buffer;
  std::memset(&buffer, 0, sizeof buffer);
  ASSERT_EQ(STARTCAT(&buffer, 0, 0), 0);
  ASSERT_EQ(Text(buffer.name), "Auto");
  // The walk now stands on Bank fees. Dues, Fuel and Rent all sort after it, so each of the peer's
  // changes lies in the part still to be read.
  ASSERT_EQ(NEXTCAT(&buffer, 0, 0), 0);
  ASSERT_EQ(Text(buffer.name), "Bank fees");
  // While this process is in the middle of its walk, the peer adds a record ahead of it, deletes
  // one and changes another; the rest of the walk shows the file as it is now.
  EXPECT_EQ(Peer({"write", "Dues", "delete", "Fuel", "update", "Rent"}),
            (Strings{"write Dues 0", "delete Fuel 0", "update Rent 0"}));
  Strings rest;
  // The loop ends on any result but 0. The check for no boxes at the end tells a normal end of
  // file from an error.
  while (NEXTCAT(&buffer, 0, 0) == 0) {
    rest.push_back(Text(buffer.name) + ":" + Text(buffer.description));
  }
  EXPECT_EQ(rest, (Strings{"Cash:original", "Dues:", "Rent:changed by peer", "Taxes:original",
                           "Water:original"}));
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(MultiUserTest, APeerThatDiesInsideATableLockLeavesNoneOfItsWrites) {
  StartWith("1");
  PeerProcess crashing(dir_, {"begin", "x", "write", "Lost 1", "write", "Lost 2", "sleep", "60"});
  ASSERT_TRUE(crashing.started());
  // Reading these answers first makes sure both writes were made inside the open table lock before
  // the peer is killed.
  for (const char *line : {"begin x 0", "write Lost 1 0", "write Lost 2 0", "sleep 60 0"}) {
    ASSERT_EQ(crashing.ReadLine(), std::optional<std::string>(line));
  }
  crashing.Kill();
  for (const char *name : {"Lost 1", "Lost 2"}) {
    CategoryRecord probe = Category(name);
    EXPECT_EQ(READCAT(&probe, 0), 1) << name;
  }
  EXPECT_EQ(AllKeys(FileByCode("CAT")), (Strings{"Bank fees", "Rent"}));
  // A write from this process must go through as well: the dead peer may not leave the table
  // locked behind it.
  CategoryRecord record = Category("Kept");
  EXPECT_EQ(WRITECAT(&record), 0);
  EXPECT_EQ(Peer({"read", "Kept"}), Strings{"read Kept 0"});
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
