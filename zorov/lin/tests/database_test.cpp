// The LIN database: creating objects, names, positions, deleting with the clean-up of references,
// the channel postfix, error recording, versions, clearing, and freeing every object once.
#include "zorov/lin/database.h"

#include "lin_test_support.h"

#include "zorov/lin/encoding.h"
#include "zorov/lin/frame.h"
#include "zorov/lin/node.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/signal.h"
#include "zorov/lin/signal_group.h"
#include "zorov/lin/slots.h"

#include "zorov/db/write_manager.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using lintest::Access;
using Names = std::vector<std::string>;

// Fixture for the tests that need one database. The database db and the scripted user interface ui
// come from the base class; the helpers below turn the linked lists of db into vectors of names,
// so that one comparison checks content, order and count together.
class LinDatabase : public lintest::LinDatabaseTest
{
protected:
    // The last error record is reached through a static call and is not part of db, so a code left
    // by an earlier test would still be there. The tests that expect code 0 or a certain code
    // depend on this reset.
    void SetUp() override { SigbaseDatabase::GetLastDbError()->Reset(); }
    // Walks the plain symblk records, not the LIN interface, so that a test can compare both views
    // of the same nodes. A record without a name gives "(null)", because building a std::string
    // from a null pointer is undefined.
    Names nodeNames()
    {
        Names names;
        for (const symblk* record = Access::nodeRecords(db); record; record = record->next)
            names.push_back(record->name ? record->name : "(null)");
        return names;
    }
    Names signalNames() { return lintest::names(Access::signals(db), &I_lin_db_sig_t_ext::GetNext); }
    // The message list holds unconditional and event-triggered frames together, in the order they
    // were created. Sporadic frames are not on it, as the deletion tests below show, so its result
    // can differ from the names on the frame list.
    Names messageNames()
    {
        Names names;
        for (const msgblk* record = Access::messages(db); record; record = record->next)
            names.push_back(record->name);
        return names;
    }
    V_last_db_error& last() { return *SigbaseDatabase::GetLastDbError(); }
};

TEST_F(LinDatabase, EmptyDatabase)
{
    EXPECT_EQ(db.GetDBType(), 1);
    EXPECT_EQ(db.GetDbStatus(), 0);
    EXPECT_EQ(db.GetPath(), nullptr);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
    EXPECT_EQ(db.GetMasterNode(), nullptr);
    EXPECT_EQ(Access::firstNode(db), nullptr);
    EXPECT_EQ(Access::versionAsInteger(db), 0u);
    EXPECT_EQ(Access::write(db, nullptr), kSigbaseFileMissing); // no path given or stored
    EXPECT_EQ(Access::reopen(db), kSigbaseFileMissing);
}

TEST_F(LinDatabase, PositionsCountFromZeroAndZeroAppends)
{
    // A position n above 0 puts the object at index n counted from zero, while 0 means the end of
    // the list. Here "third" with position 1 lands between "first" and "second", and "fourth" with
    // position 0 goes last. Position 0 therefore cannot be used to put something at the front.
    const std::pair<const char*, unsigned> signals[]
        = { { "first", 0 }, { "second", 0 }, { "third", 1 }, { "fourth", 0 } };
    for (const auto& [name, position] : signals)
        ASSERT_NE(Access::signal(db, name, position), nullptr);
    EXPECT_EQ(signalNames(), (Names { "first", "third", "second", "fourth" }));

    Access::node(db, "A");
    Access::node(db, "B");
    Access::node(db, "C");
    // D goes to index 1, between A and B. E with 0 is appended, and so is F: position 99 lies
    // beyond the five nodes present and is not an error.
    Access::node(db, "D", 1);
    Access::node(db, "E", 0);
    Access::node(db, "F", 99);
    EXPECT_EQ(nodeNames(), (Names { "A", "D", "B", "C", "E", "F" }));
    // The walk over the records and the walk over the interface must meet the same nodes in the
    // same order, since an insertion has to keep both chains in step.
    EXPECT_EQ(lintest::names(Access::firstNode(db), &I_lin_db_sym_t::GetNext), nodeNames());

    Access::frame(db, "X", 1);
    Access::frame(db, "Y", 2);
    // The position orders the frame list only: Z comes between X and Y there, but the message list
    // below still ends with Z, as it was created last.
    Access::frame(db, "Z", 3, 1);
    EXPECT_EQ(
        lintest::names(Access::frames(db), &I_lin_db_uncond_frame_t::GetNext), (Names { "X", "Z", "Y" }));
    // Each frame's message is on the message list exactly once.
    EXPECT_EQ(messageNames(), (Names { "X", "Y", "Z" }));
}

TEST_F(LinDatabase, NamesMustBeGivenAndUnique)
{
    struct Case
    {
        const char* label;
        // Makes one object of the row's kind with the given name and tells whether the database
        // returned one. This lets the same sequence of checks run over six kinds of object.
        std::function<bool(LINdbDatabase&, const char*)> create;
    };
    const std::vector<Case> cases = {
        { "node", [](LINdbDatabase& d, const char* n) { return Access::node(d, n) != nullptr; } },
        { "signal", [](LINdbDatabase& d, const char* n) { return Access::signal(d, n) != nullptr; } },
        { "frame", [](LINdbDatabase& d, const char* n) { return Access::frame(d, n, 1) != nullptr; } },
        { "group", [](LINdbDatabase& d, const char* n) { return Access::group(d, n) != nullptr; } },
        { "encoding", [](LINdbDatabase& d, const char* n) { return Access::encoding(d, n) != nullptr; } },
        { "configuration",
            [](LINdbDatabase& d, const char* n) { return Access::configuration(d, n) != nullptr; } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // Every row gets its own database, because the last part of the loop sets a status that
        // stops error recording for good in that database.
        LINdbDatabase local(nullptr);
        // The error record is shared by all databases, so a new local database does not bring a
        // clean one with it.
        last().Reset();
        EXPECT_FALSE(row.create(local, nullptr));
        EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);
        EXPECT_TRUE(row.create(local, "Engine"));
        last().SetError(0, "stale", 3);
        EXPECT_FALSE(row.create(local, "Engine"));
        EXPECT_EQ(last().GetErrorCode(), 0x40000000u);
        EXPECT_STREQ(last().GetErrorName(), "Engine");
        EXPECT_EQ(last().GetErrorLine(), 0u);
        // Once the database has a status, nothing more is recorded.
        last().Reset();
        Access::setStatus(local, kSigbaseFailed);
        // Both calls would be refused without the status too, as "Engine" is taken and a null name
        // is invalid. What shows the effect of the status is the code, which stays 0 afterwards.
        EXPECT_FALSE(row.create(local, "Engine"));
        EXPECT_FALSE(row.create(local, nullptr));
        EXPECT_EQ(last().GetErrorCode(), 0u);
    }
}

TEST_F(LinDatabase, GlobalDataNeedsBothVersions)
{
    // Either version missing is enough for a refusal: no object is made and the error is recorded
    // as an invalid object.
    EXPECT_EQ(Access::global(db, nullptr, "2.1", 19.2), nullptr);
    EXPECT_EQ(last().GetErrorCode(), VInvalidDBErrors::kInvalidObject);
    EXPECT_EQ(Access::global(db, "2.1", nullptr, 19.2), nullptr);
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(db.GetLINGlobal(), global);
    EXPECT_EQ(global->GetSpeed(), 19.2);
    // A database has one current set of global data. Creating a second set is not refused as a
    // duplicate; the new object takes the place of the first, so a pointer from the earlier call
    // no longer names the current data.
    I_lin_db_global_t* second = Access::global(db, "2.0", "2.0", 10);
    EXPECT_EQ(db.GetLINGlobal(), second);
    Access::removeGlobal(db);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
}

TEST_F(LinDatabase, ErrorRecording)
{
    // One call of setError with its inputs, then what it must leave in two places: the info text
    // of the database, and the shared last error record with its code, name and line.
    struct Case
    {
        const char* label;
        const char* text;
        const char* name;
        unsigned code;
        const char* info;
        unsigned recordedCode;
        const char* recordedName;
        unsigned recordedLine;
    };
    // The info text is the text, a space and, if there is a name, "Identifier name: " with the
    // name. A null text leaves it alone. Name and line reach the shared record when text and name
    // are both given, as in the first row with "Motor" and 12; with a null text or a null name the
    // seeded "previous" and 4 stay. Codes 0x8 and 0 change the info text but leave the shared
    // record as it was.
    const Case cases[] = {
        { "text and name", "Identifier not unique", "Motor", VInvalidDBErrors::kObjectNotUnique,
            "Identifier not unique Identifier name: Motor", VInvalidDBErrors::kObjectNotUnique, "Motor", 12 },
        { "text without name", "syntax error", "", VInvalidDBErrors::kLinParseError, "syntax error ",
            VInvalidDBErrors::kLinParseError, "", 12 },
        { "code only", nullptr, "Motor", VInvalidDBErrors::kInvalidObject, "(unchanged)",
            VInvalidDBErrors::kInvalidObject, "previous", 4 },
        { "parser missing", "no parser", nullptr, VInvalidDBErrors::kMissingParser, "no parser ",
            VInvalidDBErrors::kMissingParser, "previous", 4 },
        { "not recorded", "info only", "Motor", 0x8, "info only Identifier name: Motor", 0x99, "previous",
            4 },
        { "no code", "info only", nullptr, 0, "info only ", 0x99, "previous", 4 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase local(nullptr);
        // Seeds the shared record with values that no call in the table passes, so a field that
        // was left alone can be told from one that was written.
        last().SetError(0x99, "previous", 4);
        Access::setError(local, row.text, row.name, row.code, 12);
        // A database without an info text returns null, which is mapped to the marker
        // "(unchanged)" so that such a row can state its expectation as text like the others.
        EXPECT_STREQ(
            local.GetInfoStringLastDBError() ? local.GetInfoStringLastDBError() : "(unchanged)", row.info);
        EXPECT_EQ(last().GetErrorCode(), row.recordedCode);
        EXPECT_STREQ(last().GetErrorName(), row.recordedName);
        EXPECT_EQ(last().GetErrorLine(), row.recordedLine);
    }
    // Once a database has failed, later errors are dropped completely: neither its own info text
    // nor the shared record takes the "late" error, so the first cause is not covered by what
    // follows from it.
    LINdbDatabase failed(nullptr);
    Access::setStatus(failed, kSigbaseFailed);
    last().Reset();
    Access::setError(failed, "late", "X", VInvalidDBErrors::kLinParseError, 3);
    EXPECT_EQ(failed.GetInfoStringLastDBError(), nullptr);
    EXPECT_EQ(last().GetErrorCode(), 0u);
}

TEST_F(LinDatabase, VersionAsInteger)
{
    // A language version text and the integer made from it, which is ten times the number: "2.1"
    // gives 21. Texts that are not a number give 0, except the J2602 form in the table, which
    // counts as 20.
    struct Case
    {
        const char* language;
        unsigned expected;
    };
    // Negative numbers and numbers from a hundred million on (ten times is a billion) give 0.
    const Case cases[] = { { "2.1", 21 }, { "2.0", 20 }, { "1.3", 13 }, { "J2602_3_1.0", 20 }, { "x", 0 },
        { "2.2", 22 }, { "", 0 }, { "-1.0", 0 }, { "99999999.9", 999999999 }, { "99999999.95", 0 },
        { "1e9", 0 } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.language);
        LINdbDatabase local(nullptr);
        // The protocol version is the same in each row and only the language version changes, so
        // the result is known to come from the language version. The highest accepted row,
        // "99999999.9", gives 999999999. "99999999.95" gives 0, although cutting 999999999.5 to an
        // integer would still fit below a billion.
        Access::global(local, "2.1", row.language, 19.2);
        EXPECT_EQ(Access::versionAsInteger(local), row.expected);
    }
}

// The function returns the shortened text when the name ends with the postfix, and otherwise the
// very pointer it was given. That is why the unchanged cases compare pointers and not text.
TEST_F(LinDatabase, PostfixExtraction)
{
    EXPECT_STREQ(Access::extractPostfix(db, "S1_C2", "_C2"), "S1");
    // The name consists of the postfix alone. Cutting it would leave nothing to call the object
    // by, so it comes back as it is.
    const char* same = "_C2";
    EXPECT_EQ(Access::extractPostfix(db, same, "_C2"), same);
    const char* other = "S1_C3";
    EXPECT_EQ(Access::extractPostfix(db, other, "_C2"), other);
    // A missing text is a violated precondition: reported, and the name comes back as given.
    const char* name = "S1_C2";
    EXPECT_EQ(Access::extractPostfix(db, name, nullptr), name);
    EXPECT_EQ(Access::extractPostfix(db, nullptr, "_C2"), nullptr);
    // One message for each of the two calls with a null argument. The text of the failed condition
    // is compared literally, so rewording that condition in the library means changing the next
    // expectation too.
    ASSERT_EQ(ui.texts().size(), 2u);
    EXPECT_NE(ui.texts()[0].find("NULL != identifier && NULL != postfix"), std::string::npos)
        << ui.texts()[0];
    EXPECT_TRUE(db.AddLDFFileHeader("/* header */"));
    EXPECT_FALSE(db.AddLDFFileHeader(nullptr));
}

TEST_F(LinDatabase, ChannelPostfix)
{
    I_lin_db_sym_t* master = Access::node(db, "M");
    // The master flag has to be set before the channel name is given, because the renaming passes
    // over the master node: it stays "M" through the whole test.
    master->SetMaster(true);
    I_lin_db_sym_t* slave = Access::node(db, "S1");
    // A name that already looks like the postfix. It shows that adding does not check the ending:
    // "_C2" becomes "_C2_C2", and removing takes one postfix off again.
    I_lin_db_sym_t* bare = Access::node(db, "_C2");
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 1);
    I_lin_db_signal_group* group = Access::group(db, "Group");
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Enc");
    I_lin_db_configuration_t* configuration = Access::configuration(db, "Conf");
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);

    // Giving the channel a name is enough to switch the postfix on. The postfix is an underscore
    // and the channel name, so "C2" turns "S1" into "S1_C2" in the objects that exist at this
    // moment.
    EXPECT_EQ(global->SetChannelName("C2"), 0u);
    EXPECT_TRUE(global->HasChannelPostfix());
    EXPECT_STREQ(master->GetName(), "M");
    EXPECT_STREQ(slave->GetName(), "S1_C2");
    EXPECT_STREQ(bare->GetName(), "_C2_C2");
    EXPECT_STREQ(signal->GetName(), "Speed_C2");
    EXPECT_STREQ(frame->GetName(), "Motor_C2");
    // The name is also kept in the message record that the frame is built on, and code that walks
    // the message list reads that one. Both have to change together.
    EXPECT_STREQ(frame->name, "Motor_C2");
    EXPECT_STREQ(group->GetName(), "Group_C2");
    EXPECT_STREQ(type->GetName(), "Enc_C2");
    EXPECT_STREQ(configuration->GetName(), "Conf_C2");
    // The name index follows.
    EXPECT_EQ(Access::node(db, "S1_C2"), nullptr);

    // Switching the postfix off restores the earlier names by cutting the ending, so "_C2_C2" goes
    // back to "_C2" and not to nothing.
    global->SetChannelPostfix(false);
    EXPECT_FALSE(global->HasChannelPostfix());
    EXPECT_STREQ(master->GetName(), "M");
    EXPECT_STREQ(slave->GetName(), "S1");
    EXPECT_STREQ(bare->GetName(), "_C2");
    EXPECT_STREQ(signal->GetName(), "Speed");
    EXPECT_STREQ(configuration->GetName(), "Conf");

    // Asked for the state it is in, nothing is renamed: not a name that ends like the postfix, nor
    // one that has it already.
    signal->SetName("Speed_C2");
    global->SetChannelPostfix(false);
    EXPECT_STREQ(signal->GetName(), "Speed_C2");
    signal->SetName("Speed");
    global->SetChannelPostfix(true);
    // The repeated call is the point here: if the postfix were added without looking at the
    // current state, the signal would become "Speed_C2_C2".
    global->SetChannelPostfix(true);
    EXPECT_STREQ(signal->GetName(), "Speed_C2");
    EXPECT_STREQ(slave->GetName(), "S1_C2");
    global->SetChannelPostfix(false);
    EXPECT_STREQ(signal->GetName(), "Speed");

    // A node whose whole name is the postfix keeps it.
    Access::remove(db, bare);
    // The removed node had this name, so creating it anew also needs the name to be free in the
    // index.
    I_lin_db_sym_t* postfixOnly = Access::node(db, "_C2");
    global->SetChannelPostfix(true);
    EXPECT_STREQ(postfixOnly->GetName(), "_C2_C2");
    // The name is set by hand while the postfix is switched on, so that switching it off meets a
    // name equal to the postfix. The extraction rule tested above then applies and the node is
    // left alone.
    postfixOnly->SetName("_C2");
    global->SetChannelPostfix(false);
    EXPECT_STREQ(postfixOnly->GetName(), "_C2");

    // A new channel name replaces the old postfix.
    global->SetChannelPostfix(true);
    // The old ending has to be cut before the new one is added: "S1_C2" becomes "S1" and then
    // "S1_LIN1". Adding alone would give "S1_C2_LIN1".
    global->SetChannelName("LIN1");
    EXPECT_STREQ(slave->GetName(), "S1_LIN1");
    EXPECT_STREQ(master->GetName(), "M");
}

TEST_F(LinDatabase, RenameRefusedByThePostfixLeavesTheObject)
{
    I_lin_db_sym_t* slave = Access::node(db, "S1");
    // Occupies the name that "S1" would get from the postfix. The rename would break the rule that
    // node names are unique, so it is refused and the node keeps its old name.
    Access::node(db, "S1_C2");
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    global->SetChannelName("C2");
    EXPECT_STREQ(slave->GetName(), "S1");
}

TEST_F(LinDatabase, DeletingASignalRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_sig_t_ext* error = Access::signal(db, "RespErr");
    I_lin_db_sig_t_ext* other = Access::signal(db, "Other");
    error->SetSize(1);
    // The signal about to be deleted is referred to in four ways: as response error signal, as
    // fault state signal, as member of a group and as content of two frames. Each of them would be
    // left pointing at a freed object if the deletion missed it.
    node->SetResponseErrorSignal(error);
    node->AddFaultStateSignal(error);
    node->AddFaultStateSignal(other);
    I_lin_db_signal_group* group = Access::group(db, "Group");
    group->AddSignal(other, 0);
    group->AddSignal(error, 0);
    group->SetSignalOffset(error, 4);
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    first->AddSignal(error, 0);
    first->AddSignal(other, 0);
    // The signal already sits in the first frame, so the second frame gets a copy with the same
    // name. The deletion must therefore find placements by more than the pointer: both the signal
    // and its copy have to go.
    second->AddSignal(error, 0);

    Access::remove(db, error);
    EXPECT_EQ(node->GetResponseErrorSignal(), nullptr);
    // The list closes up after the removal, so "Other" moves from index 1 to index 0.
    EXPECT_EQ(node->GetFaultStateSignalCount(), 1u);
    EXPECT_EQ(node->GetFaultStateSignal(0), other);
    ASSERT_NE(group->GetSignals(), nullptr);
    EXPECT_EQ(group->GetSignals()->GetSignal(), other);
    EXPECT_EQ(group->GetSignals()->GetNext(), nullptr);
    EXPECT_EQ(lintest::names(first->GetSignals(), &I_lin_db_sig_t_ext::GetNextInFrame), Names { "Other" });
    EXPECT_EQ(second->GetSignals(), nullptr);
    EXPECT_EQ(signalNames(), Names { "Other" });
    EXPECT_EQ(Access::registered(db, "RespErr"), 0u);
    // The name is free again, also for placing in frames.
    I_lin_db_sig_t_ext* fresh = Access::signal(db, "RespErr");
    ASSERT_NE(fresh, nullptr);
    second->AddSignal(fresh, 0);
    // The frame holds the new signal itself and not a copy. This proves that the deletion also
    // took "RespErr" off the names that count as placed; otherwise a copy would be here.
    EXPECT_EQ(second->GetSignals(), fresh);
    // Deleting null is allowed and does nothing. The cast selects the overload for signals, since
    // a plain nullptr would fit the overloads for the other kinds as well.
    Access::remove(db, static_cast<I_lin_db_sig_t_ext*>(nullptr));
}

// A signal taken out of a frame keeps its name among the placed ones while another frame still
// holds an object of it: placed again, it gets a copy. Once no frame holds it, placing it again
// puts the signal itself into the frame. The other frame always holds a signal of another name.
TEST_F(LinDatabase, ASignalTakenOutOfAFrameIsPlacedItselfOnlyWhenNoFrameHoldsItAnyMore)
{
    // A way to make the second frame that holds the signal. The rule has to count placements in
    // frames of every listed kind, because a kind left out of the search would make the signal
    // look free while a copy of it is still held.
    struct Case
    {
        const char* label;
        std::function<I_lin_db_uncond_frame_t*(LINdbDatabase&)> holder;
    };
    const Case cases[] = {
        { "unconditional frame", [](LINdbDatabase& d) { return Access::frame(d, "Holder", 2); } },
        { "diagnostic request frame", [](LINdbDatabase& d) { return Access::frame(d, "MasterReq", 60); } },
        { "diagnostic response frame", [](LINdbDatabase& d) { return Access::frame(d, "SlaveResp", 61); } },
        { "dynamic frame",
            [](LINdbDatabase& d) {
                I_lin_db_uncond_frame_t* f = Access::frame(d, "Holder", 2);
                f->SetIDDynamic(true);
                return f;
            } },
        { "frame of an event-triggered frame",
            [](LINdbDatabase& d) {
                I_lin_db_uncond_frame_t* f = Access::frame(d, "Holder", 2);
                // The frame remains an unconditional frame; the event-triggered frame refers to
                // it. Being named there must not hide the frame or its signals from the search.
                Access::eventTriggered(d, "Event", 3)->AddAssociatedFrame(f, 0);
                return f;
            } },
        { "frame of a sporadic frame",
            [](LINdbDatabase& d) {
                I_lin_db_uncond_frame_t* f = Access::frame(d, "Holder", 2);
                Access::sporadic(d, "Sporadic")->AddAssociatedFrame(f, 0);
                return f;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LINdbDatabase d(nullptr);
        I_lin_db_uncond_frame_t* own = Access::frame(d, "Own", 1);
        I_lin_db_uncond_frame_t* holder = c.holder(d);
        I_lin_db_uncond_frame_t* later = Access::frame(d, "Later", 4);
        ASSERT_NE(holder, nullptr);
        I_lin_db_sig_t_ext* speed = Access::signal(d, "Speed");
        I_lin_db_sig_t_ext* other = Access::signal(d, "Other");
        // "Other" goes in first, so the holder is never empty later on. An empty frame and a frame
        // without this particular signal are thus not mixed up, and the copy is found as the
        // second signal of the holder.
        EXPECT_EQ(holder->AddSignal(other, 0), 0u);
        // The order decides which frame gets the original: the first placement takes the signal
        // itself, and the holder, filled next, receives a copy.
        EXPECT_EQ(own->AddSignal(speed, 0), 0u);
        EXPECT_EQ(holder->AddSignal(speed, 0), 0u);
        I_lin_db_sig_t_ext* held = holder->GetSignals()->GetNextInFrame();
        ASSERT_NE(held, nullptr);
        ASSERT_NE(held, speed);
        EXPECT_STREQ(held->GetName(), "Speed");

        // Still placed in the holder: placed again, the frame gets a copy.
        own->RemoveSignal(speed);
        EXPECT_EQ(own->GetSignals(), nullptr);
        // Taking a signal out also clears its link to the message. A stale link would claim that
        // the signal still belongs to the frame.
        EXPECT_EQ(speed->message, nullptr);
        EXPECT_EQ(own->AddSignal(speed, 0), 0u);
        I_lin_db_sig_t_ext* copy = own->GetSignals();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, speed);
        EXPECT_STREQ(copy->GetName(), "Speed");
        EXPECT_TRUE(static_cast<V_lin_db_sig_t_ext*>(copy)->IsShared());
        // The link in a signal is to the message record, so the frame pointer is converted to that
        // base type before the two are compared.
        EXPECT_EQ(copy->message, static_cast<msgblk*>(own));
        EXPECT_EQ(speed->message, nullptr) << "the signal itself stays out of every frame";

        // Out of one of the two frames, the name is still placed.
        holder->RemoveSignal(held);
        EXPECT_EQ(
            lintest::names(holder->GetSignals(), &I_lin_db_sig_t_ext::GetNextInFrame), Names { "Other" });
        EXPECT_EQ(later->AddSignal(speed, 0), 0u);
        ASSERT_NE(later->GetSignals(), nullptr);
        EXPECT_NE(later->GetSignals(), speed);
        // Removes the copy just made, which leaves one copy in the first frame as the last
        // placement of the name.
        later->RemoveSignal(later->GetSignals());

        // Out of every frame: the signal itself is placed, alone in its frame.
        own->RemoveSignal(copy);
        EXPECT_EQ(own->GetSignals(), nullptr);
        EXPECT_EQ(later->GetSignals(), nullptr);
        EXPECT_EQ(later->AddSignal(speed, 0), 0u);
        EXPECT_EQ(later->GetSignals(), speed);
        EXPECT_EQ(speed->message, static_cast<msgblk*>(later));
        // The signal was in another frame before. A leftover link to a neighbour there would drag
        // foreign signals into this frame.
        EXPECT_EQ(speed->GetNextInFrame(), nullptr);
        EXPECT_EQ(
            lintest::names(holder->GetSignals(), &I_lin_db_sig_t_ext::GetNextInFrame), Names { "Other" });
        // Copies live in frames only. However often the signal was placed, the list of the
        // database shows each signal once.
        EXPECT_EQ(
            lintest::names(Access::signals(d), &I_lin_db_sig_t_ext::GetNext), (Names { "Speed", "Other" }));
    }
}

TEST_F(LinDatabase, DeletingANodeRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_sym_t* other = Access::node(db, "S2");
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    signal->SetPublisher(node);
    // Two subscribers, with the node to be deleted in second place, so the count must fall from 2
    // to 1 while the other entry stays.
    signal->AddSubscriber(other, 0);
    signal->AddSubscriber(node, 0);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 1);
    frame->SetPublisher(node);
    I_lin_db_uncond_frame_t* extra = Access::frame(db, "Extra", 2);
    // The extra frame is filled first and takes the signal itself, so that the frame examined
    // below holds a copy. The deletion has to reach the publisher of the copy too.
    extra->AddSignal(signal, 0);
    frame->AddSignal(signal, 0);
    I_lin_db_configuration_t* configuration = Access::configuration(db, "Conf");
    // The node to be deleted stands at the head of the composite nodes, so the head pointer itself
    // must move on to the other node.
    configuration->AddCompositeNode(node, 0);
    configuration->AddCompositeNode(other, 0);

    Access::remove(db, node);
    EXPECT_EQ(nodeNames(), Names { "S2" });
    EXPECT_EQ(signal->GetPublisher(), nullptr);
    const I_lin_db_sig_t_ext* copy = frame->GetSignals();
    EXPECT_EQ(copy->GetPublisher(), nullptr);
    ASSERT_NE(signal->GetSubscribers(), nullptr);
    EXPECT_EQ(signal->GetSubscribers()->GetNode(), other);
    EXPECT_EQ(signal->GetSubscribers()->GetNext(), nullptr);
    EXPECT_EQ(signal->rx_count, 1);
    // A copy has no subscriber list of its own: it returns the same chain as the original. Both
    // must still agree after an entry has gone, or the copy would lead into freed memory.
    EXPECT_EQ(copy->GetSubscribers(), signal->GetSubscribers());
    EXPECT_EQ(frame->GetPublisher(), nullptr);
    // The frame keeps its sender in several places: the publisher, the station field and the list
    // of transmitters. The transmitter entry stays on its list and only its node is cleared, so
    // readers of that list must expect a null symbol.
    EXPECT_EQ(frame->station, nullptr);
    ASSERT_NE(frame->transmitters, nullptr);
    EXPECT_EQ(frame->transmitters->symbol, nullptr);
    ASSERT_NE(configuration->GetCompositeNodes(), nullptr);
    EXPECT_EQ(configuration->GetCompositeNodes()->GetNode(), other);
    EXPECT_EQ(configuration->GetCompositeNodes()->GetNext(), nullptr);
    EXPECT_NE(Access::node(db, "S1"), nullptr);
}

TEST_F(LinDatabase, DeletingAFrameRemovesItsReferences)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    I_lin_db_uncond_frame_t* third = Access::frame(db, "Third", 3);
    // The frame is entered twice, before and after another one, so the removal may not stop at the
    // first match. The entry between them becomes the head and has to be renumbered from index 1
    // to 0.
    node->AddConfigurableFrame(second, 0);
    node->AddConfigurableFrame(first, 0);
    node->AddConfigurableFrame(second, 0);
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    // Deleting a frame does not delete its signals. This one must come out of it unplaced,
    // otherwise the third frame below would receive a copy instead of the signal itself.
    second->AddSignal(signal, 0);

    Access::remove(db, second);
    EXPECT_EQ(
        lintest::names(Access::frames(db), &I_lin_db_uncond_frame_t::GetNext), (Names { "First", "Third" }));
    EXPECT_EQ(messageNames(), (Names { "First", "Third" }));
    ASSERT_NE(node->GetConfigurableFrames(), nullptr);
    EXPECT_EQ(node->GetConfigurableFrames()->GetFrame(), first);
    EXPECT_EQ(node->GetConfigurableFrames()->GetIndex(), 0);
    EXPECT_EQ(node->GetConfigurableFrames()->GetNext(), nullptr);
    // Its signals are in no frame now, and can be placed again.
    EXPECT_EQ(signal->message, nullptr);
    EXPECT_EQ(third->AddSignal(signal, 0), 0u);
    EXPECT_EQ(third->GetSignals(), signal);
    EXPECT_NE(Access::frame(db, "Second", 2), nullptr);
}

// The kinds of the slots of a table, in order.
std::vector<int> slotKinds(const I_lin_db_sched_t* table)
{
    std::vector<int> kinds;
    for (const I_lin_db_schedt_slot* slot = table->GetSlots(); slot; slot = slot->GetNext())
        kinds.push_back(slot->GetType());
    return kinds;
}

TEST_F(LinDatabase, DeletingAFrameRemovesTheSlotsAndAssociationsNamingIt)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    I_lin_db_uncond_frame_t* kept = Access::frame(db, "K", 2);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 3);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    triggered->AddAssociatedFrame(frame, 0);
    triggered->AddAssociatedFrame(kept, 0);
    sporadic->AddAssociatedFrame(frame, 0);
    I_lin_db_sched_t* table = Access::table(db, "T");
    // Of these five slots the first, second and fifth name the frame and have to go with it. The
    // third names the other frame and the fourth the event-triggered frame, which leaves the kinds
    // 0 and 5 in their old order.
    table->AddUncFrameSlot(10, frame, 0);
    table->AddAssignFrameIdSlot(10, node, frame, true, 0);
    table->AddUncFrameSlot(10, kept, 0);
    // The flag selects the kind of the slot: with false it is kind 5 here, and with true it is
    // kind 4, as the next test shows.
    table->AddAssignFrameIdSlot(10, node, triggered, false, 0);
    table->AddDiagnosticSlot(10, frame, 0);

    Access::remove(db, frame);
    EXPECT_EQ(slotKinds(table), (std::vector<int> { 0, 5 }));
    // The cast depends on the slot being of kind 0, which the comparison of the kinds has just
    // established for the first slot.
    EXPECT_EQ(static_cast<I_lin_db_slot_uncframe*>(table->GetSlots())->GetUncFrame(), kept);
    EXPECT_EQ(lintest::names(Access::frames(db), &I_lin_db_uncond_frame_t::GetNext), (Names { "K" }));
    EXPECT_EQ(messageNames(), (Names { "K", "ET" }));
    ASSERT_NE(triggered->GetAssociatedFrames(), nullptr);
    EXPECT_EQ(triggered->GetAssociatedFrames()->GetFrame(), kept);
    EXPECT_EQ(triggered->GetAssociatedFrames()->GetNext(), nullptr);
    // A sporadic frame that loses its last associated frame is not deleted itself; it stays with
    // an empty list.
    EXPECT_EQ(sporadic->GetAssociatedFrames(), nullptr);
}

TEST_F(LinDatabase, DeletingSporadicAndEventTriggeredFrames)
{
    I_lin_db_sym_t* node = Access::node(db, "S1");
    Access::frame(db, "U", 1);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 3);
    I_lin_db_event_triggered_frames* other = Access::eventTriggered(db, "ET2", 4);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    // Event-triggered frames can be configurable frames of a node just like unconditional ones, so
    // deleting one has to clean that list too.
    node->AddConfigurableFrame(triggered, 0);
    node->AddConfigurableFrame(other, 0);
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddEventTriggeredSlot(10, triggered, 0);
    table->AddSporadicSlot(10, sporadic, 0);
    table->AddAssignFrameIdSlot(10, node, triggered, true, 0);
    table->AddEventTriggeredSlot(10, other, 0);

    Access::remove(db, sporadic);
    // The sporadic slot was the second of four and is gone. Left are the two event-triggered slots
    // of kind 2 and, between them, the slot of kind 4 that assigns an identifier.
    EXPECT_EQ(slotKinds(table), (std::vector<int> { 2, 4, 2 }));
    EXPECT_EQ(Access::sporadicFrames(db), nullptr);
    EXPECT_NE(Access::sporadic(db, "SP"), nullptr) << "the name is free again";

    Access::remove(db, triggered);
    // Two slots named the deleted frame in different roles, as the frame to send and as the frame
    // given an identifier. Both are removed, and the slot of the other event-triggered frame
    // remains.
    EXPECT_EQ(slotKinds(table), (std::vector<int> { 2 }));
    EXPECT_EQ(static_cast<I_lin_db_slot_eventtriggered*>(table->GetSlots())->GetEventTriggeredFrame(), other);
    ASSERT_NE(node->GetConfigurableFrames(), nullptr);
    EXPECT_EQ(node->GetConfigurableFrames()->GetFrame(), other);
    EXPECT_EQ(node->GetConfigurableFrames()->GetNext(), nullptr);
    EXPECT_EQ(messageNames(), (Names { "U", "ET2" }));
    // The identifiers in use are kept apart from the frames, so a deletion has to release the
    // identifier as well. The unconditional frame keeps 1 and the other event-triggered frame
    // keeps 4.
    EXPECT_EQ(Access::frameIds(db), (std::vector<int> { 1, 4 }));
    EXPECT_EQ(Access::eventTriggered(db, "ET3", 3)->SetFrameID(3), 0u) << "identifier 3 is free again";
}

TEST_F(LinDatabase, DeletingANodeRemovesTheSlotsNamingIt)
{
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_sym_t* kept = Access::node(db, "K");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    I_lin_db_sched_t* table = Access::table(db, "T");
    // The first six slots name the node, each through a different kind of slot, and must all go. A
    // kind forgotten by the deletion would be left with a pointer to a freed node.
    table->AddAssignFrameIdSlot(10, node, frame, true, 0);
    table->AddAssignFrameIdSlot(10, node, frame, false, 0);
    table->AddAssignNADSlotForNode(10, node, 0);
    table->AddAssignFrameIdRangeSlot(10, node, 0, nullptr, nullptr, nullptr, nullptr, 0);
    table->AddSaveConfigurationSlot(10, node, 0);
    table->AddDataDumpSlot(10, node, 1, 2, 3, 4, 5, 0);
    table->AddSaveConfigurationSlot(10, kept, 0);
    // This slot is described by numbers alone and names no node, so it stays, in contrast to the
    // one added for the node above.
    table->AddAssignNADSlot(10, 1, 2, 3, 4, 0);
    table->AddUncFrameSlot(10, frame, 0);

    Access::remove(db, node);
    EXPECT_EQ(slotKinds(table), (std::vector<int> { 9, 6, 0 }));
    EXPECT_EQ(static_cast<I_lin_db_slot_SaveConfiguration*>(table->GetSlots())->GetNode(), kept);
}

TEST_F(LinDatabase, DeletingAScheduleTableClearsCollisionTables)
{
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 3);
    I_lin_db_event_triggered_frames* other = Access::eventTriggered(db, "Other", 4);
    I_lin_db_event_triggered_frames* none = Access::eventTriggered(db, "None", 5);
    I_lin_db_sched_t* collision = Access::table(db, "Collision");
    I_lin_db_sched_t* kept = Access::table(db, "Kept");
    triggered->SetCollisionResolvingTable(collision);
    other->SetCollisionResolvingTable(kept);
    // Frame and table now refer to each other: the frame uses the table to resolve collisions, and
    // a slot of the table sends the frame. Deleting the table has to clear the link in the frame
    // without touching the frame itself.
    collision->AddEventTriggeredSlot(10, triggered, 0);
    Access::remove(db, collision);
    EXPECT_EQ(triggered->GetCollisionResolvingTable(), nullptr);
    EXPECT_EQ(other->GetCollisionResolvingTable(), kept) << "another table stays";
    EXPECT_EQ(none->GetCollisionResolvingTable(), nullptr);
    EXPECT_EQ(Access::tables(db), kept);
    // The name can be used again at once. The event-triggered frame does not pick up the new table
    // just because it is called the same as the old one.
    EXPECT_NE(Access::table(db, "Collision"), nullptr);
    EXPECT_EQ(
        triggered->GetConflicts() & VEventTriggeredFrameConflicts::kETFCollisionResTableDoesNotExist, 0u)
        << "without global data";
}

TEST_F(LinDatabase, FileLevelConflicts)
{
    // A database without any schedule table has a conflict of its own, so a table is added here
    // and in the loop below before other codes are examined.
    EXPECT_EQ(Access::conflicts(db), VLDFFileConsistencyConflicts::kNoScheduleTablesInFile);
    Access::table(db, "T");
    EXPECT_EQ(Access::conflicts(db), 0u);
    struct Case
    {
        // Selects which of four marks is set in the database. Each mark must produce its own code
        // and nothing else, as the codes are compared for equality.
        int flag;
        unsigned code;
    };
    for (const Case& row : { Case { 0, VLDFFileConsistencyConflicts::kSignalGroupsDefIn20File },
             Case { 1, VLDFFileConsistencyConflicts::kDiagnosticAddressDefIn20File },
             Case { 2, VLDFFileConsistencyConflicts::k20SectionsIn1xFile },
             Case { 3, VLDFFileConsistencyConflicts::kNoNodeAttributesIn20File } }) {
        LINdbDatabase flagged(nullptr);
        Access::table(flagged, "T");
        Access::setVersionConflict(flagged, row.flag);
        EXPECT_EQ(Access::conflicts(flagged), row.code);
    }
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    EXPECT_EQ(Access::conflicts(db), 0u);
    // The same dynamic frame is judged by the protocol version of the global data: it is a
    // conflict with "2.1" and none after the change to "2.0", though the language version stays
    // "2.1".
    frame->SetIDDynamic(true);
    EXPECT_EQ(Access::conflicts(db), VLDFFileConsistencyConflicts::kLDF21_DynamicFramesInFile);
    global->SetProtocolVersion("2.0");
    EXPECT_EQ(Access::conflicts(db), 0u);
    // With protocol version "2.0" it is the named channel that conflicts, and the dynamic frame
    // still in the database adds nothing to the code.
    global->SetChannelName("C1");
    EXPECT_EQ(Access::conflicts(db), VLDFFileConsistencyConflicts::kLDF20_ChannelSectionInFile);
}

// A consistent "2.1" cluster; each row spoils one object and the analyzer finds it.
TEST(LinDatabaseAnalyzer, FindsTheFirstObjectWithConflicts)
{
    // This test uses no fixture, so it provides the scripted user interface itself, before the
    // first database is made.
    platform::ui::ScriptedUi ui;
    // Pointers to the parts of one cluster, for the rows to change. The database owns the objects,
    // so the pointers are valid only as long as the database they were built in.
    struct Objects
    {
        I_lin_db_sym_t* master;
        I_lin_db_sym_t* slave;
        I_lin_db_sig_t_ext* signal;
        I_lin_db_uncond_frame_t* frame;
        I_lin_db_event_triggered_frames* triggered;
        I_lin_db_sched_t* table;
        I_lin_db_signal_encoding_type* encoding;
    };
    // Builds a cluster in which no object has a conflict. Every row relies on this: if one value
    // here broke a rule, the rows expecting 1 would pass without their own change having any
    // effect. The row "consistent" guards against that.
    auto build = [](LINdbDatabase& db) {
        Objects o {};
        Access::global(db, "2.1", "2.1", 19.2);
        o.master = Access::node(db, "M");
        o.master->SetMaster(true);
        o.master->SetProtocolVersion("2.1");
        o.master->SetTimeBase(5);
        o.slave = Access::node(db, "S");
        o.slave->SetProtocolVersion("2.1");
        o.slave->SetConfiguredNAD(2);
        o.slave->SetSupplierID(1);
        o.slave->SetFunctionID(1);
        o.signal = Access::signal(db, "Sig");
        o.signal->SetSize(1);
        o.signal->SetPublisher(o.slave);
        o.signal->AddSubscriber(o.master, 0);
        o.slave->SetResponseErrorSignal(o.signal);
        o.frame = Access::frame(db, "F", 1);
        o.frame->SetFrameSize(2);
        o.frame->SetPublisher(o.slave);
        o.frame->AddSignal(o.signal, 0);
        // The signal has to be in the frame before its offset can be set by name. Bit 8 is the
        // start of the second of the two bytes: the first byte stays free, because in an
        // event-triggered frame it carries the identifier of the associated frame.
        o.frame->SetSignalOffset("Sig", 8);
        o.triggered = Access::eventTriggered(db, "ET", 2);
        o.triggered->AddAssociatedFrame(o.frame, 0);
        o.slave->AddConfigurableFrame(o.frame, 0);
        o.slave->AddConfigurableFrame(o.triggered, 0);
        static_cast<V_lin_db_sym_t*>(o.slave)->SetFramesListedWithoutIDs(true);
        o.table = Access::table(db, "T");
        // A slot time of 20 is four times the master's time base of 5. The row that spoils a slot
        // uses 7.5, which is no multiple of it.
        o.table->AddEventTriggeredSlot(20, o.triggered, 0);
        I_lin_db_sched_t* collision = Access::table(db, "Collision");
        collision->AddUncFrameSlot(20, o.frame, 0);
        o.triggered->SetCollisionResolvingTable(collision);
        o.encoding = Access::encoding(db, "E");
        // The value is logical and set to 1. A row below replaces it with -1 to spoil the encoding
        // type.
        o.encoding->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0)->SetLogicalValue(1);
        return o;
    };
    struct Case
    {
        const char* label;
        std::function<void(LINdbDatabase&, Objects&)> spoil;
        unsigned expected;
    };
    // Each row changes one thing in an otherwise consistent cluster, so a result of 1 can be
    // traced to that object. Examples are a frame size of 9, where a LIN frame carries at most 8
    // bytes, and a speed of 25, above the 20 kbit/s of LIN. The rows expecting 0 fix what the
    // analyzer leaves out.
    const std::vector<Case> cases = {
        { "consistent", [](LINdbDatabase&, Objects&) {}, 0 },
        { "global data", [](LINdbDatabase& db, Objects&) { db.GetLINGlobal()->SetSpeed(25); }, 1 },
        { "undefined values of a node are not counted",
            [](LINdbDatabase&, Objects& o) { o.slave->SetVariant(-1); }, 0 },
        { "a node", [](LINdbDatabase&, Objects& o) { o.slave->SetConfiguredNAD(200); }, 1 },
        { "a configurable frame",
            [](LINdbDatabase&, Objects& o) { o.slave->GetConfigurableFrames()->SetMessageID(0xFFFF); }, 1 },
        { "a signal", [](LINdbDatabase&, Objects& o) { o.signal->AddSubscriber(o.slave, 0); }, 1 },
        { "a frame", [](LINdbDatabase&, Objects& o) { o.frame->SetFrameSize(9); }, 1 },
        { "an event-triggered frame", [](LINdbDatabase&, Objects& o) { o.triggered->SetFrameID(60); }, 1 },
        { "a schedule table", [](LINdbDatabase&, Objects& o) { o.table->AddUncFrameSlot(20, o.frame, 0); },
            1 },
        { "a slot", [](LINdbDatabase&, Objects& o) { o.table->GetSlots()->SetSlotTime(7.5f); }, 1 },
        { "an encoding value",
            [](LINdbDatabase&, Objects& o) { o.encoding->GetValues()->SetLogicalValue(-1); }, 1 },
        { "sporadic frames are not examined", [](LINdbDatabase& db, Objects&) { Access::sporadic(db, "SP"); },
            0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // A new cluster for every row, so that the conflict of one row cannot show up in the next.
        LINdbDatabase db(nullptr);
        Objects objects = build(db);
        row.spoil(db, objects);
        // Despite the name, 0 means consistent and 1 means that a conflict was found. A caller
        // that treats the result as a truth value gets it the wrong way round.
        EXPECT_EQ(db.IsLDFdbConsistent(), row.expected);
    }
}

TEST_F(LinDatabase, ChannelPostfixOfTheOtherKinds)
{
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 1);
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    global->SetChannelName("C2");
    EXPECT_STREQ(sporadic->GetName(), "SP_C2");
    EXPECT_STREQ(triggered->GetName(), "ET_C2");
    // An event-triggered frame stands on the message list too, so its record name has to follow
    // the rename just as it does for an unconditional frame.
    EXPECT_STREQ(triggered->name, "ET_C2");
    EXPECT_STREQ(table->GetName(), "T_C2");
    global->SetChannelPostfix(false);
    EXPECT_STREQ(sporadic->GetName(), "SP");
    EXPECT_STREQ(triggered->GetName(), "ET");
    EXPECT_STREQ(table->GetName(), "T");
}

TEST_F(LinDatabase, ClearingTheRecordsClearsTheObjects)
{
    Access::node(db, "N");
    Access::frame(db, "F", 1);
    Access::eventTriggered(db, "ET", 2);
    // The slot refers to the frame, so the clearing has to cope with tables and frames that depend
    // on each other.
    Access::table(db, "T")->AddUncFrameSlot(10, Access::frames(db), 0);
    Access::encoding(db, "E")->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    // Adding a value to the encoding type has created a value table. Checking this first gives
    // meaning to the null expected after the clearing.
    EXPECT_NE(Access::valueTables(db), nullptr);
    // Clears through the interface of the plain records. The LIN lists must be emptied by the same
    // call, since their objects would otherwise refer to records that are gone.
    Access::clearAsRecords(db);
    EXPECT_EQ(Access::nodeRecords(db), nullptr);
    EXPECT_EQ(Access::messages(db), nullptr);
    EXPECT_EQ(Access::eventTriggeredFrames(db), nullptr);
    EXPECT_EQ(Access::tables(db), nullptr);
    EXPECT_EQ(Access::valueTables(db), nullptr);
    EXPECT_NE(Access::table(db, "T"), nullptr) << "still usable";
}

TEST_F(LinDatabase, ObjectsOfAnotherDatabaseAreNotDeleted)
{
    // An empty database that is asked to delete objects it does not own. It must look for the
    // object among its own before freeing anything: the objects are still on the lists of db,
    // which would free them a second time.
    LINdbDatabase other(nullptr);
    I_lin_db_sym_t* node = Access::node(db, "N");
    I_lin_db_sig_t_ext* signal = Access::signal(db, "S");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 2);
    I_lin_db_sched_t* table = Access::table(db, "T");
    I_lin_db_signal_group* group = Access::group(db, "G");
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "E");
    I_lin_db_configuration_t* configuration = Access::configuration(db, "C");
    Access::remove(other, node);
    Access::remove(other, signal);
    Access::remove(other, frame);
    Access::remove(other, sporadic);
    Access::remove(other, triggered);
    Access::remove(other, table);
    Access::remove(other, group);
    Access::remove(other, type);
    Access::remove(other, configuration);
    EXPECT_EQ(Access::firstNode(db), node);
    EXPECT_EQ(Access::signals(db), signal);
    EXPECT_EQ(Access::frames(db), frame);
    EXPECT_EQ(Access::sporadicFrames(db), sporadic);
    EXPECT_EQ(Access::eventTriggeredFrames(db), triggered);
    EXPECT_EQ(Access::tables(db), table);
    EXPECT_EQ(Access::groups(db), group);
    EXPECT_EQ(Access::encodings(db), type);
    EXPECT_EQ(Access::configurations(db), configuration);
    // Reads through the pointer, to show that the node is still alive and not merely still listed.
    EXPECT_STREQ(node->GetName(), "N");
}

TEST_F(LinDatabase, DeletingAnEncodingTypeOrAGroup)
{
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "Enc");
    // The value brings a value table into being. Signals refer to the encoding type, while the
    // table belongs to the database, which is why the two have different fates below.
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0);
    I_lin_db_sig_t_ext* signal = Access::signal(db, "Speed");
    signal->SetEncodingType(type);
    Access::remove(db, type);
    EXPECT_EQ(signal->GetEncodingType(), nullptr);
    EXPECT_EQ(Access::encodings(db), nullptr);
    // The value table stays with the database.
    EXPECT_NE(Access::valueTables(db), nullptr);
    I_lin_db_signal_group* group = Access::group(db, "G");
    Access::remove(db, group);
    EXPECT_EQ(Access::groups(db), nullptr);
    EXPECT_NE(Access::group(db, "G"), nullptr);
}

TEST_F(LinDatabase, DynamicFrames)
{
    I_lin_db_sym_t* a = Access::node(db, "A");
    I_lin_db_sym_t* b = Access::node(db, "B");
    a->SetConfiguredNAD(3);
    a->SetSupplierID(0x1E);
    b->SetConfiguredNAD(4);
    b->SetSupplierID(0x1E);
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Dyn", 7);
    I_lin_db_uncond_frame_t* fixed = Access::frame(db, "Fixed", 8);
    // Each node has its own message identifier for the same frame: 0x10 for node A and 0x12 for
    // node B. A message identifier therefore identifies the frame only together with the node
    // address and the supplier.
    a->AddConfigurableFrame(frame, 0)->SetMessageID(0x10);
    b->AddConfigurableFrame(fixed, 0)->SetMessageID(0x11);
    b->AddConfigurableFrame(frame, 0)->SetMessageID(0x12);
    // The arguments match the entry of node A exactly, but the frame is not dynamic yet. Both
    // calls must return null until it is.
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x10, 0x1E), nullptr);
    EXPECT_EQ(db.GetLINDynamicFrameRelations(*frame), nullptr);
    frame->SetIDDynamic(true);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x10, 0x1E), frame);
    // 0x12 is a valid message identifier of this frame, but it belongs to the node with address 4.
    // The entry must match in all parts at once; address 3 from one node and 0x12 from another do
    // not add up to a hit.
    EXPECT_EQ(db.GetLINDynamicFrame(7, 3, 0x12, 0x1E), nullptr);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 4, 0x12, 0x1E), frame);
    EXPECT_EQ(db.GetLINDynamicFrame(7, 4, 0x12, 0x1F), nullptr);
    // An entry without a frame is passed over.
    EXPECT_EQ(a->InsertConfigurableFrame(new V_lin_db_sym_conf_frames, 0), 0u);
    // The chain has one element for each configurable entry that names this frame, in the order of
    // the nodes: address 3 with 0x10, then address 4 with 0x12. The entry for the fixed frame,
    // which comes first in node B, is left out.
    const I_lin_db_dynamic_frame_relations* relation = db.GetLINDynamicFrameRelations(*frame);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetNAD(), 3);
    EXPECT_EQ(relation->GetMessageID(), 0x10);
    relation = relation->GetNext();
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->GetNAD(), 4);
    EXPECT_EQ(relation->GetSupplierID(), 0x1E);
    EXPECT_EQ(relation->GetMessageID(), 0x12);
    EXPECT_EQ(relation->GetNext(), nullptr);
    // A second call builds the chain afresh.
    EXPECT_NE(db.GetLINDynamicFrameRelations(*frame), nullptr);
    // A dynamic frame without a name is configured by no node.
    V_lin_db_uncond_frame_t unnamed("", 7, nullptr);
    unnamed.SetIDDynamic(true);
    ASSERT_EQ(unnamed.GetName(), nullptr);
    EXPECT_EQ(db.GetLINDynamicFrameRelations(unnamed), nullptr);
}

TEST_F(LinDatabase, ClearedDatabaseIsEmptyAndUsable)
{
    Access::node(db, "N");
    Access::signal(db, "S");
    Access::frame(db, "F", 1);
    Access::global(db, "2.1", "2.1", 19.2);
    // Besides the lists, the clearing must empty the name index and the set of identifiers.
    // Otherwise the node "N" and the frame with identifier 1 could not be created again below.
    Access::clear(db);
    EXPECT_EQ(Access::nodeRecords(db), nullptr);
    EXPECT_EQ(Access::signals(db), nullptr);
    EXPECT_EQ(Access::frames(db), nullptr);
    EXPECT_EQ(Access::messages(db), nullptr);
    EXPECT_EQ(db.GetLINGlobal(), nullptr);
    EXPECT_NE(Access::node(db, "N"), nullptr);
    EXPECT_NE(Access::frame(db, "F", 1), nullptr);
    // Identifier 1 appears once, so nothing is left of the registration made before the clearing.
    EXPECT_EQ(Access::frameIds(db), std::vector<int> { 1 });
}

// A database with one object of every kind and every reference between them.
void build(LINdbDatabase& db)
{
    I_lin_db_global_t* global = Access::global(db, "2.1", "2.1", 19.2);
    global->SetComment("cluster");
    I_lin_db_sym_t* master = Access::node(db, "M");
    master->SetMaster(true);
    I_lin_db_sym_t* slave = Access::node(db, "S");
    slave->SetComment("slave node");
    I_lin_db_sig_t_ext* a = Access::signal(db, "A");
    I_lin_db_sig_t_ext* b = Access::signal(db, "B");
    a->SetComment("signal a");
    a->SetPublisher(slave);
    a->AddSubscriber(master, 0);
    b->AddSubscriber(slave, 0);
    I_lin_db_signal_encoding_type* type = Access::encoding(db, "E");
    // The encoding type gets values in both ways: made by the type itself here, and created
    // outside and handed over in the two calls that follow. Both must be freed with it.
    type->AddValue(V_lin_db_encoding_type_comdval::kLogicalValue, 0)->SetText("off");
    type->InsertValue(
        new V_lin_db_encoding_type_comdval(V_lin_db_encoding_type_comdval::kPhysicalRange, "V", 1, 9, 2, 0),
        0);
    type->InsertValue(
        new V_lin_db_encoding_type_comdval(V_lin_db_encoding_type_comdval::kPhysicalRange, "W", 10, 20, 2, 0),
        0);
    a->SetEncodingType(type);
    // The encoding type, the ranged flag and the mark for contiguous ranges are in place before
    // the signal types are built. The ranges adjoin, 1 to 9 and 10 to 20.
    a->flags |= kSigFlagRanged;
    auto* own = static_cast<V_lin_db_sig_t_ext*>(a);
    own->SetPhysicalRangesContiguous();
    own->BuildSignalTypes();
    I_lin_db_uncond_frame_t* f1 = Access::frame(db, "F1", 1);
    I_lin_db_uncond_frame_t* f2 = Access::frame(db, "F2", 2);
    f1->SetPublisher(slave);
    f1->SetComment("frame");
    f1->AddSignal(a, 0);
    f1->AddSignal(b, 0);
    // Both signals are already in the first frame, so the second frame gets copies. The orders of
    // deletion below thus also meet copies whose original is deleted first, and the other way
    // round.
    f2->AddSignal(a, 0);
    f2->AddSignal(b, 0);
    slave->SetResponseErrorSignal(b);
    slave->AddFaultStateSignal(a);
    slave->AddConfigurableFrame(f1, 0);
    slave->AddConfigurableFrame(f2, 0);
    I_lin_db_signal_group* group = Access::group(db, "G");
    group->AddSignal(a, 0);
    group->SetSignalOffset(a, 2);
    I_lin_db_configuration_t* configuration = Access::configuration(db, "C");
    // This functional node is created directly and handed to the composite node. It is not made
    // through the node list, so it must be freed along with the configuration.
    configuration->AddCompositeNode(slave, 0)->AddFunctionalNode(new V_lin_db_sym_t("L", &db), 0);
    // Sporadic and event-triggered frames, and tables with a slot of every kind.
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    sporadic->AddAssociatedFrame(f1, 0);
    sporadic->SetComment("sporadic");
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 3);
    triggered->AddAssociatedFrame(f1, 0);
    triggered->AddAssociatedFrame(f2, 0);
    triggered->SetComment("event");
    slave->AddConfigurableFrame(triggered, 0);
    I_lin_db_sched_t* collision = Access::table(db, "Collision");
    collision->AddUncFrameSlot(10, f1, 0);
    collision->AddUncFrameSlot(10, f2, 0);
    // Closes a circle: the event-triggered frame names this table, and the table sends the frames
    // associated with that event. No order of deletion can free one side before every reference to
    // it is gone.
    triggered->SetCollisionResolvingTable(collision);
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddUncFrameSlot(10, f1, 0);
    table->AddDiagnosticSlot(10, f2, 0);
    table->AddEventTriggeredSlot(10, triggered, 0);
    table->AddSporadicSlot(10, sporadic, 0);
    table->AddAssignFrameIdSlot(10, slave, f1, true, 0);
    table->AddAssignFrameIdSlot(10, slave, triggered, false, 0);
    table->AddAssignNADSlot(10, 1, 2, 3, 4, 0);
    table->AddAssignNADSlotForNode(10, slave, 0);
    table->AddFreeFormatSlot(10, 1, 2, 3, 4, 5, 6, 7, 8, 0);
    // One identifier is given and the other three are null, so a partly filled range is covered as
    // well. The variable is local, so its address is valid only until this function returns.
    const char pid = 0x42;
    table->AddAssignFrameIdRangeSlot(10, slave, 0, &pid, nullptr, nullptr, nullptr, 0);
    table->AddSaveConfigurationSlot(10, slave, 0);
    table->AddConditionalChangeNADSlot(10, 1, 2, 3, 4, 5, 6, 0);
    table->AddDataDumpSlot(10, slave, 1, 2, 3, 4, 5, 0);
}

TEST(LinDatabaseLifetime, EveryObjectIsFreedOnceInAnyOrder)
{
    platform::ui::ScriptedUi ui;
    using Step = std::function<void(LINdbDatabase&)>;
    // Finds a signal by name, since its place on the list changes as others are deleted. It
    // returns null if there is none, which the deletion accepts.
    auto find = [](LINdbDatabase& db, const char* name) {
        I_lin_db_sig_t_ext* walk = Access::signals(db);
        while (walk && std::strcmp(walk->GetName(), name) != 0)
            walk = walk->GetNext();
        return walk;
    };
    // Each entry lists the steps carried out on a freshly built database; the destructor then
    // frees whatever is left. The first entry has no steps and leaves all the work to the
    // destructor, while the last deletes the objects one by one and leaves it almost nothing.
    const std::vector<std::pair<const char*, std::vector<Step>>> orders = {
        { "destroy at once", {} },
        { "clear", { [](LINdbDatabase& db) { Access::clear(db); } } },
        { "signals first",
            { [&](LINdbDatabase& db) { Access::remove(db, find(db, "A")); },
                [&](LINdbDatabase& db) { Access::remove(db, find(db, "B")); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); } } },
        { "frames and nodes first",
            { [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::encodings(db)); },
                [&](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); } } },
        { "the first placement out of its frame, then clear",
            { [&](LINdbDatabase& db) {
                 // The first signal of the first frame is the original, as it was placed there
                 // first. Taking it out leaves it in no frame while the second frame still holds
                 // its copy, and the clearing must then free each of them once.
                 I_lin_db_uncond_frame_t* f1 = Access::frames(db);
                 f1->RemoveSignal(f1->GetSignals());
             },
                [&](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::clear(db); }, [](LINdbDatabase& db) { build(db); } } },
        { "schedule tables first, then the frames they named",
            { [](LINdbDatabase& db) { Access::remove(db, Access::tables(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::remove(db, Access::tables(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::eventTriggeredFrames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::sporadicFrames(db)); } } },
        { "frames and nodes that slots name, then the tables",
            { [](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::eventTriggeredFrames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::remove(db, Access::sporadicFrames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::tables(db)); } } },
        { "clear as records, build again",
            { [](LINdbDatabase& db) { Access::clearAsRecords(db); }, [](LINdbDatabase& db) { build(db); } } },
        { "everything, one by one",
            { [](LINdbDatabase& db) { Access::removeGlobal(db); },
                [](LINdbDatabase& db) { Access::remove(db, Access::configurations(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::groups(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::frames(db)->GetNext()); },
                [](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::signals(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::frames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::encodings(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::firstNode(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::sporadicFrames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::eventTriggeredFrames(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::tables(db)); },
                [](LINdbDatabase& db) { Access::remove(db, Access::tables(db)); } } },
    };
    {
        // the library's lasting records (its placeholders, the last error's name) come with the first
        // database and outlive it
        LINdbDatabase first(nullptr);
        build(first);
    }
    for (const auto& [label, steps] : orders) {
        // The count is taken after the table of orders exists and before the database is made, so
        // that only allocations of this round can change it.
        const long before = lintest::liveAllocations();
        {
            // The inner block ends the life of the database before the second count. A higher
            // number then means that an object was not freed.
            LINdbDatabase db(nullptr);
            build(db);
            for (const Step& step : steps)
                step(db);
        }
        EXPECT_EQ(lintest::liveAllocations(), before) << label;
    }
}

TEST(LinDatabaseRegistry, SharingByPath)
{
    platform::ui::ScriptedUi ui;
    const auto folder = qor::testing::scratchFolder();
    const std::string dbcPath = (folder / "net.dbc").string();
    // A minimal DBC file with a single node, just enough to be opened as a database of another
    // kind than LIN.
    qor::testing::writeFile(dbcPath, "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A\n\n");
    // The cast chooses the constructor that takes an untyped pointer.
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    ASSERT_EQ(manager.OpenDatabase(dbcPath.c_str(), &name, "Net", 0), kSigbaseOk);
    // The registered database of the path is shared whatever its kind.
    EXPECT_EQ(manager.OpenDatabase(dbcPath.c_str(), &name, "Net2", 0), kSigbaseAlreadyOpen);

    // A LIN file that does not parse: status 1 and the info text.
    const std::string ldfPath = (folder / "cluster.ldf").string();
    qor::testing::writeFile(ldfPath, "LIN_description_file;\n");
    const char* lin = nullptr;
    EXPECT_EQ(manager.OpenDatabase(ldfPath.c_str(), &lin, "Lin", 0), kSigbaseFailed);
    // The text is asked from the manager, which is where a caller can still get the reason after a
    // failed opening.
    EXPECT_NE(manager.GetInfoStringLastDBError(), nullptr);
}

} // namespace
