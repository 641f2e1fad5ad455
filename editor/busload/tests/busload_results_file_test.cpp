// The results file of small runs against golden files checked line by line against the layout.
#include "editor/busload/busload_results_file.h"

#include "editor/busload/tests/busload_test_support.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace editor {
namespace {

// Checks the text and the saved file of a bus load report, built from small prepared runs.
// ResultsRun takes a model through prepare and Evaluate in its constructor, so a test starts with
// evaluated results and may still alter them, the options or the context before the text is
// written. Text() renders into a string, where lines end in a lone \n, while the golden file test
// goes through SaveBusloadResults and expects \r\n at the start of the file. The inversion and tie
// tests overwrite start times by hand to reach cases the small run does not supply.
std::string readAll(const std::filesystem::path& path)
{
    // Binary mode keeps \r\n as it is on platforms that translate line ends, so the golden
    // comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two messages of two nodes at 500 kbit/s and one excluded message.
struct ResultsRun
{
    testing::BusloadRun run;
    VBusloadOptions options;
    VBusloadReportContext context;

    explicit ResultsRun(bool purgeable = false, bool excluded = true)
    {
        options.mBaudRate = 500000;
        options.mSendRegPurgeable = purgeable;
        testing::ModelBuilder builder(2);
        // The type is spelled out for Brake only to reach the dlc argument after it: 2 data bytes
        // instead of the default 8.
        builder.Message("Engine", 0x100, 10, 0, { 1 }).Message("Brake", 0x80, 20, 1, { 0 }, kBusloadPeriodic, 2);
        if (excluded) {
            // The key follows the form ModelBuilder uses for non-standard identifiers, id * 2 + 1:
            // 0x123 becomes 0x247.
            VBusloadMessageResult off(nullptr, "Event", false, 0x123u * 2 + 1, kBusloadSpontaneous, false);
            off.mStatus = kBusloadOptionOff;
            run.results.push_back(off);
        }
        testing::prepare(run, builder, options);
        // gtest's ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed preparation is reported here and the constructor still runs on.
        EXPECT_EQ(run.code, kBusloadReady) << run.status;
        run.computation.mOptimisticBusload = 0.0334;
        // Evaluate works on the results and input that prepare filled, so it has to come second.
        run.computation.Evaluate(options, run.status, run.results, run.input);
        context.databaseName = "Car";
        context.dataSourceFile = "/data/Car.dbc";
        context.networkName = "Body";
        context.vehicleName = "Sedan";
        context.scenarioNames = { "<Periodic Messages>", "Peak" };
    }
    std::string Text(const std::string& separator)
    {
        std::ostringstream out;
        WriteBusloadResults(out, run.computation, options, context, run.results, separator);
        return out.str();
    }
};

TEST(BusloadResultsFile, GoldenFile)
{
    ResultsRun results;
    const std::filesystem::path target = std::filesystem::path(std::getenv("HOME")) / "results.csv";
    ASSERT_TRUE(SaveBusloadResults(target, results.run.computation, results.options, results.context,
        results.run.results, BusloadSeparatorOfChoice(";")));
    const std::string golden = readAll(std::filesystem::path(QOR_TEST_DATA) / "results.csv");
    const std::string actual = readAll(target);
    // On a mismatch the actual bytes are kept in the build directory, to be compared with the
    // golden file or to replace it after an intended layout change.
    if (actual != golden)
        std::ofstream(std::filesystem::path(QOR_BINARY_DIR) / "busload_results_actual.csv", std::ios::binary) << actual;
    EXPECT_EQ(actual, golden);
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(actual.rfind("Sigbase++ Timing Analysis Results V1.5\r\n\r\n", 0), 0u);
}

TEST(BusloadResultsFile, TabPutsTabsEverywhere)
{
    ResultsRun results;
    const std::string semicolons = results.Text(";");
    // A second, fresh run: the comparison also requires that two equal runs give equal text.
    ResultsRun again;
    const std::string tabs = again.Text(BusloadSeparatorOfChoice("Tab"));
    EXPECT_EQ(tabs.find(';'), std::string::npos);
    std::string expected = semicolons;
    // Swapping every semicolon is a valid expectation only while no name or path in ResultsRun
    // contains one.
    std::replace(expected.begin(), expected.end(), ';', '\t');
    EXPECT_EQ(tabs, expected);
    EXPECT_NE(tabs.find("Idle/busy phases\tmin\taverage\tmedian\tmax\n"), std::string::npos);
    EXPECT_NE(tabs.find("Name\tID\tStart\tEnd\tIdle\tPI-Start\n"), std::string::npos);
}

TEST(BusloadResultsFile, Blocks)
{
    struct Case
    {
        const char* name;
        bool purgeable;
        bool excluded;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Five line ends in a row mean the end of the sentence's own line and four empty lines after
    // it.
    const Case cases[] = {
        { "excluded block", false, true, { "\nExcluded messages\nMessage;ID;", "No priority inversions found\n\n\n\n\n" },
            { "Priority inversions not checked" } },
        { "no excluded message", false, false, { "Considered messages\n" }, { "Excluded messages" } },
        { "purgeable registers", true, false,
            { "Content of send registers changeable\n\n",
                "Total observed priority inversions\nPriority inversions not checked\n\n\n\n\n" },
            { "No priority inversions found" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsRun results(c.purgeable, c.excluded);
        const std::string text = results.Text(";");
        for (const std::string& piece : c.present)
            EXPECT_NE(text.find(piece), std::string::npos) << piece;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << piece;
    }
}

/// The result of the message of that name in the run, or null.
VBusloadMessageResult* resultNamed(ResultsRun& results, const std::string& name)
{
    // The pointer returned points into the run's vector and holds only until that vector grows or
    // is reassigned.
    for (VBusloadMessageResult& result : results.run.results)
        if (result.mName == name)
            return &result;
    return nullptr;
}

// A priority inversion is listed on the timeline line of the first sending that ends at or after its
// start; inversions starting together are listed in the order of the messages.
TEST(BusloadResultsFile, InversionsJoinTheLineTheyStartIn)
{
    ResultsRun results(false, false);
    VBusloadMessageResult* brake = resultNamed(results, "Brake");
    VBusloadMessageResult* engine = resultNamed(results, "Engine");
    ASSERT_TRUE(brake && engine);
    ASSERT_FALSE(brake->mSendings.empty());
    // The first start equals the end of Brake's first sending, which tests the "at" in "at or
    // after": it belongs to Brake's line, not to the Engine line that begins at the same moment.
    engine->mPriorityInversionStarts = { brake->mSendings[0].end, 10.0 };
    brake->mPriorityInversionStarts = { 10.0 };
    const std::string text = results.Text(";");
    const std::string& e = engine->mSenderNode;
    const std::string& b = brake->mSenderNode;
    // With equal node names the order of the two inversions at 10.0 could not be told from the
    // text.
    ASSERT_NE(e, b);
    // Idle is the gap to the next start: 10.04 - 0.45 = 9.59. Both inversions at 10.0 fall to the
    // sending that ends at 10.306, the first to end after them, and Brake's node comes first
    // although Engine was added to the model first.
    for (const std::string& line : { "Brake;0x080;0.04;0.184;0;" + e + "\n", std::string("Engine;0x100;0.184;0.45;9.59\n"),
             "Engine;0x100;10.04;10.306;9.694;" + b + ";" + e + "\n" })
        EXPECT_NE(text.find("\n" + line), std::string::npos) << line << text;
}

// Sendings that start together stay on the timeline in the order the messages are listed.
TEST(BusloadResultsFile, SendingsStartingTogetherKeepTheMessageOrder)
{
    ResultsRun results(false, false);
    VBusloadMessageResult* brake = resultNamed(results, "Brake");
    VBusloadMessageResult* engine = resultNamed(results, "Engine");
    ASSERT_TRUE(brake && engine);
    ASSERT_FALSE(brake->mSendings.empty());
    ASSERT_FALSE(engine->mSendings.empty());
    // Engine's start moves from 0.184 to 0.04 and its end stays, so only the tie in start times
    // decides the order.
    engine->mSendings[0].start = brake->mSendings[0].start;
    const std::string text = results.Text(";");
    const std::size_t listed = text.find("Considered messages\n");
    ASSERT_NE(listed, std::string::npos);
    // The expected order is read from the message list of the same text, so the test does not
    // depend on how messages are sorted.
    const bool brakeListedFirst = text.find("\nBrake;", listed) < text.find("\nEngine;", listed);
    const std::string start = "0.04";
    const std::size_t brakeLine = text.find("\nBrake;0x080;" + start + ";");
    const std::size_t engineLine = text.find("\nEngine;0x100;" + start + ";");
    ASSERT_NE(brakeLine, std::string::npos) << text;
    ASSERT_NE(engineLine, std::string::npos) << text;
    EXPECT_EQ(brakeLine < engineLine, brakeListedFirst) << text;
}

TEST(BusloadResultsFile, OptionsOffAndNoScenarios)
{
    ResultsRun results;
    // Changed after Evaluate has run, so these settings affect only the writing.
    results.options.mNMCycleTime = 0;
    results.options.mDefCycleTime = 0;
    results.context.scenarioNames.clear();
    results.context.vehicleName.clear();
    results.context.dataSourceFile = "Car";
    const std::string text = results.Text(";");
    // The two lines must be adjacent: nothing may be written between database and network.
    EXPECT_NE(text.find("\nDatabase;Car\nNetwork;Body\n"), std::string::npos);
    EXPECT_NE(text.find("\nNM messages cycle time;option off\n"), std::string::npos);
    EXPECT_NE(text.find("\nSpontaneous messages default cycle time;option off\n"), std::string::npos);
}

TEST(BusloadResultsFile, FileThatCannotBeWritten)
{
    platform::ui::ScriptedUi ui;
    ResultsRun results;
    const std::filesystem::path dir = std::filesystem::path(std::getenv("HOME")) / "kept";
    std::filesystem::create_directories(dir);
    const std::filesystem::path target = dir / "results.csv";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the save starts.
    std::ofstream(target) << "old";
    platform::files::fault::reset();
    platform::files::fault::failAt(1);
    EXPECT_FALSE(SaveBusloadResults(
        target, results.run.computation, results.options, results.context, results.run.results, ";"));
    // Disarmed before the second save, so that one fails because of its absent directory alone.
    platform::files::fault::reset();
    // A failed save must leave the earlier file's content untouched.
    EXPECT_EQ(readAll(target), "old");
    EXPECT_FALSE(SaveBusloadResults(
        dir / "missing" / "results.csv", results.run.computation, results.options, results.context,
        results.run.results, ";"));
    // One message per failed save, and none from the steps before.
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{ "Error opening file!", "Error opening file!" }));
}

// A message that waits 10.5 ms for the bus: ten baskets of 2 ms cover its transmit delays.
TEST(BusloadResultsFile, TransmitDelaysInTenBaskets)
{
    testing::BusloadRun run;
    VBusloadOptions options;
    // In the 500 kbit/s run an 8-byte frame lasts 0.266 ms, which is 133 bits; 133 / 12667 s is
    // 10.5 ms.
    options.mBaudRate = 12667; // an 8-byte frame takes 10.5 ms
    testing::ModelBuilder builder(2);
    // Equal cycles let both messages compete for the bus, and Low, with the larger identifier,
    // waits for High's whole frame.
    builder.Message("High", 0x001, 100, 1, { 0 }).Message("Low", 0x300, 100, 0, { 1 });
    testing::prepare(run, builder, options);
    ASSERT_EQ(run.code, kBusloadReady) << run.status;
    run.computation.Evaluate(options, run.status, run.results, run.input);
    VBusloadReportContext context;
    context.databaseName = "Car";
    std::ostringstream out;
    WriteBusloadResults(out, run.computation, options, context, run.results, ";");
    const std::string text = out.str();
    const std::size_t low = text.find("\nLow\nLength [ms];");
    ASSERT_NE(low, std::string::npos) << text;
    // The offset 5 skips "\nLow\n", leaving the label line up to its line end.
    const std::string labels = text.substr(low + 5, text.find('\n', low + 5) - low - 5);
    // Ten baskets of 1 ms would end at 10, short of 10.5, hence the width of 2. The labels stop at
    // 10--12, the basket holding 10.5, and the lower ones are listed from 0 without gaps.
    EXPECT_EQ(labels, "Length [ms];0--2;2--4;4--6;6--8;8--10;10--12");
}

} // namespace
} // namespace editor
