// Shared helpers of the docking window tests: a frame with a main dock panel, small panel classes
// registered with the window registry, and reading and writing layouts in memory.
#pragma once

#include "trelliq/dock/app_panel.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"

#include <wx/frame.h>

#include <memory>

/// A panel that overrides nothing.
class PlainTestPanel : public AppPanel
{
public:
    explicit PlainTestPanel(wxWindow* parent) : AppPanel(parent) { }
};

/// A panel at least 200 x 10 ("WideTestPanel").
class WideTestPanel : public AppPanel
{
public:
    explicit WideTestPanel(wxWindow* parent) : AppPanel(parent) { SetMinSize(wxSize(200, 10)); }
};

/// A process-wide single panel ("SingleTestPanel").
class SingleTestPanel : public AppPanel
{
public:
    explicit SingleTestPanel(wxWindow* parent) : AppPanel(parent) { ++made; }
    static int made;
};

/// A panel whose settings fail to read ("BrokenTestPanel").
class BrokenTestPanel : public AppPanel
{
public:
    explicit BrokenTestPanel(wxWindow* parent) : AppPanel(parent) { }
    void serialize(vork::Archive& archive) override;
};

/// Registers the docking classes and the test panels (once).
void registerTestPanels();

/// A top-level frame holding a main dock panel that fills it.
class DockTestFrame : public wxFrame
{
public:
    explicit DockTestFrame(const wxSize& size = wxSize(600, 400));
    MainDockPanel* dock = nullptr;
    /// Lays out and processes pending events.
    void settle();
};

/// A docked window around a new panel of the test class, docked at position relative to target.
DockedWindow* dockNewPanel(MainDockPanel& dock, AppPanel* panel, const vork::String& title, int position,
    DockComponent* target = nullptr, unsigned attributes = 0);

vork::String writeLayout(MainDockPanel& dock);
void readLayout(MainDockPanel& dock, const vork::String& text);
