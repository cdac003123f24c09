// demo_data.cpp: the demonstration data set: its tables, the postings that keep it consistent, and
// the writing of the eight files through the store.
#include "demo_data.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "demo_layouts.h"
#include "postings/periods.h"
#include "profile.h"
#include "voriobt.h"

namespace vor::demo {
namespace {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

// ---- The system's names, texts and codes --------------------------------------------------------

constexpr const char* kSettingsFileName = "VOR0300.INI";
constexpr const char* kSettingsSection = "Orvana";
constexpr const char* kBackupDirectoryName = "backup";
// The report directory of a new demonstration directory, with the standard layouts in it.
constexpr const char* kReportDirectoryName = "reports";
// The store reads at most this many characters of FileDir and BackupDir; a longer path would be
// cut.
constexpr size_t kSettingsDirectoryLimit = 80;
constexpr int kCheckMaxDays = 90;
// The one user of a new data set.
constexpr const char* kAdministratorName = "ADMIN";
constexpr int16_t kMaxSequence = 99;

constexpr const char* kBankText = "Bank";                             // text 9102
constexpr const char* kCashText = "Cash";                             // text 9103
constexpr const char* kNoCategoryText = "No Category";                // text 9104
constexpr const char* kVoidedText = "Voided";                         // text 9112
constexpr const char* kWithdrawalText = "Withdrawal";                 // text 9125
constexpr const char* kDepositText = "Deposit";                       // text 9126
constexpr const char* kServiceChargeText = "Service Charge";          // text 9129
constexpr const char* kMiscChargeText = "Miscellaneous Charge";       // text 9130
constexpr const char* kInterestEarnedText = "Interest Earned";        // text 9131
constexpr const char* kStatementText = "Statement";                   // text 9132
constexpr const char* kSummarizationText = "Category Summarization";  // text 9471

constexpr int16_t kIncome = 1;
constexpr int16_t kExpense = 2;

constexpr int16_t kChecking = 1;
constexpr int16_t kSavings = 2;
constexpr int16_t kCreditCard = 3;

constexpr int16_t kPrintNone = 0;
constexpr int16_t kPrintOnePerPage = 1;
constexpr int16_t kPrintThreePerPage = 2;
constexpr int16_t kPrintCsvFile = 3;

constexpr int16_t kTypePrintedCheck = postings::kItemPrintedCheck;
constexpr int16_t kTypeManualCheck = postings::kItemManualCheck;
constexpr int16_t kTypeCash = postings::kItemCashPayment;
constexpr int16_t kTypeTransfer = postings::kItemTransfer;
constexpr int16_t kTypeWithdrawal = postings::kItemWithdrawal;
constexpr int16_t kTypeDeposit = postings::kItemDeposit;

// Function indexes of the user rights and the initial window.
constexpr int kFunctionCount = 7;
constexpr int kUserSecurityFunction = 4;
constexpr int kEnterBillsFunction = 5;
constexpr int kPayBillsFunction = 6;

// Answers and kinds of the store's boxes.
constexpr int16_t kErrorBox = 0;
constexpr int16_t kAnswerOk = 1;

// The history covers this month and the three before it; the accounts were opened on the first day
// of the earliest, and reconciled at the end of each complete month since.
constexpr int kHistoryMonths = 4;
constexpr int kFirstMonthOffset = 1 - kHistoryMonths;
constexpr int kStatements = kHistoryMonths - 1;

// ---- Small helpers ------------------------------------------------------------------------------

template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

template <size_t N>
std::string_view TextOf(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// Every total of the set moves as a posting moves it: to the cent.
void Add(Amount& total, Amount amount) { total = postings::AddCents(total, amount); }

// The history's check key: "3-1045" for a check, "Bank 3" for an item of a bank without a check
// number, "Cash" for neither; a check number without a bank leaves the key as it was.
void SetCheckKey(HistoryRecord& item) {
  char key[32] = {};  // at most 9 characters are kept
  if (item.bankId != 0 && item.checkNumber != 0) {
    std::snprintf(key, sizeof key, "%d-%d", item.bankId, static_cast<int>(item.checkNumber));
  } else if (item.bankId != 0) {
    std::snprintf(key, sizeof key, "%s %d", kBankText, item.bankId);
  } else if (item.checkNumber == 0) {
    std::snprintf(key, sizeof key, "%s", kCashText);
  } else {
    return;
  }
  SetText(item.checkKey, key);
}

// "%02i/%02i/%04i" of month, day and year, as the program shows a date.
std::string FormatDate(DayNumber date) {
  int16_t month = 0, day = 0, year = 0;
  if (DATEDECODE(date, &month, &day, &year) != 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return text;
}

// Today and the months around it, as day numbers.
class Calendar {
 public:
  // Today's local date; nullopt when the clock gives a date the store cannot encode.
  static std::optional<Calendar> FromClock() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return std::nullopt;
    return FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  }

  // The given day as today; nullopt when it is no date or the store cannot encode it.
  static std::optional<Calendar> FromDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const chrono::year_month_day date = chrono::year(year) /
                                        chrono::month(static_cast<unsigned>(month)) /
                                        chrono::day(static_cast<unsigned>(day));
    if (!date.ok()) return std::nullopt;
    const Calendar calendar(date);
    if (calendar.today_ == 0) return std::nullopt;
    return calendar;
  }

  DayNumber today() const { return today_; }

  // This month, zero-based (0 = January), as "LastRoll" counts months.
  int zeroBasedMonth() const { return static_cast<int>(unsigned(parts_.month())) - 1; }

  // Day `day` of the month monthOffset months from this one, cut to that month's last day.
  DayNumber DayOfMonth(int monthOffset, int day) const {
    const chrono::year_month month = parts_.year() / parts_.month() + chrono::months(monthOffset);
    const unsigned last = unsigned((month / chrono::last).day());
    return Encode(month / chrono::day(std::min(static_cast<unsigned>(day), last)));
  }

  DayNumber LastDayOfMonth(int monthOffset) const { return DayOfMonth(monthOffset, 31); }

 private:
  explicit Calendar(chrono::year_month_day parts) : parts_(parts), today_(Encode(parts)) {}

  static DayNumber Encode(chrono::year_month_day date) {
    DayNumber number = 0;
    if (DATEENCODE(static_cast<int16_t>(unsigned(date.month())),
                   static_cast<int16_t>(unsigned(date.day())),
                   static_cast<int16_t>(int(date.year())), &number) != 0) {
      return 0;
    }
    return number;
  }

  chrono::year_month_day parts_;
  DayNumber today_;
};

// ---- The tables of the demonstration set --------------------------------------------------------

struct Split {
  const char* category;
  Amount amount;
};
using Splits = std::array<Split, 4>;

struct CategoryPlan {
  const char* name;
  const char* description;
  int16_t type;
  bool taxDeductible;
  Amount monthlyBudget;
  Amount yearlyBudget;
  int16_t summaryLevel;
  bool summaryOnly;
};

// Household details sit under 1000 and business details under 2000, each level borne by a
// category so that a summarization over multiple levels reaches the two summary categories.
constexpr CategoryPlan kCategories[] = {
    {"Salary", "Paychecks", kIncome, false, 4300.00, 51600.00, 3100, false},
    {"Interest Income", "Interest and dividends", kIncome, false, 0.00, 200.00, 3200, false},
    {"Consulting Fees", "Evening consulting work", kIncome, false, 1000.00, 12000.00, 3300, false},
    {"Household Total", "All household expenses", kExpense, false, 0.00, 0.00, 1000, true},
    {"Utilities:Electric", "Electric service", kExpense, false, 150.00, 1800.00, 1100, false},
    {"Utilities:Gas", "Gas heat and hot water", kExpense, false, 80.00, 960.00, 1100, false},
    {"Rent", "Apartment rent and parking", kExpense, false, 1300.00, 15600.00, 1200, false},
    {"Telephone", "Phone and internet", kExpense, false, 95.00, 1140.00, 1300, false},
    {"Groceries", "Food and household goods", kExpense, false, 550.00, 6600.00, 1400, false},
    {"Auto Fuel", "Gasoline", kExpense, false, 200.00, 2400.00, 1500, false},
    {"Insurance", "Home and auto insurance", kExpense, false, 110.00, 1320.00, 1600, false},
    {"Medical", "Doctors and prescriptions", kExpense, false, 100.00, 1200.00, 1700, false},
    {"Charity", "Donations", kExpense, true, 50.00, 600.00, 1800, false},
    {"Business Total", "All business expenses", kExpense, false, 0.00, 0.00, 2000, true},
    {"Office Supplies", "Paper, toner and postage", kExpense, false, 75.00, 900.00, 2100, false},
    {"Professional Services", "Bookkeeping and advice", kExpense, false, 120.00, 1440.00, 2200,
     false},
    {"Bank Fees", "Wire and other bank fees", kExpense, false, 10.00, 120.00, 2300, false},
};

struct CompanyPlan {
  const char* name;
  const char* address1;
  const char* address2;
  const char* city;
  const char* state;
  const char* zip;
  const char* phone;
  const char* contact;
  const char* accountNumber;
  const char* notes;
  const char* defaultDescription;
  const char* defaultCategory;
  int16_t usuallyDueDay;
  bool onHold;
  bool noChecks;
  bool form941Required;
  const char* taxId;
};

constexpr CompanyPlan kCompanies[] = {
    {"Riverside Properties LLC", "450 River Road", "Suite 200", "Springfield", "IL", "62701",
     "(217) 555-0110", "Dana Whitfield", "Unit 3B", "Rent due on the 5th", "Monthly rent", "Rent",
     5, false, false, false, "37-6021845"},
    {"Metro Electric Co.", "PO Box 8800", "", "Springfield", "IL", "62791-8800", "(800) 555-0133",
     "Customer Service", "4410-2298-07", "", "Electric service", "Utilities:Electric", 15, false,
     false, false, ""},
    {"Valley Gas Service", "1200 Industrial Pkwy", "", "Springfield", "IL", "62703",
     "(217) 555-0188", "Billing Department", "VG-558120", "", "Gas service", "Utilities:Gas", 20,
     false, false, false, ""},
    {"Northwind Telephone", "PO Box 4100", "", "Chicago", "IL", "60680", "(800) 555-0175",
     "Account Services", "217-555-0199", "Paid by transfer from the Visa", "Phone and internet",
     "Telephone", 25, false, true, false, ""},
    {"Fresh Market Grocers", "88 Main Street", "", "Springfield", "IL", "62702", "(217) 555-0121",
     "Store office", "", "", "Groceries", "Groceries", 1, false, false, false, ""},
    {"Quick Stop Fuel", "2301 Wabash Ave", "", "Springfield", "IL", "62704", "(217) 555-0164", "",
     "Fleet card 7730", "", "Fuel", "Auto Fuel", 1, false, false, false, ""},
    {"Guardian Insurance Agency", "77 Commerce Plaza", "Floor 4", "Springfield", "IL", "62701",
     "(217) 555-0150", "Marcus Lee", "HOA-7730215", "Home policy and dental plan",
     "Quarterly premium", "Insurance", 10, false, false, false, ""},
    {"Paper Trail Office Supply", "615 Jefferson St", "", "Springfield", "IL", "62702",
     "(217) 555-0139", "Renee Park", "CUST-20419", "On hold: duplicate shipment", "Office supplies",
     "Office Supplies", 30, true, false, false, ""},
    {"St. Mary's Medical Group", "1800 E Washington St", "", "Springfield", "IL", "62703",
     "(217) 555-0107", "Patient Accounts", "PT-0048213", "", "Office visit", "Medical", 28, false,
     false, false, ""},
    {"Harbor Food Bank", "12 Harbor Lane", "", "Springfield", "IL", "62702", "(217) 555-0192",
     "Grace Okafor", "", "Keep receipts for taxes", "Donation", "Charity", 15, false, false, false,
     "37-1468251"},
    {"Lakeside Bookkeeping", "39 Lakeshore Dr", "Suite 5", "Chatham", "IL", "62629",
     "(217) 555-0146", "Tom Brandt", "LB-1042", "Contractor, 1099 at year end",
     "Quarterly bookkeeping", "Professional Services", 15, false, false, true, "41-2278390"},
    {"Pinecrest Pharmacy", "500 Pinecrest Blvd", "", "Springfield", "IL", "62704", "(217) 555-0117",
     "Pharmacist on duty", "RX-883104", "", "Prescriptions", "Medical", 1, false, false, false, ""},
};

struct BankPlan {
  int16_t bankId;
  const char* description;
  const char* accountId;
  int16_t accountType;
  Amount maxOverdraft;  // 0 = no overdraft
  Amount startingBalance;
  int32_t startingCheck;  // first printed check; 0 = none
  int32_t firstManualCheck;
};

constexpr BankPlan kBanks[] = {
    {1, "First National Checking", "0041-778203", kChecking, 500.00, 3214.56, 1027, 5007},
    {2, "First National Savings", "0041-778211", kSavings, 0.00, 8500.00, 0, 0},
    {3, "Visa Rewards Card", "XXXX-XXXX-XXXX-9034", kCreditCard, 5000.00, -412.80, 0, 0},
};

// What one history item is, beyond its type: it decides the postings and the texts.
enum class ItemKind {
  kPrintedCheck,   // paid by the check run
  kManualCheck,    // entered in the register
  kCashPayment,    // a bill entered as already paid in cash
  kTransfer,       // a bill of a company paid by transfer, posted by the check run
  kWithdrawal,     // entered in the register
  kDeposit,        // entered in the register
  kServiceCharge,  // taken from a bank statement
  kMiscCharge,     // taken from a bank statement
  kInterestEarned  // taken from a bank statement
};

int16_t ItemTypeOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::kPrintedCheck:
      return kTypePrintedCheck;
    case ItemKind::kManualCheck:
      return kTypeManualCheck;
    case ItemKind::kCashPayment:
      return kTypeCash;
    case ItemKind::kTransfer:
      return kTypeTransfer;
    case ItemKind::kWithdrawal:
    case ItemKind::kServiceCharge:
    case ItemKind::kMiscCharge:
      return kTypeWithdrawal;
    case ItemKind::kDeposit:
    case ItemKind::kInterestEarned:
      return kTypeDeposit;
  }
  return 0;
}

bool IsStatementItem(ItemKind kind) {
  return kind == ItemKind::kServiceCharge || kind == ItemKind::kMiscCharge ||
         kind == ItemKind::kInterestEarned;
}

// Payments of bills post to their company; register entries and statement items do not.
bool PaysCompany(ItemKind kind) {
  return kind == ItemKind::kPrintedCheck || kind == ItemKind::kCashPayment ||
         kind == ItemKind::kTransfer;
}

// An item that recurs monthly, with its amount per month from the earliest month to this one (0 =
// none that month). A monthly bill paid by the check run was generated by the previous month's run.
struct MonthlyPlan {
  ItemKind kind;
  int16_t bankId;
  int day;
  const char* payee;  // company, or the name on a manual check
  const char* description;
  const char* category;
  std::array<Amount, kHistoryMonths> amounts;
};

// clang-format off
constexpr MonthlyPlan kMonthlyItems[] = {
    {ItemKind::kDeposit, 1, 1, "", "Payroll - Westfield Corp", "Salary",
     {2150.00, 2150.00, 2150.00, 2150.00}},
    {ItemKind::kDeposit, 1, 15, "", "Payroll - Westfield Corp", "Salary",
     {2150.00, 2150.00, 2150.00, 2150.00}},
    {ItemKind::kPrintedCheck, 1, 2, "Riverside Properties LLC", "Monthly rent", "Rent",
     {1250.00, 1250.00, 1250.00, 1250.00}},
    {ItemKind::kPrintedCheck, 1, 12, "Metro Electric Co.", "Electric service", "Utilities:Electric",
     {118.42, 131.05, 126.77, 140.12}},
    // Two months ago the gas check is one of the single items below.
    {ItemKind::kPrintedCheck, 1, 18, "Valley Gas Service", "Gas service", "Utilities:Gas",
     {58.20, 0.00, 66.10, 61.88}},
    {ItemKind::kManualCheck, 1, 9, "Harbor Food Bank", "Monthly donation", "Charity",
     {50.00, 50.00, 50.00, 50.00}},
    {ItemKind::kWithdrawal, 1, 16, "", "Transfer to savings", kNoCategoryText,
     {1500.00, 1500.00, 1500.00, 1500.00}},
    {ItemKind::kDeposit, 2, 16, "", "Transfer from checking", kNoCategoryText,
     {1500.00, 1500.00, 1500.00, 1500.00}},
    {ItemKind::kWithdrawal, 1, 25, "", "ATM cash", "Groceries",
     {200.00, 200.00, 200.00, 200.00}},
    {ItemKind::kWithdrawal, 1, 27, "", "Payment to Visa card", kNoCategoryText,
     {350.00, 420.00, 380.00, 400.00}},
    {ItemKind::kDeposit, 3, 28, "", "Payment - thank you", kNoCategoryText,
     {350.00, 420.00, 380.00, 400.00}},
    {ItemKind::kTransfer, 3, 22, "Northwind Telephone", "Phone and internet", "Telephone",
     {89.95, 89.95, 89.95, 89.95}},
    {ItemKind::kWithdrawal, 3, 5, "", "Quick Stop Fuel", "Auto Fuel",
     {45.60, 52.10, 48.75, 50.20}},
    {ItemKind::kWithdrawal, 3, 19, "", "Quick Stop Fuel", "Auto Fuel",
     {41.30, 47.90, 39.85, 44.00}},
    {ItemKind::kWithdrawal, 3, 8, "", "Fresh Market Grocers", "Groceries",
     {132.18, 118.64, 141.02, 126.55}},
    {ItemKind::kCashPayment, 0, 11, "Fresh Market Grocers", "Farmers market", "Groceries",
     {0.00, 0.00, 38.75, 24.60}},
};
// clang-format on

// An item that happens once, monthOffset months from this one.
struct SinglePlan {
  ItemKind kind;
  int16_t bankId;
  int monthOffset;
  int day;
  const char* payee;
  const char* description;
  Splits splits;
  bool outstanding;   // dated before the last statement, but not yet on one
  int voidAfterDays;  // 0 = stands; else voided that many days after its date
};

// clang-format off
constexpr SinglePlan kSingleItems[] = {
    {ItemKind::kPrintedCheck, 1, -3, 10, "Guardian Insurance Agency", "Quarterly premium",
     {{{"Insurance", 318.00}, {"Medical", 94.00}}}, false, 0},
    {ItemKind::kWithdrawal, 3, -3, 16, "", "Paper Trail Office Supply",
     {{{"Office Supplies", 64.99}}}, false, 0},
    {ItemKind::kPrintedCheck, 1, -2, 3, "Lakeside Bookkeeping", "Quarterly bookkeeping",
     {{{"Professional Services", 350.00}}}, false, 0},
    {ItemKind::kWithdrawal, 1, -2, 14, "", "Wire transfer fee",
     {{{"Bank Fees", 15.00}}}, false, 0},
    // The gas check jammed in the printer; it was voided the next day and printed again.
    {ItemKind::kPrintedCheck, 1, -2, 18, "Valley Gas Service", "Gas service",
     {{{"Utilities:Gas", 71.45}}}, false, 1},
    {ItemKind::kPrintedCheck, 1, -2, 19, "Valley Gas Service", "Gas service",
     {{{"Utilities:Gas", 71.45}}}, false, 0},
    {ItemKind::kDeposit, 1, -2, 20, "", "Consulting - Harlow & Co.",
     {{{"Consulting Fees", 1200.00}}}, false, 0},
    {ItemKind::kDeposit, 1, -1, 5, "", "CD interest",
     {{{"Interest Income", 14.27}}}, false, 0},
    {ItemKind::kPrintedCheck, 1, -1, 6, "St. Mary's Medical Group", "Lab work",
     {{{"Medical", 120.00}}}, false, 0},
    {ItemKind::kWithdrawal, 1, -1, 16, "", "Warehouse club",
     {{{"Groceries", 96.10}, {"Office Supplies", 53.25}, {"Medical", 34.95}}}, false, 0},
    {ItemKind::kDeposit, 1, -1, 20, "", "Consulting - Harlow & Co.",
     {{{"Consulting Fees", 950.00}}}, false, 0},
    // Written at the end of last month and not yet on a statement.
    {ItemKind::kManualCheck, 1, -1, 28, "Pinecrest Pharmacy", "Prescription",
     {{{"Medical", 36.40}}}, true, 0},
};
// clang-format on

// The charges and interest of the statements at the end of the complete months, earliest first.
struct StatementPlan {
  int16_t bankId;
  std::array<Amount, kStatements> serviceCharges;
  std::array<Amount, kStatements> miscCharges;
  std::array<Amount, kStatements> interestEarned;
};

// clang-format off
constexpr StatementPlan kStatementPlans[] = {
    {1, {6.00, 6.00, 6.00}, {0.00, 0.00, 0.00}, {0.41, 0.38, 0.44}},
    {2, {0.00, 0.00, 0.00}, {0.00, 0.00, 0.00}, {7.12, 10.35, 13.61}},
    {3, {0.00, 0.00, 0.00}, {0.00, 4.12, 0.00}, {0.00, 0.00, 0.00}},
};
// clang-format on

// An unpaid bill. A bill with a payDay falls due on its company's usual day of the month whose
// check run (on payDay) has not yet come; other bills fall due dueInDays from today.
struct BillPlan {
  const char* company;
  int payDay;
  int dueInDays;
  int enteredDaysAgo;  // bills that do not recur; a recurring one was generated by the last run
  Amount amountDue;
  bool recurring;
  const char* description;
  Splits splits;  // empty: the company's default category with the whole amount
  int lateDays;   // late amount due this many days after the due date; 0 = none
  Amount lateAmount;
  const char* disputeReason;  // nullptr = not disputed
  Amount disputedAmount;
  bool holdRemainder;
};

// clang-format off
constexpr BillPlan kBills[] = {
    {"Riverside Properties LLC", 2, 0, 0, 1250.00, true, "Monthly rent", {},
     5, 1325.00, nullptr, 0.00, false},
    // Entered with the rent's due date, so it takes sequence 2.
    {"Riverside Properties LLC", 2, 0, 3, 45.00, false, "Parking space", {{{"Rent", 45.00}}},
     0, 0.00, nullptr, 0.00, false},
    {"Metro Electric Co.", 12, 0, 0, 152.64, true, "Electric service", {},
     0, 0.00, "Estimated reading too high", 38.50, false},
    {"Valley Gas Service", 18, 0, 0, 68.35, true, "Gas service", {},
     0, 0.00, nullptr, 0.00, false},
    {"Northwind Telephone", 22, 0, 0, 89.95, true, "Phone and internet", {},
     0, 0.00, nullptr, 0.00, false},
    {"Guardian Insurance Agency", 0, 18, 4, 412.00, false, "Quarterly premium",
     {{{"Insurance", 318.00}, {"Medical", 94.00}}}, 0, 0.00, nullptr, 0.00, false},
    // Overdue, but its company is on hold.
    {"Paper Trail Office Supply", 0, -6, 20, 186.45, false, "Toner and paper", {},
     0, 0.00, nullptr, 0.00, false},
    {"St. Mary's Medical Group", 0, 10, 2, 75.00, false, "Office visit co-pay", {},
     0, 0.00, nullptr, 0.00, false},
    {"Lakeside Bookkeeping", 0, 25, 1, 350.00, false, "Quarterly bookkeeping", {},
     0, 0.00, nullptr, 0.00, false},
    {"Harbor Food Bank", 0, 30, 5, 250.00, false, "Annual pledge", {},
     0, 0.00, nullptr, 0.00, false},
};
// clang-format on

struct FormPlan {
  const char* name;
  int16_t printOption;
  int32_t formLength;
  int32_t formWidth;
  // check number, date, amount, pay-to name, pay-to address, amount in words, memo
  std::array<FieldPlacement, 7> placements;
  bool numericDate;
  bool dollarsAfterAmount;
  bool printDescription;
};

constexpr const char* kFormFont = "DejaVu Sans";

// clang-format off
constexpr FormPlan kForms[] = {
    {"Laser 1 Per Page", kPrintOnePerPage, 350, 850,
     {{{740, 35, 10}, {640, 85, 10}, {700, 135, 12}, {110, 135, 10}, {110, 215, 10},
       {40, 175, 10}, {70, 300, 8}}},
     true, true, true},
    // Three checks share the page, so the address stays off and the date reads as text.
    {"Laser 3 Per Page", kPrintThreePerPage, 350, 850,
     {{{750, 30, 10}, {620, 80, 10}, {705, 130, 12}, {105, 130, 10}, {0, 0, 0},
       {35, 170, 10}, {65, 295, 8}}},
     false, false, true},
    {"CSV Export", kPrintCsvFile, 0, 0, {}, false, false, false},
    {"Post Only", kPrintNone, 0, 0, {}, false, false, false},
};
// clang-format on

struct UserPlan {
  const char* name;
  const char* password;  // plain text here; the store hashes it when it writes the record
  std::array<bool, kFunctionCount> canAccess;
  std::array<bool, kFunctionCount> canUpdate;  // 5 and 6 follow canAccess, as the window keeps them
  int16_t initialWindow;
};

// clang-format off
constexpr UserPlan kUsers[] = {
    {"ADMIN", "ORVANA", {true, true, true, true, true, true, true},
     {true, true, true, true, true, true, true}, 0},
    {"CLERK", "", {true, true, false, true, false, true, false},
     {false, false, false, true, false, true, false}, kEnterBillsFunction},
};
// clang-format on

struct ReportPlan {
  const char* name;
  const char* fileName;
  const char* description;
  const char* formulas;
  int16_t accessRequired;
};

// The six standard reports; their layouts (fileName + ".RPT") are the ones of reports/layouts/.
constexpr ReportPlan kReports[] = {
    {"Category Summary", "CATSUM",
     "Budget against actual by category, this month and this year; LANDSCAPE; SUMMARIZE the "
     "categories first",
     "", 0},
    {"Check Register", "CHKREG",
     "Checks, transfers, withdrawals and deposits of one account, with "
     "the running balance",
     "BANKNO STARTDATE ENDDATE", 3},
    {"Company Payments", "VENPAY", "Payments to each company over a date range",
     "STARTDATE ENDDATE", 1},
    {"Company List", "VENLIST", "Every company with its address, phone and contact; LANDSCAPE", "",
     1},
    {"Tax Deductible", "TAXDED",
     "Tax deductible payments of the year of the ending date by category, printed LANDSCAPE",
     "ENDDATE", 0},
    {"Unpaid Bills", "UNPAID", "Bills due by a date, by due date, with disputes; LANDSCAPE",
     "ENDDATE", kEnterBillsFunction},
};

// ---- Building the set ---------------------------------------------------------------------------

// One history item before its check number and postings are known.
struct ItemPlan {
  ItemKind kind;
  int16_t bankId;
  DayNumber date;
  DayNumber entered;
  std::string payee;
  std::string description;
  Splits splits;
  bool outstanding;
  int voidAfterDays;
};

void FillSplits(CategorySplit (&slots)[4], const Splits& splits) {
  for (size_t slot = 0; slot < splits.size(); ++slot) {
    SetText(slots[slot].splitCategory, splits[slot].category ? splits[slot].category : "");
    slots[slot].splitAmount =
        postings::RoundToCent(splits[slot].category ? splits[slot].amount : 0.0);
  }
}

Amount SplitTotal(const Splits& splits) {
  Amount total = 0;
  for (const Split& split : splits) {
    if (split.category) Add(total, split.amount);
  }
  return total;
}

// The standard report definitions, one for each standard layout.
std::vector<ReportRecord> StandardReports() {
  std::vector<ReportRecord> reports;
  for (const ReportPlan& plan : kReports) {
    ReportRecord report{};
    SetText(report.name, plan.name);
    SetText(report.fileName, plan.fileName);
    SetText(report.description, plan.description);
    SetText(report.formulas, plan.formulas);
    report.accessRequired = plan.accessRequired;
    report.changeCount = 1;
    reports.push_back(report);
  }
  return reports;
}

// The administrator of a new data set: every right, user security first (whoever starts a data set
// adds its users), and an empty password carrying the must-change mark, so that the first sign-on
// asks for the real one before anything else. No password is built in.
SecurityRecord NewAdministrator() {
  SecurityRecord user{};
  SetText(user.name, kAdministratorName);
  for (int function = 0; function < kFunctionCount; ++function) {
    user.canAccess[function] = 1;
    user.canUpdate[function] = 1;
  }
  user.canAccess[VOR_MUST_CHANGE_SLOT] = VOR_MUST_CHANGE_PASSWORD;
  user.initialWindow = kUserSecurityFunction;
  user.changeCount = 1;
  return user;
}

// A new empty data set: the administrator and the standard report definitions, nothing else.
DataSet NewDataSet() {
  DataSet set;
  set.users.push_back(NewAdministrator());
  set.reports = StandardReports();
  return set;
}

class DemoBuilder {
 public:
  explicit DemoBuilder(const Calendar& calendar) : calendar_(calendar) {}

  // Builds the whole set; false when the tables contradict themselves (see error()).
  bool Build() {
    AddCategories();
    AddCompanies();
    AddBanks();
    if (!AddHistory() || !AddBills()) return false;
    Summarize();
    AddCheckForms();
    AddUsers();
    AddReports();
    return true;
  }

  const DataSet& set() const { return set_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& text) {
    if (error_.empty()) error_ = text;
    return false;
  }

  const CategoryRecord* FindCategory(std::string_view name) const {
    for (const CategoryRecord& category : set_.categories) {
      if (TextOf(category.name) == name) return &category;
    }
    return nullptr;
  }

  CategoryRecord* FindCategory(std::string_view name) {
    return const_cast<CategoryRecord*>(std::as_const(*this).FindCategory(name));
  }

  CompanyRecord* FindCompany(std::string_view name) {
    for (CompanyRecord& company : set_.companies) {
      if (TextOf(company.name) == name) return &company;
    }
    return nullptr;
  }

  BankRecord* FindBank(int16_t bankId) {
    for (BankRecord& bank : set_.banks) {
      if (bank.bankId == bankId) return &bank;
    }
    return nullptr;
  }

  const BankPlan* FindBankPlan(int16_t bankId) const {
    for (const BankPlan& plan : kBanks) {
      if (plan.bankId == bankId) return &plan;
    }
    return nullptr;
  }

  const StatementPlan* FindStatementPlan(int16_t bankId) const {
    for (const StatementPlan& plan : kStatementPlans) {
      if (plan.bankId == bankId) return &plan;
    }
    return nullptr;
  }

  DayNumber AccountsOpened() const { return calendar_.DayOfMonth(kFirstMonthOffset, 1); }

  // The last statement reconciled for the bank; 0 when it never was.
  DayNumber LastStatementDate(int16_t bankId) const {
    return FindStatementPlan(bankId) ? calendar_.LastDayOfMonth(-1) : 0;
  }

  void AddCategories() {
    for (const CategoryPlan& plan : kCategories) {
      CategoryRecord category{};
      SetText(category.name, plan.name);
      SetText(category.description, plan.description);
      category.categoryType = plan.type;
      category.taxDeductible = plan.taxDeductible ? 1 : 0;
      category.monthlyBudget = plan.monthlyBudget;
      category.yearlyBudget = plan.yearlyBudget;
      category.summaryLevel = plan.summaryLevel;
      category.summaryOnly = plan.summaryOnly ? 1 : 0;
      category.changeCount = 1;
      set_.categories.push_back(category);
    }
  }

  void AddCompanies() {
    for (const CompanyPlan& plan : kCompanies) {
      CompanyRecord company{};
      SetText(company.name, plan.name);
      SetText(company.address1, plan.address1);
      SetText(company.address2, plan.address2);
      SetText(company.city, plan.city);
      SetText(company.state, plan.state);
      SetText(company.zip, plan.zip);
      SetText(company.phone, plan.phone);
      SetText(company.contact, plan.contact);
      SetText(company.accountNumber, plan.accountNumber);
      SetText(company.notes, plan.notes);
      SetText(company.defaultDescription, plan.defaultDescription);
      SetText(company.defaultCategory, plan.defaultCategory);
      company.usuallyDueDay = plan.usuallyDueDay;
      company.onHold = plan.onHold ? 1 : 0;
      company.noChecks = plan.noChecks ? 1 : 0;
      company.form941Required = plan.form941Required ? 1 : 0;
      SetText(company.taxId, plan.taxId);
      company.changeCount = 1;
      set_.companies.push_back(company);
    }
  }

  // Each account as bank account information created it when the history began; the postings
  // below bring it to today.
  void AddBanks() {
    for (const BankPlan& plan : kBanks) {
      BankRecord bank{};
      bank.bankId = plan.bankId;
      SetText(bank.description, plan.description);
      SetText(bank.accountId, plan.accountId);
      bank.accountType = plan.accountType;
      bank.overdraftAllowed = plan.maxOverdraft > 0 ? 1 : 0;
      bank.maxOverdraft = plan.maxOverdraft;
      bank.balance = plan.startingBalance;
      bank.highManualCheck = plan.startingCheck - 1;
      bank.highRegularCheck = plan.startingCheck - 1;
      bank.statementDate = AccountsOpened();
      bank.statementBalance = plan.startingBalance;
      bank.changeCount = 1;
      set_.banks.push_back(bank);
    }
  }

  // Every item of the tables with its date, in date order (the table order within a day).
  std::vector<ItemPlan> PlannedItems() const {
    std::vector<ItemPlan> items;
    for (const MonthlyPlan& plan : kMonthlyItems) {
      for (int month = 0; month < kHistoryMonths; ++month) {
        if (plan.amounts[month] == 0) continue;
        const int offset = kFirstMonthOffset + month;
        const bool byCheckRun =
            plan.kind == ItemKind::kPrintedCheck || plan.kind == ItemKind::kTransfer;
        items.push_back({plan.kind, plan.bankId, calendar_.DayOfMonth(offset, plan.day),
                         byCheckRun ? calendar_.DayOfMonth(offset - 1, plan.day) : 0, plan.payee,
                         plan.description, Splits{{{plan.category, plan.amounts[month]}}}, false,
                         0});
      }
    }
    for (const SinglePlan& plan : kSingleItems) {
      items.push_back({plan.kind, plan.bankId, calendar_.DayOfMonth(plan.monthOffset, plan.day), 0,
                       plan.payee, plan.description, plan.splits, plan.outstanding,
                       plan.voidAfterDays});
    }
    for (const StatementPlan& plan : kStatementPlans) {
      for (int statement = 0; statement < kStatements; ++statement) {
        const DayNumber date = calendar_.LastDayOfMonth(kFirstMonthOffset + statement);
        const std::string description = std::string(kStatementText) + " " + FormatDate(date);
        const std::pair<ItemKind, Amount> amounts[] = {
            {ItemKind::kServiceCharge, plan.serviceCharges[statement]},
            {ItemKind::kMiscCharge, plan.miscCharges[statement]},
            {ItemKind::kInterestEarned, plan.interestEarned[statement]}};
        for (const auto& [kind, amount] : amounts) {
          if (amount == 0) continue;
          items.push_back({kind, plan.bankId, date, 0, "", description,
                           Splits{{{kNoCategoryText, amount}}}, false, 0});
        }
      }
    }
    // Nothing after today, and nothing on an account before it was opened.
    std::erase_if(items, [this](const ItemPlan& item) {
      return item.date == 0 || item.date > calendar_.today() ||
             (item.bankId != 0 && item.date < AccountsOpened());
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemPlan& a, const ItemPlan& b) { return a.date < b.date; });
    return items;
  }

  // The record as its writer would have made it.
  HistoryRecord MakeHistoryItem(const ItemPlan& plan, int32_t checkNumber) const {
    HistoryRecord item{};
    item.itemDate = plan.date;
    item.bankId = plan.bankId;
    item.checkNumber = checkNumber;
    item.itemType = ItemTypeOf(plan.kind);
    item.sequence = 1;
    switch (plan.kind) {
      case ItemKind::kWithdrawal:
        SetText(item.payeeName, kWithdrawalText);
        break;
      case ItemKind::kDeposit:
        SetText(item.payeeName, kDepositText);
        break;
      case ItemKind::kServiceCharge:
        SetText(item.payeeName, kServiceChargeText);
        break;
      case ItemKind::kMiscCharge:
        SetText(item.payeeName, kMiscChargeText);
        break;
      case ItemKind::kInterestEarned:
        SetText(item.payeeName, kInterestEarnedText);
        break;
      default:
        SetText(item.payeeName, plan.payee);
    }
    // The check run keys its checks and transfers, the register its manual checks; the other
    // writers leave the key empty.
    if (plan.kind == ItemKind::kPrintedCheck || plan.kind == ItemKind::kManualCheck ||
        plan.kind == ItemKind::kTransfer) {
      SetCheckKey(item);
    }
    if (plan.entered != 0) {
      item.enteredDate = plan.entered;
    } else if (PaysCompany(plan.kind) && plan.kind != ItemKind::kCashPayment) {
      item.enteredDate = plan.date - 9;  // the bill's entry, some days before the check run
    } else if (IsStatementItem(plan.kind)) {
      item.enteredDate = std::min(plan.date + 4, calendar_.today());  // reconciled days later
    } else {
      item.enteredDate = plan.date;
    }
    item.amount = SplitTotal(plan.splits);
    SetText(item.description, plan.description);
    FillSplits(item.splits, plan.splits);
    if (plan.kind == ItemKind::kPrintedCheck || plan.kind == ItemKind::kManualCheck ||
        plan.kind == ItemKind::kCashPayment || plan.kind == ItemKind::kTransfer) {
      const CategoryRecord* first = FindCategory(TextOf(item.splits[0].splitCategory));
      item.taxDeductible = first && first->taxDeductible ? 1 : 0;
    }
    const bool onStatement = plan.date <= LastStatementDate(plan.bankId) && !plan.outstanding;
    item.cleared = plan.kind == ItemKind::kCashPayment || IsStatementItem(plan.kind) || onStatement;
    item.changeCount = 1;
    return item;
  }

  // Moves the categories of the item's split by sign times each share, as of today.
  bool PostToCategories(const HistoryRecord& item, DayNumber day, int sign,
                        std::string_view activityName) {
    for (const CategorySplit& split : item.splits) {
      const std::string_view name = TextOf(split.splitCategory);
      if (split.splitAmount == 0 || name == kNoCategoryText) continue;
      CategoryRecord* category = FindCategory(name);
      if (!category || category->summaryOnly) {
        return Fail("the demonstration tables charge an unknown category: " + std::string(name));
      }
      const Amount share = sign * split.splitAmount;
      postings::AddDatedToPeriods(calendar_.today(), day, share, *category);
      if (day >= category->lastActivityDate) {
        postings::SetLastActivity(*category,
                                  {activityName, share, day, item.bankId, item.checkNumber});
      }
    }
    return true;
  }

  // The postings of a new item: its bank, its company and its categories, as its writer makes them,
  // each figure in the period the rolls since its day have left it in.
  bool Post(ItemKind kind, const HistoryRecord& item) {
    const DayNumber today = calendar_.today();
    const DayNumber day = item.itemDate;
    if (item.bankId != 0) {
      BankRecord* bank = FindBank(item.bankId);
      if (!bank) return Fail("the demonstration tables name an unknown bank account");
      switch (kind) {
        case ItemKind::kServiceCharge:
          Add(bank->balance, postings::BalanceSign(item.itemType) * item.amount);
          postings::AddDatedToYears(today, day, item.amount, bank->serviceChargesThisYear,
                                    bank->serviceChargesLastYear);
          break;
        case ItemKind::kMiscCharge:
          Add(bank->balance, postings::BalanceSign(item.itemType) * item.amount);
          postings::AddDatedToYears(today, day, item.amount, bank->miscChargesThisYear,
                                    bank->miscChargesLastYear);
          break;
        case ItemKind::kInterestEarned:
          Add(bank->balance, postings::BalanceSign(item.itemType) * item.amount);
          postings::AddDatedToYears(today, day, item.amount, bank->interestThisYear,
                                    bank->interestLastYear);
          break;
        default:
          postings::PostDatedToBank(today, day, *bank, item.itemType, item.amount);
          break;
      }
      if (kind == ItemKind::kPrintedCheck) {
        bank->highRegularCheck = std::max(bank->highRegularCheck, item.checkNumber);
      }
      if (kind == ItemKind::kManualCheck) {
        bank->highManualCheck = std::max(bank->highManualCheck, item.checkNumber);
      }
      // A reconciliation records its statement, not a latest activity.
      if (!IsStatementItem(kind) && day >= bank->lastActivityDate) {
        postings::SetLastActivity(
            *bank, {TextOf(item.payeeName), item.amount, day, item.bankId, item.checkNumber});
      }
    }
    if (PaysCompany(kind)) {
      CompanyRecord* company = FindCompany(TextOf(item.payeeName));
      if (!company) return Fail("the demonstration tables pay an unknown company");
      postings::AddDatedToPeriods(today, day, item.amount, *company);
      if (day >= company->lastActivityDate) {
        postings::SetLastActivity(*company, {"", item.amount, day, item.bankId, item.checkNumber});
      }
    }
    if (IsStatementItem(kind)) return true;
    return PostToCategories(item, day, 1, TextOf(item.payeeName));
  }

  // Voids a posted item on day: every figure it moved goes back, and the item keeps its key with a
  // zero amount and the payee "Voided".
  bool Void(HistoryRecord& item, DayNumber day) {
    BankRecord* bank = FindBank(item.bankId);
    if (!bank) return Fail("the demonstration tables void an item of an unknown bank account");
    postings::PostDatedToBank(calendar_.today(), day, *bank, item.itemType, -item.amount);
    const bool isCheck = item.itemType == kTypePrintedCheck || item.itemType == kTypeManualCheck;
    if (day >= bank->lastActivityDate) {
      postings::SetLastActivity(
          *bank, {kVoidedText, -item.amount, day, item.bankId, isCheck ? item.checkNumber : 0});
    }
    if (item.itemType == kTypePrintedCheck || item.itemType == kTypeTransfer) {
      CompanyRecord* company = FindCompany(TextOf(item.payeeName));
      if (!company) return Fail("the demonstration tables void a payment to an unknown company");
      postings::AddDatedToPeriods(calendar_.today(), day, -item.amount, *company);
      if (day >= company->lastActivityDate) {
        postings::SetLastActivity(*company, {"", -item.amount, day, item.bankId, item.checkNumber});
      }
    }
    if (!PostToCategories(item, day, -1, kVoidedText)) return false;
    const std::string formerPayee(TextOf(item.payeeName));
    SetText(item.description, formerPayee);
    SetText(item.payeeName, kVoidedText);
    item.amount = 0;
    for (CategorySplit& split : item.splits) split.splitAmount = 0;
    item.cleared = 1;
    item.voidedDate = day;
    return true;
  }

  bool AddHistory() {
    std::map<int16_t, int32_t> nextPrinted;
    std::map<int16_t, int32_t> nextManual;
    for (const BankPlan& plan : kBanks) {
      nextPrinted[plan.bankId] = plan.startingCheck;
      nextManual[plan.bankId] = plan.firstManualCheck;
    }
    for (const ItemPlan& plan : PlannedItems()) {
      int32_t checkNumber = 0;
      if (plan.kind == ItemKind::kPrintedCheck) checkNumber = nextPrinted[plan.bankId]++;
      if (plan.kind == ItemKind::kManualCheck) checkNumber = nextManual[plan.bankId]++;
      HistoryRecord item = MakeHistoryItem(plan, checkNumber);
      if (!Post(plan.kind, item)) return false;
      if (plan.voidAfterDays > 0) {
        const DayNumber voidDay = plan.date + plan.voidAfterDays;
        if (voidDay <= calendar_.today() && !Void(item, voidDay)) return false;
      }
      set_.history.push_back(item);
    }
    // The last reconciliation: its statement balance is what the bank had cleared by then.
    for (BankRecord& bank : set_.banks) {
      const StatementPlan* statement = FindStatementPlan(bank.bankId);
      if (!statement) continue;
      Amount cleared = FindBankPlan(bank.bankId)->startingBalance;
      for (const HistoryRecord& item : set_.history) {
        if (item.bankId == bank.bankId && item.cleared) {
          Add(cleared, postings::BalanceSign(item.itemType) * item.amount);
        }
      }
      bank.statementDate = LastStatementDate(bank.bankId);
      bank.statementBalance = cleared;
      bank.statementServiceCharges = statement->serviceCharges[kStatements - 1];
      bank.statementMiscCharges = statement->miscCharges[kStatements - 1];
      bank.statementInterest = statement->interestEarned[kStatements - 1];
    }
    return true;
  }

  // The due date of a bill that follows the monthly check run of payDay.
  DayNumber NextDueAfterRun(int payDay, int16_t dueDay) const {
    const int month = calendar_.DayOfMonth(0, payDay) > calendar_.today() ? 0 : 1;
    return calendar_.DayOfMonth(month, dueDay);
  }

  // The day of the check run that generated the next bill of the run of payDay.
  DayNumber RunBefore(int payDay) const {
    const int month = calendar_.DayOfMonth(0, payDay) > calendar_.today() ? -1 : 0;
    return calendar_.DayOfMonth(month, payDay);
  }

  // Writes the bill into the set and raises its company's current-due figures, as bill entry does.
  bool AddBills() {
    for (const BillPlan& plan : kBills) {
      CompanyRecord* company = FindCompany(plan.company);
      if (!company) return Fail("the demonstration tables bill an unknown company");
      InvoiceRecord bill{};
      SetText(bill.companyName, plan.company);
      if (plan.payDay > 0) {
        bill.dueDate = NextDueAfterRun(plan.payDay, company->usuallyDueDay);
        bill.enteredDate =
            plan.recurring ? RunBefore(plan.payDay) : calendar_.today() - plan.enteredDaysAgo;
      } else {
        bill.dueDate = calendar_.today() + plan.dueInDays;
        bill.enteredDate = calendar_.today() - plan.enteredDaysAgo;
      }
      bill.sequence = 1;
      bill.amountDue = plan.amountDue;
      if (plan.lateDays > 0) {
        bill.lateDate = bill.dueDate + plan.lateDays;
        bill.lateAmount = plan.lateAmount;
      }
      SetText(bill.description, plan.description);
      bill.recurring = plan.recurring ? 1 : 0;
      const Splits splits = plan.splits[0].category
                                ? plan.splits
                                : Splits{{{company->defaultCategory, plan.amountDue}}};
      FillSplits(bill.splits, splits);
      const CategoryRecord* first = FindCategory(TextOf(bill.splits[0].splitCategory));
      bill.taxDeductible = first && first->taxDeductible ? 1 : 0;
      if (plan.disputeReason) {
        bill.disputeDate = std::max(bill.enteredDate, calendar_.today() - 2);
        bill.disputedAmount = plan.disputedAmount;
        SetText(bill.disputeReason, plan.disputeReason);
        bill.holdRemainder = plan.holdRemainder ? 1 : 0;
      }
      bill.changeCount = 1;
      set_.invoices.push_back(bill);

      Add(company->currentDueAmount, bill.amountDue);
      ++company->currentDueCount;
      if (company->currentDueDate == 0 || company->currentDueDate > bill.dueDate) {
        company->currentDueDate = bill.dueDate;
      }
      if (bill.disputeDate != 0) {
        Add(company->disputedAmount, bill.disputedAmount);
        ++company->disputedCount;
        company->disputedDate = std::max(company->disputedDate, bill.disputeDate);
      }
    }
    return true;
  }

  // The level code one step up: the right-most digit that is not 0 becomes 0 (1230 -> 1200).
  static int16_t ParentLevel(int16_t level) {
    for (int place = 1; place <= 1000; place *= 10) {
      const int digit = level / place % 10;
      if (digit != 0) return static_cast<int16_t>(level - digit * place);
    }
    return 0;
  }

  bool LevelIsBorne(int16_t level) const {
    return std::any_of(set_.categories.begin(), set_.categories.end(),
                       [level](const CategoryRecord& c) { return c.summaryLevel == level; });
  }

  // The summary categories as a summarization over multiple levels, budgets included, leaves them
  // today.
  void Summarize() {
    for (CategoryRecord& summary : set_.categories) {
      if (!summary.summaryOnly) continue;
      summary.monthlyBudget = summary.yearlyBudget = 0;
      SetText(summary.lastActivityName, kSummarizationText);
      summary.lastActivityDate = calendar_.today();
    }
    for (const CategoryRecord& detail : set_.categories) {
      if (detail.summaryOnly || detail.summaryLevel == 0) continue;
      for (int16_t level = detail.summaryLevel; level != 0 && LevelIsBorne(level);
           level = ParentLevel(level)) {
        for (CategoryRecord& summary : set_.categories) {
          if (!summary.summaryOnly || summary.summaryLevel != level) continue;
          postings::AddStatistics(summary, detail, true);
        }
      }
    }
  }

  void AddCheckForms() {
    for (const FormPlan& plan : kForms) {
      CheckFormRecord form{};
      SetText(form.formName, plan.name);
      form.metricUnits = 0;
      form.printOption = plan.printOption;
      SetText(form.fontName, kFormFont);
      form.formLength = plan.formLength;
      form.formWidth = plan.formWidth;
      std::copy(plan.placements.begin(), plan.placements.end(), form.fieldPlacements);
      form.numericDate = plan.numericDate ? 1 : 0;
      form.dollarsAfterAmount = plan.dollarsAfterAmount ? 1 : 0;
      form.printDescription = plan.printDescription ? 1 : 0;
      form.changeCount = 1;
      set_.checkForms.push_back(form);
    }
  }

  void AddUsers() {
    for (const UserPlan& plan : kUsers) {
      SecurityRecord user{};
      SetText(user.name, plan.name);
      SetText(user.password, plan.password);
      for (int function = 0; function < kFunctionCount; ++function) {
        user.canAccess[function] = plan.canAccess[function] ? 1 : 0;
        user.canUpdate[function] = plan.canAccess[function] && plan.canUpdate[function] ? 1 : 0;
      }
      user.canUpdate[kEnterBillsFunction] = user.canAccess[kEnterBillsFunction];
      user.canUpdate[kPayBillsFunction] = user.canAccess[kPayBillsFunction];
      user.initialWindow = plan.initialWindow;
      user.changeCount = 1;
      set_.users.push_back(user);
    }
  }

  void AddReports() { set_.reports = StandardReports(); }

  const Calendar& calendar_;
  DataSet set_;
  std::string error_;
};

// ---- Writing through the store ------------------------------------------------------------------

int16_t PrintingMessageHook(int16_t kind, const char* caption, const char* text) {
  if (kind == kErrorBox) {
    std::fprintf(stderr, "vordemo: %s: %s\n", caption ? caption : "", text ? text : "");
  }
  return kAnswerOk;
}

// One data file as the maker handles it: opened, emptied and closed alike for all eight.
struct DataFile {
  const char* name;
  int16_t (*open)();
  int16_t (*close)();
  int16_t (*first)(void* record);
  int16_t (*remove)(void* record);
};

template <typename Record, int16_t (*Open)(), int16_t (*Close)(),
          int16_t (*Start)(Record*, int16_t, int16_t), int16_t (*Delete)(Record*)>
DataFile MakeDataFile(const char* name) {
  return {name, Open, Close, [](void* record) { return Start(static_cast<Record*>(record), 0, 0); },
          [](void* record) { return Delete(static_cast<Record*>(record)); }};
}

const DataFile kDataFiles[] = {
    MakeDataFile<CategoryRecord, OPENCAT, CLOSECAT, STARTCAT, DELETECAT>("CAT0300.DAT"),
    MakeDataFile<CompanyRecord, OPENVEN, CLOSEVEN, STARTVEN, DELETEVEN>("VEN0300.DAT"),
    MakeDataFile<BankRecord, OPENBNK, CLOSEBNK, STARTBNK, DELETEBNK>("BNK0300.DAT"),
    MakeDataFile<InvoiceRecord, OPENINV, CLOSEINV, STARTINV, DELETEINV>("INV0300.DAT"),
    MakeDataFile<HistoryRecord, OPENHST, CLOSEHST, STARTHST, DELETEHST>("HST0300.DAT"),
    MakeDataFile<CheckFormRecord, OPENFRM, CLOSEFRM, STARTFRM, DELETEFRM>("FRM0300.DAT"),
    MakeDataFile<SecurityRecord, OPENSEC, CLOSESEC, STARTSEC, DELETESEC>("SEC0300.DAT"),
    MakeDataFile<ReportRecord, OPENRPT, CLOSERPT, STARTRPT, DELETERPT>("RPT0300.DAT"),
};

// Big enough for the longest record, the company's 403 bytes.
using RecordBuffer = std::array<unsigned char, 512>;

template <typename Record>
bool WriteRecords(std::vector<Record> records, int16_t (*write)(Record*)) {
  for (Record& record : records) {
    if (write(&record) != 0) return false;
  }
  return true;
}

// Invoice and history writers take the first free sequence from 1, as every writer of those files.
template <typename Record>
bool WriteRecordsWithFreeSequence(std::vector<Record> records, int16_t (*write)(Record*)) {
  for (Record& record : records) {
    int16_t result = 1;
    for (record.sequence = 1; record.sequence <= kMaxSequence; ++record.sequence) {
      result = write(&record);
      if (result != 1) break;
    }
    if (result != 0) return false;
  }
  return true;
}

// Writes the set file by file; the name of the file that failed, or nullptr.
const char* WriteSet(const DataSet& set) {
  if (!WriteRecords(set.categories, WRITECAT)) return "CAT0300.DAT";
  if (!WriteRecords(set.companies, WRITEVEN)) return "VEN0300.DAT";
  if (!WriteRecords(set.banks, WRITEBNK)) return "BNK0300.DAT";
  if (!WriteRecordsWithFreeSequence(set.invoices, WRITEINV)) return "INV0300.DAT";
  if (!WriteRecordsWithFreeSequence(set.history, WRITEHST)) return "HST0300.DAT";
  if (!WriteRecords(set.checkForms, WRITEFRM)) return "FRM0300.DAT";
  if (!WriteRecords(set.users, WRITESEC)) return "SEC0300.DAT";
  if (!WriteRecords(set.reports, WRITERPT)) return "RPT0300.DAT";
  return nullptr;
}

std::string Summary(const DataSet& set, const std::string& directory) {
  char text[512];
  std::snprintf(text, sizeof text,
                "Demonstration data written to %s: %zu categories, %zu companies, %zu bank "
                "accounts, %zu bills, %zu history items, %zu check forms, %zu users, %zu reports",
                directory.c_str(), set.categories.size(), set.companies.size(), set.banks.size(),
                set.invoices.size(), set.history.size(), set.checkForms.size(), set.users.size(),
                set.reports.size());
  return text;
}

// The settings a fresh demonstration directory starts with.
bool WriteSettings(const fs::path& directory, const fs::path& backup, const fs::path& reports,
                   const Calendar& calendar, std::string* failure) {
  vor::store::Profile profile = vor::store::Profile::Parse("[Orvana]\n");
  profile.Set(kSettingsSection, "FileDir", directory.string());
  profile.Set(kSettingsSection, "BackupDir", backup.string());
  profile.Set(kSettingsSection, "ReportDir", reports.string());
  profile.Set(kSettingsSection, "MultiUser", "0");
  profile.Set(kSettingsSection, "NoCategory", "1");
  profile.Set(kSettingsSection, "CheckMaxDays", std::to_string(kCheckMaxDays));
  profile.Set(kSettingsSection, "LastRoll", std::to_string(calendar.zeroBasedMonth()));
  if (profile.Save((directory / kSettingsFileName).string())) return true;
  *failure = "cannot write " + (directory / kSettingsFileName).string();
  return false;
}

// Writes each standard layout that reports does not hold yet; a layout the user changed stays.
bool WriteLayouts(const fs::path& reports, std::string* failure) {
  for (std::size_t n = 0; n < kDemoLayoutCount; ++n) {
    const fs::path path = reports / kDemoLayouts[n].fileName;
    std::error_code error;
    if (fs::exists(path, error)) continue;
    FILE* file = std::fopen(path.c_str(), "wx");
    const std::size_t length = std::strlen(kDemoLayouts[n].text);
    const bool written =
        file != nullptr && std::fwrite(kDemoLayouts[n].text, 1, length, file) == length;
    if ((file != nullptr && std::fclose(file) != 0) || !written) {
      *failure = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

// Runs the store in the data directory for one job; the store is stopped and the hook and the
// current directory put back however the job ends.
class StoreSession {
 public:
  StoreSession() { previous_ = fs::current_path(error_); }

  ~StoreSession() {
    if (started_) IODEINIT();
    IOSETMESSAGEHOOK(nullptr);
    std::error_code ignored;
    if (!previous_.empty()) fs::current_path(previous_, ignored);
  }

  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  bool Start(const fs::path& directory, std::string* failure) {
    if (error_) {
      *failure = "cannot read the current directory";
      return false;
    }
    if (::chdir(directory.c_str()) != 0) {
      *failure = "cannot change to " + directory.string();
      return false;
    }
    IOSETMESSAGEHOOK(PrintingMessageHook);
    if (IOINIT() != 0) {
      *failure = "the record store did not start";
      return false;
    }
    started_ = true;
    for (const DataFile& file : kDataFiles) {
      if (file.open() != 0) {
        *failure = std::string("cannot open ") + file.name;
        return false;
      }
      ++opened_;
    }
    return true;
  }

  // Ends the job: commits the open transaction and closes the files. Without it the destructor
  // stops the store, which abandons the transaction, so the files keep what they held before.
  bool Finish(std::string* failure) {
    if (UNLOCKCATTBL() != 0) {
      *failure = "the store could not commit the demonstration data";
      return false;
    }
    for (size_t file = 0; file < opened_; ++file) {
      if (kDataFiles[file].close() != 0) {
        *failure = std::string("cannot close ") + kDataFiles[file].name;
        return false;
      }
    }
    opened_ = 0;
    return true;
  }

 private:
  fs::path previous_;
  std::error_code error_;
  bool started_ = false;
  size_t opened_ = 0;
};

bool AnyFileHoldsRecords() {
  RecordBuffer buffer{};
  return std::any_of(std::begin(kDataFiles), std::end(kDataFiles),
                     [&buffer](const DataFile& file) { return file.first(buffer.data()) == 0; });
}

bool DeleteAllRecords(std::string* failure) {
  RecordBuffer buffer{};
  for (const DataFile& file : kDataFiles) {
    int16_t result = 0;
    while ((result = file.first(buffer.data())) == 0) {
      if (file.remove(buffer.data()) != 0) {
        *failure = std::string("cannot delete the records of ") + file.name;
        return false;
      }
    }
    if (result != 2) {
      *failure = std::string("cannot read ") + file.name;
      return false;
    }
  }
  return true;
}

// The names in directory, a folder's with a trailing '/', sorted; empty when it cannot be read.
std::vector<std::string> EntriesOf(const fs::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (entry->is_directory(error)) name += '/';
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What a run that did not write the demonstration left behind it in directory, which held the
// entries before (sorted) or did not exist: "; nothing was written", else the new names. The
// records themselves are never half-written: the run is one store transaction.
std::string WhatWasWritten(const fs::path& directory, bool existed,
                           const std::vector<std::string>& before) {
  std::error_code error;
  if (!existed && fs::exists(directory, error)) {
    return "; this run made the directory " + directory.string();
  }
  std::vector<std::string> added;
  const std::vector<std::string> after = EntriesOf(directory);
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  if (added.empty()) return "; nothing was written";
  std::string text = "; this run wrote only ";
  for (size_t index = 0; index < added.size(); ++index) {
    if (index > 0) text += ", ";
    text += added[index];
  }
  return text + " in " + directory.string();
}

// Which set a run writes.
enum class SetKind { kDemonstration, kNew };

std::string NewSetSummary(const DataSet& set, const std::string& directory) {
  char text[512];
  std::snprintf(text, sizeof text,
                "New data set written to %s: the user %s, who chooses a password at the first "
                "sign-on, and %zu reports",
                directory.c_str(), kAdministratorName, set.reports.size());
  return text;
}

// "YYYYMMDD", the date of an OFX file.
std::string OfxDate(DayNumber date) {
  int16_t month = 0, day = 0, year = 0;
  if (DATEDECODE(date, &month, &day, &year) != 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

std::string OfxAmount(Amount amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", std::round(amount * 100) / 100);
  return std::string(text) == "-0.00" ? "0.00" : text;
}

// The text as XML character data.
std::string XmlText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The statement the bank would give for the demo's checking account today: every uncleared item
// of the register, and one charge the register does not know, so that an import shows both a
// match and a line left to enter. OFX 2.x (XML).
std::string DemoStatementText(const DataSet& set, DayNumber today) {
  const auto bank = std::find_if(set.banks.begin(), set.banks.end(), [](const BankRecord& b) {
    return b.bankId == kDemoStatementBank;
  });
  if (bank == set.banks.end()) return "";
  constexpr Amount kFee = 2.50;
  Amount closing = bank->statementBalance;
  std::string lines;
  int number = 0;
  // An item older than the last statement that the bank has not cleared yet widens the period.
  DayNumber first = bank->statementDate + 1;
  for (const HistoryRecord& item : set.history) {
    if (item.bankId != bank->bankId || item.cleared != 0 || item.voidedDate != 0) continue;
    const int sign = postings::BalanceSign(item.itemType);
    if (sign == 0) continue;
    Add(closing, sign * item.amount);
    first = std::min(first, item.itemDate);
    const bool check = (item.itemType == 1 || item.itemType == 2) && item.checkNumber != 0;
    const char* type = sign > 0 ? "DEP" : (check ? "CHECK" : "DEBIT");
    lines += "<STMTTRN><TRNTYPE>" + std::string(type) + "</TRNTYPE><DTPOSTED>" +
             OfxDate(item.itemDate) + "</DTPOSTED><TRNAMT>" + OfxAmount(sign * item.amount) +
             "</TRNAMT><FITID>DEMO" + OfxDate(item.itemDate) + "-" + std::to_string(++number) +
             "</FITID>";
    if (check) lines += "<CHECKNUM>" + std::to_string(item.checkNumber) + "</CHECKNUM>";
    lines += "<NAME>" + XmlText(TextOf(item.payeeName)) + "</NAME></STMTTRN>\n";
  }
  Add(closing, -kFee);
  lines += "<STMTTRN><TRNTYPE>FEE</TRNTYPE><DTPOSTED>" + OfxDate(today) + "</DTPOSTED><TRNAMT>" +
           OfxAmount(-kFee) + "</TRNAMT><FITID>DEMO" + OfxDate(today) +
           "-FEE</FITID><NAME>Monthly Account Fee</NAME></STMTTRN>\n";
  const std::string start = OfxDate(first);
  const std::string end = OfxDate(today);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
         "<?OFX OFXHEADER=\"200\" VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
         "NEWFILEUID=\"NONE\"?>\n"
         "<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
         "<DTSERVER>" +
         end +
         "</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
         "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO"
         "</SEVERITY></STATUS>\n<STMTRS><CURDEF>USD</CURDEF>\n<BANKACCTFROM><BANKID>041000124"
         "</BANKID><ACCTID>" +
         XmlText(TextOf(bank->accountId)) +
         "</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n<BANKTRANLIST><DTSTART>" + start +
         "</DTSTART><DTEND>" + end + "</DTEND>\n" + lines + "</BANKTRANLIST>\n<LEDGERBAL><BALAMT>" +
         OfxAmount(closing) + "</BALAMT><DTASOF>" + end +
         "</DTASOF></LEDGERBAL>\n</STMTRS></STMTTRNRS></BANKMSGSRSV1>\n</OFX>\n";
}

// Writes the demo statement into the data directory's statements folder; false when it cannot.
bool WriteDemoStatement(const fs::path& directory, const DataSet& set, DayNumber today) {
  const std::string text = DemoStatementText(set, today);
  if (text.empty()) return false;
  const fs::path path = directory / kDemoStatementFile;
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

int WriteInto(const fs::path& directory, bool force, const std::optional<Calendar>& calendar,
              SetKind kind, std::string* message) {
  std::error_code error;
  const fs::path backup = directory / kBackupDirectoryName;
  const fs::path reports = directory / kReportDirectoryName;

  if (!calendar) {
    *message = "the day of the demonstration cannot be encoded";
    return kDemoFailed;
  }
  DataSet built;
  if (kind == SetKind::kNew) {
    built = NewDataSet();
  } else {
    DemoBuilder builder(*calendar);
    if (!builder.Build()) {
      *message = builder.error();
      return kDemoFailed;
    }
    built = builder.set();
  }

  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory)) {
    *message = "cannot create the directory " + directory.string();
    return kDemoFailed;
  }
  if (!fs::exists(directory / kSettingsFileName)) {
    for (const fs::path& folder : {backup, reports}) {
      if (folder.string().size() > kSettingsDirectoryLimit) {
        *message = "the path " + folder.string() + " is longer than the " +
                   std::to_string(kSettingsDirectoryLimit) + " characters the settings hold";
        return kDemoFailed;
      }
      fs::create_directories(folder, error);
      if (error) {
        *message = "cannot create the directory " + folder.string();
        return kDemoFailed;
      }
    }
    if (!WriteLayouts(reports, message)) return kDemoFailed;
    if (!WriteSettings(directory, backup, reports, *calendar, message)) return kDemoFailed;
  }

  StoreSession session;
  if (!session.Start(directory, message)) return kDemoFailed;
  // One transaction from the first look to the last write, so that nothing changes unless all of
  // it is written.
  if (LOCKCATTBL() != 0) {
    *message = "the store could not begin a transaction";
    return kDemoFailed;
  }
  if (AnyFileHoldsRecords()) {
    if (!force) {
      *message = "the data files in " + directory.string() +
                 " already hold records, left as they were" +
                 (kind == SetKind::kNew ? "" : " (use --force to replace them)");
      return session.Finish(message) ? kDemoRefused : kDemoFailed;
    }
    if (!DeleteAllRecords(message)) return kDemoFailed;
  }
  const DataSet& set = built;
  if (const char* failed = WriteSet(set)) {
    *message = std::string("cannot write the records of ") + failed + ", and no record changed";
    return kDemoFailed;
  }
  if (!session.Finish(message)) return kDemoFailed;
  *message = kind == SetKind::kNew ? NewSetSummary(set, directory.string())
                                   : Summary(set, directory.string());
  // The records are in: a statement file that cannot be written is named, not a failure.
  if (kind == SetKind::kDemonstration && !WriteDemoStatement(directory, set, calendar->today())) {
    *message += "; the statement file " + (directory / kDemoStatementFile).string() +
                " could not be written";
  }
  return kDemoWritten;
}

// WriteInto the directory named, with what a failed or refused run left behind added to its
// message: the settings file, the backup directory and the store's own files may be there
// although no record was written.
int Run(const std::string& directoryText, bool force, const std::optional<Calendar>& calendar,
        SetKind kind, std::string* message) {
  std::error_code error;
  fs::path directory = fs::absolute(directoryText, error).lexically_normal();
  if (error || directoryText.empty()) {
    *message = "cannot resolve the directory \"" + directoryText + "\"; nothing was written";
    return kDemoFailed;
  }
  if (!directory.has_filename()) directory = directory.parent_path();  // "dir/" -> "dir"
  const bool existed = fs::exists(directory, error);
  const std::vector<std::string> before = EntriesOf(directory);
  const int result = WriteInto(directory, force, calendar, kind, message);
  if (result != kDemoWritten) *message += WhatWasWritten(directory, existed, before);
  return result;
}

}  // namespace

int WriteDemoData(const std::string& directory, bool force, std::string* message) {
  std::string text;
  const int result = Run(directory, force, Calendar::FromClock(), SetKind::kDemonstration, &text);
  if (message) *message = text;
  return result;
}

int WriteDemoDataAsOf(const std::string& directory, bool force, int year, int month, int day,
                      std::string* message) {
  std::string text;
  const int result =
      Run(directory, force, Calendar::FromDate(year, month, day), SetKind::kDemonstration, &text);
  if (message) *message = text;
  return result;
}

int WriteNewDataSet(const std::string& directory, std::string* message) {
  std::string text;
  const int result = Run(directory, false, Calendar::FromClock(), SetKind::kNew, &text);
  if (message) *message = text;
  return result;
}

}  // namespace vor::demo
