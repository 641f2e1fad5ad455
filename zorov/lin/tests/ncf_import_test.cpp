// Reading node capability files into NCF databases: every item of the hand-made files reaches the
// objects, a file written back reads to the same objects, and read errors are recorded.
#include "zorov/lin/ncf_import.h"

#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/lin/codes.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

using lintest::NcfAccess;

// A copy of the data file (with its modification time) in a folder of its own: a save that goes
// astray never reaches the project's files.
std::string dataFile(const char* name)
{
    // QOR_TEST_DATA comes from the build; the fixtures of this test lie in its "ncf" folder.
    const std::filesystem::path original = std::filesystem::path(QOR_TEST_DATA) / "ncf" / name;
    const std::filesystem::path copy = qor::testing::scratchFolder() / name;
    // copy_file without options throws when the target exists or the original is missing, so a
    // test stops here instead of reading a stale or absent file.
    std::filesystem::copy_file(original, copy);
    // copy_file gives no promise about the modification time, so it is carried over by hand.
    std::filesystem::last_write_time(copy, std::filesystem::last_write_time(original));
    return copy.string();
}

// Streaming a null char pointer or building a string from one is undefined, so names and texts of
// the objects pass through here. Null shows as "(null)" and stays distinct from an empty text in
// the dump.
std::string text(const char* value)
{
    return value ? value : "(null)";
}

// Walks the linked values in list order, so a changed order changes the dump. A range 0 to 200
// with factor 0.5, offset 0 and text "%" comes out as "kind 0 0..200 * 0.5 + 0 [%]".
void dumpType(std::ostream& out, const I_lin_db_signal_encoding_type* type)
{
    out << "    encoding " << text(type->GetName()) << "\n";
    for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value; value = value->GetNext()) {
        out << "      kind " << value->GetKind();
        if (value->GetKind() == 0)
            out << " " << value->GetMinValue() << ".." << value->GetMaxValue() << " * " << value->GetFactor()
                << " + " << value->GetOffset();
        if (value->GetKind() == 1)
            out << " " << value->GetLogicalValue();
        // Kinds 2 and 3 end after their number: they have neither a range nor a logical value, and
        // no text is asked of them.
        if (value->GetKind() <= 1)
            out << " [" << text(value->GetText()) << "]";
        out << "\n";
    }
}

// Every value the objects hold, written out independently of the writer.
std::string dump(const NCFdbDatabase& db)
{
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart, so a value that loses its last
    // bits on the way through a file shows up as a text difference. Values such as 0.5 still print
    // short, because the default format drops trailing zeros.
    out.precision(17);
    const I_lin_db_global_t* global = db.GetNCFGlobal();
    out << "language " << (global ? text(global->GetLanguageVersion()) : "(no global)") << "\n";
    for (const I_lin_db_ncf_node* node = NcfAccess::firstNode(db); node; node = node->GetNext()) {
        out << "node " << text(node->GetName()) << " protocol " << text(node->GetProtocolVersion())
            << " supplier " << node->GetSupplierID() << " function " << node->GetFunctionID() << " variant "
            << node->GetVariant() << "\n";
        out << "  bitrate kind " << node->GetBitrateKind() << " min " << node->GetMinBitrate() << " max "
            << node->GetMaxBitrate() << " fixed " << node->GetFixedBitrate() << " list";
        for (const I_lin_db_ncf_bitrates* rate = node->GetBitrates(); rate; rate = rate->GetNext())
            out << " " << rate->GetValue();
        // Optional items print as a flag and a value, so "not given" differs from a given zero.
        // The value can be set even with flag 0: a node without a tolerance shows "0/40", where
        // the 40 comes from the getter. The starting zeros keep the dump defined should a getter
        // write nothing.
        char wakeUp = 0;
        const int hasWakeUp = node->GetSendsWakeUpSignal(&wakeUp);
        double tolerance = 0;
        const int hasTolerance = node->GetResponseTolerance(&tolerance);
        // The cast to int matters: streamed as a char, a wake-up value of 0 would put a NUL byte
        // into the text instead of a digit.
        out << "\n  wake-up " << hasWakeUp << "/" << int(wakeUp) << " volt " << node->GetMinVoltage() << ".."
            << node->GetMaxVoltage() << " temp " << node->GetMinTemperature() << ".."
            << node->GetMaxTemperature() << " conformance [" << node->GetConformance() << "] tolerance "
            << hasTolerance << "/" << tolerance << "\n";
        out << "  NAD form " << node->GetNADForm() << " single " << node->IsSingleNAD() << " NADs";
        for (int i = 0; i < node->GetNADCount(); ++i)
            out << " " << node->GetNAD(i);
        int diagnosticClass = 0;
        const int hasClass = node->GetDiagnosticClass(&diagnosticClass);
        double nAs = 0;
        double nCr = 0;
        const int hasNAs = node->GetNAsTimeout(&nAs);
        const int hasNCr = node->GetNCrTimeout(&nCr);
        out << "\n  class " << hasClass << "/" << diagnosticClass << " P2 " << node->GetP2Min() << " ST "
            << node->GetSTMin() << " N_As " << hasNAs << "/" << nAs << " N_Cr " << hasNCr << "/" << nCr
            << " length " << node->GetMaxMessageLength() << " SIDs";
        for (const I_lin_db_ncf_support_sid* sid = node->GetSupportSids(); sid; sid = sid->GetNext())
            out << " " << sid->GetValue();
        out << "\n";
        for (const I_lin_db_ncf_frame* frame = node->GetFrames(); frame; frame = frame->GetNext()) {
            // The getter's result is not looked at; a name it leaves null prints as "(null)".
            const char* etfName = nullptr;
            frame->GetEventTriggeredFrameName(&etfName);
            // A frame without a message ID prints -1, so it cannot be mistaken for one with ID 0.
            // HasMessageID is reached through the implementation class, hence the cast, which
            // relies on the frames of an NCF database being of that class.
            out << "  frame " << text(frame->GetName()) << (frame->IsPublished() ? " publish" : " subscribe")
                << " id "
                << (static_cast<const V_lin_db_ncf_frame*>(frame)->HasMessageID() ? frame->GetFrameID() : -1)
                << " length " << frame->GetFrameSize() << " period " << frame->GetMinPeriod() << ".."
                << frame->GetMaxPeriod() << " etf " << frame->GetEventTriggeredID() << " " << text(etfName)
                << "\n";
            // The signals are chained per frame through GetNextInFrame, unlike the other lists
            // here, which use GetNext.
            for (const I_lin_db_sig_t_ext* signal = frame->GetSignals(); signal;
                 signal = signal->GetNextInFrame()) {
                out << "   signal " << text(signal->GetName()) << " size " << signal->GetSize() << " offset "
                    << signal->GetStartBit() << " init ";
                // Each byte of an array gets braces of its own: an array of 1 and 2 prints
                // "{1}{2}", while a scalar 12 prints "12".
                if (signal->IsByteArray()) {
                    for (int i = 0; i < signal->GetInitValueCount(); ++i)
                        out << "{" << signal->GetInitValueByte(i) << "}";
                } else {
                    out << signal->GetInitValue();
                }
                out << " encoding "
                    << (signal->GetEncodingType() ? text(signal->GetEncodingType()->GetName()) : "-") << "\n";
            }
        }
        // Goes through the node's own list of encodings, not through the signals, so an encoding
        // that no signal refers to is compared as well.
        for (const I_lin_db_signal_encoding_type* type = node->GetEncodingTypes(); type;
             type = type->GetNext())
            dumpType(out, type);
        // A node without a status prints no line at all; a status without a response error signal
        // prints "-". The fault state signals follow in index order.
        if (const I_lin_db_ncf_status* status = node->GetStatus()) {
            out << "  status "
                << (status->GetResponseErrorSignal() ? text(status->GetResponseErrorSignal()->GetName())
                                                     : "-");
            for (unsigned i = 0; i < status->GetFaultStateSignalCount(); ++i)
                out << " fault " << text(status->GetFaultStateSignal(i)->GetName());
            out << "\n";
        }
        if (const I_lin_db_ncf_freetext* free = node->GetFreeText())
            out << "  free text [" << text(free->GetText()) << "]\n";
    }
    return out.str();
}

// Gives each test a scratch folder and a cleared last error.
class NcfImport : public lintest::NcfDatabaseTest
{
protected:
    void SetUp() override
    {
        // The last error is reached through a static call and not through a database, so what an
        // earlier test left there would otherwise still be seen by this one.
        SigbaseDatabase::GetLastDbError()->Reset();
        folder = qor::testing::scratchFolder();
    }
    // Puts the content into the test's folder and returns the full path, ready for a database to
    // open. Tests that loop over rows reuse one name, each row replacing the file of the row
    // before.
    std::filesystem::path write(const std::string& name, const std::string& content)
    {
        const auto path = folder / name;
        qor::testing::writeFile(path, content);
        return path;
    }
    std::filesystem::path folder;
};

// Two comparisons work together. The dump must be the same after writing and reading back, which
// shows that no dumped value is lost. The second written file must equal the first byte for byte,
// which shows that the writer's output is stable, including layout the dump does not hold. The
// first written file is not compared with the hand-made source, whose layout may differ.
TEST_F(NcfImport, HandMadeFilesRoundTrip)
{
    for (const char* name : { "lin21_all_blocks.ncf", "lin20_all_blocks.ncf", "j2602_all_blocks.ncf" }) {
        SCOPED_TRACE(name);
        SigbaseDatabase::GetLastDbError()->Reset();
        // Read from a copy, so that a save gone to the wrong file cannot change the fixture.
        const auto source = write(name, qor::testing::readFile(dataFile(name)));
        NCFdbDatabase first(source.c_str());
        ASSERT_EQ(first.GetDbStatus(), 0) << text(first.GetInfoStringLastDBError());
        // Taken before the write, so a write that changed the objects could not change the
        // expected text too.
        const std::string model = dump(first);
        // Without a node the dump is just its language line, and two databases that read nothing
        // would compare equal.
        ASSERT_NE(NcfAccess::firstNode(first), nullptr);

        const auto once = folder / (std::string("once_") + name);
        ASSERT_EQ(NcfAccess::write(first, once.c_str()), kSigbaseOk);
        NCFdbDatabase second(once.c_str());
        // On failure the message includes the written file, since the scratch copy may be hard to
        // find afterwards.
        ASSERT_EQ(second.GetDbStatus(), 0) << text(second.GetInfoStringLastDBError()) << "\n"
                                           << qor::testing::readFile(once);
        EXPECT_EQ(dump(second), model);

        const auto twice = folder / (std::string("twice_") + name);
        ASSERT_EQ(NcfAccess::write(second, twice.c_str()), kSigbaseOk);
        EXPECT_EQ(qor::testing::readFile(twice), qor::testing::readFile(once));
    }
}

// An NCF database is never written as NCF text under a DBC name.
TEST_F(NcfImport, APathEndingInDbcIsRefused)
{
    NCFdbDatabase db(dataFile("lin21_all_blocks.ncf").c_str());
    ASSERT_EQ(db.GetDbStatus(), 0);
    // Both spellings must be refused: the check on the ending has to ignore case.
    for (const char* target : { "node.dbc", "NODE.DBC" }) {
        SCOPED_TRACE(target);
        const auto path = folder / target;
        EXPECT_EQ(NcfAccess::write(db, path.c_str()), kSigbaseNotWritten);
        // The refusal must come before the target is created; not even an empty file may remain.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_NE(text(db.GetInfoStringLastDBError()).find("DBC"), std::string::npos);
}

// Searches the dump for whole fragments, some of several lines, so the order of the lines and the
// neighbouring values count too. The dump prints decimal numbers: the service identifiers 0xB0,
// 0xB2, 0xB7 of the file appear as 176 178 183, and the NAD range 0x10 to 0x14 as 16 20.
TEST_F(NcfImport, EveryItemOfTheFileReachesTheObjects)
{
    NCFdbDatabase db(dataFile("lin21_all_blocks.ncf").c_str());
    ASSERT_EQ(db.GetDbStatus(), 0);
    const std::string model = dump(db);
    // Written out by hand from the file.
    EXPECT_NE(model.find("node Window_Lifter protocol 2.1 supplier 30 function 34 variant 3\n"
                         "  bitrate kind 0 min 9600 max 19200 fixed 1000 list\n"
                         "  wake-up 1/1 volt 0..0 temp 0..0 conformance [] tolerance 0/40\n"
                         "  NAD form 2 single 0 NADs 16 20\n"
                         "  class 1/2 P2 100 ST 20 N_As 1/900 N_Cr 1/1100 length 512 SIDs 176 178 183\n"),
        std::string::npos)
        << model;
    EXPECT_NE(model.find("   signal Motor_Current size 16 offset 8 init {1}{2} encoding Current_Encoding\n"),
        std::string::npos)
        << model;
    // This frame has no message ID, hence -1, and carries the name of its event triggered frame.
    EXPECT_NE(model.find("  frame Window_Event publish id -1 length 1 period 0..0 etf -1 Window_Trigger\n"),
        std::string::npos)
        << model;
    // Encodings in file order: a physical range is kind 0, a logical value kind 1.
    EXPECT_NE(model.find("    encoding Position_Encoding\n"
                         "      kind 0 0..200 * 0.5 + 0 [%]\n"
                         "      kind 1 255 [unknown]\n"),
        std::string::npos)
        << model;
    // BCD is kind 3, ASCII kind 2.
    EXPECT_NE(model.find("    encoding Unused_Encoding\n      kind 3\n      kind 2\n"), std::string::npos) << model;
    // One signal may serve in both roles: Error_Bit is the response error signal and also the
    // second fault state signal.
    EXPECT_NE(model.find("  status Error_Bit fault Overheat fault Error_Bit\n"), std::string::npos) << model;
    // The blanks before the comma and the full stops belong to the expected text, so a change in
    // how free text is spaced fails here.
    EXPECT_NE(model.find("  free text [Window lifter , front left . Version 1.2 \"as delivered\" ]\n"),
        std::string::npos)
        << model;
    // The second node: a 2.1 list of NADs, the default service identifiers of a 2.1 node.
    EXPECT_NE(model.find("  NAD form 1 single 0 NADs 1 2 3\n"), std::string::npos) << model;
    EXPECT_NE(model.find("length 4095 SIDs 178 183\n"), std::string::npos) << model;
}

// Each row is a complete file with one defect and the code and line that must be recorded for it.
// The line numbers count lines of the fixture, so adding or removing lines near its top means
// adjusting them here.
TEST_F(NcfImport, ReadErrors)
{
    struct Row
    {
        const char* name;
        std::string content;
        unsigned code;
        unsigned line;
    };
    const std::string valid = qor::testing::readFile(dataFile("lin21_all_blocks.ncf"));
    std::string syntax = valid;
    // Replaces the 12 characters of the item by the same text without its semicolon; no line break
    // changes, so the line numbers hold. Were the item not in the fixture, find would give npos
    // and replace would throw, so the test cannot go on with an undamaged file.
    syntax.replace(syntax.find("variant = 3;"), 12, "variant = 3");
    std::string duplicate = valid;
    // The 16 characters of the second node's heading become the first node's, giving a duplicate
    // name.
    duplicate.replace(duplicate.find("node Seat_Heater"), 16, "node Window_Lifter");
    const Row rows[] = {
        { "empty file", "", VInvalidDBErrors::kLinWrongKeyword, 1 },
        { "missing semicolon", syntax, VInvalidDBErrors::kLinParseError, 11 },
        { "two nodes of one name", duplicate, VInvalidDBErrors::kObjectNotUnique, 72 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the code and line checked below can only stem from this read.
        SigbaseDatabase::GetLastDbError()->Reset();
        const auto path = write("error.ncf", row.content);
        NCFdbDatabase db(path.c_str());
        EXPECT_EQ(db.GetDbStatus(), 1);
        EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), row.code);
        EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorLine(), row.line);
    }
}

// The constructor does not throw for a missing file: the failure shows in the status and the
// message, and the database stays without nodes.
TEST_F(NcfImport, AFileThatCannotBeOpenedFailsTheRead)
{
    const std::string path = (folder / "missing.ncf").string();
    NCFdbDatabase db(path.c_str());
    EXPECT_EQ(db.GetDbStatus(), 1);
    EXPECT_EQ(text(db.GetInfoStringLastDBError()), "Cannot open |" + path + "| for read");
    EXPECT_EQ(NcfAccess::firstNode(db), nullptr);
}

// A list given in the file must not be filled up with default identifiers. In the first row 0xB7
// is taken out of a 2.1 node; since 0xB2 and 0xB7 are the defaults there, merging them in would
// bring 0xB7 back. The second row gives a 2.0 node a list of its own.
TEST_F(NcfImport, ServiceIdentifiersOfTheFileStayAsWritten)
{
    struct Row
    {
        const char* file;
        const char* before;
        const char* after;
    };
    const Row rows[] = {
        { "lin21_all_blocks.ncf", "support_sid { 0xB0, 0xB2, 0xB7 };", "support_sid { 0xB0, 0xB2 };" },
        { "lin20_all_blocks.ncf", "ST_min = 0 ms;", "ST_min = 0 ms; support_sid { 0xB0, 0xB2 };" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        std::string content = qor::testing::readFile(dataFile(row.file));
        // Replaces the first occurrence, which has to lie in the first node, because that is the
        // node examined below.
        content.replace(content.find(row.before), std::string(row.before).size(), row.after);
        const auto path = write("sids.ncf", content);
        NCFdbDatabase db(path.c_str());
        const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
        ASSERT_NE(node, nullptr) << db.GetInfoStringLastDBError();
        std::vector<int> sids;
        for (const I_lin_db_ncf_support_sid* sid = node->GetSupportSids(); sid; sid = sid->GetNext())
            sids.push_back(sid->GetValue());
        // Compares the whole list, so an extra, missing or reordered identifier fails.
        EXPECT_EQ(sids, (std::vector<int> { 0xB0, 0xB2 }));
    }
}

// A node without a variant reads as variant -1 and is written without one; a given variant stays.
TEST_F(NcfImport, AMissingVariantIsMinusOneAndStaysMissing)
{
    struct Row
    {
        const char* item;
        int variant;
        bool notGiven;
        const char* written; ///< the variant item of the written file, "" for none
    };
    // 0 is a given variant like any other and must be written; absence is told by -1 together with
    // IsVariantNotGiven.
    const Row rows[] = {
        { "", -1, true, "" },
        { "variant = 0;", 0, false, "variant = 0;" },
        { "variant = 255;", 255, false, "variant = 255;" },
    };
    const std::string base = qor::testing::readFile(dataFile("lin21_all_blocks.ncf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(*row.item ? row.item : "no variant item");
        std::string content = base;
        // An empty item removes the 12 characters altogether, leaving the node without a variant.
        content.replace(content.find("variant = 3;"), 12, row.item);
        NCFdbDatabase db(write("variant.ncf", content).c_str());
        const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
        ASSERT_NE(node, nullptr) << db.GetInfoStringLastDBError();
        EXPECT_EQ(node->GetVariant(), row.variant);
        EXPECT_EQ(static_cast<const V_lin_db_ncf_node*>(node)->IsVariantNotGiven(), row.notGiven);
        const auto out = folder / "variant_out.ncf";
        ASSERT_EQ(NcfAccess::write(db, out.c_str()), kSigbaseOk);
        const std::string written = qor::testing::readFile(out);
        // An empty string begins with its terminator, which selects the branch for "none". That
        // branch searches the whole written file, so it relies on no other node of the fixture
        // having a variant and on the word appearing nowhere else.
        if (*row.written)
            EXPECT_NE(written.find(row.written), std::string::npos) << written;
        else
            EXPECT_EQ(written.find("variant"), std::string::npos) << written;
    }
}

TEST_F(NcfImport, NADForms)
{
    struct Row
    {
        const char* language;
        const char* nad;
        int form;
        std::vector<int> nads;
    };
    // Form 0 is a single NAD, 1 a list and 2 a range. A range keeps its two ends and is not
    // expanded: "1 to 5" gives 1 and 5. The language version matters as well: the same three
    // values read as form 1 under 2.1 and as form 2 under 2.0.
    const Row rows[] = {
        { "\"2.1\"", "NAD = 1 to 5;", 2, { 1, 5 } },
        { "\"2.1\"", "NAD = 3;", 0, { 3 } },
        { "\"2.1\"", "NAD = 1, 2, 3;", 1, { 1, 2, 3 } },
        { "\"2.0\"", "NAD = 1, 2, 3;", 2, { 1, 2, 3 } },
    };
    const std::string base = qor::testing::readFile(dataFile("lin21_all_blocks.ncf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.language) + " " + row.nad);
        std::string content = base;
        content.replace(content.find("NAD = 0x10 to 0x14;"), 19, row.nad);
        // The search includes the semicolon, but just the five characters of the quoted version
        // are replaced, so the semicolon stays. For the 2.1 rows this changes nothing.
        content.replace(content.find("\"2.1\";"), 5, row.language);
        NCFdbDatabase db(write("nad.ncf", content).c_str());
        const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
        ASSERT_NE(node, nullptr) << db.GetInfoStringLastDBError();
        EXPECT_EQ(node->GetNADForm(), row.form);
        std::vector<int> nads;
        for (int i = 0; i < node->GetNADCount(); ++i)
            nads.push_back(node->GetNAD(i));
        EXPECT_EQ(nads, row.nads);
    }
}

// NAD values reach the node being read; without a node or without values nothing happens.
TEST(NcfImportCalls, NADValuesGoToTheCurrentNode)
{
    // Declared first and so destroyed last, after the importer and the database.
    platform::ui::ScriptedUi ui;
    // No file is read: the database starts empty and is filled by the importer calls alone.
    NCFdbDatabase db { nullptr };
    VNCFParserInterface import(&db);
    // One value more than the count of 2 passed below, so reading past the count would bring in
    // the 9.
    const int values[] = { 3, 7, 9 };
    import.SetNADValues(values, 2); // before any node
    import.BeginNode("N");
    import.SetNADValues(nullptr, 2);
    const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
    ASSERT_NE(node, nullptr);
    // Neither the call before the node nor the one with a null array left anything: values that
    // come too early are dropped, not kept for the next node.
    EXPECT_EQ(node->GetNADCount(), 0);
    // A node without any NAD counts as single; two NADs end that, as checked at the end.
    EXPECT_TRUE(node->IsSingleNAD());
    import.SetNADValues(values, 2);
    ASSERT_EQ(node->GetNADCount(), 2);
    int nad = 0;
    // GetNADAt returns 1 when it has delivered the value through the pointer.
    EXPECT_EQ(node->GetNADAt(&nad, 0), 1);
    EXPECT_EQ(nad, 3);
    EXPECT_EQ(node->GetNADAt(&nad, 1), 1);
    EXPECT_EQ(nad, 7);
    EXPECT_FALSE(node->IsSingleNAD());
}

// Lets the first file operation of a save fail, then the second, and so on, until a save gets
// through. Each failed save must report the failure and leave the old content whole, wherever it
// broke off.
TEST_F(NcfImport, FailedSavesLeaveTheOldFile)
{
    NCFdbDatabase db(dataFile("lin21_all_blocks.ncf").c_str());
    ASSERT_EQ(db.GetDbStatus(), 0);
    const auto path = write("saved.ncf", "old text");
    namespace fault = platform::files::fault;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Ends the test should no save ever succeed; without it the loop would have no end.
        ASSERT_LT(step, 50);
        fault::reset();
        fault::failAt(step);
        const SigbaseError result = NcfAccess::write(db, path.c_str());
        // The count is read before the reset, and the reset comes before the file is read back, so
        // that the checks themselves run without a planned fault.
        const int steps = fault::steps();
        fault::reset();
        if (result == kSigbaseOk) {
            // Success is right only if the planned fault was not reached. With a save of 6 steps,
            // runs 1 to 6 fail and run 7 succeeds with 6 < 7. A success with as many steps as the
            // planned one would mean that a failed operation went unreported.
            EXPECT_LT(steps, step);
            EXPECT_NE(qor::testing::readFile(path).find("node Seat_Heater {"), std::string::npos);
            break;
        }
        EXPECT_EQ(result, kSigbaseNotWritten);
        EXPECT_EQ(qor::testing::readFile(path), "old text");
    }
}

} // namespace

// A NAD pair gives the current node two NADs in order.
TEST(NcfImportCalls, NADPairGoesToTheCurrentNode)
{
    platform::ui::ScriptedUi ui;
    NCFdbDatabase db { nullptr };
    VNCFParserInterface import(&db);
    import.SetNADPair(1, 2); // before any node
    import.BeginNode("N");
    const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
    ASSERT_NE(node, nullptr);
    // The pair set before the node existed is dropped and does not turn up in the node begun
    // afterwards.
    EXPECT_EQ(node->GetNADCount(), 0);
    import.SetNADPair(4, 9);
    ASSERT_EQ(node->GetNADCount(), 2);
    EXPECT_EQ(node->GetNAD(0), 4);
    EXPECT_EQ(node->GetNAD(1), 9);
    EXPECT_FALSE(node->IsSingleNAD());
}

TEST(NcfImportCalls, ParseErrorTextNamesLineAndToken)
{
    platform::ui::ScriptedUi ui;
    NCFdbDatabase db { nullptr };
    VNCFParserInterface import(&db);
    // The message puts a blank before and after the token, so a null token, taken as empty, leaves
    // two blanks at the end.
    const struct
    {
        int line;
        const char* token;
        const char* text;
    } cases[] = {
        { 12, "frames", "Parse Error at Line 12. Token found: frames " },
        { 1, nullptr, "Parse Error at Line 1. Token found:  " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        import.ReportParseError(c.line, c.token);
        // Checked first, because building a string from null below would be undefined.
        ASSERT_NE(db.GetInfoStringLastDBError(), nullptr);
        // rfind with position 0 can match just at the start, so this tests the beginning of the
        // message and lets more text follow.
        EXPECT_EQ(std::string(db.GetInfoStringLastDBError()).rfind(c.text, 0), 0u) << db.GetInfoStringLastDBError();
    }
}

// The general values with a response tolerance: the tolerance only when one is given.
TEST(NcfImportCalls, GeneralValuesWithTolerance)
{
    platform::ui::ScriptedUi ui;
    NCFdbDatabase db { nullptr };
    VNCFParserInterface import(&db);
    // Passed by address, with null meaning "not given". 38.5 has an exact binary form, so the
    // plain comparison below holds.
    const double tolerance = 38.5;
    import.SetGeneralWithTolerance("2.1", 1, 2, 3, 7, 18, -40, 85, "LIN2.1", &tolerance); // no node yet
    import.BeginNode("N");
    const I_lin_db_ncf_node* node = NcfAccess::firstNode(db);
    ASSERT_NE(node, nullptr);
    import.SetGeneralWithTolerance("2.1", 1, 2, 3, 7, 18, -40, 85, "LIN2.1", nullptr);
    double percent = 0;
    // The first call did give a tolerance, but there was no node to take it; nothing of it may
    // appear here.
    EXPECT_EQ(node->GetResponseTolerance(&percent), 0);
    EXPECT_EQ(node->GetSupplierID(), 1);
    EXPECT_EQ(node->GetFunctionID(), 2);
    EXPECT_EQ(node->GetVariant(), 3);
    import.SetGeneralWithTolerance("2.1", 5, 6, 7, 7, 18, -40, 85, "LIN2.1", &tolerance);
    EXPECT_EQ(node->GetResponseTolerance(&percent), 1);
    EXPECT_EQ(percent, 38.5);
    // A repeated call replaces the earlier values: the supplier goes from 1 to 5.
    EXPECT_EQ(node->GetSupplierID(), 5);
}

// A fault state signal is looked for in the node first, then among the signals of all nodes.
TEST(NcfImportCalls, FaultStateSignalsMayNameAnotherNodesSignal)
{
    platform::ui::ScriptedUi ui;
    NCFdbDatabase db { nullptr };
    VNCFParserInterface import(&db);
    import.BeginNode("A");
    import.BeginFrameValues("FA", true, 1, 2, 10, 20, 0);
    import.AddSignal("OnlyA", false, 0, 8, 0);
    import.AddSignal("Shared", false, 0, 4, 8);
    import.EndFrame();
    import.BeginNode("B");
    import.BeginFrameValues("FB", true, 2, 2, 10, 20, 0);
    import.AddSignal("Error", false, 0, 1, 0);
    import.AddSignal("Shared", false, 0, 4, 8);
    import.EndFrame();
    import.SetResponseErrorSignal("Error");
    import.AddFaultStateSignal("OnlyA");
    import.AddFaultStateSignal("Missing");
    import.AddFaultStateSignal("Shared");

    const I_lin_db_ncf_node* b = NcfAccess::firstNode(db);
    // Finds the node by its name, so the test does not depend on the order in which the database
    // lists its nodes.
    while (b && std::string(b->GetName()) != "B")
        b = b->GetNext();
    ASSERT_NE(b, nullptr);
    const I_lin_db_ncf_status* status = b->GetStatus();
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetResponseErrorSignal(), nullptr);
    EXPECT_STREQ(status->GetResponseErrorSignal()->GetName(), "Error");
    // Three names were added and two remain: "Missing" names no signal of any node and is left out
    // without taking up an index.
    ASSERT_EQ(status->GetFaultStateSignalCount(), 2u);
    const I_lin_db_sig_t_ext* fromA = status->GetFaultStateSignal(0);
    const I_lin_db_sig_t_ext* shared = status->GetFaultStateSignal(1);
    EXPECT_STREQ(fromA->GetName(), "OnlyA");
    EXPECT_STREQ(static_cast<const V_lin_db_ncf_signal*>(fromA)->NodeName(), "A");
    EXPECT_STREQ(shared->GetName(), "Shared");
    // Both nodes have a signal "Shared", and node A was entered first, yet the current node's own
    // signal wins.
    EXPECT_STREQ(static_cast<const V_lin_db_ncf_signal*>(shared)->NodeName(), "B");
}

// Two managers that open one node capability file share its database; it lives until both close it.
TEST_F(NcfImport, ManagersShareAnOpenFile)
{
    // Made once and used for both managers: another call of dataFile would make a copy of its own,
    // and the managers are to open the same path.
    const std::string path = dataFile("lin21_all_blocks.ncf");
    // The cast gives the null pointer a type and so settles which constructor is taken.
    SigbaseManager first(static_cast<void*>(nullptr));
    SigbaseManager second(static_cast<void*>(nullptr));
    // OpenDatabase hands back the name under which each manager knows the database; closing and
    // looking it up go by that name.
    const char* a = nullptr;
    const char* b = nullptr;
    ASSERT_EQ(first.OpenDatabase(path.c_str(), &a, "A", 0), kSigbaseOk) << first.GetInfoStringLastDBError();
    ASSERT_EQ(second.OpenDatabase(path.c_str(), &b, "B", 0), kSigbaseOk);
    SigbaseDatabase& shared = dbtest::db(first, a);
    EXPECT_EQ(&dbtest::db(second, b), &shared);
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(shared), 2);
    first.CloseDatabase(a, false);
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(shared), 1);
    EXPECT_EQ(SigbaseDatabaseTestAccess::find(path.c_str()), &shared);
    // After the first close the content must still be there for the second manager, not just the
    // entry in the list of open databases.
    EXPECT_NE(NcfAccess::firstNode(static_cast<const NCFdbDatabase&>(shared)), nullptr);
    second.CloseDatabase(b, false);
    // Looked up by path, because the reference "shared" must not be used once the last manager has
    // closed the database.
    EXPECT_EQ(SigbaseDatabaseTestAccess::find(path.c_str()), nullptr);
}
