// server_engine_test.cpp: what only the database server engine meets: bad connection strings, a
// password kept out of the settings, and a session the server drops in mid-work.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "voriobt.h"

namespace vortest {
namespace {

using Strings = std::vector<std::string>;

class ServerEngineTest : public StoreFixture {
 protected:
  void SetUp() override {
    if (!OnServerEngine()) GTEST_SKIP() << "the cases of the database server engine only";
    StoreFixture::SetUp();
  }

  // The application name this test's store sessions carry, so the test can find and drop them.
  std::string SessionName() const { return "vortest_" + std::to_string(::getpid()); }

  // Starts the store again with database as its connection string; IOINIT's result.
  int16_t StartWith(const std::string &database) {
    IODEINIT();
    WriteIniText(
        "[Orvana]\nFileDir=data\nBackupDir=backup\nEngine=postgresql\nDatabase=" + database + "\n");
    ClearBoxes();
    return IOINIT();
  }

  int16_t StartNamed() {
    return StartWith(ServerConnection() + " application_name=" + SessionName());
  }

  // The advisory locks the store's sessions hold on the server; -1 when that cannot be asked.
  int AdvisoryLocksHeld() {
    PGconn *admin = PQconnectdb(ServerConnection().c_str());
    int held = -1;
    const std::string name = SessionName();
    const char *values[] = {name.c_str()};
    PGresult *result = PQexecParams(admin,
                                    "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON "
                                    "a.pid = l.pid WHERE l.locktype = 'advisory' AND "
                                    "l.granted AND a.application_name = $1",
                                    1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) == PGRES_TUPLES_OK) held = std::atoi(PQgetvalue(result, 0, 0));
    PQclear(result);
    PQfinish(admin);
    return held;
  }

  // Ends every session of this test's store from a session of its own, as a server restart or a
  // broken network would.
  void DropStoreSessions() {
    PGconn *admin = PQconnectdb(ServerConnection().c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    const std::string name = SessionName();
    const char *values[] = {name.c_str()};
    PGresult *result = PQexecParams(
        admin,
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = $1",
        1, nullptr, values, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    EXPECT_EQ(std::string(PQgetvalue(result, 0, 0)), "1");
    PQclear(result);
    PQfinish(admin);
  }
};

TEST_F(ServerEngineTest, ABadConnectionStringFailsTheStartWithABoxAndNeverShowsAPassword) {
  struct Case {
    const char *label;
    std::string database;
  };
  const Case cases[] = {
      {"a password in the settings", ServerConnection() + " password=hunter2"},
      {"no server at that place", "host=/nonexistent-orvana-server dbname=postgres user=orvana"},
      {"not a connection string", "host"},
      {"a database the server does not have", ServerConnection() + " dbname=orvana_nosuch"},
      {"a user the server does not know", ServerConnection() + " user=orvana_nosuch"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(StartWith(c.database), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("File Error|", 0), 0u) << Boxes()[0];
    EXPECT_EQ(Boxes()[0].find("hunter2"), std::string::npos);
  }
  // The right string starts the store again at once.
  EXPECT_EQ(StartWith(ServerConnection()), 0);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(ServerEngineTest, ARecordLockIsTheServersAndGoesWithTheRecord) {
  IODEINIT();
  WriteIniText(
      "[Orvana]\nFileDir=data\nBackupDir=backup\nMultiUser=1\nEngine=postgresql\n"
      "Database=" +
      ServerConnection() + " application_name=" + SessionName() + "\n");
  ASSERT_EQ(IOINIT(), 0);
  ASSERT_EQ(OPENCAT(), 0);
  ClearBoxes();
  CategoryRecord rent = Category("Rent");
  ASSERT_EQ(WRITECAT(&rent), 0);
  EXPECT_EQ(AdvisoryLocksHeld(), 0);

  CategoryRecord held = Category("Rent");
  ASSERT_EQ(READCAT(&held, 1), 0);
  EXPECT_EQ(AdvisoryLocksHeld(), 1);
  // Kept on the server, so copies on other machines see it: no lock file beside the data.
  EXPECT_FALSE(FileExists(DataPath("CAT0300.LCK")));
  ASSERT_EQ(UNLOCKCAT(&held), 0);
  EXPECT_EQ(AdvisoryLocksHeld(), 0);

  // Held again and then gone with the store's stop.
  ASSERT_EQ(READCAT(&held, 1), 0);
  EXPECT_EQ(AdvisoryLocksHeld(), 1);
  ASSERT_EQ(CLOSECAT(), 0);
  EXPECT_EQ(AdvisoryLocksHeld(), 0);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(ServerEngineTest, ALostSessionGivesAFileErrorAndTheNextOperationWorksAgain) {
  ASSERT_EQ(StartNamed(), 0);
  ASSERT_EQ(OPENCAT(), 0);
  CategoryRecord rent = Category("Rent");
  ASSERT_EQ(WRITECAT(&rent), 0);
  ClearBoxes();

  DropStoreSessions();
  CategoryRecord probe = Category("Rent");
  EXPECT_EQ(READCAT(&probe, 0), -1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("File Error|Category file", 0), 0u) << Boxes()[0];
  ClearBoxes();

  // Reconnected at the next operation: the record is there as it was written.
  probe = Category("Rent");
  ASSERT_EQ(READCAT(&probe, 0), 0);
  EXPECT_EQ(Bytes(probe), Bytes(rent));
  CategoryRecord food = Category("Food");
  EXPECT_EQ(WRITECAT(&food), 0);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(ServerEngineTest, ASessionLostInsideTheTableLocksCommitsNothingOfTheirWork) {
  ASSERT_EQ(StartNamed(), 0);
  ASSERT_EQ(OPENCAT(), 0);
  ASSERT_EQ(OPENBNK(), 0);
  ASSERT_EQ(LOCKCATTBL(), 0);
  CategoryRecord rent = Category("Rent");
  ASSERT_EQ(WRITECAT(&rent), 0);
  DropStoreSessions();
  BankRecord bank = Bank(7);
  EXPECT_EQ(WRITEBNK(&bank), -1);
  EXPECT_EQ(UNLOCKCATTBL(), -1);
  EXPECT_FALSE(Boxes().empty());
  ClearBoxes();

  // Neither the write before the loss nor the one after it is in any file.
  CategoryRecord probe = Category("Rent");
  EXPECT_EQ(READCAT(&probe, 0), 1);
  BankRecord bankProbe = Bank(7);
  EXPECT_EQ(READBNK(&bankProbe, 0), 1);
  // And the store goes on: a new transaction commits whole.
  ASSERT_EQ(LOCKCATTBL(), 0);
  ASSERT_EQ(WRITECAT(&rent), 0);
  ASSERT_EQ(WRITEBNK(&bank), 0);
  ASSERT_EQ(UNLOCKCATTBL(), 0);
  probe = Category("Rent");
  EXPECT_EQ(READCAT(&probe, 0), 0);
  EXPECT_EQ(Boxes(), Strings{});
}

TEST_F(ServerEngineTest, ABackupOfOneEngineRestoresOnTheOtherAndBacksUpToTheSameBytes) {
  // Every file with records, on the file engine.
  IODEINIT();
  WriteIniText("[Orvana]\nFileDir=data\nBackupDir=backup\n");
  ASSERT_EQ(IOINIT(), 0);
  ASSERT_TRUE(OpenAllFiles());
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    WriteAll(file, {file.makeRecord(3), file.makeRecord(0), file.makeRecord(7)});
  }
  ASSERT_EQ(BKUPALLFILES(1), 0);
  std::vector<std::string> fileEngineBackups;
  for (const StoreFile &file : AllFiles()) {
    fileEngineBackups.push_back(ReadFileBytes(BackupPath(file.BackupName())));
  }

  // Restored on the server and backed up from there: the same bytes, file by file.
  ASSERT_EQ(StartWith(ServerConnection()), 0);
  ASSERT_TRUE(OpenAllFiles());
  ASSERT_EQ(RESTALLFILES(1), 0);
  for (const StoreFile &file : AllFiles()) {
    SCOPED_TRACE(file.code);
    EXPECT_EQ(AllKeys(file).size(), 3u);
  }
  for (const StoreFile &file : AllFiles()) std::remove(BackupPath(file.BackupName()).c_str());
  ASSERT_EQ(BKUPALLFILES(1), 0);
  for (size_t i = 0; i < AllFiles().size(); ++i) {
    SCOPED_TRACE(AllFiles()[i].code);
    EXPECT_EQ(ReadFileBytes(BackupPath(AllFiles()[i].BackupName())), fileEngineBackups[i]);
  }
  EXPECT_EQ(Boxes(), Strings{});
}

}  // namespace
}  // namespace vortest
