/*
 * Serves HTTP on the loopback interface with one accepting thread and one worker per connection; a
 * worker reads a request head, records it, asks the handler for the answer and sends it. One mutex
 * guards the request log, the open connections, the hold count and the flags, and one condition
 * variable wakes both held and paced responses. The handler runs outside that mutex and on the
 * workers, so several calls may overlap. The destructor sets the flags, shuts the sockets to
 * unblock the threads and then joins them.
 */
#include "testing/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace qor::testing {
namespace {

// send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has gone
// into an error return; without it SIGPIPE could end the test program.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Reads up to the blank line after the headers; false when the peer closed first.
bool readRequest(int fd, HttpRequest& request)
{
    std::string data;
    char buffer[1024];
    while (data.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(n));
        if (!std::isupper(static_cast<unsigned char>(data[0])))
            return false; // not HTTP (a TLS handshake, say): close at once
    }
    std::size_t lineEnd = data.find("\r\n");
    const std::string first = data.substr(0, lineEnd);
    // "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, so the target is the 6 characters from 4:
    // "/a?b=1".
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    std::size_t at = lineEnd + 2;
    for (;;) {
        lineEnd = data.find("\r\n", at);
        if (lineEnd == at || lineEnd == std::string::npos)
            break;
        const std::string line = data.substr(at, lineEnd - at);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            // A value of nothing but spaces gives npos here, and the erase then leaves it empty.
            value.erase(0, value.find_first_not_of(' '));
            request.headers[lower(line.substr(0, colon))] = value;
        }
        at = lineEnd + 2;
    }
    return true;
}

} // namespace

HttpServer::HttpServer(Handler handler)
    : handler_(std::move(handler))
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("HttpServer: no socket");
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads the choice back, so it has
    // to follow bind.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("HttpServer: cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // Started last, when the socket and port are set and nothing can throw any more with a thread
    // left to join.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

HttpServer::~HttpServer()
{
    {
        // Workers close their sockets under this same lock, so no descriptor in the list can have
        // been closed and reused while it is shut down here.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        released_ = true;
        for (int fd : connections_)
            ::shutdown(fd, SHUT_RDWR);
    }
    releaseCondition_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    // The accept loop is what adds workers, so it must have ended before workers_ is walked. The
    // joins hold no lock, since a worker needs the mutex to finish.
    acceptThread_.join();
    ::close(listenFd_);
    for (std::thread& t : workers_)
        t.join();
}

std::string HttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> HttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void HttpServer::release()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays set, so responses that reach their hold point later do not wait.
        released_ = true;
    }
    releaseCondition_.notify_all();
}

int HttpServer::heldCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void HttpServer::acceptLoop()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard<std::mutex> lock(mutex_);
        // Checked under the destructor's lock: a connection is either listed in time to be shut
        // down or closed right here.
        if (fd < 0 || stopping_) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        connections_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void HttpServer::serve(int fd)
{
    HttpRequest request;
    if (readRequest(fd, request)) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        const HttpResponse response = handler_(request);
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        if (response.contentLength)
            head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        const std::size_t size = response.body.size();
        const bool held = response.holdAfter < size;
        const bool paced = response.byteGap.count() > 0;
        // what goes at once: the body up to the hold, or none of it when paced without a hold
        const std::size_t first = held ? response.holdAfter : paced ? 0 : size;
        bool ok = sendAll(fd, head + response.body.substr(0, first));
        if (ok && held) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Raised under the lock that the wait gives up, so a test that sees the count knows
            // the first part has been sent and the worker waits.
            ++held_;
            releaseCondition_.wait(lock, [this] { return released_; });
            --held_;
            ok = !stopping_;
        }
        if (ok && paced) {
            for (std::size_t at = first; ok && at < size; ++at) {
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    // The wait is the gap itself, before each paced byte, and ends early when the
                    // server stops.
                    if (releaseCondition_.wait_for(lock, response.byteGap, [this] { return stopping_; }))
                        break;
                }
                ok = sendAll(fd, response.body.substr(at, 1));
            }
        } else if (ok && first < size) {
            sendAll(fd, response.body.substr(first));
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken off the list before the close, so the destructor cannot shut down a number the system
    // has handed out again.
    connections_.erase(std::find(connections_.begin(), connections_.end(), fd));
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

} // namespace qor::testing
