// The colour map editors: preset names, the picker row and its dialog driven as a user does, and
// the gradient strip drawn off screen and on screen.
#include "trelliq/gauges/colour_map_picker.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::compareGolden;
using vork::gui::wx::testing::DialogAnswerer;

// wxImage keeps alpha apart from its RGB data, and the images read here carry only colour, so
// alpha is filled in as 255. That lets a pixel be compared by == with the opaque colours a
// gradient gives.
GaugeColour pixel(const wxImage& image, int x, int y)
{
    return { image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255 };
}

// Each test starts with a shown frame holding one picker, and with emitted recording, in order,
// every map the picker announces. The frame is the picker's parent, so destroying the frame
// destroys the picker too; both pointers are dead after TearDown.
class ColourMapEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "colour maps", wxDefaultPosition, wxSize(320, 80));
        picker = new ColourMapPicker(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Proportion 0 with wxEXPAND in a vertical sizer gives the picker the frame's full width
        // but leaves it its own height, which the geometry tests below depend on.
        sizer->Add(picker, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // The null pointer means no guard object is given. The lambda writes to emitted through
        // this, so the picker has to be gone before the fixture is; TearDown sees to that.
        picker->colourMapChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [this](ColourMap map) { emitted.push_back(map); });
        // Lets the pending show and size events run, so that positions read by a test are those of
        // a laid out window.
        qor::testing::pumpFor(20);
    }
    void TearDown() override
    {
        // For a top level window Destroy only schedules the deletion. The pump that follows gives
        // the event loop the time to carry it out while emitted still exists.
        frame->Destroy();
        qor::testing::pumpFor(20);
    }

    /// Runs the picker's button with an answer to its dialog; the dialog's map on entry.
    ColourMap pick(const std::function<void(ColourMapPickerDialog*)>& answer, const char* shot)
    {
        // Filled from inside the answer, before the answer touches anything, so it holds what the
        // picker handed to the dialog and not what the user made of it.
        ColourMap seen;
        DialogAnswerer answerer(shot, [&](wxDialog* d) {
            auto* dialog = dynamic_cast<ColourMapPickerDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            seen = dialog->colourMap();
            answer(dialog);
        });
        // The dialog is modal, so SendClick comes back only once the dialog has ended. The
        // answerer must therefore be in place before the click, and each answer has to end the
        // dialog itself, with OK, Cancel or Return.
        EXPECT_TRUE(picker->button()->SendClick());
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.titles(), std::vector<std::string> { "Configure Colour Map" });
        return seen;
    }

    wxFrame* frame = nullptr;
    ColourMapPicker* picker = nullptr;
    std::vector<ColourMap> emitted;
};

// 0 and 13 are the outermost numbers with a name; one step beyond either end gives an empty text
// and not a failure.
TEST(ColourMapPresetNames, NumbersZeroToThirteen)
{
    EXPECT_EQ(colourMapPresetName(0), "{None}");
    EXPECT_EQ(colourMapPresetName(1), "5 Colour");
    EXPECT_EQ(colourMapPresetName(12), "Visible Spectrum");
    EXPECT_EQ(colourMapPresetName(13), "Custom");
    EXPECT_EQ(colourMapPresetName(14), "");
    EXPECT_EQ(colourMapPresetName(-1), "");
}

TEST_F(ColourMapEditors, NoneShowsTheTextAndStartsTheDialogAtFiveColour)
{
    EXPECT_TRUE(picker->label()->IsShown());
    EXPECT_FALSE(picker->stripPanel()->IsShown());
    EXPECT_EQ(picker->label()->GetLabel(), "{None}");

    // Confirmed unchanged, the offered preset 1 still differs from 0.
    const ColourMap seen
        = pick([](ColourMapPickerDialog* d) { clickButton(d, wxID_OK); }, "colour-map-dialog-none");
    EXPECT_EQ(seen.preset, 1);
    ASSERT_EQ(emitted.size(), 1u);
    // The test sets no range, so 0 to 100 is the default that comes through together with the
    // offered preset.
    EXPECT_EQ(emitted[0], (ColourMap { 1, 0.0, 100.0 }));
    EXPECT_EQ(picker->colourMap().preset, 1);
    EXPECT_FALSE(picker->label()->IsShown());
    EXPECT_TRUE(picker->stripPanel()->IsShown());
}

TEST_F(ColourMapEditors, ChangesInTheDialogAreTakenOnlyWhenConfirmed)
{
    picker->setColourMap({ 4, 10.0, 20.0 });
    // Drops whatever setting the map may have announced, so the counts below are those of the
    // dialog alone.
    emitted.clear();

    // Only the end value changes: announced, the strip's preset stays.
    pick(
        [](ColourMapPickerDialog* d) {
            // Emitting the signal with a text stands for a finished edit. The dialog turns "250"
            // into the end value and leaves preset 4 and start 10 as they were.
            d->endEdit()->editingFinished.emit("250");
            EXPECT_EQ(d->colourMap(), (ColourMap { 4, 10.0, 250.0 }));
            clickButton(d, wxID_OK);
        },
        "colour-map-dialog-end");
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], (ColourMap { 4, 10.0, 250.0 }));
    EXPECT_EQ(picker->stripPanel()->gradient().preset(), 4);

    // Unchanged, or cancelled after a change: nothing.
    pick([](ColourMapPickerDialog* d) { clickButton(d, wxID_OK); }, "colour-map-dialog-same");
    pick(
        [](ColourMapPickerDialog* d) {
            d->presetList()->SetSelection(7);
            // Setting the selection of a wxChoice from code sends no event, so the one a user's
            // choice would cause is built and sent by hand.
            wxCommandEvent event(wxEVT_CHOICE, d->presetList()->GetId());
            event.SetInt(7);
            d->presetList()->HandleWindowEvent(event);
            // Shows that the dialog had really taken preset 7 before Cancel; otherwise the
            // unchanged picker below would prove nothing.
            EXPECT_EQ(d->colourMap().preset, 7);
            clickButton(d, wxID_CANCEL);
        },
        "colour-map-dialog-cancel");
    // Still the one entry from the first dialog, as emitted was not cleared in between: neither
    // the unchanged OK nor the Cancel added to it.
    EXPECT_EQ(emitted.size(), 1u);
    EXPECT_EQ(picker->colourMap(), (ColourMap { 4, 10.0, 250.0 }));
}

// Return in the dialog takes its map as OK does, wherever the focus is among the list and the
// number fields (a value typed and not yet committed included); Tab passes the strips by.
TEST_F(ColourMapEditors, ReturnInTheDialogTakesTheMap)
{
    struct Case
    {
        const char* name;
        vork::gui::wx::DoubleEdit* (*field)(ColourMapPickerDialog*); // null: the preset list
        const char* typed;
        ColourMap taken;
    };
    // The cases build on each other and must stay in this order, since each dialog opens with the
    // map the last one left: { 4, 10, 20 } becomes { 6, 10, 20 } by the list, then { 6, -5, 20 }
    // by the start field, then { 6, -5, 1000.5 } by the end field.
    const Case cases[] = {
        { "preset list", nullptr, "", { 6, 10.0, 20.0 } },
        { "start value", [](ColourMapPickerDialog* d) { return d->startEdit(); }, "-5", { 6, -5.0, 20.0 } },
        { "end value", [](ColourMapPickerDialog* d) { return d->endEdit(); }, "1000.5", { 6, -5.0, 1000.5 } },
    };
    picker->setColourMap({ 4, 10.0, 20.0 });
    EXPECT_FALSE(picker->stripPanel()->AcceptsFocusFromKeyboard()) << "the row's strip takes the focus";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emitted.clear();
        pick(
            [&](ColourMapPickerDialog* d) {
                EXPECT_FALSE(d->preview()->AcceptsFocusFromKeyboard()) << "the preview takes the focus";
                wxWindow* focus = d->presetList();
                if (c.field) {
                    vork::gui::wx::DoubleEdit* edit = c.field(d);
                    edit->SetFocus();
                    // With the old number selected, WriteText replaces it; without this "-5" would
                    // be inserted into the text already there.
                    edit->SelectAll();
                    edit->WriteText(c.typed); // as typed: not committed yet
                    focus = edit;
                } else {
                    d->presetList()->SetSelection(6);
                    // No number is put into this event, so its int stays 0. The case still expects
                    // preset 6, so the dialog has to read the choice from the list itself.
                    wxCommandEvent chosen(wxEVT_CHOICE, d->presetList()->GetId());
                    d->presetList()->HandleWindowEvent(chosen);
                    d->presetList()->SetFocus();
                }
                // wxWidgets offers a key press as a char hook before the focused control handles
                // it, and the hook travels up to the dialog. Here it goes straight to the dialog,
                // with the focused control named as the event's object.
                wxKeyEvent hook(wxEVT_CHAR_HOOK);
                hook.m_keyCode = WXK_RETURN;
                hook.SetEventObject(focus);
                d->GetEventHandler()->ProcessEvent(hook);
                // An unhandled Return would otherwise leave the modal loop running and the test
                // hanging. After Cancel nothing is announced, and the size check behind pick
                // reports the failure.
                if (d->IsModal()) // Return did nothing: left by Cancel
                    clickButton(d, wxID_CANCEL);
            },
            "colour-map-dialog-return");
        // Stops the test on failure, because emitted[0] would not exist and the following cases
        // need this one's map.
        ASSERT_EQ(emitted.size(), 1u) << "Return took nothing";
        EXPECT_EQ(emitted[0], c.taken);
        EXPECT_EQ(picker->colourMap(), c.taken);
    }
}

TEST_F(ColourMapEditors, DialogListsPresetsAndHidesThePreviewForNone)
{
    ColourMapPickerDialog dialog(frame);
    // Presets 0 to 12, so a list index is the preset number; 13, "Custom", is not offered.
    ASSERT_EQ(dialog.presetList()->GetCount(), 13u);
    EXPECT_EQ(dialog.presetList()->GetString(0), "{None}");
    EXPECT_EQ(dialog.presetList()->GetString(12), "Visible Spectrum");
    dialog.setColourMap({ 9, -5.0, 5.0 });
    EXPECT_EQ(dialog.presetList()->GetSelection(), 9);
    EXPECT_EQ(dialog.startEdit()->value(), -5.0);
    // IsShown tells a control's own state and not its parent's, so it can be asked although this
    // dialog is not shown.
    EXPECT_TRUE(dialog.preview()->IsShown());
    dialog.presetList()->SetSelection(0);
    wxCommandEvent event(wxEVT_CHOICE, dialog.presetList()->GetId());
    dialog.presetList()->HandleWindowEvent(event);
    // Choosing no preset keeps the range of -5 to 5.
    EXPECT_EQ(dialog.colourMap(), (ColourMap { 0, -5.0, 5.0 }));
    EXPECT_FALSE(dialog.preview()->IsShown());
}

// every control's place, size and words as the user sees them: the row in its frame and the dialog
TEST_F(ColourMapEditors, LayoutTables)
{
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/colour_map_picker.txt"));
    picker->setColourMap({ 4, -5.0, 5.0 }); // the strip shows and shares the row with the label
    // The strip has taken the text's place, so the row is laid out again before its table is
    // compared.
    frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/colour_map_picker_strip.txt"));
    ColourMapPickerDialog dialog(frame);
    dialog.setColourMap({ 4, -5.0, 5.0 });
    dialog.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/colour_map_picker_dialog.txt"));
}

TEST_F(ColourMapEditors, TheDialogsFieldsShareOneColumnAsWideAsThePreview)
{
    ColourMapPickerDialog dialog(frame);
    dialog.setColourMap({ 4, 0.0, 1.0 }); // the preview shows
    dialog.Show();
    const wxSize wider = dialog.GetSize() + wxSize(100, 0);
    dialog.SetSize(wider);
    // A window's new size may arrive later through the event loop, so the test waits for it before
    // laying out and measuring.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return dialog.GetSize() == wider; }));
    dialog.Layout();
    const int gap = dialog.FromDIP(6);
    const wxRect preset = dialog.presetList()->GetRect();
    const wxRect start = dialog.startEdit()->GetRect();
    const wxRect end = dialog.endEdit()->GetRect();
    const wxRect preview = dialog.preview()->GetRect();
    // labels left, fields right, one row each; the field column takes the width the dialog grew by
    EXPECT_GT(preset.GetLeft(), 2 * gap);
    for (const wxRect& field : { start, end }) {
        EXPECT_EQ(field.GetLeft(), preset.GetLeft());
        EXPECT_EQ(field.GetRight(), preset.GetRight());
    }
    // GetBottom is the last pixel row inside the rectangle, hence the 1. With a gap of 6, a list
    // whose bottom is 41 puts the next field's top at 48.
    EXPECT_EQ(start.GetTop(), preset.GetBottom() + 1 + gap);
    EXPECT_EQ(end.GetTop(), start.GetBottom() + 1 + gap);
    EXPECT_EQ(preview.GetLeft(), 2 * gap);
    EXPECT_EQ(preset.GetRight(), preview.GetRight());
    // The right margin equals the left one. In a client area 300 wide with a gap of 6, the
    // preview's last column is 287, and 300 - 1 - 287 = 12.
    EXPECT_EQ(dialog.GetClientSize().x - 1 - preview.GetRight(), 2 * gap);
    EXPECT_EQ(preview.GetHeight(), dialog.FromDIP(48)) << "the dialog opens as small as its fields allow";
}

TEST_F(ColourMapEditors, TheRowIsTheStripOrTheTextThenTheButtonAtTheRightEnd)
{
    const int h = picker->GetCharHeight();
    // Sizes follow the font height: with h = 16 the row is at least 110 by 22 and the strip 18 by
    // 18.
    EXPECT_EQ(picker->GetMinSize(), wxSize(5 * h + 30, h + 6));
    EXPECT_EQ(picker->stripPanel()->GetMinSize(), wxSize(h + 2, h + 2));
    const wxSize size = picker->GetSize();
    const wxRect button = picker->button()->GetRect();
    EXPECT_EQ(button.GetRight(), size.x - 1);
    EXPECT_EQ(button.GetHeight(), size.y);
    EXPECT_EQ(picker->label()->GetPosition().x, 3) << "{None} stands a little off the left edge";
    picker->setColourMap({ 2, 0.0, 1.0 });
    // Read right after setColourMap with no Layout call in between, so the picker must rearrange
    // its row itself.
    const wxRect strip = picker->stripPanel()->GetRect();
    EXPECT_EQ(strip.GetLeft(), 0);
    EXPECT_EQ(strip.GetRight() + 1, button.GetLeft());
    EXPECT_EQ(strip.GetHeight(), size.y);
}

TEST_F(ColourMapEditors, MultipleShowsTheText)
{
    // A map with a preset is set first, so the strip is on show and showMultiple has to replace
    // it.
    picker->setColourMap({ 2, 0.0, 1.0 });
    picker->showMultiple();
    EXPECT_EQ(picker->label()->GetLabel(), "{Multiple}");
    EXPECT_TRUE(picker->label()->IsShown());
    EXPECT_FALSE(picker->stripPanel()->IsShown());
}

TEST_F(ColourMapEditors, StripTakesTheGradientAcrossItsWidth)
{
    ColourGradientPanel* strip = picker->stripPanel();
    strip->setColourMap({ 4, 0.0, 1.0 });
    ColourMapGradient gradient;
    gradient.loadPreset(4);
    // Width 1 has no distance between first and last pixel to divide by, width 2 is just the two
    // ends, and 64 is an ordinary strip.
    const struct
    {
        int width;
    } cases[] = { { 1 }, { 2 }, { 64 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        wxBitmap bitmap(c.width, 6, 24);
        {
            // The inner block ends the DC, which releases the bitmap; it must not be read while
            // still selected into a DC.
            wxMemoryDC dc(bitmap);
            strip->drawStrip(dc, wxSize(c.width, 6));
        }
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(strip->strip().GetWidth(), c.width);
        // The strip is kept one pixel high and stretched when drawn, which is why row 5 is checked
        // as well as row 0.
        EXPECT_EQ(strip->strip().GetHeight(), 1);
        // One pixel: the first stop; otherwise the ends are the gradient's ends.
        EXPECT_EQ(pixel(image, 0, 0), gradient.stops().front().colour);
        EXPECT_EQ(pixel(image, 0, 5), gradient.stops().front().colour);
        if (c.width > 1)
            EXPECT_EQ(pixel(image, c.width - 1, 3), gradient.colourAt(1.0));
    }
    wxBitmap bitmap(120, 8, 24);
    {
        wxMemoryDC dc(bitmap);
        // The panel last drew preset 4 at 64 pixels; a strip left over from then would show up in
        // the comparison.
        strip->setColourMap({ 7, 0.0, 1.0 });
        strip->drawStrip(dc, wxSize(120, 8));
    }
    EXPECT_EQ(compareGolden(bitmap.ConvertToImage(), "colour_strip_spectrum.png", 0), "");
}

TEST_F(ColourMapEditors, PickerOnScreen)
{
    picker->setColourMap({ 1, 0.0, 100.0 });
    frame->SetClientSize(wxSize(200, picker->GetBestSize().y));
    frame->Layout();
    // The frame has to be painted before the screen is read, since grabScreen takes what is
    // actually on display.
    qor::testing::pumpFor(50);
    vork::gui::wx::testing::saveScreenshot(frame, "colour-map-picker");
    const wxRect area(picker->stripPanel()->GetScreenRect());
    const wxImage shown = vork::gui::wx::testing::grabScreen(area);
    ASSERT_TRUE(shown.IsOk());
    ColourMapGradient gradient;
    gradient.loadPreset(1);
    const GaugeColour first = pixel(shown, 0, shown.GetHeight() / 2);
    const GaugeColour expected = gradient.stops().front().colour;
    // Two steps of tolerance per channel, because these pixels have been through the display and
    // not just through a bitmap in memory.
    EXPECT_NEAR(first.red, expected.red, 2);
    EXPECT_NEAR(first.green, expected.green, 2);
    EXPECT_NEAR(first.blue, expected.blue, 2);
}

} // namespace
