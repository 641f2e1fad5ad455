// CanTab: the CAN page of the configuration window, a tab control holding the "CAN Receive",
// "CAN Request" and "CAN Transmit" pages. It edits nothing itself: it hands the setup to its pages,
// asks them in turn to show an item and passes the receive page's two import entries on (also to
// the main window's file drops while it lives).
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "trelliq/dock/app_panel.h"

class CanReceiveTab;
class CanRequestTab;
class CanTransmitTab;

namespace vork::gui::wx {
class TabControl;
}

class CanTab : public AppPanel
{
public:
    explicit CanTab(wxWindow* parent);
    /// Makes page 0 (receive), 1 (request) and 2 (transmit) on the tab control (tests give their own).
    using PageFactory = std::function<AppPanel*(int page, wxWindow* parent)>;
    CanTab(wxWindow* parent, const PageFactory& makePage);
    ~CanTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The receive page, then the request page, then the transmit page; true at the first that shows it.
    bool showItem(const void* location) override;

    /// Shows the receive page and opens the DBC import on the file.
    void importCanFile(const vork::String& path);
    /// Shows the receive page and opens the OBD-II import on a scan log (also for the scan task).
    void importObdiiScanFile(const vork::String& path);

    vork::gui::wx::TabControl* tabs() const { return tabs_; }
    AppPanel* page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    /// Null when the page is not of its usual kind.
    CanReceiveTab* receivePage() const;
    CanRequestTab* requestPage() const;
    CanTransmitTab* transmitPage() const;

private:
    vork::gui::wx::TabControl* tabs_ = nullptr;
    std::array<AppPanel*, 3> pages_ {};
};
