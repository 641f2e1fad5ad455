// The program tests' own harness: a modal dialog that nobody answers fails the running test with its
// title and is cancelled, so that the run goes on instead of waiting until its time is up.
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/settings/shell_messages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <dlfcn.h>

#include <optional>

namespace harnesstest {

using namespace programtest;
using namespace std::chrono_literals;

/// A shorter limit for the scope.
class ShortLimit
{
public:
    explicit ShortLimit(std::chrono::milliseconds limit)
        : saved_(unansweredModalLimit())
    {
        unansweredModalLimit() = limit;
    }
    ~ShortLimit() { unansweredModalLimit() = saved_; }
    ShortLimit(const ShortLimit&) = delete;
    ShortLimit& operator=(const ShortLimit&) = delete;

private:
    std::chrono::milliseconds saved_;
};

enum class Box { OwnDialog, ToolkitMessageBox, ProgramErrorBox };

std::optional<int> g_answer;

/// Runs a modal box of that kind over the main window that nobody answers; its answer in g_answer.
void runUnanswered(Box kind)
{
    g_answer.reset();
    switch (kind) {
    case Box::OwnDialog: {
        wxDialog dialog(&frame(), wxID_ANY, "Nobody answers this");
        g_answer = dialog.ShowModal();
        break;
    }
    case Box::ToolkitMessageBox: {
        wxMessageDialog box(&frame(), "Nobody answers this either", "Nobody answers this", wxOK | wxCANCEL);
        g_answer = box.ShowModal();
        break;
    }
    case Box::ProgramErrorBox:
        g_answer = showErrorMessage(vork::String("Nobody answers this error"), &frame());
        break;
    }
}

TEST(ProgramHarness, AModalBoxNobodyAnswersFailsTheTestWithItsTextAndIsCancelled)
{
    const ShortLimit limit(1500ms);
    {
        SCOPED_TRACE("the program's own dialog");
        EXPECT_NONFATAL_FAILURE(runUnanswered(Box::OwnDialog), "\"Nobody answers this\"");
        EXPECT_EQ(g_answer, wxID_CANCEL);
    }
    {
        SCOPED_TRACE("the toolkit's message box");
        EXPECT_NONFATAL_FAILURE(runUnanswered(Box::ToolkitMessageBox), "Nobody answers this either");
        EXPECT_TRUE(g_answer.has_value());
    }
    {
        SCOPED_TRACE("the program's error box");
        EXPECT_NONFATAL_FAILURE(runUnanswered(Box::ProgramErrorBox), "Nobody answers this error");
        EXPECT_TRUE(g_answer.has_value());
    }
    // the program takes its windows' input again
    EXPECT_TRUE(waitUntil([] { return frame().IsEnabled() && !frame().modalDialogRunning(); }, 5000));
}

} // namespace harnesstest

// The toolkit's warnings and criticals fail the test they come in, as in every GUI test program.
TEST(ProgramHarness, AToolkitComplaintFailsTheTestItComesIn)
{
    // the log library's own entry (level flags: critical 1 << 3, warning 1 << 4)
    using Log = void (*)(const char* domain, int level, const char* format, ...);
    const auto log = reinterpret_cast<Log>(dlsym(RTLD_DEFAULT, "g_log"));
    ASSERT_NE(log, nullptr);
    EXPECT_NONFATAL_FAILURE(log("Gtk", 1 << 4, "%s", "a complaint of the test's own"),
        "toolkit complaint: Gtk-WARNING: a complaint of the test's own");
    EXPECT_NONFATAL_FAILURE(log("GLib-GObject", 1 << 3, "%s", "a critical of the test's own"),
        "toolkit complaint: GLib-GObject-CRITICAL: a critical of the test's own");
}
