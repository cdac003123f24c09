// locking_read_internal_test.cpp: a locking read returns the record as it stands once the lock is
// held, even when another user changed it between the lookup and the lock. Two record managers on
// one data file stand for two programs (open-file-description locks of two managers conflict as
// those of two processes do); an engine wrapper lets the other one act at exactly that moment.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine.h"
#include "file_definitions.h"
#include "record_manager.h"
#include "voriobt.h"

namespace vor::store {
namespace {

namespace fs = std::filesystem;

// Forwards every call to the SQLite engine; after each lookup by key or position it runs the hook
// once, if one is set.
class InterleavingEngine final : public Engine {
 public:
  // Filled by the test, emptied by Then() just before it runs. An empty afterLookup therefore
  // tells the test that a lookup really reached the hook.
  std::function<void()> afterLookup;

  Status Start(const EngineOptions& o) override { return inner_->Start(o); }
  void Stop() override { inner_->Stop(); }
  Status Create(const std::string& p, const FileLayout& l, std::span<const uint8_t> d) override {
    return inner_->Create(p, l, d);
  }
  Status Open(const std::string& p, std::string_view o, const FileLayout& e,
              EngineFile** f) override {
    return inner_->Open(p, o, e, f);
  }
  void Remove(const std::string& p) override { inner_->Remove(p); }
  Status Replace(const std::string& f, const std::string& t) override {
    return inner_->Replace(f, t);
  }
  Status Close(EngineFile* f) override { return inner_->Close(f); }
  Status SetOwner(EngineFile* f, std::string_view o) override { return inner_->SetOwner(f, o); }
  // The inner lookup runs first, as the argument of Then(), so the row is already filled from the
  // old state when the hook changes the record.
  Status FindEqual(EngineFile* f, int k, const std::string& e, Row* r) override {
    return Then(inner_->FindEqual(f, k, e, r));
  }
  Status FindAtOrAfter(EngineFile* f, int k, const std::string& e, Row* r) override {
    return Then(inner_->FindAtOrAfter(f, k, e, r));
  }
  Status FindFirst(EngineFile* f, int k, Row* r) override {
    return Then(inner_->FindFirst(f, k, r));
  }
  Status FindLast(EngineFile* f, int k, Row* r) override { return Then(inner_->FindLast(f, k, r)); }
  // A fetch by row id runs no hook: it leaves a set hook waiting for the next lookup by key or
  // position.
  Status FindById(EngineFile* f, int64_t id, Row* r) override { return inner_->FindById(f, id, r); }
  Status ScanAfter(EngineFile* f, int k, const std::string& e, int64_t id, size_t n,
                   RowBatch* b) override {
    return Then(inner_->ScanAfter(f, k, e, id, n, b));
  }
  Status Insert(EngineFile* f, const uint8_t* r, int64_t* id) override {
    return inner_->Insert(f, r, id);
  }
  Status Update(EngineFile* f, int64_t id, const uint8_t* r, bool* m) override {
    return inner_->Update(f, id, r, m);
  }
  Status Delete(EngineFile* f, int64_t id) override { return inner_->Delete(f, id); }
  Status IndexTextField(EngineFile* f, TextField field) override {
    return inner_->IndexTextField(f, field);
  }
  Status ScanTextEqual(EngineFile* f, TextField field, std::string_view text,
                       const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    return inner_->ScanTextEqual(f, field, text, afterKey0, limit, batch);
  }
  Status IndexField(EngineFile* f, const FieldIndex& index) override {
    return inner_->IndexField(f, index);
  }
  Status ScanFieldEqual(EngineFile* f, const FieldIndex& index, std::string_view value,
                        const std::string& afterKey0, size_t limit, RowBatch* batch) override {
    return inner_->ScanFieldEqual(f, index, value, afterKey0, limit, batch);
  }
  Status Begin() override { return inner_->Begin(); }
  Status Commit() override { return inner_->Commit(); }
  Status Rollback() override { return inner_->Rollback(); }
  bool inTransaction() const override { return inner_->inTransaction(); }

 private:
  // Hands the lookup's status back unchanged, whatever the hook did. The hook also runs after a
  // lookup that failed.
  Status Then(Status status) {
    if (afterLookup) {
      // The hook is moved out and the member set to null before the call, so a lookup made from
      // inside the hook could not start it again. The explicit null is needed because a moved-from
      // std::function may still hold something.
      std::function<void()> hook = std::move(afterLookup);
      afterLookup = nullptr;
      hook();
    }
    return status;
  }
  std::unique_ptr<Engine> inner_ = MakeSqliteEngine();
};

// Builds a zeroed record. Copying at most one byte less than each field holds leaves the last byte
// zero, so name and description are always terminated.
CategoryRecord Named(const char* name, const char* description = "") {
  CategoryRecord record;
  std::memset(&record, 0, sizeof record);
  std::strncpy(record.name, name, sizeof record.name - 1);
  std::strncpy(record.description, description, sizeof record.description - 1);
  // The same level in each record made here lets a Named("Rent") buffer serve as the search key on
  // key 0 and on key 1 alike.
  record.summaryLevel = 7;
  record.changeCount = 1;
  return record;
}

class LockingReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string and
    // not a constant.
    std::string pattern = (fs::temp_directory_path() / "vorlockread-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    auto engine = std::make_unique<InterleavingEngine>();
    // The plain pointer is taken before the manager receives the engine. The manager owns it from
    // then on, and interleaving_ is good only as long as mine_ lives.
    interleaving_ = engine.get();
    mine_ = std::make_unique<RecordManager>(std::move(engine));
    theirs_ = std::make_unique<RecordManager>(MakeSqliteEngine());
    EngineOptions options;
    options.anchorDirectory = dir_;
    for (RecordManager* manager : {mine_.get(), theirs_.get()}) {
      ASSERT_EQ(manager->Start("", options), kStatusSuccess);
      manager->SetRecordLocking(true);
    }
    path_ = dir_ + "CAT0300.DAT";
    ASSERT_EQ(mine_->Create(path_, BuildFileDescription(Definition(FileId::kCategory))),
              kStatusSuccess);
    // Both Open calls get a layout parsed from the same description the file was created with.
    const std::vector<uint8_t> description = BuildFileDescription(Definition(FileId::kCategory));
    ASSERT_EQ(ParseFileDescription(description, &layout_), kStatusSuccess);
    ASSERT_EQ(mine_->Open(minePosition_, path_, "", kOpenNormal, layout_), kStatusSuccess);
    ASSERT_EQ(theirs_->Open(theirPosition_, path_, "", kOpenNormal, layout_), kStatusSuccess);
    // The only record in the file, so lookups by equal key, greater or equal, first and last all
    // land on it.
    CategoryRecord rent = Named("Rent", "before");
    ASSERT_EQ(theirs_->Insert(theirPosition_, reinterpret_cast<uint8_t*>(&rent)), kStatusSuccess);
  }
  void TearDown() override {
    (void)mine_->Close(minePosition_);
    (void)theirs_->Close(theirPosition_);
    // The managers end before their directory is removed. From here on interleaving_ points to a
    // destroyed engine and must not be used.
    mine_.reset();
    theirs_.reset();
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // The other user's whole change of Rent: a locking read, a new description, an update that lets
  // go of the lock (committed at once, outside any transaction).
  void TheyChangeRent() {
    // Get overwrites this buffer with the stored record, so the increment below builds on the
    // stored count, not on the 1 set by Named(). A failed ASSERT leaves only this helper, not the
    // test that runs it.
    CategoryRecord rent = Named("Rent");
    CategoryRecord key = rent;
    ASSERT_EQ(theirs_->Get(theirPosition_, kOpGetEqual + kBiasLockNoWait, 0,
                           reinterpret_cast<uint8_t*>(&rent), sizeof rent, reinterpret_cast<uint8_t*>(&key)),
              kStatusSuccess);
    std::strncpy(rent.description, "after", sizeof rent.description - 1);
    ++rent.changeCount;
    ASSERT_EQ(theirs_->Update(theirPosition_, reinterpret_cast<uint8_t*>(&rent)), kStatusSuccess);
  }

  std::string dir_;
  std::string path_;
  FileLayout layout_;
  InterleavingEngine* interleaving_ = nullptr;
  std::unique_ptr<RecordManager> mine_;
  std::unique_ptr<RecordManager> theirs_;
  Position minePosition_;
  Position theirPosition_;
};

TEST_F(LockingReadTest, ALockingReadReturnsTheRecordAsItIsOnceLocked) {
  struct Case {
    const char* label;
    int16_t operation;
    int key;
  };
  const Case cases[] = {
      {"get equal by key 0", kOpGetEqual, 0},
      {"get equal by key 1", kOpGetEqual, 1},
      {"get greater or equal", kOpGetGreaterOrEqual, 0},
      {"get first", kOpGetFirst, 0},
      {"get last", kOpGetLast, 0},
  };
  // The record is not reset between cases, so its count keeps rising: 1 as inserted, 2 in the
  // first case, 6 in the fifth.
  int changes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Set again for each case, since the hook is used up by the first lookup.
    interleaving_->afterLookup = [this] { TheyChangeRent(); };
    // The data buffer starts without a description, so the text checked below can only come from
    // the read.
    CategoryRecord data = Named("");
    CategoryRecord key = Named("Rent");
    ASSERT_EQ(mine_->Get(minePosition_, static_cast<int16_t>(c.operation + kBiasLockNoWait), c.key,
                         reinterpret_cast<uint8_t*>(&data), sizeof data, reinterpret_cast<uint8_t*>(&key)),
              kStatusSuccess);
    ++changes;
    EXPECT_FALSE(interleaving_->afterLookup) << "the other user did not get to change the record";
    EXPECT_STREQ(data.description, "after");
    // From the second case on the description already says "after" before the hook runs, so only
    // the count tells a fresh record from a stale one. In the third case a stale read would give
    // 3, the right one 4.
    EXPECT_EQ(data.changeCount, 1 + changes);
    // Held now: the other user can no longer lock it.
    CategoryRecord theirs = Named("Rent");
    CategoryRecord theirKey = theirs;
    EXPECT_EQ(
        theirs_->Get(theirPosition_, kOpGetEqual + kBiasLockNoWait, 0,
                     reinterpret_cast<uint8_t*>(&theirs), sizeof theirs, reinterpret_cast<uint8_t*>(&theirKey)),
        kStatusRecordLocked);
    // Without this the next case's hook would be refused its own lock on Rent and could not make
    // the change.
    ASSERT_EQ(mine_->Unlock(minePosition_), kStatusSuccess);
  }
}

}  // namespace
}  // namespace vor::store
