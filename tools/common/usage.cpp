/*
 * Builds a tool's usage text and sorts its command line into file arguments or a reason to stop.
 * parseArguments prints nothing: it fills an Arguments whose exitStatus, when set, tells the
 * program to hand the result to endWithArguments and return.
 */
#include "tools/common/usage.h"

#include "platform/resource/program_questions.h"

#include <cstdio>
#include <string_view>

namespace tools {

std::string usageText(const Usage& usage)
{
    const std::string name = usage.name;
    std::string text = "usage: " + name;
    if (*usage.arguments)
        text += " " + std::string(usage.arguments);
    text += "\n       " + name + " --help | --version\n\n" + usage.text;
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

Arguments parseArguments(int argc, char** argv, const Usage& usage)
{
    Arguments result;
    // Questions such as the usage come first, so they are answered even when another argument is
    // wrong.
    if (std::optional<std::string> answer = platform::resource::questionAnswer(argc, argv, usage.name, usageText(usage))) {
        result.exitStatus = 0;
        result.output = std::move(*answer);
        return result;
    }
    bool options = true;
    std::string wrong;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // Keeps the first error; later arguments cannot replace it.
        if (!wrong.empty())
            continue;
        // The size test lets a lone "-" through as a file argument. With maxFiles 1, "a b" is
        // refused at "b".
        if (options && arg.size() > 1 && arg[0] == '-')
            wrong = "unknown option " + std::string(arg);
        else if (static_cast<int>(result.files.size()) >= usage.maxFiles)
            wrong = "unexpected argument " + std::string(arg);
        else
            result.files.emplace_back(arg);
    }
    if (!wrong.empty()) {
        result.exitStatus = kBadArguments;
        result.error = std::string(usage.name) + ": " + wrong + "\n" + usageText(usage);
    }
    return result;
}

int endWithArguments(const Arguments& arguments)
{
    std::fputs(arguments.output.c_str(), stdout);
    std::fputs(arguments.error.c_str(), stderr);
    return arguments.exitStatus.value_or(0);
}

} // namespace tools
