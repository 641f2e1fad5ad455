// Tag names and tag list texts.
#include "trelliq/setup/tag_list.h"

#include <gtest/gtest.h>

namespace {

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

TEST(TagNames, Rule)
{
    // The length limit lies between the last two rows: 32 characters pass and 33 fail. A space is
    // allowed inside a name, but a name of spaces alone is refused like an empty one.
    const struct
    {
        const wchar_t* name;
        bool valid;
    } cases[] = {
        { L"Race_Car-2.0", true },
        { L"Race car", true },
        { L"", false },
        { L"   ", false },
        { L"Race;Car", false },
        { L"Race/Car", false },
        { L"12345678901234567890123456789012", true },
        { L"123456789012345678901234567890123", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(vork::String(c.name)));
        EXPECT_EQ(isValidTagName(vork::String(c.name)), c.valid);
    }
}

TEST(TagLists, FindAndRemoveWholeElements)
{
    // "Engineering" also starts with "Engine", but the match at 0 runs on into more letters. The
    // whole element begins after the separator at 11, which gives 12 to 18.
    const auto hit = findTagInList(vork::String("Engineering;Engine"), vork::String("Engine"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first, 12u);
    EXPECT_EQ(hit->second, 18u);
    EXPECT_FALSE(findTagInList(vork::String("Engineering;Engine"), vork::String("Engin")));
    EXPECT_FALSE(findTagInList(vork::String("xEngine"), vork::String("Engine")));

    // Every row removes "Engine". As the last element it leaves "Race;" with the separator at the
    // end, which splitting the list later ignores.
    const struct
    {
        const char* before;
        const char* after;
        bool removed;
    } cases[] = {
        { "Engine;Race", "Race", true },
        { "Race;Engine", "Race;", true },
        { "Race;Engine;Lap", "Race;Lap", true },
        { "Engine", "", true },
        { "Engineering", "Engineering", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        vork::String list(c.before);
        EXPECT_EQ(removeTagFromList(list, vork::String("Engine")), c.removed);
        EXPECT_EQ(text(list), c.after);
    }
}

TEST(TagLists, SplitAndTooltip)
{
    // Cut at each separator the text has four pieces, "Race", "", "Lap" and "". The empty ones are
    // dropped, so two tags remain in their order.
    const std::vector<vork::String> tags = splitTagList(vork::String("Race;;Lap;"));
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(text(tags[0]), "Race");
    EXPECT_EQ(text(tags[1]), "Lap");
    // An empty list gives no tags at all, not one empty tag.
    EXPECT_TRUE(splitTagList(vork::String()).empty());
    EXPECT_EQ(text(tagsTooltip(vork::String("Engine;Race"))), "Tags: Engine, Race");
    EXPECT_EQ(text(tagsTooltip(vork::String())), "Tags: none");
}

} // namespace
