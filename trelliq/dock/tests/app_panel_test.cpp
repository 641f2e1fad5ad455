// The panel base: defaults, titles, the active panel, printing and pictures, and panels exchanged
// with a layout by their class.
#include "trelliq/dock/app_panel.h"

#include "trelliq/dock/dockable_window_registry.h"
#include "trelliq/dock/panel_serialization.h"
#include "trelliq/dock/tests/docking_gui_util.h"

#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/gui/menu.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/xml/archive_xml.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

using vork::gui::wx::testing::DialogAnswerer;

// Runs panels in a dock frame or a plain wxFrame and checks what they report: sizes, titles,
// focus, menus, print scale, pictures and layout text. The windows are made with new and belong to
// the window tree, so destroying the frame at the end of a test takes its children along. The
// picture receiver, central page provider, action state updater and settings event type are static
// on AppPanel, so a test that sets one puts back nullptr or wxEVT_NULL. A dialog blocks its
// caller, so a DialogAnswerer is set up before the call that opens the box. The layout tests pass
// XML through the dock and look at the tree, the warnings or the exception that results.
TEST(AppPanel, DefaultsOfAPanelThatOverridesNothing)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    EXPECT_FALSE(panel->copySensorAction());
    EXPECT_FALSE(panel->pasteSensorAction());
    EXPECT_FALSE(panel->canCopy());
    EXPECT_FALSE(panel->canClearScreen()) << "no ancestor panel";
    EXPECT_EQ(panel->GetBestSize(), wxSize(200, 200));
    EXPECT_EQ(panel->GetMinSize(), wxSize(10, 10));
    int pictures = 0;
    // The receiver outlives this test unless cleared, and the lambda refers to a local counter;
    // left in place, a later picture would write to a variable that is gone.
    AppPanel::setPictureReceiver([&](const wxBitmap&) { ++pictures; });
    EXPECT_TRUE(panel->screenShotAction());
    EXPECT_EQ(pictures, 1);
    AppPanel::setPictureReceiver(nullptr);
    {
        // 5101 closes the box without accepting it, while the rename test further down accepts
        // with 5100. The action still returns true, so its result says that the command was
        // handled, not that the title changed.
        DialogAnswerer answer("rename", [](wxDialog* d) { d->EndModal(5101); });
        EXPECT_TRUE(panel->renameViewAction()) << "handled even when cancelled";
        EXPECT_EQ(answer.count(), 1);
    }
    // Starting from 7 x 7 shows that dockSize writes both numbers itself; zeros at the start would
    // prove nothing.
    DockSizeDescription size { 7, 7 };
    panel->dockSize(size);
    EXPECT_EQ(size.first, 0);
    EXPECT_EQ(size.second, 0);
    frame->Destroy();
}

// Moving a panel to its own parent changes nothing; to another it leaves its sizer for that parent.
TEST(AppPanel, MovingToAnotherParentLeavesTheSizerAndToItsOwnChangesNothing)
{
    auto* frame = new DockTestFrame();
    auto* first = new wxPanel(frame->dock->contentWindow());
    auto* second = new wxPanel(frame->dock->contentWindow());
    auto* panel = new PlainTestPanel(first);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(panel, 1, wxEXPAND);
    first->SetSizer(box);

    // The sizer item must survive this call, so the parent has to be compared before anything is
    // detached.
    panel->moveToParent(first);
    EXPECT_EQ(panel->GetParent(), first);
    EXPECT_EQ(panel->GetContainingSizer(), box);
    EXPECT_EQ(box->GetItemCount(), 1u);

    // Both ends of the link are checked below: the panel forgets the box and the box drops its
    // item. A sizer that kept the item would go on laying out a window that now lives in another
    // parent.
    panel->moveToParent(second);
    EXPECT_EQ(panel->GetParent(), second);
    EXPECT_EQ(panel->GetContainingSizer(), nullptr);
    EXPECT_EQ(box->GetItemCount(), 0u);
    frame->Destroy();
}

// The best size set on a panel is what it asks for (at least its minimum of 10 x 10), a width of 0
// included; a width below 0 gives the toolkit's own best size (here the fixed child's).
TEST(AppPanel, TheBestSizeSetIsTheOneAskedFor)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    // The child sits in the sizer with no border and no stretch, so the toolkit's own best size
    // comes to exactly 70 x 30, which cannot be mistaken for the panel's default of 200 x 200.
    auto* child = new wxWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(70, 30));
    child->SetMinSize(wxSize(70, 30));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(child, 0);
    panel->SetSizer(box);
    // Each side is raised to 10 by itself: 0 x 90 gives 10 x 90, and 40 x 0 gives 40 x 10. A
    // negative width drops the set height too, so -1 x 90 gives 70 x 30 and not 70 x 90.
    const struct
    {
        const char* name;
        wxSize set;
        wxSize best;
    } cases[] = {
        { "a size", wxSize(300, 120), wxSize(300, 120) },
        { "no width", wxSize(0, 90), wxSize(10, 90) },
        { "no height", wxSize(40, 0), wxSize(40, 10) },
        { "unset", wxSize(-1, 90), wxSize(70, 30) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setBestSize(c.set.x, c.set.y);
        // The toolkit caches best sizes; without this the query could still answer with the size
        // of the row before.
        panel->InvalidateBestSize();
        EXPECT_EQ(panel->GetBestSize(), c.best);
    }
    frame->Destroy();
}

namespace {

/// A screen command that reaches this panel from a child panel comes back to it no more.
class ScreenOwnerPanel : public AppPanel
{
public:
    explicit ScreenOwnerPanel(wxWindow* parent) : AppPanel(parent) { }
    // Counts the call and then sends it down to the child. If the child passed it up again the two
    // would call each other without end.
    void clearScreen() override
    {
        ++clears;
        if (child)
            child->clearScreen(); // handed back down: the child must not recurse
    }
    bool canClearScreen() override { return true; }
    // Not owned: the window tree deletes the child. While it is null, clearScreen just counts.
    AppPanel* child = nullptr;
    int clears = 0;
};

} // namespace

TEST(AppPanel, ScreenCommandsGoToTheNearestAncestorPanel)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Panels");
    auto* owner = new ScreenOwnerPanel(frame);
    auto* child = new PlainTestPanel(owner);
    owner->child = child;
    // The first test gets false from the same panel class because no ancestor there is a panel;
    // here the answer comes from the owner.
    EXPECT_TRUE(child->canClearScreen());
    child->clearScreen();
    // One call means that the command went up once, came back down and stopped at the child.
    EXPECT_EQ(owner->clears, 1);
    frame->Destroy();
}

TEST(AppPanel, RenameTrimsTitlesAndRenamesTheTab)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, panel, "Tab title", DockCentre);
    frame->settle();
    EXPECT_EQ(panel->title(), vork::String("Tab title")) << "an empty title takes the tab's";
    std::vector<vork::String> emitted;
    panel->titleChanged.connect(nullptr, [&](const vork::String& t) { emitted.push_back(t); });
    // Runs while showRenameDialog waits in its modal loop, so it has to end the box itself.
    DialogAnswerer answer("rename", [](wxDialog* d) {
        for (wxWindow* c : d->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(c))
                text->ChangeValue(" Gauges ");
        // Searches at any depth, so the text field is found even inside a nested panel. It is a
        // std::function because a lambda held in an auto variable could not call itself by name.
        std::function<void(wxWindow*)> find = [&](wxWindow* win) {
            if (auto* text = dynamic_cast<wxTextCtrl*>(win))
                text->ChangeValue(" Gauges ");
            for (wxWindow* c : win->GetChildren())
                find(c);
        };
        find(d);
        d->EndModal(5100);
    });
    EXPECT_TRUE(panel->showRenameDialog());
    EXPECT_EQ(panel->title(), vork::String("Gauges"));
    // One rename has to reach the panel, its tab and the caption of the docked window; the spaces
    // typed around the word are gone in all three.
    EXPECT_EQ(w->tabs().active()->title, vork::String("Gauges"));
    EXPECT_EQ(w->caption()->title(), vork::String("Gauges"));
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], vork::String("Gauges"));
    panel->setTitle("Gauges");
    EXPECT_EQ(emitted.size(), 1u) << "the same title again emits nothing";
    frame->Destroy();
}

namespace {

// Appends the descendants depth first, each parent ahead of its own children; the window passed in
// is left out and the list is not cleared. The rename test relies on this order when it expects OK
// before Cancel.
void collectWindows(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        out.push_back(child);
        collectWindows(child, out);
    }
}

} // namespace

// The rename box has OK (the default) and Cancel; only OK takes the typed title.
TEST(AppPanel, TheRenameBoxTakesTheTitleOnlyThroughOk)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    dockNewPanel(*frame->dock, panel, "Start", DockCentre);
    frame->settle();
    // The rows share one panel, so their order counts: Cancel must leave "Start" in place before
    // OK turns it into "Gauges". The other way round, the Cancel row would have to expect
    // "Gauges".
    const struct
    {
        const char* button;
        const char* typed;
        bool renamed;
        const char* title;
    } cases[] = {
        { "Cancel", "Ignored", false, "Start" },
        { "OK", " Gauges ", true, "Gauges" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> labels;
        bool okIsDefault = false;
        // Ends the box through its own buttons instead of a return code, which also tests that
        // each button is wired to the right result.
        DialogAnswerer answer("rename-button", [&](wxDialog* d) {
            std::vector<wxWindow*> windows;
            collectWindows(d, windows);
            wxButton* chosen = nullptr;
            for (wxWindow* w : windows) {
                if (auto* text = dynamic_cast<wxTextCtrl*>(w))
                    text->ChangeValue(c.typed);
                if (auto* button = dynamic_cast<wxButton*>(w)) {
                    labels.push_back(button->GetLabelText().utf8_string());
                    if (button->GetLabelText() == c.button)
                        chosen = button;
                    if (button->GetLabelText() == "OK")
                        okIsDefault = d->GetDefaultItem() == button;
                }
            }
            if (chosen) {
                // The click is sent as an event to the button's handler, so it needs neither the
                // mouse nor the focus, and the dialog decides how it closes.
                wxCommandEvent click(wxEVT_BUTTON, chosen->GetId());
                click.SetEventObject(chosen);
                chosen->GetEventHandler()->ProcessEvent(click);
            }
            // Without this way out, a click that nothing handles would leave showRenameDialog
            // waiting and the test would hang instead of failing.
            if (d->IsModal())
                d->EndModal(wxID_ABORT); // the click did not end it
        });
        EXPECT_EQ(panel->showRenameDialog(), c.renamed);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(labels, (std::vector<std::string> { "OK", "Cancel" }));
        EXPECT_TRUE(okIsDefault);
        EXPECT_EQ(panel->title(), vork::String(c.title));
    }
    frame->Destroy();
}

TEST(AppPanel, ActivePanelFollowsTheFocus)
{
    auto* frame = new DockTestFrame();
    auto* panel = new PlainTestPanel(frame->dock->contentWindow());
    auto* grid = new wxTextCtrl(panel, wxID_ANY);
    dockNewPanel(*frame->dock, panel, "Docked", DockCentre);
    auto* toolbar = new wxTextCtrl(frame, wxID_ANY);
    frame->GetSizer()->Add(toolbar, 0, wxEXPAND);
    frame->settle();
    // Hidden and never docked, so the focus cannot be what makes it active; it can come up only
    // through the provider set below.
    auto* central = new PlainTestPanel(frame);
    central->Hide();

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid));
    EXPECT_EQ(activeAppPanel(), panel) << "focus in a control of a docked panel";

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(toolbar));
    EXPECT_EQ(activeAppPanel(), nullptr) << "no central page";
    // The focus stays in the toolbar from here on, so the change of answer is due to the provider
    // alone.
    AppPanel::setCentralPageProvider([&] { return static_cast<wxWindow*>(central); });
    EXPECT_EQ(activeAppPanel(), central) << "the central page when it is a panel";
    auto* plain = new wxPanel(frame);
    AppPanel::setCentralPageProvider([&] { return static_cast<wxWindow*>(plain); });
    EXPECT_EQ(activeAppPanel(), nullptr) << "a central page that is no panel";
    AppPanel::setCentralPageProvider(nullptr);

    // a right click on a panel that is not active first moves the focus into it
    int updates = 0;
    AppPanel::setActionStateUpdater([&] { ++updates; });
    // The focus is still in the toolbar and the provider is cleared, so no panel is active when
    // the menu is asked for.
    panel->showContextMenu(nullptr);
    // A focus change may arrive only through the event loop, so events are pumped for up to 2000
    // ms; the check after it reports a timeout.
    qor::testing::pumpUntil([&] { return activeAppPanel() == panel; }, 2000);
    EXPECT_EQ(activeAppPanel(), panel);
    EXPECT_EQ(updates, 1);
    AppPanel::setActionStateUpdater(nullptr);
    frame->Destroy();
}

namespace {

/// A panel whose context menu has a given number of entries; it counts the menus it would show.
class MenuTestPanel : public AppPanel
{
public:
    MenuTestPanel(wxWindow* parent, int entries) : AppPanel(parent), entries_(entries) { }
    // The entries share one text and do nothing, as just their number matters here.
    void fillContextMenu(vork::gui::wx::MenuPopup& menu, int, wxContextMenuEvent*) override
    {
        for (int i = 0; i < entries_; ++i)
            menu.append(vork::String("Entry"), [] { });
    }
    int shown = 0;

protected:
    // Takes the place of the toolkit step that opens the native menu, which would otherwise block
    // the test until someone closed it. Returning true reports the menu as shown.
    bool DoPopupMenu(wxMenu*, int, int) override
    {
        ++shown;
        return true;
    }

private:
    int entries_;
};

} // namespace

// The context menu is shown when the panel put at least one entry in it.
TEST(AppPanel, TheContextMenuIsShownWithAnyEntry)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Menu", wxDefaultPosition, wxSize(300, 200));
    // The edge lies between 0 and 1 entries; 2 shows that more entries still give one menu, not
    // one each.
    for (int entries : { 0, 1, 2 }) {
        SCOPED_TRACE(entries);
        auto* panel = new MenuTestPanel(frame, entries);
        panel->showContextMenu(nullptr);
        EXPECT_EQ(panel->shown, entries > 0 ? 1 : 0);
        panel->Destroy();
    }
    frame->Destroy();
}

// The picture fills the printable width unless the printable height is the tighter limit; the
// margins are in page units (here a 1000 x 1000 page on a 400 x 400 surface).
TEST(AppPanel, PrintingScalesToTheAvailableWidthOrHeight)
{
    struct Case
    {
        const char* name;
        wxSize panel;
        int left, right, top, bottom;
        double scale;
    };
    // One page unit is 400 / 1000 = 0.4 pixels. In the first row the width leaves (1000 - 200) *
    // 0.4 = 320 pixels for a panel of 200, a scale of 1.6, while the height would allow 400 / 100
    // = 4; the smaller wins. In the second row the height leaves (1000 - 400) * 0.4 = 240 for 200,
    // a scale of 1.2, against 320 / 100 = 3.2 for the width.
    const Case cases[] = {
        { "width decides", { 200, 100 }, 100, 100, 0, 0, 320.0 / 200.0 },
        { "height decides", { 100, 200 }, 100, 100, 150, 250, 240.0 / 200.0 },
        { "the top and bottom margins alone", { 100, 100 }, 0, 0, 300, 200, 200.0 / 100.0 },
        { "the left and right margins alone", { 100, 100 }, 300, 200, 0, 0, 200.0 / 100.0 },
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Print", wxDefaultPosition, wxSize(400, 300));
    auto* panel = new PlainTestPanel(frame);
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetSize(c.panel);
        // Declared before the device context so that it is destroyed after it; a bitmap must not
        // go while a memory context still has it selected.
        wxBitmap page(400, 400, 24);
        wxMemoryDC dc(page);
        PrintLayout layout;
        layout.pageWidth = layout.pageHeight = 1000;
        layout.marginLeft = c.left;
        layout.marginRight = c.right;
        layout.marginTop = c.top;
        layout.marginBottom = c.bottom;
        EXPECT_TRUE(panel->printPage(dc, layout));
        double sx = 0, sy = 0;
        dc.GetUserScale(&sx, &sy);
        EXPECT_DOUBLE_EQ(sx, c.scale);
        // One scale serves both directions, so the picture keeps its proportions.
        EXPECT_DOUBLE_EQ(sy, sx);
    }
    frame->Destroy();
}

TEST(AppPanel, ScreenShotOfAnUndockedPanelCopiesThePanelAlone)
{
    auto* frame = new DockTestFrame();
    wxSize picture;
    AppPanel::setPictureReceiver([&](const wxBitmap& b) { picture = b.GetSize(); });
    auto* loose = new PlainTestPanel(frame->dock->contentWindow());
    // A size unlike the default best size, so a match shows that the picture has the panel's
    // actual size.
    loose->SetSize(120, 80);
    loose->copyImageToClipboard();
    EXPECT_EQ(picture, wxSize(120, 80));
    auto* docked = new PlainTestPanel(frame->dock->contentWindow());
    DockedWindow* w = dockNewPanel(*frame->dock, docked, "Docked", DockCentre);
    frame->settle();
    docked->copyImageToClipboard();
    EXPECT_EQ(picture, w->frame()->GetSize()) << "a docked panel copies its docked window";
    AppPanel::setPictureReceiver(nullptr);
    frame->Destroy();
}

TEST(PanelLayout, ClassesByNameAndSingleInstances)
{
    auto* frame = new DockTestFrame();
    // The counter is static and other tests may already have made the panel, so the checks compare
    // against this starting value.
    const int made = SingleTestPanel::made;
    const vork::String layout = "<layout><component class=\"DockSplitter\" split=\"Horizontal\">"
                                "<component class=\"DockedWindow\"><info title=\"S\"><window class=\"singletestpanel\">"
                                "<properties><appearance><title value=\"Single\"/></appearance></properties>"
                                "</window></info></component></component></layout>";
    readLayout(*frame->dock, layout);
    auto* root = frame->dock->root();
    ASSERT_NE(root, nullptr);
    std::vector<DockComponent*> kids;
    root->children(kids);
    ASSERT_EQ(kids.size(), 1u);
    DockedWindow* w = kids[0]->asDockedWindow();
    ASSERT_NE(w, nullptr);
    auto* single = dynamic_cast<SingleTestPanel*>(w->tabs().active()->window());
    ASSERT_NE(single, nullptr) << "a lower-case name finds the class";
    EXPECT_EQ(single->title(), vork::String("Single"));
    // Reading also moves the panel from the parent it was made with into the frame of its docked
    // window.
    EXPECT_EQ(single->GetParent(), w->frame());
    EXPECT_EQ(SingleTestPanel::made, made + 1);

    // the layout names the class as registered
    const vork::String written = writeLayout(*frame->dock);
    EXPECT_NE(written.Find("class=\"SingleTestPanel\""), wxNOT_FOUND) << written.utf8_string();

    // the panel is moved out of the frame before the second reading, as the tree gives up its windows
    single->Reparent(frame->dock->contentWindow());
    readLayout(*frame->dock, layout);
    root = frame->dock->root();
    root->children(kids);
    DockedWindow* again = kids[0]->asDockedWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tabs().active()->window(), single) << "the same single panel";
    EXPECT_EQ(single->GetParent(), again->frame());
    // Still one above the start: the second reading found the existing panel and built no other.
    EXPECT_EQ(SingleTestPanel::made, made + 1);
    frame->Destroy();
}

TEST(PanelLayout, WritingAnUnregisteredWindowFails)
{
    auto* frame = new DockTestFrame();
    auto* plain = new wxPanel(frame->dock->contentWindow());
    auto* w = new DockedWindow(plain, "Plain");
    DockComponentRef ref(w);
    frame->dock->dockComponent(ref, DockCentre);
    try {
        writeLayout(*frame->dock);
        FAIL() << "no exception";
    } catch (const vork::ArchiveException& e) {
        const std::string text = e.message().utf8_string();
        // A search with rfind from position 0 can match only at the very start, so this tests how
        // the message begins.
        EXPECT_EQ(text.rfind("Unrecognized type when writing, '", 0), 0u) << text;
        EXPECT_NE(text.find("wxPanel"), std::string::npos) << text;
    }
    frame->Destroy();
}

TEST(PanelLayout, ReadingFailuresAndUnknownClasses)
{
    auto* frame = new DockTestFrame();
    struct Case
    {
        const char* name;
        const char* layout;
        bool warning;
    };
    // Unknown panel and component names are passed over without a warning, while a known panel
    // that fails on its settings gives one. In all three rows no exception leaves the reading.
    const Case cases[] = {
        { "unknown panel class", "<layout><component class=\"DockedWindow\"><info title=\"x\"><window class=\"Nope\"/></info></component></layout>", false },
        { "unknown component class", "<layout><component class=\"Nope\"/></layout>", false },
        { "panel settings that fail", "<layout><component class=\"DockedWindow\"><info title=\"x\"><window class=\"BrokenTestPanel\"/></info></component></layout>", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::ArchiveXml in(vork::ArchiveLoad);
        ASSERT_TRUE(in.fromString(c.layout).ok);
        std::vector<vork::String> warnings;
        // Connected after the text is parsed and before the dock reads it, so the list holds only
        // what the reading reports.
        in.errorSignal().connect(nullptr, [&](const vork::String& w) { warnings.push_back(w); });
        // This and popParentWindow bracket the reading and must stay paired, as the window given
        // here dies with the frame.
        pushParentWindow(frame->dock->contentWindow());
        // Enters the root element, so that the dock finds the component elements directly at its
        // level.
        in.beginGroup(L"layout");
        EXPECT_NO_THROW(frame->dock->serialize(in));
        in.endGroup();
        popParentWindow();
        frame->dock->refreshState();
        EXPECT_EQ(!warnings.empty(), c.warning);
        if (c.warning)
            EXPECT_EQ(warnings[0].utf8_string().rfind("Failed to read component: ", 0), 0u);
        // An empty dock is as good as a root of another kind; what may not remain is a docked
        // window as the root.
        EXPECT_TRUE(frame->dock->isEmpty() || frame->dock->root()->asDockedWindow() == nullptr);
    }
    frame->Destroy();
}

namespace {

class CountingPanel : public AppPanel
{
public:
    explicit CountingPanel(wxWindow* parent) : AppPanel(parent) { }
    // Replaces the base method and only counts, so the test sees the call itself and not its
    // effect.
    void refreshView() override { ++refreshes; }
    int refreshes = 0;
};

} // namespace

TEST(AppPanel, SettingsChangesRefreshTheView)
{
    static const wxEventType type = wxNewEventType();
    // The type has to be set before the panel is made. It is reset straight after, and the event
    // still arrives, so the panel takes up the type when it is constructed.
    AppPanel::setSettingsChangedType(type);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Settings");
    auto* panel = new CountingPanel(frame);
    AppPanel::setSettingsChangedType(wxEVT_NULL);
    wxCommandEvent event(type);
    // ProcessEvent runs the handlers before it returns, so the count can be checked at once
    // without pumping events.
    panel->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(panel->refreshes, 1);
    frame->Destroy();
}
