// The disclaimer library as a host loads it: exactly its five exports, and the answers of the dialog
// exports in a process without a toolkit application (the dialogs cannot be shown there).
#include "platform/dynlib/dynlib.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>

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
    FILE* pipe = popen(("nm -D --defined-only '" + std::string(DISCLAIM_LIBRARY) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        std::string address, type, name;
        in >> address >> type >> name;
        if (!name.empty())
            names.insert(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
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

} // namespace
