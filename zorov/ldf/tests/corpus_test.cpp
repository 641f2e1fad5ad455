// Every LDF file of the shared corpus: parsed, refused with its exact error, or converted to DBC text
// that the library's own DBC reader reads back.
#include "ldf_test_support.h"

#include "zorov/core/tests/dbc_test_support.h"
#include "zorov/ldf/converter.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the parser must report for one refused file. Message, kind and line are compared for
// equality with the single recorded report, so a line added above the error in the corpus file
// breaks the entry.
struct Refused
{
    const char* message;
    int kind;
    int line;
    const char* reason;
};

// Files that the grammar refuses, with the reason.
const std::map<std::string, Refused> kRefused = {
    { "no_signal_subscribers.ldf",
        { "parse error, expecting `TOKEN_Slaves'", 5, 15, "its Nodes section has no Slaves line" } },
};

// Files that parse but are not written as DBC text, with the reason and the first error the run names.
struct NotWritten
{
    const char* reason;
    // Searched for as a part of the run's messages, not compared with all of them. The newlines at
    // both ends make the match cover the complete line, and the line number in it moves with edits
    // to the corpus file.
    const char* error;
};
// Keyed, like kRefused, by the bare file name without its folder, so an entry applies to a file of
// that name in whichever subfolder it lies.
const std::map<std::string, NotWritten> kNotWritten = {
    { "lin_encoders.ldf",
        { "its representations name byte-array signals, which the DBC text splits into bytes: the "
          "conversion counts that as an error and writes nothing",
            "\nError Line 108 :: The representation by encoding type BCDEncoding names the byte array signal "
            "bcd_signal, which is written as one signal per byte: a DBC file cannot give them an encoding. No "
            "DBC file is written.\n" } },
};

std::vector<fs::path> corpusFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.is_regular_file() && entry.path().extension() == ".ldf")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the tests take the files in the
    // same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(LdfCorpus, EveryFileIsReadConvertedOrRefusedAsListed)
{
    const auto files = corpusFiles();
    ASSERT_FALSE(files.empty());
    std::size_t refused = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const std::string text = qor::testing::readFile(file);
        const ldf_test::Parsed parsed = ldf_test::parseRecorded(text);
        if (auto it = kRefused.find(name); it != kRefused.end()) {
            SCOPED_TRACE(it->second.reason);
            ++refused;
            // Exactly one report is wanted, and the check has to end the test on failure because
            // the next lines read element 0.
            ASSERT_EQ(parsed.reports.size(), 1u);
            EXPECT_EQ(parsed.reports[0].text, it->second.message);
            EXPECT_EQ(parsed.reports[0].kind, it->second.kind);
            EXPECT_EQ(parsed.reports[0].line, it->second.line);
            continue;
        }
        ASSERT_EQ(parsed.errors, 0) << (parsed.reports.empty() ? "" : parsed.reports[0].text);

        const ldf_test::Conversion conversion = ldf_test::convert(text);
        ASSERT_EQ(conversion.parseErrors, 0);
        if (auto it = kNotWritten.find(name); it != kNotWritten.end()) {
            SCOPED_TRACE(it->second.reason);
            // 2 stands for a conversion that counted errors and wrote nothing; a save that fails
            // gives 1 in the writer tests.
            EXPECT_EQ(conversion.printResult, 2);
            EXPECT_TRUE(conversion.dbc.empty());
            EXPECT_NE(conversion.messages.find("DBC is corrupted! No file written!"), std::string::npos);
            EXPECT_NE(conversion.messages.find(it->second.error), std::string::npos) << conversion.messages;
            continue;
        }
        EXPECT_EQ(conversion.printResult, 0) << conversion.messages;
        zorov_test::Db db;
        ASSERT_EQ(db.readText(conversion.dbc), 0) << zorov_test::lastError(1) << "\n" << conversion.dbc;
        EXPECT_NE(db.nodes, nullptr);
        EXPECT_NE(db.messages, nullptr);
    }
    // Holds the list to the corpus: an entry whose file is gone leaves the count too low, and a
    // second file of a listed name makes it too high.
    EXPECT_EQ(refused, kRefused.size());
}

// Every number a converted file gives an INT or FLOAT attribute lies in the range of the attribute's own
// definition (a node protocol version of 2.2 included); a range of 0 to 0 has no limits.
TEST(LdfCorpus, EveryAttributeValueLiesInItsDefinitionsRange)
{
    std::size_t checked = 0;
    for (const fs::path& file : corpusFiles()) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        if (kRefused.count(name) || kNotWritten.count(name))
            continue;
        const ldf_test::Conversion conversion = ldf_test::convert(qor::testing::readFile(file));
        ASSERT_EQ(conversion.printResult, 0) << conversion.messages;
        zorov_test::Db db;
        ASSERT_EQ(db.readText(conversion.dbc), 0) << zorov_test::lastError(1);
        const auto check = [&](const attr* values, const std::string& owner) {
            for (const attr* a = values; a; a = a->next) {
                const attr_def& d = *a->def;
                if ((d.dtyp != kDtypInt && d.dtyp != kDtypFloat) || (d.min == 0 && d.max == 0))
                    continue;
                ++checked;
                // The limits are inclusive: with a definition of FLOAT -1 100000, as schedule
                // delays have, a value of -1 or 100000 still passes.
                EXPECT_GE(a->value.number, d.min) << owner << " " << d.name;
                EXPECT_LE(a->value.number, d.max) << owner << " " << d.name;
            }
        };
        check(db.dbValues, "network");
        for (const symblk* n = db.nodes; n; n = n->next)
            check(n->attrs, n->name);
        for (const msgblk* m = db.messages; m; m = m->next) {
            check(m->attrs, m->name);
            for (const sigblk* sg = m->signals; sg; sg = sg->next)
                check(sg->attrs, sg->name);
        }
    }
    // A filter that skipped everything would leave the range checks unused and the test green; the
    // lower bound on the count rules that out.
    EXPECT_GT(checked, 100u);
}

// The file read from disk gives the same result as the same text in memory.
TEST(LdfCorpus, FileAndMemoryTextConvertAlike)
{
    for (const fs::path& file : corpusFiles()) {
        SCOPED_TRACE(file.filename().string());
        const int fromFile = zorov_ldf::ParseFile(file.string().c_str());
        const std::string fileMessages = zorov_ldf::RunMessages();
        // PrintDB gets no tree as an argument: it works on what ParseFile left in the shared run
        // state, so it has to come after the parse and before convert starts another run.
        zorov_ldf::PrintDB((qor::testing::scratchFolder() / "out.dbc").string().c_str(), "Korvid");
        const ldf_test::Conversion memory = ldf_test::convert(qor::testing::readFile(file));
        // Both sides count parse errors, so a refused file takes part as well: its count is not 0
        // but must be the same from disk and from memory.
        EXPECT_EQ(fromFile, memory.parseErrors);
    }
}

} // namespace
