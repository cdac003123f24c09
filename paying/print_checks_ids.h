// Control, command and text numbers of Print Checks (dialog 2400) and its check run.
#ifndef ORVANA_PAYING_PRINT_CHECKS_IDS_H
#define ORVANA_PAYING_PRINT_CHECKS_IDS_H

namespace vor::print_checks {

inline constexpr int kTemplate = 2400;
inline constexpr int kCheckFormSetupTemplate = 2500;

// Controls.
inline constexpr int kAccount = 2401;
inline constexpr int kAmountSelected = 2402;
inline constexpr int kNewBalance = 2403;
inline constexpr int kNumberOfChecks = 2404;
inline constexpr int kStartingNumber = 2405;
inline constexpr int kCheckDate = 2406;
inline constexpr int kFormName = 2407;
inline constexpr int kTestCheck = 2408;
inline constexpr int kSetupForm = 2409;
inline constexpr int kConfirmEach = 2410;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kPrinterSetupCommand = 57606;

inline constexpr int kStartingNumberLength = 6;
inline constexpr int kCheckDateLength = 10;

// Messages.
inline constexpr int kBadStartingNumber = 9248;
inline constexpr int kStartingNumberUsed = 9339;
inline constexpr int kBadCheckDate = 9340;
inline constexpr int kNoForm = 9341;
inline constexpr int kPrintManagerOff = 9342;
inline constexpr int kBackupRecommended = 9323;
inline constexpr int kReadyToPrint = 9324;
inline constexpr int kChecksNotPrinted = 9325;
inline constexpr int kTakeBackup = 9326;
inline constexpr int kRestoreNow = 9327;
inline constexpr int kTestNotAllowed = 9328;
inline constexpr int kAnotherTest = 9329;
inline constexpr int kTestPayee = 9330;  // to 9337: the test check's texts
inline constexpr int kCheckPrinted = 9343;
inline constexpr int kWillBeVoided = 9344;
inline constexpr int kCancelConfirm = 9345;
inline constexpr int kAbortRun = 9346;

// Labels and the run's own texts.
inline constexpr int kTextTitle = 62700;            // "Print Checks"
inline constexpr int kTextAccountLabel = 62701;     // "Account"
inline constexpr int kTextAmountLabel = 62702;      // "Amount Selected"
inline constexpr int kTextNewBalanceLabel = 62703;  // "New Balance"
inline constexpr int kTextCountLabel = 62704;       // "No. of Checks"
inline constexpr int kTextStartLabel = 62705;       // "&Starting Check #"
inline constexpr int kTextDateLabel = 62706;        // "&Date Checks"
inline constexpr int kTextFormLabel = 62707;        // "&Form Name"
inline constexpr int kTextConfirmBox = 62708;       // "&Confirm Each Check"
inline constexpr int kTextTestButton = 62709;       // "&Test Check"
inline constexpr int kTextSetupButton = 62710;      // "Set&up Form..."
inline constexpr int kTextFileMenu = 62711;         // "&File"
inline constexpr int kTextPrinterSetup = 62712;     // "&Printer Setup"
inline constexpr int kTextRunDone = 62713;          // "%1 checks printed to %2"
inline constexpr int kTextRunDoneNoFile = 62714;    // "Check run completed"
inline constexpr int kTextCheckDetail = 62715;      // "%1 - %2"
inline constexpr int kTextOutputFailed = 62716;     // the printer or file failed

}  // namespace vor::print_checks

#endif  // ORVANA_PAYING_PRINT_CHECKS_IDS_H
