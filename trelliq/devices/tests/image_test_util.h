// Helpers of the setup image tests: hand-written hex listings, values set by hand, reading words out
// of an image, a stand-in sheet renderer and a scratch folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/devices/font_tables.h"

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

/// The bytes of a listing in tests/data: hexadecimal pairs, "#" to the end of a line is a comment.
Bytes readHexListing(const std::string& name);
Bytes readFile(const std::filesystem::path& path);
/// Offsets and bytes where two images differ, for a failure message.
std::string describeDifference(const Bytes& expected, const Bytes& actual);

template <class T> void put(StoreItem* item, std::uint16_t vid, T value)
{
    CBX_setValue(item, vid, &value, sizeof(T));
}
template <class T> T get(StoreItem* item, std::uint16_t vid, T fallback = T {})
{
    T value {};
    return item && CBX_getValue(item, vid, &value, sizeof(T)) == sizeof(T) ? value : fallback;
}
/// An ANSI text value.
void putText(StoreItem* item, std::uint16_t vid, const char* text);

std::uint16_t word(const Bytes& image, std::size_t at);
std::uint32_t dword(const Bytes& image, std::size_t at);
/// Every offset at which the 16-bit tag is followed by the 16-bit value.
std::vector<std::size_t> findEntry(const Bytes& image, std::uint16_t tag, std::uint16_t value);

/// Sheets of a fixed small layout: width 16, height 14, 224 width records, rows filled with the
/// font's point size. Counts its calls.
class FakeRenderer : public FontSheetRenderer
{
public:
    std::vector<std::uint8_t> render(
        const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints) override;

    std::vector<FontDescriptor> rendered;
    std::array<std::uint32_t, kSheetCodes> lastCodePoints {};
};

/// A fresh folder under the system's temporary folder, removed with its files at the end.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

/// The inverse of the sheet compression.
Bytes expandFontSheet(const Bytes& coded);

} // namespace imagetest
