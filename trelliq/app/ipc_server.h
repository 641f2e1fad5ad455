// The program's inter-process socket "QorTrelliq" in the per-user runtime folder, served on a
// worker thread while the main window lives. Every connection is served on its own: the worker
// polls them all, decodes every request a read brings, answers without ever blocking on a client,
// and drops a client whose request is not complete by its deadline. Only processes of the same
// user can connect.
#pragma once

#include "trelliq/app/ipc_request.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace platform::pipe {
class PipeServer;
}

class IpcServer
{
public:
    using Handler = std::function<void(const IpcRequest&)>;

    struct Limits
    {
        /// Time a connection has for one whole request: from its accept, and again from each answer.
        std::chrono::milliseconds requestDeadline { 5000 };
        /// Connections served at once; a new one beyond it pushes out the one waiting longest.
        std::size_t maxClients = 64;
        /// Answers kept for a client that does not read them; past it the client's requests wait.
        std::size_t maxPendingReply = 64 * 1024;
    };

    /// Takes the name; when another instance holds it, serves nothing (isServing() is false).
    /// handler runs on the worker thread for each valid request of a known id, in the order the
    /// requests arrive; it must not block (hand the request to the GUI thread).
    IpcServer(const char* pipeName, Handler handler);
    IpcServer(const char* pipeName, Handler handler, const Limits& limits);
    /// Stops the worker (at once, whatever the clients do) and gives up the name.
    ~IpcServer();
    IpcServer(const IpcServer&) = delete;
    IpcServer& operator=(const IpcServer&) = delete;

    bool isServing() const { return server_ != nullptr; }
    /// Connections open right now.
    std::size_t clientCount() const { return clients_.load(); }

private:
    void run();
    void wake();

    Limits limits_;
    Handler handler_;
    std::unique_ptr<platform::pipe::PipeServer> server_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_ { false };
    std::atomic<std::size_t> clients_ { 0 };
    std::thread worker_;
};

/// The pipe name of the program's socket.
inline constexpr const char* kIpcPipeName = "\\\\.\\pipe\\QorTrelliq";
