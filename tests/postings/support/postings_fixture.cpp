// postings_fixture.cpp: the postings tests' store, record helpers and lock-holding peer.
#include "postings_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

// Fills a test's store through its record calls, reads it back by key or a whole file at a time,
// and can start a second process that locks one category. Setup opens the files, which the put and
// get helpers rely on. Most put helpers end in one write, but PutBill also reads and updates the
// bill's company, so that company has to be put first. The lock holder works apart from the
// fixture: its constructor waits for the peer's answer, and its destructor ends the peer.
extern char** environ;

namespace vortest {
namespace {

// Limits each wait for output, not the whole start, since the loop polls again after every chunk.
constexpr int kPeerTimeoutMs = 20000;
constexpr const char* kDataFileNames[] = {"CAT0300.DAT", "VEN0300.DAT", "BNK0300.DAT",
                                          "INV0300.DAT", "HST0300.DAT", "FRM0300.DAT",
                                          "SEC0300.DAT", "RPT0300.DAT"};

}  // namespace

DayNumber Day(int year, int month, int day) {
  DayNumber number = 0;
  EXPECT_EQ(0, DATEENCODE(static_cast<int16_t>(month), static_cast<int16_t>(day),
                          static_cast<int16_t>(year), &number));
  return number;
}

std::string DayText(DayNumber day) {
  int16_t month = 0, dayOfMonth = 0, year = 0;
  if (DATEDECODE(day, &month, &dayOfMonth, &year) != 0) return "(no date)";
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, dayOfMonth, year);
  return text;
}

// Rounds instead of cutting off: 0.29 * 100.0 is slightly below 29 in a double, so a plain cast
// would give 28.
long Cents(Amount amount) { return std::lround(amount * 100.0); }

void FillSplits(CategorySplit (&splits)[4], std::initializer_list<Slot> slots) {
  std::memset(splits, 0, sizeof splits);
  int index = 0;
  for (const Slot& slot : slots) {
    SetText(splits[index].splitCategory, slot.category);
    splits[index].splitAmount = slot.amount;
    ++index;
  }
}

void PostingsFixture::SetUp() {
  StoreFixture::SetUp();
  ASSERT_TRUE(OpenAllFiles());
}

void PostingsFixture::Fresh() {
  TearDown();
  SetUp();
}

// A failed ASSERT_EQ leaves only Put, so the calling test goes on with the failure recorded.
void PostingsFixture::Put(CategoryRecord record) { ASSERT_EQ(0, WRITECAT(&record)); }
void PostingsFixture::Put(CompanyRecord record) { ASSERT_EQ(0, WRITEVEN(&record)); }
void PostingsFixture::Put(BankRecord record) { ASSERT_EQ(0, WRITEBNK(&record)); }
void PostingsFixture::Put(InvoiceRecord record) { ASSERT_EQ(0, WRITEINV(&record)); }
void PostingsFixture::Put(HistoryRecord record) { ASSERT_EQ(0, WRITEHST(&record)); }

void PostingsFixture::PutCategory(std::string_view name, int16_t type, Amount thisMonth,
                                  Amount thisYear) {
  CategoryRecord category = Category(name);
  category.categoryType = type;
  category.thisMonthTotal = thisMonth;
  category.thisYearTotal = thisYear;
  Put(category);
}

void PostingsFixture::PutBank(int16_t bankId, Amount balance, Amount maxOverdraft) {
  BankRecord bank = Bank(bankId);
  bank.balance = balance;
  bank.overdraftAllowed = maxOverdraft > 0 ? 1 : 0;
  bank.maxOverdraft = maxOverdraft;
  bank.highManualCheck = 1200;
  bank.highRegularCheck = 1000;
  Put(bank);
}

void PostingsFixture::PutBill(InvoiceRecord bill) {
  Put(bill);
  CompanyRecord company = Company(Text(bill.companyName));
  // Read before the check for a pending copy, so even a pending bill needs its company on file.
  ASSERT_EQ(0, READVEN(&company, 0)) << Text(bill.companyName);
  if (bill.sequence <= 0) return;  // a pending copy is no bill of the company's yet
  // Rounded back to whole cents so that errors do not build up: 0.10 + 0.20 gives slightly more
  // than 0.30 in a double.
  company.currentDueAmount = std::round((company.currentDueAmount + bill.amountDue) * 100) / 100;
  ++company.currentDueCount;
  // Keeps the earliest due date; 0 means none is set yet, so any bill's date replaces it.
  if (company.currentDueDate == 0 || company.currentDueDate > bill.dueDate) {
    company.currentDueDate = bill.dueDate;
  }
  if (bill.disputeDate != 0) {
    company.disputedAmount += bill.disputedAmount;
    ++company.disputedCount;
    company.disputedDate = bill.disputeDate;
  }
  ++company.changeCount;
  ASSERT_EQ(0, UPDATEVEN(&company, 1));
}

CategoryRecord PostingsFixture::GetCategory(std::string_view name) {
  CategoryRecord record = Category(name);
  // EXPECT_EQ, because ASSERT_EQ returns without a value and compiles only in a void function.
  EXPECT_EQ(0, READCAT(&record, 0)) << name;
  return record;
}

CompanyRecord PostingsFixture::GetCompany(std::string_view name) {
  CompanyRecord record = Company(name);
  EXPECT_EQ(0, READVEN(&record, 0)) << name;
  return record;
}

BankRecord PostingsFixture::GetBank(int16_t bankId) {
  BankRecord record = Bank(bankId);
  EXPECT_EQ(0, READBNK(&record, 0)) << bankId;
  return record;
}

bool PostingsFixture::CategoryExists(std::string_view name) {
  CategoryRecord record = Category(name);
  // Any nonzero status counts as missing, whatever the reason for it.
  return READCAT(&record, 0) == 0;
}

std::vector<InvoiceRecord> PostingsFixture::AllBills() {
  std::vector<InvoiceRecord> bills;
  for (const std::string& bytes : AllRecords(FileByCode("INV"))) {
    bills.push_back(FromBytes<InvoiceRecord>(bytes));
  }
  return bills;
}

std::vector<HistoryRecord> PostingsFixture::AllItems() {
  std::vector<HistoryRecord> items;
  for (const std::string& bytes : AllRecords(FileByCode("HST"))) {
    items.push_back(FromBytes<HistoryRecord>(bytes));
  }
  return items;
}

std::map<std::string, std::string> PostingsFixture::DataFiles() const {
  std::map<std::string, std::string> files;
  for (const char* name : kDataFileNames) files[name] = ReadFileBytes(DataPath(name));
  return files;
}

void PostingsFixture::StartMultiUser() {
  IniSettings settings;
  settings.multiUser = std::string("1");
  Restart(settings);
  ASSERT_TRUE(OpenAllFiles());
}

// Without VOR_LOCK_PEER_PATH in the build no peer starts and holding() stays false, so a test has
// to check it before relying on the lock.
CategoryLockHolder::CategoryLockHolder(const std::string& dir, const std::string& category) {
#ifdef VOR_LOCK_PEER_PATH
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the peer; the copy that adddup2 makes on its
  // standard output stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<std::string> args = {VOR_LOCK_PEER_PATH, dir, "hold", category, "60"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, VOR_LOCK_PEER_PATH, &actions, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a peer that dies early ends the read at once; otherwise
  // the loop would sit out the timeout.
  close(fds[1]);
  out_ = fds[0];
  // The peer prints "hold <name> 0" once it holds the lock.
  std::string line;
  while (pid_ > 0 && line.find('\n') == std::string::npos) {
    pollfd ready = {out_, POLLIN, 0};
    if (poll(&ready, 1, kPeerTimeoutMs) <= 0) break;
    char chunk[256];
    const ssize_t got = read(out_, chunk, sizeof chunk);
    if (got <= 0) break;
    line.append(chunk, static_cast<size_t>(got));
  }
  // Matches only at the start of the output: for "Auto Fuel" it must begin "hold Auto Fuel 0" and
  // a newline. A timeout or another status leaves holding_ false.
  holding_ = line.rfind("hold " + category + " 0\n", 0) == 0;
#else
  (void)dir;
  (void)category;
#endif
}

CategoryLockHolder::~CategoryLockHolder() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits until the peer is really gone, so that it no longer runs when the next step of the
    // test begins.
    waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) close(out_);
}

}  // namespace vortest
