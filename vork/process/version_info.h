// Reader of the version record compiled into a program or library (see qor_version_record):
// file version numbers, translations and the strings of the string table.
#pragma once

#include "vork/base/string.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vork {

class VersionInfo
{
public:
    /// An empty reader (not valid).
    VersionInfo();
    ~VersionInfo();

    /// A reader loaded from the running program's file; check isValid().
    static std::unique_ptr<VersionInfo> forProgram();
    /// A reader loaded from the file at path; check isValid().
    static std::unique_ptr<VersionInfo> forFile(const String& path);

    /// Loads the record of a file; returns isValid(). A file without a record, an unreadable file
    /// or a record without a translation table leaves the reader not valid.
    bool load(const String& path);
    bool loadProgram();
    bool isValid() const { return valid_; }

    /// Four numbers: high and low word of the most significant half, then the low and the high word
    /// of the least significant half. All 0 when not valid.
    std::array<std::uint32_t, 4> fileVersion() const;

    /// The value of key in the string table of the selected translation; empty when not valid, when
    /// key is empty or when there is no such value.
    String string(const String& key) const;
    /// string("BuildDateTime").
    String buildDateTime() const;

    std::uint32_t translationCount() const { return valid_ ? translationCount_ : 0; }
    std::uint32_t selectedTranslation() const { return selected_; }
    /// Language id and code page of the selected translation; 0 when there is none.
    std::uint32_t languageId() const { return languageId(selected_); }
    std::uint32_t codePage() const { return codePage(selected_); }
    /// The entry of a translation (language in the low 16 bits, code page in the high 16 bits) and its
    /// parts; 0 when not valid or when index is not below translationCount().
    std::uint32_t translation(std::uint32_t index) const;
    std::uint32_t languageId(std::uint32_t index) const { return translation(index) & 0xFFFF; }
    std::uint32_t codePage(std::uint32_t index) const { return translation(index) >> 16; }

private:
    void reset();
    bool loadBlock(const std::string* block);

    std::array<std::uint32_t, 13> fixed_ {}; // the 52-byte fixed information
    std::string block_;
    std::string translations_; // the table, 4 bytes per entry
    std::uint32_t selected_ = 0;
    std::uint32_t translationCount_ = 0;
    bool valid_ = false;
};

} // namespace vork
