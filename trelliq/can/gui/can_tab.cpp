/*
 * Builds a tab control with three pages, made by a factory that can be swapped, and forwards setup
 * changes, item lookups and file imports to them. Pages are kept by fixed index, and the typed
 * accessors cast them back. While the tab lives, it also registers two callbacks through which
 * other code can start an import.
 */
#include "trelliq/can/gui/can_tab.h"

#include <wx/sizer.h>

#include "trelliq/can/gui/can_receive_tab.h"
#include "trelliq/can/gui/can_request_tab.h"
#include "trelliq/can/gui/can_transmit_tab.h"
#include "trelliq/common/can_import_entries.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/tab_control.h"

CanTab::CanTab(wxWindow* parent)
    : CanTab(parent, [](int page, wxWindow* tabs) -> AppPanel* {
        // The index fixes the page order: the labels and the typed accessors rely on 0, 1 and 2
        // meaning the same pages.
        switch (page) {
        case 0: return new CanReceiveTab(tabs);
        case 1: return new CanRequestTab(tabs);
        default: return new CanTransmitTab(tabs);
        }
    })
{
}

CanTab::CanTab(wxWindow* parent, const PageFactory& makePage)
    : AppPanel(parent)
{
    tabs_ = new vork::gui::wx::TabControl(this, vork::gui::wx::TabControl::PlainBar | vork::gui::wx::TabControl::Flat);
    const char* labels[] = { "CAN Receive", "CAN Request", "CAN Transmit" };
    for (int i = 0; i < 3; ++i)
        pages_[static_cast<std::size_t>(i)] = makePage(i, tabs_);
    for (int i = 0; i < 3; ++i) {
        vork::gui::wx::TabInfo info;
        info.title = vork::translate(labels[i]);
        info.extraFlag = true;
        info.closable = false;
        tabs_->insertPage(pages_[static_cast<std::size_t>(i)], info, tabs_->pageCount());
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND | wxALL, vork::gui::wx::defaultSpacing());
    SetSizer(sizer);

    // The callbacks hold a guarded pointer, not this, so a copy called after the tab is gone fails
    // the cast and does nothing.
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
    // Empty entries replace the registered ones, so no import is sent to a destroyed tab.
    setCanImportEntries(CanImportEntries());
}

CanReceiveTab* CanTab::receivePage() const
{
    return dynamic_cast<CanReceiveTab*>(pages_[0]);
}

CanRequestTab* CanTab::requestPage() const
{
    return dynamic_cast<CanRequestTab*>(pages_[1]);
}

CanTransmitTab* CanTab::transmitPage() const
{
    return dynamic_cast<CanTransmitTab*>(pages_[2]);
}

void CanTab::setSetup(std::shared_ptr<Setup> setup)
{
    for (AppPanel* page : pages_)
        page->setSetup(setup);
}

bool CanTab::showItem(const void* location)
{
    // The search stops at the first page that shows the item; later pages are not asked.
    for (AppPanel* page : pages_)
        if (page->showItem(location))
            return true;
    return false;
}

void CanTab::importCanFile(const vork::String& path)
{
    tabs_->selectPage(pages_[0]);
    if (CanReceiveTab* receive = receivePage())
        receive->importCanFile(path);
}

void CanTab::importObdiiScanFile(const vork::String& path)
{
    tabs_->selectPage(pages_[0]);
    if (CanReceiveTab* receive = receivePage())
        receive->importObdiiScanFile(path);
}
