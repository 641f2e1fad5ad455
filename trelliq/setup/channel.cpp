// The channel base, the channel filter predicate and the channel name rules.
#include "trelliq/setup/channel.h"

#include <cwctype>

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
    : removalSignal_(std::make_shared<RemovalSignal>())
{
}

Channel::~Channel()
{
    label_.clear();
    removalSignal_.reset();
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
    vork::String text = name;
    for (;;) {
        const vork::String before = text;
        if (isCanInput(flags)) {
            cutChannelSuffix(text, channel_suffix::raw);
            cutChannelSuffix(text, channel_suffix::can);
        }
        cutChannelSuffix(text, channel_suffix::sensor);
        cutChannelSuffix(text, channel_suffix::value);
        cutChannelSuffix(text, channel_suffix::string);
        cutChannelSuffix(text, channel_suffix::revert);
        if (text == before)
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
