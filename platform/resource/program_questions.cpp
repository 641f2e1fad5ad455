/*
 * Answers the help and version questions from the argument list alone, and holds a copy of the
 * arguments in one process-wide vector. The version is read from the running program's own record
 * on each call and falls back to "unknown" when there is no usable one. keepArguments has to run
 * before argumentsForToolkit, which builds its array from the kept copy and not from argv. The
 * shared vectors have no lock.
 */
#include "platform/resource/program_questions.h"

#include "platform/resource/version_record.h"

#include "platform/codepage/codepage.h"

#include <cstdio>
#include <cstring>

namespace platform::resource {

std::string programVersionText()
{
    const std::optional<std::string> block = readProgramVersionBlock();
    const std::optional<std::string> fixed = block ? queryVersionValue(*block, "\\") : std::nullopt;
    // The size test comes before the copy, so memcpy never reads past a shorter value.
    if (!fixed || fixed->size() < sizeof(FixedFileInfo))
        return "unknown";
    FixedFileInfo info {};
    std::memcpy(&info, fixed->data(), sizeof info);
    // the record's word order, as the core library's version reader takes it
    return std::to_string(info.fileVersionMS >> 16) + "." + std::to_string(info.fileVersionMS & 0xFFFF) + "."
        + std::to_string(info.fileVersionLS & 0xFFFF) + "." + std::to_string(info.fileVersionLS >> 16);
}

std::optional<std::string> questionAnswer(int argc, const char* const* argv, std::string_view name,
    std::string_view usage)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help") {
            std::string text(usage);
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            return text;
        }
        if (argument == "--version")
            return std::string(name) + " " + programVersionText() + "\n";
    }
    return std::nullopt;
}

std::optional<int> answerQuestion(int argc, const char* const* argv, std::string_view name, std::string_view usage)
{
    const std::optional<std::string> answer = questionAnswer(argc, argv, name, usage);
    if (!answer)
        return std::nullopt;
    std::fwrite(answer->data(), 1, answer->size(), stdout);
    std::fflush(stdout);
    return 0;
}

namespace {

std::vector<std::string>& argumentsSlot()
{
    static std::vector<std::string> arguments;
    return arguments;
}

} // namespace

void keepArguments(int argc, const char* const* argv)
{
    std::vector<std::string>& kept = argumentsSlot();
    kept.clear();
    // A null argv gives an empty list, and a null entry ends the list before argc does.
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        kept.emplace_back(argv[i]);
}

const std::vector<std::string>& keptArguments()
{
    return argumentsSlot();
}

char** argumentsForToolkit()
{
    static std::vector<std::string> readable;
    static std::vector<char*> pointers;
    // Each call rebuilds both vectors, so pointers from an earlier call no longer hold.
    readable.clear();
    pointers.clear();
    for (const std::string& argument : argumentsSlot())
        readable.push_back(platform::codepage::readableUtf8(argument));
    // Pointers are taken only once all strings are in place: a growing vector moves its strings,
    // and the characters of a short one move with it.
    for (std::string& argument : readable)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return pointers.data();
}

} // namespace platform::resource
