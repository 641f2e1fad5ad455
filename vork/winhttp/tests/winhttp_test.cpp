// The HTTP client against a loopback server: bodies into memory and files with their counters,
// error codes, cancellation and deletion during a transfer, charsets, addresses and TLS checks.
#include "vork/winhttp/winhttp.h"

#include "http_fixture.h"
#include "platform/process/process.h"
#include "testing/http_server.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/winhttp/internal/http_version.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

using namespace vork::winhttp;
using httptest::Outcome;
using qor::testing::HttpRequest;
using qor::testing::HttpResponse;
using qor::testing::HttpServer;
using vork::String;

namespace {

HttpResponse ok(std::string body, std::string type = "text/plain")
{
    HttpResponse r;
    r.body = std::move(body);
    r.headers.push_back({ "Content-Type", std::move(type) });
    return r;
}

// The error page is never empty, so a test can tell whether an error body reached the sink.
HttpResponse status(int code, std::string reason)
{
    HttpResponse r;
    r.status = code;
    r.reason = std::move(reason);
    r.body = "<html>" + r.reason + "</html>";
    return r;
}

// The size is passed explicitly, so zero bytes in the body do not cut the text short.
std::string memoryText(const MemoryDownloadRequest& r)
{
    const auto& m = r.memory();
    return std::string(reinterpret_cast<const char*>(m.data()), static_cast<std::size_t>(m.size()));
}

// Letters that step by 7 and shift by one more every 251 bytes, so lost or swapped blocks show up
// in a comparison. Index 0 gives 'a', index 1 gives 'h', and index 251 gives (1757 + 1) % 26 = 16,
// which is 'q'.
std::string pattern(std::size_t size)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// A port on which nothing listens (bound once, then released).
std::uint16_t closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 here, which lets the system pick a free one; getsockname then tells which
    // it was.
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A request whose sink fails on the first write.
class ThrowingSinkRequest : public Request
{
public:
    class Sink : public vork::TDynamicMemStream
    {
    public:
        // Request::writeData catches this and turns it into ERROR_WRITE_FAULT, so the exception
        // type does not reach the completion code.
        void write(const void*, std::uint64_t) override { throw vork::EWriteError(L"disk full"); }
    };
    ThrowingSinkRequest() { setSink(&sink_); }
    // The worker has to be stopped here, because sink_ is destroyed before the base destructor
    // runs and could otherwise still be written to.
    ~ThrowingSinkRequest() override { retire(); }

private:
    Sink sink_;
};

// A request whose header handler throws.
class ThrowingHandlerRequest : public MemoryDownloadRequest
{
protected:
    // Runs inside staticCallback, whose handler for std::runtime_error logs the text and ends the
    // transfer with ERROR_HANDLER_EXCEPTION.
    Error onHeadersAvailable() override { throw std::runtime_error("boom"); }
};

// A sink that counts writes, owned by the test so it outlives the request.
class CountingSink : public vork::TDynamicMemStream
{
public:
    void write(const void* data, std::uint64_t count) override
    {
        // Counted before the bytes are stored, so a waiting test may see the count rise while the
        // write is still going on.
        ++writes;
        TDynamicMemStream::write(data, count);
    }
    // Atomic because the worker increments it while the test thread polls it.
    std::atomic<int> writes { 0 };
};

class CountingRequest : public Request
{
public:
    // The request only borrows the sink; the caller keeps it alive until the request is gone.
    explicit CountingRequest(CountingSink& sink) { setSink(&sink); }
    ~CountingRequest() override { retire(); }
};

class WinHttp : public ::testing::Test
{
protected:
    // libcurl takes proxies from these environment variables. Without clearing them, a proxy set
    // on the developer's machine could stand between the client and the loopback server and change
    // the error codes the tests expect.
    void SetUp() override
    {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::unsetenv("http_proxy");
        ::unsetenv("https_proxy");
        ::unsetenv("HTTPS_PROXY");
        ::unsetenv("all_proxy");
    }
};

} // namespace

// Covers the three cases of the move assignment: onto an object that already has a handle, between
// two sessions, and onto itself.
TEST_F(WinHttp, AssigningAHandleMovesItAndKeepsItOnItself)
{
    Session first, second;
    ASSERT_TRUE(first.hasHandle());
    ASSERT_TRUE(second.hasHandle());
    Connection connection(first, "127.0.0.1", 80);
    Connection other(first, "localhost", 81);
    // The target still holds its own handle here, which the assignment closes before taking over
    // the new one.
    other = std::move(connection);
    EXPECT_TRUE(other.hasHandle());
    EXPECT_FALSE(connection.hasHandle());
    second = std::move(first);
    EXPECT_TRUE(second.hasHandle());
    EXPECT_FALSE(first.hasHandle());
    // With this alias both sides of the assignment are one object; without the identity check in
    // operator= the handle would be closed before it could be moved.
    Session& self = second;
    second = std::move(self);
    EXPECT_TRUE(second.hasHandle()) << "moving onto itself keeps the handle";
    second.close();
    EXPECT_FALSE(second.hasHandle());
    second.close(); // twice does nothing
}

// The plain successful case, checked from both ends: what the client counted and what the server
// saw.
TEST_F(WinHttp, BodyIntoMemoryWithCounters)
{
    HttpServer server([](const HttpRequest&) { return ok("hello feed"); });
    MemoryDownloadRequest request;
    Outcome outcome;
    RequestOptions options;
    options.acceptTypes = { L"application/xml", L"text/*" };
    ASSERT_EQ(httptest::fetch(request, server.url("/check/tq.xml?lang=en"), outcome, options), 0u);
    // Exactly one signal is expected, although headers, data and end of body are notified
    // separately.
    EXPECT_EQ(outcome.signals, 1);
    EXPECT_EQ(outcome.request, &request);
    EXPECT_EQ(memoryText(request), "hello feed");
    const RequestCounters c = request.counters();
    EXPECT_EQ(c.statusCode, 200);
    // "hello feed" has ten bytes, so the announced length and the received count must agree.
    EXPECT_EQ(c.contentLength, 10u);
    EXPECT_EQ(c.bytesReceived, 10u);
    EXPECT_TRUE(c.completed);
    EXPECT_EQ(c.completionError, 0u);
    const auto seen = server.requests();
    // The size is asserted first because the lines below index the first entry.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/check/tq.xml"); // the query is not sent
    EXPECT_EQ(seen[0].headers.at("accept"), "application/xml, text/*");
    EXPECT_EQ(seen[0].headers.at("user-agent"), "VorkPostman/1.1");
    request.close();
    EXPECT_FALSE(request.hasHandle());
    EXPECT_EQ(request.counters().bytesReceived, 10u); // counters outlive the handle
}

// A link that brings about 1.7 bytes a second, for longer than the stall window of 30 s: slow, but
// above the one byte a second below which a transfer counts as stalled, so it is read to its end.
// (The window is the transfer's own; the test takes its 35 s.)
TEST_F(WinHttp, ASlowButSteadyDownloadIsReadToItsEnd)
{
    // 60 bytes with 588 ms between them take a little over 35 s (60 x 0.588 = 35.28), which
    // reaches past the 30 s window.
    const std::string body(60, 's');
    HttpServer server([&](const HttpRequest&) {
        HttpResponse slow = ok(body);
        slow.byteGap = std::chrono::milliseconds(588);
        return slow;
    });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::begin(request, server.url("/slow.xml"), outcome, RequestOptions()), 0u);
    // Pumps by itself instead of using fetch(), whose limit of 30 s would run out before this body
    // has arrived.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return outcome.signals > 0; }, 180000)) << "no completion";
    EXPECT_EQ(outcome.code, 0u);
    EXPECT_EQ(memoryText(request), body);
    EXPECT_TRUE(request.counters().completed);
}

TEST_F(WinHttp, NoAcceptTypesSendsNoAcceptHeader)
{
    HttpServer server([](const HttpRequest&) { return ok("x"); });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::fetch(request, server.url("/"), outcome), 0u);
    EXPECT_EQ(server.requests().at(0).headers.count("accept"), 0u);
}

// Only the two exact version texts pick a protocol version; anything else is the client's choice,
// and every choice fetches.
TEST_F(WinHttp, VersionTextsChooseTheProtocol)
{
    using vork::winhttp::detail::HttpVersion;
    // The near misses matter most: a trailing space, a missing minor number and a missing prefix
    // must all fall back to the client's choice, because the comparison is exact and trims
    // nothing.
    const struct
    {
        const wchar_t* text;
        HttpVersion version;
    } cases[] = {
        { L"", HttpVersion::ClientDefault },
        { L"HTTP/1.0", HttpVersion::Http10 },
        { L"HTTP/1.1", HttpVersion::Http11 },
        { L"HTTP/2", HttpVersion::ClientDefault },
        { L"HTTP/1.1 ", HttpVersion::ClientDefault },
        { L"HTTP/1", HttpVersion::ClientDefault },
        { L"1.1", HttpVersion::ClientDefault },
    };
    HttpServer server([](const HttpRequest&) { return ok("v"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::toUtf8(vork::String(c.text)));
        // The mapping is checked directly, since the fetch below succeeds with each version and
        // would not reveal a wrong choice.
        EXPECT_EQ(vork::winhttp::detail::httpVersionOf(c.text), c.version);
        MemoryDownloadRequest request;
        Outcome outcome;
        RequestOptions options;
        options.httpVersion = c.text;
        // The whole round trip must work whichever version was picked, so a text that is not
        // recognised is not an error.
        ASSERT_EQ(httptest::fetch(request, server.url("/v"), outcome, options), 0u);
        EXPECT_EQ(memoryText(request), "v");
        EXPECT_EQ(request.counters().statusCode, 200);
    }
}

TEST_F(WinHttp, BodyIntoFileIsCompleteAtTheSignal)
{
    // 300000 / 16384 is a little over 18, so the body cannot fit into fewer than 19 buffers and
    // the order of the writes is tested too.
    const std::string body = pattern(300000); // many reads of the 16 KiB buffer
    HttpServer server([&](const HttpRequest&) { return ok(body, "application/octet-stream"); });
    const auto path = qor::testing::scratchFolder() / "setup.bin";
    FileDownloadRequest request(vork::String(path.c_str()), vork::FileOpenCreate);
    Outcome outcome;
    ASSERT_EQ(httptest::fetch(request, server.url("/setup.exe"), outcome), 0u);
    // complete() closes the file before it posts the signal, so a slot may open, move or run the
    // file at once.
    EXPECT_FALSE(request.file().isOpen());
    EXPECT_EQ(qor::testing::readFile(path), body);
    const RequestCounters c = request.counters();
    EXPECT_EQ(c.contentLength, body.size());
    EXPECT_EQ(c.bytesReceived, body.size());
}

// Without a Content-Length the end of the body is the only mark of completeness, and the count of
// received bytes is the only size to be had.
TEST_F(WinHttp, BodyWithoutLengthIsReadToItsEnd)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = ok(pattern(40000));
        r.contentLength = false;
        return r;
    });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::fetch(request, server.url("/"), outcome), 0u);
    // An absent length is reported as 0, the same value that an empty body with a length would
    // give.
    EXPECT_EQ(request.counters().contentLength, 0u);
    EXPECT_EQ(request.counters().bytesReceived, 40000u);
    EXPECT_EQ(memoryText(request), pattern(40000));
}

// No data is ever handed to the sink here; the zero-length read notification alone has to bring
// the completion.
TEST_F(WinHttp, EmptyBodyCompletesWithZero)
{
    HttpServer server([](const HttpRequest&) { return ok(""); });
    MemoryDownloadRequest request;
    Outcome outcome;
    EXPECT_EQ(httptest::fetch(request, server.url("/"), outcome), 0u);
    EXPECT_EQ(outcome.signals, 1);
    EXPECT_EQ(request.counters().bytesReceived, 0u);
    EXPECT_TRUE(request.counters().completed);
}

TEST_F(WinHttp, RedirectIsFollowed)
{
    // Answers by path, so the second request can only come from the client following the Location
    // header.
    HttpServer server([](const HttpRequest& q) {
        if (q.target == "/old") {
            HttpResponse r = status(302, "Found");
            r.headers.push_back({ "Location", "/new" });
            return r;
        }
        return ok("moved here");
    });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::fetch(request, server.url("/old"), outcome), 0u);
    EXPECT_EQ(memoryText(request), "moved here");
    // The 302 must not be taken for the final status: it lies outside 200 to 299 and would end the
    // request with ERROR_WINHTTP_INVALID_HEADER.
    EXPECT_EQ(request.counters().statusCode, 200);
}

// Each way a transfer can fail in this table maps to one code, which must arrive the same way
// through the signal and through the counters.
TEST_F(WinHttp, Failures)
{
    HttpServer server([](const HttpRequest& q) {
        if (q.target == "/missing")
            return status(404, "Not Found");
        if (q.target == "/broken")
            return status(500, "Internal Server Error");
        // One byte more than the memory stream may hold, so the write that crosses the limit has
        // to fail.
        if (q.target == "/huge")
            return ok(std::string(static_cast<std::size_t>(vork::TDynamicMemStream::maxSize) + 1, 'x'));
        return ok("fine");
    });
    // Nothing listens on this port, so the connection attempt itself is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    // The server answers the TLS handshake with plain HTTP or not at all, which must be told apart
    // from a refused connection and from a bad certificate.
    const std::string tlsToPlain = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    const struct
    {
        const char* name;
        std::string address;
        Error code;
        bool signalled; // false: a start-up failure, no signal
    } cases[] = {
        { "404", server.url("/missing"), ERROR_WINHTTP_INVALID_HEADER, true },
        { "500", server.url("/broken"), ERROR_WINHTTP_INVALID_HEADER, true },
        { "memory limit", server.url("/huge"), ERROR_WRITE_FAULT, true },
        { "connection refused", refused, ERROR_WINHTTP_CANNOT_CONNECT, true },
        { "https to a plain server", tlsToPlain, ERROR_WINHTTP_SECURE_FAILURE, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh request for each case, so counters and signals of an earlier failure cannot leak
        // into the next.
        MemoryDownloadRequest request;
        Outcome outcome;
        EXPECT_EQ(httptest::fetch(request, c.address, outcome), c.code);
        EXPECT_EQ(outcome.signals, c.signalled ? 1 : 0);
        // The code is stored before the signal is posted, so both views agree once fetch()
        // returns.
        EXPECT_EQ(request.counters().completionError, c.code);
        if (c.code == ERROR_WINHTTP_INVALID_HEADER) {
            EXPECT_EQ(request.memory().size(), 0); // an error status never reaches the sink
            EXPECT_EQ(request.counters().bytesReceived, 0u);
        }
    }
}

// An exception thrown by the sink on the worker thread must become a completion code instead of
// leaving the thread.
TEST_F(WinHttp, ThrowingSinkEndsWithWriteFault)
{
    HttpServer server([](const HttpRequest&) { return ok("payload"); });
    ThrowingSinkRequest request;
    Outcome outcome;
    EXPECT_EQ(httptest::fetch(request, server.url("/"), outcome), ERROR_WRITE_FAULT);
    // The counter grows only after a successful write, so bytes the sink refused are not counted.
    EXPECT_EQ(request.counters().bytesReceived, 0u);
}

TEST_F(WinHttp, ThrowingHandlerIsLoggedAndEndsTheTransfer)
{
    // Created before the request, so the log is in place when the worker reports the exception and
    // is removed only after the request is gone.
    httptest::LogCapture log;
    HttpServer server([](const HttpRequest&) { return ok("payload"); });
    ThrowingHandlerRequest request;
    Outcome outcome;
    EXPECT_EQ(httptest::fetch(request, server.url("/"), outcome), ERROR_HANDLER_EXCEPTION);
    // The line is the fixed prefix followed by the text of the exception, here "boom".
    EXPECT_TRUE(log.contains("winhttp::staticCallback exception in callback: boom"));
}

TEST_F(WinHttp, CancelEndsWithTheCancellationCode)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = ok(pattern(100000));
        // The server stops after 1000 of 100000 bytes, which keeps the transfer running until the
        // test cancels it.
        r.holdAfter = 1000;
        return r;
    });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::begin(request, server.url("/"), outcome), 0u);
    // Waits for the bytes themselves, so the cancellation hits a transfer that is already reading
    // its body.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return request.counters().bytesReceived >= 1000; }, 30000));
    // Waits for the worker to end, but the signal is only posted by then; the loop below has to
    // run to deliver it.
    request.close();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return outcome.signals > 0; }, 30000));
    EXPECT_EQ(outcome.code, ERROR_WINHTTP_OPERATION_CANCELLED);
    // Cancelling does not reset the counters, which still tell how far the transfer came.
    EXPECT_EQ(request.counters().bytesReceived, 1000u);
}

// Destroying a request in the middle of its body must stop the worker first; a late write would go
// to a sink whose request is gone.
TEST_F(WinHttp, RequestDeletedDuringTheTransferIsNeverCalledAgain)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = ok(pattern(100000));
        r.holdAfter = 500;
        return r;
    });
    // Declared outside the block, so its count can still be read after the request has been
    // destroyed.
    CountingSink sink;
    Outcome outcome;
    {
        auto request = std::make_unique<CountingRequest>(sink);
        ASSERT_EQ(httptest::begin(*request, server.url("/"), outcome), 0u);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return sink.writes > 0; }, 30000));
        request.reset(); // waits until the worker has stopped
    }
    // Taken after the request is gone: from here on the number may not change.
    const int writes = sink.writes;
    // Lets the held response go on, so that a worker still alive would have data to write.
    server.release();
    // Gives a late write or a posted completion time to show itself before the checks.
    qor::testing::pumpFor(200);
    EXPECT_EQ(sink.writes, writes);
    // The cancellation may have posted a completion, but with the request deleted it must not
    // reach the slot.
    EXPECT_EQ(outcome.signals, 0);
}

// The completion is posted by the worker and emitted later by the event loop; this deletes the
// request in the gap between the two.
TEST_F(WinHttp, RequestDeletedBeforeItsCompletionRunsEmitsNothing)
{
    HttpServer server([](const HttpRequest&) { return ok("x"); });
    Outcome outcome;
    auto request = std::make_unique<MemoryDownloadRequest>();
    ASSERT_EQ(httptest::begin(*request, server.url("/"), outcome), 0u);
    // Wait for the completion to be posted without running the event loop.
    for (int i = 0; i < 3000 && !request->counters().completed; ++i)
        ::usleep(10000);
    // Set just before the completion is posted, and visible without pumping since the counters are
    // read under a lock.
    ASSERT_TRUE(request->counters().completed);
    request.reset();
    // Runs the loop now, when whatever was posted refers to a request that no longer exists.
    qor::testing::pumpFor(100);
    EXPECT_EQ(outcome.signals, 0);
}

TEST_F(WinHttp, Charsets)
{
    // Two characters in five bytes: C3 A4 is U+00E4 and E2 82 AC is U+20AC.
    const std::string umlautEuroUtf8 = "\xC3\xA4\xE2\x82\xAC"; // ä €
    // Little-endian without a byte order mark: E4 00 and AC 20. The length is given because the
    // zero byte would otherwise end the literal after one byte.
    const std::string umlautEuroUtf16 = std::string("\xE4\x00\xAC\x20", 4);
    // 0x80 is the euro sign in code page 1252, whereas in true ISO-8859-1 it is a control
    // character.
    const std::string umlautEuroAnsi = "\xE4\x80";
    // Only a bare UTF-8 or UTF-16, in upper or lower case, is recognised. The quoted value keeps
    // its quotation marks, so it matches neither name and its five bytes are read as five separate
    // ANSI characters. A missing or empty value means UTF-8.
    const struct
    {
        const char* name;
        const char* type;
        std::string body;
        const wchar_t* text;
    } cases[] = {
        { "utf-8 in lower case", "text/xml; charset=utf-8", umlautEuroUtf8, L"\u00e4\u20ac" },
        { "UTF-16", "text/xml; charset=UTF-16", umlautEuroUtf16, L"\u00e4\u20ac" },
        { "no charset", "text/xml", umlautEuroUtf8, L"\u00e4\u20ac" },
        { "ISO-8859-1 reads as ANSI", "text/xml; charset=ISO-8859-1", umlautEuroAnsi, L"\u00e4\u20ac" },
        { "quoted value reads as ANSI", "text/xml; charset=\"utf-8\"", umlautEuroUtf8,
            L"\u00c3\u00a4\u00e2\u201a\u00ac" },
        { "empty value", "text/xml; charset=", umlautEuroUtf8, L"\u00e4\u20ac" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One server for each case, since the handler captures the body and type of this row.
        HttpServer server([&](const HttpRequest&) { return ok(c.body, c.type); });
        MemoryDownloadRequest request;
        Outcome outcome;
        ASSERT_EQ(httptest::fetch(request, server.url("/"), outcome), 0u);
        EXPECT_EQ(request.resultAsString(), String(c.text));
    }
}

TEST_F(WinHttp, CharsetIsLogged)
{
    httptest::LogCapture log;
    HttpServer server([&](const HttpRequest&) { return ok("x", "text/xml; charset=UTF-8"); });
    MemoryDownloadRequest request;
    Outcome outcome;
    ASSERT_EQ(httptest::fetch(request, server.url("/"), outcome), 0u);
    // Called for its log lines only; the charset is looked at here and not during the transfer.
    request.resultAsString();
    EXPECT_TRUE(log.contains("resultAsString: charset: UTF-8"));
    EXPECT_TRUE(log.contains("utf8 conversion"));
}

TEST_F(WinHttp, Addresses)
{
    // The rows cover default ports, an upper-case scheme that comes back in lower case, a missing
    // path that becomes "/", a query kept apart with its question mark, and an escape that stays
    // undecoded in the path.
    const struct
    {
        const wchar_t* address;
        const wchar_t* scheme;
        const wchar_t* host;
        int port;
        bool explicitPort;
        const wchar_t* path;
        const wchar_t* extra;
    } cases[] = {
        { L"https://updates.example.org/check/tq.xml", L"https", L"updates.example.org", 443, false,
            L"/check/tq.xml", L"" },
        { L"http://updates.example.org/check/tq.xml?x=1", L"http", L"updates.example.org", 80, false,
            L"/check/tq.xml", L"?x=1" },
        { L"HTTPS://h:8443", L"https", L"h", 8443, true, L"/", L"" },
        { L"http://127.0.0.1:8080/a%20b", L"http", L"127.0.0.1", 8080, true, L"/a%20b", L"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.address));
        const Url url { String(c.address) };
        EXPECT_EQ(url.scheme(), String(c.scheme));
        EXPECT_EQ(url.host(), String(c.host));
        EXPECT_EQ(url.port(), c.port);
        // Tells a port written in the address from one filled in by the scheme, which port() alone
        // cannot show.
        EXPECT_EQ(url.hasExplicitPort(), c.explicitPort);
        EXPECT_EQ(url.path(), String(c.path));
        EXPECT_EQ(url.extraInfo(), String(c.extra));
    }
}

TEST_F(WinHttp, BadAddressesThrowWithTheirCode)
{
    // A scheme that parses but is not http or https has its own code; text that is no address, an
    // empty text and a port above 65535 share the other.
    const struct
    {
        const wchar_t* address;
        Error code;
    } cases[] = {
        { L"not an address", ERROR_WINHTTP_INVALID_URL },
        { L"", ERROR_WINHTTP_INVALID_URL },
        { L"ftp://example.org/file", ERROR_WINHTTP_UNRECOGNIZED_SCHEME },
        { L"http://example.org:99999/", ERROR_WINHTTP_INVALID_URL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.address));
        try {
            Url url { String(c.address) };
            // Reached only when the constructor accepted the address; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const vork::WinApiException& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.message().StartsWith(L"URL parse error"));
        }
    }
}

// Without open() there is no transfer to run, and this misuse is thrown rather than returned as an
// error code.
TEST_F(WinHttp, StartWithoutOpenThrows)
{
    MemoryDownloadRequest request;
    EXPECT_THROW(request.start(), vork::Exception);
}

TEST_F(WinHttp, NullContextIsIgnored)
{
    // A zero-length read would complete a real request, so this also shows that the context is
    // checked before the status is looked at.
    EXPECT_EQ(staticCallback(nullptr, nullptr, STATUS_READ_COMPLETE, nullptr, 0), 0u);
}

// Nothing is started, so no server is needed; the flags and the connection are settled by
// connect() and open() alone.
TEST_F(WinHttp, OpenFlagsMarkHttps)
{
    const Url secure { String(L"https://127.0.0.1:1/") };
    const Url plain { String(L"http://127.0.0.1:1/") };
    RequestOptions options;
    // A caller's bit that has to survive next to the flag added for https.
    options.extraOpenFlags = 0x100;
    MemoryDownloadRequest a;
    ASSERT_EQ(a.connect(secure), 0u);
    ASSERT_EQ(a.open(*a.connection(), secure, options), 0u);
    EXPECT_EQ(a.openFlags(), 0x100u | FLAG_SECURE);
    MemoryDownloadRequest b;
    ASSERT_EQ(b.connect(plain), 0u);
    ASSERT_EQ(b.open(*b.connection(), plain, options), 0u);
    EXPECT_EQ(b.openFlags(), 0x100u);
    // The port written in the address wins over the default of 80.
    EXPECT_EQ(b.connection()->port(), 1);
}

// A self-signed certificate is refused: the certificate check is on. Needs the openssl program.
TEST_F(WinHttp, SelfSignedCertificateIsRefused)
{
    if (std::system("command -v openssl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the openssl program is not installed";
    const auto folder = qor::testing::scratchFolder();
    const std::string cert = (folder / "cert.pem").string();
    const std::string key = (folder / "key.pem").string();
    // The key is left unencrypted so that the server can start without asking for a passphrase,
    // and the subject names the address the client connects to, leaving the unknown issuer as the
    // point of the test.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '"
        + key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The server is a separate program that must be told its port, so a free one is found
    // beforehand.
    const std::uint16_t port = closedPort();
    const pid_t server = platform::process::spawn({ "openssl", "s_server", "-quiet", "-www", "-accept",
        "127.0.0.1:" + std::to_string(port), "-cert", cert, "-key", key });
    // Ready when it accepts a connection.
    bool listening = false;
    // At most 1000 attempts with 10 ms between them, so a server that does not come up fails the
    // test after roughly ten seconds instead of hanging it.
    for (int i = 0; i < 1000 && !listening; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        // The connection is used only as a probe and closed at once, with no TLS spoken on it.
        listening = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (!listening)
            ::usleep(10000);
    }
    ASSERT_TRUE(listening);
    MemoryDownloadRequest request;
    Outcome outcome;
    // The code must name the untrusted issuer, not the general TLS failure that a plain server
    // causes.
    EXPECT_EQ(httptest::fetch(request, "https://127.0.0.1:" + std::to_string(port) + "/", outcome),
        ERROR_WINHTTP_SECURE_INVALID_CA);
    platform::process::sendSignal(server, SIGTERM);
    // Collects the ended child, which would otherwise remain as a zombie for the rest of the test
    // run.
    platform::process::reap(server);
}
