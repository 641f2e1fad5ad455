// clonedefs: copies the attribute definitions of a source database, chosen in a dialog, into the
// destination named on the command line (or chosen in a dialog). Exit status 2 after the copy, 5 when
// a database does not open or a database error ends it.
#include "tools/common/cmd_extractor.h"
#include "tools/common/dbcom.h"
#include "tools/common/tool_app.h"
#include "tools/common/tool_ui.h"

#include <filesystem>

namespace {

constexpr const char* kTool = "clonedefs";
constexpr const char* kFilter = "All Sigbase Files (*.zod, *.dbc)|*.zod;*.dbc|Sigbase++ Files (*.zod)|*.zod|"
                                "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*";

std::string choose(const char* title)
{
    return tools::chooseFile({ title, kFilter, "" });
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolUi ui(argc, argv);
    const std::string commandLine = tools::JoinArguments(argc, argv);
    return tools::runGuarded(kTool, 5, [&] {
        tools::dbcom source;
        tools::dbcom destination;
        tools::VSgbCmdExtractor cmd;
        cmd.SetCmd(commandLine);
        const std::string destinationFile
            = cmd.GetArgNum() >= 1 ? cmd.GetArg(0) : choose("Select Destination Database");
        const std::string sourceFile = choose("Select Source Database");
        // One process holds a file open for writing only once: a database copied into itself is opened once.
        std::error_code ec;
        const bool same = !sourceFile.empty() && std::filesystem::equivalent(sourceFile, destinationFile, ec);
        bool sourceOpen = same || source.open_connection(sourceFile);
        const bool destinationOpen = destination.open_connection(destinationFile);
        sourceOpen = sourceOpen && (!same || destinationOpen);
        if (!sourceOpen || !destinationOpen) {
            tools::toolMessage(kTool, "Failed to open File " + (destinationOpen ? sourceFile : destinationFile));
            return 5;
        }
        destination.CopyAttributes(same ? destination : source);
        destination.closedb(true);
        if (!same)
            source.closedb(false);
        tools::toolMessage(kTool, "Attributes successfully copied");
        return 2;
    });
}
