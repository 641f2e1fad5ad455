// The session's lists: removal and replacement of the first entry with a row's key, and the memory
// that holds the rows.
#include "provider/emulation.h"
#include "provider/internal/row_memory.h"
#include "provider/row_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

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
