// The display design program: the toolkit's entry creates App; the display commands and the
// configure tab are installed before it runs.
#include "trelliq/app/app.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/devices/display_commands.h"

namespace {
[[maybe_unused]] const bool displayCommandsInstalled = (Display::installDisplayCommands(), true);
[[maybe_unused]] const bool configureTabInstalled = (installConfigureTab(), true);
}

wxIMPLEMENT_APP(App);
