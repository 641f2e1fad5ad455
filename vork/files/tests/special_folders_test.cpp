/*
 * Checks the special folder lookups against the process's XDG environment variables, and
 * DllHandler against a small probe library. The folder tests read HOME and the XDG variables
 * through env, so the two XDG variables must already hold absolute paths when the tests start.
 * Tests that change a variable do it through an EnvGuard, which puts the old value back when the
 * test ends. The program folder is not covered by that guard, so tests that move it save and
 * restore it themselves. For libraries, the dynamic loader itself is asked whether the probe is
 * still in memory.
 */
#include "vork/files/special_folders.h"

#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <optional>

using namespace vork;
namespace qt = qor::testing;

namespace {

std::string text(const String& s)
{
    return toUtf8(s);
}

// An unset variable reads as an empty string, so unset and empty look the same here.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Restores the environment variables it touched.
class EnvGuard
{
public:
    ~EnvGuard()
    {
        // A name saved as nullopt was unset before the test, so it is removed again and not left
        // behind as an empty value.
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const char* name, const char* value)
    {
        // The old value has to be read before setenv or unsetenv replaces it.
        remember(name);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    void remember(const char* name)
    {
        // The first value wins: after two calls of set for one name, the destructor still restores
        // what was there before the first.
        if (saved_.count(name))
            return;
        const char* v = std::getenv(name);
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace

TEST(SpecialFolders, ShellIds)
{
    // The position in the table is the folder kind, so kind 4 must give 5.
    const int expected[] = { 38, 26, 28, 35, 5, 46, 36 };
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(GetCSIDL(kind), expected[kind]);
    // 7 is the first value past the table, and -1 lies below it.
    for (int bad : { 8, -1, 7 }) {
        SCOPED_TRACE(bad);
        try {
            GetCSIDL(bad);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(text(e.message()), "GetCSIDL(): Invalid path constant " + std::to_string(bad));
        }
    }
    EXPECT_THROW(specialFolderPath(8), Exception);
    EXPECT_THROW(getSpecialFolder(9, false), Exception);
}

TEST(SpecialFolders, XdgFolders)
{
    EXPECT_EQ(text(specialFolderPath(FolderAppData)), env("XDG_CONFIG_HOME"));
    EXPECT_EQ(text(specialFolderPath(FolderCommonAppData)), env("XDG_DATA_HOME"));
    EXPECT_EQ(text(specialFolderPath(FolderLocalAppData)), env("XDG_DATA_HOME"));
    // Without user-dirs.dirs documents and downloads are the home folder.
    EXPECT_EQ(text(specialFolderPath(FolderDocuments)), env("HOME"));
    EXPECT_EQ(text(downloadsFolder()), env("HOME"));

    EnvGuard guard;
    // A relative path in an XDG variable counts as unset, so the lookup takes the default below
    // HOME.
    guard.set("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(text(specialFolderPath(FolderAppData)), env("HOME") + "/.config");
}

TEST(SpecialFolders, UserDirsFile)
{
    EnvGuard guard;
    const auto config = qt::scratchFolder();
    guard.set("XDG_CONFIG_HOME", config.c_str());
    qt::writeFile(config / "user-dirs.dirs",
        "# written by a desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOWNLOAD_DIR=\"/data/dl\"\n");
    // $HOME inside the file is expanded, while an absolute path is taken as it stands.
    EXPECT_EQ(text(specialFolderPath(FolderDocuments)), env("HOME") + "/Docs");
    EXPECT_EQ(text(downloadsFolder()), "/data/dl");
    EXPECT_EQ(text(documentsFolder(false)), env("HOME") + "/Docs/Qor/Trelliq");
    EXPECT_EQ(text(getSpecialFolderFile(L"OBDII", false)), env("HOME") + "/Docs/Qor/Trelliq/OBDII");
}

TEST(SpecialFolders, ProgramSubFoldersAreCreated)
{
    ASSERT_EQ(text(companyFolderName), "Qor");
    ASSERT_EQ(text(productFolderName), "Trelliq");
    const String log = userDataPath(L"log");
    EXPECT_EQ(text(log), env("XDG_CONFIG_HOME") + "/Qor/Trelliq/log");
    EXPECT_TRUE(isDirectory(log));
    EXPECT_EQ(text(userDataFolder()), env("XDG_CONFIG_HOME") + "/Qor/Trelliq");
    EXPECT_TRUE(isDirectory(commonDataPath(L"cache")));
    EXPECT_EQ(text(commonDataFolder()), env("XDG_DATA_HOME") + "/Qor/Trelliq");
    const String docs = getSpecialFolderFile(L"Screens", true);
    EXPECT_TRUE(isDirectory(docs));
    EXPECT_TRUE(docs.endsWith(L"/Qor/Trelliq/Screens"));
}

TEST(SpecialFolders, FallsBackToTheProgramFolder)
{
    EnvGuard guard;
    const String saved = appFolder();
    const auto folder = qt::scratchFolder();
    setAppFolder(fromNativePath(folder));
    guard.set("HOME", nullptr);
    guard.set("XDG_CONFIG_HOME", nullptr);
    // With both variables gone the plain lookup has no answer, and getSpecialFolder then builds
    // its path on the program folder.
    EXPECT_EQ(text(specialFolderPath(FolderAppData)), "");
    const String path = getSpecialFolder(FolderAppData, true);
    EXPECT_EQ(text(path), (folder / "Qor" / "Trelliq").string());
    EXPECT_TRUE(isDirectory(path));
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this restore.
    setAppFolder(saved);
}

TEST(SpecialFolders, ProgramFolder)
{
    const String saved = appFolder();
    setAppFolder(L"/some/where");
    EXPECT_EQ(text(appFolder()), "/some/where");
    initAppFolder();
    EXPECT_EQ(text(appFolder()), text(parentPathOf(moduleFileName())));
    setAppFolder(saved);
}

namespace {

bool isResident(const char* file)
{
    // RTLD_NOLOAD gives a handle when the library is already in memory and loads nothing. That
    // handle adds a reference, so it must be closed again or the probe would stay resident.
    void* h = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

} // namespace

TEST(DllHandler, LoadsLooksUpAndFrees)
{
    using Answer = int (*)();
    const std::string probe = text(joinPath(parentPathOf(moduleFileName()), L"vork_files_probe.so"));
    DllHandler dll;
    EXPECT_FALSE(dll.load(L"no_such_library.dll"));
    EXPECT_EQ(dll.procAddress("probeAnswer"), nullptr);

    // The .dll name has to lead to the .so file next to the test program.
    ASSERT_TRUE(dll.load(L"vork_files_probe.dll"));
    auto answer = reinterpret_cast<Answer>(dll.procAddress("probeAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 7);
    EXPECT_EQ(dll.procAddress("missing"), nullptr);
    EXPECT_TRUE(isResident(probe.c_str()));

    // A second load frees the first library first.
    EXPECT_FALSE(dll.load(L"no_such_library.dll"));
    EXPECT_FALSE(isResident(probe.c_str()));
    EXPECT_FALSE(dll.isLoaded());

    ASSERT_TRUE(dll.load(String::fromUtf8(probe.data(), probe.size())));
    dll.free();
    EXPECT_FALSE(isResident(probe.c_str()));
    {
        // Leaving the block without calling free shows that the destructor unloads the library.
        DllHandler scoped;
        ASSERT_TRUE(scoped.load(L"vork_files_probe"));
        EXPECT_TRUE(isResident(probe.c_str()));
    }
    EXPECT_FALSE(isResident(probe.c_str()));
}
