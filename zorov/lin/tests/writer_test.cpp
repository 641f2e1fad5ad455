// Writing LIN databases as LDF files and NCF databases as node capability files: section texts as
// golden bytes, the results of a write, incremental writes, and saves that fail half-way.
#include "zorov/lin/ldf_writer.h"
#include "zorov/lin/ncf_writer.h"

#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/write_manager.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/internal/text_out.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"

#include "platform/files/atomic_save.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

using lintest::Access;
using lintest::NcfAccess;
using zorov_lin::TextOut;

std::string readText(const std::filesystem::path& path)
{
    return qor::testing::readFile(path);
}

// A small 2.1 cluster: master M (5 ms, 0.1 ms), slaves s2 and S1, one signal in one frame.
class LdfWriter : public lintest::LinDatabaseTest
{
protected:
    // Builds the same cluster anew for each test through the Access helpers. The golden texts
    // below depend on these exact values, so a change here means a change in kWholeFile and in the
    // section tests.
    void SetUp() override
    {
        // The last error is reached through a static call and not through db, so a code left by an
        // earlier test would still be there. NoGlobalData reads it after its write.
        SigbaseDatabase::GetLastDbError()->Reset();
        folder = qor::testing::scratchFolder();
        global = Access::global(db, "2.1", "2.1", 19.2);
        master = Access::node(db, "M");
        master->SetMaster(true);
        master->SetTimeBase(5.0f);
        // The float 0.1f must come out as "0.1 ms". A writer that printed the widened double with
        // all its digits would break the golden texts.
        master->SetJitter(0.1f);
        // s2 is made before S1 on purpose: the expected "Slaves: S1, s2" can then come only from
        // sorting and not from the order of creation.
        s2 = Access::node(db, "s2");
        s1 = Access::node(db, "S1");
        speed = Access::signal(db, "Speed");
        speed->SetSize(8);
        speed->SetPublisher(s1);
        // Publisher and subscriber end up in one line of the Signals section: "Speed: 8, 0, S1, M"
        // is size, initial value, publisher, subscriber.
        speed->AddSubscriber(master, 0);
        motor = Access::frame(db, "Motor", 16);
        motor->SetFrameSize(1);
        motor->SetPublisher(s1);
        motor->AddSignal(speed, 0);
    }

    // Runs one section method, given as a pointer to member, and returns what it wrote. Tests can
    // so check a section alone, without the file checks that come with a write to disk.
    std::string section(void (VLDFWriter::*write)(TextOut&))
    {
        // Writer and buffer are new on each call, so nothing from an earlier section gets into the
        // text and the same section can be asked for twice in one test.
        VLDFWriter writer(db);
        TextOut out;
        (writer.*write)(out);
        return out.text();
    }

    std::filesystem::path folder;
    // The pointers below are set in SetUp and refer to objects made in db. The fixture never
    // deletes them.
    I_lin_db_global_t* global = nullptr;
    I_lin_db_sym_t* master = nullptr;
    I_lin_db_sym_t* s2 = nullptr;
    I_lin_db_sym_t* s1 = nullptr;
    I_lin_db_sig_t_ext* speed = nullptr;
    I_lin_db_uncond_frame_t* motor = nullptr;
};

// The whole file of the fixture, written out by hand from the section rules.
const char* const kWholeFile = "\r\n"
                               "LIN_description_file;\r\n"
                               "LIN_protocol_version = \"2.1\";\r\n"
                               "LIN_language_version = \"2.1\";\r\n"
                               "LIN_speed = 19.2 kbps;\r\n"
                               "\r\n"
                               "Nodes {\r\n"
                               "  Master: M, 5 ms, 0.1 ms ; \r\n"
                               "  Slaves: S1, s2 ;\r\n"
                               "}\r\n"
                               "\r\n"
                               "\r\n" // composite
                               "Signals {\r\n"
                               "  Speed: 8, 0, S1, M ; \r\n"
                               "}\r\n"
                               "\r\n"
                               "\r\n" // diagnostic signals
                               "\r\n\r\n" // dynamic frames
                               "Frames {\r\n"
                               "  Motor: 16, S1, 1 {\r\n"
                               "    Speed, 0 ;\r\n"
                               "  } \r\n"
                               "}\r\n"
                               "\r\n"
                               "\r\n" // sporadic frames
                               "\r\n" // event-triggered frames
                               "\r\n" // node attributes
                               "Schedule_tables {\r\n"
                               "}\r\n"
                               "\r\n"
                               "\r\n" // signal groups
                               "\r\n" // encoding types
                               "\r\n"; // end

TEST_F(LdfWriter, NodesBlockOfAMasterAndTwoSlaves)
{
    // Time base and jitter stand on the master's line, and an empty line closes the block. The
    // blank before the line end on the master's line is part of the format the tests pin down.
    EXPECT_EQ(section(&VLDFWriter::WriteNodes),
        "Nodes {\r\n"
        "  Master: M, 5 ms, 0.1 ms ; \r\n"
        "  Slaves: S1, s2 ;\r\n"
        "}\r\n"
        "\r\n");
}

TEST_F(LdfWriter, NamesThatDifferOnlyInCaseAreAllWritten)
{
    // S1 and s1 would fall together in a set that ignores case, and one of them would be missing
    // from the file. The sorted result has S1 first, then s1, then s2.
    Access::node(db, "s1");
    Access::signal(db, "speed")->SetPublisher(s2);
    EXPECT_EQ(section(&VLDFWriter::WriteNodes),
        "Nodes {\r\n"
        "  Master: M, 5 ms, 0.1 ms ; \r\n"
        "  Slaves: S1, s1, s2 ;\r\n"
        "}\r\n"
        "\r\n");
    const std::string signals = section(&VLDFWriter::WriteSignals);
    // The first needle includes the size, as Speed has 8 bits from the fixture. The second stops
    // after the colon because this test sets no size for the other signal.
    EXPECT_NE(signals.find("  Speed: 8"), std::string::npos) << signals;
    EXPECT_NE(signals.find("  speed: "), std::string::npos) << signals;
}

TEST_F(LdfWriter, DiagnosticFramesWithHexIdentifiers)
{
    // The two diagnostic frames with their eight signals each.
    std::string expected = "Diagnostic_frames {\r\n";
    // The identifiers are given in decimal and expected in hexadecimal: 60 is 0x3c and 61 is 0x3d.
    for (const auto& [frameName, id] : { std::pair { "MasterReq", 60 }, std::pair { "SlaveResp", 61 } }) {
        I_lin_db_uncond_frame_t* frame = Access::frame(db, frameName, id);
        frame->SetFrameSize(8);
        expected += std::string("  ") + frameName + (id == 60 ? ": 0x3c {\r\n" : ": 0x3d {\r\n");
        for (int i = 0; i < 8; ++i) {
            const std::string signalName = frameName + std::string("B") + std::to_string(i);
            I_lin_db_sig_t_ext* signal = Access::signal(db, signalName.c_str());
            signal->SetSize(8);
            // The position passed here is 0 for all eight signals. The start bit set on the next
            // line is what places a signal: for i = 3 it is 24, and the expected entry reads
            // "MasterReqB3, 24 ;".
            frame->AddSignal(signal, 0);
            signal->SetStartBit(8 * i);
            expected += "    " + signalName + ", " + std::to_string(8 * i) + " ;\r\n";
        }
        expected += "  }\r\n";
    }
    expected += "}\r\n\r\n";
    EXPECT_EQ(section(&VLDFWriter::WriteDiagnosticFrames), expected);
    // rfind with start position 0 can match only at the very beginning, so the result 0 means that
    // the text starts with this heading and with the signal MasterReqB0.
    EXPECT_EQ(section(&VLDFWriter::WriteDiagnosticSignals).rfind("Diagnostic_signals {\r\n  MasterReqB0: 8, 0 ;", 0), 0u);
    // Not among the ordinary frames, with the decimal identifier there.
    const std::string frames = section(&VLDFWriter::WriteFrames);
    // Motor stays in the Frames section, which shows that only the diagnostic frames are taken out
    // and the section is not simply empty.
    EXPECT_EQ(frames.find("MasterReq"), std::string::npos);
    EXPECT_NE(frames.find("  Motor: 16, S1, 1 {"), std::string::npos);
}

// What the reader would refuse is not written: a diagnostic section needs all sixteen signals and
// both frames with eight entries; a signal whose name only begins like a diagnostic one is an
// ordinary signal.
TEST_F(LdfWriter, IncompleteDiagnosticsAreLeftOut)
{
    // One signal of the sixteen, and one frame of the two with a single entry instead of eight:
    // both conditions for a diagnostic section fail.
    I_lin_db_sig_t_ext* request = Access::signal(db, "MasterReqB0");
    request->SetSize(8);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "MasterReq", 60);
    frame->SetFrameSize(8);
    frame->AddSignal(request, 0);
    // The two sections differ when they are left out. The frames leave no text at all, while the
    // signals leave the one line end that kWholeFile marks as diagnostic signals.
    EXPECT_EQ(section(&VLDFWriter::WriteDiagnosticFrames), "");
    EXPECT_EQ(section(&VLDFWriter::WriteDiagnosticSignals), "\r\n");
    // After the common beginning MasterReqB comes another letter and not a byte number, so the
    // name must not count as diagnostic. It has a publisher but no subscriber, hence the line ends
    // after M.
    I_lin_db_sig_t_ext* lookalike = Access::signal(db, "MasterReqBB5");
    lookalike->SetSize(8);
    lookalike->SetPublisher(master);
    EXPECT_NE(section(&VLDFWriter::WriteSignals).find("  MasterReqBB5: 8, 0, M ; "), std::string::npos);
}

TEST_F(LdfWriter, NoScheduleTables)
{
    // The block is written with its braces even when there is no table, whereas optional sections
    // such as the signal groups shrink to an empty line.
    EXPECT_EQ(section(&VLDFWriter::WriteScheduleTables), "Schedule_tables {\r\n}\r\n\r\n");
}

TEST_F(LdfWriter, ProductIdentifierOnlyForNodesPastLin1)
{
    s1->SetConfiguredNAD(2);
    // Together with the function identifier 7 this is expected as "product_id = 0x1e, 0x7":
    // lower-case digits and no leading zeros.
    s1->SetSupplierID(0x1E);
    s1->SetFunctionID(7);
    struct Row
    {
        const char* protocol;
        bool productId;
    };
    // The limit lies between 1.3 and 2.0. The last row has a version text that does not begin with
    // a number, so a writer that only parsed digits would fail on it.
    const Row rows[] = {
        { "1.0", false },
        { "1.1", false },
        { "1.2", false },
        { "1.3", false },
        { "2.0", true },
        { "2.1", true },
        { "2.2", true },
        { "ISO17987:2015", true },
    };
    // All rows use the same node and change nothing but its protocol version, so a difference in
    // the text comes from the version alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.protocol);
        s1->SetProtocolVersion(row.protocol);
        const std::string text = section(&VLDFWriter::WriteNodeAttributes);
        EXPECT_NE(
            text.find(std::string("    LIN_protocol = \"") + row.protocol + "\" ;\r\n"), std::string::npos)
            << text;
        // The search result is compared with the flag of the row, so one line checks both that the
        // entry is there for 2.0 and later and that it is missing before.
        EXPECT_EQ(text.find("    product_id = 0x1e, 0x7 ;\r\n") != std::string::npos, row.productId) << text;
    }
}

TEST_F(LdfWriter, ConfigurableFramesByNameOrWithIdentifiers)
{
    // The identifier 3 is below Motor's 16. This makes the order by name (Motor, Other) differ
    // from the order by identifier (Other, Motor), and the two rows expect one each.
    I_lin_db_uncond_frame_t* other = Access::frame(db, "Other", 3);
    other->SetPublisher(s1);
    s1->SetConfiguredNAD(2);
    s1->AddConfigurableFrame(motor, 0);
    s1->AddConfigurableFrame(other, 0);
    struct Row
    {
        const char* protocol;
        const char* frames;
    };
    // A 2.1 node lists bare names. A 2.0 node gives each name its message identifier in
    // hexadecimal, with 3 ahead of 16, which is written as 0x10.
    const Row rows[] = {
        { "2.1", "    configurable_frames {\r\n      Motor ;\r\n      Other ;\r\n    }\r\n" },
        { "2.0", "    configurable_frames {\r\n      Other = 0x3 ;\r\n      Motor = 0x10 ;\r\n    }\r\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.protocol);
        s1->SetProtocolVersion(row.protocol);
        // The message identifiers are those of the frames unless set on the entries.
        I_lin_db_sym_conf_frames* first = s1->GetConfigurableFrames();
        // The head of the list has to be Motor and its successor Other, since the second row
        // expects "Motor = 0x10" and "Other = 0x3".
        first->SetMessageID(16);
        first->GetNext()->SetMessageID(3);
        const std::string text = section(&VLDFWriter::WriteNodeAttributes);
        EXPECT_NE(text.find(row.frames), std::string::npos) << text;
        EXPECT_NE(
            text.find(std::string("    LIN_protocol = \"") + row.protocol + "\" ;\r\n"), std::string::npos);
    }
}

TEST_F(LdfWriter, WholeFileTwiceTheSame)
{
    const auto path = folder / "whole.ldf";
    // Turns the incremental mode off. With it on, a database that holds no kept file text is not
    // written, as the end of WriteResults shows.
    Access::setWriteMode(db, false);
    ASSERT_EQ(Access::write(db, path.c_str()), kSigbaseOk);
    EXPECT_EQ(readText(path), kWholeFile);
    // Without a path the write goes to the one stored by the first write. Getting the same bytes
    // again also shows that writing changes nothing in the database that the text depends on.
    ASSERT_EQ(Access::write(db, nullptr), kSigbaseOk);
    EXPECT_EQ(readText(path), kWholeFile);
    EXPECT_STREQ(db.GetPath(), path.c_str());
}

TEST_F(LdfWriter, WriteResults)
{
    // No path given or stored.
    EXPECT_EQ(Access::write(db, nullptr), kSigbaseFileMissing);

    // The path of another open database.
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    // The manager only registers this path for its own database; no file exists there. The refusal
    // must therefore come from the list of open databases and not from a look at the disk, and it
    // must not create the file either.
    const std::string other = (folder / "other.ldf").string();
    const char* stored = nullptr;
    ASSERT_EQ(manager.CreateDatabase("Other", &stored, other.c_str()), kSigbaseOk);
    EXPECT_EQ(Access::write(db, other.c_str()), kSigbaseTargetExists);
    EXPECT_FALSE(std::filesystem::exists(other));

    // A write-protected file.
    const auto locked = folder / "locked.ldf";
    qor::testing::writeFile(locked, "old");
    ::chmod(locked.c_str(), 0444);
    // The refusal has a result code of its own, different from the general kSigbaseNotWritten, and
    // the old content has to survive it.
    EXPECT_EQ(Access::write(db, locked.c_str()), kSigbaseWriteProtected);
    EXPECT_EQ(readText(locked), "old");
    ::chmod(locked.c_str(), 0644);

    // Incremental mode without kept file text.
    const auto path = folder / "new.ldf";
    // This test never turned the incremental mode off, so the write looks for kept text, finds
    // none and gives up before it creates a file.
    EXPECT_EQ(Access::write(db, path.c_str()), kSigbaseNotWritten);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A path that ends in .dbc, in any case, gets the cluster as DBC text: its nodes, frames and signals.
TEST_F(LdfWriter, ADbcPathGetsTheClusterAsDbcText)
{
    // The second name has the ending in capitals, which a plain comparison with ".dbc" would miss.
    for (const char* name : { "cluster.dbc", "CLUSTER.DBC" }) {
        SCOPED_TRACE(name);
        const auto path = folder / name;
        // On a file system that ignores case both names mean the same file. Removing it first
        // makes sure that each pass checks its own output.
        std::filesystem::remove(path);
        // The write mode is left as it is here, and still the write succeeds: the way to DBC text
        // does not need kept file text.
        ASSERT_EQ(Access::write(db, path.c_str()), kSigbaseOk) << db.GetInfoStringLastDBError();
        ASSERT_TRUE(std::filesystem::exists(path));
        const std::string dbc = readText(path);
        EXPECT_EQ(dbc.find("LIN_description_file"), std::string::npos) << dbc;
        // In DBC terms: message 16 with one byte, sent by S1. "0|8@1+" is start bit 0, length 8,
        // little-endian and unsigned, "(1,0)" is factor 1 and offset 0, and M at the end is the
        // receiver.
        const char* const parts[] = { "BU_: M S1 s2", "BO_ 16 Motor: 1 S1\n SG_ Speed : 0|8@1+ (1,0) [0|0] \"\"  M" };
        for (const char* part : parts) {
            SCOPED_TRACE(part);
            EXPECT_NE(dbc.find(part), std::string::npos) << dbc;
        }
    }
}

TEST_F(LdfWriter, NoGlobalData)
{
    Access::removeGlobal(db);
    // Needed to test the right cause. In incremental mode the missing kept text would give the
    // same result, kSigbaseNotWritten, whether or not there is global data.
    Access::setWriteMode(db, false);
    const auto path = folder / "none.ldf";
    EXPECT_EQ(Access::write(db, path.c_str()), kSigbaseNotWritten);
    EXPECT_EQ(db.GetDbStatus(), kSigbaseNotWritten);
    // The result of the write does not tell the reason; only the code in the last error does.
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), VLINWriteErrors::kNoGlobalDataDefined);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(LdfWriter, ChannelPostfixIsNotWritten)
{
    // Setting a channel name changes the names of the objects: S1 becomes S1_C2. The assertion on
    // the next line makes sure of this, as otherwise the search for "_C2" further down would prove
    // nothing.
    ASSERT_EQ(global->SetChannelName("C2"), 0u);
    ASSERT_STREQ(s1->GetName(), "S1_C2");
    Access::setWriteMode(db, false);
    const auto path = folder / "channel.ldf";
    ASSERT_EQ(Access::write(db, path.c_str()), kSigbaseOk);
    const std::string text = readText(path);
    EXPECT_EQ(text.find("_C2"), std::string::npos) << text;
    // The channel goes into the file as an entry of its own, so leaving the postfix off the names
    // does not lose it.
    EXPECT_NE(text.find("Channel_name = \"C2\";\r\n"), std::string::npos);
    // The write must leave the database as it found it. Flag and names are checked afterwards, so
    // a writer that strips the postfix for its output has to put it back.
    EXPECT_TRUE(global->HasChannelPostfix());
    EXPECT_STREQ(s1->GetName(), "S1_C2");
    EXPECT_STREQ(speed->GetName(), "Speed_C2");
}

TEST_F(LdfWriter, IncrementalWriteRewritesOnlyScheduleTables)
{
    const auto path = folder / "kept.ldf";
    // The kept text as a hand-written file would have it: comments and LF line ends.
    Access::setWriteMode(db, false);
    // A full write first, so that there is a file to edit and a stored path for the later writes
    // without one.
    ASSERT_EQ(Access::write(db, path.c_str()), kSigbaseOk);
    std::string original = readText(path);
    // The comment holds the word Schedule_tables ahead of the real section. A plain text search
    // would cut the kept text here and lose the frames.
    original.insert(original.find("Frames {"), "// the frames /* Schedule_tables */\r\n");
    qor::testing::writeFile(path, original);
    Access::setWriteMode(db, true);
    // Has to come after the edited file is on disk and before the table is added: the kept text
    // must contain the comment, and the new table must count as a change made since.
    Access::keepFileText(db);

    I_lin_db_sched_t* table = Access::table(db, "Normal");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(Access::write(db, nullptr), kSigbaseOk);
    // The kept text up to the tables, the fresh tables with their empty line, the final line end
    // (the empty lines kept after the old tables belong to their section and go with it).
    const std::string expected = original.substr(0, original.find("Schedule_tables {\r\n}"))
        + "Schedule_tables {\r\n Normal {\r\n  }\r\n}\r\n\r\n\r\n";
    // The cut position was searched with the opening brace included, so the mention inside the
    // comment does not match. Everything before it, the comment too, must come back byte for byte.
    EXPECT_EQ(readText(path), expected);

    // Any other change writes the whole file: the renamed signal is in it.
    ASSERT_EQ(speed->SetName("Velocity"), 0u);
    ASSERT_EQ(Access::write(db, nullptr), kSigbaseOk);
    const std::string whole = readText(path);
    EXPECT_NE(whole.find("  Velocity: 8, 0, S1, M ; "), std::string::npos) << whole;
    // The whole file is built from the database, which knows nothing of the hand-written comment,
    // so the comment is gone.
    EXPECT_EQ(whole.find("the frames"), std::string::npos);
    // First and last occurrence are the same place, so the section was written once and no old
    // copy is left behind it.
    EXPECT_EQ(whole.find("Schedule_tables"), whole.rfind("Schedule_tables"));
}

TEST_F(LdfWriter, KeptTextWhoseScheduleLineHidesBehindAComment)
{
    // The scan still finds the section: the fresh tables replace it and the old text is dropped.
    const std::string text = "LIN_description_file;\nNodes { Master: M, 5 ms, 0.1 ms; Slaves: S1; }\n"
                             "Signals { }\nFrames { }\n/* tables */ Schedule_tables { Old { } }\n"
                             "Signal_encoding_types { }\n";
    // The input has LF line ends and sections on one line. The texts that come back end in CR LF,
    // so line ends are converted while the text is split.
    const VLDFSectionText kept = VLDFSectionText::FromText(text);
    EXPECT_TRUE(kept.Has(VLDFSectionText::kScheduleTables));
    // A section runs up to the keyword of the next one. The comment in front of Schedule_tables
    // therefore belongs to Frames and stays when the tables are replaced.
    EXPECT_EQ(kept.Text(VLDFSectionText::kFrames), "Frames { }\r\n/* tables */ ");
    EXPECT_EQ(kept.Text(VLDFSectionText::kScheduleTables), "Schedule_tables { Old { } }\r\n");
    EXPECT_EQ(kept.Text(VLDFSectionText::kSignalEncodingTypes), "Signal_encoding_types { }\r\n");
}

TEST_F(LdfWriter, FailedSavesLeaveTheOldFile)
{
    const auto path = folder / "fault.ldf";
    qor::testing::writeFile(path, "old text");
    Access::setWriteMode(db, false);
    namespace fault = platform::files::fault;
    // Makes the first step of the save fail, then the second, and so on, until a write gets
    // through. The test need not know the number of steps: with five, passes 1 to 5 fail and pass
    // 6 succeeds because its failing step is never reached.
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        // Stops the loop if the write never succeeds, for example because it fails for a reason
        // other than the injected fault.
        ASSERT_LT(step, 50);
        fault::reset();
        fault::failAt(step);
        const SigbaseError result = Access::write(db, path.c_str());
        // Read before the reset that follows, so that the count belongs to this write.
        const int steps = fault::steps();
        fault::reset();
        if (result == kSigbaseOk) {
            // Success is right only if the write ended before the step that was to fail. A failure
            // that was swallowed would show up here.
            EXPECT_LT(steps, step);
            EXPECT_EQ(readText(path), kWholeFile);
            break;
        }
        EXPECT_EQ(result, kSigbaseNotWritten);
        // The old text must be intact after each failed pass. It is also the starting point of the
        // next pass, as the file is not written anew in between.
        EXPECT_EQ(readText(path), "old text");
    }
}

// ---- NCF ----

class NcfWriter : public lintest::NcfDatabaseTest
{
protected:
    void SetUp() override
    {
        SigbaseDatabase::GetLastDbError()->Reset();
        folder = qor::testing::scratchFolder();
    }
    // Returns the text of the complete NCF file for db without saving it, so WholeNode can compare
    // it with the text on disk and ask again after a change.
    std::string written()
    {
        TextOut out;
        VNCFWriter(db).WriteNCF(out);
        return out.text();
    }
    std::filesystem::path folder;
};

TEST_F(NcfWriter, NoNodes)
{
    NcfAccess::global(db, "2.1");
    // The database has no nodes either, yet the missing path is what gets reported: it is checked
    // first.
    EXPECT_EQ(NcfAccess::write(db, nullptr), kSigbaseFileMissing);
    const auto path = folder / "empty.ncf";
    EXPECT_EQ(NcfAccess::write(db, path.c_str()), kSigbaseNotWritten);
    EXPECT_EQ(db.GetDbStatus(), kSigbaseNotWritten);
    // As with the LDF writer, the reason is found only in the last error; the result and the
    // status of the database just say that nothing was written.
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), VLINWriteErrors::kNoNodesDefined);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(NcfWriter, WholeNode)
{
    NcfAccess::global(db, "2.1");
    I_lin_db_ncf_node* node = NcfAccess::node(db, "Slave");
    node->SetProtocolVersion("2.1");
    node->SetSupplierID(0x1e);
    node->SetFunctionID(2);
    node->SetVariant(1);
    // A minimum of 1000 is left out of the text, which then reads "bitrate = automatic ;". The end
    // of this test covers another minimum.
    node->SetMinBitrate(1000);
    node->SetMaxBitrate(20000);
    // With this form the two addresses are expected as a list in hexadecimal, "0x1,0x2", without a
    // blank after the comma.
    node->SetNADForm(1);
    node->AddNAD(1);
    node->AddNAD(2);
    I_lin_db_ncf_frame* frame = node->CreateFrame("Status");
    frame->SetFrameSize(2);
    I_lin_db_sig_t_ext* signal = frame->CreateSignal("Error");
    signal->SetSize(1);
    // Status object and free text are created here, handed to the node and not deleted by the
    // test.
    auto* status = new V_lin_db_ncf_status(&db);
    // The status refers to the signal object itself, so the signal has to exist first. The file
    // then shows its name as error_response.
    status->SetResponseErrorSignal(signal);
    node->SetStatus(status);
    // The blanks before the comma and at the end are deliberate: the text must be written as it
    // is, neither trimmed nor tidied.
    node->SetFreeText(new V_lin_db_ncf_freetext("Hello , world "));

    const std::string expected = "\r\n"
                                 "node_capability_file;\r\n"
                                 "\r\n"
                                 "LIN_language_version = \"2.1\";\r\n"
                                 "\r\n"
                                 "node Slave {\r\n"
                                 " general {\r\n"
                                 "  LIN_protocol_version = \"2.1\";\r\n"
                                 "  supplier = 0x1e;\r\n"
                                 "  function = 0x2;\r\n"
                                 "  variant = 1;\r\n"
                                 "  bitrate = automatic ;\r\n"
                                 " } \r\n"
                                 " diagnostic {\r\n"
                                 "  NAD = 0x1,0x2;\r\n"
                                 " } \r\n"
                                 " frames {\r\n"
                                 "  publish Status {\r\n"
                                 "   length = 2;\r\n"
                                 "   signals {\r\n"
                                 "    Error {init_value = 0; size = 1; offset = 0;\r\n"
                                 "    } \r\n"
                                 "   } \r\n"
                                 "  } \r\n"
                                 " } \r\n"
                                 " status_management {\r\n"
                                 "  error_response = Error;\r\n"
                                 " } \r\n"
                                 " free_text {\r\n"
                                 "  Hello , world \r\n"
                                 " } \r\n"
                                 "} \r\n"
                                 "\r\n";
    EXPECT_EQ(written(), expected);

    const auto path = folder / "node.ncf";
    ASSERT_EQ(NcfAccess::write(db, path.c_str()), kSigbaseOk);
    EXPECT_EQ(readText(path), expected);

    // A minimum other than 1000 bit/s, in kbit/s for a 2.1 node.
    node->SetMinBitrate(2400);
    // 2400 bit/s becomes 2.4 kbps. The maximum of 20000 set above is still not mentioned.
    EXPECT_NE(written().find("  bitrate = automatic min 2.4 kbps ;\r\n"), std::string::npos);
}

// The free text block is written only for a text with at least one character.
TEST_F(NcfWriter, FreeTextBlockOnlyForAText)
{
    // The first three cases keep apart a node without a text object, one whose text is empty and
    // one whose text is a null pointer. All three must give no block.
    const struct
    {
        const char* name;
        bool hasObject;
        const char* text;
        const char* expected; ///< the block, or nullptr for none
    } cases[] = {
        { "no free text", false, nullptr, nullptr },
        { "an empty text", true, "", nullptr },
        { "a text never set", true, nullptr, nullptr },
        { "one character", true, "x", " free_text {\r\n  x\r\n } \r\n" },
        { "a sentence", true, "A node, its text", " free_text {\r\n  A node, its text\r\n } \r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database for each case, so that no text set in an earlier case can reach a later
        // one.
        NCFdbDatabase fresh { nullptr };
        NcfAccess::global(fresh, "2.1");
        I_lin_db_ncf_node* node = NcfAccess::node(fresh, "Slave");
        node->SetProtocolVersion("2.1");
        if (c.hasObject)
            node->SetFreeText(new V_lin_db_ncf_freetext(c.text));
        TextOut out;
        VNCFWriter(fresh).WriteNCF(out);
        const std::string text = out.text();
        const std::size_t at = text.find("free_text");
        if (!c.expected) {
            EXPECT_EQ(at, std::string::npos) << text;
        } else {
            ASSERT_NE(at, std::string::npos) << text;
            // The match starts at the keyword, the block one blank earlier. Stepping back by one
            // brings the indentation into the comparison.
            EXPECT_EQ(text.substr(at - 1, std::strlen(c.expected)), c.expected);
            // The rest of the file after the block must be exactly the node's closing brace and an
            // empty line, so nothing follows the free text inside the node.
            EXPECT_EQ(text.substr(at - 1 + std::strlen(c.expected)), "} \r\n\r\n") << "the node's end follows";
        }
        EXPECT_NE(text.find("node Slave {\r\n"), std::string::npos);
    }
}

// A signal's encoding starts two columns past its name: the type's name for a 2.1 node, the whole
// encoding with its values one under the other for an older one.
TEST_F(NcfWriter, SignalEncodingsLineUpUnderTheSignalName)
{
    struct Case
    {
        const char* name;
        const char* protocol;
        const char* signal;
        std::string expected;
    };
    // The name starts in column 4. For S the encoding goes to 4 + 1 + 2 = 7, for the twelve
    // letters of Mirror_Angle to 18. The second value of an older node stands under the first, 16
    // columns further for "encoding Angle {": 23 and 34.
    const Case cases[] = {
        { "2.1, short name", "2.1", "S",
            "    S {init_value = 0; size = 8; offset = 0;\r\n"
            "       Angle;\r\n"
            "    } \r\n" },
        { "2.1, longer name", "2.1", "Mirror_Angle",
            "    Mirror_Angle {init_value = 0; size = 8; offset = 0;\r\n"
            "                  Angle;\r\n"
            "    } \r\n" },
        { "2.0, short name", "2.0", "S",
            "    S {init_value = 0; size = 8; offset = 0;\r\n"
            "       encoding Angle {physical_value, 0, 250, 0.25, -30, \"deg\";\r\n"
            "                       logical_value, 255, \"invalid\";}; \r\n"
            "    } \r\n" },
        { "2.0, longer name", "2.0", "Mirror_Angle",
            "    Mirror_Angle {init_value = 0; size = 8; offset = 0;\r\n"
            "                  encoding Angle {physical_value, 0, 250, 0.25, -30, \"deg\";\r\n"
            "                                  logical_value, 255, \"invalid\";}; \r\n"
            "    } \r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCFdbDatabase fresh { nullptr };
        NcfAccess::global(fresh, "2.1");
        I_lin_db_ncf_node* node = NcfAccess::node(fresh, "Slave");
        node->SetProtocolVersion(c.protocol);
        I_lin_db_signal_encoding_type* type = node->CreateEncodingType("Angle", 0);
        ASSERT_NE(type, nullptr);
        // A physical range: raw values 0 to 250 with scale 0.25 and offset -30, so a raw 200
        // stands for 20 deg. The unit is passed second here but written last.
        type->InsertValue(new V_lin_db_ncf_encoding_type_comdval(0, "deg", 0, 250, 0.25, -30), 0);
        // A logical value has only a number and a text. The positions 0 and 1 put it after the
        // range, as the expected text has it.
        type->InsertValue(new V_lin_db_ncf_encoding_type_comdval(1, "invalid", 255), 1);
        I_lin_db_ncf_frame* frame = node->CreateFrame("Status");
        frame->SetFrameSize(1);
        I_lin_db_sig_t_ext* signal = frame->CreateSignal(c.signal);
        signal->SetSize(8);
        ASSERT_EQ(signal->SetEncodingType(type), 0u);
        TextOut out;
        VNCFWriter(fresh).WriteNCF(out);
        const std::string text = out.text();
        const std::size_t start = text.find("   signals {\r\n");
        ASSERT_NE(start, std::string::npos) << text;
        // Points just past the heading line, at the first column of the signal's own line. The
        // column is what this test is about, so the comparison has to start there.
        const std::size_t begin = start + std::strlen("   signals {\r\n");
        EXPECT_EQ(text.substr(begin, c.expected.size()), c.expected) << text;
    }
}

} // namespace

// Dynamic frame identifiers in ascending order, each once; a frame that is not dynamic is left out.
TEST_F(LdfWriter, DynamicFrameIdentifiersSortedOnce)
{
    // With no dynamic frame the section is reduced to two line ends, the same pair that kWholeFile
    // contains.
    EXPECT_EQ(section(&VLDFWriter::WriteDynamicFrames), "\r\n\r\n");
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 40);
    I_lin_db_uncond_frame_t* third = Access::frame(db, "Third", 20);
    Access::frame(db, "Static", 30);
    // Second, with identifier 40, is marked before 20 and 16. Neither the order of marking nor
    // that of creation (16, 40, 20) gives the expected 16, 20, 40.
    second->SetIDDynamic(true);
    EXPECT_EQ(section(&VLDFWriter::WriteDynamicFrames), "dynamic_frames {40}\r\n\r\n");
    third->SetIDDynamic(true);
    motor->SetIDDynamic(true);
    EXPECT_EQ(section(&VLDFWriter::WriteDynamicFrames), "dynamic_frames {16, 20, 40}\r\n\r\n");
}

// A comment of several lines: the lines after the first start at the column of the first.
TEST_F(LdfWriter, CommentLinesAfterTheFirstAreIndented)
{
    // The comment has LF line ends, the file CR LF. "  Speed: 8, 0, S1, M ; " is 23 characters
    // long, so the later lines begin with 23 blanks and their own comment sign.
    speed->SetComment("first line\nsecond line\nthird");
    EXPECT_EQ(section(&VLDFWriter::WriteSignals),
        "Signals {\r\n"
        "  Speed: 8, 0, S1, M ; // first line\r\n"
        "                       // second line\r\n"
        "                       // third\r\n"
        "}\r\n"
        "\r\n");
}

// A frame's comment of two lines: the second line under the first, after the frame's closing brace.
TEST_F(NcfWriter, CommentLinesAfterTheFirstAreIndented)
{
    NCFdbDatabase fresh { nullptr };
    NcfAccess::global(fresh, "2.1");
    I_lin_db_ncf_node* node = NcfAccess::node(fresh, "Slave");
    node->SetProtocolVersion("2.1");
    I_lin_db_ncf_frame* frame = node->CreateFrame("F");
    ASSERT_NE(frame, nullptr);
    frame->SetComment("one\ntwo");
    TextOut out;
    VNCFWriter(fresh).WriteNCF(out);
    // The comment begins in column 4 after "  } ", hence four blanks before the second line. No
    // size was set, and the frame is written with length 1. Without signals it gets no signals
    // block.
    EXPECT_NE(out.text().find("  publish F {\r\n   length = 1;\r\n  } // one\r\n    // two\r\n } \r\n"),
        std::string::npos)
        << out.text();
}
