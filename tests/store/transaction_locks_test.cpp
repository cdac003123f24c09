// transaction_locks_test.cpp: with MultiUser on, a record changed inside a transaction stays locked
// against other processes until the transaction ends, so no other process can act on the value it
// had before; and the lock goes once the transaction is committed or abandoned.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peer_process.h"
#include "store_fixture.h"
#include "transaction.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

class TransactionLocksTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    IniSettings settings;
    settings.multiUser = "1";
    Restart(settings);
    ASSERT_EQ(OPENCAT(), 0);
    for (const char *name : {"Counter", "Rent"}) {
      CategoryRecord record = Category(name, 0, "original");
      ASSERT_EQ(WRITECAT(&record), 0);
    }
    ClearBoxes();
  }

  Strings Peer(const Strings &commands) {
    PeerProcess peer(dir_, commands);
    EXPECT_TRUE(peer.started());
    return peer.ReadAll();
  }

  // One more on the counter's monthly budget, as every posting window changes a record.
  int16_t Increment() {
    CategoryRecord counter = Category("Counter");
    if (READCAT(&counter, 1) != 0) return -1;
    counter.monthlyBudget += 1;
    ++counter.changeCount;
    return UPDATECAT(&counter, 1);
  }

  CategoryRecord Stored(const char *name) {
    CategoryRecord record = Category(name);
    EXPECT_EQ(READCAT(&record, 0), 0) << name;
    return record;
  }
};

TEST_F(TransactionLocksTest, TwoIncrementsFromTwoProcessesBothCount) {
  ASSERT_EQ(LOCKCATTBL(), 0);
  ASSERT_EQ(Increment(), 0);
  // The peer tries while this process's change is not yet committed, and goes on trying.
  PeerProcess peer(dir_, {"increment", "Counter"});
  ASSERT_TRUE(peer.started());
  std::optional<std::string> line;
  while ((line = peer.ReadLine()) && line->rfind("locked ", 0) != 0) {
  }
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, "locked Counter -1") << "the peer locked a record changed in a transaction";
  ASSERT_EQ(UNLOCKCATTBL(), 0);
  Strings rest = peer.ReadAll();
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back(), "increment Counter 0");
  const CategoryRecord counter = Stored("Counter");
  EXPECT_EQ(counter.monthlyBudget, 2.0);
  EXPECT_EQ(+counter.changeCount, 3);
  EXPECT_EQ(Boxes(), Strings{});
}

// How a transaction is begun and ended.
struct Bracket {
  const char *label;
  std::function<int16_t()> begin;
  std::function<int16_t()> commit;
  std::function<int16_t()> abort;
};

TEST_F(TransactionLocksTest, ARecordChangedInATransactionStaysLockedUntilItEnds) {
  const Bracket brackets[] = {
      {"table locks", [] { return LOCKCATTBL(); }, [] { return UNLOCKCATTBL(); },
       [] { return vor::store::AbortStoreTransaction(); }},
      {"StoreTransaction", [] { return vor::store::BeginStoreTransaction(); },
       [] { return vor::store::CommitStoreTransaction(); },
       [] { return vor::store::AbortStoreTransaction(); }},
  };
  struct Change {
    const char *label;
    std::function<int16_t(CategoryRecord &)> apply;  // on "Rent", read with a lock
    const char *afterCommit;                         // the peer's locking read after the commit
  };
  const Change changes[] = {
      {"update with release",
       [](CategoryRecord &rent) {
         SetText(rent.description, "changed");
         ++rent.changeCount;
         return UPDATECAT(&rent, 1);
       },
       "readlock Rent 0"},
      {"update keeping the lock, then unlock",
       [](CategoryRecord &rent) {
         SetText(rent.description, "changed");
         ++rent.changeCount;
         const int16_t updated = UPDATECAT(&rent, 0);
         return updated != 0 ? updated : UNLOCKCAT(&rent);
       },
       "readlock Rent 0"},
      {"delete", [](CategoryRecord &rent) { return DELETECAT(&rent); }, "readlock Rent 1"},
  };
  for (const Bracket &bracket : brackets) {
    for (const Change &change : changes) {
      for (const bool commit : {true, false}) {
        SCOPED_TRACE(std::string(bracket.label) + ", " + change.label +
                     (commit ? ", committed" : ", abandoned"));
        ASSERT_EQ(bracket.begin(), 0);
        CategoryRecord rent = Category("Rent");
        ASSERT_EQ(READCAT(&rent, 1), 0);
        ASSERT_EQ(change.apply(rent), 0);
        // Another process neither locks it nor sees a change that is not yet committed.
        EXPECT_EQ(Peer({"readlock", "Rent"}), (Strings{kLockedBox, "readlock Rent -1"}));
        EXPECT_EQ(Peer({"read", "Rent"}), Strings{"read Rent 0"});
        // Other records are free.
        EXPECT_EQ(Peer({"readlock", "Counter"}), Strings{"readlock Counter 0"});
        ASSERT_EQ(commit ? bracket.commit() : bracket.abort(), 0);
        EXPECT_EQ(Peer({"readlock", "Rent"}),
                  Strings{commit ? change.afterCommit : "readlock Rent 0"});
        EXPECT_EQ(Boxes(), Strings{});
        // The file back as it was for the next case.
        CategoryRecord restored = Category("Rent", 0, "original");
        if (READCAT(&rent, 0) == 0) {
          ASSERT_EQ(DELETECAT(&rent), 0);
        }
        ASSERT_EQ(WRITECAT(&restored), 0);
      }
    }
  }
}

TEST_F(TransactionLocksTest,
       ARecordWrittenInATransactionIsFreeAfterItEndsAndARefusedWriteHoldsNone) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "abandoned");
    vor::store::StoreTransaction transaction;
    ASSERT_EQ(transaction.Begin(), 0);
    CategoryRecord added = Category("Added");
    ASSERT_EQ(WRITECAT(&added), 0);
    EXPECT_EQ(Peer({"read", "Added"}), Strings{"read Added 1"});
    // A write refused for a key that exists changes nothing, so it holds nothing either.
    CategoryRecord duplicate = Category("Rent");
    ASSERT_EQ(WRITECAT(&duplicate), 1);
    EXPECT_EQ(Peer({"readlock", "Rent"}), Strings{"readlock Rent 0"});
    ASSERT_EQ(commit ? transaction.Commit() : transaction.Abort(), 0);
    EXPECT_EQ(Peer({"readlock", "Added"}),
              Strings{commit ? "readlock Added 0" : "readlock Added 1"});
    if (commit) {
      CategoryRecord stored = Stored("Added");
      ASSERT_EQ(DELETECAT(&stored), 0);
    }
  }
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
