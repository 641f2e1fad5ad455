// The workspace file: saved and restored with the main frame, and every fault of the file ending in
// the default workspace without stopping the start.
#include "trelliq/app/main_frame.h"

#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/dockable_window_registry.h"
#include "trelliq/dock/docked_window.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using vork::gui::wx::testing::DialogAnswerer;

namespace {

// A panel with no content of its own. Its distinct type gives the registry something to map to a
// name, and lets a test pick out restored panels with dynamic_cast.
class WorkspaceTestPanel : public AppPanel
{
public:
    explicit WorkspaceTestPanel(wxWindow* parent) : AppPanel(parent) { }
};

// Ties the panel type to the name that saving writes as the class attribute, and to the factory
// for making the panel again from that name. It has to run before a workspace with these panels is
// saved or loaded. Each test that docks panels calls it, so registering the same class again must
// do no harm.
void registerPanel()
{
    DockableWindowRegistry::instance().registerClass(
        typeid(WorkspaceTestPanel), "WorkspaceTestPanel", [](wxWindow* parent) { return new WorkspaceTestPanel(parent); });
}

// Asks the main frame for the path, so the tests work on the very file that the frame reads and
// writes. The tests share it, which is why they remove it before relying on its content.
std::filesystem::path workspaceFile()
{
    return std::filesystem::path(AppMainFrame::workspaceFilePath().utf8_string());
}

// Replaces the whole file with exactly these bytes; binary mode keeps line ends and control
// characters as given.
void writeWorkspaceFile(const std::string& bytes)
{
    std::ofstream out(workspaceFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A missing file reads as an empty string, the same as an empty one, so a caller that needs a real
// file must check for content.
std::string readWorkspaceFile()
{
    std::ifstream in(workspaceFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Two panels side by side in the frame's dock panel.
void dockTwoPanels(AppMainFrame& frame)
{
    MainDockPanel* dock = frame.dockPanel();
    auto* a = new WorkspaceTestPanel(dock->contentWindow());
    a->setTitle("Gauges");
    auto* first = new DockedWindow(a, "Gauges");
    // The raw pointer is still needed after the reference is made: the second dock call names it
    // as the window to dock against. Channels goes below Gauges, which SavedAndRestored later
    // finds in the file as a Vertical split.
    DockComponentRef firstRef(first);
    dock->dockComponent(firstRef, DockCentre);
    auto* b = new WorkspaceTestPanel(dock->contentWindow());
    DockComponentRef second(new DockedWindow(b, "Channels"));
    dock->dockComponent(second, DockBottom, first);
    dock->layout();
}

// Walks the tree of docked components and counts its leaves, the docked windows; splitters add
// just what lies below them. A null root, as an empty dock panel may have, counts as 0. Floating
// windows are not in this tree, so they are not counted.
int countDockedWindows(DockComponent* c)
{
    if (!c)
        return 0;
    if (c->asDockedWindow())
        return 1;
    std::vector<DockComponent*> kids;
    c->children(kids);
    int n = 0;
    for (DockComponent* k : kids)
        n += countDockedWindows(k);
    return n;
}

} // namespace

TEST(Workspace, SavedAndRestored)
{
    registerPanel();
    std::filesystem::remove_all(workspaceFile());
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    frame->saveWorkspace();
    const std::string saved = readWorkspaceFile();
    EXPECT_NE(saved.find("<workspace><layout"), std::string::npos) << saved;
    EXPECT_NE(saved.find("class=\"WorkspaceTestPanel\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("split=\"Vertical\""), std::string::npos) << saved;
    // The search starts at the workspace tag, so a line break after the XML declaration is allowed
    // but none from there to the end of the file.
    EXPECT_EQ(saved.find('\n', saved.find("<workspace")), std::string::npos) << "compact layout";
    // Destroy() on a top-level window deletes it later, from the event loop. Pumping events lets
    // the first frame go before the second is made.
    frame->Destroy();
    qor::testing::pumpFor(20);

    AppMainFrame* again = shelltest::makeFrame();
    again->loadWorkspace();
    EXPECT_EQ(countDockedWindows(again->dockPanel()->root()), 2);
    DockComponent* gauges = nullptr;
    // The panel sits two levels down: the content window's children are the windows' own frames,
    // and the panel is a child of one of these.
    for (wxWindow* w : again->dockPanel()->contentWindow()->GetChildren())
        for (wxWindow* inner : w->GetChildren())
            if (auto* p = dynamic_cast<WorkspaceTestPanel*>(inner); p && p->title() == vork::String("Gauges"))
                gauges = DockPanel::findComponentOfPanel(p);
    EXPECT_NE(gauges, nullptr);
    vork::gui::wx::testing::saveScreenshot(again, "workspace_restored");
    again->Destroy();
}

TEST(Workspace, FaultyFilesGiveTheDefault)
{
    registerPanel();
    struct Case
    {
        const char* name;
        const char* bytes; // null: no file
        bool message;
    };
    // A file that can be read but holds no usable layout gives the default quietly, and so does an
    // empty one. Broken XML and numbers that do not parse show one message box.
    const Case cases[] = {
        { "no file", nullptr, false },
        { "foreign document", "<?xml version=\"1.0\"?><settings><a/></settings>", false },
        { "workspace without layout", "<?xml version=\"1.0\"?><workspace><other/></workspace>", false },
        { "not XML", "\x01\x02 this is not a workspace", true },
        { "truncated", "<?xml version=\"1.0\"?><workspace><layout><component class=\"DockSplitter\"", true },
        { "empty file: no workspace in it", "", false },
        { "unknown classes", "<workspace><layout><component class=\"Bogus\"><component class=\"DockedWindow\"/></component></layout></workspace>", false },
        { "bad numbers", "<workspace><layout><size priority=\"x\"/><component class=\"DockSplitter\" size1=\"many\"/></layout></workspace>", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(workspaceFile());
        if (c.bytes)
            writeWorkspaceFile(c.bytes);
        AppMainFrame* frame = shelltest::makeFrame();
        dockTwoPanels(*frame); // whatever was there goes
        std::string seen;
        // The message box is modal and would hold up the test until someone closed it. The
        // answerer notes its text and ends it.
        DialogAnswerer answer("workspace-fault", [&](wxDialog* d) {
            seen = shelltest::dialogText(d);
            d->EndModal(wxID_OK);
        });
        EXPECT_NO_THROW(frame->loadWorkspace());
        EXPECT_EQ(answer.count(), c.message ? 1 : 0) << seen;
        if (c.message)
            EXPECT_NE(seen.find("Could not load the workspace layout."), std::string::npos) << seen;
        // With no file the test makes no claim about the two panels docked above. In the other
        // cases, even the one that fails on a bad number, they must be gone.
        if (std::string(c.name) != "no file")
            EXPECT_EQ(countDockedWindows(frame->dockPanel()->root()), 0) << "the default workspace is empty";
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // the next frame of this process starts without a damaged file
    std::filesystem::remove_all(workspaceFile());
}

TEST(Workspace, AFailedSaveKeepsTheOldFile)
{
    registerPanel();
    std::filesystem::remove_all(workspaceFile());
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    frame->saveWorkspace();
    const std::string good = readWorkspaceFile();
    // Without this check a first save that wrote nothing would let the comparisons below pass, as
    // a missing file also reads as an empty string.
    ASSERT_FALSE(good.empty());
    // one more panel, then every step of the save fails in turn
    frame->dockPanel()->dockComponent(DockComponentRef(new DockedWindow(new WorkspaceTestPanel(frame->dockPanel()->contentWindow()), "Third")), DockLeft);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        std::string seen;
        DialogAnswerer answer("workspace-save-fault", [&](wxDialog* d) {
            seen = shelltest::dialogText(d);
            d->EndModal(wxID_OK);
        });
        platform::files::fault::reset();
        // Makes the save fail at step 1, 2 or 3 in turn. The reset before it clears what the last
        // round left, and the one after the save keeps the fault away from later file work.
        platform::files::fault::failAt(step);
        frame->saveWorkspace();
        platform::files::fault::reset();
        EXPECT_EQ(readWorkspaceFile(), good) << "the old file is untouched";
        EXPECT_EQ(answer.count(), 1);
        EXPECT_NE(seen.find("An error occurred whilst saving the workspace layout:"), std::string::npos) << seen;
    }
    // With no fault set, the same frame now writes a different file. This shows that the equal
    // content in the loop came from the failed saves and not from an unchanged layout.
    frame->saveWorkspace();
    EXPECT_NE(readWorkspaceFile(), good);
    EXPECT_NE(readWorkspaceFile().find("Third"), std::string::npos);
    frame->Destroy();
}

/// The docked window of the test panel with that title in the frame, or null.
DockedWindow* windowOfPanel(AppMainFrame& frame, const char* title)
{
    // A depth-first walk with its own stack. The main frame's content window alone would miss a
    // floating panel, which lives in a top-level frame of its own, so those windows are added as
    // starting points. They belong to the whole process: a window of the same title in an older
    // frame would match too, so that frame must be gone before the search.
    std::vector<wxWindow*> pending { frame.dockPanel()->contentWindow() };
    for (wxWindow* top : wxTopLevelWindows)
        pending.push_back(top);
    while (!pending.empty()) {
        wxWindow* w = pending.back();
        pending.pop_back();
        // docked or floating in a frame of its own, a window's frame knows it
        if (auto* panel = dynamic_cast<DockedWindowPanel*>(w); panel && panel->owner()
            && panel->owner()->title() == vork::String(title))
            return panel->owner();
        for (wxWindow* child : w->GetChildren())
            pending.push_back(child);
    }
    return nullptr;
}

// A panel that floats when the workspace is saved comes back floating where it was, with its size;
// it docks back on the side it came from.
TEST(Workspace, AFloatingPanelComesBackFloatingWhereItWas)
{
    registerPanel();
    std::filesystem::remove_all(workspaceFile());
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    DockedWindow* channels = windowOfPanel(*frame, "Channels");
    ASSERT_NE(channels, nullptr);
    ASSERT_TRUE(channels->floatAt(wxPoint(120, 140), wxSize(260, 180)));
    qor::testing::pumpFor(20);
    ASSERT_TRUE(channels->isFloating());
    // Takes the position and size the window really got, not the ones asked for, as the values to
    // compare after the restore.
    const wxPoint where = channels->floatFrame()->GetPosition();
    const wxSize inside = channels->floatFrame()->GetClientSize();
    frame->saveWorkspace();
    const std::string saved = readWorkspaceFile();
    EXPECT_NE(saved.find("<float"), std::string::npos) << saved;
    frame->Destroy();
    qor::testing::pumpFor(20);

    AppMainFrame* again = shelltest::makeFrame();
    again->loadWorkspace();
    qor::testing::pumpFor(20);
    EXPECT_EQ(countDockedWindows(again->dockPanel()->root()), 1) << "one docked, one floating";
    DockedWindow* back = windowOfPanel(*again, "Channels");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isFloating());
    EXPECT_EQ(back->floatFrame()->GetPosition(), where);
    EXPECT_EQ(back->floatFrame()->GetClientSize(), inside);
    vork::gui::wx::testing::saveScreenshot(again, "workspace_restored_floating");
    // docked again, the next save keeps it docked
    ASSERT_TRUE(back->dockBack());
    EXPECT_EQ(countDockedWindows(again->dockPanel()->root()), 2);
    again->saveWorkspace();
    // The file written earlier did hold a float entry; docking the panel back must remove it from
    // the next save.
    EXPECT_EQ(readWorkspaceFile().find("<float"), std::string::npos);
    again->Destroy();
    qor::testing::pumpFor(20);
}

// A floating window always lies on the screen's work area: moved up and made shorter when it would
// run off the bottom, moved in from the right.
TEST(Workspace, AFloatedPanelStaysOnTheScreen)
{
    const struct
    {
        const char* name;
        wxRect rect;
        wxRect kept;
    } cases[] = {
        { "inside", { 10, 10, 100, 100 }, { 10, 10, 100, 100 } },
        { "off the bottom", { 10, 900, 100, 300 }, { 10, 724, 100, 300 } },
        { "taller than the area", { 10, 50, 100, 1500 }, { 10, 0, 100, 1024 } },
        { "off the right", { 1250, 10, 100, 100 }, { 1180, 10, 100, 100 } },
        { "above and left", { -40, -30, 100, 100 }, { 0, 0, 100, 100 } },
    };
    // The expected values follow from this area: off the bottom, y becomes 1024 - 300 = 724; off
    // the right, x becomes 1280 - 100 = 1180. A height of 1500 cannot fit by moving, so it is cut
    // to 1024 with y at 0.
    const wxRect area(0, 0, 1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptInside(c.rect, area), c.kept);
    }

    registerPanel();
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    DockedWindow* channels = windowOfPanel(*frame, "Channels");
    ASSERT_NE(channels, nullptr);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // Starts about 60 pixels above the bottom with half the screen's height, so the window has to
    // move up to fit. Its x lies inside the area and must stay as asked.
    ASSERT_TRUE(channels->floatAt(wxPoint(screen.x + 40, screen.GetBottom() - 60), wxSize(300, screen.height / 2)));
    qor::testing::pumpFor(20);
    ASSERT_TRUE(channels->isFloating());
    const wxRect floated = channels->floatFrame()->GetRect();
    EXPECT_TRUE(screen.Contains(floated)) << "the floating window's bottom is on the screen";
    EXPECT_EQ(floated.x, screen.x + 40);
    channels->dockBack();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A frame that has closed, its dock panel gone, still saves a workspace: one without a layout.
TEST(Workspace, AClosedFrameSavesAWorkspaceWithoutALayout)
{
    registerPanel();
    std::filesystem::remove_all(workspaceFile());
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    ASSERT_TRUE(frame->Close());
    // Closing drops the dock panel at once, while the frame object lives on until events are
    // handled. No events may be pumped between here and the save, or the frame could be deleted
    // first.
    ASSERT_EQ(frame->dockPanel(), nullptr);
    // Removed a second time, after the close, so the text read below can come only from the
    // explicit save.
    std::filesystem::remove_all(workspaceFile());
    int boxes = 0;
    DialogAnswerer answer("workspace-closed-frame", [&](wxDialog* d) {
        ++boxes;
        d->EndModal(wxID_OK);
    });
    frame->saveWorkspace();
    const std::string saved = readWorkspaceFile();
    EXPECT_NE(saved.find("<workspace>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("WorkspaceTestPanel"), std::string::npos) << saved;
    EXPECT_EQ(boxes, 0);
    // Waits until the deferred deletion has taken the frame off the list. The pointer is just
    // compared, never followed, so it does not matter that the frame is gone by then.
    qor::testing::pumpUntil([&] { return !wxTopLevelWindows.Find(frame); });
}

TEST(Workspace, ResetAsksFirst)
{
    registerPanel();
    AppMainFrame* frame = shelltest::makeFrame();
    dockTwoPanels(*frame);
    {
        // The block ends this answerer before the next one is set up, so each reset gets its own
        // answer: No keeps both windows, Yes empties the dock panel.
        DialogAnswerer no("reset-no", [](wxDialog* d) { d->EndModal(wxID_NO); });
        frame->resetWorkspace();
        EXPECT_EQ(no.count(), 1);
    }
    EXPECT_EQ(countDockedWindows(frame->dockPanel()->root()), 2);
    {
        std::string seen;
        DialogAnswerer yes("reset-yes", [&](wxDialog* d) {
            seen = shelltest::dialogText(d);
            d->EndModal(wxID_YES);
        });
        frame->resetWorkspace();
        EXPECT_EQ(seen, "Are you sure you wish to reset the workspace?");
    }
    EXPECT_EQ(countDockedWindows(frame->dockPanel()->root()), 0);
    frame->Destroy();
}
