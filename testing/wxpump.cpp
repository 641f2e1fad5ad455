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
    std::unique_ptr<wxEventLoopBase> own;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        own.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = own.get();
        wxEventLoopBase::SetActive(loop);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool result = done();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        loop->DispatchTimeout(10);
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
        result = done();
    }
    if (own)
        wxEventLoopBase::SetActive(nullptr);
    return result;
}

void pumpFor(int ms)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pumpUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, ms + 1000);
}

} // namespace qor::testing
