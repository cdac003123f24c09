// The registration of the user security and report definition windows with the main frame.
#ifndef ORVANA_MASTERS_SECURITY_REPORT_WINDOWS_H
#define ORVANA_MASTERS_SECURITY_REPORT_WINDOWS_H

#include "shell/main_frame.h"

// Puts the factories of User Security Information (4000) and Report Definition (4400) into
// catalog.views, replacing any entry of those numbers. No View command opens 4400: it is reached
// from the "Reports..." buttons and the run-reports window through OpenOrActivateWindow.
void RegisterSecurityAndReportWindows(WindowCatalog& catalog);

#endif  // ORVANA_MASTERS_SECURITY_REPORT_WINDOWS_H
