// The user security and report definition windows in the main frame's catalog.
#include "masters/security_report_windows.h"

#include "masters/report_definition.h"
#include "masters/user_security.h"
#include "resources/command_ids.h"

void RegisterSecurityAndReportWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kUserSecurity] = [](CVorDoc& document) -> CVorView* {
    return new CVor40Form(document);
  };
  catalog.views[vor::window::kReportDefinition] = [](CVorDoc& document) -> CVorView* {
    return new CVor44Form(document);
  };
}
