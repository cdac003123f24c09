/* report_engine.h: the fourteen C functions of the report engine (libvorrpe), the only way the
 * program reaches it. The Run Reports window loads the library by name and binds these symbols.
 *
 * A run: PEOpenEngine once; per report PEOpenPrintJob(layout), an output (PEOutputToWindow or
 * PEOutputToPrinter), the data file paths (PEGetNFiles, PEGetNthFileName, PESetNthFileName), an
 * optional PESelectPrinter, the formula values (PESetFormula), PEStartPrintJob, PEClosePrintJob.
 * Every function returns non-zero for success unless its comment says otherwise; a failure leaves
 * a text for PEGetErrorText on its job (job 0 holds the failure of a job that could not be opened).
 * The functions are called on the thread of the program's QApplication.
 *
 * The layout is a JSON file (see docs/report-layouts.md). The data files are opened read-only for
 * the length of one run and never written; no lock of the program's record store is taken.
 *
 * Output to a PDF without a dialog: when the environment variable VOR_REPORT_PDF names a file,
 * PEOutputToPrinter writes the report to that PDF instead of a printer; when VOR_REPORT_CSV names
 * a file, the rows of the report are also written to it as CSV. Both serve scripted runs and
 * tests. */
#ifndef ORVANA_REPORTENGINE_REPORT_ENGINE_H
#define ORVANA_REPORTENGINE_REPORT_ENGINE_H

#include <stdint.h>

#if defined(_WIN32)
#define VORRPE_EXPORT __declspec(dllexport)
#else
#define VORRPE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Readies the engine. Non-zero always once the library is loaded; calling it again is harmless. */
VORRPE_EXPORT int16_t PEOpenEngine(void);

/* Closes every open job and every preview window the engine still shows. */
VORRPE_EXPORT void PECloseEngine(void);

/* Reads and checks the layout at layoutPath. The job number (1 to 32767), or 0 when the engine is
 * not open, the file cannot be read or the layout is not valid: PEGetErrorText(0, ...) says why. */
VORRPE_EXPORT int16_t PEOpenPrintJob(const char *layoutPath);

/* Ends the job and frees its texts; a preview it showed stays open. Non-zero when job existed. */
VORRPE_EXPORT int16_t PEClosePrintJob(int16_t job);

/* Reads the data files, selects, sorts, groups and totals the rows, and sends the report to the
 * job's output. The work is always done when the call returns (waitUntilDone is not needed).
 * 0 on any failure (a data file missing or not a data file of this program, a formula text that
 * cannot be read, a printer that fails): PEGetErrorText says which. */
VORRPE_EXPORT int16_t PEStartPrintJob(int16_t job, int16_t waitUntilDone);

/* Names the printer of later printer output with the three texts of the program's printer setup:
 * the printer's name (or a PDF file's path), its kind ("CUPS" or "PDF") and its port ("LOCAL" or
 * "FILE"), in that order; texts in the classic order (driver, printer name, port) are understood
 * too. A "PDF" kind or a "FILE" port writes the report to that PDF file. mode must be NULL. 0 for
 * an unknown job, a device mode, or no printer named. */
VORRPE_EXPORT int16_t PESelectPrinter(int16_t job, const char *driver, const char *printer,
                                      const char *port, void *mode);

/* Sends the job to the printer (the default one unless PESelectPrinter chose one), copies 1 to
 * 99. 0 for an unknown job or another number of copies. */
VORRPE_EXPORT int16_t PEOutputToPrinter(int16_t job, int16_t copies);

/* Sends the job to a preview window: a top-level window titled title (paging, zoom, print, save
 * as PDF or CSV) that stays open after the job closes. left, top, width and height place it;
 * 0x8000 in any of them takes the default placement. style and parent are not used (style 0, no
 * parent). 0 for an unknown job or a NULL title. */
VORRPE_EXPORT int16_t PEOutputToWindow(int16_t job, const char *title, int32_t left, int32_t top,
                                       int32_t width, int32_t height, uint32_t style, void *parent);

/* The number of data files the job's layout reads (at least 1), or 0 for an unknown job. */
VORRPE_EXPORT int16_t PEGetNFiles(int16_t job);

/* The name the layout gives data file index (from 0), such as "HST0300.DB", as a text handle and
 * its length in bytes (without the terminator). 0 for an unknown job or index. */
VORRPE_EXPORT int16_t PEGetNthFileName(int16_t job, int16_t index, intptr_t *textHandle,
                                       int16_t *textLength);

/* The full path of data file index for this job (the data file of the program, e.g.
 * ".../HST0300.DAT"). Without it the layout's own name is taken relative to the layout's folder.
 * 0 for an unknown job or index or an empty path. */
VORRPE_EXPORT int16_t PESetNthFileName(int16_t job, int16_t index, const char *path);

/* Sets a formula value: STARTDATE and ENDDATE as "Date(yyyy,m,d)", CATNAME and VENNAME as the
 * name in double quotes, BANKNO as a number. 0 for an unknown job, a name the layout does not use
 * is still accepted (and ignored); a text of the wrong form gives 0 and an error text. */
VORRPE_EXPORT int16_t PESetFormula(int16_t job, const char *name, const char *text);

/* The job's latest error text as a text handle and its length. 0 when there is none. */
VORRPE_EXPORT int16_t PEGetErrorText(int16_t job, intptr_t *textHandle, int16_t *textLength);

/* Copies the text of textHandle into buffer (at most bufferSize - 1 bytes and a terminator) and
 * frees the handle. 0 for an unknown handle, a NULL buffer or a size below 1. */
VORRPE_EXPORT int16_t PEGetHandleString(intptr_t textHandle, char *buffer, int16_t bufferSize);

#ifdef __cplusplus
}
#endif

#endif /* ORVANA_REPORTENGINE_REPORT_ENGINE_H */
