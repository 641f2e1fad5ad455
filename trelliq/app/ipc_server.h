// The program's inter-process socket "QorTrelliq" in the per-user runtime folder, served on a
// worker thread while the main window lives. Requests are answered at once and handed to the GUI
// thread; only processes of the same user can connect.
#pragma once

#include "trelliq/app/ipc_request.h"

#include <atomic>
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

    /// Takes the name; when another instance holds it, serves nothing (isServing() is false).
    /// handler runs on the GUI thread for each valid request of a known id.
    IpcServer(const char* pipeName, Handler handler);
    /// Stops the worker and gives up the name.
    ~IpcServer();
    IpcServer(const IpcServer&) = delete;
    IpcServer& operator=(const IpcServer&) = delete;

    bool isServing() const { return server_ != nullptr; }

private:
    void run();

    std::unique_ptr<platform::pipe::PipeServer> server_;
    std::shared_ptr<Handler> handler_;
    std::atomic<bool> stop_ { false };
    std::thread worker_;
};

/// The pipe name of the program's socket.
inline constexpr const char* kIpcPipeName = "\\\\.\\pipe\\QorTrelliq";
