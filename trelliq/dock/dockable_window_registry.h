// The panel classes that a workspace layout can bring back, by class name: the name written for a
// window's exact type, and a factory that gives the panel for a parent (names compared without
// regard to the case of A-Z).
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <typeindex>

class wxWindow;

class DockableWindowRegistry
{
public:
    using Factory = std::function<wxWindow*(wxWindow* parent)>;

    static DockableWindowRegistry& instance();
    /// The last factory of a name wins; single marks panels that live once in the process.
    void registerClass(std::type_index type, const vork::String& name, Factory factory, bool single = false);
    bool isSingleInstance(const wxWindow& window) const;
    /// The registered name of the window's exact type, or empty.
    vork::String className(const wxWindow& window) const;
    wxWindow* createWindow(const vork::String& name, wxWindow* parent) const;
    /// Lower-cases A-Z only.
    static vork::String lowerName(const vork::String& name);

    /// A factory that makes one panel on first use and afterwards moves that panel to the parent asked
    /// for (out of any sizer that holds it). make creates the panel for a parent.
    template <class T>
    static Factory singleInstance(std::function<T*(wxWindow*)> make);

private:
    std::map<std::type_index, vork::String> names_;
    std::map<std::wstring, Factory> factories_;
    std::set<std::type_index> singles_;
};

/// Moves a single-instance panel to parent (helper of singleInstance).
wxWindow* adoptSingleInstance(wxWindow* instance, wxWindow* parent);

template <class T>
DockableWindowRegistry::Factory DockableWindowRegistry::singleInstance(std::function<T*(wxWindow*)> make)
{
    auto holder = std::make_shared<vork::GuardedPtr<T>>();
    return [holder, make](wxWindow* parent) -> wxWindow* {
        if (!holder->get()) {
            *holder = make(parent);
            return holder->get();
        }
        return adoptSingleInstance(holder->get(), parent);
    };
}
