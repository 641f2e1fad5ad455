// Dragging rows of a model grid with the simulated mouse: drop into a row, and Escape.
#include "vork/grid/drag_drop.h"
#include "vork/grid/model_grid.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// Rows named "folder..." take children; drops are recorded, not carried out.
class DropModel : public modeltest::ListModel
{
public:
    bool canHaveChildren(const ModelIndex& index) const override
    {
        return text(ModelIndex(index.row(), 0), RoleDisplay).StartsWith("folder");
    }
    bool dropSelection(
        int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out) override
    {
        drops.push_back(std::to_string(action) + "@" + std::to_string(target.row()) + " of "
            + std::to_string(items.size()));
        if (out)
            *out = items;
        return true;
    }
    std::vector<std::string> drops;
};

void moveTo(const wxPoint& p)
{
    wxUIActionSimulator sim;
    sim.MouseMove(p);
    pumpUntil([p] { return wxGetMousePosition() == p; });
    pumpFor(20);
}

struct DragFixture
{
    DragFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(40, 40));
        wxTheApp->SetTopWindow(frame);
        grid = new ModelGrid(frame, wxHSCROLL | wxVSCROLL);
        frame->SetClientSize(wxSize(320, 240));
        grid->SetSize(frame->GetClientSize());
        frame->Show();
        model.reset(new DropModel);
        model->fill({ { "a", 1 }, { "folder", 2 }, { "c", 3 }, { "d", 4 }, { "e", 5 } });
        grid->setModel(model.get());
        grid->setSelectionMode(4);
        grid->setSelectionBehavior(1);
        grid->setEditTriggers(0);
        dnd = std::make_unique<ModelGridDragDrop>(grid);
        pumpUntil([&] { return grid->viewport()->IsShownOnScreen(); });
    }
    ~DragFixture()
    {
        dnd.reset();
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
    /// Screen point in a row at a fraction of its height.
    wxPoint rowPoint(int row, double fraction)
    {
        const wxRect r = grid->clientCellRect(row, 0);
        return grid->viewport()->ClientToScreen(
            wxPoint(r.x + 20, r.y + static_cast<int>(r.height * fraction)));
    }
    /// Selects row 0, presses on it and drags to the point (the drag has started on return).
    bool dragFromFirstRowTo(const wxPoint& to)
    {
        wxUIActionSimulator sim;
        moveTo(rowPoint(0, 0.5));
        sim.MouseClick();
        if (!pumpUntil([&] { return grid->isCellSelected(0, 0); }))
            return false;
        pumpFor(600); // no double click with the next press
        sim.MouseDown();
        pumpFor(30);
        moveTo(rowPoint(0, 0.5) + wxPoint(0, 12));
        moveTo(to);
        moveTo(to + wxPoint(1, 0));
        return pumpUntil([&] { return DragEventHandler::isDragging(dnd.get()); });
    }

    wxFrame* frame;
    ModelGrid* grid;
    RefCountedGuardedPtr<DropModel> model;
    std::unique_ptr<ModelGridDragDrop> dnd;
};

TEST(ModelGridDragDrop, MiddleThirdDropsIntoTheRow)
{
    DragFixture f;
    ASSERT_TRUE(f.dragFromFirstRowTo(f.rowPoint(1, 0.5)));
    ASSERT_TRUE(pumpUntil([&] { return f.grid->dropTargetIndex().isValid(); }));
    EXPECT_EQ(f.grid->dropTargetIndex().row(), 1);
    EXPECT_FALSE(f.grid->dropMarkerIndex().isValid());
    saveScreenshot(f.frame, "grid-drop-into");
    wxUIActionSimulator sim;
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !f.model->drops.empty(); }));
    EXPECT_EQ(f.model->drops, (std::vector<std::string> { "2@1 of 1" }));
    EXPECT_FALSE(f.grid->dropTargetIndex().isValid());
}

TEST(ModelGridDragDrop, UpperHalfMarksBeforeAndEscapeCancels)
{
    DragFixture f;
    ASSERT_TRUE(f.dragFromFirstRowTo(f.rowPoint(3, 0.2)));
    ASSERT_TRUE(pumpUntil([&] { return f.grid->dropMarkerIndex().isValid(); }));
    EXPECT_EQ(f.grid->dropMarkerIndex().row(), 3);
    EXPECT_EQ(f.grid->dropMarkerFlag(), 1);
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return !DragEventHandler::isDragging(f.dnd.get()); }));
    sim.MouseUp();
    pumpFor(50);
    EXPECT_TRUE(f.model->drops.empty());
    EXPECT_EQ(f.model->names(), (std::vector<std::string> { "a", "folder", "c", "d", "e" }));
    EXPECT_FALSE(f.grid->dropMarkerIndex().isValid());
}

// A release over the upper half of a row that takes no children drops before it, over the lower half
// after it.
TEST(ModelGridDragDrop, HalvesOfARowDropBeforeAndAfterIt)
{
    const struct
    {
        const char* name;
        int row;
        double fraction;
        int flag;
        const char* drop;
    } cases[] = {
        { "upper half", 3, 0.2, 1, "0@3 of 1" },
        { "lower half", 3, 0.8, 0, "1@3 of 1" },
        { "lower half of the last row", 4, 0.8, 0, "1@4 of 1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        ASSERT_TRUE(f.dragFromFirstRowTo(f.rowPoint(c.row, c.fraction)));
        ASSERT_TRUE(pumpUntil([&] { return f.grid->dropMarkerIndex().isValid(); }));
        EXPECT_EQ(f.grid->dropMarkerIndex().row(), c.row);
        EXPECT_EQ(f.grid->dropMarkerFlag(), c.flag);
        wxUIActionSimulator sim;
        sim.MouseUp();
        ASSERT_TRUE(pumpUntil([&] { return !f.model->drops.empty(); }));
        EXPECT_EQ(f.model->drops, (std::vector<std::string> { c.drop }));
        EXPECT_FALSE(f.grid->dropMarkerIndex().isValid());
    }
}

// A window beside the grid is no drop target: no marker while the pointer is over it, and a release
// there drops nothing, though the grid's rows lie at that height.
TEST(ModelGridDragDrop, AWindowBesideTheGridTakesNoDrop)
{
    DragFixture f;
    f.grid->SetSize(wxSize(180, 240));
    auto* beside = new wxPanel(f.frame, wxID_ANY, wxPoint(180, 0), wxSize(140, 240));
    pumpFor(30);
    const wxPoint overFolder = f.rowPoint(1, 0.5);
    const wxPoint overBeside(beside->GetScreenPosition().x + 60, overFolder.y);
    ASSERT_TRUE(f.dragFromFirstRowTo(overBeside));
    pumpFor(100);
    EXPECT_FALSE(f.grid->dropTargetIndex().isValid());
    EXPECT_FALSE(f.grid->dropMarkerIndex().isValid());
    // over the grid the row takes it, and beside it again it does not
    moveTo(overFolder);
    moveTo(overFolder + wxPoint(1, 0));
    ASSERT_TRUE(pumpUntil([&] { return f.grid->dropTargetIndex().isValid(); }));
    EXPECT_EQ(f.grid->dropTargetIndex().row(), 1);
    moveTo(overBeside);
    moveTo(overBeside + wxPoint(1, 0));
    ASSERT_TRUE(pumpUntil([&] { return !f.grid->dropTargetIndex().isValid(); }));
    EXPECT_FALSE(f.grid->dropMarkerIndex().isValid());
    wxUIActionSimulator sim;
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return !DragEventHandler::isDragging(f.dnd.get()); }));
    pumpFor(50);
    EXPECT_TRUE(f.model->drops.empty());
    EXPECT_EQ(f.model->names(), (std::vector<std::string> { "a", "folder", "c", "d", "e" }));
}

} // namespace
} // namespace vork::gui::wx::testing
