// The design page's parts on real windows: the lock strip and its action, the gauge palette's tiles
// and keys, the gauge tree's commands, the property rows' editors and edits, the form over a
// page's selection, and the floating screen list with the ways it closes.
#include <gtest/gtest.h>

#include <wx/settings.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "../../gauges/tests/gauge_test_helpers.h"
#include "../library/tests/source_fixture.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/display/display_model.h"
#include "trelliq/gauges/colour_map_picker.h"
#include "trelliq/gauges/gauge_font_selector.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/gauge_tree_panel.h"
#include "trelliq/screens/gui/layout_locked_warning.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_list_popup.h"
#include "trelliq/setup/screen.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/colour_picker.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/ui_action.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/grid/tests/grid_layout_words.h"

namespace {

using namespace gaugetest;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// A frame with one child filling it, shown.
class Shown
{
public:
    // The frame stays hidden until show() gives it a child, so a test can build its widget with
    // the frame as parent before anything appears. Tests pass a size of their own where the room
    // for the layout matters.
    explicit Shown(const wxSize& size = wxSize(500, 400))
        : frame(new wxFrame(nullptr, wxID_ANY, "design", wxPoint(40, 40), size))
    {
    }
    ~Shown()
    {
        // Destroy() on a frame leaves the deletion to the event loop, so the short pump lets the
        // frame and its children go here, while fixture members declared before this one still
        // exist. Without it the windows could outlive the models they show.
        frame->Destroy();
        pumpFor(10);
    }
    template <class W> W* show(W* child)
    {
        // The child must already have the frame as its parent, because a sizer lays out children
        // of the window it is set on. SetSizer hands the box to the frame, which deletes it later.
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(child, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        // The result of the wait is not looked at: a child that does not reach the screen in time
        // is returned all the same, and the test's own checks decide.
        pumpUntil([child] { return child->IsShownOnScreen(); });
        return child;
    }
    // Not owned through this pointer: wxWidgets deletes the frame after Destroy(), and the child
    // windows go with it.
    wxFrame* frame;
};

// --- the lock strip

TEST(LockStrip, TheLookStartsFromTheAction)
{
    struct Case
    {
        const char* name;
        bool hasAction;
        bool checked;
        bool locked;
    };
    // The last column is what the strip must show straight after it is made, without a call of
    // setLocked(). With no action there is no checked state to start from, so that row expects an
    // unlocked strip.
    const Case cases[] = {
        { "checked", true, true, true },
        { "not checked", true, false, false },
        { "no action", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxLogNull quiet;
        Shown shown(wxSize(400, 80));
        vork::gui::wx::UiAction action;
        action.setup(shown.frame, vork::String("Lock Layout"));
        action.setCheckable();
        action.setChecked(c.checked);
        auto* strip = shown.show(new LayoutLockedWarning(shown.frame, c.hasAction ? &action : nullptr));
        EXPECT_EQ(strip->isLocked(), c.locked);
        EXPECT_EQ(strip->message()->IsShown(), c.locked);
        EXPECT_EQ(strip->unlockLink()->IsShown(), c.locked);
        EXPECT_EQ(action.isChecked(), c.checked) << "making the strip changes nothing";
    }
}

// The handler connected below plays the owner's part: a press changes the action, the action emits
// toggled, and the handler notes the state and passes it on to the strip. The strip's look is
// therefore checked after the whole round, not after the press alone.
TEST(LockStrip, ClicksOnTheButtonToggleTheActionAndTheLinkUnlocks)
{
    wxLogNull quiet;
    Shown shown(wxSize(400, 80));
    vork::gui::wx::UiAction action;
    action.setup(shown.frame, vork::String("Lock Layout"));
    action.setCheckable();
    action.setChecked(false);
    auto* strip = shown.show(new LayoutLockedWarning(shown.frame, &action));
    std::vector<bool> states;
    action.toggled.connect(nullptr, [&](bool on, vork::gui::wx::ActionEventArgs&) {
        states.push_back(on);
        strip->setLocked(on);
    });
    // The event goes straight to the window's handler, which runs before ProcessEvent returns, so
    // no pumping is needed and the real pointer does not matter. The parameter is generic because
    // the button and the icon need not share a class.
    auto press = [](auto* window) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(down);
    };
    press(strip->lockButton());
    EXPECT_TRUE(action.isChecked()) << "the button";
    EXPECT_TRUE(strip->isLocked());
    EXPECT_TRUE(strip->message()->IsShown());
    press(strip->lockIcon());
    EXPECT_FALSE(action.isChecked()) << "the icon on the button";
    press(strip->lockButton());
    ASSERT_TRUE(action.isChecked());
    strip->unlockLink()->clicked.emit();
    EXPECT_FALSE(action.isChecked()) << "the link";
    EXPECT_FALSE(strip->isLocked());
    EXPECT_FALSE(strip->message()->IsShown());
    // One entry per change, in order: the button locks, the icon unlocks, the button locks again,
    // the link unlocks. A press that toggled twice would leave the final state right but add
    // entries here.
    EXPECT_EQ(states, (std::vector<bool> { true, false, true, false }));
}

TEST(LockStrip, WithoutAnActionOnlyTheLookChanges)
{
    wxLogNull quiet;
    Shown shown(wxSize(400, 80));
    auto* strip = shown.show(new LayoutLockedWarning(shown.frame, nullptr));
    strip->setLocked(true);
    EXPECT_TRUE(strip->isLocked());
    // With no action the two calls differ: toggle() has nothing to flip and leaves a locked strip
    // locked, while unlock() still resets the strip's own state.
    strip->toggle();
    EXPECT_TRUE(strip->isLocked()) << "nothing to toggle";
    strip->unlock();
    EXPECT_FALSE(strip->isLocked());
    EXPECT_FALSE(strip->message()->IsShown());
}

TEST(LockStrip, TheStripKeepsTheWorkspaceColourAndTheLockedButtonIsYellow)
{
    using vork::gui::wx::ColourGroupSystem;
    wxLogNull quiet;
    const int workspace = ColourGroupSystem::instance().indexOfName(vork::String("AppWorkspace"));
    ASSERT_GE(workspace, 0);
    // the override in force before (the dark theme puts one there) comes back afterwards
    struct Restore
    {
        // Overrides are static state shared by the whole process, so this guard puts the old value
        // back in its destructor, which also runs when a failed ASSERT leaves the test early. The
        // old value is read while the guard is being initialised, before the first override is
        // set.
        int index;
        vork::gui::wx::Rgba before;
        ~Restore()
        {
            ColourGroupSystem::setOverride(index, before);
            ColourGroupSystem::notifyAll();
        }
    } restore { workspace,
        static_cast<vork::gui::wx::ColourSourceSystem*>(ColourGroupSystem::instance().get(workspace))->overrideValue() };
    // The override has to be in force before the strip is made, since the strip takes its colour
    // at that moment. The three channels are unlike each other, so a mix-up of channels would
    // show.
    ColourGroupSystem::setOverride(workspace, vork::gui::wx::Rgba { 40, 90, 140, 255 });
    ColourGroupSystem::notifyAll();

    // Declared after the guard and so destroyed before it: the strip's window is gone by the time
    // the old colours return and the listeners are told.
    Shown shown(wxSize(400, 80));
    auto* strip = shown.show(new LayoutLockedWarning(shown.frame, nullptr));
    const wxColour blue(40, 90, 140);
    EXPECT_EQ(strip->GetBackgroundColour(), blue);
    EXPECT_EQ(strip->lockButton()->GetBackgroundColour(), blue) << "unlocked, the button is the strip";
    strip->setLocked(true);
    EXPECT_EQ(strip->lockButton()->GetBackgroundColour(), wxColour(230, 196, 12));
    EXPECT_EQ(strip->GetBackgroundColour(), blue);

    // The colour is taken once: a later system change leaves the strip as it was.
    ColourGroupSystem::setOverride(workspace, vork::gui::wx::Rgba { 200, 10, 10, 255 });
    ColourGroupSystem::notifyAll();
    strip->setLocked(false);
    EXPECT_EQ(strip->lockButton()->GetBackgroundColour(), blue);
    EXPECT_EQ(strip->GetBackgroundColour(), blue);
}

TEST(LockStrip, LockedTheMessageAndTheLinkStandFiveUnitsApartBesideTheButton)
{
    wxLogNull quiet;
    Shown shown(wxSize(500, 80));
    auto* strip = shown.show(new LayoutLockedWarning(shown.frame, nullptr));
    strip->setLocked(true);
    strip->Layout();
    ASSERT_TRUE(pumpUntil([strip] { return strip->message()->IsShown() && strip->unlockLink()->IsShown(); }));
    // Distances are scaled for the strip's display before they are compared, so the checks hold at
    // other pixel densities as well: at twice the density the gap is 10 pixels, not 5.
    const int gap = static_cast<int>(vork::gui::wx::dpiScale(strip, 5u));
    const wxRect button = strip->lockButton()->GetRect();
    const wxRect message = strip->message()->GetRect();
    const wxRect link = strip->unlockLink()->GetRect();
    // wxRect::GetRight() is the last column inside the rectangle, hence the + 1. A button at x 0
    // and 32 wide has its right at 31; with a gap of 5 the message starts at 31 + 1 + 5 = 37.
    EXPECT_EQ(message.x, button.GetRight() + 1 + gap) << "the message beside the button";
    EXPECT_EQ(link.x, message.GetRight() + 1 + gap) << "the link beside the message";
    EXPECT_EQ(strip->GetBestSize().x, link.GetRight() + 1 + gap) << "a gap after the link too";
    // the lock icon eight units inside its button on every side
    const int margin = static_cast<int>(vork::gui::wx::dpiScale(strip, 8u));
    const wxRect icon = strip->lockIcon()->GetRect();
    // GetRect() is relative to a window's parent, so the icon's expected place is the bare margin,
    // with nothing of the button's own position in it.
    EXPECT_EQ(icon.x, margin);
    EXPECT_EQ(icon.y, margin);
    // The button is as wide as its icon and the margin on both sides: with a margin of 8, an icon
    // 16 across makes a button of 16 + 2 * 8 = 32. For the height the best size is compared, so a
    // button stretched by the strip's layout does not disturb the check.
    EXPECT_EQ(button.width, icon.width + 2 * margin);
    EXPECT_EQ(strip->lockButton()->GetBestSize().y, icon.height + 2 * margin);
}

// --- the palette

std::shared_ptr<Gauge> paletteGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    // A null gauge tells the palette to leave the type out. The tests build their expected lists
    // with the same exception for code 10.
    if (code == 10)
        return nullptr; // a type without a class
    return std::make_shared<TestGauge>(model, std::move(item), code);
}

class Tiles : public ::testing::Test
{
protected:
    Tiles()
    {
        // The maker is a static setting of GaugeListModel, so it is installed before the panel
        // exists and taken away again in the destructor; otherwise later tests would go on getting
        // their sample gauges from here.
        GaugeListModel::setSampleGaugeMaker(&paletteGauge);
        panel = shown.show(new GaugeListPanel(shown.frame));
    }
    ~Tiles() override
    {
        // The setup is taken from the panel first, while the page that owns it and the sample
        // gauges' maker are both still in place.
        panel->setSetup(nullptr);
        GaugeListModel::setSampleGaugeMaker(nullptr);
    }
    std::vector<int> codes() const
    {
        // Reads the list model itself, one row per type, and so gives the order before the grid
        // turns those rows into tiles side by side.
        std::vector<int> out;
        for (int row = 0; row < panel->model().size(); ++row)
            out.push_back(panel->model().at(row)->typeCode());
        return out;
    }
    // Selects by the list model's index, not by the cell on screen. The list has one row per type
    // and the grid shows them as columns of a single row, so source row 2 is the tile in column 2.
    void select(int row) { panel->grid()->selectSource(vork::ModelSelection(panel->model().index(row, 0))); }
    void key(int code)
    {
        // The key goes to the viewport, the window inside the grid that takes the input, and is
        // handled before ProcessEvent returns. The code is written into the event's public field
        // because wxKeyEvent has no setter used here.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(panel->grid()->viewport());
        panel->grid()->viewport()->GetEventHandler()->ProcessEvent(event);
    }

    // Members are destroyed in reverse order: the frame with the panel goes before the page and
    // setup it shows, and logging comes back last, so messages from taking the windows down stay
    // silent too.
    wxLogNull quiet;
    GaugePage p;
    Shown shown { wxSize(700, 120) };
    GaugeListPanel* panel = nullptr;
};

TEST_F(Tiles, OneTilePerTypeOfTheDisplayInItsOrderOnOneRow)
{
    panel->setSetup(p.sharedSetup());
    // The expected list comes from the display's own types, minus the one for which paletteGauge
    // makes nothing. The check for an empty list keeps two empty lists from passing as equal.
    std::vector<int> expected;
    for (std::uint16_t code : p.setup().displayModel().gaugeTypes)
        if (code != 10)
            expected.push_back(code);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(codes(), expected);
    vork::Model* shownModel = panel->grid()->model();
    ASSERT_NE(shownModel, nullptr);
    EXPECT_EQ(shownModel->rowCount(), 1) << "the tiles make one row";
    EXPECT_EQ(shownModel->columnCount(), static_cast<int>(expected.size()));

    // Without a setup the list is empty and the current type is 0, the value that stands for no
    // chosen tile. Setting the same setup again must fill the list anew.
    panel->setSetup(nullptr);
    EXPECT_EQ(panel->model().size(), 0);
    EXPECT_EQ(panel->currentGaugeType(), 0);
    panel->setSetup(p.sharedSetup());
    EXPECT_EQ(codes(), expected) << "the rows come back for a setup again";
}

// The grid emits cellPressed with the mouse event that caused it, and the panel looks at that
// event's button state to decide whether a drag begins. The test emits the signal by hand, once
// for a mere movement and once with the left button down.
TEST_F(Tiles, APressWithAButtonStartsDraggingATileAndOneWithoutDoesNot)
{
    using vork::gui::wx::DragEventHandler;
    panel->setSetup(p.sharedSetup());
    vork::gui::wx::GridCellEvent cell;
    wxMouseEvent moved(wxEVT_MOTION);
    cell.event = &moved;
    panel->grid()->cellPressed.emit(cell);
    EXPECT_FALSE(DragEventHandler::isDragging(panel));
    wxMouseEvent pressed(wxEVT_LEFT_DOWN);
    // A wxMouseEvent made from a type alone has no button marked as held, so the state is set
    // separately.
    pressed.SetLeftDown(true);
    cell.event = &pressed;
    panel->grid()->cellPressed.emit(cell);
    EXPECT_TRUE(DragEventHandler::isDragging(panel));
    // The drag state belongs to the static DragEventHandler and not to the panel, so the drag is
    // ended here; otherwise it would still be running when the next test starts.
    DragEventHandler::endDragNow(true);
    EXPECT_FALSE(DragEventHandler::isDragging(panel));
}

// every control's place, size and words as the user sees them: the palette over the display's types
TEST_F(Tiles, LayoutTable)
{
    panel->setSetup(p.sharedSetup());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown.frame, QOR_TEST_DATA "/layouts/gauge_list_panel.txt"));
}

TEST_F(Tiles, AnUnchosenTileIsAnOutlinedFaceAndAChosenOneAHighlight)
{
    panel->setSetup(p.sharedSetup());
    vork::gui::wx::ModelGrid* grid = panel->grid();
    const wxRect cell(0, 0, 40, 40);
    // Paints one cell through the grid's own renderer into a bitmap, with a given state and no
    // window drawing involved. The black background makes pixels that the renderer left alone easy
    // to tell apart.
    const auto paint = [&](int state) {
        wxBitmap bitmap(cell.width + 2, cell.height, 24);
        {
            // The inner block ends the memory DC before the bitmap is read: a bitmap still
            // selected into a DC must not be converted.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            vork::gui::wx::GridCellPaintContext context(grid, dc, cell, 0, 0, state);
            grid->renderer()->paint(context);
        }
        return bitmap.ConvertToImage();
    };
    const auto at = [](const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // Keeps only red, green and blue. The pixels read from the image are opaque colours, so an
    // alpha value in the palette colour would otherwise make equal shades compare as different.
    const auto rgb = [](const wxColour& c) { return wxColour(c.Red(), c.Green(), c.Blue()); };
    const wxColour outline = rgb(vork::gui::wx::SmartColour(12).colour());
    const wxColour face = rgb(vork::gui::wx::SmartColour(15).colour());
    const wxColour highlight = rgb(vork::gui::wx::SmartColour(13).colour());
    // If a theme made these colours the same, the pixel checks below would prove nothing, so the
    // test stops here instead.
    ASSERT_NE(outline, face);
    ASSERT_NE(highlight, face);
    const wxImage plain = paint(0);
    EXPECT_EQ(at(plain, 0, 20), outline) << "the left edge";
    EXPECT_EQ(at(plain, 20, 0), outline) << "the top edge";
    // Pixel x 0 is the outline and x 1 is already the face, which fixes the outline's width at
    // one. The point 3, 3 lies clear of both the outline and the middle of the tile, where an icon
    // would be.
    EXPECT_EQ(at(plain, 1, 20), face) << "a one-pixel outline";
    EXPECT_EQ(at(plain, 3, 3), face);
    const wxImage chosen = paint(vork::gui::wx::CellSelected);
    EXPECT_EQ(at(chosen, 0, 20), highlight) << "no outline";
    EXPECT_EQ(at(chosen, 3, 3), highlight);
}

// a cell no tile stands in (past the last type, or with no setup) gets no tile's face
TEST_F(Tiles, ACellWithoutATileIsPaintedWithoutOne)
{
    panel->setSetup(p.sharedSetup());
    vork::gui::wx::ModelGrid* grid = panel->grid();
    const wxRect cell(0, 0, 40, 40);
    // Like the painting in the test above, but the column varies and the state does not. Only the
    // pixel at 3, 3 is returned: it has the face colour exactly when a tile was painted there.
    const auto paint = [&](int column) {
        wxBitmap bitmap(cell.width + 2, cell.height, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            vork::gui::wx::GridCellPaintContext context(grid, dc, cell, 0, column, 0);
            grid->renderer()->paint(context);
        }
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(3, 3), image.GetGreen(3, 3), image.GetBlue(3, 3));
    };
    const wxColour face = vork::gui::wx::SmartColour(15).colour();
    ASSERT_EQ(paint(0), wxColour(face.Red(), face.Green(), face.Blue())) << "a tile";
    // Column 999 lies far beyond the display's types. The renderer is asked for it all the same,
    // so it has to cope with a cell that has no row in the list behind it.
    EXPECT_NE(paint(999), wxColour(face.Red(), face.Green(), face.Blue())) << "past the last type";
    panel->setSetup(nullptr);
    EXPECT_NE(paint(0), wxColour(face.Red(), face.Green(), face.Blue())) << "no setup";
}

/// A sample gauge whose icon is one of the program's own.
class IconedGauge : public TestGauge
{
public:
    using TestGauge::TestGauge;
    // With the suffix ".16x16" this gives "gauge-bar-vs.16x16.png", the very name the icon test
    // looks up for its comparison picture.
    vork::String icon(const vork::String& suffix) const override { return "gauge-bar-vs" + suffix + ".png"; }
};

std::shared_ptr<Gauge> iconedGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    // Keeps the exception for code 10, so this maker and paletteGauge give the same tiles and the
    // two pictures compared in the test differ by the icon alone.
    return code == 10 ? nullptr : std::make_shared<IconedGauge>(model, std::move(item), code);
}

// A tile shows its type's small icon in its middle, drawn over the face.
TEST_F(Tiles, ATilesIconStandsInItsMiddle)
{
    vork::gui::wx::ModelGrid* grid = panel->grid();
    const auto paint = [&](const wxRect& cell) {
        wxBitmap bitmap(cell.x + cell.width + 2, cell.y + cell.height + 2, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            vork::gui::wx::GridCellPaintContext context(grid, dc, cell, 0, 0, 0);
            grid->renderer()->paint(context);
        }
        return bitmap;
    };
    const wxBitmap icon = vork::gui::wx::FindPng(vork::String("gauge-bar-vs.16x16.png")).bitmapForWindow(grid);
    ASSERT_TRUE(icon.IsOk());
    // The positions worked out below use 16 as a plain number, so an icon delivered at another
    // size has to stop the test here.
    ASSERT_EQ(icon.GetWidth(), 16);
    // The sizes are chosen for their leftovers: an odd width, a cell that does not start at the
    // origin, and one exactly as high as the icon, which leaves no room above or below it.
    const wxRect cells[] = { wxRect(0, 0, 41, 30), wxRect(3, 5, 36, 50), wxRect(0, 0, 20, 16) };
    for (const wxRect& cell : cells) {
        // Packs both sizes into one number for the failure message: the cell 41 by 30 reads as
        // 41030.
        SCOPED_TRACE(cell.width * 1000 + cell.height);
        // The expected picture is made in two steps: the renderer paints the tile without an icon,
        // then the test draws the icon over it. The actual picture comes from the renderer alone,
        // so the two agree only if the icon is drawn after the face and at the same place.
        GaugeListModel::setSampleGaugeMaker(&paletteGauge); // icons that are not found: the bare face
        panel->setSetup(p.sharedSetup());
        wxBitmap expected = paint(cell);
        {
            wxMemoryDC dc(expected);
            // Integer halves decide the middle. In the 41 by 30 cell the icon starts at (41 - 16)
            // / 2 = 12 and (30 - 16) / 2 = 7; in the 36 by 50 cell at 3, 5 it starts at 3 + 10 =
            // 13 and 5 + 17 = 22.
            dc.DrawBitmap(icon, cell.x + (cell.width - 16) / 2, cell.y + (cell.height - 16) / 2, true);
        }
        // The setup is taken away before the maker is changed and set again afterwards, so the
        // tiles are made anew by the new maker instead of keeping gauges from the old one.
        panel->setSetup(nullptr);
        GaugeListModel::setSampleGaugeMaker(&iconedGauge);
        panel->setSetup(p.sharedSetup());
        const wxImage shown = paint(cell).ConvertToImage();
        const wxImage wanted = expected.ConvertToImage();
        int differing = 0;
        // Compares the whole bitmap, including the two extra pixels right of and below the cell,
        // so an icon that spilled over the cell's edge would be counted as well. One number for
        // all differences keeps a failure to a single message.
        for (int y = 0; y < shown.GetHeight(); ++y)
            for (int x = 0; x < shown.GetWidth(); ++x)
                if (shown.GetRed(x, y) != wanted.GetRed(x, y) || shown.GetGreen(x, y) != wanted.GetGreen(x, y)
                    || shown.GetBlue(x, y) != wanted.GetBlue(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
        panel->setSetup(nullptr);
    }
}

// While a tile is being placed the focus may go into the place it is put: the choice stays there,
// and goes when the focus moves anywhere else.
TEST_F(Tiles, TheChoiceStaysWhileTheFocusIsWhereTheTileIsPlaced)
{
    panel->setSetup(p.sharedSetup());
    ASSERT_NE(vork::gui::wx::theApp, nullptr);
    // The windows form a chain of frame, target, inside and deeper, with one more beside the
    // target. The cases show that a window at any of these depths below the target keeps the
    // choice, while the frame, which contains the target, does not count as part of it.
    auto* target = new wxPanel(shown.frame);
    auto* inside = new wxPanel(target);
    auto* deeper = new wxPanel(inside);
    auto* elsewhere = new wxPanel(shown.frame);
    panel->setPlacementTarget(target);
    const struct
    {
        const char* name;
        wxWindow* to;
        bool stays;
    } cases[] = {
        { "the target", target, true },
        { "a window in it", inside, true },
        { "deeper in it", deeper, true },
        { "another window", elsewhere, false },
        { "the frame", shown.frame, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice is made afresh before each of the two ways of telling the panel, because the
        // first way clears it in the cases that do not stay.
        select(2);
        ASSERT_NE(panel->currentGaugeType(), 0);
        // The first way is the application's signal for a focus change, which carries the old and
        // the new window. Emitting it by hand avoids depending on whether the window system really
        // moves the focus.
        vork::gui::wx::theApp->focusChangedSignal().emit(panel->grid()->viewport(), c.to);
        EXPECT_EQ(panel->currentGaugeType() != 0, c.stays);
        select(2);
        // The second way is the event the grid's viewport gets when it loses the focus. In a
        // wxEVT_KILL_FOCUS event the window set is the one that receives the focus, so the panel
        // can judge it by the same rule.
        wxFocusEvent lost(wxEVT_KILL_FOCUS);
        lost.SetWindow(c.to);
        lost.SetEventObject(panel->grid()->viewport());
        panel->grid()->viewport()->GetEventHandler()->ProcessEvent(lost);
        EXPECT_EQ(panel->currentGaugeType() != 0, c.stays) << "the grid losing the focus";
    }
    // Without a placement target the same window that kept the choice before is now simply outside
    // the grid, so the choice goes.
    panel->setPlacementTarget(nullptr);
    select(2);
    vork::gui::wx::theApp->focusChangedSignal().emit(panel->grid()->viewport(), inside);
    EXPECT_EQ(panel->currentGaugeType(), 0) << "no placing: any window outside clears it";
}

TEST_F(Tiles, ReturnSpaceAndEnterAddTheChosenTypeOtherKeysDoNot)
{
    panel->setSetup(p.sharedSetup());
    std::vector<int> activated;
    panel->gaugeActivated.connect(nullptr, [&activated](std::uint16_t code) { activated.push_back(code); });
    struct Case
    {
        int key;
        bool adds;
    };
    const Case cases[] = { { WXK_RETURN, true }, { WXK_SPACE, true }, { WXK_NUMPAD_ENTER, true }, { 'A', false },
        { WXK_ESCAPE, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        activated.clear();
        select(2);
        const int type = panel->currentGaugeType();
        ASSERT_NE(type, 0);
        key(c.key);
        EXPECT_EQ(activated, c.adds ? std::vector<int> { type } : std::vector<int> {});
        // Adding a type uses the choice up: the current type falls back to 0. A key that adds
        // nothing leaves the tile chosen.
        EXPECT_EQ(panel->currentGaugeType(), c.adds ? 0 : type);
    }
    activated.clear();
    // Return with no tile chosen has to stay silent, instead of announcing a gauge of type 0.
    panel->clearSelection();
    key(WXK_RETURN);
    EXPECT_TRUE(activated.empty()) << "no tile chosen";
}

TEST_F(Tiles, ADropOnNothingTakesNothingAndEndsUnselected)
{
    panel->setSetup(p.sharedSetup());
    select(0);
    vork::gui::wx::DragState state;
    // A point well away from the test's windows, so that the drop finds no place that would take a
    // gauge.
    state.position = wxPoint(-500, -500);
    panel->onDragStart(state);
    // The dragged text names the type code of the chosen tile as a decimal number inside quotes.
    // It is checked between start and drop, since the drop ends with nothing chosen and there
    // would be no type left to name.
    EXPECT_EQ(vork::toUtf8(panel->dragText()),
        "<tq:create_gauge type=\"" + std::to_string(panel->model().at(0)->typeCode()) + "\"/>");
    EXPECT_FALSE(panel->onDrop(false, state));
    EXPECT_EQ(panel->currentGaugeType(), 0);
    panel->onDragEnd(false, state);
}

TEST_F(Tiles, TheDraggedTileFollowsThePointerOnItsRight)
{
    panel->setSetup(p.sharedSetup());
    select(0);
    // Finds the floating picture of the tile by its relations, since the panel hands out no
    // pointer to it: a shown top-level window whose parent is the panel. It is looked up again at
    // each poll, so a window that is replaced or closed leaves no stale pointer behind.
    const auto shownDragFrame = [this]() -> wxTopLevelWindow* {
        for (wxWindow* top : wxTopLevelWindows)
            if (top->GetParent() == panel && top->IsShown())
                return static_cast<wxTopLevelWindow*>(top);
        return nullptr;
    };
    vork::gui::wx::DragState state;
    // The first point starts the drag and the second moves it. Each time the frame must stand 16
    // to the right at the same height: pointer -500, -500 gives -484, -500, and pointer -450, -480
    // gives -434, -480.
    for (const wxPoint& pointer : { wxPoint(-500, -500), wxPoint(-450, -480) }) {
        SCOPED_TRACE(testing::Message() << pointer.x << "," << pointer.y);
        state.position = pointer;
        if (pointer == wxPoint(-500, -500))
            panel->onDragStart(state);
        else
            panel->onDragMove(state);
        const wxPoint expected = pointer + wxPoint(16, 0);
        // Kept outside the polling function so that a failure can report where the frame was last
        // seen. The window system may place a frame late, hence the polling instead of a single
        // look.
        wxPoint at;
        EXPECT_TRUE(pumpUntil([&] {
            wxTopLevelWindow* frame = shownDragFrame();
            if (frame)
                at = frame->GetPosition();
            return frame && at == expected;
        })) << "at "
            << at.x << "," << at.y;
    }
    panel->onDragEnd(true, state);
    EXPECT_FALSE(shownDragFrame());
}

TEST_F(Tiles, ADoubleClickedTileAddsItsTypeAndTheFocusLeavingClearsTheChoice)
{
    panel->setSetup(p.sharedSetup());
    std::vector<int> activated;
    panel->gaugeActivated.connect(nullptr, [&activated](std::uint16_t code) { activated.push_back(code); });
    const int type = panel->model().at(1)->typeCode();
    // Source row 1 is the second tile. The signal is emitted directly, so the test covers what the
    // panel makes of an activated index and not the mouse handling of the grid.
    panel->grid()->sourceIndexActivated.emit(panel->model().index(1, 0));
    EXPECT_EQ(activated, (std::vector<int> { type }));
    panel->grid()->sourceIndexActivated.emit(vork::ModelIndex());
    EXPECT_EQ(activated, (std::vector<int> { type })) << "no tile, no gauge";

    // The columns follow the number of types whenever the grid is resized.
    vork::Model* shownModel = panel->grid()->model();
    ASSERT_NE(shownModel, nullptr);
    panel->grid()->SetSize(wxSize(300, 60));
    // The size event is sent by hand as well, so the grid's resize handling has run by the time
    // the columns are counted, whether or not the window system has delivered its own.
    wxSizeEvent resized(wxSize(300, 60), panel->grid()->GetId());
    resized.SetEventObject(panel->grid());
    panel->grid()->GetEventHandler()->ProcessEvent(resized);
    EXPECT_EQ(shownModel->columnCount(), panel->model().size());

    // The focus moving from the grid to a window outside it clears the chosen tile; inside, it stays.
    ASSERT_NE(vork::gui::wx::theApp, nullptr);
    auto* outside = new wxPanel(shown.frame);
    select(2);
    ASSERT_NE(panel->currentGaugeType(), 0);
    // The viewport lies inside the grid, so a move from one to the other is no leaving. The next
    // emit goes to a panel beside the grid and must clear the choice, as no placement target is
    // set.
    vork::gui::wx::theApp->focusChangedSignal().emit(panel->grid()->viewport(), panel->grid());
    EXPECT_NE(panel->currentGaugeType(), 0) << "still within the grid";
    vork::gui::wx::theApp->focusChangedSignal().emit(panel->grid()->viewport(), outside);
    EXPECT_EQ(panel->currentGaugeType(), 0);
}

/// Sample gauges of three classes by code, so that the tiles have titles of their own.
std::shared_ptr<Gauge> titledGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    if (code == 10)
        return nullptr;
    // The remainder by three picks the class: code 12 gives a TestBar, 13 a TestText and 14 a
    // TestGauge. Several types thus share a class and with it a title, which the sorting test has
    // to allow for.
    if (code % 3 == 0)
        return std::make_shared<TestBar>(model, std::move(item), code);
    if (code % 3 == 1)
        return std::make_shared<TestText>(model, std::move(item), code);
    return std::make_shared<TestGauge>(model, std::move(item), code);
}

TEST_F(Tiles, TitlesSortWithoutRegardToCaseAndNameTheTileTips)
{
    struct Title
    {
        const char* classKey;
        const char* label;
        const char* description;
    };
    // The titles differ in case on purpose. Compared by character code, "Mid Text" and "ZETA box"
    // would both come before "alpha bar", as capitals have the lower codes; without regard to case
    // "alpha bar" comes first.
    const Title titles[] = { { "gaugeClass/TestBar", "alpha bar", "Fills up" },
        { "gaugeClass/TestText", "Mid Text", "" }, { "gaugeClass/TestGauge", "ZETA box", "A box" } };
    for (const Title& t : titles) {
        // PropInfo entries are looked up by key and are shared beyond this test, so the words are
        // written into them before the tiles are made and blanked again at the end.
        PropInfo::find(vork::String(t.classKey))->label = vork::String(t.label);
        PropInfo::find(vork::String(t.classKey))->description = vork::String(t.description);
    }
    GaugeListModel::setSampleGaugeMaker(&titledGauge);
    panel->setSetup(p.sharedSetup());
    GaugeListModel& m = panel->model();
    // Kind 5 asks the model for a row's title, the same number that find() takes further down.
    auto titleAt = [&m](int row) { return vork::toUtf8(m.text(m.index(row, 0), 5)); };
    ASSERT_GT(m.size(), 3);
    m.sortByTitle(1);
    // Equal neighbours are allowed, because types of one class have the same title. Both sides are
    // lowered before the comparison, which is the order the sort promises.
    for (int row = 1; row < m.size(); ++row)
        EXPECT_LE(m.text(m.index(row - 1, 0), 5).Lower(), m.text(m.index(row, 0), 5).Lower()) << row;
    EXPECT_EQ(titleAt(0), "alpha bar");
    EXPECT_EQ(titleAt(m.size() - 1), "ZETA box");
    m.sortByTitle(2);
    EXPECT_EQ(titleAt(0), "ZETA box") << "descending";
    EXPECT_EQ(titleAt(m.size() - 1), "alpha bar");
    const std::vector<int> before = codes();
    m.sortByTitle(3);
    EXPECT_EQ(codes(), before) << "no such mode: no change";
    // The last argument of find() says whether case counts. Without it "mid text" finds the row of
    // "Mid Text"; with it the same words find no row, and the index is invalid.
    EXPECT_EQ(m.find(vork::String("mid text"), 5, false).row(), m.find(vork::String("Mid Text"), 5, true).row());
    EXPECT_FALSE(m.find(vork::String("mid text"), 5, true).isValid());
    EXPECT_EQ(vork::toUtf8(m.text(m.index(0, 0), 6)), "A box") << "kind 6 is the description";

    // a tile's tip: its title and, when there is one, its description on the next line
    vork::Model* shownModel = panel->grid()->model();
    // Looks a tile up by its displayed title and returns the tip of that cell. With several tiles
    // of the same title the first one answers, which is enough, since they share the class that
    // the tip is made from.
    auto tipOf = [&](const char* title) {
        for (int column = 0; column < shownModel->columnCount(); ++column)
            if (vork::toUtf8(shownModel->text(shownModel->index(0, column), vork::RoleDisplay)) == title)
                return vork::toUtf8(panel->grid()->cellToolTip(0, column));
        return std::string("<none>");
    };
    EXPECT_EQ(tipOf("ZETA box"), "ZETA box\nA box");
    // With no description the tip is the title alone, without a line break after it.
    EXPECT_EQ(tipOf("Mid Text"), "Mid Text");
    for (const Title& t : titles) {
        PropInfo::find(vork::String(t.classKey))->label = vork::String();
        PropInfo::find(vork::String(t.classKey))->description = vork::String();
    }
}

// --- the tree

class TreeCommands : public ::testing::Test
{
protected:
    TreeCommands()
    {
        tree = shown.show(new GaugeTreePanel(shown.frame));
        // The gauges are added in this order so that the stored order starts as "ABC". The tree
        // gets the setup only afterwards and page 1 last, so it is filled from a page that is
        // already complete.
        a = make("A");
        b = make("B");
        c = make("C");
        tree->setSetup(p.sharedSetup());
        tree->setPage(1);
    }
    ~TreeCommands() override { tree->setSetup(nullptr); }
    std::shared_ptr<TestGauge> make(const char* name)
    {
        auto g = p.add<TestGauge>({ 10, 10, 20, 20 });
        // Naming a gauge changes the setup, so it happens within an undo scope. It also means the
        // history may already hold steps when a test begins, which is why the tests compare
        // command counts with an earlier count and not with fixed numbers.
        SetupUndoScope macro(p.setup(), vork::String("name"));
        g->nameEditable = true;
        g->setName(vork::String(name));
        return g;
    }
    /// The page's gauge of that name as the model holds it now (an undo makes the gauges anew).
    std::shared_ptr<Gauge> byName(const char* name)
    {
        // Goes through the model's children by name and returns shared ownership of the match, or
        // null when no gauge has the name. Comparing names keeps working after an undo, when the
        // pointers a, b and c may refer to gauges that are no longer on the page.
        for (int i = 0; i < p.root().childCount(); ++i)
            if (U(p.root().child(i)->name()) == name)
                return p.root().child(i)->shared_from_this();
        return nullptr;
    }
    void selectOnly(const char* name)
    {
        // The name must exist on the page, as the result of byName() is handed on unchecked.
        p.model().selection().clear();
        p.model().selection().add(byName(name));
    }
    std::string order()
    {
        // Joins the one-letter names into a word such as "ABC". It reads from bottom to top: the
        // first letter is the lowest gauge and the last one lies over the others.
        std::string out;
        for (const std::string& name : p.storedOrder())
            out += name;
        return out;
    }

    wxLogNull quiet;
    GaugePage p;
    Shown shown { wxSize(300, 400) };
    GaugeTreePanel* tree = nullptr;
    std::shared_ptr<TestGauge> a, b, c;
};

// every control's place, size and words as the user sees them: the tree over three gauges
TEST_F(TreeCommands, LayoutTable)
{
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown.frame, QOR_TEST_DATA "/layouts/gauge_tree_panel.txt"));
}

TEST_F(TreeCommands, ArrangeCommandsMoveTheSelectedGauge)
{
    ASSERT_EQ(order(), "ABC");
    // Each step holds a command together with the query that enables it, as pointers to members,
    // so one loop checks that the command is offered, what it does and that it makes a single undo
    // step.
    struct Step
    {
        const char* name;
        const char* gauge;
        void (GaugeTreePanel::*command)();
        bool (GaugeTreePanel::*can)();
        const char* after;
    };
    // The steps build on each other and cannot be reordered: lowering B turns ABC into BAC,
    // raising it gives ABC back, A to the top gives BCA, and C to the bottom gives CBA. The checks
    // after the loop rely on that last order, with A on top and C lowest.
    const Step steps[] = {
        { "lower", "B", &GaugeTreePanel::lowerSelection, &GaugeTreePanel::canLower, "BAC" },
        { "raise", "B", &GaugeTreePanel::raiseSelection, &GaugeTreePanel::canRaise, "ABC" },
        { "to the top", "A", &GaugeTreePanel::raiseSelectionToTop, &GaugeTreePanel::canRaiseToTop, "BCA" },
        { "to the bottom", "C", &GaugeTreePanel::lowerSelectionToBottom, &GaugeTreePanel::canLowerToBottom, "CBA" },
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.name);
        selectOnly(k.gauge);
        EXPECT_TRUE((tree->*k.can)());
        const int before = p.history().commandCount();
        (tree->*k.command)();
        EXPECT_EQ(order(), k.after);
        EXPECT_EQ(p.history().commandCount(), before + 1) << "one step";
    }
    selectOnly("A");
    EXPECT_FALSE(tree->canRaise()) << "already on top";
    EXPECT_FALSE(tree->canRaiseToTop());
    EXPECT_TRUE(tree->canLower());
    EXPECT_TRUE(tree->canLowerToBottom());
    selectOnly("C");
    EXPECT_FALSE(tree->canLower()) << "already at the bottom";
    EXPECT_FALSE(tree->canLowerToBottom());
    EXPECT_TRUE(tree->canRaise());
    EXPECT_TRUE(tree->canRaiseToTop());
    p.model().selection().clear();
    EXPECT_FALSE(tree->canRaise()) << "nothing selected";
    EXPECT_FALSE(tree->canLower());
}

// A locked layout offers no Cut and no Delete, and neither removes a gauge; Copy stays.
TEST_F(TreeCommands, ALockedLayoutOffersNoCutOrDelete)
{
    selectOnly("B");
    ASSERT_TRUE(tree->canCut());
    ASSERT_TRUE(tree->canDelete());
    tree->setLayoutLocked(true);
    EXPECT_FALSE(tree->canCut());
    EXPECT_FALSE(tree->canDelete());
    EXPECT_TRUE(tree->canCopy());
    // The commands are called although their queries say no, because a shortcut could reach them
    // without asking first. Neither the stored order nor the history may change, so a refused
    // command must not even leave an empty step.
    const int steps = p.history().commandCount();
    tree->cut();
    EXPECT_FALSE(tree->deleteSelection(false));
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(p.history().commandCount(), steps);
    // The same selection is still there after unlocking, and deleting now works, which shows that
    // the lock alone was holding it back.
    tree->setLayoutLocked(false);
    EXPECT_TRUE(tree->canDelete());
    EXPECT_TRUE(tree->deleteSelection(false));
    EXPECT_EQ(order(), "AC");
}

TEST_F(TreeCommands, ShiftAndAnArrowKeyTakeTheNextGaugeIntoTheSelection)
{
    selectOnly("A");
    // The tree has to show A as selected before the key arrives, since the key extends what the
    // tree has selected. The model's selection is changed directly, so the test waits until the
    // tree has caught up.
    ASSERT_TRUE(pumpUntil([this] { return tree->tree()->sourceSelection().size() == 1; }));
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    // The Shift state is part of the event and not read from the keyboard, so it must be set here
    // for the arrow to extend the selection instead of moving it.
    down.SetShiftDown(true);
    down.SetEventObject(tree->tree()->viewport());
    tree->tree()->viewport()->GetEventHandler()->ProcessEvent(down);
    EXPECT_TRUE(pumpUntil([this] { return p.model().selection().gauges().size() == 2; }))
        << "two gauges chosen at once";
}

TEST_F(TreeCommands, TheTreeFollowsEachChangeOfTheModelsSelectionOnce)
{
    // Model and tree each pass selection changes on to the other. Counting the model's signals and
    // the tree's syncs shows whether one change goes round a second time.
    int changes = 0;
    vork::Connection counted = p.model().selection().selectionChanged.connect(
        nullptr, [&changes](const vork::ModelSelection&) { ++changes; });
    auto names = [this] {
        std::string out;
        for (const std::shared_ptr<Gauge>& g : p.model().selection().gauges())
            out += U(g->name());
        return out;
    };
    struct Step
    {
        const char* name;
        const char* gauge;
        bool add;
        const char* selected;
    };
    // The model keeps its own order (the order of choosing); the tree shows it in row order.
    const Step steps[] = {
        { "C first", "C", true, "C" },
        { "then A", "A", true, "CA" },
        { "then B", "B", true, "CAB" },
        { "C leaves", "C", false, "AB" },
        { "C again", "C", true, "ABC" },
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.name);
        const int before = changes;
        const int syncs = tree->syncCount();
        if (k.add)
            p.model().selection().add(byName(k.gauge));
        else
            p.model().selection().remove(byName(k.gauge));
        EXPECT_EQ(names(), k.selected);
        EXPECT_EQ(changes, before + 1) << "one change, not echoed back by the tree";
        EXPECT_EQ(tree->syncCount(), syncs + 1);
        // The names are single letters, so the length of the expected word is the number of gauges
        // that must be selected in the tree.
        EXPECT_EQ(tree->tree()->sourceSelection().size(), static_cast<int>(std::string(k.selected).size()));
        // The first selected gauge is the earliest chosen of those still selected, so after C has
        // left it is A.
        EXPECT_EQ(p.model().selection().first()->name(), byName(std::string(1, k.selected[0]).c_str())->name());
    }
    // The handler refers to the local counter, while the selection lives in the fixture and may
    // still change as the fixture is taken down. Disconnecting here keeps the handler from running
    // after the counter is gone.
    counted.disconnect();
}

TEST_F(TreeCommands, DeleteSelectAllAndTheirQueries)
{
    EXPECT_FALSE(tree->canDelete());
    EXPECT_FALSE(tree->canCopy());
    // The command goes in through the panel and is checked on both sides: first in the model's
    // selection, then in the tree's own. Neither side may be left behind.
    tree->selectAll();
    EXPECT_EQ(p.model().selection().gauges().size(), 3u);
    EXPECT_EQ(tree->tree()->sourceSelection().size(), 3) << "the tree shows it";
    tree->selectNone();
    EXPECT_TRUE(p.model().selection().isEmpty());
    p.model().selection().add(b);
    EXPECT_TRUE(tree->canDelete());
    EXPECT_TRUE(tree->canCopy());
    EXPECT_TRUE(tree->deleteSelection(true));
    EXPECT_EQ(order(), "AC");
    EXPECT_FALSE(tree->canDelete()) << "nothing selected after it";
}

TEST_F(TreeCommands, CutTakesTheGaugeAndPasteBringsItBack)
{
    p.model().selection().add(b);
    EXPECT_TRUE(tree->canCut());
    // Cutting leaves A and C. Pasting puts B back at the end of the stored order, which is the top
    // of the page and not its former place in the middle.
    tree->cut();
    EXPECT_EQ(order(), "AC");
    ASSERT_TRUE(tree->canPaste());
    tree->paste();
    EXPECT_EQ(p.storedOrder().size(), 3u);
    EXPECT_EQ(p.storedOrder().back(), "B") << "pasted on top";
    // The selection is cleared first, so that only A is copied whatever the paste left selected.
    // After the second paste A is still the lowest gauge, and the copy comes on top of that as a
    // fourth.
    p.model().selection().clear();
    p.model().selection().add(a);
    tree->copy();
    tree->paste();
    EXPECT_EQ(p.storedOrder().size(), 4u) << "copy keeps the original";
    EXPECT_EQ(p.storedOrder().front(), "A");
}

TEST_F(TreeCommands, ClearScreenEmptiesThePageInOneStep)
{
    // Only one gauge is selected, yet all three must go: clearing works on the page and not on the
    // selection, which has to end empty too.
    p.model().selection().add(a);
    EXPECT_TRUE(tree->canClearScreen());
    const int steps = p.history().commandCount();
    tree->clearScreen();
    EXPECT_TRUE(p.storedOrder().empty());
    EXPECT_TRUE(p.model().selection().isEmpty());
    EXPECT_EQ(p.lastUndoText(), "Clear Screen 1");
    ASSERT_GE(p.history().commandCount(), steps + 1);
    // A single undo brings all three gauges back in their old order. They are compared by stored
    // name, since the undo makes new gauge objects.
    p.history().undo();
    EXPECT_EQ(order(), "ABC");

    // A page number without a page is kept and reported as it was set, but the query turns to no
    // and the command does nothing. The count is taken again after the undo, so only the second
    // call is measured.
    tree->setPage(999);
    EXPECT_FALSE(tree->canClearScreen());
    const int now = p.history().commandCount();
    tree->clearScreen();
    EXPECT_EQ(p.history().commandCount(), now) << "no page, no step";
    EXPECT_EQ(order(), "ABC");
    EXPECT_EQ(tree->pageNumber(), 999);
}

// --- the property rows

TEST(KeyLabels, WordsOfTheLastPartOfTheKey)
{
    struct Case
    {
        const char* key;
        const char* group;
        const char* label;
    };
    // The rows fix the rules one at a time. A leading word that repeats the group is dropped, so
    // "defaultBgColour" under "defaults" loses "Default", but a label of that one word keeps it.
    // Digits become a word of their own, so "x10y" gives "X 10 Y". Short forms are written out, as
    // in "min-max". A key without any words, "gauge/__", comes back unchanged.
    const Case cases[] = {
        { "screen/defaultBgColour", "", "Default Background Colour" },
        { "screen/defaultBgColour", "defaults", "Background Colour" },
        { "screen/defaultBgColour", "DEFAULTS", "Background Colour" },
        { "screen/default", "defaults", "Default" },
        { "gauge/input_2", "", "Input 2" },
        { "gauge/input2", "", "Input 2" },
        { "gauge/min-max", "", "Minimum Maximum" },
        { "gauge/canId", "", "CAN ID" },
        { "gauge/obd.pos", "", "OBD Position" },
        { "gauge/fgRgb", "", "Foreground Colour" },
        { "gauge/x10y", "", "X 10 Y" },
        { "gauge/maxRPM", "", "Maximum RPM" },
        { "gauge/ABSState", "", "ABSState" },
        { "plain", "", "Plain" },
        { "a/b/lineWidth", "lines", "Width" },
        { "gauge/__", "", "gauge/__" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " under " + c.group);
        EXPECT_EQ(vork::toUtf8(readableKeyLabel(vork::String(c.key), vork::String(c.group))), c.label);
    }
}

/// What a row's editor should be: "check", "choice", "colour", "font", "label", "text" or "none".
std::string expectedEditor(const GaugeProperty& property)
{
    // The kind decides first and the read-only state second. A read-only colour or choice falls
    // back to a label, but a flag keeps its check box and an input filter has no editor in either
    // state.
    const bool readOnly = property.isReadOnly();
    switch (property.kind()) {
    case GaugePropertyKind::InputFilter:
        return "none";
    case GaugePropertyKind::Flag:
        return "check";
    case GaugePropertyKind::Enum:
    case GaugePropertyKind::InputChannel:
        return readOnly ? "label" : "choice";
    case GaugePropertyKind::Colour:
        return readOnly ? "label" : "colour";
    case GaugePropertyKind::Font:
        return readOnly ? "label" : "font";
    case GaugePropertyKind::ColourMap:
        return readOnly ? "label" : "colourMap";
    case GaugePropertyKind::ReadOnlyText:
        return "label";
    case GaugePropertyKind::Graphic:
    case GaugePropertyKind::Tags:
        // The empty word is a sign for the caller to skip the row, unlike "none", which demands
        // that no editor is made.
        return ""; // made elsewhere
    default:
        return readOnly ? "label" : "text";
    }
}

std::string editorKind(wxWindow* editor)
{
    // The first matching class wins, so the order matters if one editor class derives from
    // another. A window of none of these classes is "other", which is how a window from an
    // installed maker is recognised.
    if (!editor)
        return "none";
    if (dynamic_cast<vork::gui::wx::CheckBox*>(editor))
        return "check";
    if (dynamic_cast<wxChoice*>(editor))
        return "choice";
    if (dynamic_cast<vork::gui::wx::ColourPicker*>(editor))
        return "colour";
    if (dynamic_cast<GaugeFontSelector*>(editor))
        return "font";
    if (dynamic_cast<ColourMapPicker*>(editor))
        return "colourMap";
    if (dynamic_cast<vork::gui::wx::LabelSelectable*>(editor))
        return "label";
    if (dynamic_cast<vork::gui::wx::TextEdit*>(editor))
        return "text";
    return "other";
}

class Rows : public ::testing::Test
{
protected:
    Rows()
        : parent(new wxPanel(shown.frame))
    {
        // The page is handed to the model as a plain pointer, which is why the destructor takes it
        // away before the members go. The parent panel is made in the initialiser list and needs
        // the frame, so the frame must stay declared before it.
        shown.show(parent);
        model->setPage(&p.page(), p.sharedSetup());
    }
    ~Rows() override { model->setPage(nullptr, nullptr); }
    /// Every row of the model under its categories.
    std::vector<GaugePropertyRow*> rows() const
    {
        // The model is a tree of two levels, with categories on top and their properties below.
        // Property rows of another class are left out. The pointers belong to the model and a new
        // selection rebuilds its rows, so the tests call this again after each change instead of
        // keeping the list.
        std::vector<GaugePropertyRow*> out;
        for (int c = 0; c < model->rowCount(); ++c) {
            const vork::ModelIndex category = model->index(c, 0);
            for (int r = 0; r < model->rowCount(category); ++r)
                if (auto* row = dynamic_cast<GaugePropertyRow*>(model->propertyAt(model->index(r, 0, category))))
                    out.push_back(row);
        }
        return out;
    }
    /// The property a row edits, kept alive by the test.
    std::shared_ptr<GaugeProperty> sharedOf(GaugePropertyRow& row) const
    {
        // A row gives out only a reference to its property, so the owner is found by comparing
        // addresses in the model's list. Holding that owner keeps the property alive through a
        // rebuild of the rows; null means the list does not hold it.
        for (const auto& candidate : model->properties().list())
            if (candidate.get() == &row.gaugeProperty())
                return candidate;
        return nullptr;
    }
    GaugePropertyRow* rowOfKind(GaugePropertyKind kind, bool editable = true) const
    {
        // Takes the first row of the kind with the wanted editable state, or null if the page has
        // none, which callers must check.
        for (GaugePropertyRow* row : rows())
            if (row->gaugeProperty().kind() == kind && row->isEditable() == editable)
                return row;
        return nullptr;
    }

    wxLogNull quiet;
    GaugePage p;
    Shown shown;
    wxPanel* parent;
    vork::RefCountedGuardedPtr<SelectionPropertyModel> model { new SelectionPropertyModel };
};

TEST_F(Rows, EachKindGetsItsEditor)
{
    auto bar = p.add<TestBar>({ 10, 10, 20, 40 });
    auto text = p.add<TestText>({ 40, 10, 30, 30 });
    // The empty selection stands for the page itself: with no gauge chosen the model shows the
    // page's own properties. A bar and a text add kinds of property that a page may lack.
    std::vector<std::vector<std::shared_ptr<Gauge>>> selections = { {}, { bar }, { text } };
    int checked = 0;
    for (const auto& chosen : selections) {
        SCOPED_TRACE(chosen.empty() ? "the page" : U(chosen.front()->name()));
        p.model().selection().clear();
        for (const auto& g : chosen)
            p.model().selection().add(g);
        ASSERT_FALSE(rows().empty());
        for (GaugePropertyRow* row : rows()) {
            const std::string expected = expectedEditor(row->gaugeProperty());
            if (expected.empty())
                continue;
            SCOPED_TRACE(U(row->name()));
            wxWindow* editor = row->createEditor(model.get(), parent);
            EXPECT_EQ(editorKind(editor), expected);
            // A kind that needs no editor gives null, and there is nothing to destroy then. The
            // editors are destroyed through the row that made them, so the row can let go of them.
            if (editor)
                row->destroyEditor(model.get(), editor);
            ++checked;
        }
    }
    // Guards against a test that passes because nearly all rows were skipped.
    EXPECT_GT(checked, 10);
    pumpFor(10);
}

TEST_F(Rows, TheRowsFollowTheSelectionAndTheirLabels)
{
    const std::size_t pageRows = rows().size();
    ASSERT_GT(pageRows, 0u);
    for (GaugePropertyRow* row : rows()) {
        const PropInfo& info = row->gaugeProperty().info();
        // A label written in the property's information wins; only without one is it derived from
        // the key and the group. The test works out the same choice and then demands that it is
        // not empty in either case.
        EXPECT_EQ(U(row->label()), U(info.label.empty() ? readableKeyLabel(info.key, info.groupKey) : info.label))
            << U(row->name());
        EXPECT_FALSE(row->label().empty());
        EXPECT_EQ(row->valueText(), row->gaugeProperty().valueText());
    }
    auto names = [this] {
        std::vector<std::string> out;
        for (GaugePropertyRow* row : rows())
            out.push_back(U(row->name()));
        return out;
    };
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_TRUE(has(names(), "screen/name"));
    auto g = p.add<TestGauge>({ 10, 10, 20, 20 });
    p.model().selection().add(g);
    // Choosing a gauge replaces the page's rows and does not add to them. Once the selection is
    // empty the count must be that of the start, so no rows of the gauge stay behind.
    EXPECT_TRUE(has(names(), "gauge/left")) << "the gauge's rows";
    EXPECT_FALSE(has(names(), "screen/name")) << "instead of the page's";
    p.model().selection().clear();
    EXPECT_EQ(rows().size(), pageRows) << "back to the page's rows";
}

TEST_F(Rows, AFlagsCheckBoxWritesTheFlagInOneStepAndFollowsIt)
{
    GaugePropertyRow* flag = rowOfKind(GaugePropertyKind::Flag);
    ASSERT_NE(flag, nullptr) << "the page's flags";
    auto* box = dynamic_cast<vork::gui::wx::CheckBox*>(flag->createEditor(model.get(), parent));
    ASSERT_NE(box, nullptr);
    std::shared_ptr<GaugeProperty> property = sharedOf(*flag);
    ASSERT_NE(property, nullptr);
    // A flag's text is "1" or "0". If it starts at "0", the box is ticked, the text must read "1"
    // after one new step, and committing "0" from outside must take the tick away again.
    const bool was = property->valueText() == vork::String("1");
    EXPECT_EQ(box->GetValue(), was);
    const int steps = p.history().commandCount();
    box->SetValue(!was);
    // The box is set first and the signal emitted by hand, in the state a click would leave, so
    // the row's handler finds box and argument in agreement.
    box->toggled.emit(!was);
    EXPECT_EQ(U(property->valueText()), was ? "0" : "1");
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    property->commitText(vork::String(was ? "1" : "0"));
    EXPECT_EQ(box->GetValue(), was) << "the box follows the flag";
    flag->destroyEditor(model.get(), box);
    pumpFor(10);
}

TEST_F(Rows, AChoiceCommitsWhatIsChosenAndFollowsTheProperty)
{
    auto text = p.add<TestText>({ 40, 10, 30, 30 });
    // The list is built by the gauge for just this property, so the test does not depend on which
    // rows the model shows for a text. The list has to stay in scope while the property is used.
    MultiProperties list(&p.setup());
    text->addJustifyProperty(list);
    std::shared_ptr<GaugeProperty> property;
    for (const auto& candidate : list.list())
        if (candidate->kind() == GaugePropertyKind::Enum && !candidate->isReadOnly())
            property = candidate;
    ASSERT_NE(property, nullptr) << "a text's justification";
    // With fewer than two choices the neighbour worked out below would be the current one, and
    // choosing it would change nothing.
    ASSERT_GE(property->choices().size(), 2u);
    GaugePropertyRow shown(property, p.sharedSetup());
    GaugePropertyRow* row = &shown;
    const std::vector<vork::String> choices = property->choices();
    auto* choice = dynamic_cast<wxChoice*>(row->createEditor(model.get(), parent));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), choices.size());
    const int was = choice->GetSelection();
    ASSERT_NE(was, wxNOT_FOUND);
    EXPECT_EQ(U(vork::String(choice->GetString(was))), U(property->valueText()));

    auto choose = [choice](int at) {
        // wxChoice::SetSelection() sends no event, so the event a user's choice would cause is
        // made and sent here. It carries the same position as the control.
        choice->SetSelection(at);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(at);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    const int steps = p.history().commandCount();
    // Takes the next choice and wraps round at the end: with three choices and the last one, 2,
    // current, (2 + 1) % 3 gives 0. It differs from the current one for two or more choices.
    const int other = (was + 1) % int(choices.size());
    choose(other);
    EXPECT_EQ(U(property->valueText()), U(choices[other]));
    EXPECT_EQ(p.history().commandCount(), steps + 1);

    // The selection is emptied and the event sent with wxNOT_FOUND, which is -1. The row must not
    // use that as an index into the choices, and the history must not grow.
    choose(wxNOT_FOUND);
    EXPECT_EQ(U(property->valueText()), U(choices[other])) << "nothing chosen commits nothing";
    EXPECT_EQ(p.history().commandCount(), steps + 1);

    property->commitText(choices[was]);
    EXPECT_EQ(choice->GetSelection(), was) << "the choice follows the property";
    row->destroyEditor(model.get(), choice);
    pumpFor(10);
}

TEST_F(Rows, AColourPickerOverAGaugeThatWentIgnoresTheOthersChanges)
{
    auto first = p.add<TestBar>({ 10, 10, 20, 40 });
    auto second = p.add<TestBar>({ 40, 10, 20, 40 });
    // Each gauge fills a list of its own, so one gauge's property can be detached while the
    // other's stays in use, as happens when one of two selected gauges is removed.
    MultiProperties firstList(&p.setup()), secondList(&p.setup());
    first->buildProperties(firstList);
    second->buildProperties(secondList);
    std::shared_ptr<GaugeProperty> gone, kept;
    for (const auto& candidate : firstList.list())
        if (candidate->kind() == GaugePropertyKind::Colour && !candidate->isReadOnly()) {
            gone = candidate;
            break;
        }
    ASSERT_TRUE(gone) << "a bar has a colour";
    for (const auto& candidate : secondList.list())
        if (candidate->key() == gone->key())
            kept = candidate;
    ASSERT_TRUE(kept);
    // The combined property edits both at once, and a picker made for it hears of changes in
    // either. It counts as alive only while each of its parts does, which the check after
    // detaching relies on.
    std::shared_ptr<GaugeProperty> both = gone->combine({ gone, kept });
    ASSERT_TRUE(both);
    GaugePropertyRow row(both, p.sharedSetup());
    wxWindow* picker = row.createEditor(model.get(), parent);
    ASSERT_EQ(editorKind(picker), "colour");

    // The first gauge's list went; a change of the second still reaches the picker.
    gone->detach();
    ASSERT_FALSE(both->isAlive());
    // The colour is turned to text by the policy that also belongs to its property, so the test
    // does not spell out the format.
    const vork::String blue = GaugePropertyPolicy<GaugeColour>().toText(GaugeColour { 0, 0, 255, 255 });
    // This change still sends its signal to the picker, although the combined property can no
    // longer be read. The picker has to notice that and leave the signal alone instead of asking
    // the detached part.
    EXPECT_NO_THROW(kept->commitText(blue));
    EXPECT_EQ(U(kept->valueText()), U(blue));
    row.destroyEditor(model.get(), picker);
    pumpFor(10);
}

TEST_F(Rows, ATextFieldCommitsWhenEditingEnds)
{
    GaugePropertyRow* text = nullptr;
    for (GaugePropertyRow* row : rows())
        if (row->gaugeProperty().kind() == GaugePropertyKind::Text && row->isEditable())
            text = row;
    ASSERT_NE(text, nullptr);
    std::shared_ptr<GaugeProperty> property = sharedOf(*text);
    ASSERT_NE(property, nullptr);
    auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(text->createEditor(model.get(), parent));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(U(vork::String(edit->GetValue())), U(property->editorText().text));
    // The signal that ends an edit carries the new text, and the row commits that. Emitting it
    // directly avoids typing and moving the focus in a real window.
    edit->editingFinished.emit(vork::String("Renamed"));
    EXPECT_EQ(U(property->valueText()), "Renamed");
    property->commitText(vork::String("Again"));
    EXPECT_EQ(U(vork::String(edit->GetValue())), "Again") << "the field follows the property";
}

TEST_F(Rows, ATextFieldOverAGaugeThatWentKeepsItsText)
{
    auto first = p.add<TestBar>({ 10, 10, 20, 40 });
    auto second = p.add<TestBar>({ 40, 10, 20, 40 });
    MultiProperties firstList(&p.setup()), secondList(&p.setup());
    first->buildProperties(firstList);
    second->buildProperties(secondList);
    // a number that both bars share, edited in a text field
    std::shared_ptr<GaugeProperty> gone, kept, both;
    for (const auto& candidate : firstList.list()) {
        // Only an editable number will do. Two properties with one key may still refuse to combine
        // and then give null, so the search goes on until a pair does.
        if (candidate->kind() != GaugePropertyKind::Int16 || candidate->isReadOnly())
            continue;
        for (const auto& other : secondList.list())
            if (other->key() == candidate->key())
                if (std::shared_ptr<GaugeProperty> combined = candidate->combine({ candidate, other })) {
                    gone = candidate;
                    kept = other;
                    both = combined;
                }
        if (both)
            break;
    }
    ASSERT_TRUE(both) << "two bars share a number";
    // Both bars get the same number first, so the combined property has one common text and the
    // field starts at a known "7".
    gone->commitText(vork::String("7"));
    kept->commitText(vork::String("7"));
    GaugePropertyRow row(both, p.sharedSetup());
    auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(row.createEditor(model.get(), parent));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(U(vork::String(edit->GetValue())), "7");

    gone->detach();
    ASSERT_FALSE(both->isAlive());
    // The bar that remains goes on to 9 while the field keeps 7. The different number is what
    // would give away a field that still followed.
    kept->commitText(vork::String("9"));
    EXPECT_EQ(U(kept->valueText()), "9");
    EXPECT_EQ(U(vork::String(edit->GetValue())), "7") << "a field whose property went no longer follows it";
    row.destroyEditor(model.get(), edit);
    pumpFor(10);
}

// A change that rebuilds the chosen gauge's property list (its colour mode) leaves the form with each
// property once, in each mode and back again.
TEST_F(Rows, AColourModeChangeShowsEachPropertyOnce)
{
    auto text = p.add<TestText>({ 40, 10, 30, 30 });
    p.model().selection().clear();
    p.model().selection().add(text);
    const auto keys = [&] {
        std::vector<std::string> out;
        for (GaugePropertyRow* row : rows())
            out.push_back(U(row->gaugeProperty().key()));
        return out;
    };
    // Kept in the order shown, not sorted. The comparison at the end therefore demands that the
    // way back to the normal mode restores the order as well as the set of keys.
    const std::vector<std::string> normal = keys();
    ASSERT_FALSE(normal.empty());
    // The page starts in the normal mode, so Normal comes last: it checks the return and not the
    // first state. Going from Alarm straight to Limit also covers a change between two special
    // modes.
    for (TextColourMode mode : { TextColourMode::Alarm, TextColourMode::Limit, TextColourMode::Normal }) {
        SCOPED_TRACE(static_cast<int>(mode));
        text->setTextColourMode(mode);
        pumpFor(10);
        std::vector<std::string> shown = keys();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.size(), text->properties().size()) << "the form shows the gauge's list";
        // Sorting brings equal keys together, so adjacent_find sees any repeat: "a, b, b" stops at
        // the first b, while different keys run to the end. The count has been compared before, so
        // a missing key shows as well.
        std::sort(shown.begin(), shown.end());
        const auto twice = std::adjacent_find(shown.begin(), shown.end());
        // The message reads through the iterator only when the check has failed, and then it does
        // not point at the end.
        EXPECT_TRUE(twice == shown.end()) << "shown twice: " << *twice;
    }
    EXPECT_EQ(keys(), normal);
}

// A colour map row is edited through the colour map picker: its button runs the colour map dialog,
// whose confirmed map the gauge keeps; a cancelled dialog changes nothing; the picker follows a
// change made elsewhere.
TEST_F(Rows, AColourMapRowIsEditedThroughTheColourMapDialog)
{
    auto text = p.add<TestText>({ 40, 10, 30, 30 });
    ColourMap stored { 2, 0.0, 100.0 };
    int writes = 0;
    // The property reads and writes a local variable through two functions, so each write can be
    // counted and no gauge needs a colour map of its own. The functions refer to those locals, so
    // the property must not be used beyond this test.
    auto property = std::make_shared<GaugePropertyT<ColourMap>>(Gauge::info("gauge/colourDriveColourMap"),
        GaugePropertyKind::ColourMap, &p.setup(), text.get(), [&] { return stored; },
        [&](const ColourMap& m) {
            stored = m;
            ++writes;
        });
    GaugePropertyRow row(property, p.sharedSetup());
    auto* picker = dynamic_cast<ColourMapPicker*>(row.createEditor(model.get(), parent));
    ASSERT_NE(picker, nullptr) << "a colour map is edited with the colour map picker";
    EXPECT_EQ(picker->colourMap(), stored);

    const auto run = [&](int preset, int button) {
        // The answerer has to exist before the click, because the dialog opens and is answered
        // while SendClick() is still running. It chooses the preset, sends the event that a user's
        // choice would cause, and presses the given button.
        vork::gui::wx::testing::DialogAnswerer answer("design-colour-map", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<ColourMapPickerDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->presetList()->SetSelection(preset);
            wxCommandEvent chosen(wxEVT_CHOICE, dialog->presetList()->GetId());
            chosen.SetInt(preset);
            dialog->presetList()->GetEventHandler()->ProcessEvent(chosen);
            vork::gui::wx::testing::clickButton(dialog, button);
        });
        EXPECT_TRUE(picker->button()->SendClick());
        // Checks that exactly one dialog came up and that it was this one. Without it a click that
        // opened nothing would look like a cancelled dialog.
        EXPECT_EQ(answer.titles(), std::vector<std::string> { "Configure Colour Map" });
    };
    run(9, wxID_CANCEL);
    EXPECT_EQ(stored, (ColourMap { 2, 0.0, 100.0 }));
    EXPECT_EQ(writes, 0);
    run(9, wxID_OK);
    // Preset 9 replaces the first number only; the range 0 to 100 is carried through the dialog.
    // One confirmed dialog makes one write, so the counter stands at 1 after the cancelled run and
    // this one.
    EXPECT_EQ(stored, (ColourMap { 9, 0.0, 100.0 }));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(picker->colourMap(), stored);

    property->commitText(GaugePropertyPolicy<ColourMap>().toText(ColourMap { 5, 10.0, 20.0 }));
    property->refresh();
    EXPECT_EQ(stored, (ColourMap { 5, 10.0, 20.0 }));
    EXPECT_EQ(picker->colourMap(), stored) << "the picker follows the property";

    // a property whose gauge went: the picker keeps what it shows
    property->detach();
    ASSERT_FALSE(property->isAlive());
    // After detaching, refresh() must neither throw nor reach the picker, which goes on showing
    // the last map it was given.
    EXPECT_NO_THROW(property->refresh());
    EXPECT_EQ(picker->colourMap(), (ColourMap { 5, 10.0, 20.0 }));
    row.destroyEditor(model.get(), picker);
    pumpFor(10);
}

TEST_F(Rows, AFontSelectorOverAGaugeThatWentKeepsItsFont)
{
    auto first = p.add<TestText>({ 10, 10, 20, 20 });
    auto second = p.add<TestText>({ 40, 10, 20, 20 });
    MultiProperties firstList(&p.setup()), secondList(&p.setup());
    first->addFontProperty(firstList);
    second->addFontProperty(secondList);
    std::shared_ptr<GaugeProperty> gone, kept;
    for (const auto& candidate : firstList.list())
        if (candidate->kind() == GaugePropertyKind::Font && !candidate->isReadOnly())
            gone = candidate;
    ASSERT_TRUE(gone) << "a text gauge has a font";
    for (const auto& candidate : secondList.list())
        if (candidate->key() == gone->key())
            kept = candidate;
    ASSERT_TRUE(kept);
    // The two fonts differ in face and in size, so a selector that wrongly followed the change
    // could not look the same by chance.
    const GaugeFont sans { vork::String("DejaVu Sans"), 12, 0 };
    const GaugeFont serif { vork::String("DejaVu Serif"), 20, 0 };
    gone->commitText(GaugePropertyPolicy<GaugeFont>().toText(sans));
    kept->commitText(GaugePropertyPolicy<GaugeFont>().toText(sans));
    std::shared_ptr<GaugeProperty> both = gone->combine({ gone, kept });
    ASSERT_TRUE(both);
    GaugePropertyRow row(both, p.sharedSetup());
    auto* selector = dynamic_cast<GaugeFontSelector*>(row.createEditor(model.get(), parent));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->gaugeFont(), sans);

    // From here the combined property is dead because one part is, though the other gauge still
    // lives and takes the new font. The selector listens to that one as well and has to keep the
    // old font.
    gone->detach();
    ASSERT_FALSE(both->isAlive());
    kept->commitText(GaugePropertyPolicy<GaugeFont>().toText(serif));
    EXPECT_EQ(kept->valueText(), GaugePropertyPolicy<GaugeFont>().toText(serif));
    EXPECT_EQ(selector->gaugeFont(), sans) << "a selector whose property went no longer follows it";
    row.destroyEditor(model.get(), selector);
    pumpFor(10);
}

TEST_F(Rows, AFlagCheckBoxOverAPageThatWentKeepsItsTick)
{
    const std::vector<std::uint16_t> numbers = p.setup().screen().numbers();
    // Two pages are needed, one to detach and one that goes on. Page properties are built straight
    // from the pages here, without the model and its selection.
    ASSERT_GE(numbers.size(), 2u);
    MultiProperties firstList(&p.setup()), secondList(&p.setup());
    buildPageProperties(*p.setup().screen().page(numbers[0]), firstList);
    buildPageProperties(*p.setup().screen().page(numbers[1]), secondList);
    const vork::String favourite = screenPropertyKeys().favourite.name();
    std::shared_ptr<GaugeProperty> gone, kept;
    for (const auto& candidate : firstList.list())
        if (candidate->key() == favourite)
            gone = candidate;
    for (const auto& candidate : secondList.list())
        if (candidate->key() == favourite)
            kept = candidate;
    // Both are checked together, as the combining below needs a property from each page under the
    // same key.
    ASSERT_TRUE(gone && kept) << "each page has its favourite flag";
    gone->commitText(vork::String("0"));
    kept->commitText(vork::String("0"));
    std::shared_ptr<GaugeProperty> both = gone->combine({ gone, kept });
    ASSERT_TRUE(both);
    GaugePropertyRow row(both, p.sharedSetup());
    auto* box = dynamic_cast<vork::gui::wx::CheckBox*>(row.createEditor(model.get(), parent));
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->GetValue());
    // Both pages are set to 1 while they live, which gives the box a tick to lose. After the
    // detaching the second page returns to 0, so a box that still followed would be seen without
    // its tick.
    gone->commitText(vork::String("1"));
    kept->commitText(vork::String("1"));
    ASSERT_TRUE(box->GetValue()) << "the box follows both pages while they live";

    gone->detach();
    ASSERT_FALSE(both->isAlive());
    kept->commitText(vork::String("0"));
    EXPECT_EQ(U(kept->valueText()), "0");
    EXPECT_TRUE(box->GetValue()) << "a box whose property went no longer follows it";
    row.destroyEditor(model.get(), box);
    pumpFor(10);
}

TEST_F(Rows, AnInstalledMakerIsAskedFirst)
{
    int asked = 0;
    addGaugePropertyEditorMaker([&asked](wxWindow* at, const std::shared_ptr<GaugeProperty>& property,
                                    const std::shared_ptr<::Setup>&) -> wxWindow* {
        ++asked;
        // A maker that returns null passes the property on, and the built-in editors get their
        // turn. For a flag it returns a bare panel, which no built-in editor is, so the source of
        // the window is plain.
        return property->kind() == GaugePropertyKind::Flag ? new wxPanel(at) : nullptr;
    });
    // Adding an empty maker must be harmless: it is neither called nor does it hide the one
    // installed before it.
    addGaugePropertyEditorMaker(nullptr);
    GaugePropertyRow* flag = rowOfKind(GaugePropertyKind::Flag);
    ASSERT_NE(flag, nullptr);
    wxWindow* editor = flag->createEditor(model.get(), parent);
    EXPECT_EQ(editorKind(editor), "other") << "the maker's window";
    EXPECT_EQ(asked, 1);
    // Makers are kept outside the rows and this one refers to a local counter, so the list has to
    // be emptied before the test ends. The second editor shows that the built-in check box is
    // back, with no further question to the old maker.
    clearGaugePropertyEditorMakers();
    wxWindow* plain = flag->createEditor(model.get(), parent);
    EXPECT_EQ(editorKind(plain), "check");
    EXPECT_EQ(asked, 1);
    flag->destroyEditor(model.get(), editor);
    flag->destroyEditor(model.get(), plain);
    pumpFor(10);
}

// --- the form over a selection

TEST_F(Rows, TheFormShowsOneHeadingPerCategoryAndOneRowPerProperty)
{
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 400, 350);
    form->setModel(model.get());
    // The form is compared with the model level by level: categories, headings, rows in each. The
    // sum then has to match the rows that rows() finds, so no property is left out and none
    // appears twice over the whole form.
    std::size_t shownRows = 0;
    ASSERT_EQ(form->categories().size(), static_cast<std::size_t>(model->rowCount()));
    for (std::size_t c = 0; c < form->categories().size(); ++c) {
        const auto& category = form->categories()[c];
        EXPECT_EQ(U(vork::String(category->heading->GetLabel())),
            U(model->text(model->index(static_cast<int>(c), 0), vork::RoleDisplay)));
        EXPECT_EQ(static_cast<int>(category->properties.size()), model->rowCount(model->index(static_cast<int>(c), 0)));
        shownRows += category->properties.size();
    }
    EXPECT_EQ(shownRows, rows().size());
    auto g = p.add<TestGauge>({ 10, 10, 20, 20 });
    p.model().selection().add(g);
    // The form may rebuild itself through the event loop after the selection has changed, so the
    // loop runs before its categories are read again.
    pumpFor(10);
    std::size_t after = 0;
    for (const auto& category : form->categories())
        after += category->properties.size();
    EXPECT_EQ(after, rows().size()) << "rebuilt for the gauge";
    // The form lets go of the model before it is destroyed, and must then have no categories left.
    form->setModel(nullptr);
    EXPECT_TRUE(form->categories().empty());
    form->Destroy();
}

TEST_F(Rows, TheFormPutsLabelsBesideTheirEditorsAndTheFontUnderItsLabel)
{
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 420, 700);
    // A model without rows tests the notice first. Setting the real model afterwards shows that
    // the notice goes away again.
    vork::RefCountedGuardedPtr<vork::PropertyModel> empty { new vork::PropertyModel };
    form->setModel(empty.get());
    EXPECT_TRUE(form->showsNoProperties()) << "a model without categories";
    form->setModel(model.get());
    EXPECT_FALSE(form->showsNoProperties());
    form->Layout();
    EXPECT_GE(form->GetMinSize().x, 264);
    const PropertyForm::PropertyRow* name = nullptr;
    const PropertyForm::PropertyRow* font = nullptr;
    const PropertyForm::PropertyRow* flag = nullptr;
    // Finds three rows by name, one for each way of laying out. The pointers lead into rows owned
    // by the form and are good only until its model is set again.
    for (const auto& category : form->categories())
        for (const auto& row : category->properties) {
            const std::string key = U(row->property->name());
            if (key == "screen/name")
                name = row.get();
            else if (key == "screen/defaultFont")
                font = row.get();
            else if (key == "screen/enabled")
                flag = row.get();
        }
    ASSERT_TRUE(name && font && flag);
    ASSERT_TRUE(name->label && name->editor);
    EXPECT_EQ(U(vork::String(name->label->GetLabel())), U(name->property->label()));
    EXPECT_EQ(U(vork::String(name->label->GetToolTipText())), U(name->property->description()));
    EXPECT_EQ(U(vork::String(name->editor->GetToolTipText())), U(name->property->description()));
    const wxRect nameLabel = name->label->GetRect();
    const wxRect nameEditor = name->editor->GetRect();
    EXPECT_GE(nameEditor.x, nameLabel.GetRight()) << "the editor right of its label";
    // Two windows count as being on one line when they overlap in height, as their heights may
    // differ. A label from 10 to 25 and an editor from 8 to 30 pass: 8 is above 25, and 10 is
    // above 30.
    EXPECT_LT(nameEditor.y, nameLabel.GetBottom()) << "on the same line";
    EXPECT_LT(nameLabel.y, nameEditor.GetBottom());
    EXPECT_GE(nameEditor.width, 100);

    ASSERT_TRUE(flag->label && flag->editor);
    // The label is a single blank and not missing, so the check box still stands in the editors'
    // column.
    EXPECT_EQ(U(vork::String(flag->label->GetLabel())), " ") << "a check box names itself";
    ASSERT_TRUE(font->label && font->editor);
    const wxRect fontLabel = font->label->GetRect();
    const wxRect fontEditor = font->editor->GetRect();
    EXPECT_GE(fontEditor.y, fontLabel.GetBottom()) << "the font selector under its label";
    EXPECT_LE(fontEditor.x, fontLabel.x) << "across both columns";

    for (const auto& category : form->categories()) {
        SCOPED_TRACE(U(vork::String(category->heading->GetLabel())));
        ASSERT_FALSE(category->properties.empty());
        const auto& first = category->properties.front();
        const auto& last = category->properties.back();
        // A row may have only a label or only an editor, so the topmost window is the label if
        // there is one and the lowest is the editor if there is one. The heading and the line are
        // then compared with windows that exist.
        wxWindow* top = first->label ? static_cast<wxWindow*>(first->label) : first->editor;
        wxWindow* bottom = last->editor ? last->editor : static_cast<wxWindow*>(last->label);
        EXPECT_LT(category->heading->GetRect().y, top->GetRect().y) << "the heading above its rows";
        EXPECT_GT(category->separator->GetRect().y, bottom->GetRect().y) << "the line after them";
        EXPECT_EQ(category->separator->GetSize().y, 1);
    }
    vork::gui::wx::testing::saveScreenshot(shown.frame, "property_form_page");
    form->setModel(nullptr);
    form->Destroy();
}

// A row without an editor keeps its label alone; an editor with a tip of its own keeps the tip and
// its own width; the others get the property's description and at least 100 across.
TEST_F(Rows, EditorsKeepTheirOwnTipsAndARowMayHaveNone)
{
    struct Makers
    {
        // Empties the makers on every way out of the test, including a failed ASSERT, so later
        // tests get the built-in editors again.
        ~Makers() { clearGaugePropertyEditorMakers(); }
    } makers;
    addGaugePropertyEditorMaker([](wxWindow* at, const std::shared_ptr<GaugeProperty>& property,
                                    const std::shared_ptr<::Setup>&) -> wxWindow* {
        if (property->kind() != GaugePropertyKind::Flag)
            return nullptr;
        auto* own = new wxPanel(at, wxID_ANY, wxDefaultPosition, wxSize(40, 20));
        // The minimum of 40 is well below the 100 other editors get, so a form that widened this
        // one would be caught.
        own->SetMinSize(wxSize(40, 20));
        own->SetToolTip("own tip");
        return own;
    });
    GaugePropertyRow* gone = nullptr;
    for (GaugePropertyRow* row : rows())
        if (U(row->name()) == "screen/name")
            gone = row;
    ASSERT_NE(gone, nullptr);
    std::shared_ptr<GaugeProperty> kept = sharedOf(*gone);
    ASSERT_TRUE(kept);
    // The property goes before the form is built, so the form meets a row whose property is
    // already dead and has to lay out the label alone.
    kept->detach();
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 420, 700);
    form->setModel(model.get());
    const PropertyForm::PropertyRow* name = nullptr;
    const PropertyForm::PropertyRow* flag = nullptr;
    const PropertyForm::PropertyRow* text = nullptr;
    for (const auto& category : form->categories())
        for (const auto& row : category->properties) {
            const std::string key = U(row->property->name());
            if (key == "screen/name")
                name = row.get();
            else if (key == "screen/enabled")
                flag = row.get();
            else if (!text && row->editor && dynamic_cast<wxTextCtrl*>(row->editor))
                text = row.get();
        }
    ASSERT_TRUE(name && flag);
    EXPECT_EQ(name->editor, nullptr) << "a property that went gets no editor";
    ASSERT_TRUE(name->label);
    ASSERT_TRUE(flag->editor);
    EXPECT_EQ(U(vork::String(flag->editor->GetToolTipText())), "own tip");
    EXPECT_EQ(flag->editor->GetMinSize(), wxSize(40, 20));
    ASSERT_TRUE(text);
    EXPECT_EQ(U(vork::String(text->editor->GetToolTipText())), U(text->property->description()));
    EXPECT_EQ(text->editor->GetMinSize().x, 100);
    form->setModel(nullptr);
    form->Destroy();
}

// every control's place, size and words as the user sees them: the page's form, then a form without
// categories
TEST_F(Rows, LayoutTables)
{
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 420, 700);
    form->setModel(model.get());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*form, QOR_TEST_DATA "/layouts/property_form_page.txt"));
    vork::RefCountedGuardedPtr<vork::PropertyModel> empty { new vork::PropertyModel };
    // The same form is given the empty model after the full one, so its second table also shows
    // that nothing of the page's layout is left over.
    form->setModel(empty.get());
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*form, QOR_TEST_DATA "/layouts/property_form_empty.txt"));
    form->setModel(nullptr);
    form->Destroy();
}

// Without properties the form needs the notice and a gap of five below it, and 264 across beside
// its scroll bar.
TEST_F(Rows, TheFormsMinimumSizes)
{
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 420, 700);
    vork::RefCountedGuardedPtr<vork::PropertyModel> empty { new vork::PropertyModel };
    form->setModel(empty.get());
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, form);
    ASSERT_TRUE(form->GetSizer());
    // The height needed is that of the notice plus 5: a notice 17 high asks for 22.
    EXPECT_EQ(form->GetSizer()->GetMinSize().y, form->noPropertiesLabel()->GetBestSize().y + 5);
    // The scroll bar's width is asked of the system and added to the 264: with a bar of 15 the
    // minimum is 279. A height of -1 sets no minimum, since the form can scroll.
    EXPECT_EQ(form->GetMinSize(), wxSize(264 + bar, -1));
    form->setModel(nullptr);
    form->Destroy();
}

TEST_F(Rows, FocusingTheFormGoesToTheFirstRowThatTakesInput)
{
    auto* form = new PropertyForm(parent);
    form->SetSize(0, 0, 420, 700);
    form->setModel(model.get());
    shown.frame->Raise();
    form->focusFirstEditor();
    // the toolkit tells of the focus through the event loop
    const auto focusedRow = [&]() -> const PropertyForm::PropertyRow* {
        wxWindow* focus = wxWindow::FindFocus();
        for (const auto& category : form->categories())
            for (const auto& row : category->properties)
                for (wxWindow* w = focus; w; w = w->GetParent())
                    if (w == row->editor)
                        return row.get();
        return nullptr;
    };
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return focusedRow() != nullptr; }, 10000));
    EXPECT_EQ(U(focusedRow()->property->name()), "screen/name");
    form->setModel(nullptr);
    form->Destroy();
}

// --- the screen list

class ScreenList : public ::testing::Test
{
protected:
    ScreenList()
    {
        // The holder is the window the list opens over. The page numbers are read from the setup
        // because the tests must not assume how makeSetup() numbers its pages.
        holder = shown.show(new wxPanel(shown.frame));
        numbers = setup->screen().numbers();
    }
    ~ScreenList() override
    {
        // The weak reference is null if the test has already closed the list. Otherwise the list
        // is destroyed and the loop run here, while the settings it writes to on closing still
        // exist.
        if (ScreenListPopup* open = popup.get())
            open->Destroy();
        pumpFor(10);
    }
    ScreenListPopup* open()
    {
        // The list deletes itself when it closes, so nothing owns the pointer. The weak reference
        // turns null at that moment, and closed() waits for just that.
        auto* made = new ScreenListPopup(holder, setup, nullptr, &store);
        made->pageChosen.connect(nullptr, [this](std::uint16_t n) { chosen.push_back(n); });
        made->Show();
        popup = made;
        pumpUntil([made] { return made->IsShownOnScreen(); });
        return made;
    }
    bool closed() { return pumpUntil([this] { return popup.get() == nullptr; }); }
    bool select(std::uint16_t number)
    {
        return pumpUntil([&] {
            // Asks for the page again at each poll until the panel reports it as selected, so a
            // call that comes before the page is listed does not decide the result. A list must be
            // open.
            popup->showPage(number);
            return popup->libraryPanel()->selectedPageNumber() == number;
        });
    }
    // Static, so that the functions in the case tables can use it without capturing the fixture.
    static wxKeyEvent key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        return event;
    }

    wxLogNull quiet;
    std::shared_ptr<::Setup> setup = library_testing::makeSetup({ { "One", "", "", false }, { "Two", "", "", false } });
    std::vector<std::uint16_t> numbers;
    // Declared before the frame and so destroyed after it: the list keeps a pointer to these
    // settings and writes its options there when it closes.
    vork::Settings store;
    Shown shown { wxSize(600, 500) };
    wxPanel* holder = nullptr;
    wxWeakRef<ScreenListPopup> popup;
    std::vector<int> chosen;
};

// every control's place, size and words as the user sees them: the list over a setup's pages
TEST_F(ScreenList, LayoutTable)
{
    ScreenListPopup* list = open();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*list, QOR_TEST_DATA "/layouts/screen_list_popup.txt"));
}

TEST_F(ScreenList, CoversItsParentLessAMargin)
{
    ScreenListPopup* list = open();
    const wxSize parent = holder->GetSize();
    // The list is 64 smaller than the holder each way: over a holder of 600 by 460 it measures 536
    // by 396.
    EXPECT_EQ(list->GetSize(), wxSize(parent.x - 64, parent.y - 64));
    const wxColour face = vork::gui::wx::SmartColour("System/ButtonFace").colour();
    // GetRGB() packs the three colour channels only, so a difference in alpha does not count.
    EXPECT_EQ(list->GetBackgroundColour().GetRGB(), face.GetRGB()) << "the colour of a button face";
    vork::gui::wx::testing::saveScreenshot(list, "screen_list_popup_alone");
}

TEST_F(ScreenList, OrdersThePagesOfOneSetupByNameOnly)
{
    ScreenListPopup* list = open();
    ScreenLibrarySortSelector* sort = list->libraryPanel()->sortSelector();
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->GetCount(), 3u) << "no date or file name orders";
}

TEST_F(ScreenList, ReturnChoosesTheSelectedPageAndCloses)
{
    ASSERT_GE(numbers.size(), 2u);
    open();
    ASSERT_TRUE(select(numbers[1]));
    wxKeyEvent enter = key(WXK_RETURN);
    // The event is given to the list's filter directly, without going through the application. -1
    // is wxEventFilter's Event_Skip: the list acts on the key but lets it continue on its way.
    EXPECT_EQ(popup->filterEvent(enter), -1);
    EXPECT_TRUE(closed());
    EXPECT_EQ(chosen, (std::vector<int> { numbers[1] }));

    open();
    ASSERT_TRUE(select(numbers[0]));
    wxKeyEvent numpad = key(WXK_NUMPAD_ENTER);
    popup->filterEvent(numpad);
    EXPECT_TRUE(closed());
    // The chosen numbers add up over both openings, so the second check shows that each opening
    // announced its page once and in order.
    EXPECT_EQ(chosen, (std::vector<int> { numbers[1], numbers[0] }));
}

TEST_F(ScreenList, ClosingWithoutAChoice)
{
    struct Case
    {
        const char* name;
        std::function<void(ScreenListPopup&)> act;
    };
    // Each case gets a list of its own, because the one before has been closed. All must close it
    // without a page being announced.
    const Case cases[] = {
        { "Escape",
            [](ScreenListPopup& list) {
                wxKeyEvent escape = key(WXK_ESCAPE);
                list.filterEvent(escape);
            } },
        { "a click outside",
            [this](ScreenListPopup& list) {
                wxMouseEvent click(wxEVT_LEFT_DOWN);
                click.SetEventObject(holder);
                // The position is relative to the holder, which is larger than the list, so a
                // point at its corner lies beside the list. The right click below uses the
                // opposite corner.
                click.SetPosition(wxPoint(2, 2));
                list.filterEvent(click);
            } },
        { "a right click outside",
            [this](ScreenListPopup& list) {
                wxMouseEvent click(wxEVT_RIGHT_DOWN);
                click.SetEventObject(holder);
                click.SetPosition(wxPoint(holder->GetSize().x - 3, holder->GetSize().y - 3));
                list.filterEvent(click);
            } },
        { "the list deactivated",
            [](ScreenListPopup& list) {
                wxActivateEvent off(wxEVT_ACTIVATE, false);
                off.SetEventObject(&list);
                list.filterEvent(off);
            } },
        { "the window resized",
            [this](ScreenListPopup& list) {
                // The event carries a width 10 more than the frame has now. That difference is
                // what makes it a resize: an event with the current size leaves the list open, as
                // the next test shows.
                wxSizeEvent size(shown.frame->GetSize() + wxSize(10, 0));
                size.SetEventObject(shown.frame);
                list.filterEvent(size);
            } },
        { "Enter with nothing selected",
            [](ScreenListPopup& list) {
                // Return closes the list with or without a selection, but a page is announced only
                // if one is selected.
                list.libraryPanel()->grid()->clearSelection();
                wxKeyEvent enter = key(WXK_RETURN);
                list.filterEvent(enter);
            } },
        { "the focus went to the window below",
            [this](ScreenListPopup& list) {
                ASSERT_NE(vork::gui::wx::theApp, nullptr);
                vork::gui::wx::theApp->focusChangedSignal().emit(list.libraryPanel()->grid(), holder);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenListPopup* list = open();
        c.act(*list);
        EXPECT_TRUE(closed());
        EXPECT_TRUE(chosen.empty());
    }
}

TEST_F(ScreenList, EventsThatKeepItOpen)
{
    struct Case
    {
        const char* name;
        std::function<void(ScreenListPopup&)> act;
    };
    // Most of these are near relations of the closing cases: the same kind of event, but with
    // another window, another direction or an unchanged size. They show that the filter looks at
    // more than the event's type.
    const Case cases[] = {
        { "another key", [](ScreenListPopup& list) {
             wxKeyEvent other = key('X');
             list.filterEvent(other);
         } },
        { "a click inside", [](ScreenListPopup& list) {
             wxMouseEvent click(wxEVT_LEFT_DOWN);
             click.SetEventObject(&list);
             click.SetPosition(wxPoint(list.GetClientSize().x / 2, list.GetClientSize().y / 2));
             list.filterEvent(click);
         } },
        { "the list activated", [](ScreenListPopup& list) {
             wxActivateEvent on(wxEVT_ACTIVATE, true);
             on.SetEventObject(&list);
             list.filterEvent(on);
         } },
        { "another window deactivated", [this](ScreenListPopup& list) {
             wxActivateEvent off(wxEVT_ACTIVATE, false);
             off.SetEventObject(shown.frame);
             list.filterEvent(off);
         } },
        { "the window laid out at its size", [this](ScreenListPopup& list) {
             wxSizeEvent size(shown.frame->GetSize());
             size.SetEventObject(shown.frame);
             list.filterEvent(size);
         } },
        { "another window resized", [this](ScreenListPopup& list) {
             wxSizeEvent size(wxSize(5, 5));
             size.SetEventObject(holder);
             list.filterEvent(size);
         } },
        { "the focus moved inside the list", [this](ScreenListPopup& list) {
             ASSERT_NE(vork::gui::wx::theApp, nullptr);
             vork::gui::wx::theApp->focusChangedSignal().emit(holder, list.libraryPanel()->grid());
         } },
        { "the focus went to the list itself", [this](ScreenListPopup& list) {
             vork::gui::wx::theApp->focusChangedSignal().emit(holder, &list);
         } },
    };
    // One list goes through all the cases, so it also has to survive them one after another.
    ScreenListPopup* list = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*list);
        // A list that closes may go only once the event loop runs. Without this pause a wrongly
        // started closing could pass the check.
        pumpFor(20);
        EXPECT_EQ(popup.get(), list);
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ScreenList, ShowPageSelectsOnlyPagesItHolds)
{
    ScreenListPopup* list = open();
    ASSERT_TRUE(select(numbers[1]));
    // No page of the setup has this number. The earlier selection must stay, and choose() then
    // announces that page and not the unknown one.
    list->showPage(60000);
    EXPECT_EQ(list->libraryPanel()->selectedPageNumber(), numbers[1]) << "an unknown page changes nothing";
    list->choose();
    EXPECT_TRUE(closed());
    EXPECT_EQ(chosen, (std::vector<int> { numbers[1] }));
}

TEST_F(ScreenList, ItsOptionsAreKeptWhenItCloses)
{
    // The settings are fresh for each test, so the key has no value before the list has closed
    // once. This makes the later check proof that closing wrote it.
    EXPECT_TRUE(store.getValue(vork::String("ScreenListPopup/options")).toString().empty());
    ScreenListPopup* list = open();
    list->Destroy();
    pumpUntil([this] { return popup.get() == nullptr; });
    EXPECT_FALSE(store.getValue(vork::String("ScreenListPopup/options")).toString().empty());
}

TEST_F(ScreenList, WithoutASetupItListsNothing)
{
    auto* list = new ScreenListPopup(holder, nullptr, nullptr, nullptr);
    // The list is made here without open(), so the weak reference is set by hand; closed() and the
    // fixture's destructor depend on it.
    popup = list;
    list->Show();
    list->showPage(1);
    // With no setup there is no page to select, and -1 is the answer for that. choose() must still
    // close the list, and there are no settings to keep the options in.
    EXPECT_EQ(list->libraryPanel()->selectedPageNumber(), -1);
    list->choose();
    EXPECT_TRUE(closed());
}

} // namespace
