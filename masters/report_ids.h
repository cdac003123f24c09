// Control and text numbers of the report definition window (dialog 4400).
#ifndef ORVANA_MASTERS_REPORT_IDS_H
#define ORVANA_MASTERS_REPORT_IDS_H

#include "masters/record_messages.h"

namespace vor::report {

// Controls.
inline constexpr int kNameId = 4401;  // the selector; a typed new name makes a new definition
inline constexpr int kFileNameId = 4402;
inline constexpr int kDescriptionId = 4403;
inline constexpr int kFormulasId = 4404;
inline constexpr int kFirstAccessId = 4410;  // 4410 + accessRequired, 0 to 6
inline constexpr int kAccessCount = 7;
inline constexpr int kUserSecurityAccess = 4;  // the radio that takes the focus for 9448

// Label texts (20900 and the control's index) and group titles. Neither Alt+F nor Alt+E: they
// open the File and Edit menus.
inline constexpr int kTextNameLabel = 20901;         // "&Name"
inline constexpr int kTextFileNameLabel = 20902;     // "F&ile Name"
inline constexpr int kTextDescriptionLabel = 20903;  // "&Description"
inline constexpr int kTextFormulasLabel = 20904;     // "F&ormulas"
inline constexpr int kTextFirstAccessLabel = 20910;  // 20910 + accessRequired: "&Categories"
inline constexpr int kTextFormulasTip = 20920;       // "STARTDATE ENDDATE CATNAME VENNAME BANKNO"
inline constexpr int kTextRequiredGroup = 20950;     // "Required Fields"
inline constexpr int kTextOptionalGroup = 20951;     // "Optional Fields"
inline constexpr int kTextAccessGroup = 20952;       // "Access Required"

// Entry limits: the record's text widths less the terminator.
inline constexpr int kNameLength = 30;
inline constexpr int kFileNameLength = 8;
inline constexpr int kDescriptionLength = 119;
inline constexpr int kFormulasLength = 30;

// Messages.
inline constexpr int kTextUnsavedChanges = 9441;  // "Report info was changed, are you sure?"
inline constexpr int kTextSaveFailed = 9442;      // "Report was not updated, due to previous error"
inline constexpr int kTextNothingSelected = 9443;   // "A report name must be selected prior ..."
inline constexpr int kTextNameRequired = 9444;      // "Report name is required"
inline constexpr int kTextNameInUse = 9445;         // "Report name already in use"
inline constexpr int kTextFileNameRequired = 9446;  // "File name is required"
inline constexpr int kTextFormulaInvalid = 9447;    // "Selection formula is invalid"
inline constexpr int kTextAccessRequired = 9448;    // "An access is required for report"
inline constexpr int kTextDeleteConfirm = 9449;     // "This report will be deleted, are you sure?"
inline constexpr int kTextEmptyList = 9450;         // "There are no report records to select"
inline constexpr int kTextNoPrevious = 9451;
inline constexpr int kTextNoNext = 9452;

// The record window messages; a definition may always be deleted, so there is no activity rule.
inline constexpr RecordMessages kReportMessages{.unsavedChanges = kTextUnsavedChanges,
                                                .deleteConfirm = kTextDeleteConfirm,
                                                .saveFailed = kTextSaveFailed,
                                                .nothingSelected = kTextNothingSelected,
                                                .emptyList = kTextEmptyList,
                                                .noPrevious = kTextNoPrevious,
                                                .noNext = kTextNoNext};

}  // namespace vor::report

#endif  // ORVANA_MASTERS_REPORT_IDS_H
