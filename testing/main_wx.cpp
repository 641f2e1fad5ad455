// The one test main of programs that use the toolkit, built twice: as a console application with
// an event loop and no display (WX tests), and with QOR_TEST_GUI as the full GUI application (GUI
// tests, each process on a display of its own, see with_display.sh). A GUI test program may bring
// its own application class with wxIMPLEMENT_APP_NO_MAIN; otherwise a plain one is made. In GUI
// tests a toolkit complaint (a Gtk-CRITICAL and the like) fails the test it comes in.
#include "testing/testsupport.h"
#include "testing/toolkit_complaints.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

#if QOR_TEST_GUI
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

wxAppConsole* createTestApp()
{
    return new TestApp;
}
#endif

// Made once and active for the whole run, so that workers waking it never meet a loop being
// destroyed (pumpUntil dispatches it).
std::unique_ptr<wxEventLoopBase> g_loop;

// After each test, windows it closed with Destroy() go, as they would once a running loop is idle:
// otherwise they go in the middle of a later test and move its focus or activation.
class DestroyClosedWindows : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (wxAppConsole* app = wxAppConsole::GetInstance()) {
            app->ProcessPendingEvents();
            app->ProcessIdle();
        }
    }
};

// A toolkit assertion fails the test it comes in (outside a test, the run) instead of opening a
// dialog that waits for a click nobody makes.
bool g_assertOutsideTest = false;

// No test has run yet: testing/with_display.sh starts the program again on a new server.
constexpr int kToolkitDidNotStart = 75;

void onToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    const std::string text = wxString::Format("%s(%d): \"%s\" failed in %s(): %s", file, line, cond, func, msg).utf8_string();
    std::fprintf(stderr, "toolkit assertion: %s\n", text.c_str());
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "toolkit assertion: " << text;
    else
        g_assertOutsideTest = true;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qor::testing::isolateEnvironment();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // test discovery needs no toolkit
    wxSetAssertHandler(onToolkitAssert);
#if QOR_TEST_GUI
    // A program still on the list of those that complain (QOR_TOLERATE_TOOLKIT_COMPLAINTS, set by
    // the build for its tests) runs without the guard.
    const char* tolerate = std::getenv("QOR_TOLERATE_TOOLKIT_COMPLAINTS");
    if (!tolerate || !*tolerate)
        qor::testing::watchToolkitComplaints();
    if (!wxApp::GetInitializerFunction())
        wxApp::SetInitializerFunction(createTestApp);
#endif
    if (!wxEntryStart(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot start the toolkit (DISPLAY=%s)\n", display ? display : "");
        return kToolkitDidNotStart;
    }
    int rc = 2;
    wxAppConsole* app = wxAppConsole::GetInstance();
#if QOR_TEST_GUI
    const bool started = app && app->CallOnInit();
#else
    const bool started = app != nullptr;
#endif
    if (started) {
        g_loop.reset(app->GetTraits()->CreateEventLoop());
        wxEventLoopBase::SetActive(g_loop.get());
        ::testing::UnitTest::GetInstance()->listeners().Append(new DestroyClosedWindows);
        rc = RUN_ALL_TESTS();
#if QOR_TEST_GUI
        app->OnExit();
#endif
        wxEventLoopBase::SetActive(nullptr);
        g_loop.reset();
    }
    wxEntryCleanup();
    if (g_assertOutsideTest && rc == 0) {
        std::fprintf(stderr, "a toolkit assertion failed outside the tests\n");
        rc = 1;
    }
#if QOR_TEST_GUI
    if (qor::testing::toolkitComplainedOutsideTests() && rc == 0) {
        std::fprintf(stderr, "the toolkit complained outside the tests\n");
        rc = 1;
    }
#endif
    return rc;
}
