// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread per connection, one response per
// connection, answers made by a handler. A response may stop after part of its body until the test
// releases it, so transfers can be caught in the middle without timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qor::testing {

struct HttpRequest
{
    std::string method;
    std::string target; ///< as sent: path and query
    std::map<std::string, std::string> headers; ///< names in lower case
};

struct HttpResponse
{
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Sends a Content-Length header; without it the body ends when the connection closes.
    bool contentLength = true;
    /// Sends the body up to here, then waits for release() (or the server's end) before the rest.
    std::size_t holdAfter = std::string::npos;
    /// Sends the body one byte at a time, this long apart (a slow but steady link); the server's
    /// end cuts it short. Zero: at once.
    std::chrono::milliseconds byteGap { 0 };
};

class HttpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    /// Listens on an ephemeral port of 127.0.0.1. Throws std::runtime_error when it cannot.
    explicit HttpServer(Handler handler);
    /// Releases held responses, closes every connection and joins the threads.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;
    /// The requests received so far.
    std::vector<HttpRequest> requests() const;
    /// Lets held responses go on.
    void release();
    /// Responses that reached their hold point and wait.
    int heldCount() const;

private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable releaseCondition_;
    bool released_ = false;
    bool stopping_ = false;
    int held_ = 0;
    std::vector<HttpRequest> requests_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
};

} // namespace qor::testing
