// Every DBC file of the shared corpus: files the grammar rejects fail with their exact error, all
// others read, and read -> write -> read gives the same records and the same text again.
#include "dbc_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "zorov/core/symbols.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using zorov_test::Db;

namespace {

std::filesystem::path corpus()
{
    return std::filesystem::path(QOR_SHARED_TESTDATA) / "dbc";
}

// Returns paths relative to the corpus root with forward slashes on every platform, such as
// opendbc/vw_pq.dbc, because the tests look them up in the table under exactly that spelling.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus())) {
        if (entry.is_regular_file() && entry.path().extension() == ".dbc")
            files.push_back(std::filesystem::relative(entry.path(), corpus()).generic_string());
    }
    // Directory iteration has no specified order; sorting makes runs visit the files, and report
    // failures, in the same order.
    std::sort(files.begin(), files.end());
    return files;
}

// One expected failure. The first test compares code and message exactly, while the second uses
// only the file's presence in the table to skip it.
struct Rejected
{
    // The value read must return: the table has 1 for syntax errors and 20 for a statement about a
    // message or signal that is not defined.
    int code;
    std::string message;
    // For people reading the table only; no test compares it.
    const char* reason;
};

// Files that the grammar or the statement rules reject, with the error they must give and why.
// Line numbers count the line feeds read before the error, so a syntax error names the line before
// the offending token's line (0, and so no line at all, for an error in the first line).
const std::map<std::string, Rejected>& rejected()
{
    // Built once on the first call and returned by reference, so find and end from two separate
    // calls belong to the same map and may be compared.
    static const std::map<std::string, Rejected> table = {
        { "cantools/BU_BO_REL_.dbc",
            { 1,
                "Line 48: syntax error: BA_DEF_REL_ after BA_DEF_DEF_: attribute definitions must come before "
                "attribute defaults",
                "the section order" } },
        { "opendbc/FORD_CADS.dbc", { 1,
                "Line 3341: syntax error: BA_DEF_DEF_ after BA_: attribute defaults must come before attribute "
                "values",
                "the section order" } },
        { "opendbc/_bosch_2018.dbc", { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_bosch_standstill.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_community.dbc", { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_gearbox_common.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_lkas_hud_5byte.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_nidec_common.dbc", { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_nidec_scm_group_b.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_steering_control_b.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_steering_sensors_a.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_steering_sensors_c.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_stellantis_common.dbc",
            { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/_vw_meb_common.dbc",
            { 20, "Database: unknown symbol newly defined, line 2109: msg 190 (the value descriptions are for a signal of message 190, which no BO_ statement defines)",
                "VAL_ for message 190, which the file does not define" } },
        { "opendbc/acura_rdx_2018_can.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/chrysler_ram_dt.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/fca_giorgio.dbc", { 1, "Line 1: syntax error: the file starts with BO_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/gm_global_a_high_voltage_management.dbc",
            { 1,
                "Line 191: syntax error: CM_ after BA_DEF_DEF_: comments must come before attribute defaults",
                "the section order" } },
        { "opendbc/gm_global_a_powertrain_expansion.dbc",
            { 1,
                "Line 55: syntax error: CM_ after BA_DEF_DEF_: comments must come before attribute defaults",
                "the section order" } },
        { "opendbc/honda_bosch_radarless.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/honda_civic_touring_2016_can.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/honda_common_canfd.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/honda_crv_touring_2016_can.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/honda_insight_ex_2019_can.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/honda_odyssey_twn_2018.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/hyundai_can.dbc",
            { 1, "Line 1656: syntax error: a text in quotes, BU_, BO_, SG_, EV_ or SGTYPE_ expected in the CM_ statement, found the number 145", "CM_ followed by a number: no such comment form" } },
        { "opendbc/hyundai_palisade_2023.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/mazda_2017.dbc",
            { 1, "Line 273: syntax error: a name expected in the BO_ statement, found the number 2017", "message name 2017_5 starts with a digit" } },
        { "opendbc/nissan_leaf_2018.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/psa_aee2010_r3.dbc",
            { 1, "Line 165: syntax error: a name expected in the SG_ statement, found the number 0", "signal name 0_COUNTER starts with a digit" } },
        { "opendbc/rivian_primary_actuator.dbc",
            { 20, "Database: unknown symbol newly defined, line 613: ACM_VehicleHoldRequired (the comment is for signal ACM_VehicleHoldRequired, which message ACM_longitudinalRequest does not have)",
                "CM_ SG_ for a signal the message does not have" } },
        { "opendbc/subaru_forester_2017.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/subaru_global_2020_hybrid.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/subaru_outback_2019.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/test.dbc", { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/toyota_new_mc_pt.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/toyota_secoc_pt.dbc",
            { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/vw_meb_2024.dbc", { 1, "Line 1: syntax error: the file starts with CM_: it has no header", "no VERSION, NS_ or BS_ before it" } },
        { "opendbc/vw_mqb.dbc",
            { 20, "Database: unknown symbol newly defined, line 1630: ACC_Hold_Request (the comment is for signal ACC_Hold_Request, which message ACC_07 does not have)",
                "CM_ SG_ for a signal the message does not have" } },
        { "opendbc/vw_pq.dbc",
            { 20, "Database: unknown symbol newly defined, line 1536: Checksumme_Airbag_1 (the comment is for signal Checksumme_Airbag_1, which message Airbag_1 does not have)",
                "CM_ SG_ for a signal the message does not have" } },
    };
    return table;
}

} // namespace

// Reads the whole corpus and checks both directions: a file outside the table must read with code
// 0, and a file in the table must fail with its listed code and text. A file that starts or stops
// being accepted therefore fails here until the table is changed.
TEST(DbcCorpus, EveryFileReadsOrFailsAsListed)
{
    platform::ui::ScriptedUi ui;
    const std::vector<std::string> files = corpusFiles();
    // Guards against a corpus that is only partly there, where the loop would check few files and
    // prove little. ASSERT stops the test at once.
    ASSERT_GT(files.size(), 100u);
    int listed = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // A new Db per file starts from null lists, and its destructor releases what the read left
        // in them, also after a failed read.
        Db db;
        const int code = db.read((corpus() / file).string());
        auto it = rejected().find(file);
        if (it == rejected().end()) {
            // On failure the message is laid out as a row for the table, with the code and text
            // filled in and the reason left empty to be written by hand.
            EXPECT_EQ(code, 0) << "{ \"" << file << "\", { " << code << ", \"" << zorov_test::lastError(code)
                               << "\", \"\" } },";
            continue;
        }
        ++listed;
        EXPECT_EQ(code, it->second.code);
        // lastError takes the line and text from the library's last error, so it has to run before
        // the next file is read.
        EXPECT_EQ(zorov_test::lastError(code), it->second.message);
    }
    // File paths are unique, so the count equals the table size only when each key was met in the
    // corpus; a renamed or deleted file leaves it short.
    EXPECT_EQ(listed, static_cast<int>(rejected().size())) << "a listed file is missing from the corpus";
}

namespace {

// Line feeds of a text with and without a carriage return before them.
struct LineEndCount
{
    // A line feed goes into exactly one of the two counts, and a carriage return without a line
    // feed goes into neither.
    std::size_t crLf = 0;
    std::size_t lf = 0;
};

LineEndCount countLineEnds(const std::string& text)
{
    LineEndCount count;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test of i keeps a line feed at the very start from looking before the text. The
        // conditional picks the counter that is then raised: a text of one CR LF line and one LF
        // line gives crLf 1 and lf 1.
        if (text[i] == '\n')
            ++(i > 0 && text[i - 1] == '\r' ? count.crLf : count.lf);
    }
    return count;
}

} // namespace

// Attribute values, bit timings, categories and filter references are read to the front of their
// lists, so every write and read reverses them; two round trips give back the very same lists.
// Each file is written with the line ends most of its lines have, every line alike, and ends with
// the end of its last line.
TEST(DbcCorpus, ReadWriteReadGivesTheSameRecords)
{
    platform::ui::ScriptedUi ui;
    const std::filesystem::path folder = qor::testing::scratchFolder();
    int roundTrips = 0;
    int forms[2] = {}; // LF, CR LF
    for (const std::string& file : corpusFiles()) {
        if (rejected().count(file))
            continue;
        SCOPED_TRACE(file);
        // The flag is shared by all symbol copies and stays set until it is reset, so without this
        // a name cut in one file would still show while the next is handled.
        reset_symbols_truncated();
        const LineEndCount original = countLineEnds(qor::testing::readFile(corpus() / file));
        // The larger count decides and a tie gives Lf: 3 CR LF and 2 LF ends make CrLf, 2 and 2
        // make Lf. The reader must reach the same answer by itself in readLineEnds.
        const DbcLineEnds form = original.crLf > original.lf ? DbcLineEnds::CrLf : DbcLineEnds::Lf;
        ++forms[form == DbcLineEnds::CrLf];
        Db first;
        ASSERT_EQ(first.read((corpus() / file).string()), 0);
        EXPECT_EQ(first.readLineEnds, form);
        const std::filesystem::path out = folder / (std::filesystem::path(file).filename());
        // write defaults to CrLf, so the form found by the read has to be passed, or LF files
        // would be asked for with the wrong line ends.
        ASSERT_EQ(first.write(out.string(), true, first.readLineEnds), 0);
        const std::string written = qor::testing::readFile(out);
        const LineEndCount saved = countLineEnds(written);
        // Checks that the count of the other form is 0: a CR LF file may hold no bare line feed,
        // and an LF file no CR LF pair.
        EXPECT_EQ(form == DbcLineEnds::CrLf ? saved.lf : saved.crLf, 0u);
        const std::string end = form == DbcLineEnds::CrLf ? "\r\n" : "\n";
        EXPECT_TRUE(written.ends_with(end));
        EXPECT_FALSE(written.ends_with(end + end));
        Db second;
        ASSERT_EQ(second.read(out.string()), 0) << zorov_test::lastError(1);
        EXPECT_EQ(second.readLineEnds, form);
        // One write and read turns a list A, B, C built from the front into C, B, A, so the first
        // and second databases can only be compared with those lists sorted.
        EXPECT_EQ(zorov_test::dump(second, true), zorov_test::dump(first, true));
        const std::string again = out.string() + ".2";
        ASSERT_EQ(second.write(again, true, second.readLineEnds), 0);
        Db third;
        ASSERT_EQ(third.read(again), 0);
        // The second trip turns C, B, A back into A, B, C, so here the strict order counts and the
        // default dump is used.
        EXPECT_EQ(zorov_test::dump(third), zorov_test::dump(first));
        // With the same lists as the first database, the third must give the same text, byte for
        // byte. The second database cannot stand in for it, as its front-built lists are reversed.
        EXPECT_EQ(third.writeText(true, third.readLineEnds), written);
        ++roundTrips;
    }
    // Fails when too many files were skipped as rejected, since a loop that compares little would
    // otherwise pass.
    EXPECT_GT(roundTrips, 60);
    // The corpus has files of both forms.
    EXPECT_GT(forms[0], 10);
    EXPECT_GT(forms[1], 10);
}
