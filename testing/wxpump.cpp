// Runs the wx event loop from inside a test until a condition holds.
#include "testing/testsupport.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <chrono>
#include <memory>
#include <string>

namespace qor::testing {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    // The console application of WX tests is no wxApp: wxTheApp would cast it to one.
    wxAppConsole* app = wxAppConsole::GetInstance();
    // The test main keeps one loop active for the whole run; a main of its own may not.
    std::unique_ptr<wxEventLoopBase> own;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop && app) {
        own.reset(app->GetTraits()->CreateEventLoop());
        loop = own.get();
        wxEventLoopBase::SetActive(loop);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool result = done();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        if (app)
            app->ProcessPendingEvents();
        if (loop)
            loop->DispatchTimeout(10);
        if (app) {
            app->ProcessPendingEvents();
            // as a running loop does when it is idle: windows closed with Destroy() go now, so
            // they never outlive the test that made them
            app->ProcessIdle();
        }
        result = done();
    }
    if (own)
        wxEventLoopBase::SetActive(nullptr);
    return result;
}

bool pumpUntilSteady(const std::function<std::string()>& look, int timeoutMs)
{
    std::string last = look();
    int alike = 0;
    auto next = std::chrono::steady_clock::now();
    return pumpUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now < next)
                return false;
            next = now + std::chrono::milliseconds(50);
            std::string seen = look();
            wxAppConsole* app = wxAppConsole::GetInstance();
            const bool waiting = app && (app->HasPendingEvents() || app->Pending());
            alike = seen == last ? alike + 1 : 0;
            last = std::move(seen);
            // (a program's own timers may keep the loop from ever being idle)
            return alike >= 2 && (!waiting || alike >= 5);
        },
        timeoutMs);
}

void pumpFor(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, ms + 1000);
}

} // namespace qor::testing
