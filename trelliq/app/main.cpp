// The display design program: the toolkit's entry creates App; the display commands are installed
// before it runs.
#include "trelliq/app/app.h"
#include "trelliq/devices/display_commands.h"

namespace {
[[maybe_unused]] const bool displayCommandsInstalled = (Display::installDisplayCommands(), true);
}

wxIMPLEMENT_APP(App);
