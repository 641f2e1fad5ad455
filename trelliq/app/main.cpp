// The display design program: the toolkit's entry creates App; the display commands, the
// automation server and the configure tab are installed before it runs.
#include "trelliq/app/app.h"
#include "trelliq/app/automation/automation_runtime.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/devices/display_commands.h"

namespace {
[[maybe_unused]] const bool displayCommandsInstalled = (Display::installDisplayCommands(), true);
[[maybe_unused]] const bool configureTabInstalled = (installConfigureTab(), true);
[[maybe_unused]] const bool automationInstalled = (trelliq::automation::installAutomation(), true);
} // namespace

wxIMPLEMENT_APP(App);
