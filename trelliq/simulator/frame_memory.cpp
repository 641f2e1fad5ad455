// Mapping the shared frame block and reading it with every size and offset checked.
#include "trelliq/simulator/frame_memory.h"

#include "platform/shm/shm.h"
#include "simrunner/frame_layout.h"

#include <cstring>

namespace fl = simrunner::frame;

// Keeps the shared block mapped from construction to destruction, while the free functions below
// work on a plain pointer and size. The readers reach their data through frameTarget(), which
// turns a stored distance into a bounds-checked address or null. Only copyNewFrame() takes the
// block's lock; the display size and the button table are read without it. Addresses from data()
// and frameTarget() point into the mapping and must not outlive it.
FrameMemory::FrameMemory(const std::string& name)
    : name_(name)
    , memory_(std::make_unique<platform::shm::SharedMemory>(platform::shm::SharedMemory::open(name, true)))
{
}

FrameMemory::~FrameMemory()
{
    memory_->reset();
    platform::shm::SharedMemory::remove(name_);
}

std::uint8_t* FrameMemory::data() const
{
    return memory_->data();
}

std::size_t FrameMemory::size() const
{
    return memory_->size();
}

const std::uint8_t* frameTarget(const std::uint8_t* block, std::size_t size, std::size_t field, std::size_t need)
{
    if (!block || size < fl::kBlockHeaderSize || field + 8 > size)
        return nullptr;
    const std::int64_t distance = simrunner::frameI64(block + field);
    if (distance == fl::kNoTarget)
        return nullptr;
    // The distance counts from the pointer's own field, not from the block's start: 192 stored at
    // offset 64 leads to offset 256.
    const std::int64_t at = static_cast<std::int64_t>(field) + distance;
    // Testing at > size first keeps the subtraction from wrapping to a huge value that would
    // satisfy any need. With size 1000 and need 8, offset 992 is the last one accepted.
    if (at < 0 || static_cast<std::uint64_t>(at) > size || size - static_cast<std::uint64_t>(at) < need)
        return nullptr;
    return block + at;
}

bool copyNewFrame(std::uint8_t* block, std::size_t size, std::uint32_t& lastNumber, FramePixels& out,
    std::chrono::milliseconds lockLimit)
{
    if (!block || size < fl::kBlockHeaderSize)
        return false;
    // Nothing between here and unlockFrameBlock() returns early; a return added there would leave
    // the block locked.
    if (!simrunner::lockFrameBlock(block, lockLimit))
        return false;
    bool copied = false;
    const std::uint32_t number = simrunner::frameU32(block + fl::kFrameNumberOffset);
    if (number != lastNumber) {
        // Masking keeps the index at 0 or 1 whatever the byte holds; entry 2 of kPointerOffset
        // leads to the button table.
        const int index = block[fl::kIndexOffset] & 1;
        if (const std::uint8_t* buffer = frameTarget(block, size, fl::kPointerOffset[index], fl::kBufferHeaderSize)) {
            const std::uint32_t width = simrunner::frameU16(buffer);
            const std::uint32_t height = simrunner::frameU16(buffer + 2);
            const std::uint32_t stride = simrunner::frameU16(buffer + 4);
            const std::size_t room = size - static_cast<std::size_t>(buffer - block) - fl::kBufferHeaderSize;
            const std::uint64_t rowBytes = std::uint64_t(width) * 4;
            // The last row needs only its pixels, not a full stride: width 100, height 10 and
            // stride 512 take 512 * 9 + 400 = 5008 bytes. Empty sizes are accepted first because
            // height - 1 would wrap at 0.
            const bool fits = height == 0 || width == 0
                || (stride >= rowBytes && std::uint64_t(stride) * (height - 1) + rowBytes <= room);
            if (fits) {
                out.width = width;
                out.height = height;
                out.pixels.resize(std::size_t(width) * height);
                const std::uint8_t* row = buffer + fl::kBufferHeaderSize;
                // rows without width copy nothing (and have no pixels to copy into)
                const std::uint32_t rows = width == 0 ? 0 : height;
                for (std::uint32_t y = 0; y < rows; ++y, row += stride)
                    std::memcpy(out.pixels.data() + std::size_t(y) * width, row, rowBytes);
                // Set only after the copy, so a frame that did not fit is tried again under the
                // same number.
                lastNumber = number;
                copied = true;
            }
        }
    }
    simrunner::unlockFrameBlock(block);
    return copied;
}

bool readDisplaySize(const std::uint8_t* block, std::size_t size, int& width, int& height)
{
    const std::uint8_t* buffer = frameTarget(block, size, fl::kPointerOffset[0], 4);
    if (!buffer)
        return false;
    width = simrunner::frameU16(buffer);
    height = simrunner::frameU16(buffer + 2);
    return true;
}

std::vector<FrameButton> readButtonTable(const std::uint8_t* block, std::size_t size)
{
    std::vector<FrameButton> buttons;
    const std::uint8_t* table = frameTarget(block, size, fl::kPointerOffset[2], 4);
    if (!table)
        return buttons;
    const std::size_t room = (size - static_cast<std::size_t>(table - block) - 4) / fl::kButtonEntrySize;
    // The stored count is cut to the whole entries that fit, which bounds both the reserve and the
    // reads.
    const std::size_t count = std::min<std::size_t>(simrunner::frameU32(table), room);
    buttons.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table + 4 + i * fl::kButtonEntrySize;
        FrameButton b;
        b.index = static_cast<std::uint32_t>(i);
        b.x = simrunner::frameU16(e);
        b.y = simrunner::frameU16(e + 2);
        b.width = simrunner::frameU16(e + 4);
        b.height = simrunner::frameU16(e + 6);
        buttons.push_back(b);
    }
    return buttons;
}
