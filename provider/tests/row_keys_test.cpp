// The session's lists: removal and replacement of the first entry with a row's key, and the memory
// that holds the rows.
#include "provider/emulation.h"
#include "provider/internal/row_memory.h"
#include "provider/row_keys.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <set>
#include <utility>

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
