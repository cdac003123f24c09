// The update hints that windows send each other through the document when they change records.
#ifndef ORVANA_SHELL_HINTS_H
#define ORVANA_SHELL_HINTS_H

#include <cstdint>
#include <variant>

namespace vor::hint {
// Hint codes.
inline constexpr int kAdded = 1;
inline constexpr int kChanged = 2;  // for the check and batch hints: many records changed
inline constexpr int kDeleted = 3;
inline constexpr int kNoCategoryOn = 4;   // category hint only: "NoCategory" switched on
inline constexpr int kNoCategoryOff = 5;  // category hint only: "NoCategory" switched off
// Security hint only, sent by the document to every view when the signed-on user changes (the
// new user's name; empty when nobody is signed on): open windows apply the new rights at once.
inline constexpr int kSignedOn = 6;
}  // namespace vor::hint

// Every hint begins with sender: the sending window's template number divided by 100.
struct CVorDocCatHint {
  int16_t sender = 0;
  char name[31] = {};  // the category (codes 4 and 5: the no-category text)
};
struct CVorDocVenHint {
  int16_t sender = 0;
  char name[31] = {};
};
struct CVorDocBnkHint {
  int16_t sender = 0;
  int16_t bankId = 0;
  char description[31] = {};
};
struct CVorDocInvHint {
  int16_t sender = 0;
  char companyName[31] = {};
  int32_t dueDate = 0;
  int16_t sequence = 0;
};
struct CVorDocHstHint {
  int16_t sender = 0;
  int32_t itemDate = 0;
  int16_t bankId = 0;
  int32_t checkNumber = 0;
  int16_t itemType = 0;
  int16_t sequence = 0;
  char payeeName[31] = {};
};
struct CVorDocSecHint {
  int16_t sender = 0;
  char name[31] = {};
};
struct CVorDocRptHint {
  int16_t sender = 0;
  char name[31] = {};
};
struct CVorDocChkHint {  // checks were just printed from this bank account
  int16_t sender = 0;
  int16_t bankId = 0;
  char description[31] = {};
};
struct CVorDocBatchHint {  // which files a batch operation changed
  int16_t sender = 0;
  int16_t categories = 0;
  int16_t companies = 0;
  int16_t bankAccounts = 0;
  int16_t history = 0;
  int16_t invoices = 0;
};

// A hint as a tagged value; std::monostate is "no hint" (the view only repaints).
using Hint = std::variant<std::monostate, CVorDocCatHint, CVorDocVenHint, CVorDocBnkHint,
                          CVorDocInvHint, CVorDocHstHint, CVorDocSecHint, CVorDocRptHint,
                          CVorDocChkHint, CVorDocBatchHint>;

#endif  // ORVANA_SHELL_HINTS_H
