// The disclaimer library as a host loads it: exactly its five exports, and the answers of the dialog
// exports in a process without a toolkit application (the dialogs cannot be shown there).
#include "platform/dynlib/dynlib.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <dlfcn.h>

#include <set>
#include <stdexcept>

namespace {

/// The library brings the toolkit and the system's drawing libraries with it. A host keeps those
/// loaded for good; so does the test, or unloading the library would make their lifetime tables
/// look like leaks.
void keepToolkitLoaded()
{
    static void* const kept = dlopen(DISCLAIM_LIBRARY, RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(kept, nullptr) << dlerror();
}

TEST(DisclaimLibrary, ExportsTheFiveFunctionsOnly)
{
    const std::set<std::string> names = qor::testing::exportedSymbols(DISCLAIM_LIBRARY);
    EXPECT_EQ(names,
        (std::set<std::string> { "DisplayBetaVersionDlg", "DisplayDisclaimDlg", "DisplayVersion", "ShowDisclaimer",
            "ShowDisclaimerWithCheckbox" }));
}

TEST(DisclaimLibrary, WithoutAToolkitApplicationNothingIsShown)
{
    platform::dynlib::Library library;
    keepToolkitLoaded();
    ASSERT_TRUE(library.load(DISCLAIM_LIBRARY)) << library.error();
    using Three = int (*)(int, int, int);
    using Four = int (*)(int, int, int, int);
    using One = int (*)(int);
    using Version = unsigned (*)(int);
    auto display = reinterpret_cast<Three>(library.symbol("DisplayDisclaimDlg"));
    auto show = reinterpret_cast<Four>(library.symbol("ShowDisclaimer"));
    auto withBox = reinterpret_cast<Four>(library.symbol("ShowDisclaimerWithCheckbox"));
    auto beta = reinterpret_cast<One>(library.symbol("DisplayBetaVersionDlg"));
    auto version = reinterpret_cast<Version>(library.symbol("DisplayVersion"));
    ASSERT_TRUE(display && show && withBox && beta && version);
    EXPECT_EQ(display(1, 0, 1), -1);
    EXPECT_EQ(show(49, 1, 1, 1), -1);
    EXPECT_EQ(withBox(1, 0, 0, 0), 0);
    EXPECT_EQ(beta(49), -1);
    const unsigned first = version(0);
    EXPECT_NE(first, 0u);
}

/// A host whose application object throws when asked whether it runs the toolkit.
class ThrowingHost : public wxAppConsole
{
public:
    bool IsGUI() const override { throw std::runtime_error("host failure"); }
};

// An exception from inside a dialog export stops there and the export answers that nothing showed.
TEST(DisclaimLibrary, AnExceptionInsideAnExportBecomesItsNothingShownAnswer)
{
    platform::dynlib::Library library;
    keepToolkitLoaded();
    ASSERT_TRUE(library.load(DISCLAIM_LIBRARY)) << library.error();
    auto display = reinterpret_cast<int (*)(int, int, int)>(library.symbol("DisplayDisclaimDlg"));
    auto show = reinterpret_cast<int (*)(int, int, int, int)>(library.symbol("ShowDisclaimer"));
    auto withBox
        = reinterpret_cast<int (*)(int, int, int, int)>(library.symbol("ShowDisclaimerWithCheckbox"));
    auto beta = reinterpret_cast<int (*)(int)>(library.symbol("DisplayBetaVersionDlg"));
    ASSERT_TRUE(display && show && withBox && beta);
    ThrowingHost host;
    wxAppConsole::SetInstance(&host);
    const int displayed = display(1, 0, 1);
    const int shown = show(49, 1, 1, 1);
    const int boxed = withBox(1, 0, 0, 0);
    const int betaShown = beta(49);
    wxAppConsole::SetInstance(nullptr);
    EXPECT_EQ(displayed, -1);
    EXPECT_EQ(shown, -1);
    EXPECT_EQ(boxed, 0);
    EXPECT_EQ(betaShown, -1);
}

} // namespace
