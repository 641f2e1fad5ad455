// Comparing long raw data values that are read piece by piece: from other files, from the attached
// store file and from memory, equal and differing at each piece's edges.
#include "calbrin/tests/store_fixture.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace storetest;

namespace {

// Builds raw data values of chosen lengths and checks that the comparison calls find a single
// changed or missing byte. The first test gives each value its own file, so neither side is held
// in memory. The second saves a store, reopens it attached and compares its values with each other
// and with those of the session that built it, in both argument orders.
std::string pattern(size_t size)
{
    std::string out(size, '\0');
    // The term i / 251 keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 4096
    // is 16. Comparing the wrong pieces with each other would therefore show as a difference.
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return out;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion only returns from this function, which is why it must be void; the caller
    // carries on.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Two raw data blocks, each read from its own file (not held in memory).
bool externalBlocksEqual(const std::string& a, const std::string& b)
{
    const auto folder = qor::testing::scratchFolder();
    writeBytes(folder / "a.bin", a);
    writeBytes(folder / "b.bin", b);
    Session s;
    CBX_appendItems(s.root(), 120, 2);
    StoreItem* first = CBX_getItem(s.root(), 120, 0);
    StoreItem* second = CBX_getItem(s.root(), 120, 1);
    // The descriptors keep bare pointers to these strings, so the strings need names that outlive
    // the insert calls.
    const std::string pathA = (folder / "a.bin").string();
    const std::string pathB = (folder / "b.bin").string();
    StoreDataDescriptor da { 1, a.size(), pathA.c_str(), nullptr, nullptr };
    StoreDataDescriptor db { 1, b.size(), pathB.c_str(), nullptr, nullptr };
    EXPECT_EQ(CBX_insertData(first, &da, 0), 0);
    EXPECT_EQ(CBX_insertData(second, &db, 0), 0);
    // A null pointer confirms that the value is not in memory, so the comparisons that follow have
    // to read the files.
    EXPECT_EQ(CBX_getValuePtr(first, 1063), nullptr);
    const bool one = CBX_isValueEqual(1063, first, second);
    const bool all = CBX_areValuesEqual(first, second);
    EXPECT_EQ(one, all);
    // Swapping the arguments must not change the answer, which matters when one file is shorter
    // than the other.
    EXPECT_EQ(CBX_isValueEqual(1063, second, first), one);
    return one;
}

TEST(StoreCompare, LongValuesFromFilesAreComparedWhole)
{
    const size_t sizes[] = { 1, 100, 4095, 4096, 4097, 8191, 8192, 8193, 12289 };
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string base = pattern(size);
        EXPECT_TRUE(externalBlocksEqual(base, base));
        for (size_t at : { size_t(0), size_t(4095), size_t(4096), size_t(4097), size_t(8191), size_t(8192),
                 size - 1 }) {
            // Short values skip positions they do not have: size 100 is tested at 0 and 99 only.
            if (at >= size)
                continue;
            SCOPED_TRACE(at);
            std::string other = base;
            // Flipping one bit guarantees a different byte, whatever the pattern holds there.
            other[at] = static_cast<char>(other[at] ^ 0x40);
            EXPECT_FALSE(externalBlocksEqual(base, other));
        }
        // A value of one byte is left out, as its shortened copy would be empty.
        if (size > 1) {
            EXPECT_FALSE(externalBlocksEqual(base, base.substr(0, size - 1)));
            EXPECT_FALSE(externalBlocksEqual(base.substr(0, size - 1), base));
        }
    }
}

TEST(StoreCompare, ValuesOfTheAttachedFileAgainstMemory)
{
    // The same long block on two items of a store kept attached to its file, and a copy in memory.
    const std::string base = pattern(9000);
    std::string changed = base;
    // The change is in the very last byte, so a comparison that stops at 8192 bytes would wrongly
    // report equality.
    changed[8999] = static_cast<char>(changed[8999] ^ 1);
    Session built;
    CBX_appendItems(built.root(), 120, 3);
    const std::string* blocks[] = { &base, &base, &changed };
    for (uint32_t i = 0; i < 3; ++i) {
        StoreDataDescriptor d { 8, blocks[i]->size(), blocks[i]->data(), nullptr, nullptr };
        ASSERT_EQ(CBX_insertData(CBX_getItem(built.root(), 120, i), &d, 0), 0);
    }
    const auto file = qor::testing::scratchFolder() / "blocks.cbs";
    ASSERT_EQ(savePath(built, file), 0);

    Session opened;
    // Keeping the file attached leaves the opened session reading from it, while the built session
    // still has its blocks in memory.
    ASSERT_EQ(openPath(opened, file, CBX_KEEP_ATTACHED), 0);
    StoreItem* a = CBX_getItem(opened.root(), 120, 0);
    StoreItem* b = CBX_getItem(opened.root(), 120, 1);
    StoreItem* c = CBX_getItem(opened.root(), 120, 2);
    EXPECT_TRUE(CBX_isValueEqual(1063, a, b));
    EXPECT_FALSE(CBX_isValueEqual(1063, a, c));
    EXPECT_TRUE(CBX_isValueEqual(1063, a, CBX_getItem(built.root(), 120, 0)));
    EXPECT_TRUE(CBX_isValueEqual(1063, CBX_getItem(built.root(), 120, 1), b));
    EXPECT_FALSE(CBX_isValueEqual(1063, CBX_getItem(built.root(), 120, 0), c));
    EXPECT_TRUE(CBX_isValueEqual(1063, CBX_getItem(built.root(), 120, 2), c));
    // Comparing whole items must give the same verdicts as comparing the single value they hold.
    EXPECT_TRUE(CBX_areValuesEqual(a, b));
    EXPECT_FALSE(CBX_areValuesEqual(b, c));
}

} // namespace
