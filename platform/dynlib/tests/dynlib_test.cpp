/*
 * Tests the name mapping, loading, unloading and ELF checks against real probe libraries that lie
 * beside the test program. Each probe exports probeAnswer, and its number (41 for the plain one,
 * 42 for the prefixed one) shows which file was really loaded. isResident asks the loader itself
 * whether a file is still mapped, so that ownership is checked apart from what Library reports.
 * Tests that need odd or damaged files write them into a scratch folder first.
 */
#include "platform/dynlib/dynlib.h"

#include "testing/testsupport.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

namespace dl = platform::dynlib;
namespace fs = std::filesystem;

namespace {

using AnswerFn = int (*)();

// Gives -1 when nothing is loaded or the export is missing, which no probe answers, so a failed
// lookup shows up as a wrong number instead of a call through null.
int answerOf(const dl::Library& lib)
{
    auto fn = reinterpret_cast<AnswerFn>(lib.symbol("probeAnswer"));
    return fn ? fn() : -1;
}

bool isResident(const std::filesystem::path& file)
{
    // RTLD_NOLOAD yields a handle only if the file is already mapped, and never maps it. A handle
    // obtained this way adds a reference, which must be closed again or the check itself would
    // keep the library resident.
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    dlclose(h);
    return true;
}

} // namespace

TEST(DynLib, CandidateNames)
{
    // Bare names are expected in this folder, so an empty one would make the comparisons below
    // meaningless.
    const auto dir = dl::programFolder();
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* name;
        // In order of preference, the "lib" form first. The cases cover an ending in capitals with
        // the name's own case kept, a dot that is no ending, backslashes turned into slashes, and
        // .so names that stay as they are.
        std::vector<std::filesystem::path> expected;
    } cases[] = {
        { "calbrin5.dll", { dir / "libcalbrin5.so", dir / "calbrin5.so" } },
        { "Calbrin5.DLL", { dir / "libCalbrin5.so", dir / "Calbrin5.so" } },
        { "Qor_Vx.15x10", { dir / "libQor_Vx.15x10.so", dir / "Qor_Vx.15x10.so" } },
        { "/opt/x/plug.dll", { "/opt/x/libplug.so", "/opt/x/plug.so" } },
        { "C:\\x\\plug.dll", { "C:/x/libplug.so", "C:/x/plug.so" } },
        { "/opt/x/libreal.so", { "/opt/x/libreal.so" } },
        { "/opt/x/libreal.so.2", { "/opt/x/libreal.so.2" } },
        { "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dl::candidateFiles(c.name), c.expected);
    }
}

TEST(DynLib, LoadsBothNameForms)
{
    // The last two rows show that the name with and without ".dll" leads to the same library.
    struct Case
    {
        const char* name;
        int answer;
    } cases[] = {
        { "dynlib_probe_plain.dll", 41 },
        { "dynlib_probe_prefixed.dll", 42 },
        { "dynlib_probe_prefixed", 42 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dl::Library lib;
        ASSERT_TRUE(lib.load(c.name)) << lib.error();
        EXPECT_TRUE(lib.isLoaded());
        EXPECT_EQ(answerOf(lib), c.answer);
        // A missing export and a null name must both give null while a library is loaded, not only
        // when none is.
        EXPECT_EQ(lib.symbol("noSuchExport"), nullptr);
        EXPECT_EQ(lib.symbol(nullptr), nullptr);
    }
}

TEST(DynLib, FullPathLoads)
{
    dl::Library lib;
    // A name that ends in .so is its own single candidate, so no prefix or ending is tried.
    ASSERT_TRUE(lib.load(dl::programFolder() / "dynlib_probe_plain.so")) << lib.error();
    EXPECT_EQ(answerOf(lib), 41);
}

// A path to a file of another name than the mapped ones, none of which is there: a data file is
// said to be no library, a library under that name loads; a bare name and a missing file are not
// found, and a mapped name that is there goes first.
TEST(DynLib, AFileOfTheNameGivenIsLoadedOrSaidToBeNoLibrary)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "settings.bin", "a data file, no library");
    fs::copy_file(dl::programFolder() / "dynlib_probe_plain.so", folder / "probe.plugin");
    fs::copy_file(dl::programFolder() / "dynlib_probe_plain.so", folder / "libmapped.bin.so");
    qor::testing::writeFile(folder / "mapped.bin", "a data file beside a library of the mapped name");
    dl::Library lib;
    // Neither libsettings.bin.so nor settings.bin.so exists, so load turns to the file itself and
    // reports what the ELF check says of it.
    EXPECT_FALSE(lib.load(folder / "settings.bin"));
    EXPECT_EQ(lib.error(), (folder / "settings.bin").string() + ": not a shared library (no ELF header)");
    ASSERT_TRUE(lib.load(folder / "probe.plugin")) << lib.error();
    EXPECT_EQ(answerOf(lib), 41);
    EXPECT_EQ(lib.file(), folder / "probe.plugin");
    // The mapped libmapped.bin.so wins over the text file mapped.bin, which would have failed.
    ASSERT_TRUE(lib.load(folder / "mapped.bin")) << lib.error();
    EXPECT_EQ(lib.file(), folder / "libmapped.bin.so");
    EXPECT_FALSE(lib.load(folder / "missing.bin"));
    EXPECT_EQ(lib.error(), "library not found: " + (folder / "missing.bin").string());
    lib.unload();
}

TEST(DynLib, MissingLibraryFailsCleanly)
{
    dl::Library lib;
    EXPECT_FALSE(lib.load("no_such_library.dll"));
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_FALSE(lib.error().empty());
    EXPECT_EQ(lib.symbol("probeAnswer"), nullptr);

    // A file that exists but is no library.
    auto folder = qor::testing::scratchFolder();
    // broken.dll maps to libbroken.so, so the load below finds a file and fails on its content,
    // not on its absence.
    qor::testing::writeFile(folder / "libbroken.so", "not a library");
    EXPECT_FALSE(lib.load(folder / "broken.dll"));
    EXPECT_FALSE(lib.error().empty());
}

TEST(DynLib, OnlyACompleteSharedObjectOfThisMachineIsLoaded)
{
    const std::string whole = qor::testing::readFile(dl::programFolder() / "dynlib_probe_plain.so");
    // The 4096-byte case must really cut something off, so the probe has to be clearly larger.
    ASSERT_GT(whole.size(), 5000u);
    // Overwrites count bytes at one offset in a fresh copy; whole itself stays intact for the
    // other cases.
    auto patched = [&whole](std::size_t at, const void* bytes, std::size_t count) {
        std::string copy = whole;
        std::memcpy(copy.data() + at, bytes, count);
        return copy;
    };
    const std::uint16_t otherMachine = EM_S390;
    const std::uint16_t executable = ET_EXEC;
    const unsigned char otherClass = sizeof(void*) == 8 ? ELFCLASS32 : ELFCLASS64;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string problem; ///< the start of the problem; empty when the file loads
    };
    // The case without the last byte pins the exact size needed: it expects the probe's tables or
    // segments to reach right to its end. The 4 KiB case leaves that number open.
    const Case cases[] = {
        { "the whole library", whole, "" },
        { "its first 4 KiB", whole.substr(0, 4096), "cut short: 4096 bytes of at least " },
        { "all but its last byte", whole.substr(0, whole.size() - 1),
            "cut short: " + std::to_string(whole.size() - 1) + " bytes of at least "
                + std::to_string(whole.size()) },
        { "its first 10 bytes", whole.substr(0, 10), "cut short: 10 bytes, not even its header" },
        { "an empty file", "", "not a shared library (no ELF header)" },
        { "a text", "This is no library at all, just a text of some length to read.",
            "not a shared library (no ELF header)" },
        { "another machine", patched(offsetof(ElfW(Ehdr), e_machine), &otherMachine, 2),
            "built for another kind of machine" },
        { "another word size", patched(EI_CLASS, &otherClass, 1), "built for another kind of machine" },
        { "a program", patched(offsetof(ElfW(Ehdr), e_type), &executable, 2),
            "not a shared library (an ELF file of another type)" },
    };
    const auto folder = qor::testing::scratchFolder();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // a name of its own each time: the loader keeps a loaded file by its name
        const auto file = folder / ("probe" + std::to_string(index++) + ".so");
        qor::testing::writeFile(file, c.bytes);
        // Compares only the beginning, since some texts go on with a size. For an empty problem
        // this holds for any text, which is why the next check is needed too.
        EXPECT_EQ(dl::sharedObjectProblem(file).substr(0, c.problem.size()), c.problem);
        EXPECT_EQ(dl::sharedObjectProblem(file).empty(), c.problem.empty()) << dl::sharedObjectProblem(file);
        dl::Library lib;
        EXPECT_EQ(lib.load(file), c.problem.empty()) << lib.error();
        if (c.problem.empty()) {
            EXPECT_EQ(answerOf(lib), 41);
        } else {
            EXPECT_EQ(lib.error(), file.string() + ": " + dl::sharedObjectProblem(file));
            // A refused file must not have been mapped at all, not even for a moment that left it
            // behind.
            EXPECT_FALSE(isResident(file));
        }
    }
    EXPECT_EQ(dl::sharedObjectProblem(folder / "missing.so"), "No such file or directory");
    for (const auto& [name, path] : qor::testing::specialFiles()) {
        SCOPED_TRACE(name);
        // Opening a FIFO can block for good, so the deadline bounds a check that would otherwise
        // hang the run.
        const qor::testing::Deadline deadline(10000, "the check of " + name);
        EXPECT_FALSE(dl::sharedObjectProblem(path).empty());
    }
}

TEST(DynLib, SecondLoadFreesTheFirst)
{
    dl::Library lib;
    ASSERT_TRUE(lib.load("dynlib_probe_plain.dll"));
    // A copy, not a reference: the next load replaces the path inside lib.
    const auto first = lib.file();
    EXPECT_TRUE(isResident(first));
    ASSERT_TRUE(lib.load("dynlib_probe_prefixed.dll"));
    // lib is still alive here, so it was the second load that released the first library.
    EXPECT_FALSE(isResident(first));
    EXPECT_EQ(answerOf(lib), 42);
    const auto second = lib.file();
    lib.unload();
    EXPECT_FALSE(isResident(second));
    EXPECT_FALSE(lib.isLoaded());
}

TEST(DynLib, MoveTransfersOwnership)
{
    dl::Library a;
    ASSERT_TRUE(a.load("dynlib_probe_plain.dll"));
    dl::Library b(std::move(a));
    // The moved-from object must hold no handle, or two destructors would close the same one.
    EXPECT_FALSE(a.isLoaded());
    EXPECT_EQ(answerOf(b), 41);
    {
        dl::Library c;
        c = std::move(b);
        EXPECT_EQ(answerOf(c), 41);
    }
    // a and b still exist at this point; the library is gone only if neither kept a handle and c
    // closed its own.
    EXPECT_FALSE(isResident(dl::programFolder() / "dynlib_probe_plain.so"));
}

TEST(DynLib, TellsWhetherALibraryIsLoaded)
{
    // Holds only if the earlier tests in this process have released the probe.
    EXPECT_FALSE(dl::isLoaded("dynlib_probe_plain.dll"));
    {
        dl::Library lib;
        ASSERT_TRUE(lib.load("dynlib_probe_plain.dll")) << lib.error();
        struct Case
        {
            const char* name;
            // Capitals in the name itself do not match, for only the ending ignores case. A folder
            // that does not exist gives no match either, although the file name is that of the
            // loaded probe.
            bool loaded;
        } cases[] = {
            { "dynlib_probe_plain.dll", true },
            { "DYNLIB_PROBE_PLAIN.dll", false },
            { "dynlib_probe_plain", true },
            { "/no/such/folder/dynlib_probe_plain.dll", false },
            { "dynlib_probe_prefixed.dll", false },
            { "", false },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(dl::isLoaded(c.name), c.loaded);
            // the loaded file itself, or nothing
            const std::filesystem::path file = dl::loadedFile(c.name);
            EXPECT_EQ(!file.empty(), c.loaded);
            if (c.loaded)
                EXPECT_TRUE(std::filesystem::equivalent(file, lib.file()));
        }
        // A full path goes the other way through loadedFile, comparing files instead of names.
        EXPECT_TRUE(dl::isLoaded(lib.file()));
    }
    EXPECT_FALSE(dl::isLoaded("dynlib_probe_plain.dll"));
}

TEST(DynLib, ShippedDataFolderIsTheInstalledOneWhenItExists)
{
    const fs::path root = qor::testing::scratchFolder() / "tree";
    // Three levels deep, so that the "../../../" of relative leads back to root.
    const fs::path program = root / "lib/qor/sigbase";
    fs::create_directories(program);
    const fs::path relative = "../../../share/qor/sigbase";
    // the build tree: the data lies beside the program
    EXPECT_EQ(platform::dynlib::shippedDataFolder(program, relative), program);
    // Without a relative path or without a program folder, the second argument and the disk play
    // no part: the program folder comes back as given.
    EXPECT_EQ(platform::dynlib::shippedDataFolder(program, ""), program);
    EXPECT_EQ(platform::dynlib::shippedDataFolder("", relative), fs::path());
    // a file of that name is no data folder
    fs::create_directories(root / "share/qor");
    qor::testing::writeFile(root / "share/qor/sigbase", "");
    EXPECT_EQ(platform::dynlib::shippedDataFolder(program, relative), program);
    // The file must go before a directory of the same name can be created.
    fs::remove(root / "share/qor/sigbase");
    // installed
    fs::create_directories(root / "share/qor/sigbase");
    // The result is compared as a path, so this also checks that the ".." parts have been folded
    // away.
    EXPECT_EQ(platform::dynlib::shippedDataFolder(program, relative), root / "share/qor/sigbase");
}
