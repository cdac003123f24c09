// Command numbers, window template numbers and help topics of the main program.
#ifndef ORVANA_RESOURCES_COMMAND_IDS_H
#define ORVANA_RESOURCES_COMMAND_IDS_H

namespace vor::command {

// File menu.
inline constexpr int kBackupAllFiles = 9010;
inline constexpr int kBackupBankFile = 9011;
inline constexpr int kBackupCategoryFile = 9012;
inline constexpr int kBackupCompanyFile = 9013;
inline constexpr int kBackupFormFile = 9014;
inline constexpr int kBackupHistoryFile = 9015;
inline constexpr int kBackupInvoiceFile = 9016;
inline constexpr int kBackupReportFile = 9017;
inline constexpr int kBackupSecurityFile = 9018;
inline constexpr int kRestoreAllFiles = 9019;
inline constexpr int kRestoreBankFile = 9020;
inline constexpr int kRestoreCategoryFile = 9021;
inline constexpr int kRestoreCompanyFile = 9022;
inline constexpr int kRestoreFormFile = 9023;
inline constexpr int kRestoreHistoryFile = 9024;
inline constexpr int kRestoreInvoiceFile = 9025;
inline constexpr int kRestoreReportFile = 9026;
inline constexpr int kRestoreSecurityFile = 9027;
inline constexpr int kRollStatisticalTotals = 9028;
inline constexpr int kClearHistoryFile = 9029;
inline constexpr int kSignOn = 9006;
inline constexpr int kExit = 57665;

// View menu.
inline constexpr int kViewBankAccounts = 9060;
inline constexpr int kViewCategories = 9061;
inline constexpr int kViewCompanies = 9062;
inline constexpr int kViewCheckRegister = 9063;
inline constexpr int kViewEnterBills = 9064;
inline constexpr int kViewPayBills = 9065;
inline constexpr int kViewUserSecurity = 9066;
inline constexpr int kViewRunReports = 9067;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

// Help menu.
inline constexpr int kHelpThisWindow = 9003;
inline constexpr int kHelpContents = 9004;
inline constexpr int kAbout = 57664;

// Record commands shared by the record windows (their menus and the toolbar).
inline constexpr int kClearFields = 57632;
inline constexpr int kDeleteRecord = 9041;
inline constexpr int kFirstRecord = 9043;
inline constexpr int kPreviousRecord = 9044;
inline constexpr int kNextRecord = 9045;
inline constexpr int kLastRecord = 9046;

// The Adjust commands of the statistics windows, one per total.
inline constexpr int kAdjustThisMonth = 9047;
inline constexpr int kAdjustLastMonth = 9048;
inline constexpr int kAdjustThisYear = 9049;
inline constexpr int kAdjustLastYear = 9050;

// Keys of the accelerator table that reach the active window.
inline constexpr int kPrint = 57607;
inline constexpr int kUndo = 57643;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

}  // namespace vor::command

namespace vor::window {

// Dialog template numbers of the fifteen kinds of MDI window; the number divided by 100 is the
// window's sender number in hints, and 100 plus it is its help topic.
inline constexpr int kCategoryInformation = 100;     // CVor1Form
inline constexpr int kCategoryStatistics = 200;      // CVor2Form
inline constexpr int kCompanyInformation = 300;      // CVor3Form
inline constexpr int kCompanySpecialOptions = 400;   // CVor4Form
inline constexpr int kCompanyStatistics = 500;       // CVor5Form
inline constexpr int kBankAccountInformation = 600;  // CVor6Form
inline constexpr int kBankAccountStatistics = 700;   // CVor7Form
inline constexpr int kEnterBill = 1000;              // CVor10Form
inline constexpr int kBillsByCompany = 1400;         // CVor14Form
inline constexpr int kPaymentsByCompany = 1700;      // CVor17Form
inline constexpr int kPayBills = 2000;               // CVor20Form
inline constexpr int kCheckRegister = 3000;          // CVor30Form
inline constexpr int kUserSecurity = 4000;           // CVor40Form
inline constexpr int kRunReports = 4100;             // CVor41Form
inline constexpr int kReportDefinition = 4400;       // CVor44Form

// Modal dialogs with help topics of their own.
inline constexpr int kRollTotals = 4200;
inline constexpr int kClearHistory = 4300;
inline constexpr int kCategorySummarization = 4500;
inline constexpr int kSignOn = 8000;
inline constexpr int kInputBox = 8100;
inline constexpr int kListBox = 8200;
inline constexpr int kAbout = 8300;

// The help topic of a window or dialog: 100 + its template number / 100 (the sign-on uses 146).
inline constexpr int HelpTopic(int templateNumber) {
  return templateNumber == kSignOn ? 146 : 100 + templateNumber / 100;
}
inline constexpr int kHelpContentsTopic = 0;

}  // namespace vor::window

#endif  // ORVANA_RESOURCES_COMMAND_IDS_H
