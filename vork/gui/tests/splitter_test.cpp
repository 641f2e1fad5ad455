// The splitter layout: how the remembered sizes share the space, pane minimums, the sash's drag
// (called directly and by the simulated mouse), the state text and its settings property, and the
// splitter panel built on the layout.
#include "vork/gui/splitter.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/settings/settings_property.h"
#include "vork/value/variant.h"
#include "vork/widgets/toolkit_theme.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::saveScreenshot;

struct LayoutFixture
{
    LayoutFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(30, 30), wxSize(900, 700));
        owner = new wxPanel(frame);
        first = new wxPanel(owner);
        second = new wxPanel(owner);
        first->SetBackgroundColour(*wxBLUE);
        second->SetBackgroundColour(*wxGREEN);
        layout = new SplitterLayout(owner);
        owner->SetSizer(layout);
        layout->sizesChanged.connect(nullptr, [this] { ++changes; });
    }
    ~LayoutFixture() { frame->Destroy(); }

    void size(int w, int h) { layout->SetDimension(wxPoint(0, 0), wxSize(w, h)); }

    wxFrame* frame;
    wxPanel* owner;
    wxPanel* first;
    wxPanel* second;
    SplitterLayout* layout;
    int changes = 0;
};

TEST(SplitterLayout, SashWidthIsTheDefaultSpacing)
{
    // the pixel expectations below assume the 5-pixel spacing at 96 dots per inch
    LayoutFixture f;
    f.layout->setPanes(f.first, f.second, true);
    f.size(405, 100);
    EXPECT_EQ(f.layout->sash()->GetSize(), wxSize(5, 100));
}

TEST(SplitterLayout, SizesShareTheSpace)
{
    struct Case
    {
        const char* name;
        bool horizontal;
        int firstSize, secondSize;
        wxSize size;
        int firstLength, secondLength; // along the split
    };
    const Case cases[] = {
        { "neither set halves", true, -1, -1, { 405, 100 }, 200, 200 },
        { "first kept", true, 250, -1, { 405, 100 }, 250, 150 },
        { "first kept when wider", true, 250, -1, { 605, 100 }, 250, 350 },
        { "second kept, vertical", false, -1, 120, { 100, 405 }, 280, 120 },
        { "second kept when taller", false, -1, 120, { 100, 305 }, 180, 120 },
        { "proportion 300:100 of 800", true, 300, 100, { 805, 50 }, 600, 200 },
        { "two zero sizes halve", true, 0, 0, { 405, 100 }, 200, 200 },
        { "first larger than the space", true, 1000, -1, { 405, 100 }, 376, 24 },
        { "second larger than the space", false, -1, 1000, { 100, 405 }, 24, 376 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        f.layout->setPanes(f.first, f.second, c.horizontal);
        f.layout->setSizes(c.firstSize, c.secondSize);
        f.size(c.size.x, c.size.y);
        const wxSize a = f.first->GetSize();
        const wxSize b = f.second->GetSize();
        EXPECT_EQ(c.horizontal ? a.x : a.y, c.firstLength);
        EXPECT_EQ(c.horizontal ? b.x : b.y, c.secondLength);
        // across the split both panes take the whole length
        EXPECT_EQ(c.horizontal ? a.y : a.x, c.horizontal ? c.size.y : c.size.x);
        // the second pane starts after the first and the sash
        const wxPoint p = f.second->GetPosition();
        EXPECT_EQ(c.horizontal ? p.x : p.y, c.firstLength + 5);
        EXPECT_EQ(f.layout->firstRect(), wxRect(f.first->GetPosition(), a));
    }
}

TEST(SplitterLayout, PaneMinimums)
{
    LayoutFixture f;
    f.first->SetMinSize(wxSize(30, 10));
    f.layout->setPanes(f.first, f.second, true);
    f.layout->setSizes(0, -1);
    f.size(405, 100);
    EXPECT_EQ(f.first->GetSize().x, 30); // its own minimum beats the layout's 24
    f.layout->setSizes(-1, 0);
    EXPECT_EQ(f.second->GetSize().x, 24); // small minimum: the layout's least pane
    EXPECT_EQ(f.first->GetSize().x, 400 - 24);
}

// With the contents counted, a pane gives way no further than its contents need: a row of fixed
// controls holds the sash, a scrolling window counts with room for its scroll bars (not its whole
// contents), a panel that places its page itself counts the page's; the splitter's least size is the
// panes' together. Off, the panes keep the window's own least size as before.
TEST(SplitterLayout, ContentsLeastHoldsTheSashWhereAPaneWouldBeCut)
{
    struct Case
    {
        const char* name;
        bool on;
        bool hosted; // the row and the list on a page placed by a plain panel
        int firstLength; // with the sash dragged to the start
    };
    const Case cases[] = {
        { "off: the layout's least pane", false, false, 24 },
        { "on: the row's width", true, false, 300 },
        { "on, on a hosted page: the page's row", true, true, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        wxWindow* pane = f.first;
        wxWindow* holder = f.first;
        if (c.hosted) {
            holder = new wxPanel(f.first); // placed by hand, no sizer
            holder->SetSize(10, 10);
        }
        auto* list = new wxScrolledWindow(holder, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        list->SetVirtualSize(2000, 2000);
        list->SetScrollRate(10, 10);
        auto* row = new wxPanel(holder);
        row->SetMinSize(wxSize(300, 30));
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(list, 1, wxEXPAND);
        column->Add(row, 0, wxEXPAND);
        holder->SetSizer(column);
        pane->SetMinSize(wxSize(1, 1));
        f.layout->setContentsLeast(c.on);
        f.layout->setPanes(f.first, f.second, true);
        f.size(805, 500);
        int position = 0;
        f.layout->onSashDragged(position);
        EXPECT_EQ(position, c.firstLength);
        const wxSize least = f.layout->CalcMin();
        if (c.on) {
            // the empty pane still gets the least pane length when laid out: counted, or the row
            // would give it that much
            EXPECT_EQ(least.x, 300 + 5 + 24) << "the row, the sash and the empty pane's least length";
            f.size(least.x, 500);
            EXPECT_GE(f.first->GetSize().x, 300) << "laid out at its least size, the row stays whole";
            // the list counts with room for its scroll bars, not its 2000 pixels
            EXPECT_GT(least.y, 30);
            EXPECT_LT(least.y, 300);
        } else {
            EXPECT_EQ(least, wxSize(1 + 1 + 5, 1));
        }
        // the measuring leaves every least size as it was
        EXPECT_EQ(list->GetMinSize(), wxDefaultSize);
        EXPECT_EQ(holder->GetMinSize(), c.hosted ? wxDefaultSize : wxSize(1, 1));
    }
}

// Below the sum of the minimums the panes still lie inside the length: the pane of a set length
// keeps its minimum and the free one gives way, with both or neither set they share by their
// minimums, and none goes below the least pane length (half the space when even that does not fit).
TEST(SplitterLayout, MinimumsThatDoNotFitShareTheLength)
{
    struct Case
    {
        const char* name;
        bool horizontal;
        int firstSize, secondSize;
        int length; // along the split, the sash's 5 included
        int firstLength, secondLength;
    };
    // minimums 100 and 60: they fit a length of 165
    const Case cases[] = {
        { "above", true, 250, -1, 405, 250, 150 },
        { "above, second kept", true, -1, 250, 405, 150, 250 },
        { "at", true, 250, -1, 165, 100, 60 },
        { "at, second kept", true, -1, 250, 165, 100, 60 },
        { "below, first kept", true, 250, -1, 145, 100, 40 },
        { "below, second kept", true, -1, 250, 145, 80, 60 },
        { "below, neither set", true, -1, -1, 145, 87, 53 },
        { "below, both set", true, 300, 100, 145, 87, 53 },
        { "below, vertical", false, 250, -1, 145, 100, 40 },
        { "the free pane at the least length", true, 250, -1, 65, 36, 24 },
        { "less than two least lengths", true, 250, -1, 45, 20, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        f.first->SetMinSize(wxSize(100, 100));
        f.second->SetMinSize(wxSize(60, 60));
        f.layout->setPanes(f.first, f.second, c.horizontal);
        f.layout->setSizes(c.firstSize, c.secondSize);
        f.size(c.horizontal ? c.length : 300, c.horizontal ? 300 : c.length);
        const wxSize a = f.first->GetSize();
        const wxSize b = f.second->GetSize();
        EXPECT_EQ(c.horizontal ? a.x : a.y, c.firstLength);
        EXPECT_EQ(c.horizontal ? b.x : b.y, c.secondLength);
        // what the layout asks of its owner: both minimums and the sash along, the larger across
        EXPECT_EQ(f.layout->CalcMin(), c.horizontal ? wxSize(165, 100) : wxSize(100, 165));
        const wxRect end = f.layout->secondRect();
        EXPECT_EQ(c.horizontal ? end.GetRight() : end.GetBottom(), c.length - 1) << "the panes end with the length";
        // a drag cannot move the forced division, and what the user set stays for a larger length
        int position = c.firstLength + 30;
        f.layout->onSashDragged(position);
        if (c.length < 165) {
            EXPECT_EQ(position, c.firstLength);
            EXPECT_EQ(f.layout->firstSize(), c.firstSize);
            EXPECT_EQ(f.layout->secondSize(), c.secondSize);
        }
    }
}

TEST(SplitterLayout, DraggingClampsAndFollowsTheResizeRule)
{
    struct Case
    {
        const char* name;
        int firstSize, secondSize;
        int proposed;
        int position; // after clamping
        int newFirst, newSecond;
    };
    // horizontal, width 405: available 400
    const Case cases[] = {
        { "beyond the end", -1, -1, 1000, 400 - 40, 360, 40 }, // second pane's minimum 40
        { "before the start", -1, -1, -5, 24, 24, 376 },
        { "neither set: both set", -1, -1, 100, 100, 100, 300 },
        { "second set: stays second", -1, 50, 100, 100, -1, 300 },
        { "first set: stays first", 80, -1, 100, 100, 100, -1 },
        { "first set to nothing: stays first", 0, -1, 100, 100, 100, -1 },
        { "second set to nothing: stays second", -1, 0, 100, 100, -1, 300 },
        { "both set: both", 80, 80, 150, 150, 150, 250 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        f.second->SetMinSize(wxSize(40, 10));
        f.layout->setPanes(f.first, f.second, true);
        f.layout->setSizes(c.firstSize, c.secondSize);
        f.size(405, 100);
        ASSERT_EQ(f.layout->available(), 400);
        int position = c.proposed;
        f.layout->onSashDragged(position);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(f.layout->firstSize(), c.newFirst);
        EXPECT_EQ(f.layout->secondSize(), c.newSecond);
    }
}

TEST(SplitterLayout, SizesChangedOnceAfterADrag)
{
    LayoutFixture f;
    f.layout->setPanes(f.first, f.second, true);
    f.size(405, 100);
    const int before = f.changes;
    f.size(505, 100);
    f.size(405, 120);
    EXPECT_EQ(f.changes, before); // layouts without a change of the sizes
    int position = 150;
    f.layout->onSashDragged(position);
    EXPECT_EQ(f.changes, before); // not while dragging
    f.layout->sash()->dragFinished.emit();
    EXPECT_EQ(f.changes, before + 1);
    EXPECT_EQ(f.first->GetSize().x, 150);
    f.size(405, 140);
    EXPECT_EQ(f.changes, before + 1);
}

TEST(SplitterLayout, OnePaneFillsAndHidesTheSash)
{
    LayoutFixture f;
    f.layout->setPanes(f.first, static_cast<wxWindow*>(nullptr), false);
    f.size(300, 200);
    EXPECT_EQ(f.first->GetSize(), wxSize(300, 200));
    EXPECT_FALSE(f.layout->sash()->IsShown());
    f.layout->setPanes(f.first, f.second, false);
    EXPECT_TRUE(f.layout->sash()->IsShown());
    EXPECT_TRUE(f.layout->sash()->orientation() == false);
    // panes given again are not destroyed
    f.layout->setPanes(static_cast<wxWindow*>(nullptr), f.second, false);
    f.size(300, 210);
    EXPECT_EQ(f.second->GetSize(), wxSize(300, 210));
    EXPECT_FALSE(f.layout->sash()->IsShown());
}

TEST(SplitterLayout, SizerPanes)
{
    LayoutFixture f;
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(f.second, 1, wxEXPAND);
    f.layout->setPanes(f.first, box, true);
    f.layout->setSizes(100, -1);
    f.size(405, 100);
    EXPECT_EQ(f.second->GetRect(), wxRect(105, 0, 300, 100));
}

TEST(SplitterLayout, StateTextRoundTrips)
{
    LayoutFixture f;
    f.layout->setPanes(f.first, f.second, true);
    f.layout->setSizes(250, -1);
    EXPECT_EQ(f.layout->saveState(), "250,-1");
    f.layout->setSizes(-1, -1);
    f.layout->restoreState("250,-1");
    EXPECT_EQ(f.layout->firstSize(), 250);
    EXPECT_EQ(f.layout->secondSize(), -1);
    f.layout->restoreState("");
    EXPECT_EQ(f.layout->saveState(), "250,-1");
    f.layout->restoreState("0x20");
    EXPECT_EQ(f.layout->saveState(), "32,-1"); // automatic base; a missing part is -1
    f.layout->restoreState("-1,70,5");
    EXPECT_EQ(f.layout->saveState(), "-1,70"); // parts after the second are not read
}

TEST(SplitterLayout, DamagedStateTextsChangeNothing)
{
    const char* cases[] = { "", ",", "-1,-1", "-1", "abc", "12abc,4", "5,x", "-2,10", "10,-9", "1e3,5", ",70",
        "0x,5", "--5,1", "12 ,4", "99999999999999999999,5", " ,", "\t" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LayoutFixture f;
        f.layout->setPanes(f.first, f.second, true);
        f.layout->setSizes(120, 40);
        f.size(405, 100);
        const int changes = f.changes;
        EXPECT_NO_THROW(f.layout->restoreState(text));
        EXPECT_EQ(f.layout->saveState(), "120,40");
        EXPECT_EQ(f.changes, changes);
    }
}

TEST(SplitterLayout, SettingsProperty)
{
    LayoutFixture f;
    f.layout->setPanes(f.first, f.second, false);
    f.layout->setSizes(-1, 90);
    auto property = f.layout->settingsProperty("Layout/Split");
    ASSERT_TRUE(property);
    EXPECT_EQ(property->key(), "Layout/Split");
    EXPECT_EQ(property->value().toString(), "-1,90");
    property->apply(vork::Variant(vork::String("200,100")));
    EXPECT_EQ(f.layout->firstSize(), 200);
    EXPECT_EQ(f.layout->secondSize(), 100);
    EXPECT_NO_THROW(property->apply(vork::Variant(vork::String("damaged"))));
    EXPECT_EQ(f.layout->saveState(), "200,100");
}

void moveTo(const wxPoint& p)
{
    wxUIActionSimulator sim;
    sim.MouseMove(p);
    pumpUntil([p] { return wxGetMousePosition() == p; });
    pumpFor(20);
}

TEST(Splitter, MouseDragMovesTheSashAndKeepsTheSecondPane)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(40, 40));
    auto* splitter = new Splitter(frame);
    auto* top = new wxPanel(splitter);
    auto* bottom = new wxPanel(splitter);
    top->SetBackgroundColour(*wxWHITE);
    bottom->SetBackgroundColour(*wxLIGHT_GREY);
    int moved = 0;
    splitter->sashMoved.connect(nullptr, [&] { ++moved; });
    splitter->setSashFromEnd(80);
    splitter->split(top, bottom, 0);
    frame->SetClientSize(wxSize(300, 405));
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return bottom->GetSize().y == 80; }));
    EXPECT_EQ(splitter->sashFromEnd(), 80);
    const int movedBefore = moved;

    const wxRect sash = splitter->layout()->sash()->GetScreenRect();
    const wxPoint grab(sash.x + sash.width / 2, sash.y + sash.height / 2);
    moveTo(grab);
    wxUIActionSimulator sim;
    sim.MouseDown();
    pumpFor(30);
    moveTo(grab - wxPoint(0, 20));
    moveTo(grab - wxPoint(0, 40));
    EXPECT_EQ(bottom->GetSize().y, 80); // the panes wait for the release
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return bottom->GetSize().y == 120; }));
    EXPECT_EQ(splitter->sashFromEnd(), 120);
    EXPECT_EQ(splitter->firstSize(), -1);
    EXPECT_EQ(moved, movedBefore + 1);
    saveScreenshot(frame, "splitter-dragged");

    // the second pane keeps its height when the window grows
    frame->SetClientSize(wxSize(300, 505));
    ASSERT_TRUE(pumpUntil([&] { return top->GetSize().y == 505 - 5 - 120; }));
    EXPECT_EQ(bottom->GetSize().y, 120);
    EXPECT_EQ(splitter->saveState(), "-1,120");
    splitter->restoreState("-1,60");
    splitter->updateLayout();
    EXPECT_EQ(bottom->GetSize().y, 60);
    frame->Destroy();
}

// A vertical sash dragged with the mouse moves sideways with the pointer before the panes follow.
TEST(Splitter, MouseDragMovesAVerticalSashSideways)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "splitter", wxPoint(40, 40));
    auto* splitter = new Splitter(frame);
    auto* left = new wxPanel(splitter);
    auto* right = new wxPanel(splitter);
    splitter->setSashFromEnd(80);
    splitter->split(left, right, 1);
    frame->SetClientSize(wxSize(405, 300));
    frame->Show();
    ASSERT_TRUE(pumpUntil([&] { return right->GetSize().x == 80; }));
    wxWindow* sashWindow = splitter->layout()->sash();
    const wxRect sash = sashWindow->GetScreenRect();
    const int startX = sashWindow->GetPosition().x;
    const int startY = sashWindow->GetPosition().y;
    const wxPoint grab(sash.x + sash.width / 2, sash.y + sash.height / 2);
    moveTo(grab);
    wxUIActionSimulator sim;
    sim.MouseDown();
    pumpFor(30);
    moveTo(grab - wxPoint(30, 0));
    ASSERT_TRUE(pumpUntil([&] { return sashWindow->GetPosition().x == startX - 30; }));
    EXPECT_EQ(sashWindow->GetPosition().y, startY);
    EXPECT_EQ(right->GetSize().x, 80); // the panes wait for the release
    sim.MouseUp();
    ASSERT_TRUE(pumpUntil([&] { return right->GetSize().x == 110; }));
    EXPECT_EQ(splitter->sashFromEnd(), 110);
    frame->Destroy();
}

// A pane made of a sizer follows every new size of the layout, also when only its height or width
// changes and its corner stays where it was.
TEST(SplitterLayout, SizerPanesFollowEveryResize)
{
    const struct
    {
        const char* name;
        bool sizerFirst;
        bool horizontal;
        wxSize from;
        wxSize to;
        wxRect inSizer; // the window held by the sizer, after the second size
    } cases[] = {
        { "first, taller", true, true, wxSize(405, 100), wxSize(405, 160), wxRect(0, 0, 100, 160) },
        { "first, shorter", true, true, wxSize(405, 100), wxSize(405, 60), wxRect(0, 0, 100, 60) },
        { "second, taller", false, true, wxSize(405, 100), wxSize(405, 160), wxRect(105, 0, 300, 160) },
        { "second, wider", false, true, wxSize(405, 100), wxSize(505, 100), wxRect(105, 0, 400, 100) },
        { "first, wider, stacked", true, false, wxSize(100, 405), wxSize(180, 405), wxRect(0, 0, 180, 100) },
        { "second, wider, stacked", false, false, wxSize(100, 405), wxSize(180, 405), wxRect(0, 105, 180, 300) },
        { "same size again", false, true, wxSize(405, 100), wxSize(405, 100), wxRect(105, 0, 300, 100) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        auto* box = new wxBoxSizer(wxVERTICAL);
        wxWindow* held = c.sizerFirst ? f.first : f.second;
        box->Add(held, 1, wxEXPAND);
        if (c.sizerFirst && c.horizontal) {
            f.layout->setPanes(box, f.second);
        } else if (c.sizerFirst) {
            auto* other = new wxBoxSizer(wxVERTICAL);
            other->Add(f.second, 1, wxEXPAND);
            f.layout->setPanes(box, other, false);
        } else {
            f.layout->setPanes(f.first, box, c.horizontal);
        }
        f.layout->setSizes(100, -1);
        f.size(c.from.x, c.from.y);
        f.size(c.to.x, c.to.y);
        EXPECT_EQ(held->GetRect(), c.inSizer);
    }
}

} // namespace

namespace {

// A scrolling pane never goes below what the toolkit lays its scroll bars out at, whatever least
// size it has of its own (the splitter panel gives its panes a token one): dragged to its stop,
// and counted in the layout's least size, alone or inside a pane.
TEST(SplitterLayout, AScrollingPaneKeepsTheRoomItsScrollBarsNeed)
{
    struct Case
    {
        const char* name;
        wxSize own; // the scrolling window's own least size
        bool nested; // inside a plain panel with a sizer, not the pane itself
    };
    const Case cases[] = {
        { "a token least size", wxSize(1, 1), false },
        { "none of its own", wxDefaultSize, false },
        { "a token least size, inside a pane", wxSize(1, 1), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f;
        wxWindow* holder = c.nested ? static_cast<wxWindow*>(f.second) : static_cast<wxWindow*>(f.owner);
        // shown at a size its bars fit in before the layout places it
        auto* list = new wxScrolledWindow(holder, wxID_ANY, wxDefaultPosition, wxSize(300, 300), wxVSCROLL | wxHSCROLL);
        list->SetVirtualSize(2000, 2000);
        list->SetScrollRate(10, 10);
        list->SetMinSize(c.own);
        wxWindow* pane = list;
        if (c.nested) {
            auto* column = new wxBoxSizer(wxVERTICAL);
            column->Add(list, 1, wxEXPAND);
            f.second->SetSizer(column);
            f.second->SetMinSize(wxSize(1, 1));
            f.second->SetSize(300, 300);
            pane = f.second;
        } else {
            f.second->Hide();
        }
        f.frame->Show();
        pumpFor(50);
        const ScrollBarsRoom room = scrollBarsLeastRoom(list);
        ASSERT_GT(room.width, 0);
        ASSERT_GT(room.height, 0);
        f.layout->setContentsLeast(true);
        f.layout->setPanes(f.first, pane, true);
        f.size(800, 500);
        int position = 1 << 20;
        f.layout->onSashDragged(position);
        f.layout->updateLayout();
        EXPECT_GE(list->GetSize().x, room.width) << "the sash at its far stop";
        EXPECT_GE(f.layout->CalcMin().y, room.height) << "the layout's least height";
        EXPECT_EQ(list->GetMinSize(), c.own) << "the measuring leaves its least size as it was";
    }
}

} // namespace
