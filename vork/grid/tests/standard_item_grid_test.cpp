// The standard item grid: items, the item under a point, and sorting that leaves the model alone.
#include "vork/grid/header_view.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/model/tests/test_models.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace vork::gui::wx::testing {
namespace {

TEST(StandardItemGrid, ItemsPointsAndSorting)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(40, 40));
    auto* grid = new StandardItemGrid(frame);
    frame->SetClientSize(wxSize(300, 200));
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    modeltest::SignalRecorder record(*grid->itemModel());
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("pear"))));
    const std::vector<std::string> log = record.take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "rowsInserted(root,0,0)");
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("apple"))));
    grid->addItem(RCPtr<StandardModelItem>(new StandardModelItem(String("fig"))));
    EXPECT_EQ(grid->rowCount(), 3);

    const wxRect second = grid->cellRect(1, 0);
    StandardModelItem* item = grid->itemAt(wxPoint(second.x + 2, second.y + 2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value(RoleDisplay).toString(), String("apple"));
    EXPECT_EQ(grid->itemAt(wxPoint(2, grid->rowAxis()->totalSize() + 3)), nullptr);

    grid->sortProxy()->setSort(0, HeaderView::toSortMode(VorkWxHeaderSortUp));
    EXPECT_EQ(modeltest::rowNames(*grid->sortProxy()), (std::vector<std::string> { "apple", "fig", "pear" }));
    EXPECT_EQ(modeltest::rowNames(*grid->itemModel()), (std::vector<std::string> { "pear", "apple", "fig" }));
    // the item under a point follows the sorted rows
    item = grid->itemAt(wxPoint(second.x + 2, second.y + 2));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value(RoleDisplay).toString(), String("fig"));
    grid->clear();
    EXPECT_EQ(grid->rowCount(), 0);
    frame->Destroy();
}

} // namespace
} // namespace vork::gui::wx::testing
