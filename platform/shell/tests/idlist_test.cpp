// Item identifier list helpers, null inputs included.
#include "platform/shell/idlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::shell;

namespace {

// Each pass copies the list so far plus one item into a new list. The old list is dropped by reset
// only after ILCombine has read it.
IdListPtr make(const std::vector<std::string>& items)
{
    // Two zeroed bytes are just the terminator, so this is a valid empty list and make({}) returns
    // that rather than null.
    IdListPtr list(ILAlloc(2));
    for (const std::string& item : items) {
        IdListPtr one(ILMakeItem(item));
        list.reset(ILCombine(list.get(), one.get()));
    }
    return list;
}

// Stops at the terminator, whose size is 0. A null list also gives an empty vector, so this helper
// cannot tell null from empty.
std::vector<std::string> itemsOf(const ITEMIDLIST* list)
{
    std::vector<std::string> out;
    for (const ITEMIDLIST* item = list; item && ILItemSize(item) != 0; item = ILGetNext(item))
        out.emplace_back(ILItemBytes(item));
    return out;
}

} // namespace

TEST(IdList, SizesAndCounts)
{
    const struct
    {
        const char* name;
        std::vector<std::string> items;
        // Two bytes of terminator plus, for each item, a two-byte size and its text: "a", "bb" and
        // "" take 2 + 3 + 4 + 2 = 11. An item with empty text still counts as an item.
        std::size_t size;
    } cases[] = {
        { "empty", {}, 2 },
        { "one", { "abc" }, 2 + 5 },
        { "three", { "a", "bb", "" }, 2 + 3 + 4 + 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IdListPtr list = make(c.items);
        EXPECT_EQ(ILGetSize(list.get()), c.size);
        EXPECT_EQ(ILGetCount(list.get()), c.items.size());
        EXPECT_EQ(itemsOf(list.get()), c.items);
        const IdListPtr copy(ILClone(list.get()));
        EXPECT_EQ(itemsOf(copy.get()), c.items);
    }
    // Null has size 0, whereas an empty list has size 2.
    EXPECT_EQ(ILGetSize(nullptr), 0u);
    EXPECT_EQ(ILGetCount(nullptr), 0u);
    EXPECT_EQ(ILClone(nullptr), nullptr);
    EXPECT_EQ(ILGetNext(nullptr), nullptr);
    EXPECT_EQ(ILFindLastID(nullptr), nullptr);
}

TEST(IdList, LastParentAndCombine)
{
    const IdListPtr one = make({ "x" });
    // Comparing pointers shows that the result points into the list itself, so it must not be
    // freed separately.
    EXPECT_EQ(ILFindLastID(one.get()), one.get());
    const IdListPtr three = make({ "a", "b", "c" });
    EXPECT_EQ(ILItemBytes(ILFindLastID(three.get())), "c");
    const IdListPtr parent(ILCloneParent(three.get()));
    EXPECT_EQ(itemsOf(parent.get()), (std::vector<std::string> { "a", "b" }));
    IdListPtr empty = make({});
    EXPECT_FALSE(ILRemoveLastID(empty.get()));
    EXPECT_FALSE(ILRemoveLastID(nullptr));
    // With no items, the result is the start of the list, which is its terminator.
    EXPECT_EQ(ILFindLastID(empty.get()), empty.get());

    const IdListPtr both(ILCombine(parent.get(), one.get()));
    EXPECT_EQ(itemsOf(both.get()), (std::vector<std::string> { "a", "b", "x" }));
    // A null side acts as an empty list, but two nulls give null.
    const IdListPtr leftOnly(ILCombine(parent.get(), nullptr));
    EXPECT_EQ(itemsOf(leftOnly.get()), (std::vector<std::string> { "a", "b" }));
    const IdListPtr rightOnly(ILCombine(nullptr, one.get()));
    EXPECT_EQ(itemsOf(rightOnly.get()), (std::vector<std::string> { "x" }));
    EXPECT_EQ(ILCombine(nullptr, nullptr), nullptr);
}

TEST(IdList, AllocZeroFills)
{
    IdListPtr block(ILAlloc(16));
    ASSERT_NE(block, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.get());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], 0);
    // The size comes from walking the items, not from the allocation: the first two zero bytes
    // already end the list.
    EXPECT_EQ(ILGetSize(block.get()), 2u);
}
