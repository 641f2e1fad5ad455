// Unconditional frames: defaults, identifier, size, publisher, signals, copies and conflicts.
#include "zorov/lin/frame.h"

#include "lin_test_support.h"

#include "zorov/lin/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lintest::Access;

// Every test gets its nodes, signals and frames from the fixture's database through Access. The
// helpers only add the setting that the conflict checks depend on, a signal's size or a node's
// protocol version, and return the object for the test to place.
class LinFrameTest : public lintest::LinDatabaseTest
{
protected:
    // The size matters to the frame checks, since the overlap, frame space and byte boundary rules
    // all work on the start bit plus the size. The signal is in no frame until a test passes it to
    // AddSignal.
    I_lin_db_sig_t_ext* signal(const char* name, int size)
    {
        I_lin_db_sig_t_ext* result = Access::signal(db, name);
        result->SetSize(size);
        return result;
    }
    // Creates a node whose protocol version is known before it is given to a frame. The
    // identifier, byte boundary and dynamic identifier rules all read the version through the
    // publisher.
    I_lin_db_sym_t* publisher(const char* name, const char* protocol)
    {
        I_lin_db_sym_t* node = Access::node(db, name);
        node->SetProtocolVersion(protocol);
        return node;
    }
    // Walks the frame's own chain with GetNextInFrame and renders each signal as name@start, so
    // that one comparison covers membership, order and placement. A Speed signal at bit 0 becomes
    // "Speed@0"; a frame without signals gives an empty vector.
    static std::vector<std::string> signalNames(const I_lin_db_uncond_frame_t& frame)
    {
        std::vector<std::string> names;
        for (const I_lin_db_sig_t_ext* s = frame.GetSignals(); s; s = s->GetNextInFrame())
            names.push_back(std::string(s->GetName()) + "@" + std::to_string(s->GetStartBit()));
        return names;
    }
};

TEST_F(LinFrameTest, NewFrame)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    EXPECT_STREQ(frame->GetName(), "Motor");
    EXPECT_EQ(frame->GetFrameID(), 5);
    EXPECT_EQ(frame->GetFrameSize(), 1);
    EXPECT_EQ(frame->GetPublisher(), nullptr);
    EXPECT_EQ(frame->GetFrameType(), 0);
    EXPECT_FALSE(frame->IsIDDynamic());
    EXPECT_EQ(frame->GetSignals(), nullptr);
    EXPECT_EQ(frame->signal_count, 0);
    // Starts at 1 so that the 0 expected below proves the getter writes its argument even when no
    // value has been stored.
    int value = 1;
    EXPECT_EQ(frame->GetOptionalValue1(&value), 0);
    EXPECT_EQ(value, 0);
    // Only the second value is set. The getter then answers 1, which separates a stored value from
    // the 0 answered for the first one.
    frame->SetOptionalValue2(7);
    EXPECT_EQ(frame->GetOptionalValue2(&value), 1);
    EXPECT_EQ(value, 7);
    // Compares the whole mask, not one bit: a fresh frame is reported as empty and nothing else,
    // so a missing publisher is no conflict by itself.
    EXPECT_EQ(frame->GetConflicts(), VUnconditionalFrameConflicts::kLDFEmptyUncFrameInFile);
    // The frame is a message of the database.
    EXPECT_EQ(Access::messages(db), static_cast<msgblk*>(frame));
    // The base message fields must hold the same identifier and size as GetFrameID and
    // GetFrameSize return.
    EXPECT_EQ(frame->id, 5u);
    EXPECT_EQ(frame->dlc, 1);
}

// Runs the same checks on both optional values through member pointers. The return value of the
// getter says whether something was stored; the value itself can't, because 0 is a legal stored
// value.
TEST_F(LinFrameTest, OptionalValuesAnswerOneWhenStored)
{
    using Set = unsigned (I_lin_db_uncond_frame_t::*)(int);
    using Get = int (I_lin_db_uncond_frame_t::*)(int*) const;
    struct Row
    {
        const char* name;
        Set set;
        Get get;
    };
    const Row rows[] = {
        { "first", &I_lin_db_uncond_frame_t::SetOptionalValue1, &I_lin_db_uncond_frame_t::GetOptionalValue1 },
        { "second", &I_lin_db_uncond_frame_t::SetOptionalValue2,
            &I_lin_db_uncond_frame_t::GetOptionalValue2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        I_lin_db_uncond_frame_t* frame = Access::frame(db, row.name, 6);
        int value = -1;
        EXPECT_EQ((frame->*row.get)(&value), 0);
        EXPECT_EQ(value, 0);
        // Zero comes first on purpose of the check: before it the getter answers 0 and writes 0,
        // after it the getter answers 1 and still writes 0. The negative value shows that the sign
        // survives storage.
        for (int stored : { 0, 1, 7, -3 }) {
            EXPECT_EQ((frame->*row.set)(stored), 0u);
            EXPECT_EQ((frame->*row.get)(&value), 1);
            EXPECT_EQ(value, stored);
            // A null argument is allowed and asks only whether a value is stored.
            EXPECT_EQ((frame->*row.get)(nullptr), 1);
        }
    }
}

// An invalid size is handled in two ways. 9 is reported but kept, while 0 is reported and leaves
// the 9 in place. Callers therefore can't conclude from the conflict code alone whether the size
// changed.
TEST_F(LinFrameTest, FrameSize)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    EXPECT_EQ(frame->SetFrameSize(9), VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize);
    EXPECT_EQ(frame->GetFrameSize(), 9);
    EXPECT_EQ(frame->SetFrameSize(0), VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize);
    EXPECT_EQ(frame->GetFrameSize(), 9);
    EXPECT_EQ(frame->SetFrameSize(65535), VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize);
    EXPECT_EQ(frame->SetFrameSize(8), 0u);
    EXPECT_EQ(frame->GetFrameSize(), 8);
    // The constructor has no return value to report with, so a size out of range falls back to the
    // default of 1. Cutting 70000 down to 16 bits would have given 4464 instead.
    V_lin_db_uncond_frame_t imported("Imported", 3, 70000, &db);
    EXPECT_EQ(imported.GetFrameSize(), 1);
}

// Checks which identifiers are accepted for which frame. 62 passes under 2.0 and without a
// publisher but not under 2.1, and 60 is refused for an ordinary name yet accepted for MasterReq
// and for a name that ends in it.
TEST_F(LinFrameTest, FrameIdentifierDependsOnTheProtocolAndTheName)
{
    struct Case
    {
        const char* name;
        // Null leaves the frame without a publisher, and so without a protocol version to judge
        // the identifier by.
        const char* protocol;
        int id;
        // Used twice: as the return value of SetFrameID and as the expected state of that one bit
        // in GetConflicts.
        unsigned result;
    };
    const Case cases[] = {
        { "F62_20", "2.0", 62, 0 },
        { "F62_21", "2.1", 62, VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID },
        { "F59", "2.1", 59, 0 },
        { "F60", "2.0", 60, VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID },
        { "MasterReq", "2.0", 60, 0 },
        { "Diag_MasterReq", "2.1", 60, 0 },
        { "SlaveResp", "2.1", 61, 0 },
        { "F_noPublisher", nullptr, 62, 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A database per row, because 60 and 62 occur in several rows and would otherwise raise
        // the conflict for repeated identifiers too.
        LINdbDatabase local(nullptr);
        I_lin_db_uncond_frame_t* frame = Access::frame(local, row.name, 0);
        if (row.protocol) {
            I_lin_db_sym_t* node = Access::node(local, "P");
            node->SetProtocolVersion(row.protocol);
            // The publisher has to be in place before SetFrameID, whose result depends on the
            // publisher's protocol version.
            frame->SetPublisher(node);
        }
        EXPECT_EQ(frame->SetFrameID(row.id), row.result);
        // The identifier is stored even when it is reported as wrong, so the conflict stays
        // visible in the frame afterwards.
        EXPECT_EQ(frame->GetFrameID(), row.id);
        // The mask is needed because these frames hold no signals and an empty frame carries a
        // conflict of its own.
        EXPECT_EQ(
            frame->GetConflicts() & VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID, row.result);
    }
    I_lin_db_uncond_frame_t* request = Access::frame(db, "MasterReq", 60);
    // The reserved name does not open all the high identifiers: MasterReq fits 60 but not 61,
    // which the table accepts for SlaveResp.
    EXPECT_EQ(request->SetFrameID(61), VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID);
    EXPECT_TRUE(request->GetConflicts() & VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID);
    // The three frame kinds share one name space.
    EXPECT_EQ(Access::frame(db, "Other", 4)->SetName("MasterReq"), VInvalidDBErrors::kObjectNotUnique);
}

// An identifier clash belongs to both frames. Giving B the 5 of A marks A as well, and moving B on
// to 6 must clear the mark on A without any call on A.
TEST_F(LinFrameTest, SecondFrameOfAnIdentifierIsReportedAtOnce)
{
    I_lin_db_uncond_frame_t* a = Access::frame(db, "A", 5);
    I_lin_db_uncond_frame_t* b = Access::frame(db, "B", 7);
    EXPECT_EQ(b->SetFrameID(5), VUnconditionalFrameConflicts::kLDFFrameIDNotUniq);
    EXPECT_TRUE(a->GetConflicts() & VUnconditionalFrameConflicts::kLDFFrameIDNotUniq);
    EXPECT_EQ(b->SetFrameID(6), 0u);
    EXPECT_FALSE(a->GetConflicts() & VUnconditionalFrameConflicts::kLDFFrameIDNotUniq);
    // Identifiers declared dynamic may repeat.
    Access::dynamicFrameIds(db).push_back(6);
    I_lin_db_uncond_frame_t* c = Access::frame(db, "C", 1);
    // B still has identifier 6 at this point, so the 0 comes from the entry in the dynamic list
    // and not from a free identifier.
    EXPECT_EQ(c->SetFrameID(6), 0u);
    // A deleted frame's identifier is free again.
    Access::remove(db, c);
    Access::remove(db, b);
    // B and C both used 6, and with both removed no trace of it may stay in the list; only A's 5
    // is left.
    EXPECT_EQ(Access::frameIds(db), std::vector<int> { 5 });
}

// The publisher is visible in three places that must agree: GetPublisher, the station field and
// the transmitters list of the base message. Null is refused, so SetPublisher can't be used to
// clear the publisher.
TEST_F(LinFrameTest, PublisherIsTheTransmitter)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    I_lin_db_sym_t* a = publisher("A", "2.0");
    I_lin_db_sym_t* b = publisher("B", "1.3");
    EXPECT_EQ(frame->SetPublisher(nullptr), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(frame->SetPublisher(a), 0u);
    EXPECT_EQ(frame->GetPublisher(), a);
    EXPECT_EQ(frame->station, static_cast<symblk*>(a));
    ASSERT_NE(frame->transmitters, nullptr);
    EXPECT_EQ(frame->transmitters->symbol, static_cast<symblk*>(a));
    EXPECT_EQ(frame->SetPublisher(b), 0u);
    EXPECT_EQ(frame->transmitters->symbol, static_cast<symblk*>(b));
    // Setting a second publisher replaces the list entry instead of appending to it; a frame has
    // one transmitter.
    EXPECT_EQ(frame->transmitters->next, nullptr);
    // B speaks 1.3, so the call reports a conflict, but the flag is set all the same, as the next
    // check shows.
    EXPECT_EQ(frame->SetIDDynamic(true), VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode);
    EXPECT_TRUE(frame->IsIDDynamic());
}

TEST_F(LinFrameTest, SignalsAndOffsets)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    // Two bytes give bits 0 to 15, which the offsets 8 and 13 further down are measured against.
    frame->SetFrameSize(2);
    I_lin_db_sig_t_ext* speed = signal("Speed", 8);
    I_lin_db_sig_t_ext* temp = signal("Temp", 4);
    EXPECT_EQ(frame->AddSignal(speed, 0), 0u);
    EXPECT_EQ(frame->AddSignal(temp, 0), 0u);
    EXPECT_EQ(frame->AddSignal(nullptr, 0), VGeneralConflicts::kInvalidParameter);
    EXPECT_EQ(frame->signal_count, 2);
    EXPECT_EQ(speed->message, static_cast<msgblk*>(frame));
    EXPECT_EQ(frame->signals, static_cast<sigblk*>(speed));
    // Temp and Speed both start at bit 0 now, yet neither AddSignal call returned an overlap. Here
    // the overlap is first returned by SetSignalOffset. An offset of 0 is a real position; -1
    // stands for a name that is not in the frame.
    EXPECT_EQ(frame->GetSignalOffset("Temp"), 0);
    EXPECT_EQ(frame->GetSignalOffset("Missing"), -1);

    // Temp at 7 overlaps Speed (0, 8); the 1.x byte rule does not apply to short signals.
    EXPECT_EQ(frame->SetSignalOffset("Temp", 7), VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame);
    EXPECT_EQ(frame->GetSignalOffset("Temp"), 7);
    // An unknown name has no error code of its own. The result is the overlap that Temp at 7 still
    // causes; in a frame without conflicts the same kind of call returns 0.
    EXPECT_EQ(frame->SetSignalOffset("Missing", 3), VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame);
    EXPECT_EQ(frame->SetSignalOffset("Temp", 70000), VGeneralConflicts::kInvalidParameter);
    // Temp now covers bits 8 to 11, right behind Speed's 0 to 7, so the overlap disappears from
    // the setter's result and from the frame's mask.
    EXPECT_EQ(frame->SetSignalOffset("Temp", 8), 0u);
    EXPECT_EQ(frame->GetConflicts(), 0u);
    // Temp would cover bits 13 to 16, one past the last bit of the frame. The setter returns 0 for
    // this; only GetConflicts reports it, so a caller that wants the full picture must ask the
    // frame.
    EXPECT_EQ(frame->SetSignalOffset("Temp", 13), 0u);
    EXPECT_EQ(frame->GetConflicts(), VUnconditionalFrameConflicts::kLINSignalOutOfFrameSpace);

    // Removing a signal unlinks both sides: it loses its message and becomes unmapped, and the
    // frame's chain keeps Speed alone. The signal object itself remains usable.
    frame->RemoveSignal(temp);
    EXPECT_EQ(temp->message, nullptr);
    EXPECT_TRUE(temp->GetConflicts() & VSignalConflicts::kUnmappedSignal);
    EXPECT_EQ(signalNames(*frame), std::vector<std::string> { "Speed@0" });
}

// Moving a signal reports a signal of more than 9 bits over three bytes, except for a 2.1
// publisher; the frame's conflicts say the same.
TEST_F(LinFrameTest, MovedSignalCrossingBytes)
{
    struct Case
    {
        const char* label;
        const char* protocol; // null: no publisher
        int size;
        int start;
        bool crossing;
    };
    // The last bit is start + size - 1, and the bytes touched run from start / 8 to last / 8. 10
    // bits at 7 end at bit 16 and touch bytes 0, 1 and 2; at 6 they end at bit 15 and touch two.
    // The labels count bytes from 1.
    const Case cases[] = {
        { "2.0, 10 bits at 7: bytes 1 to 3", "2.0", 10, 7, true },
        { "2.0, 10 bits at 6: bytes 1 and 2", "2.0", 10, 6, false },
        { "2.0, 10 bits at 8", "2.0", 10, 8, false },
        { "2.0, 10 bits at 15", "2.0", 10, 15, true },
        { "2.0, 9 bits at 7 do not count", "2.0", 9, 7, false },
        { "2.0, 17 bits at 0", "2.0", 17, 0, true },
        { "2.0, 16 bits at 0", "2.0", 16, 0, false },
        { "1.3, 10 bits at 7", "1.3", 10, 7, true },
        { "1.3, 10 bits at 14", "1.3", 10, 14, false },
        { "no publisher, 10 bits at 7", nullptr, 10, 7, true },
        { "2.1, 10 bits at 7", "2.1", 10, 7, false },
        { "2.1, 17 bits at 0", "2.1", 17, 0, false },
        { "2.1, 10 bits at 6", "2.1", 10, 6, false },
    };
    // All rows share one database, so the counter keeps the identifiers and the names of frames,
    // nodes and signals distinct.
    int id = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        ++id;
        const std::string suffix = std::to_string(id);
        I_lin_db_uncond_frame_t* frame = Access::frame(db, ("F" + suffix).c_str(), id);
        // Eight bytes leave room for the furthest row, 10 bits at 15 ending at bit 24, so no row
        // runs out of the frame.
        frame->SetFrameSize(8);
        if (row.protocol)
            frame->SetPublisher(publisher(("N" + suffix).c_str(), row.protocol));
        const std::string name = "S" + suffix;
        I_lin_db_sig_t_ext* moved = signal(name.c_str(), row.size);
        // The signal takes the frame's publisher, since a differing one would make AddSignal
        // return a conflict and stop the test at the assertion below.
        if (row.protocol)
            moved->SetPublisher(frame->GetPublisher());
        // Returns 0 even for the 17 bits at 0 under 2.0, which do cross. The crossing is reported
        // by the SetSignalOffset call that follows, although it sets the same position.
        ASSERT_EQ(frame->AddSignal(moved, 0), 0u);
        const unsigned expected = row.crossing ? VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing : 0u;
        EXPECT_EQ(frame->SetSignalOffset(name.c_str(), row.start), expected);
        EXPECT_EQ(frame->GetSignalOffset(name.c_str()), row.start);
        EXPECT_EQ(frame->GetConflicts() & VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing, expected);
        // Back to the first bit the signal fits two bytes again (for sizes up to 16).
        if (row.size <= 16) {
            EXPECT_EQ(frame->SetSignalOffset(name.c_str(), 0), 0u);
        }
    }
}

// Offsets from 0 to 65535 are taken; others leave the signal where it was.
TEST_F(LinFrameTest, SignalOffsetBounds)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    frame->SetFrameSize(8);
    frame->SetPublisher(publisher("A", "2.1"));
    I_lin_db_sig_t_ext* temp = signal("Temp", 4);
    temp->SetPublisher(frame->GetPublisher());
    ASSERT_EQ(frame->AddSignal(temp, 0), 0u);
    struct Case
    {
        int offset;
        bool taken;
    };
    // Each refused offset follows an accepted one, so that an unwanted move would show. 65535 is
    // taken although the frame has only 64 bits, because the setter checks the range of the offset
    // and not the frame space. 60 puts the four bits at the very end of the frame.
    const Case cases[] = { { 3, true }, { -1, false }, { 0, true }, { 65536, false }, { 65535, true },
        { 60, true }, { -65536, false } };
    // The last accepted offset, which refused ones must leave unchanged both in the frame's lookup
    // and in the signal's own start bit.
    int where = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.offset);
        const unsigned result = frame->SetSignalOffset("Temp", row.offset);
        if (row.taken) {
            EXPECT_EQ(result, 0u);
            where = row.offset;
        } else {
            EXPECT_EQ(result, VGeneralConflicts::kInvalidParameter);
        }
        EXPECT_EQ(frame->GetSignalOffset("Temp"), where);
        EXPECT_EQ(temp->GetStartBit(), where);
    }
    // A null name matches no signal: the setter moves nothing and returns 0, the getter answers as
    // for a missing name, and Temp stays at 60.
    EXPECT_EQ(frame->SetSignalOffset(nullptr, 2), 0u);
    EXPECT_EQ(frame->GetSignalOffset(nullptr), -1);
    EXPECT_EQ(frame->GetSignalOffset("Temp"), 60);
}

// A signal longer than 9 bits may touch two bytes at most, unless the publisher speaks protocol 2.1;
// both the offset setter and the whole check report it.
TEST_F(LinFrameTest, ByteBoundariesOutsideProtocol21)
{
    const unsigned crossing = VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing;
    const struct
    {
        const char* name;
        const char* protocol; ///< null: no publisher
        int size;
        int start;
        // Either the crossing bit or 0. The same value is expected from the setter and from the
        // masked conflicts of the frame.
        unsigned expected;
    } cases[] = {
        { "three bytes under 2.0", "2.0", 10, 7, crossing },
        { "three bytes under 1.3", "1.3", 10, 7, crossing },
        { "three bytes under 2.2", "2.2", 10, 7, crossing },
        { "three bytes without a publisher", nullptr, 10, 7, crossing },
        { "three bytes under 2.1", "2.1", 10, 7, 0 },
        { "two bytes under 2.0", "2.0", 10, 8, 0 },
        { "two whole bytes under 2.0", "2.0", 16, 8, 0 },
        { "sixteen bits over three bytes under 2.0", "2.0", 16, 4, crossing },
        { "nine bits over two bytes under 2.0", "2.0", 9, 7, 0 },
        { "sixteen bits from the first bit under 2.0", "2.0", 16, 0, 0 },
        { "eleven bits to the end of the third byte under 2.0", "2.0", 11, 13, 0 },
        { "eleven bits from the last bit of the second byte under 2.0", "2.0", 11, 15, crossing },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database per row lets every row reuse the names Motor, Speed and Master and the
        // identifier 5.
        LINdbDatabase base { nullptr };
        I_lin_db_uncond_frame_t* frame = Access::frame(base, "Motor", 5);
        // Four bytes are enough for the longest reach, 11 bits at 15 ending at bit 25. That row
        // touches bytes 1, 2 and 3, whereas 11 bits at 13 end at bit 23 and touch only two.
        ASSERT_EQ(frame->SetFrameSize(4), 0u);
        I_lin_db_sig_t_ext* speed = Access::signal(base, "Speed");
        speed->SetSize(c.size);
        if (c.protocol) {
            I_lin_db_sym_t* node = Access::node(base, "Master");
            node->SetProtocolVersion(c.protocol);
            frame->SetPublisher(node);
            speed->SetPublisher(node);
        }
        frame->AddSignal(speed, 0);
        EXPECT_EQ(frame->SetSignalOffset("Speed", c.start), c.expected);
        EXPECT_EQ(frame->GetConflicts() & crossing, c.expected);
    }
}

TEST_F(LinFrameTest, SignalsWithAnotherPublisher)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    frame->SetPublisher(publisher("A", "2.0"));
    I_lin_db_sig_t_ext* speed = signal("Speed", 8);
    speed->SetPublisher(publisher("B", "2.0"));
    // The mismatch is returned by AddSignal, but the signal still enters the frame, which is why
    // the frame's own check finds it again.
    EXPECT_EQ(frame->AddSignal(speed, 0), VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher);
    EXPECT_TRUE(frame->GetConflicts() & VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher);
}

// Adding a signal that already sits in a frame creates a second object for the new frame. The
// objects share name, initial value, size and subscribers, while message and start bit belong to
// each placement.
TEST_F(LinFrameTest, ASignalInTwoFramesHasOneObjectPerFrame)
{
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    I_lin_db_sig_t_ext* lead = signal("Lead", 4);
    I_lin_db_sig_t_ext* speed = signal("Speed", 8);
    first->AddSignal(speed, 0);
    second->AddSignal(lead, 0);
    second->SetSignalOffset("Lead", 3);
    EXPECT_EQ(second->AddSignal(speed, 0), 0u);
    const I_lin_db_sig_t_ext* copy = second->GetSignals()->GetNextInFrame();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, speed);
    EXPECT_STREQ(copy->GetName(), "Speed");
    EXPECT_EQ(copy->message, static_cast<msgblk*>(second));
    EXPECT_EQ(speed->message, static_cast<msgblk*>(first));
    // Placed after the preceding signal: its start plus the copy's size plus one.
    EXPECT_EQ(copy->GetStartBit(), 3 + 8 + 1);
    EXPECT_EQ(Access::registered(db, "Speed"), 2u);

    // A change to one object reaches the other; each keeps its own start bit.
    speed->SetStartBit(2);
    EXPECT_EQ(speed->SetName("Velocity"), 0u);
    EXPECT_STREQ(copy->GetName(), "Velocity");
    // The text is equal but the storage is not: each object has its own name buffer, so a rename
    // has to be carried out on every copy.
    EXPECT_NE(copy->name, speed->name);
    speed->SetInitValue(9);
    EXPECT_EQ(copy->GetInitValue(), 9);
    EXPECT_EQ(speed->GetStartBit(), 2);
    EXPECT_EQ(copy->GetStartBit(), 12);
    EXPECT_EQ(Access::registered(db, "Velocity"), 2u);
    EXPECT_EQ(Access::registered(db, "Speed"), 0u);
    // Sharing works from the copy to the first object as well. The cast is needed only because the
    // chain was read through a const pointer.
    const_cast<I_lin_db_sig_t_ext*>(copy)->SetSize(6);
    EXPECT_EQ(speed->GetSize(), 6);

    // Subscribers are shared.
    I_lin_db_sym_t* node = Access::node(db, "N");
    speed->AddSubscriber(node, 0);
    EXPECT_EQ(copy->GetSubscribers(), speed->GetSubscribers());
    EXPECT_EQ(copy->rx_count, 1);

    // Taking the first placement out of its frame leaves the copy as the only object.
    first->RemoveSignal(speed);
    // The count drops from 2 to 0, not to 1, although Second still holds a signal called Velocity.
    // With a single object left the sharing ends, and the entries for it go away.
    EXPECT_EQ(Access::registered(db, "Velocity"), 0u);
    EXPECT_FALSE(static_cast<V_lin_db_sig_t_ext*>(speed)->IsShared());
    EXPECT_EQ(first->GetSignals(), nullptr);
    EXPECT_STREQ(second->GetSignals()->GetNextInFrame()->GetName(), "Velocity");
}

// A signal whose frame copies outlive its first placement stays shared while another signal's last
// copy leaves its frame: a change to the signal still reaches every frame that holds it.
TEST_F(LinFrameTest, AnotherSignalLeavingItsFrameKeepsAShareOfARemovedFirstPlacement)
{
    I_lin_db_uncond_frame_t* first = Access::frame(db, "First", 1);
    I_lin_db_uncond_frame_t* second = Access::frame(db, "Second", 2);
    I_lin_db_uncond_frame_t* third = Access::frame(db, "Third", 3);
    I_lin_db_sig_t_ext* speed = signal("Speed", 8);
    I_lin_db_sig_t_ext* qwil = signal("Qwil", 4);
    first->AddSignal(speed, 0);
    second->AddSignal(speed, 0);
    third->AddSignal(speed, 0);
    first->AddSignal(qwil, 0);
    second->AddSignal(qwil, 0);
    const I_lin_db_sig_t_ext* speedInSecond = second->GetSignals();
    const I_lin_db_sig_t_ext* speedInThird = third->GetSignals();
    // Taken before any removal, while Second's chain is still Speed followed by Qwil. RemoveSignal
    // needs the object that sits in that frame, not the first Qwil, and takes it as non-const.
    auto* qwilInSecond = const_cast<I_lin_db_sig_t_ext*>(speedInSecond->GetNextInFrame());
    ASSERT_NE(speedInSecond, speed);
    ASSERT_NE(speedInThird, speed);
    ASSERT_STREQ(qwilInSecond->GetName(), "Qwil");

    first->RemoveSignal(speed);
    // Two copies remain, in Second and Third, so the share lives on even though this object is in
    // no frame any more. With just one copy left it would have ended.
    ASSERT_TRUE(static_cast<V_lin_db_sig_t_ext*>(speed)->IsShared());
    second->RemoveSignal(qwilInSecond);
    // Qwil is down to its placement in First, so its share ends. Cleaning that up must not touch
    // the share of Speed, whose first object also lacks a frame.
    EXPECT_FALSE(static_cast<V_lin_db_sig_t_ext*>(qwil)->IsShared());
    EXPECT_TRUE(static_cast<V_lin_db_sig_t_ext*>(speed)->IsShared());

    // Set on the object that has left its frame; both remaining copies must still follow it.
    speed->SetInitValue(9);
    EXPECT_EQ(speedInSecond->GetInitValue(), 9);
    EXPECT_EQ(speedInThird->GetInitValue(), 9);
    EXPECT_EQ(Access::registered(db, "Speed"), 2u);
}

} // namespace

namespace {

// Uses plain TEST because these frames are built with a null database, so the chain must work from
// the frames' own links alone.
TEST(LinFrameChain, FramesOutsideADatabaseLinkAndUnlink)
{
    V_lin_db_uncond_frame_t first("First", 1, nullptr);
    V_lin_db_uncond_frame_t second("Second", 2, nullptr);
    V_lin_db_uncond_frame_t third("Third", 3, nullptr);
    EXPECT_EQ(first.GetNext(), nullptr);
    EXPECT_EQ(first.SetNext(&second), 0u);
    EXPECT_EQ(second.SetNext(&third), 0u);
    EXPECT_EQ(first.GetNext(), &second);
    EXPECT_EQ(second.GetNext(), &third);
    EXPECT_EQ(third.GetNext(), nullptr);
    // Relinks past Second in one call, without clearing the old link first.
    EXPECT_EQ(first.SetNext(&third), 0u);
    EXPECT_EQ(first.GetNext(), &third);
    EXPECT_EQ(first.SetNext(nullptr), 0u);
    EXPECT_EQ(first.GetNext(), nullptr);
    // Locals are destroyed in reverse order, Third before Second, so any link from Second to Third
    // is dropped while Third still exists.
    second.SetNext(nullptr);
}

} // namespace

// A dynamic frame wants LIN 2 nodes: its publisher and every subscriber of its signals.
TEST_F(LinFrameTest, DynamicFramesWantLin2Subscribers)
{
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "Motor", 5);
    frame->SetFrameSize(2);
    ASSERT_EQ(frame->SetPublisher(publisher("P", "2.1")), 0u);
    I_lin_db_sig_t_ext* speed = signal("Speed", 8);
    I_lin_db_sig_t_ext* temp = signal("Temp", 4);
    ASSERT_EQ(frame->AddSignal(speed, 0), 0u);
    ASSERT_EQ(frame->AddSignal(temp, 8), 0u);
    I_lin_db_sym_t* modern = publisher("Modern", "2.0");
    I_lin_db_sym_t* old = publisher("Old", "1.3");
    ASSERT_NE(speed->AddSubscriber(modern, 0), nullptr);
    ASSERT_NE(temp->AddSubscriber(modern, 0), nullptr);
    const unsigned subscribedBy1x = VUnconditionalFrameConflicts::kLDFDynamicFrameSubscribedBy1xNode;
    EXPECT_EQ(frame->SetIDDynamic(true) & subscribedBy1x, 0u);
    EXPECT_EQ(frame->GetConflicts() & subscribedBy1x, 0u);
    // The 1.3 node subscribes to the second signal only, so the check has to go through the whole
    // chain and not stop at Speed.
    ASSERT_NE(temp->AddSubscriber(old, 1), nullptr);
    // The flag is already true here; setting it again still evaluates the subscribers and returns
    // the new conflict.
    EXPECT_EQ(frame->SetIDDynamic(true) & subscribedBy1x, subscribedBy1x);
    EXPECT_EQ(frame->GetConflicts() & subscribedBy1x, subscribedBy1x);
    // The old subscriber is still there, but the rule applies to dynamic frames only, so turning
    // the flag off removes the conflict.
    EXPECT_EQ(frame->SetIDDynamic(false) & subscribedBy1x, 0u);
    // The publisher speaks 2.1, so a 1.x subscriber must not be reported as a 1.x publisher.
    EXPECT_EQ(frame->SetIDDynamic(true) & VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode, 0u);
}
