#include "trelliq/devices/font_sheet_wx.h"

#include "trelliq/gauges/font_manager_wx.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

void putWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

struct GlyphWidths
{
    std::int32_t leading = 0;
    std::uint32_t ink = 0;
    std::int32_t trailing = 0;
};

} // namespace

FontSheetRendererWx::FontSheetRendererWx()
    : fonts_(std::make_unique<FontManagerWx>(FontManagerWx::ClearTypeListed))
{
}

FontSheetRendererWx::~FontSheetRendererWx() = default;

std::vector<std::uint8_t> FontSheetRendererWx::render(
    const FontDescriptor& descriptor, const std::array<std::uint32_t, kSheetCodes>& codePoints)
{
    GaugeFont key;
    key.face = descriptor.face;
    key.pointSize = descriptor.pointSize;
    key.style = descriptor.style;
    const wxFont font = fonts_->font(key);

    wxBitmap probe(8, 8, 24);
    wxMemoryDC measure(probe);
    if (font.IsOk())
        measure.SetFont(font);

    // The toolkit gives no per-glyph overhangs: each glyph is its advance width, as the measurement
    // fallback of the sheet format has it.
    std::array<GlyphWidths, kSheetCodes> widths {};
    std::array<wxString, kSheetCodes> texts;
    int widest = 0;
    for (int i = 0; i < kSheetCodes; ++i) {
        texts[std::size_t(i)] = wxString(wxUniChar(codePoints[std::size_t(i)] ? codePoints[std::size_t(i)] : ' '));
        wxCoord w = 0, h = 0;
        measure.GetTextExtent(texts[std::size_t(i)], &w, &h);
        widths[std::size_t(i)].ink = static_cast<std::uint32_t>(std::max(0, w));
        widest = std::max(widest, int(w));
    }
    const int cell = widest / 16 * 16 + 16;
    const int line = std::max(1, int(measure.GetCharHeight()));
    const int width = cell * 16;
    const int height = line * 14;
    measure.SelectObject(wxNullBitmap);

    wxBitmap sheet(width, height, 24);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        if (font.IsOk())
            dc.SetFont(font);
        setTextAntialiasing(dc, fonts_->isAntialiased(descriptor.face));
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (int i = 0; i < kSheetCodes; ++i)
            dc.DrawText(texts[std::size_t(i)], (i % 16) * cell - widths[std::size_t(i)].leading, (i / 16) * line);
        dc.SelectObject(wxNullBitmap);
    }

    std::vector<std::uint8_t> out;
    putWord(out, static_cast<std::uint32_t>(width));
    putWord(out, static_cast<std::uint32_t>(height));
    for (const GlyphWidths& g : widths) {
        putWord(out, static_cast<std::uint32_t>(g.leading));
        putWord(out, g.ink);
        putWord(out, static_cast<std::uint32_t>(g.trailing));
    }
    const wxImage image = sheet.ConvertToImage();
    const std::size_t stride = (std::size_t(width) + 7) / 8;
    const std::size_t padded = (stride + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(padded, 0);
        for (int x = 0; x < width; ++x) {
            const unsigned grey = (55u * image.GetRed(x, y) + 184u * image.GetGreen(x, y) + 18u * image.GetBlue(x, y)) / 256;
            if (grey > 170)
                row[std::size_t(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
