// The character sheets of fonts drawn with the toolkit: FontSheetRendererWx. GUI thread only.
#pragma once

#include <memory>

#include "trelliq/devices/font_tables.h"

class FontManagerWx;

class FontSheetRendererWx : public FontSheetRenderer
{
public:
    /// Fonts come from a font manager in mode 1 (anti-aliasing only for listed faces).
    FontSheetRendererWx();
    ~FontSheetRendererWx() override;

    /// 16 cells by 14 rows; a cell is as wide as the widest character rounded up to the next multiple
    /// of 16 and as high as the font's characters. A pixel is ink when its grey value is above 170.
    std::vector<std::uint8_t> render(
        const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints) override;

private:
    std::unique_ptr<FontManagerWx> fonts_;
};
