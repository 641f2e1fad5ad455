// GaugeFont: how a gauge names its font (face, character height in pixels, style bits).
#pragma once

#include <cstdint>

#include "vork/base/string.h"

class SetupItem;
class wxFont;

struct GaugeFont
{
    enum Style : std::uint32_t { Bold = 1, Italic = 2, Underline = 4 };

    vork::String face; ///< empty: no font
    std::uint16_t pointSize = 0; ///< the character height in pixels; 0: no font
    std::uint32_t style = 0;

    /// No face or no height.
    bool isEmpty() const { return face.empty() || pointSize == 0; }

    /// A font of pixel height pointSize with the default family, bold, italic and underline by the
    /// style bits and the face as it stands. Defined with the toolkit's fonts (trelliq_gauges).
    wxFont toWxFont() const;

    /// The font stored in the item's VID_FONT (face), VID_FONT_POINT_SIZE (2 bytes, 14 when absent
    /// or of another width) and VID_FONT_STYLE (4 bytes, 0 likewise). Defined in trelliq_gauges_model.
    static GaugeFont load(SetupItem& item);
    /// "face,size": the size as a signed decimal of its 16 bits, no spaces.
    vork::String toText() const;

    /// Faces compare case-sensitively.
    friend bool operator==(const GaugeFont& a, const GaugeFont& b)
    {
        return a.face == b.face && a.pointSize == b.pointSize && a.style == b.style;
    }
};
