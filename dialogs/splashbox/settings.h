// The language of the window and the version texts of the library's own file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace splashbox {

/// 49 German, 81 Japanese, 1 English. Codes 1, 49 and 81 are taken as they are; any other code reads
/// key "Country" of section "Language" of the settings file (49 or 81, else English).
int selectLanguage(int code, const std::filesystem::path& settingsFile);

/// The decimal value of a text, 0 for a text that starts with no number.
int codeOfText(const char* text);

/// "Version a.b.c Beta Debug" from a version block, the flags' words empty when not set; nothing when
/// the block has no fixed part. The third number is the one the project's version records keep in the
/// low word of the second half.
std::optional<std::string> versionText(std::string_view block);

/// A string of the block's first translation; nothing when it is missing.
std::optional<std::string> versionValue(std::string_view block, std::string_view key);

} // namespace splashbox
