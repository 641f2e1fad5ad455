// The tests' host: memory regions, frame buffer and LEDs.
#include "test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dstest {

namespace {

// Keeps what the firmware asks of its host in plain containers that tests can fill and inspect.
// Memory reads and writes go through one bounds-checked byte loop, over a flat vector for regions
// up to this limit and over blocks made on demand for larger ones. A region has to be allocated
// before bytes are moved, because its size is zero until then. Stream bytes and CAN frames are
// queued or held by the test and handed over when the plug-in asks.
constexpr std::uint64_t kMemoryLimit = 0x1000000;
constexpr std::uint32_t kBlock = 0x100000;
// Distance between the table copies, which puts the bitmaps at 32, 10944 and 21856.
constexpr std::uint32_t kFramStride = 10912;
constexpr std::uint32_t kBadBlockMark = 0x42425457;

// Appends the low byte first whatever the machine's byte order: 0x12345678 becomes 78 56 34 12.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

void TestHost::setLedLevel(std::uint32_t led, double level)
{
    // Only the low 16 bits select the LED, so 0x10003 lands on 3 and the vector never grows past
    // 65536 entries. The call log holds the masked number too.
    led &= 0xFFFF;
    if (ledLevels.size() <= led)
        ledLevels.resize(led + 1, 0.0);
    ledLevels[led] = level;
    ledLevelCalls.emplace_back(led, level);
}

void TestHost::setLedColour(std::uint32_t led, std::uint32_t colour)
{
    led &= 0xFFFF;
    if (ledColours.size() <= led)
        ledColours.resize(led + 1, 0);
    ledColours[led] = colour;
}

std::uint32_t* TestHost::frameBuffer(std::uint32_t* pitch)
{
    *pitch = kFrameWidth;
    // The pitch counts pixels, not bytes. The vector is never resized, so the pointer stays valid
    // between frames.
    return frame_.data();
}

void TestHost::presentFrame()
{
    const auto end = frame_.begin() + kFrameWidth * kFrameHeight;
    lastFrame.assign(frame_.begin(), end);
    // The guard row is checked but not copied to lastFrame. The failure is non-fatal, so the frame
    // still counts.
    if (!std::all_of(end, frame_.end(), [](std::uint32_t pixel) { return pixel == kFrameGuard; }))
        ADD_FAILURE() << "the firmware wrote past the last row of the host's frame buffer";
    ++framesPresented;
}

TestHost::Region& TestHost::region(std::uint32_t number) { return regions_[number]; }

void TestHost::memoryAllocate(std::uint32_t number, std::uint32_t size)
{
    Region& r = region(number);
    // Asking again for the same or a smaller size keeps the contents; growing a region discards
    // them.
    if (r.size >= size)
        return;
    r = Region {};
    // Must follow the reset above, which puts the fill byte back to 0xFF.
    r.erased = number == 2 || number == 3 ? 0x00 : 0xFF;
    r.size = size;
    if (size <= kMemoryLimit)
        r.bytes.assign(size, r.erased);
}

std::uint32_t TestHost::framAddress(std::uint32_t number, std::uint32_t offset) const
{
    // Offsets are wrapped after the bounds check, so 2050 reaches byte 2 on the small chip but
    // must still lie within the allocated size.
    return number == 2 && smallFram_ ? offset % 2048 : offset;
}

template <class F>
void TestHost::access(std::uint32_t number, std::uint32_t offset, std::uint32_t length, const char* what, F each)
{
    Region& r = region(number);
    // The sum is taken in 64 bits so that a large offset cannot wrap round and pass.
    if (std::uint64_t(offset) + length > r.size)
        throw std::runtime_error(std::string("SimMemory::") + what + " overrun");
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint32_t at = framAddress(number, offset + i);
        // An empty vector marks a sparse region.
        if (!r.bytes.empty()) {
            each(r.bytes[at], i);
            continue;
        }
        auto block = r.blocks.find(at / kBlock);
        // Even a read creates the missing block, filled with the erased value.
        if (block == r.blocks.end())
            block = r.blocks.emplace(at / kBlock, std::vector<std::uint8_t>(kBlock, r.erased)).first;
        each(block->second[at % kBlock], i);
    }
}

void TestHost::memoryWrite(std::uint32_t number, std::uint32_t offset, const std::uint8_t* source, std::uint32_t length)
{
    access(number, offset, length, "write", [source](std::uint8_t& byte, std::uint32_t i) { byte = source[i]; });
}

void TestHost::memoryRead(std::uint32_t number, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length)
{
    access(number, offset, length, "read", [destination](std::uint8_t& byte, std::uint32_t i) { destination[i] = byte; });
}

void TestHost::memorySet(std::uint32_t number, std::uint32_t offset, std::uint32_t value, std::uint32_t length)
{
    const auto v = static_cast<std::uint8_t>(value);
    Region& r = region(number);
    // An overrun is also sent to access, which throws before any byte changes.
    if (!r.bytes.empty() || std::uint64_t(offset) + length > r.size) {
        access(number, offset, length, "set", [v](std::uint8_t& byte, std::uint32_t) { byte = v; });
        return;
    }
    // Large regions a block at a time; blocks never written stay erased without being made.
    for (std::uint64_t at = offset; at < std::uint64_t(offset) + length;) {
        const auto key = static_cast<std::uint32_t>(at / kBlock);
        // Stops at the block's end or the range's end: 0x20 bytes from 0x1FFFF0 become 16 in block
        // 1 and 16 in block 2.
        const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(key + 1) * kBlock, std::uint64_t(offset) + length);
        auto block = r.blocks.find(key);
        if (block == r.blocks.end() && v != r.erased)
            block = r.blocks.emplace(key, std::vector<std::uint8_t>(kBlock, r.erased)).first;
        if (block != r.blocks.end())
            std::fill(block->second.begin() + static_cast<std::ptrdiff_t>(at % kBlock),
                block->second.begin() + static_cast<std::ptrdiff_t>(at % kBlock + (end - at)), v);
        at = end;
    }
}

std::uint16_t TestHost::streamAvailable(std::uint16_t stream)
{
    const auto it = streams_.find(stream);
    // Without the cap, 65536 waiting bytes would be reported as 0.
    return it == streams_.end() ? 0 : static_cast<std::uint16_t>(std::min<std::size_t>(it->second.size(), 0xFFFF));
}

void TestHost::streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum)
{
    streamReads.push_back(maximum);
    auto& bytes = streams_[stream];
    // A short queue ends the loop early and leaves the rest of the buffer untouched.
    for (std::uint16_t i = 0; i < maximum && !bytes.empty(); ++i) {
        buffer[i] = bytes.front();
        bytes.pop_front();
    }
}

void TestHost::streamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length)
{
    auto& out = streamWritten[stream];
    out.insert(out.end(), bytes, bytes + length);
}

void TestHost::feedStream(std::uint16_t stream, const std::vector<std::uint8_t>& bytes)
{
    auto& queue = streams_[stream];
    queue.insert(queue.end(), bytes.begin(), bytes.end());
}

void TestHost::canConfigure(std::uint16_t bus, const std::uint32_t* settings)
{
    canConfigured.emplace_back(bus, settings[1]);
}

void TestHost::canTransmit(std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length)
{
    CanFrame frame;
    frame.bus = bus;
    frame.id = id;
    frame.length = length;
    // Copies at most 8 bytes, while the frame keeps the length as passed; bytes not copied stay
    // zero.
    std::memcpy(frame.data.data(), data, std::min<std::size_t>(length, 8));
    sentFrames.push_back(frame);
}

void TestHost::canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length)
{
    // Outside deliverCan, or for another bus, the caller's data and length are left unchanged.
    if (!delivering_ || delivering_->bus != bus)
        return;
    std::memcpy(data, delivering_->data.data(), 8);
    *length = delivering_->length;
}

void TestHost::deliverCan(simrunner::SimPlugin& plugin, const CanFrame& frame)
{
    // Set before canReceive so that the plug-in can fetch the data from inside that call, and
    // cleared afterwards.
    delivering_ = frame;
    plugin.canReceive(frame.bus, frame.id);
    delivering_.reset();
}

std::uint8_t* TestHost::memoryPointer(std::uint32_t number)
{
    Region& r = region(number);
    // Sparse regions have no contiguous storage to point to, so they throw, as do regions never
    // allocated.
    if (r.bytes.empty())
        throw std::runtime_error("File based NAND simulation does not allow pointer access");
    return r.bytes.data();
}

std::uint64_t TestHost::regionSize(std::uint32_t number) const
{
    const auto it = regions_.find(number);
    return it == regions_.end() ? 0 : it->second.size;
}

std::vector<std::uint8_t> TestHost::read(std::uint32_t number, std::uint32_t offset, std::uint32_t length)
{
    std::vector<std::uint8_t> bytes(length);
    memoryRead(number, offset, bytes.data(), length);
    return bytes;
}

void TestHost::write(std::uint32_t number, std::uint32_t offset, const std::vector<std::uint8_t>& bytes)
{
    memoryWrite(number, offset, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void TestHost::placeSetupImage(std::string image)
{
    memoryAllocate(1, 0x10000000);
    // Bytes 10 to 13 must exist to be patched; shorter images are written as given. A length of
    // 300 is stored as 2C 01 00 00.
    if (image.size() > 14) {
        const auto length = static_cast<std::uint32_t>(image.size());
        for (int i = 0; i < 4; ++i)
            image[10 + i] = static_cast<char>(length >> (8 * i));
    }
    memoryWrite(1, kSetupOffset, reinterpret_cast<const std::uint8_t*>(image.data()),
        static_cast<std::uint32_t>(image.size()));
}

void TestHost::markBadBlocks(const std::vector<int>& blocks)
{
    memoryAllocate(2, 0x8000);
    // One bit per block, for numbers 0 to 2047: block 37 sets bit 5 of word 1. The whole bitmap is
    // rewritten, so each call replaces the earlier list.
    std::vector<std::uint32_t> bitmap(64, 0);
    for (int b : blocks)
        bitmap[static_cast<std::size_t>(b) / 32] |= 1u << (b % 32);
    std::vector<std::uint8_t> words;
    for (std::uint32_t w : bitmap)
        put32(words, w);
    std::vector<std::uint8_t> mark;
    put32(mark, kBadBlockMark);
    for (std::uint32_t copy = 0; copy < 3; ++copy) {
        write(2, 32 + copy * kFramStride, words);
        // The mark directly follows the 256 bitmap bytes that start at 32.
        write(2, 288 + copy * kFramStride, mark);
    }
}

} // namespace dstest
