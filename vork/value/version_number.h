// Short version texts "major<separator>minor", as firmware and plug-ins name their versions.
#pragma once

#include <cstdint>
#include <string>

namespace vork {

/// A parsed version. An invalid one has major and minor -1 and an empty text.
class VersionNumber
{
public:
    VersionNumber() = default;

    /// Leading non-digits are skipped; then a number, one separator character and a number must
    /// end the text. False (and the value made invalid) for anything else.
    bool parse(const std::string& text);

    /// An invalid version sorts before every valid one; two invalid ones by their texts; else by
    /// major, minor, then separator (as a signed character).
    bool operator<(const VersionNumber& other) const;
    /// Major and minor equal; the separator does not count.
    bool operator==(const VersionNumber& other) const;
    /// The other's major is lower, or equal with a lower minor.
    bool operator>(const VersionNumber& other) const;

    const std::string& text() const { return text_; }
    std::int32_t major() const { return major_; }
    std::int32_t minor() const { return minor_; }
    signed char separator() const { return separator_; }
    bool isValid() const { return major_ >= 0 && minor_ >= 0; }

private:
    std::string text_;
    std::int32_t major_ = 0;
    std::int32_t minor_ = 0;
    signed char separator_ = 0;
};

} // namespace vork
