// store_transaction_test.cpp: the one store transaction as the program's C++ callers use it:
// a commit keeps the changes of every file, an abort or a scope left without commit keeps none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "transaction.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;
using vor::store::AbortStoreTransaction;
using vor::store::BeginStoreTransaction;
using vor::store::CommitStoreTransaction;
using vor::store::InStoreTransaction;
using vor::store::StoreTransaction;

constexpr int16_t kTransactionActive = 37;
constexpr int16_t kManagerInactive = 20;

class StoreTransactionTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(OpenAllFiles());
    CategoryRecord rent = Category("Rent", 0, "original");
    CompanyRecord acme = Company("Acme", "Springfield");
    BankRecord checking = Bank(1, "Checking");
    ASSERT_EQ(WRITECAT(&rent), 0);
    ASSERT_EQ(WRITEVEN(&acme), 0);
    ASSERT_EQ(WRITEBNK(&checking), 0);
    ClearBoxes();
  }

  // A posting over three files: a new category, a changed company, a deleted bank account.
  void Post() {
    CategoryRecord added = Category("Added");
    ASSERT_EQ(WRITECAT(&added), 0);
    CompanyRecord acme = Company("Acme");
    ASSERT_EQ(READVEN(&acme, 1), 0);
    SetText(acme.city, "Shelbyville");
    ++acme.changeCount;
    ASSERT_EQ(UPDATEVEN(&acme, 1), 0);
    BankRecord checking = Bank(1);
    ASSERT_EQ(READBNK(&checking, 1), 0);
    ASSERT_EQ(DELETEBNK(&checking), 0);
  }

  // "categories / company city / banks" as the files now hold them.
  std::string Files() {
    std::string seen;
    for (const std::string &key : AllKeys(FileByCode("CAT"))) seen += key + " ";
    CompanyRecord acme = Company("Acme");
    EXPECT_EQ(READVEN(&acme, 0), 0);
    seen += "/ " + Text(acme.city) + " /";
    for (const std::string &key : AllKeys(FileByCode("BNK"))) seen += " " + key;
    return seen;
  }
};

constexpr char kBefore[] = "Rent / Springfield / 1";
constexpr char kPosted[] = "Added Rent / Shelbyville /";

TEST_F(StoreTransactionTest, ACommitKeepsTheChangesOfEveryFile) {
  {
    StoreTransaction transaction;
    ASSERT_EQ(transaction.Begin(), 0);
    EXPECT_TRUE(InStoreTransaction());
    Post();
    EXPECT_EQ(Files(), kPosted);  // the transaction sees its own changes
    EXPECT_EQ(transaction.Commit(), 0);
    EXPECT_FALSE(transaction.active());
  }
  EXPECT_FALSE(InStoreTransaction());
  EXPECT_EQ(Files(), kPosted);
  Restart(settings_);
  ASSERT_TRUE(OpenAllFiles());
  EXPECT_EQ(Files(), kPosted);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(StoreTransactionTest, AnAbortOrAScopeLeftWithoutCommitKeepsNothing) {
  struct Case {
    const char *label;
    std::function<void(StoreTransaction &)> end;
  };
  const Case cases[] = {
      {"Abort", [](StoreTransaction &t) { EXPECT_EQ(t.Abort(), 0); }},
      {"scope ends", [](StoreTransaction &) {}},
      {"AbortStoreTransaction", [](StoreTransaction &) { EXPECT_EQ(AbortStoreTransaction(), 0); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    {
      StoreTransaction transaction;
      ASSERT_EQ(transaction.Begin(), 0);
      Post();
      c.end(transaction);
    }
    EXPECT_FALSE(InStoreTransaction());
    EXPECT_EQ(Files(), kBefore);
    // The files take new work at once, and a walk sees them whole.
    StoreTransaction again;
    ASSERT_EQ(again.Begin(), 0);
    EXPECT_EQ(again.Abort(), 0);
  }
  Restart(settings_);
  ASSERT_TRUE(OpenAllFiles());
  EXPECT_EQ(Files(), kBefore);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(StoreTransactionTest, OnlyOneTransactionAtATimeAndNoneWithoutAStore) {
  ASSERT_EQ(BeginStoreTransaction(), 0);
  EXPECT_EQ(BeginStoreTransaction(), kTransactionActive);
  EXPECT_EQ(LOCKCATTBL(), 0);  // joins it
  StoreTransaction inner;
  EXPECT_EQ(inner.Begin(), kTransactionActive);
  EXPECT_FALSE(inner.active());
  EXPECT_EQ(inner.Abort(), kTransactionActive);  // leaves the outer one alone
  EXPECT_TRUE(InStoreTransaction());
  EXPECT_EQ(CommitStoreTransaction(), 0);
  EXPECT_EQ(CommitStoreTransaction(), kTransactionActive);
  EXPECT_EQ(AbortStoreTransaction(), kTransactionActive);
  IODEINIT();
  EXPECT_EQ(BeginStoreTransaction(), kManagerInactive);
  EXPECT_FALSE(InStoreTransaction());
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
