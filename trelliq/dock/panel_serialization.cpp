#include "trelliq/dock/panel_serialization.h"

#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dockable_window_registry.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"

#include <wx/window.h>

#include <mutex>
#include <typeinfo>
#include <vector>

namespace {

struct Context
{
    std::vector<std::shared_ptr<Setup>> setups;
    std::vector<wxWindow*> parents;
};

Context& context()
{
    static Context c;
    return c;
}

vork::String& readingWindowClass()
{
    static vork::String name;
    return name;
}

} // namespace

std::shared_ptr<Setup> currentSetup()
{
    const auto& s = context().setups;
    return s.empty() ? std::shared_ptr<Setup>() : s.back();
}

void pushSetup(std::shared_ptr<Setup> setup)
{
    context().setups.push_back(std::move(setup));
}

void popSetup()
{
    if (!context().setups.empty())
        context().setups.pop_back();
}

wxWindow* currentParentWindow()
{
    const auto& p = context().parents;
    return p.empty() ? nullptr : p.back();
}

void pushParentWindow(wxWindow* window)
{
    context().parents.push_back(window);
}

void popParentWindow()
{
    if (!context().parents.empty())
        context().parents.pop_back();
}

void serializeWindow(vork::Archive& archive, wxWindow* window)
{
    auto* panel = dynamic_cast<AppPanel*>(window);
    if (!panel)
        throw vork::ArchiveException(vork::translate("Cannot serialize non AppPanel derived windows."));
    pushParentWindow(panel);
    try {
        panel->serialize(archive);
    } catch (...) {
        popParentWindow();
        throw;
    }
    popParentWindow();
}

void serializeWindowPointer(vork::Archive& archive, wxWindow*& window)
{
    const bool present = archive.beginGroup(L"window");
    vork::ArchiveGroupGuard group(archive);
    if (archive.isLoading() && !present)
        return;
    wxWindow* parent = currentParentWindow();
    DockableWindowRegistry& registry = DockableWindowRegistry::instance();
    if (!archive.isLoading()) {
        if (!window)
            return;
        vork::String name = registry.className(*window);
        if (name.empty())
            throw vork::ArchiveException(vork::FormatArgs(vork::translate("Unrecognized type when writing, '%1'"))
                                             .arg(vork::String(typeid(*window).name()))
                                             .str());
        archive.exchangeElement(L"class", name);
        serializeWindow(archive, window);
        return;
    }
    vork::String& name = readingWindowClass();
    name.clear();
    archive.exchangeElement(L"class", name);
    window = registry.createWindow(name, parent);
    if (!window)
        return;
    try {
        serializeWindow(archive, window);
    } catch (...) {
        // single-instance panels keep living through their registry; others go
        if (!registry.isSingleInstance(*window))
            window->Destroy();
        window = nullptr;
        throw;
    }
}
