// Running one request of the HTTP client to its end under the wx event loop, and capturing the
// process log.
#pragma once

#include "testing/http_server.h"
#include "vork/base/log.h"
#include "vork/winhttp/winhttp.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httptest {

/// What the completion signal delivered.
struct Outcome
{
    int signals = 0;
    vork::winhttp::Error code = 0;
    vork::winhttp::Request* request = nullptr;
};

/// Connects `completed`, cracks, connects, opens and starts. Returns the start-up code (0 when the
/// transfer runs).
vork::winhttp::Error begin(vork::winhttp::Request& request, const std::string& address, Outcome& outcome,
    const vork::winhttp::RequestOptions& options = {});

/// begin(), then pumps until the signal came; the start-up code or the completion code.
vork::winhttp::Error fetch(vork::winhttp::Request& request, const std::string& address, Outcome& outcome,
    const vork::winhttp::RequestOptions& options = {});

/// Installs a process log whose lines are kept; removes it when destroyed.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;

private:
    struct Lines
    {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> lines_;
};

} // namespace httptest
