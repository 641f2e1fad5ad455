// MessageHistory: the text messages shown on the display, kept across power cycles in the message
// area of the non-volatile store (a u32 count, then each message as a kind byte, a length byte and
// its text, oldest first). Loaded at boot; cleared on request once per main-loop pass.
#pragma once

#include <array>
#include <cstdint>

namespace displaysim {

class MessageHistory
{
public:
    static constexpr int kMaxMessages = 100;
    static constexpr int kMaxText = 80;

    /// Loads the stored messages (the first 100); writes a count of 0 when the store is not valid.
    MessageHistory();

    /// The number of loaded messages; the ordered view holds none.
    int count(bool ordered) const;
    /// Copies message index (0 = oldest) with its terminator into text and its kind; false when
    /// there is no such message.
    bool get(int index, char (&text)[kMaxText + 1], std::uint16_t& kind, bool ordered) const;
    void requestClear() { clearRequested_ = true; }
    /// Once per main-loop pass: carries out a requested clear (memory and store).
    void service();

    bool clearRequested() const { return clearRequested_; }

private:
    void empty();
    std::uint32_t areaStart() const;
    std::uint32_t areaEnd() const;

    std::array<std::array<char, kMaxText + 1>, kMaxMessages> texts_ {};
    std::array<std::uint16_t, kMaxMessages> kinds_ {};
    std::int32_t count_ = 0;
    std::uint32_t readOffset_ = 0;
    bool clearRequested_ = false;
};

} // namespace displaysim
