// clonedefs: copies the attribute definitions of a source database, chosen in a dialog, into the
// destination named on the command line (or chosen in a dialog).
#include "tools/common/cmd_extractor.h"
#include "tools/common/dbcom.h"
#include "tools/common/open_report.h"
#include "tools/common/tool_app.h"
#include "tools/common/tool_ui.h"
#include "tools/common/usage.h"

#include <cctype>
#include <filesystem>

namespace {

constexpr const char* kTool = "clonedefs";
constexpr const char* kFilter = "All Sigbase Files (*.zod, *.dbc)|*.zod;*.dbc|Sigbase++ Files (*.zod)|*.zod|"
                                "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*";

constexpr int kCopied = 0;
constexpr int kCancelled = 0;
constexpr int kNoDatabase = 5;

const tools::Usage kUsage { kTool, "[DESTINATION]", 1,
    "Copies the attribute definitions of a source database into the destination database (a DBC\n"
    "file); definitions whose name the destination already has are left as they are there. The\n"
    "source is chosen in a file dialog, the destination too when no DESTINATION is given.\n"
    "\n"
    "Exit status: 0 after the copy, or when a dialog was cancelled (nothing changed); 1 without a\n"
    "display for the dialogs; 5 when a database does not open or a database error ends the copy;\n"
    "64 for a command line it cannot take.\n" };

/// Only DBC files hold the attribute definitions this tool copies (an LDF file opens, but has none).
bool isDbcFile(const std::string& file)
{
    std::string extension = std::filesystem::path(file).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".dbc";
}

std::string choose(const char* title)
{
    return tools::chooseFile({ title, kFilter, "" });
}

} // namespace

int main(int argc, char** argv)
{
    const tools::Arguments arguments = tools::parseArguments(argc, argv, kUsage);
    if (arguments.exitStatus)
        return tools::endWithArguments(arguments);
    tools::ToolUi ui(argc, argv);
    if (const int status = tools::RequireDialogs(ui, kTool, "choosing the source database"))
        return status;
    const std::string commandLine = tools::JoinArguments(arguments.files);
    return tools::runGuarded(kTool, kNoDatabase, [&] {
        // Definitions go over as the files write them: a long name whole, no default where the source has none.
        tools::dbcom source;
        tools::dbcom destination;
        source.set_definitions_as_written(true);
        destination.set_definitions_as_written(true);
        tools::VSgbCmdExtractor cmd;
        cmd.SetCmd(commandLine);
        std::string destinationFile;
        if (cmd.GetArgNum() >= 1) {
            destinationFile = cmd.GetArg(0);
        } else {
            destinationFile = choose("Select Destination Database");
            if (destinationFile.empty())
                return kCancelled;
        }
        const std::string sourceFile = choose("Select Source Database");
        if (sourceFile.empty())
            return kCancelled;
        for (const std::string& file : { sourceFile, destinationFile })
            if (!isDbcFile(file)) {
                tools::toolMessage(kTool, file + " is not a DBC database: attribute definitions are copied only between DBC files");
                return kNoDatabase;
            }
        // One process holds a file open for writing only once: a database copied into itself is opened once.
        std::error_code ec;
        const bool same = std::filesystem::equivalent(sourceFile, destinationFile, ec);
        const std::string sourceFailure = same ? std::string() : tools::openDatabase(source, sourceFile);
        const std::string destinationFailure = tools::openDatabase(destination, destinationFile);
        if (!destinationFailure.empty() || !sourceFailure.empty()) {
            tools::toolMessage(kTool, destinationFailure.empty() ? sourceFailure : destinationFailure);
            return kNoDatabase;
        }
        destination.CopyAttributes(same ? destination : source);
        // Nothing copied (a database into itself, say): the destination stays as it is, byte for byte.
        if (const std::string failure
            = tools::closeDatabase(destination, destinationFile, destination.added_count() > 0);
            !failure.empty()) {
            tools::toolMessage(kTool, failure);
            return kNoDatabase;
        }
        if (!same)
            source.closedb(false);
        tools::toolMessage(kTool, "Attributes successfully copied");
        return kCopied;
    });
}
