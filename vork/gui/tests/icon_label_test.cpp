// The icon label: one click signal for a press on the icon, the text or the free area, and the
// text's font following the panel's.
#include "vork/gui/icon_label.h"

#include "testing/testsupport.h"
#include "vork/gui/image_widget.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

Icon squareIcon()
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 40, 90, 200);
    return IconSourceScaled::create(wxBitmap(image));
}

TEST(IconLabel, AClickAnywhereEmitsOnce)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "icon label", wxPoint(40, 40), wxSize(300, 80));
    auto* label = new IconLabel(frame, squareIcon(), "Plug in the display");
    label->SetSize(0, 0, 280, 40);
    label->Layout();
    frame->Show();
    frame->Raise();
    pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(frame, "icon_label");
    EXPECT_EQ(label->GetName(), "vorkpanel");
    EXPECT_LT(label->image()->GetPosition().x + 16, label->label()->GetPosition().x + 1);
    EXPECT_EQ(label->label()->GetLabel(), "Plug in the display");

    int clicks = 0;
    label->clicked.connect(nullptr, [&] { ++clicks; });
    struct Place
    {
        const char* name;
        wxPoint point;
    };
    const wxRect text = label->label()->GetScreenRect();
    const Place places[] = {
        { "icon", label->image()->GetScreenRect().GetPosition() + wxPoint(8, 8) },
        { "text", text.GetPosition() + wxPoint(4, text.height / 2) },
        { "free area", label->GetScreenPosition() + wxPoint(270, 36) },
    };
    wxUIActionSimulator sim;
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const int before = clicks;
        sim.MouseMove(place.point);
        pumpFor(50);
        sim.MouseClick();
        ASSERT_TRUE(pumpUntil([&] { return clicks > before; }));
        pumpFor(50);
        EXPECT_EQ(clicks, before + 1);
    }
    frame->Destroy();
    pumpFor(20);
}

TEST(IconLabel, FontReachesTheText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "icon label font");
    auto* label = new IconLabel(frame, squareIcon(), "Text");
    wxFont bold = label->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    bold.SetPointSize(bold.GetPointSize() + 4);
    EXPECT_TRUE(label->SetFont(bold));
    EXPECT_EQ(label->label()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(label->label()->GetFont().GetPointSize(), bold.GetPointSize());
    frame->Destroy();
}

TEST(IconLabel, TextFollowsTheIconAfterAFivePixelGap)
{
    struct Row
    {
        const char* name;
        int iconSide;
    };
    const Row rows[] = { { "small icon", 16 }, { "large icon", 48 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wxImage image(row.iconSide, row.iconSide);
        image.SetRGB(wxRect(0, 0, row.iconSide, row.iconSide), 200, 60, 40);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "icon label gap", wxPoint(40, 40), wxSize(400, 120));
        auto* label = new IconLabel(frame, IconSourceScaled::create(wxBitmap(image)), "Gap");
        const wxRect icon = label->image()->GetRect();
        const wxRect text = label->label()->GetRect();
        EXPECT_EQ(icon.x, 0);
        EXPECT_EQ(text.x, icon.GetRight() + 1 + 5);
        // fitted: nothing after the text
        EXPECT_EQ(label->GetSize().x, text.GetRight() + 1);
        EXPECT_EQ(label->GetSize().x, icon.width + 5 + label->label()->GetBestSize().x);
        frame->Destroy();
        pumpFor(20);
    }
}

} // namespace
