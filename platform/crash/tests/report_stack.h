// Reading the stack a crash report holds, and resolving its frames as a developer does (addr2line).
#pragma once

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace platform::crash::testing {

/// One frame of a report's stack: the module's path and the offset in it ("0x..."); both empty
/// for a frame of no known module.
struct ReportFrame
{
    std::string line;
    std::string module;
    std::string offset;
};

/// The frames after the "Stack:" line of a crash.txt, in order; lines that are no frame end them.
inline std::vector<ReportFrame> reportFrames(const std::string& crashText)
{
    std::vector<ReportFrame> frames;
    const std::size_t at = crashText.find("\nStack:\n");
    if (at == std::string::npos)
        return frames;
    std::istringstream lines(crashText.substr(at + 8));
    static const std::regex known(R"(#\d+ (/\S+)\+(0x[0-9a-f]+)( \(\S+\+0x[0-9a-f]+\))? \[0x[0-9a-f]+\])");
    static const std::regex unknown(R"(#\d+ \? \[0x[0-9a-f]+\])");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, known))
            frames.push_back({ line, match[1].str(), match[2].str() });
        else if (std::regex_match(line, unknown))
            frames.push_back({ line, {}, {} });
        else
            break;
    }
    return frames;
}

/// The function addr2line names at the frame (demangled); empty when it names none.
inline std::string resolveFrame(const ReportFrame& frame)
{
    if (frame.module.empty() || frame.module.find('\'') != std::string::npos)
        return {};
    const std::string command = "addr2line -f -C -e '" + frame.module + "' " + frame.offset + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    char buffer[4096];
    std::string name;
    if (std::fgets(buffer, sizeof buffer, pipe))
        name = buffer;
    ::pclose(pipe);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name == "??" ? std::string() : name;
}

/// Whether the report's stack is one a developer can read: `least` frames or more, every one with
/// a module and an offset (or marked unknown), and a frame the function `function` is resolved at.
/// What is wrong otherwise, empty when nothing is.
inline std::string unreadableStack(const std::string& crashText, const std::string& function, std::size_t least = 3)
{
    const std::vector<ReportFrame> frames = reportFrames(crashText);
    if (frames.size() < least)
        return "a stack of " + std::to_string(frames.size()) + " frames in:\n" + crashText;
    std::string names;
    for (const ReportFrame& frame : frames) {
        const std::string name = resolveFrame(frame);
        if (name.find(function) != std::string::npos)
            return {};
        names += frame.line + " = " + name + "\n";
    }
    return "no frame resolves to " + function + ":\n" + names;
}

} // namespace platform::crash::testing
