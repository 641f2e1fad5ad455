// LDF files as other tools write them: sections in any order, units right after their numbers, ISO
// 17987 headers, every encoding kind, numbers beyond 32 bits, signals sharing a start bit. Each is
// read, saved whole, read again and saved again; nothing is lost and the second save is the same.
#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/db/write_manager.h"
#include "zorov/ldf/syntax_error.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ldf_writer.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lintest::Access;

// A copy of the fixture file (with its modification time) in a folder of its own: a save that goes
// astray never reaches the project's files.
fs::path fixture(const std::string& name)
{
    const fs::path original = fs::path(QOR_TEST_DATA) / "ldf" / name;
    // copy_file without options throws if the target exists. Tests ask for the same fixture more
    // than once, so this relies on scratchFolder giving a new folder on each call.
    const fs::path copy = qor::testing::scratchFolder() / name;
    fs::copy_file(original, copy);
    fs::last_write_time(copy, fs::last_write_time(original));
    return copy;
}

// Makes a null text printable and comparable, since building a std::string from null is undefined.
// A missing name then fails a comparison as "(null)" instead of crashing the test.
std::string textOf(const char* text)
{
    return text ? text : "(null)";
}

// Searching backwards from position 0 can only match at the very start, so this tests the prefix
// without scanning the whole name. A null name matches nothing.
bool startsWith(const char* name, const std::string& prefix)
{
    return name && std::string(name).rfind(prefix, 0) == 0;
}

// Gives each test its own manager and output folder, together with helpers that open a file as a
// LIN database, save it and look up its objects.
class LdfFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last error is reached through a static function and so outlives a single database.
        // Without the reset, a test could see the error of an earlier one.
        SigbaseDatabase::GetLastDbError()->Reset();
        folder = qor::testing::scratchFolder();
    }

    // Returns null both when the file cannot be opened and when it opens as something other than a
    // LIN database, so callers need only one check.
    LINdbDatabase* open(const fs::path& path)
    {
        const char* name = nullptr;
        // The running number gives every opened database its own alias (Files1, Files2, ...),
        // which lets one test keep several open in the same manager.
        const std::string alias = "Files" + std::to_string(++count);
        if (manager.OpenDatabase(path.string().c_str(), &name, alias.c_str(), 0) != kSigbaseOk)
            return nullptr;
        SigbaseDatabase* db = manager.ListFindDatabase(name);
        // Type 1 is a LIN database. The check has to come before the static_cast, which would not
        // notice a wrong type itself.
        return db && db->GetDBType() == 1 ? static_cast<LINdbDatabase*>(db) : nullptr;
    }

    // The file read, saved whole, read again and saved again: the second database holds what the
    // first did and the second save is byte for byte the first. Returns the second database.
    LINdbDatabase* roundTrip(const fs::path& path, std::string* written = nullptr)
    {
        LINdbDatabase* first = open(path);
        EXPECT_NE(first, nullptr) << textOf(manager.GetInfoStringLastDBError());
        if (!first)
            return nullptr;
        EXPECT_EQ(first->GetDbStatus(), 0) << textOf(first->GetInfoStringLastDBError());
        const fs::path once = folder / ("once_" + path.filename().string());
        // False selects a whole save instead of an incremental one, so the complete text is
        // produced from the objects in memory.
        Access::setWriteMode(*first, false);
        EXPECT_EQ(Access::write(*first, once.c_str()), kSigbaseOk);
        LINdbDatabase* second = open(once);
        // If the saved file cannot be read back, its text is the likely culprit, so the failure
        // message prints it.
        EXPECT_NE(second, nullptr) << qor::testing::readFile(once);
        if (!second)
            return nullptr;
        EXPECT_EQ(second->GetDbStatus(), 0) << textOf(second->GetInfoStringLastDBError());
        // The two databases are compared in two ways: by the CAN view, and by the LDF text
        // generated from the LIN objects. Data that only one of the two shows is still covered.
        EXPECT_EQ(viewLines(*second), viewLines(*first));
        EXPECT_EQ(wholeText(*second), wholeText(*first));
        const fs::path twice = folder / ("twice_" + path.filename().string());
        Access::setWriteMode(*second, false);
        EXPECT_EQ(Access::write(*second, twice.c_str()), kSigbaseOk);
        const std::string onceText = qor::testing::readFile(once);
        EXPECT_EQ(qor::testing::readFile(twice), onceText);
        // Hands out the text of the first save for callers that look for particular lines. It is
        // left untouched if an earlier step returned null.
        if (written)
            *written = onceText;
        return second;
    }

    // The CAN view's lines in byte order: the written file orders the objects by name.
    static std::vector<std::string> viewLines(const LINdbDatabase& db)
    {
        std::vector<std::string> lines;
        std::istringstream text(dbtest::dumpDatabase(db));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        // Equal sorted lists prove that the same lines occur the same number of times, but say
        // nothing about their order. Order is checked through the LDF text and by tests of their
        // own.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Produces the complete LDF text in memory, without touching a file or the database's write
    // mode.
    static std::string wholeText(const LINdbDatabase& db)
    {
        zorov_lin::TextOut out;
        VLDFWriter(db).WriteAll(out);
        return out.text();
    }

    // Returns the first node whose name begins with the prefix, so the prefix must be distinct
    // enough to fit only the node meant.
    static const I_lin_db_sym_t* node(const LINdbDatabase& db, const std::string& prefix)
    {
        for (const I_lin_db_sym_t* walk = Access::firstNode(db); walk; walk = walk->GetNext()) {
            if (startsWith(walk->GetName(), prefix))
                return walk;
        }
        return nullptr;
    }

    // Matches by prefix under the same rule as node(): the first hit in list order wins.
    static const I_lin_db_uncond_frame_t* frame(const LINdbDatabase& db, const std::string& prefix)
    {
        for (const I_lin_db_uncond_frame_t* walk = Access::frames(db); walk; walk = walk->GetNext()) {
            if (startsWith(walk->GetName(), prefix))
                return walk;
        }
        return nullptr;
    }

    // Unlike the node and frame lookups, this one compares the whole name.
    static const I_lin_db_signal_encoding_type* encoding(const LINdbDatabase& db, const std::string& name)
    {
        for (const I_lin_db_signal_encoding_type* walk = Access::encodings(db); walk; walk = walk->GetNext()) {
            if (textOf(walk->GetName()) == name)
                return walk;
        }
        return nullptr;
    }

    // The signals of a frame in the frame's own order.
    static std::vector<std::string> frameSignals(const I_lin_db_uncond_frame_t& frame)
    {
        std::vector<std::string> names;
        // Follows the links within the frame, not the database's list of all signals. An entry
        // looks like "Zeta@0": the name, then the start bit.
        for (const I_lin_db_sig_t_ext* signal = frame.GetSignals(); signal; signal = signal->GetNextInFrame())
            names.push_back(textOf(signal->GetName()) + "@" + std::to_string(signal->GetStartBit()));
        return names;
    }

    // Declared before the manager, so it is constructed first and destroyed after it.
    platform::ui::ScriptedUi ui;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    fs::path folder;
    int count = 0;
};

TEST_F(LdfFiles, EveryFixtureReadsAndSavesWithoutLoss)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QOR_TEST_DATA) / "ldf"))
        files.push_back(entry.path());
    // directory_iterator gives its entries in no fixed order; sorting makes runs and their output
    // comparable.
    std::sort(files.begin(), files.end());
    // Without a minimum, a folder that had lost its files would let the loop run zero times and
    // the test pass.
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_NE(roundTrip(fixture(file.filename().string())), nullptr);
    }
}

TEST_F(LdfFiles, SectionsInAnyOrderAreReadAndWrittenInTheGrammarsOrder)
{
    std::string written;
    LINdbDatabase* db = roundTrip(fixture("any_order.ldf"), &written);
    ASSERT_NE(db, nullptr);
    // Node attributes read before the signals and frames they name.
    const I_lin_db_sym_t* lsm = node(*db, "LSM");
    ASSERT_NE(lsm, nullptr);
    EXPECT_EQ(lsm->GetConfiguredNAD(), 0x20);
    ASSERT_NE(lsm->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(textOf(lsm->GetResponseErrorSignal()->GetName()), "LSMerror");
    // Comparing the whole list checks the order of the configurable frames as well as their names.
    // An entry whose frame was not resolved shows up as "(none)".
    std::vector<std::string> configurable;
    for (const I_lin_db_sym_conf_frames* entry = lsm->GetConfigurableFrames(); entry; entry = entry->GetNext())
        configurable.push_back(entry->GetFrame() ? textOf(entry->GetFrame()->GetName()) : "(none)");
    EXPECT_EQ(configurable, (std::vector<std::string> { "Node_Status_Event", "LSM_Frm1" }));
    const I_lin_db_event_triggered_frames* event = Access::eventTriggeredFrames(*db);
    ASSERT_NE(event, nullptr);
    ASSERT_NE(event->GetCollisionResolvingTable(), nullptr);
    EXPECT_EQ(textOf(event->GetCollisionResolvingTable()->GetName()), "Collision");
    // Written in the grammar's order.
    std::vector<std::size_t> at;
    // The line feed in front ties a keyword to the start of a line, so a mention elsewhere in the
    // text is not taken for the section.
    for (const char* keyword : { "\nNodes {", "\nSignals {", "\nDiagnostic_signals {", "\nFrames {",
             "\nEvent_triggered_frames {", "\nNode_attributes {", "\nSchedule_tables {",
             "\nSignal_encoding_types {", "\nSignal_representation {" }) {
        SCOPED_TRACE(keyword);
        at.push_back(written.find(keyword));
        // is_sorted alone would miss an absent last section: npos is the largest value of its type
        // and would still sort to the end. So each position is checked first.
        EXPECT_NE(at.back(), std::string::npos);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << written;
}

TEST_F(LdfFiles, UnitsRightAfterTheirNumbers)
{
    LINdbDatabase* db = roundTrip(fixture("any_order.ldf"));
    ASSERT_NE(db, nullptr);
    ASSERT_NE(db->GetLINGlobal(), nullptr);
    EXPECT_DOUBLE_EQ(db->GetLINGlobal()->GetSpeed(), 19.2);
    const I_lin_db_sym_t* master = db->GetMasterNode();
    ASSERT_NE(master, nullptr);
    EXPECT_FLOAT_EQ(master->GetTimeBase(), 5.0f);
    EXPECT_FLOAT_EQ(node(*db, "RSM")->GetSTMin(), 50.0f);
    const I_lin_db_sched_t* table = Access::tables(*db);
    ASSERT_NE(table, nullptr);
    std::vector<float> delays;
    for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext())
        delays.push_back(slot->GetSlotTime());
    // Exact comparison is fine here, since small whole numbers such as 15 and 10 have an exact
    // float form. The list also fixes the number and order of the slots.
    EXPECT_EQ(delays, (std::vector<float> { 15.0f, 15.0f, 15.0f, 10.0f }));
}

TEST_F(LdfFiles, Iso17987HeaderAndNodeAttributesAreKept)
{
    std::string written;
    LINdbDatabase* db = roundTrip(fixture("iso17987.ldf"), &written);
    ASSERT_NE(db, nullptr);
    const I_lin_db_global_t* global = db->GetLINGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(textOf(global->GetProtocolVersion()), "ISO17987:2015");
    EXPECT_EQ(textOf(global->GetLanguageVersion()), "ISO17987:2015");
    EXPECT_EQ(textOf(global->GetFileRevision()), "14.23.01");
    // The value 2 goes with the LIN_sig_byte_order_big_endian line that is looked for in the saved
    // text below.
    EXPECT_EQ(global->GetSignalByteOrder(), 2);
    const I_lin_db_sym_t* seat = node(*db, "Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->GetConfiguredNAD(), 5);
    int initial = 0;
    // The return value tells whether an initial address is present, and the address itself comes
    // through the pointer. It is 6 where the configured one is 5, so mixing up the two would show.
    EXPECT_EQ(seat->GetInitialNAD(&initial), 1);
    EXPECT_EQ(initial, 6);
    EXPECT_EQ(seat->GetSupplierID(), 0x11);
    EXPECT_EQ(seat->GetFunctionID(), 0x22);
    EXPECT_EQ(seat->GetVariant(), 3);
    ASSERT_NE(seat->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(seat->GetFaultStateSignalCount(), 1u);
    double timeout = 0;
    EXPECT_EQ(seat->GetNAsTimeout(&timeout), 1);
    EXPECT_EQ(timeout, 800.0);
    // The variable is reused, but the expected values differ (800, then 900), so a second call
    // that wrote nothing would be noticed.
    EXPECT_EQ(seat->GetNCrTimeout(&timeout), 1);
    EXPECT_EQ(timeout, 900.0);
    EXPECT_FLOAT_EQ(seat->GetP2Min(), 60.0f);
    EXPECT_FLOAT_EQ(seat->GetSTMin(), 10.0f);
    // The saved lines end in carriage return and line feed. The second text spans two lines, which
    // also fixes that the file revision directly follows the language version.
    for (const char* line : { "LIN_protocol_version = \"ISO17987:2015\";\r\n",
             "LIN_language_version = \"ISO17987:2015\";\r\nLDF_file_revision = \"14.23.01\";\r\n",
             "\r\nLIN_sig_byte_order_big_endian;\r\n", "    configured_NAD = 0x5 ;\r\n",
             "    N_As_timeout = 800 ms ;\r\n" }) {
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
    }
}

TEST_F(LdfFiles, AProtocolVersionNoLinVersionHasKeepsTheNodeAttributes)
{
    std::string written;
    LINdbDatabase* db = roundTrip(fixture("unknown_version.ldf"), &written);
    ASSERT_NE(db, nullptr);
    const I_lin_db_sym_t* mirror = node(*db, "Mirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->GetConfiguredNAD(), 0x0A);
    EXPECT_EQ(mirror->GetSupplierID(), 0x100);
    EXPECT_EQ(mirror->GetFunctionID(), 0x200);
    EXPECT_EQ(mirror->GetVariant(), 7);
    ASSERT_NE(mirror->GetResponseErrorSignal(), nullptr);
    EXPECT_EQ(textOf(mirror->GetResponseErrorSignal()->GetName()), "MirrorError");
    int configurable = 0;
    for (const I_lin_db_sym_conf_frames* entry = mirror->GetConfigurableFrames(); entry; entry = entry->GetNext())
        ++configurable;
    EXPECT_EQ(configurable, 2);
    // The attributes need the Node_attributes section. Diagnostic_addresses, known from LIN 1.3,
    // gives only an address per node, so choosing it for a version that is not recognised would
    // drop the supplier, function, variant and frames checked above.
    EXPECT_NE(written.find("Node_attributes {"), std::string::npos) << written;
    EXPECT_EQ(written.find("Diagnostic_addresses"), std::string::npos) << written;
}

TEST_F(LdfFiles, EveryEncodingKindAndRealNumbersBeyond32BitsAreKept)
{
    std::string written;
    LINdbDatabase* db = roundTrip(fixture("encodings.ldf"), &written);
    ASSERT_NE(db, nullptr);
    struct Expected
    {
        const char* type;
        std::vector<int> kinds;
    };
    // The kinds are compared in list order. ModeValues has a value of kind 0 between two of kind
    // 1, so grouping the values by kind would fail.
    for (const Expected& expected : { Expected { "LabelText", { 2 } }, Expected { "CodeDigits", { 3 } },
             Expected { "EnergyRange", { 0 } }, Expected { "ModeValues", { 1, 0, 1 } } }) {
        SCOPED_TRACE(expected.type);
        const I_lin_db_signal_encoding_type* type = encoding(*db, expected.type);
        ASSERT_NE(type, nullptr);
        std::vector<int> kinds;
        for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value; value = value->GetNext())
            kinds.push_back(value->GetKind());
        EXPECT_EQ(kinds, expected.kinds);
    }
    // The cast gives null if the value is of another class, and the ASSERT then stops the test
    // before the pointer is used.
    const auto* energy
        = dynamic_cast<const V_lin_db_encoding_type_comdval*>(encoding(*db, "EnergyRange")->GetValues());
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->GetFactor(), 3.0e10);
    EXPECT_EQ(energy->GetOffset(), -1.5e-3);
    EXPECT_EQ(energy->RawMinimum(), 0);
    // 4294967295 is 2^32 - 1, which does not fit a signed 32-bit integer; it would come back as -1
    // if squeezed into one.
    EXPECT_EQ(energy->RawMaximum(), 4294967295);
    // The second value of ModeValues is the one of kind 0, and its offset is beyond even the
    // unsigned 32-bit range.
    EXPECT_EQ(encoding(*db, "ModeValues")->GetValues()->GetNext()->GetOffset(), 3.0e10);
    // Numbers are written out without an exponent: 3.0e10 becomes 30000000000 and -1.5e-3 becomes
    // -0.0015.
    for (const char* line : { "    ascii_value ;\r\n", "    bcd_value ;\r\n",
             "    physical_value, 0, 4294967295, 30000000000, -0.0015, \"J\" ;\r\n" })
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
}

// The corpus file whose encodings hold only markers keeps them.
TEST_F(LdfFiles, CorpusMarkerEncodingsAreWritten)
{
    std::string written;
    // This file is opened in place, not through fixture(). That works because roundTrip saves only
    // to paths in the test's folder.
    ASSERT_NE(roundTrip(fs::path(QOR_SHARED_TESTDATA) / "ldf" / "ldfparser" / "lin_encoders.ldf", &written),
        nullptr);
    EXPECT_NE(written.find("ascii_value ;"), std::string::npos) << written;
    EXPECT_NE(written.find("bcd_value ;"), std::string::npos) << written;
}

TEST_F(LdfFiles, SignalsSharingAStartBitKeepTheirOrder)
{
    std::string written;
    LINdbDatabase* db = roundTrip(fixture("same_offset.ldf"), &written);
    ASSERT_NE(db, nullptr);
    ASSERT_NE(frame(*db, "Status"), nullptr);
    // The names are deliberately not alphabetical. Zeta comes before Alpha at bit 0, and Omega
    // before Beta at bit 4, so sorting by name would swap them.
    EXPECT_EQ(frameSignals(*frame(*db, "Status")), (std::vector<std::string> { "Zeta@0", "Alpha@0", "Mid@8" }));
    EXPECT_EQ(frameSignals(*frame(*db, "Command")), (std::vector<std::string> { "Omega@4", "Beta@4" }));
    // The same order has to appear in the saved text, since that is all the next reader has to go
    // by.
    EXPECT_NE(written.find("    Zeta, 0 ;\r\n    Alpha, 0 ;\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    Omega, 4 ;\r\n    Beta, 4 ;\r\n"), std::string::npos) << written;
}

// A number no reader takes (set through the interface) is never written: the save is refused and
// the file stays as it was.
TEST_F(LdfFiles, NumbersNoReaderTakesAreNotWritten)
{
    const double infinite = std::numeric_limits<double>::infinity();
    const char* const cases[] = { "infinite speed", "factor not a number", "infinite offset", "infinite time base",
        "infinite delay" };
    // The index links a label to its branch in the switch, with the last one handled by default. A
    // new case needs a label, a branch and a higher loop limit.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i]);
        SigbaseDatabase::GetLastDbError()->Reset();
        const fs::path copy = folder / (std::string(cases[i]) + ".ldf");
        fs::copy_file(fixture("encodings.ldf"), copy);
        LINdbDatabase* db = open(copy);
        ASSERT_NE(db, nullptr);
        // The lookup returns pointers to const, while the test has to change the value. The
        // database itself is not const, so the cast only undoes what the helper added.
        I_lin_db_encoding_type_comdval* range
            = const_cast<I_lin_db_encoding_type_comdval*>(encoding(*db, "EnergyRange")->GetValues());
        switch (i) {
        case 0:
            db->GetLINGlobal()->SetSpeed(infinite);
            break;
        case 1:
            range->SetFactor(std::numeric_limits<double>::quiet_NaN());
            break;
        case 2:
            // Uses negative infinity, so both signs are covered across the cases.
            range->SetOffset(-infinite);
            break;
        case 3:
            db->GetMasterNode()->SetTimeBase(static_cast<float>(infinite));
            break;
        default:
            Access::tables(*db)->GetSlots()->SetSlotTime(static_cast<float>(infinite));
            break;
        }
        // The refused save leaves the bad number in the database, so the second pass meets the
        // same state in incremental mode.
        for (const bool incremental : { false, true }) {
            Access::setWriteMode(*db, incremental);
            // A null path means the file the database was opened from, here the copy.
            EXPECT_EQ(Access::write(*db, nullptr), kSigbaseNotWritten);
            EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), VLINWriteErrors::kNumberNotWritable);
            // Compares against a fresh copy of the fixture, so a file that was emptied or partly
            // written before the refusal would be found.
            EXPECT_EQ(qor::testing::readFile(copy), qor::testing::readFile(fixture("encodings.ldf")));
        }
    }
}

// Builds a small valid LDF text whose size is set by the number of signals. Only Sig0 is placed in
// a frame; the others are there for bulk.
std::string manySignals(int count)
{
    std::string text = "LIN_description_file;\nLIN_protocol_version = \"2.1\";\nLIN_language_version = \"2.1\";\n"
                       "LIN_speed = 19.2 kbps;\nNodes {\n  Master: M, 5 ms, 0.1 ms;\n  Slaves: S1;\n}\nSignals {\n";
    for (int i = 0; i < count; ++i)
        text += "  Sig" + std::to_string(i) + ": 8, 0, M, S1;\n";
    text += "}\nFrames {\n  F1: 1, M, 1 {\n    Sig0, 0;\n  }\n}\nSchedule_tables {\n  T1 {\n    F1 delay 10 ms;\n"
            "  }\n}\n";
    return text;
}

// A file with more definitions than the old stack limit held reads; one beyond the limit is refused
// as too large, not for another reason.
TEST_F(LdfFiles, LargeFilesReadOrAreRefusedAsTooLarge)
{
    const fs::path large = folder / "large.ldf";
    qor::testing::writeFile(large, manySignals(20000));
    LINdbDatabase* db = open(large);
    ASSERT_NE(db, nullptr) << textOf(manager.GetInfoStringLastDBError());
    EXPECT_EQ(db->GetDbStatus(), 0);
    int signals = 0;
    for (const I_lin_db_sig_t_ext* signal = Access::signals(*db); signal; signal = signal->GetNext())
        ++signals;
    // The generated text has no diagnostic signals, so the 16 extra ones were added while reading.
    EXPECT_EQ(signals, 20000 + 16); // with the diagnostic signals

    // Lowers the parser's limit for the rest of the test. Setting it back in the destructor also
    // covers an early return from an ASSERT, after which the low limit would otherwise affect
    // later tests.
    struct Limit
    {
        Limit() { zorov_ldf::fault::setParserMaxDepth(10000); }
        ~Limit() { zorov_ldf::fault::setParserMaxDepth(0); }
    } limit;
    const fs::path tooLarge = folder / "too_large.ldf";
    // Half as many signals as in the file that was just read without trouble, so it is the lowered
    // limit that makes this one fail.
    qor::testing::writeFile(tooLarge, manySignals(10000));
    EXPECT_EQ(open(tooLarge), nullptr);
    EXPECT_NE(textOf(manager.GetInfoStringLastDBError()).find("too large"), std::string::npos)
        << textOf(manager.GetInfoStringLastDBError());
}

TEST_F(LdfFiles, ALinDatabaseWrittenToADbcPathIsConvertedToDbc)
{
    const fs::path source = folder / "cluster.ldf";
    fs::copy_file(fixture("iso17987.ldf"), source);
    LINdbDatabase* db = open(source);
    ASSERT_NE(db, nullptr);
    const std::string before = qor::testing::readFile(source);
    // The upper-case extension shows that the choice of format does not depend on letter case.
    const fs::path target = folder / "cluster.DBC";
    ASSERT_EQ(Access::write(*db, target.c_str()), kSigbaseOk) << textOf(db->GetInfoStringLastDBError());
    const std::string dbc = qor::testing::readFile(target);
    EXPECT_EQ(dbc.find("LIN_description_file"), std::string::npos);
    // In DBC text a BO_ line defines a message, with its identifier in decimal.
    EXPECT_NE(dbc.find("BO_ 16 SeatStatus"), std::string::npos) << dbc;
    // A DBC file the DBC reader reads.
    SigbaseDatabase* converted = nullptr;
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(target.c_str(), &name, "Converted", 0), kSigbaseOk);
    converted = manager.ListFindDatabase(name);
    ASSERT_NE(converted, nullptr);
    // Type 0 is what the converted file opens as, in contrast to the 1 that open() requires of a
    // LIN database.
    EXPECT_EQ(converted->GetDBType(), 0);
    EXPECT_NE(SigbaseDatabaseTestAccess::messages(*converted), nullptr);
    // The database is still the LIN file's: a save without a path writes LDF text there.
    ASSERT_EQ(Access::write(*db, nullptr), kSigbaseOk);
    EXPECT_NE(qor::testing::readFile(source).find("LIN_description_file"), std::string::npos);
    EXPECT_FALSE(before.empty());
}

TEST_F(LdfFiles, AConversionToDbcThatFailsWritesNothing)
{
    // Byte-array signals with an encoding have no DBC form: the conversion counts an error.
    LINdbDatabase* db = open(fixture("encodings.ldf"));
    ASSERT_NE(db, nullptr);
    const fs::path target = folder / "encodings.dbc";
    EXPECT_EQ(Access::write(*db, target.c_str()), kSigbaseNotWritten);
    // The failure must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_NE(textOf(db->GetInfoStringLastDBError()).find("DBC"), std::string::npos);
    // An existing file stays as it was.
    qor::testing::writeFile(target, "old");
    // The second attempt has a target that already exists, which shows that the old file is not
    // opened for writing or removed before the conversion has succeeded.
    EXPECT_EQ(Access::write(*db, target.c_str()), kSigbaseNotWritten);
    EXPECT_EQ(qor::testing::readFile(target), "old");
}

} // namespace
