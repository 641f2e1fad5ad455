// The OBD-II responder: table building, request dispatch, supported-PID answers and the answer ring.
#include "trelliq/simulator/obdii_responder.h"

#include <gtest/gtest.h>

#include "../../setup/tests/channel_helpers.h"

namespace {

using setuptest::ChannelDocument;
using Data = std::vector<std::uint8_t>;

// Holds a document for the channels and one responder. Requests go in through handleRequest, and
// the answers wait in the responder's ring until drain takes them, so nothing here needs a socket
// or a loop.
class Obdii : public ::testing::Test
{
protected:
    /// A CAN input answering PID on the identifier with a 16-bit Intel signal in bytes 3 and 4.
    SetupChannel& pidChannel(const char* name, std::uint8_t pid, std::uint16_t id, double value,
        std::uint8_t startBit = 24)
    {
        // Start bit 24 is byte 3, the first data byte after length, service and PID; a start bit
        // of 40 puts the signal in bytes 5 and 6 instead.
        SetupChannel& c = d.canInput(name);
        SetupUndoScope s(d.setup(), vork::String("pid"));
        SetupItem& item = *c.item();
        item.deleteValue(VID_EXT_CAN_OUTPUT);
        // The 11-bit identifier sits in the upper bits of a 16-bit value: 0x7E0 << 5 is 0xFC00,
        // and the largest one, 0x7FF, gives 0xFFE0, so none overflows.
        item.insertValueT<std::uint16_t>(VID_CAN_OUTPUT, static_cast<std::uint16_t>(id << 5));
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_START_BIT, startBit);
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_LENGTH, 16);
        item.insertValueT<std::uint8_t>(VID_CAN_DBC_DATA_TYPE, 1);
        item.insertValueT<std::uint8_t>(VID_BOOL, 1);
        item.insertValueT<std::uint8_t>(VID_OBDII_PID, pid);
        c.setValue(vork::Variant(value));
        return c;
    }

    // Builds a request frame from its leading bytes: length, service, then PIDs. std::copy does
    // not check the size, so data must have at most eight bytes.
    static CanFrameRecord request(std::uint32_t id, const Data& data)
    {
        CanFrameRecord f;
        f.word = 0x00000300;
        f.id = id;
        std::copy(data.begin(), data.end(), f.data);
        return f;
    }

    // Takes answers, oldest first, until takeAnswer returns an empty optional. The ring is then
    // empty, so a later request in the same test is judged by its own answers.
    std::vector<CanFrameRecord> drain()
    {
        std::vector<CanFrameRecord> out;
        while (auto f = responder.takeAnswer())
            out.push_back(*f);
        return out;
    }

    static Data bytes(const CanFrameRecord& f) { return Data(f.data, f.data + 8); }

    ChannelDocument d;
    ObdiiResponder responder;
};

TEST_F(Obdii, EntriesGroupByPidAndIdentifier)
{
    // The first two channels share PID and identifier and become two signals of one entry. The
    // third differs in its identifier and gets an entry of its own under the same PID.
    responder.addChannel(pidChannel("RPM", 0x0C, 0x7E0, 0x1234));
    responder.addChannel(pidChannel("RPM low", 0x0C, 0x7E0, 0x11, 40));
    responder.addChannel(pidChannel("RPM 2", 0x0C, 0x7E1, 0x0102));
    responder.addChannel(d.canInput("Plain")); // no PID: skipped
    ASSERT_EQ(responder.table().count(0x0C), 2u);
    auto it = responder.table().find(0x0C);
    EXPECT_EQ(it->second.id, 0x7E0u);
    EXPECT_EQ(it->second.signals.size(), 2u);
    EXPECT_EQ(std::next(it)->second.id, 0x7E1u);
    EXPECT_EQ(responder.identifiers(), (std::vector<std::uint32_t> { 0x7E0, 0x7E1 }));

    responder.handleRequest(request(0x7E0, { 0x02, 0x01, 0x0C }));
    std::vector<CanFrameRecord> answers = drain();
    ASSERT_EQ(answers.size(), 1u);
    // The answer's identifier is the request's plus 8.
    EXPECT_EQ(answers[0].id, 0x7E8u);
    EXPECT_EQ(answers[0].word, 0x00000800u);
    // The length 4 is service, PID and the two data bytes this PID has. 0x1234 goes out low byte
    // first as 34 12. The second signal lies past the counted bytes, in 5 and 6, and is packed all
    // the same.
    EXPECT_EQ(bytes(answers[0]), (Data { 0x04, 0x41, 0x0C, 0x34, 0x12, 0x11, 0x00, 0x00 }));

    // 0x7DF is the functional identifier: every identifier that has the PID answers, in the order
    // of the table, each with its own response identifier.
    responder.handleRequest(request(0x7DF, { 0x02, 0x01, 0x0C }));
    answers = drain();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].id, 0x7E8u);
    EXPECT_EQ(answers[1].id, 0x7E9u);
    EXPECT_EQ(bytes(answers[1]), (Data { 0x04, 0x41, 0x0C, 0x02, 0x01, 0x00, 0x00, 0x00 }));
}

TEST_F(Obdii, SupportedPidAnswers)
{
    responder.addChannel(pidChannel("RPM", 0x0C, 0x7E0, 1));
    responder.addChannel(pidChannel("Speed", 0x0D, 0x7E0, 1));
    responder.addChannel(pidChannel("Other", 0x05, 0x7E1, 1));
    // PID 0x00 asks which of the PIDs 0x01 to 0x1F exist. 0x0C and 0x0D are the 12th and 13th,
    // bits 0x10 and 0x08 of the second byte, together 0x18; 0x05 on the other identifier is 0x08
    // of the first byte. Length 6 is service, PID and four bytes of bits.
    responder.handleRequest(request(0x7DF, { 0x02, 0x01, 0x00 }));
    std::vector<CanFrameRecord> answers = drain();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].id, 0x7E8u);
    EXPECT_EQ(answers[0].word, 0x00000800u) << "eight data bytes";
    EXPECT_EQ(bytes(answers[0]), (Data { 0x06, 0x41, 0x00, 0x00, 0x18, 0x00, 0x01, 0x55 }));
    EXPECT_EQ(answers[1].id, 0x7E9u);
    EXPECT_EQ(answers[1].word, 0x00000800u);
    EXPECT_EQ(bytes(answers[1]), (Data { 0x06, 0x41, 0x00, 0x08, 0x00, 0x00, 0x01, 0x55 }));

    // several PIDs in one request are handled in their order; 0xC0 and above get no "more" bit
    responder.handleRequest(request(0x7E0, { 0x04, 0x01, 0x0C, 0x0D, 0xE0 }));
    answers = drain();
    // The request's length 4 counts the service and three PIDs, and each PID gets a frame of its
    // own.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].data[2], 0x0C);
    EXPECT_EQ(answers[1].data[2], 0x0D);
    EXPECT_EQ(bytes(answers[2]), (Data { 0x06, 0x41, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x55 }));
}

// Each supported-PID answer covers the next 31 PIDs of its identifier; the last bit, "more
// ranges follow", stops from 0xC0 on.
TEST_F(Obdii, TheLastSupportedRangesTellNoMoreFollow)
{
    // The PIDs lie at both edges of the last three ranges. 0xA1 sets the top bit, 0x80, and 0xBF
    // the second lowest, 0x02, which with the "more" bit makes 0x03; from 0xC0 on it stays 0x02.
    // They have no known data length, yet are reported as supported.
    for (std::uint8_t pid : { 0xA1, 0xBF, 0xC1, 0xDF, 0xE1, 0xFF })
        responder.addChannel(pidChannel("At", pid, 0x7E0, 1));
    // 0xD0 falls in the range of 0xC0 but on another identifier, so it must not show in the answer
    // of 0x7E0.
    responder.addChannel(pidChannel("Elsewhere", 0xD0, 0x7E1, 1));
    struct Case
    {
        std::uint8_t pid;
        Data answer;
    } cases[] = {
        { 0x80, { 0x06, 0x41, 0x80, 0x00, 0x00, 0x00, 0x01, 0x55 } },
        { 0xA0, { 0x06, 0x41, 0xA0, 0x80, 0x00, 0x00, 0x03, 0x55 } },
        { 0xC0, { 0x06, 0x41, 0xC0, 0x80, 0x00, 0x00, 0x02, 0x55 } },
        { 0xE0, { 0x06, 0x41, 0xE0, 0x80, 0x00, 0x00, 0x02, 0x55 } },
    };
    for (const Case& c : cases) {
        // As a std::uint8_t the PID would be printed as a character, hence the int.
        SCOPED_TRACE(int(c.pid));
        responder.handleRequest(request(0x7E0, { 0x02, 0x01, c.pid }));
        const std::vector<CanFrameRecord> answers = drain();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].id, 0x7E8u);
        EXPECT_EQ(bytes(answers[0]), c.answer);
    }
}

// Within a supported-PID answer each of the 31 PIDs after the asked one has a bit of its own, from
// the top bit of the first byte down; the lowest bit of the last byte says more ranges follow.
TEST_F(Obdii, EachPidOfARangeSetsItsOwnBit)
{
    // The bit follows from the distance to 0x21: a distance n gives byte n / 8 and mask 0x80 >> (n
    // % 8). For 0x39, n is 24: fourth byte, 0x80, and with the "more" bit 0x81. 0x40 would land on
    // the "more" bit itself, so it adds nothing.
    const struct
    {
        std::uint8_t pid;
        Data answer;
    } cases[] = {
        { 0x21, { 0x06, 0x41, 0x20, 0x80, 0x00, 0x00, 0x01, 0x55 } },
        { 0x28, { 0x06, 0x41, 0x20, 0x01, 0x00, 0x00, 0x01, 0x55 } },
        { 0x29, { 0x06, 0x41, 0x20, 0x00, 0x80, 0x00, 0x01, 0x55 } },
        { 0x30, { 0x06, 0x41, 0x20, 0x00, 0x01, 0x00, 0x01, 0x55 } },
        { 0x31, { 0x06, 0x41, 0x20, 0x00, 0x00, 0x80, 0x01, 0x55 } },
        { 0x38, { 0x06, 0x41, 0x20, 0x00, 0x00, 0x01, 0x01, 0x55 } },
        { 0x39, { 0x06, 0x41, 0x20, 0x00, 0x00, 0x00, 0x81, 0x55 } },
        { 0x3F, { 0x06, 0x41, 0x20, 0x00, 0x00, 0x00, 0x03, 0x55 } },
        { 0x40, { 0x06, 0x41, 0x20, 0x00, 0x00, 0x00, 0x01, 0x55 } }, // the next range's own PID
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.pid));
        // A fresh responder per case, as PIDs added earlier would leave their bits in the answer.
        ObdiiResponder one;
        one.addChannel(pidChannel("At", c.pid, 0x7E0, 1));
        one.handleRequest(request(0x7E0, { 0x02, 0x01, 0x20 }));
        const std::optional<CanFrameRecord> answer = one.takeAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(bytes(*answer), c.answer);
        EXPECT_FALSE(one.takeAnswer());
    }
}

TEST_F(Obdii, MalformedRequestsAndUnanswerablePids)
{
    responder.addChannel(pidChannel("RPM", 0x0C, 0x7E0, 1));
    responder.addChannel(pidChannel("Long", 0x6D, 0x7E0, 1));
    // Each of these is dropped without any answer, not even a negative one. The length must leave
    // room for a service and at least one PID and fit the seven bytes after it. For 0x6D, length,
    // service, PID and six data bytes would need nine bytes of a frame that has eight.
    const Data ignored[] = {
        { 0x08, 0x01, 0x0C }, // length byte out of range
        { 0x01, 0x01, 0x0C },
        { 0x02, 0x09, 0x0C }, // another service
        { 0x02, 0x01, 0x6D }, // six data bytes do not fit
        { 0x02, 0x01, 0x0E }, // no entry
    };
    for (const Data& d : ignored)
        responder.handleRequest(request(0x7E0, d));
    EXPECT_EQ(responder.answerCount(), 0u);
}

TEST_F(Obdii, GoneChannelsAreLeftOut)
{
    SetupChannel& rpm = pidChannel("RPM", 0x0C, 0x7E0, 0x1234);
    responder.addChannel(rpm);
    // This destroys the channel, so rpm must not be used from here on. The responder keeps its
    // entry and still answers with the full length, the lost signal's bytes being zero.
    d.channels.clear(); // the channel objects go, as when the model drops them
    responder.handleRequest(request(0x7E0, { 0x02, 0x01, 0x0C }));
    const std::vector<CanFrameRecord> answers = drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(bytes(answers[0]), (Data { 0x04, 0x41, 0x0C, 0, 0, 0, 0, 0 }));
}

TEST_F(Obdii, FullRingDropsTheOldest)
{
    responder.addChannel(pidChannel("RPM", 0x0C, 0x7E0, 1));
    // One request more than the ring's 1024 places. The first asks for PID 0x00 and the others for
    // 0x0C, so the answer now at the front tells whether the oldest one went.
    for (int i = 0; i < 1025; ++i)
        responder.handleRequest(request(0x7E0, { 0x02, 0x01, static_cast<std::uint8_t>(i == 0 ? 0x00 : 0x0C) }));
    EXPECT_EQ(responder.answerCount(), 1024u);
    EXPECT_EQ(responder.takeAnswer()->data[2], 0x0C); // the supported-PID answer was overwritten
}

TEST(ObdiiIdentifiers, NormaliseAndRespond)
{
    // The two top bits are dropped and bit 29, 0x20000000, which marks an extended identifier, is
    // kept: 0xF8DB33F1 becomes 0x38DB33F1. Without that bit the same number is not taken as
    // functional.
    EXPECT_EQ(ObdiiResponder::normalise(0xC00007E0), 0x7E0u);
    EXPECT_EQ(ObdiiResponder::normalise(0xF8DB33F1), 0x38DB33F1u);
    EXPECT_TRUE(ObdiiResponder::isFunctional(ObdiiResponder::normalise(0x18DB33F1 | 0x20000000)));
    EXPECT_FALSE(ObdiiResponder::isFunctional(0x18DB33F1));
    EXPECT_EQ(ObdiiResponder::responseId(0x7E0), 0x7E8u);
    // An extended response swaps the two lowest bytes, 10 F1 to F1 10, and keeps the extended
    // mark; an 11-bit one adds 8.
    EXPECT_EQ(ObdiiResponder::responseId(0x38DA10F1), 0x38DAF110u);
    EXPECT_EQ(obdiiPidLength(0x0C), 2);
    EXPECT_EQ(obdiiPidLength(0x7F), 13);
    // Zero says that the length is unknown.
    EXPECT_EQ(obdiiPidLength(0x90), 0);
}

} // namespace

TEST(ObdiiPidLengths, EveryServiceOnePidHasItsStandardDataLength)
{
    // Both ends belong to the run, so a single PID has first equal to last.
    struct Range
    {
        std::uint8_t first, last, length;
    };
    // runs of PIDs with the same number of data bytes, from the service 01 PID list
    const Range ranges[] = {
        { 0x00, 0x01, 4 }, { 0x02, 0x03, 2 }, { 0x04, 0x0B, 1 }, { 0x0C, 0x0C, 2 }, { 0x0D, 0x0F, 1 },
        { 0x10, 0x10, 2 }, { 0x11, 0x13, 1 }, { 0x14, 0x1B, 2 }, { 0x1C, 0x1E, 1 }, { 0x1F, 0x1F, 2 },
        { 0x20, 0x20, 4 }, { 0x21, 0x23, 2 }, { 0x24, 0x2B, 4 }, { 0x2C, 0x30, 1 }, { 0x31, 0x32, 2 },
        { 0x33, 0x33, 1 }, { 0x34, 0x3B, 4 }, { 0x3C, 0x3F, 2 }, { 0x40, 0x41, 4 }, { 0x42, 0x44, 2 },
        { 0x45, 0x4C, 1 }, { 0x4D, 0x4E, 2 }, { 0x4F, 0x50, 4 }, { 0x51, 0x52, 1 }, { 0x53, 0x59, 2 },
        { 0x5A, 0x5C, 1 }, { 0x5D, 0x5E, 2 }, { 0x5F, 0x5F, 1 }, { 0x60, 0x60, 4 }, { 0x61, 0x62, 1 },
        { 0x63, 0x63, 2 }, { 0x64, 0x64, 5 }, { 0x65, 0x65, 2 }, { 0x66, 0x66, 5 }, { 0x67, 0x67, 3 },
        { 0x68, 0x69, 7 }, { 0x6A, 0x6C, 5 }, { 0x6D, 0x6D, 6 }, { 0x6E, 0x6E, 5 }, { 0x6F, 0x6F, 3 },
        { 0x70, 0x70, 9 }, { 0x71, 0x74, 5 }, { 0x75, 0x76, 7 }, { 0x77, 0x77, 5 }, { 0x78, 0x79, 9 },
        { 0x7A, 0x7B, 7 }, { 0x7C, 0x7C, 9 }, { 0x7D, 0x7E, 1 }, { 0x7F, 0x7F, 13 }, { 0x80, 0x80, 4 },
        { 0x81, 0x82, 21 }, { 0x83, 0x83, 5 },
    };
    int next = 0;
    for (const Range& r : ranges) {
        // next is the first PID not yet covered. A gap or an overlap in the table above stops the
        // test here, before wrong runs are compared.
        ASSERT_EQ(r.first, next) << "the runs cover every PID once";
        for (int pid = r.first; pid <= r.last; ++pid) {
            SCOPED_TRACE(pid);
            EXPECT_EQ(obdiiPidLength(static_cast<std::uint8_t>(pid)), r.length);
        }
        next = r.last + 1;
    }
    EXPECT_EQ(next, 0x84);
    // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int pid = 0x84; pid <= 0xFF; ++pid)
        EXPECT_EQ(obdiiPidLength(static_cast<std::uint8_t>(pid)), 0) << pid;
}
