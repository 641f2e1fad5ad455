#include "trelliq/can/gui/can_tab.h"

#include <wx/sizer.h>

#include "trelliq/app/drop_target.h"
#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_request_tab.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/tab_control.h"

CanTab::CanTab(wxWindow* parent)
    : AppPanel(parent)
{
    tabs_ = new vork::gui::wx::TabControl(this, vork::gui::wx::TabControl::PlainBar | vork::gui::wx::TabControl::Flat);
    receive_ = new CanReceiveTab(tabs_);
    request_ = new CanRequestTab(tabs_);
    transmit_ = new CanTransmitTab(tabs_);
    const char* labels[] = { "CAN Receive", "CAN Request", "CAN Transmit" };
    AppPanel* pages[] = { receive_, request_, transmit_ };
    for (int i = 0; i < 3; ++i) {
        vork::gui::wx::TabInfo info;
        info.title = vork::translate(labels[i]);
        info.extraFlag = true;
        info.closable = false;
        tabs_->insertPage(pages[i], info, tabs_->pageCount());
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND | wxALL, vork::gui::wx::defaultSpacing());
    SetSizer(sizer);

    vork::GuardedPtr<AppPanel> self(this);
    CanImportEntries entries;
    entries.importCanFile = [self](const vork::String& path) {
        if (auto* tab = dynamic_cast<CanTab*>(self.get()))
            tab->importCanFile(path);
    };
    entries.importObdiiScanFile = [self](const vork::String& path) {
        if (auto* tab = dynamic_cast<CanTab*>(self.get()))
            tab->importObdiiScanFile(path);
    };
    setCanImportEntries(std::move(entries));
}

CanTab::~CanTab()
{
    setCanImportEntries(CanImportEntries());
}

void CanTab::setSetup(std::shared_ptr<Setup> setup)
{
    receive_->setSetup(setup);
    request_->setSetup(setup);
    transmit_->setSetup(setup);
}

bool CanTab::showItem(const void* location)
{
    for (AppPanel* page : { static_cast<AppPanel*>(receive_), static_cast<AppPanel*>(request_),
             static_cast<AppPanel*>(transmit_) })
        if (page->showItem(location))
            return true;
    return false;
}

void CanTab::importCanFile(const vork::String& path)
{
    tabs_->selectPage(receive_);
    receive_->importCanFile(path);
}

void CanTab::importObdiiScanFile(const vork::String& path)
{
    tabs_->selectPage(receive_);
    receive_->importObdiiScanFile(path);
}
