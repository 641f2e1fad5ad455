// The configure tab.
#include "trelliq/app/configure/configure_tab.h"

#include <wx/app.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "trelliq/alarms/add_channel_dialog.h"
#include "trelliq/alarms/alarm_trigger_model_editor.h"
#include "trelliq/alarms/on_change_trigger_editor.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/channels_tab.h"
#include "trelliq/app/configure/config_page_sidebar.h"
#include "trelliq/app/configure/graphic_bitmap_panel.h"
#include "trelliq/app/configure/graphic_selector_panel.h"
#include "trelliq/app/configure/logger_tab.h"
#include "trelliq/app/configure/page_remeasure.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/setup_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/app/setup_pages/tags_editor.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/channels/channel_filter_forms.h"
#include "trelliq/display/display_model.h"
#include "trelliq/dock/dockable_window_registry.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tab_control.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/toolkit_theme.h"

namespace {

ConfigureTab* g_tab = nullptr;

struct PagePlace
{
    ConfigurePage place;
    const char* caption;
    const char* icon;
};

const PagePlace kPlaces[] = {
    { ConfigurePage::Screens, "Screens", "display-all.png" },
    { ConfigurePage::Design, "Design", "display.png" },
    { ConfigurePage::Simulator, "Simulator", "simulator.png" },
    { ConfigurePage::Channels, "Channels", "channels.png" },
    { ConfigurePage::Alarms, "Alarms", "alarms.png" },
    { ConfigurePage::Warnings, "Warning Messages", "warningmsg.png" },
    { ConfigurePage::Timers, "Timers", "timer.png" },
    { ConfigurePage::Can, "CAN", "can-bus.png" },
    { ConfigurePage::Logger, "Logger", "logger.png" },
    { ConfigurePage::Images, "Images", "graphic-single.png" },
    { ConfigurePage::ImageSelectors, "Image Selectors", "graphic-multi.png" },
    { ConfigurePage::Setup, "Setup", "wrench.png" },
};

ConfigureTab::PageFactory& factoryOverride(ConfigurePage place)
{
    static ConfigureTab::PageFactory factories[std::size(kPlaces)];
    return factories[static_cast<int>(place)];
}

ConfigureTab::PageFactory builtInFactory(ConfigurePage place)
{
    switch (place) {
    case ConfigurePage::Screens:
        return [](wxWindow* parent) -> AppPanel* { return new ScreensTab(parent); };
    case ConfigurePage::Design:
        return [](wxWindow* parent) -> AppPanel* { return new ScreensTabPanel(parent); };
    case ConfigurePage::Simulator:
        return [](wxWindow* parent) -> AppPanel* { return new SimulatorTab(parent); };
    case ConfigurePage::Channels:
        return [](wxWindow* parent) -> AppPanel* { return new ChannelsTab(parent); };
    case ConfigurePage::Alarms:
        return [](wxWindow* parent) -> AppPanel* { return new AlarmsTab(parent); };
    case ConfigurePage::Warnings:
        return [](wxWindow* parent) -> AppPanel* { return new WarningsTab(parent); };
    case ConfigurePage::Timers:
        return [](wxWindow* parent) -> AppPanel* { return new TimersTab(parent); };
    case ConfigurePage::Logger:
        return [](wxWindow* parent) -> AppPanel* { return new LoggerTab(parent); };
    case ConfigurePage::Can:
        return [](wxWindow* parent) -> AppPanel* { return new CanTab(parent); };
    case ConfigurePage::Images:
        return [](wxWindow* parent) -> AppPanel* { return new GraphicBitmapPanel(parent); };
    case ConfigurePage::ImageSelectors:
        return [](wxWindow* parent) -> AppPanel* { return new GraphicSelectorPanel(parent); };
    case ConfigurePage::Setup:
        return [](wxWindow* parent) -> AppPanel* { return new SetupTab(parent); };
    default:
        return nullptr;
    }
}

} // namespace

ConfigureItemTraits::ConfigureItemTraits()
{
    Field& f = addField(vork::String());
    f.displayText = [](const ConfigureItem& item, const vork::ModelIndex&) { return item.caption; };
    f.showsIcon = true;
    f.getters[9] = [](const ConfigureItem& item, const vork::ModelIndex&) { return vork::Variant(item.warning); };
    f.getters[10] = [](const ConfigureItem& item, const vork::ModelIndex&) { return vork::Variant(item.icon); };
}

ConfigureTab::ConfigureTab(wxWindow* parent)
    : AppPanel(parent, 0, "AppPanel")
    , items_(new ConfigureItemModel)
{
    g_tab = this;
    setBackgroundSmartColour(vork::gui::wx::SmartColour(15));
    // the pages' graphics remember their folders in the user settings
    setGraphicSettings(&UserSettings::instance());
    // the pages lie in a scrolled area: a window smaller than a page's least size scrolls the page
    // instead of squeezing its controls
    pageArea_ = makePageArea("pageArea");
    // bars that show only while the pointer moves over the page give no sign that more of it lies
    // beyond the window's edge
    vork::gui::wx::showScrollBarsBesideContents(pageArea_);
    container_ = new vork::gui::wx::PageContainer(pageArea_);
    auto* area = new wxBoxSizer(wxVERTICAL);
    area->Add(container_, 1, wxEXPAND);
    pageArea_->SetSizer(area);
    // The Design page shares what room there is between its panes itself, its canvas scrolling: it
    // has an area of its own, which scrolls only when the window is narrower than every pane, the
    // palette and the bar below the canvas need whole; its bars then show beside it, as the pages'.
    designArea_ = makePageArea("designArea");
    vork::gui::wx::showScrollBarsBesideContents(designArea_);
    designContainer_ = new vork::gui::wx::PageContainer(designArea_);
    auto* designBox = new wxBoxSizer(wxVERTICAL);
    designBox->Add(designContainer_, 1, wxEXPAND);
    designArea_->SetSizer(designBox);
    designArea_->Hide();
    blank_ = new vork::gui::wx::Panel(this, 0);
    container_->addPage(blank_);
    container_->showPage(blank_);
    for (const PagePlace& place : kPlaces) {
        PageFactory make = factoryOverride(place.place);
        if (!make)
            make = builtInFactory(place.place);
        if (!make)
            continue;
        ConfigureItem item;
        item.icon = vork::gui::wx::App::findThemedIcon(vork::String(place.icon));
        item.caption = vork::translate(place.caption);
        AppPanel* page = make(this);
        item.page = page;
        places_[static_cast<int>(place.place)] = page;
        items_->append(item);
        items_->notifyAllChanged();
        (place.place == ConfigurePage::Design ? designContainer_ : container_)->addPage(page);
        pages_.push_back(page);
        // its drop-down lists measure wider once drawn: the page is laid out by those measures,
        // whenever it is first shown; of the CAN page the receive page alone (the transmit page's
        // panes keep their sashes and would squeeze their check boxes)
        if (auto* can = dynamic_cast<CanTab*>(page); can && can->receivePage())
            measureAgainOnceDrawn(can->receivePage(), can->receivePage());
        else
            measureAgainOnceDrawn(page, page);
    }
    sidebar_ = new ConfigPageSidebar(this, items_.get());

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(sidebar_, 0, wxEXPAND);
    row->Add(pageArea_, 1, wxEXPAND);
    row->Add(designArea_, 1, wxEXPAND);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(row, 1, wxEXPAND);
    SetSizerAndFit(box);

    if (ScreensTab* screens = screensTab())
        screens->pageActivated.connect(this, [this](int number) { onScreenActivated(number); });
    sidebar_->pageSelected.connect(this, [this](wxWindow* page) { switchTo(page); });
    // a page's least size changes with what it shows (a channel kind's editor page, say)
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        fitPageArea(false);
    });
}

ConfigureTab::~ConfigureTab()
{
    if (g_tab == this)
        g_tab = nullptr;
    if (sidebar_)
        sidebar_->pageSelected.disconnect(this);
    pages_.clear();
}

ConfigureTab* ConfigureTab::instance()
{
    return g_tab;
}

void ConfigureTab::setPageFactory(ConfigurePage place, PageFactory factory)
{
    factoryOverride(place) = std::move(factory);
}

AppPanel* ConfigureTab::page(ConfigurePage place) const
{
    return places_[static_cast<int>(place)];
}

CanTab* ConfigureTab::canTab() const
{
    return dynamic_cast<CanTab*>(page(ConfigurePage::Can));
}

ScreensTab* ConfigureTab::screensTab() const
{
    return dynamic_cast<ScreensTab*>(page(ConfigurePage::Screens));
}

ScreensTabPanel* ConfigureTab::designTab() const
{
    return dynamic_cast<ScreensTabPanel*>(page(ConfigurePage::Design));
}

AppPanel* ConfigureTab::commandTarget()
{
    if (auto* page = dynamic_cast<AppPanel*>(currentPage()))
        return page->commandTarget();
    return this;
}

vork::String ConfigureTab::shownPageName() const
{
    const wxWindow* page = currentPage();
    for (int row = 0; row < items_->size(); ++row)
        if (items_->at(row).page == page)
            return items_->at(row).caption;
    return vork::String();
}

wxWindow* ConfigureTab::currentPage() const
{
    return designArea_->IsShown() ? designContainer_->currentPage() : container_->currentPage();
}

wxScrolledWindow* ConfigureTab::makePageArea(const char* name)
{
    auto* scrolled = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
        wxHSCROLL | wxVSCROLL | wxBORDER_NONE | wxTAB_TRAVERSAL, name);
    scrolled->SetScrollRate(10, 10);
    // the area scrolls: its own least size is no part of the tab's
    scrolled->SetMinSize(wxSize(1, 1));
    scrolled->SetBackgroundColour(GetBackgroundColour());
    scrolled->SetForegroundColour(GetForegroundColour());
    return scrolled;
}

int ConfigureTab::rowOf(const wxWindow* page) const
{
    for (int row = 0; row < items_->size(); ++row)
        if (items_->at(row).page == page)
            return row;
    return -1;
}

void ConfigureTab::selectPage(wxWindow* page)
{
    if (page && rowOf(page) >= 0)
        sidebar_->selectPage(page);
}

void ConfigureTab::selectScreensPage()
{
    selectPage(page(ConfigurePage::Screens));
}

void ConfigureTab::switchTo(wxWindow* page)
{
    if (!page || rowOf(page) < 0)
        return;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const bool freeze = top && !top->IsBeingDeleted();
    if (freeze)
        top->Freeze();
    const bool design = page == designTab();
    // the page shown before is hidden in its own area
    if (design) {
        container_->showPage(blank_);
        designContainer_->showPage(page);
    } else {
        designContainer_->showPage(nullptr);
        container_->showPage(page);
    }
    if (designArea_->IsShown() != design) {
        pageArea_->Show(!design);
        designArea_->Show(design);
        Layout();
    }
    fitPageArea(true);
    if (freeze)
        top->Thaw();
}

void ConfigureTab::fitPageArea(bool toTop)
{
    const bool design = designArea_->IsShown();
    vork::gui::wx::PageContainer* container = design ? designContainer_ : container_;
    wxScrolledWindow* scrolled = design ? designArea_ : pageArea_;
    wxWindow* page = container->currentPage();
    // A page's own least size is a token one: what counts is what its contents need, as its
    // splitters count it. The Design page shares what room there is between its panes itself, the
    // canvas column giving way first: it needs its tree and its form whole.
    wxSize least(1, 1);
    if (auto* panel = dynamic_cast<ScreensTabPanel*>(page); panel && panel == designTab())
        least = panel->leastRoom();
    else if (page)
        least = vork::gui::wx::SplitterLayout::contentsLeastOf(page);
    // set on both sides: the host's best size (its page's size as it is) would otherwise count
    least.IncTo(wxSize(1, 1));
    if (least == container->GetMinSize() && !toTop)
        return;
    container->SetMinSize(least);
    if (toTop)
        scrolled->Scroll(0, 0);
    scrolled->FitInside();
    scrolled->Layout();
    container->Layout();
}

void ConfigureTab::onScreenActivated(int pageNumber)
{
    ScreensTabPanel* design = designTab();
    if (!design)
        return;
    design->showPage(static_cast<std::uint16_t>(pageNumber));
    selectPage(design);
}

void ConfigureTab::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    if (!setup)
        return;
    loggerPageVisible_ = setup->displayModel().hasLogger();
    sidebar_->notifyItemsChanged();
}

bool ConfigureTab::showItem(const void* location)
{
    for (AppPanel* p : pages_)
        if (p->showItem(location)) {
            selectPage(p);
            return true;
        }
    return false;
}

void ConfigureTab::setLoggingSupported(bool supported)
{
    loggingSupported_ = supported;
    AppPanel* logger = page(ConfigurePage::Logger);
    const int row = rowOf(logger);
    if (row >= 0)
        items_->at(row).warning = !supported;
    if (auto* loggerTab = dynamic_cast<LoggerTab*>(logger))
        loggerTab->setLoggingSupported(supported);
    sidebar_->notifyItemsChanged();
}

bool ConfigureTab::isPageVisible(wxWindow* page) const
{
    AppPanel* logger = places_[static_cast<int>(ConfigurePage::Logger)];
    return !(logger && page == logger && !loggerPageVisible_);
}

void installConfigureTab()
{
    setConfigureTabFactory([](wxWindow* parent) -> ConfigureTabLink* { return new ConfigureTab(parent); });
    installAddChannelRunner();
    // the "{tags}" rows of the property form edit through the tags editor, the alarm and on-change
    // screens' trigger rows through theirs, a gauge's input filter through the chain's summary
    installTagsPropertyEditor();
    static const bool triggerEditors = [] {
        addGaugePropertyEditorMaker(&createAlarmTriggerPropertyEditor);
        addGaugePropertyEditorMaker(&createOnChangeTriggerPropertyEditor);
        addGaugePropertyEditorMaker(&createInputFilterPropertyEditor);
        return true;
    }();
    (void)triggerEditors;
    DockableWindowRegistry::instance().registerClass(
        typeid(ConfigureTab), "ConfigureTab", [](wxWindow*) -> wxWindow* { return ConfigureTab::instance(); }, true);
}
