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
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Tests the menu button, the text link and the colour functions behind readable text. The button
// is checked through the states it applies to a menu, the assertions it raises for unusable menus,
// and the pixels it draws into a bitmap. The link is driven with simulated mouse input in a shown
// window, then read back from the screen on a light and a dark ground. Window events arrive only
// while the loop is pumped, so each step waits for its effect before the next one.
enum : int { kAdd = 32100, kRemove = 32101, kRename = 32102 }; // the toolkit takes menu ids below 32767

// The commands sit one level down, in the first sub-menu, which is the part the button pops up.
// Rename starts disabled so that enabling it through the map makes a visible difference. The top
// menu owns the sub-menu once it is appended.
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
    // Belongs to menu and is valid only as long as menu lives.
    wxMenu* popup = menu->FindItemByPosition(0)->GetSubMenu();
    // The states are applied to the top menu but must reach the commands inside its sub-menu.
    button->ApplyItemStates(*menu);
    EXPECT_FALSE(popup->IsEnabled(kAdd)); // greyed by the map
    EXPECT_TRUE(popup->IsEnabled(kRemove)); // not in the map: as the menu had it
    EXPECT_TRUE(popup->IsEnabled(kRename)); // enabled by the map

    // Has to exist before the failing calls: it collects the message boxes that the assertions
    // raise, and the test reads their texts afterwards.
    platform::ui::ScriptedUi ui;
    EXPECT_THROW(button->ShowMenu(999), editor::VSgbAssertException); // no such menu
    // The builder works but returns an empty menu, so there is no sub-menu to pop up; this is a
    // different failure from having no menu at all.
    editor::RegisterMenuResource(998, [] { return std::make_unique<wxMenu>(); });
    EXPECT_THROW(button->ShowMenu(998), editor::VSgbAssertException); // no sub-menu
    editor::RegisterMenuResource(997, {});
    EXPECT_THROW(button->ShowMenu(997), editor::VSgbAssertException); // registered without a builder
    // Fatal, because the next lines index boxes 1 and 2. The boxes come in call order: 999, 998,
    // 997.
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
    // DrawItem takes any device context, so the button is drawn straight into a bitmap of its own
    // size and the frame need not be shown.
    wxBitmap bitmap(120, 30, 24);
    {
        // The inner scope ends the device context, and with it the selection of the bitmap, before
        // the bitmap is converted.
        wxMemoryDC dc(bitmap);
        button->DrawItem(dc, false, false);
    }
    const wxImage image = bitmap.ConvertToImage();
    // the arrow: column x0 + i spans yc - 5 + i .. yc + 5 - i
    const int x0 = 120 - 15;
    // With x0 = 105 and yc = 15, the base of the arrow runs from row 10 to row 20 in column 105,
    // and the tip is at column 110, row 15.
    const int yc = 15;
    // Blue is left out: red and green below half are enough to count as dark.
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

// The label stands at (10, 5) on the face, the arrow's six columns right of it and nothing else is
// drawn; the focus frame is asked for 3 pixels inside the edges. The face with the label alone is drawn here
// with the same renderer, font and ink.
TEST(MenuButton, DrawsItsLabelArrowAndFocusWhereTheyBelong)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu button", wxPoint(50, 50), wxSize(260, 120));
    auto* button = new editor::CMenuButton(frame, 1402, "Values", wxPoint(20, 20), wxSize(120, 40));
    const wxSize size(120, 40);
    // Draws the button afresh for each call, so the two images can differ only by the focus flag.
    const auto draw = [&](bool focused) {
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            button->DrawItem(dc, false, focused);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage plain = draw(false);
    const wxImage focused = draw(true);
    wxBitmap faceBitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(faceBitmap);
        // The order matters: the ground first, then the native face over it, then the label. The
        // result is what the button should look like without its arrow.
        dc.SetBackground(wxBrush(frame->GetBackgroundColour()));
        dc.Clear();
        wxRendererNative::Get().DrawPushButton(button, dc, wxRect(size), 0);
        dc.SetFont(button->GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
        dc.DrawText("Values", 10, 5);
    }
    const wxImage face = faceBitmap.ConvertToImage();
    const int x0 = size.x - 15;
    const int yc = size.y / 2;
    // column i of the arrow covers the rows yc - 5 + i to yc + 6 - i
    const auto inArrow = [&](int x, int y) {
        const int i = x - x0;
        return i >= 0 && i < 6 && y >= yc - 5 + i && y <= yc + 6 - i;
    };
    const auto same = [](const wxImage& a, const wxImage& b, int x, int y) {
        return a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y)
            && a.GetBlue(x, y) == b.GetBlue(x, y);
    };
    int wrong = 0;
    wxRect changed;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const bool dark = plain.GetRed(x, y) < 128 && plain.GetGreen(x, y) < 128;
            // Inside the arrow a pixel must be dark; everywhere else it must match the reference
            // face exactly, which catches stray drawing.
            const bool ok = inArrow(x, y) ? dark : same(plain, face, x, y);
            // Every wrong pixel is counted, but only the first is reported by position, so a
            // shifted label does not flood the output.
            if (!ok && wrong++ == 0)
                ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
            // Grows to the bounding box of all pixels that focus changes, starting from the first
            // one found.
            if (!same(plain, focused, x, y))
                changed = changed.IsEmpty() ? wxRect(x, y, 1, 1) : changed.Union(wxRect(x, y, 1, 1));
        }
    }
    EXPECT_EQ(wrong, 0);
    // the theme draws its focus frame 2 pixels inside the rectangle it is given
    EXPECT_EQ(changed, wxRect(3 + 2, 3 + 2, size.x - 6 - 4, size.y - 6 - 4));
    // without a size of its own: room for the label, the arrow and the margins
    auto* fitted = new editor::CMenuButton(frame, 1403, "Values");
    // The label starts at 10 and the arrow 15 before the right edge, so 35 leaves 10 between them;
    // the height adds 5 above and 5 below.
    EXPECT_EQ(fitted->GetBestSize(), fitted->GetTextExtent("Values") + wxSize(35, 10));
    frame->Destroy();
}

TEST(TextLink, ColourFollowsHoverClickAndEnabledState)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(50, 50), wxSize(260, 120));
    auto* panel = new wxPanel(frame);
    auto* link = new editor::CTextLink(panel, 1500, "Edit the mapped signal", wxPoint(20, 20));
    // The link was created without a size, and the mouse positions below are worked out from its
    // rectangle.
    link->SetSize(link->GetBestSize());
    int clicks = 0;
    // Bound on the parent: the click is a command event and travels up from the link, so the id
    // tells which control sent it.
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
    // Simulated input comes back through the event loop, so the hover state is awaited and not
    // read at once. The click below needs the pointer to be on the link.
    ASSERT_TRUE(pumpUntil([link] { return link->IsHovering(); }));
    EXPECT_EQ(link->CurrentColour(), wxColour(128, 0, 128));
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&clicks] { return clicks == 1; }));
    EXPECT_TRUE(link->IsVisited());
    saveScreenshot(frame, "text-link");
    // 80 pixels below the link's top edge is off the link. The visited colour can be seen only
    // once the pointer has left, since hovering has a colour of its own.
    sim.MouseMove(area.x + area.width / 2, area.y + 80);
    ASSERT_TRUE(pumpUntil([link] { return !link->IsHovering(); }));
    EXPECT_EQ(link->CurrentColour(), wxColour(100, 0, 0));
    // The link is still visited here, so this also shows that the disabled colour wins over the
    // visited one.
    link->Enable(false);
    EXPECT_EQ(link->CurrentColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    frame->Destroy();
}

// Text colours are moved towards black or white until they read on their background; colours that
// already read stay as they are.
TEST(ReadableInk, ReachesTheLeastContrastAndKeepsReadableColours)
{
    const struct
    {
        const char* name;
        wxColour text;
        wxColour background;
        // Says whether the pair already has enough contrast, in which case the very same colour
        // must come back.
        bool kept;
    } cases[] = {
        { "blue on white", wxColour(0, 0, 255), *wxWHITE, true },
        { "black on a light grey", *wxBLACK, wxColour(0xF6, 0xF5, 0xF4), true },
        { "blue on a dark grey", wxColour(0, 0, 255), wxColour(0x35, 0x35, 0x35), false },
        { "dark red on a dark grey", wxColour(100, 0, 0), wxColour(0x35, 0x35, 0x35), false },
        { "navy on black", wxColour(0, 0, 0x7F), *wxBLACK, false },
        { "black on black", *wxBLACK, *wxBLACK, false },
        { "white on white", *wxWHITE, *wxWHITE, false },
        { "grey on a middle grey", wxColour(0x80, 0x80, 0x80), wxColour(0x77, 0x77, 0x77), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour ink = editor::ReadableInk(c.text, c.background);
        EXPECT_GE(editor::ColourContrast(ink, c.background), 4.5);
        EXPECT_EQ(ink == c.text, c.kept);
        if (!c.kept)
            EXPECT_LT(editor::ColourContrast(ink, c.background), 6.0) << "moved no further than it needs";
    }
    // without a colour to read against, the text stays
    EXPECT_EQ(editor::ReadableInk(wxColour(0, 0, 255), wxNullColour), wxColour(0, 0, 255));
    // An invalid text colour stays invalid and is not replaced by a made-up one.
    EXPECT_FALSE(editor::ReadableInk(wxNullColour, *wxBLACK).IsOk());
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21 and does not depend on which colour is the text.
    EXPECT_NEAR(editor::ColourContrast(*wxWHITE, *wxBLACK), 21.0, 1e-9);
    EXPECT_NEAR(editor::ColourContrast(*wxBLACK, *wxWHITE), 21.0, 1e-9);
    // Pure blue has a luminance of 0.0722, so the ratio is 1.05 / 0.1222, about 8.59.
    EXPECT_NEAR(editor::ColourContrast(wxColour(0, 0, 255), *wxWHITE), 8.59, 0.01);
}

// The link is painted on its parent's background, light or dark, in its state's colour made readable.
TEST(TextLink, PaintsOnTheParentsBackgroundInAReadableColour)
{
    for (const wxColour& ground : { wxColour(0xF6, 0xF5, 0xF4), wxColour(0x35, 0x35, 0x35) }) {
        SCOPED_TRACE(ground.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        auto* frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(50, 50), wxSize(260, 120));
        auto* panel = new wxPanel(frame);
        // Set on the panel and not on the link, which has to pick it up from its parent.
        panel->SetBackgroundColour(ground);
        auto* link = new editor::CTextLink(panel, 1500, "Init. Value:", wxPoint(20, 20));
        link->SetSize(link->GetBestSize());
        frame->Show();
        ASSERT_TRUE(pumpUntil([link] { return link->IsShownOnScreen(); }));
        EXPECT_EQ(link->BackgroundShown(), ground);
        EXPECT_GE(editor::ColourContrast(link->InkShown(), ground), 4.5);
        // Looks for one pixel of exactly this colour. Smoothed glyph edges are mixed with the
        // ground, so most text pixels need not match.
        const auto painted = [link](const wxColour& colour) {
            const wxImage shot = grabScreen(link->GetScreenRect());
            for (int y = 0; y < shot.GetHeight(); ++y)
                for (int x = 0; x < shot.GetWidth(); ++x)
                    if (wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) == colour)
                        return true;
            return false;
        };
        // Being shown does not mean being painted yet, so the screen is grabbed again until the
        // ink appears.
        EXPECT_TRUE(pumpUntil([&] { return painted(link->InkShown()); })) << "the text in its readable colour";
        const wxImage shot = grabScreen(link->GetScreenRect());
        ASSERT_TRUE(shot.IsOk());
        EXPECT_EQ(wxColour(shot.GetRed(shot.GetWidth() - 1, 0), shot.GetGreen(shot.GetWidth() - 1, 0),
                      shot.GetBlue(shot.GetWidth() - 1, 0)),
            ground)
            << "the parent's background";
        // Called directly, so the visited state is reached without moving the pointer.
        link->OnClick();
        EXPECT_GE(editor::ColourContrast(link->InkShown(), ground), 4.5) << "visited";
        link->Enable(false);
        // The system's grey is used as it is, on the dark ground too, with no contrast asked for.
        EXPECT_EQ(link->InkShown(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)) << "disabled";
        frame->Destroy();
        // Lets the queued deletion run before the next round opens its window.
        pumpFor(20);
    }
}

} // namespace
