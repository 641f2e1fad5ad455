// A tool's command line as a Unix user gives it: --help (or -h) asks for the usage, --version for the
// program's version; an option the tool does not know, or more file arguments than it takes, is an
// error that shows the usage too.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tools {

/// Exit status of a tool started with a command line it cannot take.
inline constexpr int kBadArguments = 64;

struct Usage
{
    const char* name; ///< the program's name
    const char* arguments; ///< what may follow the name ("[DESTINATION]"); empty for nothing
    int maxFiles; ///< how many file arguments the tool takes
    const char* text; ///< what the tool does and its exit statuses
};

/// "usage: NAME ARGUMENTS", "       NAME --help | --version", an empty line and the text, each line
/// ended.
std::string usageText(const Usage& usage);

struct Arguments
{
    std::vector<std::string> files; ///< the file arguments in order
    std::optional<int> exitStatus; ///< set when the tool is to end at once
    std::string output; ///< for standard output (the usage asked for)
    std::string error; ///< for standard error (what is wrong, and the usage)
};

/// Splits argv (argv[0] being the program): "--help" or "-h" anywhere gives the usage as output and
/// exit status 0, "--version" "NAME VERSION" (the program's version record); another argument that starts with '-' and is more than "-" (unless it follows
/// "--") or a file argument beyond maxFiles gives an error naming it, the usage, and kBadArguments.
Arguments parseArguments(int argc, char** argv, const Usage& usage);

/// Writes output and error of arguments to standard output and standard error; the exit status.
int endWithArguments(const Arguments& arguments);

} // namespace tools
