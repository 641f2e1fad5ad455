// Every page of the main window at the program's size on a 1366 by 768 screen and at the window's
// least size, each channel kind's page among them, every sash dragged to both of its stops: the
// toolkit does not complain, and every control shown lies inside its parent at no less than its
// least size (a page smaller than its least size scrolls instead).
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/app/configure/channels_tab.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/channels/channel_sensor_type_selector.h"
#include "trelliq/settings/themes.h"
#include "vork/base/string.h"
#include "vork/grid/header_view.h"
#include "vork/gui/splitter.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/toolkit_theme.h"
#include "vork/widgets/tests/gui_util.h"
#include "testing/testsupport.h"
#include "testing/toolkit_complaints.h"

#include <gtest/gtest.h>
#include <wx/control.h>
#include <wx/scrolwin.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cctype>
#include <cstring>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>


namespace {

using namespace programtest;

// --- the toolkit's complaints (each also fails the test it comes in)

/// Collects the critical and warning messages of the toolkit's domains while it lives.
class ComplaintCatcher
{
public:
    ComplaintCatcher()
    {
        watching_ = qor::testing::watchToolkitComplaints();
        qor::testing::collectToolkitComplaints(&lines_);
    }
    ~ComplaintCatcher() { qor::testing::collectToolkitComplaints(nullptr); }
    ComplaintCatcher(const ComplaintCatcher&) = delete;
    ComplaintCatcher& operator=(const ComplaintCatcher&) = delete;

    bool watching() const { return watching_; }
    /// The messages so far, one a line, and forgets them.
    std::string take()
    {
        std::string out;
        out.swap(lines_);
        return out;
    }

private:
    bool watching_ = false;
    std::string lines_;
};

// --- the window tree

std::string typeName(const wxWindow* w)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(*w).name();
}

std::string controlText(const wxWindow* w)
{
    std::ostringstream out;
    out << typeName(w);
    const std::string label = w->GetLabel().utf8_string();
    if (!label.empty())
        out << " \"" << label.substr(0, 30) << "\"";
    const wxRect r = w->GetRect();
    out << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

/// A window whose children may lie outside it by design: it scrolls them.
bool scrollsItsChildren(const wxWindow* w)
{
    return dynamic_cast<const wxScrollHelperBase*>(w) != nullptr;
}

/// Every control shown below `root` that sticks out of its parent or is smaller than its least size,
/// one a line.
void findCut(wxWindow* parent, std::string& out)
{
    const wxSize room = parent->GetClientSize();
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        // a grid's header scrolls with the grid: it shows a part of its columns; a spin box lays
        // its own edit and buttons out
        if (dynamic_cast<vork::gui::wx::HeaderView*>(child) || dynamic_cast<vork::gui::wx::SpinBox*>(child))
            continue;
        if (auto* control = dynamic_cast<wxControl*>(child)) {
            const wxRect r = control->GetRect();
            if (!scrollsItsChildren(parent)
                && (r.x < 0 || r.y < 0 || r.GetRight() >= room.x || r.GetBottom() >= room.y))
                out += controlText(control) + " sticks out of " + controlText(parent) + "\n";
            // what the control asks for at least: its least size, or its best size where that is
            // smaller (the toolkit raises a text box's least size past its natural height), or for
            // a control without a least size of its own its best size
            wxSize least = control->GetMinSize();
            const wxSize best = control->GetBestSize();
            if (least.x <= 0 && least.y <= 0 && control->GetChildren().empty())
                least = best;
            else
                least.DecTo(wxSize(best.x > 0 ? best.x : least.x, best.y > 0 ? best.y : least.y));
            if ((least.x > 0 && r.width < least.x) || (least.y > 0 && r.height < least.y))
                out += controlText(control) + " in " + typeName(parent) + " is below its least size "
                    + std::to_string(least.x) + "x" + std::to_string(least.y) + "\n";
        }
        findCut(child, out);
    }
}

/// The splitters' layouts below the window: the sizers of every window, searched through.
void collectLayouts(wxSizer* sizer, std::vector<vork::gui::wx::SplitterLayout*>& out)
{
    if (!sizer)
        return;
    if (auto* layout = dynamic_cast<vork::gui::wx::SplitterLayout*>(sizer))
        out.push_back(layout);
    for (wxSizerItem* item : sizer->GetChildren())
        collectLayouts(item->GetSizer(), out);
}
void collectLayouts(wxWindow* w, std::vector<vork::gui::wx::SplitterLayout*>& out)
{
    if (!w->IsShown())
        return;
    collectLayouts(w->GetSizer(), out);
    for (wxWindow* child : w->GetChildren())
        if (!child->IsTopLevel())
            collectLayouts(child, out);
}

/// The places of every window shown below `root`, one a line.
std::string placesBelow(wxWindow* root)
{
    std::ostringstream out;
    for (wxWindow* child : root->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect r = child->GetRect();
        out << child << " " << r.x << "," << r.y << " " << r.width << "x" << r.height << "\n" << placesBelow(child);
    }
    return out.str();
}

/// Waits until the main window's layout has stopped changing (a loaded machine lays out late, and
/// a scroll bar that comes or goes lays its pane out once more).
void settle()
{
    EXPECT_TRUE(qor::testing::pumpUntilSteady([] { return placesBelow(&frame()); })) << "the layout keeps changing";
}

/// Checks the shown page as it is, then with each sash dragged to one stop and to the other and
/// back where it was. `where` names the page and size in the failures.
void checkShownPage(wxWindow* page, ComplaintCatcher& complaints, const std::string& where, bool dragSashes)
{
    SCOPED_TRACE(where);
    // laid out afresh at this size: what is checked is the layout, not whether a change of a
    // control's least size lays its window out again
    frame().SendSizeEvent();
    settle();
    std::string cut;
    findCut(page, cut);
    EXPECT_EQ(cut, "") << "as shown";
    std::vector<vork::gui::wx::SplitterLayout*> layouts;
    if (dragSashes)
        collectLayouts(page, layouts);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        vork::gui::wx::SplitterLayout* layout = layouts[i];
        if (!layout->sash()->IsShown())
            continue;
        const vork::String kept = layout->saveState();
        for (int stop : { 0, 1 << 20 }) {
            int position = stop;
            layout->onSashDragged(position);
            layout->updateLayout();
            settle();
            std::string dragged;
            findCut(page, dragged);
            EXPECT_EQ(dragged, "") << "sash " << i << " at " << (stop ? "its far stop" : "its near stop");
        }
        layout->restoreState(kept);
        layout->updateLayout();
    }
    settle();
    EXPECT_EQ(complaints.take(), "");
}

/// Each shown window below `root` with its place, one a line.
std::string shownRects(wxWindow* root)
{
    std::string out;
    for (wxWindow* child : root->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        out += controlText(child) + "\n";
        out += shownRects(child);
    }
    return out;
}

void forgetBestSizes(wxWindow* w)
{
    w->InvalidateBestSize();
    for (wxWindow* child : w->GetChildren())
        if (!child->IsTopLevel())
            forgetBestSizes(child);
}

/// The page shown, then left for another and shown again with every window measured afresh (as a
/// change of a text or a style does): no window moves.
void checkMeasuredAgain(wxWindow* page, wxWindow* other, const std::function<void(wxWindow*)>& show,
    ComplaintCatcher& complaints, const std::string& where)
{
    SCOPED_TRACE(where);
    frame().SendSizeEvent();
    settle();
    const std::string first = shownRects(page);
    show(other);
    settle();
    show(page);
    settle();
    forgetBestSizes(page);
    frame().SendSizeEvent();
    settle();
    EXPECT_EQ(shownRects(page), first);
    EXPECT_EQ(complaints.take(), "");
}

std::string fileName(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return text;
}

/// The Channels page shown with a new channel in its editor; null when it does not come.
ChannelsTab* channelsWithAChannel()
{
    auto* channels = dynamic_cast<ChannelsTab*>(configureTab().page(ConfigurePage::Channels));
    if (!channels)
        return nullptr;
    configureTab().selectPage(channels);
    if (!waitUntil([&] { return channels->IsShownOnScreen(); }, 3000))
        return nullptr;
    channels->list()->addChannel();
    return waitUntil([&] { return channels->editor()->channel() != nullptr; }, 3000) ? channels : nullptr;
}

struct WindowSize
{
    const char* name;
    wxSize size; // empty: the window's least size
};

const WindowSize kSizes[] = {
    { "1366x768", wxSize(1366, 768) },
    { "least", wxSize() },
};

class PagesSqueezed : public ::testing::TestWithParam<WindowSize>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(complaints.watching());
        newSetup();
        const wxSize size = GetParam().size.IsFullySpecified() && GetParam().size != wxSize() ? GetParam().size
                                                                                              : frame().GetMinSize();
        frame().SetSize(size);
        waitUntil([&] { return frame().GetSize() == size; }, 3000);
        // laid out at that size even when an earlier test left the window so large
        frame().SendSizeEvent();
        settle();
        complaints.take();
    }

    std::string shot(const std::string& what)
    {
        return "squeeze-" + std::string(isDarkTheme() ? "dark" : "light") + "-" + GetParam().name + "-" + what;
    }

    KeepMainWindowPlace kept;
    ComplaintCatcher complaints;


    void visitEveryPage(bool dragSashes);
    void visitEveryChannelKind(bool dragSashes);
};

void PagesSqueezed::visitEveryPage(bool dragSashes)
{
    ConfigureTab& tab = configureTab();
    const ConfigureItemModel& items = tab.items();
    int visited = 0;
    for (int row = 0; row < items.size(); ++row) {
        wxWindow* page = items.at(row).page;
        if (!page)
            continue;
        tab.selectPage(page);
        if (!waitUntil([&] { return page->IsShownOnScreen(); }, 3000))
            continue; // a page the display model hides
        const std::string name = vork::toUtf8(items.at(row).caption);
        checkShownPage(page, complaints, name + " at " + GetParam().name, dragSashes);
        vork::gui::wx::testing::saveScreenshot(&frame(), shot(fileName(name)));
        ++visited;
    }
    EXPECT_GE(visited, 10);
}

void PagesSqueezed::visitEveryChannelKind(bool dragSashes)
{
    ChannelsTab* channels = channelsWithAChannel();
    ASSERT_TRUE(channels);
    ChannelSensorTypeSelector* types = channels->editor()->typeSelector();
    int shown = 0;
    for (int k = static_cast<int>(SensorKind::Linear); k <= static_cast<int>(SensorKind::Integrator); ++k) {
        const auto kind = static_cast<SensorKind>(k);
        if (!types->isAvailable(kind) || !channels->editor()->pageFor(kind))
            continue;
        channels->editor()->onTypeChosen(kind);
        ASSERT_TRUE(waitUntil([&] { return channels->editor()->currentPage() == channels->editor()->pageFor(kind); }, 3000));
        checkShownPage(channels, complaints, "channel kind " + std::to_string(k) + " at " + GetParam().name, dragSashes);
        vork::gui::wx::testing::saveScreenshot(&frame(), shot("channel-kind-" + std::to_string(k)));
        ++shown;
    }
    EXPECT_GE(shown, 3);
}

TEST_P(PagesSqueezed, EveryPageKeepsItsControlsWholeAndTheToolkitQuiet)
{
    visitEveryPage(false);
}

// After the page visit above as well as in a process of its own: the fields keep the sizes they
// measured before the toolkit showed them.
TEST_P(PagesSqueezed, EveryChannelKindsPageKeepsItsControlsWholeAndTheToolkitQuiet)
{
    visitEveryChannelKind(false);
}

// Each sash dragged to both of its stops: a pane gives way no further than its contents need.
TEST_P(PagesSqueezed, EveryPageKeepsItsControlsWholeWithEachSashAtItsStops)
{
    visitEveryPage(true);
}

TEST_P(PagesSqueezed, EveryChannelKindsPageKeepsItsControlsWholeWithEachSashAtItsStops)
{
    visitEveryChannelKind(true);
}

// Each page, each channel kind's page among them, shown twice and measured again in between: the
// toolkit measures a field it has shown larger than before, so a row that counted on the field's
// measure would move from one visit to the next.
class PagesMeasuredAgain : public PagesSqueezed
{
};

TEST_P(PagesMeasuredAgain, EveryPageKeepsItsRowsWhenShownAgainAndMeasuredAfresh)
{
    ConfigureTab& tab = configureTab();
    const ConfigureItemModel& items = tab.items();
    wxWindow* blank = nullptr;
    for (int row = 0; row < items.size() && !blank; ++row)
        if (items.at(row).page && items.at(row).page != tab.page(ConfigurePage::Setup))
            blank = items.at(row).page;
    const auto showPage = [&](wxWindow* page) {
        tab.selectPage(page);
        waitUntil([&] { return page->IsShownOnScreen(); }, 3000);
    };
    int visited = 0;
    for (int row = 0; row < items.size(); ++row) {
        wxWindow* page = items.at(row).page;
        if (!page)
            continue;
        showPage(page);
        if (!page->IsShownOnScreen())
            continue;
        wxWindow* other = page == tab.page(ConfigurePage::Setup) ? blank : tab.page(ConfigurePage::Setup);
        checkMeasuredAgain(page, other, showPage, complaints, vork::toUtf8(items.at(row).caption) + " at " + GetParam().name);
        ++visited;
    }
    EXPECT_GE(visited, 10);

    auto* channels = dynamic_cast<ChannelsTab*>(tab.page(ConfigurePage::Channels));
    ASSERT_TRUE(channels);
    showPage(channels);
    channels->list()->addChannel();
    ASSERT_TRUE(waitUntil([&] { return channels->editor()->channel() != nullptr; }, 3000));
    ChannelSensorTypeSelector* types = channels->editor()->typeSelector();
    for (int k = static_cast<int>(SensorKind::Linear); k <= static_cast<int>(SensorKind::Integrator); ++k) {
        const auto kind = static_cast<SensorKind>(k);
        if (!types->isAvailable(kind) || !channels->editor()->pageFor(kind))
            continue;
        channels->editor()->onTypeChosen(kind);
        ASSERT_TRUE(waitUntil([&] { return channels->editor()->currentPage() == channels->editor()->pageFor(kind); }, 3000));
        checkMeasuredAgain(channels, tab.page(ConfigurePage::Setup), showPage, complaints,
            "channel kind " + std::to_string(k) + " at " + GetParam().name);
    }
}

class ChannelListSqueezed : public PagesSqueezed
{
};

// The Channels page: the list's check box and add and remove buttons whole with the sash at its
// near stop, and with the window at its least size (the page scrolls), the toolkit quiet.
TEST_P(ChannelListSqueezed, TheButtonRowStaysWholeAtTheSashsStop)
{
    ChannelsTab* channels = channelsWithAChannel();
    ASSERT_TRUE(channels);
    vork::gui::wx::SplitterLayout* layout = channels->splitter()->layout();
    const vork::String kept = layout->saveState();
    int position = 0;
    layout->onSashDragged(position);
    layout->updateLayout();
    settle();
    std::string cut;
    findCut(channels->list(), cut);
    EXPECT_EQ(cut, "");
    for (wxWindow* button : { static_cast<wxWindow*>(channels->list()->addButton()),
             static_cast<wxWindow*>(channels->list()->removeButton()) }) {
        const wxRect r = button->GetScreenRect();
        EXPECT_TRUE(channels->list()->GetScreenRect().Contains(r));
        EXPECT_GE(r.width, button->GetBestSize().x);
    }
    vork::gui::wx::testing::saveScreenshot(&frame(), shot("channels-sash-at-stop"));
    layout->restoreState(kept);
    layout->updateLayout();
    settle();
    EXPECT_EQ(complaints.take(), "");
}

/// Every scrolling window shown below `parent` that the layout gave less room than its scroll bars
/// need, one a line.
void findBarsSqueezed(wxWindow* parent, std::string& out)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const vork::gui::wx::ScrollBarsRoom bars = vork::gui::wx::scrollBarsLeastRoom(child);
        const wxSize size = child->GetSize();
        if (size.x < bars.width || size.y < bars.height)
            out += controlText(child) + " in " + typeName(parent) + " is below its bars' room "
                + std::to_string(bars.width) + "x" + std::to_string(bars.height) + "\n";
        findBarsSqueezed(child, out);
    }
}

class DockedPanelsSqueezed : public PagesSqueezed
{
};

// The Channels page with a channel in its editor and both panels docked (the undo history at the
// left, the setup check below): the page and the panels' grids have the room their scroll bars need
// and the toolkit stays quiet (the windows' tests see the list's buttons reached). Where the window
// is too small for that, its least size grows to what the docked layout needs, and comes back when
// the panels are closed.
TEST_P(DockedPanelsSqueezed, TheChannelsPageAndThePanelsGridsHaveTheirScrollBarsRoom)
{
    const ClosePanelsAtEnd closed;
    ChannelsTab* channels = channelsWithAChannel();
    ASSERT_TRUE(channels);
    const wxSize leastAlone = frame().GetMinSize();
    const wxSize sizeAlone = frame().GetSize();
    ASSERT_TRUE(dockBothPanels()) << "the panels do not show";
    settle();
    vork::gui::wx::testing::saveScreenshot(&frame(), shot("channels-docked-panels"));
    std::string squeezed;
    findBarsSqueezed(&frame(), squeezed);
    EXPECT_EQ(squeezed, "");
    EXPECT_EQ(complaints.take(), "");
    const wxSize leastDocked = frame().GetMinSize();
    EXPECT_GE(frame().GetSize().x, leastDocked.x);
    EXPECT_GE(frame().GetSize().y, leastDocked.y);
    if (sizeAlone == leastAlone)
        EXPECT_GT(leastDocked.y, leastAlone.y) << "the window kept its least size with both panels docked";

    for (wxWindow* panel : { static_cast<wxWindow*>(UndoHistoryPanel::existing()),
             static_cast<wxWindow*>(SetupCheckFrame::existing()) }) {
        ASSERT_TRUE(closeDockedPanel(panel));
        settle();
        EXPECT_EQ(complaints.take(), "") << "closing " << typeName(panel);
    }
    EXPECT_TRUE(waitUntil([&] { return frame().GetMinSize() == leastAlone; }, 3000))
        << "the least size stays " << frame().GetMinSize().x << "x" << frame().GetMinSize().y << ", was "
        << leastAlone.x << "x" << leastAlone.y;
    EXPECT_EQ(complaints.take(), "");
}

std::string sizeName(const ::testing::TestParamInfo<WindowSize>& info)
{
    return fileName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChannelListSqueezed, ::testing::ValuesIn(kSizes), sizeName);
INSTANTIATE_TEST_SUITE_P(ProgramSize, DockedPanelsSqueezed, ::testing::Values(kSizes[0]), sizeName);
INSTANTIATE_TEST_SUITE_P(LeastSize, DockedPanelsSqueezed, ::testing::Values(kSizes[1]), sizeName);
// The pages at the program's size and at the window's least size (where a page smaller than its
// contents scrolls).
INSTANTIATE_TEST_SUITE_P(ProgramSize, PagesSqueezed, ::testing::Values(kSizes[0]), sizeName);
INSTANTIATE_TEST_SUITE_P(LeastSize, PagesSqueezed, ::testing::Values(kSizes[1]), sizeName);
INSTANTIATE_TEST_SUITE_P(ProgramSize, PagesMeasuredAgain, ::testing::Values(kSizes[0]), sizeName);
// At the least size the text fields (the zoom fields of the Design, Simulator and Images pages, the
// image selector's name field) have been laid out more than once before they are measured afresh.
INSTANTIATE_TEST_SUITE_P(LeastSize, PagesMeasuredAgain, ::testing::Values(kSizes[1]), sizeName);

} // namespace
