#include "tools/linfetch/ldf_import.h"

#include "platform/dynlib/dynlib.h"
#include "platform/error_text/error_text.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "tools/common/cmd_extractor.h"
#include "tools/common/tool_ui.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tools::linfetch {

namespace {

constexpr const char* kTool = "LinFetch";

bool isExecutableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

void systemError(std::uint32_t code, const char* function)
{
    toolMessage(kTool, "Error " + std::to_string(code) + " in function \"" + function + "\"",
        platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

int import(const std::string& commandLine)
{
    VSgbCmdExtractor cmd;
    cmd.SetCmd(commandLine);
    std::string destination;
    if (cmd.GetArgNum() >= 1) {
        destination = cmd.GetArg(0);
    } else {
        destination = chooseFile(
            { "Select Destination Database", "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*", "" });
        if (destination.empty())
            return 0;
    }
    const std::string ldf
        = chooseFile({ "Select LIN Description File", "LIN Description Files (*.ldf)|*.ldf|All Files|*.*", "" });
    if (ldf.empty())
        return 0;
    const int confirmed = platform::ui::messageBox(
        "Attention, all existing data in file '" + destination + "' will be deleted!\r\n\r\nContinue?",
        "Sigbase++ - Import LDF", platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION);
    if (confirmed != platform::ui::IDOK)
        return 0;

    const char* searchPath = std::getenv("PATH");
    const std::filesystem::path converter
        = findConverter(platform::dynlib::programFolder(), searchPath ? searchPath : "");
    if (converter.empty()) {
        systemError(platform::error_text::fromErrno(ENOENT), "CreateProcess");
        return 1;
    }
    pid_t child = -1;
    try {
        child = platform::process::spawn({ converter.string(), ldf, destination });
    } catch (const std::system_error& e) {
        systemError(platform::error_text::fromErrno(e.code().value()), "CreateProcess");
        return 1;
    }
    const int status = platform::process::reap(child);
    if (status == -1) {
        systemError(platform::error_text::fromErrno(ECHILD), "WaitForSingleObject");
        return 1;
    }
    if (platform::process::exitCodeFromWaitStatus(status) != 0) {
        toolMessage(kTool, "linconv.exe failed !", platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return 1;
    }
    return 2;
}

} // namespace

std::filesystem::path findConverter(const std::filesystem::path& ownFolder, std::string_view searchPath)
{
    if (!ownFolder.empty() && isExecutableFile(ownFolder / kConverterName))
        return ownFolder / kConverterName;
    while (true) {
        const std::size_t end = searchPath.find(':');
        const std::filesystem::path folder(std::string(searchPath.substr(0, end)));
        if (folder.is_absolute() && isExecutableFile(folder / kConverterName))
            return folder / kConverterName;
        if (end == std::string_view::npos)
            break;
        searchPath.remove_prefix(end + 1);
    }
    return {};
}

int runImport(const std::string& commandLine)
{
    return runGuarded(kTool, 0, [&] { return import(commandLine); });
}

} // namespace tools::linfetch
