#include "trelliq/app/ipc_server.h"

#include "platform/pipe/pipe.h"
#include "vork/base/log.h"
#include "vork/base/string.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Longest wait of one poll round: the deadlines are checked at least this often.
constexpr int kLongestWaitMs = 1000;
constexpr std::size_t kReadChunk = 16 * 1024;

struct Client
{
    platform::pipe::PipeStream stream;
    int fd = -1;
    std::vector<std::uint8_t> in;
    std::string out; // answers not yet taken by the client
    Clock::time_point deadline;
    bool readClosed = false;
    bool failed = false;
};

void appendAnswer(std::string& out, std::uint32_t answer)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((answer >> (8 * i)) & 0xFF));
}

} // namespace

IpcServer::IpcServer(const char* pipeName, Handler handler)
    : IpcServer(pipeName, std::move(handler), Limits())
{
}

IpcServer::IpcServer(const char* pipeName, Handler handler, const Limits& limits)
    : limits_(limits)
    , handler_(std::move(handler))
{
    try {
        server_ = std::make_unique<platform::pipe::PipeServer>(pipeName);
    } catch (const std::exception& e) {
        vork::logging::write(vork::logging::Level::Info, "IPC socket not served: ", vork::String(e.what()));
        return;
    }
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) {
        vork::logging::write(vork::logging::Level::Error, "IPC socket not served: no wake-up descriptor");
        server_.reset();
        return;
    }
    worker_ = std::thread([this] { run(); });
}

IpcServer::~IpcServer()
{
    stop_ = true;
    wake();
    if (worker_.joinable())
        worker_.join();
    server_.reset();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void IpcServer::wake()
{
    if (wakeFd_ < 0)
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void IpcServer::run()
{
    std::list<Client> clients;
    std::vector<pollfd> polls;
    std::vector<Client*> polled;
    const int listener = server_->nativeHandle();
    // never more clients than the process's descriptors allow
    const std::size_t maxClients = std::min(limits_.maxClients, platform::pipe::connectionBound());

    auto readFrom = [this](Client& c) {
        std::uint8_t buffer[kReadChunk];
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                c.failed = true;
            return;
        }
        if (n == 0) {
            c.readClosed = true;
            return;
        }
        c.in.insert(c.in.end(), buffer, buffer + n);
        // every request the bytes hold, not just the first
        std::size_t used = 0;
        while (used < c.in.size()) {
            IpcRequest request;
            std::size_t consumed = 0;
            const IpcDecode state = decodeIpcRequest(c.in.data() + used, c.in.size() - used, request, consumed);
            if (state == IpcDecode::NeedMore)
                break;
            if (state == IpcDecode::Invalid) {
                c.failed = true;
                return;
            }
            used += consumed;
            const std::uint32_t answer = ipcAnswer(request);
            appendAnswer(c.out, answer);
            c.deadline = Clock::now() + limits_.requestDeadline;
            if (answer != 0 && handler_) {
                try {
                    handler_(request);
                } catch (const std::exception& e) {
                    vork::logging::write(vork::logging::Level::Error, "IPC request failed: ", vork::String(e.what()));
                }
            }
        }
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(used));
    };

    auto writeTo = [](Client& c) {
        while (!c.out.empty()) {
            const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    c.failed = true;
                return;
            }
            c.out.erase(0, static_cast<std::size_t>(n));
        }
    };

    while (!stop_) {
        const Clock::time_point now = Clock::now();
        // a connection whose request did not come whole in time goes, as does one that has ended
        // and has no answers left to take
        for (auto it = clients.begin(); it != clients.end();) {
            if (it->failed || it->deadline <= now || (it->readClosed && it->out.empty()))
                it = clients.erase(it);
            else
                ++it;
        }
        clients_ = clients.size();

        polls.clear();
        polled.clear();
        polls.push_back({ wakeFd_, POLLIN, 0 });
        polls.push_back({ listener, POLLIN, 0 });
        Clock::time_point nearest = now + std::chrono::milliseconds(kLongestWaitMs);
        for (Client& c : clients) {
            short events = 0;
            // a client that does not take its answers sends no more requests for now
            if (!c.readClosed && c.out.size() < limits_.maxPendingReply)
                events |= POLLIN;
            if (!c.out.empty())
                events |= POLLOUT;
            polls.push_back({ c.fd, events, 0 });
            polled.push_back(&c);
            nearest = std::min(nearest, c.deadline);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count();
        const int rc = ::poll(polls.data(), polls.size(), static_cast<int>(std::clamp<long long>(wait, 0, kLongestWaitMs)) + 1);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            vork::logging::write(vork::logging::Level::Error, "IPC socket poll failed");
            break;
        }
        if (stop_)
            break;
        if (polls[0].revents) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            Client& c = *polled[i];
            const short got = polls[i + 2].revents;
            if (got & (POLLIN | POLLHUP | POLLERR))
                readFrom(c);
            if (!c.failed && !c.out.empty())
                writeTo(c);
            if ((got & (POLLERR | POLLNVAL)) && c.in.empty())
                c.failed = true;
        }
        if (polls[1].revents & POLLIN) {
            // take every waiting connection; the accept itself never waits
            for (;;) {
                platform::pipe::PipeStream stream;
                try {
                    stream = server_->accept(std::chrono::milliseconds(0));
                } catch (const std::exception&) {
                    break; // none left, or no descriptor to take one with
                }
                if (clients.size() >= maxClients && !clients.empty()) {
                    auto oldest = std::min_element(clients.begin(), clients.end(),
                        [](const Client& a, const Client& b) { return a.deadline < b.deadline; });
                    clients.erase(oldest);
                }
                Client& c = clients.emplace_back();
                c.fd = stream.nativeHandle();
                c.stream = std::move(stream);
                c.deadline = Clock::now() + limits_.requestDeadline;
            }
        }
    }
    clients.clear();
    clients_ = 0;
}
