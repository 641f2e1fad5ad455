// The inter-process request format: decoding, refusals and answers.
#include "trelliq/app/ipc_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytes(std::initializer_list<int> list)
{
    std::string out;
    for (int b : list)
        out.push_back(static_cast<char>(b));
    return out;
}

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
    const Row rows[] = {
        { "raise", bytes({ 0xCB, 0x04, 0, 0, 0, 0, 0, 0 }), IpcDecode::Complete, 1227, u"", 8 },
        { "open", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0 }), IpcDecode::Complete, 1226, u"ab", 14 },
        { "open stops at the first zero", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0, 0, 0, 'b', 0 }),
            IpcDecode::Complete, 1226, u"a", 14 },
        { "other id with payload", bytes({ 7, 0, 0, 0, 2, 0, 0, 0, 1, 2 }), IpcDecode::Complete, 7, u"", 10 },
        { "header cut", bytes({ 0xCB, 0x04, 0 }), IpcDecode::NeedMore, 0, u"", 0 },
        { "payload cut", bytes({ 0xCA, 0x04, 0, 0, 6, 0, 0, 0, 'a', 0 }), IpcDecode::NeedMore, 0, u"", 0 },
        { "open without terminator", bytes({ 0xCA, 0x04, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 0 }), IpcDecode::Invalid, 0,
            u"", 0 },
        { "open of odd size", bytes({ 0xCA, 0x04, 0, 0, 3, 0, 0, 0, 0, 0, 0 }), IpcDecode::Invalid, 0, u"", 0 },
        { "payload too large", bytes({ 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00 }), IpcDecode::Invalid, 0, u"", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IpcRequest request;
        std::size_t consumed = 0;
        EXPECT_EQ(decode(row.data, request, consumed), row.state);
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

TEST(IpcRequest, OnlyKnownIdsAreAnsweredOne)
{
    IpcRequest request;
    request.id = kIpcOpenFile;
    EXPECT_EQ(ipcAnswer(request), 1u);
    request.id = kIpcRaiseFrame;
    EXPECT_EQ(ipcAnswer(request), 1u);
    request.id = 1228;
    EXPECT_EQ(ipcAnswer(request), 0u);
    request.id = 0;
    EXPECT_EQ(ipcAnswer(request), 0u);
}
