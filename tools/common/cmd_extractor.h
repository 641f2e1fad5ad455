// Splits a tool's command line into arguments: blanks and tabs separate them, double quotes group
// them and are never part of an argument, an argument whose closing quote is missing is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class VSgbCmdExtractor
{
public:
    /// Splits the command line (without the program's name).
    void SetCmd(std::string_view cmdLine);
    std::int16_t GetArgNum() const { return arg_count; }
    /// Argument num (0-based); num == GetArgNum() gives the spare empty argument. Any other number
    /// throws ToolFailure ("Subscript out of range").
    const std::string& GetArg(std::int16_t num) const;

private:
    std::string cmd;
    std::vector<std::string> args { std::string() };
    std::int16_t arg_count = 0;
};

/// The command line of a program's arguments (argv[1] on) as a Windows program gets it: each argument
/// that is empty or holds a blank or tab is put in double quotes.
std::string JoinArguments(int argc, char** argv);
/// The same for a list of arguments.
std::string JoinArguments(const std::vector<std::string>& arguments);

} // namespace tools
