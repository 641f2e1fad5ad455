// The item selector strip: layout, single and multi selection by mouse and keyboard, selection
// by values, focus leaving at the ends, and its look.
#include "vork/widgets/selector_strip.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using Item = ItemSelectorStrip::Item;

// The buttons give the focus somewhere to go when it leaves the strip. By default wx takes the tab
// order from the order of creation, so before, strip and after must be declared in this order,
// behind the frame that is their parent.
struct StripScene
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(70, 70), wxSize(400, 150));
    wxButton* before = new wxButton(frame, wxID_ANY, "before");
    ItemSelectorStrip* strip = new ItemSelectorStrip(frame);
    wxButton* after = new wxButton(frame, wxID_ANY, "after");
    int changes = 0;

    StripScene()
    {
        for (const char* label : { "Any", "All", "None" })
            strip->addItem(Item { label, wxString("tip ") + label, vork::Variant(label) });
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(before, 0, wxALL, 4);
        sizer->Add(strip, 0, wxALL, 4);
        sizer->Add(after, 0, wxALL, 4);
        frame->SetSizer(sizer);
        frame->Layout();
        // Connected once the items are in, so changes counts nothing from the setup. The slot
        // captures this, so a scene has to stay where it was built.
        strip->selectionChanged.connect(nullptr, [this] { ++changes; });
        frame->Show();
        pumpUntil([this] { return strip->IsShownOnScreen(); });
    }
    ~StripScene() { frame->Destroy(); }
    // Hands the event straight to the strip, in strip coordinates. It is processed before the call
    // returns, so checks can follow without pumping, and the real pointer plays no part.
    void click(int x)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(wxPoint(x, 5));
        event.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(event);
    }
    void key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        // wxKeyEvent has no setter for the key code, so the public field is written.
        event.m_keyCode = code;
        event.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(event);
    }
    // Keeps the order of selectedItems(), so the exact vector comparisons in the tests check the
    // order too.
    std::vector<int> selected()
    {
        std::vector<int> out;
        for (Item* item : strip->selectedItems())
            out.push_back(item->index);
        return out;
    }
};

TEST(ItemSelectorStrip, LayoutWidensEveryItemForALongerLabel)
{
    StripScene s;
    const int width = s.strip->itemWidth();
    // Item n starts with its outline at n x width. The extra pixel is the outline that closes the
    // last item.
    EXPECT_EQ(s.strip->GetMinSize(), wxSize(width * 3 + 1, s.strip->stripHeight()));
    s.strip->addItem(Item { "A much longer label", "", vork::Variant(4) });
    EXPECT_GT(s.strip->itemWidth(), width);
    // The Item above was given no index; the strip numbers items as they are added, so the fourth
    // gets 3. An index past either end gives null.
    EXPECT_EQ(s.strip->itemAt(3)->index, 3);
    EXPECT_EQ(s.strip->itemAt(4), nullptr);
    EXPECT_EQ(s.strip->itemAt(-1), nullptr);
}

TEST(ItemSelectorStrip, ClicksInMultiAndSingleSelection)
{
    StripScene s;
    const int w = s.strip->itemWidth();
    // Two pixels into item 1, past its outline. A new strip starts in multi selection, so the next
    // click adds to this one.
    s.click(w + 2);
    EXPECT_EQ(s.selected(), std::vector<int>({ 1 }));
    s.click(2 * w + 2);
    EXPECT_EQ(s.selected(), std::vector<int>({ 1, 2 }));
    EXPECT_EQ(s.changes, 2);
    s.click(w + 2); // multi selection: a click deselects
    EXPECT_EQ(s.selected(), std::vector<int>({ 2 }));
    EXPECT_EQ(s.changes, 3);
    s.click(3 * w + 10); // right of the last item
    EXPECT_EQ(s.changes, 3);

    s.strip->setSelectedIndex(0);
    s.strip->toggle(2);
    EXPECT_EQ(s.selected(), std::vector<int>({ 0, 2 }));
    // Zeroed so that the calls above don't count: shrinking {0, 2} to {0} has to emit exactly
    // once.
    s.changes = 0;
    s.strip->setSingleSelection(); // shrinks to the first
    EXPECT_EQ(s.selected(), std::vector<int>({ 0 }));
    EXPECT_EQ(s.changes, 1);
    s.click(2); // the selected item stays selected and nothing is emitted
    EXPECT_EQ(s.selected(), std::vector<int>({ 0 }));
    EXPECT_EQ(s.changes, 1);
    s.click(2 * w + 2);
    EXPECT_EQ(s.selected(), std::vector<int>({ 2 }));
    EXPECT_EQ(s.changes, 2);
}

TEST(ItemSelectorStrip, SelectionByValuesAndIndexes)
{
    StripScene s;
    s.strip->setSelectedValues({ vork::Variant("None"), vork::Variant("Any") });
    // The values come in reverse, yet the result is in item order, and both arrive as one change
    // and not one each.
    EXPECT_EQ(s.selected(), std::vector<int>({ 0, 2 }));
    EXPECT_EQ(s.changes, 1);
    s.strip->setSelectedValues({ vork::Variant("Any"), vork::Variant("None") }); // no change
    EXPECT_EQ(s.changes, 1);
    // This adds to the selection and does not replace it. It makes the second change, and clearing
    // makes the third.
    s.strip->selectByValue(vork::Variant("All"));
    EXPECT_EQ(s.selected(), std::vector<int>({ 0, 1, 2 }));
    EXPECT_EQ(s.strip->firstSelectedIndex(), 0);
    s.strip->clearSelection();
    EXPECT_EQ(s.strip->firstSelectedIndex(), -1);
    EXPECT_EQ(s.changes, 3);
    s.strip->clearSelection();
    // No item has index 7, and the selection was already empty before the second clear, so neither
    // call emits and the count stays at 3.
    s.strip->select(7);
    EXPECT_EQ(s.changes, 3);
}

TEST(ItemSelectorStrip, KeyboardTogglesAndLeavesAtTheEnds)
{
    StripScene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.strip));
    s.key(WXK_SPACE); // the cursor starts on item 0
    EXPECT_EQ(s.selected(), std::vector<int>({ 0 }));
    s.key(WXK_RIGHT);
    s.key(WXK_RIGHT);
    EXPECT_EQ(s.strip->focusIndex(), 2);
    s.key(WXK_RETURN);
    EXPECT_EQ(s.selected(), std::vector<int>({ 0, 2 }));
    s.key(WXK_RIGHT); // past the last item: the focus moves on
    // The focus may arrive only through the event loop. The result of the wait is dropped because
    // the comparison below shows which window has the focus.
    pumpUntil([&] { return wxWindow::FindFocus() == s.after; }, 2000);
    EXPECT_EQ(wxWindow::FindFocus(), s.after);
    // The cursor keeps its place while the focus is away, so after the return two LEFT keys go
    // from 2 to 0 and a third one leaves the strip.
    EXPECT_EQ(s.strip->focusIndex(), 2);

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.strip));
    s.key(WXK_LEFT);
    s.key(WXK_LEFT);
    EXPECT_EQ(s.strip->focusIndex(), 0);
    s.key(WXK_LEFT);
    pumpUntil([&] { return wxWindow::FindFocus() == s.before; }, 2000);
    EXPECT_EQ(wxWindow::FindFocus(), s.before);
}

TEST(ItemSelectorStrip, Look)
{
    StripScene s;
    s.strip->setSelectedIndex(1);
    const wxSize size = s.strip->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        // Painting into a memory DC tests the drawing code without reading the screen. The block
        // releases the bitmap before it is converted.
        s.strip->paint(dc);
    }
    vork::gui::wx::testing::saveScreenshot(s.frame, "item-selector-strip");
    const wxImage image = bitmap.ConvertToImage();
    const wxColour selected = SmartColour(13).colour();
    // Column w + 3 is past item 1's outline and shows its fill, while column 0, read further down,
    // is the strip's left edge.
    const int x = s.strip->itemWidth() + 3;
    EXPECT_EQ(wxColour(image.GetRed(x, 3), image.GetGreen(x, 3), image.GetBlue(x, 3)), selected);
    const wxColour outline = SmartColour(16).colour();
    EXPECT_EQ(wxColour(image.GetRed(0, 5), image.GetGreen(0, 5), image.GetBlue(0, 5)), outline);
}

// The item under the pointer is filled with the hover colour, a selected one with the mean of the
// hover and selection colours; leaving the strip takes the hover away.
TEST(ItemSelectorStrip, HoveredItemFills)
{
    // every channel set, and the selection's well apart from it, so each channel's mean shows
    ColourGroupSystem::setOverride(20, vork::gui::wx::Rgba { 250, 200, 90, 255 });
    ColourGroupSystem::setOverride(13, vork::gui::wx::Rgba { 10, 60, 230, 255 });
    ColourGroupSystem::notifyAll();
    StripScene s;
    s.strip->setSelectedIndex(1);
    const int w = s.strip->itemWidth();
    const wxColour hovered(250, 200, 90);
    const wxColour selected(10, 60, 230);
    ASSERT_EQ(SmartColour(13).colour(), selected);
    // The means per channel: (250 + 10) / 2 = 130, (200 + 60) / 2 = 130 and (90 + 230) / 2 = 160.
    const wxColour both(130, 130, 160);
    const wxColour background = s.strip->GetBackgroundColour();
    // The cases share one strip, so each also checks that the earlier hover has gone. The leave
    // event carries a point over the third item, so the event's type must clear the hover, not its
    // position. The first and second colours are read in the middle of items 0 and 1.
    const struct
    {
        const char* name;
        wxEventType type;
        int x;
        int hover;
        wxColour first;
        wxColour second;
    } cases[] = {
        { "over the first item", wxEVT_MOTION, w / 2, 0, hovered, selected },
        { "over the selected item", wxEVT_MOTION, w + w / 2, 1, background, both },
        { "over the third item", wxEVT_MOTION, 2 * w + w / 2, 2, background, selected },
        { "left the strip", wxEVT_LEAVE_WINDOW, 2 * w + w / 2, -1, background, selected },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxMouseEvent move(c.type);
        move.SetPosition(wxPoint(c.x, 5));
        move.SetEventObject(s.strip);
        s.strip->GetEventHandler()->ProcessEvent(move);
        EXPECT_EQ(s.strip->hoverIndex(), c.hover);
        const wxSize size = s.strip->GetClientSize();
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            s.strip->paint(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        auto at = [&](int x) { return wxColour(image.GetRed(x, 3), image.GetGreen(x, 3), image.GetBlue(x, 3)); };
        EXPECT_EQ(at(w / 2), c.first);
        EXPECT_EQ(at(w + w / 2), c.second);
    }
    // The overrides belong to the class and would outlast the scene, so they are cleared and the
    // change is announced.
    ColourGroupSystem::setOverride(20, vork::gui::wx::Rgba {});
    ColourGroupSystem::setOverride(13, vork::gui::wx::Rgba {});
    ColourGroupSystem::notifyAll();
}

// Item outlines are one pixel wide: the pixels either side of a boundary keep their items' fills, and
// the row below the top edge is fill too.
// With the focus the strip's frame takes the selection colour and the focused item gets a one-pixel
// frame in the text colour.
TEST(ItemSelectorStrip, FocusedItemIsFramedInTheTextColour)
{
    StripScene s;
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.strip));
    s.key(WXK_RIGHT);
    if (s.strip->focusIndex() == 0) // the first key may only place the cursor
        s.key(WXK_RIGHT);
    ASSERT_EQ(s.strip->focusIndex(), 1);
    const wxSize size = s.strip->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        s.strip->paint(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour text = s.strip->GetForegroundColour();
    const wxColour background = s.strip->GetBackgroundColour();
    ASSERT_NE(text, background);
    const int w = s.strip->itemWidth();
    const int y = size.y / 2;
    auto at = [&](int x, int yy) { return wxColour(image.GetRed(x, yy), image.GetGreen(x, yy), image.GetBlue(x, yy)); };
    // The focus frame runs from the item's own boundary, w, to 2 x w - 1, one short of the next
    // boundary. At the top and bottom it replaces the strip's frame.
    EXPECT_EQ(at(w, y), text); // the focused item's left side
    EXPECT_EQ(at(2 * w - 1, y), text); // its right side
    EXPECT_EQ(at(w + 3, 0), text); // its top
    EXPECT_EQ(at(w + 3, size.y - 1), text); // its bottom
    EXPECT_NE(at(w + 1, y), text); // one pixel wide
    EXPECT_NE(at(2 * w - 2, y), text);
    EXPECT_NE(at(w + 3, 1), text);
    EXPECT_EQ(at(0, y), SmartColour(13).colour()); // the strip's frame

    // without the focus: no item frame, the plain outline
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(s.before));
    {
        // Paints over the same bitmap, so the new picture must cover the old focus frame. The
        // focused picture stays intact in image, which is a separate copy.
        wxMemoryDC dc(bitmap);
        s.strip->paint(dc);
    }
    const wxImage unfocused = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(unfocused.GetRed(w, y), unfocused.GetGreen(w, y), unfocused.GetBlue(w, y)),
        SmartColour(16).colour());
    EXPECT_EQ(wxColour(unfocused.GetRed(0, y), unfocused.GetGreen(0, y), unfocused.GetBlue(0, y)),
        SmartColour(16).colour());
}

TEST(ItemSelectorStrip, OutlinesAreOnePixelWide)
{
    StripScene s;
    // With only item 1 selected, both of its boundaries have different fills on their two sides,
    // so an outline that is too wide or shifted by one changes a probed pixel.
    s.strip->setSelectedIndex(1);
    const wxSize size = s.strip->GetClientSize();
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        s.strip->paint(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour selected = SmartColour(13).colour();
    const wxColour outline = SmartColour(16).colour();
    const wxColour background = s.strip->GetBackgroundColour();
    // If two of these colours were equal, the probes could not tell an outline from a fill.
    ASSERT_NE(outline, background);
    ASSERT_NE(outline, selected);
    const int w = s.strip->itemWidth();
    const int y = 3;
    const struct
    {
        const char* name;
        wxPoint at;
        wxColour colour;
    } cases[] = {
        { "left edge", wxPoint(0, y), outline },
        { "inside the left edge", wxPoint(1, y), background },
        { "before the first boundary", wxPoint(w - 1, y), background },
        { "the first boundary", wxPoint(w, y), outline },
        { "after the first boundary", wxPoint(w + 1, y), selected },
        { "before the second boundary", wxPoint(2 * w - 1, y), selected },
        { "the second boundary", wxPoint(2 * w, y), outline },
        { "after the second boundary", wxPoint(2 * w + 1, y), background },
        { "top edge", wxPoint(w + w / 2, 0), outline },
        { "below the top edge", wxPoint(w + w / 2, 1), selected },
        { "above the bottom edge", wxPoint(w + w / 2, size.y - 2), selected },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wxColour(image.GetRed(c.at.x, c.at.y), image.GetGreen(c.at.x, c.at.y), image.GetBlue(c.at.x, c.at.y)),
            c.colour);
    }
}


// A strip wider than its items: the last item ends in an outline on its own boundary and the room
// after it keeps the background up to the strip's frame.
TEST(ItemSelectorStrip, RoomAfterTheLastItemStaysBackground)
{
    StripScene s;
    const int w = s.strip->itemWidth();
    const int height = s.strip->GetClientSize().y;
    // Wider than the sizer made it: the last boundary is at 3 x w, the next 18 columns are spare
    // room, and the strip's frame is at 3 x w + 19.
    s.strip->SetSize(wxSize(3 * w + 20, height));
    const wxSize size = s.strip->GetClientSize();
    ASSERT_EQ(size.x, 3 * w + 20);
    // With 1 selected the last item is plain; with 2 it is filled, which shows that the fill stops
    // at the boundary and does not run into the spare room.
    for (const int selected : { 1, 2 }) {
        SCOPED_TRACE(selected);
        s.strip->setSelectedIndex(selected);
        wxBitmap bitmap(size, 24);
        {
            wxMemoryDC dc(bitmap);
            s.strip->paint(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        auto at = [&](int x) { return wxColour(image.GetRed(x, 3), image.GetGreen(x, 3), image.GetBlue(x, 3)); };
        const wxColour outline = SmartColour(16).colour();
        const wxColour background = s.strip->GetBackgroundColour();
        ASSERT_NE(outline, background);
        EXPECT_EQ(at(3 * w), outline);
        EXPECT_EQ(at(3 * w + 1), background);
        EXPECT_EQ(at(3 * w + 10), background);
        EXPECT_EQ(at(size.x - 2), background);
        EXPECT_EQ(at(size.x - 1), outline);
    }
}

} // namespace
