#include "trelliq/app/ipc_server.h"

#include "platform/pipe/pipe.h"
#include "vork/base/log.h"
#include "vork/base/string.h"

#include <wx/app.h>

#include <chrono>
#include <system_error>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kPoll(100);
// A client that stops sending in the middle of a request is dropped after this long.
constexpr int kIdlePolls = 50;

} // namespace

IpcServer::IpcServer(const char* pipeName, Handler handler)
    : handler_(std::make_shared<Handler>(std::move(handler)))
{
    try {
        server_ = std::make_unique<platform::pipe::PipeServer>(pipeName);
    } catch (const std::exception& e) {
        vork::logging::write(vork::logging::Level::Info, "IPC socket not served: ", vork::String(e.what()));
        return;
    }
    worker_ = std::thread([this] { run(); });
}

IpcServer::~IpcServer()
{
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    server_.reset();
}

void IpcServer::run()
{
    std::weak_ptr<Handler> weakHandler = handler_;
    while (!stop_) {
        platform::pipe::PipeStream client;
        try {
            client = server_->accept(kPoll);
        } catch (const std::system_error&) {
            continue; // timed out or a refused peer
        }
        std::vector<std::uint8_t> bytes;
        int idle = 0;
        try {
            while (!stop_ && idle < kIdlePolls) {
                if (!client.waitReadable(kPoll)) {
                    ++idle;
                    continue;
                }
                idle = 0;
                std::uint8_t buffer[4096];
                const std::size_t n = client.read(buffer, sizeof buffer);
                if (n == 0)
                    break;
                bytes.insert(bytes.end(), buffer, buffer + n);
                IpcRequest request;
                std::size_t consumed = 0;
                const IpcDecode state = decodeIpcRequest(bytes.data(), bytes.size(), request, consumed);
                if (state == IpcDecode::NeedMore)
                    continue;
                if (state == IpcDecode::Invalid)
                    break;
                bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(consumed));
                const std::uint32_t answer = ipcAnswer(request);
                if (answer != 0 && wxTheApp) {
                    wxTheApp->CallAfter([weakHandler, request] {
                        if (auto handler = weakHandler.lock())
                            (*handler)(request);
                    });
                }
                const std::uint8_t reply[4] = { std::uint8_t(answer), std::uint8_t(answer >> 8),
                    std::uint8_t(answer >> 16), std::uint8_t(answer >> 24) };
                client.write(reply, sizeof reply);
            }
        } catch (const std::exception&) {
            // the client went away
        }
    }
}
