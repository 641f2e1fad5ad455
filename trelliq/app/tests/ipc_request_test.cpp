// The inter-process request format: decoding, refusals and answers.
#include "trelliq/app/ipc_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the byte layout that encoder and decoder must share: a four-byte id and a four-byte payload
// length, both low byte first, then the payload, which for an open request is a path in two-byte
// units ending in a zero unit. Requests are spelled out as raw bytes and decoded, or encoded and
// compared with such bytes, so a mistake made alike on both sides still shows. The answer given to
// an id is checked apart from the bytes.
std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    // Values above 127, such as 0xCB, do not fit a signed char; the cast keeps their eight bits.
    for (int b : list)
        out.push_back(static_cast<char>(b));
    return out;
}

// The length comes from size(), so zero bytes inside a request count as data.
IpcDecode decode(const std::string& data, IpcRequest& out, std::size_t& consumed)
{
    return decodeIpcRequest(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), out, consumed);
}

} // namespace

TEST(IpcRequest, DecodesByTable)
{
    struct Row
    {
        const char* name;
        std::string data;
        IpcDecode state;
        std::uint32_t id;
        std::u16string path;
        std::size_t consumed;
    };
    // In the open row 0xCA 0x04 reads as 0x04CA, which is 1226, and 8 header bytes plus 6 of
    // payload give 14 consumed. Consumed follows the declared length even when the path stops at
    // an earlier zero. The oversized row declares 0x00010001, or 65537, bytes and sends none: it
    // must be refused from the header alone, not wait for more. In the last row the zeros after
    // the 4 payload bytes belong to the next request and must not serve as terminator.
    const Row rows[] = {
        { "raise", bytes({ 0xCB, 0x04, 0, 0, 0, 0, 0, 0 }), IpcDecode::Complete, 1227, u"", 8 },
        { "open", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0 }), IpcDecode::Complete, 1226,
            u"ab", 14 },
        { "open stops at the first zero", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0, 0, 0, 'b', 0 }),
            IpcDecode::Complete, 1226, u"a", 14 },
        { "other id with payload", bytes({ 7, 0, 0, 0, 2, 0, 0, 0, 1, 2 }), IpcDecode::Complete, 7, u"", 10 },
        { "header cut", bytes({ 0xCB, 0x04, 0 }), IpcDecode::NeedMore, 0, u"", 0 },
        { "payload cut", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0 }), IpcDecode::NeedMore, 0, u"", 0 },
        { "open without terminator", bytes({ 0xCA, 0x04, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 0 }),
            IpcDecode::Invalid, 0, u"", 0 },
        { "open of odd size", bytes({ 0xCA, 0x04, 0, 0, 3, 0, 0, 0, 0, 0, 0 }), IpcDecode::Invalid, 0, u"",
            0 },
        { "payload too large", bytes({ 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00 }), IpcDecode::Invalid, 0, u"", 0 },
        { "id of four bytes", bytes({ 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0 }), IpcDecode::Complete, 0x12345678,
            u"", 8 },
        { "open of units beyond one byte",
            bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 0xAC, 0x20, 0x16, 0x04, 0, 0 }), IpcDecode::Complete, 1226,
            u"\u20ac\u0416", 14 },
        { "open without terminator before the next request",
            bytes({ 0xCA, 0x04, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0 }), IpcDecode::Invalid, 0,
            u"", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IpcRequest request;
        std::size_t consumed = 0;
        EXPECT_EQ(decode(row.data, request, consumed), row.state);
        // For the other states the id, path and consumed columns are only fillers and are not
        // compared.
        if (row.state == IpcDecode::Complete) {
            EXPECT_EQ(request.id, row.id);
            EXPECT_TRUE(request.path == row.path);
            EXPECT_EQ(consumed, row.consumed);
        }
    }
}

TEST(IpcRequest, EncodeReadsBack)
{
    const std::string data = encodeIpcRequest(kIpcOpenFile, u"/home/x/\u00e9.qorvx7");
    IpcRequest request;
    std::size_t consumed = 0;
    ASSERT_EQ(decode(data, request, consumed), IpcDecode::Complete);
    EXPECT_TRUE(request.path == u"/home/x/\u00e9.qorvx7");
    EXPECT_EQ(consumed, data.size());
}

TEST(IpcRequest, EncodedBytesOfAPathBeyondOneByte)
{
    // Two units and the zero unit make 6 payload bytes, and U+20AC is written as AC 20. Without a
    // path the length is 0 and no terminator is written.
    EXPECT_EQ(encodeIpcRequest(kIpcOpenFile, u"\u20ac/"),
        bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 0xAC, 0x20, '/', 0, 0, 0 }));
    EXPECT_EQ(encodeIpcRequest(kIpcRaiseFrame), bytes({ 0xCB, 0x04, 0, 0, 0, 0, 0, 0 }));
}

TEST(IpcRequest, ThePayloadLimitIsInclusive)
{
    struct Row
    {
        const char* name;
        std::uint32_t length;
        IpcDecode state;
    };
    const Row rows[] = {
        { "at the limit", kIpcMaxPayload, IpcDecode::Complete },
        { "one over", kIpcMaxPayload + 1, IpcDecode::Invalid },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Id 9 is not an open request, so the filler needs no terminator and only the length
        // decides the result.
        std::string data = bytes({ 9, 0, 0, 0 });
        // Writes the length low byte first, as the header needs it.
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>(row.length >> (8 * i)));
        // The whole payload is present, otherwise the row at the limit would be NeedMore instead
        // of Complete.
        data.append(row.length, 'x');
        IpcRequest request;
        std::size_t consumed = 0;
        EXPECT_EQ(decode(data, request, consumed), row.state);
        if (row.state == IpcDecode::Complete)
            EXPECT_EQ(consumed, data.size());
    }
}

TEST(IpcRequest, OnlyKnownIdsAreAnsweredOne)
{
    IpcRequest request;
    request.id = kIpcOpenFile;
    EXPECT_EQ(ipcAnswer(request), 1u);
    request.id = kIpcRaiseFrame;
    EXPECT_EQ(ipcAnswer(request), 1u);
    // 1228 is the neighbour just above the raise id, 1227.
    request.id = 1228;
    EXPECT_EQ(ipcAnswer(request), 0u);
    request.id = 0;
    EXPECT_EQ(ipcAnswer(request), 0u);
}
