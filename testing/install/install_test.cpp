// The programs as they are installed: the current build installed with "cmake --install" into a
// temporary DESTDIR, its tree checked file by file, and Simrunner, Trelliq and Sigbase started from
// its bin folder; Trelliq and Sigbase also from the build folder, which is laid out the same way.
// Trelliq is driven over its automation socket and, for the simulator, through its window by the X
// server's test input; what runs is checked from outside (/proc, the frame block, window titles).
#include "simrunner/frame_layout.h"
#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>


namespace {

namespace fs = std::filesystem;
namespace com = platform::com;
using automationtest::AutomationClient;
using qor::testing::Picture;
using qor::testing::ProgramRun;
using qor::testing::XSession;

// The display's server ends when its last client leaves: held from the start, before the first
// test's program comes and goes, so the window tests after it still find it.
class HoldTheDisplay : public ::testing::Environment
{
    void SetUp() override
    {
        // Without a display no session is opened, so the tests that need no window can still run
        // on their own.
        if (std::getenv("DISPLAY"))
            qor::testing::sharedXSession();
    }
};
// The initialiser runs before main, which registers the environment in time for the test run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const kHoldTheDisplay
    = ::testing::AddGlobalTestEnvironment(new HoldTheDisplay);

// These must stay relative paths: they are joined as prefix / kBin, and an absolute right-hand
// side would replace the prefix and point the checks at the machine's own folders.
const fs::path kBin = INSTALL_BINDIR;
const fs::path kLib = fs::path(INSTALL_LIBDIR) / "qor";
const fs::path kData = INSTALL_DATADIR;

bool waitUntil(const std::function<bool()>& done, int seconds)
{
    return qor::testing::waitFor(done, std::chrono::seconds(seconds));
}

// Gives an empty text when the file cannot be read, which callers use: a process that has just
// ended has empty maps. Reading to the end of the stream, not by file size, also suits /proc,
// whose files report size 0.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A status of -1 stands for a program that did not end within the time run() allows.
struct RunResult
{
    int status = -1;
    std::string output;
};

// The first element is the program and the rest its arguments, so the command must not be empty.
RunResult run(const std::vector<std::string>& command, const std::vector<std::pair<std::string, std::string>>& env = {})
{
    RunResult result;
    ProgramRun child(command.front(), std::vector<std::string>(command.begin() + 1, command.end()), env);
    result.status = child.waitForExit(std::chrono::seconds(120)).value_or(-1);
    result.output = child.output();
    return result;
}

/// The build installed below a fresh DESTDIR with the prefix /usr; the prefix's folder.
fs::path installBuild()
{
    // DESTDIR goes in front of the prefix, so what is meant for /usr lands in destdir/usr. It is
    // passed through this process's environment for the one child and removed at once, so programs
    // started later do not see it.
    const fs::path destination = qor::testing::scratchFolder() / "destdir";
    ::setenv("DESTDIR", destination.c_str(), 1);
    const RunResult installed = run({ CMAKE_PROGRAM, "--install", QOR_BINARY_DIR, "--prefix", "/usr" });
    ::unsetenv("DESTDIR");
    // An EXPECT because ASSERT macros cannot leave a function that returns a value. After a failed
    // install the test therefore goes on and reports what the tree lacks as well.
    EXPECT_EQ(installed.status, 0) << installed.output;
    return destination / "usr";
}

/// Every file and link below a folder, relative to it (folders left out).
std::set<std::string> entriesBelow(const fs::path& root, const fs::path& folder)
{
    // With the error_code forms a missing folder gives an empty set instead of an exception, and
    // the comparison in the test then names what is absent.
    std::set<std::string> entries;
    std::error_code ec;
    // The link test comes first because is_directory follows links: a link to a folder has to be
    // listed, not dropped as a folder. The iterator does not descend into such links by default.
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_symlink() || !it->is_directory())
            entries.insert((folder / it->path().lexically_relative(root / folder)).string());
    return entries;
}

// Direct children alone, folders included, so an unexpected folder shows up by name.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// --- the tree

struct Place
{
    const char* program;
    const char* folder; ///< below lib/qor
};

// The table drives both the tree test and the manual page test. A program added here also changes
// the number of ELF files that the library test expects.
const Place kPrograms[] = {
    { "Trelliq", "trelliq" },
    { "Simrunner", "trelliq/sim" },
    { "Sigbase", "sigbase" },
    { "Register", "tools" },
    { "LinFetch", "tools" },
    { "linconv", "tools" },
    { "clonedefs", "tools" },
    { "add_marrow_attributes", "tools" },
    { "add_tolkgen_basic_attributes", "tools" },
    { "add_tolkgen_extended_attributes", "tools" },
    { "add_burster_attributes", "tools" },
};

// These lie directly in kLib. The library test also uses the names to pick out the lines of ldd
// that must lead into the installed tree.
const char* const kLibraries[]
    = { "libcalbrin5.so", "libDisclaim.so", "libQorCom.so", "libQorUi.so", "libSgbmsprvo.so", "libSigbasePrv.so",
          "libSplashbox.so" };

class InstalledTree : public ::testing::Test
{
protected:
    // Runs the whole install before each test of this fixture; the file type test relies on having
    // a tree it can write its databases into.
    void SetUp() override { prefix = installBuild(); }
    fs::path prefix;
};

TEST_F(InstalledTree, HoldsEveryProgramLibraryPlugInAndFirmwareFileAndNothingElse)
{
    // path below the prefix -> where a link leads (below the prefix), or "" for a file
    std::map<std::string, std::string> expected;
    // Each program gives two entries: for Simrunner the file trelliq/sim/Simrunner below kLib,
    // mapped to "", and the link Simrunner in kBin, mapped to that file's path.
    for (const Place& place : kPrograms) {
        const std::string program = (kLib / place.folder / place.program).string();
        expected[program] = "";
        expected[(kBin / place.program).string()] = program;
    }
    for (const char* library : kLibraries)
        expected[(kLib / library).string()] = "";
    // Two program folders reach the one copy of this library through links, so the copies cannot
    // differ.
    for (const char* folder : { "sigbase", "tools" })
        expected[(kLib / folder / "libSigbasePrv.so").string()] = (kLib / "libSigbasePrv.so").string();
    expected[(kLib / "sigbase/PlugIns/J1939SigbasePlugIn.so").string()] = "";
    expected[(kLib / "trelliq/sim/Qor_Vx.15x10.so").string()] = "";
    expected[(kLib / "trelliq/sim/Qor_Vx.shell/background.png").string()] = "";
    expected[(kLib / "trelliq/sim/Qor_Vx.shell/layout.json").string()] = "";

    // The sets are compared as a whole, so a stray file fails the test just as a missing one does.
    std::set<std::string> found = entriesBelow(prefix, kBin);
    found.merge(entriesBelow(prefix, kLib));
    std::set<std::string> wanted;
    for (const auto& [path, link] : expected)
        wanted.insert(path);
    EXPECT_EQ(found, wanted);

    for (const auto& [path, link] : expected) {
        SCOPED_TRACE(path);
        const fs::path at = prefix / path;
        std::error_code ec;
        // is_regular_file follows links, so the link test is needed to tell a real file from a
        // link to one.
        if (link.empty()) {
            EXPECT_FALSE(fs::is_symlink(at, ec));
            EXPECT_TRUE(fs::is_regular_file(at, ec));
            continue;
        }
        ASSERT_TRUE(fs::is_symlink(at, ec));
        // relative, so the tree can move (a package, a DESTDIR)
        EXPECT_TRUE(fs::read_symlink(at, ec).is_relative());
        // Both sides are resolved before they are compared, so the link's spelling, with however
        // many "..", does not matter, just where it ends.
        EXPECT_EQ(fs::canonical(at, ec), fs::canonical(prefix / link, ec));
    }

    // Data (in one place), menu entries, icons, file types, manual pages and the package's documents;
    // no other folder below the prefix or its data folder.
    EXPECT_EQ(namesIn(prefix), (std::set<std::string> { kBin.begin()->string(), kLib.begin()->string(), kData.begin()->string() }));
    EXPECT_EQ(namesIn(prefix / kData), (std::set<std::string> { "applications", "doc", "icons", "man", "mime", "qor" }));
    EXPECT_EQ(entriesBelow(prefix, kData / "qor"),
        (std::set<std::string> { (kData / "qor/sigbase/ProgTemplate.dbc").string(),
            (kData / "qor/sigbase/Sigbase01.htb").string(), (kData / "qor/trelliq/OBDII_PIDs.obdiidefs").string(),
            (kData / "qor/trelliq/QorTQ.htb").string() }));
    // Compared byte for byte with the source, so a stale or converted copy fails.
    EXPECT_EQ(slurp(prefix / kData / "qor/trelliq/OBDII_PIDs.obdiidefs"),
        slurp(fs::path(QOR_SOURCE_DIR) / "trelliq/can/data/OBDII_PIDs.obdiidefs"));
    EXPECT_EQ(entriesBelow(prefix, kData / "doc"),
        (std::set<std::string> { (kData / "doc/qor-tools/changelog.gz").string(),
            (kData / "doc/qor-tools/copyright").string() }));
    EXPECT_EQ(slurp(prefix / kData / "qor/sigbase/ProgTemplate.dbc"),
        slurp(fs::path(QOR_SOURCE_DIR) / "editor/app/res/ProgTemplate.dbc"));
    const std::string book = slurp(prefix / kData / "qor/sigbase/Sigbase01.htb");
    // Checked on its own because slurp gives "" for a file it cannot read: two missing books would
    // otherwise compare equal.
    EXPECT_FALSE(book.empty());
    EXPECT_EQ(book, slurp(fs::path(QOR_BINARY_DIR) / "editor/app/Sigbase01.htb"));
}

TEST_F(InstalledTree, ProgramsAndLibrariesFindTheirLibrariesInTheTree)
{
    std::error_code ec;
    int checked = 0;
    for (fs::recursive_directory_iterator it(prefix / kLib, ec), end; !ec && it != end; it.increment(ec)) {
        // Picks ELF files by their first four bytes, so programs and libraries are found without a
        // list. The literal is in two pieces because the E would otherwise be read as a further
        // digit of the hexadecimal escape.
        if (it->is_symlink() || !it->is_regular_file() || slurp(it->path()).rfind("\x7f" "ELF", 0) != 0)
            continue;
        SCOPED_TRACE(it->path().string());
        ++checked;
        const RunResult listed = run({ "/usr/bin/ldd", it->path().string() });
        ASSERT_EQ(listed.status, 0) << listed.output;
        EXPECT_EQ(listed.output.find("not found"), std::string::npos) << listed.output;
        // A library found in the build folder would load here and fail on a machine without that
        // folder.
        EXPECT_EQ(listed.output.find(QOR_BINARY_DIR), std::string::npos) << listed.output;
        // Goes through the project's own libraries and skips those the file does not use; for a
        // used one, the line "name => path" must show a path in the installed tree and not a copy
        // installed elsewhere on the machine.
        for (const char* library : kLibraries) {
            const std::size_t at = listed.output.find(std::string(library) + " => ");
            if (at == std::string::npos)
                continue;
            const std::string line = listed.output.substr(at, listed.output.find('\n', at) - at);
            EXPECT_NE(line.find((prefix / kLib).string()), std::string::npos) << line;
        }
        // ldd shows where libraries were found; the dynamic section also holds the search path
        // itself, where the build folder could remain without being used.
        const RunResult dynamic = run({ "/usr/bin/readelf", "-d", it->path().string() });
        EXPECT_EQ(dynamic.output.find(QOR_BINARY_DIR), std::string::npos) << dynamic.output;
    }
    // 11 programs, 7 libraries and 2 plug-ins. The exact number also catches a walk that ended
    // early on an error or recognised nothing.
    EXPECT_EQ(checked, 20);
}

TEST_F(InstalledTree, EveryMenuEntryIsValidAndNamesAnInstalledProgramAndIcon)
{
    const fs::path applications = prefix / kData / "applications";
    std::set<std::string> shown;
    int entries = 0;
    for (const std::string& name : namesIn(applications)) {
        SCOPED_TRACE(name);
        ++entries;
        const fs::path file = applications / name;
        const RunResult valid = run({ "/usr/bin/desktop-file-validate", file.string() });
        EXPECT_EQ(valid.status, 0) << "desktop-file-validate (package desktop-file-utils): " << valid.output;
        EXPECT_EQ(valid.output, "");
        // Group headings are not kept apart, so for a key that occurs twice the last line wins.
        std::map<std::string, std::string> keys;
        std::istringstream lines(slurp(file));
        for (std::string line; std::getline(lines, line);)
            if (const std::size_t eq = line.find('='); eq != std::string::npos)
                keys[line.substr(0, eq)] = line.substr(eq + 1);
        // "Trelliq %f" gives "Trelliq"; with no space, find returns npos and the whole value is
        // the program.
        const std::string program = keys["Exec"].substr(0, keys["Exec"].find(' '));
        EXPECT_TRUE(fs::is_symlink(prefix / kBin / program)) << program;
        const fs::path icon = prefix / kData / "icons/hicolor/scalable/apps" / (keys["Icon"] + ".svg");
        // A missing icon reads as an empty text, which fails this test as well, so no separate
        // check for existence is needed.
        EXPECT_EQ(slurp(icon).rfind("<svg ", 0), 0u) << icon;
        // A lookup of an absent key yields an empty string, so an entry without NoDisplay counts
        // as shown.
        if (keys["NoDisplay"] != "true")
            shown.insert(program);
    }
    EXPECT_EQ(entries, 8);
    EXPECT_EQ(shown, (std::set<std::string> { "LinFetch", "Sigbase", "Trelliq", "clonedefs" }));
}

// Every program answers --help and --version without a display, and its manual page names every
// option its usage names.
TEST_F(InstalledTree, EveryProgramAnswersHelpAndVersionAndHasAManualPage)
{
    // Both variables are emptied so that a program which opens its display before it looks at its
    // arguments fails here.
    const std::vector<std::pair<std::string, std::string>> noDisplay { { "DISPLAY", "" }, { "WAYLAND_DISPLAY", "" } };
    // The first group wants the start, a blank, a comma, a bracket or a bar before the hyphen:
    // "[--pipe-name]" gives "--pipe-name", while the hyphen in "plug-in" gives nothing. The second
    // group is the option.
    const std::regex option(R"((^|[ \t,\[|])(--?[A-Za-z][A-Za-z-]*))");
    const std::regex version(R"(^[A-Za-z_]+ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+\n$)");
    std::set<std::string> pages;
    for (const std::string& name : namesIn(prefix / kData / "man/man1"))
        pages.insert(name);
    // Collected from the table and compared with the folder after the loop, so a page that belongs
    // to no program is found too.
    std::set<std::string> wantedPages;
    for (const Place& place : kPrograms) {
        const std::string program = place.program;
        SCOPED_TRACE(program);
        wantedPages.insert(program + ".1.gz");
        const std::string command = (prefix / kBin / program).string();
        const RunResult help = run({ command, "--help" }, noDisplay);
        EXPECT_EQ(help.status, 0) << help.output;
        EXPECT_NE(help.output.find(program), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
        const RunResult shown = run({ command, "--version" }, noDisplay);
        EXPECT_EQ(shown.status, 0) << shown.output;
        EXPECT_TRUE(std::regex_match(shown.output, version)) << shown.output;
        EXPECT_EQ(shown.output.rfind(program + " ", 0), 0u) << shown.output;

        const RunResult page = run({ "/bin/gzip", "-dc", (prefix / kData / "man/man1" / (program + ".1.gz")).string() });
        ASSERT_EQ(page.status, 0) << page.output;
        std::string title = program;
        for (char& c : title)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(page.output.rfind(".TH " + title + " 1 ", 0), 0u) << page.output.substr(0, 80);
        int options = 0;
        for (std::sregex_iterator it(help.output.begin(), help.output.end(), option), end; it != end; ++it) {
            // Manual pages write an option's hyphen as "\-", so "--help" is looked for as
            // "\-\-help".
            std::string escaped;
            for (char c : (*it)[2].str())
                escaped += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(page.output.find(escaped), std::string::npos) << "the manual page lacks " << (*it)[2];
            ++options;
        }
        // Guards against a usage text in which the expression finds next to nothing, when the loop
        // above would pass without checking.
        EXPECT_GE(options, 2);
    }
    EXPECT_EQ(pages, wantedPages);
}

// Each file type opens in its program: the installed types and entries registered as a desktop's
// triggers do, read under a data home of the test's own.
TEST_F(InstalledTree, FileTypesOpenInTheirPrograms)
{
    const fs::path share = prefix / kData;
    const fs::path home = qor::testing::scratchFolder() / "home";
    fs::create_directories(home / "data");
    fs::create_directories(home / "config");
    // The two update commands write the databases that the queries below read, so they have to run
    // first. They change the installed tree and not the machine's own folders.
    const RunResult mime = run({ "/usr/bin/update-mime-database", (share / "mime").string() });
    ASSERT_EQ(mime.status, 0) << "update-mime-database (package shared-mime-info): " << mime.output;
    const RunResult desktop = run({ "/usr/bin/update-desktop-database", (share / "applications").string() });
    ASSERT_EQ(desktop.status, 0) << "update-desktop-database (package desktop-file-utils): " << desktop.output;
    // The installed tree is the only data folder named, so associations set up on the machine
    // cannot answer in its place. The empty desktop names keep xdg-mime from handing the question
    // to a particular desktop's tools.
    const std::vector<std::pair<std::string, std::string>> env { { "XDG_DATA_HOME", (home / "data").string() },
        { "XDG_CONFIG_HOME", (home / "config").string() }, { "XDG_CONFIG_DIRS", (home / "config").string() },
        { "XDG_DATA_DIRS", share.string() }, { "XDG_CURRENT_DESKTOP", "" }, { "DE", "" } };
    struct Type
    {
        const char* file;
        const char* type;
        const char* entry;
        const char* icon;
    };
    // The two DBC rows differ in case alone and must give the same type, so the name pattern has
    // to ignore case.
    const Type types[] = {
        { "engine.dbc", "text/x-dbc", "qor-sigbase.desktop", "text-x-dbc" },
        { "ENGINE.DBC", "text/x-dbc", "qor-sigbase.desktop", "text-x-dbc" },
        { "body.ldf", "text/x-ldf", "qor-linfetch.desktop", "text-x-ldf" },
        { "race.qorvx7", "application/x-trelliq-setup", "qor-trelliq.desktop", "application-x-trelliq-setup" },
    };
    for (const Type& t : types) {
        SCOPED_TRACE(t.file);
        const RunResult opener = run({ "/usr/bin/xdg-mime", "query", "default", t.type }, env);
        EXPECT_EQ(opener.status, 0) << "xdg-mime (package xdg-utils): " << opener.output;
        EXPECT_EQ(opener.output, std::string(t.entry) + "\n");
        // the file's type from its name, as a file manager finds it
        const fs::path file = home / t.file;
        // One letter as content tells nothing about the format, which leaves the name to decide.
        qor::testing::writeFile(file, "x");
        const RunResult info = run({ "/usr/bin/gio", "info", "-a", "standard::content-type", file.string() }, env);
        EXPECT_NE(info.output.find(std::string("standard::content-type: ") + t.type + "\n"), std::string::npos)
            << "gio (package libglib2.0-bin): " << info.output;
        EXPECT_EQ(slurp(share / "icons/hicolor/scalable/mimetypes" / (std::string(t.icon) + ".svg")).rfind("<svg ", 0), 0u);
    }
}

// --- Simrunner

struct UsageCase
{
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* output; ///< the output's beginning
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out)
{
    *out << c.name;
}

class InstalledSimrunner : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(InstalledSimrunner, AnswersAsItsUsageSays)
{
    const UsageCase& c = GetParam();
    const fs::path prefix = installBuild();
    // Started through the link in kBin, so the program's own libraries must be found from the
    // link's target.
    std::vector<std::string> command { (prefix / kBin / "Simrunner").string() };
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const RunResult result = run(command);
    EXPECT_EQ(result.status, c.status) << result.output;
    // Searching backwards from position 0 can match only there, which makes this a test of the
    // beginning; the rest of the usage text may change freely.
    EXPECT_EQ(result.output.rfind(c.output, 0), 0u) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledSimrunner,
    ::testing::Values(UsageCase { "Help", { "--help" }, 0, "Usage: Simrunner [--pipe-name] PIPE [--plugin-name] PLUGIN" },
        UsageCase { "Version", { "--version" }, 0, "Simrunner 1.0.3.79\n" },
        UsageCase { "NoArguments", {}, 255, "Invalid command line arguments: the plug-in (--plugin-name PATH) and " },
        UsageCase { "NoPlugIn", { "--setup-name", "/nowhere/setup.bin" }, 255,
            "Invalid command line arguments: the plug-in (--plugin-name PATH) is needed\n\nUsage: Simrunner " }),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// --- Trelliq and Sigbase on the test's X server

/// The processes whose parent is pid.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Folders of processes have names of digits alone; the other entries of /proc are passed
        // over.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = slurp(it->path() / "stat");
        // The line reads "pid (name) state ppid", and the name may itself hold blanks and
        // brackets. In "42 (a) b) S 7" the last bracket is the right one, and skipping it and the
        // blank leaves "S 7". A process that ended meanwhile reads as empty and is passed over.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
}

fs::path exeOf(pid_t pid)
{
    std::error_code ec;
    // Leads to the program file itself, also when it was started through a link; empty when the
    // process has gone.
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
}

std::string mapsOf(pid_t pid)
{
    return slurp("/proc/" + std::to_string(pid) + "/maps");
}

/// The file of the first mapping whose path begins with the prefix; empty when none.
std::string mappedFile(const std::string& maps, const std::string& prefix)
{
    // Returns the rest of the line from the path on, so anything the kernel adds, such as "
    // (deleted)", is still there. Callers that need the bare path have to cut it.
    const std::size_t at = maps.find(prefix);
    return at == std::string::npos ? std::string() : maps.substr(at, maps.find('\n', at) - at);
}

/// The frame number in a frame block; none while it cannot be read.
std::optional<std::uint32_t> frameNumber(const fs::path& block)
{
    std::ifstream in(block, std::ios::binary);
    std::uint8_t bytes[simrunner::frame::kBlockHeaderSize] = {};
    // A block shorter than its header counts as not readable yet, so callers can simply ask again.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return std::nullopt;
    return simrunner::frameU32(bytes + simrunner::frame::kFrameNumberOffset);
}

/// Where the GUI programs are started from: the installed tree, or the build folder, which is laid
/// out as installed.
struct ProgramTree
{
    const char* name;
    bool installed;
};

void PrintTo(const ProgramTree& tree, std::ostream* out)
{
    *out << tree.name;
}

class GuiProgram : public ::testing::TestWithParam<ProgramTree>
{
protected:
    void SetUp() override
    {
        // In the installed tree the command is a link in kBin while the program's folder lies
        // elsewhere, so both are set. In the build folder the program is started directly and its
        // parent is that folder.
        if (GetParam().installed) {
            const fs::path prefix = installBuild();
            trelliq = prefix / kBin / "Trelliq";
            trelliqFolder = prefix / kLib / "trelliq";
            sigbase = prefix / kBin / "Sigbase";
            sigbaseFolder = prefix / kLib / "sigbase";
        } else {
            trelliq = TRELLIQ_PROGRAM;
            trelliqFolder = trelliq.parent_path();
            sigbase = SIGBASE_PROGRAM;
            sigbaseFolder = sigbase.parent_path();
        }
    }

    // The tree's name in front keeps the pictures of the two runs from overwriting each other.
    void saveScreen(const std::string& name) { screen.screenshot(std::string(GetParam().name) + "-" + name); }

    // The test's X server ends when its last client leaves: this connection holds it while the
    // programs come and go.
    XSession& screen = qor::testing::sharedXSession();

    fs::path trelliq; ///< the command started
    fs::path trelliqFolder; ///< the program's own folder
    fs::path sigbase;
    fs::path sigbaseFolder;
};

TEST_P(GuiProgram, TrelliqPlaysANewSetupOnTheSimulatorBesideIt)
{
    // Both environment variables read here have to be set: getenv gives null otherwise, and no
    // path can be made from that.
    const fs::path socket = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
    // Each start here is a first start: the user's data folder holds no OBD-II definitions yet.
    const fs::path definitions = fs::path(std::getenv("XDG_DATA_HOME")) / "Qor/Trelliq/OBDII_PIDs.obdiidefs";
    std::error_code gone;
    // The error_code form lets a file that is already absent pass without an exception.
    fs::remove(definitions, gone);
    ProgramRun program(trelliq.string(), { "-embedding" });
    // The socket's appearance is the sign that the program takes commands; connecting earlier
    // would find nothing to talk to.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(socket); }, 120)) << "no automation socket\n" << program.output();
    // The first start copied the shipped definitions there.
    EXPECT_EQ(slurp(definitions), slurp(fs::path(QOR_SOURCE_DIR) / "trelliq/can/data/OBDII_PIDs.obdiidefs"));

    AutomationClient client(socket);
    const com::AutomationReply created = client.create(u"QorTrelliq.Application");
    ASSERT_EQ(created.hr, com::S_OK);
    // This number stands for the application object in the calls that follow, and it is released
    // at the end of the test.
    const std::int64_t app = created.result.integer;
    // Started through the link in bin, the program knows its own folder.
    EXPECT_EQ(com::Utf8FromUtf16(client.get(app, u"ModulePath").result.text), (trelliqFolder / "Trelliq").string());
    ASSERT_EQ(client.method(app, u"NewSetup").hr, com::S_OK);
    com::WireValue shown;
    shown.vt = com::VT_I4;
    shown.integer = 1;
    ASSERT_EQ(client.put(app, u"Visible", shown).hr, com::S_OK);

    // The Simulator page of the configure tab, then its start button, as a user clicks them.
    const Picture page = qor::testing::readPng(fs::path(TRELLIQ_ICONS) / "simulator.x100.png");
    const Picture play = qor::testing::readPng(fs::path(TRELLIQ_ICONS) / "play.48x48.x100.png");
    std::optional<std::pair<int, int>> at;
    // Each round takes a new picture of the screen and stores the place found in at, so the click
    // below uses the position from the round that succeeded.
    const bool pageFound = waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), page)).has_value(); }, 60);
    // The picture has to be saved before the ASSERT, which leaves the test on failure.
    if (!pageFound)
        saveScreen("trelliq-no-simulator-page");
    ASSERT_TRUE(pageFound) << "no Simulator page in the window";
    screen.clickAt(at->first, at->second);
    const bool playFound = waitUntil([&] { return (at = qor::testing::findImage(screen.grabScreen(), play)).has_value(); }, 60);
    if (!playFound)
        saveScreen("trelliq-no-start-button");
    ASSERT_TRUE(playFound) << "no start button on the Simulator page";
    screen.clickAt(at->first, at->second);

    // The host from the sim folder beside the program, running the display plug-in from there.
    pid_t host = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Started by Trelliq, the host is its child; comparing the executable tells it from
            // other children and also proves it came from this tree's sim folder.
            for (pid_t child : childrenOf(program.pid()))
                if (exeOf(child) == trelliqFolder / "sim/Simrunner")
                    host = child;
            return host != 0;
        },
        60))
        << "no simulator host started";
    const fs::path plugin = trelliqFolder / "sim/Qor_Vx.15x10.so";
    // The process's memory map names the files loaded into it, so this shows which copy of the
    // plug-in runs, not merely that one exists.
    ASSERT_TRUE(waitUntil([&] { return !mappedFile(mapsOf(host), plugin.string()).empty(); }, 60)) << mapsOf(host);
    // Its frame block counts the frames the firmware draws from the setup.
    fs::path block;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::string mapped = mappedFile(mapsOf(host), "/dev/shm/");
            // Cut at the first blank to drop what may follow the path. An empty result means the
            // block is not mapped yet, and the wait goes on.
            block = mapped.substr(0, mapped.find(' '));
            return !block.empty();
        },
        60))
        << mapsOf(host);
    std::uint32_t first = 0;
    // An unreadable block counts as 0, the same as no frame drawn.
    ASSERT_TRUE(waitUntil([&] { return frameNumber(block).value_or(0) > 0; }, 60)) << block;
    first = frameNumber(block).value_or(0);
    // One frame could be drawn at start-up alone; a number that rises above an earlier reading
    // shows the firmware keeps running.
    EXPECT_TRUE(waitUntil([&] { return frameNumber(block).value_or(0) > first; }, 60)) << "frames stopped at " << first;
    saveScreen("trelliq-simulator");

    // Giving up the application object is what makes the program end. A timeout yields an empty
    // optional, which does not equal 0 and so fails the next check.
    EXPECT_EQ(client.release(app).hr, com::S_OK);
    EXPECT_EQ(program.waitForExit(std::chrono::seconds(60)), 0) << program.output();
    // Looks at the exe link and not the process folder, because the folder remains for a process
    // that has ended but has not been collected by its parent.
    EXPECT_TRUE(waitUntil([&] { return !fs::exists("/proc/" + std::to_string(host) + "/exe"); }, 60))
        << "the simulator host outlived the program";
}

TEST_P(GuiProgram, SigbaseLoadsTheJ1939PlugInFromItsPlugInsFolder)
{
    ProgramRun program(sigbase.string(), {});
    // Asks for the windows anew on each call and takes only those of this process, so another
    // program's title cannot match.
    const auto titled = [&](const std::string& part) {
        for (const qor::testing::XWindow& window : screen.windowsOf(program.pid()))
            if (window.title.find(part) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return titled("Sigbase"); }, 120)) << "no main window\n" << program.output();
    const fs::path plugin = sigbaseFolder / "PlugIns/J1939SigbasePlugIn.so";
    // An EXPECT, so that after a failure the checks for message boxes still run and can tell why.
    // They follow this wait because a refusal shows once the load has been tried.
    EXPECT_TRUE(waitUntil([&] { return !mappedFile(mapsOf(program.pid()), plugin.string()).empty(); }, 60))
        << mapsOf(program.pid());
    // A module the host refuses, or one whose start fails, says so in a message box.
    EXPECT_FALSE(titled("Sigbase++ PlugIns"));
    EXPECT_FALSE(titled("DLL not found"));
    saveScreen("sigbase");
    // Unlike Trelliq above, no client's release ends this program, so the test stops it itself.
    EXPECT_NE(program.stop(std::chrono::seconds(60)), -1);
}

// Each GuiProgram test runs once per tree. The generator makes the tree's name part of the test's
// name, so it has to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(Trees, GuiProgram,
    ::testing::Values(ProgramTree { "Installed", true }, ProgramTree { "BuildFolder", false }),
    [](const ::testing::TestParamInfo<ProgramTree>& info) { return std::string(info.param.name); });

} // namespace
