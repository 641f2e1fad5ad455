// ZururDataMgr: the two stream parsers and the channel table.
#include "displaysim/zurur.h"

#include "displaysim/can_bus.h"
#include "displaysim/singletons.h"

#include "vork/crypto/crc32.h"

#include <cstring>
#include <vector>

namespace displaysim {

namespace {

constexpr std::uint8_t kHeader[3] = { 0x82, 0x81, 0x80 };
constexpr std::uint16_t kWholeFrames = 0x30;
constexpr std::uint16_t kFrameRole = 0x40;

} // namespace

// Kind 3 sets are checked with this over everything before their last four bytes, header and count
// included.
std::uint32_t zururCrc(const std::uint8_t* data, std::size_t length) { return vork::Crc32::of(data, length); }

ZururDataMgr::ZururDataMgr(int port, std::uint16_t identifier, std::uint8_t kind)
    : Output("MDM", 0)
    , identifier_(identifier)
    , port_(static_cast<std::uint8_t>(port))
    , kind_(kind)
{
}

ZururDataMgr::~ZururDataMgr()
{
    // Undoes a registration that succeeded, with the same identifier and port as in start(). The
    // bus pointer is tested again because it may be null by now.
    if (registered_)
        if (CanBusMgr* bus = fw().canBus)
            bus->removeReceiver(this, identifier_, false, port_, -1, 0);
}

bool ZururDataMgr::start()
{
    CanBusMgr* bus = fw().canBus;
    // A second call does not register twice, and without a bus it returns false and can be
    // repeated later.
    if (!bus || registered_)
        return registered_;
    registered_ = bus->addReceiver(this, identifier_, false, port_, kWholeFrames, -1, 0);
    return registered_;
}

void ZururDataMgr::onInputBytes(const std::uint8_t* data, std::uint32_t stamp, std::uint16_t role)
{
    if (role != kFrameRole)
        return;
    // Stored before the bytes are fed, because a set completed by one of them takes this stamp. A
    // set may span several frames and gets the time of the one that completes it.
    frameTime_ = stamp;
    // Reads eight bytes unconditionally, so data has to hold at least that many.
    for (int i = 0; i < 8; ++i)
        feed(data[i]);
}

void ZururDataMgr::feed(std::uint8_t b)
{
    if (kind_ == 1)
        feedKind1(b);
    else if (kind_ == 3)
        feedKind3(b);
}

bool ZururDataMgr::channelValue(int channel, std::uint16_t& value, std::uint32_t& time) const
{
    if (channel < 0 || channel >= kChannels) {
        value = 0;
        return false;
    }
    // Leaves value and time untouched for a channel not yet received, while a channel out of range
    // sets value to 0.
    if (!valid_[static_cast<std::size_t>(channel)])
        return false;
    value = values_[static_cast<std::size_t>(channel)];
    // One time serves all channels. A channel absent from a shorter later set keeps its value but
    // reports the time of that later set.
    time = setTime_;
    return true;
}

// Looks back from the newest byte, which is n = 1. After a wrap, a negative index continues from
// the buffer's end; -1 means the byte is not held.
int ZururDataMgr::back(int n) const
{
    int index = fill_ - n;
    if (index < 0) {
        if (!wrapped_)
            return -1;
        index += kBuffer;
    }
    if (index < 0 || index >= kBuffer)
        return -1;
    return buffer_[static_cast<std::size_t>(index)];
}

// The data comes first, followed by its length, FC, FB, FA and a checksum. The end of a set is
// therefore recognised first and the data read backwards from it.
void ZururDataMgr::feedKind1(std::uint8_t b)
{
    if (fill_ >= kBuffer) {
        fill_ = 0;
        wrapped_ = true;
    }
    buffer_[static_cast<std::size_t>(fill_++)] = b;
    if (inFrame_) {
        // The checksum byte: length, data and the three marker bytes (-15) sum to it.
        const int n = back(5);
        bool match = n >= 0;
        // 0xFC + 0xFB + 0xFA is 753, which is -15 modulo 256. With length 2 and data 01 02 the sum
        // is 2 - 15 + 3 = -10, so the checksum is F6.
        int sum = n - 15;
        for (int i = 0; match && i < n; ++i) {
            const int d = back(6 + n - 1 - i);
            if (d < 0)
                match = false;
            else
                sum += d;
        }
        if (match && static_cast<std::uint8_t>(sum) == b) {
            for (int v = 0; v < n / 2; ++v) {
                // The older byte of each pair is the high one: 01 02 gives 258.
                const int hi = back(6 + n - 1 - 2 * v);
                const int lo = back(6 + n - 2 - 2 * v);
                values_[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>((hi << 8) | lo);
                valid_[static_cast<std::size_t>(v)] = true;
            }
            setTime_ = frameTime_;
        }
        // Starts afresh whether or not the checksum matched. Clearing wrapped_ as well keeps
        // back() from reaching bytes of the earlier set.
        fill_ = 0;
        inFrame_ = false;
        wrapped_ = false;
        return;
    }
    if (fill_ < 5 && !wrapped_)
        return;
    const int stored = wrapped_ ? kBuffer : fill_;
    // A first filter on the length. A data byte that is out of reach after all shows up as a
    // negative back() when the checksum is tested.
    if (back(1) == 0xFA && back(2) == 0xFB && back(3) == 0xFC && back(4) >= 0 && back(4) <= stored)
        inFrame_ = true;
}

void ZururDataMgr::feedKind3(std::uint8_t b)
{
    if (fill_ >= kBuffer) {
        fill_ = 0;
        inFrame_ = false;
    }
    buffer_[static_cast<std::size_t>(fill_++)] = b;
    if (inFrame_) {
        // A set is 3 header bytes, the count, two bytes per word and 4 CRC bytes: 12 bytes for 2
        // words.
        if (fill_ >= 2 * wordCount_ + 8)
            completeKind3();
        return;
    }
    if (fill_ <= 3) {
        if (b != kHeader[fill_ - 1])
            fill_ = 0;
        return;
    }
    if (fill_ == 4) {
        wordCount_ = buffer_[3];
        inFrame_ = true;
        if (fill_ == 2 * wordCount_ + 8)
            completeKind3();
    }
}

void ZururDataMgr::completeKind3()
{
    // Loops because resynchronising can leave another whole set in the buffer.
    while (inFrame_ && fill_ >= 2 * wordCount_ + 8) {
        const auto body = static_cast<std::size_t>(2 * wordCount_ + 4);
        const std::uint32_t expected = (std::uint32_t(buffer_[body]) << 24) | (std::uint32_t(buffer_[body + 1]) << 16)
            | (std::uint32_t(buffer_[body + 2]) << 8) | buffer_[body + 3];
        if (zururCrc(buffer_.data(), body) == expected) {
            for (int i = 0; i < wordCount_; ++i) {
                values_[static_cast<std::size_t>(i)]
                    = static_cast<std::uint16_t>((buffer_[4 + 2 * std::size_t(i)] << 8) | buffer_[5 + 2 * std::size_t(i)]);
                valid_[static_cast<std::size_t>(i)] = true;
            }
            setTime_ = frameTime_;
            // Bytes behind the set (left from a resynchronisation) start the next one.
            const std::vector<std::uint8_t> rest(buffer_.begin() + static_cast<std::ptrdiff_t>(body + 4),
                buffer_.begin() + fill_);
            fill_ = 0;
            inFrame_ = false;
            for (std::uint8_t b : rest)
                feedKind3(b);
            return;
        }
        // Resynchronise on the next header inside the bytes received (one cut off at the end counts).
        int found = -1;
        // Starts at 3 because the header's bytes all differ, so no other header can begin inside
        // the current one.
        for (int i = 3; i < fill_ && found < 0; ++i) {
            bool match = true;
            for (int j = 0; j < 3 && i + j < fill_; ++j)
                match = match && buffer_[static_cast<std::size_t>(i + j)] == kHeader[j];
            if (match)
                found = i;
        }
        if (found < 0) {
            fill_ = 0;
            inFrame_ = false;
            return;
        }
        const int moved = fill_ - found;
        std::memmove(buffer_.data(), buffer_.data() + found, static_cast<std::size_t>(moved));
        fill_ = moved;
        // A header without its count byte yet goes on being matched byte by byte.
        inFrame_ = fill_ >= 4;
        // The set found may have another length, so the count is read anew before the loop tests
        // for completeness.
        if (inFrame_)
            wordCount_ = buffer_[3];
    }
}

} // namespace displaysim
