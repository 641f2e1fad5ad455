// SetupReader: reads the setup image that the firmware copies once from NAND flash into RAM region 0.
// It checks the header, finds screen, output and CAN port records, walks a record's tagged values and
// its nested gauge and event records, and knows every value's size from its tag. Every read is kept
// inside the image; a value larger than the caller's buffer is refused.
#pragma once

#include "setupvocab/setup_image.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace displaysim {

using setup_image::ValueSize;
using setup_image::ValueSizeKind;
/// The size rule of a value tag (1000 and above), as the display reads it.
inline ValueSize valueSizeOf(std::uint16_t tag) { return setup_image::readerValueSize(tag); }

/// One value as the reader hands it out: fixed values and texts (zero-terminated) in bytes, the raw
/// block of tag 1063 in block.
struct TagValue
{
    std::uint16_t tag = 0;
    std::uint32_t size = 0;
    std::array<std::uint8_t, 256> bytes {};
    std::vector<std::uint8_t> block;

    const void* data() const { return isBlock() ? static_cast<const void*>(block.data()) : bytes.data(); }
    bool isBlock() const { return tag == kRawBlock; }
    static constexpr std::uint16_t kRawBlock = 1063;
    std::uint8_t u8() const { return bytes[0]; }
    std::uint16_t u16() const { return read<std::uint16_t>(); }
    std::uint32_t u32() const { return read<std::uint32_t>(); }
    double f64() const { return read<double>(); }
    const char* text() const { return reinterpret_cast<const char*>(bytes.data()); }

private:
    template <class T>
    T read() const
    {
        T value;
        std::memcpy(&value, bytes.data(), sizeof(T));
        return value;
    }
};

class SetupReader
{
public:
    enum State : std::uint16_t {
        StateNone = 0,
        StateScreen = 1,
        StateOutput = 2,
        StateGaugeList = 3,
        StateCanPort = 4,
        StateEventList = 5,
    };

    /// The first reader after a host attached copies the image from flash into region 0.
    SetupReader();

    /// Bytes 0-9 must read "Vx99 v3.00"; then the reading position is 20.
    bool checkHeader();
    /// Positions at the screen record whose 1029 value is number; false (state unchanged) when none.
    bool findScreen(std::uint16_t number);
    /// Positions at CAN port (connection) record index.
    bool findCanPort(std::int32_t index);
    /// Positions at output record index (offsets cached while the host stays attached).
    bool findOutput(std::int32_t index);
    /// From a screen record: enters its gauge or event list; true when the list is not empty.
    bool findGaugeList();
    bool nextGauge();
    bool findEventList();
    bool nextEvent();

    /// Reads the next value of the current tag list: its tag, its bytes into value (texts with a
    /// terminator) and a 1063 raw block into block. False at the end of the list, at the end of the
    /// image, when the value does not fit value, or for a 1063 block without a place to put it; the
    /// position is then left where it was.
    bool readTagValue(std::uint16_t& tag, std::span<std::uint8_t> value, std::vector<std::uint8_t>* block,
        std::uint32_t* size = nullptr);
    /// readTagValue into a TagValue.
    bool next(TagValue& value);

    /// Back to the current record's first value; false in state 0.
    bool rewind();
    bool pushPosition();
    /// False when nothing was saved.
    bool popPosition();
    /// Copies n bytes at the position and advances; false (nothing copied) past the image.
    bool readBytes(std::uint8_t* destination, std::uint32_t n);

    State state() const { return state_; }
    std::uint32_t position() const { return pos_; }
    bool headerChecked() const { return headerChecked_; }

private:
    struct Saved
    {
        State state;
        std::uint32_t pos;
        std::uint32_t recordStart;
        std::int32_t listCount;
        std::int32_t listIndex;
    };

    bool inImage(std::uint64_t at, std::uint64_t length) const;
    bool readU16(std::uint32_t at, std::uint16_t& value) const;
    bool readU32(std::uint32_t at, std::uint32_t& value) const;
    /// Steps over one item at `at` (a count tag or a value); false at a terminator or the image end.
    bool skipItem(std::uint32_t& at, std::uint16_t& tag);
    /// Where the value of tag starts and how long it is, for an item at `at`.
    bool locateValue(std::uint32_t at, std::uint16_t tag, std::uint32_t& data, std::uint32_t& length);
    /// The record at `at` lies wholly inside the image.
    bool recordFits(std::uint32_t at) const;
    /// Steps over n records from `at`.
    bool skipRecords(std::uint32_t& at, std::uint32_t n) const;
    bool findRecord(std::uint16_t tag, const std::uint8_t* key, std::uint32_t keyLength, std::uint32_t count);
    /// Walks the top-level list from offset 20; calls counted(tag, count) for each count tag and leaves
    /// `after` past the terminator.
    template <class F>
    bool walkTopLevel(std::uint32_t& after, F counted);
    std::int32_t walkTags();
    bool enterList(bool events);
    bool nextInList(State listState);

    const std::uint8_t* image_ = nullptr;
    std::uint32_t limit_ = 0;
    State state_ = StateNone;
    std::uint32_t recordStart_ = 0;
    std::int32_t listCount_ = 0;
    std::int32_t listIndex_ = 0;
    std::vector<Saved> saved_;
    bool rawLengthPending_ = false;
    bool headerChecked_ = false;
    std::uint32_t rawLength_ = 0;
    std::uint32_t pos_ = 0;
};

/// The magic at the start of a setup image: "Vx99 v3.00 file" and 0x1A.
using setup_image::kMagic;

/// Forgets the copied image and the cached output offsets (a newly attached host has new memory).
void resetSetupImage();
/// The image length taken from the copied image (0 when nothing was copied).
std::uint32_t setupImageLength();
/// Bytes of the copied image at offset, or null when they do not lie inside it.
const std::uint8_t* setupImageBytes(std::uint32_t offset, std::uint32_t length);

} // namespace displaysim
