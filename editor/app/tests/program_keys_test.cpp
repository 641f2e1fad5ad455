// The keyboard and the focus in the running program: what a click, Tab, Shift+F10 and the arrow keys
// show in the explorer's list, where the keyboard is after a dialog, the recent-file entries and
// their keys.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "vork/grid/header_view.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <map>
#include <string>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::DialogAnswerer;

constexpr char kKeysDbc[] = "VERSION \"\"\nNS_ :\nBS_:\nBU_: N1 N2\n"
                            "BO_ 100 First: 8 N1\n"
                            " SG_ Alpha : 0|8@1+ (1,0) [0|255] \"\" N2\n"
                            " SG_ Beta : 8|8@1+ (1,0) [0|255] \"\" N2\n"
                            "BO_ 200 Second: 8 N2\n"
                            " SG_ Gamma : 0|8@1+ (1,0) [0|255] \"\" N1\n";

class ProgramKeys : public ProgramTest
{
protected:
    void TearDown() override { TearDownUnsaved("program_keys_close"); }

    fs::path Database(const std::string& name, const std::string& text = kKeysDbc)
    {
        const fs::path dbc = qor::testing::scratchFolder() / (name + ".dbc");
        qor::testing::writeFile(dbc, text);
        return dbc;
    }
};

/// The colour most of the image's pixels have.
wxColour MostCommon(const wxImage& image)
{
    std::map<unsigned long, long> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ++counts[(static_cast<unsigned long>(image.GetRed(x, y)) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y)];
    unsigned long most = 0;
    long seen = -1;
    for (const auto& [rgb, count] : counts)
        if (count > seen) {
            most = rgb;
            seen = count;
        }
    return wxColour(static_cast<unsigned char>(most >> 16), static_cast<unsigned char>(most >> 8), static_cast<unsigned char>(most));
}

/// What the screen shows of a cell of the explorer's list.
wxImage CellOnScreen(VSgbExplListView& list, int row, int column)
{
    const wxRect cell = list.clientCellRect(row, column);
    return vork::gui::wx::testing::grabScreen(wxRect(list.viewport()->ClientToScreen(cell.GetPosition()), cell.GetSize()));
}

/// The share of the image's pixels that are within a few steps of the colour.
double ShareOf(const wxImage& image, const wxColour& colour)
{
    if (!image.IsOk() || image.GetWidth() == 0 || image.GetHeight() == 0)
        return 0;
    long near = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 12 && std::abs(image.GetGreen(x, y) - colour.Green()) < 12
                && std::abs(image.GetBlue(x, y) - colour.Blue()) < 12)
                ++near;
    return static_cast<double>(near) / (static_cast<double>(image.GetWidth()) * image.GetHeight());
}

// One click on the name of the first signal: the row is selected and its name cell is the current
// one, marked on the row's own highlight; no white box with a frame that looks like an editor (which
// would take no keys) covers the name.
TEST_F(ProgramKeys, OneClickMarksTheCurrentCellOnTheRowsHighlight)
{
    ASSERT_TRUE(Start({ Database("current_cell").string() }));
    ASSERT_TRUE(Open("Signals", ""));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    ClickCell(0, 0);
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] { return list->GetItemState(0, LVIS_SELECTED) && list->GetCurColumn() == 0; }, 3000));
    EXPECT_EQ(list->GetCellEditor(), nullptr) << "one click opened an editor";
    list->viewport()->Refresh();
    list->viewport()->Update();
    qor::testing::pumpFor(100);
    const wxImage shown = CellOnScreen(*list, 0, 0);
    // the row's highlight, as a cell of it that is not the current one shows it
    const wxColour highlight = MostCommon(CellOnScreen(*list, 0, 2));
    vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(list), "program_keys_current_cell");
    ASSERT_NE(highlight, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) << "the row shows no highlight";
    EXPECT_LT(ShareOf(shown, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 0.2) << "the current cell is a white box";
    EXPECT_GT(ShareOf(shown, highlight), 0.5) << "the current cell does not keep the row's highlight";
}

template <typename T> T* ChildOf(wxWindow* window)
{
    if (auto* found = dynamic_cast<T*>(window))
        return found;
    for (wxWindow* child : window->GetChildren())
        if (T* found = ChildOf<T>(child))
            return found;
    return nullptr;
}

// The Messages list narrower than its columns: a click on the first row, Escape, then Right until
// the list has scrolled: the column titles scroll with the cells, each title stays over its column.
TEST_F(ProgramKeys, TheTitlesFollowTheCellsScrolledByTheKeys)
{
    ASSERT_TRUE(Start({ Database("header_scroll").string() }));
    ASSERT_TRUE(Open("Messages", ""));
    VSgbExplListView* list = ExplorerList();
    ASSERT_NE(list, nullptr);
    auto* titles = ChildOf<vork::gui::wx::HeaderView>(list);
    ASSERT_NE(titles, nullptr);
    // narrower than the columns, as on a small screen
    wxWindow* top = wxGetTopLevelParent(list);
    top->SetSize(wxSize(520, top->GetSize().y));
    qor::testing::pumpUntil([&] { return list->GetClientSize().x < 360; }, 3000);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
    ClickCell(0, 0);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetItemState(0, LVIS_SELECTED) != 0; }, 3000));
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    qor::testing::pumpFor(100);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        sim.Char(WXK_RIGHT);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCurColumn() == std::min(step + 1, list->GetColumnCount() - 1); }, 3000));
        qor::testing::pumpFor(30);
        EXPECT_EQ(titles->GetOffset(), list->viewStartPixels().x) << "the titles stand over other columns";
    }
    EXPECT_GT(list->viewStartPixels().x, 0) << "the list did not scroll";
    vork::gui::wx::testing::saveScreenshot(top, "program_keys_titles_scrolled");
}

} // namespace
} // namespace editor
