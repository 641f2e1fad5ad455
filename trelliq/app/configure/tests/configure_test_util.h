// Shared pieces of the configure tab tests: a frame holding one tab, a setup with an undo history
// whose palette offers test gauges, and pumping helpers.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "../../../gauges/tests/gauge_test_helpers.h"
#include "testing/testsupport.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/settings/user_settings.h"
#include "vork/widgets/tests/gui_util.h"

namespace configuretest {

/// Sample and page gauges are test gauges of the asked code; code 10 has no class.
inline std::shared_ptr<Gauge> makeTestGauge(GaugeModel& model, SetupItemPtr item, std::uint16_t code)
{
    if (code == 10)
        return nullptr;
    return std::make_shared<gaugetest::TestGauge>(model, std::move(item), code);
}

inline void useTestGauges()
{
    GaugeListModel::setSampleGaugeMaker(&makeTestGauge);
}

/// A fresh user settings file for the test (nothing an earlier test stored).
inline void clearSidebarSettings()
{
    UserSettings::instance().setValue("ConfigPageSidebar/expanded", false);
    UserSettings::instance().setValue("ConfigPageSidebar/locked", false);
}

/// A frame with one configure tab, shown.
class TabFrame
{
public:
    explicit TabFrame(const wxSize& size = wxSize(900, 600))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "configure", wxPoint(30, 30), size);
        tab = new ConfigureTab(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(tab, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        frame->Layout();
        qor::testing::pumpUntil([this] { return tab->IsShownOnScreen(); });
        qor::testing::pumpFor(30);
    }
    ~TabFrame()
    {
        AppPanel::setupChangedSignal().emit(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    TabFrame(const TabFrame&) = delete;
    TabFrame& operator=(const TabFrame&) = delete;

    /// Every panel takes the setup, as the main window hands it out.
    void open(const std::shared_ptr<Setup>& setup)
    {
        AppPanel::setupChangedSignal().emit(setup);
        qor::testing::pumpFor(20);
    }
    void shot(const std::string& name) { vork::gui::wx::testing::saveScreenshot(frame, name); }

    wxFrame* frame = nullptr;
    ConfigureTab* tab = nullptr;
};

} // namespace configuretest
