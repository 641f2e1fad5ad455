// A panel of the choosers as a settings page shows them: a channel picker holding a channel, a
// unit selector holding a unit, and texts fitted to their room, compared with a golden image.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "testing/testsupport.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/gui/window_snapshot.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_fit.h"

namespace {

using vork::String;

// The widgets are shown on screen and given time to settle, then painted into a bitmap, and that
// bitmap is what gets compared with the golden image; the screenshot is saved separately.
TEST(ChoosersPanel, Golden)
{
    setuptest::Document doc;
    UnifiedChannel* rpm = doc.setup->channelModel().addChannelNamed(4, String(L"Engine rpm"));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "choosers", wxPoint(40, 40), wxSize(300, 200));
    auto* panel = new vork::gui::wx::Panel(frame, 0);
    panel->SetBackgroundColour(wxColour(240, 240, 240));
    auto* picker = new ChannelPicker(panel);
    picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&doc.setup->channelFilterModel(16)));
    picker->setChannel(vork::GuardedPtr<Channel>(rpm));

    vork::RefCountedGuardedPtr<UnitQuantityModel> units(new UnitQuantityModel);
    vork::RCPtr<UnitQuantity> pressure(new UnitQuantity(L"pressure", L"Pressure"));
    pressure->addUnit(Unit(L"Kilopascal", L"kPa", L"kPa", 1.0, 0.0));
    units->append(pressure);
    auto* selector = new UnitSelector(panel);
    selector->setCatalogue(units);
    // The value is given by strings, so both must match what was put in the catalogue above: the
    // unit's kPa and the quantity's lower-case pressure.
    selector->showValue(vork::UnitAndQuantity { L"kPa", L"pressure" });

    wxClientDC dc(panel);
    dc.SetFont(panel->GetFont());
    // The room is ten capital Ms in the panel's own font, so the point where the texts are
    // shortened moves with the font instead of being a fixed pixel count.
    const int room = dc.GetTextExtent(L"MMMMMMMMMM").x;
    const String longText = L"Oil pressure after the cooler, bank two";
    auto* fitted = new vork::gui::wx::Label(
        panel, vork::gui::wx::fittedText(longText, room, dc, dc.GetTextExtent(longText).x));
    // The path mixes backslashes and forward slashes, and gets twice the room of the label above.
    auto* path = new vork::gui::wx::Label(panel,
        vork::gui::wx::fitPathToWidth(L"setups\\season 2026/round three/qualifying.setup", 2 * room, dc));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(picker, 0, wxEXPAND | wxALL, 6);
    sizer->Add(selector, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(fitted, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    sizer->Add(path, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    panel->SetSizer(sizer);
    frame->SetClientSize(260, 150);
    frame->Layout();
    frame->Show();
    qor::testing::pumpFor(50);
    // Nothing focused: no selection and no caret in the picture.
    frame->SetFocus();
    picker->textBox()->SelectNone();
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(frame, "choosers_panel");

    wxBitmap bitmap(panel->GetClientSize().x, panel->GetClientSize().y, 24);
    {
        // The block ends the memory DC's life before the bitmap is converted: a bitmap must not be
        // read while it is still selected into a DC.
        wxMemoryDC target(bitmap);
        target.SetBackground(wxBrush(panel->GetBackgroundColour()));
        target.Clear();
        ASSERT_TRUE(vork::gui::wx::renderWindowTo(panel, target));
    }
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(bitmap.ConvertToImage(), "choosers_panel.png", 8), "");
    // The picker lets go of the filter model while the document that supplied it still exists; the
    // document goes at the end of the test.
    picker->setModel({});
    frame->Destroy();
    // Destroy only schedules a top-level window for deletion, so the event loop has to run once
    // more for the frame to go.
    qor::testing::pumpFor(20);
}

} // namespace
