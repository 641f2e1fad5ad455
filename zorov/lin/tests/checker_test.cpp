// The rules of the consistency checker that the LIN objects use.
#include "zorov/lin/checker.h"

#include "lin_test_support.h"

#include "zorov/lin/global.h"

#include <gtest/gtest.h>

#include <string>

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
    struct Case
    {
        const char* label;
        int answer;
        int expected;
    };
    const VLINConsistencyChecker& c = checker();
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
    for (const Case& row : cases) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(static_cast<unsigned>(row.id) | checker().ComputeParityBits(row.id), row.protectedId);
        EXPECT_EQ(checker().ComputeParityBits(row.id) & 0x3Fu, 0u);
    }
}

class LinLayoutRules : public lintest::LinDatabaseTest
{
protected:
    // A frame of 8 bytes with signals given as (start bit, size).
    const I_lin_db_uncond_frame_t* frame(std::initializer_list<std::pair<int, int>> layout)
    {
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
    EXPECT_FALSE(checker().HasSignals(cases[7].frame));
    EXPECT_TRUE(checker().HasSignals(cases[0].frame));
}

TEST_F(LinLayoutRules, NamesAndIdentifiers)
{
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

    Access::nodeNADs(db) = { 5, 7, 7 };
    EXPECT_TRUE(c.IsNADUnique(5, db));
    EXPECT_FALSE(c.IsNADUnique(7, db));
    EXPECT_FALSE(c.IsNADFree(5, db));
    EXPECT_TRUE(c.IsNADFree(6, db));
}

TEST_F(LinLayoutRules, MissingObjectsAnswerTwo)
{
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
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 2);
    f->SetPublisher(a);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 2);
    first->SetPublisher(a);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 1);
    second->SetPublisher(b);
    EXPECT_EQ(c.HaveAllSignalsFramePublisher(f), 0);
    EXPECT_TRUE(c.IsFramePublishedBy(f, "A"));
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

} // namespace
