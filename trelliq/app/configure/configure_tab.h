// ConfigureTab: the main window's document page: one configuration page at a time in a page
// container, chosen through the page sidebar at the left. The pages exist for the tab's whole life
// and are only hidden and shown.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/app/configure_tab_link.h"
#include "trelliq/dock/app_panel.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/widgets/icon.h"

#include <wx/scrolwin.h>

class CanTab;
class ConfigPageSidebar;
class ScreensTab;
class ScreensTabPanel;

namespace vork::gui::wx {
class PageContainer;
}

/// One row of the sidebar.
struct ConfigureItem
{
    wxWindow* page = nullptr;
    vork::gui::wx::Icon icon;
    vork::String caption;
    bool warning = false;
};

/// One column, the caption with the row's icon; role 9 the warning flag, role 10 the icon.
class ConfigureItemTraits : public vork::FieldTraits<ConfigureItem>
{
public:
    ConfigureItemTraits();
};

using ConfigureItemModel = vork::VectorModel<ConfigureItem, ConfigureItemTraits>;

/// The page places, in sidebar order.
enum class ConfigurePage : int {
    Screens,
    Design,
    Simulator,
    Channels,
    Alarms,
    Warnings,
    Timers,
    Can,
    Logger,
    Images,
    ImageSelectors,
    Setup,
};

class ConfigureTab : public AppPanel, public ConfigureTabLink
{
public:
    /// Makes the page of a place; a place without one has no row.
    using PageFactory = std::function<AppPanel*(wxWindow* parent)>;

    explicit ConfigureTab(wxWindow* parent);
    ~ConfigureTab() override;

    /// The one tab, or null.
    static ConfigureTab* instance();
    /// Replaces the maker of a place's page for tabs made afterwards (null: the built-in one, if any).
    static void setPageFactory(ConfigurePage place, PageFactory factory);

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// Asks the pages in order; the first that takes the item is selected.
    bool showItem(const void* location) override;
    /// The shown page, when it is a panel: the focus on the sidebar leaves the commands with it.
    AppPanel* commandTarget() override;

    /// Selects the page's row, which shows it; a window that is no page is ignored.
    void selectPage(wxWindow* page);
    wxWindow* currentPage() const;
    /// The page of a place, or null when the place has none.
    AppPanel* page(ConfigurePage place) const;
    CanTab* canTab() const;
    ScreensTab* screensTab() const;
    ScreensTabPanel* designTab() const;
    wxWindow* blankPage() const { return blank_; }
    ConfigPageSidebar* sidebar() const { return sidebar_; }
    vork::gui::wx::PageContainer* container() const { return container_; }
    ConfigureItemModel& items() const { return *items_; }
    const std::vector<AppPanel*>& pages() const { return pages_; }

    bool isPageVisible(wxWindow* page) const;
    bool isPageHidden(wxWindow* page) const { return !isPageVisible(page); }
    bool loggerPageVisible() const { return loggerPageVisible_; }
    bool loggingSupported() const { return loggingSupported_; }

    // --- ConfigureTabLink
    AppPanel& panel() override { return *this; }
    void selectScreensPage() override;
    void setLoggingSupported(bool supported) override;
    vork::String shownPageName() const override;

private:
    void switchTo(wxWindow* page);
    /// Gives the page area the shown page's least size, a smaller window scrolling the page; with
    /// toTop the area also scrolls back to the page's start.
    void fitPageArea(bool toTop);
    void onScreenActivated(int pageNumber);
    int rowOf(const wxWindow* page) const;

    /// A scrolled area of the tab that pages lie in.
    wxScrolledWindow* makePageArea(const char* name);

    vork::RefCountedGuardedPtr<ConfigureItemModel> items_;
    /// Every page but the Design page, its bars beside the page.
    wxScrolledWindow* pageArea_ = nullptr;
    vork::gui::wx::PageContainer* container_ = nullptr;
    /// The Design page alone, its bars laid over the page.
    wxScrolledWindow* designArea_ = nullptr;
    vork::gui::wx::PageContainer* designContainer_ = nullptr;
    wxWindow* blank_ = nullptr;
    ConfigPageSidebar* sidebar_ = nullptr;
    AppPanel* places_[12] = {};
    std::vector<AppPanel*> pages_;
    bool loggerPageVisible_ = true;
    bool loggingSupported_ = true;
};

/// Makes the tab the program's configure tab (the main window's factory) and registers its class
/// name for workspace layouts.
void installConfigureTab();
