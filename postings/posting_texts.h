// The texts of the postings: the numbers of the messages their results name, and the fixed words
// they write into records (payee names, latest-activity names, check keys), which the program
// loads from its string table and hands in.
#ifndef ORVANA_POSTINGS_POSTING_TEXTS_H
#define ORVANA_POSTINGS_POSTING_TEXTS_H

#include <string>

#include "resources/string_ids.h"

namespace vor::postings {

namespace text {
// The shared texts: the file and operation texts of the file error box (9160 to 9180), the fixed
// words (9102 ...).
using namespace vor::text;

// Input errors a posting refuses with; the windows check most of them first.
inline constexpr int kCategoryRequired = 9204;
inline constexpr int kStartingCheckNumberInvalid =
    9248;  // "Starting check number is not a valid number"  // "Category name is required"
inline constexpr int kCompanyOnHold = 9279;  // "Company on hold - payments are not allowed"
inline constexpr int kSplitDoesNotBalance =
    9283;                                       // "Amount entered does not balance with amount due"
inline constexpr int kDatePaidInvalid = 9287;   // "Date paid is not a valid date"
inline constexpr int kDatePaidInFuture = 9288;  // "Date paid can not be a future date"
inline constexpr int kPaymentTypeRequired = 9289;   // "Payment type must be selected"
inline constexpr int kCheckBankRequired = 9290;     // "Bank account not selected for manual check"
inline constexpr int kTransferBankRequired = 9291;  // "Bank account not selected for bank transfer"
inline constexpr int kCheckNumberInvalid = 9292;    // "Check number is not a valid number"
inline constexpr int kCheckNumberUsed = 9293;  // "Check number already used for this bank account"
inline constexpr int kPaymentExceedsBalance =
    9294;                                        // "Payment amount exceeds bank account balance"
inline constexpr int kItemCleared = 9307;        // "This item has been cleared"
inline constexpr int kItemAlreadyVoided = 9308;  // "This item is already voided"
inline constexpr int kBankRequired = 9315;       // "A bank account must be selected"
inline constexpr int kStartingCheckNumberUsed =
    9339;  // "Starting check number already used for this account"
inline constexpr int kCheckDateInvalid = 9340;  // "Check date is not a valid date"
inline constexpr int kComputerGeneratedItem =
    9375;                                         // "Computer generated items can not be corrected"
inline constexpr int kCheckAmountInvalid = 9379;  // "Check amount is not a valid amount"
inline constexpr int kPayeeRequired = 9380;       // "A payee name is required"
inline constexpr int kCheckExceedsBalance = 9381;  // "Check amount exceeds bank account balance"
inline constexpr int kWithdrawalAmountInvalid = 9384;  // "Withdrawal amount is not a valid amount"
inline constexpr int kWithdrawalDateInvalid = 9385;    // "Withdrawal date is not a valid date"
inline constexpr int kWithdrawalExceedsBalance =
    9386;  // "Withdrawal amount exceeds bank account balance"
inline constexpr int kDepositAmountInvalid = 9389;     // "Deposit amount is not a valid amount"
inline constexpr int kDepositDateInvalid = 9390;       // "Deposit date is not a valid date"
inline constexpr int kCorrectionAmountInvalid = 9393;  // "Amount entered is not a valid"
inline constexpr int kNameRequired = 9394;             // "A name is required"
inline constexpr int kCorrectionExceedsBalance =
    9395;  // "Amount entered exceeds bank account balance"
inline constexpr int kCorrectionSplitDoesNotBalance =
    9396;                                           // "... does not balance to category amounts"
inline constexpr int kStatementDateInvalid = 9459;  // "Statement date is not a valid date"

// The general errors that follow a file error, one per posting window.
inline constexpr int kPaymentNotEntered = 9286;  // "Payment was not entered, due to previous error"
inline constexpr int kChecksNotPrinted = 9325;   // "Checks not printed, due to previous error"
inline constexpr int kCheckNotEntered = 9378;    // "Check was not entered, due to previous error"
inline constexpr int kWithdrawalNotEntered =
    9383;  // "Withdrawal was not entered, due to previous error"
inline constexpr int kDepositNotEntered = 9388;  // "Deposit was not entered, due to previous error"
inline constexpr int kCorrectionNotMade = 9392;  // "Correction was not made, due to previous error"
inline constexpr int kAccountNotReconciled =
    9454;  // "Account not reconciled due to previous error"
}  // namespace text

// The fixed words a posting writes, as the program's string table gives them; each defaults to
// the table's own text.
struct PostingTexts {
  std::string bank = "Bank";                     // 9102: the check key "Bank 3"
  std::string cash = "Cash";                     // 9103: the check key of cash
  std::string noCategory = "No Category";        // 9104: a split slot that posts nowhere
  std::string voided = "Voided";                 // 9112
  std::string deleted = "Deleted";               // 9113
  std::string withdrawal = "Withdrawal";         // 9125: payee of a withdrawal
  std::string deposit = "Deposit";               // 9126: payee of a deposit
  std::string corrected = "Corrected";           // 9127
  std::string serviceCharge = "Service Charge";  // 9129
  std::string miscellaneousCharge = "Miscellaneous Charge";  // 9130
  std::string interestEarned = "Interest Earned";            // 9131
  std::string statement = "Statement";                       // 9132: "Statement 03/31/1994"
};

}  // namespace vor::postings

#endif  // ORVANA_POSTINGS_POSTING_TEXTS_H
