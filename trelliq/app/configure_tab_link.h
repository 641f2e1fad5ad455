// The main window's view of its configure tab: the tab lives in a component that stands on the
// shell, so the program installs a factory at start-up and the main window makes its one tab from
// it (none without a factory).
#pragma once

#include "vork/base/string.h"

#include <functional>

class AppPanel;
class wxWindow;

class ConfigureTabLink
{
public:
    virtual ~ConfigureTabLink();
    virtual AppPanel& panel() = 0;
    /// Shows the Screens page (the first page a user sees).
    virtual void selectScreensPage() = 0;
    /// Whether the connected display logs (true without a display description).
    virtual void setLoggingSupported(bool supported) = 0;
    /// The shown page's name, which is its help page's; empty without one.
    virtual vork::String shownPageName() const = 0;
};

using ConfigureTabFactory = std::function<ConfigureTabLink*(wxWindow* parent)>;

/// Replaces the factory; main windows made afterwards use it.
void setConfigureTabFactory(ConfigureTabFactory factory);
const ConfigureTabFactory& configureTabFactory();
