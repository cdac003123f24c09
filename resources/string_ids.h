// Numbers of the string-table texts that the shell and many windows share (resources/strings.cpp).
#pragma once

namespace vor::text {

// Main frame and window titles. A template's text is the title, "\nVORDOC\n" and, for the first
// template, the document name; TitleText() gives the title alone.
inline constexpr int kProgramTitle = 2;  // "The Orvana"
inline constexpr int kCategoryInformationTitle = 3;
inline constexpr int kCategoryStatisticsTitle = 4;
inline constexpr int kCompanyInformationTitle = 5;
inline constexpr int kCompanySpecialOptionsTitle = 6;
inline constexpr int kCompanyStatisticsTitle = 7;
inline constexpr int kBankAccountInformationTitle = 8;
inline constexpr int kBankAccountStatisticsTitle = 9;
inline constexpr int kEnterBillTitle = 12;
inline constexpr int kBillsByCompanyTitle = 13;
inline constexpr int kPaymentsByCompanyTitle = 14;
inline constexpr int kPayBillsTitle = 15;
inline constexpr int kCheckRegisterTitle = 16;
inline constexpr int kUserSecurityTitle = 17;
inline constexpr int kRunReportsTitle = 18;
inline constexpr int kReportDefinitionTitle = 19;

// Status bar.
inline constexpr int kUserPaneWidth = 9001;  // 25 blanks: only its length sizes the user pane
inline constexpr int kBackupPane = 9002;     // "Backup", shown while the document is modified
inline constexpr int kIdleMessage = 57345;   // "Ready", the message pane with no prompt to show

// Texts the application loads once and hands to every window.
inline constexpr int kYes = 9100;
inline constexpr int kNo = 9101;
inline constexpr int kBank = 9102;        // bankText: "Bank 3" check keys
inline constexpr int kCash = 9103;        // cashText: the check key of a cash payment
inline constexpr int kNoCategory = 9104;  // noCategoryText: the category that posts nowhere
inline constexpr int kAllCompanies = 9105;
inline constexpr int kAllCategories = 9106;

// History item types as the lists show them.
inline constexpr int kTypeRegular = 9107;     // "Reg"
inline constexpr int kTypeManual = 9108;      // "Man"
inline constexpr int kTypeTransfer = 9109;    // "Xfer"
inline constexpr int kTypeWithdrawal = 9110;  // "With"
inline constexpr int kTypeDeposit = 9111;     // "Dep"
inline constexpr int kVoided = 9112;
inline constexpr int kDeleted = 9113;
inline constexpr int kCorrected = 9127;

// Grid headings.
inline constexpr int kHeadingDateDue = 9114;
inline constexpr int kHeadingAmountDue = 9115;
inline constexpr int kHeadingDisputed = 9116;
inline constexpr int kHeadingName = 9117;
inline constexpr int kHeadingDescription = 9118;
inline constexpr int kHeadingDatePaid = 9119;
inline constexpr int kHeadingPaymentAmount = 9120;
inline constexpr int kHeadingCheckNumber = 9121;
inline constexpr int kHeadingType = 9122;
inline constexpr int kHeadingDate = 9123;
inline constexpr int kHeadingAmount = 9124;
inline constexpr int kHeadingCompany = 9128;

// Payee names of items that have no payee.
inline constexpr int kWithdrawalPayee = 9125;
inline constexpr int kDepositPayee = 9126;
inline constexpr int kServiceChargePayee = 9129;
inline constexpr int kMiscellaneousChargePayee = 9130;
inline constexpr int kInterestEarnedPayee = 9131;
inline constexpr int kStatementPayee = 9132;

// Words that mark a report layout's needs.
inline constexpr int kLandscapeWord = 9133;
inline constexpr int kSummarizeWord = 9134;

// Captions of the message boxes.
inline constexpr int kConfirmCaption = 9150;       // "Confirm Action"
inline constexpr int kWarningCaption = 9151;       // "Warning"
inline constexpr int kInputErrorCaption = 9152;    // "Input Error"
inline constexpr int kGeneralErrorCaption = 9153;  // "General Error"
inline constexpr int kFileErrorCaption = 9154;     // "File Error", when no one file is to blame

// The file named in a file error box (its caption).
inline constexpr int kBankFileError = 9160;
inline constexpr int kCategoryFileError = 9161;
inline constexpr int kFormFileError = 9162;
inline constexpr int kHistoryFileError = 9163;
inline constexpr int kInvoiceFileError = 9164;
inline constexpr int kReportFileError = 9165;
inline constexpr int kSecurityFileError = 9166;
inline constexpr int kCompanyFileError = 9167;

// The operation that failed (the first line of a file error box).
inline constexpr int kFileReadError = 9168;
inline constexpr int kFileUpdateError = 9169;
inline constexpr int kFileDeleteError = 9170;
inline constexpr int kFileWriteError = 9171;
inline constexpr int kFileReadConcurrencyError = 9172;    // a listed record is gone
inline constexpr int kFileUpdateConcurrencyError = 9173;  // someone else changed the record
inline constexpr int kFileDeleteConcurrencyError = 9174;  // the same, before a delete
inline constexpr int kFileLockError = 9175;               // "File lock error - file in use"
inline constexpr int kFileUnlockError = 9176;
inline constexpr int kFileRepositionError = 9177;
inline constexpr int kFileStartError = 9178;
inline constexpr int kFileBackupError = 9179;
inline constexpr int kFileRestoreError = 9180;

// The statistics windows' adjust boxes.
inline constexpr int kInvalidAmount = 9218;  // "Input is not a valid amount"

// Start-up and exit.
inline constexpr int kBackupBeforeExit = 9181;
inline constexpr int kRollDue = 9468;  // "New month, statistical totals should be rolled"
inline constexpr int kRollNow = 9469;  // "OK to roll totals now?"
inline constexpr int kRollBeforeEntering = 9470;  // "Do not enter or update any data until rolled"

// Our own texts.
// Asked before a second roll in the month "LastRoll" names: it would move the totals gathered
// since the first roll over last month's.
inline constexpr int kRollAgain = 9475;  // "Totals were already rolled this month\nOK to roll ..."

// The record windows' own words: the Edit menu (the navigation items take the window's noun for
// %1), the nouns, the OK and Cancel buttons, and the refusal of a change without the right.
inline constexpr int kRecordMenuEdit = 60100;         // "&Edit"
inline constexpr int kRecordMenuClearFields = 60101;  // "&Clear Fields"
inline constexpr int kRecordMenuDelete = 60102;       // "&Delete %1"
inline constexpr int kRecordMenuFirst = 60103;        // "&First %1"
inline constexpr int kRecordMenuPrevious = 60104;     // "&Prev %1"
inline constexpr int kRecordMenuNext = 60105;         // "&Next %1"
inline constexpr int kRecordMenuLast = 60106;         // "&Last %1"
inline constexpr int kRecordNounCategory = 60107;     // "Category"
inline constexpr int kRecordNounCompany = 60108;      // "Company"
inline constexpr int kRecordNounAccount = 60109;      // "Account"
inline constexpr int kRecordNounReport = 60110;       // "Report"
inline constexpr int kRecordNounUser = 60111;         // "User"
inline constexpr int kButtonOk = 60112;               // "OK"
inline constexpr int kButtonCancel = 60113;           // "Cancel"
inline constexpr int kRecordNoUpdateRight = 60114;    // the signed-on user may not change these

// The maintenance dialogs' group titles.
inline constexpr int kRollFilesGroup = 60200;           // "Select Totals to Roll"
inline constexpr int kRollOptionsGroup = 60201;         // "Clear Options"
inline constexpr int kSummarizationOptionsGroup = 60202;  // "Summarization Options"
inline constexpr int kClearHistoryCriteriaGroup = 64500;  // "Selection Criteria"
inline constexpr int kClearHistoryOptionsGroup = 64501;   // "Clear Options"

// The first start without data files (dialog 65000) and the new password a user marked to change
// it chooses at sign-on (dialog 65010).
inline constexpr int kFirstStartCaption = 65000;       // "Starting Without Data"
inline constexpr int kFirstStartPrompt = 65001;        // "There are no data files in %1 yet..."
inline constexpr int kFirstStartNewDataSet = 65002;    // "A &new empty data set"
inline constexpr int kFirstStartDemoDataSet = 65003;   // "The &demonstration data set"
inline constexpr int kFirstStartQuit = 65004;          // "&Quit"
inline constexpr int kFirstStartNewSetFailed = 65005;  // "The new data set could not be written"
inline constexpr int kFirstStartDemoFailed = 65006;  // "The demonstration ... could not be written"
inline constexpr int kNewPasswordCaption = 65010;    // "Choose a New Password"
inline constexpr int kNewPasswordPrompt = 65011;     // "%1 must choose a new password..."
inline constexpr int kNewPasswordLabel = 65012;      // "&New Password"
inline constexpr int kNewPasswordVerifyLabel = 65013;  // "&Verify Password"
inline constexpr int kNewPasswordRequired = 65014;     // "A new password must be typed"
inline constexpr int kNewPasswordsDiffer = 65015;      // "The two passwords are not the same"
inline constexpr int kNewPasswordCharacters = 65016;   // "...letters, digits and punctuation only"

}  // namespace vor::text
