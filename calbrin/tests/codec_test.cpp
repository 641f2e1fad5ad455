// Block codec: the documented block forms, round trips and damaged blocks.
#include "calbrin/calbrin.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Wraps the block codec's C calls in string helpers and checks them three ways: against exact
// expected bytes, by round trips, and with blocks that must be refused. The last test repeats the
// round trip in buffers that end at an unreadable page, so that an access past the end stops the
// run instead of passing unnoticed. There the plain helper serves as the reference result.
std::string compress(const std::string& in)
{
    std::string out(in.size() + 6, '\0');
    uint32_t n = CBX_compress(in.data(), out.data(), static_cast<uint32_t>(in.size()));
    out.resize(n);
    return out;
}

std::string decompress(const std::string& block, uint32_t capacity)
{
    std::string out(capacity, '\0');
    uint32_t n
        = CBX_decompressBounded(block.data(), static_cast<uint32_t>(block.size()), out.data(), capacity);
    // UINT32_MAX is the refusal value, not a length, so it must be caught before the resize. The
    // marker text then shows up in a failed comparison.
    if (n == UINT32_MAX)
        return "<bad>";
    out.resize(n);
    return out;
}

std::string randomBytes(size_t n, unsigned seed)
{
    // A fixed seed makes the generator yield the same bytes on each run, so a failure can be
    // repeated.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Bytes that end right where an unreadable page begins: a read or write past them stops the test.
class PageEndBuffer
{
public:
    // The size is rounded up to whole pages and one guard page is added. With 4096-byte pages,
    // size 10 maps 8192 bytes and the data starts at 4086. Size 0 maps the guard page alone, so
    // touching even one byte faults. page_ must stay declared before span_, whose initialiser uses
    // it.
    explicit PageEndBuffer(size_t size)
        : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
        , span_((size + page_ - 1) / page_ * page_ + page_)
    {
        base_ = static_cast<uint8_t*>(
            mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        mprotect(base_ + span_ - page_, page_, PROT_NONE);
        data_ = base_ + span_ - page_ - size;
    }
    ~PageEndBuffer() { munmap(base_, span_); }
    // A copy would unmap the same pages a second time.
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;

    uint8_t* data() { return data_; }

private:
    size_t page_;
    size_t span_;
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
};

} // namespace

TEST(StoreCodec, DocumentedBlocks)
{
    EXPECT_EQ(compress(""), "\x80");
    // The literal is split because 'a' is a hex digit and would otherwise be read as part of the
    // \x80 escape.
    EXPECT_EQ(compress("a"),
        "\x80"
        "a");
    EXPECT_EQ(compress("ab"),
        "\x80"
        "ab");
    // The explicit length of 7 is needed because the block contains zero bytes, which would end a
    // plain C string early.
    EXPECT_EQ(compress(std::string(100, 'z')), std::string("\x40\x80\x00\x00\x00\x54z", 7));
    std::string random = randomBytes(1000, 1);
    EXPECT_EQ(compress(random), "\x80" + random);
}

TEST(StoreCodec, OverlappingCopies)
{
    std::string in;
    for (int i = 0; i < 20; ++i)
        in += "xyz";
    std::string block = compress(in);
    EXPECT_EQ(static_cast<uint8_t>(block[0]), 0x40);
    EXPECT_LT(block.size(), in.size());
    EXPECT_EQ(decompress(block, static_cast<uint32_t>(in.size())), in);
    // This call is given no output capacity, so the buffer must already have room for the whole
    // result.
    std::string out(in.size(), '\0');
    EXPECT_EQ(CBX_decompress(block.data(), out.data(), static_cast<uint32_t>(block.size())), in.size());
    EXPECT_EQ(out, in);
}

TEST(StoreCodec, RoundTrips)
{
    struct Case
    {
        const char* name;
        std::string data;
    };
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "signal " + std::to_string(i % 97) + " value;";
    std::string mixed = randomBytes(5000, 2) + std::string(5000, '\0') + text.substr(0, 30000);
    std::vector<Case> cases = {
        { "empty", "" },
        { "one byte", "q" },
        { "text", text },
        { "runs", std::string(4095, 'a') + std::string(4096, 'b') + std::string(17, 'c') },
        { "mixed past 36864 bytes", mixed + mixed },
        { "random", randomBytes(70000, 3) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string block = compress(c.data);
        // Data that does not pack may cost one leading byte and no more, as the 1000 random bytes
        // above show with their 0x80 mark.
        EXPECT_LE(block.size(), c.data.size() + 1);
        EXPECT_EQ(decompress(block, static_cast<uint32_t>(c.data.size())), c.data);
        // The extra check applies to packed blocks alone. With 100 bytes of spare room, the
        // decoder must stop because the input has ended, not because the output is full.
        if (c.data.size() > 20 && block.size() > 3 && block[0] == '\x40') {
            // The last control word's unused bits are zero: decoding stops at the block's end.
            EXPECT_EQ(decompress(block, static_cast<uint32_t>(c.data.size() + 100)), c.data);
        }
    }
}

TEST(StoreCodec, DamagedBlocksAreRefused)
{
    std::string in;
    for (int i = 0; i < 50; ++i)
        in += "abcdefgh" + std::to_string(i);
    in += std::string(40, 'z'); // ends with a run item
    std::string block = compress(in);
    // The damaged cases below cut and shrink this block, so it has to be a packed one for them to
    // reach the item decoding.
    ASSERT_EQ(static_cast<uint8_t>(block[0]), 0x40);
    struct Case
    {
        const char* name;
        std::string block;
        uint32_t capacity;
    } cases[] = {
        { "output too small", block, static_cast<uint32_t>(in.size() - 1) },
        { "cut inside an item", block.substr(0, block.size() - 1), 10000 },
        { "copy before the start", std::string("\x40\x80\x00\x10\x00", 5), 100 },
        { "run past the capacity", std::string("\x40\x80\x00\x00\xFF\xFFq", 7), 100 },
        { "header only", std::string("\x40\x80", 2), 100 },
        { "stored block too big", "\x80" + std::string(10, 'x'), 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out(c.capacity, '\0');
        EXPECT_EQ(CBX_decompressBounded(
                      c.block.data(), static_cast<uint32_t>(c.block.size()), out.data(), c.capacity),
            UINT32_MAX);
    }
    std::string big(100, '\0');
    EXPECT_EQ(CBX_decompress("\x40\x80\x00\x10\x00", big.data(), 5), UINT32_MAX);
}

TEST(StoreCodec, ReadsAndWritesNothingPastItsBuffers)
{
    std::string repeated;
    for (int i = 0; i < 30; ++i)
        repeated += "abcd";
    const std::string sources[] = { repeated, randomBytes(120, 5), std::string(40, 'r') + "xyzxyzxyz" };
    for (const std::string& source : sources) {
        // Starting at 0 and including the full length, each prefix is tried, so the input ends at
        // many different points within a repeat or a run.
        for (size_t n = 0; n <= source.size(); ++n) {
            const std::string in = source.substr(0, n);
            SCOPED_TRACE(testing::Message() << "length " << n << " of " << source.substr(0, 8));
            PageEndBuffer input(n);
            std::memcpy(input.data(), in.data(), n);
            PageEndBuffer output(n + 6);
            const uint32_t size = CBX_compress(input.data(), output.data(), static_cast<uint32_t>(n));
            ASSERT_LE(size, n + 1);
            const std::string block(reinterpret_cast<const char*>(output.data()), size);
            // The result must match a run on ordinary memory, which shows that the guard page's
            // position does not change the output.
            EXPECT_EQ(block, compress(in));

            PageEndBuffer stored(size);
            std::memcpy(stored.data(), block.data(), size);
            // The output buffer has exactly n bytes, so writing one byte too many hits the guard
            // page.
            PageEndBuffer expanded(n);
            ASSERT_EQ(CBX_decompressBounded(stored.data(), size, expanded.data(), static_cast<uint32_t>(n)), n);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(expanded.data()), n), in);
        }
    }
}
