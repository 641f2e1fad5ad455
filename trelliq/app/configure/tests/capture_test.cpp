// The picture of a panel: its own pixels with its visible children, whatever covers it, and one
// bitmap of its size on the clipboard.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include "testing/testsupport.h"
#include "trelliq/dock/app_panel.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/panel.h"

namespace {

/// A panel of one colour with a red child square and a hidden blue one.
class Capture : public ::testing::Test
{
protected:
    Capture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "capture", wxPoint(50, 50), wxSize(300, 240));
        panel = new AppPanel(frame);
        panel->setBackgroundSmartColour(vork::gui::wx::SmartColour(wxColour(0, 160, 0)));
        panel->SetSize(0, 0, 200, 150);
        child = new vork::gui::wx::Panel(panel, 0);
        child->setBackgroundSmartColour(vork::gui::wx::SmartColour(*wxRED));
        child->SetSize(10, 10, 40, 30);
        hidden = new vork::gui::wx::Panel(panel, 0);
        hidden->setBackgroundSmartColour(vork::gui::wx::SmartColour(*wxBLUE));
        hidden->SetSize(100, 10, 40, 30);
        hidden->Hide();
        frame->Show();
        qor::testing::pumpUntil([this] { return child->IsShownOnScreen(); });
        // a window over the panel
        cover = new wxFrame(nullptr, wxID_ANY, "cover", panel->GetScreenPosition(), wxSize(120, 100),
            wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
        cover->SetBackgroundColour(*wxBLACK);
        cover->Show();
        qor::testing::pumpFor(50);
    }
    ~Capture() override
    {
        cover->Destroy();
        frame->Destroy();
        qor::testing::pumpFor(10);
    }

    wxFrame* frame = nullptr;
    wxFrame* cover = nullptr;
    AppPanel* panel = nullptr;
    vork::gui::wx::Panel* child = nullptr;
    vork::gui::wx::Panel* hidden = nullptr;
};

TEST_F(Capture, ThePanelsOwnPixelsWithItsVisibleChildren)
{
    wxBitmap bitmap;
    panel->renderToBitmap(bitmap);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), panel->GetSize());
    const wxImage image = bitmap.ConvertToImage();
    auto at = [&image](int x, int y) {
        return std::string(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX).utf8_str());
    };
    EXPECT_EQ(at(20, 20), "#FF0000") << "the child, under the covering window";
    EXPECT_EQ(at(60, 60), "#00A000") << "the panel, not the cover";
    EXPECT_EQ(at(110, 20), "#00A000") << "the hidden child is not drawn";
}

TEST_F(Capture, TheClipboardHoldsOneBitmapOfThePanelsSize)
{
    if (!wxTheClipboard->Open())
        GTEST_SKIP() << "no clipboard";
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    panel->copyImageToClipboard();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxBitmapDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetBitmap().GetSize(), panel->GetSize());
}

} // namespace
