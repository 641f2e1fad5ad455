// Whole-element matches of a tag in a tag list around its separators: repeated and overlapping
// occurrences, empty elements, and tags that hold the separator themselves.
#include "trelliq/setup/tag_list.h"

#include <gtest/gtest.h>

namespace {

// The list texts go from a tag standing alone to repeats, near matches, empty elements and tags
// that carry the separator themselves.
TEST(TagListSeparators, FindsOnlyWholeElements)
{
    struct Case
    {
        const char* list;
        const char* tag;
        bool found;
        // A half-open range of characters: in "aaa;aa" the separator stands at 3, so the tag "aa"
        // runs from 4 to 6, one past its last character.
        std::size_t from, to;
    };
    // A match inside a longer element must not end the search. In "aaa;aaaa;aa;x" the text "aa"
    // also occurs at 0, 1, 4, 5 and 6, but only the one at 9 is bounded on both sides.
    const Case cases[] = {
        { "a", "a", true, 0, 1 },
        { "a;;a", "a", true, 0, 1 },
        { "xa;a", "a", true, 3, 4 },
        { "aa;a", "a", true, 3, 4 },
        { "aa;ab;a", "a", true, 6, 7 },
        { "aaa;aa", "aa", true, 4, 6 },
        { "aaa;aaaa;aa;x", "aa", true, 9, 11 },
        { ";a", "a", true, 1, 2 },
        { "a;", "a", true, 0, 1 },
        { "ab;ba;aba", "a", false, 0, 0 },
        { "", "a", false, 0, 0 },
        { "a", "", false, 0, 0 },
        // a tag holding the separator is never one element of the list
        { "a;;x", ";x", false, 0, 0 },
        { "a;x", "a;x", false, 0, 0 },
        { "b;a;", "a;", false, 0, 0 },
        { ";;", ";", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.tag);
        const auto hit = findTagInList(vork::String(c.list), vork::String(c.tag));
        ASSERT_EQ(hit.has_value(), c.found);
        // The zeros in the rows without a match are never compared.
        if (hit) {
            EXPECT_EQ(hit->first, c.from);
            EXPECT_EQ(hit->second, c.to);
        }
    }
}

TEST(TagListSeparators, RemovalLeavesOtherTagsAlone)
{
    struct Case
    {
        const char* before;
        const char* tag;
        const char* after;
        bool removed;
    };
    // One separator goes with the removed tag: "aaa;aa;b" becomes "aaa;b". A last element leaves
    // the separator before it, so "aa;a" becomes "aa;".
    const Case cases[] = {
        { "aa;a", "a", "aa;", true },
        { "aaa;aa;b", "aa", "aaa;b", true },
        { "a;;x", ";x", "a;;x", false },
        { "a;x;y", "a;x", "a;x;y", false },
        { "x;y", "y;", "x;y", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.tag);
        vork::String list(c.before);
        EXPECT_EQ(removeTagFromList(list, vork::String(c.tag)), c.removed);
        EXPECT_EQ(vork::toUtf8(list), c.after);
    }
}

} // namespace
