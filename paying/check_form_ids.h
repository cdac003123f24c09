// Control, command and text numbers of Check Form Setup (dialog 2500) and Check Form Fields
// (dialog 2600).
#ifndef ORVANA_PAYING_CHECK_FORM_IDS_H
#define ORVANA_PAYING_CHECK_FORM_IDS_H

#include <cstdint>

namespace vor::check_form_setup {

inline constexpr int kTemplate = 2500;

inline constexpr int kFormName = 2501;
inline constexpr int kOnePerPage = 2502;    // printOption 1
inline constexpr int kThreePerPage = 2503;  // printOption 2
inline constexpr int kCsvFile = 2504;       // printOption 3
inline constexpr int kNoPrinting = 2505;    // printOption 0
inline constexpr int kInches = 2506;        // metricUnits 0
inline constexpr int kCentimeters = 2507;   // metricUnits 1
inline constexpr int kLength = 2508;
inline constexpr int kWidth = 2509;
inline constexpr int kFont = 2510;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kCheckFields = 2511;
inline constexpr int kTestCheck = 2512;
// The live preview of the check (no control of the original dialog): our own number in the
// dialog's range.
inline constexpr int kPreview = 2513;

inline constexpr int kPrinterSetupCommand = 57606;
inline constexpr int kClearFieldsCommand = 57632;
inline constexpr int kDeleteFormCommand = 9041;

inline constexpr int kNameLength = 30;
inline constexpr int kMeasurementLength = 5;

// The dynamic property of the dialog's owner that names the form to open on, and that holds the
// form shown when the dialog closes (empty when none): how Print Checks and the setup exchange
// their selected form without reading each other's state.
inline constexpr char kFormNameProperty[] = "checkFormName";

// Texts of the Part's messages.
inline constexpr int kTextTestNotAllowed = 9328;
inline constexpr int kTextAnotherTest = 9329;
inline constexpr int kTextFirstTestText = 9330;  // 9330 to 9337: the test check's texts
inline constexpr int kTextChangedSure = 9347;
inline constexpr int kTextNotUpdated = 9348;
inline constexpr int kTextNameRequired = 9349;
inline constexpr int kTextNameUsed = 9350;
inline constexpr int kTextOptionRequired = 9351;
inline constexpr int kTextBasisRequired = 9352;
inline constexpr int kTextBadLength = 9353;
inline constexpr int kTextLengthTooSmall = 9354;
inline constexpr int kTextBadWidth = 9355;
inline constexpr int kTextWidthTooSmall = 9356;
inline constexpr int kTextFontRequired = 9357;
inline constexpr int kTextSelectFormFirst = 9358;
inline constexpr int kTextDeleteSure = 9359;

// Our own texts (63000 to 63299).
inline constexpr int kTextFormMenu = 63000;          // "&Form"
inline constexpr int kTextPrinterSetupMenu = 63001;  // "&Printer Setup"
inline constexpr int kTextDeleteFormMenu = 63002;    // "&Delete Check Form"
inline constexpr int kTextPreviewLabel = 63003;      // "Preview"
// Why a form does not fit the page, by CHECKFORMFIT result: 63010 + (-result).
inline constexpr int kTextFitFirst = 63010;
inline constexpr int kTextPreviewNothing = 63020;  // the preview of a form that prints nothing

}  // namespace vor::check_form_setup

namespace vor::check_form_fields {

inline constexpr int kTemplate = 2600;

inline constexpr int kFormName = 2601;
inline constexpr int kUseInches = 2602;
inline constexpr int kUseCentimeters = 2603;
inline constexpr int kFirstLeft = 2604;  // 2604 to 2610, one per field
inline constexpr int kFirstTop = 2611;   // 2611 to 2617
inline constexpr int kFirstSize = 2618;  // 2618 to 2624
inline constexpr int kNoCheckNumber = 2625;
inline constexpr int kMonthName = 2626;
inline constexpr int kNoAddress = 2627;
inline constexpr int kDollarsAfter = 2628;
inline constexpr int kPrintDescription = 2629;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kClearFieldsCommand = 57632;
inline constexpr int kDeleteFormCommand = 9041;

inline constexpr int kTextBadLeft = 9360;
inline constexpr int kTextLeftTooLarge = 9361;
inline constexpr int kTextBadTop = 9362;
inline constexpr int kTextTopTooLarge = 9363;
inline constexpr int kTextNoSize = 9364;

// Our own texts: the column headings and the seven field names.
inline constexpr int kTextFieldHeading = 63030;    // "Field"
inline constexpr int kTextLeftHeading = 63031;     // "Left"
inline constexpr int kTextTopHeading = 63032;      // "Top"
inline constexpr int kTextSizeHeading = 63033;     // "Size"
inline constexpr int kTextFirstFieldName = 63040;  // 63040 to 63046, in fieldPlacements order

}  // namespace vor::check_form_fields

#endif  // ORVANA_PAYING_CHECK_FORM_IDS_H
