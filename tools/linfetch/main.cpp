// LinFetch: turns a LIN description file into a DBC file by running the converter linconv.
#include "tools/common/cmd_extractor.h"
#include "tools/common/tool_app.h"
#include "tools/common/usage.h"
#include "tools/linfetch/ldf_import.h"

namespace {

// The 1 is maxFiles: a second file argument ends the program with kBadArguments before a dialog
// opens.
const tools::Usage kUsage { "LinFetch", "[DESTINATION.dbc | SOURCE.ldf]", 1,
    "Converts a LIN description file (LDF), chosen in a file dialog, into the DBC file DESTINATION\n"
    "(chosen in a dialog too when not given) by running the converter linconv, which lies beside\n"
    "LinFetch or in a folder of PATH. An existing DBC file is replaced once you confirm it; a new\n"
    "one is written without a question. A file argument ending in .ldf is the LIN description file\n"
    "instead, and the destination is chosen in a dialog.\n"
    "\n"
    "Exit status: 0 after the conversion, or when a dialog was cancelled or the replacement declined\n"
    "(nothing run); 1 when the converter failed or could not be run, or without a display for the\n"
    "dialogs; 64 for a command line it cannot take.\n" };

} // namespace

// The command line is judged before ToolUi is built, so the usage, the version and argument errors
// need no display.
int main(int argc, char** argv)
{
    const tools::Arguments arguments = tools::parseArguments(argc, argv, kUsage);
    if (arguments.exitStatus)
        return tools::endWithArguments(arguments);
    tools::ToolUi ui(argc, argv);
    // The import may have to ask for files, so without dialogs it ends here, before anything is
    // run.
    if (tools::RequireDialogs(ui, "LinFetch", "choosing the LDF file") != 0)
        return tools::linfetch::kFailed;
    // runImport takes one line and splits it again, which is why the file arguments are joined
    // first; a path with blanks has to come back as one argument.
    return tools::linfetch::runImport(tools::JoinArguments(arguments.files));
}
