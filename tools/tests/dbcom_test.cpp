// The database access of the tools over the real provider: opening, the counters, inserting, the
// attribute sets, copying, and what closing with and without commit leaves in the DBC file.
#include "tools/common/dbcom.h"

#include "testing/testsupport.h"
#include "tools/tests/tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tools::testing;

namespace {

// Tests work on copies inside a folder whose name holds a blank, so the paths handed to the
// provider also check that blanks survive the way to the file.
class Dbcom : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so an unregistered provider
        // shows up here once and not as a string of failed opens.
        ASSERT_TRUE(registerProvider(SIGBASEPRV_FILE));
        folder = qor::testing::scratchFolder() / "with blank";
    }
    // Hands out a copy in the test's own folder; tests that commit change that copy and leave the
    // shared test data as it is.
    fs::path fixture(const std::string& name) { return copyFixture(QOR_TEST_DATA, name, folder); }

    fs::path folder;
};

TEST_F(Dbcom, FilesThatDoNotOpen)
{
    const fs::path notDbc = folder / "notes.dbc";
    qor::testing::writeFile(notDbc, "this is no database\n");
    // Four ways to fail: an empty path, a name without a file, a file with other content and a
    // folder in place of a file.
    for (const fs::path& file : { fs::path(), folder / "missing.dbc", notDbc, folder }) {
        SCOPED_TRACE(file.string());
        // A new object for each path, so the values checked below cannot be left over from the
        // path before.
        tools::dbcom db;
        EXPECT_FALSE(db.open_connection(file.string()));
        EXPECT_FALSE(db.is_open());
        EXPECT_EQ(db.db_type(), "");
        // After a failed open the counters answer 1, the same as for a database without
        // definitions; callers cannot tell the two apart by the counters and have to look at the
        // result of the open.
        EXPECT_EQ(db.next_db_id(), 1);
        EXPECT_EQ(db.next_colind(), 1);
    }
}

TEST_F(Dbcom, OpensThroughTheProviderAndCounts)
{
    const fs::path file = fixture("two_nodes.dbc");
    const auto rows = readDefinitions(file);
    // Pins what the fixture holds. The name lists and row counts in the tests below build on these
    // three definitions, so a change to the fixture stops here first.
    ASSERT_EQ(namesOf(rows), (std::vector<std::string> { "genmsgcycletime", "Owner", "NodeLevel" }));
    // The highest id is searched for, since the next id follows from it and not from the number of
    // rows: ids 1, 2 and 7 would give 8, not 4.
    int highest = 0;
    for (const auto& row : rows)
        highest = std::max(highest, row.dbId);

    tools::dbcom db;
    ASSERT_TRUE(db.open_connection(file.string()));
    EXPECT_EQ(db.db_type(), "dbc");
    EXPECT_EQ(db.next_db_id(), highest + 1);
    db.closedb(false);
    EXPECT_FALSE(db.is_open());

    tools::dbcom empty;
    ASSERT_TRUE(empty.open_connection(fixture("no_definitions.dbc").string()));
    EXPECT_EQ(empty.next_db_id(), 1);
    EXPECT_EQ(empty.next_colind(), 1);
}

TEST_F(Dbcom, RollbackLeavesTheFileByteForByte)
{
    const fs::path file = fixture("two_nodes.dbc");
    // Taken before the session opens the file, so the comparison also covers anything that merely
    // opening and closing would write.
    const std::string before = qor::testing::readFile(file);
    {
        tools::dbcom db;
        ASSERT_TRUE(db.open_connection(file.string()));
        // Puts changes into the session. Without them there would be nothing to roll back and the
        // comparison would prove little.
        db.generate_tolkgen_base();
        db.closedb(false);
    }
    EXPECT_EQ(qor::testing::readFile(file), before);
    {
        // Released while open: rolled back as well.
        tools::dbcom db;
        ASSERT_TRUE(db.open_connection(file.string()));
        // No closedb follows: the end of the block destroys db with its session still open, and
        // the file is read after that.
        db.generate_marrowint();
    }
    EXPECT_EQ(qor::testing::readFile(file), before);
    EXPECT_EQ(readDefinitions(file).size(), 3u);
}

TEST_F(Dbcom, InsertComparesNamesExactlyAndStepsTheCounters)
{
    const fs::path file = fixture("two_nodes.dbc");
    tools::dbcom db;
    ASSERT_TRUE(db.open_connection(file.string()));
    // Both counters are kept in variables because a successful insert moves them on; the checks
    // below compare against the values from before it.
    const std::int16_t id = db.next_db_id();
    const std::int16_t column = db.next_colind();
    // The fixture holds "genmsgcycletime": another case is another name.
    db.insert_attribute(id, u"GenMsgCycleTime", 8, 0, 2, 50000, u"", 100, column);
    EXPECT_EQ(db.next_db_id(), id + 1);
    EXPECT_EQ(db.next_colind(), column + 1);
    // "Owner" is already in the file with the same spelling, so nothing is inserted and the id
    // stays free for the next definition.
    db.insert_attribute(db.next_db_id(), u"Owner", 10, 2, 0, 0, u"", 0, db.next_colind());
    EXPECT_EQ(db.next_db_id(), id + 1); // skipped: unchanged
    // Name, enumeration, default and last argument all hold apostrophes, which would end a quoted
    // literal early if they were pasted into a statement as they are. The id used here is the one
    // the skipped insert left free.
    db.insert_full_attribute(db.next_db_id(), u"It's", 2, 3, 0, 0, u"don't\r\nwon't", 1, u"'q'",
        db.next_colind(), u"a 'comment'");
    // Commits, since the rows are read back from the file and not from the session.
    db.closedb(true);

    const auto rows = readDefinitions(file);
    EXPECT_EQ(namesOf(rows),
        (std::vector<std::string> { "genmsgcycletime", "Owner", "NodeLevel", "GenMsgCycleTime", "It's" }));
    // Reads back the numbers of the first insert in the order they were passed: object type 8,
    // value type 0, range 2 to 50000, default 100. The lookup has to tell this name from the
    // fixture's lower-case one.
    const DefinitionRow cycle = rowNamed(rows, "GenMsgCycleTime");
    EXPECT_EQ(cycle.objectType, 8);
    EXPECT_EQ(cycle.valueType, 0);
    EXPECT_EQ(cycle.minimum, 2);
    EXPECT_EQ(cycle.maximum, 50000);
    EXPECT_EQ(cycle.defaultNumber, 100);
    const DefinitionRow quoted = rowNamed(rows, "It's");
    // The enumeration comes back with its CR LF and both apostrophes, neither doubled nor dropped.
    EXPECT_EQ(quoted.enumValues, "don't\r\nwon't");
    EXPECT_EQ(quoted.objectType, 2);
}

TEST_F(Dbcom, BursterAddsThreeDefinitionsPerNodeInNodeOrder)
{
    const fs::path file = fixture("two_nodes.dbc");
    tools::dbcom db;
    ASSERT_TRUE(db.open_connection(file.string()));
    db.generate_burster();
    db.closedb(true);
    const auto names = namesOf(readDefinitions(file));
    // Eighteen names: the three of the fixture, nine that exist once for the database, then three
    // for N1 followed by three for N2. GenMsgCycleTime is added although genmsgcycletime is there,
    // because case counts.
    const std::vector<std::string> expected { "genmsgcycletime", "Owner", "NodeLevel", "MessageManagerUsed",
        "GenMsgDelayTime", "GenMsgCycleTime", "GenMsgCycleTimeFast", "GenMsgStartDelayTime",
        "GenMsgNoIalSupport", "GenMsgNrOfRepitition", "GenSigSendType", "GenSigInactiveValue",
        "GenMsgTimeoutTime_N1", "GenSigTimeoutMsg_N1", "GenSigTimeoutTime_N1", "GenMsgTimeoutTime_N2",
        "GenSigTimeoutMsg_N2", "GenSigTimeoutTime_N2" };
    // Comparing whole vectors checks the order and the number of definitions along with their
    // names.
    EXPECT_EQ(names, expected);
}

// One definition a set's generator leaves: its kinds, range and default (nullopt: not checked).
struct ExpectedDefinition
{
    // The tables below fill these members by position. Swapping two of the same type, such as
    // objectType and valueType, would still compile and change what each row checks.
    const char* name;
    int objectType;
    int valueType;
    double minimum;
    double maximum;
    // An empty optional skips the check, while 0 or an empty text is a value the row has to match.
    std::optional<double> defaultNumber;
    std::optional<std::string> defaultString;
};

// The definitions in the file after one generator ran and its changes were committed.
std::vector<DefinitionRow> definitionsAfter(const fs::path& file, void (tools::dbcom::*generate)())
{
    tools::dbcom db;
    // ASSERT_TRUE works only in functions returning void, so a failed open is recorded here and
    // the function goes on.
    EXPECT_TRUE(db.open_connection(file.string()));
    (db.*generate)();
    // db is still alive when the file is read in the return statement, and its destructor would
    // roll back, so the changes have to be committed by this call.
    db.closedb(true);
    return readDefinitions(file);
}

// Looks each expected definition up by name. Order does not matter, and further rows, such as
// those the fixture brought along, are not reported.
void expectDefinitions(const std::vector<DefinitionRow>& rows, const std::vector<ExpectedDefinition>& cases)
{
    for (const ExpectedDefinition& c : cases) {
        SCOPED_TRACE(c.name);
        const DefinitionRow row = rowNamed(rows, c.name);
        EXPECT_EQ(row.objectType, c.objectType);
        EXPECT_EQ(row.valueType, c.valueType);
        // Plain equality is enough for the expected bounds: they are whole numbers, the largest
        // 100000000000, and a double holds whole numbers up to 2^53 exactly.
        EXPECT_EQ(row.minimum, c.minimum);
        EXPECT_EQ(row.maximum, c.maximum);
        if (c.defaultNumber) {
            EXPECT_EQ(row.defaultNumber, *c.defaultNumber);
        }
        if (c.defaultString) {
            EXPECT_EQ(row.defaultString, *c.defaultString);
        }
    }
}

// The network management set: the sleep times are numbers up to a million; the hooks are texts
// with their function calls as defaults.
TEST_F(Dbcom, TheNetworkManagementSetGivesItsRangesAndDefaults)
{
    const auto rows = definitionsAfter(fixture("two_nodes.dbc"), &tools::dbcom::generate_tolkgen_nwm);
    // Columns are name, object type, value type, minimum, maximum, default number and default
    // text. The rows with std::nullopt leave the number unchecked and compare the text alone.
    expectDefinitions(rows, {
        { "GenNWMSleepTime", 2, 0, 0, 1000000, std::nullopt, "" },
        { "GenNodSleepTime", 6, 0, 0, 1000000, std::nullopt, "" },
        { "GenNWMApBusSleep", 2, 2, 0, 0, std::nullopt, "apBusSleep()" },
        { "GenNWMTalkNM", 2, 2, 0, 0, std::nullopt, "TalkNM()" },
        { "GenNWMApCanNormal", 2, 2, 0, 0, std::nullopt, "apCanNormal()" },
        { "GenNWMApCanOff", 2, 2, 0, 0, std::nullopt, "apCanOff()" },
        { "GenNWMApCanOn", 2, 2, 0, 0, std::nullopt, "apCanOn()" },
        { "GenNWMApCanSleep", 2, 2, 0, 0, std::nullopt, "apCanSleep()" },
        { "GenNWMApCanWakeUp", 2, 2, 0, 0, std::nullopt, "apCanWakeUp()" },
        { "GenNWMGotoMode_Awake", 2, 2, 0, 0, std::nullopt, "GotoMode_Awake()" },
        { "GenNWMGotoMode_BusSleep", 2, 2, 0, 0, std::nullopt, "GotoMode_BusSleep()" },
        { "NWM-Botschaft", 8, 3, 0, 0, 0, "" },
        { "NWM-Knoten", 6, 3, 0, 0, 0, "" },
        { "NWM-WakeupAllowed", 10, 3, 0, 0, 2, "" },
        { "NodeLayerModules", 6, 2, 0, 0, std::nullopt, "" },
    });
    // The table has no column for enumeration texts, so they are compared here. Entries are joined
    // by CR LF, with none after the last.
    EXPECT_EQ(rowNamed(rows, "NWM-Botschaft").enumValues, "nein\r\nja");
    EXPECT_EQ(rowNamed(rows, "NWM-Knoten").enumValues, "nein\r\nja");
    EXPECT_EQ(rowNamed(rows, "NWM-WakeupAllowed").enumValues, "No\r\nYes");
}

TEST_F(Dbcom, TheBaseSetGivesItsRangesAndDefaults)
{
    const auto rows = definitionsAfter(fixture("two_nodes.dbc"), &tools::dbcom::generate_tolkgen_base);
    // GenMsgCycleTime is looked up beside the fixture's genmsgcycletime; its range and default
    // show that the set added a definition of its own.
    expectDefinitions(rows, {
        { "GenMsgCycleTime", 8, 0, 2, 50000, 100, std::nullopt },
        { "GenMsgDelayTime", 8, 0, 1, 1000, 1, std::nullopt },
        { "GenMsgNrOfRepetitions", 8, 0, 1, 999999, 1, std::nullopt },
        { "GenMsgSendType", 8, 3, 0, 0, 1, std::nullopt },
        { "GenSigInactiveValue", 10, 0, 0, 100000, 0, std::nullopt },
        { "GenSigSendType", 10, 3, 0, 0, 1, std::nullopt },
        { "GenSigStartValue", 10, 1, 0, 100000000000.0, 0, std::nullopt },
    });
    // A list with a single entry holds no line end at all.
    EXPECT_EQ(rowNamed(rows, "GenSigSendType").enumValues, "spontaneous");
}

TEST_F(Dbcom, TheAddOnSetGivesItsRangesAndDefaults)
{
    const auto rows = definitionsAfter(fixture("two_nodes.dbc"), &tools::dbcom::generate_tolkgen_addon);
    // Here the number is checked in each row, also where the default is a text: GenEnvVarPrefix
    // has to give "Env" and the number 0.
    expectDefinitions(rows, {
        { "GenEnvControlType", 20, 3, 0, 0, 0, "" },
        { "GenEnvMsgName", 20, 2, 0, 0, 0, "" },
        { "GenEnvMsgOffset", 20, 0, 0, 999999999, 0, "" },
        { "GenEnvVarEndingDsp", 2, 2, 0, 0, 0, "Dsp_" },
        { "GenEnvVarEndingSnd", 2, 2, 0, 0, 0, "_" },
        { "GenEnvVarPrefix", 2, 2, 0, 0, 0, "Env" },
        { "GenEnvAutoGenCtrl", 20, 3, 0, 0, 0, "" },
        { "GenMsgAutoGenDsp", 8, 3, 0, 0, 2, "" },
        { "GenMsgAutoGenSnd", 8, 3, 0, 0, 2, "" },
        { "GenSigEVName", 10, 2, 0, 0, 0, "" },
        { "GenSigEnvVarType", 10, 3, 0, 0, 2, "" },
        { "GenSigAutoGenSnd", 10, 3, 0, 0, 2, "" },
        { "GenSigAutoGenDsp", 10, 3, 0, 0, 2, "" },
        { "GenNodAutoGenSnd", 6, 3, 0, 0, 2, "" },
    });
    // Six entries joined by five CR LF pairs; their order is part of the text and so part of the
    // check.
    EXPECT_EQ(rowNamed(rows, "GenEnvControlType").enumValues,
        "NoControl\r\nSliderHoriz\r\nSliderVert\r\nPushButton\r\nEdit\r\nBitmapSwitch");
}

TEST_F(Dbcom, CopyGivesConsecutiveIdsAboveTheDestinationsHighest)
{
    const fs::path destination = fixture("two_nodes.dbc");
    const fs::path source = fixture("source.dbc");
    const std::string sourceBefore = qor::testing::readFile(source);
    // Found before the copy, as it is what separates the destination's own rows from the copied
    // ones later on.
    int highest = 0;
    for (const auto& row : readDefinitions(destination))
        highest = std::max(highest, row.dbId);
    {
        tools::dbcom from, to;
        ASSERT_TRUE(from.open_connection(source.string()));
        ASSERT_TRUE(to.open_connection(destination.string()));
        // The object called is the destination, the argument the source. Both sessions have to be
        // open at this point.
        to.CopyAttributes(from);
        // The new rows as the session holds them: ids after the destination's highest, column index 0.
        platform::ado::Recordset records;
        // Reads through the destination's own connection, because the copied rows are not
        // committed yet and the file does not show them.
        records.Open(u"Sgb_Attribute_Definition", to.dbcon);
        // Pairs of field 0, the id, and field 9, the column index. With a highest id of 3, the
        // four copied rows would give (4, 0), (5, 0), (6, 0) and (7, 0).
        std::vector<std::pair<int, int>> added;
        for (; !records.IsEOF(); records.MoveNext())
            if (tools::field_int(records.Field(0)) > highest)
                added.emplace_back(tools::field_int(records.Field(0)), tools::field_int(records.Field(9)));
        // The recordset is done with before the session it reads from is closed.
        records.Close();
        EXPECT_EQ(added,
            (std::vector<std::pair<int, int>> { { highest + 1, 0 }, { highest + 2, 0 }, { highest + 3, 0 },
                { highest + 4, 0 } }));
        // Only the destination is committed. The source closes without commit, and its bytes are
        // compared below.
        to.closedb(true);
        from.closedb(false);
    }
    EXPECT_EQ(qor::testing::readFile(source), sourceBefore);
    const auto rows = readDefinitions(destination);
    ASSERT_EQ(namesOf(rows),
        (std::vector<std::string> { "genmsgcycletime", "Owner", "NodeLevel", "GenMsgCycleTime", "SourceOnly",
            "SourceText", "SourceEnum" }));
    // One row each for numbers, a text and an enumeration, so that the values are shown to come
    // across and not just the names.
    const DefinitionRow only = rowNamed(rows, "SourceOnly");
    EXPECT_EQ(only.objectType, 6);
    EXPECT_EQ(only.maximum, 7);
    EXPECT_EQ(only.defaultNumber, 3);
    EXPECT_EQ(rowNamed(rows, "SourceText").defaultString, "x");
    EXPECT_EQ(rowNamed(rows, "SourceEnum").enumValues, "a\r\nb\r\nc");
}

} // namespace

namespace {

// Source and destination are the same table here. Each name is found to exist already, so the copy
// adds no rows to the table it is reading from.
TEST_F(Dbcom, ADatabaseCopiedIntoItselfGainsNothing)
{
    const fs::path file = fixture("two_nodes.dbc");
    {
        // The library lets one process hold a file open for writing only once.
        tools::dbcom first, second;
        // first holds the file until the end of this block; db below could not open it before
        // that.
        ASSERT_TRUE(first.open_connection(file.string()));
        EXPECT_FALSE(second.open_connection(file.string()));
    }
    tools::dbcom db;
    ASSERT_TRUE(db.open_connection(file.string()));
    const std::int16_t next = db.next_db_id();
    db.CopyAttributes(db);
    EXPECT_EQ(db.next_db_id(), next);
    // Commits on purpose: after a rollback the file would hold three definitions even if the copy
    // had added some.
    db.closedb(true);
    EXPECT_EQ(readDefinitions(file).size(), 3u);
}

} // namespace

namespace {

TEST_F(Dbcom, DumpWritesEveryDefinitionInTheCurrentFolder)
{
    const fs::path file = fixture("two_nodes.dbc");
    // The dump goes to the current folder, which belongs to the whole process, so it is kept here
    // and set back before the file is read by its full path.
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    {
        tools::dbcom db;
        ASSERT_TRUE(db.open_connection(file.string()));
        // Adds a fourth definition that is never committed; finding it in the dump shows that the
        // dump comes from the session and not from the file.
        db.generate_gateway();
        db.writeadef();
        db.closedb(false);
    }
    fs::current_path(saved);
    const std::string dump = qor::testing::readFile(folder / "adeffile.txt");
    const auto count = [&dump](const std::string& what) {
        std::size_t n = 0;
        // Steps past each match by its full length. Separators do not share blanks, so two empty
        // fields in a row still count: "3 |  |  | Low" holds three.
        for (std::size_t at = dump.find(what); at != std::string::npos; at = dump.find(what, at + what.size()))
            ++n;
        return n;
    };
    // Eleven fields per row, each followed by the separator; the enumeration keeps its CR LF.
    EXPECT_EQ(count(" | "), 4u * 11);
    // Counts the ends of rows. The CR LF inside "Low\r\nHigh" does not follow a separator and is
    // left out.
    EXPECT_EQ(count(" | \r\n"), 4u);
    EXPECT_NE(dump.find(" | Owner | 10 | 2 | "), std::string::npos);
    EXPECT_NE(dump.find(" | NodeLevel | 6 | 3 |  |  | Low\r\nHigh | 1 | "), std::string::npos); // Null: the separator only
    EXPECT_NE(dump.find(" | Gatewaysignal | 10 | 2 | "), std::string::npos);
}

TEST_F(Dbcom, ADumpThatCannotBeSavedEndsWithTheFileAccessError)
{
    const fs::path file = fixture("two_nodes.dbc");
    fs::create_directory(folder / "adeffile.txt"); // a folder where the dump would go
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    // Stays 0 when nothing is thrown, so a dump that wrongly succeeds fails the check for 75.
    long number = 0;
    std::string what;
    {
        tools::dbcom db;
        // A fatal check would return before the current folder is set back. With this condition a
        // failed open falls through, and the number 0 reports it.
        if (db.open_connection(file.string())) {
            try {
                db.writeadef();
            } catch (const tools::ToolFailure& failure) {
                number = failure.Number();
                what = failure.what();
            }
            // The session is still open after the failed dump and is closed like any other.
            db.closedb(false);
        }
    }
    fs::current_path(saved);
    EXPECT_EQ(number, 75);
    // Searching at position 0 alone tests for a prefix; what follows the colon is left open.
    EXPECT_EQ(what.rfind("Path/File access error: ", 0), 0u) << what;
    EXPECT_TRUE(fs::is_directory(folder / "adeffile.txt"));
}

} // namespace
