// Value, item, group and tree hashes and when they change.
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace storetest;

// Two routes to a hash are compared: one worked out from an id and bytes alone, and one read back
// from the root after the same value was set.
TEST(StoreHashes, MadeHashesMatchStoredValues)
{
    Session s;
    StoreItem* root = s.root();
    CBX_setValue(root, 1002, "abc", 0);
    // The size 4 counts the zero that ends "abc". The value was set with size 0 and still matches,
    // so its ending zero is part of what is hashed.
    EXPECT_EQ(CBX_makeValueHash(1002, "abc", 4), CBX_getValueHash(root, 1002));
    CBX_setUtf8(root, 1004, "name");
    EXPECT_EQ(CBX_makeValueHashUtf8(1004, "name"), CBX_getValueHash(root, 1004));
    EXPECT_EQ(CBX_makeValueHashUtf16(s, 1004, u"name"), CBX_getValueHash(root, 1004));
    CBX_setUtf8(root, 4000, "long");
    EXPECT_EQ(CBX_makeValueHashUtf8(4000, "long"), CBX_getValueHash(root, 4000));
    uint32_t n = 9;
    setU32(root, 10000, n);
    EXPECT_EQ(CBX_makeValueHash(10000, &n, 4), CBX_getValueHash(root, 10000));
    // Zero is the answer when there is nothing to hash: a text for id 1005, a value the root does
    // not hold, and a type of which it has no children.
    EXPECT_EQ(CBX_makeValueHashUtf8(1005, "x"), 0u);
    EXPECT_EQ(CBX_getValueHash(root, 1003), 0u);
    EXPECT_EQ(CBX_getTreeHashForTid(root, 999), 0u);
}

TEST(StoreHashes, OrderMattersForValuesHash)
{
    Session s;
    CBX_appendItems(s.root(), 120, 2);
    StoreItem* a = CBX_getItem(s.root(), 120, 0);
    StoreItem* b = CBX_getItem(s.root(), 120, 1);
    setU32(a, 10000, 1);
    setU16(a, 8000, 2);
    setU16(b, 8000, 2);
    setU32(b, 10000, 1);
    // The same two values were written in opposite orders. The hash follows that order while the
    // comparison does not, so unequal hashes alone do not prove that two items hold different
    // values.
    EXPECT_NE(CBX_getValuesHash(a), CBX_getValuesHash(b));
    EXPECT_TRUE(CBX_areValuesEqual(a, b));
}

TEST(StoreHashes, EmptySessionsShareARootHash)
{
    Session a, b;
    EXPECT_NE(CBX_getRootHash(a), 0u);
    EXPECT_EQ(CBX_getRootHash(a), CBX_getRootHash(b));
}

TEST(StoreHashes, ChangesBelowReachTheRoot)
{
    struct Case
    {
        const char* name;
        // The lambdas capture nothing, as a plain function pointer requires, so a case can reach
        // the tree only through the leaf and its parent.
        void (*change)(StoreItem* leaf, StoreItem* mid);
    } cases[] = {
        { "set value", [](StoreItem* leaf, StoreItem*) { setU32(leaf, 10000, 2); } },
        { "delete value", [](StoreItem* leaf, StoreItem*) { CBX_deleteValue(leaf, 10000); } },
        { "append child", [](StoreItem* leaf, StoreItem*) { CBX_appendItems(leaf, 150, 1); } },
        { "delete child", [](StoreItem*, StoreItem* mid) { CBX_deleteItem(CBX_getItem(mid, 130, 0)); } },
        { "move child", [](StoreItem*, StoreItem* mid) { CBX_moveItem(CBX_getItem(mid, 130, 1), 0); } },
        { "retype child", [](StoreItem* leaf, StoreItem*) { CBX_changeTid(leaf, 131); } },
        { "write part",
            [](StoreItem* leaf, StoreItem*) {
                uint8_t b = 9;
                CBX_writeValue(CBX_getItemSession(leaf), CBX_valueHandle(leaf, 10000), 0, &b, 1);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        CBX_appendItems(s.root(), 120, 1);
        StoreItem* mid = CBX_getItem(s.root(), 120, 0);
        CBX_appendItems(mid, 130, 2);
        StoreItem* leaf = CBX_getItem(mid, 130, 0);
        setU32(leaf, 10000, 1);
        // The two siblings need different contents. If they were alike, moving the second to the
        // front would leave the same sequence and the hashes could not show the move.
        CBX_setUtf8(CBX_getItem(mid, 130, 1), 1002, "other");
        // Both hashes are read before the change, so one that was kept from this call and not
        // refreshed would fail the comparison below.
        uint64_t root = CBX_getRootHash(s);
        uint64_t group = CBX_getTreeHashForTid(mid, 130);
        c.change(leaf, mid);
        EXPECT_NE(CBX_getRootHash(s), root);
        EXPECT_NE(CBX_getTreeHashForTid(mid, 130), group);
        // A fresh copy of the document agrees with the updated hashes.
        Session t;
        ASSERT_EQ(openMemory(t, saveMemory(s)), 0);
        EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
    }
}

TEST(StoreHashes, InvalidateRecomputesTheSame)
{
    Session s;
    CBX_setUtf8(s.root(), 1002, "x");
    uint64_t h = CBX_getValueHash(s.root(), 1002);
    CBX_invalidateValueHash(s.root(), 1002);
    EXPECT_EQ(CBX_getValueHash(s.root(), 1002), h);
    // Id 1003 was never set, so this call has nothing to invalidate and must simply return.
    CBX_invalidateValueHash(s.root(), 1003);
}

TEST(StoreHashes, TidEntersGroupHashButNotTreeHash)
{
    Session s;
    CBX_appendItems(s.root(), 120, 1);
    CBX_appendItems(s.root(), 121, 1);
    StoreItem* a = CBX_getItem(s.root(), 120, 0);
    StoreItem* b = CBX_getItem(s.root(), 121, 0);
    // The items are both empty and differ only in type. The type shows up one level higher, in the
    // hash of the parent's group.
    EXPECT_EQ(CBX_getTreeHash(a), CBX_getTreeHash(b));
    EXPECT_NE(CBX_getTreeHashForTid(s.root(), 120), CBX_getTreeHashForTid(s.root(), 121));
}

// Short values are hashed afresh and long ones cached: either way the hash follows every rewrite.
TEST(StoreHashes, ValueHashesFollowRewritesOfEveryLength)
{
    Session s;
    StoreItem* root = s.root();
    // With the ending zero counted, the lengths 253, 254 and 255 take 254, 255 and 256 bytes, so
    // the sizes on both sides of 255 are tried.
    for (size_t n : { size_t(1), size_t(7), size_t(200), size_t(253), size_t(254), size_t(255), size_t(600),
             size_t(5000) }) {
        SCOPED_TRACE(n);
        std::string text(n, 'a');
        for (int round = 0; round < 3; ++round) {
            // The rounds write b, c and d at the same place, so the text changes while its length
            // stays. For n = 1 the place is index 0, still inside the text.
            text[n / 2] = static_cast<char>('b' + round);
            ASSERT_EQ(CBX_setUtf8(root, 4000, text.c_str()), 0);
            const uint64_t expected = CBX_makeValueHashUtf8(4000, text.c_str());
            EXPECT_EQ(CBX_getValueHash(root, 4000), expected);
            EXPECT_EQ(CBX_getValueHash(root, 4000), expected); // asked again, from a cache or not
        }
    }
}
