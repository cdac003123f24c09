// The Run Reports window in the main frame's catalog.
#include "reports/report_windows.h"

#include "reports/report_engine_library.h"
#include "reports/run_reports.h"
#include "resources/command_ids.h"

void RegisterReportWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kRunReports] = [](CVorDoc& document) -> CVorView* {
    return new CVor41Form(document);
  };
  catalog.available[vor::window::kRunReports] = [] { return vor::reports::ReportEngineLoadable(); };
}
