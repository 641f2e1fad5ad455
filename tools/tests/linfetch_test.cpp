// LinFetch as a real program: the LDF file and the confirmation answered from a script, the converter
// a stand-in that records its arguments (or the real one); and the import's failure text and converter
// search on their own.
#include "testing/testsupport.h"
#include "tools/tests/program_run.h"
#include "tools/linfetch/ldf_import.h"
#include "tools/tests/tool_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace tools::testing;

namespace {

// Path of a built program in the build's tools folder.
fs::path tool(const std::string& name)
{
    return fs::path(TOOLS_FOLDER) / name;
}

// Runs a private copy of the program in a folder of its own. The converter is searched for beside
// the program first, so each test decides by what it puts there, and by the PATH it passes, which
// converter can be found.
class LinFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registerProvider(SIGBASEPRV_FILE));
        folder = qor::testing::scratchFolder() / "a folder";
        fs::create_directories(folder);
        // The blank in this name ends up in the converter's path too, so starting the converter
        // has to cope with it.
        programFolder = folder / "tool folder";
        fs::create_directories(programFolder);
        // A copy, since a linconv lying beside the built program would otherwise be found first.
        fs::copy_file(tool("LinFetch"), programFolder / "LinFetch");
        arguments = folder / "arguments.txt";
    }
    // Puts the given program beside LinFetch under the name that is searched for, whatever its own
    // file is called. Tests that never call this start with no converter there.
    void converterBeside(const fs::path& converter)
    {
        fs::copy_file(converter, programFolder / "linconv", fs::copy_options::overwrite_existing);
    }
    // Runs LinFetch with scripted answers, used up in the order the dialogs appear. The default
    // PATH names a folder that does not exist, which leaves the place beside the program as the
    // one source of a converter.
    ToolRun import(const std::vector<std::string>& args, const std::vector<std::string>& answers,
        const std::string& status = "0", const std::string& path = "/nonexistent", const fs::path& cwd = {},
        const std::string& converterError = "")
    {
        return runProgram(programFolder / "LinFetch", args, answers, cwd,
            { { "TEST_CONVERTER_ARGS", arguments.string() }, { "TEST_CONVERTER_STATUS", status },
                { "TEST_CONVERTER_ERROR", converterError }, { "PATH", path } });
    }
    // One line for each argument, so a path with blanks has to come back as a single entry. If the
    // converter never ran the file is missing, the stream fails and the list is empty.
    std::vector<std::string> converterArguments() const
    {
        std::vector<std::string> lines;
        std::ifstream in(arguments);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }

    fs::path fixture(const std::string& name) { return copyFixture(QOR_TEST_DATA, name, folder); }

    fs::path folder;
    fs::path programFolder;
    fs::path arguments;
};

TEST_F(LinFetch, ConverterStatusDecidesTheResult)
{
    converterBeside(TEST_CONVERTER);
    const fs::path dbc = folder / "out file.dbc";
    const fs::path ldf = folder / "in file.ldf";
    const std::string converter = (programFolder / "linconv").string();
    // Forty-five lines, five more than the box shows.
    std::string manyLines;
    for (int line = 1; line <= 45; ++line)
        manyLines += "line " + std::to_string(line) + "\n";
    // The text as the log gives it: a backslash and an n stand for a line break, and the fortieth
    // line has none, as the expected text goes on with its own break before the dots.
    std::string fortyLines;
    for (int line = 1; line <= 40; ++line)
        fortyLines += "line " + std::to_string(line) + (line < 40 ? "\\n" : "");
    struct Case
    {
        const char* name;
        std::string status;
        std::string converterError;
        // Exit status of LinFetch itself. It is 1 for each failing row, whether the converter
        // ended with 3, 255 or a signal.
        int exit;
        std::vector<std::string> after; ///< boxes after the confirmation, line breaks as the log writes them
    };
    // Success shows no further box, even when the converter wrote a warning: the status decides,
    // and the error output only supplies the reason for a failure.
    const Case cases[] = {
        { "success", "0", "", 0, {} },
        { "success with warnings", "0", "some warning\n", 0, {} },
        { "failure with its reason", "3", "linconv: in.ldf, line 2: parse error\nlinconv: 3 errors\n", 1,
            { "The LDF converter " + converter
                + " failed with exit status 3:\\n\\nlinconv: in.ldf, line 2: parse error\\nlinconv: 3 "
                  "errors" } },
        { "failure without a reason", "255", "", 1,
            { "The LDF converter " + converter + " failed with exit status 255 and gave no reason." } },
        { "a long reason is cut", "1", manyLines, 1,
            { "The LDF converter " + converter + " failed with exit status 1:\\n\\n" + fortyLines
                + "\\n..." } },
        { "ended by a signal", "terminate", "", 1,
            { "The LDF converter " + converter
                + " was ended by signal 15 (Terminated) and gave no reason." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so that the arguments of the case before cannot pass for those of this one.
        fs::remove(arguments);
        // The destination has to exist, otherwise the confirmation would not be asked and the
        // entries below would shift by one.
        qor::testing::writeFile(dbc, "old data");
        // The first answer goes to the LDF dialog, the second to the confirmation, where "1"
        // continues and "2" declines.
        const ToolRun run
            = import({ dbc.string() }, { ldf.string(), "1" }, c.status, "/nonexistent", {}, c.converterError);
        EXPECT_EQ(run.status, c.exit);
        // Fatal, because the next checks index the first two entries.
        ASSERT_GE(run.shown.size(), 2u);
        // For a file dialog the entry holds its kind, title, filter and the answer given; for a
        // box the last part is the text shown.
        EXPECT_EQ(run.shown[0],
            (Shown { "file", "Select LIN Description File", "LIN Description Files (*.ldf)|*.ldf|All Files|*.*",
                ldf.string() }));
        EXPECT_EQ(run.shown[1],
            (Shown { "box", "Sigbase++ - Import LDF", "21",
                "Attention, all existing data in file '" + dbc.string()
                    + "' will be deleted!\\r\\n\\r\\nContinue?" }));
        // Collects what came after the dialog and the confirmation. Comparing the whole list also
        // catches a box too many.
        std::vector<std::string> after;
        for (std::size_t i = 2; i < run.shown.size(); ++i) {
            after.push_back(run.shown[i][3]);
            EXPECT_EQ(run.shown[i][1], "LinFetch");
            EXPECT_EQ(run.shown[i][2], "10");
        }
        EXPECT_EQ(after, c.after);
        // Paths with blanks arrive as one argument each.
        EXPECT_EQ(converterArguments(), (std::vector<std::string> { ldf.string(), dbc.string() }));
    }
}

TEST_F(LinFetch, CancelledOrDeclinedRunsNothing)
{
    converterBeside(TEST_CONVERTER);
    const fs::path dbc = fixture("two_nodes.dbc");
    const std::string bytes = qor::testing::readFile(dbc);
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> answers;
        // Number of dialogs shown before the run ends: declining takes the LDF dialog and the box,
        // cancelling stops at the first dialog.
        std::size_t shown;
    };
    const Case cases[] = {
        { "confirmation declined", { dbc.string() }, { (folder / "x.ldf").string(), "2" }, 2 },
        { "LDF dialog cancelled", { dbc.string() }, { "<cancel>" }, 1 },
        { "destination dialog cancelled", {}, { "<cancel>" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = import(c.args, c.answers);
        // Cancelling is not a failure, so the status is 0 as after an import; the missing
        // arguments file is what tells the two apart.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.shown.size(), c.shown);
        EXPECT_FALSE(fs::exists(arguments));
        // Also checked where no destination was passed: the file in the folder keeps its bytes in
        // each case.
        EXPECT_EQ(qor::testing::readFile(dbc), bytes);
    }
    // Without an argument the destination is asked for first. A cancelled dialog is logged with an
    // empty answer.
    const ToolRun noArgument = import({}, { "<cancel>" });
    ASSERT_EQ(noArgument.shown.size(), 1u);
    EXPECT_EQ(noArgument.shown[0],
        (Shown { "file", "Select Destination Database", "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*", "" }));
}

// Opened from a file manager, LinFetch gets the LDF file: it is the source, the destination is asked for.
TEST_F(LinFetch, AnLdfArgumentIsTheSourceNeverTheDestination)
{
    converterBeside(TEST_CONVERTER);
    const fs::path dbc = folder / "out.dbc";
    // The extension is recognised in either case.
    for (const char* name : { "in file.ldf", "IN.LDF" }) {
        SCOPED_TRACE(name);
        const fs::path ldf = folder / name;
        qor::testing::writeFile(ldf, "LIN_description_file;\n");
        qor::testing::writeFile(dbc, "old data");
        fs::remove(arguments);
        // The first answer is now the destination: with the source given as argument, no LDF
        // dialog appears, and two entries are left, the dialog and the confirmation.
        const ToolRun run = import({ ldf.string() }, { dbc.string(), "1" });
        EXPECT_EQ(run.status, 0);
        ASSERT_EQ(run.shown.size(), 2u);
        EXPECT_EQ(run.shown[0],
            (Shown { "file", "Select Destination Database", "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*",
                dbc.string() }));
        EXPECT_EQ(run.shown[1],
            (Shown { "box", "Sigbase++ - Import LDF", "21",
                "Attention, all existing data in file '" + dbc.string() + "' will be deleted!\\r\\n\\r\\nContinue?" }));
        // Source first, destination second, the same order as when the DBC file is the argument.
        EXPECT_EQ(converterArguments(), (std::vector<std::string> { ldf.string(), dbc.string() }));
        EXPECT_EQ(qor::testing::readFile(ldf), "LIN_description_file;\n");
    }
    // Cancelling the destination leaves the LDF file as it was and runs nothing.
    const fs::path ldf = folder / "kept.ldf";
    qor::testing::writeFile(ldf, "LIN_description_file;\n");
    fs::remove(arguments);
    const ToolRun cancelled = import({ ldf.string() }, { "<cancel>" });
    EXPECT_EQ(cancelled.status, 0);
    EXPECT_EQ(cancelled.shown.size(), 1u);
    EXPECT_FALSE(fs::exists(arguments));
    EXPECT_EQ(qor::testing::readFile(ldf), "LIN_description_file;\n");
}

TEST_F(LinFetch, ConverterIsLookedForBesideItThenAlongPathNeverInTheCurrentFolder)
{
    const fs::path dbc = folder / "out.dbc";
    const fs::path ldf = folder / "in.ldf";
    // A converter in the current folder is not run.
    const fs::path current = folder / "current";
    fs::create_directories(current);
    fs::copy_file(TEST_CONVERTER, current / "linconv");
    qor::testing::writeFile(dbc, "old data");
    // PATH values that offer no absolute folder with a converter. An empty entry, as after the
    // colon in ".:", traditionally means the current folder in a search path, and here it must
    // not.
    for (const std::string& path : { std::string("/nonexistent"), std::string(""), std::string(".:"),
             std::string("current") }) {
        SCOPED_TRACE("PATH=" + path);
        // Starts in the folder that holds a linconv, with none beside the program.
        const ToolRun run = import({ dbc.string() }, { ldf.string(), "1" }, "0", path, folder / "current");
        EXPECT_EQ(run.status, 1);
        // The dialog and the confirmation come first; the missing converter is reported as the
        // third entry.
        ASSERT_EQ(run.shown.size(), 3u);
        EXPECT_EQ(run.shown[2], (Shown { "box", "LinFetch", "10", "Error 2 in function \"CreateProcess\"" }));
        EXPECT_FALSE(fs::exists(arguments));
    }
    // Along PATH.
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy_file(TEST_CONVERTER, elsewhere / "linconv");
    // Still starts in the folder with its own linconv. The loop above showed that this one is not
    // taken, so success here comes from the folder named in PATH.
    const ToolRun run = import({ dbc.string() }, { ldf.string(), "1" }, "0", "/nonexistent:" + elsewhere.string(), current);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(converterArguments(), (std::vector<std::string> { ldf.string(), dbc.string() }));
}

TEST_F(LinFetch, RealConverterWritesTheDatabase)
{
    converterBeside(LINCONV_PROGRAM);
    const fs::path ldf = fs::path(QOR_SHARED_TESTDATA) / "ldf" / "ldfparser" / "lin22.ldf";
    ASSERT_TRUE(fs::exists(ldf));
    // A new destination: no question before it is written.
    const fs::path dbc = folder / "from ldf.dbc";
    // One answer is enough, as a destination that does not exist yet is not confirmed.
    const ToolRun run = import({ dbc.string() }, { ldf.string() });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.shown.size(), 1u);
    ASSERT_TRUE(fs::exists(dbc));
    // In a DBC file "BO_ " begins a message, so a file with nothing but a header would not pass.
    EXPECT_NE(qor::testing::readFile(dbc).find("BO_ "), std::string::npos);
    // The result opens as a database.
    EXPECT_NO_THROW(readDefinitions(dbc));

    // A DBC file chosen as the LDF: the box names the converter, the line and the converter's error log,
    // which lies in the temporary folder under a name of its own.
    const fs::path notLdf = fixture("two_nodes.dbc");
    const fs::path other = folder / "other.dbc";
    // The destination is new again, which leaves two entries: the LDF dialog and the failure box.
    const ToolRun failed = import({ other.string() }, { notLdf.string() });
    EXPECT_EQ(failed.status, 1);
    ASSERT_EQ(failed.shown.size(), 2u);
    const std::string text = failed.shown[1][3];
    const std::string head = "The LDF converter " + (programFolder / "linconv").string()
        + " failed with exit status 2:\\n\\nlinconv: " + notLdf.string() + ", line 1: parse error";
    EXPECT_TRUE(text.starts_with(head)) << text;
    // The log's path is taken as everything after this marker, so it has to be the last thing in
    // the text.
    const std::string logIs = "; the error log is ";
    const std::size_t log = text.find(logIs);
    ASSERT_NE(log, std::string::npos) << text;
    const fs::path logFile = text.substr(log + logIs.size());
    EXPECT_EQ(logFile.parent_path(), fs::path(std::getenv("TMPDIR")));
    EXPECT_TRUE(logFile.filename().string().starts_with("linconvErrorLog-")) << text;
    EXPECT_TRUE(fs::exists(logFile)) << text;
    EXPECT_EQ(text.find("LIN Version"), std::string::npos);
    // A failed conversion leaves no destination behind.
    EXPECT_FALSE(fs::exists(other));
}

// "All existing data ... will be deleted" is asked only where there is something: a file, a link (to
// anything), a folder. A new destination goes to the converter without a question.
TEST_F(LinFetch, OnlyAnExistingDestinationIsConfirmed)
{
    converterBeside(TEST_CONVERTER);
    const fs::path ldf = folder / "in.ldf";
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> make; ///< empty: nothing there
        bool asked;
    };
    // fs::exists follows links and reports false for one whose target is gone. The row with a link
    // to nothing requires the question all the same, so the link itself has to be looked at.
    const Case cases[] = {
        { "nothing there", {}, false },
        { "a file", [](const fs::path& p) { qor::testing::writeFile(p, "old data"); }, true },
        { "an empty file", [](const fs::path& p) { qor::testing::writeFile(p, ""); }, true },
        { "a link to nothing", [&](const fs::path& p) { fs::create_symlink(folder / "gone.dbc", p); }, true },
        { "a folder", [](const fs::path& p) { fs::create_directories(p); }, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, "target 1.dbc" to "target 5.dbc", so that nothing left by one
        // case exists for the next.
        const fs::path dbc = folder / ("target " + std::to_string(++n) + ".dbc");
        // Calling an empty std::function would throw, hence the test before the call.
        if (c.make)
            c.make(dbc);
        fs::remove(arguments);
        // The "1" is passed in each case and stays unused where no question comes; the list of
        // texts below shows whether it was asked for.
        const ToolRun run = import({ dbc.string() }, { ldf.string(), "1" });
        EXPECT_EQ(run.status, 0);
        // A file dialog appears in this list as its kind and title, a box as its text.
        std::vector<std::string> expected { "file: Select LIN Description File" };
        if (c.asked)
            expected.push_back("Attention, all existing data in file '" + dbc.string()
                + "' will be deleted!\\r\\n\\r\\nContinue?");
        EXPECT_EQ(run.texts(), expected);
        EXPECT_EQ(converterArguments(), (std::vector<std::string> { ldf.string(), dbc.string() }));
    }
    // A declined question runs nothing; a missing file cannot decline, it is not asked.
    const fs::path kept = folder / "kept.dbc";
    qor::testing::writeFile(kept, "old data");
    fs::remove(arguments);
    const ToolRun declined = import({ kept.string() }, { ldf.string(), "2" });
    EXPECT_EQ(declined.status, 0);
    EXPECT_EQ(declined.shown.size(), 2u);
    EXPECT_FALSE(fs::exists(arguments));
    EXPECT_EQ(qor::testing::readFile(kept), "old data");
}

// The failure text straight from the import's own code.
TEST(ConverterFailure, TextsByStatusAndErrorOutput)
{
    // Forty-one lines, each with its line end, one more than are shown whole.
    std::string fortyOne;
    for (int line = 1; line <= 41; ++line)
        fortyOne += "line " + std::to_string(line) + "\n";
    const std::string forty = fortyOne.substr(0, fortyOne.find("line 41") - 1);
    const std::string head = "The LDF converter /opt/conv/linconv";
    struct Case
    {
        const char* name;
        // The status as wait reports it on Linux: the exit status sits in the second byte, so 3 <<
        // 8 is 768 and means exit status 3, while a bare 9 means ended by signal 9.
        int waitStatus;
        std::string errorOutput;
        std::string text;
    };
    // Blanks and line ends at the end are dropped before the text is judged: " \r\n\n" counts as
    // no reason at all. A closing line end does not start another line, so forty lines with one
    // stay whole.
    const Case cases[] = {
        { "exit status with its reason", 3 << 8, "bad line\n", head + " failed with exit status 3:\n\nbad line" },
        { "trailing blanks and line ends go", 1 << 8, "bad line \r\n \n", head + " failed with exit status 1:\n\nbad line" },
        { "only blanks: no reason", 2 << 8, " \r\n\n", head + " failed with exit status 2 and gave no reason." },
        { "no output: no reason", 255 << 8, "", head + " failed with exit status 255 and gave no reason." },
        { "forty lines are whole", 1 << 8, forty + "\n", head + " failed with exit status 1:\n\n" + forty },
        { "a forty-first line is cut", 1 << 8, fortyOne, head + " failed with exit status 1:\n\n" + forty + "\n..." },
        { "a last line without its line end", 4 << 8, "first\nsecond", head + " failed with exit status 4:\n\nfirst\nsecond" },
        { "ended by a signal", 9, "", head + " was ended by signal 9 (Killed) and gave no reason." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly, the function gives real line breaks; the backslash forms in the tests
        // above come from the log.
        EXPECT_EQ(tools::linfetch::converterFailure("/opt/conv/linconv", c.waitStatus, c.errorOutput), c.text);
    }
}

// Beside the program first, then the absolute folders of the search path in their order.
TEST(FindConverter, BesideItThenAlongTheAbsoluteFoldersOfThePath)
{
    const fs::path root = qor::testing::scratchFolder() / "converters";
    // "empty" stays without a converter and serves as the program's own folder where the search
    // has to go on to the path.
    for (const char* folder : { "own", "first", "second", "plain", "empty" })
        fs::create_directories(root / folder);
    for (const char* folder : { "own", "first", "second" }) {
        // The content does not matter, since the file is looked for and not run; the permissions
        // are what count.
        qor::testing::writeFile(root / folder / "linconv", "#!/bin/sh\n");
        fs::permissions(root / folder / "linconv", fs::perms::owner_all);
    }
    // Right name but no permission to execute, so the search has to pass over it and go on to the
    // next folder.
    qor::testing::writeFile(root / "plain" / "linconv", "not executable");
    fs::permissions(root / "plain" / "linconv", fs::perms::owner_read | fs::perms::owner_write);
    const std::string first = (root / "first").string(), second = (root / "second").string();
    const std::string plain = (root / "plain").string();
    struct Case
    {
        const char* name;
        fs::path own;
        std::string path;
        fs::path found;
    };
    // "::first:.:" followed by second splits into two empty entries, the relative names "first"
    // and ".", and one absolute folder, which is the one that counts. Naming second before first
    // shows that the order of the path decides. An empty result means that no converter was found.
    const Case cases[] = {
        { "beside it", root / "own", first, root / "own" / "linconv" },
        { "no own folder", {}, first + ":" + second, root / "first" / "linconv" },
        { "none beside it", root / "empty", second + ":" + first, root / "second" / "linconv" },
        { "not executable", root / "empty", plain + ":" + second, root / "second" / "linconv" },
        { "relative and empty entries", root / "empty", "::first:.:" + second, root / "second" / "linconv" },
        { "the last entry", root / "empty", "/nonexistent:" + first, root / "first" / "linconv" },
        { "nowhere", root / "empty", "/nonexistent:" + plain, {} },
        { "no path", root / "empty", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tools::linfetch::findConverter(c.own, c.path), c.found);
    }
}

} // namespace
