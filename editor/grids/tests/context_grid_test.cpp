// Context grids: two attribute ranges side by side, each answered by its own view with that view's
// keys; a range nobody answers shows "-" and is owned by nobody.
#include "editor/grids/context_grid.h"

#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// The two BU_EV_REL_ definitions belong to the pair of control unit and variable, VarScale to the
// variable, so the first range has two columns and the second one. No value is stored in the body,
// so the columns start at the defaults 3, Off and 2. The N1 that ends the EV_ line gives the pair
// N1/EnvTemp, the row under test.
constexpr char kContextBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvTemp: 0 [0|100] "C" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_REL_ BU_EV_REL_ "EvLevel" INT 0 50;
BA_DEF_REL_ BU_EV_REL_ "EvMode" ENUM "Off","On";
BA_DEF_ EV_ "VarScale" INT 0 9;
BA_DEF_DEF_ "EvLevel" 3;
BA_DEF_DEF_ "EvMode" "Off";
BA_DEF_DEF_ "VarScale" 2;
)";

/// The variable itself, as far as the attribute columns need it.
class TestVariableView : public VSgbViewData<VEnvVarAd, 46>
{
public:
    using VSgbViewData::VSgbViewData;
    // The tests reach this view through its attribute columns alone, so the list functions can
    // stay empty.
    void FillListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void UpdateListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void GetAllColumnTitles(VSgbColumnTitles&) override { }
};

/// An ECU/variable row with the relation's values first and, when kept, the variable's second.
class TestVariableContext : public VSgbGridContext<VSgbGridDataRelation<VSgbViewControlUnitEnvVar>>
{
public:
    // The grid and the variable's view get the same list kind, 30, which the tests also pass when
    // they ask for titles and texts.
    TestVariableContext(VControlUnitEnvVarAd& adapter, VSgbDatabaseDocument& document, bool withVariable)
        : VSgbGridContext(adapter, document, 30)
    {
        if (withVariable)
            mVariable = std::make_unique<TestVariableView>(adapter.GetEnvVarAd(), document, 30);
        // Must match the number of titles GetContextHeaders adds: attribute columns are counted
        // from here, so column 4 is attribute 2.
        mPropertyColumnCount = 2;
    }

protected:
    std::array<VSgbAttributeRange, 2> AttributeRanges() override
    {
        // The order decides the columns: the relation's values take 2 and 3, the variable's take
        // 4. Both pointers are borrowed, and the second is null when the grid was made without the
        // variable.
        return { { { 21, this }, { 20, mVariable.get() } } };
    }
    // Decides for the two own columns; the owner of an attribute column follows from its range, 1
    // for columns 2 and 3 and 2 for column 4.
    int OwnColumnOwner(unsigned column) override { return column == 0 ? ColumnOwnerSelf : ColumnOwnerMember; }
    void GetContextHeaders(VSgbColumnTitles& titles) override
    {
        titles.push_back({ "Variable", 250 });
        titles.push_back({ "ECU", 250 });
    }
    const char* Unit() const override { return "tests\\context"; }

private:
    // Held by the grid so that the pointer handed out in AttributeRanges lives as long as the grid
    // does.
    std::unique_ptr<TestVariableView> mVariable;
};

class ContextGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kContextBody, "context.dbc");
        ASSERT_FALSE(db().GetControlUnitEnvVarList().empty());
        relation = db().GetControlUnitEnvVarList().front();
    }
    // Makes a new grid at each call, so a test can read the document afresh after an undo.
    std::unique_ptr<TestVariableContext> Grid(bool withVariable = true)
    {
        return std::make_unique<TestVariableContext>(*relation, *document, withVariable);
    }
    VControlUnitEnvVarAd* relation = nullptr;
};

TEST_F(ContextGridTest, RangesFollowEachOtherAfterTheOwnColumns)
{
    auto grid = Grid();
    ASSERT_EQ(grid->GetPlugInColumnCount(), 0);
    VSgbTextList texts;
    grid->GetAttributeValueTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "3", "Off", "2" }));
    VSgbTextList none;
    // A list kind other than the grid's own 30 adds no texts.
    grid->GetAttributeValueTexts(none, 9);
    EXPECT_TRUE(none.empty());

    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(titles[2].title, "EvLevel");
    EXPECT_EQ(titles[2].width, 50);
    EXPECT_EQ(titles[3].width, 100);
    EXPECT_EQ(titles[4].title, "VarScale");

    // A null text marks an own column, for which the loop checks the owner and nothing more.
    const struct
    {
        unsigned column;
        int owner;
        bool editable;
        bool choices;
        const char* text;
    } cases[] = { { 0, 1, false, false, nullptr }, { 1, 2, false, false, nullptr }, { 2, 1, true, false, "3" },
        { 3, 1, false, true, "Off" }, { 4, 2, true, false, "2" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->GetColumnOwner(c.column), c.owner);
        if (!c.text)
            continue;
        EXPECT_EQ(grid->GetColumnText(c.column), c.text);
        EXPECT_EQ(grid->CanEditColumn(c.column), c.editable);
        VSgbTextList list;
        EXPECT_EQ(grid->GetColumnValueList(c.column, list, false), c.choices);
        // GetAttribute counts from the first attribute column, hence the two own columns are taken
        // off.
        EXPECT_NE(grid->GetAttribute(c.column - 2), nullptr);
    }
    EXPECT_EQ(grid->GetAttribute(1)->GetAttrDefAd()->GetName(), "EvMode");
    EXPECT_EQ(grid->GetAttribute(2)->GetAttrDefAd()->GetName(), "VarScale");
    // Two own and three attribute columns end at column 4. Past that the owner query still
    // answers, while the text query asserts.
    EXPECT_EQ(grid->GetColumnOwner(5), ColumnOwnerOther);
    EXPECT_THROW(grid->GetAttributeValueText(3), VSgbAssertException);
}

TEST_F(ContextGridTest, EachRangeWritesWithItsOwnViewsKeys)
{
    auto grid = Grid();
    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(2, "12", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(4, "7", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);

    VAttrDefAd* level = db().FindAttrDef("EvLevel");
    VAttrDefAd* scale = db().FindAttrDef("VarScale");
    ASSERT_TRUE(level && scale);
    // The pair's value is found under the relation's ID and both of its optional IDs; the
    // variable's own value below has NoKey in both places.
    EXPECT_NE(db().FindAttributeValue(*relation->GetDbID(), *level->GetDbID(), *relation->GetOptID1(), *relation->GetOptID2()),
        nullptr);
    VEnvVarAd& variable = relation->GetEnvVarAd();
    const VAttrValAd* own = db().FindAttributeValue(*variable.GetDbID(), *scale->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetNumberValue(), 7);

    // The file is checked before the undos, while both writes are in place: the relation's line
    // names N1 and EnvTemp, the variable's line EnvTemp alone.
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BA_REL_ \"EvLevel\" BU_EV_REL_ N1 EnvTemp 12;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"VarScale\" EV_ EnvTemp 7;"), std::string::npos) << saved;
    Undo();
    Undo();
    VSgbTextList texts;
    Grid()->GetAttributeValueTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "3", "Off", "2" }));
}

TEST_F(ContextGridTest, ARangeNobodyAnswersShowsDashes)
{
    auto grid = Grid(false);
    VSgbTextList texts;
    grid->GetAttributeValueTexts(texts, 30);
    // The unanswered range keeps its column, so the row still has three texts and nothing shifts.
    EXPECT_EQ(texts, (VSgbTextList { "3", "Off", "-" }));
    EXPECT_EQ(grid->GetColumnText(4), "-");
    EXPECT_EQ(grid->GetColumnOwner(4), ColumnOwnerOther);
    EXPECT_FALSE(grid->CanEditColumn(4));
    VSgbTextList list;
    EXPECT_FALSE(grid->GetColumnValueList(4, list, false));
    EXPECT_EQ(grid->GetAttribute(2), nullptr);
    // Writing to a range without a view is a caller's error and asserts; it does not come back as
    // a refused result.
    EXPECT_THROW(grid->SetColumnText(4, "1", nullptr), VSgbAssertException);
    // The relation's own range still writes.
    ASSERT_LT(grid->SetColumnText(2, "4", nullptr).Type(), 120);
    EXPECT_EQ(grid->GetColumnText(2), "4");
}

} // namespace
} // namespace editor
