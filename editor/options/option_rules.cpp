/*
 * Works out the settings decisions that need no window, as free functions that share no changing
 * state. The option pages pass in plain values and show what comes back, such as the number of a
 * question, a format text or a hint. Input outside the known values gives a neutral result, for
 * example 0 or an empty text, and no error.
 */
#include "editor/options/option_rules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace editor {

// A question arises only when both formats agree and the box does not follow them: formats 2 and 1
// without inversion give 33663, formats 0 and 0 with inversion give 33664, and the mixed pair 2
// and 0 gives 0 either way.
unsigned BitIndexQuestion(int motorolaFormat, int intelFormat, bool inverted)
{
    constexpr int kMotorolaSequential = 2;
    constexpr int kIntelSequential = 1;
    if (motorolaFormat == kMotorolaSequential)
        return intelFormat == kIntelSequential && !inverted ? 33663 : 0;
    return intelFormat != kIntelSequential && inverted ? 33664 : 0;
}

// List position and format value differ, as value 3 stands at position 1, so a list must keep the
// value with its entry.
const std::vector<int>& MotorolaFormatOrder()
{
    static const std::vector<int> order = { 0, 3, 2, 1 };
    return order;
}

std::string MotorolaFormatName(int format)
{
    switch (format) {
    case 0: return "Motorola forward LSB";
    case 1: return "Motorola backward";
    case 2: return "Motorola sequential";
    case 3: return "Motorola forward MSB";
    default: return {};
    }
}

std::string IntelFormatName(int format)
{
    switch (format) {
    case 0: return "Intel standard";
    case 1: return "Intel sequential";
    default: return {};
    }
}

int NormalisedCountry(int country)
{
    return country == 49 || country == 81 ? country : 1;
}

VLengthHint LengthHint(NameKind kind, int length)
{
    if (length <= 32)
        return { "The specified length is compatible for use in DBC files for older tools.", 0x000000, 0 };
    // Value descriptions pass this limit: length 200 is level 2 for a signal but level 1 for a
    // value description.
    if (length > 128 && kind != NameKind::ValueDescription)
        return { "The specified length isn't supported by the tools!", 0xFF0000, 2 };
    const char* warning = "";
    switch (kind) {
    case NameKind::EnvVar:
        warning = "Older tools use only up to 32 characters as environment variable name when loading a DBC file!";
        break;
    case NameKind::ValueDescription:
        warning = "Older tools truncate value descriptions to 32 characters when loading a DBC file!";
        break;
    case NameKind::Signal:
        warning = "Older tools use only up to 32 characters as signal name when loading a DBC file!";
        break;
    case NameKind::Message:
        warning = "Older tools use only up to 32 characters as message name when loading a DBC file!";
        break;
    case NameKind::Node:
        warning = "Older tools use only up to 32 characters as node name when loading a DBC file!";
        break;
    }
    return { warning, 0x00007F, 1 };
}

std::vector<std::string> CollectTemplates(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return names;
    const std::string suffix = "." + extension;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        // The length test also drops a file whose whole name is the suffix, and keeps the start of
        // the tail from wrapping below zero.
        if (!entry.is_regular_file(error) || name.size() <= suffix.size())
            continue;
        std::string tail = name.substr(name.size() - suffix.size());
        // Only the file's tail is lowered, so A.DBC matches the extension dbc, while an extension
        // passed in capitals matches nothing.
        std::transform(tail.begin(), tail.end(), tail.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == suffix)
            names.push_back(name);
    }
    // The folder listing has no fixed order here: by name.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TemplatePath(const std::string& folder, const std::string& file)
{
    return folder + "/" + file;
}

} // namespace editor
