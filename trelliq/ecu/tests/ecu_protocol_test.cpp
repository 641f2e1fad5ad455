// ECU serial commands byte for byte: encodings, check bytes, size limits, lengths, decoded replies
// and reply checks. Expected bytes are worked out by hand from the command layouts.
#include "trelliq/ecu/ecu_protocol.h"

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace {

using namespace vorkcom;

ByteList bytesOf(std::initializer_list<int> values)
{
    ByteList out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

ByteList textBytes(const std::string& text)
{
    return ByteList(text.begin(), text.end());
}

EcuMessage message(std::uint16_t type, std::uint32_t address, std::uint32_t size, ByteList payload = {})
{
    EcuMessage m;
    m.type = type;
    m.address = address;
    m.size = size;
    m.payload.assign(payload);
    return m;
}

EcuLinkSettings link(bool shortReads, std::uint32_t maxRead = 256, std::uint32_t maxWrite = 256)
{
    return EcuLinkSettings { maxRead, maxWrite, shortReads };
}

ByteList withXor(ByteList bytes)
{
    std::uint8_t x = 0;
    for (auto b : bytes)
        x ^= b;
    bytes.push_back(x);
    return bytes;
}

const EcuShortFormProtocol shortProtocol;
const EcuLongFormProtocol longProtocol;

TEST(EcuProtocol, EncodesCommandsByteForByte)
{
    auto paged = [](EcuMessage m, std::uint32_t page) {
        m.extra = page;
        return m;
    };
    struct Case
    {
        const char* name;
        const EcuProtocol& protocol;
        EcuLinkSettings settings;
        EcuMessage m;
        ByteList expected;
    } cases[] = {
        { "short read of 2", shortProtocol, link(false), message(2, 0x0123, 2), bytesOf({ 0xE1, 0x23 }) },
        { "short read of 1", shortProtocol, link(false), message(2, 0x0123, 1), bytesOf({ 0xC1, 0x23 }) },
        { "short write of one byte", shortProtocol, link(false), message(3, 0x1FFF, 1, bytesOf({ 0x5A })),
            bytesOf({ 0x9F, 0xFF, 0x00, 0x5A }) },
        { "short write of two bytes", shortProtocol, link(false), message(3, 0x0010, 2, bytesOf({ 1, 2, 3 })),
            bytesOf({ 0xA0, 0x10, 0x02, 0x03 }) },
        { "short form cuts the address", shortProtocol, link(false), message(2, 0x2345, 1),
            bytesOf({ 0xC3, 0x45 }) },
        { "long read without short reads", longProtocol, link(false), message(2, 0x1234, 8),
            bytesOf({ 0x33, 0x12, 0x34 }) },
        { "two bytes at 0x1FFF need the long form", longProtocol, link(true), message(2, 0x1FFF, 2),
            bytesOf({ 0x31, 0x1F, 0xFF }) },
        { "two bytes at 0x1FFE fit the short form", longProtocol, link(true), message(2, 0x1FFE, 2),
            bytesOf({ 0xFF, 0xFE }) },
        { "one byte at 0x1FFF fits the short form", longProtocol, link(true), message(2, 0x1FFF, 1),
            bytesOf({ 0xDF, 0xFF }) },
        { "long write", longProtocol, link(true), message(3, 0x2000, 2, bytesOf({ 0xAA, 0xBB })),
            bytesOf({ 0x21, 0x20, 0x00, 0xAA, 0xBB, 0x10 }) },
        { "extended read with page 3", shortProtocol, link(false), paged(message(21, 0x012345, 4), 3),
            bytesOf({ 0x03, 0x32, 0x00, 0x01, 0x23, 0x45 }) },
        { "extended write", longProtocol, link(false), paged(message(22, 0x1000, 2, bytesOf({ 1, 2 })), 0),
            bytesOf({ 0x02, 0x01, 0x00, 0x00, 0x10, 0x00, 0x01, 0x02, 0x10 }) },
        { "extended command 23", longProtocol, link(false), paged(message(23, 0x10, 0), 1),
            bytesOf({ 0x02, 0x1F, 0x00, 0x00, 0x00, 0x10, 0x0D }) },
        { "one-byte command", shortProtocol, link(false), message(4, 0x3A, 0), bytesOf({ 0x7A }) },
        { "24-bit argument", shortProtocol, link(false), message(6, 0, 0x012345),
            bytesOf({ 0x5C, 0x01, 0x23, 0x45 }) },
        { "second 24-bit argument", shortProtocol, link(false), message(7, 0, 0xAB012345),
            bytesOf({ 0x58, 0x01, 0x23, 0x45 }) },
        { "L", longProtocol, link(false), message(5, 0, 0), bytesOf({ 0x4C }) },
        { "H", longProtocol, link(false), message(8, 0, 0), bytesOf({ 0x48 }) },
        { "N", longProtocol, link(false), message(9, 0, 0), bytesOf({ 0x4E }) },
        { "J", longProtocol, link(false), message(10, 0, 0), bytesOf({ 0x4A }) },
        { "G", longProtocol, link(false), message(13, 0, 0), bytesOf({ 0x47 }) },
        { "f", longProtocol, link(false), message(14, 0, 0), bytesOf({ 0x66 }) },
        { "Z", longProtocol, link(false), message(15, 0, 0), bytesOf({ 0x5A }) },
        { "X", longProtocol, link(false), message(16, 0, 0), bytesOf({ 0x58 }) },
        { "S with payload", longProtocol, link(false), message(17, 0, 0, bytesOf({ 9, 8 })),
            bytesOf({ 0x53, 9, 8 }) },
        { "Y", longProtocol, link(false), message(20, 0, 0), bytesOf({ 0x59 }) },
        { "raw bytes", longProtocol, link(false), message(40, 0, 0, bytesOf({ 1, 2, 3 })),
            bytesOf({ 1, 2, 3 }) },
        { "a reply to wait for", longProtocol, link(false), message(18, 0, 4), bytesOf({}) },
        { "unknown type", longProtocol, link(false), message(99, 0, 4), bytesOf({}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteList out = bytesOf({ 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7 });
        c.protocol.encode(c.settings, out, c.m);
        EXPECT_EQ(out, c.expected);
    }

    // A raw payload with its check bytes.
    EcuMessage raw = message(12, 0, 0, textBytes("abc"));
    raw.checkKind = 4;
    ByteList out;
    longProtocol.encode(link(false), out, raw);
    EXPECT_EQ(out, bytesOf({ 'a', 'b', 'c', 0x51, 0x4A }));
}

TEST(EcuProtocol, ExtendedCommandsNeedAPage)
{
    for (auto page : { std::any(), std::any(3) }) {
        EcuMessage m = message(21, 0x100, 4);
        m.extra = page;
        ByteList out = bytesOf({ 5 });
        EXPECT_THROW(encodeCommon(out, m), std::bad_any_cast);
        EXPECT_EQ(out, ByteList(6, 0));
    }
}

TEST(EcuProtocol, CheckBytes)
{
    struct Case
    {
        std::uint8_t kind;
        ByteList appended;
    } cases[] = { { 2, bytesOf({ 0x26 }) }, { 3, bytesOf({ 0x4A }) }, { 4, bytesOf({ 0x51, 0x4A }) },
        { 0, {} }, { 1, {} }, { 5, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ByteList bytes = textBytes("abc");
        appendCheckBytes(bytes, c.kind);
        ByteList expected = textBytes("abc");
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(bytes, expected);
    }
    EXPECT_EQ(byteSum(nullptr, 0), 0);
}

TEST(EcuProtocol, SizeLimits)
{
    struct Case
    {
        const char* name;
        const EcuProtocol& protocol;
        EcuLinkSettings settings;
        EcuMessage m;
        std::uint32_t size;
    } cases[] = {
        { "long read of 100 within 200", longProtocol, link(false, 200), message(2, 0x100, 100), 64 },
        { "long read of 100 within 64", longProtocol, link(false, 64), message(2, 0x100, 100), 64 },
        { "long read with no room", longProtocol, link(false, 0), message(2, 0x100, 100), 1 },
        { "long write of 40000", longProtocol, link(false, 0, 65535), message(3, 0x100, 40000), 32768 },
        { "long read of 70000 stops at 32768", longProtocol, link(false, 100000), message(2, 0x100, 70000), 32768 },
        { "long write within 16", longProtocol, link(false, 0, 16), message(3, 0x100, 100), 16 },
        { "short read on the long protocol", longProtocol, link(true), message(2, 0x100, 2), 2 },
        { "extended stays", longProtocol, link(false, 1, 1), message(22, 0x100, 100), 100 },
        { "short rule read", shortProtocol, link(false), message(2, 0x100, 9), 2 },
        { "short rule write to one byte", shortProtocol, link(false, 0, 1), message(3, 0x100, 3), 1 },
        { "short rule write to two bytes", shortProtocol, link(false, 0, 2), message(3, 0x100, 3), 2 },
        { "short rule leaves commands", shortProtocol, link(false), message(6, 0, 0x12345), 0x12345 },
        { "neutral interface", EcuProtocol(), link(false), message(2, 0x100, 9), 9 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.protocol.limitSize(c.settings, c.m);
        EXPECT_EQ(c.m.size, c.size);
    }
}

TEST(EcuProtocol, LengthColumns)
{
    struct Case
    {
        const char* name;
        EcuMessage m;
        std::uint32_t command;
        std::uint32_t frame;
        std::uint32_t reply;
    };
    auto checked = [](EcuMessage m, std::uint8_t kind) {
        m.checkKind = kind;
        return m;
    };
    // Payload length 5, long-form switch on.
    Case cases[] = {
        { "none", message(0, 0, 3), 0, 0, 0 },
        { "read", message(2, 0, 8), 3, 3, 12 },
        { "write", message(3, 0, 8), 9, 12, 4 },
        { "write without reply", checked(message(3, 0, 8), 255), 9, 12, 0 },
        { "one-byte command", message(4, 0, 3), 1, 1, 4 },
        { "24-bit argument", message(6, 0, 3), 4, 1, 4 },
        { "G", message(11, 0, 3), 1, 1, 1 },
        { "raw with CRC", checked(message(12, 0, 3), 4), 7, 5, 1 },
        { "G with sum", checked(message(13, 0, 3), 2), 1, 1, 4 },
        { "one-byte command 15", message(15, 0, 3), 1, 1, 1 },
        { "one-byte command 16", message(16, 0, 3), 1, 1, 1 },
        { "S", message(17, 0, 3), 6, 5, 0 },
        { "one-byte command 19", message(19, 0, 3), 1, 1, 1 },
        { "one-byte command 20", message(20, 0, 3), 1, 1, 1 },
        { "reply only", checked(message(18, 0, 3), 3), 0, 0, 4 },
        { "extended read", message(21, 0, 8), 5, 6, 15 },
        { "extended write", message(22, 0, 8), 14, 15, 7 },
        { "extended 23", message(23, 0, 8), 6, 7, 7 },
        { "nine-byte header", message(33, 0, 8), 0, 0, 0 },
        { "raw bytes", message(40, 0, 8, bytesOf({ 1, 2 })), 2, 2, 0 },
        { "unknown", message(77, 0, 8), 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.commandLength(5, true), c.command);
        EXPECT_EQ(c.m.frameLength(true), c.frame);
        EXPECT_EQ(c.m.replyLength(true), c.reply);
    }
    // The short form of reads and writes.
    EXPECT_EQ(message(2, 0, 8).replyLength(false), 4u);
    EXPECT_EQ(message(3, 0, 8).commandLength(5, false), 4u);
    EXPECT_EQ(message(3, 0, 8).frameLength(false), 4u);

    // Through the protocols: the long protocol asks the message for its form.
    EXPECT_EQ(longProtocol.replyLength(link(false), message(2, 0x100, 8)), 12u);
    EXPECT_EQ(shortProtocol.replyLength(link(false), message(2, 0x100, 8)), 4u);
    EXPECT_EQ(longProtocol.commandLength(link(true), message(2, 0x100, 2), 0), 2u);
    EXPECT_EQ(EcuProtocol().replyLength(link(false), message(2, 0x100, 8)), 0u);
    EXPECT_EQ(EcuProtocol().maxAddress(), 0xFFFFFFFFu);
    EXPECT_EQ(shortProtocol.maxAddress(), 8191u);
    EXPECT_EQ(longProtocol.maxAddress(), 65535u);
}

TEST(EcuProtocol, LongFormChoice)
{
    struct Case
    {
        const char* name;
        EcuMessage m;
        bool shortReads;
        bool longForm;
    };
    EcuMessage flagged = message(2, 0x10, 1);
    flagged.flags = EcuMessage::kLongForm;
    Case cases[] = {
        { "flag set", flagged, true, true },
        { "short reads off", message(2, 0x10, 1), false, true },
        { "more than two bytes", message(2, 0x10, 4), true, true },
        { "no address", message(2, 0xFFFFFFFF, 2), true, false },
        { "one byte at 8191", message(2, 0x1FFF, 1), true, false },
        { "two bytes at 8190", message(2, 0x1FFE, 2), true, false },
        { "two bytes at 8191", message(2, 0x1FFF, 2), true, true },
        { "one byte at 8192", message(2, 0x2000, 1), true, true },
        { "writes", message(3, 0x10, 1), true, true },
        { "commands", message(5, 0x10, 1), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.usesLongForm(link(c.shortReads)), c.longForm);
    }
}

TEST(EcuProtocol, IncompleteBuffers)
{
    const EcuMessage read8 = message(2, 0x100, 8);
    std::uint32_t missing = 99;
    const ByteList five(5, 0x33);
    EXPECT_TRUE(longProtocol.replyIncomplete(link(false), read8, five, &missing));
    EXPECT_EQ(missing, 7u);
    missing = 99;
    EXPECT_FALSE(
        longProtocol.replyIncomplete(link(false), read8, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF }), &missing));
    EXPECT_EQ(missing, 99u);
    EXPECT_FALSE(
        shortProtocol.replyIncomplete(link(false), read8, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF }), &missing));
    EXPECT_EQ(missing, 0u);
    EXPECT_FALSE(replyIncomplete(read8, ByteList(20, 1), &missing, true));
    EXPECT_EQ(missing, 0u);

    // The long protocol reads the form of a frame from its first byte.
    const EcuMessage write8 = message(3, 0x100, 8);
    EXPECT_TRUE(longProtocol.frameIncomplete(link(false), write8, {}, &missing));
    EXPECT_EQ(missing, 12u);
    EXPECT_TRUE(longProtocol.frameIncomplete(link(false), write8, bytesOf({ 0x23 }), &missing));
    EXPECT_EQ(missing, 11u);
    EXPECT_TRUE(longProtocol.frameIncomplete(link(false), write8, bytesOf({ 0x83 }), &missing));
    EXPECT_EQ(missing, 3u);
    EXPECT_TRUE(shortProtocol.frameIncomplete(link(false), write8, bytesOf({ 0x23 }), &missing));
    EXPECT_EQ(missing, 3u);
    missing = 5;
    EXPECT_FALSE(EcuProtocol().frameIncomplete(link(false), write8, {}, &missing));
    EXPECT_EQ(missing, 5u);
}

struct Decoded
{
    std::uint32_t answer;
    EcuMessage m;
    ByteList payload;
};

Decoded decodeWith(const EcuProtocol& protocol, const ByteList& bytes)
{
    Decoded d;
    d.m.address = 0x55;
    d.m.size = 0x66;
    d.m.type = 0x77;
    d.m.checkKind = 9;
    d.m.flags = 0x80 | EcuMessage::kLongForm;
    d.payload = bytesOf({ 0xEE });
    d.answer = protocol.decode(link(false), bytes, &d.m, &d.payload);
    return d;
}

TEST(EcuProtocol, DecodesReplies)
{
    struct Case
    {
        const char* name;
        const EcuProtocol& protocol;
        ByteList bytes;
        std::uint32_t answer;
        std::uint16_t type;
        std::uint32_t address;
        std::uint32_t size;
        std::uint8_t flags;
        ByteList payload;
    };
    const std::uint8_t reply = 0x80 | EcuMessage::kFromReply;
    const std::uint8_t longReply = reply | EcuMessage::kLongForm;
    const std::uint8_t untouched = 0x80 | EcuMessage::kLongForm;
    const ByteList longRead = withXor(bytesOf({ 0x33, 0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8 }));
    const ByteList extendedRead = withXor(bytesOf({ 0x03, 0x32, 0x00, 0x01, 0x23, 0x45, 9, 8, 7, 6 }));
    Case cases[] = {
        { "failure reply", longProtocol, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF }), 4, 1, 0x55, 0x66, untouched,
            {} },
        { "one-byte read reply", longProtocol, bytesOf({ 0xC0 }), 1, 2, 0xFFFFFFFF, 1, reply,
            bytesOf({ 0xEE }) },
        { "one-byte write reply", longProtocol, bytesOf({ 0x80 }), 1, 3, 0xFFFFFFFF, 1, reply,
            bytesOf({ 0xEE }) },
        { "short read reply", shortProtocol, bytesOf({ 0xE1, 0x23, 0x12, 0x34 }), 4, 2, 0x0123, 2, reply,
            bytesOf({ 0x12, 0x34 }) },
        { "short write reply of one byte", shortProtocol, bytesOf({ 0x81, 0x23, 0x00, 0x5A }), 4, 3, 0x0123,
            1, reply, bytesOf({ 0x5A }) },
        { "short reply still arriving", shortProtocol, bytesOf({ 0xE1, 0x23 }), 4, 2, 0x0123, 2, reply,
            bytesOf({ 0xEE }) },
        { "long read reply", longProtocol, longRead, 12, 2, 0x1234, 8, longReply,
            bytesOf({ 1, 2, 3, 4, 5, 6, 7, 8 }) },
        { "long write reply", longProtocol, bytesOf({ 0x21, 0x20, 0x00, 0x10 }), 4, 3, 0x2000, 2, longReply,
            bytesOf({ 0x10 }) },
        { "long header only", longProtocol, bytesOf({ 0x21, 0x20, 0x00 }), 4, 3, 0x2000, 2, longReply, {} },
        { "long first byte only", longProtocol, bytesOf({ 0x3F }), 32772, 2, 0xFFFFFFFF, 32768, longReply,
            bytesOf({ 0xEE }) },
        { "long header on the short protocol", shortProtocol, bytesOf({ 0x33, 0x12 }), 0, 0, 0x55, 0x66,
            untouched, bytesOf({ 0x33, 0x12 }) },
        { "extended read reply", longProtocol, extendedRead, 10, 21, 0x012345, 4, longReply,
            bytesOf({ 9, 8, 7, 6 }) },
        { "extended 23 reply", longProtocol, bytesOf({ 0x02, 0x1F, 0, 0, 0, 0x10, 0x0D }), 21, 23, 0x10, 15,
            longReply, bytesOf({ 0x0D }) },
        { "extended head of five", longProtocol, bytesOf({ 0x02, 0x12, 0, 0, 0 }), 10, 22, 0xFFFFFFFF, 4,
            longReply, {} },
        { "extended first byte", longProtocol, bytesOf({ 0x03 }), 6, 21, 0xFFFFFFFF, 0, longReply,
            bytesOf({ 0xEE }) },
        { "nine-byte header with data", shortProtocol,
            bytesOf({ 0x09, 0, 0, 0, 2, 0, 0, 0x10, 0, 0xAA, 0xBB }), 11, 33, 0x1000, 2, longReply,
            bytesOf({ 0xAA, 0xBB }) },
        { "nine-byte header without data", shortProtocol, bytesOf({ 0x08, 0, 0, 0, 2, 0, 0, 0x10, 0, 0xAA }),
            11, 34, 0x1000, 2, longReply, bytesOf({ 0xEE }) },
        { "nine-byte header cut short", longProtocol, bytesOf({ 0x09, 0, 0, 0, 2, 0, 0, 0x10 }), 0, 0, 0x55,
            0x66, untouched, bytesOf({ 0xEE }) },
        { "L", longProtocol, bytesOf({ 0x4C, 1, 2 }), 4, 5, 0x55, 0x66, untouched, bytesOf({ 0x4C, 1, 2 }) },
        { "backslash", longProtocol, bytesOf({ 0x5C }), 4, 6, 0x55, 0x66, untouched, bytesOf({ 0x5C }) },
        { "X", longProtocol, bytesOf({ 0x58 }), 4, 7, 0x55, 0x66, untouched, bytesOf({ 0x58 }) },
        { "H", longProtocol, bytesOf({ 0x48 }), 4, 8, 0x55, 0x66, untouched, bytesOf({ 0x48 }) },
        { "N", longProtocol, bytesOf({ 0x4E }), 4, 9, 0x55, 0x66, untouched, bytesOf({ 0x4E }) },
        { "J", longProtocol, bytesOf({ 0x4A }), 4, 10, 0x55, 0x66, untouched, bytesOf({ 0x4A }) },
        { "bits 1 and 4", longProtocol, bytesOf({ 0x52 }), 4, 0, 0x55, 0x66, untouched, bytesOf({ 0x52 }) },
        { "one-byte command echo", longProtocol, bytesOf({ 0x7A, 1 }), 2, 4, 0x55, 0x66, untouched,
            bytesOf({ 0x7A, 1 }) },
        { "no form", longProtocol, bytesOf({ 0x10, 1 }), 0, 0, 0x55, 0x66, untouched, bytesOf({ 0x10, 1 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decodeWith(c.protocol, c.bytes);
        EXPECT_EQ(d.answer, c.answer);
        EXPECT_EQ(d.m.type, c.type);
        EXPECT_EQ(d.m.address, c.address);
        EXPECT_EQ(d.m.size, c.size);
        EXPECT_EQ(d.m.flags, c.flags);
        EXPECT_EQ(d.payload, c.payload);
    }

    // Decoded messages carry check kind 1, no extension and the page of an extended reply.
    const Decoded extended = decodeWith(longProtocol, extendedRead);
    EXPECT_EQ(extended.m.checkKind, 1);
    EXPECT_EQ(extended.m.addressExtension, 0);
    EXPECT_EQ(std::any_cast<std::uint32_t>(extended.m.extra), 3u);
    EXPECT_FALSE(decodeWith(longProtocol, longRead).m.extra.has_value());
    EXPECT_TRUE(decodeWith(longProtocol, longRead).m.payload.empty());

    // Nothing to decode touches nothing; the interface decodes nothing.
    const Decoded none = decodeWith(longProtocol, {});
    EXPECT_EQ(none.answer, 0u);
    EXPECT_EQ(none.m.type, 0x77);
    EXPECT_EQ(none.payload, bytesOf({ 0xEE }));
    EXPECT_EQ(decodeWith(EcuProtocol(), bytesOf({ 0xC0 })).m.type, 0x77);
}

TEST(EcuProtocol, StoresReplies)
{
    EcuTransaction t;
    t.reply.assign(bytesOf({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    ASSERT_TRUE(t.reply.isAllocated());
    EXPECT_EQ(shortProtocol.storeReply(link(false), t, bytesOf({ 0xE1, 0x23, 0x12, 0x34 })), 4u);
    EXPECT_EQ(ByteList(t.reply.span().begin(), t.reply.span().end()), bytesOf({ 0x12, 0x34 }));
    EXPECT_FALSE(t.reply.isAllocated());
    EXPECT_EQ(longProtocol.storeReply(link(false), t, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF })), 4u);
    EXPECT_TRUE(t.reply.empty());

    // storeReply reaches decode through the interface.
    struct Fixed : EcuLongFormProtocol
    {
        std::uint32_t decode(const EcuLinkSettings&, ByteSpan, EcuMessage*, ByteList* payload) const override
        {
            *payload = ByteList(12, 0xAB);
            return 33;
        }
    } fixed;
    EXPECT_EQ(fixed.storeReply(link(false), t, bytesOf({ 0x4C })), 33u);
    EXPECT_EQ(t.reply.size(), 12u);
    EXPECT_TRUE(t.reply.isAllocated());
}

TEST(EcuProtocol, MessagesMoveTheirPayloadAndTwoFlagBits)
{
    EcuMessage source = message(2, 0x10, 20, ByteList(20, 3));
    source.flags = EcuMessage::kFromReply | 0x40;
    EcuMessage target;
    target.flags = EcuMessage::kLongForm | 0x80;
    target = std::move(source);
    EXPECT_EQ(target.flags, EcuMessage::kFromReply | 0x80);
    EXPECT_EQ(target.payload.size(), 20u);
    EXPECT_TRUE(source.payload.empty());

    EcuBytes bytes;
    bytes.assign(bytesOf({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_FALSE(bytes.isAllocated());
    bytes.assign(bytesOf({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_TRUE(bytes.isAllocated());
    bytes.assign(bytes.span().subspan(1, 3));
    EXPECT_FALSE(bytes.isAllocated());
    EXPECT_EQ(ByteList(bytes.span().begin(), bytes.span().end()), bytesOf({ 2, 3, 4 }));

    // Copy assignment takes the other's bytes, inline or in a block of its own; onto itself it keeps them.
    for (const ByteList& contents : { bytesOf({ 7, 8 }), ByteList(12, 5) }) {
        SCOPED_TRACE(contents.size());
        EcuBytes from;
        from.assign(contents);
        EcuBytes to;
        to.assign(bytesOf({ 1 }));
        to = from;
        EXPECT_EQ(ByteList(to.span().begin(), to.span().end()), contents);
        EXPECT_EQ(to.isAllocated(), contents.size() > 8);
        if (to.isAllocated())
            EXPECT_NE(to.data(), from.data());
        const EcuBytes& same = to;
        to = same;
        EXPECT_EQ(ByteList(to.span().begin(), to.span().end()), contents);
    }
}

TEST(EcuProtocol, ReplyChecks)
{
    const ByteList abc = textBytes("abc");
    auto plus = [](ByteList a, ByteList b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const ByteList longReadRequest = bytesOf({ 0x33, 0x12, 0x34 });
    const ByteList goodLongRead = withXor(plus(longReadRequest, ByteList(8, 5)));
    const ByteList shortLongRead = withXor(plus(longReadRequest, ByteList(4, 5)));
    const ByteList longWrite = bytesOf({ 0x21, 0x20, 0x00, 0xAA, 0xBB, 0x10 });
    const ByteList extendedRequest = bytesOf({ 0x03, 0x31, 0, 0, 0x10, 0 });
    const ByteList goodExtended = withXor(plus(extendedRequest, ByteList(2, 9)));
    const ByteList extendedWrite = bytesOf({ 0x02, 0x10, 0, 0, 0x10, 0, 0xAA, 0xB8 });
    struct Case
    {
        const char* name;
        EcuReplyCheck check;
        ByteList request;
        ByteList reply;
        bool accepted;
    } cases[] = {
        { "first byte echoed", echoFirstByte, bytesOf({ 1, 2 }), bytesOf({ 1 }), true },
        { "first byte differs", echoFirstByte, bytesOf({ 1 }), bytesOf({ 2 }), false },
        { "empty reply", echoFirstByte, bytesOf({ 1 }), {}, false },
        { "two bytes echoed", echoFirstTwoBytes, bytesOf({ 0xE1, 0x23 }), bytesOf({ 0xE1, 0x23, 1, 2 }),
            true },
        { "one byte is too few", echoFirstTwoBytes, bytesOf({ 0xE1, 0x23 }), bytesOf({ 0xE1 }), false },
        { "same bytes", sameBytes, bytesOf({ 1, 2 }), bytesOf({ 1, 2 }), true },
        { "longer reply", sameBytes, bytesOf({ 1, 2 }), bytesOf({ 1, 2, 3 }), false },
        { "failure reply", notFailureReply, {}, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF }), false },
        { "failure bytes and more", notFailureReply, {}, bytesOf({ 0xFF, 0xFF, 0xFF, 0xFF, 0 }), true },
        { "nothing is no failure", notFailureReply, {}, {}, true },
        { "sum trailer", byteSumTrailer, {}, plus(abc, bytesOf({ 0x26 })), true },
        { "sum trailer wrong", byteSumTrailer, {}, plus(abc, bytesOf({ 0x27 })), false },
        { "sum of an empty reply", byteSumTrailer, {}, {}, false },
        { "CRC low byte", crcLowByteTrailer, {}, plus(abc, bytesOf({ 0x4A })), true },
        { "CRC low byte wrong", crcLowByteTrailer, {}, plus(abc, bytesOf({ 0x51 })), false },
        { "CRC", crc16Trailer, {}, plus(abc, bytesOf({ 0x51, 0x4A })), true },
        { "CRC swapped", crc16Trailer, {}, plus(abc, bytesOf({ 0x4A, 0x51 })), false },
        { "CRC of one byte", crc16Trailer, {}, bytesOf({ 0xFF }), false },
        { "long read", longReadReply, longReadRequest, goodLongRead, true },
        { "long read of the wrong length", longReadReply, longReadRequest, shortLongRead, false },
        { "long read with a bad check", longReadReply, longReadRequest,
            plus(plus(longReadRequest, ByteList(8, 5)), bytesOf({ 0 })), false },
        { "long read of another address", longReadReply, bytesOf({ 0x33, 0x12, 0x35 }), goodLongRead, false },
        { "long write", longWriteReply, longWrite, bytesOf({ 0x21, 0x20, 0x00, 0x10 }), true },
        { "long write with another check", longWriteReply, longWrite, bytesOf({ 0x21, 0x20, 0x00, 0x11 }),
            false },
        { "extended read", extendedReadReply, extendedRequest, goodExtended, true },
        { "extended read too long", extendedReadReply, extendedRequest,
            withXor(plus(extendedRequest, ByteList(3, 9))), false },
        { "extended write", extendedWriteReply, extendedWrite, plus(extendedRequest, bytesOf({ 0xB8 })),
            false },
        { "extended write echoed", extendedWriteReply, extendedWrite,
            plus(ByteList(extendedWrite.begin(), extendedWrite.begin() + 6), bytesOf({ 0xB8 })), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(c.request, c.reply), c.accepted);
    }
}

TEST(EcuProtocol, ChecksPerType)
{
    auto kind = [](EcuMessage m, std::uint8_t k) {
        m.checkKind = k;
        return m;
    };
    struct Case
    {
        const char* name;
        const EcuProtocol& protocol;
        EcuLinkSettings settings;
        EcuMessage m;
        EcuReplyCheck check;
    } cases[] = {
        { "short read", shortProtocol, link(false), message(2, 0x10, 2), echoFirstTwoBytes },
        { "short write", shortProtocol, link(false), message(3, 0x10, 2), sameBytes },
        { "one-byte command", shortProtocol, link(false), message(4, 0, 0), echoFirstByte },
        { "L", shortProtocol, link(false), message(5, 0, 0), notFailureReply },
        { "24-bit argument", shortProtocol, link(false), message(7, 0, 0), sameBytes },
        { "reply with CRC", shortProtocol, link(false), kind(message(18, 0, 4), 4), crc16Trailer },
        { "reply with sum", shortProtocol, link(false), kind(message(13, 0, 4), 2), byteSumTrailer },
        { "reply with low CRC byte", shortProtocol, link(false), kind(message(14, 0, 4), 3),
            crcLowByteTrailer },
        { "reply without check", shortProtocol, link(false), kind(message(14, 0, 4), 1), nullptr },
        { "raw", shortProtocol, link(false), message(12, 0, 4), nullptr },
        { "extended on the short protocol", shortProtocol, link(false), message(21, 0, 4), nullptr },
        { "long read", longProtocol, link(false), message(2, 0x10, 8), longReadReply },
        { "long write", longProtocol, link(true), message(3, 0x10, 1), longWriteReply },
        { "short read on the long protocol", longProtocol, link(true), message(2, 0x10, 2),
            echoFirstTwoBytes },
        { "extended read", longProtocol, link(false), message(21, 0, 4), extendedReadReply },
        { "extended command", longProtocol, link(false), message(23, 0, 4), extendedWriteReply },
        { "command on the long protocol", longProtocol, link(false), message(9, 0, 0), notFailureReply },
        { "interface", EcuProtocol(), link(false), message(2, 0x10, 2), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.protocol.replyCheck(c.settings, c.m), c.check);
    }
    EXPECT_TRUE(longProtocol.isSimpleCommand(link(false), message(10, 0, 0)));
    EXPECT_FALSE(longProtocol.isSimpleCommand(link(false), message(11, 0, 0)));
    EXPECT_FALSE(EcuProtocol().isSimpleCommand(link(false), message(5, 0, 0)));
}

} // namespace
