// Control and text numbers of the user security window (dialog 4000).
#ifndef ORVANA_MASTERS_SECURITY_IDS_H
#define ORVANA_MASTERS_SECURITY_IDS_H

#include "masters/record_messages.h"
#include "resources/string_ids.h"

namespace vor::security {

// Controls.
inline constexpr int kNameId = 4001;  // the selector; a typed new name makes a new user
inline constexpr int kPasswordId = 4002;
inline constexpr int kVerifyPasswordId = 4003;
inline constexpr int kPasswordNotRequiredId = 4004;
inline constexpr int kReportsId = 4006;
inline constexpr int kFirstAccessId = 4010;   // 4010 + function, functions 0 to 6
inline constexpr int kFirstUpdateId = 4020;   // 4020 + function, functions 0 to 4 only
inline constexpr int kFirstInitialId = 4030;  // 4030 + function, functions 0 to 6

// The functions of the rows; only the first five have an update box of their own (entering and
// paying bills have no separate update right).
inline constexpr int kFunctionCount = 7;
inline constexpr int kUpdateBoxCount = 5;

// Entry limits: the record's text widths less the terminator.
inline constexpr int kNameLength = 30;
inline constexpr int kPasswordLength = 10;

// Label texts of the string table: the controls' at their ids, the rights grid's and the groups'
// from 20800.
inline constexpr int kTextNameLabel = 4001;                 // "&Name"
inline constexpr int kTextPasswordLabel = 4002;             // "&Password"
inline constexpr int kTextVerifyPasswordLabel = 4003;       // "Ve&rify Password"
inline constexpr int kTextPasswordNotRequiredLabel = 4004;  // "Password No&t Required"
inline constexpr int kTextReportsLabel = 4006;              // "Reports..."
inline constexpr int kTextFirstFunctionLabel = 20801;  // 20801 + function: "&Category Information"
inline constexpr int kTextCanAccessHeading = 20810;    // "Can Access"
inline constexpr int kTextCanUpdateHeading = 20811;    // "Can Update"
inline constexpr int kTextInitialWindowHeading = 20812;  // "Initial Window"
inline constexpr int kTextRequiredGroup = 20850;         // "Required Fields"
inline constexpr int kTextFunctionsGroup = 20851;        // "Functions Allowed "

// Messages.
inline constexpr int kTextUnsavedChanges = 9397;      // "Security info was changed, are you sure?"
inline constexpr int kTextSaveFailed = 9398;          // "Security was not updated, ..."
inline constexpr int kTextNothingSelected = 9399;     // "A user name must be selected prior ..."
inline constexpr int kTextNameRequired = 9400;        // "User name is required"
inline constexpr int kTextNameInUse = 9401;           // "User name is already in use"
inline constexpr int kTextPasswordRequired = 9402;    // "Password is required"
inline constexpr int kTextVerifyRequired = 9403;      // "Verify password is required"
inline constexpr int kTextPasswordsDiffer = 9404;     // "Password and verify password do not match"
inline constexpr int kTextAccessRequired = 9405;      // "Access to at least one function is ..."
inline constexpr int kTextUpdateNeedsAccess = 9406;   // "Access is required to allow update"
inline constexpr int kTextInitialNeedsAccess = 9407;  // "Access is required for initial window"
inline constexpr int kTextInitialRequired = 9408;     // "An initial window must be selected"
inline constexpr int kTextDeleteConfirm = 9409;       // "This user will be deleted, are you sure?"
inline constexpr int kTextEmptyList = 9410;           // "There are no user records to select"
inline constexpr int kTextNoPrevious = 9411;
inline constexpr int kTextNoNext = 9412;

// The record window messages. A user may always be deleted (no activity rule); one changed since
// it was loaded (a sign-on counts) is refused as on a save.
inline constexpr RecordMessages kUserMessages{
    .unsavedChanges = kTextUnsavedChanges,
    .deleteConfirm = kTextDeleteConfirm,
    .saveFailed = kTextSaveFailed,
    .nothingSelected = kTextNothingSelected,
    .emptyList = kTextEmptyList,
    .noPrevious = kTextNoPrevious,
    .noNext = kTextNoNext,
    .deleteConcurrency = vor::text::kFileUpdateConcurrencyError};

}  // namespace vor::security

#endif  // ORVANA_MASTERS_SECURITY_IDS_H
