// The socket server against real clients: slow, idle and non-reading clients do not hold up
// anyone else, every request of one write is answered, and the server ends at once.
#include "trelliq/app/ipc_server.h"

#include "platform/pipe/pipe.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const kName = "\\\\.\\pipe\\QorTrelliqTest";

// Reads up to `count` bytes, waiting at most `limit` in all; fewer when the peer closes or time is up.
std::string readBytes(platform::pipe::PipeStream& client, std::size_t count, std::chrono::milliseconds limit)
{
    std::string got;
    const auto end = Clock::now() + limit;
    while (got.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !client.waitReadable(left))
            break;
        char buffer[4096];
        const std::size_t n = client.read(buffer, std::min(sizeof buffer, count - got.size()));
        if (n == 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

// One request, sent whole; the answer within `limit`, or -1.
long ask(std::uint32_t id, std::chrono::milliseconds limit = 2000ms)
{
    platform::pipe::PipeStream client = platform::pipe::connect(kName);
    client.write(encodeIpcRequest(id));
    const std::string answer = readBytes(client, 4, limit);
    if (answer.size() != 4)
        return -1;
    const auto* b = reinterpret_cast<const std::uint8_t*>(answer.data());
    return long(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24);
}

// True when the server has closed this client: the read sees the end within `limit`.
bool closedByServer(platform::pipe::PipeStream& client, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!client.waitReadable(20ms))
            continue;
        char c;
        try {
            if (client.read(&c, 1) == 0)
                return true;
        } catch (const std::system_error&) {
            return true;
        }
    }
    return false;
}

struct Server
{
    explicit Server(IpcServer::Limits limits = {})
        : server(
            kName,
            [this](const IpcRequest& r) {
                std::lock_guard<std::mutex> lock(mutex);
                ids.push_back(r.id);
                paths.push_back(r.path);
            },
            limits)
    {
    }
    /// The ids handed to the handler so far (on the server's worker).
    std::vector<std::uint32_t> handled()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }
    /// The paths of those requests, in the same order.
    std::vector<std::u16string> handledPaths()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return paths;
    }
    std::mutex mutex;
    std::vector<std::uint32_t> ids;
    std::vector<std::u16string> paths;
    IpcServer server;
};

IpcServer::Limits shortLimits()
{
    IpcServer::Limits limits;
    limits.requestDeadline = 600ms;
    return limits;
}

TEST(IpcServer, AnswersKnownAndUnknownIds)
{
    Server s;
    ASSERT_TRUE(s.server.isServing());
    EXPECT_EQ(ask(kIpcRaiseFrame), 1);
    EXPECT_EQ(ask(1228), 0);
    EXPECT_EQ(s.handled(), std::vector<std::uint32_t> { kIpcRaiseFrame });
    // a second server on the same name serves nothing
    IpcServer second(kName, {});
    EXPECT_FALSE(second.isServing());
}

TEST(IpcServer, ASlowClientDoesNotHoldUpOthersAndMeetsItsDeadline)
{
    Server s(shortLimits());
    platform::pipe::PipeStream slow = platform::pipe::connect(kName);
    const std::string request = encodeIpcRequest(kIpcRaiseFrame);
    std::atomic<bool> stop { false };
    // one byte every 150 ms: every byte would have renewed an idle limit
    std::thread dribble([&] {
        for (std::size_t i = 0; i < request.size() && !stop; ++i) {
            try {
                slow.write(request.data() + i, 1);
            } catch (const std::system_error&) {
                return;
            }
            std::this_thread::sleep_for(150ms);
        }
    });
    std::this_thread::sleep_for(100ms);
    const auto before = Clock::now();
    EXPECT_EQ(ask(kIpcRaiseFrame, 300ms), 1);
    EXPECT_LT(Clock::now() - before, 300ms);
    // the whole request was not there after 600 ms: the server let the slow client go
    EXPECT_TRUE(closedByServer(slow, 2000ms));
    stop = true;
    dribble.join();
}

TEST(IpcServer, TwoHundredIdleConnectionsDoNotBlockARequest)
{
    Server s;
    std::vector<platform::pipe::PipeStream> idle;
    for (int i = 0; i < 200; ++i)
        idle.push_back(platform::pipe::connect(kName));
    const auto before = Clock::now();
    EXPECT_EQ(ask(kIpcRaiseFrame, 1000ms), 1);
    EXPECT_LT(Clock::now() - before, 1000ms);
    EXPECT_LE(s.server.clientCount(), IpcServer::Limits().maxClients + 1);
}

TEST(IpcServer, EveryRequestOfOneWriteIsAnswered)
{
    Server s;
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += encodeIpcRequest(i % 2 ? kIpcRaiseFrame : 7u);
    platform::pipe::PipeStream client = platform::pipe::connect(kName);
    client.write(many);
    const std::string answers = readBytes(client, 4000, 5000ms);
    ASSERT_EQ(answers.size(), 4000u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(answers[std::size_t(4 * i)], i % 2 ? 1 : 0) << i;
    EXPECT_EQ(s.handled().size(), 500u);
}

// a request cut after another one in the same write is decoded from its own bytes only: it waits
// for the rest and then reads whole
TEST(IpcServer, ARequestCutAfterAnotherWaitsForItsRest)
{
    Server s;
    const std::string open = encodeIpcRequest(kIpcOpenFile, u"abc");
    ASSERT_EQ(open.size(), 16u);
    const std::string first = encodeIpcRequest(kIpcRaiseFrame) + open.substr(0, 10);
    platform::pipe::PipeStream client = platform::pipe::connect(kName);
    client.write(first);
    EXPECT_EQ(readBytes(client, 4, 2000ms), std::string("\x01\0\0\0", 4));
    // nothing more comes while the second request is incomplete
    EXPECT_EQ(readBytes(client, 4, 200ms), "");
    EXPECT_EQ(s.handled(), std::vector<std::uint32_t> { kIpcRaiseFrame });
    client.write(open.substr(10));
    EXPECT_EQ(readBytes(client, 4, 2000ms), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(s.handled(), (std::vector<std::uint32_t> { kIpcRaiseFrame, kIpcOpenFile }));
    const std::vector<std::u16string> paths = s.handledPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0].empty());
    EXPECT_TRUE(paths[1] == u"abc");
    EXPECT_FALSE(closedByServer(client, 100ms));
}

TEST(IpcServer, AClientThatNeverReadsBlocksNobodyAndTheServerStillEndsAtOnce)
{
    std::chrono::steady_clock::duration shutdown {};
    {
        auto s = std::make_unique<Server>();
        platform::pipe::PipeStream greedy = platform::pipe::connect(kName);
        const int fd = greedy.nativeHandle();
        // far more requests than the socket buffers hold answers for, and never a read
        std::string burst;
        for (int i = 0; i < 4096; ++i)
            burst += encodeIpcRequest(1228);
        std::size_t sentBytes = 0;
        const auto end = Clock::now() + 2s;
        while (Clock::now() < end) {
            const ssize_t n = ::send(fd, burst.data(), burst.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                sentBytes += std::size_t(n);
            else if (sentBytes > 256u * 1024)
                break; // the buffers are full: the server takes no more for now
            else
                std::this_thread::sleep_for(10ms);
            if (sentBytes > 4u << 20)
                break;
        }
        EXPECT_GT(sentBytes, 256u * 1024);
        const auto before = Clock::now();
        EXPECT_EQ(ask(kIpcRaiseFrame, 1000ms), 1);
        EXPECT_LT(Clock::now() - before, 1000ms);
        const auto stopping = Clock::now();
        s.reset();
        shutdown = Clock::now() - stopping;
    }
    EXPECT_LT(shutdown, 1s);
}

TEST(IpcServer, EndsWithinASecondWhateverClientsDo)
{
    auto s = std::make_unique<Server>();
    std::vector<platform::pipe::PipeStream> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(platform::pipe::connect(kName));
        clients.back().write(encodeIpcRequest(kIpcOpenFile, u"/half").substr(0, 9)); // half a request
    }
    // and one that sends request after request but never reads an answer
    platform::pipe::PipeStream silent = platform::pipe::connect(kName);
    const std::string one = encodeIpcRequest(kIpcRaiseFrame);
    int stalls = 0;
    for (int i = 0; i < 400000 && stalls < 50; ++i) {
        if (::send(silent.nativeHandle(), one.data(), one.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
            stalls = 0;
        } else {
            ++stalls;
            std::this_thread::sleep_for(2ms);
        }
    }
    std::this_thread::sleep_for(100ms);
    const auto before = Clock::now();
    s.reset();
    EXPECT_LT(Clock::now() - before, 1s);
    for (platform::pipe::PipeStream& c : clients)
        EXPECT_TRUE(closedByServer(c, 1000ms));
    // the name is free again
    Server again;
    EXPECT_TRUE(again.server.isServing());
}

TEST(IpcServer, AnInvalidRequestEndsOnlyItsOwnConnection)
{
    Server s;
    platform::pipe::PipeStream bad = platform::pipe::connect(kName);
    std::string huge = encodeIpcRequest(kIpcRaiseFrame).substr(0, 4);
    huge += std::string("\xff\xff\xff\x7f", 4); // a payload far over the limit
    bad.write(huge);
    EXPECT_TRUE(closedByServer(bad, 2000ms));
    EXPECT_EQ(ask(kIpcRaiseFrame), 1);
}

} // namespace
