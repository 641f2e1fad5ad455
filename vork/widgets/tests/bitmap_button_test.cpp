// The picture buttons: clicks with and without receivers, the toggle button's items, the momentary
// button's press and release, and the hovered look of an item without its own hover icon.
#include "vork/widgets/bitmap_button.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

Icon square(const wxColour& colour)
{
    // an 8 x 8 square in the middle of a transparent 16 x 16 picture
    wxImage image(16, 16);
    image.InitAlpha();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return Icon::fixed(wxBitmap(image, 32));
}

struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(60, 60), wxSize(300, 200));
    Scene() { frame->Show(); }
    ~Scene() { frame->Destroy(); }
    void show(wxWindow* button)
    {
        button->SetSize(10, 10, 40, 40);
        pumpUntil([button] { return button->IsShownOnScreen(); });
        pumpFor(50);
    }
    void click(wxWindow* button)
    {
        const wxRect r = button->GetScreenRect();
        const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        pumpUntil([&] { return wxGetMousePosition() == centre; });
        pumpFor(30);
        sim.MouseClick();
        pumpFor(80);
    }
};

TEST(BitmapToggleButton, ClicksCycleThroughTheItems)
{
    Scene s;
    auto* button = new BitmapToggleButton(s.frame);
    button->addItem(0, square(*wxBLACK));
    button->addItem(1, square(*wxRED));
    std::vector<int> values;
    button->valueChanged.connect(nullptr, [&](int v) { values.push_back(v); });
    s.show(button);
    vork::gui::wx::testing::saveScreenshot(s.frame, "bitmap-toggle-button");
    EXPECT_EQ(button->selectedValue(), 0);
    s.click(button);
    EXPECT_EQ(values, std::vector<int>({ 1 }));
    EXPECT_EQ(button->selectedValue(), 1);
    s.click(button);
    EXPECT_EQ(values, std::vector<int>({ 1, 0 }));
    EXPECT_EQ(button->selectedValue(), 0);
}

TEST(BitmapToggleButton, SelectValueIsSilentAndIgnoresUnknownValues)
{
    Scene s;
    auto* empty = new BitmapToggleButton(s.frame);
    EXPECT_EQ(empty->selectedValue(), -1);
    empty->advance(); // nothing to show: no crash, no signal
    EXPECT_EQ(empty->selectedValue(), -1);

    auto* button = new BitmapToggleButton(s.frame);
    for (int v : { 10, 20, 30 })
        button->addItem(v, square(*wxBLUE));
    int signals = 0;
    button->valueChanged.connect(nullptr, [&](int) { ++signals; });
    button->selectValue(30);
    EXPECT_EQ(button->selectedValue(), 30);
    button->selectValue(99);
    EXPECT_EQ(button->selectedValue(), 30);
    button->advance(); // wraps past the last item
    EXPECT_EQ(button->selectedValue(), 10);
    EXPECT_EQ(signals, 1);
}

TEST(BitmapButton, ClickGoesToTheReceiverOrElseToTheParent)
{
    Scene s;
    auto* button = new BitmapButton(s.frame, square(*wxGREEN));
    int parentClicks = 0;
    s.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++parentClicks; });
    s.show(button);
    s.click(button);
    EXPECT_EQ(parentClicks, 1);
    int clicks = 0;
    button->clicked.connect(nullptr, [&] { ++clicks; });
    s.click(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(parentClicks, 1);
}

TEST(MomentaryBitmapButton, ReportsPressAndReleaseOnce)
{
    Scene s;
    auto* button = new MomentaryBitmapButton(s.frame, square(*wxBLUE));
    std::vector<bool> states;
    button->pressedChanged.connect(nullptr, [&](bool p) { states.push_back(p); });
    s.show(button);
    const wxRect r = button->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    pumpUntil([&] { return wxGetMousePosition() == centre; });
    pumpFor(30);
    sim.MouseDown();
    pumpUntil([&] { return !states.empty(); }, 2000);
    EXPECT_TRUE(button->isPressed());
    sim.MouseUp();
    pumpUntil([&] { return states.size() >= 2; }, 2000);
    pumpFor(30);
    EXPECT_EQ(states, std::vector<bool>({ true, false }));
    EXPECT_FALSE(button->isPressed());
    button->setPressed(false); // no change, no signal
    EXPECT_EQ(states.size(), 2u);
}

TEST(BitmapToggleButton, ItemWithoutHoverIconIsBoxedWhenHovered)
{
    Scene s;
    auto* button = new BitmapToggleButton(s.frame);
    button->addItem(0, square(wxColour(200, 30, 30)));
    const wxBitmap hover = button->GetBitmapCurrent();
    ASSERT_TRUE(hover.IsOk());
    const wxImage image = hover.ConvertToImage();
    // the fill and the frame of the box behind the picture
    EXPECT_EQ(wxColour(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1)), wxColour(226, 229, 238));
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour(51, 94, 168));
    vork::gui::wx::testing::saveImage(image, "bitmap-toggle-hover");
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "bitmap_toggle_hover.png"), "");
}

} // namespace
