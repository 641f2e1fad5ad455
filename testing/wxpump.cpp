// Runs the wx event loop from inside a test until a condition holds.
#include "testing/testsupport.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <chrono>
#include <memory>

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

void pumpFor(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, ms + 1000);
}

} // namespace qor::testing
