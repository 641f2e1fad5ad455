// Setup image reader: the copy from flash, the finders, the value walk and the size table.
#include "displaysim/setup_reader.h"

#include "displaysim/host.h"
#include "displaysim/singletons.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>
#include <new>

namespace displaysim {

namespace {

constexpr std::uint32_t kRamSize = 0x1000000;
constexpr std::uint32_t kFirstItem = 20;
constexpr std::int32_t kSetupFirstBlock = 10;
constexpr std::int32_t kSetupLastBlock = 222;
constexpr std::uint16_t kRawBlockTag = VID_DATA;

// What lives as long as a host stays attached: the copy and the output offsets.
struct ImageState
{
    bool copied = false;
    std::uint32_t length = 0;
    std::int32_t outputCount = -1;
    std::vector<std::uint32_t> outputOffsets;
};

ImageState image;

bool isCountTag(std::uint16_t tag) { return static_cast<std::int16_t>(tag) < 1000; }

bool isEnd(std::uint16_t tag) { return tag == 0 || tag == 0xFFFF; }

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}


// The copy of the image from flash into RAM, once per attached host.
void findSetup()
{
    image.copied = true;
    std::uint8_t* ram = hostMemoryPointer(RegionSetupRam);
    ram[0] = 0;
    image.length = 0;
    const NandMgr* nand = fw().nand.get();
    if (!nand)
        return;
    std::int32_t block = kSetupFirstBlock;
    if (nand->isBad(block))
        block = nand->nextGoodBlock(block, kSetupLastBlock);
    std::uint32_t copied = 0;
    bool first = true;
    while (block >= 0) {
        for (std::int32_t page = 0; page < NandMgr::kPagesPerBlock; ++page) {
            if (copied + NandMgr::kPageSize > kRamSize || !nand->readPage(block, page, ram + copied))
                return;
            copied += NandMgr::kPageSize;
            if (first) {
                first = false;
                if (std::memcmp(ram, kMagic, setup_image::kMagicCompared) != 0)
                    return;
                const std::uint32_t length = le32(ram + 10);
                if (length > kRamSize)
                    return;
                image.length = length;
            }
            if (copied >= image.length)
                return;
        }
        block = nand->nextGoodBlock(block, kSetupLastBlock);
    }
}

} // namespace

void resetSetupImage() { image = ImageState {}; }

std::uint32_t setupImageLength() { return image.length; }

const std::uint8_t* setupImageBytes(std::uint32_t offset, std::uint32_t length)
{
    if (!image.copied || std::uint64_t(offset) + length > image.length)
        return nullptr;
    return hostMemoryPointer(RegionSetupRam) + offset;
}

SetupReader::SetupReader()
{
    if (!image.copied)
        findSetup();
    image_ = hostMemoryPointer(RegionSetupRam);
    // The header is always readable; beyond it only the image's own length.
    limit_ = std::clamp<std::uint32_t>(image.length, 16, kRamSize);
}

bool SetupReader::inImage(std::uint64_t at, std::uint64_t length) const { return at + length <= limit_; }

bool SetupReader::readU16(std::uint32_t at, std::uint16_t& value) const
{
    if (!inImage(at, 2))
        return false;
    value = static_cast<std::uint16_t>(image_[at] | (image_[at + 1] << 8));
    return true;
}

bool SetupReader::readU32(std::uint32_t at, std::uint32_t& value) const
{
    if (!inImage(at, 4))
        return false;
    value = le32(image_ + at);
    return true;
}

bool SetupReader::locateValue(std::uint32_t at, std::uint16_t tag, std::uint32_t& data, std::uint32_t& length)
{
    const ValueSize size = valueSizeOf(tag);
    data = at + 2;
    switch (size.kind) {
    case ValueSizeKind::Fixed:
        length = size.size;
        break;
    case ValueSizeKind::Prefix8:
        if (!inImage(data, 1))
            return false;
        length = image_[data];
        data += 1;
        break;
    case ValueSizeKind::Prefix16: {
        std::uint16_t prefix = 0;
        if (!readU16(data, prefix))
            return false;
        length = prefix;
        data += 2;
        break;
    }
    case ValueSizeKind::RawLength:
        length = 4;
        if (!readU32(data, rawLength_))
            return false;
        rawLengthPending_ = true;
        break;
    case ValueSizeKind::RawBlock:
        length = rawLength_;
        break;
    }
    return inImage(data, length);
}

bool SetupReader::skipItem(std::uint32_t& at, std::uint16_t& tag)
{
    if (!readU16(at, tag) || isEnd(tag))
        return false;
    if (isCountTag(tag)) {
        if (!inImage(at, 4))
            return false;
        at += 4;
        return true;
    }
    std::uint32_t data = 0, length = 0;
    if (!locateValue(at, tag, data, length))
        return false;
    if (tag == kRawBlockTag)
        rawLengthPending_ = false;
    at = data + length;
    return true;
}

bool SetupReader::recordFits(std::uint32_t at) const
{
    std::uint32_t length = 0;
    return readU32(at, length) && inImage(at, 4 + std::uint64_t(length));
}

bool SetupReader::skipRecords(std::uint32_t& at, std::uint32_t n) const
{
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t length = 0;
        if (!readU32(at, length) || !inImage(at, 4 + std::uint64_t(length)))
            return false;
        at += 4 + length;
    }
    return true;
}

bool SetupReader::checkHeader()
{
    if (!inImage(0, 16) || std::memcmp(image_, kMagic, setup_image::kMagicCompared) != 0)
        return false;
    pos_ = kFirstItem;
    headerChecked_ = true;
    return true;
}

template <class F>
bool SetupReader::walkTopLevel(std::uint32_t& after, F counted)
{
    if (!headerChecked_)
        return false;
    std::uint32_t at = kFirstItem;
    for (;;) {
        std::uint16_t tag = 0;
        if (!readU16(at, tag))
            return false;
        if (isEnd(tag)) {
            after = at + 2;
            return true;
        }
        if (isCountTag(tag)) {
            std::uint16_t count = 0;
            if (!readU16(at + 2, count))
                return false;
            counted(tag, count);
            at += 4;
            continue;
        }
        if (!skipItem(at, tag))
            return false;
    }
}

bool SetupReader::findRecord(
    std::uint16_t tag, const std::uint8_t* key, std::uint32_t keyLength, std::uint32_t count)
{
    std::uint32_t start = pos_;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!readU32(start, length) || !inImage(start, 4 + std::uint64_t(length)))
            return false;
        std::uint32_t at = start + 4;
        for (;;) {
            std::uint16_t itemTag = 0;
            if (!readU16(at, itemTag) || isEnd(itemTag))
                break;
            if (itemTag == tag && !isCountTag(itemTag)) {
                std::uint32_t data = 0, valueLength = 0;
                if (!locateValue(at, itemTag, data, valueLength))
                    break;
                const ValueSizeKind kind = valueSizeOf(tag).kind;
                bool match = false;
                if (kind == ValueSizeKind::Prefix8 || kind == ValueSizeKind::Prefix16) {
                    const auto* text = image_ + data;
                    const std::uint32_t textLength = static_cast<std::uint32_t>(
                        std::find(text, text + valueLength, 0) - text);
                    const std::uint32_t keyText = static_cast<std::uint32_t>(
                        std::find(key, key + keyLength, 0) - key);
                    match = textLength == keyText && std::memcmp(text, key, keyText) == 0;
                } else if (kind != ValueSizeKind::RawBlock) {
                    match = valueLength <= keyLength && std::memcmp(image_ + data, key, valueLength) == 0;
                }
                if (match) {
                    pos_ = start + 4;
                    return true;
                }
                break;
            }
            if (!skipItem(at, itemTag))
                break;
        }
        start += 4 + length;
    }
    return false;
}

bool SetupReader::findScreen(std::uint16_t number)
{
    std::uint32_t skip = 0;
    std::int32_t screens = -1;
    std::uint32_t after = 0;
    const bool walked = walkTopLevel(after, [&](std::uint16_t tag, std::uint16_t count) {
        if (tag == TID_SCREEN_PAGES && screens < 0)
            screens = count;
        else if (screens < 0 && (tag == TID_OUTPUT || tag == TID_CONNECTION || tag == TID_BACKUP))
            skip += count;
    });
    if (!walked || screens <= 0 || !skipRecords(after, skip))
        return false;
    const std::uint32_t savedPos = pos_;
    pos_ = after;
    const std::uint8_t key[2] = { static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8) };
    if (!findRecord(VID_IDNUM, key, 2, static_cast<std::uint32_t>(screens))) {
        pos_ = savedPos;
        return false;
    }
    state_ = StateScreen;
    recordStart_ = pos_;
    return true;
}

bool SetupReader::findCanPort(std::int32_t index)
{
    if (index < 0)
        return false;
    std::uint32_t skip = 0;
    std::int32_t ports = -1;
    std::uint32_t after = 0;
    const bool walked = walkTopLevel(after, [&](std::uint16_t tag, std::uint16_t count) {
        if (tag == TID_CONNECTION && ports < 0)
            ports = count;
        else if (ports < 0 && (tag == TID_SCREEN_PAGES || tag == TID_OUTPUT || tag == TID_BACKUP))
            skip += count;
    });
    if (!walked || index >= ports || !skipRecords(after, skip + static_cast<std::uint32_t>(index))
        || !recordFits(after))
        return false;
    state_ = StateCanPort;
    recordStart_ = pos_ = after + 4;
    return true;
}

std::int32_t SetupReader::walkTags()
{
    std::uint32_t skip = 0;
    std::int32_t outputs = -1;
    std::uint32_t after = 0;
    const bool walked = walkTopLevel(after, [&](std::uint16_t tag, std::uint16_t count) {
        if (tag == TID_OUTPUT && outputs < 0)
            outputs = count;
        else if (outputs < 0 && (tag == TID_SCREEN_PAGES || tag == TID_CONNECTION || tag == TID_BACKUP))
            skip += count;
    });
    if (!walked || outputs <= 0 || !skipRecords(after, skip))
        return 0;
    pos_ = after;
    return outputs;
}

bool SetupReader::findOutput(std::int32_t index)
{
    if (index < 0 || !headerChecked_)
        return false;
    if (image.outputCount < 0) {
        const std::uint32_t savedPos = pos_;
        image.outputCount = walkTags();
        if (image.outputCount > 0)
            image.outputOffsets.assign(1, pos_);
        pos_ = savedPos;
    }
    if (index >= image.outputCount)
        return false;
    while (static_cast<std::int32_t>(image.outputOffsets.size()) <= index) {
        std::uint32_t at = image.outputOffsets.back();
        if (!skipRecords(at, 1))
            return false;
        image.outputOffsets.push_back(at);
    }
    if (!recordFits(image.outputOffsets[index]))
        return false;
    state_ = StateOutput;
    recordStart_ = pos_ = image.outputOffsets[index] + 4;
    return true;
}

bool SetupReader::enterList(bool events)
{
    if (state_ != StateScreen)
        return false;
    std::uint32_t at = recordStart_;
    std::int32_t gauges = 0, eventCount = 0, gaugesBeforeEvents = 0;
    bool sawEvents = false;
    for (;;) {
        std::uint16_t tag = 0;
        if (!readU16(at, tag))
            return false;
        if (isEnd(tag))
            break;
        if (isCountTag(tag)) {
            std::uint16_t count = 0;
            if (!readU16(at + 2, count))
                return false;
            if (tag == TID_GAUGE)
                gauges = count;
            else if (tag == TID_KEYPAD_EVENT) {
                eventCount = count;
                gaugesBeforeEvents = gauges;
                sawEvents = true;
            }
            at += 4;
            continue;
        }
        if (!skipItem(at, tag))
            return false;
    }
    std::uint32_t first = at + 2;
    const std::int32_t count = events ? eventCount : gauges;
    if (events && sawEvents && !skipRecords(first, static_cast<std::uint32_t>(gaugesBeforeEvents)))
        return false;
    if (count > 0 && !recordFits(first))
        return false;
    state_ = events ? StateEventList : StateGaugeList;
    recordStart_ = first;
    pos_ = first + 4;
    listCount_ = count;
    listIndex_ = 0;
    return count != 0;
}

bool SetupReader::findGaugeList() { return enterList(false); }

bool SetupReader::findEventList() { return enterList(true); }

bool SetupReader::nextInList(State listState)
{
    if (state_ != listState || listIndex_ + 1 >= listCount_)
        return false;
    std::uint32_t at = recordStart_;
    if (!skipRecords(at, 1) || !recordFits(at))
        return false;
    recordStart_ = at;
    pos_ = at + 4;
    ++listIndex_;
    return true;
}

bool SetupReader::nextGauge() { return nextInList(StateGaugeList); }

bool SetupReader::nextEvent() { return nextInList(StateEventList); }

bool SetupReader::readTagValue(
    std::uint16_t& tag, std::span<std::uint8_t> value, std::vector<std::uint8_t>* block, std::uint32_t* size)
{
    std::uint32_t at = pos_;
    std::uint16_t itemTag = 0;
    for (;;) {
        if (!readU16(at, itemTag) || isEnd(itemTag))
            return false;
        if (!isCountTag(itemTag))
            break;
        if (!inImage(at, 4))
            return false;
        at += 4;
    }
    const bool pendingBefore = rawLengthPending_;
    const std::uint32_t rawBefore = rawLength_;
    std::uint32_t data = 0, length = 0;
    const auto refuse = [&] {
        rawLengthPending_ = pendingBefore;
        rawLength_ = rawBefore;
        return false;
    };
    if (!locateValue(at, itemTag, data, length))
        return refuse();
    const ValueSizeKind kind = valueSizeOf(itemTag).kind;
    if (kind == ValueSizeKind::RawBlock) {
        if (!block)
            return refuse();
        try {
            block->assign(image_ + data, image_ + data + length);
        } catch (const std::bad_alloc&) {
            return refuse();
        }
        rawLengthPending_ = false;
    } else {
        const bool text = kind == ValueSizeKind::Prefix8 || kind == ValueSizeKind::Prefix16;
        // A text needs room for its terminator.
        if (length + (text ? 1 : 0) > value.size())
            return refuse();
        std::memcpy(value.data(), image_ + data, length);
        if (length < value.size())
            value[length] = 0;
    }
    tag = itemTag;
    if (size)
        *size = length;
    pos_ = data + length;
    return true;
}

bool SetupReader::next(TagValue& value)
{
    value.bytes.fill(0);
    value.size = 0;
    return readTagValue(value.tag, value.bytes, &value.block, &value.size);
}

bool SetupReader::rewind()
{
    switch (state_) {
    case StateNone:
        return false;
    case StateGaugeList:
    case StateEventList:
        pos_ = recordStart_ + 4;
        return true;
    default:
        pos_ = recordStart_;
        return true;
    }
}

bool SetupReader::pushPosition()
{
    try {
        saved_.push_back({ state_, pos_, recordStart_, listCount_, listIndex_ });
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool SetupReader::popPosition()
{
    if (saved_.empty())
        return false;
    const Saved s = saved_.back();
    saved_.pop_back();
    state_ = s.state;
    pos_ = s.pos;
    recordStart_ = s.recordStart;
    listCount_ = s.listCount;
    listIndex_ = s.listIndex;
    return true;
}

bool SetupReader::readBytes(std::uint8_t* destination, std::uint32_t n)
{
    if (!inImage(pos_, n))
        return false;
    std::memcpy(destination, image_ + pos_, n);
    pos_ += n;
    return true;
}

} // namespace displaysim
