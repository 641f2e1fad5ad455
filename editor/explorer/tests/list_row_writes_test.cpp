// Cells typed into the explorer's own message rows: the list's plain rows write through the grids the
// program installs, each edit one undo step, saved and read back, undone.
#include "editor/explorer/list_editing.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/grids/grid_makers.h"
#include "editor/viewdata/message_views.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace editor {
namespace {

// M1 stores a Level of 5 while M2 has no BA_ line and so falls back on the default of 1. A value
// found stored on M2 later can therefore come only from the edit under test. 42 lies inside the
// declared range of 0 to 100.
constexpr char kRowWritesBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
BO_ 200 M2: 8 N2
BA_DEF_ BO_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
BA_ "Level" BO_ 100 5;
)";

class ListRowWritesTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the rest builds on it. The grid makers are in place
        // before the database opens and the Messages branch is selected, so the rows that
        // selection lists can write through them. The editing object comes last, as it is built on
        // the filled list.
        ExplorerFixture::SetUp();
        InstallGridMakers();
        Open(kRowWritesBody, "rowwrites.dbc");
        VSgbExplListEditing::SetDefaultButtonChoice(platform::ui::MB_DEFBUTTON2);
        items->Select(Branch(VSgbExplBranch::Messages));
        editing = std::make_unique<VSgbExplListEditing>(*list);
    }
    void TearDown() override
    {
        // The editing object was constructed over the list, so it goes before the base fixture
        // tears down.
        editing.reset();
        ExplorerFixture::TearDown();
        RemoveGridMakers();
    }
    /// The list row of the message; -1 when the list has none.
    int RowOf(const std::string& message) const
    {
        for (int row = 0; row < rows->RowCount(); ++row)
            if (rows->GetViewData(row)->GetAdName() == message)
                return row;
        return -1;
    }
    /// The display column whose title is the text; -1 when none.
    int ColumnTitled(const std::string& title) const
    {
        for (int display = 0; display < rows->ColumnCount(); ++display)
            if (rows->columns[static_cast<std::size_t>(display)] == title)
                return display;
        return -1;
    }
    // Runs one cell edit from start to end, as if the user typed the text and confirmed it. The
    // result says whether the text was accepted and what the cell shows afterwards.
    VSgbCellEditEnd Enter(int row, int display, const std::string& text)
    {
        editing->BeginLabelEdit(row, display);
        return editing->EndLabelEdit(row, display, &text);
    }

    std::unique_ptr<VSgbExplListEditing> editing;
};

TEST_F(ListRowWritesTest, TheListsMessageRowsStoreNameAndAttributeEdits)
{
    const int row = RowOf("M2");
    ASSERT_GE(row, 0);
    // The list's own rows, not grids made for the test.
    EXPECT_EQ(typeid(*rows->GetViewData(row)), typeid(VSgbViewMessage));
    const int level = ColumnTitled("Level");
    ASSERT_GE(level, 0);
    ASSERT_EQ(list->ColumnIdOf(0), 0);

    const std::size_t steps = UndoSteps();
    ASSERT_TRUE(Enter(row, level, "42").accepted);
    // The row is looked up again because the first edit may have refreshed the list. Column 0
    // holds the name, as asserted above.
    ASSERT_TRUE(Enter(RowOf("M2"), 0, "Climate").accepted);
    EXPECT_TRUE(ui.boxes().empty());
    EXPECT_EQ(UndoSteps(), steps + 2);
    ASSERT_NE(db().FindMessage("Climate"), nullptr);
    const VSgbAttribute* stored = db().FindMessage("Climate")->FindAttribute(*db().FindAttrDef("Level"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetValueText(false), "42");
    EXPECT_GE(RowOf("Climate"), 0) << "the list shows the new name";

    auto reopened = SaveAndReopen();
    // The file is checked as text, so the new name and the value of 42 must really have been
    // written, not just held in memory.
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BO_ 200 Climate: 8 N2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"Level\" BO_ 200 42;"), std::string::npos) << saved;

    // The undo steps outlive the save. The first Undo takes back the later edit, the rename, and
    // the second takes back the attribute value.
    Undo();
    Undo();
    ASSERT_NE(db().FindMessage("M2"), nullptr);
    // The attribute object is still found for M2, but it has no stored value behind it any more,
    // which is the state M2 was loaded in.
    EXPECT_EQ(db().FindMessage("M2")->FindAttribute(*db().FindAttrDef("Level"))->GetAttrValAd(), nullptr);
}

TEST_F(ListRowWritesTest, ARefusedNameKeepsTheCellAndLeavesNoUndoStep)
{
    const int row = RowOf("M2");
    ASSERT_GE(row, 0);
    const std::size_t steps = UndoSteps();
    // M1 is already the name of message 100, so the edit must be refused: the cell goes back to
    // M2, one box is shown and the step count does not move.
    const VSgbCellEditEnd end = Enter(row, 0, "M1");
    EXPECT_FALSE(end.accepted);
    EXPECT_EQ(end.shownText, "M2");
    EXPECT_EQ(ui.boxes().size(), 1u) << "the refusal is reported";
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_NE(db().FindMessage("M2"), nullptr);
}

} // namespace
} // namespace editor
