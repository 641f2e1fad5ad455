// The rules of the consistency checker that the LIN objects use.
#include "zorov/lin/checker.h"

#include "lin_test_support.h"

#include "zorov/lin/global.h"
#include "zorov/lin/ncf_frame.h"
#include "zorov/lin/ncf_node.h"
#include "zorov/lin/schedule.h"
#include "zorov/lin/slots.h"

#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using lintest::Access;

const VLINConsistencyChecker& checker()
{
    return GetLINConsistencyChecker();
}

TEST(LinChecker, OneCheckerForTheProcess)
{
    EXPECT_EQ(&GetLINConsistencyChecker(), &GetLINConsistencyChecker());
}

TEST(LinChecker, VersionsAndPlainValues)
{
    // The answers are computed while the table is filled, before the loop, so a row's label traces
    // the comparison and not the call. 1 means that the rule holds, 0 that it does not, and 2 that
    // a value needed for the answer is null; IsLIN1xVersion differs and answers 0 for null.
    struct Case
    {
        const char* label;
        int answer;
        int expected;
    };
    const VLINConsistencyChecker& c = checker();
    // The numeric and the text check differ: 2.1 is valid as a text but not as a number. A number
    // near 2 counts as 2.x, 1.96 but not 1.9, and a huge value or not-a-number must answer 0. In
    // the last row the minimum is one above the maximum; cut to 32 bits it would be 0 and wrongly
    // pass.
    const Case cases[] = {
        { "protocol 2.1", c.IsValidProtocolVersion("2.1"), 1 },
        { "protocol J2602", c.IsValidProtocolVersion("J2602_1_1.0"), 1 },
        { "protocol J2602 language text", c.IsValidProtocolVersion("J2602_3_1.0"), 0 },
        { "protocol 2.2", c.IsValidProtocolVersion("2.2"), 0 },
        { "protocol null", c.IsValidProtocolVersion(nullptr), 2 },
        { "language J2602", c.IsValidLanguageVersion("J2602_3_1.0"), 1 },
        { "language null", c.IsValidLanguageVersion(nullptr), 2 },
        { "pair equal", c.IsLanguageMatchingProtocol("2.0", "2.0"), 1 },
        { "pair differs", c.IsLanguageMatchingProtocol("2.0", "2.1"), 0 },
        { "pair J2602", c.IsLanguageMatchingProtocol("J2602_1_1.0", "J2602_3_1.0"), 1 },
        { "pair missing", c.IsLanguageMatchingProtocol(nullptr, "2.1"), 2 },
        { "number 2.1", c.IsValidProtocolNumber(2.1f), 0 },
        { "number 2.0", c.IsValidProtocolNumber(2.0f), 1 },
        { "number 1.3", c.IsValidProtocolNumber(1.3f), 1 },
        { "2.x 2.0", c.IsProtocol2x(2.0f), 1 },
        { "2.x 1.96", c.IsProtocol2x(1.96f), 1 },
        { "2.x 1.9", c.IsProtocol2x(1.9f), 0 },
        { "number beyond any version", c.IsValidProtocolNumber(7.7e15f), 0 },
        { "2.x beyond any version", c.IsProtocol2x(7.7e15f), 0 },
        { "2.x of not-a-number", c.IsProtocol2x(std::nanf("")), 0 },
        { "known 2.1", c.IsKnownProtocolVersion("2.1"), 1 },
        { "known 2.2", c.IsKnownProtocolVersion("2.2"), 0 },
        { "1.x 1.2", c.IsLIN1xVersion("1.2"), 1 },
        { "1.x null", c.IsLIN1xVersion(nullptr), 0 },
        { "NAD 127 under 2.0", c.IsValidNAD(127, 2.0f), 0 },
        { "NAD 127 under 1.3", c.IsValidNAD(127, 1.3f), 1 },
        { "NAD 0 under 1.3", c.IsValidNAD(0, 1.3f), 0 },
        { "NAD 126 under 2.1", c.IsValidNAD(126, 2.1f), 1 },
        { "J2602 NAD 0x60", c.IsValidJ2602NAD(0x60), 1 },
        { "J2602 NAD 0x6F", c.IsValidJ2602NAD(0x6F), 0 },
        { "supplier 0x7FFE", c.IsValidSupplierID(0x7FFE), 1 },
        { "supplier -2", c.IsValidSupplierID(-2), 0 },
        { "function -1", c.IsValidFunctionID(-1), 1 },
        { "variant 256", c.IsValidVariant(256), 0 },
        { "P2_min 50", c.IsValidP2min(50), 1 },
        { "P2_min 500.5", c.IsValidP2min(500.5f), 0 },
        { "message ID 0xFFFE", c.IsValidConfigurableFrameMessageID(0xFFFE), 1 },
        { "message ID 0xFFFF", c.IsValidConfigurableFrameMessageID(0xFFFF), 0 },
        { "logical 65535", c.IsValidLogicalValue(65535), 1 },
        { "logical -1", c.IsValidLogicalValue(-1), 0 },
        { "range 5..5", c.IsValidPhysicalRange(5, 5), 1 },
        { "range high words", c.IsValidPhysicalRange(0x100000000ull, 0xFFFFFFFFull), 0 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.answer, row.expected);
    }
}

TEST(LinChecker, Baudrate)
{
    struct Case
    {
        const char* protocol;
        double speed;
        int expected;
    };
    // The upper limit has slack: 20.01 and 20.04 pass and 20.1 does not, while 1.0 is the lowest
    // speed that passes here. J2602 takes 10.417 and refuses even 10.4. A missing protocol does
    // not stop the check.
    const Case cases[] = {
        { "2.1", 20.01, 1 },
        { "2.1", 0.95, 0 },
        { "2.1", 1.0, 1 },
        { "2.0", 20.04, 1 },
        { "2.0", 20.1, 0 },
        { "J2602_1_1.0", 10.417, 1 },
        { "J2602_1_1.0", 10.4, 0 },
        { nullptr, 10.417, 1 },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::to_string(row.speed));
        V_lin_db_global_t global(row.protocol, "2.1", row.speed, nullptr);
        EXPECT_EQ(checker().IsValidBaudrate(&global), row.expected);
    }
    EXPECT_EQ(checker().IsValidBaudrate(nullptr), 2);
}

TEST(LinChecker, ProtectedIdentifiers)
{
    struct Case
    {
        int id;
        unsigned protectedId;
    };
    // Parity by hand: P0 = ID0^ID1^ID2^ID4 (bit 6), P1 = not(ID1^ID3^ID4^ID5) (bit 7).
    const Case cases[] = { { 0x00, 0x80 }, { 0x01, 0xC1 }, { 0x3C, 0x3C }, { 0x3D, 0x7D }, { 0x10, 0x50 },
        { 0x3F, 0xBF }, { 0x02, 0x42 } };
    // For identifier 0x01, ID0 alone is set: P0 is 1 and P1 is not(0), also 1, so 0xC0 joins 0x01
    // to give 0xC1. For 0x3C, P0 is 1^1 = 0 and P1 is not(1^1^1) = 0, so the byte stays 0x3C.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(static_cast<unsigned>(row.id) | checker().ComputeParityBits(row.id), row.protectedId);
        // The or above would hide identifier bits returned along with the parity, so the low six
        // bits are checked to be 0 on their own.
        EXPECT_EQ(checker().ComputeParityBits(row.id) & 0x3Fu, 0u);
    }
}

// Fixture that builds frames and signals in the one database db; the counters keep the generated
// names apart when a test builds several frames.
class LinLayoutRules : public lintest::LinDatabaseTest
{
protected:
    // A frame of 8 bytes with signals given as (start bit, size).
    const I_lin_db_uncond_frame_t* frame(std::initializer_list<std::pair<int, int>> layout)
    {
        // The counter is raised first, so the frames are F1 with identifier 1, F2 with identifier
        // 2 and so on. Signals are numbered across all frames of the test, not per frame.
        ++mFrames;
        I_lin_db_uncond_frame_t* result = Access::frame(db, ("F" + std::to_string(mFrames)).c_str(), mFrames);
        result->SetFrameSize(8);
        for (const auto& [start, size] : layout) {
            I_lin_db_sig_t_ext* s = Access::signal(db, ("S" + std::to_string(++mSignals)).c_str());
            s->SetSize(size);
            s->SetStartBit(start);
            result->AddSignal(s, 0);
        }
        return result;
    }
    int mFrames = 0;
    int mSignals = 0;
};

TEST_F(LinLayoutRules, OverlapBytesAndSpace)
{
    struct Case
    {
        const char* label;
        const I_lin_db_uncond_frame_t* frame;
        bool notOverlapping;
        bool bytesRespected;
        bool inside;
    };
    // (0, 8) covers bits 0 to 7 and meets (7, 4) at bit 7. In the third row two signals start at
    // bit 8: 8 + 8 passes 8 and 8 + 0 does not, so comparing neighbours by their ends depends on
    // which is taken first. Ten bits from 7 end at bit 16 and touch bytes 0, 1 and 2; from 6 they
    // end at 15 and touch two, as do nine bits from 7. Eight bits from 60 end at 68, beyond the 64
    // bits of the frame.
    const Case cases[] = {
        { "(0, 8) and (7, 4) overlap", frame({ { 0, 8 }, { 7, 4 } }), false, true, true },
        { "(0, 8) and (8, 8) do not", frame({ { 0, 8 }, { 8, 8 } }), true, true, true },
        { "same start, list order kept", frame({ { 8, 8 }, { 8, 0 }, { 0, 8 } }), false, true, true },
        { "10 bits at 7 touch three bytes", frame({ { 7, 10 } }), true, false, true },
        { "10 bits at 6 touch two", frame({ { 6, 10 } }), true, true, true },
        { "9 bits at 7 do not count", frame({ { 7, 9 } }), true, true, true },
        { "past the end", frame({ { 60, 8 } }), true, true, false },
        { "empty", frame({}), true, true, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(checker().AreSignalsNotOverlapping(row.frame), row.notOverlapping);
        EXPECT_EQ(checker().AreByteBoundariesRespected(row.frame), row.bytesRespected);
        EXPECT_EQ(checker().AreSignalsInsideFrame(row.frame), row.inside);
    }
    // Picked by position: 7 is the empty frame and 0 the first row, so rows added in front shift
    // these numbers. The empty frame passes the three layout rules and fails just this one.
    EXPECT_FALSE(checker().HasSignals(cases[7].frame));
    EXPECT_TRUE(checker().HasSignals(cases[0].frame));
}

TEST_F(LinLayoutRules, NamesAndIdentifiers)
{
    // Each kind made here has one object with a name of its own, so a search among the names of
    // the wrong kind would be noticed: S is free for a node although a signal has it, and C is
    // free for a table although a configuration has it.
    Access::node(db, "N");
    Access::signal(db, "S");
    Access::frame(db, "F", 3);
    Access::group(db, "G");
    Access::encoding(db, "E");
    Access::configuration(db, "C");
    const VLINConsistencyChecker& c = checker();
    EXPECT_FALSE(c.IsNodeNameFree("N", db));
    EXPECT_TRUE(c.IsNodeNameFree("S", db));
    EXPECT_FALSE(c.IsSignalNameFree("S", db));
    EXPECT_FALSE(c.IsFrameNameFree("F", db));
    EXPECT_TRUE(c.IsFrameNameFree("f", db));
    EXPECT_FALSE(c.IsSignalGroupNameFree("G", db));
    EXPECT_FALSE(c.IsEncodingTypeNameFree("E", db));
    EXPECT_FALSE(c.IsConfigurationNameFree("C", db));
    EXPECT_TRUE(c.IsScheduleTableNameFree("C", db));
    EXPECT_TRUE(c.IsNodeNameFree(nullptr, db));

    // The addresses are set directly, without nodes behind them. IsNADUnique allows one occurrence
    // and IsNADFree none: 5 is there once, so it is unique but not free, 7 is there twice, and 6
    // not at all.
    Access::nodeNADs(db) = { 5, 7, 7 };
    EXPECT_TRUE(c.IsNADUnique(5, db));
    EXPECT_FALSE(c.IsNADUnique(7, db));
    EXPECT_FALSE(c.IsNADFree(5, db));
    EXPECT_TRUE(c.IsNADFree(6, db));
}

TEST_F(LinLayoutRules, MissingObjectsAnswerTwo)
{
    // 2 is the answer for an object that is not there, kept apart from 0 so that a caller can tell
    // a broken rule from one that cannot be judged. A node without a response error signal gives
    // the same answer.
    const VLINConsistencyChecker& c = checker();
    EXPECT_EQ(c.IsNADOnlyOnSlave(nullptr), 2);
    EXPECT_EQ(c.IsResponseErrorSignalOneBit(nullptr), 2);
    EXPECT_EQ(c.IsResponseErrorSignalThreeBits(nullptr), 2);
    EXPECT_EQ(c.IsResponseErrorSignalPublishedByNode(nullptr), 2);
    EXPECT_EQ(c.IsValidScalarSignalSize(nullptr), 2);
    EXPECT_EQ(c.IsValidByteArraySize(nullptr), 2);
    EXPECT_EQ(c.IsByteArrayInitValueCountValid(nullptr), 2);
    EXPECT_EQ(c.IsValidFrameSize(nullptr), 2);
    EXPECT_EQ(c.IsValidFrameID(nullptr, "2.1"), 2);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(nullptr), 2);
    I_lin_db_sym_t* node = Access::node(db, "N");
    EXPECT_EQ(c.IsResponseErrorSignalPublishedByNode(node), 2);
    I_lin_db_sig_t_ext* three = Access::signal(db, "Three");
    three->SetSize(3);
    EXPECT_EQ(c.IsResponseErrorSignalThreeBits(three), 1);
    EXPECT_EQ(c.IsResponseErrorSignalOneBit(three), 0);
}

TEST_F(LinLayoutRules, PublishersOfFramesAndSignals)
{
    I_lin_db_sym_t* a = Access::node(db, "A");
    I_lin_db_sym_t* b = Access::node(db, "B");
    I_lin_db_uncond_frame_t* f = Access::frame(db, "F", 1);
    I_lin_db_sig_t_ext* first = Access::signal(db, "First");
    I_lin_db_sig_t_ext* second = Access::signal(db, "Second");
    f->AddSignal(first, 0);
    f->AddSignal(second, 0);
    const VLINConsistencyChecker& c = checker();
    // Without a publisher on the frame there is nothing to compare the signals with; with one on
    // the frame but on no signal the answer stays 2.
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 2);
    f->SetPublisher(a);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 2);
    first->SetPublisher(a);
    // Second still has no publisher and is not counted against the rule; a matching First is
    // enough. Once Second gets another publisher, the answer turns to 0.
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 1);
    second->SetPublisher(b);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 0);
    EXPECT_TRUE(c.IsFramePublishedBy(f, "A"));
    // Publishing goes by the frame's own publisher: B publishes Second, yet does not publish the
    // frame.
    EXPECT_FALSE(c.IsFramePublishedBy(f, "B"));
    EXPECT_FALSE(c.IsFrameSubscribedBy(f, "B"));
    second->AddSubscriber(b, 0);
    EXPECT_TRUE(c.IsFrameSubscribedBy(f, "B"));
    EXPECT_TRUE(c.IsFrameRelatedToNode(f, b));
    EXPECT_TRUE(c.IsSignalPublishedByNode(a, first));
    EXPECT_FALSE(c.IsSignalPublishedByNode(b, first));
    // Frames without a schedule table count as scheduled.
    EXPECT_TRUE(c.IsFrameScheduled(f, db));
}

// Consistency rules, each on a database built for its row.
TEST(LinChecker, RulesOnBuiltObjects)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    // A 1.x master at 19.2 kbit/s without jitter, and a frame slot with an 8-byte frame: the frame
    // needs (10 x 1.4 x 9 + 49) / 19.2 = 9.11 ms.
    auto slotDelayHolds = [&](float delay) {
        // Each call builds a database of its own, so no row sees another's objects. The slot is
        // made after the database and so goes before it. It is handed to the check directly and is
        // put in no schedule table here.
        LINdbDatabase db(nullptr);
        I_lin_db_global_t* global = Access::global(db, "1.3", "1.3", 19.2);
        I_lin_db_sym_t* master = Access::node(db, "M");
        master->SetMaster(true);
        master->SetProtocolVersion("1.3");
        I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
        frame->SetFrameSize(8);
        V_lin_db_slot_uncframe slot(delay, frame, &db);
        return c.IsSlotDelayLongEnough(slot, *master, *global);
    };
    auto frameIdHolds = [&](const char* name, int id, const char* protocol) {
        LINdbDatabase db(nullptr);
        return c.IsValidFrameID(Access::frame(db, name, id), protocol) == VLINConsistencyChecker::kHolds;
    };
    auto writeErrors = [&](std::vector<const char*> signalNames) {
        // The cluster has global data, a master and a slave, so the checks for those pass and the
        // answer is about the signals, which are made without publishers.
        LINdbDatabase db(nullptr);
        Access::global(db, "2.1", "2.1", 19.2);
        Access::node(db, "M")->SetMaster(true);
        Access::node(db, "S");
        for (const char* name : signalNames)
            Access::signal(db, name);
        return c.GetLDFWriteErrors(&db);
    };
    struct Case
    {
        const char* label;
        // A function, so the answer is computed inside the loop under the row's trace. The lambdas
        // hold references to the helpers above and may not outlive this test body.
        std::function<unsigned()> answer;
        unsigned expected;
    };
    // Identifier 62 is allowed under 2.0 and not under 2.1, and of the values tried the name
    // MasterReq goes with 60 alone. Diagnostic signals do not count as defined signals, so the
    // answer is kLDFNoSignalsDefined although two exist; with Speed the answer moves on to the
    // publishers.
    const std::vector<Case> cases = {
        { "slot delay 10 ms", [&] { return unsigned(slotDelayHolds(10)); }, 1 },
        { "slot delay 9 ms", [&] { return unsigned(slotDelayHolds(9)); }, 0 },
        { "frame ID 62 under 2.0", [&] { return unsigned(frameIdHolds("F", 62, "2.0")); }, 1 },
        { "frame ID 62 under 2.1", [&] { return unsigned(frameIdHolds("F", 62, "2.1")); }, 0 },
        { "MasterReq with 60", [&] { return unsigned(frameIdHolds("MasterReq", 60, "2.1")); }, 1 },
        { "MasterReq with 59", [&] { return unsigned(frameIdHolds("MasterReq", 59, "2.1")); }, 0 },
        { "MasterReq with 61", [&] { return unsigned(frameIdHolds("MasterReq", 61, "2.0")); }, 0 },
        { "NAD 127 under 2.0", [&] { return unsigned(c.IsValidNAD(127, 2.0f)); }, 0 },
        { "NAD 127 under 1.3", [&] { return unsigned(c.IsValidNAD(127, 1.3f)); }, 1 },
        { "NAD 0", [&] { return unsigned(c.IsValidNAD(0, 1.3f)); }, 0 },
        { "only diagnostic signals",
            [&] {
                return writeErrors({ "MasterReqB0", "SlaveRespB0" });
            },
            VLINWriteErrors::kLDFNoSignalsDefined },
        { "an ordinary signal without publisher",
            [&] {
                return writeErrors({ "MasterReqB0", "Speed" });
            },
            VLINWriteErrors::kLDFNoSignalPublisherDefined },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.answer(), row.expected);
    }
}

TEST(LinChecker, PlainValuesOfNodeFilesAndSlots)
{
    const VLINConsistencyChecker& c = checker();
    struct Case
    {
        const char* label;
        bool answer;
        bool expected;
    };
    // A delay passes when it is a whole multiple of the base: 7.5 / 5 is 1.5 and fails, 7.5 / 2.5
    // is 3. The float values of 1.15 and 0.05 are inexact and their true quotient lies just below
    // 23, so the test must allow for rounding. With a base of 0.009 even 7.3 passes; an infinite
    // or uncountable value fails. Identifier 59 is 0x3B and becomes 0xFB with both parity bits
    // set; 0x3C has correct parity for 60 and is still refused.
    const Case cases[] = {
        { "bit rate 1000", c.IsValidBitrate(1000), true },
        { "bit rate 999", c.IsValidBitrate(999), false },
        { "bit rate 20001", c.IsValidBitrate(20001), false },
        { "bit rate 20000", c.IsValidBitrate(20000), true },
        { "message length 4095", c.IsValidMaxMessageLength(4095), true },
        { "message length 0", c.IsValidMaxMessageLength(0), false },
        { "message length 1", c.IsValidMaxMessageLength(1), true },
        { "message length 4096", c.IsValidMaxMessageLength(4096), false },
        { "message ID 65534", c.IsValidMessageID(65534), true },
        { "message ID 65535", c.IsValidMessageID(65535), false },
        { "message ID 0", c.IsValidMessageID(0), true },
        { "message ID -1", c.IsValidMessageID(-1), false },
        { "data byte 255", c.IsValidDataByte(255), true },
        { "data byte -1", c.IsValidDataByte(-1), false },
        { "data byte 0", c.IsValidDataByte(0), true },
        { "data byte 256", c.IsValidDataByte(256), false },
        { "not below: equal", c.IsNotBelow(3, 3), true },
        { "not below: maximum below", c.IsNotBelow(3, 2), false },
        { "real not above: equal", c.IsRealNotAbove(1.5, 1.5), true },
        { "real not above: above", c.IsRealNotAbove(1.6, 1.5), false },
        { "delay 10 on base 5", c.IsDelayMultipleOfTimeBase(5, 10), true },
        { "delay 7.5 on base 5", c.IsDelayMultipleOfTimeBase(5, 7.5f), false },
        { "delay 7.5 on base 2.5", c.IsDelayMultipleOfTimeBase(2.5f, 7.5f), true },
        { "delay 1.15 on base 0.05", c.IsDelayMultipleOfTimeBase(0.05f, 1.15f), true },
        { "any delay on base 0.009", c.IsDelayMultipleOfTimeBase(0.009f, 7.3f), true },
        { "delay 0.37 on base 0.01", c.IsDelayMultipleOfTimeBase(0.01f, 0.37f), true },
        { "infinite delay on base 0.01",
            c.IsDelayMultipleOfTimeBase(0.01f, std::numeric_limits<float>::infinity()), false },
        { "infinite delay", c.IsDelayMultipleOfTimeBase(5, std::numeric_limits<float>::infinity()), false },
        { "delay not a number", c.IsDelayMultipleOfTimeBase(5, std::nanf("")), false },
        { "delay too large to count", c.IsDelayMultipleOfTimeBase(5, 1e30f), false },
        { "infinite base", c.IsDelayMultipleOfTimeBase(std::numeric_limits<float>::infinity(), 10), false },
        { "PIDs 0 and 0xFF stand for none", c.AreValidProtectedIDs({ 0x00, 0xFF }), true },
        { "PID of identifier 1", c.AreValidProtectedIDs({ 0xC1 }), true },
        { "identifier 1 without parity", c.AreValidProtectedIDs({ 0x01 }), false },
        { "PID of identifier 59", c.AreValidProtectedIDs({ 0xFB }), true },
        { "identifier 60", c.AreValidProtectedIDs({ 0x3C }), false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.answer, row.expected);
    }
}

// The slot of a J2602 cluster takes header length and tolerances from its nodes: a slave response
// slot answered by nodes of 25 and 20 percent, a master of 30 percent and 48 header bits at
// 10.417 kbit/s needs (10 x 1.25 x 9 + 48) / 10.417 = 15.41 ms.
TEST(LinChecker, DiagnosticSlotsOfJ2602Clusters)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    LINdbDatabase db(nullptr);
    I_lin_db_global_t* global = Access::global(db, "J2602_1_1.0", "J2602_3_1.0", 10.417);
    I_lin_db_sym_t* master = Access::node(db, "M");
    master->SetMaster(true);
    // The master's 30 percent must not count: it would raise the need to (10 x 1.3 x 9 + 48) /
    // 10.417 = 15.84 ms, and the slot of 15.5 ms would fail.
    master->SetResponseTolerance(30);
    I_lin_db_sym_t* a = Access::node(db, "A");
    a->SetResponseTolerance(20);
    I_lin_db_sym_t* b = Access::node(db, "B");
    b->SetResponseTolerance(25);
    I_lin_db_uncond_frame_t* response = Access::frame(db, "SlaveResp", 61);
    response->SetPublisher(a);
    // B is added to the record as a further sender beside the publisher A. Taking A's 20 percent
    // alone would give (108 + 48) / 10.417 = 14.98 ms and let 15.4 ms pass; the larger tolerance
    // decides.
    SigbaseWriteManager::AddTransmitter(*response, *b);
    V_lin_db_slot_diagnostic longEnough(15.5f, response, &db);
    V_lin_db_slot_diagnostic tooShort(15.4f, response, &db);
    EXPECT_TRUE(c.IsSlotDelayLongEnough(longEnough, *master, *global));
    EXPECT_FALSE(c.IsSlotDelayLongEnough(tooShort, *master, *global));
    // Nodes of 40 percent or more leave the factor at 1.4: (10 x 1.4 x 9 + 48) / 10.417 = 16.70 ms.
    a->SetResponseTolerance(45);
    b->SetResponseTolerance(50);
    V_lin_db_slot_diagnostic at16_6(16.6f, response, &db);
    V_lin_db_slot_diagnostic at16_8(16.8f, response, &db);
    EXPECT_FALSE(c.IsSlotDelayLongEnough(at16_6, *master, *global));
    // A factor of 1.5 from B's 50 percent would need 17.57 ms and refuse this slot, so the pass
    // shows that the factor is held at 1.4.
    EXPECT_TRUE(c.IsSlotDelayLongEnough(at16_8, *master, *global));
}

// A frame slot takes the tolerance of the slave that publishes the frame only in a J2602 cluster;
// elsewhere, and for the master's own frames, the factor stays 1.4. An 8-byte frame of a slave of
// 10 percent needs (10 x 1.1 x 9 + 48) / 10.417 = 14.11 ms under J2602; under 2.1 at 19.2 kbit/s
// (10 x 1.4 x 9 + 47.6) / 19.2 = 9.04 ms; a master's frame under J2602 16.70 ms.
TEST(LinChecker, FrameSlotsTakeTheSlavesToleranceOnlyUnderJ2602)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    struct Case
    {
        const char* label;
        bool j2602;
        bool byMaster;
        float delay;
        bool holds;
    };
    const Case cases[] = {
        { "J2602 slave, 14.2 ms", true, false, 14.2f, true },
        { "J2602 slave, 14.0 ms", true, false, 14.0f, false },
        { "J2602 master, 16.6 ms", true, true, 16.6f, false },
        { "J2602 master, 16.8 ms", true, true, 16.8f, true },
        { "2.1 slave, 9.0 ms", false, false, 9.0f, false },
        { "2.1 slave, 9.1 ms", false, false, 9.1f, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        LINdbDatabase db(nullptr);
        I_lin_db_global_t* global = row.j2602 ? Access::global(db, "J2602_1_1.0", "J2602_3_1.0", 10.417)
                                              : Access::global(db, "2.1", "2.1", 19.2);
        I_lin_db_sym_t* master = Access::node(db, "M");
        master->SetMaster(true);
        if (!row.j2602)
            master->SetProtocolVersion("2.1");
        I_lin_db_sym_t* slave = Access::node(db, "S");
        // Set in the 2.1 rows as well, to show that it has no effect there: a factor of 1.1 would
        // need (99 + 47.6) / 19.2 = 7.64 ms, and the 9.0 ms row would pass.
        slave->SetResponseTolerance(10);
        I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
        frame->SetFrameSize(8);
        frame->SetPublisher(row.byMaster ? master : slave);
        V_lin_db_slot_uncframe slot(row.delay, frame, &db);
        EXPECT_EQ(c.IsSlotDelayLongEnough(slot, *master, *global), row.holds);
    }
}

// Scheduling passes through the event-triggered and sporadic frames a frame is associated with.
TEST(LinChecker, FramesAreScheduledThroughTheirOwners)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    LINdbDatabase db(nullptr);
    I_lin_db_uncond_frame_t* direct = Access::frame(db, "Direct", 1);
    I_lin_db_uncond_frame_t* viaEvent = Access::frame(db, "ViaEvent", 2);
    I_lin_db_uncond_frame_t* viaSporadic = Access::frame(db, "ViaSporadic", 3);
    I_lin_db_uncond_frame_t* nowhere = Access::frame(db, "Nowhere", 4);
    I_lin_db_uncond_frame_t* request = Access::frame(db, "MasterReq", 60);
    // Asked before the first table exists. The same frame answers false once the table T is there,
    // though nothing about the frame changed.
    EXPECT_TRUE(c.IsFrameScheduled(nowhere, db)) << "without schedule tables";
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    // A frame reached through an owner needs two links: it is associated with the owner, and the
    // owner has a slot in a table. The frame has no slot of its own.
    triggered->AddAssociatedFrame(viaEvent, 0);
    I_lin_db_sporadic_frames* sporadic = Access::sporadic(db, "SP");
    sporadic->AddAssociatedFrame(viaSporadic, 0);
    I_lin_db_sched_t* table = Access::table(db, "T");
    table->AddUncFrameSlot(10, direct, 0);
    table->AddEventTriggeredSlot(10, triggered, 0);
    table->AddSporadicSlot(10, sporadic, 0);
    EXPECT_TRUE(c.IsFrameScheduled(direct, db));
    EXPECT_TRUE(c.IsFrameScheduled(viaEvent, db));
    EXPECT_TRUE(c.IsFrameScheduled(viaSporadic, db));
    EXPECT_FALSE(c.IsFrameScheduled(nowhere, db));
    EXPECT_TRUE(c.IsFrameScheduled(request, db)) << "diagnostic frames";
    const I_lin_db_event_triggered_frames* owner = nullptr;
    EXPECT_TRUE(c.IsAssociatedWithEventTriggeredFrame(viaEvent, db, &owner));
    EXPECT_EQ(owner, triggered);
    EXPECT_FALSE(c.IsAssociatedWithSporadicFrame(viaEvent, db));
    // The mask keeps other conflicts these bare frames may have out of the comparison.
    EXPECT_EQ(nowhere->GetConflicts() & VUnconditionalFrameConflicts::kLDFFrameNotScheduled,
        VUnconditionalFrameConflicts::kLDFFrameNotScheduled);
    EXPECT_EQ(viaSporadic->GetConflicts() & VUnconditionalFrameConflicts::kLDFFrameNotScheduled, 0u);
}

// A 2.1 slave that publishes a frame associated with an event-triggered frame must list the
// event-triggered frame among its configurable frames, and such an entry must be related to it.
TEST(LinChecker, EventTriggeredFramesAmongConfigurableFrames)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    LINdbDatabase db(nullptr);
    I_lin_db_sym_t* slave = Access::node(db, "S");
    slave->SetProtocolVersion("2.1");
    I_lin_db_uncond_frame_t* frame = Access::frame(db, "F", 1);
    frame->SetPublisher(slave);
    // The frame is listed before the association exists, so the first check holds; associating it
    // then breaks the rule without any change to the node.
    slave->AddConfigurableFrame(frame, 0);
    I_lin_db_event_triggered_frames* triggered = Access::eventTriggered(db, "ET", 10);
    EXPECT_TRUE(c.AreAllPublishedFramesConfigurable(slave, db));
    triggered->AddAssociatedFrame(frame, 0);
    EXPECT_FALSE(c.AreAllPublishedFramesConfigurable(slave, db));
    EXPECT_FALSE(c.AreEventTriggeredFramesConfigurable(slave, db));
    // Listing the event-triggered frame itself restores the rule. The entry is related to the node
    // because its associated frame F is published by the node.
    slave->AddConfigurableFrame(triggered, 0);
    EXPECT_TRUE(c.AreAllPublishedFramesConfigurable(slave, db));
    EXPECT_TRUE(c.AreConfigurableFramesRelatedToNode(slave));
    // An event-triggered entry none of whose frames the node publishes or subscribes.
    I_lin_db_event_triggered_frames* foreign = Access::eventTriggered(db, "Foreign", 11);
    // G is given no publisher and no signals, so it gives Foreign no tie to the slave, and one
    // such entry is enough to fail the whole list.
    foreign->AddAssociatedFrame(Access::frame(db, "G", 2), 0);
    slave->AddConfigurableFrame(foreign, 0);
    EXPECT_FALSE(c.AreConfigurableFramesRelatedToNode(slave));
}

// The check reports the first thing that is wanting, so each step supplies what the answer before
// named, or shows that something does not count as supplying it. The steps work on one database
// and rely on their order.
TEST(LinChecker, WriteChecksInTheirOrder)
{
    platform::ui::ScriptedUi ui;
    const VLINConsistencyChecker& c = checker();
    struct Step
    {
        const char* label;
        std::function<void(LINdbDatabase&)> add;
        unsigned expected;
    };
    // Filled in by steps that run later, which is why the lambdas capture by reference. A step
    // that uses one of them must come after the step that sets it.
    I_lin_db_sym_t* slave = nullptr;
    I_lin_db_uncond_frame_t* frame = nullptr;
    // Making the lone node a master leaves no slave, so a second node is needed. The diagnostic
    // frame MasterReq leaves the answer unchanged, because it does not count as an unconditional
    // frame here. After the last step 0 stands for no errors.
    const std::vector<Step> steps = {
        { "empty", [](LINdbDatabase&) {}, VLINWriteErrors::kNoGlobalDataDefined },
        { "global data", [](LINdbDatabase& db) { Access::global(db, "2.1", "2.1", 19.2); },
            VLINWriteErrors::kNoNodesDefined },
        { "a slave", [&](LINdbDatabase& db) { slave = Access::node(db, "S"); },
            VLINWriteErrors::kLDFNoMasterNodeDefined },
        { "the slave as master", [&](LINdbDatabase&) { slave->SetMaster(true); },
            VLINWriteErrors::kLDFNoSlaveNodeDefined },
        { "a second slave", [&](LINdbDatabase& db) { Access::node(db, "S2"); },
            VLINWriteErrors::kLDFNoSignalsDefined },
        { "a signal with publisher",
            [&](LINdbDatabase& db) { Access::signal(db, "Sig")->SetPublisher(slave); },
            VLINWriteErrors::kNoUnconditionalFramesDefined },
        { "a diagnostic frame", [&](LINdbDatabase& db) { Access::frame(db, "MasterReq", 60); },
            VLINWriteErrors::kNoUnconditionalFramesDefined },
        { "a frame without publisher", [&](LINdbDatabase& db) { frame = Access::frame(db, "F", 1); },
            VLINWriteErrors::kLDFNoFramePublisherDefined },
        { "its publisher", [&](LINdbDatabase&) { frame->SetPublisher(slave); }, 0 },
    };
    LINdbDatabase db(nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.add(db);
        EXPECT_EQ(c.GetLDFWriteErrors(&db), step.expected);
        EXPECT_EQ(db.IsLDFdbWriteConsistent(), step.expected);
    }
    // Global data as a file gives it, with versions missing.
    LINdbDatabase noVersions(nullptr);
    // With a language version given, the absent protocol version is reported; for the object made
    // from the database alone the language version is reported instead.
    Access::replaceGlobal(noVersions, new V_lin_db_global_t(nullptr, "2.1", 19.2, &noVersions));
    EXPECT_EQ(c.GetLDFWriteErrors(&noVersions), VLINWriteErrors::kNoProtocolVersionDefined);
    Access::replaceGlobal(noVersions, new V_lin_db_global_t(&noVersions));
    EXPECT_EQ(c.GetLDFWriteErrors(&noVersions), VLINWriteErrors::kNoLanguageVersionDefined);
}

} // namespace
