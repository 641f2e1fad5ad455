// INI profile files with the Win32 profile rules: case-insensitive sections and keys, values trimmed
// and unquoted, defaults when a file, section or key is missing. Text crosses this interface as UTF-8;
// a file keeps its own encoding (Windows-1252, UTF-8 with a mark, or UTF-16 with a mark) when written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

class IniFile
{
public:
    enum class Encoding { ansi, utf8, utf16le, utf16be };

    IniFile() = default;

    /// Reads a file. A missing file, or one that is not a regular file, gives an empty profile
    /// (as the profile calls answer their defaults then); fromFile never throws for those.
    static IniFile fromFile(const std::filesystem::path& path);
    /// Parses file bytes; a byte-order mark selects UTF-8 or UTF-16, else the bytes are Windows-1252.
    static IniFile fromBytes(std::string_view bytes);

    /// The value of key in section, or nothing. Matching ignores ASCII case; the first match counts.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    /// Section names in file order (duplicates of one name given once).
    std::vector<std::string> sectionNames() const;
    /// Key names of a section in file order.
    std::vector<std::string> keyNames(std::string_view section) const;

    /// Sets a value, adding the section at the end and the key at the end of its section when missing.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    /// Removes a key; false when there was none.
    bool removeKey(std::string_view section, std::string_view key);
    /// Removes a section with its keys; false when there was none.
    bool removeSection(std::string_view section);

    /// The file bytes in the profile's encoding, lines ending in CR LF; unchanged lines as they were read.
    std::string toBytes() const;
    /// Writes toBytes() through the atomic save. Throws std::system_error; the old file stays intact.
    void save(const std::filesystem::path& path) const;

    Encoding encoding() const { return encoding_; }

private:
    struct Line
    {
        std::string text; ///< the line as read (UTF-8), without its end
        std::string key; ///< trimmed key of a key line, empty otherwise
        std::string value; ///< trimmed, unquoted value of a key line
        bool isKey = false;
    };
    struct Section
    {
        std::string name; ///< empty for the lines before the first section
        bool header = false;
        std::vector<Line> lines;
    };

    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;

    std::vector<Section> sections_;
    Encoding encoding_ = Encoding::ansi;
};

/// GetPrivateProfileString: the value, or the default when the file, section or key is missing.
std::string readString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});

/// GetPrivateProfileInt: the leading number of the value (decimal, or hexadecimal after "0x", with an
/// optional sign), 0 when the value does not start with one, the default when the key is missing.
int readInt(const std::filesystem::path& path, std::string_view section, std::string_view key, int defaultValue);

/// The number rule of readInt applied to one text.
int parseProfileInt(std::string_view text);

/// GetPrivateProfileSectionNames.
std::vector<std::string> sectionNames(const std::filesystem::path& path);

/// WritePrivateProfileString: sets a value; a null value removes the key, a null key the section.
/// Creates the file when missing. Returns false (nothing written) when the file cannot be saved.
bool writeString(const std::filesystem::path& path, std::string_view section, const std::string* key,
                 const std::string* value);

} // namespace platform::ini
