// System information in the log, themed window backgrounds and the start-up exception report.
#include "vork/gui/app_services.h"

#include "platform/ui/ui.h"
#include "vork/base/appinfo.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/platinfo.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

namespace vork::gui::wx {

namespace {

// Returns the EDX feature word of CPUID leaf 1, or 0 on other processors and when the leaf is not
// available; the log then says No for both features.
unsigned featureBitsEdx()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return edx;
#endif
    return 0;
}

const char* yesNo(bool value)
{
    return value ? "Yes" : "No";
}

// The theme brush: made once, from the button face at that moment, and kept until exit.
const wxBrush& themeBrush()
{
    static const wxBrush brush(SmartColour(wxSYS_COLOUR_BTNFACE).colour(), wxBRUSHSTYLE_SOLID);
    return brush;
}

// Every path returns -1, which in the toolkit's event filtering lets the event go on to its normal
// handling; the filter only looks on and sets the colour.
int colourNewWindows(void*, wxEvent& event)
{
    if (event.GetEventType() != wxEVT_CREATE || !theApp || theApp->theme() == 0)
        return -1;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    // UseBgCol() is true once a window has been given a background colour of its own, and such a
    // window keeps it.
    if (window && !dynamic_cast<wxControl*>(window) && !window->UseBgCol())
        window->SetBackgroundColour(themeBrush().GetColour());
    return -1;
}

String demangled(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer frees it with std::free. On
    // failure the raw name is used.
    std::unique_ptr<char, void (*)(void*)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    const char* shown = status == 0 && text ? text.get() : name;
    return String(shown);
}

} // namespace

void logSystemInfo()
{
    if (!logging::hasLog())
        return;
    const wxPlatformInfo& platform = wxPlatformInfo::Get();
    logging::write(logging::Level::Info, appTitle + " Version: " + appVersion + " (64 Bit)");
    logging::write(logging::Level::Info,
        FormatArgs("%1 %2.%3.%4")
            .arg(platform.GetOperatingSystemIdName())
            .argInt(platform.GetOSMajorVersion())
            .argInt(platform.GetOSMinorVersion())
            .argInt(platform.GetOSMicroVersion())
            .str());
    logging::write(logging::Level::Info, String(wxGetOsDescription()));
    const unsigned edx = featureBitsEdx();
    // CPUID reports SSE in bit 25 and SSE2 in bit 26 of this word.
    logging::write(logging::Level::Info, String("SSE Supported: ") + yesNo(edx & (1u << 25)));
    logging::write(logging::Level::Info, String("SSE2 Supported: ") + yesNo(edx & (1u << 26)));
}

void registerThemedWindowClasses()
{
    if (!theApp || theApp->theme() == 0)
        return;
    // Creates the static brush now, which fixes the colour at registration and not at the first
    // window created.
    themeBrush();
    // The object is null because colourNewWindows ignores its first argument.
    theApp->addListener({ nullptr, &colourNewWindows });
}

void reportCurrentException()
{
    using namespace platform::ui;
    try {
        // Throws the exception being handled once more so that the clauses below can sort it by
        // type. With no exception in flight this would end in std::terminate.
        throw;
    } catch (const NonFatalException& e) {
        messageBox(toUtf8(e.message()), "Error", MB_ICONWARNING | MB_TASKMODAL);
    } catch (const std::bad_alloc&) {
        // This clause must stand before the one for std::exception, its base class, or running out
        // of memory would bring up the dialog. The new throw leaves the function, as sibling
        // clauses do not catch it.
        throw;
    } catch (const std::exception& e) {
        // Because e is a reference to a polymorphic type, typeid gives the type actually thrown,
        // for example std::runtime_error and not std::exception.
        const String text = FormatArgs(
            translate("An exception occurred:\r\n%1\r\n\r\nType:\r\n%2\r\n\r\nPress \"Abort\" to "
                      "terminate the program,\r\n\"Retry\" to exit the program normally and "
                      "\"Ignore\" to try to continue."))
                                .arg(String(e.what()))
                                .arg(demangled(typeid(e).name()))
                                .str();
        const int answer = messageBox(
            toUtf8(text), "Unhandled exception", MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_TASKMODAL);
        if (answer == IDRETRY) {
            // Destroying the top window leaves the function to return normally, so the program can
            // wind down by itself.
            if (theApp && theApp->GetTopWindow())
                theApp->GetTopWindow()->Destroy();
        } else if (answer != IDIGNORE) {
            std::abort();
        }
    }
}

} // namespace vork::gui::wx
