/* voriobt.h: the record store's contract: the eight record layouts and every export of libvoriobt.
 *
 * The store owns the eight data files of The Orvana. Callers never see the record manager beneath it:
 * they pass a pointer to a record buffer of the file's type and act on a small signed result.
 *
 * Results shared by every export unless its comment says otherwise:
 *    0  success
 *    1  key not found (read), duplicate key (write), next greater key (search)
 *    2  end of file, empty file, nothing at or after the key
 *   -1  a failure that the store has already shown in its file error box (or a refused confirmation)
 *
 * Records are packed, little-endian, without gaps. Texts are zero-terminated inside their fixed field.
 * Amounts are 8-byte IEEE doubles kept to whole cents; dates are DayNumbers (1 January of year 1 is
 * day 1; 0 means no date). Every record ends in changeCount: 1 when first written, one more on
 * every update.
 *
 * This header compiles as C (C11) and as C++ and includes no Qt.
 */
#ifndef VORIOBT_H
#define VORIOBT_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define VOR_EXPORT __declspec(dllexport)
#else
#define VOR_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define VOR_STATIC_ASSERT(condition, message) static_assert(condition, message)
extern "C" {
#else
#define VOR_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

typedef double Amount;     /* 8-byte IEEE double, whole cents */
typedef int32_t DayNumber; /* day 1 = 1 January of year 1; 1 January 1980 = 722815; 0 = no date */

#pragma pack(push, 1)

/* One slot of a category split, the same in invoice and history records (39 bytes). */
typedef struct CategorySplit {
  char splitCategory[31]; /* category name, or the "No Category" text; empty = empty slot */
  Amount splitAmount;     /* amount charged to that category; 0 in an empty slot */
} CategorySplit;

/* "CAT0300.DAT": one budget category (169 bytes). Key 0 name (unique); key 1 summaryLevel (duplicates). */
typedef struct CategoryRecord {
  char name[31];                   /* unique name, compared byte by byte (case matters) */
  char description[31];            /* free text */
  int16_t categoryType;            /* 1 income, 2 expense */
  int16_t taxDeductible;           /* expense category whose payments are tax deductible */
  Amount monthlyBudget;            /* 0 = none */
  Amount yearlyBudget;             /* 0 = none */
  int16_t summaryLevel;            /* 0 to 9999, read as four digits; 0 = no summarization */
  int16_t summaryOnly;             /* summary category: collects totals, takes no postings */
  Amount thisMonthTotal;           /* activity this month */
  Amount lastMonthTotal;           /* activity last month */
  Amount thisYearTotal;            /* activity this year */
  Amount lastYearTotal;            /* activity last year */
  char lastActivityName[31];       /* payee of the latest posting */
  Amount lastActivityAmount;       /* share of the latest posting; negative after a void */
  DayNumber lastActivityDate;      /* date of the latest posting */
  int16_t lastActivityBankId;      /* bank of the latest posting; 0 = cash */
  int32_t lastActivityCheckNumber; /* check of the latest posting; 0 = none */
  int16_t changeCount;             /* update counter */
} CategoryRecord;

/* "VEN0300.DAT": one company that sends bills (403 bytes). Key 0 name (unique). */
typedef struct CompanyRecord {
  char name[31];                   /* unique name */
  char address1[31];               /* address line 1 */
  char address2[31];               /* address line 2 */
  char city[21];                   /* city */
  char state[6];                   /* state */
  char zip[11];                    /* zip code */
  char phone[16];                  /* phone */
  char contact[31];                /* contact person */
  char accountNumber[31];          /* the user's account number with the company */
  char notes[31];                  /* notes */
  char defaultDescription[31];     /* description proposed for a new bill */
  char defaultCategory[31];        /* category proposed for a new bill; empty = none */
  int16_t usuallyDueDay;           /* 1 to 31; 1 on a new record */
  int16_t onHold;                  /* payments to this company are not allowed */
  int16_t noChecks;                /* paid without printed checks (bank transfer) */
  int16_t form941Required;         /* "941 Required" marker */
  char taxId[13];                  /* tax id */
  Amount currentDueAmount;         /* sum of the amounts due of the unpaid bills */
  int16_t currentDueCount;         /* number of unpaid bills */
  DayNumber currentDueDate;        /* earliest due date of the unpaid bills; 0 = none */
  Amount disputedAmount;           /* sum of the disputed amounts */
  int16_t disputedCount;           /* number of disputed bills */
  DayNumber disputedDate;          /* day the latest dispute was recorded */
  Amount thisMonthTotal;           /* payments this month */
  Amount lastMonthTotal;           /* payments last month */
  Amount thisYearTotal;            /* payments this year */
  Amount lastYearTotal;            /* payments last year */
  Amount lastActivityAmount;       /* latest payment; negative after a void */
  DayNumber lastActivityDate;      /* date of the latest payment */
  int16_t lastActivityBankId;      /* bank of the latest payment; 0 = cash */
  int32_t lastActivityCheckNumber; /* check of the latest payment; 0 = none */
  int16_t changeCount;             /* update counter */
} CompanyRecord;

/* "BNK0300.DAT": one bank account (273 bytes). Key 0 bankId (unique). */
typedef struct BankRecord {
  int16_t bankId;                  /* 1 to 99, unique */
  char description[31];            /* account description, required */
  char accountId[31];              /* the bank's account number, optional */
  int16_t accountType;             /* 1 checking, 2 savings, 3 credit card, 9 other */
  int16_t overdraftAllowed;        /* checking and credit card only */
  Amount maxOverdraft;             /* 0 when overdraft is not allowed */
  Amount balance;                  /* current balance; a credit card's debt is negative */
  int32_t highManualCheck;         /* highest hand-written check number used */
  int32_t highRegularCheck;        /* highest printed check number used */
  Amount checksThisMonth;          /* checks this month */
  Amount checksLastMonth;          /* checks last month */
  Amount withdrawalsThisMonth;     /* withdrawals and transfers this month */
  Amount withdrawalsLastMonth;     /* withdrawals and transfers last month */
  Amount depositsThisMonth;        /* deposits this month */
  Amount depositsLastMonth;        /* deposits last month */
  Amount serviceChargesThisYear;   /* statement service charges this year */
  Amount serviceChargesLastYear;   /* statement service charges last year */
  Amount miscChargesThisYear;      /* statement miscellaneous charges this year */
  Amount miscChargesLastYear;      /* statement miscellaneous charges last year */
  Amount interestThisYear;         /* interest earned this year */
  Amount interestLastYear;         /* interest earned last year */
  char lastActivityName[31];       /* payee or source of the latest activity */
  Amount lastActivityAmount;       /* latest activity; negative after a void */
  DayNumber lastActivityDate;      /* date of the latest activity */
  int32_t lastActivityCheckNumber; /* check of the latest activity; 0 = none */
  DayNumber statementDate;         /* last reconciled statement; day of creation before the first */
  Amount statementBalance;         /* last reconciled balance; the starting balance before the first */
  Amount statementServiceCharges;  /* service charges of the last reconciled statement */
  Amount statementMiscCharges;     /* miscellaneous charges of the last reconciled statement */
  Amount statementInterest;        /* interest of the last reconciled statement */
  int16_t changeCount;             /* update counter */
} BankRecord;

/* "INV0300.DAT": one unpaid bill (311 bytes).
 * Key 0 companyName + dueDate + sequence (unique); key 1 dueDate (duplicates, insertion order).
 * A negative sequence marks the pending next occurrence of a recurring bill; it sorts before the live
 * bills of the same company and date, and is never written to the backup file. */
typedef struct InvoiceRecord {
  char companyName[31];     /* company that sent the bill */
  DayNumber dueDate;        /* date due */
  int16_t sequence;         /* 1 to 99 live; negative = pending recurring copy */
  DayNumber enteredDate;    /* day entered, re-dated or generated */
  Amount amountDue;         /* never 0 for a live bill */
  DayNumber lateDate;       /* lateAmount is due from this day; 0 = no late amount */
  Amount lateAmount;        /* 0 = none, else above amountDue */
  char description[31];     /* free text */
  int16_t recurring;        /* recurs monthly */
  int16_t taxDeductible;    /* tax deductible */
  DayNumber disputeDate;    /* day the dispute was recorded; 0 = not disputed */
  Amount disputedAmount;    /* disputed part, at most amountDue */
  char disputeReason[31];   /* reason disputed */
  int16_t holdRemainder;    /* 1 = do not pay the undisputed remainder either */
  CategorySplit splits[4];  /* used slots first; slot 1 amount 0 = single category */
  Amount amountToPay;       /* amount selected in the pending check run; 0 = not selected */
  int16_t selectionRound;   /* 0 = in no payment selection; n > 0 = selected by selection n;
                               -n = left out by selection n ("Do Not Pay"), or on a record of
                               negative sequence, the pending copy selection n wrote */
  int16_t nextGenerated;    /* the recurrence of this bill is closed */
  int16_t changeCount;      /* update counter */
} InvoiceRecord;

/* "HST0300.DAT": one item that moved money (264 bytes).
 * Key 0 itemDate + bankId + checkNumber + itemType + sequence (unique); key 1 checkKey (duplicates). */
typedef struct HistoryRecord {
  DayNumber itemDate;      /* date of the item */
  int16_t bankId;          /* 1 to 99; 0 for cash */
  int32_t checkNumber;     /* 0 for items that are not checks */
  int16_t itemType;        /* 1 Reg, 2 Man, 3 cash, 4 Xfer, 5 With, 9 Dep */
  int16_t sequence;        /* 1 to 99, makes key 0 unique */
  char checkKey[10];       /* "3-1045", "Bank 3", "Cash" or empty */
  char payeeName[31];      /* payee or company, or the fixed text of the item kind */
  DayNumber enteredDate;   /* day recorded; for a paid bill the day it was entered */
  Amount amount;           /* always positive; 0 after a void */
  char description[31];    /* description or memo */
  int16_t taxDeductible;   /* tax deductible */
  CategorySplit splits[4]; /* a slot with a zero amount is empty */
  int16_t cleared;         /* cleared the bank, or needs no clearing */
  DayNumber voidedDate;    /* day voided; 0 = not voided */
  int16_t changeCount;     /* update counter */
} HistoryRecord;

/* Where one printed field of a check goes (10 bytes), in hundredths of the form's unit. */
typedef struct FieldPlacement {
  int32_t left;     /* distance from the left edge; 0 = the field is not printed */
  int32_t top;      /* distance from the top edge */
  int16_t fontSize; /* points: 6, 8, 10, 12, 14, 18 or 24 */
} FieldPlacement;

/* "FRM0300.DAT": one kind of check stock (152 bytes). Key 0 formName (unique). */
typedef struct CheckFormRecord {
  char formName[31];                 /* unique name */
  int16_t metricUnits;               /* 0 inches, 1 centimetres */
  int16_t printOption;               /* 1 one per page, 2 three per page, 3 CSV file, 0 none */
  char fontName[31];                 /* printer font */
  int32_t formLength;                /* hundredths of the unit; 0 for options 0 and 3 */
  int32_t formWidth;                 /* hundredths of the unit; 0 for options 0 and 3 */
  FieldPlacement fieldPlacements[7]; /* number, date, amount, pay-to name, address, words, memo */
  int16_t numericDate;               /* 1 = date in digits, 0 = with the month name */
  int16_t dollarsAfterAmount;        /* 1 = "Dollars" after the amount in words */
  int16_t printDescription;          /* 1 = print the memo */
  int16_t changeCount;               /* update counter */
} CheckFormRecord;

/* "SEC0300.DAT": one user (90 bytes). Key 0 name (unique). The file opens only with its owner name,
 * and keeps every record enciphered and authenticated with a key derived from that name: a record
 * edited behind the store's back is a file error, never a user. The backup is the plain records.
 * password is empty (no password required) or, on disk and in the backup, the hashed form: the marker
 * byte VOR_PASSWORD_MARKER followed by nine characters of a salted Argon2id hash. The store hashes a
 * plain-text password (capitals, at most 10 characters) whenever it writes the record.
 * canAccess[VOR_MUST_CHANGE_SLOT], a slot no right uses, holds VOR_MUST_CHANGE_PASSWORD when the user
 * must choose a new password at the next sign-on (a new data set's administrator, whose password
 * starts empty), else 0; the sign-on that stores the new password clears it in the same update. */
typedef struct SecurityRecord {
  char name[31];          /* user name */
  char password[11];      /* empty, or the hashed form (a plain text only in memory, before a write) */
  int16_t canAccess[10];  /* 0 category, 1 company, 2 bank, 3 register, 4 security, 5 enter bills,
                             6 pay bills; 7 and 8 always 0, 9 the must-change mark */
  int16_t canUpdate[10];  /* same indexes; set only where canAccess is set */
  int16_t initialWindow;  /* function whose window opens after sign-on, 0 to 6 */
  DayNumber lastSignOn;   /* last sign-on; 0 before the first */
  int16_t changeCount;    /* update counter (the sign-on included) */
} SecurityRecord;

/* "RPT0300.DAT": one report definition (195 bytes). Key 0 name (unique). */
typedef struct ReportRecord {
  char name[31];          /* report name */
  char fileName[9];       /* layout file base name, upper case, at most 8 characters */
  char description[120];  /* free text; "LANDSCAPE" and "SUMMARIZE" anywhere mark needs */
  char formulas[31];      /* blank-separated words: STARTDATE ENDDATE CATNAME VENNAME BANKNO */
  int16_t accessRequired; /* function index 0 to 6 whose access right the report needs */
  int16_t changeCount;    /* update counter */
} ReportRecord;

#pragma pack(pop)

#define VOR_PASSWORD_MARKER '\x01'

/* The must-change mark of a security record (see SecurityRecord). */
#define VOR_MUST_CHANGE_SLOT 9
#define VOR_MUST_CHANGE_PASSWORD 1

/* The layouts are part of the file format: every size and offset is fixed. */
VOR_STATIC_ASSERT(sizeof(CategorySplit) == 39, "CategorySplit is 39 bytes");
VOR_STATIC_ASSERT(offsetof(CategorySplit, splitAmount) == 31, "splitAmount at 31");

VOR_STATIC_ASSERT(sizeof(CategoryRecord) == 169, "CategoryRecord is 169 bytes");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, description) == 31, "category description at 31");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, categoryType) == 62, "categoryType at 62");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, taxDeductible) == 64, "category taxDeductible at 64");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, monthlyBudget) == 66, "monthlyBudget at 66");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, yearlyBudget) == 74, "yearlyBudget at 74");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, summaryLevel) == 82, "summaryLevel at 82");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, summaryOnly) == 84, "summaryOnly at 84");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, thisMonthTotal) == 86, "category thisMonthTotal at 86");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastMonthTotal) == 94, "category lastMonthTotal at 94");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, thisYearTotal) == 102, "category thisYearTotal at 102");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastYearTotal) == 110, "category lastYearTotal at 110");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastActivityName) == 118, "category lastActivityName at 118");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastActivityAmount) == 149, "category lastActivityAmount at 149");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastActivityDate) == 157, "category lastActivityDate at 157");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastActivityBankId) == 161, "category lastActivityBankId at 161");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, lastActivityCheckNumber) == 163, "category check at 163");
VOR_STATIC_ASSERT(offsetof(CategoryRecord, changeCount) == 167, "category changeCount at 167");

VOR_STATIC_ASSERT(sizeof(CompanyRecord) == 403, "CompanyRecord is 403 bytes");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, address1) == 31, "address1 at 31");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, address2) == 62, "address2 at 62");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, city) == 93, "city at 93");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, state) == 114, "state at 114");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, zip) == 120, "zip at 120");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, phone) == 131, "phone at 131");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, contact) == 147, "contact at 147");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, accountNumber) == 178, "accountNumber at 178");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, notes) == 209, "notes at 209");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, defaultDescription) == 240, "defaultDescription at 240");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, defaultCategory) == 271, "defaultCategory at 271");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, usuallyDueDay) == 302, "usuallyDueDay at 302");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, onHold) == 304, "onHold at 304");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, noChecks) == 306, "noChecks at 306");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, form941Required) == 308, "form941Required at 308");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, taxId) == 310, "taxId at 310");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, currentDueAmount) == 323, "currentDueAmount at 323");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, currentDueCount) == 331, "currentDueCount at 331");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, currentDueDate) == 333, "currentDueDate at 333");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, disputedAmount) == 337, "company disputedAmount at 337");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, disputedCount) == 345, "disputedCount at 345");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, disputedDate) == 347, "disputedDate at 347");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, thisMonthTotal) == 351, "company thisMonthTotal at 351");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastMonthTotal) == 359, "company lastMonthTotal at 359");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, thisYearTotal) == 367, "company thisYearTotal at 367");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastYearTotal) == 375, "company lastYearTotal at 375");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastActivityAmount) == 383, "company lastActivityAmount at 383");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastActivityDate) == 391, "company lastActivityDate at 391");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastActivityBankId) == 395, "company lastActivityBankId at 395");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, lastActivityCheckNumber) == 397, "company check at 397");
VOR_STATIC_ASSERT(offsetof(CompanyRecord, changeCount) == 401, "company changeCount at 401");

VOR_STATIC_ASSERT(sizeof(BankRecord) == 273, "BankRecord is 273 bytes");
VOR_STATIC_ASSERT(offsetof(BankRecord, description) == 2, "bank description at 2");
VOR_STATIC_ASSERT(offsetof(BankRecord, accountId) == 33, "accountId at 33");
VOR_STATIC_ASSERT(offsetof(BankRecord, accountType) == 64, "accountType at 64");
VOR_STATIC_ASSERT(offsetof(BankRecord, overdraftAllowed) == 66, "overdraftAllowed at 66");
VOR_STATIC_ASSERT(offsetof(BankRecord, maxOverdraft) == 68, "maxOverdraft at 68");
VOR_STATIC_ASSERT(offsetof(BankRecord, balance) == 76, "balance at 76");
VOR_STATIC_ASSERT(offsetof(BankRecord, highManualCheck) == 84, "highManualCheck at 84");
VOR_STATIC_ASSERT(offsetof(BankRecord, highRegularCheck) == 88, "highRegularCheck at 88");
VOR_STATIC_ASSERT(offsetof(BankRecord, checksThisMonth) == 92, "checksThisMonth at 92");
VOR_STATIC_ASSERT(offsetof(BankRecord, checksLastMonth) == 100, "checksLastMonth at 100");
VOR_STATIC_ASSERT(offsetof(BankRecord, withdrawalsThisMonth) == 108, "withdrawalsThisMonth at 108");
VOR_STATIC_ASSERT(offsetof(BankRecord, withdrawalsLastMonth) == 116, "withdrawalsLastMonth at 116");
VOR_STATIC_ASSERT(offsetof(BankRecord, depositsThisMonth) == 124, "depositsThisMonth at 124");
VOR_STATIC_ASSERT(offsetof(BankRecord, depositsLastMonth) == 132, "depositsLastMonth at 132");
VOR_STATIC_ASSERT(offsetof(BankRecord, serviceChargesThisYear) == 140, "serviceChargesThisYear at 140");
VOR_STATIC_ASSERT(offsetof(BankRecord, serviceChargesLastYear) == 148, "serviceChargesLastYear at 148");
VOR_STATIC_ASSERT(offsetof(BankRecord, miscChargesThisYear) == 156, "miscChargesThisYear at 156");
VOR_STATIC_ASSERT(offsetof(BankRecord, miscChargesLastYear) == 164, "miscChargesLastYear at 164");
VOR_STATIC_ASSERT(offsetof(BankRecord, interestThisYear) == 172, "interestThisYear at 172");
VOR_STATIC_ASSERT(offsetof(BankRecord, interestLastYear) == 180, "interestLastYear at 180");
VOR_STATIC_ASSERT(offsetof(BankRecord, lastActivityName) == 188, "bank lastActivityName at 188");
VOR_STATIC_ASSERT(offsetof(BankRecord, lastActivityAmount) == 219, "bank lastActivityAmount at 219");
VOR_STATIC_ASSERT(offsetof(BankRecord, lastActivityDate) == 227, "bank lastActivityDate at 227");
VOR_STATIC_ASSERT(offsetof(BankRecord, lastActivityCheckNumber) == 231, "bank check at 231");
VOR_STATIC_ASSERT(offsetof(BankRecord, statementDate) == 235, "statementDate at 235");
VOR_STATIC_ASSERT(offsetof(BankRecord, statementBalance) == 239, "statementBalance at 239");
VOR_STATIC_ASSERT(offsetof(BankRecord, statementServiceCharges) == 247, "statementServiceCharges at 247");
VOR_STATIC_ASSERT(offsetof(BankRecord, statementMiscCharges) == 255, "statementMiscCharges at 255");
VOR_STATIC_ASSERT(offsetof(BankRecord, statementInterest) == 263, "statementInterest at 263");
VOR_STATIC_ASSERT(offsetof(BankRecord, changeCount) == 271, "bank changeCount at 271");

VOR_STATIC_ASSERT(sizeof(InvoiceRecord) == 311, "InvoiceRecord is 311 bytes");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, dueDate) == 31, "dueDate at 31");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, sequence) == 35, "invoice sequence at 35");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, enteredDate) == 37, "invoice enteredDate at 37");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, amountDue) == 41, "amountDue at 41");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, lateDate) == 49, "lateDate at 49");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, lateAmount) == 53, "lateAmount at 53");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, description) == 61, "invoice description at 61");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, recurring) == 92, "recurring at 92");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, taxDeductible) == 94, "invoice taxDeductible at 94");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, disputeDate) == 96, "disputeDate at 96");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, disputedAmount) == 100, "invoice disputedAmount at 100");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, disputeReason) == 108, "disputeReason at 108");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, holdRemainder) == 139, "holdRemainder at 139");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, splits) == 141, "invoice splits at 141");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, amountToPay) == 297, "amountToPay at 297");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, selectionRound) == 305, "selectionRound at 305");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, nextGenerated) == 307, "nextGenerated at 307");
VOR_STATIC_ASSERT(offsetof(InvoiceRecord, changeCount) == 309, "invoice changeCount at 309");

VOR_STATIC_ASSERT(sizeof(HistoryRecord) == 264, "HistoryRecord is 264 bytes");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, bankId) == 4, "history bankId at 4");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, checkNumber) == 6, "checkNumber at 6");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, itemType) == 10, "itemType at 10");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, sequence) == 12, "history sequence at 12");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, checkKey) == 14, "checkKey at 14");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, payeeName) == 24, "payeeName at 24");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, enteredDate) == 55, "history enteredDate at 55");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, amount) == 59, "amount at 59");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, description) == 67, "history description at 67");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, taxDeductible) == 98, "history taxDeductible at 98");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, splits) == 100, "history splits at 100");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, cleared) == 256, "cleared at 256");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, voidedDate) == 258, "voidedDate at 258");
VOR_STATIC_ASSERT(offsetof(HistoryRecord, changeCount) == 262, "history changeCount at 262");

VOR_STATIC_ASSERT(sizeof(FieldPlacement) == 10, "FieldPlacement is 10 bytes");
VOR_STATIC_ASSERT(offsetof(FieldPlacement, top) == 4, "top at 4");
VOR_STATIC_ASSERT(offsetof(FieldPlacement, fontSize) == 8, "fontSize at 8");

VOR_STATIC_ASSERT(sizeof(CheckFormRecord) == 152, "CheckFormRecord is 152 bytes");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, metricUnits) == 31, "metricUnits at 31");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, printOption) == 33, "printOption at 33");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, fontName) == 35, "fontName at 35");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, formLength) == 66, "formLength at 66");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, formWidth) == 70, "formWidth at 70");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, fieldPlacements) == 74, "fieldPlacements at 74");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, numericDate) == 144, "numericDate at 144");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, dollarsAfterAmount) == 146, "dollarsAfterAmount at 146");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, printDescription) == 148, "printDescription at 148");
VOR_STATIC_ASSERT(offsetof(CheckFormRecord, changeCount) == 150, "form changeCount at 150");

VOR_STATIC_ASSERT(sizeof(SecurityRecord) == 90, "SecurityRecord is 90 bytes");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, password) == 31, "password at 31");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, canAccess) == 42, "canAccess at 42");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, canUpdate) == 62, "canUpdate at 62");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, initialWindow) == 82, "initialWindow at 82");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, lastSignOn) == 84, "lastSignOn at 84");
VOR_STATIC_ASSERT(offsetof(SecurityRecord, changeCount) == 88, "security changeCount at 88");

VOR_STATIC_ASSERT(sizeof(ReportRecord) == 195, "ReportRecord is 195 bytes");
VOR_STATIC_ASSERT(offsetof(ReportRecord, fileName) == 31, "fileName at 31");
VOR_STATIC_ASSERT(offsetof(ReportRecord, description) == 40, "report description at 40");
VOR_STATIC_ASSERT(offsetof(ReportRecord, formulas) == 160, "formulas at 160");
VOR_STATIC_ASSERT(offsetof(ReportRecord, accessRequired) == 191, "accessRequired at 191");
VOR_STATIC_ASSERT(offsetof(ReportRecord, changeCount) == 193, "report changeCount at 193");

/* ---- Start-up, shut-down and the store's message boxes ---------------------------------------- */

/* Reads the settings of section "Orvana" of "VOR0300.INI" in the current directory (a missing file or
 * key takes its default) and starts the record manager. 0 started; -1 after the file error box
 * "Btrieve initialization error" with the manager's status. Calling it again while started restarts
 * nothing and returns 0. */
VOR_EXPORT int16_t IOINIT(void);

/* Stops the record manager (closing any file still open) and clears the started flag. Always 0. */
VOR_EXPORT int16_t IODEINIT(void);

/* How the store shows its boxes. kind 0: error box (stop icon, OK); kind 1: question (question icon,
 * OK and Cancel). Returns 1 for OK, 2 for Cancel. */
typedef int16_t (*VorMessageHook)(int16_t kind, const char *caption, const char *text);

/* Installs the hook through which every store box is shown. NULL restores the default, which prints
 * the box to stderr and answers OK. The hook is called on the caller's thread. */
VOR_EXPORT void IOSETMESSAGEHOOK(VorMessageHook hook);

/* ---- The keyed-file family ----------------------------------------------------------------------
 * For each file code xxx (CAT, VEN, BNK, INV, HST, FRM, SEC, RPT) and its record type:
 *
 *   OPENxxx()              0 opened (a missing file is created after the "OK to create new file?"
 *                          question); -1 failed or creation refused.
 *   CLOSExxx()             0 closed (the alternate position first); -1.
 *   READxxx(rec, lock)     get equal by key 0 from the key fields of rec. 0 found, rec filled; 1 no such
 *                          key, rec untouched; -1. lock takes a no-wait record lock when "MultiUser".
 *   STARTxxx(rec, lock, keyOnly)   first record by key 0. 0; 2 empty file; -1. With keyOnly only the key
 *                          fields of rec are filled.
 *   NEXTxxx(rec, lock, keyOnly)    next record after the last one fetched on this position. 0; 2 no more.
 *   LASTxxx(rec, lock, keyOnly)    last record by key 0. 0; 2 empty file.
 *   WRITExxx(rec)          insert. 0; 1 key 0 exists (nothing shown); -1.
 *   UPDATExxx(rec, release)   rewrite the record last fetched. Its key 0 must match ("illegal key
 *                          change" box and -1 otherwise, the file untouched). With release 0 and
 *                          "MultiUser" the record stays locked. 0; -1.
 *   DELETExxx(rec)         delete the record last fetched (same key check). 0; -1.
 *   UNLOCKxxx(rec)         release the lock on the record last fetched (same key check). 0; -1.
 *   LOCKxxxTBL(), UNLOCKxxxTBL()   begin / end the one store transaction that spans all files; the
 *                          first lock begins it, the first unlock ends it. 0; -1.
 *   BKUPxxx(noPrompt)      copy every record in key 0 order to the backup file. 0; 2 the file had no
 *                          record (the backup is empty); -1 cancelled or failed.
 *   RESTxxx(noPrompt)      rebuild the data file from its backup. 0; 1 a record was refused because
 *                          its key exists (the data file is then left as it was); -1 cancelled or
 *                          failed (the data file is left as it was and open again if it was open).
 *
 * CAT, INV and HST add SEARCHxxx(rec, lock, keyOnly): the first record at or after the key 0 fields of
 * rec: 0 exactly that key; 1 a greater key; 2 none. And a second position walking key 1:
 * READxxxALT(rec, lock), STARTxxxALT and NEXTxxxALT(rec, lock, keyOnly), UPDATExxxALT(rec, release) and
 * UNLOCKxxxALT(rec) (the key check compares key 1), and for CAT only SEARCHCATALT(rec, lock, keyOnly).
 * ------------------------------------------------------------------------------------------------- */
#define VOR_DECLARE_FAMILY(CODE, RECORD)                                      \
  VOR_EXPORT int16_t OPEN##CODE(void);                                        \
  VOR_EXPORT int16_t CLOSE##CODE(void);                                       \
  VOR_EXPORT int16_t READ##CODE(RECORD *record, int16_t lock);                \
  VOR_EXPORT int16_t START##CODE(RECORD *record, int16_t lock, int16_t keyOnly); \
  VOR_EXPORT int16_t NEXT##CODE(RECORD *record, int16_t lock, int16_t keyOnly);  \
  VOR_EXPORT int16_t LAST##CODE(RECORD *record, int16_t lock, int16_t keyOnly);  \
  VOR_EXPORT int16_t WRITE##CODE(RECORD *record);                             \
  VOR_EXPORT int16_t UPDATE##CODE(RECORD *record, int16_t release);           \
  VOR_EXPORT int16_t DELETE##CODE(RECORD *record);                            \
  VOR_EXPORT int16_t UNLOCK##CODE(RECORD *record);                            \
  VOR_EXPORT int16_t LOCK##CODE##TBL(void);                                   \
  VOR_EXPORT int16_t UNLOCK##CODE##TBL(void);                                 \
  VOR_EXPORT int16_t BKUP##CODE(int16_t noPrompt);                            \
  VOR_EXPORT int16_t REST##CODE(int16_t noPrompt);

#define VOR_DECLARE_ALTERNATE(CODE, RECORD)                                         \
  VOR_EXPORT int16_t SEARCH##CODE(RECORD *record, int16_t lock, int16_t keyOnly);   \
  VOR_EXPORT int16_t READ##CODE##ALT(RECORD *record, int16_t lock);                 \
  VOR_EXPORT int16_t START##CODE##ALT(RECORD *record, int16_t lock, int16_t keyOnly); \
  VOR_EXPORT int16_t NEXT##CODE##ALT(RECORD *record, int16_t lock, int16_t keyOnly);  \
  VOR_EXPORT int16_t UPDATE##CODE##ALT(RECORD *record, int16_t release);            \
  VOR_EXPORT int16_t UNLOCK##CODE##ALT(RECORD *record);

VOR_DECLARE_FAMILY(CAT, CategoryRecord)
VOR_DECLARE_FAMILY(VEN, CompanyRecord)
VOR_DECLARE_FAMILY(BNK, BankRecord)
VOR_DECLARE_FAMILY(INV, InvoiceRecord)
VOR_DECLARE_FAMILY(HST, HistoryRecord)
VOR_DECLARE_FAMILY(FRM, CheckFormRecord)
VOR_DECLARE_FAMILY(SEC, SecurityRecord)
VOR_DECLARE_FAMILY(RPT, ReportRecord)

VOR_DECLARE_ALTERNATE(CAT, CategoryRecord)
VOR_DECLARE_ALTERNATE(INV, InvoiceRecord)
VOR_DECLARE_ALTERNATE(HST, HistoryRecord)

/* Search on the level key: the first category whose summaryLevel is at or after record->summaryLevel.
 * 0 that level; 1 a greater level; 2 none. */
VOR_EXPORT int16_t SEARCHCATALT(CategoryRecord *record, int16_t lock, int16_t keyOnly);

/* ---- Whole-set backup and restore ---------------------------------------------------------------- */

/* Backs up CAT, VEN, BNK, INV, HST, FRM, SEC, RPT in this order. 0 when every file gave 0 or 2; -1
 * otherwise, after one "... file was not backed up" box per failed file. */
VOR_EXPORT int16_t BKUPALLFILES(int16_t noPrompt);

/* Restores the eight files in the same order. 0 when every file gave 0; -1 otherwise, after one
 * "... file was not restored" box per failed file. */
VOR_EXPORT int16_t RESTALLFILES(int16_t noPrompt);

/* ---- Dates --------------------------------------------------------------------------------------- */

/* Encodes a date of 1 January 1900 to 31 December 2199 (month 1-12, day 1-31, full year). 0 and
 * *dayNumber written; -1 for any other date, *dayNumber untouched. No box is shown. */
VOR_EXPORT int16_t DATEENCODE(int16_t month, int16_t day, int16_t year, int32_t *dayNumber);

/* Decodes a day number of that range. 0 and all three written; -1 otherwise (0 never decodes). */
VOR_EXPORT int16_t DATEDECODE(int32_t dayNumber, int16_t *month, int16_t *day, int16_t *year);

/* ---- Passwords ----------------------------------------------------------------------------------- */

/* 1 when typed (letters a to z taken as capitals) is the password of user, or when user's stored
 * password is empty (no password required); 0 otherwise, or when either pointer is NULL. A stored
 * password that is not in the hashed form (plain text, or the marker alone: a locked password) is
 * never accepted, whatever is typed. */
VOR_EXPORT int16_t CHECKSECPASSWORD(const SecurityRecord *user, const char *typed);

#ifdef __cplusplus
}
#endif

#endif /* VORIOBT_H */
