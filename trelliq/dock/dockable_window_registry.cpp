/*
 * Maps window types to names and lower-cased names to factories, so that a written class name can
 * be turned back into a panel.
 */
#include "trelliq/dock/dockable_window_registry.h"

#include <wx/sizer.h>
#include <wx/window.h>

DockableWindowRegistry& DockableWindowRegistry::instance()
{
    static DockableWindowRegistry registry;
    return registry;
}

vork::String DockableWindowRegistry::lowerName(const vork::String& name)
{
    std::wstring s = name.ToStdWstring();
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return vork::String(s);
}

void DockableWindowRegistry::registerClass(std::type_index type, const vork::String& name, Factory factory, bool single)
{
    // A type registered again under another name keeps its earlier factory entry, so the old name
    // still creates a panel.
    names_[type] = name;
    factories_[lowerName(name).ToStdWstring()] = std::move(factory);
    if (single)
        singles_.insert(type);
}

vork::String DockableWindowRegistry::className(const wxWindow& window) const
{
    // typeid on a reference gives the object's own class, so a class derived from a registered one
    // is not found.
    auto it = names_.find(std::type_index(typeid(window)));
    return it == names_.end() ? vork::String() : it->second;
}

wxWindow* DockableWindowRegistry::createWindow(const vork::String& name, wxWindow* parent) const
{
    auto it = factories_.find(lowerName(name).ToStdWstring());
    if (it == factories_.end() || !it->second)
        return nullptr;
    return it->second(parent);
}

bool DockableWindowRegistry::isSingleInstance(const wxWindow& window) const
{
    return singles_.count(std::type_index(typeid(window))) != 0;
}

wxWindow* adoptSingleInstance(wxWindow* instance, wxWindow* parent)
{
    if (!instance || instance->GetParent() == parent)
        return instance;
    // The old sizer would go on placing a window that now has another parent. With a null parent
    // the window leaves its sizer but keeps the parent it has.
    if (wxSizer* s = instance->GetContainingSizer())
        s->Detach(instance);
    if (parent)
        instance->Reparent(parent);
    return instance;
}
