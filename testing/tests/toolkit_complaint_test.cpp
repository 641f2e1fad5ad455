// The GUI test main turns a toolkit complaint into a failure of the test it comes in.
#include "testing/toolkit_complaints.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <ostream>
#include <string>
#include <thread>

#include <dlfcn.h>

namespace {

// Sends messages through g_log and checks which of them become failures of the running test. A
// table of cases pairs domains and levels with the expected failure text; further tests cover a
// worker thread, a GTK call with a refused argument and the list of toolkit domains. The levels
// are GLib's flag bits.
constexpr int kCritical = 1 << 3;
constexpr int kWarning = 1 << 4;
constexpr int kMessage = 1 << 5;
constexpr int kDebug = 1 << 7;

// Writes a message through the log library the toolkit uses, as the toolkit itself does.
void Log(const char* domain, int level, const char* text)
{
    using LogFunction = void (*)(const char*, int, const char*, ...);
    // Looked up once among the libraries already loaded. If it is null, the assertion leaves only
    // this function, not the calling test.
    static const auto log = reinterpret_cast<LogFunction>(dlsym(RTLD_DEFAULT, "g_log"));
    ASSERT_NE(log, nullptr);
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    log(domain, level, "%s", text);
}

struct MessageCase
{
    const char* name;
    const char* domain;
    int level;
    const char* failure; ///< the failure's text, null when the message is no complaint
};

// GoogleTest finds this by the argument's type and shows the case's name instead of the struct's
// bytes.
void PrintTo(const MessageCase& c, std::ostream* out)
{
    *out << c.name;
}

class ToolkitComplaint : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(ToolkitComplaint, FailsTheTestWithItsTextOrPasses)
{
    const MessageCase& c = GetParam();
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The reporter catches failures only inside this block; the checks after it report to the
        // real test again.
        Log(c.domain, c.level, "probe of the guard");
    }
    if (!c.failure) {
        EXPECT_EQ(failures.size(), 0);
        return;
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
    EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr(c.failure));
}

// Both parts decide: a Gtk message passes for its level, a Sigbase warning for its domain.
const MessageCase kMessages[] = {
    { "GtkWarning", "Gtk", kWarning, "toolkit complaint: Gtk-WARNING: probe of the guard" },
    { "GtkCritical", "Gtk", kCritical, "toolkit complaint: Gtk-CRITICAL: probe of the guard" },
    { "ObjectCritical", "GLib-GObject", kCritical, "toolkit complaint: GLib-GObject-CRITICAL: probe of the guard" },
    { "GdkWarning", "Gdk", kWarning, "toolkit complaint: Gdk-WARNING: probe of the guard" },
    { "GtkMessage", "Gtk", kMessage, nullptr },
    { "GtkDebug", "Gtk", kDebug, nullptr },
    { "OwnDomainWarning", "Sigbase", kWarning, nullptr },
};

INSTANTIATE_TEST_SUITE_P(Messages, ToolkitComplaint, ::testing::ValuesIn(kMessages),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(ToolkitComplaintGuard, AComplaintFromAWorkerThreadFailsTheTestToo)
{
    // The plain macro would catch failures of the current thread only.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        std::thread([] { Log("GLib", kCritical, "worker complained"); }).join(), "GLib-CRITICAL: worker complained");
}

// The toolkit's own check of a call's arguments reaches the guard as well.
TEST(ToolkitComplaintGuard, ARefusedToolkitCallFailsTheTest)
{
    using SetSizeRequest = void (*)(void*, int, int);
    const auto setSizeRequest = reinterpret_cast<SetSizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    ASSERT_NE(setSizeRequest, nullptr);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "guard");
    void* widget = frame->GetHandle();
    // GTK accepts sizes from -1 up, so -5 is refused with a critical message.
    EXPECT_NONFATAL_FAILURE(setSizeRequest(widget, -5, 10), "Gtk-CRITICAL: gtk_widget_set_size_request");
    frame->Destroy();
}

TEST(ToolkitComplaintGuard, TheToolkitsDomainsOnly)
{
    for (const char* domain : { "Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "Pango", "GdkPixbuf" }) {
        SCOPED_TRACE(domain);
        EXPECT_TRUE(qor::testing::isToolkitDomain(domain));
    }
    // Names match whole and by case: neither "Gtk2" nor "gtk" counts as "Gtk".
    for (const char* domain : { "", "Gtk2", "gtk", "Sigbase", "GLib-Other" }) {
        SCOPED_TRACE(domain);
        EXPECT_FALSE(qor::testing::isToolkitDomain(domain));
    }
}

} // namespace
