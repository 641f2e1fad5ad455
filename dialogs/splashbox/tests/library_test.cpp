// The splash library as a host loads it: exactly its sw* exports, its own version texts, and nothing
// shown in a process without a toolkit application.
#include "platform/dynlib/dynlib.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

/// The library brings the toolkit and the system's drawing libraries with it. A host keeps those
/// loaded for good; so does the test, or unloading the library would make their lifetime tables
/// look like leaks.
void keepToolkitLoaded()
{
    static void* const kept = dlopen(SPLASHBOX_LIBRARY, RTLD_NOW | RTLD_NODELETE);
    ASSERT_NE(kept, nullptr) << dlerror();
}

std::set<std::string> exportedNames(const std::string& file)
{
    std::set<std::string> names;
    FILE* pipe = popen(("nm -D --defined-only '" + file + "'").c_str(), "r");
    if (!pipe)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        std::string address, type, name;
        in >> address >> type >> name;
        if (!name.empty())
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(SplashboxLibrary, ExportsItsFunctionsOnly)
{
    EXPECT_EQ(exportedNames(SPLASHBOX_LIBRARY),
        (std::set<std::string> { "swCloseSplashbox", "swGetVersionInfo", "swGetVersionString", "swSetBmpIDKorvidLogo",
            "swSetBmpIDProdLogo", "swSetBmpProdHandle", "swSetCompanyName", "swSetCopyright", "swSetExtraLines",
            "swSetInfoButton", "swSetKorvidBmpFileName", "swSetLanguage", "swSetOnTimerCallBack",
            "swSetProdBmpFileName", "swSetProductLine", "swSetProductName", "swSetSplashboxCallBack",
            "swShowSplashbox", "swUpdateSplash" }));
}

TEST(SplashboxLibrary, VersionTextsOfItsOwnFile)
{
    platform::dynlib::Library library;
    keepToolkitLoaded();
    ASSERT_TRUE(library.load(SPLASHBOX_LIBRARY)) << library.error();
    using Text = const char* (*)();
    using Value = const char* (*)(const char*);
    auto versionString = reinterpret_cast<Text>(library.symbol("swGetVersionString"));
    auto versionInfo = reinterpret_cast<Value>(library.symbol("swGetVersionInfo"));
    ASSERT_TRUE(versionString && versionInfo);
    EXPECT_STREQ(versionString(), "Version 1.5.10  ");
    const char* description = versionInfo("FileDescription");
    EXPECT_STREQ(description, "Splash and about window");
    // A key that is missing leaves the buffer as it was.
    EXPECT_STREQ(versionInfo("NoSuchKey"), "Splash and about window");
    EXPECT_STREQ(versionInfo("ProductName"), "Splashbox");
}

TEST(SplashboxLibrary, WithoutAToolkitApplicationNothingIsShown)
{
    platform::dynlib::Library library;
    keepToolkitLoaded();
    ASSERT_TRUE(library.load(SPLASHBOX_LIBRARY)) << library.error();
    using Show = void (*)(void*, int);
    using Close = void (*)(int);
    using SetText = void (*)(const char*);
    auto show = reinterpret_cast<Show>(library.symbol("swShowSplashbox"));
    auto close = reinterpret_cast<Close>(library.symbol("swCloseSplashbox"));
    auto setName = reinterpret_cast<SetText>(library.symbol("swSetProductName"));
    ASSERT_TRUE(show && close && setName);
    setName("Tool");
    show(nullptr, 0);
    show(nullptr, 1); // would block in a modal loop if anything were shown
    close(0);
    close(1);
}

} // namespace
