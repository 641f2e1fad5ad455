#include "trelliq/app/automation/automation_runtime.h"

#include "platform/com/automation_server.h"
#include "trelliq/app/app.h"
#include "trelliq/app/automation/com_application.h"
#include "vork/base/log.h"
#include "vork/com/com_server.h"

#include <wx/app.h>

#include <cstring>
#include <iostream>
#include <memory>

namespace trelliq::automation {

namespace com = platform::com;

namespace {

struct Runtime
{
    com::ComPtr<ITrelApplication> internal;
    std::unique_ptr<com::AutomationServer> server;
};

Runtime& runtime()
{
    static Runtime* state = new Runtime; // lives until exit: its parts go in shutDown
    return *state;
}

void startServing()
{
    ClassObjectRegistration::instance().registerClassObject();
    try {
        com::AutomationServer::KnownClasses classes { { u"QorTrelliq.Application", vork::comApplicationClassId },
            { u"QorTrelliq.Application.1", vork::comApplicationClassId } };
        runtime().server = std::make_unique<com::AutomationServer>(automationSocketPath(),
            [](std::function<void()> call) {
                if (wxTheApp)
                    wxTheApp->CallAfter(std::move(call));
            },
            std::move(classes));
        vork::logging::logInfo("Automation socket: ", vork::String::fromUtf8(runtime().server->socketPath().c_str(),
                                                          runtime().server->socketPath().native().size()));
    } catch (const std::exception& e) {
        // another instance serves the socket, or the runtime folder is not usable
        vork::logging::logWarning("Automation socket not served: ", vork::String::fromUtf8(e.what(), std::strlen(e.what())));
    }
}

// The exit status of a registration command: there are no type-library files on this platform, so a
// type-library step that finds none does not make the command fail.
int commandStatus(HRESULT hr)
{
    return SUCCEEDED(hr) || hr == com::TYPE_E_CANTLOADLIBRARY || hr == com::TYPE_E_LIBNOTREGISTERED ? 0 : 1;
}

void shutDown()
{
    Runtime& state = runtime();
    // nothing may end the loop any more: the program is ending already
    ComApplication::setQuitHandler([] { });
    state.server.reset();
    state.internal.reset();
    ClassObjectRegistration::instance().revoke();
}

} // namespace

std::filesystem::path automationSocketPath()
{
    return com::AutomationServer::socketPathFor("Trelliq");
}

bool isServingAutomation()
{
    return runtime().server != nullptr;
}

void installAutomation()
{
    AutomationHooks hooks;
    hooks.registerServer = [] { return commandStatus(registerComServer(std::cout, std::cerr)); };
    hooks.unregisterServer = [] { return commandStatus(unregisterComServer(std::cout, std::cerr)); };
    hooks.mainFrameCreated = [](bool startedByCom) {
        if (!startedByCom)
            ComApplicationFactory::instance().CreateInstance(nullptr, ITrelApplication::iid, runtime().internal.putVoid());
    };
    hooks.mainFrameStarted = startServing;
    hooks.shutDown = shutDown;
    setAutomationHooks(std::move(hooks));
}

} // namespace trelliq::automation
