// The colour modes of text gauges: limit, alarm and direct colour, the colour input, the colour map,
// the alarm colour and the editor's colour preview.
#include "trelliq/gauges/text_base_gauge.h"

#include <cmath>

#include "trelliq/display/display_model.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel.h"
#include "vork/base/format.h"

namespace {

/// Direct colour mode (capability flag 21 of the display model).
constexpr int kDirectColourFlag = 21;

} // namespace

bool TextBaseGauge::supportsDirectColour()
{
    return displayInfo().flag(kDirectColourFlag);
}

bool TextBaseGauge::hasColourInput()
{
    // Only the presence of the reference counts, not whether a channel can be resolved from it. A
    // missing or invalid item gives false, so after a true result the callers use the item without
    // a null check of their own.
    const SetupItemPtr& it = item();
    return it && it->isValid() && it->hasReference(colourInputKey);
}

// The mode is not stored as such but derived from reference 2, VID_BOOL and VID_LIMITER_START. The
// reference is tested first, so an item that also has a limiter value reads Alarm or Direct, not
// Limit. VID_BOOL = 1 counts only on a display with direct colour; on another display the same
// item reads Alarm.
TextColourMode TextBaseGauge::textColourMode()
{
    const SetupItemPtr& it = item();
    if (hasColourInput())
        return supportsDirectColour() && it->getValueT<std::uint8_t>(VID_BOOL, 0) != 0 ? TextColourMode::Direct
                                                                                      : TextColourMode::Alarm;
    if (it && it->hasValue(VID_LIMITER_START))
        return TextColourMode::Limit;
    return TextColourMode::Normal;
}

// Derived like textColourMode, but VID_LIMITER_START is not looked at: an item that reads Limit
// there reads Normal here.
ValueColourMode TextBaseGauge::valueColourMode()
{
    const SetupItemPtr& it = item();
    if (hasColourInput())
        return supportsDirectColour() && it->getValueT<std::uint8_t>(VID_BOOL, 0) != 0 ? ValueColourMode::Direct
                                                                                      : ValueColourMode::Alarm;
    return ValueColourMode::Normal;
}

void TextBaseGauge::resetColourMap()
{
    // Preset 0 stands for no map: setColourMap then takes a gradient modifier out of the chain and
    // writes VID_BOOL 0, which also ends direct colour.
    setColourMap(ColourMap { 0, 0.0, 100.0 });
}

// The alarm colour is validated first, so that it is in the item when the change is announced.
// ChangedProperties is needed because the list built by the add...ColourModeProperties methods
// depends on the mode.
void TextBaseGauge::finishModeChange()
{
    validateAlarmColour();
    notifyChanged();
    model().markGaugeChanged(this, GaugeModel::ChangedProperties);
}

// The colour map goes before reference 2, so that its modifier leaves the chain with it.
void TextBaseGauge::setTextColourMode(TextColourMode mode)
{
    const SetupItemPtr& it = item();
    // Choosing the current mode again must not reach the writes below: in Limit mode with a limit
    // of 42 it would put the limit back to 0.0.
    if (!it || mode == textColourMode())
        return;
    PropertyChangeMacro macro(*this);
    switch (mode) {
    case TextColourMode::Normal:
        it->deleteValue(VID_LIMITER_START);
        resetColourMap();
        it->removeReference(colourInputKey);
        break;
    case TextColourMode::Limit:
        // The presence of this value, even at 0.0, is what makes the mode read Limit, and only
        // once reference 2 is gone as well.
        it->insertValueT<double>(VID_LIMITER_START, 0.0);
        it->insertValueT<std::uint8_t>(VID_BOOL, 0);
        resetColourMap();
        it->removeReference(colourInputKey);
        break;
    case TextColourMode::Alarm:
        it->insertValueT<std::uint8_t>(VID_BOOL, 0);
        it->deleteValue(VID_LIMITER_START);
        // An input that is already set is kept. If the channel list is empty none is assigned, and
        // the mode then reads back as Normal.
        ensureColourInput();
        resetColourMap();
        break;
    case TextColourMode::Direct:
        enterDirectColour();
        break;
    }
    finishModeChange();
}

void TextBaseGauge::setValueColourMode(ValueColourMode mode)
{
    const SetupItemPtr& it = item();
    if (!it || mode == valueColourMode())
        return;
    PropertyChangeMacro macro(*this);
    switch (mode) {
    case ValueColourMode::Normal:
        resetColourMap();
        it->removeReference(colourInputKey);
        break;
    case ValueColourMode::Alarm:
        it->insertValueT<std::uint8_t>(VID_BOOL, 0);
        ensureColourInput();
        resetColourMap();
        break;
    case ValueColourMode::Direct:
        enterDirectColour();
        break;
    }
    finishModeChange();
}

void TextBaseGauge::enterDirectColour()
{
    // The check stands before the first write, so a refused mode leaves the item's values as they
    // were.
    if (!supportsDirectColour())
        throw PropertyError(vork::translate("Direct colour mode not supported by the display"));
    if (const SetupItemPtr& it = item())
        it->insertValueT<std::uint8_t>(VID_BOOL, 1);
    // VID_BOOL = 1 has no effect on the mode without a colour input, so one is assigned here if
    // the item has none.
    ensureColourInput();
}

void TextBaseGauge::ensureColourInput()
{
    if (!hasColourInput())
        assignDefaultColourInput();
}

vork::GuardedPtr<Channel> TextBaseGauge::colourInput()
{
    return resolveReference(colourInputKey);
}

void TextBaseGauge::setColourInput(const vork::GuardedPtr<Channel>& channel)
{
    setReference(colourInputKey, channel);
}

void TextBaseGauge::assignDefaultColourInput()
{
    ChannelFilterModel& channels = setup().channelFilterModel(0);
    if (channels.rowCount() == 0)
        return;
    if (UnifiedChannel* first = channels.objectAt(0))
        setColourInput(vork::GuardedPtr<Channel>(first));
}

bool TextBaseGauge::alarmFlash()
{
    const SetupItemPtr& it = item();
    return it && it->getValueT<std::uint8_t>(VID_FLASH_ALL, 0) != 0;
}

void TextBaseGauge::setAlarmFlash(bool on)
{
    const SetupItemPtr& it = item();
    if (!it)
        return;
    bool found = false;
    const bool current = it->getValueT<std::uint8_t>(VID_FLASH_ALL, 0, &found) != 0;
    // An absent value reads as off but is not treated as equal to it: the first
    // setAlarmFlash(false) still writes an explicit 0.
    if (found && current == on)
        return;
    {
        PropertyChangeMacro macro(*this);
        it->insertValueT<std::uint8_t>(VID_FLASH_ALL, on ? 1 : 0);
    }
    notifyChanged();
}

GaugeColour TextBaseGauge::alarmColour()
{
    const SetupItemPtr& it = item();
    if (!it || !it->hasValue(VID_WARNING_RGB))
        return { 0, 255, 0, 255 };
    return it->getColour(VID_WARNING_RGB, { 0, 255, 0, 255 });
}

void TextBaseGauge::setAlarmColour(const GaugeColour& colour)
{
    const SetupItemPtr& it = item();
    if (!it)
        return;
    const GaugeColour opaque { colour.red, colour.green, colour.blue, 255 };
    // The requested alpha is left out of the comparison: { 255, 0, 0, 128 } is compared as { 255,
    // 0, 0, 255 }. Without the hasValue test, asking for green on an item with no stored colour
    // would match the fallback and never be written.
    if (it->hasValue(VID_WARNING_RGB) && alarmColour() == opaque)
        return;
    {
        PropertyChangeMacro macro(*this);
        it->setColour(VID_WARNING_RGB, colour);
    }
    notifyChanged();
}

double TextBaseGauge::alarmLimit()
{
    const SetupItemPtr& it = item();
    return it ? it->getValueT<double>(VID_LIMITER_START, 0.0) : 0.0;
}

void TextBaseGauge::setAlarmLimit(double limit)
{
    const SetupItemPtr& it = item();
    if (!it || limit == alarmLimit())
        return;
    {
        PropertyChangeMacro macro(*this);
        it->insertValueT<double>(VID_LIMITER_START, limit);
        // A colour input outranks the limit in textColourMode, so it has to go for the new limit
        // to put the gauge in Limit mode.
        it->removeReference(colourInputKey);
    }
    notifyChanged();
}

void TextBaseGauge::setColourMap(const ColourMap& map)
{
    const SetupItemPtr& it = item();
    if (!it)
        return;
    InputModifierChain chain(it, colourInputKey);
    // An equal map is not enough to stop here: the cached colourMap_ can match while the chain has
    // no gradient modifier yet, and then the values still have to be written.
    if (chain.findColourGradient() && map == colourMap_)
        return;
    colourMap_ = map;
    {
        PropertyChangeMacro macro(*this);
        if (map.preset != 0) {
            if (SetupItemPtr gradient = chain.colourGradient()) {
                gradient->insertValueT<std::uint32_t>(VID_COLOUR_GRADIENT, static_cast<std::uint32_t>(map.preset));
                gradient->insertValueT<double>(VID_MIN, map.start);
                gradient->insertValueT<double>(VID_MAX, map.end);
            }
        } else if (chain.findColourGradient()) {
            chain.removeColourGradient();
        }
        // The flag follows the map. Any preset other than 0 writes 1, which reads as Direct on a
        // display that supports it; preset 0 writes 0, so a gauge that keeps its colour input
        // reads Alarm.
        it->insertValueT<std::uint8_t>(VID_BOOL, map.preset != 0 ? 1 : 0);
    }
    notifyChanged();
}

void TextBaseGauge::setColourPreview(double value)
{
    // The preview is editor state and is not written to the item. NaN passes this test each time,
    // so setting it notifies even when the preview is already NaN.
    if (value == colourPreview_ && !std::isnan(value))
        return;
    colourPreview_ = value;
    notifyChanged();
}

bool TextBaseGauge::isDirectColour()
{
    return textColourMode() == TextColourMode::Direct || valueColourMode() == ValueColourMode::Direct;
}

bool TextBaseGauge::usesAlarmColour()
{
    const TextColourMode text = textColourMode();
    return text == TextColourMode::Limit || text == TextColourMode::Alarm
        || valueColourMode() == ValueColourMode::Alarm;
}

// Never while an undo or redo replays the store: what runs then finds the recorded state.
void TextBaseGauge::validateAlarmColour()
{
    const SetupItemPtr& it = item();
    if (!it || !it->isValid())
        return;
    Setup& s = setup();
    if (s.isUndoExecuting() || s.isReplayingUndo())
        return;
    if (!usesAlarmColour() || it->hasValue(VID_WARNING_RGB))
        return;
    SetupUndoScope macro(s, vork::translate("Validate alarm colour"));
    it->setColour(VID_WARNING_RGB, pageColour(5));
}

GaugeColour TextBaseGauge::previewColour() const
{
    if (colourMap_.preset != 0)
        return colourMap_.colourOf(colourPreview_);
    // Written as a negated comparison so that NaN, which fails every comparison, ends up here too.
    // It also keeps out magnitudes that do not fit the 64-bit integer below, where the cast would
    // be undefined.
    if (!(std::fabs(colourPreview_) < 9.0e18))
        return { 0, 0, 0, 255 };
    // Without a map the number itself is the colour, as 0xRRGGBB with any fraction dropped: 66051
    // is 0x010203 and gives red 1, green 2, blue 3. Bits above the lowest 24 are ignored.
    const auto v = static_cast<std::int64_t>(colourPreview_);
    return { static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255 };
}

GaugeColour TextBaseGauge::displayColour()
{
    // Limit and Alarm modes show the normal text colour here; the alarm colour is not previewed.
    return isDirectColour() ? previewColour() : textColour_.value;
}
