/*
 * Turns a command line into one run of the external converter. The import settles the destination
 * and source paths first, by argument or dialog, then asks before an existing destination is lost,
 * and after that looks for the converter and starts it. The converter's standard error travels
 * through a pipe and, together with its wait status, becomes the failure text. Cancelled dialogs
 * end the import quietly, and exceptions that escape are shown by runGuarded.
 */
#include "tools/linfetch/ldf_import.h"

#include "platform/dynlib/dynlib.h"
#include "platform/error_text/error_text.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"
#include "tools/common/cmd_extractor.h"
#include "tools/common/tool_ui.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tools::linfetch {

namespace {

constexpr const char* kTool = "LinFetch";
constexpr int kReasonLines = 40;

// A folder can pass the X_OK test too, hence the check for a regular file. The error_code overload
// makes an unreadable path count as no match instead of throwing.
bool isExecutableFile(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

// Everything up to the end of the stream.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before data arrives; that is neither the end of the
        // stream nor a failure, so the read is repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

bool isLdfName(const std::string& path)
{
    static constexpr std::string_view kExtension = ".ldf";
    // Keeps the subtraction below from going under zero, and means that ".ldf" alone is not taken
    // as a file name.
    if (path.size() <= kExtension.size())
        return false;
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - kExtension.size() + i])) != kExtension[i])
            return false;
    return true;
}

void systemError(std::uint32_t code, const char* function)
{
    toolMessage(kTool, "Error " + std::to_string(code) + " in function \"" + function + "\"",
        platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}

// Works on the first argument alone: "in.LDF" sets the source and leaves the destination to a
// dialog, "out.dbc" does the reverse, and an empty line brings up both dialogs, destination first.
int import(const std::string& commandLine)
{
    VSgbCmdExtractor cmd;
    cmd.SetCmd(commandLine);
    std::string destination;
    std::string ldf;
    // An LDF file given (opened from a file manager) is the source, never the destination.
    if (cmd.GetArgNum() >= 1 && isLdfName(cmd.GetArg(0)))
        ldf = cmd.GetArg(0);
    else if (cmd.GetArgNum() >= 1)
        destination = cmd.GetArg(0);
    if (destination.empty()) {
        destination = chooseFile(
            { "Select Destination Database", "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*", "" });
        if (destination.empty())
            return kNotRun;
    }
    if (ldf.empty())
        ldf = chooseFile({ "Select LIN Description File", "LIN Description Files (*.ldf)|*.ldf|All Files|*.*", "" });
    if (ldf.empty())
        return kNotRun;
    // Only data that exists can be deleted: a new destination is not asked about. A link counts as
    // there, whatever it leads to.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(destination, ec))) {
        const int confirmed = platform::ui::messageBox(
            "Attention, all existing data in file '" + destination + "' will be deleted!\r\n\r\nContinue?",
            "Sigbase++ - Import LDF", platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION);
        if (confirmed != platform::ui::IDOK)
            return kNotRun;
    }

    const char* searchPath = std::getenv("PATH");
    // getenv gives null for an unset PATH, from which no string_view may be built; an empty one
    // leaves just the program's own folder to search.
    const std::filesystem::path converter
        = findConverter(platform::dynlib::programFolder(), searchPath ? searchPath : "");
    if (converter.empty()) {
        systemError(platform::error_text::fromErrno(ENOENT), "CreateProcess");
        return kFailed;
    }
    // The converter's standard error is its reason when it fails.
    int pipe[2];
    // O_CLOEXEC keeps these descriptors from staying open in a started program; the write end
    // reaches the converter as its standard error through stderrFd.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        systemError(platform::error_text::fromErrno(errno), "CreateProcess");
        return kFailed;
    }
    pid_t child = -1;
    try {
        platform::process::SpawnOptions options;
        options.stderrFd = pipe[1];
        // The converter takes the source before the destination. Both are separate arguments, so
        // blanks in a path need no quoting.
        child = platform::process::spawn({ converter.string(), ldf, destination }, options);
    } catch (const std::system_error& e) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        systemError(platform::error_text::fromErrno(e.code().value()), "CreateProcess");
        return kFailed;
    }
    ::close(pipe[1]);
    // Our write end must be closed by now, or the read would never meet the end of the stream.
    // Reading also has to come before reap: a converter that fills the pipe blocks until someone
    // empties it, and waiting for it first would hang both.
    const std::string errorOutput = readAll(pipe[0]);
    ::close(pipe[0]);
    const int status = platform::process::reap(child);
    // Without a wait status the outcome is unknown, so this is a failure even if the converter did
    // its work.
    if (status == -1) {
        systemError(platform::error_text::fromErrno(ECHILD), "WaitForSingleObject");
        return kFailed;
    }
    if (platform::process::exitCodeFromWaitStatus(status) != 0) {
        toolMessage(kTool, converterFailure(converter, status, errorOutput),
            platform::ui::MB_OK | platform::ui::MB_ICONERROR);
        return kFailed;
    }
    return kImported;
}

} // namespace

// waitStatus must be the raw value from the wait, since the W macros take the signal or the exit
// status out of it.
std::string converterFailure(
    const std::filesystem::path& converter, int waitStatus, std::string_view errorOutput)
{
    std::string text = "The LDF converter " + converter.string();
    if (WIFSIGNALED(waitStatus)) {
        const int signal = WTERMSIG(waitStatus);
        const char* name = ::strsignal(signal);
        text += " was ended by signal " + std::to_string(signal)
            + (name ? " (" + std::string(name) + ")" : "");
    } else {
        text += " failed with exit status " + std::to_string(WEXITSTATUS(waitStatus));
    }
    std::size_t end = 0;
    // Moves end past one line per round. For "a\nb" it goes to 2, then to 3, the size, and stops;
    // with 41 lines it rests at the start of the last.
    for (int line = 0; line < kReasonLines && end < errorOutput.size(); ++line) {
        const std::size_t lf = errorOutput.find('\n', end);
        end = lf == std::string_view::npos ? errorOutput.size() : lf + 1;
    }
    std::string_view reason = errorOutput.substr(0, end);
    // Output made of line ends and blanks alone is trimmed to nothing and counts as no reason.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.remove_suffix(1);
    if (reason.empty())
        return text + " and gave no reason.";
    text += ":\n\n" + std::string(reason);
    // Compares the position from before the trimming, so dropped line ends at the very end do not
    // produce the dots.
    if (end < errorOutput.size())
        text += "\n...";
    return text;
}

std::filesystem::path findConverter(const std::filesystem::path& ownFolder, std::string_view searchPath)
{
    if (!ownFolder.empty() && isExecutableFile(ownFolder / kConverterName))
        return ownFolder / kConverterName;
    // With "bin::/usr/bin" the relative "bin" and the empty entry are passed over and "/usr/bin"
    // is looked into. The last entry is tried before the loop ends, as it has no ':' after it.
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
    // The lambda may hold commandLine by reference because runGuarded calls it before returning.
    return runGuarded(kTool, kFailed, [&] { return import(commandLine); });
}

} // namespace tools::linfetch
