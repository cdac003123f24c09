// The check register window's entry in the window catalog.
#include "register/register_windows.h"

#include "register/register_window.h"
#include "resources/command_ids.h"

void RegisterCheckRegisterWindows(WindowCatalog& catalog) {
  catalog.views[vor::window::kCheckRegister] = [](CVorDoc& document) -> CVorView* {
    return new CVor30Form(document);
  };
}
