// The channel base, the channel filter predicate and the channel name rules.
#include "trelliq/setup/channel.h"

#include <cwctype>

#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/units.h"

bool channelFilterAccepts(ChannelFlags flags, ChannelFilterMask mask)
{
    if (!(mask & ChannelHidden) && (flags & ChannelHidden))
        return false;
    if ((mask & 0x8) && (flags & ChannelPredefined))
        return false;
    if ((mask & 0x10) && !(flags & ChannelManual))
        return false;
    switch (mask & 0x3) {
    case 0x2:
        if (!(flags & ChannelInput))
            return false;
        break;
    case 0x3:
        if (!(flags & (ChannelInput | ChannelOutput)))
            return false;
        break;
    default:
        if (!(flags & ChannelOutput))
            return false;
        break;
    }
    if (mask >= 0x100 && !(flags & mask & ~ChannelFilterMask(0xff)))
        return false;
    return true;
}

Channel::Channel()
    : removalSignal_(std::allocate_shared<RemovalSignal>(nodememory::Allocator<RemovalSignal>()))
{
}

Channel::~Channel()
{
    label_.clear();
    removalSignal_.reset();
}

vork::Connection Channel::onRemoval(const vork::GuardedObject* receiver, std::function<void(Channel&)> call)
{
    using Slot = vork::SlotImpl<std::function<void(Channel&)>, 1, Channel&>;
    return removalSignal_->connect(
        vork::RefCountedGuardedPtr<vork::SlotBase<Channel&>>(new Slot(receiver, std::move(call))));
}

vork::String Channel::getUnitsText()
{
    const vork::UnitAndQuantity units = getUnits();
    if (units.empty())
        return vork::String();
    vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = getUnitCatalogue();
    const int row = catalogue ? catalogue->findQuantity(units.quantity) : -1;
    const Unit* unit = row >= 0 ? catalogue->at(row)->findUnit(units.unit) : nullptr;
    return unit ? unit->symbol : vork::String();
}

const vork::String& Channel::getLabel()
{
    if (label_.empty()) {
        const vork::String units = getUnitsText();
        label_ = units.empty() ? getName() : getName() + L" [" + units + L"]";
    }
    return label_;
}

vork::String Channel::getUnifiedLabel()
{
    vork::GuardedPtr<Channel> unified = getUnifiedChannel();
    return unified ? unified->getLabel() : vork::String();
}

int Channel::kindCode()
{
    if (isLibrarySensor())
        return 3;
    SetupItemPtr sensor = getSensor();
    switch (sensor ? sensor->tid() : 0) {
    case TID_COMSTR:
        return 16;
    case TID_BITMASK:
        return 6;
    case TID_MATHS:
        return 8;
    case TID_FREEZE:
        return 17;
    case TID_DIFFERENTIATOR:
        return 7;
    case TID_INTEGRATOR:
        return 13;
    case TID_IF_SENSOR:
        return 11;
    case TID_HISTORY_STRING:
        return 10;
    case TID_CASE:
        return 12;
    case TID_ETA_SSR:
        return 9;
    case TID_TOGGLE_SSR:
        return 15;
    case TID_ON_CHANGE:
        return 14;
    default:
        break;
    }
    const ChannelFlags flags = getFlags();
    if (flags & ChannelOutputType2)
        return 4;
    if (isFunctionSensor(sensor.get()))
        return 2;
    if (isScalarSensor(sensor.get()))
        return 1;
    return (flags & ChannelFilterKind) ? 5 : 0;
}

// --- names

std::optional<std::size_t> findChannelSuffix(const vork::String& text, const vork::String& suffix)
{
    const std::size_t n = text.length();
    if (n == 0)
        return std::nullopt;
    std::size_t i = n;
    while (i > 0 && std::iswdigit(static_cast<wint_t>(text[i - 1])))
        --i;
    while (i > 0 && std::iswpunct(static_cast<wint_t>(text[i - 1])))
        --i;
    // i is the end of the text before the trailing digits and punctuation
    const std::size_t end = i == 0 ? n - 1 : i;
    const std::size_t length = suffix.length();
    if (end < length)
        return std::nullopt;
    const std::size_t start = end - length;
    if (text.compare(start, length, suffix) != 0)
        return std::nullopt;
    return start;
}

void cutChannelSuffix(vork::String& text, const vork::String& suffix)
{
    if (const auto at = findChannelSuffix(text, suffix))
        text = text.mid(0, *at);
}

namespace {

bool isCanInput(ChannelFlags flags)
{
    return (flags & ChannelCanInput) == ChannelCanInput;
}

} // namespace

vork::String stripChannelSuffixes(const vork::String& name, ChannelFlags flags)
{
    // made once: every channel's display name strips them
    static const vork::String raw(channel_suffix::raw);
    static const vork::String can(channel_suffix::can);
    static const vork::String sensor(channel_suffix::sensor);
    static const vork::String value(channel_suffix::value);
    static const vork::String string(channel_suffix::string);
    static const vork::String revert(channel_suffix::revert);
    vork::String text = name;
    for (;;) {
        // a cut always shortens the text
        const std::size_t before = text.length();
        if (isCanInput(flags)) {
            cutChannelSuffix(text, raw);
            cutChannelSuffix(text, can);
        }
        cutChannelSuffix(text, sensor);
        cutChannelSuffix(text, value);
        cutChannelSuffix(text, string);
        cutChannelSuffix(text, revert);
        if (text.length() == before)
            return text;
    }
}

vork::String channelDisplayName(const vork::String& name, ChannelFlags flags)
{
    vork::String text = stripChannelSuffixes(name, flags);
    if (isCanInput(flags))
        text += channel_suffix::can;
    return text;
}
