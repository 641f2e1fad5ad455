// The colour models: the recent-colour list, the tree of groups, one group as a list, the
// completion list and the swatch order.
#include "vork/gui/colour_models.h"

#include <gtest/gtest.h>
#include <wx/colour.h>

#include <vector>

namespace {

using namespace vork::gui::wx;
using vork::ModelIndex;
using vork::String;

class ColourModels : public ::testing::Test
{
protected:
    void SetUp() override { RecentColours::list().clear(); }
    void TearDown() override { RecentColours::list().clear(); }
};

SmartColour named(const char* name)
{
    return SmartColour(ColourGroupStatic::find(name));
}

class ExtraGroup : public ColourGroupCustomBase
{
public:
    ExtraGroup()
        : ColourGroupCustomBase("Extra")
    {
        ColourGroupRegistry::add(this);
    }
    ~ExtraGroup() override { ColourGroupRegistry::remove(this); }
};

TEST_F(ColourModels, RecentListKeepsTheTenNewestNewestFirst)
{
    ColourModel model;
    for (int i = 0; i < 11; ++i)
        model.addRecentColour(SmartColour(wxColour(i, 0, 0)));
    const auto& list = RecentColours::list();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front().value().red, 10);
    EXPECT_EQ(list.back().value().red, 1);
    // an existing colour moves to the front without a change of count
    const ModelIndex first = model.addRecentColour(SmartColour(wxColour(5, 0, 0)));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].value().red, 5);
    EXPECT_EQ(list[1].value().red, 10);
    EXPECT_EQ(list[5].value().red, 6);
    EXPECT_EQ(list[6].value().red, 4);
    EXPECT_TRUE(model.isRecentColour(first));
    EXPECT_EQ(first.row(), 0);
    // every model's recent group shows the same list
    ColourModel other;
    EXPECT_EQ(other.rowCount(other.index(2, 0)), 10);
    EXPECT_EQ(other.text(other.index(0, 0, other.index(2, 0)), vork::RoleDisplay), "5, 0, 0");
}

TEST_F(ColourModels, TreeListsTheGroupsInOrder)
{
    ExtraGroup extra;
    ColourModel model;
    std::vector<String> titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles.push_back(model.text(model.index(row, 0), vork::RoleDisplay));
    const std::vector<String> expected { "Custom...", "Default", "Recent", "System", "Named", "Preferences", "Extra" };
    EXPECT_EQ(titles, expected);
    EXPECT_FALSE(model.hasChildren(model.index(0, 0)));
    EXPECT_FALSE(model.hasChildren(model.index(1, 0)));
    EXPECT_TRUE(model.hasChildren(ModelIndex()));

    const ModelIndex namedRow = model.index(4, 0);
    EXPECT_TRUE(model.isGroup(namedRow));
    EXPECT_EQ(model.rowCount(namedRow), 146);
    const ModelIndex coral = model.index(ColourGroupStatic::namedInstance().indexOfName("Coral"), 0, namedRow);
    EXPECT_EQ(model.text(coral, vork::RoleDisplay), "Coral");
    EXPECT_EQ(model.text(coral, vork::RoleAltText), "");
    EXPECT_FALSE(model.isGroup(coral));
    EXPECT_EQ(model.groupOf(coral), model.groupAt(namedRow));
    EXPECT_EQ(model.parent(coral), ModelIndex(4, 0));
    EXPECT_EQ(model.rowCount(coral), 0);
    EXPECT_FALSE(model.index(146, 0, namedRow).isValid());
    EXPECT_FALSE(model.index(99, 0).isValid());
    EXPECT_EQ(model.text(ModelIndex(), vork::RoleDisplay), "");
    EXPECT_EQ(model.flags(coral), 5u);
}

TEST_F(ColourModels, GroupsApplyTheirColours)
{
    ColourModel model;
    SmartColour target(wxColour(1, 2, 3));
    target.setDefaultSource(ColourGroupStatic::find("Navy"));
    ColourModelGroup* namedGroup = model.groupAt(model.index(4, 0));
    const int coral = ColourGroupStatic::namedInstance().indexOfName("Coral");
    EXPECT_FALSE(namedGroup->apply(nullptr, -1, target));
    EXPECT_TRUE(namedGroup->apply(nullptr, coral, target));
    EXPECT_EQ(target, named("Coral"));
    EXPECT_TRUE(model.groupAt(model.index(1, 0))->apply(nullptr, 0, target)); // Default
    EXPECT_EQ(target.source(), ColourGroupStatic::find("Navy"));
    EXPECT_TRUE(model.groupAt(model.index(2, 0))->isSecondary());
    EXPECT_FALSE(namedGroup->isSecondary());
    EXPECT_EQ(namedGroup->text(999), "");
}

TEST_F(ColourModels, GroupPagesAndCompletionList)
{
    const auto pages = makeColourGroupModels();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]->group()->title(), "Recent");
    EXPECT_EQ(pages[2]->group()->title(), "Named");
    const ModelIndex aqua = pages[2]->indexOf(named("Aqua"));
    EXPECT_EQ(pages[2]->text(aqua, vork::RoleDisplay), "Aqua");
    EXPECT_EQ(pages[2]->colourAt(aqua), named("Aqua"));
    EXPECT_FALSE(pages[2]->indexOf(SmartColour(wxColour(1, 2, 3))).isValid());
    EXPECT_EQ(pages[2]->colourAt(ModelIndex(500, 0)).source(), &InvalidColourSource::instance());

    RecentColours::add(named("Coral"));
    ColourModelAutoComplete completion;
    int total = 1;
    for (int i = 0; i < ColourGroupRegistry::count(); ++i)
        total += ColourGroupRegistry::at(i)->size();
    EXPECT_EQ(completion.rowCount(), total);
    EXPECT_EQ(completion.text(ModelIndex(0, 0), vork::RoleDisplay), "Coral");
    const int systemCount = ColourGroupRegistry::at(0)->size();
    EXPECT_EQ(completion.text(ModelIndex(1 + systemCount, 0), vork::RoleDisplay),
        ColourModelGroupGeneric(&ColourGroupStatic::namedInstance()).text(0));
    EXPECT_EQ(completion.text(ModelIndex(total, 0), vork::RoleDisplay), "");
    EXPECT_EQ(completion.colourAt(ModelIndex(total, 0)).source(), &InvalidColourSource::instance());
    EXPECT_EQ(completion.colourAt(ModelIndex(-1, 0)).source(), &InvalidColourSource::instance());
}

TEST_F(ColourModels, SwatchesAreGreysFirstDarkestFirst)
{
    ColourSwatchModel swatches;
    EXPECT_EQ(swatches.columnCount(), 16);
    EXPECT_EQ(swatches.rowCount(), 9);
    std::vector<int> greyValues;
    for (int i = 0; i < 16 * 9; ++i) {
        const ModelIndex cell(i / 16, i % 16);
        vork::ModelColour value;
        ASSERT_TRUE(swatches.colour(cell, 0, value));
        if (value.red == value.green && value.green == value.blue)
            greyValues.push_back(value.red);
        else
            break; // greys come first
    }
    ASSERT_GE(greyValues.size(), 5u);
    EXPECT_EQ(greyValues.front(), 0); // black
    EXPECT_TRUE(std::is_sorted(greyValues.begin(), greyValues.end()));
    EXPECT_EQ(greyValues.back(), 255);
    EXPECT_FALSE(swatches.text(ModelIndex(0, 0), vork::RoleAltText).empty());
    EXPECT_EQ(swatches.text(ModelIndex(0, 0), vork::RoleDisplay), "");
    vork::ModelColour outside;
    EXPECT_TRUE(swatches.colour(ModelIndex(9, 2), 0, outside)); // the two left over
    EXPECT_TRUE(swatches.colour(ModelIndex(20, 0), 0, outside));
    const vork::ModelColour opaqueBlack { 0, 0, 0, 255 };
    EXPECT_EQ(outside, opaqueBlack);
    EXPECT_EQ(swatches.colourAt(ModelIndex(20, 0)).source(), &InvalidColourSource::instance());

    struct Case
    {
        const char* name;
        Rgba a;
        Rgba b;
        bool less;
    };
    const Case cases[] = {
        { "lower saturation first", { 128, 128, 128, 255 }, { 255, 0, 0, 255 }, true },
        { "then lower value", { 100, 0, 0, 255 }, { 200, 0, 0, 255 }, true },
        { "then lower hue", { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, true },
        { "green after red", { 0, 255, 0, 255 }, { 255, 0, 0, 255 }, false },
        { "equal greys are not ordered", { 9, 9, 9, 255 }, { 9, 9, 9, 255 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColourSwatchModel::swatchLess(c.a, c.b), c.less);
    }
}

// A group applies the colour at each of its indexes, the first and the last too; a negative index
// applies nothing and leaves the target as it was.
// The recent group's colours are the recent list's, newest first; indexes outside it have none.
TEST_F(ColourModels, RecentGroupColoursByIndex)
{
    RecentColours::add(named("Coral"));
    RecentColours::add(named("Navy"));
    ColourModelGroupRecent group;
    ASSERT_EQ(group.count(), 2);
    EXPECT_EQ(group.colour(0), named("Navy"));
    EXPECT_EQ(group.colour(1), named("Coral"));
    EXPECT_EQ(group.text(1), "Coral");
    for (const int outside : { -1, 2, 3 }) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(group.colour(outside), SmartColour());
        EXPECT_NE(group.colour(outside), named("Coral"));
    }
}

TEST_F(ColourModels, AGroupAppliesTheColourAtEachIndex)
{
    ColourModelGroupGeneric group(&ColourGroupStatic::namedInstance());
    const int count = group.count();
    ASSERT_GT(count, 2);
    const SmartColour start(wxColour(1, 2, 3));
    const struct
    {
        const char* name;
        int index;
        bool applied;
    } cases[] = {
        { "before the first", -1, false },
        { "far before", -7, false },
        { "the first", 0, true },
        { "the second", 1, true },
        { "the last", count - 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartColour target = start;
        EXPECT_EQ(group.apply(nullptr, c.index, target), c.applied);
        if (c.applied) {
            EXPECT_EQ(target, group.colour(c.index));
            EXPECT_EQ(target, named(group.text(c.index).utf8_string().c_str()));
        } else {
            EXPECT_EQ(target, start);
        }
    }
}

} // namespace
