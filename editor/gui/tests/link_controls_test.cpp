// The menu button and the text link in a real window.
#include "editor/gui/link_controls.h"

#include "editor/shell/assertion.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/settings.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

enum : int { kAdd = 32100, kRemove = 32101, kRename = 32102 }; // the toolkit takes menu ids below 32767

std::unique_ptr<wxMenu> valueMenu()
{
    auto sub = new wxMenu;
    sub->Append(kAdd, "Add");
    sub->Append(kRemove, "Remove");
    sub->Append(kRename, "Rename");
    sub->Enable(kRename, false);
    auto top = std::make_unique<wxMenu>();
    top->AppendSubMenu(sub, "Values");
    return top;
}

TEST(MenuButton, TheMapDecidesWhichCommandsAreEnabled)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu button", wxPoint(50, 50), wxSize(260, 120));
    auto* panel = new wxPanel(frame);
    auto* button = new editor::CMenuButton(panel, 1400, "Values", wxPoint(20, 20), wxSize(120, 30));
    button->SetItemEnabled(kAdd, false);
    button->SetItemEnabled(kRename, true);
    std::unique_ptr<wxMenu> menu = valueMenu();
    wxMenu* popup = menu->FindItemByPosition(0)->GetSubMenu();
    button->ApplyItemStates(*menu);
    EXPECT_FALSE(popup->IsEnabled(kAdd)); // greyed by the map
    EXPECT_TRUE(popup->IsEnabled(kRemove)); // not in the map: as the menu had it
    EXPECT_TRUE(popup->IsEnabled(kRename)); // enabled by the map

    platform::ui::ScriptedUi ui;
    EXPECT_THROW(button->ShowMenu(999), editor::VSgbAssertException); // no such menu
    editor::RegisterMenuResource(998, [] { return std::make_unique<wxMenu>(); });
    EXPECT_THROW(button->ShowMenu(998), editor::VSgbAssertException); // no sub-menu
    editor::RegisterMenuResource(997, {});
    EXPECT_THROW(button->ShowMenu(997), editor::VSgbAssertException); // registered without a builder
    ASSERT_EQ(ui.boxes().size(), 3u);
    EXPECT_NE(ui.boxes()[1].text.find("pmenuPopup != 0"), std::string::npos);
    EXPECT_NE(ui.boxes()[2].text.find("menu.LoadMenuA"), std::string::npos);

    frame->Show();
    pumpUntil([button] { return button->IsShownOnScreen(); });
    pumpFor(50);
    saveScreenshot(frame, "menu-button");
    frame->Destroy();
}

TEST(MenuButton, DrawsAnArrowPointingRight)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu button", wxPoint(50, 50), wxSize(260, 120));
    auto* button = new editor::CMenuButton(frame, 1401, "Values", wxPoint(20, 20), wxSize(120, 30));
    wxBitmap bitmap(120, 30, 24);
    {
        wxMemoryDC dc(bitmap);
        button->DrawItem(dc, false, false);
    }
    const wxImage image = bitmap.ConvertToImage();
    // the arrow: column x0 + i spans yc - 5 + i .. yc + 5 - i
    const int x0 = 120 - 15;
    const int yc = 15;
    const auto dark = [&image](int x, int y) { return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128; };
    EXPECT_TRUE(dark(x0, yc - 5));
    EXPECT_TRUE(dark(x0, yc + 5));
    EXPECT_TRUE(dark(x0 + 5, yc));
    EXPECT_FALSE(dark(x0 + 5, yc - 3));
    EXPECT_FALSE(dark(x0 + 8, yc));
    // six columns: the tip is the sixth
    for (int y = yc - 6; y <= yc + 6; ++y)
        EXPECT_FALSE(dark(x0 + 6, y)) << y;
    frame->Destroy();
}

TEST(TextLink, ColourFollowsHoverClickAndEnabledState)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(50, 50), wxSize(260, 120));
    auto* panel = new wxPanel(frame);
    auto* link = new editor::CTextLink(panel, 1500, "Edit the mapped signal", wxPoint(20, 20));
    link->SetSize(link->GetBestSize());
    int clicks = 0;
    panel->Bind(editor::EVT_SGB_LINK_CLICKED, [&clicks](wxCommandEvent& event) {
        if (event.GetId() == 1500)
            ++clicks;
    });
    frame->Show();
    pumpUntil([link] { return link->IsShownOnScreen(); });
    EXPECT_EQ(link->CurrentColour(), wxColour(0, 0, 255));

    wxUIActionSimulator sim;
    const wxRect area = link->GetScreenRect();
    sim.MouseMove(area.x + area.width / 2, area.y + area.height / 2);
    ASSERT_TRUE(pumpUntil([link] { return link->IsHovering(); }));
    EXPECT_EQ(link->CurrentColour(), wxColour(128, 0, 128));
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&clicks] { return clicks == 1; }));
    EXPECT_TRUE(link->IsVisited());
    saveScreenshot(frame, "text-link");
    sim.MouseMove(area.x + area.width / 2, area.y + 80);
    ASSERT_TRUE(pumpUntil([link] { return !link->IsHovering(); }));
    EXPECT_EQ(link->CurrentColour(), wxColour(100, 0, 0));
    link->Enable(false);
    EXPECT_EQ(link->CurrentColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    frame->Destroy();
}

} // namespace
