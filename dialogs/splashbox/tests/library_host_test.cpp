// The library in a host that runs the toolkit: the exports' flags are the host's BOOL arguments, of
// which the low byte counts.
#include "platform/dynlib/dynlib.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// Ends each modal dialog once it runs, noting the labels of its children.
class ModalRecorder : public wxModalDialogHook
{
public:
    // Counts the modal dialogs entered since the test last set it to zero; a plain splash leaves
    // it unchanged.
    int entered = 0;
    std::vector<std::string> labels;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++entered;
        // Only the latest dialog's labels are kept, so one box's button cannot be mistaken for the
        // next one's.
        labels.clear();
        for (wxWindow* child : dialog->GetChildren())
            labels.push_back(child->GetLabel().utf8_string());
        // Enter runs before the dialog's modal loop starts, so ending it is queued until that loop
        // handles events. Returning wxID_NONE lets the dialog go on to show itself instead of
        // replacing its result.
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_OK); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class SplashboxHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NODELETE keeps the library mapped after a fixture's own Library object is gone.
        // Being static, this handle is opened once for all tests of the process.
        static void* const kept = dlopen(SPLASHBOX_LIBRARY, RTLD_NOW | RTLD_NODELETE);
        ASSERT_NE(kept, nullptr) << dlerror();
        static int argc = 1;
        static char name[] = "host";
        static char* argv[] = { name, nullptr };
        // The instance must be set before wxEntryStart, which then takes it as the application;
        // wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // Set before the remaining assertions, so that TearDown still shuts the toolkit down if
        // one of them ends SetUp early.
        started = true;
        ASSERT_TRUE(wxTheApp->CallOnInit());
        ASSERT_TRUE(library.load(SPLASHBOX_LIBRARY)) << library.error();
        show = reinterpret_cast<void (*)(void*, int)>(library.symbol("swShowSplashbox"));
        close = reinterpret_cast<void (*)(int)>(library.symbol("swCloseSplashbox"));
        infoButton = reinterpret_cast<void (*)(int)>(library.symbol("swSetInfoButton"));
        auto setName = reinterpret_cast<void (*)(const char*)>(library.symbol("swSetProductName"));
        auto setLanguage = reinterpret_cast<void (*)(const char*)>(library.symbol("swSetLanguage"));
        ASSERT_TRUE(show && close && infoButton && setName && setLanguage);
        setName("Tool");
        setLanguage("1");
        hook.Register();
    }
    void TearDown() override
    {
        hook.Unregister();
        // Null if SetUp stopped before the exports were looked up.
        if (close)
            close(0);
        if (started) {
            // Lets pending events, such as delayed window deletions, run while the application
            // still exists.
            qor::testing::pumpFor(20);
            wxTheApp->OnExit();
            wxEntryCleanup();
        }
    }
    /// The shown top-level windows.
    static int shownWindows()
    {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            count += window->IsShown() ? 1 : 0;
        return count;
    }

    bool started = false;
    platform::dynlib::Library library;
    void (*show)(void*, int) = nullptr;
    void (*close)(int) = nullptr;
    void (*infoButton)(int) = nullptr;
    ModalRecorder hook;
};

TEST_F(SplashboxHost, TheAboutFlagsLowByteChoosesTheModalBox)
{
    show(nullptr, 0x100);
    EXPECT_EQ(hook.entered, 0) << "a splash";
    EXPECT_EQ(shownWindows(), 1);
    // The low byte of 0x100 is 0, so this asks for closing without waiting although the int itself
    // is not zero.
    close(0x100);
    EXPECT_EQ(shownWindows(), 0) << "closing without waiting hides it at once";

    // Both values have the low byte 1; 0x101 shows that the higher bits do not matter.
    for (int about : { 1, 0x101 }) {
        SCOPED_TRACE(about);
        hook.entered = 0;
        show(nullptr, about);
        EXPECT_EQ(hook.entered, 1) << "the about box, ended by the hook";
        EXPECT_EQ(shownWindows(), 0);
    }
}

TEST_F(SplashboxHost, TheInfoButtonFlagsLowByteShowsTheButton)
{
    const struct
    {
        int flag;
        bool shown;
    } rows[] = { { 1, true }, { 0x100, false }, { 0x101, true }, { 0, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flag);
        infoButton(row.flag);
        // Returns only after the hook has ended the about box, so the labels are complete when
        // they are searched below.
        show(nullptr, 1);
        ASSERT_EQ(hook.entered, 1);
        hook.entered = 0;
        bool info = false;
        for (const std::string& label : hook.labels)
            info = info || label == "More Info...";
        EXPECT_EQ(info, row.shown);
    }
}

} // namespace
