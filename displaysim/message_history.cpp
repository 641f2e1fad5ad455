// The text message history in the non-volatile store.
#include "displaysim/message_history.h"

#include "displaysim/store.h"

#include <cstring>

namespace displaysim {

std::uint32_t MessageHistory::areaStart() const { return framLayout().historyStart; }

// The area ends two bytes before the end of the memory one copy uses.
std::uint32_t MessageHistory::areaEnd() const { return framLayout().stride - 2; }

void MessageHistory::empty()
{
    for (auto& text : texts_)
        text.fill(0);
    kinds_.fill(0);
    count_ = 0;
    readOffset_ = 0;
    clearRequested_ = false;
}

MessageHistory::MessageHistory()
{
    empty();
    if (!framIsValid()) {
        framWriteU32(areaStart(), 0);
        return;
    }
    const std::uint32_t stored = framReadU32(areaStart());
    const std::uint32_t wanted = stored < kMaxMessages ? stored : kMaxMessages;
    std::uint32_t at = areaStart() + 4;
    const std::uint32_t end = areaEnd();
    for (std::uint32_t i = 0; i < wanted; ++i) {
        // A message that would reach past the area ends the load.
        if (at + 2 > end)
            break;
        const std::uint8_t kind = framReadByte(at);
        const std::uint8_t length = framReadByte(at + 1);
        at += 2;
        if (at + length > end)
            break;
        kinds_[i] = kind;
        if (length <= kMaxText)
            for (std::uint32_t k = 0; k < length; ++k)
                texts_[i][k] = static_cast<char>(framReadByte(at + k));
        at += length;
        ++count_;
    }
    readOffset_ = at - areaStart();
}

int MessageHistory::count(bool ordered) const { return ordered ? 0 : count_; }

bool MessageHistory::get(int index, char (&text)[kMaxText + 1], std::uint16_t& kind, bool ordered) const
{
    if (index < 0 || index >= count(ordered))
        return false;
    const auto& stored = texts_[std::size_t(index)];
    std::memcpy(text, stored.data(), std::strlen(stored.data()) + 1);
    kind = kinds_[std::size_t(index)];
    return true;
}

void MessageHistory::service()
{
    if (!clearRequested_)
        return;
    empty();
    framWriteU32(areaStart(), 0);
}

} // namespace displaysim
