// Control, command and text numbers of the three company windows (information, special options,
// statistics).
#ifndef ORVANA_MASTERS_COMPANY_IDS_H
#define ORVANA_MASTERS_COMPANY_IDS_H

#include "masters/record_messages.h"
#include "resources/command_ids.h"

namespace vor::company {

// Texts the three windows share.
inline constexpr int kUnsavedChangesText = 9219;  // "Company info was changed, are you sure?"
inline constexpr int kDeleteConfirmText = 9220;   // "This company will be deleted, are you sure?"
inline constexpr int kNotUpdatedText = 9221;    // "Company was not updated, due to previous error"
inline constexpr int kNameRequiredText = 9222;  // "Company name is required"
inline constexpr int kNameUsedText = 9223;      // "Company name is already used"
inline constexpr int kNothingSelectedText = 9224;  // "A company name must be selected prior ..."
inline constexpr int kHasActivityText = 9225;  // "This company has activity and can not be deleted"
inline constexpr int kEmptyListText = 9226;
inline constexpr int kNoPreviousText = 9227;
inline constexpr int kNoNextText = 9228;
inline constexpr int kUsuallyDueInvalidText =
    9229;  // "Usually due is not a valid day of the month"

// The record window messages of the three windows.
inline constexpr RecordMessages kCompanyMessages{.unsavedChanges = kUnsavedChangesText,
                                                 .deleteConfirm = kDeleteConfirmText,
                                                 .saveFailed = kNotUpdatedText,
                                                 .nothingSelected = kNothingSelectedText,
                                                 .hasActivity = kHasActivityText,
                                                 .emptyList = kEmptyListText,
                                                 .noPrevious = kNoPreviousText,
                                                 .noNext = kNoNextText};

}  // namespace vor::company

// Company Information (dialog 300).
namespace vor::company_information {

inline constexpr int kName = 301;  // the selector; typing a new name makes a new company
inline constexpr int kAddress1 = 302;
inline constexpr int kAddress2 = 303;
inline constexpr int kCity = 304;
inline constexpr int kState = 305;
inline constexpr int kZip = 306;
inline constexpr int kPhone = 307;
inline constexpr int kContact = 308;
inline constexpr int kAccount = 309;
inline constexpr int kNotes = 310;
inline constexpr int kMoreInfo = 311;      // leads on to special options
inline constexpr int kShowStats = 312;     // leads on to company statistics
inline constexpr int kShowBills = 313;     // leads on to the company's bills
inline constexpr int kShowPayments = 314;  // leads on to the company's payments

// Label and button texts (20000 and the control id) and group titles.
inline constexpr int kTextNameLabel = 20301;           // "&Name"
inline constexpr int kTextAddress1Label = 20302;       // "Address &1"
inline constexpr int kTextAddress2Label = 20303;       // "Address &2"
inline constexpr int kTextCityLabel = 20304;           // "&City"
inline constexpr int kTextStateLabel = 20305;          // "&State"
inline constexpr int kTextZipLabel = 20306;            // "&Zip"
inline constexpr int kTextPhoneLabel = 20307;          // "&Phone"
inline constexpr int kTextContactLabel = 20308;        // "C&ontact"
inline constexpr int kTextAccountLabel = 20309;        // "Acco&unt"
inline constexpr int kTextNotesLabel = 20310;          // "No&tes"
inline constexpr int kTextMoreInfoButton = 20311;      // "More Info..."
inline constexpr int kTextShowStatsButton = 20312;     // "Show Stats..."
inline constexpr int kTextShowBillsButton = 20313;     // "Show Bills..."
inline constexpr int kTextShowPaymentsButton = 20314;  // "Show Paymts..."
inline constexpr int kTextRequiredGroup = 20350;       // "Required Fields"
inline constexpr int kTextOptionalGroup = 20351;       // "Optional Fields"

}  // namespace vor::company_information

// Company Special Options (dialog 400).
namespace vor::company_special_options {

inline constexpr int kCompany = 401;  // the selector, a pick list
inline constexpr int kCategory = 402;
inline constexpr int kDescription = 403;
inline constexpr int kUsuallyDue = 404;
inline constexpr int kOnHold = 405;
inline constexpr int kNoChecks = 406;
inline constexpr int kForm941Required = 407;
inline constexpr int kTaxId = 408;

// Label texts (20000 and the control id), the OK button and group titles.
inline constexpr int kTextCompanyLabel = 20401;        // "&Company"
inline constexpr int kTextCategoryLabel = 20402;       // "Ca&tegory"
inline constexpr int kTextDescriptionLabel = 20403;    // "&Description"
inline constexpr int kTextUsuallyDueLabel = 20404;     // "&Usually Due"
inline constexpr int kTextOnHoldLabel = 20405;         // "&On Hold"
inline constexpr int kTextNoChecksLabel = 20406;       // "&No Checks"
inline constexpr int kTextForm941Label = 20407;        // "&941 Required"
inline constexpr int kTextTaxIdLabel = 20408;          // "Tax &Id"
inline constexpr int kTextDefaultsGroup = 20450;       // "Bill Entry Defaults"
inline constexpr int kTextPaymentGroup = 20451;        // "Payment Processing Options"
inline constexpr int kTextMiscellaneousGroup = 20452;  // "Miscellaneous Options"
inline constexpr int kTextOkButton = 20499;            // "OK"

}  // namespace vor::company_special_options

// Company Statistics (dialog 500).
namespace vor::company_statistics {

inline constexpr int kName = 501;  // the selector, a pick list
inline constexpr int kThisMonth = 502;
inline constexpr int kLastMonth = 503;
inline constexpr int kThisYear = 504;
inline constexpr int kLastYear = 505;
inline constexpr int kCurrentDueAmount = 506;
inline constexpr int kCurrentDueDate = 507;
inline constexpr int kCurrentDueCount = 508;
inline constexpr int kDisputedAmount = 509;
inline constexpr int kDisputedDate = 510;
inline constexpr int kDisputedCount = 511;
inline constexpr int kLastActivityAmount = 512;
inline constexpr int kLastActivityDate = 513;
inline constexpr int kLastActivityCheck = 514;

// The Adjust commands.
using vor::command::kAdjustLastMonth;
using vor::command::kAdjustLastYear;
using vor::command::kAdjustThisMonth;
using vor::command::kAdjustThisYear;
inline constexpr int kAdjustCurrentDueAmount = 550;
inline constexpr int kAdjustCurrentDueDate = 551;
inline constexpr int kAdjustCurrentDueCount = 552;
inline constexpr int kAdjustDisputedAmount = 553;
inline constexpr int kAdjustDisputedDate = 554;
inline constexpr int kAdjustDisputedCount = 555;

// Captions and prompts of the Adjust input boxes, and their input errors.
inline constexpr int kStatisticsCaption = 9230;  // "Adjust Company Statistics"
inline constexpr int kTotalPrompt = 9231;        // "Enter new total payment amount"
inline constexpr int kCurrentDueCaption = 9232;  // "Adjust Current Due Info"
inline constexpr int kCurrentDueAmountPrompt = 9233;
inline constexpr int kCurrentDueDatePrompt = 9234;
inline constexpr int kCurrentDueCountPrompt = 9235;
inline constexpr int kDisputedCaption = 9236;  // "Adjust Disputed Bills Info"
inline constexpr int kDisputedAmountPrompt = 9237;
inline constexpr int kDisputedDatePrompt = 9238;
inline constexpr int kDisputedCountPrompt = 9239;
inline constexpr int kInvalidDateText = 9263;    // "Input is not a valid date"
inline constexpr int kInvalidNumberText = 9264;  // "Input is not a valid number"

// Label texts (20000 and the control id), group titles and the Adjust submenus. The menu words of
// the commands are the texts of their command numbers (9047 to 9050, 550 to 555).
inline constexpr int kTextNameLabel = 20501;                // "&Name"
inline constexpr int kTextThisMonthLabel = 20502;           // "Th&is Month"
inline constexpr int kTextLastMonthLabel = 20503;           // "&Last Month"
inline constexpr int kTextThisYearLabel = 20504;            // "This &Year"
inline constexpr int kTextLastYearLabel = 20505;            // "Last Yea&r"
inline constexpr int kTextCurrentDueAmountLabel = 20506;    // "A&mount"
inline constexpr int kTextCurrentDueDateLabel = 20507;      // "&Date"
inline constexpr int kTextCurrentDueCountLabel = 20508;     // "&Count"
inline constexpr int kTextDisputedAmountLabel = 20509;      // "Am&ount"
inline constexpr int kTextDisputedDateLabel = 20510;        // "Da&te"
inline constexpr int kTextDisputedCountLabel = 20511;       // "Co&unt"
inline constexpr int kTextLastActivityAmountLabel = 20512;  // "Amount": every letter taken
inline constexpr int kTextLastActivityDateLabel = 20513;    // "Date": every letter taken
inline constexpr int kTextLastActivityCheckLabel = 20514;   // "Chec&k #"
inline constexpr int kTextSelectGroup = 20550;              // "Select Company"
inline constexpr int kTextTotalsGroup = 20551;              // "Total Payments"
inline constexpr int kTextCurrentDueGroup = 20552;          // "Current Due"
inline constexpr int kTextDisputedGroup = 20553;            // "Disputed Bills"
inline constexpr int kTextLastActivityGroup = 20554;        // "Last Activity"
inline constexpr int kTextStatisticsSubmenu = 20560;        // "Adjust &Statistics"
inline constexpr int kTextCurrentDueSubmenu = 20561;        // "Adjust &Current Due Info"
inline constexpr int kTextDisputedSubmenu = 20562;          // "Adjust &Disputed Bills Info"

}  // namespace vor::company_statistics

#endif  // ORVANA_MASTERS_COMPANY_IDS_H
