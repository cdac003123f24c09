// The registration of the Run Reports window with the main frame.
#ifndef ORVANA_REPORTS_REPORT_WINDOWS_H
#define ORVANA_REPORTS_REPORT_WINDOWS_H

#include "shell/main_frame.h"

// Puts the factory of Run Reports (4100) into catalog.views and, into catalog.available, the check
// that the report engine library can be loaded, which ungreys its View command (9067).
void RegisterReportWindows(WindowCatalog& catalog);

#endif  // ORVANA_REPORTS_REPORT_WINDOWS_H
