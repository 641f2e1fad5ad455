// The tab control: selection as pages come and go, the close rule, a pageRemoved receiver that
// destroys the control, the plain and flat styles (the page frame as a golden image).
#include "vork/gui/tab_control.h"

#include "vork/gui/menu.h"

#include "testing/testsupport.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/gui/window_snapshot.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using vork::String;
namespace gt = vork::gui::wx::testing;

// The pixel tests below tell a page from its frame by this colour, so it has to differ from the
// shadow colour they compare it with.
const wxColour pageColour(250, 250, 250);

// A frame that a single tab control fills, with a record of what its signals reported, in order.
// It is a GuardedObject so that it can stand as the receiver of its own connections. The vectors
// hold plain pointers for comparison and own nothing.
struct Control : vork::GuardedObject
{
    wxFrame* frame;
    TabControl* control;
    std::vector<wxWindow*> pages;
    std::vector<wxWindow*> changed;
    std::vector<wxWindow*> removed;

    explicit Control(int style = 0)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tab control", wxPoint(40, 40), wxSize(360, 220));
        wxTheApp->SetTopWindow(frame);
        control = new TabControl(frame, style);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(control, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        // Connected before there is any page, so the selection of the first page is recorded too.
        // These recorders also come ahead of every receiver a test connects later, which the test
        // that destroys the control relies on.
        control->currentChanged.connect(this, [this](wxWindow* p) { changed.push_back(p); });
        control->pageRemoved.connect(this, [this](wxWindow* p) { removed.push_back(p); });
    }
    // Destroy only queues a top-level window for deletion, and the short pump lets the event loop
    // carry it out. That happens in the destructor's body, while the vectors the lambdas write to
    // still exist. Only the frame is touched here, because a test may already have deleted the
    // control.
    ~Control() override
    {
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        pumpFor(10);
    }
    // Creates the page as a child of the control; addPage then moves it under the control's page
    // container. The current page stays selected unless this is the first one.
    wxWindow* add(const char* title, bool closable = true)
    {
        auto* page = new wxPanel(control, wxID_ANY);
        page->SetBackgroundColour(pageColour);
        pages.push_back(page);
        TabInfo info;
        info.title = title;
        info.closable = closable;
        control->addPage(page, info);
        return page;
    }
    // Needed before a test reads element rectangles for the mouse: the frame has to be on screen
    // and laid out, and the tabs have to have reached their full width.
    void show(const std::string& screenshot)
    {
        frame->Show();
        pumpUntil([this] { return frame->IsShownOnScreen(); });
        frame->Layout();
        pumpFor(300); // let the tabs grow in on the real clock
        gt::saveScreenshot(frame, screenshot);
    }
};

TEST(TabControl, FirstPageIsSelectedLaterOnesKeepTheCurrent)
{
    Control c;
    wxWindow* one = c.add("One");
    EXPECT_EQ(c.control->currentPage(), one);
    EXPECT_EQ(c.control->pages()->currentPage(), one);
    // One entry exactly: adding the first page reports the selection once, not once for the add
    // and again for the select.
    EXPECT_EQ(c.changed, std::vector<wxWindow*> { one });
    EXPECT_EQ(one->GetParent(), c.control->pages());
    wxWindow* two = c.add("Two");
    c.add("Three");
    EXPECT_EQ(c.control->currentPage(), one);
    EXPECT_EQ(c.control->pageCount(), 3);
    c.show("tab_control");
    EXPECT_TRUE(one->IsShown());
    EXPECT_FALSE(two->IsShown());
    EXPECT_EQ(one->GetSize(), c.control->pages()->GetClientSize()); // the page fills the area
    EXPECT_TRUE(c.control->selectPage(two));
    EXPECT_EQ(c.control->currentIndex(), 1);
    EXPECT_TRUE(two->IsShown());
    EXPECT_FALSE(one->IsShown());
    EXPECT_EQ(c.changed.back(), two);
    // A child of the frame but never added as a page, so selectPage must refuse it and leave the
    // selection alone. It is declared after the fixture and so is destroyed first, while its
    // parent still exists.
    wxWindow stranger(c.frame, wxID_ANY);
    EXPECT_FALSE(c.control->selectPage(&stranger));
    // An index past the end is clamped to the last page: with three pages, 9 selects index 2.
    c.control->selectIndex(9);
    EXPECT_EQ(c.control->currentIndex(), 2);
    gt::saveScreenshot(c.frame, "tab_control_third");
}

TEST(TabControl, ClickingATabShowsItsPage)
{
    Control c;
    c.add("One");
    wxWindow* two = c.add("Two");
    c.show("tab_control_click");
    TabBar* bar = c.control->tabBar();
    // The rectangle is in the bar's client coordinates, while the simulator wants screen
    // coordinates, hence the ClientToScreen around the tab's centre. The tab at index 1 belongs to
    // the second page, which is not current yet.
    const wxRect r = bar->elementRect(*bar->currentGroup()->tabs[1]);
    wxUIActionSimulator sim;
    sim.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    // Lets the bar handle the pointer's arrival before the button goes down.
    pumpFor(30);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return c.control->currentPage() == two; }));
    EXPECT_TRUE(two->IsShown());
}

// What a close request does depends on two things: whether closeRequested has a receiver, and, if
// it has none, whether the page is closable. Each block builds its own control, so no connection
// carries over to the next.
TEST(TabControl, CloseRule)
{
    {
        SCOPED_TRACE("nobody listens: a closable page goes");
        Control c;
        wxWindow* one = c.add("One");
        wxWindow* two = c.add("Two");
        // requestCloseCurrent acts on the current tab, and that would still be the first page
        // without this call.
        c.control->selectPage(two);
        c.control->tabBar()->requestCloseCurrent();
        EXPECT_EQ(c.control->pageCount(), 1);
        EXPECT_EQ(c.removed, std::vector<wxWindow*> { two });
        EXPECT_EQ(c.control->currentPage(), one);
        // Removing a page hides it and takes it out of the container but does not delete it;
        // reading the pointer here depends on that.
        EXPECT_FALSE(two->IsShown());
        EXPECT_EQ(c.control->pages()->pages(), std::vector<wxWindow*> { one });
    }
    {
        SCOPED_TRACE("nobody listens: a page that is not closable stays");
        Control c;
        c.add("Fixed", false);
        c.control->tabBar()->requestCloseCurrent();
        EXPECT_EQ(c.control->pageCount(), 1);
        EXPECT_TRUE(c.removed.empty());
    }
    {
        SCOPED_TRACE("a listener: only asked");
        Control c;
        wxWindow* one = c.add("One");
        std::vector<wxWindow*> asked;
        // With a receiver connected the control only passes the request on. The page stays
        // although it is closable, and taking it out is left to the receiver.
        c.control->closeRequested.connect(&c, [&](wxWindow* p) { asked.push_back(p); });
        c.show("tab_control_close");
        const wxRect r = c.control->tabBar()->elementRect(c.control->tabBar()->button(TabBar::KindClose));
        wxUIActionSimulator sim;
        sim.MouseMove(c.control->tabBar()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        pumpFor(30);
        sim.MouseClick();
        ASSERT_TRUE(pumpUntil([&] { return !asked.empty(); }));
        EXPECT_EQ(asked, std::vector<wxWindow*> { one });
        EXPECT_EQ(c.control->pageCount(), 1);
        EXPECT_TRUE(c.removed.empty());
    }
}

// The control is deleted from inside its own signal, while removePage is still on the call stack.
// Whatever runs after that emission must not touch the control any more.
TEST(TabControl, PageRemovedReceiverThatDestroysTheControl)
{
    Control c;
    wxWindow* one = c.add("One");
    c.add("Two");
    TabControl* control = c.control;
    // Turns null when the control is deleted, so the test can ask whether it is gone without
    // following the raw pointer.
    vork::GuardedPtr<TabControl> alive(control);
    struct Receiver : vork::GuardedObject
    {
    } receiver;
    // The pointer is captured by value, so the lambda does not depend on the fixture's member.
    // This receiver runs second, after the fixture's recorder.
    control->pageRemoved.connect(&receiver, [control] { delete control; });
    control->removePage(one);
    EXPECT_FALSE(alive);
    EXPECT_EQ(c.removed, std::vector<wxWindow*> { one }); // the earlier receiver was told
    // Runs events still queued from before the deletion, so that one aimed at the dead control
    // would show up inside this test.
    pumpFor(20);
}

// A page that resizes its container while both are destroyed (a layout from the page's destructor):
// the container, no longer one by then, leaves the size event alone (the sanitizer build checks).
TEST(PageContainer, APageResizingItWhileBothAreDestroyedIsHarmless)
{
    struct ResizingPage : wxPanel
    {
        using wxPanel::wxPanel;
        // Children are destroyed by the wxWindow base destructor of their parent. The parent
        // pointer is therefore still usable as a window here, but the PageContainer part is
        // already gone. The size differs from the one set below, so the call is a real resize.
        ~ResizingPage() override { GetParent()->SetSize(wxSize(50, 40)); }
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(40, 40), wxSize(200, 120));
    auto* container = new PageContainer(frame);
    container->SetSize(wxSize(120, 80));
    auto* page = new ResizingPage(container, wxID_ANY);
    // showPage is given a page that was never passed to addPage; the next line checks that it is
    // sized to the container's client area all the same.
    container->showPage(page);
    EXPECT_EQ(page->GetSize(), container->GetClientSize());
    frame->Destroy();
    pumpFor(10);
}

TEST(TabControl, PlainBarStyle)
{
    Control c(TabControl::PlainBar);
    c.add("One");
    c.show("tab_control_plain");
    TabBar* bar = c.control->tabBar();
    // The plain bar has no buttons beside the tabs: they start 2 pixels from the left and may run
    // to the right edge. So a point 4 pixels short of that edge still hits a tab, even with a
    // single short title.
    EXPECT_EQ(bar->tabAreaLeft(), 2);
    EXPECT_EQ(bar->tabAreaRight(), bar->GetClientSize().x);
    EXPECT_EQ(bar->hitTest(wxPoint(bar->GetClientSize().x - 4, 10)).kind, int(TabBar::KindTab));
    EXPECT_FALSE(bar->flatStyle());
    EXPECT_EQ(bar->buildGroupMenu()->GetMenuItemCount(), 1u); // no new-group or manage entries
}

TEST(TabControl, GroupSignalsArePassedOn)
{
    Control c;
    int newGroup = 0;
    int manage = 0;
    c.control->newGroupRequested.connect(&c, [&] { ++newGroup; });
    c.control->manageGroupsRequested.connect(&c, [&] { ++manage; });
    // The menu's new-group entry has an id like a group's. Choosing that id raises
    // newGroupRequested, which the control passes on once.
    c.control->tabBar()->selectGroupById(c.control->tabBar()->newGroupEntry().id);
    c.control->tabBar()->manageGroupsRequested.emit();
    EXPECT_EQ(newGroup, 1);
    EXPECT_EQ(manage, 1);
}

// Draws just the page area into a bitmap, so pixel (0, 0) is the corner of that area and not of
// the frame. The inner block ends the memory DC before the conversion, because a bitmap should not
// be read while a DC still has it selected. A failed render is recorded but does not stop the
// caller.
wxImage pageAreaImage(TabControl* control)
{
    Panel* area = control->pageArea();
    wxBitmap bitmap(area->GetSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        EXPECT_TRUE(renderWindowTo(area, dc));
    }
    return bitmap.ConvertToImage();
}

TEST(TabControl, FlatStyleFramesThePagesWithOnePixel)
{
    const wxColour shadow = SmartColour(16).colour();
    for (bool flat : { true, false }) {
        SCOPED_TRACE(flat ? "flat" : "classic");
        Control c(flat ? TabControl::Flat : 0);
        // A fixed client size keeps the picture's dimensions the same from run to run, which the
        // golden image comparison needs.
        c.frame->SetClientSize(200, 120);
        c.add("One");
        c.show(flat ? "tab_control_flat" : "tab_control_classic");
        EXPECT_EQ(c.control->tabBar()->flatStyle(), flat);
        const wxImage image = pageAreaImage(c.control);
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        auto is = [&](int x, int y, const wxColour& colour) {
            return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green()
                && image.GetBlue(x, y) == colour.Blue();
        };
        // The top left corner and the middle of each of the four edges. In the flat style all five
        // show the shadow colour; in the classic style the page itself reaches the edge, so they
        // show the page colour.
        for (const wxPoint& p : { wxPoint(0, 0), wxPoint(w / 2, 0), wxPoint(w - 1, h / 2),
                 wxPoint(w / 2, h - 1), wxPoint(0, h / 2) }) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(is(p.x, p.y, shadow), flat);
            EXPECT_EQ(is(p.x, p.y, pageColour), !flat);
        }
        EXPECT_TRUE(is(1, 1, pageColour)); // exactly one pixel wide
        EXPECT_TRUE(is(w - 2, h - 2, pageColour));
        if (flat) {
            gt::saveImage(image, "golden_tab_control_frame");
            EXPECT_EQ(gt::compareGolden(image, "tab_control_frame.png"), "");
        }
    }
}

// Without a page the page area shows the face colour, inside the one-pixel frame of the flat style.
TEST(TabControl, AnEmptyPageAreaShowsTheFaceColour)
{
    const wxColour face = SmartColour(15).colour();
    const wxColour shadow = SmartColour(16).colour();
    // If the two colours were equal, the edge checks at the end could not tell a framed area from
    // an unframed one.
    ASSERT_NE(face, shadow);
    for (bool flat : { true, false }) {
        SCOPED_TRACE(flat ? "flat" : "classic");
        Control c(flat ? TabControl::Flat : 0);
        c.frame->SetClientSize(200, 120);
        c.show(flat ? "tab_control_empty_flat" : "tab_control_empty_classic");
        const wxImage image = pageAreaImage(c.control);
        const int w = image.GetWidth();
        const int h = image.GetHeight();
        // With more than 4 pixels each way, the points at 1 and at w - 2 are distinct and lie
        // inside the outermost row and column.
        ASSERT_GT(w, 4);
        ASSERT_GT(h, 4);
        auto colourAt = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
        for (const wxPoint& p : { wxPoint(1, 1), wxPoint(w / 2, h / 2), wxPoint(w - 2, h - 2), wxPoint(w - 2, 1) }) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(colourAt(p.x, p.y), face);
        }
        EXPECT_EQ(colourAt(0, h / 2), flat ? shadow : face);
        EXPECT_EQ(colourAt(w / 2, h - 1), flat ? shadow : face);
    }
}


// A form like the program's editors: a field, the page container with the shown page's fields, a
// field after it, all in a panel of no style of its own.
struct PagedForm
{
    wxFrame* frame;
    wxTextCtrl* before;
    PageContainer* container;
    // Indexed by page, then by field within the page, in the order Tab should visit them.
    std::vector<std::vector<wxTextCtrl*>> fields;
    wxTextCtrl* after;

    PagedForm()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "page keys", wxPoint(40, 40), wxSize(360, 260));
        wxTheApp->SetTopWindow(frame);
        auto* form = new Panel(frame, 0);
        before = new wxTextCtrl(form, wxID_ANY, "before");
        container = new PageContainer(form);
        for (int p = 0; p < 2; ++p) {
            auto* page = new Panel(container, 0);
            auto* pageSizer = new wxBoxSizer(wxVERTICAL);
            fields.emplace_back();
            for (int f = 0; f < 2; ++f) {
                auto* field = new wxTextCtrl(page, wxID_ANY, wxString::Format("page %d field %d", p, f));
                fields.back().push_back(field);
                pageSizer->Add(field, 0, wxEXPAND);
            }
            page->SetSizer(pageSizer);
            container->addPage(page);
        }
        // Created after the container on purpose: keyboard navigation follows the order in which
        // siblings were created, not their order in the sizer.
        after = new wxTextCtrl(form, wxID_ANY, "after");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(before, 0, wxEXPAND);
        sizer->Add(container, 1, wxEXPAND);
        sizer->Add(after, 0, wxEXPAND);
        form->SetSizer(sizer);
        auto* frameSizer = new wxBoxSizer(wxVERTICAL);
        frameSizer->Add(form, 1, wxEXPAND);
        frame->SetSizer(frameSizer);
    }
    ~PagedForm()
    {
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        pumpFor(10);
    }
};

// Tab and Shift+Tab walk from the field before the container into the shown page's fields, in
// order, and on to the field after it; a hidden page's fields are passed over.
TEST(PageContainer, TabWalksIntoTheShownPage)
{
    for (int shown : { 0, 1 }) {
        SCOPED_TRACE("page " + std::to_string(shown));
        PagedForm f;
        // shown hidden first, as an editor with nothing to edit starts
        f.container->Hide();
        f.frame->Show();
        f.frame->Layout();
        ASSERT_TRUE(pumpUntil([&] { return f.frame->IsShownOnScreen(); }));
        pumpFor(50);
        f.container->Show();
        f.container->showPage(f.container->pages()[std::size_t(shown)]);
        f.frame->Layout();
        pumpFor(50);
        // For page 1 this reads: before, page 1 field 0, page 1 field 1, after. The fields of page
        // 0 are left out, so focus landing on one of them fails the step.
        const std::vector<wxWindow*> order { f.before, f.fields[std::size_t(shown)][0], f.fields[std::size_t(shown)][1], f.after };
        // Simulated keys go to whichever window has the focus, so the walk must start from a known
        // field.
        ASSERT_TRUE(gt::focusForTyping(f.before));
        wxUIActionSimulator sim;
        for (std::size_t i = 1; i < order.size(); ++i) {
            SCOPED_TRACE("Tab " + std::to_string(i));
            sim.Char(WXK_TAB);
            EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == order[i]; }, 2000));
        }
        // Starts with the focus on the last field, index 3 of four, so the first Shift+Tab is
        // expected at 2 and the last at 0. The decrement sits in the condition because the index
        // is unsigned and a test for i >= 0 would never end the loop.
        for (std::size_t i = order.size() - 1; i-- > 0;) {
            SCOPED_TRACE("Shift+Tab " + std::to_string(i));
            sim.Char(WXK_TAB, wxMOD_SHIFT);
            EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == order[i]; }, 2000));
        }
    }
}

} // namespace
