// The colour picker: named references for plain colours, silent repeats, the text shown, keys that
// open the dialog or restore the text, the swatch's look; and the dialog: its pages, the strip,
// and the way back to the default.
#include "vork/gui/colour_picker.h"

#include "testing/testsupport.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/colour_models.h"
#include "vork/gui/tab_control.h"
#include "vork/model/model_selection.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>

#include "platform/ui/scripted_ui.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

SmartColour named(const char* name)
{
    return SmartColour(ColourGroupStatic::find(name));
}

class CountingPicker : public ColourPicker
{
public:
    using ColourPicker::ColourPicker;
    void showDialog() override { ++dialogs; }
    int dialogs = 0;
};

template <class P = ColourPicker> struct Scene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "picker", wxPoint(50, 50), wxSize(400, 120));
    P* picker = new P(frame);
    std::vector<SmartColour> changes;

    Scene()
    {
        RecentColours::list().clear();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(picker, 0, wxEXPAND | wxALL, 8);
        frame->SetSizer(sizer);
        frame->Show();
        pumpUntil([this] { return picker->IsShownOnScreen(); });
        picker->colourChangedSignal.connect(nullptr, [this](const SmartColour& c) { changes.push_back(c); });
    }
    ~Scene()
    {
        frame->Destroy();
        RecentColours::list().clear();
        pumpUntil([] { return wxTopLevelWindows.empty(); }, 2000);
    }
    void key(int code, bool alt = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetAltDown(alt);
        event.SetEventObject(picker->edit());
        picker->edit()->GetEventHandler()->ProcessEvent(event);
    }
};

TEST(ColourPicker, PlainColourOfANamedValueFollowsTheName)
{
    Scene s;
    vork::gui::wx::testing::saveScreenshot(s.frame, "colour-picker-empty");
    s.picker->setColour(SmartColour(wxColour(0xFF, 0x7F, 0x50)));
    EXPECT_EQ(s.picker->colour().source(), ColourGroupStatic::find("Coral"));
    EXPECT_EQ(s.picker->edit()->getValue(), "Coral");
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_EQ(s.changes[0], named("Coral"));
    ASSERT_EQ(RecentColours::list().size(), 1u);
    EXPECT_EQ(RecentColours::list().front(), named("Coral"));
    vork::gui::wx::testing::saveScreenshot(s.frame, "colour-picker-coral");

    // a plain value of no named colour shows its colour text
    s.picker->setColour(SmartColour(wxColour(1, 2, 3)));
    EXPECT_EQ(s.picker->colour().source(), nullptr);
    EXPECT_EQ(s.picker->edit()->getValue(), "1, 2, 3");
    EXPECT_EQ(s.changes.size(), 2u);
}

TEST(ColourPicker, TypedNameCompletesToTheColour)
{
    Scene s;
    s.picker->SetToolTip("Fill colour");
    EXPECT_EQ(s.picker->edit()->GetToolTipText(), "Fill colour");
    EXPECT_EQ(s.picker->swatch()->GetToolTipText(), "Fill colour");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.picker->edit()));
    s.picker->edit()->SetSelection(-1, -1);
    wxUIActionSimulator sim;
    sim.Text("Coral");
    pumpUntil([&] { return s.picker->completion()->isPopupShown(); }, 3000);
    ASSERT_TRUE(s.picker->completion()->isPopupShown());
    EXPECT_TRUE(s.changes.empty()); // typing alone changes nothing
    sim.Char(WXK_RETURN);
    pumpUntil([&] { return !s.changes.empty(); }, 3000);
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_EQ(s.picker->colour(), named("Coral"));
    EXPECT_EQ(s.picker->edit()->getValue(), "Coral");
}

TEST(ColourPicker, TheCurrentColourAgainEmitsNothingButShowsItsName)
{
    Scene s;
    s.picker->setColour(named("Navy"));
    s.picker->setText("typed over");
    s.picker->setColour(named("Navy"));
    EXPECT_EQ(s.changes.size(), 1u);
    EXPECT_EQ(RecentColours::list().size(), 1u);
    EXPECT_EQ(s.picker->edit()->getValue(), "Navy");
}

// A text typed and ended without the list (Return, or the edit committed as by leaving the field):
// a colour's full name in any case or a colour's text form is taken as that colour; any other text
// is refused in a box naming the field and the text, and the held colour's name shows again.
TEST(ColourPicker, ATypedTextIsReadAsAColourOrRefusedWithItsNameShownAgain)
{
    const struct
    {
        const char* typed;
        bool byReturn;
        const char* shown;
        const char* said;
    } cases[] = {
        { "Crimson", true, "Crimson", nullptr },
        { "crimson", false, "Crimson", nullptr },
        { "#FF0000", true, "Red", nullptr },
        { "#123456", false, "18, 52, 86", nullptr },
        { "1, 2, 3", true, "1, 2, 3", nullptr },
        { "nonsense", true, "Teal", "\"nonsense\" is not a value for Fill Colour: it keeps its value." },
        { "Crims", false, "Teal", "\"Crims\" is not a value for Fill Colour: it keeps its value." },
        { "#12", true, "Teal", "\"#12\" is not a value for Fill Colour: it keeps its value." },
        { "", false, "Teal", "\"\" is not a value for Fill Colour: it keeps its value." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Scene s;
        s.picker->setFieldName("Fill Colour");
        s.picker->setColour(named("Teal"));
        s.changes.clear();
        platform::ui::ScriptedUi ui;
        s.picker->edit()->wxTextCtrl::SetValue(c.typed);
        if (c.byReturn) {
            wxCommandEvent enter(wxEVT_TEXT_ENTER, s.picker->edit()->GetId());
            s.picker->edit()->GetEventHandler()->ProcessEvent(enter);
        } else {
            s.picker->edit()->commit();
        }
        pumpFor(30);
        EXPECT_EQ(vork::toUtf8(s.picker->edit()->getValue()), c.shown);
        if (c.said) {
            EXPECT_EQ(ui.texts(), std::vector<std::string> { c.said });
            EXPECT_TRUE(s.changes.empty());
            EXPECT_EQ(s.picker->colour(), named("Teal"));
            EXPECT_FALSE(s.picker->completion()->isPopupShown());
            vork::gui::wx::testing::saveScreenshot(s.frame, "colour-picker-refused");
        } else {
            EXPECT_TRUE(ui.texts().empty());
            ASSERT_EQ(s.changes.size(), 1u);
            EXPECT_EQ(s.picker->colour().colour(), s.changes[0].colour());
        }
    }
}

TEST(ColourPicker, EscapeRestoresTheNameOfTheCurrentColour)
{
    Scene s;
    s.picker->setColour(named("Teal"));
    s.picker->edit()->ChangeValue("Tea");
    s.key(WXK_ESCAPE);
    EXPECT_EQ(s.picker->edit()->getValue(), "Teal");
    EXPECT_EQ(s.changes.size(), 1u);
}

TEST(ColourPicker, KeysThatOpenTheDialog)
{
    struct Case
    {
        const char* name;
        int code;
        bool alt;
        bool opens;
        bool listed = false; ///< with the completion list listed: F4 is the field's, the rest the list's
    };
    const Case cases[] = {
        { "Alt+Down", WXK_DOWN, true, true },
        { "Alt+Up", WXK_UP, true, true },
        { "F2", WXK_F2, false, true },
        { "F4", WXK_F4, false, true },
        { "Down alone", WXK_DOWN, false, false },
        { "a letter", 'X', false, false },
        { "F4 over the completion list", WXK_F4, false, true, true },
        { "Alt+Down over the completion list", WXK_DOWN, true, false, true },
    };
    Scene<CountingPicker> s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.picker->dialogs = 0;
        if (c.listed) {
            s.picker->completion()->showPopup("C", s.picker->GetScreenRect());
            ASSERT_TRUE(s.picker->completion()->isPopupShown());
        }
        s.key(c.code, c.alt);
        EXPECT_EQ(s.picker->dialogs, c.opens ? 1 : 0);
        if (c.listed)
            EXPECT_EQ(s.picker->completion()->isPopupShown(), !c.opens) << "the list closes for the dialog";
        s.picker->completion()->hidePopup();
    }
}

TEST(ColourPicker, SwatchIsFilledOnlyForAColour)
{
    Scene s;
    auto centre = [&]() {
        const wxSize size = s.picker->swatch()->GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            s.picker->swatch()->paintTo(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        return std::make_pair(wxColour(image.GetRed(size.x / 2, size.y / 2), image.GetGreen(size.x / 2, size.y / 2),
                                  image.GetBlue(size.x / 2, size.y / 2)),
            wxColour(image.GetRed(0, size.y / 2), image.GetGreen(0, size.y / 2), image.GetBlue(0, size.y / 2)));
    };
    auto [inside, edge] = centre();
    EXPECT_EQ(inside, *wxWHITE); // the invalid colour: only the outline
    EXPECT_EQ(edge, *wxBLACK);
    s.picker->setColour(named("Red"));
    std::tie(inside, edge) = centre();
    EXPECT_EQ(inside, wxColour(255, 0, 0));
    EXPECT_EQ(edge, *wxBLACK);
}

// The swatch sits a pixel in from the corner, the text right after its pixel of space (a pixel down),
// the button at the right end.
TEST(ColourPicker, PartsSitInOneRow)
{
    Scene s;
    const int side = rowHeight() - 4;
    EXPECT_EQ(s.picker->swatch()->GetPosition(), wxPoint(1, 1));
    EXPECT_EQ(s.picker->edit()->GetPosition(), wxPoint(1 + side + 1, 1));
    EXPECT_EQ(s.picker->button()->GetPosition().x, s.picker->GetClientSize().x - side);
    EXPECT_EQ(s.picker->button()->GetPosition().y, 0);
    EXPECT_EQ(s.picker->edit()->GetRect().GetRight() + 1 + 1, s.picker->button()->GetPosition().x);
}

// While the completion list is open the wheel over the field moves its highlight a row per notch
// (120 when the event gives no notch size); part notches add up.
TEST(ColourPicker, WheelMovesTheCompletionHighlightByWholeNotches)
{
    Scene s;
    s.picker->completion()->showPopup("C", s.picker->GetScreenRect());
    ASSERT_TRUE(s.picker->completion()->isPopupShown());
    ModelGrid* list = s.picker->completion()->grid();
    ASSERT_GE(list->rowCount(), 5);
    s.picker->completion()->moveSelection(-1000);
    s.picker->completion()->moveSelection(2);
    ASSERT_EQ(list->selection().at(0).row(), 2);
    struct Case
    {
        int rotation;
        int delta;
        int row; // after the event
    };
    const Case cases[] = {
        { -60, 120, 2 }, // half a notch: nothing yet
        { -60, 120, 3 }, // the other half: one row down
        { 240, 120, 1 }, // two notches up
        { -119, 0, 1 }, // no notch size: 120
        { -1, 0, 2 },
        { -40, 40, 3 }, // a finer wheel
        { 120, 120, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rotation << "/" << c.delta);
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = c.rotation;
        event.m_wheelDelta = c.delta;
        event.SetEventObject(s.picker->edit());
        s.picker->edit()->GetEventHandler()->ProcessEvent(event);
        ASSERT_FALSE(list->selection().isEmpty());
        EXPECT_EQ(list->selection().at(0).row(), c.row);
    }
}

// Shown in a window, the picker is one row of text tall; the swatch and the button are squares
// that leave room for the frame, the text field holds a line of text, and the swatch on screen
// shows the colour.
TEST(ColourPicker, ShownSizesFollowTheTextHeight)
{
    Scene s;
    const int row = rowHeight();
    ASSERT_EQ(row, textHeight() + 6);
    EXPECT_EQ(s.picker->GetSize().y, row);
    EXPECT_EQ(s.picker->GetMinSize().y, row);
    EXPECT_EQ(s.picker->GetSize().x, 400 - 16); // stretched across the frame
    struct Case
    {
        const char* name;
        wxWindow* window;
        int width; // -1: any
        int height;
    };
    const Case cases[] = {
        { "swatch", s.picker->swatch(), row - 4, row - 4 },
        { "button", s.picker->button(), row - 4, row - 4 },
        { "text", s.picker->edit(), -1, row - 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.window->IsShownOnScreen());
        const wxSize size = c.window->GetSize();
        if (c.width >= 0) {
            EXPECT_EQ(size.x, c.width);
        }
        EXPECT_EQ(size.y, c.height);
        EXPECT_GE(size.y, textHeight());
        EXPECT_EQ(c.window->GetMinSize().y, row - 4);
    }
    EXPECT_GE(s.picker->edit()->GetSize().x, s.picker->GetSize().x - 2 * row); // the rest of the row

    s.picker->setColour(named("Red"));
    const wxRect area = s.picker->swatch()->GetScreenRect();
    wxColour shown;
    pumpUntil([&] {
        s.picker->swatch()->Refresh();
        s.picker->swatch()->Update();
        const wxImage image = vork::gui::wx::testing::grabScreen(area);
        if (!image.IsOk())
            return false;
        const int x = area.width / 2;
        const int y = area.height / 2;
        shown = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        return shown == wxColour(255, 0, 0);
    });
    EXPECT_EQ(shown, wxColour(255, 0, 0));
}

TEST(ColourPickerDialog, PagesStripAndTheSelectedColour)
{
    Scene s;
    auto* dialog = new ColourPickerDialog(s.picker, "Pick Colour");
    EXPECT_EQ(dialog->pageCount(), ColourGroupRegistry::count() + 1);
    EXPECT_EQ(dialog->swatchModel()->rowCount() * dialog->swatchModel()->columnCount(), 144);
    EXPECT_EQ(dialog->swatchModel()->rowCount(), 9);
    dialog->Show();
    pumpFor(100);
    dialog->setColour(named("Coral"));
    EXPECT_EQ(dialog->tabs()->currentPage(), dialog->pageGrid(2)); // Named
    const vork::ModelSelection selected = dialog->pageGrid(2)->selectionFor(dialog->pageGrid(2)->model());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).row(), ColourGroupStatic::namedInstance().indexOfName("Coral"));
    pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(dialog, "colour-picker-dialog");

    // a strip cell shows its colour and keeps the default the dialog was given
    dialog->setColour(named("Coral"));
    const SmartColour before = dialog->colour();
    dialog->chooseStripCell(vork::ModelIndex(0, 0), false);
    EXPECT_EQ(dialog->colour(), named("Black"));
    dialog->chooseStripCell(vork::ModelIndex(20, 0), false); // no cell: nothing
    EXPECT_EQ(dialog->colour(), named("Black"));
    EXPECT_EQ(dialog->colour().defaultSource(), before.defaultSource());
    dialog->Destroy();
}

// The strip holds rows of 16 swatches, split by one-pixel grid lines across and down.
TEST(ColourPickerDialog, StripSwatchSizesAndTheirOnePixelLines)
{
    Scene s;
    auto* dialog = new ColourPickerDialog(s.picker, "Pick Colour");
    ModelGrid* strip = dialog->strip();
    const wxRect first = strip->cellRect(0, 0);
    const wxRect right = strip->cellRect(0, 1);
    const wxRect below = strip->cellRect(1, 0);
    EXPECT_GT(first.width, 1);
    EXPECT_GT(first.height, 1);
    EXPECT_EQ(right.x - (first.x + first.width), 1);
    EXPECT_EQ(below.y - (first.y + first.height), 1);
    EXPECT_EQ(right.width, first.width);
    EXPECT_EQ(below.height, first.height);
    // 16 swatches of 20 by 14 pixels at 96 dpi, lines included
    const double scale = vork::gui::wx::getDpi(s.picker) / 96.0;
    EXPECT_EQ(strip->model()->columnCount(), 16);
    EXPECT_EQ(right.x - first.x, int(20 * scale));
    EXPECT_EQ(strip->cellRect(0, 15).x - first.x, 15 * int(20 * scale));
    EXPECT_EQ(below.y - first.y, int(14 * scale));
    dialog->Destroy();
}

// In a page the left and right keys step through the pages (stopping at either end) and Return
// takes the selected colour.
TEST(ColourPickerDialog, PageKeysStepThroughThePagesAndReturnAccepts)
{
    Scene s;
    s.picker->setColour(named("Coral"));
    int pages = 0;
    std::vector<int> shown;
    vork::gui::wx::testing::DialogAnswerer answerer("colour-picker-keys", [&](wxDialog* d) {
        auto* dialog = static_cast<ColourPickerDialog*>(d);
        pages = dialog->pageCount();
        auto send = [dialog](int code) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = code;
            ModelGrid* grid = dialog->pageGrid(dialog->tabs()->currentIndex());
            event.SetEventObject(grid->viewport());
            grid->viewport()->GetEventHandler()->ProcessEvent(event);
        };
        auto press = [&](int code) {
            send(code);
            shown.push_back(dialog->tabs()->currentIndex());
        };
        shown.push_back(dialog->tabs()->currentIndex());
        press(WXK_LEFT);
        press(WXK_NUMPAD_LEFT);
        press(WXK_LEFT);
        press(WXK_RIGHT);
        for (int i = 0; i < pages; ++i)
            press(WXK_NUMPAD_RIGHT);
        press(WXK_LEFT);
        while (dialog->tabs()->currentIndex() > 2)
            press(WXK_LEFT);
        dialog->setColour(named("Red"));
        send(WXK_NUMPAD_ENTER);
    });
    s.picker->showDialog();
    ASSERT_EQ(answerer.count(), 1);
    ASSERT_GE(pages, 4);
    std::vector<int> expected = { 2, 1, 0, 0, 1 };
    for (int i = 2; i <= pages + 1; ++i)
        expected.push_back(std::min(i, pages - 1));
    expected.push_back(pages - 2);
    for (int i = pages - 3; i >= 2; --i)
        expected.push_back(i);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(s.picker->colour(), named("Red"));
}

// The mnemonics of the dialog's own buttons press them with the focus in a page: Alt+C opens the
// toolkit's colour chooser (answered with Cancel, which leaves the picker open), Alt+D takes the default.
TEST(ColourPickerDialog, ButtonMnemonicsPressTheirButtons)
{
    for (const char letter : { 'c', 'd' }) {
        SCOPED_TRACE(std::string("Alt+") + letter);
        Scene s;
        s.picker->setColour(named("Coral"));
        std::vector<std::string> titles;
        bool stillOpen = false;
        vork::gui::wx::testing::DialogAnswerer answerer(std::string("colour-picker-alt-") + letter, [&](wxDialog* d) {
            titles.push_back(d->GetTitle().ToStdString());
            if (titles.size() > 1) { // the toolkit's chooser
                d->EndModal(wxID_CANCEL);
                return;
            }
            auto* dialog = static_cast<ColourPickerDialog*>(d);
            ModelGrid* grid = dialog->pageGrid(dialog->tabs()->currentIndex());
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid->viewport()));
            wxUIActionSimulator sim;
            const wxRect r = dialog->GetScreenRect();
            sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            pumpFor(50);
            sim.Char(letter, wxMOD_ALT);
            pumpUntil([&] { return titles.size() > 1 || !dialog->IsModal(); }, 3000);
            pumpFor(100);
            stillOpen = dialog->IsModal();
            if (stillOpen)
                dialog->EndModal(wxID_CANCEL);
        });
        s.picker->showDialog();
        if (letter == 'c') {
            EXPECT_EQ(titles.size(), 2u) << "the chooser opened";
            EXPECT_TRUE(stillOpen) << "a cancelled chooser leaves the picker open";
            EXPECT_EQ(s.picker->colour(), named("Coral"));
        } else {
            EXPECT_EQ(titles.size(), 1u);
            EXPECT_FALSE(stillOpen) << "the default taken ends the picker";
        }
    }
}

TEST(ColourPickerDialog, PlainReturnAcceptsToo)
{
    Scene s;
    s.picker->setColour(named("Coral"));
    vork::gui::wx::testing::DialogAnswerer answerer("colour-picker-return", [&](wxDialog* d) {
        auto* dialog = static_cast<ColourPickerDialog*>(d);
        dialog->setColour(named("Navy"));
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = WXK_RETURN;
        ModelGrid* grid = dialog->pageGrid(dialog->tabs()->currentIndex());
        event.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(event);
    });
    s.picker->showDialog();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(s.picker->colour(), named("Navy"));
}

TEST(ColourPickerDialog, ResetToDefaultReturnsThePickerToItsFirstColour)
{
    Scene s;
    s.picker->setColourAndDefault(named("Navy"));
    s.picker->setColour(named("Red"));
    EXPECT_EQ(s.picker->colour(), named("Red"));
    vork::gui::wx::testing::DialogAnswerer answerer("colour-picker-reset", [](wxDialog* d) {
        static_cast<ColourPickerDialog*>(d)->defaultButton()->SendClick();
    });
    s.picker->showDialog();
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(s.picker->colour(), named("Navy"));
    EXPECT_NE(ColourPicker::rememberedDialogSize(), wxDefaultSize);

    // Cancel leaves the colour as it was
    vork::gui::wx::testing::DialogAnswerer cancel("colour-picker-cancel", [](wxDialog* d) {
        vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
    });
    s.picker->showDialog();
    EXPECT_EQ(s.picker->colour(), named("Navy"));
}

// The dialog opens again at the size it had when it was last closed with OK.
TEST(ColourPickerDialog, OpensAgainAtTheSizeItWasLeftAt)
{
    Scene s;
    s.picker->setColour(named("Navy"));
    wxSize left;
    vork::gui::wx::testing::DialogAnswerer first("colour-picker-resized", [&](wxDialog* d) {
        d->SetSize(d->GetSize() + wxSize(37, 23));
        left = d->GetSize();
        vork::gui::wx::testing::clickButton(d, wxID_OK);
    });
    s.picker->showDialog();
    ASSERT_EQ(first.count(), 1);
    EXPECT_EQ(ColourPicker::rememberedDialogSize(), left);
    wxSize reopened;
    vork::gui::wx::testing::DialogAnswerer second("colour-picker-reopened", [&](wxDialog* d) {
        reopened = d->GetSize();
        vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
    });
    s.picker->showDialog();
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(reopened, left);
}

// The picker's field has the system's window colour, as a text field has, and follows it when the
// system colours change (another window colour, the dark theme); the window frame colour is not it.
TEST(ColourPicker, BackgroundFollowsTheSystemWindowColour)
{
    Scene s;
    const int window = 5;
    const int windowFrame = 6;
    ColourGroupSystem::setOverride(window, Rgba { 12, 34, 56, 255 });
    ColourGroupSystem::setOverride(windowFrame, Rgba { 200, 100, 50, 255 });
    ColourGroupSystem::notifyAll();
    EXPECT_EQ(s.picker->GetBackgroundColour(), wxColour(12, 34, 56));
    EXPECT_EQ(s.picker->getPaintBackgroundColour(), wxColour(12, 34, 56));
    ColourGroupSystem::setOverride(window, Rgba {});
    ColourGroupSystem::setOverride(windowFrame, Rgba {});
    ColourGroupSystem::notifyAll();
    EXPECT_EQ(s.picker->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    setDarkSystemColours(true);
    EXPECT_EQ(s.picker->GetBackgroundColour(), wxColour(0x25, 0x25, 0x26));
    setDarkSystemColours(false);
    EXPECT_EQ(s.picker->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

} // namespace
