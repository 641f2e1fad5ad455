/*
 * Takes a command line apart into arguments and puts one together from a list; the quotes
 * JoinArguments adds around blanks are the ones SetCmd removes.
 */
#include "tools/common/cmd_extractor.h"

#include "tools/common/failure.h"

namespace tools {

void VSgbCmdExtractor::SetCmd(std::string_view cmdLine)
{
    cmd = " " + std::string(cmdLine) + " ";
    arg_count = 0;
    // args keeps one empty entry after the finished ones, which GetArg returns for num ==
    // arg_count. The line a "b c" ends as { a, b c, empty } with arg_count 2.
    args.assign(1, std::string());
    std::string current;
    bool inQuotes = false;
    for (std::size_t i = 0; i < cmdLine.size(); ++i) {
        const char c = cmdLine[i];
        const bool last = i + 1 == cmdLine.size();
        const char next = last ? '\0' : cmdLine[i + 1];
        if (c == '"')
            inQuotes = !inQuotes;
        if ((c != ' ' && c != '\t') || inQuotes) {
            if (c != '"')
                current.push_back(c);
            // An argument ends only outside quotes, so a pair of quotes with nothing between them
            // still counts as an empty argument.
            if ((last || next == ' ' || next == '\t') && !inQuotes) {
                args.back() = current;
                args.emplace_back();
                current.clear();
                ++arg_count;
            }
        }
    }
}

const std::string& VSgbCmdExtractor::GetArg(std::int16_t num) const
{
    if (num < 0 || num > arg_count)
        throw ToolFailure(kSubscriptOutOfRange, "Subscript out of range");
    return args[static_cast<std::size_t>(num)];
}

std::string JoinArguments(int argc, char** argv)
{
    return JoinArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)));
}

std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& arg : arguments) {
        // An empty argument is written as two quotes, so line is empty only before the first
        // argument.
        if (!line.empty())
            line.push_back(' ');
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            line += "\"" + arg + "\"";
        else
            line += arg;
    }
    return line;
}

} // namespace tools
