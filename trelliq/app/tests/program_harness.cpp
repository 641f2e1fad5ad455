// The main of the program tests: ProgramApp starts as the built program starts, and once its main
// window's start-up is done the tests run inside its event loop; then the window is closed and the
// program ends as it does for a user.
#include "trelliq/app/tests/program_harness.h"

#include "testing/testsupport.h"
#include "testing/toolkit_complaints.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/app/program_app.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/settings/themes.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_action.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

void* holdDisplay();
void releaseDisplay(void* display);

namespace programtest {

namespace {

int g_result = 1;
bool g_ran = false;

// A failed toolkit assertion fails the running test instead of waiting on a dialog nobody answers.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "%s(%d): assertion \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
        cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data());
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " in " << func.utf8_string() << ": "
                  << msg.utf8_string();
}

// A modal dialog that runs on with nobody to end it would hold the test until its time is up: after a
// while it fails the running test, naming the dialog, and is cancelled so that the run goes on.
class UnansweredModalWatch : public wxModalDialogHook
{
public:
    UnansweredModalWatch()
    {
        Register();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
        timer_.Start(500);
    }
    ~UnansweredModalWatch() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        // a dialog may pass the hook twice (its own run, then its base's)
        if (std::none_of(open_.begin(), open_.end(), [dialog](const Open& o) { return o.dialog == dialog; }))
            open_.push_back({ dialog, std::chrono::steady_clock::now() });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        std::erase_if(open_, [dialog](const Open& o) { return o.dialog == dialog; });
    }

private:
    struct Open
    {
        wxDialog* dialog;
        std::chrono::steady_clock::time_point since;
    };

    void look()
    {
        // only the innermost run can end: the one under it waits for it anyway
        if (open_.empty() || std::chrono::steady_clock::now() - open_.back().since < unansweredModalLimit())
            return;
        wxDialog* dialog = open_.back().dialog;
        open_.back().since = std::chrono::steady_clock::now();
        ADD_FAILURE() << "a modal dialog nobody answered ran for " << unansweredModalLimit().count() << " ms: \""
                      << dialog->GetTitle().utf8_string() << "\"\n" << shelltest::dialogText(dialog);
        if (AppMainFrame* main = AppMainFrame::instance())
            main->endModalDialogs();
        else
            dialog->EndModal(wxID_CANCEL);
    }

    std::vector<Open> open_;
    wxTimer timer_;
};

class ProgramUnderTest : public ProgramApp
{
public:
    bool OnInit() override
    {
        wxSetAssertHandler(failOnAssert);
        // the program reads its theme at start-up: the light one is chosen as a user chooses it
        if (const char* theme = std::getenv("TRELLIQ_TEST_THEME"); theme && std::string(theme) == "light")
            setDarkTheme(false);
        // The start-up's own questions (a temporary folder in use) are passed over.
        startupAnswers_ = std::make_unique<vork::gui::wx::testing::DialogAnswerer>(
            "program-startup", [](wxDialog* d) { d->EndModal(wxID_IGNORE); });
        if (!ProgramApp::OnInit())
            return false;
        unanswered_ = std::make_unique<UnansweredModalWatch>();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        timer_.Start(50);
        return true;
    }

private:
    void poll()
    {
        AppMainFrame* main = AppMainFrame::instance();
        if (!main || !main->IsShown() || !main->startupFinished())
            return;
        timer_.Stop();
        startupAnswers_.reset();
        CallAfter([] {
            g_result = RUN_ALL_TESTS();
            g_ran = true;
            if (AppMainFrame* frame = AppMainFrame::instance()) {
                vork::gui::wx::testing::DialogAnswerer discard("program-exit", [](wxDialog* d) { d->EndModal(wxID_NO); });
                frame->Close();
            }
        });
    }

    std::unique_ptr<vork::gui::wx::testing::DialogAnswerer> startupAnswers_;
    std::unique_ptr<UnansweredModalWatch> unanswered_;
    wxTimer timer_;
};

wxAppConsole* createProgram()
{
    return new ProgramUnderTest;
}

} // namespace

std::chrono::milliseconds& unansweredModalLimit()
{
    static std::chrono::milliseconds limit = std::chrono::seconds(90);
    return limit;
}

AppMainFrame& frame()
{
    AppMainFrame* main = AppMainFrame::instance();
    if (!main)
        throw std::logic_error("the program has no main window");
    return *main;
}

ConfigureTab& configureTab()
{
    auto* tab = dynamic_cast<ConfigureTab*>(frame().configureTab());
    if (!tab)
        throw std::logic_error("the main window has no configure tab");
    return *tab;
}

void newSetup()
{
    vork::gui::wx::testing::DialogAnswerer discard("program-discard", [](wxDialog* d) { d->EndModal(wxID_NO); });
    frame().newSetupOfCurrentModel();
}

void trigger(const char* actionId)
{
    vork::gui::wx::UiAction* action = frame().actions()->find(actionId);
    if (!action)
        throw std::logic_error(std::string("no action ") + actionId);
    vork::gui::wx::ActionEventArgs args(action);
    action->trigger(args);
}

bool dockBothPanels()
{
    trigger("actions/undoHistory");
    trigger("actions/setupCheck");
    return waitUntil(
        [] {
            return UndoHistoryPanel::existing() && UndoHistoryPanel::existing()->IsShownOnScreen()
                && SetupCheckFrame::existing() && SetupCheckFrame::existing()->IsShownOnScreen();
        },
        3000);
}

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    return qor::testing::pumpUntil(done, milliseconds);
}

void clickOn(wxWindow* window)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    waitUntil([] { return false; }, 80);
    sim.MouseClick();
    waitUntil([] { return false; }, 120);
}

KeepMainWindowPlace::KeepMainWindowPlace()
    : place_(frame().GetScreenRect())
{
}

KeepMainWindowPlace::~KeepMainWindowPlace()
{
    frame().SetSize(place_);
    const wxRect wanted = place_;
    waitUntil([wanted] { return frame().GetScreenRect() == wanted; }, 2000);
}

bool closeDockedPanel(wxWindow* panel)
{
    wxWeakRef<wxWindow> shown(panel);
    for (int tries = 0; shown && shown->IsShownOnScreen() && tries < 4; ++tries) {
        DockComponent* component = DockPanel::findComponentOfPanel(shown.get());
        DockedWindow* window = component ? component->asDockedWindow() : nullptr;
        if (!window)
            return false;
        window->revealWindow(shown.get());
        window->closeCurrentTab();
        waitUntil([&] { return !shown || !shown->IsShownOnScreen(); }, 2000);
    }
    return !shown || !shown->IsShownOnScreen();
}

ClosePanelsAtEnd::~ClosePanelsAtEnd()
{
    for (wxWindow* panel : { static_cast<wxWindow*>(UndoHistoryPanel::existing()),
             static_cast<wxWindow*>(SetupCheckFrame::existing()) })
        EXPECT_TRUE(!panel || closeDockedPanel(panel)) << "a panel stays open";
}

std::string dialogText(wxDialog* dialog)
{
    return shelltest::dialogText(dialog);
}

} // namespace programtest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qor::testing::isolateEnvironment();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // a toolkit critical or warning fails the test it comes in, as in every other GUI test program
    const char* tolerate = std::getenv("QOR_TOLERATE_TOOLKIT_COMPLAINTS");
    if (!tolerate || !*tolerate)
        qor::testing::watchToolkitComplaints();
    void* keepAlive = holdDisplay();
    wxApp::SetInitializerFunction(programtest::createProgram);
    char name[] = "Trelliq";
    char* args[] = { name, nullptr };
    int count = 1;
    wxEntry(count, args);
    releaseDisplay(keepAlive);
    if (!programtest::g_ran) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    if (qor::testing::toolkitComplainedOutsideTests() && programtest::g_result == 0) {
        std::fprintf(stderr, "the toolkit complained outside the tests\n");
        return 1;
    }
    return programtest::g_result;
}
