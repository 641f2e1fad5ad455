// The Attributes page's categories: wildcard and exact patterns, hidden attributes, the group of
// attributes in no category, and the stored column widths.
#include "editor/sheets/attribute_categories.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad.h"
#include "editor/database/tests/database_fixture.h"

namespace editor {
namespace {

// Checks the rules behind the Attributes page's categories without opening a window. Patterns are
// turned into sets of names, show states are combined into one, and stored column widths are
// corrected. The last test joins these names with the attributes of a message from a DBC text and
// checks which groups come out, in which order, and which attributes belong to none.
TEST(CategoryMembers, AStarTakesEveryNameContainingTheTextAnExactNameOnlyItself)
{
    const std::vector<std::string> names = { "GenMsgCycle", "MsgGenType", "Gen", "Delay", "gen_low" };
    // With a star, only the text before the first star counts and may stand anywhere in a name:
    // "Gen*" takes "MsgGenType", and "De*l*" looks for "De". An exact name is kept even when the
    // database does not know it.
    const struct
    {
        const char* name;
        std::vector<std::string> patterns;
        std::set<std::string> members;
    } cases[] = {
        { "Gen*", { "Gen*" }, { "GenMsgCycle", "MsgGenType", "Gen" } },
        { "exact", { "Gen" }, { "Gen" } },
        { "exact name unknown to the database", { "Nothing" }, { "Nothing" } },
        { "case-sensitive", { "gen*" }, { "gen_low" } },
        { "text before the first star", { "De*l*" }, { "Delay" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CategoryMembers(c.patterns, names), c.members);
    }
}

TEST(CombineShowStates, AgreeingStatesStayMixedOnesAreGreyAbsentOnesDoNotCount)
{
    const struct
    {
        // -1 stands for an absent state and is ignored: 1, 1, -1 gives 1. Differing states such as
        // 1 and 0 give 2, and with nothing to combine the result is -1.
        std::vector<int> states;
        int combined;
    } cases[] = {
        { {}, -1 }, { { -1, -1 }, -1 }, { { 1, 1, -1 }, 1 }, { { 0, 0 }, 0 }, { { 1, 0 }, 2 }, { { 2 }, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CombineShowStates(c.states), c.combined) << ::testing::PrintToString(c.states);
}

TEST(AttributeColumnWidth, SmallWidthsRestoreAs20)
{
    EXPECT_EQ(RestoredAttributeColumnWidth(5), 20);
    // Not a plain lower limit of 20: a stored 10 is kept as it is, while 5 becomes 20.
    EXPECT_EQ(RestoredAttributeColumnWidth(10), 10);
    EXPECT_EQ(RestoredAttributeColumnWidth(180), 180);
}

constexpr char kGroupsBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "GenMsgCycle" INT 0 1000;
BA_DEF_ BO_ "GenSendType" INT 0 10;
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_ BO_ "Hidden" INT 0 1000;
)";

class AttributeGroupsTest : public testing::DatabaseFixture
{
};

TEST_F(AttributeGroupsTest, CategoriesInOrderThenTheRestHiddenOnesNowhere)
{
    VSgbDatabase database;
    ASSERT_EQ(OpenDbc(database, kGroupsBody, "groups.dbc"), 0);
    VMessageAd& message = *database.GetMessageList().front();
    std::vector<VSgbAttribute*> attributes;
    // The list hands out const attributes, but the grouping takes plain pointers. They point into
    // the message's own list, so the database has to outlive them.
    for (const VSgbAttribute& attribute : message.GetAttributeList())
        attributes.push_back(const_cast<VSgbAttribute*>(&attribute));
    ASSERT_EQ(attributes.size(), 4u);
    std::vector<std::string> names;
    for (VAttrDefAd* definition : database.GetAttrDefList())
        names.push_back(definition->GetName());
    const auto hidden = [](const VSgbAttribute& a) { return a.GetAttrDefAd()->GetName() == "Hidden"; };
    const auto namesOf = [](const VSgbAttributeGroup& group) {
        std::vector<std::string> texts;
        for (const VSgbAttribute* a : group.attributes)
            texts.push_back(a->GetAttrDefAd()->GetName());
        return texts;
    };

    // "Empty" matches nothing and the one member of "Hide" is hidden, so neither gives a group.
    // The hidden attribute does not turn up among the unassigned ones either.
    const std::vector<VSgbAttributeGroup> groups = GroupAttributesByCategory(attributes,
        { { "Generic", { "Gen*" } }, { "Empty", { "NoSuchName" } }, { "Hide", { "Hidden" } } }, names, hidden,
        "No category assigned");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].category, "Generic");
    EXPECT_EQ(namesOf(groups[0]), (std::vector<std::string> { "GenMsgCycle", "GenSendType" }));
    EXPECT_EQ(groups[1].category, "No category assigned");
    EXPECT_EQ(namesOf(groups[1]), (std::vector<std::string> { "Delay" }));

    // every visible attribute in a category: no last group
    const auto all = GroupAttributesByCategory(
        attributes, { { "All", { "Gen*", "Delay" } } }, names, hidden, "No category assigned");
    // "Hidden" is in no category here, yet it must not bring up the group for unassigned
    // attributes by itself.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].category, "All");
}

} // namespace
} // namespace editor
