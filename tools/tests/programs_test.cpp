// The tools as real programs: each runs in a process of its own over copies of DBC fixtures, its
// message boxes and file dialogs answered from a script (tools/common/tool_ui.h) and recorded.
#include "platform/com/activation.h"
#include "platform/com/guid.h"
#include "platform/registry/registry.h"
#include "testing/testsupport.h"
#include "tools/tests/program_run.h"
#include "tools/tests/tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace tools::testing;

namespace {

fs::path tool(const std::string& name)
{
    return fs::path(TOOLS_FOLDER) / name;
}

class Programs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registerProvider(SIGBASEPRV_FILE));
        folder = qor::testing::scratchFolder() / "a folder";
        fs::create_directories(folder);
    }
    fs::path fixture(const std::string& name) { return copyFixture(QOR_TEST_DATA, name, folder); }

    fs::path folder;
};

// Attribute tools

struct AttributeTool
{
    const char* name;
    const char* success;
    int failureStatus;
    std::size_t added; ///< definitions added to two_nodes.dbc
};

const AttributeTool kAttributeTools[] = {
    { "add_marrow_attributes", "Marrow integration attributes successfully inserted", 5, 4 },
    { "add_tolkgen_extended_attributes", "Tolk attributes successfully inserted", 5, 7 + 29 + 15 },
    { "add_tolkgen_basic_attributes", "Tolk attributes successfully inserted", 1, 7 + 15 },
    { "add_burster_attributes", "CAN driver generator attributes successfully inserted", 1, 9 + 6 },
};

TEST_F(Programs, AttributeToolsAddTheirSetsOnceAndReportSuccessEachTime)
{
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const fs::path file = fixture("two_nodes.dbc");
        const std::size_t before = readDefinitions(file).size();
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            const ToolRun run = runProgram(tool(t.name), { file.string() });
            EXPECT_EQ(run.status, 0) << "success";
            ASSERT_EQ(run.shown.size(), 1u);
            EXPECT_EQ(run.shown[0], (Shown { "box", t.name, "0", t.success }));
            EXPECT_EQ(readDefinitions(file).size(), before + t.added);
        }
    }
}

// The definitions each tool adds, against the tool's file in tests/data/attribute_sets: one line each
// with name, object type, value type, minimum, maximum, default number, default text, enumeration
// values and database id.
TEST_F(Programs, AttributeToolsAddTheirDefinitionsWithTheirRangesAndDefaults)
{
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const fs::path file = fixture("two_nodes.dbc");
        const std::size_t before = readDefinitions(file).size();
        ASSERT_EQ(runProgram(tool(t.name), { file.string() }).status, 0);
        const auto rows = readDefinitions(file);
        ASSERT_EQ(rows.size(), before + t.added);
        std::ostringstream lines;
        for (std::size_t i = before; i < rows.size(); ++i) {
            const DefinitionRow& row = rows[i];
            std::string values = row.enumValues;
            for (std::size_t at; (at = values.find("\r\n")) != std::string::npos;)
                values.replace(at, 2, "|");
            lines << row.name << ' ' << row.objectType << ' ' << row.valueType << ' ' << row.minimum << ' '
                  << row.maximum << ' ' << row.defaultNumber << " \"" << row.defaultString << "\" [" << values
                  << "] " << row.dbId << '\n';
        }
        const fs::path golden = fs::path(QOR_TEST_DATA) / "attribute_sets" / (std::string(t.name) + ".txt");
        EXPECT_EQ(lines.str(), qor::testing::readFile(golden)) << golden;
    }
}

// A file whose placeholders carry another word than the project's: no tool takes them for nodes (no
// per-node definitions for them), and the file keeps its word.
TEST_F(Programs, AttributeToolsTakeNoPlaceholderOfAnotherWordForANode)
{
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const fs::path file = fixture("other_word.dbc");
        const std::size_t before = readDefinitions(file).size();
        ASSERT_EQ(runProgram(tool(t.name), { file.string() }).status, 0);
        EXPECT_EQ(readDefinitions(file).size(), before + t.added) << "as for a file of two nodes";
        const std::string text = qor::testing::readFile(file);
        for (const char* kept : { "BU_: N1 N2 Zeta__XXX\n", "BO_ 200 Command: 2 Zeta__XXX\n",
                 " SG_ Mode : 0|8@1+ (1,0) [0|3] \"\" Zeta__XXX\n", "DUMMY_NODE_ZETA0 Zeta__XXX;",
                 "DUMMY_NODE_ZETA8000 N1;" })
            EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
        EXPECT_EQ(text.find("Korvid__XXX"), std::string::npos) << text;
        for (const std::string& name : namesOf(readDefinitions(file)))
            EXPECT_EQ(name.find("ZETA"), std::string::npos) << name << ": a definition named after a placeholder";
    }
}

TEST_F(Programs, AttributeToolsWithoutAFileFailWithTheirStatus)
{
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const ToolRun noArgument = runProgram(tool(t.name), {});
        EXPECT_EQ(noArgument.status, t.failureStatus);
        EXPECT_EQ(noArgument.shown, (std::vector<Shown> { { "box", t.name, "0", "Failed to open File " } }));

        const fs::path missing = folder / "no such.dbc";
        const ToolRun run = runProgram(tool(t.name), { missing.string(), "ignored" });
        EXPECT_EQ(run.status, t.failureStatus);
        EXPECT_EQ(run.texts(),
            (std::vector<std::string> { "Failed to open File " + missing.string() + "\\n\\nit does not exist." }));
        EXPECT_FALSE(fs::exists(missing));
    }
}

TEST_F(Programs, BursterAfterTolkgenKeepsTheTolkDefinitions)
{
    const fs::path file = fixture("two_nodes.dbc");
    ASSERT_EQ(runProgram(tool("add_tolkgen_extended_attributes"), { file.string() }).status, 0);
    ASSERT_EQ(runProgram(tool("add_burster_attributes"), { file.string() }).status, 0);
    const auto rows = readDefinitions(file);
    const DefinitionRow cycle = rowNamed(rows, "GenMsgCycleTime");
    EXPECT_EQ(cycle.valueType, 0);
    EXPECT_EQ(cycle.minimum, 2);
    EXPECT_EQ(cycle.maximum, 50000);
    EXPECT_EQ(cycle.defaultNumber, 100);
    EXPECT_EQ(rowNamed(rows, "GenSigSendType").valueType, 3); // the base set's enumeration
    EXPECT_EQ(rowNamed(rows, "GenMsgNrOfRepitition").maximum, 0); // a Burster one, added
    const auto names = namesOf(rows);
    EXPECT_EQ(std::count(names.begin(), names.end(), "GenMsgCycleTime"), 1);
    const std::vector<std::string> perNode(names.end() - 6, names.end());
    EXPECT_EQ(perNode,
        (std::vector<std::string> { "GenMsgTimeoutTime_N1", "GenSigTimeoutMsg_N1", "GenSigTimeoutTime_N1",
            "GenMsgTimeoutTime_N2", "GenSigTimeoutMsg_N2", "GenSigTimeoutTime_N2" }));
}

/// long_nodes.dbc with its third node renamed, so that the three long node names differ in the
/// characters a DBC file keeps of a per-node definition's name.
std::string distinctLongNodes()
{
    std::string text = qor::testing::readFile(fs::path(QOR_TEST_DATA) / "long_nodes.dbc");
    for (std::size_t at; (at = text.find("FrontAxleControllerSpare")) != std::string::npos;)
        text.replace(at, 24, "SpareAxleControllerFront");
    return text;
}

/// The lines of a file, line ends dropped.
std::vector<std::string> linesOf(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(qor::testing::readFile(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    return lines;
}

/// What a tool must keep of long_nodes.dbc: its version string, its empty value tables and the
/// table no signal uses, and its nodes with their long names.
void expectTheRestKept(const fs::path& file)
{
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "VERSION \"2.7 \\\"field\\\" build\"");
    for (const char* kept : { "VAL_TABLE_ Unused ;", "VAL_TABLE_ Spare ;",
             "BU_: FrontAxleControllerMain RearAxleControllerMain FrontAxleControllerSpare" })
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), kept) != lines.end())
            << "no line " << kept << " in\n" << qor::testing::readFile(file);
    bool gears = false;
    for (const std::string& line : lines)
        gears = gears || line.starts_with("VAL_TABLE_ Gears 0 \"Neutral\" 1 \"First\" 2 \"Second\"");
    EXPECT_TRUE(gears);
}

// Run twice on a file whose node names pass 15 characters (so that the per-node definition names
// pass the 32 characters the file keeps), with empty value tables and a version string: the first
// run adds each definition once, in the name the file keeps, and the file stays readable; the second
// adds nothing and leaves the file as it was, byte for byte.
TEST_F(Programs, AttributeToolsTwiceOnLongNodeNamesAddOnceAndKeepTheFile)
{
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const fs::path file = fixture("long_nodes.dbc");
        const std::size_t before = readDefinitions(file).size();
        std::string afterFirst;
        const std::string original = qor::testing::readFile(file);
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            const ToolRun run = runProgram(tool(t.name), { file.string() });
            if (std::string(t.name) == "add_burster_attributes") {
                // FrontAxleControllerMain and FrontAxleControllerSpare would share their per-node
                // definitions in the 32 characters kept: refused, the file as it was.
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.texts(),
                    (std::vector<std::string> { "The definitions were not added to " + file.string()
                        + "\\n\\nThe nodes FrontAxleControllerMain and FrontAxleControllerSpare would share one set "
                          "of per-node definitions: a DBC file keeps 32 characters of a definition name, and both "
                          "give GenMsgTimeoutTime_FrontAxleContr.\\nGive the nodes names that differ in their first "
                          "14 characters." }));
                EXPECT_EQ(qor::testing::readFile(file), original);
                continue;
            }
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.shown, (std::vector<Shown> { { "box", t.name, "0", t.success } }));
            std::vector<DefinitionRow> rows;
            ASSERT_NO_THROW(rows = readDefinitions(file)) << qor::testing::readFile(file);
            std::vector<std::string> names = namesOf(rows);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";
            expectTheRestKept(file);
            if (round == 1)
                afterFirst = qor::testing::readFile(file);
            else
                EXPECT_EQ(qor::testing::readFile(file), afterFirst);
        }
    }
}

// Per-node definitions of long node names that differ in the characters a DBC file keeps: one set per
// node, each name in those 32 characters, added once and left as they are by a second run.
TEST_F(Programs, BursterGivesLongNodeNamesDefinitionsOfTheirOwn)
{
    const fs::path file = folder / "distinct_nodes.dbc";
    qor::testing::writeFile(file, distinctLongNodes());
    const std::size_t before = readDefinitions(file).size();
    std::string afterFirst;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const ToolRun run = runProgram(tool("add_burster_attributes"), { file.string() });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.texts(), (std::vector<std::string> { "CAN driver generator attributes successfully inserted" }));
        const std::vector<std::string> names = namesOf(readDefinitions(file));
        EXPECT_EQ(names.size(), before + 9 + 9);
        for (const char* name : { "GenMsgTimeoutTime_FrontAxleContr", "GenSigTimeoutMsg_FrontAxleContro",
                 "GenSigTimeoutTime_FrontAxleContr", "GenMsgTimeoutTime_RearAxleContro",
                 "GenSigTimeoutMsg_RearAxleControl", "GenSigTimeoutTime_RearAxleContro",
                 "GenMsgTimeoutTime_SpareAxleContr", "GenSigTimeoutMsg_SpareAxleContro",
                 "GenSigTimeoutTime_SpareAxleContr" })
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        if (round == 1)
            afterFirst = qor::testing::readFile(file);
        else
            EXPECT_EQ(qor::testing::readFile(file), afterFirst);
    }
}

// A file with comment lines, a comment after a statement and relation definitions: each tool adds
// its definition lines and keeps every line of the file as it was, in its place.
TEST_F(Programs, AttributeToolsKeepTheCommentLinesBesideRelationDefinitions)
{
    std::string text
        = qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/socialledge.dbc");
    // Each after the line that holds `after`, with the file's own line ends.
    const auto insertAfter = [&](const std::string& after, const std::string& line) {
        const std::size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        text.insert(text.find('\n', at) + 1, line + "\r\n");
    };
    ASSERT_NO_FATAL_FAILURE(insertAfter("BA_DEF_ SG_  \"FieldType\"", "BA_DEF_REL_ BU_SG_REL_ \"RelAttr\" INT 0 10;"));
    ASSERT_NO_FATAL_FAILURE(insertAfter("BA_DEF_DEF_  \"FieldType\"", "BA_DEF_DEF_REL_ \"RelAttr\" 0;"));
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const fs::path file = folder / "socialledge.dbc";
        qor::testing::writeFile(file, text);
        const std::vector<std::string> before = linesOf(file);
        ASSERT_EQ(runProgram(tool(t.name), { file.string() }).status, 0);
        // The file's lines come back in their order once the added definitions are taken out.
        std::vector<std::string> kept;
        std::size_t added = 0;
        for (const std::string& line : linesOf(file)) {
            const bool isNew = std::find(before.begin(), before.end(), line) == before.end();
            if (isNew && (line.starts_with("BA_DEF_ ") || line.starts_with("BA_DEF_DEF_ ")))
                ++added;
            else
                kept.push_back(line);
        }
        EXPECT_EQ(kept, before) << qor::testing::readFile(file);
        EXPECT_GE(added, readDefinitions(file).size() - 4) << qor::testing::readFile(file);
    }
}

// A file that does not open is named in one box, titled with the tool's name, with the reason: what
// is wrong with the file, or the reader's reason with a byte that is no UTF-8 given as its number.
TEST_F(Programs, AttributeToolsSayWhyTheFileDoesNotOpen)
{
    const std::string good = qor::testing::readFile(fs::path(QOR_TEST_DATA) / "long_nodes.dbc");
    std::string badName = good;
    badName[badName.find("AxleStatus") + 4] = '\x8B';
    std::string badText = good;
    badText[badText.find("\"NodeLevel\" 0") + 1] = '\xF5';
    // The ';' of line 47 taken away: the refusal names the statement that lacks it.
    std::string withoutSemicolon
        = qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/motohawk_with_comments.dbc");
    withoutSemicolon.erase(withoutSemicolon.find("MotoHawk models.\";") + 17, 1);
    std::string strayComment = good;
    strayComment.insert(strayComment.find("BA_DEF_ BU_"), "CM_ BO_ 4711 \"gone\";\n");
    std::string wide = "\xFF\xFE";
    for (char c : std::string("VERSION \"\"\n"))
        wide += std::string { c, '\0' };
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string reason; ///< the text after the file's line, as the log writes it
    };
    const Case cases[] = {
        { "a byte no name takes", badName,
            "Line 15: Axle\x8Btatus :\x8B (byte 0x8B is no character of a name)" },
        { "a byte in a quoted name", badText,
            "Database: unknown symbol newly defined, line 25: \xF5odeLevel (the default is for attribute \xF5odeLevel, "
            "which no BA_DEF_ statement before it defines) (byte 0xF5 is no UTF-8 text)" },
        { "an empty file", "", "the file is empty." },
        { "UTF-16", wide,
            "it is UTF-16 text, an encoding that is not read: save it as 8-bit text (Windows-1252 or UTF-8)." },
        { "a zero byte", good.substr(0, 40) + std::string(1, '\0') + good.substr(40),
            "Line 6: syntax error: a new symbol or BS_ expected in the NS_ statement of line 4, found ':'"
            "\\nLine 6 holds a zero byte: the file is binary data, not DBC text." },
        { "a line of 50 MB", std::string(50'000'000, 'X') + "\n",
            "Line 1: " + std::string(20, 'X') + "...: a name over the 1023 characters a name may have" },
        { "a semicolon missing", withoutSemicolon,
            "Line 48: syntax error: the CM_ statement of line 47 ends without its ';' before CM_" },
        { "a comment for a message the file lacks", strayComment,
            "Database: unknown symbol newly defined, line 24: Msg 4711 (the comment is for message 4711, which "
            "no BO_ statement defines)" },
    };
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path file = folder / "damaged.dbc";
            qor::testing::writeFile(file, c.bytes);
            const ToolRun run = runProgram(tool(t.name), { file.string() });
            EXPECT_EQ(run.status, t.failureStatus);
            EXPECT_EQ(run.shown,
                (std::vector<Shown> { { "box", t.name, "0",
                    "Failed to open File " + file.string() + "\\n\\n" + c.reason } }));
            EXPECT_EQ(qor::testing::readFile(file), c.bytes);
        }
    }
}

// A database whose save fails (its folder may not be written to) is named with why in one box; the
// tool ends with its failure status, not with success, and the file keeps what it held. The superuser
// runs the tools without the rights that pass over permissions.
TEST_F(Programs, AToolWhoseSaveFailsSaysSoAndKeepsTheFile)
{
    std::vector<std::string> before;
    fs::path program;
    if (::geteuid() == 0) {
        if (!fs::exists("/usr/bin/setpriv"))
            GTEST_SKIP() << "no setpriv to take the superuser's rights away";
        program = "/usr/bin/setpriv";
        before = { "--bounding-set=-dac_override,-dac_read_search,-fowner" };
    }
    const fs::path readOnly = folder / "read only";
    fs::create_directories(readOnly);
    // Long node names that keep apart in a DBC file, so that every tool gets as far as its save.
    const fs::path file = readOnly / "long_nodes.dbc";
    qor::testing::writeFile(file, distinctLongNodes());
    const std::string bytes = qor::testing::readFile(file);
    const fs::path source = fixture("source.dbc");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case
    {
        const char* tool;
        std::vector<std::string> answers;
        int status;
    };
    const Case cases[] = {
        { "add_marrow_attributes", {}, 5 },
        { "add_burster_attributes", {}, 1 },
        { "clonedefs", { source.string() }, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        std::vector<std::string> args = before;
        if (!program.empty())
            args.push_back(tool(c.tool).string());
        args.push_back(file.string());
        const ToolRun run = runProgram(program.empty() ? tool(c.tool) : program, args, c.answers);
        EXPECT_EQ(run.status, c.status);
        ASSERT_FALSE(run.shown.empty());
        const Shown& box = run.shown.back();
        EXPECT_EQ(box[0], "box");
        EXPECT_EQ(box[1], c.tool);
        const std::string head = "Failed to write File " + file.string() + "\\n\\nThe folder " + readOnly.string()
            + " may not be written to (Permission denied).\\n";
        EXPECT_TRUE(box[3].starts_with(head)) << box[3];
        EXPECT_NE(box[3].find("\\nError "), std::string::npos) << box[3];
        EXPECT_TRUE(box[3].ends_with("\\n\\nThe file keeps what it held: nothing was added.")) << box[3];
        for (const Shown& shown : run.shown)
            EXPECT_EQ(shown[3].find("successfully"), std::string::npos) << shown[3];
        EXPECT_EQ(qor::testing::readFile(file), bytes);
    }
    fs::permissions(readOnly, fs::perms::owner_all);
}

// clonedefs

// A copy that adds nothing (into itself, or a second time from the same source) leaves the
// destination as it was, byte for byte, and still reports success.
TEST_F(Programs, ClonedefsThatAddsNothingLeavesTheDestinationAsItWas)
{
    const fs::path file = fixture("long_nodes.dbc");
    const std::string bytes = qor::testing::readFile(file);
    const ToolRun itself = runProgram(tool("clonedefs"), { file.string() }, { file.string() });
    EXPECT_EQ(itself.status, 0);
    EXPECT_EQ(itself.texts(), (std::vector<std::string> { "file: Select Source Database", "Attributes successfully copied" }));
    EXPECT_EQ(qor::testing::readFile(file), bytes);

    const fs::path source = fixture("source.dbc");
    std::string afterFirst;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const ToolRun run = runProgram(tool("clonedefs"), { file.string() }, { source.string() });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.texts().back(), "Attributes successfully copied");
        ASSERT_NO_THROW(readDefinitions(file));
        expectTheRestKept(file);
        if (round == 1)
            afterFirst = qor::testing::readFile(file);
        else
            EXPECT_EQ(qor::testing::readFile(file), afterFirst);
    }
    EXPECT_NE(afterFirst, bytes);
    EXPECT_EQ(namesOf(readDefinitions(file)),
        (std::vector<std::string> { "NodeLevel", "GenMsgCycleTime", "SourceOnly", "SourceText", "SourceEnum" }));
}

TEST_F(Programs, ClonedefsIntoItselfAddsNothing)
{
    const fs::path file = fixture("two_nodes.dbc");
    const auto before = readDefinitions(file);
    const ToolRun run = runProgram(tool("clonedefs"), { file.string() }, { file.string() });
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.shown.size(), 2u);
    EXPECT_EQ(run.shown[0],
        (Shown { "file", "Select Source Database",
            "All Sigbase Files (*.zod, *.dbc)|*.zod;*.dbc|Sigbase++ Files (*.zod)|*.zod|"
            "Sigbase Network Files (*.dbc)|*.dbc|All Files|*.*",
            file.string() }));
    EXPECT_EQ(run.shown[1], (Shown { "box", "clonedefs", "0", "Attributes successfully copied" }));
    EXPECT_EQ(namesOf(readDefinitions(file)), namesOf(before));
}

TEST_F(Programs, ClonedefsAddsTheNamesTheDestinationLacks)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const fs::path source = fixture("source.dbc");
    const std::string sourceBytes = qor::testing::readFile(source);
    // No destination on the command line: both dialogs, destination first.
    const ToolRun run = runProgram(tool("clonedefs"), {}, { destination.string(), source.string() });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.texts(),
        (std::vector<std::string> { "file: Select Destination Database", "file: Select Source Database",
            "Attributes successfully copied" }));
    EXPECT_EQ(namesOf(readDefinitions(destination)),
        (std::vector<std::string> { "genmsgcycletime", "Owner", "NodeLevel", "GenMsgCycleTime", "SourceOnly",
            "SourceText", "SourceEnum" }));
    EXPECT_EQ(qor::testing::readFile(source), sourceBytes);
}

// A source made from a shared file, with definition names past the 32 characters a definition holds
// and definitions without a default: each of nine shared files gets every name whole and a default
// line only where the source has one; a second copy adds nothing.
TEST_F(Programs, ClonedefsCopiesLongNamesWholeAndDefaultsOnlyWhereTheSourceHasOne)
{
    std::string text = qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools/motohawk.dbc");
    const std::size_t defaults = text.find("\nBA_DEF_DEF_");
    ASSERT_NE(defaults, std::string::npos);
    text.insert(defaults,
        "\nBA_DEF_ BO_ \"MessageTransmissionTimeoutWindowMs\" HEX 0 8;"
        "\nBA_DEF_ BU_ \"ZetaNodeStartupDelayInMilliseconds\" INT 2 9;"
        "\nBA_DEF_ SG_ \"QwilText\" STRING ;"
        "\nBA_DEF_ BO_ \"QwilLevels\" ENUM \"Low\",\"High\";"
        "\nBA_DEF_DEF_ \"ZetaNodeStartupDelayInMilliseconds\" 4;");
    const fs::path source = folder / "source.dbc";
    qor::testing::writeFile(source, text);
    const std::vector<std::string> written = { "BA_DEF_ BO_  \"MessageTransmissionTimeoutWindowMs\" HEX 0 8;",
        "BA_DEF_ BU_  \"ZetaNodeStartupDelayInMilliseconds\" INT 2 9;", "BA_DEF_ SG_  \"QwilText\" STRING ;",
        "BA_DEF_ BO_  \"QwilLevels\" ENUM  \"Low\",\"High\";",
        "BA_DEF_DEF_  \"ZetaNodeStartupDelayInMilliseconds\" 4;" };
    for (const char* name : { "CamelCaseEmpty.dbc", "abs.dbc", "emc32.dbc", "j1939.dbc", "long_names.dbc",
             "motohawk_with_comments.dbc", "multiplex.dbc", "socialledge.dbc", "vehicle.dbc" }) {
        SCOPED_TRACE(name);
        const fs::path destination = folder / name;
        qor::testing::writeFile(
            destination, qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc/cantools" / name));
        ASSERT_EQ(runProgram(tool("clonedefs"), { destination.string() }, { source.string() }).status, 0);
        const std::vector<std::string> lines = linesOf(destination);
        for (const std::string& line : written)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
        for (const std::string& line : lines) {
            for (const char* without : { "MessageTransmissionTimeoutWindow", "QwilText", "QwilLevels" })
                EXPECT_FALSE(line.starts_with("BA_DEF_DEF_") && line.find(without) != std::string::npos) << line;
            EXPECT_EQ(line.find("\"MessageTransmissionTimeoutWindow\""), std::string::npos) << line;
        }
        // The file reads back: the provider holds the names in 32 characters.
        const std::vector<std::string> names = namesOf(readDefinitions(destination));
        EXPECT_EQ(std::count(names.begin(), names.end(), "MessageTransmissionTimeoutWindow"), 1);
        const std::string after = qor::testing::readFile(destination);
        ASSERT_EQ(runProgram(tool("clonedefs"), { destination.string() }, { source.string() }).status, 0);
        EXPECT_EQ(qor::testing::readFile(destination), after);
    }
}

TEST_F(Programs, ClonedefsNamesTheFileThatFailedToOpen)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const std::string bytes = qor::testing::readFile(destination);
    const fs::path missing = folder / "missing.dbc";
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> answers;
        std::string failed;
    };
    const Case cases[] = {
        { "missing source", { destination.string() }, { missing.string() }, missing.string() },
        { "missing destination", { missing.string() }, { destination.string() }, missing.string() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runProgram(tool("clonedefs"), c.args, c.answers);
        EXPECT_EQ(run.status, 5);
        ASSERT_FALSE(run.texts().empty());
        EXPECT_EQ(run.texts().back(), "Failed to open File " + c.failed + "\\n\\nit does not exist.");
        EXPECT_EQ(qor::testing::readFile(destination), bytes);
    }
}

// Only DBC files take part: an LDF source (which the provider opens, without definitions) or
// destination is refused with its name, and nothing is written.
TEST_F(Programs, ClonedefsRefusesAFileThatIsNoDbcDatabase)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const fs::path source = fixture("source.dbc");
    const fs::path lin = folder / "network.ldf";
    qor::testing::writeFile(lin, qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "ldf" / "ldfparser" / "j2602_1.ldf"));
    const std::string destinationBytes = qor::testing::readFile(destination);
    const std::string linBytes = qor::testing::readFile(lin);
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> answers;
        fs::path refused;
    };
    const Case cases[] = {
        { "LDF source", { destination.string() }, { lin.string() }, lin },
        { "LDF destination", { lin.string() }, { source.string() }, lin },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runProgram(tool("clonedefs"), c.args, c.answers);
        EXPECT_EQ(run.status, 5);
        ASSERT_FALSE(run.texts().empty());
        EXPECT_EQ(run.texts().back(),
            c.refused.string() + " is not a DBC database: attribute definitions are copied only between DBC files");
        EXPECT_EQ(qor::testing::readFile(destination), destinationBytes);
        EXPECT_EQ(qor::testing::readFile(lin), linBytes);
    }
}

// A cancelled dialog ends the tool without a message and without a change.
TEST_F(Programs, ClonedefsCancelledDialogChangesNothing)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const fs::path source = fixture("source.dbc");
    const std::string bytes = qor::testing::readFile(destination);
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> answers;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { "source dialog cancelled", { destination.string() }, { "<cancel>" },
            { "file: Select Source Database" } },
        { "destination dialog cancelled", {}, { "<cancel>", source.string() },
            { "file: Select Destination Database" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runProgram(tool("clonedefs"), c.args, c.answers);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.texts(), c.shown);
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(qor::testing::readFile(destination), bytes);
    }
}

// Register

std::wstring registeredServer()
{
    namespace reg = platform::registry;
    platform::com::CLSID clsid;
    if (platform::com::CLSIDFromProgID(u"SigbasePrv.Sigbase.1", &clsid) != platform::com::S_OK)
        return L"<no ProgID>";
    const std::string text = platform::com::toString(clsid);
    const std::wstring key = L"CLSID\\" + std::wstring(text.begin(), text.end()) + L"\\InprocServer32";
    reg::HKEY handle {};
    if (reg::openKey(reg::HKEY_CLASSES_ROOT, key, reg::KEY_READ, &handle) != reg::ERROR_SUCCESS)
        return L"<no key>";
    std::vector<std::uint8_t> data;
    reg::queryValue(handle, L"", nullptr, &data);
    reg::closeKey(handle);
    return reg::textOfData(data);
}

/// Every file of the registry stand-in with its bytes.
std::map<std::string, std::string> registryFiles()
{
    std::map<std::string, std::string> files;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path root = fs::path(config ? config : "") / "QorTools" / "registry";
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file())
            files[entry.path().string()] = qor::testing::readFile(entry.path());
    return files;
}

TEST_F(Programs, RegisterRegistersTheProviderBesideIt)
{
    const fs::path withBlanks = folder / "provider with blanks";
    fs::create_directories(withBlanks);
    fs::copy_file(tool("Register"), withBlanks / "Register");
    const fs::path library = withBlanks / fs::path(SIGBASEPRV_FILE).filename();
    fs::copy_file(SIGBASEPRV_FILE, library);
    const ToolRun run = runProgram(withBlanks / "Register", {});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_EQ(run.output, "Register: registered the database provider " + library.string() + "\n");
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(fs::path(registeredServer()), fs::canonical(library));
    // Back to the library this process holds.
    ASSERT_TRUE(registerProvider(SIGBASEPRV_FILE));
    EXPECT_EQ(fs::path(registeredServer()), fs::canonical(SIGBASEPRV_FILE));
}

TEST_F(Programs, RegisterWithoutTheProviderChangesNothing)
{
    const fs::path alone = folder / "alone here";
    fs::create_directories(alone);
    fs::copy_file(tool("Register"), alone / "Register");
    const auto before = registryFiles();
    const ToolRun run = runProgram(alone / "Register", {});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.shown.empty());
    EXPECT_EQ(
        run.error, "Register: the provider library libSigbasePrv.so is not in " + alone.string() + "\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(registryFiles(), before);

    // A file of that name that is no library.
    const fs::path notLibrary = alone / fs::path(SIGBASEPRV_FILE).filename();
    qor::testing::writeFile(notLibrary, "not a library");
    const ToolRun broken = runProgram(alone / "Register", {});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.error.starts_with("Register: " + notLibrary.string() + " does not load: "))
        << broken.error;
    EXPECT_EQ(registryFiles(), before);
}

// Usage and bad command lines

struct ToolCommandLine
{
    const char* name;
    const char* synopsis; ///< the first line of the usage
    std::vector<std::string> tooMany; ///< arguments the tool does not take
    const char* tooManyError;
};

const ToolCommandLine kToolCommandLines[] = {
    { "Register", "usage: Register", { "/s" }, "Register: unexpected argument /s" },
    { "clonedefs", "usage: clonedefs [DESTINATION]", { "a.dbc", "b.dbc" },
        "clonedefs: unexpected argument b.dbc" },
    { "LinFetch", "usage: LinFetch [DESTINATION.dbc | SOURCE.ldf]", { "a.dbc", "b.ldf" },
        "LinFetch: unexpected argument b.ldf" },
};

// --help prints the usage and does nothing else; an unknown option or an argument too many prints what
// is wrong and the usage on standard error, with status 64. Neither needs a display.
TEST_F(Programs, ToolsPrintTheirUsage)
{
    const auto before = registryFiles();
    for (const ToolCommandLine& t : kToolCommandLines) {
        SCOPED_TRACE(t.name);
        const std::map<std::string, std::string> noScript { { "QOR_TOOL_UI_SCRIPT", "" } };
        for (const char* help : { "--help", "-h" }) {
            SCOPED_TRACE(help);
            const ToolRun run = runProgram(tool(t.name), { help }, {}, {}, noScript);
            EXPECT_EQ(run.status, 0);
            EXPECT_TRUE(
                run.output.starts_with(std::string(t.synopsis) + "\n       " + t.name + " --help | --version\n\n"))
                << run.output;
            EXPECT_NE(run.output.find("Exit status: 0 "), std::string::npos) << run.output;
            EXPECT_EQ(run.error, "");
        }
        const ToolRun version = runProgram(tool(t.name), { "--version" }, {}, {}, noScript);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output, std::string(t.name) + " 1.0.0.0\n");
        EXPECT_EQ(version.error, "");
        const ToolRun usage = runProgram(tool(t.name), { "--help" }, {}, {}, noScript);
        struct Bad
        {
            const char* name;
            std::vector<std::string> args;
            std::string error;
        };
        const Bad bad[] = {
            { "unknown option", { "--verbose" }, std::string(t.name) + ": unknown option --verbose" },
            { "too many arguments", t.tooMany, t.tooManyError },
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.name);
            const ToolRun run = runProgram(tool(t.name), b.args, {}, {}, noScript);
            EXPECT_EQ(run.status, 64);
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(run.error, b.error + "\n" + usage.output);
            EXPECT_TRUE(run.shown.empty());
        }
    }
    EXPECT_EQ(registryFiles(), before);
}

// The attribute tools end with 0 after success, and their usage and manual page say so.
TEST_F(Programs, AttributeToolsDocumentTheirExitStatus)
{
    const std::map<std::string, std::string> noScript { { "QOR_TOOL_UI_SCRIPT", "" } };
    for (const AttributeTool& t : kAttributeTools) {
        SCOPED_TRACE(t.name);
        const std::string failure = std::to_string(t.failureStatus);
        const ToolRun help = runProgram(tool(t.name), { "--help" }, {}, {}, noScript);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.output.find("Exit status: 0 after the definitions were added"), std::string::npos)
            << help.output;
        EXPECT_NE(help.output.find("; " + failure + " when the database does not open"), std::string::npos)
            << help.output;
        EXPECT_EQ(help.output.find("Exit status: 2"), std::string::npos) << help.output;
        const std::string page = qor::testing::readFile(tool("man") / (std::string(t.name) + ".1"));
        EXPECT_NE(page.find(".SH EXIT STATUS\n.TP\n0\n"), std::string::npos) << page;
        EXPECT_NE(page.find(".TP\n" + failure + "\nThe database does not open"), std::string::npos) << page;
        EXPECT_EQ(page.find(".TP\n2\n"), std::string::npos) << page;
    }
}

// Without a display the tools that ask for files in dialogs say so and end with status 1.
TEST_F(Programs, ToolsWithoutADisplaySaySo)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const std::string bytes = qor::testing::readFile(destination);
    const std::map<std::string, std::string> noScript { { "QOR_TOOL_UI_SCRIPT", "" } };
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        { "clonedefs", { destination.string() },
            "clonedefs: choosing the source database needs a display: DISPLAY is not set\n" },
        { "clonedefs", {}, "clonedefs: choosing the source database needs a display: DISPLAY is not set\n" },
        { "LinFetch", { destination.string() },
            "LinFetch: choosing the LDF file needs a display: DISPLAY is not set\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runProgram(tool(c.name), c.args, {}, {}, noScript);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.error, c.error);
        EXPECT_EQ(qor::testing::readFile(destination), bytes);
    }
}

} // namespace
