// LDF files opened as LIN databases through the manager: the corpus, the objects the import makes
// beyond the file (diagnostic signals and frames, the bus attribute), and the errors it reports.
#include "zorov/lin/database.h"

#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/codes.h"
#include "zorov/lin/encoding.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/heap_object.h"
#include "zorov/lin/internal/ldf_import.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule_interfaces.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/triggered_frames.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zorov_lin::DatabaseAccess;
using Names = std::vector<std::string>;

// A small valid file; the tests edit single lines of it.
std::string baseLdf()
{
    // The number after each line is its line in the file, and the error tests expect those
    // numbers: Sig1 stands on 10, Sig2 on 11, the Slaves line on 7. A line put in or taken out
    // here shifts them. Many tests also search for exact pieces of this text, indentation and line
    // ends included, so rewording a line makes their edits fail.
    return "LIN_description_file;\n" // 1
           "LIN_protocol_version = \"2.1\";\n" // 2
           "LIN_language_version = \"2.1\";\n" // 3
           "LIN_speed = 19.2 kbps;\n" // 4
           "Nodes {\n" // 5
           "  Master: M, 5 ms, 0.1 ms;\n" // 6
           "  Slaves: S1, S2;\n" // 7
           "}\n" // 8
           "Signals {\n" // 9
           "  Sig1: 8, 0, S1, M;\n" // 10
           "  Sig2: 4, 1, M, S1, S2;\n" // 11
           "}\n" // 12
           "Frames {\n" // 13
           "  F1: 16, S1, 2 {\n" // 14
           "    Sig1, 0;\n" // 15
           "  }\n" // 16
           "  F2: 17, M {\n" // 17
           "    Sig2, 0;\n" // 18
           "  }\n" // 19
           "}\n" // 20
           "Schedule_tables {\n" // 21
           "}\n"; // 22
}

// Replaces the first occurrence alone, so the searched piece must be long enough to hit the
// intended place first. Calls can be nested, each working on the result of the one before.
std::string edited(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns a string. A piece that is not found is recorded as a failure and the
    // text goes on unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Walks the database's own signal list and answers the first object of the name, or null at the
// end. A signal placed in two frames has two objects; to see both, ask the director with
// Objects(name), as the tests of shared signals do.
I_lin_db_sig_t_ext* findSignal(const LINdbDatabase& db, const char* name)
{
    for (I_lin_db_sig_t_ext* s = DatabaseAccess::signals(db); s; s = s->GetNext()) {
        if (std::strcmp(s->GetName(), name) == 0)
            return s;
    }
    return nullptr;
}

// The same walk over the unconditional frames. The diagnostic frames are on this list too, while
// event-triggered frames have a list of their own.
I_lin_db_uncond_frame_t* findFrame(const LINdbDatabase& db, const char* name)
{
    for (I_lin_db_uncond_frame_t* f = DatabaseAccess::frames(db); f; f = f->GetNext()) {
        if (std::strcmp(f->GetName(), name) == 0)
            return f;
    }
    return nullptr;
}

// One database is open at a time: each open closes the one before it, so every database, node,
// signal or frame pointer taken earlier is dead after the next open. The tests that compare two
// databases therefore copy what they need into strings first.
class LdfImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        // The last error is reached through a static call and outlives a single database, so one
        // left by an earlier test would be read as this test's result.
        SigbaseDatabase::GetLastDbError()->Reset();
    }
    void TearDown() override
    {
        // Null when nothing was opened, or when a test has closed the database itself and cleared
        // the handle.
        if (opened)
            manager.CloseDatabase(opened, false);
    }

    /// Opens the text as a file through the manager; the database, or null when the open failed.
    LINdbDatabase* open(const std::string& text, SigbaseError* result = nullptr)
    {
        // The counter serves file names and database names alike, so one call uses two numbers:
        // the first call writes t1.ldf and opens it as Lin2, the next writes t3.ldf and opens it
        // as Lin4. No file or name is used twice within a test.
        const std::string path = dbtest::writeText(folder / ("t" + std::to_string(++count) + ".ldf"), text);
        return openPath(path, result);
    }
    LINdbDatabase* openPath(const std::string& path, SigbaseError* result = nullptr)
    {
        if (opened)
            manager.CloseDatabase(opened, false);
        // Cleared before the next attempt, so that an open which fails without setting the handle
        // does not leave the closed database's handle for TearDown to close again.
        opened = nullptr;
        const std::string dbName = "Lin" + std::to_string(++count);
        // The manager hands back its handle for the database through the second argument. That
        // handle, not the path, is what closing, reopening and looking up the LIN database take.
        const SigbaseError status = manager.OpenDatabase(path.c_str(), &opened, dbName.c_str(), 0);
        if (result)
            *result = status;
        // The handle is turned into a database after a successful open only; a failure answers
        // null and leaves its status in the result, if the caller asked for one.
        return status == kSigbaseOk ? manager.GetLINDatabase(opened) : nullptr;
    }

    static I_lin_db_sig_t_ext* signal(const LINdbDatabase& db, const char* name)
    {
        return findSignal(db, name);
    }
    static I_lin_db_uncond_frame_t* frame(const LINdbDatabase& db, const char* name)
    {
        return findFrame(db, name);
    }
    static V_lin_db_sym_t* node(const LINdbDatabase& db, const char* name)
    {
        // The nodes are chained through their symblk base, so the walk runs over that type and the
        // hit is cast down in two steps, first to the LIN node and then to its V_ class, on which
        // the tests ask whether a value is the default.
        for (symblk* n = DatabaseAccess::nodes(db); n; n = n->next) {
            if (std::strcmp(n->name, name) == 0)
                return static_cast<V_lin_db_sym_t*>(static_cast<I_lin_db_sym_t*>(n));
        }
        return nullptr;
    }
    static Names subscribers(const I_lin_db_sig_t_ext& s)
    {
        Names names;
        for (const I_lin_db_sig_subscriber* entry = s.GetSubscribers(); entry; entry = entry->GetNext())
            names.push_back(entry->GetNode() ? entry->GetNode()->GetName() : "(none)");
        // Sorted, so that comparisons do not depend on the order in which the import links
        // subscribers. An expected list must therefore be written in sorted order as well.
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The signal records of the frame's message, in list order.
    static std::vector<const sigblk*> placed(const I_lin_db_uncond_frame_t& f)
    {
        // Reads the signals through the msgblk base of the frame, the message as the CAN view sees
        // it, instead of through the LIN getters. A test that uses this checks that both views
        // were kept in step.
        std::vector<const sigblk*> records;
        for (const sigblk* record = static_cast<const msgblk&>(f).signals; record; record = record->next)
            records.push_back(record);
        return records;
    }
    static Names transmitters(const I_lin_db_uncond_frame_t& f)
    {
        // Left unsorted, unlike the subscribers: the expected names stand in list order. An entry
        // whose node has been deleted shows as "(none)", so that it is still counted.
        Names names;
        for (const rxblk* entry = static_cast<const msgblk&>(f).transmitters; entry; entry = entry->next)
            names.push_back(entry->symbol ? entry->symbol->name : "(none)");
        return names;
    }

    // Declared before the manager, so it is constructed first and destroyed last: the scripted
    // user interface is in place for as long as the manager exists.
    platform::ui::ScriptedUi ui;
    fs::path folder;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    const char* opened = nullptr;
    int count = 0;
};

// ---- the corpus ----

struct Refused
{
    // Code and line are compared with the last database error after the refused open; the reason
    // is only printed with a failure.
    unsigned code;
    unsigned line;
    const char* reason;
};

// The corpus files that the grammar refuses (the texts are in the converter's corpus test).
const std::map<std::string, Refused> kRefused = {
    { "no_signal_subscribers.ldf",
        { VInvalidDBErrors::kLinWrongKeyword, 15, "its Nodes section has no Slaves line" } },
};

// Opens each .ldf file below the corpus folder through the manager. A listed file must fail with
// its code and line; any other must open and show the master node, the global data and the
// diagnostic frames. A new corpus file needs no entry here unless it is to be refused.
TEST_F(LdfImport, EveryCorpusFileOpensOrIsRefusedAsListed)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "ldf")) {
        if (entry.is_regular_file() && entry.path().extension() == ".ldf")
            files.push_back(entry.path());
    }
    // The directory iterator gives files in no specified order; sorting makes the traces and the
    // first failure the same from run to run.
    std::sort(files.begin(), files.end());
    // A folder without LDF files would otherwise skip the whole loop and fail merely on the count
    // at the end, which says little about the cause.
    ASSERT_FALSE(files.empty());
    std::size_t refused = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        SigbaseDatabase::GetLastDbError()->Reset();
        SigbaseError result = kSigbaseOk;
        LINdbDatabase* db = openPath(file.string(), &result);
        // The lookup goes by the bare file name, without its folder. A second file of a listed
        // name in another folder would be expected to fail as well, and would then upset the count
        // after the loop.
        if (auto it = kRefused.find(name); it != kRefused.end()) {
            SCOPED_TRACE(it->second.reason);
            ++refused;
            EXPECT_EQ(result, kSigbaseFailed);
            EXPECT_EQ(db, nullptr);
            EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), it->second.code);
            EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorLine(), it->second.line);
            EXPECT_NE(manager.GetInfoStringLastDBError(), nullptr);
            continue;
        }
        // Fatal, so the first file that is refused without being listed ends the test, and the
        // files after it are not looked at in that run. The message of the failed open is printed
        // with it.
        ASSERT_EQ(result, kSigbaseOk)
            << (manager.GetInfoStringLastDBError() ? manager.GetInfoStringLastDBError() : "");
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->GetDbStatus(), 0);
        ASSERT_NE(db->GetLINGlobal(), nullptr);
        EXPECT_NE(db->GetMasterNode(), nullptr);
        // The diagnostic frames exist in every accepted file (made by the import or by the file).
        // A channel name is appended to the names.
        const char* channel = nullptr;
        // With a channel named C1 the postfix is "_C1" and the frame looked for is MasterReq_C1;
        // without a channel name the postfix is empty and the plain name is used.
        const std::string postfix
            = db->GetLINGlobal()->GetChannelName(&channel) && channel ? std::string("_") + channel : "";
        const I_lin_db_uncond_frame_t* request = frame(*db, ("MasterReq" + postfix).c_str());
        const I_lin_db_uncond_frame_t* response = frame(*db, ("SlaveResp" + postfix).c_str());
        ASSERT_NE(request, nullptr);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(request->GetFrameID(), 60);
        EXPECT_EQ(response->GetFrameID(), 61);
        // One record for each of the eight data bytes of the request.
        EXPECT_EQ(placed(*request).size(), 8u);
        // Every frame of the file is a message of the CAN view.
        std::size_t frames = 0;
        for (I_lin_db_uncond_frame_t* f = DatabaseAccess::frames(*db); f; f = f->GetNext()) {
            ++frames;
            EXPECT_TRUE(DatabaseAccess::onMessageList(*db, f)) << f->GetName();
        }
        // Three is the least an accepted corpus file can show: the two diagnostic frames and one
        // of its own.
        EXPECT_GE(frames, 3u);
    }
    // Each listed file must have been met exactly once. An entry whose file was renamed or removed
    // would go unnoticed in the loop and shows here.
    EXPECT_EQ(refused, kRefused.size());
}

// Reads one text twice, from a registered memory text and from a file, and compares complete
// dumps, so that a difference in any dumped property shows without a check of its own.
TEST_F(LdfImport, TheSameTextFromMemoryGivesTheSameDatabase)
{
    const std::string text = baseLdf();
    const std::string name = sig_db_register_memory_text(text);
    // Five characters, the length of "DMP::", are cut off the registered name and the longer
    // prefix with the LDF part takes their place, which makes the memory text open as an LDF file.
    LINdbDatabase* fromMemory = openPath("DMP::LDF::" + name.substr(5));
    ASSERT_NE(fromMemory, nullptr);
    // Dumped into a string at once, because the second open closes this database.
    const std::string memoryDump = dbtest::dumpDatabase(*fromMemory);
    // The text is unregistered only after the open, which still had to read it by this name.
    sig_db_unregister_memory_text(name);
    LINdbDatabase* fromFile = open(text);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(dbtest::dumpDatabase(*fromFile), memoryDump);
    // Equal dumps would prove little if both lacked what the import adds, so one diagnostic signal
    // is looked for by name.
    EXPECT_NE(memoryDump.find("MasterReqB7"), std::string::npos);
}

// ---- what the import adds ----

TEST_F(LdfImport, WithoutScheduleTablesTheDiagnosticObjectsAreMadeAfterTheWalk)
{
    // The base file has a Schedule_tables section without a table in it. No table is made, so
    // nothing during the walk calls for the diagnostic objects, and they come from the calls at
    // its end.
    LINdbDatabase* db = open(baseLdf());
    ASSERT_NE(db, nullptr);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::string digit = std::to_string(i);
        I_lin_db_sig_t_ext* request = signal(*db, ("MasterReqB" + digit).c_str());
        I_lin_db_sig_t_ext* response = signal(*db, ("SlaveRespB" + digit).c_str());
        ASSERT_NE(request, nullptr);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(request->GetSize(), 8);
        EXPECT_EQ(request->GetInitValue(), 0);
        // Byte i of the eight starts at bit 8 * i, for example MasterReqB3 at bit 24. Request and
        // response signals have the same layout, each in its own frame.
        EXPECT_EQ(request->GetStartBit(), 8 * i);
        EXPECT_EQ(response->GetStartBit(), 8 * i);
        // The master publishes the request signals and all slaves subscribe to them. The response
        // runs the other way, but several slaves may send it, so its signals have no single
        // publisher and the slaves are entered as transmitters of the frame instead.
        ASSERT_NE(request->GetPublisher(), nullptr);
        EXPECT_STREQ(request->GetPublisher()->GetName(), "M");
        EXPECT_EQ(subscribers(*request), (Names { "S1", "S2" }));
        EXPECT_EQ(response->GetPublisher(), nullptr);
        EXPECT_EQ(subscribers(*response), (Names { "M" }));
    }
    I_lin_db_uncond_frame_t* request = frame(*db, "MasterReq");
    I_lin_db_uncond_frame_t* response = frame(*db, "SlaveResp");
    ASSERT_NE(request, nullptr);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(request->GetFrameID(), 60);
    EXPECT_EQ(response->GetFrameID(), 61);
    EXPECT_EQ(request->GetFrameSize(), 8);
    EXPECT_EQ(response->GetFrameSize(), 8);
    ASSERT_NE(request->GetPublisher(), nullptr);
    EXPECT_STREQ(request->GetPublisher()->GetName(), "M");
    EXPECT_EQ(transmitters(*response), (Names { "S1", "S2" }));
    EXPECT_EQ(placed(*request).size(), 8u);
    EXPECT_EQ(placed(*response).size(), 8u);
    // The file's frames come first, the diagnostic ones after them.
    EXPECT_STREQ(DatabaseAccess::frames(*db)->GetName(), "F1");
}

// The import gives the database one attribute definition, BusType, and one value of it. The second
// round reopens the database, which must build the pair anew and not add another to the one
// already there.
TEST_F(LdfImport, TheNetworkHasExactlyTheBusTypeAttribute)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LINdbDatabase* db = open(baseLdf());
        ASSERT_NE(db, nullptr);
        if (round == 1) {
            ASSERT_EQ(manager.ReopenDatabase(opened), kSigbaseOk);
        }
        const attr_def* definitions = SigbaseDatabaseTestAccess::definitions(*db);
        ASSERT_NE(definitions, nullptr);
        // No next definition means exactly one; the same check on the values follows below.
        EXPECT_EQ(definitions->next, nullptr);
        EXPECT_STREQ(definitions->name, "BusType");
        EXPECT_EQ(definitions->obj, kObjDatabase);
        EXPECT_EQ(definitions->dtyp, kDtypString);
        EXPECT_STREQ(definitions->default_value.text, "LIN");
        const attr* values = SigbaseDatabaseTestAccess::values(*db);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->next, nullptr);
        // Compares pointers: the value must refer to the definition on the list, not to an equal
        // one elsewhere.
        EXPECT_EQ(values->def, definitions);
        EXPECT_STREQ(values->value.text, "LIN");
    }
}

// Reopening must report a bad file as a first open does. The expected status is therefore taken
// from an open of the same broken text and not written down here.
TEST_F(LdfImport, ReopeningAFileThatNoLongerReadsReportsItsError)
{
    const std::string broken = edited(baseLdf(), "Signals {", "Signals {{");
    SigbaseError opening = kSigbaseOk;
    EXPECT_EQ(open(broken, &opening), nullptr);
    ASSERT_NE(opening, kSigbaseOk);
    const std::string path = dbtest::writeText(folder / "reopened.ldf", baseLdf());
    ASSERT_NE(openPath(path), nullptr);
    // Overwrites the file under the path that is open now, so that the reopen reads the broken
    // text where the first read found a good one.
    dbtest::writeText(folder / "reopened.ldf", broken);
    EXPECT_EQ(manager.ReopenDatabase(opened), opening);
}

TEST_F(LdfImport, ASignalInTwoFramesIsTwoRegisteredObjects)
{
    // Puts Sig1 into F2 at bit 8 while it stays in F1 at bit 0, so one signal of the file has two
    // places and needs two start bits.
    LINdbDatabase* db = open(edited(baseLdf(), "    Sig2, 0;\n", "    Sig2, 0;\n    Sig1, 8;\n"));
    ASSERT_NE(db, nullptr);
    // The director lists the objects that share a name, and the first of them is the one on the
    // database's signal list. Since a start bit belongs to the object, code that changes a shared
    // signal has to reach them all.
    const auto objects = DatabaseAccess::director(*db).Objects("Sig1");
    ASSERT_EQ(objects.size(), 2u);
    I_lin_db_sig_t_ext* first = signal(*db, "Sig1");
    EXPECT_EQ(static_cast<I_lin_db_sig_t_ext*>(objects[0]), first);
    EXPECT_NE(objects[1], objects[0]);
    EXPECT_EQ(first->GetStartBit(), 0);
    EXPECT_EQ(objects[1]->GetStartBit(), 8);
    // Each frame holds its own object.
    EXPECT_EQ(frame(*db, "F1")->GetSignals(), first);
    const auto inSecond = placed(*frame(*db, "F2"));
    EXPECT_NE(
        std::find(inSecond.begin(), inSecond.end(), static_cast<const sigblk*>(objects[1])), inSecond.end());
    EXPECT_EQ(
        std::find(inSecond.begin(), inSecond.end(), static_cast<const sigblk*>(objects[0])), inSecond.end());
    // The other signal stays in one frame.
    EXPECT_EQ(DatabaseAccess::director(*db).Objects("Sig2").size(), 0u);
}

// The diagnostic signals are placed in the diagnostic frames as the file's signals are in theirs:
// a diagnostic signal that is in another frame too (placed there by the file, or afterwards) has
// an object of its own in each, and every frame keeps exactly its own records.
TEST_F(LdfImport, DiagnosticSignalsInAnotherFrameTooHaveAnObjectInEach)
{
    struct Case
    {
        const char* label;
        std::string text;
        // True when the test itself adds the signal to F1 after the open; false when the text
        // already places it there. The two orders leave the original object in different frames,
        // which the last checks tell apart.
        bool placedAfterwards;
    };
    const Case cases[] = {
        { "made by the import, then placed in a frame", baseLdf(), true },
        // MasterReqB8 is no diagnostic signal: it stays out of the request frame.
        { "a signal of the file of a diagnostic name, in a frame of the file",
            edited(
                edited(baseLdf(), "  Sig2: 4, 1, M, S1, S2;\n",
                    "  Sig2: 4, 1, M, S1, S2;\n  MasterReqB3: 8, 0, M, S1;\n  MasterReqB8: 8, 0, M, S1;\n"),
                "    Sig1, 0;\n", "    Sig1, 0;\n    MasterReqB3, 8;\n"),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LINdbDatabase* db = open(c.text);
        ASSERT_NE(db, nullptr);
        I_lin_db_uncond_frame_t* request = frame(*db, "MasterReq");
        I_lin_db_uncond_frame_t* f1 = frame(*db, "F1");
        ASSERT_NE(request, nullptr);
        ASSERT_NE(f1, nullptr);
        I_lin_db_sig_t_ext* shared = signal(*db, "MasterReqB3");
        ASSERT_NE(shared, nullptr);
        if (c.placedAfterwards) {
            // Before it is placed a second time, the one object belongs to the request frame the
            // import put it in.
            EXPECT_EQ(shared->message, static_cast<msgblk*>(request));
            // The signal already has a frame, so F1 gets a further object of the same name and the
            // one passed in stays in MasterReq.
            f1->AddSignal(shared, 0);
        }

        const auto inF1 = placed(*f1);
        // Exactly two: Sig1 and the shared signal. A record of the other frame that slipped into
        // this list would raise the count.
        ASSERT_EQ(inF1.size(), 2u);
        EXPECT_STREQ(inF1[0]->name, "Sig1");
        EXPECT_STREQ(inF1[1]->name, "MasterReqB3");
        const auto inRequest = placed(*request);
        ASSERT_EQ(inRequest.size(), 8u);
        // All eight bytes stand in order, each pointing back to the request frame and starting at
        // 8 * i. In the second case MasterReqB3 thus starts at bit 24 here and at bit 8 in F1,
        // which needs separate objects.
        for (std::size_t i = 0; i < inRequest.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(inRequest[i]->name, "MasterReqB" + std::to_string(i));
            EXPECT_EQ(inRequest[i]->message, static_cast<const msgblk*>(request));
            EXPECT_EQ(inRequest[i]->start_bit, 8 * i);
        }
        EXPECT_EQ(inF1[1]->message, static_cast<const msgblk*>(f1));
        EXPECT_NE(inF1[1], inRequest[3]);
        // The shared byte has two objects; its neighbour MasterReqB2 is in one frame and so has no
        // entry in the director.
        EXPECT_EQ(DatabaseAccess::director(*db).Objects("MasterReqB3").size(), 2u);
        EXPECT_EQ(DatabaseAccess::director(*db).Objects("MasterReqB2").size(), 0u);
        // The file's signal is its own frame's object; the one made by the import stays in its frame.
        EXPECT_EQ(static_cast<const sigblk*>(shared), c.placedAfterwards ? inRequest[3] : inF1[1]);
        if (!c.placedAfterwards) {
            EXPECT_EQ(inF1[1]->start_bit, 8);
        }
        EXPECT_EQ(placed(*frame(*db, "SlaveResp")).size(), 8u);
    }
}

// S1 leaves out the timing values and the third part of its product_id, S2 gives them. The node
// must hold usable values in both cases and still know which of them came from the file.
TEST_F(LdfImport, NodeAttributesKeepWhetherTheFileGaveTheValue)
{
    const std::string attributes = "Node_attributes {\n"
                                   "  S1 {\n"
                                   "    LIN_protocol = \"2.1\";\n"
                                   "    configured_NAD = 0x10;\n"
                                   "    product_id = 0x1234, 0x5678;\n"
                                   "    response_error = Sig1;\n"
                                   "    configurable_frames { F1; }\n"
                                   "  }\n"
                                   "  S2 {\n"
                                   "    LIN_protocol = \"2.0\";\n"
                                   "    configured_NAD = 0x11;\n"
                                   "    product_id = 0x1234, 0x5679, 3;\n"
                                   "    response_error = Sig1;\n"
                                   "    P2_min = 150 ms;\n"
                                   "    ST_min = 20 ms;\n"
                                   "    configurable_frames { F1; F2; }\n"
                                   "  }\n"
                                   "}\n";
    // The section goes in front of the first "Schedule_tables" of the text, after the frames it
    // names.
    LINdbDatabase* db = open(edited(baseLdf(), "Schedule_tables", attributes + "Schedule_tables"));
    ASSERT_NE(db, nullptr);
    V_lin_db_sym_t* s1 = node(*db, "S1");
    V_lin_db_sym_t* s2 = node(*db, "S2");
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    // Absent: the defaults, not given.
    EXPECT_EQ(s1->GetP2Min(), 50.0f);
    EXPECT_TRUE(s1->IsP2MinDefault());
    EXPECT_EQ(s1->GetSTMin(), 0.0f);
    EXPECT_TRUE(s1->IsSTMinDefault());
    EXPECT_TRUE(s1->IsVariantUndefined());
    // Given.
    EXPECT_EQ(s2->GetP2Min(), 150.0f);
    EXPECT_FALSE(s2->IsP2MinDefault());
    EXPECT_EQ(s2->GetSTMin(), 20.0f);
    EXPECT_FALSE(s2->IsSTMinDefault());
    // The third number of product_id is the variant: S2 gives 3, while S1 stops after two numbers
    // and counts as undefined. The first two are the supplier and the function, 0x1234 and 0x5679
    // for S2.
    EXPECT_EQ(s2->GetVariant(), 3);
    EXPECT_EQ(s1->GetConfiguredNAD(), 0x10);
    EXPECT_EQ(s2->GetSupplierID(), 0x1234);
    EXPECT_EQ(s2->GetFunctionID(), 0x5679);
    EXPECT_FLOAT_EQ(s1->GetProtocolNumber(), 2.1f);
    EXPECT_FLOAT_EQ(s2->GetProtocolNumber(), 2.0f);
    ASSERT_NE(s1->GetResponseErrorSignal(), nullptr);
    EXPECT_STREQ(s1->GetResponseErrorSignal()->GetName(), "Sig1");
    int configurable = 0;
    for (const I_lin_db_sym_conf_frames* entry = s2->GetConfigurableFrames(); entry; entry = entry->GetNext())
        ++configurable;
    EXPECT_EQ(configurable, 2);
    // A file of version 2.x without the section is a conflict; with it, not.
    EXPECT_EQ(
        LINdbDatabaseTestAccess::conflicts(*db) & VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File,
        0u);
    // This open closes the first database, so s1 and s2 must not be used from here on.
    LINdbDatabase* without = open(baseLdf());
    ASSERT_NE(without, nullptr);
    EXPECT_NE(LINdbDatabaseTestAccess::conflicts(*without)
            & VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File,
        0u);
}

TEST_F(LdfImport, AByteArrayInitValueKeepsItsBytes)
{
    // Sixteen bits take two bytes, and the value in braces gives one number for each, kept in the
    // order written.
    LINdbDatabase* db = open(edited(baseLdf(), "Sig2: 4, 1, M", "Sig2: 16, {1, 2}, M"));
    ASSERT_NE(db, nullptr);
    I_lin_db_sig_t_ext* s = signal(*db, "Sig2");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsByteArray());
    ASSERT_EQ(s->GetInitValueCount(), 2);
    EXPECT_EQ(s->GetInitValueByte(0), 1);
    EXPECT_EQ(s->GetInitValueByte(1), 2);
}

// Builds two tables and two event-triggered frames that name them crosswise, and checks the kind
// of each slot and the table each frame ends up with.
TEST_F(LdfImport, ScheduleTablesGetTheirSlotsAndCollisionTables)
{
    std::string text = edited(baseLdf(), "  F2: 17, M {\n", "  MasterReqX: 18, M {\n  }\n  F2: 17, M {\n");
    // The empty section is taken out so that the event-triggered frames can be appended in front
    // of the real tables. They name T1 and T2 before either exists, so the links can be made only
    // once the tables have been read.
    text = edited(text, "Schedule_tables {\n}\n", "");
    text += "Event_triggered_frames {\n"
            "  E1: T2, 0x20, F1;\n"
            "  E2: T1, 0x21, F1;\n"
            "}\n"
            "Schedule_tables {\n"
            "  T1 {\n"
            "    MasterReq delay 10 ms;\n"
            "    MasterReqX delay 10 ms;\n"
            "    E1 delay 10 ms;\n"
            "  }\n"
            "  T2 {\n"
            "    F1 delay 10 ms;\n"
            "  }\n"
            "}\n";
    LINdbDatabase* db = open(text);
    ASSERT_NE(db, nullptr);
    I_lin_db_sched_t* first = DatabaseAccess::scheduleTables(*db);
    ASSERT_NE(first, nullptr);
    ASSERT_STREQ(first->GetName(), "T1");
    I_lin_db_sched_t* second = first->GetNext();
    ASSERT_NE(second, nullptr);
    std::vector<int> kinds;
    for (I_lin_db_schedt_slot* slot = first->GetSlots(); slot; slot = slot->GetNext())
        kinds.push_back(slot->GetType());
    // Sorted, because this test asks which kinds were made and not in what order; the interface
    // tests further down check the order.
    std::sort(kinds.begin(), kinds.end());
    // MasterReq: diagnostic (1); MasterReqX: unconditional (0); E1: event-triggered (2).
    EXPECT_EQ(kinds, (std::vector<int> { 0, 1, 2 }));
    // The tables are named in the order opposite to theirs: both are found.
    I_lin_db_event_triggered_frames* e1 = DatabaseAccess::eventTriggeredFrames(*db);
    ASSERT_NE(e1, nullptr);
    I_lin_db_event_triggered_frames* e2 = e1->GetNext();
    ASSERT_NE(e2, nullptr);
    // E1 names T2 and E2 names T1, so a link made by position instead of by name would give each
    // the other's table.
    EXPECT_EQ(e1->GetCollisionResolvingTable(), second);
    EXPECT_EQ(e2->GetCollisionResolvingTable(), first);
    // The event-triggered frame's message record takes the size it reports (its frame's, 2).
    EXPECT_EQ(static_cast<const msgblk*>(e1)->dlc, 2);
}

// Schedule slots and subscribers are blocks of the library heap: each one made takes a block, each
// one deleted gives it back, whether the database or the caller deletes it, and closing the database
// gives back every block it took.
TEST_F(LdfImport, SlotsAndSubscribersTakeAndGiveBackLibraryHeapBlocks)
{
    // A trial block shows whether this build's library heap counts at all. Where it is plain
    // malloc the count stays 0, and the comparisons below would say nothing.
    void* probe = sig_db_malloc(8);
    const bool counted = sig_db_blocks_in_use() > 0;
    sig_db_mfree(probe);
    if (!counted)
        GTEST_SKIP() << "the library heap is plain malloc here and counts no blocks";
    // Taken before the open, as the base line the count has to return to after the close.
    const std::size_t before = sig_db_blocks_in_use();
    LINdbDatabase* db = open(edited(baseLdf(), "Schedule_tables {\n}\n",
        "Schedule_tables {\n  T1 {\n    F1 delay 10 ms;\n    F2 delay 10 ms;\n    MasterReq delay 10 ms;\n  }\n}\n"));
    ASSERT_NE(db, nullptr);
    I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(*db);
    I_lin_db_sig_t_ext* sig1 = signal(*db, "Sig1");
    ASSERT_TRUE(table && sig1);
    // This local hides the fixture's handle of the same name, which is why the handle is written
    // this->opened further down.
    const std::size_t opened = sig_db_blocks_in_use();
    EXPECT_GT(opened, before);

    // Adding a slot answers 0 on success. The slot and the subscriber added next take one block
    // each, so the count rises by two.
    ASSERT_EQ(table->AddUncFrameSlot(10, frame(*db, "F2"), 0), 0u);
    I_lin_db_sig_subscriber* added = sig1->AddSubscriber(node(*db, "S2"), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(sig_db_blocks_in_use(), opened + 2);
    // A subscriber taken out is the caller's to delete.
    ASSERT_EQ(sig1->RemoveSubscriber(added), added);
    delete added;
    EXPECT_EQ(sig_db_blocks_in_use(), opened + 1);
    // Unlike RemoveSubscriber, this deletes the slot itself: the count falls without a delete
    // here. It takes the first slot, F1, which leaves F2, MasterReq and the added F2, the three
    // counted below.
    table->RemoveSlot(table->GetSlots());
    EXPECT_EQ(sig_db_blocks_in_use(), opened);
    EXPECT_EQ(subscribers(*sig1), (Names { "M" }));
    int slots = 0;
    for (I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext())
        ++slots;
    EXPECT_EQ(slots, 3);

    manager.CloseDatabase(this->opened, false);
    // Keeps TearDown from closing the same database a second time.
    this->opened = nullptr;
    EXPECT_EQ(sig_db_blocks_in_use(), before);
}

TEST(LibraryHeapObject, ABlockThatCannotBeHadThrows)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the program at an allocation this large";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The feature test stands in a condition of its own inside the #elif, because a preprocessor
    // without __has_feature could not parse it even behind a defined() in the same expression.
    GTEST_SKIP() << "AddressSanitizer stops the program at an allocation this large";
#endif
#endif
    // Half of the largest size is more than any heap can give. The function must throw here and
    // not answer null, since the makers of heap objects build straight into the block it returns.
    EXPECT_THROW(zorov_lin::heapObjectBlock(static_cast<std::size_t>(-1) / 2), std::bad_alloc);
    void* block = zorov_lin::heapObjectBlock(24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, std::string(24, '\0').data(), 24), 0) << "zero-filled";
    sig_db_mfree(block);
}

// A schedule entry's slot is diagnostic for exactly the two diagnostic frame names; a frame of the
// file whose name merely starts like one, or with their first letter, gets an unconditional slot.
TEST_F(LdfImport, OnlyTheDiagnosticFrameNamesGiveDiagnosticSlots)
{
    struct Case
    {
        const char* frame;
        // False for the two diagnostic frames, which the import makes itself; the other names have
        // to be declared, or the slot would name no frame.
        bool declared; ///< a frame of the file
        int type; ///< of the one slot
    };
    // The names vary around the diagnostic ones: longer than one of them, cut short, or sharing
    // just the first letter. A comparison of a prefix or of the first character would give one of
    // these rows type 1.
    const Case cases[] = {
        { "MasterReq", false, 1 },
        { "SlaveResp", false, 1 },
        { "MasterReqX", true, 0 },
        { "SlaveRespQwil", true, 0 },
        { "MasterRe", true, 0 },
        { "Slave", true, 0 },
        { "Mzeta", true, 0 },
        { "Szeta", true, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frame);
        std::string text = baseLdf();
        // The extra frame takes identifier 18, which neither F1 (16) nor F2 (17) uses, and no
        // signals.
        if (test.declared)
            text = edited(
                text, "  F2: 17, M {\n", std::string("  ") + test.frame + ": 18, M {\n  }\n  F2: 17, M {\n");
        text = edited(text, "Schedule_tables {\n}\n",
            std::string("Schedule_tables {\n  T1 {\n    ") + test.frame + " delay 10 ms;\n  }\n}\n");
        LINdbDatabase* db = open(text);
        ASSERT_NE(db, nullptr);
        I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(*db);
        ASSERT_NE(table, nullptr);
        I_lin_db_schedt_slot* slot = table->GetSlots();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->GetType(), test.type);
        // A single entry must give a single slot, also for the names the import knows by heart.
        EXPECT_EQ(slot->GetNext(), nullptr);
    }
}

// A J2602 file gives its version as a text and not as a plain number. The master keeps that text
// as written and takes 2.0 as the number, so code that compares protocol numbers treats it as a
// LIN 2 node.
TEST_F(LdfImport, J2602MasterTakesProtocolTwo)
{
    LINdbDatabase* db
        = openPath((fs::path(QOR_SHARED_TESTDATA) / "ldf" / "ldfparser" / "j2602_1.ldf").string());
    ASSERT_NE(db, nullptr);
    I_lin_db_sym_t* master = db->GetMasterNode();
    ASSERT_NE(master, nullptr);
    EXPECT_FLOAT_EQ(master->GetProtocolNumber(), 2.0f);
    const char* text = nullptr;
    master->GetProtocolVersion(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "J2602_1_1.0");
}

// ---- errors ----

TEST_F(LdfImport, ErrorsGiveStatusOneTheirCodeAndLine)
{
    struct Case
    {
        const char* label;
        std::string text;
        unsigned code;
        unsigned line;
        const char* name;
    };
    const Case cases[] = {
        { "a missing semicolon", edited(baseLdf(), "  Sig1: 8, 0, S1, M;\n", "  Sig1: 8, 0, S1, M\n"),
            VInvalidDBErrors::kLinParseError, 11, "Sig2" },
        { "a node both master and slave", edited(baseLdf(), "Slaves: S1, S2;", "Slaves: S1, M;"),
            VInvalidDBErrors::kObjectNotUnique, 7, "M" },
        { "an undefined publisher", edited(baseLdf(), "Sig1: 8, 0, S1, M;", "Sig1: 8, 0, S9, M;"),
            VInvalidDBErrors::kObjectNotDefined, 10, "S9" },
        { "an empty file", "", VInvalidDBErrors::kLinWrongKeyword, 1, "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // Without the reset, a row that failed without setting an error would be compared with the
        // values of the row before.
        SigbaseDatabase::GetLastDbError()->Reset();
        SigbaseError result = kSigbaseOk;
        EXPECT_EQ(open(row.text, &result), nullptr);
        EXPECT_EQ(result, kSigbaseFailed);
        EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), row.code);
        EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorLine(), row.line);
        EXPECT_STREQ(SigbaseDatabase::GetLastDbError()->GetErrorName(), row.name);
        // The next file is read from the start.
        EXPECT_NE(open(baseLdf()), nullptr);
    }
}

// Gives F2 the identifier 61, which belongs to the diagnostic frame SlaveResp. The open must fail
// with a code of its own for this, not with the one for a name used twice.
TEST_F(LdfImport, AReservedIdentifierIsReportedWithItsKind)
{
    std::string text = edited(baseLdf(), "  F2: 17, M {\n", "  F2: 61, M {\n");
    text = edited(text, "Schedule_tables {\n}\n", "");
    text += "Schedule_tables {\n"
            "  T1 {\n"
            "    MasterReq delay 10 ms;\n"
            "  }\n"
            "}\n";
    SigbaseError result = kSigbaseOk;
    EXPECT_EQ(open(text, &result), nullptr);
    EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), VInvalidDBErrors::kReservedIdInconsistency);
}

TEST_F(LdfImport, AFileThatCannotBeReadIsAFailureWithTheReason)
{
    // No manager: the database of a path that names no registered text.
    LINdbDatabase db("DMP::LDF::999999");
    // Status 1 marks a database whose reading failed. The constructor does not throw for it, so
    // whoever makes a database without the manager has to ask for the status.
    EXPECT_EQ(db.GetDbStatus(), 1);
    ASSERT_NE(db.GetInfoStringLastDBError(), nullptr);
    EXPECT_NE(std::string(db.GetInfoStringLastDBError()).find("Cannot open |DMP::LDF::999999| for read"),
        std::string::npos)
        << db.GetInfoStringLastDBError();
    // Without the line end that closes the run's messages.
    const std::string info = db.GetInfoStringLastDBError();
    // Checked before back(), which must not be called on an empty string.
    ASSERT_FALSE(info.empty());
    EXPECT_NE(info.back(), '\n');
    EXPECT_NE(info.back(), ' ');
    // The failure came before any content was read, so there is neither global data nor a node.
    // Callers have to expect a null global here.
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
    EXPECT_EQ(DatabaseAccess::nodes(db), nullptr);
}

// ---- the import interface alone: what no accepted file reaches ----

class LdfImportInterface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SigbaseDatabase::GetLastDbError()->Reset();
        // Stands in for the head of a file: both versions 2.0 and the speed. It has to come before
        // a master node is made, because the master takes its protocol number from here.
        LINdbDatabaseTestAccess::global(db, "2.0", "2.0", 19.2);
    }
    // The types of the first table's slots in list order. It uses the table without a check, so a
    // test must have made one before it calls this.
    std::vector<int> slotKinds()
    {
        std::vector<int> kinds;
        for (I_lin_db_schedt_slot* slot = DatabaseAccess::scheduleTables(db)->GetSlots(); slot;
             slot = slot->GetNext())
            kinds.push_back(slot->GetType());
        return kinds;
    }
    I_lin_db_sym_t* node(const char* name)
    {
        for (symblk* n = DatabaseAccess::nodes(db); n; n = n->next) {
            if (std::strcmp(n->name, name) == 0)
                return static_cast<I_lin_db_sym_t*>(n);
        }
        return nullptr;
    }

    platform::ui::ScriptedUi ui;
    // Made without a path, so nothing is read and the tests fill it call by call. It is declared
    // before the interface, which works on it by reference and must be destroyed first.
    LINdbDatabase db { nullptr };
    VLDFParserInterface target { db };
};

TEST_F(LdfImportInterface, ANodeNameIsTakenOnce)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    EXPECT_EQ(target.CreateSlaveNode("S"), 0u);
    // A refused node is told by its return value: 0 means made, anything else is the error code.
    // The count of two below shows that the refused one left nothing on the list.
    EXPECT_EQ(target.CreateSlaveNode("S"), VInvalidDBErrors::kObjectNotUnique);
    int nodes = 0;
    for (symblk* n = DatabaseAccess::nodes(db); n; n = n->next)
        ++nodes;
    EXPECT_EQ(nodes, 2);
    EXPECT_FLOAT_EQ(db.GetMasterNode()->GetProtocolNumber(), 2.0f);
}

// Calls the slot functions with names that are known, unknown or null, and reads from the
// resulting list which of them made a slot. These calls answer nothing, so the list is the
// evidence.
TEST_F(LdfImportInterface, SlotsNeedWhatTheyName)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateSignal("A", 8, 0, "S");
    target.CreateUnconditionalFrame("F", 1, "S", 1);
    target.AddFrameSlot("F", 10); // no table yet
    EXPECT_EQ(target.CreateScheduleTable("T"), 1u);
    // The first table made the diagnostic frames, so a slot can name them.
    target.AddFrameSlot("MasterReq", 10);
    target.AddFrameSlot("SlaveResp", 10);
    target.AddFrameSlot("F", 10);
    target.AddFrameSlot("Unknown", 10);
    // Not one of the two kinds this call knows, so nothing is made although frame and node both
    // exist. The next two give the types 4 for assign and 5 for unassign.
    target.AddFrameIdSlot("ReassignFrameId", 10, "F", "S");
    target.AddFrameIdSlot("AssignFrameId", 10, "F", "S");
    target.AddFrameIdSlot("UnassignFrameId", 10, "F", "S");
    const int pids[] = { 0x101, 2 };
    // A null node name is refused with one message box, which the scripted user interface records;
    // the unknown frame and the unknown kind above were dropped without one.
    target.AddAssignFrameIdRangeSlot(nullptr, 10, 0, 2, pids);
    EXPECT_EQ(ui.boxes().size(), 1u);
    target.AddAssignFrameIdRangeSlot("S", 10, 0, 2, pids);
    // In call order; the refused ones are missing.
    EXPECT_EQ(slotKinds(), (std::vector<int> { 1, 1, 0, 4, 5, 8 }));
    ASSERT_NE(findSignal(db, "MasterReqB0"), nullptr);
    ASSERT_NE(findFrame(db, "MasterReq"), nullptr);
    // The after-walk calls make nothing twice.
    target.CreateDiagnosticSignals();
    target.CreateDiagnosticFrames();
    int requests = 0;
    for (I_lin_db_uncond_frame_t* f = DatabaseAccess::frames(db); f; f = f->GetNext())
        requests += std::strcmp(f->GetName(), "MasterReq") == 0;
    EXPECT_EQ(requests, 1);
}

// An assign-frame-id-range slot carries four PIDs at most: what a file gives past them is dropped, so
// a bad one there is no conflict.
TEST_F(LdfImportInterface, AnAssignFrameIdRangeSlotKeepsFourPIDs)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    ASSERT_EQ(target.CreateScheduleTable("T"), 1u);
    const int unset[] = { 0, 0, 0, 0, 0x01, 0x02 }; // 0x01 and 0x02 carry wrong parity bits
    const int bad[] = { 0x01 };
    // Six PIDs are announced, but only the first four are taken, all 0 here. The wrong ones at
    // places five and six fall away and cause no conflict, while in the next call the same 0x01
    // comes first and does.
    target.AddAssignFrameIdRangeSlot("S", 10, 0, 6, unset);
    target.AddAssignFrameIdRangeSlot("S", 10, 0, 1, bad);
    std::vector<unsigned> invalid;
    for (I_lin_db_schedt_slot* slot = DatabaseAccess::scheduleTables(db)->GetSlots(); slot; slot = slot->GetNext()) {
        auto* range = dynamic_cast<I_lin_db_slot_AssignFrameIdRange*>(slot);
        ASSERT_NE(range, nullptr);
        invalid.push_back(range->GetConflicts() & VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange);
        unsigned char pid = 0;
        // The places run from 0 to 3, so 4 is out of range for every slot, whatever count it was
        // given.
        EXPECT_EQ(range->GetPID(pid, 4), kLINIndexOutOfRange);
    }
    EXPECT_EQ(invalid, (std::vector<unsigned> { 0, VScheduleTableSlotConflicts::kAssignIDRange_InvalidPIDRange }));
}

// The slot takes the given count of PIDs and nothing past it.
TEST_F(LdfImportInterface, AnAssignFrameIdRangeSlotTakesTheGivenCountOfPIDs)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    ASSERT_EQ(target.CreateScheduleTable("T"), 1u);
    // These are the identifiers 0 to 3 with their two parity bits on top. Identifier 1, for
    // example, has both bits set: 0x01 with 0xC0 gives 0xC1.
    const int pids[] = { 0x80, 0xC1, 0x42, 0x03 };
    // Four PIDs lie in the array but the count says 2, so a slot that took the whole array would
    // show a PID at place 2.
    target.AddAssignFrameIdRangeSlot("S", 10, 0, 2, pids);
    auto* range
        = dynamic_cast<I_lin_db_slot_AssignFrameIdRange*>(DatabaseAccess::scheduleTables(db)->GetSlots());
    ASSERT_NE(range, nullptr);
    unsigned char pid = 0;
    EXPECT_EQ(range->GetPID(pid, 1), kLINValueStored);
    EXPECT_EQ(pid, 0xC1);
    EXPECT_NE(range->GetPID(pid, 2), kLINValueStored);
    // A place that was not given does not leave the caller's variable as it was: it is set to 255.
    EXPECT_EQ(pid, 255);
}

// The converter passes a name from one place each time; a place that holds another name later, or
// a name from another place, still finds the frame of that name.
TEST_F(LdfImportInterface, SlotsFindTheFrameOfTheNameWhereverItLies)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateUnconditionalFrame("Frame_Number_One", 1, "S", 1);
    target.CreateUnconditionalFrame("F2", 2, "M", 1);
    ASSERT_EQ(target.CreateScheduleTable("T"), 1u);
    // All the names of the loop pass through this one buffer, so the address stays the same while
    // the name changes. A lookup that remembered the last frame by address alone would answer the
    // wrong one.
    char place[32] = {};
    // Frame_Number_One and Frame_Number_Two have the same length and differ only at the end, and F
    // is the beginning of F2: a comparison of length or of the first characters would confuse
    // them.
    const std::vector<const char*> names
        = { "Frame_Number_One", "F2", "Nothing", "Frame_Number_One", "F2", "Frame_Number_Two", "F2", "F" };
    std::vector<std::string> expected;
    for (const char* name : names) {
        std::strcpy(place, name);
        target.AddFrameSlot(place, 10);
        if (findFrame(db, name))
            expected.push_back(name);
    }
    // The same names again from places of their own.
    const std::string one = "Frame_Number_One", two = "F2";
    target.AddFrameSlot(one.c_str(), 10);
    target.AddFrameSlot(two.c_str(), 10);
    target.AddFrameSlot(one.c_str(), 10);
    expected.insert(expected.end(), { one, two, one });
    std::vector<std::string> slotted;
    for (I_lin_db_schedt_slot* slot = DatabaseAccess::scheduleTables(db)->GetSlots(); slot; slot = slot->GetNext()) {
        ASSERT_EQ(slot->GetType(), 0);
        const I_lin_db_uncond_frame_t* frame = static_cast<I_lin_db_slot_uncframe*>(slot)->GetUncFrame();
        slotted.push_back(frame ? frame->GetName() : "(none)");
    }
    EXPECT_EQ(slotted, expected);
    // Five of the eight names in the loop are known, and three more slots come from the separate
    // strings.
    EXPECT_EQ(slotted.size(), 8u);
}

// Nodes too: a publisher or subscriber name from a place that held another name before, or from a
// place of its own, finds the node of that name; an unknown name finds none.
TEST_F(LdfImportInterface, SignalsAndFramesFindTheNodeOfTheNameWhereverItLies)
{
    target.CreateMasterNode("Master_Node", 5, 0.1f, 1);
    target.CreateSlaveNode("Slave_Node_Number_1");
    target.CreateSlaveNode("S2");
    char place[32] = {};
    struct Case
    {
        const char* signal;
        const char* publisher;
        std::vector<const char*> subscribers;
        // Null when the publisher's name is unknown. The signal is made all the same and has no
        // publisher, as row C shows, where the unknown subscriber is left out as well.
        const char* expectedPublisher; // null: none
        std::vector<std::string> expectedSubscribers;
    };
    const std::vector<Case> cases = {
        { "A", "Slave_Node_Number_1", { "S2", "Master_Node" }, "Slave_Node_Number_1",
            { "S2", "Master_Node" } },
        { "B", "S2", { "Slave_Node_Number_1" }, "S2", { "Slave_Node_Number_1" } },
        { "C", "Slave_Node_Number_2", { "Nobody", "S2" }, nullptr, { "S2" } },
        { "D", "Master_Node", { "S2", "S3", "Slave_Node_Number_1" }, "Master_Node",
            { "S2", "Slave_Node_Number_1" } },
        { "E", "S2", { "S2" }, "S2", { "S2" } },
    };
    for (const Case& c : cases) {
        std::strcpy(place, c.publisher);
        target.CreateSignal(c.signal, 8, 0, place);
        for (const char* subscriber : c.subscribers) {
            std::strcpy(place, subscriber);
            // A subscriber goes to the signal made last, so each signal's subscribers must be
            // added before the next signal is created.
            target.AddSignalSubscriber(place);
        }
    }
    // Checked only after all signals are made. By then the buffer holds the last name, so a signal
    // that kept the pointer instead of the node would show a wrong one here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        I_lin_db_sig_t_ext* signal = findSignal(db, c.signal);
        ASSERT_NE(signal, nullptr);
        const I_lin_db_sym_t* publisher = signal->GetPublisher();
        EXPECT_EQ(publisher ? std::string(publisher->GetName()) : "(none)",
            c.expectedPublisher ? c.expectedPublisher : "(none)");
        std::vector<std::string> subscribers;
        for (const I_lin_db_sig_subscriber* s = signal->GetSubscribers(); s; s = s->GetNext())
            subscribers.push_back(s->GetNode() ? s->GetNode()->GetName() : "(none)");
        std::sort(subscribers.begin(), subscribers.end());
        std::vector<std::string> expected = c.expectedSubscribers;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(subscribers, expected);
    }
    // Frames, from the same place and from places of their own.
    std::strcpy(place, "S2");
    target.CreateUnconditionalFrame("F1", 1, place, 1);
    std::strcpy(place, "Slave_Node_Number_1");
    target.CreateUnconditionalFrame("F2", 2, place, 1);
    const std::string master = "Master_Node";
    target.CreateUnconditionalFrame("F3", 3, master.c_str(), 1);
    // Differs from a known node in its last character only. The frame is still made, without a
    // publisher.
    std::strcpy(place, "Slave_Node_Number_9");
    target.CreateUnconditionalFrame("F4", 4, place, 1);
    const std::vector<std::pair<const char*, const char*>> frames
        = { { "F1", "S2" }, { "F2", "Slave_Node_Number_1" }, { "F3", "Master_Node" }, { "F4", "(none)" } };
    for (const auto& [name, expected] : frames) {
        I_lin_db_uncond_frame_t* frame = findFrame(db, name);
        ASSERT_NE(frame, nullptr) << name;
        const I_lin_db_sym_t* publisher = frame->GetPublisher();
        EXPECT_EQ(publisher ? std::string(publisher->GetName()) : "(none)", expected) << name;
    }
}

// Slots of every kind before any table are dropped: nothing is made, and the first table starts
// empty.
TEST_F(LdfImportInterface, SlotsBeforeAnyTableAreDropped)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateUnconditionalFrame("F", 1, "S", 1);
    const int pids[] = { 1, 2 };
    target.AddFrameSlot("F", 10);
    target.AddFrameIdSlot("AssignFrameId", 10, "F", "S");
    target.AddFrameIdSlot("UnassignFrameId", 10, "F", "S");
    target.AddAssignNADSlot("AssignNAD", 10, 1, 2, 3, 4);
    target.AddAssignNADSlotForNode("S", 10);
    target.AddFreeFormatSlot("FreeFormat", 10, 1, 2, 3, 4, 5, 6, 7, 8);
    target.AddAssignFrameIdRangeSlot("S", 10, 0, 2, pids);
    // A data dump carries five bytes, and the call takes no count, so the array must hold all
    // five.
    const int dump[] = { 1, 2, 3, 4, 5 };
    target.AddDataDumpSlot("S", 10, dump);
    target.AddSaveConfigurationSlot("S", 10);
    target.AddConditionalChangeNADSlot(10, 1, 2, 3, 4, 5, 6);
    // None of the ten calls made a table on its own account, either.
    EXPECT_EQ(DatabaseAccess::scheduleTables(db), nullptr);
    ASSERT_EQ(target.CreateScheduleTable("T"), 1u);
    EXPECT_EQ(slotKinds(), std::vector<int> {});
    // The same call as before the table; now it takes effect, which shows that the missing table
    // was the reason for the drop.
    target.AddFrameIdSlot("AssignFrameId", 10, "F", "S");
    EXPECT_EQ(slotKinds(), std::vector<int> { 4 });
    // A data dump without its bytes is dropped too.
    target.AddDataDumpSlot("S", 10, nullptr);
    EXPECT_EQ(slotKinds(), std::vector<int> { 4 });
    target.AddDataDumpSlot("S", 10, dump);
    EXPECT_EQ(slotKinds(), (std::vector<int> { 4, 10 }));
    // The dump follows the assign slot, so it is the second on the list. Its byte at index 4 is
    // the fifth, 5.
    const auto* slot = dynamic_cast<const I_lin_db_slot_DataDump*>(
        DatabaseAccess::scheduleTables(db)->GetSlots()->GetNext());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetDataDumpByte(4), 5);
}

TEST_F(LdfImportInterface, ErrorKindsMapToTheDatabaseCodes)
{
    // The parser reports its errors as small numbers, and this is their complete translation.
    // Numbers it does not know, such as 8 and -1, become kInvalidObject instead of being lost.
    const std::pair<int, unsigned> cases[]
        = { { 0, VInvalidDBErrors::kLinParseError }, { 1, VInvalidDBErrors::kObjectNotUnique },
              { 2, VInvalidDBErrors::kObjectNotDefined }, { 3, VInvalidDBErrors::kReservedIdInconsistency },
              { 4, VInvalidDBErrors::kSporadicFrameAssocWithETF }, { 5, VInvalidDBErrors::kLinWrongKeyword },
              { 6, VInvalidDBErrors::kWrongLanguageVersionJ2602 }, { 7, VInvalidDBErrors::kSPFinAssignID },
              { 8, VInvalidDBErrors::kInvalidObject }, { -1, VInvalidDBErrors::kInvalidObject } };
    for (const auto& [kind, code] : cases) {
        SCOPED_TRACE(kind);
        // A database of its own for each kind, so that the status 1 below comes from this report
        // and not from an earlier one.
        LINdbDatabase fresh(nullptr);
        VLDFParserInterface reporter(fresh);
        SigbaseDatabase::GetLastDbError()->Reset();
        reporter.ReportError("X1", kind, 12);
        EXPECT_EQ(fresh.GetDbStatus(), 1);
        EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorCode(), code);
        // For the fallback code just the status and the code are checked; line and name are
        // expected for the known kinds.
        if (code != VInvalidDBErrors::kInvalidObject) {
            EXPECT_EQ(SigbaseDatabase::GetLastDbError()->GetErrorLine(), 12u);
            EXPECT_STREQ(SigbaseDatabase::GetLastDbError()->GetErrorName(), "X1");
        }
    }
}

// A functional node goes to the composite node named last. If that name is unknown there is no
// current composite node, and the next functional node must be dropped instead of falling to the
// one before.
TEST_F(LdfImportInterface, LogicalNodesOfAnUnknownCompositeNodeGoNowhere)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateConfiguration("C");
    target.CreateCompositeNode("S");
    target.AddFunctionalNode("L1");
    // Makes nothing, but ends the time of S's composite node as the current one.
    target.CreateCompositeNode("Unknown");
    // Not into S's composite node.
    target.AddFunctionalNode("L2");
    const I_lin_db_configuration_t* configuration = LINdbDatabaseTestAccess::configurations(db);
    ASSERT_NE(configuration, nullptr);
    const I_lin_db_composite_node_t* composite = configuration->GetCompositeNodes();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->GetNext(), nullptr);
    Names logical;
    for (const I_lin_db_functional_node* entry = composite->GetFunctionalNodes(); entry;
         entry = entry->GetNext())
        logical.push_back(entry->GetNode()->GetName());
    EXPECT_EQ(logical, (Names { "L1" }));
}

// The import enters every node's NAD among those in use; a deleted node's NAD is free again, so
// that the node that shared it no longer reports it twice.
TEST_F(LdfImportInterface, ADeletedNodeFreesItsNAD)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S1");
    target.CreateSlaveNode("S2");
    // Both slaves get the configured NAD 5, so each reports a NAD that is not unique.
    for (const char* name : { "S1", "S2" })
        target.SetNodeAttributesExtended(name, 2.1f, "2.1", 5, nullptr, 0x1e, 1, nullptr, nullptr, -1.0f,
            -1.0f, nullptr, nullptr, nullptr);
    I_lin_db_sym_t* kept = node("S1");
    EXPECT_EQ(
        kept->GetConflicts() & VNodeConflicts::kLDFNodeNADNotUnique, VNodeConflicts::kLDFNodeNADNotUnique);
    LINdbDatabaseTestAccess::remove(db, node("S2"));
    EXPECT_EQ(kept->GetConflicts() & VNodeConflicts::kLDFNodeNADNotUnique, 0u);
    // Setting the same number again answers 0, no conflict, so the deleted node has left no entry
    // behind in the index of used NADs.
    EXPECT_EQ(kept->SetConfiguredNAD(5), 0u) << "NAD 5 is free";
}

// The import makes an event-triggered frame without a name test, so one may bear the name of an
// unconditional frame. Deleting either frame takes the assign and unassign slots of that frame kind
// only; the slots of the other frame of the name stay.
TEST_F(LdfImportInterface, DeletingAFrameKeepsTheSlotsOfAFrameOfTheSameNameAndAnotherKind)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateUnconditionalFrame("X", 1, "S", 1);
    target.CreateEventTriggeredFrame("X", 5);
    ASSERT_EQ(target.CreateScheduleTable("T"), 1u);
    I_lin_db_uncond_frame_t* unconditional = findFrame(db, "X");
    I_lin_db_event_triggered_frames* triggered = DatabaseAccess::eventTriggeredFrames(db);
    ASSERT_NE(unconditional, nullptr);
    ASSERT_NE(triggered, nullptr);
    ASSERT_STREQ(triggered->GetName(), "X");
    I_lin_db_sched_t* table = DatabaseAccess::scheduleTables(db);
    I_lin_db_sym_t* slave = node("S");
    table->AddUncFrameSlot(10, unconditional, 0);
    // The flag chooses the kind: true makes an assign slot, type 4, and false an unassign slot,
    // type 5. The list of six types below shows them in the order of these calls.
    table->AddAssignFrameIdSlot(10, slave, unconditional, true, 0);
    table->AddAssignFrameIdSlot(10, slave, unconditional, false, 0);
    table->AddEventTriggeredSlot(10, triggered, 0);
    table->AddAssignFrameIdSlot(10, slave, triggered, true, 0);
    table->AddAssignFrameIdSlot(10, slave, triggered, false, 0);
    ASSERT_EQ(slotKinds(), (std::vector<int> { 0, 4, 5, 2, 4, 5 }));

    LINdbDatabaseTestAccess::remove(db, unconditional);
    // The slot that sends the unconditional frame and its assign pair are gone; the three of the
    // event-triggered frame remain. A search by name would have taken all the assign slots, since
    // both frames are called X.
    EXPECT_EQ(slotKinds(), (std::vector<int> { 2, 4, 5 }));
    for (I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext()) {
        // The event-triggered slot is no assign slot, so the cast gives null for it and it is
        // passed over.
        if (auto* assign = dynamic_cast<I_lin_db_slot_unassignassign*>(slot))
            EXPECT_EQ(assign->GetFrame(), triggered);
    }
    LINdbDatabaseTestAccess::remove(db, triggered);
    EXPECT_EQ(slotKinds(), std::vector<int> {});
}

// A second signal or frame of a taken name is not made, and what it would have set goes nowhere:
// the first object keeps its values. The first frame answers 0, every later one made 1.
TEST_F(LdfImportInterface, ASecondObjectOfATakenNameIsNotMade)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateSignal("A", 8, 0, "S");
    target.CreateSignal("B", 4, 0, nullptr);
    // Differs from the first A in size, initial value and publisher, so that any of them carried
    // over would show in the checks below.
    target.CreateSignal("A", 4, 1, "M");
    EXPECT_EQ(
        lintest::names(DatabaseAccess::signals(db), &I_lin_db_sig_t_ext::GetNext), (Names { "A", "B" }));
    I_lin_db_sig_t_ext* a = findSignal(db, "A");
    EXPECT_EQ(a->GetSize(), 8);
    ASSERT_NE(a->GetPublisher(), nullptr);
    EXPECT_STREQ(a->GetPublisher()->GetName(), "S");
    EXPECT_EQ(findSignal(db, "B")->GetPublisher(), nullptr);

    EXPECT_EQ(target.CreateUnconditionalFrame("F", 1, "S", 1), 0u);
    EXPECT_EQ(target.CreateUnconditionalFrame("G", 2, "M", 2), 1u);
    // Answers 0 because nothing was made, the same answer as the very first frame gives. A caller
    // cannot take 0 as a failure without knowing whether a frame was there before.
    EXPECT_EQ(target.CreateUnconditionalFrame("F", 3, "M", 4), 0u);
    EXPECT_EQ(target.CreateUnconditionalFrame("H", 4, "S", 1), 1u);
    EXPECT_EQ(lintest::names(DatabaseAccess::frames(db), &I_lin_db_uncond_frame_t::GetNext),
        (Names { "F", "G", "H" }));
    I_lin_db_uncond_frame_t* f = findFrame(db, "F");
    EXPECT_EQ(f->GetFrameID(), 1);
    EXPECT_EQ(f->GetFrameSize(), 1);
    EXPECT_STREQ(f->GetPublisher()->GetName(), "S");
}

// The import appends after its own last object only: a list that already had objects, or one that
// grew past that object from elsewhere, takes nothing more from it.
TEST_F(LdfImportInterface, ObjectsAreAppendedOnlyAfterTheLastOneTheImportMade)
{
    // This signal comes from outside the interface, which has made none itself. The list is not
    // empty and its last object is not the import's, so A is not appended.
    LINdbDatabaseTestAccess::signal(db, "Before");
    target.CreateSignal("A", 8, 0, nullptr);
    EXPECT_EQ(lintest::names(DatabaseAccess::signals(db), &I_lin_db_sig_t_ext::GetNext), Names { "Before" });

    target.CreateUnconditionalFrame("F", 1, nullptr, 1);
    // Appended after F from outside. F is still the last frame the import made but no longer the
    // end of the list, so G is refused with 0.
    LINdbDatabaseTestAccess::frame(db, "Elsewhere", 2);
    EXPECT_EQ(target.CreateUnconditionalFrame("G", 3, nullptr, 1), 0u);
    EXPECT_EQ(lintest::names(DatabaseAccess::frames(db), &I_lin_db_uncond_frame_t::GetNext),
        (Names { "F", "Elsewhere" }));

    // An event-triggered frame refused so takes no collision table either.
    LINdbDatabaseTestAccess::eventTriggered(db, "Before", 4);
    target.CreateEventTriggeredFrameWithTable("E", 5, "T");
    const I_lin_db_event_triggered_frames* triggered = DatabaseAccess::eventTriggeredFrames(db);
    ASSERT_NE(triggered, nullptr);
    EXPECT_STREQ(triggered->GetName(), "Before");
    EXPECT_EQ(triggered->GetNext(), nullptr);
    // The table name must not land on the frame that happens to be on the list: it stays empty.
    EXPECT_STREQ(static_cast<const V_lin_db_event_triggered_frames*>(triggered)->GetCollisionTableName(), "");
}

// The counts the reader tells make the tables of the large indexes once, as the first object of
// each kind comes, with room for the diagnostic signals and frames a read adds and for what the
// database holds already.
TEST_F(LdfImportInterface, TheFileCountsSizeTheIndexTablesWithRoomForTheDiagnosticObjects)
{
    const struct
    {
        const char* label;
        LdfElementCounts counts; // signals, frames, frame signals, encoding types
        // The expected sizes fit one rule: the smallest power of two, at least 16, that is no less
        // than twice the expected entries. With 250 signals and 16 diagnostic ones that is 266,
        // doubled 532, so 1024; with 7 frames and 2 diagnostic ones 9, doubled 18, so 32.
        std::size_t signals, frameSignals, frames, encodings; // table sizes
        // Differs from the first size only in the last row: the table for 0 + 16 entries has 32
        // places, but with A there are 17 signals, and it grows to 64.
        std::size_t withDiagnostics; // the signal table once the file's and the diagnostic signals are in
    } cases[] = {
        { "some of each", { 250, 7, 50, 40 }, 1024, 256, 32, 128, 1024 },
        { "more placements than signals", { 20, 3, 300, 0 }, 128, 128, 16, 16, 128 },
        // One signal more than the file said: the table grows as without a count.
        { "none", { 0, 0, 0, 0 }, 32, 32, 16, 16, 64 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase fresh { nullptr };
        VLDFParserInterface reader(fresh);
        // Has to come before the first object of a kind, for that is when the table is made from
        // these counts. The call itself makes no table, as the zeros below show.
        reader.ExpectElements(row.counts);
        const LINdbUniqData& index = DatabaseAccess::index(fresh);
        // Nothing is made before the first object of its kind.
        EXPECT_EQ(index.signalNames.tableSize(), 0u);
        EXPECT_EQ(index.frameSignalNames.tableSize(), 0u);
        EXPECT_EQ(index.uncondFrameNames.tableSize(), 0u);
        EXPECT_EQ(index.encodingTypeNames.tableSize(), 0u);
        reader.CreateMasterNode("M", 5, 0.1f, 1);
        reader.CreateSignal("A", 8, 0, "M");
        EXPECT_EQ(index.signalNames.tableSize(), row.signals);
        EXPECT_EQ(index.frameSignalNames.tableSize(), 0u);
        reader.CreateUnconditionalFrame("F", 1, "M", 1);
        EXPECT_EQ(index.uncondFrameNames.tableSize(), row.frames);
        reader.AddFrameSignal("A", 0);
        // The placements are indexed by signal name, so they cannot need more entries than there
        // are signals. In the second row 300 placements of 20 signals count as 20; with the 16
        // diagnostic ones that is 36, doubled 72, so 128.
        EXPECT_EQ(index.frameSignalNames.tableSize(), row.frameSignals);
        reader.CreateEncodingType("E");
        EXPECT_EQ(index.encodingTypeNames.tableSize(), row.encodings);
        EXPECT_EQ(index.signalNames.size(), 1u);
        EXPECT_EQ(index.frameSignalNames.size(), 1u);
        // The rest of the file's signals and the diagnostic ones fit the table made for them.
        for (std::size_t n = 1; n < row.counts.signals; ++n) {
            reader.CreateSignal(("Sig" + std::to_string(n)).c_str(), 8, 0, "M");
            ASSERT_EQ(index.signalNames.tableSize(), row.signals) << n;
        }
        reader.CreateDiagnosticSignals();
        // Sixteen are the eight request and the eight response signals. The maximum covers the
        // last row, where A exists although the file said 0.
        EXPECT_EQ(index.signalNames.size(), std::max<std::size_t>(row.counts.signals, 1) + 16);
        EXPECT_EQ(index.signalNames.tableSize(), row.withDiagnostics);
    }
    // The file's signals and the diagnostic ones go in without a larger table.
    target.CreateMasterNode("M", 5, 0.1f, 1);
    for (int n = 0; n < 100; ++n)
        target.CreateSignal(("Sig" + std::to_string(n)).c_str(), 8, 0, "M");
    const LINdbUniqData& index = DatabaseAccess::index(db);
    // No counts were given for this database, so the table grew as signals came: 100 entries,
    // doubled 200, fit 256.
    EXPECT_EQ(index.signalNames.tableSize(), 256u);
    // The counts add to what is there: 100 present, 150 announced and 16 diagnostic signals make
    // 266, so the next signal brings the table to 1024 at once and it stays at that size.
    target.ExpectElements({ 150, 0, 0, 0 });
    for (int n = 100; n < 250; ++n) {
        target.CreateSignal(("Sig" + std::to_string(n)).c_str(), 8, 0, "M");
        ASSERT_EQ(index.signalNames.tableSize(), 1024u) << n;
    }
    target.CreateDiagnosticSignals();
    EXPECT_EQ(index.signalNames.size(), 266u);
    EXPECT_EQ(index.signalNames.tableSize(), 1024u);
    EXPECT_NE(index.signalNames.find("SlaveRespB7"), index.signalNames.end());
}

// The diagnostic signals follow the same rule: after a list that grew past the import's last signal
// they are not made, and the signals already there stay.
TEST_F(LdfImportInterface, NoDiagnosticSignalsAfterAListThatGrewPastTheImport)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSignal("A", 8, 0, "M");
    // Makes the list longer than the import knows: its own last signal, A, is no longer the end.
    LINdbDatabaseTestAccess::signal(db, "Elsewhere");
    target.CreateDiagnosticSignals();
    EXPECT_EQ(lintest::names(DatabaseAccess::signals(db), &I_lin_db_sig_t_ext::GetNext),
        (Names { "A", "Elsewhere" }));
}

// An encoding marker needs an encoding type made before it, and is an ASCII or a BCD value.
TEST_F(LdfImportInterface, AnEncodingMarkerIsAnAsciiOrBcdValueOfTheTypeMadeLast)
{
    using Value = V_lin_db_encoding_type_comdval;
    // Must be dropped without harm to the type made next, which is why it has the same kind as the
    // first marker below.
    target.AddEncodingMarker(Value::kAscii); // no type yet
    target.CreateEncodingType("E");
    // Mixes the two allowed kinds with two others the database knows and a number that is no kind
    // at all. Only the ASCII and the BCD marker may appear, in call order.
    const int kinds[] = { Value::kAscii, Value::kPhysicalRange, Value::kLogicalValue, Value::kBcd, 7 };
    for (int kind : kinds)
        target.AddEncodingMarker(kind);
    const I_lin_db_signal_encoding_type* type = LINdbDatabaseTestAccess::encodings(db);
    ASSERT_NE(type, nullptr);
    std::vector<int> made;
    for (const I_lin_db_encoding_type_comdval* value = type->GetValues(); value; value = value->GetNext())
        made.push_back(value->GetKind());
    EXPECT_EQ(made, (std::vector<int> { Value::kAscii, Value::kBcd }));
}

// A frame signal needs a frame made before it and a signal of its name; what lacks one places
// nothing.
TEST_F(LdfImportInterface, AFrameSignalNeedsAFrameAndAKnownSignal)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSignal("A", 8, 0, "M");
    I_lin_db_sig_t_ext* a = findSignal(db, "A");
    target.AddFrameSignal("A", 3); // no frame yet
    // A signal that was not placed belongs to no message, and the refused call must leave it so.
    EXPECT_EQ(a->message, nullptr);
    target.CreateUnconditionalFrame("F", 1, "M", 1);
    I_lin_db_uncond_frame_t* f = findFrame(db, "F");
    target.AddFrameSignal("Unknown", 0);
    target.AddFrameSignal(nullptr, 0);
    EXPECT_EQ(f->GetSignals(), nullptr);
    target.AddFrameSignal("A", 3);
    // The first placement uses the signal's own object and makes no copy; further objects come
    // only with further frames.
    EXPECT_EQ(f->GetSignals(), a);
    EXPECT_EQ(a->GetStartBit(), 3);
    EXPECT_EQ(a->GetNextInFrame(), nullptr);
}

// Fault-state signals: the given count of names, each a known signal, on the node whose attributes
// came last; without such a node or without names nothing is read.
TEST_F(LdfImportInterface, FaultStateSignalsAreTheGivenCountOfKnownNames)
{
    target.CreateMasterNode("M", 5, 0.1f, 1);
    target.CreateSlaveNode("S");
    target.CreateSignal("A", 1, 0, "S");
    target.CreateSignal("B", 1, 0, "S");
    target.CreateSignal("C", 1, 0, "S");
    // A name past the count is there, so that a read of it would show.
    const char* const names[] = { "A", "Unknown", "B", "C" };
    // The call names no node: it works on the one whose attributes were set last. There is none
    // yet, so the names go nowhere.
    target.SetFaultStateSignals(names, 3); // no node's attributes yet
    I_lin_db_sym_t* slave = node("S");
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 0u);
    target.SetNodeAttributesExtended(
        "S", 2.1f, "2.1", 2, nullptr, 0x1e, 1, nullptr, nullptr, -1.0f, -1.0f, nullptr, nullptr, nullptr);
    target.SetFaultStateSignals(nullptr, 3);
    EXPECT_EQ(slave->GetFaultStateSignalCount(), 0u);
    target.SetFaultStateSignals(names, 3);
    // The count of 3 covers A, Unknown and B. The unknown name is left out without leaving a gap,
    // so B moves to index 1, and C lies past the count.
    ASSERT_EQ(slave->GetFaultStateSignalCount(), 2u);
    EXPECT_STREQ(slave->GetFaultStateSignal(0)->GetName(), "A");
    EXPECT_STREQ(slave->GetFaultStateSignal(1)->GetName(), "B");
    EXPECT_EQ(node("M")->GetFaultStateSignalCount(), 0u);
}

// A J2602 master takes the header length and the response tolerance only when both are given; a
// master of a taken name is not made and sets nothing.
TEST_F(LdfImportInterface, AJ2602MasterTakesTheFrameFactorsOnlyWhenBothAreGiven)
{
    const double header = 40.0;
    const double tolerance = 30.0;
    struct Case
    {
        const char* label;
        const char* name;
        const double* header;
        const double* tolerance;
        // Whether the node ends up with the given values. False has two causes: one of the pair is
        // missing, or the name is taken and no master is made.
        bool taken;
    };
    const Case cases[] = {
        { "both", "M", &header, &tolerance, true },
        { "only the header length", "M", &header, nullptr, false },
        { "only the tolerance", "M", nullptr, &tolerance, false },
        { "neither", "M", nullptr, nullptr, false },
        { "a taken name", "S", &header, &tolerance, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LINdbDatabase fresh(nullptr);
        LINdbDatabaseTestAccess::global(fresh, "J2602_1_1.0", "J2602_1_1.0", 10.4);
        VLDFParserInterface reader(fresh);
        // Made first in every case, so that the name S is taken when the last row asks for a
        // master of that name.
        reader.CreateSlaveNode("S");
        reader.CreateJ2602MasterNode(c.name, 5, 0.1f, 1, c.header, c.tolerance);
        symblk* first = DatabaseAccess::nodes(fresh);
        ASSERT_NE(first, nullptr);
        // The slave comes first and the master second. Without a master the slave itself is looked
        // at, and it must not have received the factors.
        I_lin_db_sym_t* made = static_cast<I_lin_db_sym_t*>(first->next ? first->next : first);
        EXPECT_STREQ(made->GetName(), std::strcmp(c.name, "S") == 0 ? "S" : "M");
        double value = 0;
        // The getter answers whether a value was given, and fills in a value either way: 48 for
        // the header length and 40 for the tolerance when none was given. A caller that ignores
        // the answer gets the default.
        EXPECT_EQ(made->GetMaxHeaderLength(&value), c.taken ? 1 : 0);
        EXPECT_EQ(value, c.taken ? header : 48.0);
        EXPECT_EQ(made->GetResponseTolerance(&value), c.taken ? 1 : 0);
        EXPECT_EQ(value, c.taken ? tolerance : 40.0);
    }
}

TEST_F(LdfImport, ADeletedSlaveNoLongerTransmitsTheResponse)
{
    LINdbDatabase* db = open(baseLdf());
    ASSERT_NE(db, nullptr);
    I_lin_db_uncond_frame_t* response = frame(*db, "SlaveResp");
    ASSERT_NE(response, nullptr);
    ASSERT_EQ(transmitters(*response), (Names { "S1", "S2" }));
    // The entry of S2 is taken out of the list. The list of transmitters points to nodes, so an
    // entry left standing would point to a deleted one.
    LINdbDatabaseTestAccess::remove(*db, static_cast<I_lin_db_sym_t*>(node(*db, "S2")));
    EXPECT_EQ(transmitters(*response), (Names { "S1" }));
    LINdbDatabaseTestAccess::remove(*db, static_cast<I_lin_db_sym_t*>(node(*db, "S1")));
    // The first entry stays without its node, as a publisher's does.
    EXPECT_EQ(transmitters(*response), (Names { "(none)" }));
}

} // namespace

// The sections a file has against its protocol version: LIN 2 files without node attributes or
// with signal groups or diagnostic addresses, LIN 1 files with LIN 2 sections.
TEST_F(LdfImport, SectionsThatDoNotFitTheVersion)
{
    using C = VLDFFileConsistencyConflicts;
    // Describes S1 and leaves S2 out: one node with attributes is enough for the section to count
    // as present.
    const std::string attributes = "Node_attributes {\n  S1 {\n    LIN_protocol = \"2.1\";\n    configured_NAD = 1;\n"
                                   "  }\n}\n";
    const std::string groups = "Signal_groups {\n  G: 16 {\n    Sig2, 8;\n    Sig1, 0;\n  }\n}\n";
    const std::string addresses = "Diagnostic_addresses {\n  S1: 1;\n}\n";
    // Changes the protocol version and leaves the language version at 2.1, so the conflicts must
    // follow the protocol version.
    auto version = [](const std::string& text, const char* number) {
        return edited(text, "LIN_protocol_version = \"2.1\";", std::string("LIN_protocol_version = \"") + number + "\";");
    };
    auto before = [](const std::string& text, const std::string& sections) {
        return edited(text, "Schedule_tables {", sections + "Schedule_tables {");
    };
    // The diagnostic addresses go in front of the signals and the other sections in front of the
    // schedule tables, because the grammar expects the sections in a fixed order.
    auto beforeSignals = [](const std::string& text, const std::string& sections) {
        return edited(text, "Signals {", sections + "Signals {");
    };
    // The four conflicts this test is about. Others that these small files may have are masked
    // out, so they do not disturb the comparison.
    const unsigned mask = C::kSignalGroupsDefIn20File | C::kDiagnosticAddressDefIn20File | C::k20SectionsIn1xFile
        | C::kNoNodeAttributesIn20File;
    const struct
    {
        const char* name;
        std::string text;
        unsigned conflicts;
    } cases[] = {
        { "2.1 with node attributes", before(baseLdf(), attributes), 0 },
        { "2.1 without node attributes", baseLdf(), C::kNoNodeAttributesIn20File },
        { "2.1 with signal groups", before(baseLdf(), attributes + groups), C::kSignalGroupsDefIn20File },
        { "2.1 with diagnostic addresses", beforeSignals(before(baseLdf(), attributes), addresses),
            C::kDiagnosticAddressDefIn20File },
        { "1.3 with node attributes", version(before(baseLdf(), attributes), "1.3"), C::k20SectionsIn1xFile },
        { "1.3 with signal groups and diagnostic addresses", version(beforeSignals(before(baseLdf(), groups), addresses), "1.3"), 0 },
    };
    // Each row names its complete result within the mask, so a conflict that appears in addition
    // fails the row just as a missing one does. The last row expects 0: signal groups and
    // diagnostic addresses belong in a 1.3 file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LINdbDatabase* db = open(c.text);
        ASSERT_NE(db, nullptr) << SigbaseDatabase::GetLastDbError()->GetErrorCode();
        EXPECT_EQ(LINdbDatabaseTestAccess::conflicts(*db) & mask, c.conflicts);
    }
}
