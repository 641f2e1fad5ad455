// The item tree: navigation, appending, deleting, moving, retyping and copying.
#include "calbrin/internal/records.h"
#include "calbrin/internal/tree.h"
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace storetest;

namespace {

// Asks for the list twice: with no buffer and room 0 the call returns how many ids there are,
// which sizes the vector, and the second call fills it. The ids keep the order of the groups, so
// callers can compare whole vectors. An item without groups gives an empty vector.
std::vector<uint16_t> types(StoreItem* item)
{
    std::vector<uint16_t> out(CBX_getTypeList(item, nullptr, 0));
    CBX_getTypeList(item, out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

// Names the children of one type by their VID_NAME texts.
std::string names(StoreItem* item, uint32_t tid)
{
    // The texts are joined without a separator, so with one-letter names the order of the children
    // reads as one word: children c, a and b give "cab".
    std::string out;
    for (uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
        out += text(CBX_getItem(item, tid, i), 1002);
    return out;
}

StoreItem* named(StoreItem* parent, uint32_t tid, const char* name)
{
    CBX_appendItems(parent, tid, 1);
    // An index past the end gives the group's last child, which is the one just appended, so the
    // helper works the same for an empty group and for one that already has children.
    StoreItem* item = CBX_getItem(parent, tid, 0xFFFFFFFF);
    CBX_setUtf8(item, 1002, name);
    return item;
}

} // namespace

TEST(StoreTree, AppendKeepsGroupOrderAndCounts)
{
    Session s;
    StoreItem* root = s.root();
    EXPECT_EQ(CBX_appendItems(root, 120, 2), 0);
    EXPECT_EQ(CBX_appendItems(root, 110, 1), 0);
    // Groups are listed in the order they were created, not sorted by id: 120 stays before 110.
    EXPECT_EQ(types(root), (std::vector<uint16_t> { 120, 110 }));
    EXPECT_EQ(CBX_getItemCount(root, 120), 2u);
    EXPECT_EQ(CBX_getItemCount(root, 110), 1u);
    // A type without a group counts as 0 children.
    EXPECT_EQ(CBX_getItemCount(root, 999), 0u);
    StoreItem* second = CBX_getItem(root, 120, 1);
    // Starts at a value that is no index, so a call that left it untouched would show.
    int32_t index = -5;
    EXPECT_EQ(CBX_getTid(second, &index), 120u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(CBX_getParent(second), root);
}

TEST(StoreTree, NullItemHasNoType)
{
    // Starts at 5 to prove that the call for a null item writes -1 and does not just leave the old
    // index behind.
    int32_t index = 5;
    EXPECT_EQ(CBX_getTid(nullptr, &index), 0u);
    EXPECT_EQ(index, -1);
}

TEST(StoreTree, IndexPastEndGivesLastChild)
{
    Session s;
    StoreItem* root = s.root();
    named(root, 120, "a");
    named(root, 120, "b");
    StoreItem* c = named(root, 120, "c");
    EXPECT_EQ(CBX_getItem(root, 120, 5), c);
    // The fallback to the last child needs a group to fall back in: the root has no group 121, so
    // even index 0 gives null.
    EXPECT_EQ(CBX_getItem(root, 121, 0), nullptr);
}

TEST(StoreTree, EveryIndexFromTheLastOnGivesTheLastChild)
{
    // Groups of one to five children, also after the last one was deleted.
    for (int size = 1; size <= 5; ++size) {
        // The shrunk round reaches the same size by another way: for size 1 it builds a and b and
        // deletes b, so a must now answer for the indexes past the end.
        for (bool shrunk : { false, true }) {
            SCOPED_TRACE(std::to_string(size) + (shrunk ? " after a delete" : ""));
            Session s;
            StoreItem* root = s.root();
            std::vector<StoreItem*> kids;
            for (int i = 0; i < size + (shrunk ? 1 : 0); ++i)
                kids.push_back(named(root, 120, std::string(1, char('a' + i)).c_str()));
            if (shrunk) {
                ASSERT_EQ(CBX_deleteItem(kids.back()), 0);
                kids.pop_back();
            }
            const auto count = static_cast<uint32_t>(size);
            ASSERT_EQ(CBX_getItemCount(root, 120), count);
            for (uint32_t i = 0; i < count; ++i)
                EXPECT_EQ(CBX_getItem(root, 120, i), kids[i]) << i;
            // For size 3 these are 3, 4, 103 and 4294967295: the first index past the end, its
            // neighbour, one far off and the largest 32-bit value.
            for (uint32_t past : { count, count + 1, count + 100, 0xFFFFFFFFu })
                EXPECT_EQ(CBX_getItem(root, 120, past), kids.back()) << past;
        }
    }
}

TEST(StoreTree, EmptyGroupIsListedButHasNoChild)
{
    Session s;
    StoreItem* root = s.root();
    // Appending 0 children still creates the group, so the type list has 120 while the count is 0
    // and there is no last child to give back.
    EXPECT_EQ(CBX_appendItems(root, 120, 0), 0);
    EXPECT_EQ(types(root), (std::vector<uint16_t> { 120 }));
    EXPECT_EQ(CBX_getItemCount(root, 120), 0u);
    EXPECT_EQ(CBX_getItem(root, 120, 0), nullptr);
    // Saved with a count of 0 and read back the same.
    std::string file = saveMemory(s);
    Session t;
    ASSERT_EQ(openMemory(t, file), 0);
    EXPECT_EQ(types(t.root()), (std::vector<uint16_t> { 120 }));
}

TEST(StoreTree, RefusesIdsThatCannotBeSavedAsTypes)
{
    // The cases sit on the edges of the accepted ids. 999 and 14000 pass, while the range from
    // 1000 to 13999 belongs to values and its two ends are refused. Zero is refused too, and so is
    // 70000, which does not fit in 16 bits.
    struct Case
    {
        const char* name;
        uint32_t tid;
        int32_t code;
    } cases[] = {
        { "zero", 0, 23 },
        { "first value id", 1000, 23 },
        { "last value id", 13999, 23 },
        { "above 16 bits", 70000, 23 },
        { "low type", 999, 0 },
        { "high type", 14000, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        EXPECT_EQ(CBX_appendItems(s.root(), c.tid, 1), c.code);
        // The last error follows the returned code, also for success, where it is 0. The new
        // session for each case keeps an earlier refusal out of this check.
        EXPECT_EQ(s.error(), c.code);
    }
}

TEST(StoreTree, GroupCannotPassItsSixteenBitCount)
{
    Session s;
    // 65535 is the largest count 16 bits can hold. One more child is refused with 12 and the count
    // stays where it was instead of wrapping to 0.
    EXPECT_EQ(CBX_appendItems(s.root(), 120, 65535), 0);
    EXPECT_EQ(CBX_appendItems(s.root(), 120, 1), 12);
    EXPECT_EQ(CBX_getItemCount(s.root(), 120), 65535u);
}

TEST(StoreTree, DeleteItemsAndTypes)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* only = named(root, 120, "x");
    named(root, 110, "y");
    EXPECT_EQ(CBX_deleteItem(only), 0);
    EXPECT_EQ(s.error(), 0);
    // Deleting the last child takes its group away as well, unlike the empty group that appending
    // 0 children makes. Deleting type 120 afterwards therefore finds nothing and gives 5.
    EXPECT_EQ(types(root), (std::vector<uint16_t> { 110 }));
    EXPECT_EQ(CBX_deleteItems(root, 120), 5);
    EXPECT_EQ(CBX_deleteItems(root, 110), 0);
    EXPECT_TRUE(types(root).empty());
    // The root cannot be deleted: result 0, last error 5.
    EXPECT_EQ(CBX_deleteItem(root), 0);
    EXPECT_EQ(s.error(), 5);
}

TEST(StoreTree, MoveItemRotatesInsideItsGroup)
{
    // The target is the index the item has after the move, and the children in between shift by
    // one: moving a from 0 to 2 turns "abc" into "bca". Valid targets end at count - 1, so 3 in a
    // group of three gives 12 and leaves the order alone.
    struct Case
    {
        const char* name;
        int which;
        uint32_t to;
        int32_t code;
        const char* order;
    } cases[] = {
        { "last to front", 2, 0, 0, "cab" },
        { "first to back", 0, 2, 0, "bca" },
        { "middle to back", 1, 2, 0, "acb" },
        { "same place", 1, 1, 0, "abc" },
        { "past the end", 0, 3, 12, "abc" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // The entries of a braced list are evaluated from left to right, so the children are
        // appended as a, b, c and items[i] starts at index i.
        StoreItem* items[3]
            = { named(s.root(), 120, "a"), named(s.root(), 120, "b"), named(s.root(), 120, "c") };
        EXPECT_EQ(CBX_moveItem(items[c.which], c.to), c.code);
        EXPECT_EQ(names(s.root(), 120), c.order);
    }
    Session s;
    // The root is in no group, so it cannot be moved, not even to 0.
    EXPECT_EQ(CBX_moveItem(s.root(), 0), 5);
}

// An item's index is its position among its group's children whatever order the positions are asked
// in, also after the group changed between two questions (the lookup keeps a hint of where it found
// the last child).
TEST(StoreTree, ItemIndexIsItsPositionWhateverTheOrderOfTheQuestions)
{
    constexpr uint32_t kCount = 40;
    // Each row asks for every child once, in its order, after an optional change of the group.
    const struct
    {
        const char* name;
        int change; // 0 none, 1 delete the child at 7, 2 move the last child to the front
        // Empty stands for all positions from 0 up. That list is built after the change, when the
        // number of children is known: 39 after the delete, otherwise 40.
        std::vector<uint32_t> order;
    } cases[] = {
        { "forward", 0, {} },
        { "backward", 0, { 39, 38, 37, 20, 19, 2, 1, 0 } },
        { "each twice", 0, { 5, 5, 6, 6, 0, 0, 39, 39 } },
        { "jumps", 0, { 0, 39, 1, 38, 20, 21, 19, 22 } },
        { "after a delete", 1, {} },
        { "after a move", 2, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        StoreItem* root = s.root();
        // With three children of another type in front, a position counted over all children of
        // the root would be off by three and fail the checks.
        CBX_appendItems(root, 110, 3); // another group first
        ASSERT_EQ(CBX_appendItems(root, 120, kCount), 0);
        std::vector<StoreItem*> children;
        for (uint32_t i = 0; i < kCount; ++i)
            children.push_back(CBX_getItem(root, 120, i));
        // A first round in order leaves the hint at the end.
        int32_t index = -1;
        for (StoreItem* child : children)
            CBX_getTid(child, &index);
        if (c.change == 1) {
            ASSERT_EQ(CBX_deleteItem(children[7]), 0);
            // The expected list is edited by hand in step with the store: once the child at 7 is
            // gone, the one that was at 8 must answer 7.
            children.erase(children.begin() + 7);
        } else if (c.change == 2) {
            ASSERT_EQ(CBX_moveItem(children.back(), 0), 0);
            // The last pointer is copied to the front before the old one is dropped. Inserting an
            // element of the same vector is allowed by the standard, and after pop_back the list
            // has 40 entries again, with the former child 39 at 0 and the others one place higher.
            children.insert(children.begin(), children.back());
            children.pop_back();
        }
        std::vector<uint32_t> order = c.order;
        if (order.empty())
            for (uint32_t i = 0; i < children.size(); ++i)
                order.push_back(i);
        for (uint32_t position : order) {
            // Reset before each question so that the answer to the previous one cannot pass for
            // this one.
            index = -1;
            EXPECT_EQ(CBX_getTid(children[position], &index), 120u);
            EXPECT_EQ(index, static_cast<int32_t>(position)) << "position " << position;
            // Lookup by index has to agree with lookup by item; a stale hint could make the two
            // differ.
            EXPECT_EQ(CBX_getItem(root, 120, position), children[position]);
        }
    }
}

TEST(StoreTree, ChangeTidMovesToEndOfOtherGroup)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* x = named(root, 120, "x");
    named(root, 121, "p");
    // x was the only child of type 120, so that group disappears, and x lands behind the p that
    // was already in group 121, which gives "px".
    EXPECT_EQ(CBX_changeTid(x, 121), 0);
    EXPECT_EQ(types(root), (std::vector<uint16_t> { 121 }));
    EXPECT_EQ(names(root, 121), "px");
    EXPECT_EQ(CBX_getTid(x, nullptr), 121u);
    // Changing to the type the item already has is accepted. For the root the call also returns 0,
    // but it has no effect: the root keeps type 0.
    EXPECT_EQ(CBX_changeTid(x, 121), 0);
    EXPECT_EQ(CBX_changeTid(root, 130), 0);
    EXPECT_EQ(CBX_getTid(root, nullptr), 0u);
    // The tree still saves and reads back the same.
    std::string file = saveMemory(s);
    Session t;
    ASSERT_EQ(openMemory(t, file), 0);
    // One comparison of the root hashes stands for the whole tree, so the retyped item does not
    // have to be checked piece by piece.
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

TEST(StoreTree, CopyItemAppendsDeepCopy)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* x = named(root, 120, "x");
    StoreItem* sub = named(x, 130, "sub");
    setU32(sub, 10000, 42);
    StoreItem* y = named(root, 110, "y");
    named(y, 120, "y1");
    named(y, 120, "y2");
    StoreItem* copy = CBX_copyItem(x, y);
    ASSERT_NE(copy, nullptr);
    // The copy keeps the type of its source and goes to the end of that group in the new parent:
    // after y1 and y2 it gets index 2.
    EXPECT_EQ(CBX_getItem(y, 120, 2), copy);
    // The hashes match although the two items have different parents and positions, so this
    // compares the contents, including the value 42 one level down.
    EXPECT_EQ(CBX_getTreeHash(copy), CBX_getTreeHash(x));
    EXPECT_EQ(names(copy, 130), "sub");
    EXPECT_EQ(CBX_getItemCount(x, 130), 1u);
}

TEST(StoreTree, CopyIntoOwnSubtreeUsesSnapshot)
{
    Session s;
    StoreItem* x = named(s.root(), 120, "x");
    StoreItem* child = named(x, 130, "c");
    // Taken before the copy, because the copy is placed inside x and so changes x itself.
    // Afterwards the hash of x could no longer serve as the expected value.
    uint64_t before = CBX_getTreeHash(x);
    StoreItem* copy = CBX_copyItem(x, child);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CBX_getParent(copy), child);
    // The copy equals x as it was, with a child c that has nothing below it. If the source were
    // read while the copy grew inside it, the copy would contain part of itself.
    EXPECT_EQ(CBX_getTreeHash(copy), before);
    // Copying the root into an item copies values and children into that item.
    Session r;
    setU32(r.root(), 10000, 7);
    StoreItem* a = named(r.root(), 120, "a");
    // Copying a root makes no new item: the call returns the target, which received the contents.
    // The root's one child was a, so a now has one child of type 120, a copy of a as it was
    // before.
    EXPECT_EQ(CBX_copyItem(r.root(), a), a);
    EXPECT_EQ(CBX_getItemCount(a, 120), 1u);
    // The length 4 is given because the zero bytes would otherwise end the string after the first
    // byte.
    EXPECT_EQ(bytes(a, 10000), std::string("\x07\0\0\0", 4));
}

TEST(StoreTree, CopyContentsAddsAfterExistingChildren)
{
    Session s;
    StoreItem* src = named(s.root(), 120, "src");
    named(src, 130, "a");
    named(src, 130, "b");
    StoreItem* dst = named(s.root(), 120, "dst");
    named(dst, 130, "z");
    EXPECT_EQ(CBX_copyContents(src, dst), 0);
    // The copied children go behind those already there, so z stays first and gives "zab". Values
    // behave differently: the text 1002 of the source replaces "dst".
    EXPECT_EQ(names(dst, 130), "zab");
    EXPECT_EQ(text(dst, 1002), "src");
}

TEST(StoreTree, CopyAcrossSessions)
{
    Session a, b;
    StoreItem* x = named(a.root(), 120, "x");
    named(x, 130, "inner");
    StoreItem* copy = CBX_copyItem(x, b.root());
    ASSERT_NE(copy, nullptr);
    // The copy belongs to the session of its new parent, not to that of its source.
    EXPECT_EQ(CBX_getItemSession(copy), b.get());
    EXPECT_EQ(CBX_getTreeHash(copy), CBX_getTreeHash(x));
}

TEST(StoreTree, SaveSizeFollowsEveryChange)
{
    Session s;
    StoreOpenParams p {};
    p.flags = 8;
    // Compares the size announced for a save with the bytes a save really gives. Running it after
    // each edit names the first step whose size bookkeeping went wrong.
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(CBX_saveSize(s, &p), saveMemory(s).size());
    };
    check("empty");
    StoreItem* x = named(s.root(), 120, "x");
    check("append");
    named(x, 130, "c");
    CBX_appendItems(x, 131, 3);
    check("nested");
    CBX_setUtf8(x, 1002, "a longer name");
    check("rename");
    CBX_deleteItem(CBX_getItem(x, 131, 1));
    check("delete one");
    // The child c was alone in group 130, so the change of type removes that group and also lets
    // group 131 grow; the size has to follow both.
    CBX_changeTid(CBX_getItem(x, 130, 0), 131);
    check("retype");
    CBX_copyItem(x, s.root());
    check("copy");
    // Group 120 holds x and its copy by now, so two whole subtrees leave the size at once.
    CBX_deleteItems(s.root(), 120);
    check("delete type");
}

// Child arrays of exactly 512 pointers and group arrays of exactly 256 groups fill the arena's largest
// size class to the byte: growing them, deleting their group or deleting their item gives that block
// back, and the store goes on working and saves what it holds.
TEST(StoreTree, BlocksOfTheLargestSizeClassAreGivenBack)
{
    auto numbered = [](StoreItem* parent, uint32_t tid, uint32_t count) {
        // Numbering goes on from the present count, so several calls make one unbroken row: 400
        // children and then 200 more carry 0 to 599.
        const uint32_t first = CBX_getItemCount(parent, tid);
        ASSERT_EQ(CBX_appendItems(parent, tid, count), 0);
        for (uint32_t i = first; i < first + count; ++i)
            setU32(CBX_getItem(parent, tid, i), 10000, i);
    };
    auto manyGroups = [](StoreItem* parent) {
        // The ids 200 to 455 make 256 groups of one child each, and they stay clear of 120, 500
        // and 900, which the cases use for themselves.
        for (uint32_t tid = 200; tid < 456; ++tid)
            ASSERT_EQ(CBX_appendItems(parent, tid, 1), 0);
    };
    struct Case
    {
        const char* name;
        bool reload; // the tree is saved and read back before the change
        std::function<void(StoreItem*)> build;
        std::function<void(StoreItem*)> change;
        uint32_t children; // in group 120 of the root afterwards, numbered from 0
        uint32_t types; // of the root afterwards, with the type added after the change
        uint32_t firstNumber = 0; // of the first child left in group 120
    };
    const Case cases[] = {
        { "400 children grow by 200", false, [&](StoreItem* r) { numbered(r, 120, 400); },
            [&](StoreItem* r) { numbered(r, 120, 200); }, 600, 2 },
        { "512 children grow by one", false, [&](StoreItem* r) { numbered(r, 120, 512); },
            [&](StoreItem* r) { numbered(r, 120, 1); }, 513, 2 },
        { "512 children deleted", false, [&](StoreItem* r) { numbered(r, 120, 512); },
            [](StoreItem* r) { ASSERT_EQ(CBX_deleteItems(r, 120), 0); }, 0, 1 },
        { "item with 450 children deleted", false,
            [&](StoreItem* r) {
                numbered(r, 120, 2);
                // The array of 450 pointers belongs to the second child, so deleting that child
                // also has to release what hangs below it.
                numbered(CBX_getItem(r, 120, 1), 130, 450);
            },
            [](StoreItem* r) { ASSERT_EQ(CBX_deleteItem(CBX_getItem(r, 120, 1)), 0); }, 1, 2 },
        { "512 children read back grow by one", true, [&](StoreItem* r) { numbered(r, 120, 512); },
            [&](StoreItem* r) { numbered(r, 120, 1); }, 513, 2 },
        { "512 children read back deleted", true, [&](StoreItem* r) { numbered(r, 120, 512); },
            [](StoreItem* r) { ASSERT_EQ(CBX_deleteItems(r, 120), 0); }, 0, 1 },
        { "256 groups read back grow by one", true,
            [&](StoreItem* r) {
                // The 259 types expected here are group 120, the 256 groups, group 500 from the
                // change and group 900 added after it.
                numbered(r, 120, 3);
                manyGroups(r);
            },
            [&](StoreItem* r) { ASSERT_EQ(CBX_appendItems(r, 500, 1), 0); }, 3, 259 },
        { "item with 256 groups read back deleted", true,
            [&](StoreItem* r) {
                // The child at 0 gets the groups and is then deleted. The one left at index 0
                // carries number 1, which is why this case sets firstNumber to 1.
                numbered(r, 120, 2);
                manyGroups(CBX_getItem(r, 120, 0));
            },
            [](StoreItem* r) { ASSERT_EQ(CBX_deleteItem(CBX_getItem(r, 120, 0)), 0); }, 1, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session built;
        c.build(built.root());
        // Declared outside the if, because s may point to this session until the end of the round.
        Session reloaded;
        StoreSession* s = built;
        if (c.reload) {
            ASSERT_EQ(openMemory(reloaded, saveMemory(built)), 0);
            s = reloaded;
        }
        c.change(CBX_getRoot(s));
        // The store keeps working after the blocks went back to the arena.
        StoreItem* root = CBX_getRoot(s);
        ASSERT_EQ(CBX_appendItems(root, 900, 2), 0);
        // Three rounds of 300 take one child array to 900 entries, past the 512 that fill the
        // largest class, so allocation goes on after the blocks were returned.
        for (uint32_t round = 0; round < 3; ++round)
            numbered(CBX_getItem(root, 900, 1), 140, 300);
        Session back;
        ASSERT_EQ(openMemory(back, saveMemory(s)), 0);
        // The same checks run on the live tree and on the one read back, so damage in memory and
        // damage in the saved file both show.
        for (StoreItem* r : { root, back.root() }) {
            EXPECT_EQ(types(r).size(), c.types);
            ASSERT_EQ(CBX_getItemCount(r, 120), c.children);
            for (uint32_t i = 0; i < c.children; ++i) {
                const std::string number = bytes(CBX_getItem(r, 120, i), 10000);
                uint32_t value = 0;
                // Stops here if the size is wrong, because the copy below reads four bytes from
                // the string whatever its length.
                ASSERT_EQ(number.size(), 4u) << i;
                std::memcpy(&value, number.data(), 4);
                EXPECT_EQ(value, c.firstNumber + i);
            }
            EXPECT_EQ(CBX_getItemCount(CBX_getItem(r, 900, 1), 140), 900u);
        }
        EXPECT_EQ(CBX_getRootHash(back), CBX_getRootHash(s));
    }
}

namespace {

// Every item's kept block size against a count from its values and its children.
void expectKeptBlockSizes(StoreItem* item, const std::string& path)
{
    EXPECT_EQ(item->blockSize, calbrin::computeBlockSize(item)) << path;
    // Walks the whole tree and adds type and index to the path, so a mismatch names its item:
    // "read/120.0/130.0" is the first child of type 130 under the first child of type 120.
    for (uint16_t tid : types(item))
        for (uint32_t i = 0; i < CBX_getItemCount(item, tid); ++i)
            expectKeptBlockSizes(CBX_getItem(item, tid, i), path + "/" + std::to_string(tid) + "." + std::to_string(i));
}

} // namespace

// The block sizes the edits keep up to date are the ones a recount gives, also for values read in
// place from a file; they decide the saved size.
TEST(StoreTree, KeptBlockSizesMatchARecount)
{
    Session s;
    StoreItem* root = s.root();
    StoreItem* a = named(root, 120, "first");
    named(root, 120, "second child");
    StoreItem* deep = named(a, 130, "deep");
    ASSERT_EQ(CBX_appendItems(deep, 140, 3), 0);
    // A group without children takes part in the size as well, since it is saved with its count of
    // 0.
    ASSERT_EQ(CBX_appendItems(root, 110, 0), 0);
    const std::string big(300, 'b');
    // Value 1003 takes five bytes whatever the text, so the block may grow by that fixed size and
    // not by the 300 letters handed in.
    ASSERT_EQ(CBX_setUtf8(deep, 1003, big.c_str()), 0);
    const uint8_t bytes[3] = { 1, 2, 3 };
    ASSERT_EQ(CBX_setValue(CBX_getItem(deep, 140, 1), 1004, bytes, 3), 0);
    const uint8_t wide[8] = {}; // a fixed-size value reads its whole size, whatever the length says
    ASSERT_EQ(CBX_setValue(root, 1005, wide, 0), 0);
    expectKeptBlockSizes(root, "");
    EXPECT_EQ(CBX_getItem(deep, 140, 2)->blockSize, 2u); // an item without values or children

    ASSERT_EQ(CBX_deleteItem(CBX_getItem(deep, 140, 0)), 0);
    // Moving within a group changes the order and no size, so the recount must still match.
    ASSERT_EQ(CBX_moveItem(a, 1), 0);
    expectKeptBlockSizes(root, "edited");

    const std::string file = saveMemory(s);
    ASSERT_FALSE(file.empty());
    Session t;
    ASSERT_EQ(openMemory(t, file), 0);
    expectKeptBlockSizes(t.root(), "read");
    EXPECT_EQ(t.root()->blockSize, root->blockSize);
}

// A copy may fill a group up to its 16-bit count, not past it.
TEST(StoreTree, CopyFillsAGroupUpToItsLimit)
{
    Session s;
    StoreItem* source = named(s.root(), 300, "source");
    // With 65534 children in the source, a target holding one ends at exactly 65535, while a
    // target holding two would need 65536.
    ASSERT_EQ(CBX_appendItems(source, 120, 65534), 0);
    struct Case
    {
        uint32_t already;
        int32_t result;
        uint32_t count;
    } cases[] = {
        { 1, 0, 65535 },
        { 2, 12, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.already);
        // Each case appends a target of its own, so the group filled by the first case does not
        // affect the second.
        StoreItem* target = named(s.root(), 310, "target");
        ASSERT_EQ(CBX_appendItems(target, 120, c.already), 0);
        EXPECT_EQ(CBX_copyContents(source, target), c.result);
        EXPECT_EQ(s.error(), c.result);
        // A refused copy adds no children at all: the count is still 2 and not filled up to the
        // limit.
        EXPECT_EQ(CBX_getItemCount(target, 120), c.count);
    }
}
