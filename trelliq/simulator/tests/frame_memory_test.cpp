// The front end's view of the host's frame block: geometry, the first frame, copies under the lock,
// checks of what the other process wrote, the button table and release.
#include "trelliq/simulator/frame_memory.h"

#include "platform/shm/shm.h"
#include "simrunner/frame_layout.h"
#include "simrunner/frame_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the reading side of the shared frame block against a real host object in the same
// process. The fixture creates the block, each test opens its own view by name, and drawFrame
// publishes pixels whose values tell their position. Several tests then overwrite header fields,
// pointers or counts in the block and expect the reader to refuse them or cut them down. The
// variable last carries the number of the last copied frame between calls and must change only
// when a copy succeeds.
simrunner::DisplayLayout panel(std::uint16_t w, std::uint16_t h, int buttons)
{
    simrunner::DisplayLayout layout;
    layout.panel = { 0, 0, w, h };
    for (int i = 0; i < buttons; ++i)
        layout.buttons.push_back({ static_cast<std::uint16_t>(10 * i), 5, 8, 6 });
    return layout;
}

// Draws a frame whose pixel (x, y) is base + x + 1000 y and publishes it.
void drawFrame(simrunner::SharedFrameMemory& host, std::uint32_t base = 0)
{
    // The pitch is counted in pixels, not bytes, because it indexes a 32-bit pointer. With base 0,
    // pixel (3, 2) holds 2003; a width below 1000 keeps x and y apart in the value.
    std::uint32_t pitch = 0;
    std::uint32_t* pixels = host.frameBuffer(&pitch, 0);
    for (std::uint32_t y = 0; y < host.geometry().height; ++y)
        for (std::uint32_t x = 0; x < host.geometry().width; ++x)
            pixels[y * pitch + x] = base + x + 1000 * y;
    host.presentFrame({});
}

void putU16(std::uint8_t* at, std::uint16_t value)
{
    // memcpy writes at any alignment, which matters because the tests place values at offsets
    // counted back from the block's end.
    std::memcpy(at, &value, 2);
}

void putU32(std::uint8_t* at, std::uint32_t value)
{
    std::memcpy(at, &value, 4);
}

void putI64(std::uint8_t* at, std::int64_t value)
{
    std::memcpy(at, &value, 8);
}

TEST(FrameGeometryTest, BlockSizesFollowTheLayout)
{
    const auto g = simrunner::FrameGeometry::compute(480, 272, 4);
    // 480 pixels of 4 bytes make a row of 1920 bytes, and 272 rows plus 16 bytes make a buffer of
    // 522256. Two buffers, 56 bytes and four button entries of 12 bytes give 1044616.
    EXPECT_EQ(g.stride, 1920u);
    EXPECT_EQ(g.bufferArea, 1920u * 272 + 16);
    EXPECT_EQ(g.blockSize, 56 + 2 * (1920u * 272 + 16) + 48);
    // 3 buttons: 36 bytes of entries, 4 more to keep 8-byte alignment
    EXPECT_EQ(simrunner::FrameGeometry::compute(480, 272, 3).blockSize, 56 + 2 * (1920u * 272 + 16) + 40);
}

class FrameMemoryTest : public ::testing::Test
{
protected:
    // The host is built before each test body and destroyed after it, so a view declared in the
    // body goes away first.
    FrameMemoryTest()
        : host(panel(40, 30, 4), nullptr, 0x102030)
    {
    }
    simrunner::SharedFrameMemory host;
};

TEST_F(FrameMemoryTest, NothingIsCopiedBeforeTheFirstFrame)
{
    FrameMemory view(host.name());
    FramePixels frame;
    std::uint32_t last = 0;
    // The block is already valid here, so the refusal comes from the missing frame alone.
    EXPECT_FALSE(copyNewFrame(view.data(), view.size(), last, frame));
    EXPECT_TRUE(frame.pixels.empty());

    drawFrame(host);
    ASSERT_TRUE(copyNewFrame(view.data(), view.size(), last, frame));
    EXPECT_EQ(last, 1u);
    EXPECT_EQ(frame.width, 40u);
    EXPECT_EQ(frame.height, 30u);
    // The top byte is masked off because drawFrame leaves it 0 while the copied pixel has it set
    // to 0xFF, as the next check shows.
    EXPECT_EQ(frame.pixels[2 * 40 + 3] & 0xFFFFFF, 3u + 2000);
    EXPECT_EQ(frame.pixels[2 * 40 + 3] >> 24, 0xFFu) << "the panel is opaque";
    EXPECT_FALSE(copyNewFrame(view.data(), view.size(), last, frame)) << "same number, nothing new";
}

TEST_F(FrameMemoryTest, NoBlockOrABlockShorterThanItsHeaderCopiesNothing)
{
    FrameMemory view(host.name());
    drawFrame(host);
    FramePixels frame;
    std::uint32_t last = 0;
    EXPECT_FALSE(copyNewFrame(nullptr, view.size(), last, frame));
    // One byte short of the header is the largest size that must be refused without reading any
    // field.
    EXPECT_FALSE(copyNewFrame(view.data(), simrunner::frame::kBlockHeaderSize - 1, last, frame));
    // last must stay 0 after a refusal, otherwise the final call would take frame 1 for one
    // already copied.
    EXPECT_EQ(last, 0u);
    EXPECT_TRUE(frame.pixels.empty());
    EXPECT_TRUE(copyNewFrame(view.data(), view.size(), last, frame)) << "the whole block has the frame";
}

TEST_F(FrameMemoryTest, DisplaySizeAndButtonTable)
{
    FrameMemory view(host.name());
    int w = 0, h = 0;
    // No frame has been drawn, so the size and the buttons must be readable from the moment the
    // host has created the block.
    ASSERT_TRUE(readDisplaySize(view.data(), view.size(), w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    const auto buttons = readButtonTable(view.data(), view.size());
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[3].index, 3u);
    // panel puts button i at x = 10 * i, so entry 3 lies at 30.
    EXPECT_EQ(buttons[3].x, 30);
    EXPECT_EQ(buttons[3].y, 5);
    EXPECT_EQ(buttons[3].width, 8);
    EXPECT_EQ(buttons[3].height, 6);
}

TEST_F(FrameMemoryTest, FrameWhoseRowsDoNotFitIsSkipped)
{
    FrameMemory view(host.name());
    drawFrame(host);
    std::uint8_t* block = view.data();
    const int front = block[simrunner::frame::kIndexOffset];
    std::uint8_t* buffer = block + host.geometry().bufferOffset(front);
    const std::uint16_t huge = 60000;
    // The height is the second 16-bit field of the buffer header. 60000 rows of 160 bytes need
    // 9600000 bytes, far more than the block for a 40 by 30 panel holds.
    std::memcpy(buffer + 2, &huge, 2); // height far beyond the block
    FramePixels frame;
    std::uint32_t last = 0;
    EXPECT_FALSE(copyNewFrame(block, view.size(), last, frame));
    EXPECT_EQ(last, 0u);

    const std::int64_t outside = 1 << 30; // buffer pointer beyond the block
    std::memcpy(block + simrunner::frame::kPointerOffset[front], &outside, 8);
    EXPECT_FALSE(copyNewFrame(block, view.size(), last, frame));
    // The size passed in is what limits the reader, so 20 stands for a short block although the
    // real mapping is larger.
    EXPECT_TRUE(readButtonTable(block, 20).empty()) << "a block too small for its header";
}

TEST_F(FrameMemoryTest, EachNewFrameIsCopiedFromTheFrontBuffer)
{
    FrameMemory view(host.name());
    FramePixels frame;
    std::uint32_t last = 0;
    // A different base for each frame makes a stale copy visible: with base 7 the two pixels
    // checked must be 2010 and 29046, not the 2003 and 29039 of the first frame.
    for (std::uint32_t base : { 0u, 7u, 11u }) {
        SCOPED_TRACE(base);
        drawFrame(host, base);
        ASSERT_TRUE(copyNewFrame(view.data(), view.size(), last, frame));
        EXPECT_EQ(frame.pixels[2 * 40 + 3] & 0xFFFFFF, base + 3 + 2000);
        EXPECT_EQ(frame.pixels[29 * 40 + 39] & 0xFFFFFF, base + 39 + 29000);
    }
    EXPECT_EQ(last, 3u);
}

TEST_F(FrameMemoryTest, AFrameFitsWhenItsLastRowEndsAtTheBlocksEnd)
{
    FrameMemory view(host.name());
    drawFrame(host);
    std::uint8_t* block = view.data();
    // The lowest bit of the index byte selects one of the two buffers.
    const int front = block[simrunner::frame::kIndexOffset] & 1;
    std::uint8_t* buffer = block + host.geometry().bufferOffset(front);
    // room is what remains for pixels from the front buffer's first row to the end of the block,
    // including whatever lies after that buffer.
    const std::size_t room
        = view.size() - host.geometry().bufferOffset(front) - simrunner::frame::kBufferHeaderSize;
    // The strides below are cast to 16 bits, so a larger room would be cut off and the cases would
    // test other values.
    ASSERT_LT(room, 65535u);
    struct Case
    {
        const char* name;
        std::uint16_t width, height, stride;
        bool copied;
    };
    // one pixel a row, two rows: the second row's pixel takes the block's last four bytes or one more
    const Case cases[] = {
        { "the last row ends at the end", 1, 2, static_cast<std::uint16_t>(room - 4), true },
        { "one byte beyond", 1, 2, static_cast<std::uint16_t>(room - 3), false },
        { "rows narrower than their pixels", 2, 2, 4, false },
        { "no rows", 40, 0, 160, true },
        { "rows of no pixels", 0, 30, 160, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putU16(buffer, c.width);
        putU16(buffer + 2, c.height);
        putU16(buffer + 4, c.stride);
        // This marks the block's last four bytes, which are the second row's only pixel in the
        // case that fits.
        if (c.width == 1)
            putU32(block + view.size() - 4, 0xFF123456u);
        FramePixels frame;
        // Starting from 0 in each case lets the same published frame, number 1, be copied again.
        std::uint32_t last = 0;
        EXPECT_EQ(copyNewFrame(block, view.size(), last, frame), c.copied);
        EXPECT_EQ(last, c.copied ? 1u : 0u);
        if (!c.copied)
            continue;
        EXPECT_EQ(frame.width, c.width);
        EXPECT_EQ(frame.height, c.height);
        EXPECT_EQ(frame.pixels.size(), std::size_t(c.width) * c.height);
        // The copy is packed without the stride, so with a width of 1 the second row is element 1.
        if (c.width == 1)
            EXPECT_EQ(frame.pixels[1], 0xFF123456u);
    }
}

TEST_F(FrameMemoryTest, APointerReachesFromTheBlocksStartToItsLastBytes)
{
    FrameMemory view(host.name());
    std::uint8_t* block = view.data();
    // The stored value is a distance from the pointer field itself, not from the block's start;
    // that is why each case subtracts field.
    const std::size_t field = simrunner::frame::kPointerOffset[0];
    const auto size = static_cast<std::int64_t>(view.size());
    // These four bytes act as a width of 7 and a height of 9 for the pointer that reaches the last
    // possible place.
    putU16(block + view.size() - 4, 7);
    putU16(block + view.size() - 2, 9);
    struct Case
    {
        const char* name;
        std::int64_t distance;
        bool found;
        int width, height;
    };
    // The target needs four bytes for the two sizes, so size - 4 is the last offset accepted and
    // size - 3 leaves only three. Before the block, even one byte is too far.
    const Case cases[] = {
        { "the block's first byte", -static_cast<std::int64_t>(field), true, 0, 0 },
        { "one before the block", -static_cast<std::int64_t>(field) - 1, false, 0, 0 },
        { "the last four bytes", size - 4 - static_cast<std::int64_t>(field), true, 7, 9 },
        { "three bytes before the end", size - 3 - static_cast<std::int64_t>(field), false, 0, 0 },
        { "beyond the end", size + 8, false, 0, 0 },
        { "nowhere", simrunner::frame::kNoTarget, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putI64(block + field, c.distance);
        // The -1 values can't come from the unsigned fields, so a match proves that the call has
        // written both.
        int width = -1, height = -1;
        EXPECT_EQ(readDisplaySize(block, view.size(), width, height), c.found);
        if (c.found) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}

// A pointer field is read only when its eight bytes lie in the block, up to the block's last byte.
TEST(FrameTargetTest, ThePointerFieldMayEndAtTheBlocksEnd)
{
    constexpr std::size_t size = 64;
    std::vector<std::uint8_t> block(size, 0);
    struct Case
    {
        const char* name;
        std::size_t field;
        bool found;
    };
    const Case cases[] = {
        { "its bytes end at the block's end", size - 8, true },
        { "its last byte beyond the end", size - 7, false },
        { "it starts at the end", size, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the block keeps the pointer written by one case from being found by the next.
        std::fill(block.begin(), block.end(), 0);
        // Only the first case can hold the pointer: 56 + 8 is 64, the block's size. In the others
        // the write itself would run past the vector.
        if (c.field + 8 <= size)
            putI64(block.data() + c.field, -static_cast<std::int64_t>(c.field)); // to the block's first byte
        // The 4 asks for a target with at least four bytes left in the block.
        const std::uint8_t* target = frameTarget(block.data(), size, c.field, 4);
        EXPECT_EQ(target, c.found ? block.data() : nullptr);
    }
}

TEST_F(FrameMemoryTest, TheButtonCountIsHeldToTheEntriesTheBlockHolds)
{
    FrameMemory view(host.name());
    std::uint8_t* block = view.data();
    const std::size_t table = host.geometry().tableOffset();
    // The count claims 1000 entries while the host wrote four, so the result must follow from the
    // size passed in.
    putU32(block + table, 1000);
    struct Case
    {
        std::size_t bytesAfterCount;
        std::size_t buttons;
    };
    // An entry takes 12 bytes and only whole ones count: 35 bytes hold 2 and 36 hold 3, while 11
    // hold none. The cases stop at 3 so that the entries read are ones the host filled.
    const Case cases[] = { { 24, 2 }, { 35, 2 }, { 36, 3 }, { 11, 0 }, { 12, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytesAfterCount);
        const auto buttons = readButtonTable(block, table + 4 + c.bytesAfterCount);
        ASSERT_EQ(buttons.size(), c.buttons);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].index, i);
            EXPECT_EQ(buttons[i].x, static_cast<int>(10 * i));
            EXPECT_EQ(buttons[i].y, 5);
        }
    }
    EXPECT_EQ(readButtonTable(block, view.size()).size(),
        (view.size() - table - 4) / simrunner::frame::kButtonEntrySize)
        << "the whole block: every entry it has room for";
}

TEST_F(FrameMemoryTest, LockHeldByTheHostSkipsTheFrame)
{
    FrameMemory view(host.name());
    drawFrame(host);
    host.lock();
    FramePixels frame;
    std::uint32_t last = 0;
    // The lock is held by this same thread, so only the 5 ms limit lets the call return. It must
    // leave last alone, or the copy after unlock would find nothing new.
    EXPECT_FALSE(copyNewFrame(view.data(), view.size(), last, frame, std::chrono::milliseconds(5)));
    host.unlock();
    EXPECT_TRUE(copyNewFrame(view.data(), view.size(), last, frame));
}

TEST_F(FrameMemoryTest, ReleaseRemovesTheName)
{
    // The name is copied and the view gets its own scope, so that its destructor has run before
    // the second check. The host object is still alive then, which shows that the view's release
    // removes the name.
    const std::string name = host.name();
    {
        FrameMemory view(name);
        EXPECT_TRUE(platform::shm::SharedMemory::exists(name));
    }
    EXPECT_FALSE(platform::shm::SharedMemory::exists(name));
}

TEST(FrameMemoryOpenTest, MissingNameThrows)
{
    // Opening a name that no host has created must fail in the constructor, so a view that exists
    // has a mapped block behind it.
    EXPECT_THROW(FrameMemory("0123456789ABCDEF0123456789ABCDEF"), std::system_error);
}

} // namespace
