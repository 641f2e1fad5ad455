// The gauge font editors over the installed faces (the test machine's DejaVu faces): the selector's
// sizes, completion and commits, its style toggles, and the dialog opened from it.
#include "trelliq/gauges/gauge_font_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/gauges/gauge_font_faces.h"
#include "vork/grid/model_grid.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Works the gauge font row and its dialog from code and with simulated mouse and keyboard, and
// checks what they show, announce and how they are laid out. The FontEditors fixture puts a
// selector into a shown frame and collects the fonts it announces in emitted. Setting a font from
// code stays silent, while edits through the controls are announced. The dialog opened by the
// picker button is modal, so a DialogAnswerer must be in place before the click to operate it.
// After simulated input the tests pump events until the effect appears.
const char* const kFace = "DejaVu Sans";

// the style toggles in layout tables: their letter and which of their two items shows
const bool kToggleWords = qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
    // The describer is registered while the program's globals are initialised, before a test runs;
    // the constant exists so that the call is made. Windows of other kinds get no text from it.
    auto* toggle = dynamic_cast<const vork::gui::wx::BitmapToggleButton*>(&window);
    if (!toggle)
        return std::nullopt;
    return " label=\"" + toggle->GetLabel().utf8_string() + "\" selected=" + std::to_string(toggle->selectedValue());
});

class FontEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GaugeFontFacesModel& faces = GaugeFontFacesModel::instance();
        bool found = false;
        for (int row = 0; row < faces.size(); ++row)
            found = found || faces.at(row) == kFace;
        // This assertion ends SetUp before the frame exists and keeps the test body from running,
        // which is why TearDown has to check frame for null.
        ASSERT_TRUE(found) << "the DejaVu fonts are not installed";
        frame = new wxFrame(nullptr, wxID_ANY, "fonts", wxDefaultPosition, wxSize(360, 80));
        // The frame is the parent and deletes the selector together with itself.
        selector = new GaugeFontSelector(frame, "Select Font", GaugeFont { kFace, 18, 0 });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(selector, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // Connected after the constructor has taken the starting font, so emitted begins empty.
        // The callback writes to the fixture, which outlives the frame destroyed in TearDown.
        selector->fontChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [this](GaugeFont font) { emitted.push_back(font); });
        // Gives the new frame time to appear and to be laid out.
        qor::testing::pumpFor(20);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // wxWidgets deletes a frame later, from its event handling. Without this the old frame
        // would still be around when the next test starts.
        qor::testing::pumpFor(20);
    }

    /// Every installed face that begins with the text, ignoring case.
    static std::vector<std::string> facesBeginningWith(const std::string& typed)
    {
        GaugeFontFacesModel& faces = GaugeFontFacesModel::instance();
        std::vector<std::string> out;
        // A name shorter than the text is compared whole and so does not match. The length is
        // counted in bytes, so the text has to be ASCII for both sides to be cut alike.
        for (int row = 0; row < faces.size(); ++row)
            if (faces.at(row).Left(typed.size()).CmpNoCase(vork::String(typed)) == 0)
                out.push_back(faces.at(row).utf8_string());
        // Plain byte order makes the list comparable with another sorted one, and makes front()
        // the face that the dialog test expects to be chosen.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The program's application object, which finds the toggles' images.
    vork::gui::wx::testing::ThemeScope theme { 0 };
    // Released through Destroy in TearDown, never deleted directly.
    wxFrame* frame = nullptr;
    GaugeFontSelector* selector = nullptr;
    // In the order announced, the newest last.
    std::vector<GaugeFont> emitted;
};

TEST_F(FontEditors, SizeIsKeptWithinTwoAndNineHundredNinetyNine)
{
    const struct
    {
        std::uint16_t given;
        int shown;
    } cases[] = { { 1, 2 }, { 2, 2 }, { 14, 14 }, { 999, 999 }, { 1200, 999 } };
    // A size outside the range is moved to its nearest end instead of being refused: 1 becomes 2
    // and 1200 becomes 999. The spin box and the stored font must agree on the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(selector->setGaugeFont(GaugeFont { kFace, c.given, 0 }));
        EXPECT_EQ(selector->sizeBox()->value(), c.shown);
        EXPECT_EQ(selector->gaugeFont().pointSize, c.shown);
    }
    // Five calls from code announced nothing, so a caller can set the font without hearing its own
    // change back.
    EXPECT_TRUE(emitted.empty());
}

TEST_F(FontEditors, FontWithoutFaceOrSizeIsRefused)
{
    EXPECT_FALSE(selector->setGaugeFont(GaugeFont { "", 12, 0 }));
    // A font without a face also switches the editing off, since there is nothing a size could
    // apply to.
    EXPECT_FALSE(selector->sizeBox()->IsEnabled());
    EXPECT_FALSE(selector->setGaugeFont(GaugeFont { kFace, 0, 0 }));
    // Neither refusal touched the stored font, which is still the one from SetUp.
    EXPECT_EQ(selector->gaugeFont(), (GaugeFont { kFace, 18, 0 }));
    EXPECT_TRUE(selector->setGaugeFont(GaugeFont { kFace, 12, 0 }));
    // The next acceptable font makes the controls usable again.
    EXPECT_TRUE(selector->boldButton()->IsEnabled());
}

TEST_F(FontEditors, WithoutAFontTheSizeBoxesStartAtFourteen)
{
    auto* empty = new GaugeFontSelector(frame, "Select Font", GaugeFont {});
    EXPECT_EQ(empty->sizeBox()->value(), 14);
    EXPECT_FALSE(empty->sizeBox()->IsEnabled());
    GaugeFontDialog dialog(frame, "Select Font", GaugeFont { kFace, 0, 0 });
    // A size of 0 counts as no size here and is shown as 14, although a face is given.
    EXPECT_EQ(dialog.sizeBox()->value(), 14);
}

TEST_F(FontEditors, TypingOffersEveryFaceThatBeginsWithTheText)
{
    for (const char* typed : { "dejavu s", "DEJAVU", "d", "dejavu sans" }) {
        SCOPED_TRACE(typed);
        // ChangeValue sends no text event, so the edit signal that typing would cause is emitted
        // by hand.
        selector->faceEdit()->ChangeValue(typed);
        selector->faceEdit()->textEdited.emit(typed);
        vork::gui::wx::AutoCompleteHandler* completion = selector->completion();
        std::vector<std::string> offered;
        // The matches are rows of the unsorted faces model, hence at() on that model. Their order
        // is not tested, so both lists are sorted before the comparison.
        for (const vork::ModelIndex& index : completion->matches())
            offered.push_back(GaugeFontFacesModel::instance().at(index.row()).utf8_string());
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, facesBeginningWith(typed));
        EXPECT_FALSE(offered.empty());
        EXPECT_NE(std::find(offered.begin(), offered.end(), kFace), offered.end()) << "the whole name offers itself too";
        // Closes the popup so that the next text starts from a clean state.
        completion->hidePopup();
    }
}

TEST_F(FontEditors, CommittedFaceMustMatchExactly)
{
    // Completion ignores case, but a commit does not: this spelling names no face, so nothing is
    // announced and the stored face remains.
    selector->commitFace("dejavu sans mono");
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(selector->gaugeFont().face, kFace);

    selector->commitFace("DejaVu Sans Mono");
    ASSERT_EQ(emitted.size(), 1u);
    // Only the face changes; size 18 and the plain style are taken over from the stored font.
    EXPECT_EQ(emitted[0], (GaugeFont { "DejaVu Sans Mono", 18, 0 }));

    // An empty text puts the stored font back.
    selector->faceEdit()->ChangeValue("");
    selector->commitFace("");
    // The stored font is by now the one committed above, so that name returns and not the one from
    // SetUp. Putting it back announces nothing.
    EXPECT_EQ(selector->faceEdit()->GetValue(), "DejaVu Sans Mono");
    EXPECT_EQ(emitted.size(), 1u);

    // -1 and size() are the nearest rows outside the valid range on either side. Both are ignored.
    selector->chooseFace(-1);
    selector->chooseFace(GaugeFontFacesModel::instance().size());
    EXPECT_EQ(emitted.size(), 1u);
}

TEST_F(FontEditors, TogglesKeepStyleBitsTheyDoNotShow)
{
    // Underline has no toggle in this row. Its bit 4 must survive: bold adds 1 to make 5, and
    // italic adds 2 to make 7.
    ASSERT_TRUE(selector->setGaugeFont(GaugeFont { kFace, 18, GaugeFont::Underline }));
    EXPECT_EQ(selector->boldButton()->selectedValue(), 0);
    selector->boldButton()->sendClick();
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].style, 0x5u);
    EXPECT_EQ(selector->boldButton()->selectedValue(), 1);
    selector->italicButton()->sendClick();
    EXPECT_EQ(emitted.back().style, 0x7u);

    // A size change goes through the same check and is announced.
    selector->sizeBox()->setValue(30);
    EXPECT_EQ(emitted.back(), (GaugeFont { kFace, 30, 0x7 }));
}

// With their pictures installed the toggles show them instead of a letter, and a click still turns
// the style on and then off.
TEST_F(FontEditors, WithTheirPicturesTheStyleTogglesStillSwitchTheStyle)
{
    // The index is given a pointer and a length, so the bytes are static and stay valid however
    // long the entry uses them.
    static const std::string png = [] {
        // Saving as PNG needs its handler, which is added only if it is missing. wxWidgets owns it
        // from then on.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image(4, 4);
        image.InitAlpha();
        wxMemoryOutputStream out;
        image.SaveFile(out, wxBITMAP_TYPE_PNG);
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }();
    vork::ResourceIndex& index = vork::gui::wx::theApp->resources();
    // The index belongs to the application object, so a copy is kept to undo the two additions.
    const vork::ResourceIndex kept = index;
    for (const char* name : { "format-bold.png", "format-italic.png" })
        index.add({ "png", name, 100, png.data(), png.size() });
    // Built once the pictures are in the index; the fixture's own selector was made before that.
    auto* pictured = new GaugeFontSelector(frame, "Select Font", GaugeFont { kFace, 18, 0 });
    std::vector<std::uint32_t> styles;
    pictured->fontChanged.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](GaugeFont font) { styles.push_back(font.style); });
    for (vork::gui::wx::BitmapToggleButton* toggle : { pictured->boldButton(), pictured->italicButton() }) {
        // The letter gives way to the picture, so the label is empty.
        EXPECT_TRUE(toggle->GetLabel().empty());
        EXPECT_EQ(toggle->selectedValue(), 0);
    }
    pictured->boldButton()->sendClick();
    EXPECT_EQ(pictured->boldButton()->selectedValue(), 1);
    pictured->italicButton()->sendClick();
    pictured->boldButton()->sendClick();
    EXPECT_EQ(pictured->boldButton()->selectedValue(), 0);
    // Bold on gives 1, italic on gives 3, and bold off leaves 2. Switching one style off must not
    // take the other with it.
    EXPECT_EQ(styles, (std::vector<std::uint32_t> { GaugeFont::Bold, GaugeFont::Bold | GaugeFont::Italic,
                          GaugeFont::Italic }));
    pictured->Destroy();
    // The checks above are all of the kind that lets the test go on, so this line is reached even
    // when one of them fails.
    index = kept;
}

// The style buttons are the self-drawn picture buttons: a real click turns bold on and off, Space
// does the same from the keyboard.
TEST_F(FontEditors, ARealClickOrSpaceOnTheStyleButtonsTogglesTheStyle)
{
    ASSERT_TRUE(selector->setGaugeFont(GaugeFont { kFace, 18, 0 }));
    frame->Raise();
    vork::gui::wx::BitmapToggleButton* bold = selector->boldButton();
    // The simulated mouse works in screen coordinates, so the button must really be on the screen
    // before its rectangle is read.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return bold->IsShownOnScreen(); }));
    const wxRect r = bold->GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    // The move reaches the program through the system's event queue. The pointer should have
    // arrived, and the button should have handled it, before the click follows.
    qor::testing::pumpUntil([&] { return wxGetMousePosition() == centre; });
    qor::testing::pumpFor(30);
    sim.MouseClick();
    // Waits for the announced font rather than for a fixed time, because the click is handled some
    // time after MouseClick returns.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted.size() == 1; }, 2000));
    EXPECT_EQ(emitted[0].style, std::uint32_t(GaugeFont::Bold));
    EXPECT_EQ(bold->selectedValue(), 1);
    vork::gui::wx::testing::saveScreenshot(frame, "gauge-font-selector-bold");
    // The pointer has not moved, so this second click hits the same button and takes bold back.
    sim.MouseClick();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted.size() == 2; }, 2000));
    EXPECT_EQ(emitted[1].style, 0u);

    // The space goes to the window with the focus. Bold is off again by now, so the expected style
    // is italic alone.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(selector->italicButton()));
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return emitted.size() == 3; }, 2000));
    EXPECT_EQ(emitted[2].style, std::uint32_t(GaugeFont::Italic));
}

TEST_F(FontEditors, DialogFromTheButtonEditsAndReturnsTheFont)
{
    ASSERT_TRUE(selector->setGaugeFont(GaugeFont { kFace, 20, GaugeFont::Italic }));
    {
        // The click on the picker button returns only after the modal dialog has closed, so this
        // callback has to be set up first and runs while the click is still being handled.
        DialogAnswerer answerer("gauge-font-dialog", [](wxDialog* d) {
            auto* dialog = dynamic_cast<GaugeFontDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetTitle(), "Select Font");
            EXPECT_EQ(dialog->selectedFace(), kFace);
            EXPECT_EQ(dialog->sizeBox()->value(), 20);
            EXPECT_TRUE(dialog->italicButton()->selectedValue() == 1);
            dialog->sizeBox()->setValue(32);
            // The dialog's font follows its size box at once, before OK is pressed.
            EXPECT_EQ(dialog->font(), (GaugeFont { kFace, 32, GaugeFont::Italic }));
            clickButton(dialog, wxID_OK);
        });
        EXPECT_TRUE(selector->pickerButton()->SendClick());
        // Shows that the callback ran. Without a dialog its checks would be skipped silently.
        EXPECT_EQ(answerer.count(), 1);
        // Changing the size inside the dialog announces nothing by itself; the one font comes with
        // OK.
        ASSERT_EQ(emitted.size(), 1u);
        EXPECT_EQ(emitted[0], (GaugeFont { kFace, 32, GaugeFont::Italic }));
    }

    // The first answerer ended with its block, so two of them never wait for the same dialog.
    DialogAnswerer cancelled("gauge-font-dialog-cancel", [](wxDialog* d) {
        auto* dialog = dynamic_cast<GaugeFontDialog*>(d);
        dialog->sizeBox()->setValue(40);
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(selector->pickerButton()->SendClick());
    // The size 40 is dropped with the dialog: no further font is announced, and 32 from the
    // accepted dialog remains.
    EXPECT_EQ(emitted.size(), 1u);
    EXPECT_EQ(selector->gaugeFont().pointSize, 32);
}

// A face typed in the dialog's list chooses the first face that starts with it (typed on, the text
// grows past faces that start alike), and Return answers Ok with it; Escape cancels.
TEST_F(FontEditors, TheDialogTakesTheFaceTypedInItsList)
{
    struct Case
    {
        const char* name;
        std::string typed;
        int key;
        bool taken;
    };
    const Case cases[] = {
        { "the family's first face", "dejavu s", WXK_RETURN, true },
        { "typed on past faces starting alike", std::string(kFace) + " M", WXK_RETURN, true },
        { "Escape cancels", std::string(kFace) + " M", WXK_ESCAPE, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected face is worked out from the installed ones, so the test does not depend on
        // which other DejaVu faces the machine has.
        const std::vector<std::string> alike = facesBeginningWith(c.typed);
        ASSERT_FALSE(alike.empty()) << "no installed face starts with " << c.typed;
        // no face chosen when the dialog opens
        ASSERT_TRUE(selector->setGaugeFont(GaugeFont { "No Such Face 9", 20, 0 }));
        // The cases share one selector, so fonts announced by an earlier case must not count for
        // this one.
        emitted.clear();
        std::string chosen;
        DialogAnswerer answerer("gauge-font-dialog-typed", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<GaugeFontDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            // The grid takes its keys through its viewport, so that window needs the focus, not
            // the grid around it.
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(dialog->facesGrid()->viewport()));
            wxUIActionSimulator sim;
            sim.Text(c.typed.c_str());
            // The characters arrive one after another and the selection may pass through other
            // faces on the way, so the test waits for the final one.
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return dialog->selectedFace().utf8_string() == alike.front(); }))
                << dialog->selectedFace().utf8_string();
            // Noted before the key is sent, since the dialog should be gone afterwards.
            chosen = dialog->selectedFace().utf8_string();
            sim.Char(c.key);
            // Becomes null if the dialog is deleted while events are pumped, so the checks below
            // do not touch a deleted window.
            wxWeakRef<wxDialog> alive(d);
            // If the key has no effect, the dialog is ended by hand. The test then fails with a
            // message instead of hanging in the modal loop.
            if (!qor::testing::pumpUntil([&] { return !alive || !alive->IsShown(); }, 5000) && alive) {
                ADD_FAILURE() << "the key did not end the dialog";
                alive->EndModal(wxID_CANCEL);
            }
        });
        EXPECT_TRUE(selector->pickerButton()->SendClick());
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(chosen, alike.front());
        // Return must hand over the chosen face. Escape must announce nothing, although a face was
        // selected at that moment.
        if (c.taken) {
            ASSERT_EQ(emitted.size(), 1u) << "Return did not answer Ok";
            EXPECT_EQ(emitted[0].face.utf8_string(), alike.front());
        } else {
            EXPECT_TRUE(emitted.empty()) << "Escape took the face";
        }
    }
}

TEST_F(FontEditors, TheRowHoldsFaceStylesPickerAndSizeOneLineHigh)
{
    wxClientDC measure(selector);
    measure.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The row height follows the system's GUI font. With characters 16 high, h is 20 and the face
    // field is at least 60 by 20.
    const int h = measure.GetCharHeight() + 4;
    EXPECT_EQ(selector->faceEdit()->GetMinSize(), wxSize(3 * h, h));
    EXPECT_EQ(selector->pickerButton()->GetMinSize(), wxSize(h, h));
    EXPECT_EQ(selector->sizeBox()->GetMinSize().y, h);
    // left to right, each with a one-pixel border, the face taking the width that is left
    const wxWindow* order[] = { selector->faceEdit(), selector->boldButton(), selector->italicButton(),
        selector->pickerButton(), selector->sizeBox() };
    EXPECT_EQ(order[0]->GetPosition(), wxPoint(1, 1));
    for (std::size_t i = 1; i < std::size(order); ++i) {
        SCOPED_TRACE(i);
        // GetRight is the last pixel inside a window, so a neighbour without a gap would start at
        // + 1. The one-pixel borders of the two windows add 2, which makes 3.
        EXPECT_EQ(order[i]->GetRect().GetLeft(), order[i - 1]->GetRect().GetRight() + 3);
        EXPECT_EQ(order[i]->GetRect().GetTop(), 1);
    }
    // The last pixel of the client area is its width - 1, and the border takes one more. The row
    // therefore fills the whole width.
    EXPECT_EQ(order[4]->GetRect().GetRight(), selector->GetClientSize().x - 2);
}

TEST_F(FontEditors, TheDialogsOptionsAndPreviewSizes)
{
    GaugeFontDialog dialog(frame, "Select Font", GaugeFont { kFace, 24, 0 });
    // Sizes go through FromDIP so that the checks hold on displays with another scaling.
    EXPECT_EQ(dialog.GetSize(), dialog.FromDIP(wxSize(400, 500)));
    dialog.Show();
    dialog.Layout();
    EXPECT_EQ(dialog.preview()->GetSize().y, dialog.FromDIP(128));
    const wxRect bold = dialog.boldButton()->GetRect();
    const wxRect italic = dialog.italicButton()->GetRect();
    // GetRight() + 1 is the first pixel past the button, and 2 is the gap, which is not scaled
    // with the display, unlike the gap of 6 checked next.
    EXPECT_EQ(italic.GetLeft(), bold.GetRight() + 1 + 2) << "the style toggles stand close together";
    EXPECT_EQ(bold.GetLeft(), dialog.sizeBox()->GetRect().GetRight() + 1 + dialog.FromDIP(6));
    EXPECT_EQ(bold.GetSize(), dialog.FromDIP(wxSize(26, 26)));
    EXPECT_EQ(dialog.facesGrid()->GetPosition().x, dialog.FromDIP(12)) << "the column's margin";

    // fitted to its contents, the dialog still shows the whole sample line
    dialog.Fit();
    dialog.Layout();
    EXPECT_GE(dialog.preview()->GetSize().x, dialog.preview()->GetBestSize().x);
    // Fitting changes the width, but the height of the preview stays fixed.
    EXPECT_EQ(dialog.preview()->GetSize().y, dialog.FromDIP(128));
}

// every control's place, size and words as the user sees them: the row in its frame and the dialog
TEST_F(FontEditors, LayoutTables)
{
    // Puts the row into a known state; the describer above writes the selected italic toggle into
    // the table.
    ASSERT_TRUE(selector->setGaugeFont(GaugeFont { kFace, 20, GaugeFont::Italic }));
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/gauge_font_selector.txt"));

    GaugeFontDialog dialog(frame, "Select Font", GaugeFont { kFace, 24, GaugeFont::Bold });
    // Shown without a modal loop, so the test can go on and compare the controls while they are on
    // the screen.
    dialog.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/gauge_font_dialog.txt"));
}

TEST_F(FontEditors, DialogWithAFaceThatIsNotInstalled)
{
    GaugeFontDialog dialog(frame, "Select Font", GaugeFont { "No Such Face 9", 24, GaugeFont::Bold });
    // An unknown face selects no row, but size and style are still taken over, and the preview
    // must still have a usable font.
    EXPECT_TRUE(dialog.facesGrid()->selection().isEmpty());
    EXPECT_EQ(dialog.sizeBox()->value(), 24);
    EXPECT_EQ(dialog.boldButton()->selectedValue(), 1);
    EXPECT_EQ(dialog.italicButton()->selectedValue(), 0);
    EXPECT_TRUE(dialog.preview()->GetFont().IsOk());

    // Picking a row makes its face the edited one; activating a row ends the dialog with OK.
    vork::ModelProxySort& sorted = GaugeFontFacesModel::instance().sorted();
    // The grid shows the sorted view, so the row to select is an index of that model and not of
    // the faces model beneath it.
    const vork::ModelIndex first = sorted.index(0, 0);
    dialog.facesGrid()->setSelection(vork::ModelSelection(first));
    EXPECT_EQ(dialog.font().face, sorted.text(first, vork::RoleDisplay));
    // Choosing a row replaces the face and leaves the size as it was.
    EXPECT_EQ(dialog.font().pointSize, 24);
}

TEST_F(FontEditors, AFontWithoutAFaceLeavesTheSelectedRowAlone)
{
    GaugeFontDialog dialog(frame, "Select Font", GaugeFont { kFace, 24, 0 });
    const std::vector<int> before = dialog.facesGrid()->selection().rows();
    ASSERT_EQ(before.size(), 1u);
    // The selector refuses a font without a face as a whole. The dialog takes its style and keeps
    // the selected row and face.
    dialog.setGaugeFont(GaugeFont { "", 24, GaugeFont::Bold });
    EXPECT_EQ(dialog.facesGrid()->selection().rows(), before);
    EXPECT_EQ(dialog.selectedFace(), kFace);
    EXPECT_EQ(dialog.boldButton()->selectedValue(), 1);
}

} // namespace
