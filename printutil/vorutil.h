/* vorutil.h: the print utility libvorutil, checks to a printer or a PDF file, one or three to a
 * page, checks to a CSV file, printer set-up and the font list. C-compatible; every function is an
 * extern "C" symbol of exactly its name.
 *
 * Results are 16-bit; 0 always means failure. No function throws, and none shows a message box:
 * the caller decides what to tell the user from the result.
 *
 * Measurements of a CheckFormRecord are hundredths of an inch (metricUnits 0) or of a centimetre
 * (metricUnits 1), from the check's top-left corner; a field whose left is 0 is not printed. A
 * field's top is the top of its first line of text.
 *
 * Output. With a printer chosen through SETUPPRINTER the checks go to it; otherwise each job is a
 * PDF file in the check-output directory: setting "CheckDir" of section "Orvana" of the settings
 * file, default the folder "checks" beside the data files ("FileDir"), created when missing. The
 * file is named "checks-YYYYMMDD-HHMMSS-N.pdf" after the moment the job opened and the number N of
 * its first check. Checks are placed on US Letter paper (8.5 x 11 inches) from the paper's top-left
 * corner: one check at the top of a page, or three stacked one form length apart. */
#ifndef VORUTIL_H
#define VORUTIL_H

#include <stddef.h>
#include <stdint.h>

#include "store/voriobt.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VORUTIL_EXPORT __attribute__((visibility("default")))
#else
#define VORUTIL_EXPORT
#endif

#pragma pack(push, 1)
/* One check, built by the caller (209 bytes). Texts are zero-terminated inside their fields. */
typedef struct CheckPrintData {
  int32_t checkNumber;    /* 0 for a transfer */
  int32_t checkDate;      /* DayNumber; 0 prints no date */
  double amount;          /* 0 to 9999999.99 */
  char payToName[31];     /* the payee */
  char addressLine1[31];  /* first address line; empty lines are skipped */
  char addressLine2[31];  /* second address line */
  char city[21];          /* city, state and zip make the last address line */
  char state[6];          /* state */
  char zip[11];           /* zip code */
  char accountNumber[31]; /* the payee's account number for us; written to the CSV file only */
  char memo[31];          /* the bill's description */
} CheckPrintData;
#pragma pack(pop)

/* PRINT3UP's page buffer: the checks waiting for their page, one CheckPrintData per slot, then
 * one byte of padding. */
#define VORUTIL_PAGE_BUFFER_SIZE 628
#define VORUTIL_CHECKS_PER_PAGE 3

/* The largest amount a check prints; larger and negative amounts are refused. */
#define VORUTIL_LARGEST_AMOUNT 9999999.99

/* CHECKFORMFIT results: whether a form can be printed on the page. */
#define VORUTIL_FORM_FITS 1                /* printable */
#define VORUTIL_FORM_NOT_PRINTED (-1)      /* printOption is not 1 or 2: nothing to print */
#define VORUTIL_FORM_NO_SIZE (-2)          /* formLength or formWidth not above 0 */
#define VORUTIL_FORM_WIDER_THAN_PAGE (-3)  /* formWidth is wider than the paper */
#define VORUTIL_FORM_LONGER_THAN_PAGE (-4) /* one check (or three) longer than the paper */
#define VORUTIL_FORM_FIELD_OUTSIDE (-5) /* a printed field's left or top lies outside the check */
#define VORUTIL_FORM_BAD_UNITS (-6)     /* metricUnits is neither 0 nor 1 */

/* VORUTIL_FORM_FITS when form can be printed, else the first problem above (NULL form:
 * VORUTIL_FORM_NOT_PRINTED). OPENCHECKS refuses every form that does not fit. */
VORUTIL_EXPORT int16_t CHECKFORMFIT(const CheckFormRecord *form);

/* Opens a check job for form (printOption 1 or 2) on the printer chosen by SETUPPRINTER, or else
 * a PDF file in the check-output directory (the file itself is created by the first print call,
 * which knows the first check number). Returns a handle above 0 and fills *value1 and *value2,
 * which the caller hands back unchanged to every print call; 0 when form does not fit
 * (CHECKFORMFIT), when the directory cannot be created or written, or when the printer cannot be
 * started; then nothing is left open. */
VORUTIL_EXPORT int16_t OPENCHECKS(const CheckFormRecord *form, int32_t *value1, int32_t *value2);

/* Prints one check alone on a page. 1 when the page was written; 0 when the handle or values are
 * not those of an open job, the amount is out of range, or the printer or file failed (a full
 * disk, a vanished directory). After a failure the job takes no more checks; close it. */
VORUTIL_EXPORT int16_t PRINT1UP(int16_t handle, const CheckFormRecord *form,
                                const CheckPrintData *check, int32_t value1, int32_t value2);

/* Three checks to a page. *slot counts the checks waiting in page (628 bytes, see above); set it
 * to 0 before the first call. flag 0 adds check to the page and prints the page when it holds
 * three; flag 1 prints the partly filled page (check may be NULL; nothing is printed when no check
 * waits). 1 on success; 0 as for PRINT1UP, or for a slot outside 0 to 2. */
VORUTIL_EXPORT int16_t PRINT3UP(int16_t handle, const CheckFormRecord *form,
                                const CheckPrintData *check, int32_t value1, int32_t value2,
                                int16_t *slot, char *page, int16_t flag);

/* Finishes the job and releases the handle. 1 when the whole output was written; 0 when the
 * handle is unknown or the printer or file failed while finishing. */
VORUTIL_EXPORT int16_t CLOSECHECKS(int16_t handle);

/* Copies the path of the job's PDF file (empty for a printer, or before its first check) into
 * path, at most capacity - 1 bytes and a terminator. 1 when a path was copied whole; 0 otherwise.
 * The check run names this file in its last message; call it before CLOSECHECKS. */
VORUTIL_EXPORT int16_t CHECKSFILE(int16_t handle, char *path, int16_t capacity);

/* Opens the CSV file: setting "CheckCsv", default "checks.csv" in the check-output directory (a
 * relative name is taken inside that directory). A new or empty file gets the header line; an
 * existing file whose first line is that header is appended to, so earlier runs' lines are kept;
 * any other existing file is refused. Returns a handle above 0, 0 on failure. */
VORUTIL_EXPORT int16_t OPENCSV(void);

/* Writes one line for check (RFC 4180: fields separated by commas, quoted when they hold a
 * comma, a quote or a line break, lines ending in CR LF): check number, date as YYYY-MM-DD,
 * amount with two decimals and no grouping, payee, address lines 1 and 2, city, state, zip,
 * account number, memo. 1 when written through to the file; 0 on failure. */
VORUTIL_EXPORT int16_t PRINTCSV(int16_t handle, const CheckFormRecord *form,
                                const CheckPrintData *check);

/* Closes the CSV file. 1 when all of it was written; 0 otherwise. */
VORUTIL_EXPORT int16_t CLOSECSV(int16_t handle);

/* Copies the CSV file's path as CHECKSFILE does. */
VORUTIL_EXPORT int16_t CSVFILE(int16_t handle, char *path, int16_t capacity);

/* Shows the printer dialog over window (a QWidget *, or NULL) and remembers the printer chosen
 * for the checks of this process. 1 when one was chosen; 0 when cancelled (the previous choice
 * stays) or when no application object exists. */
VORUTIL_EXPORT int16_t SETUPPRINTER(void *window);

/* Forgets the printer chosen by SETUPPRINTER, so that checks go to PDF files again. */
VORUTIL_EXPORT void FORGETPRINTER(void);

/* The font list: buffer starts with a 16-bit capacity and a 16-bit count, then capacity names of
 * 31 bytes each. Fills count and the names with the font families of the system in alphabetical
 * order (families whose name does not fit in 30 bytes are left out). 1 on success; 0 when buffer
 * is NULL, the capacity is below 0, or no application object exists. */
VORUTIL_EXPORT int16_t GETFONTS(void *buffer);

/* Shows the printer dialog for reports over window and fills printerName (80 bytes) with the
 * printer's name, driver (13) with "CUPS" or "PDF", and port (6) with "LOCAL" or "FILE". The
 * fourth buffer is unused and may be NULL. 1 when a printer was chosen; 0 on cancel, leaving the
 * texts unchanged. */
VORUTIL_EXPORT int16_t SETUPREPORT(void *window, char *printerName, char *driver, char *port,
                                   void *unused);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(CheckPrintData) == 209, "CheckPrintData is 209 bytes");
static_assert(offsetof(CheckPrintData, payToName) == 16, "payToName at 16");
static_assert(offsetof(CheckPrintData, memo) == 178, "memo at 178");
static_assert(VORUTIL_PAGE_BUFFER_SIZE >= 3 * sizeof(CheckPrintData), "three checks fit");
#endif

#endif /* VORUTIL_H */
