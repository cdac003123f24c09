// demo_data.h: writes the demonstration data set of The Orvana into a data directory.
#ifndef ORVANA_TOOLS_DEMO_DATA_H
#define ORVANA_TOOLS_DEMO_DATA_H

#include <string>
#include <vector>

#include "voriobt.h"

namespace vor::demo {

// The records of the eight files of one data set.
struct DataSet {
  std::vector<CategoryRecord> categories;
  std::vector<CompanyRecord> companies;
  std::vector<BankRecord> banks;
  std::vector<InvoiceRecord> invoices;
  std::vector<HistoryRecord> history;
  std::vector<CheckFormRecord> checkForms;
  std::vector<SecurityRecord> users;
  std::vector<ReportRecord> reports;
};

// The account and the file (inside the data directory) of the demonstration's statement.
inline constexpr int16_t kDemoStatementBank = 1;
inline constexpr const char* kDemoStatementFile = "statements/first-national.ofx";

// Results of WriteDemoData, also the exit codes of vordemo.
inline constexpr int kDemoWritten = 0;  // the eight files hold the demonstration set
inline constexpr int kDemoFailed = 1;   // a directory, the settings file or the store failed
inline constexpr int kDemoRefused = 2;  // the data files already held records and force was off

// Makes directory (and its "backup" directory) when missing. When it holds no "VOR0300.INI", writes
// the standard report layouts missing from its "reports" directory into it, and a settings file
// whose FileDir, BackupDir and ReportDir name those directories absolutely, with MultiUser 0,
// NoCategory 1, CheckMaxDays 90 and LastRoll set to this month (zero-based), so that no roll is due
// at the first start; an existing settings file is used as it stands. Then starts the store from
// that directory, opens the eight files (creating missing ones) and writes the demonstration
// records, every date relative to today.
//
// When any file already holds a record, nothing is written and kDemoRefused is returned, unless
// force is set: then every record of the eight files is deleted first. The deletions and the writes
// form one store transaction, so a run that fails leaves the files as they were.
//
// The call changes the current directory and the store's message hook while it runs (error boxes
// go to stderr, questions are answered OK); on return the previous current directory is back, the
// store is stopped and its default hook installed. *message (when not null) receives a one-line
// summary on success, else the reason of the refusal or failure followed by what the run left in
// directory all the same: "; nothing was written", or the names it added there (the settings
// file, the backup directory, the store's own files), or that it made the directory.
//
// The demonstration also gets the bank's statement of its checking account (kDemoStatementBank)
// as of today, an OFX 2.x file at kDemoStatementFile in directory: every uncleared item of the
// account and one charge the register does not hold, closing at the balance they make. A file
// that cannot be written is named in *message; the records stay written.
int WriteDemoData(const std::string& directory, bool force, std::string* message);

// WriteDemoData with every date taken relative to the given day (month 1 to 12) instead of today,
// for looking at the set at a month's or a year's end. kDemoFailed when the store cannot encode the
// day.
int WriteDemoDataAsOf(const std::string& directory, bool force, int year, int month, int day,
                      std::string* message);

// A new empty data set, written as WriteDemoData writes the demonstration (the directories, the
// settings file and the standard layouts when it holds no settings file, one store transaction)
// but holding only the standard report definitions and one user, "ADMIN": every right, user
// security as the initial window, an empty password and the must-change mark
// (VOR_MUST_CHANGE_PASSWORD), so that the first sign-on asks for the password before anything
// else. Never replaces records: data files that hold any give kDemoRefused.
int WriteNewDataSet(const std::string& directory, std::string* message);

}  // namespace vor::demo

#endif  // ORVANA_TOOLS_DEMO_DATA_H
