// The program's parts above the shell, put in service before the start-up.
#include "trelliq/app/program_app.h"

#include "trelliq/app/automation/automation_runtime.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/devices/display_commands.h"
#include "trelliq/can/import_tree_models.h"
#include "vork/files/paths.h"

#include "platform/dynlib/dynlib.h"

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

std::vector<vork::String> shippedDataFolders()
{
    const vork::String program = vork::parentPathOf(vork::moduleFileName());
    if (program.empty())
        return {};
    const std::filesystem::path folder = platform::dynlib::shippedDataFolder(vork::nativePath(program), QOR_SHIPPED_DATA);
    return { vork::fromNativePath(folder) };
}

bool ProgramApp::OnInit()
{
    installProgramParts();
    // A first start finds no OBD-II definitions in the user's data folder: they come from the
    // installed ones.
    ImportObdiiModel::installDefinitions(shippedDataFolders());
    return App::OnInit();
}
