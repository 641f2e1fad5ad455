/*
 * Holds the process-wide file dialog handler and gives the tools their paths for messages, file
 * choices and errors. chooseFile goes through whatever setFileDialogHandler put in place, while
 * toolMessage hands its box to platform::ui. installScriptedUi replaces both kinds of handler with
 * lambdas that share one Script, so boxes and dialogs draw on a single sequence of answer lines;
 * it must run before the first box or dialog it is to answer. runGuarded turns exceptions from a
 * tool's body into a box and an exit status.
 */
#include "tools/common/tool_ui.h"

#include <cctype>

#include "platform/ado/ado.h"
#include "platform/ui/ui.h"
#include "tools/common/failure.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace tools {

namespace {

// Guards gFileDialog; held for the swap or the copy, not while a handler runs.
std::mutex gLock;
FileDialogHandler gFileDialog;

// Keeps a log record on one line and its tab-separated fields apart, whatever a caption or text
// contains.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out;
}

/// The answers of a script file and the log the shown boxes go to.
class Script
{
public:
    // Reads the whole script up front. A file that cannot be opened leaves no lines, so next fails
    // from the first call and the handlers fall back.
    Script(const std::string& scriptPath, std::string logPath)
        : mLogPath(std::move(logPath))
    {
        std::ifstream in(scriptPath, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Empty lines are kept: each one answers a box or dialog, and skipping it would shift
            // all later answers.
            mLines.push_back(line);
        }
    }

    bool next(std::string& line)
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mNext >= mLines.size())
            return false;
        line = mLines[mNext++];
        return true;
    }

    // Appends and closes within the call, so records of earlier runs stay and a record is written
    // out before the answer is returned.
    void log(const std::string& line)
    {
        if (mLogPath.empty())
            return;
        std::lock_guard<std::mutex> lock(mLock);
        std::ofstream out(mLogPath, std::ios::binary | std::ios::app);
        out << line << '\n';
    }

private:
    std::mutex mLock;
    std::vector<std::string> mLines;
    std::size_t mNext = 0;
    std::string mLogPath;
};

} // namespace

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    std::lock_guard<std::mutex> lock(gLock);
    std::swap(gFileDialog, handler);
    return handler;
}

std::string chooseFile(const FileDialogRequest& request)
{
    // The handler is copied under the lock and called outside it, so a dialog may stay open, or
    // install another handler, without blocking on gLock.
    FileDialogHandler handler;
    {
        std::lock_guard<std::mutex> lock(gLock);
        handler = gFileDialog;
    }
    if (!handler)
        return {};
    try {
        // A handler that throws counts as a cancelled dialog.
        return handler(request);
    } catch (...) {
        return {};
    }
}

// Splits at '|'; fields with odd numbers are pattern lists, the others descriptions.
// "Text|*.a;*.*" becomes "Text|*.a;*.A;*.*", since "*.*" has no other upper-case form. A trailing
// '|' yields an empty last field and so survives.
std::string BothCasesFilter(const std::string& filter)
{
    std::string out;
    std::size_t start = 0;
    for (int field = 0; start <= filter.size(); ++field) {
        std::size_t end = filter.find('|', start);
        if (end == std::string::npos)
            end = filter.size();
        std::string part = filter.substr(start, end - start);
        if (field % 2 == 1) {
            std::string patterns;
            std::size_t from = 0;
            while (from <= part.size()) {
                std::size_t cut = part.find(';', from);
                if (cut == std::string::npos)
                    cut = part.size();
                const std::string pattern = part.substr(from, cut - from);
                std::string upper = pattern;
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                patterns += (patterns.empty() ? "" : ";") + pattern;
                // The semicolons on both sides make this a match of whole patterns: in
                // "*.c;*.CPP", "*.C" must not count as listed because "*.CPP" starts with it.
                const bool listed = (";" + part + ";").find(";" + upper + ";") != std::string::npos;
                if (upper != pattern && !listed)
                    patterns += ";" + upper;
                from = cut + 1;
            }
            part = patterns;
        }
        out += (field ? "|" : "") + part;
        if (end == filter.size())
            break;
        start = end + 1;
    }
    return out;
}

bool installScriptedUi()
{
    const char* scriptPath = std::getenv("QOR_TOOL_UI_SCRIPT");
    if (!scriptPath || !*scriptPath)
        return false;
    const char* logPath = std::getenv("QOR_TOOL_UI_LOG");
    // Shared by both lambdas, which keep the script alive after this function returns.
    auto script = std::make_shared<Script>(scriptPath, logPath ? logPath : "");
    platform::ui::setMessageBoxHandler([script](const platform::ui::MessageBoxRequest& request) {
        std::string line;
        int answer = platform::ui::defaultAnswer(request.style);
        if (script->next(line)) {
            char* end = nullptr;
            const long number = std::strtol(line.c_str(), &end, 10);
            // "6" answers 6; "abc", "0" and "-1" leave the default answer in place.
            if (end != line.c_str() && number > 0)
                answer = static_cast<int>(number);
        }
        char style[16];
        std::snprintf(style, sizeof style, "%x", request.style);
        script->log("box\t" + escaped(request.caption) + "\t" + style + "\t" + escaped(request.text));
        return answer;
    });
    setFileDialogHandler([script](const FileDialogRequest& request) {
        std::string line;
        if (!script->next(line) || line == "<cancel>")
            line.clear();
        script->log("file\t" + escaped(request.title) + "\t" + escaped(request.filter) + "\t" + escaped(line));
        return line;
    });
    return true;
}

int toolMessage(const std::string& tool, const std::string& text, unsigned style)
{
    return platform::ui::messageBox(text, tool, style);
}

// The first matching handler wins, so the types that carry a number come before std::exception,
// which is shown as error 0. Anything not derived from these passes through to the caller.
int runGuarded(const std::string& tool, int failureStatus, const std::function<int()>& body)
{
    long number = 0;
    std::string description;
    try {
        return body();
    } catch (const ToolFailure& e) {
        number = e.Number();
        description = e.what();
    } catch (const platform::ado::Error& e) {
        number = static_cast<long>(e.Number());
        description = e.Description();
    } catch (const std::exception& e) {
        number = 0;
        description = e.what();
    }
    toolMessage(tool, "Error " + std::to_string(number) + " " + description, platform::ui::MB_OK);
    return failureStatus;
}

} // namespace tools
