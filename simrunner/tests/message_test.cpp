// Tests of message framing, body reading and the batch writer, against bytes written by hand.
#include "simrunner/message.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

using namespace simrunner;
using simtest::put16;
using simtest::put32;
using simtest::put64;

namespace {

// The record only points into body, so the string must outlive it. An empty body gives two null
// pointers.
Message::Record recordOf(std::uint16_t type, const std::string& body)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    return { type, static_cast<std::uint32_t>(body.size()), body.empty() ? nullptr : bytes,
        body.empty() ? nullptr : bytes + body.size() };
}

// The error text parsing gives, or "" when it succeeds.
std::string parseError(std::uint16_t type, const std::string& body)
{
    Message::Record record = recordOf(type, body);
    try {
        // The parsed value is dropped, since only the error counts here. Catching std::exception
        // below covers the read error and the unknown-type error alike.
        Message::parse(record);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

std::string text(const char* s)
{
    // The NUL is added as a character of its own, so it counts in size() and travels with the
    // body.
    return std::string(s) + '\0';
}

} // namespace

TEST(Message, HeaderIsTypeAndLengthLittleEndian)
{
    // 07 00 is type 7, and 0E 00 00 00 is length 14.
    const std::uint8_t bytes[6] = { 0x07, 0x00, 0x0E, 0x00, 0x00, 0x00 };
    const Message::Header header = Message::decodeHeader(bytes);
    EXPECT_EQ(header.type, 7);
    EXPECT_EQ(header.length, 14u);
    std::uint8_t out[6] = {};
    // Each byte of the two values is different, so a wrong byte order in either field shows.
    Message::encodeHeader({ 0x0102, 0xA0B0C0D0 }, out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6),
        (std::vector<std::uint8_t> { 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0 }));
}

TEST(Message, BodiesAreReadFieldByField)
{
    std::string can;
    can += '\x01';
    can += '\x03';
    put32(can, 0x18FEF100);
    // The frame is 1 + 1 + 4 + 8 = 14 bytes, with all eight data bytes present although its length
    // says 3.
    can += std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8);

    std::string fileData;
    put16(fileData, 0);
    // An offset above 32 bits, so a reader that keeps only the low half would give 2.
    put64(fileData, 0x100000002ull);
    put16(fileData, 3);
    fileData += "abc";

    std::string pin;
    // Three fields of 4, 8 and 8 bytes make a body of 20.
    put32(pin, 9001);
    put64(pin, 0x1122334455667788ull);
    put64(pin, 5);

    std::string alert;
    put32(alert, 7);
    alert += text("low fuel");

    std::string stream;
    stream += '\x04';
    put16(stream, 2);
    stream += "xy";

    struct Case
    {
        const char* name;
        std::uint16_t type;
        std::string body;
        std::string error;
    };
    // A body that ends before its last field is refused, while bytes after the last field are
    // accepted and stay unread. In "file data missing a byte" the length field says 3 but only two
    // bytes follow it.
    const Case cases[] = {
        { "close", 0, "", "" },
        { "close with body bytes", 0, "zz", "" },
        { "alert", 1, alert, "" },
        { "alert without its NUL", 1, alert.substr(0, alert.size() - 1), "Message Read Error" },
        { "alert with an empty body", 1, "", "Message Read Error" },
        { "shared memory name", 2, text("ABC"), "" },
        { "plug-in information without NUL", 3, "{}", "Message Read Error" },
        { "background colour", 4, std::string("\x00\x00\xFF\x00", 4), "" },
        { "background colour too short", 4, std::string("\x00\x00\xFF", 3), "Message Read Error" },
        { "start with body bytes", 5, "x", "" },
        { "file data", 6, fileData, "" },
        { "file data missing a byte", 6, fileData.substr(0, fileData.size() - 1), "Message Read Error" },
        { "can frame", 7, can, "" },
        { "can frame of 13 bytes", 7, can.substr(0, 13), "Message Read Error" },
        { "can frame of 16 bytes", 7, can + "!!", "" },
        { "stream data", 8, stream, "" },
        { "pin value", 9, pin, "" },
        { "pin value of 19 bytes", 9, pin.substr(0, 19), "Message Read Error" },
        { "pin query", 10, pin.substr(0, 4), "" },
        { "button state", 11, std::string("\x01\x00", 2), "" },
        { "button state of one byte", 11, "\x01", "Message Read Error" },
        { "type 12", 12, "anything", "Unknown message ID" },
        { "type 65535", 0xFFFF, "", "Unknown message ID" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseError(c.type, c.body), c.error);
    }

    // Kept in a named string because the record and what is parsed from it point into these bytes.
    const std::string longCan = can + "!!";
    Message::Record canRecord = recordOf(7, longCan);
    const auto frame = std::get<Message::CanFrame>(Message::parse(canRecord)).frame;
    EXPECT_EQ(frame.bus, 1);
    EXPECT_EQ(frame.length, 3);
    EXPECT_EQ(frame.id, 0x18FEF100u);
    EXPECT_EQ(frame.data[0], 0x11);
    EXPECT_EQ(frame.data[7], 0x88);
    // 16 bytes less the 14 of the frame: the two extra ones stay unread.
    EXPECT_EQ(canRecord.remaining(), 2u);

    Message::Record fileRecord = recordOf(6, fileData);
    const auto file = std::get<Message::FileData>(Message::parse(fileRecord));
    EXPECT_EQ(file.area, 0);
    EXPECT_EQ(file.offset, 0x100000002ull);
    // The bytes carry no NUL at their end, so the string has to be built with the length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.bytes), file.length), "abc");

    Message::Record alertRecord = recordOf(1, alert);
    const auto parsedAlert = std::get<Message::Alert>(Message::parse(alertRecord));
    EXPECT_EQ(parsedAlert.code, 7u);
    EXPECT_EQ(parsedAlert.text, "low fuel");

    Message::Record pinRecord = recordOf(9, pin);
    const auto parsedPin = std::get<Message::PinValue>(Message::parse(pinRecord));
    EXPECT_EQ(parsedPin.id, 9001u);
    EXPECT_EQ(parsedPin.value, 0x1122334455667788ull);
    EXPECT_EQ(parsedPin.extra, 5u);
}

TEST(Message, AFailedFieldLeavesTheCursorWhereItWas)
{
    const std::string body = "\x01\x02";
    Message::Record record = recordOf(4, body);
    // Four bytes are wanted and two are there. A reader that moved the cursor before checking
    // would break the readU16() below.
    EXPECT_THROW(record.readU32(), Message::RecordExceptionRead);
    EXPECT_EQ(record.remaining(), 2u);
    // No NUL ends the two bytes, so this fails as well and again must not use them up.
    EXPECT_THROW(record.readText(), Message::RecordExceptionRead);
    EXPECT_EQ(record.readU16(), 0x0201);
    EXPECT_EQ(record.remaining(), 0u);
}

TEST(Message, TheWriterUsesPowerOfTwoBuffersOfAtLeast512Bytes)
{
    struct Case
    {
        std::size_t bodyLength;
        std::vector<std::size_t> buffers; // header first
    };
    // The first buffer is the 6-byte header and the second holds the body. The sizes compared are
    // the bytes used, so 513 shows as 513 whatever was reserved for it.
    const Case cases[] = {
        { 0, { 6 } },
        { 1, { 6, 1 } },
        { 512, { 6, 512 } },
        { 513, { 6, 513 } },
        { 1024, { 6, 1024 } },
        { 5000, { 6, 5000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyLength);
        Message::Batch batch;
        Message::Writer writer(batch, Message::Type::StreamData);
        writer.write(std::string(c.bodyLength, 'q').data(), c.bodyLength);
        // finish() returns the length of the body without the header.
        EXPECT_EQ(writer.finish(), c.bodyLength);
        std::vector<std::size_t> sizes;
        for (const auto& buffer : batch.buffers)
            sizes.push_back(buffer.size());
        EXPECT_EQ(sizes, c.buffers);
    }

    // Pieces fill the current buffer before a new one (sized for what is left) is made.
    Message::Batch batch;
    Message::Writer writer(batch, Message::Type::StreamData);
    // The string is a temporary that is gone after this statement, so the writer has to copy its
    // bytes.
    writer.write(std::string(500, 'a').data(), 500);
    // 500 bytes are in a buffer of 512, so 12 of these 600 fill it up and the other 588 go into a
    // new one.
    writer.write(std::string(600, 'b').data(), 600);
    EXPECT_EQ(writer.finish(), 1100u);
    std::vector<std::size_t> sizes;
    for (const auto& buffer : batch.buffers)
        sizes.push_back(buffer.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 6, 512, 588 }));
    // Skips the header. Index 499 is the last byte of the first piece and 500 the first of the
    // second.
    const auto& first = *std::next(batch.buffers.begin());
    EXPECT_EQ(first[499], 'a');
    EXPECT_EQ(first[500], 'b');
}

TEST(Message, EncodedMessagesMatchTheWireFormat)
{
    const std::uint8_t data[3] = { 9, 8, 7 };
    CanFrameRecord frame;
    frame.bus = 1;
    frame.length = 3;
    frame.id = 0x123;
    // Only three of the eight data bytes are set. The expected message has zeros in the other five
    // places.
    std::copy(data, data + 3, frame.data);

    struct Case
    {
        const char* name;
        Message::Body body;
        std::string bytes;
    };
    // Expected bytes carry explicit lengths, since they contain NULs that would otherwise end the
    // string early. Pin 20001 is 0x4E21, so it begins 21 4E, and a close message is just the
    // header with length 0.
    const Case cases[] = {
        { "null text", Message::SharedMemoryName {}, simtest::framed(2, std::string(1, '\0')) },
        { "text", Message::PluginInfo { "{}" }, simtest::framed(3, text("{}")) },
        { "can frame", Message::CanFrame { frame },
            simtest::framed(7, std::string("\x01\x03\x23\x01\x00\x00\x09\x08\x07\x00\x00\x00\x00\x00", 14)) },
        { "stream data", Message::StreamData { 5, 3, data },
            simtest::framed(8, std::string("\x05\x03\x00\x09\x08\x07", 6)) },
        { "pin value", Message::PinValue { 20001, 1, 2 },
            simtest::framed(9,
                std::string(
                    "\x21\x4E\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00",
                    20)) },
        { "close", Message::Close {}, simtest::framed(0, "") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = Message::encode(c.body);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
    }

    Message::Batch batch;
    Message::Writer writer(batch, Message::Type::SharedMemoryName);
    // A null pointer is written as an empty text: the NUL alone, hence a body of one byte.
    writer.writeCString(nullptr);
    EXPECT_EQ(writer.finish(), 1u);
}
