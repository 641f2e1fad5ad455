#include "platform/resource/program_questions.h"

#include "platform/resource/version_record.h"

#include <cstdio>
#include <cstring>

namespace platform::resource {

std::string programVersionText()
{
    const std::optional<std::string> block = readProgramVersionBlock();
    const std::optional<std::string> fixed = block ? queryVersionValue(*block, "\\") : std::nullopt;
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

} // namespace platform::resource
