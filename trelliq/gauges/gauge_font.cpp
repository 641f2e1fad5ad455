// A gauge font read from its setup item, and its short text.
#include "trelliq/gauges/gauge_font.h"

#include <string>

#include "trelliq/setup/setup_node.h"
#include "setupvocab/vocabulary.h"

GaugeFont GaugeFont::load(SetupItem& item)
{
    // The struct's own default size of 0 means no font, so the 14 set next is what makes an item
    // with a face but no valid size usable.
    GaugeFont font;
    font.pointSize = 14;
    if (item.hasValue(VID_FONT))
        font.face = item.getString(VID_FONT);
    std::uint16_t size = 0;
    if (item.getValueSize(VID_FONT_POINT_SIZE) == sizeof(size) && item.getValue(VID_FONT_POINT_SIZE, &size, sizeof(size)))
        font.pointSize = size;
    std::uint32_t style = 0;
    if (item.getValueSize(VID_FONT_STYLE) == sizeof(style) && item.getValue(VID_FONT_STYLE, &style, sizeof(style)))
        font.style = style;
    return font;
}

vork::String GaugeFont::toText() const
{
    // The cast turns sizes above 32767 negative: 14 ends in ",14", 65535 in ",-1".
    return face + vork::String(",") + vork::String(std::to_string(static_cast<std::int16_t>(pointSize)));
}
