// The session's lists: removal and replacement of the first entry with a row's key, and the memory
// that holds the rows.
#include "provider/emulation.h"
#include "provider/internal/row_memory.h"
#include "provider/row_keys.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <list>
#include <set>
#include <utility>
#include <vector>

using namespace provider;

namespace {

VSigbaseTableRowMessageSignal place(int message, int signal, int offset)
{
    VSigbaseTableRowMessageSignal r;
    r.mMessage = message;
    r.mSignal = signal;
    r.mOffset = offset;
    return r;
}

VSigbaseTableRowNodeRxSignal rx(int node, int message, int signal)
{
    VSigbaseTableRowNodeRxSignal r;
    r.mNode = node;
    r.mMessage = message;
    r.mSignal = signal;
    return r;
}

} // namespace

TEST(RowKeys, RemoveTheFirstEntryWithTheKey)
{
    VSigbaseEmulationTable<VSigbaseTableRowMessageSignal> table;
    EXPECT_FALSE(RemoveRowByKey(table.Rows(), place(1, 1, 0))); // empty list
    table.Add(place(1, 1, 0));
    table.Add(place(1, 2, 8));
    table.Add(place(1, 2, 16));
    // Offset plays no part; the earlier of two equal keys goes.
    EXPECT_TRUE(RemoveRowByKey(table.Rows(), place(1, 2, 99)));
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Rows().back().mOffset, 16);
    EXPECT_FALSE(RemoveRowByKey(table.Rows(), place(2, 1, 0)));
    EXPECT_EQ(table.Count(), 2u);

    VSigbaseEmulationTable<VSigbaseTableRowNodeRxSignal> receivers;
    receivers.Add(rx(1, 1, 1));
    EXPECT_FALSE(RemoveRowByKey(receivers.Rows(), rx(1, 1, 2)));
    EXPECT_TRUE(RemoveRowByKey(receivers.Rows(), rx(1, 1, 1)));
}

TEST(RowKeys, ReplaceByTheOldKey)
{
    VSigbaseEmulationTable<VSigbaseTableRowMessage> messages;
    VSigbaseTableRowMessage m;
    m.mDbId = 5;
    messages.Add(m);
    VSigbaseTableRowMessage changed = m;
    changed.mDbId = 9;
    changed.mStatus[0] = platform::oledb::DBSTATUS_S_OK;
    EXPECT_TRUE(ReplaceRowByKey(messages.Rows(), changed, m));
    EXPECT_EQ(messages.Rows().front().mDbId, 9);
    EXPECT_EQ(messages.Rows().front().mStatus[0], platform::oledb::DBSTATUS_S_OK);
    EXPECT_FALSE(ReplaceRowByKey(messages.Rows(), changed, m)); // 5 is gone

    // Network rows are found by their DB_ID too, not by position.
    VSigbaseEmulationTable<VSigbaseTableRowNetwork> networks;
    VSigbaseTableRowNetwork first;
    first.mDbId = -4096;
    VSigbaseTableRowNetwork second;
    second.mDbId = 77;
    networks.Add(first);
    networks.Add(second);
    VSigbaseTableRowNetwork renamed = second;
    std::strcpy(renamed.mName, "Renamed");
    EXPECT_TRUE(ReplaceRowByKey(networks.Rows(), renamed, second));
    EXPECT_STREQ(networks.Rows().front().mName, "<invalid>");
    EXPECT_STREQ(networks.Rows().back().mName, "Renamed");
}

TEST(RowMemory, PoolReusesFreedBlocks)
{
    VSigbaseRowPool pool(100);
    std::set<void*> blocks;
    for (int i = 0; i < 1000; ++i)
        blocks.insert(pool.Allocate());
    EXPECT_EQ(blocks.size(), 1000u);
    void* some = *blocks.begin();
    pool.Deallocate(some);
    EXPECT_EQ(pool.Allocate(), some);
    // Blocks do not overlap.
    for (void* b : blocks)
        std::memset(b, 0xAB, pool.BlockSize());
}

// The holder's pool takes the size of the first request; other sizes come from the heap and go back
// to it, never into the pool's free blocks.
TEST(RowMemory, HolderKeepsOtherSizesOutOfItsPool)
{
    VSigbaseRowPoolHolder holder;
    void* node = holder.Allocate(48);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(holder.HeapBlocks(), 0u);
    void* small = holder.Allocate(16);
    void* large = holder.Allocate(4096);
    EXPECT_EQ(holder.HeapBlocks(), 2u);
    std::memset(large, 0x5A, 4096);
    holder.Deallocate(small, 16);
    holder.Deallocate(large, 4096);
    EXPECT_EQ(holder.HeapBlocks(), 0u);
    // Freed pool blocks come back for the pool's size; the heap blocks are not among them.
    holder.Deallocate(node, 48);
    std::set<void*> again;
    for (int i = 0; i < 3; ++i)
        again.insert(holder.Allocate(48));
    EXPECT_EQ(again.count(node), 1u);
    EXPECT_EQ(again.count(small), 0u);
    EXPECT_EQ(again.count(large), 0u);
    EXPECT_EQ(holder.HeapBlocks(), 0u);
    for (void* b : again)
        holder.Deallocate(b, 48);
}

TEST(RowMemory, LargeBlocksComeBackForTheSameSize)
{
    const std::size_t size = kLargeRowBlock * 3;
    void* block = AllocateRowBlock(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    FreeRowBlock(block, size);
    void* again = AllocateRowBlock(size);
    EXPECT_EQ(again, block);
    static_cast<char*>(again)[size - 1] = 2;
    FreeRowBlock(again, size);
    void* small = AllocateRowBlock(64);
    ASSERT_NE(small, nullptr);
    FreeRowBlock(small, 64);
}

// Every block of a pool, across several chunks, is its own: filled with its number, each reads back
// whole after all are taken; sizes round up to 16 bytes and at least a pointer.
TEST(RowMemory, PoolBlocksAreDisjointAlignedAndRounded)
{
    struct Case
    {
        std::size_t asked;
        std::size_t block;
    } cases[] = { { 0, 16 }, { 1, 16 }, { 8, 16 }, { 16, 16 }, { 17, 32 }, { 100, 112 }, { 4096, 4096 },
        { 40000, 40000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        VSigbaseRowPool pool(c.asked);
        ASSERT_EQ(pool.BlockSize(), c.block);
        // 64 blocks fill the first chunk; 500 take several more.
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 500; ++i) {
            auto* b = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
            std::memset(b, i & 0xFF, c.block);
            blocks.push_back(b);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            const unsigned char want = static_cast<unsigned char>(i & 0xFF);
            ASSERT_EQ(blocks[i][0], want);
            ASSERT_EQ(blocks[i][c.block - 1], want);
        }
        std::vector<unsigned char*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_GE(static_cast<std::size_t>(sorted[i] - sorted[i - 1]), c.block);
    }
}

TEST(RowMemory, FreedPoolBlocksComeBackLastFreedFirstThenFreshOnes)
{
    VSigbaseRowPool pool(48);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(c);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), a);
    void* fresh = pool.Allocate();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);
}

// The first size asked for is the pool's; other sizes come from the heap and are counted while held.
TEST(RowMemory, HolderPoolsItsFirstSizeAndCountsOthers)
{
    VSigbaseRowPoolHolder holder;
    void* first = holder.Allocate(40);
    EXPECT_EQ(holder.HeapBlocks(), 0u);
    void* other = holder.Allocate(80);
    void* small = holder.Allocate(8);
    EXPECT_EQ(holder.HeapBlocks(), 2u);
    std::memset(other, 1, 80);
    std::memset(small, 2, 8);
    holder.Deallocate(other, 80);
    EXPECT_EQ(holder.HeapBlocks(), 1u);
    holder.Deallocate(first, 40);
    EXPECT_EQ(holder.HeapBlocks(), 1u);
    EXPECT_EQ(holder.Allocate(40), first);
    holder.Deallocate(small, 8);
    EXPECT_EQ(holder.HeapBlocks(), 0u);
}

// Growing keeps the old bytes, from a small block into a large one and from large to larger.
TEST(RowMemory, ResizedBlocksKeepTheirBytes)
{
    struct Case
    {
        std::size_t from;
        std::size_t to;
    } cases[] = { { 100, 200 }, { 100, kLargeRowBlock }, { kLargeRowBlock - 1, kLargeRowBlock + 4096 },
        { kLargeRowBlock, kLargeRowBlock * 2 + 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        auto* block = static_cast<unsigned char*>(AllocateRowBlock(c.from));
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < c.from; ++i)
            block[i] = static_cast<unsigned char>(i * 7 + 3);
        auto* grown = static_cast<unsigned char*>(ResizeRowBlock(block, c.from, c.to));
        ASSERT_NE(grown, nullptr);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < c.from; ++i)
            wrong += grown[i] != static_cast<unsigned char>(i * 7 + 3);
        EXPECT_EQ(wrong, 0u);
        grown[c.to - 1] = 9;
        FreeRowBlock(grown, c.to);
    }
    void* none = ResizeRowBlock(nullptr, 0, 64);
    ASSERT_NE(none, nullptr);
    FreeRowBlock(none, 64);
}

// Freed blocks are kept only up to a limit: a block of a whole gigabyte goes back to the system at once.
TEST(RowMemory, BlocksBeyondTheKeptLimitAreUnmapped)
{
    const auto mapped = [](void* block) {
        unsigned char resident = 0;
        return mincore(block, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), &resident) == 0;
    };
    const std::size_t size = std::size_t(1) << 30;
    void* block = AllocateRowBlock(size);
    ASSERT_NE(block, nullptr);
    static_cast<char*>(block)[0] = 1;
    EXPECT_TRUE(mapped(block));
    FreeRowBlock(block, size);
    errno = 0;
    EXPECT_FALSE(mapped(block));
    EXPECT_EQ(errno, ENOMEM);

    // A small large block (of a size no other test uses) is still kept, mapped, and handed out again.
    const std::size_t small = kLargeRowBlock + 12345;
    void* kept = AllocateRowBlock(small);
    ASSERT_NE(kept, nullptr);
    FreeRowBlock(kept, small);
    EXPECT_TRUE(mapped(kept));
    EXPECT_EQ(AllocateRowBlock(small), kept);
    FreeRowBlock(kept, small);
}

// The table's keyed calls (with their index of keys) must leave the rows exactly as the list
// functions do, through additions, key changes, repeated keys, outside changes and shared rows.
TEST(RowKeys, KeyedCallsOfTheTableMatchTheListFunctions)
{
    using Row = VSigbaseTableRowNodeRxSignal;
    VSigbaseEmulationTable<Row> table;
    std::list<Row> expected;
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto& rows = std::as_const(table).Rows();
        ASSERT_EQ(rows.size(), expected.size());
        auto e = expected.begin();
        for (const Row& r : rows) {
            EXPECT_EQ(SessionRowKey(r), SessionRowKey(*e));
            EXPECT_EQ(r.mStatus[0], e->mStatus[0]);
            ++e;
        }
    };
    auto add = [&](const Row& r) {
        table.Add(r);
        expected.push_back(r);
    };
    auto remove = [&](const Row& r) {
        EXPECT_EQ(table.RemoveByKey(r), RemoveRowByKey(expected, r));
    };
    auto replace = [&](const Row& n, const Row& o) {
        EXPECT_EQ(table.ReplaceByKey(n, o), ReplaceRowByKey(expected, n, o));
    };

    for (int s = 1; s <= 50; ++s)
        add(rx(1, s % 7, s));
    remove(rx(1, 3, 10)); // builds the index
    remove(rx(1, 3, 10)); // gone
    remove(rx(9, 9, 9)); // never there
    same("removals");

    add(rx(2, 1, 1)); // added after the index exists
    remove(rx(2, 1, 1));
    same("added and removed");

    Row moved = rx(1, 5, 12);
    moved.mStatus[0] = platform::oledb::DBSTATUS_S_OK;
    Row target = rx(4, 4, 4);
    target.mStatus[0] = platform::oledb::DBSTATUS_S_ISNULL;
    replace(target, moved); // the key changes
    replace(target, moved); // the old key is gone
    remove(rx(4, 4, 4));
    same("key change");

    replace(rx(1, 6, 13), rx(1, 0, 14)); // onto a key that another row has: both stay, in order
    remove(rx(1, 6, 13)); // the first of the two goes
    remove(rx(1, 6, 13));
    same("repeated keys");

    add(rx(1, 2, 16)); // a second row with an existing key
    remove(rx(1, 2, 16));
    same("repeated key added");

    table.Rows().front() = rx(8, 8, 8); // changed from outside
    expected.front() = rx(8, 8, 8);
    remove(rx(8, 8, 8));
    same("outside change");

    const auto shared = table.Share(); // a rowset holds the rows: the table copies before it changes
    const std::size_t before = shared->size();
    remove(rx(1, 1, 1));
    replace(rx(7, 7, 7), rx(1, 2, 2));
    same("shared rows");
    EXPECT_EQ(shared->size(), before);
}
