// The program's parts above the shell, put in service before the start-up.
#include "trelliq/app/program_app.h"

#include "trelliq/app/automation/automation_runtime.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/devices/display_commands.h"

void installProgramParts()
{
    static const bool installed = [] {
        Display::installDisplayCommands();
        installConfigureTab();
        trelliq::automation::installAutomation();
        return true;
    }();
    (void)installed;
}

bool ProgramApp::OnInit()
{
    installProgramParts();
    return App::OnInit();
}
