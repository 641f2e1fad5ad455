// FontTableBuilder prepares a setup's texts and fonts for the display: it picks the custom code page
// that the setup's texts need and stores it, numbers the fonts that gauges and groups on used screens
// ask for, and stores one compressed character sheet per font beside the display root.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calbrin/calbrin.h"
#include "trelliq/common/code_page.h"
#include "trelliq/devices/display_driver.h"
#include "vork/base/string.h"

namespace Calbrin5 {
class LegacySession;
}

/// A font as an item asks for it: VID_FONT, VID_FONT_POINT_SIZE (14 when absent) and VID_FONT_STYLE.
struct FontDescriptor
{
    vork::String face;
    std::uint16_t pointSize = 14;
    std::uint32_t style = 0;

    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};

/// Character codes 32 to 255 of a sheet.
constexpr int kSheetFirstCode = 32;
constexpr int kSheetCodes = 224;

/// Draws the character sheet of one font: u32 width, u32 height, 224 records of i32 leading space,
/// u32 ink width and i32 trailing space, then the rows at one bit per pixel.
class FontSheetRenderer
{
public:
    virtual ~FontSheetRenderer();
    /// codePoints[i] is the character that code 32 + i stands for.
    virtual std::vector<std::uint8_t> render(
        const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints)
        = 0;
};

class FontTableBuilder
{
public:
    /// The renderer must outlive the builder.
    FontTableBuilder(Calbrin5::LegacySession& cursor, FontSheetRenderer& renderer);

    /// When set, items that ask for an anti-aliased font get no font table.
    bool antiAliasedFonts = false;
    /// Bytes of the uncompressed sheets rendered by build().
    std::uint32_t total = 0;

    /// Code page, removal of old tables, font numbers, sheets. Code 2 "Could not open display root"
    /// (and no change) without a display root. The cursor's current item is kept.
    Display::Error build();

    const std::vector<FontDescriptor>& fonts() const { return fonts_; }
    const CustomCodePage& codePage() const { return codePage_; }

private:
    void buildCodePage();
    void assignFonts();
    void assignItemFont(StoreItem* item);
    void renderFonts();

    Calbrin5::LegacySession& cursor_;
    FontSheetRenderer& renderer_;
    StoreItem* display_ = nullptr;
    std::vector<FontDescriptor> fonts_;
    CustomCodePage codePage_;
};

/// The font descriptor of an item's values.
FontDescriptor fontDescriptorOf(StoreItem* item);
/// u32 length, u32 coded length, then the run-length code of the sheet (a a n stands for n + 1 a).
std::vector<std::uint8_t> compressFontSheet(const std::vector<std::uint8_t>& sheet);
/// The character of each sheet code: itself below 128, else the code page's character for the byte.
std::array<std::uint32_t, kSheetCodes> sheetCodePoints(const CustomCodePage& table);
