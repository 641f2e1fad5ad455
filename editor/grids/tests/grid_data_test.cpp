// The grid templates: own columns to the class's write, plug-in columns never written, attribute
// columns as values of the object or of the linked pair, every write one undo step and saved.
#include "editor/grids/grid_data.h"

#include "editor/data/attribute_ad.h"
#include "editor/grids/object_grids.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// The definitions without an object type belong to the network and give its row the values 5 and
// On. EvLevel belongs to the pair of control unit and variable and starts at 3. The enumeration's
// order, Off before On, is the order of its choice list.
constexpr char kGridBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvTemp: 0 [0|100] "C" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_ "NetMode" ENUM "Off","On";
BA_DEF_REL_ BU_EV_REL_ "EvLevel" INT 0 50;
BA_DEF_DEF_ "NetLevel" 5;
BA_DEF_DEF_ "NetMode" "On";
BA_DEF_DEF_ "EvLevel" 3;
)";

/// A relation row whose class writes none of its own columns.
using PlainRelationGrid = VSgbGridDataRelation<VSgbViewControlUnitEnvVar>;

class GridDataTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kGridBody, "grids.dbc");
        ASSERT_FALSE(db().GetNetworkList().empty());
        network = db().GetNetworkList().front();
    }
    // Makes a new grid at each call, so a check reads the stored value and not something the
    // writing grid might have kept.
    std::unique_ptr<VSgbGridNetwork> NetworkGrid() { return std::make_unique<VSgbGridNetwork>(*network, *document); }

    VNetworkAd* network = nullptr;
};

TEST_F(GridDataTest, AttributeColumnsFollowTheOwnColumnsWithoutPlugIns)
{
    auto grid = NetworkGrid();
    // Four own columns and no plug-ins put NetLevel at column 4 and NetMode at column 5.
    ASSERT_EQ(grid->GetPropertyColumnCount(), 4);
    ASSERT_EQ(grid->GetPlugInColumnCount(), 0);
    EXPECT_EQ(grid->GetColumnText(4), "5");
    EXPECT_EQ(grid->GetColumnText(5), "On");
    EXPECT_TRUE(grid->CanEditColumn(4));
    // Enumerations are chosen, never typed.
    EXPECT_FALSE(grid->CanEditColumn(5));
    VSgbTextList choices;
    EXPECT_TRUE(grid->GetColumnValueList(5, choices, false));
    EXPECT_EQ(choices, (VSgbTextList { "Off", "On" }));

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(4, "42", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(NetworkGrid()->GetColumnText(4), "42");
    ASSERT_LT(grid->SetColumnText(5, "Off", nullptr).Type(), 120);

    auto reopened = SaveAndReopen();
    VAttrDefAd* level = reopened->FindAttrDef("NetLevel");
    ASSERT_NE(level, nullptr);
    // A value of the network itself has no partner, so both optional keys are NoKey.
    const VAttrValAd* saved = reopened->FindAttributeValue(
        *reopened->GetNetworkList().front()->GetDbID(), *level->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetNumberValue(), 42);

    // Takes back NetMode first, then NetLevel; both columns return to their defaults.
    Undo();
    Undo();
    EXPECT_EQ(NetworkGrid()->GetColumnText(4), "5");
    EXPECT_EQ(NetworkGrid()->GetColumnText(5), "On");
}

TEST_F(GridDataTest, PlugInColumnsAreNeverWrittenEditedOrOffered)
{
    // Added before the grid is made, so that the grid counts it.
    document->GetUserInfos().GetColumnManager(2)->AddPlugInColumn("Owner", false);
    auto grid = NetworkGrid();
    ASSERT_EQ(grid->GetPlugInColumnCount(), 1);
    VSgbTextList row;
    grid->GetItemTexts(row, 30);
    // Four own columns, one plug-in column and two attribute columns.
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(grid->GetColumnText(4), row[4]);
    EXPECT_FALSE(grid->CanEditColumn(4));
    // Starts with an entry to show that a refused query leaves the caller's list as it was.
    VSgbTextList choices { "kept" };
    EXPECT_FALSE(grid->GetColumnValueList(4, choices, false));
    EXPECT_EQ(choices, (VSgbTextList { "kept" }));

    const std::size_t before = UndoSteps();
    const VValidationResultSet written = grid->SetColumnText(4, "anything", nullptr);
    // The write answers 0 as if it had succeeded, so the unchanged undo count is what proves that
    // nothing was written.
    EXPECT_EQ(written.Type(), 0);
    EXPECT_EQ(UndoSteps(), before);
    // The attribute columns moved one to the right.
    EXPECT_EQ(grid->GetColumnText(5), "5");
    ASSERT_LT(grid->SetColumnText(5, "9", nullptr).Type(), 120);
    EXPECT_EQ(NetworkGrid()->GetColumnText(5), "9");
}

TEST_F(GridDataTest, RelationRowsRefuseOwnColumnsButStoreValuesOfThePair)
{
    ASSERT_TRUE(db().HasRelationAttributes());
    ASSERT_FALSE(db().GetControlUnitEnvVarList().empty());
    VControlUnitEnvVarAd& relation = *db().GetControlUnitEnvVarList().front();
    // This grid adds no write of its own, so the template's behaviour shows: own columns are
    // refused with 282, attribute columns are stored.
    PlainRelationGrid grid(relation, *document, 30);
    const unsigned own = static_cast<unsigned>(grid.GetPropertyColumnCount());
    ASSERT_GT(own, 0u);

    const std::size_t before = UndoSteps();
    for (unsigned column = 0; column < own; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid.SetColumnText(column, "x", nullptr).Type(), 282);
    }
    EXPECT_EQ(UndoSteps(), before);

    // The first attribute column lies behind the own and the plug-in columns; here it is EvLevel.
    const unsigned first = own + static_cast<unsigned>(grid.GetPlugInColumnCount());
    ASSERT_EQ(grid.GetColumnText(first), "3");
    ASSERT_LT(grid.SetColumnText(first, "17", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);

    VAttrDefAd* definition = db().FindAttrDef("EvLevel");
    ASSERT_NE(definition, nullptr);
    // The value is stored under the relation's ID together with both optional IDs, so all of them
    // are needed to find it.
    const VAttrValAd* value = db().FindAttributeValue(
        *relation.GetDbID(), *definition->GetDbID(), *relation.GetOptID1(), *relation.GetOptID2());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetNumberValue(), 17);
    // Makes sure the first optional ID is a real key; otherwise the lookup above would not tell a
    // value of the pair from a plain one.
    EXPECT_NE(*relation.GetOptID1(), NoKey());

    auto reopened = SaveAndReopen();
    // A value of the pair is saved as a BA_REL_ line that names both sides, N1 and EnvTemp.
    EXPECT_NE(qor::testing::readFile(path).find("BA_REL_ \"EvLevel\" BU_EV_REL_ N1 EnvTemp 17;"), std::string::npos)
        << qor::testing::readFile(path);

    Undo();
    EXPECT_EQ(PlainRelationGrid(relation, *document, 30).GetColumnText(first), "3");
}

TEST_F(GridDataTest, ReadOnlyDocumentsRefuseEveryWrite)
{
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kGridBody, "locked.dbc"), true));
    VNetworkAd& locked = *readOnly->GetDatabase().GetNetworkList().front();
    VSgbGridNetwork grid(locked, *readOnly);
    const std::string comment = locked.GetComment();
    const std::size_t before = UndoSteps();
    // The lock is reported even for -1, which is no column of the grid.
    EXPECT_EQ(grid.CheckModifiable(-1).Type(), 204);
    // Column 3 is an own column and column 4 an attribute column, so both ways of writing are seen
    // to respect the lock.
    EXPECT_EQ(grid.SetColumnText(3, "changed", nullptr).Type(), 204);
    EXPECT_EQ(grid.SetColumnText(4, "42", nullptr).Type(), 204);
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_EQ(locked.GetComment(), comment);
    EXPECT_EQ(grid.GetColumnText(4), "5");
}

TEST_F(GridDataTest, ChoiceListsAreAppended)
{
    VSgbTextList target { "a" };
    // New entries go behind those already in the target, which is not cleared; an empty source
    // changes nothing.
    AppendAll(VSgbTextList { "b", "c" }, target);
    EXPECT_EQ(target, (VSgbTextList { "a", "b", "c" }));
    AppendAll(VSgbTextList {}, target);
    EXPECT_EQ(target.size(), 3u);
}

} // namespace
} // namespace editor
