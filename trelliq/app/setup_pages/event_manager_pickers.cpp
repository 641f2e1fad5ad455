/*
 * Two pages that each let the user pick one channel and keep it as a reference on the setup's
 * event manager item. In both, setSetup gives the picker the setup's channel list and calls
 * refresh, which turns the stored reference into the picker's channel, while a pick goes the other
 * way through onPicked. Updates made by the page run inside an UpdatingScope, so that onPicked can
 * tell them from the user's picks. The pages differ in what they listen to: the first watches a
 * group of the setup, the second caches and watches the event manager item.
 */
#include "trelliq/app/setup_pages/event_manager_pickers.h"
#include "trelliq/setup/event_manager_item.h"

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"

namespace {

// Shared by both pages, so they edit one and the same reference: a channel picked on one is what
// the other reads at its next refresh.
constexpr std::uint16_t eventManagerInputKey = 3;

} // namespace

BrightnessInputSetupPanel::BrightnessInputSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    divider_ = new LabelDivider(this, vork::translate("Screen Brightness"));
    label_ = new Label(this, vork::translate("Input"));
    picker_ = new ChannelPicker(this, 0, wxBORDER_THEME);
    picker_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onPicked(); });

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(divider_, 0, wxEXPAND);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    grid->Add(label_, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(picker_, 0, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(grid, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 0, wxEXPAND | wxALL, gap);
    outer->AddStretchSpacer(1);
    SetSizer(outer);

    setWindowHelp("BrightnessInputSetupPanel/screenDivider", divider_);
    setWindowHelp("BrightnessInputSetupPanel/labelScreenInput", label_);
    setWindowHelp("BrightnessInputSetupPanel/screenInput", picker_);
}

BrightnessInputSetupPanel::~BrightnessInputSetupPanel()
{
    detach();
}

// Safe to repeat, as watched_ is null afterwards. It has to run before watched_ is given another
// group, or the old group would keep this page as a listener.
void BrightnessInputSetupPanel::detach()
{
    if (watched_)
        watched_->removeListener(this);
    watched_ = nullptr;
}

void BrightnessInputSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    UpdatingScope updating(*this);
    detach();
    // The picker lets go of the old setup's channel list before the base class switches setups;
    // the new list is set only once there is a setup to take it from.
    picker_->setModel({});
    SetupPanel::setSetup(setup);
    if (setup) {
        if (SetupItemPtr main = setup->setupItem())
            watched_ = main->childGroup(TID_OUTPUT, true);
        if (watched_)
            watched_->addListener(this);
        picker_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(1024)));
    }
    refresh();
}

void BrightnessInputSetupPanel::refresh()
{
    if (!setup())
        return;
    SetupItemPtr manager = eventManagerItemOf(*setup());
    if (!manager)
        return;
    // Stays empty when there is no reference or its item has no channel, and the picker is then
    // set to no channel.
    vork::GuardedPtr<Channel> shown;
    if (SetupItemPtr input = manager->getReference(eventManagerInputKey)) {
        shown = setup()->channelForItem(input.get());
        if (shown) {
            // The unified channel is preferred where there is one; otherwise the channel found for
            // the item itself is shown.
            vork::GuardedPtr<Channel> unified = shown->getUnifiedChannel();
            if (unified)
                shown = unified;
        }
    }
    // Leaves early when the picker already shows the right channel, also when both are empty, so
    // repeated notifications cause no redraw.
    if (picker_->channel().get() == shown.get())
        return;
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    picker_->setChannel(shown);
}

void BrightnessInputSetupPanel::onPicked()
{
    if (ignoresChanges())
        return;
    SetupItemPtr manager = eventManagerItemOf(*setup());
    if (!manager)
        return;
    SetupUndoScope scope(*setup(), vork::translate("Change brightness setup"));
    SetupItemPtr picked = picker_->channelItem();
    // Writes only a real difference. With a channel picked, the stored reference must name another
    // item; with none picked, there must be a reference to clear. Picking nothing while nothing is
    // stored leaves the item untouched.
    if (picked ? manager->getReference(eventManagerInputKey) != picked : manager->hasReference(eventManagerInputKey))
        manager->setReference(eventManagerInputKey, picked.get());
}

NightModeSetupPanel::NightModeSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    divider_ = new LabelDivider(this, vork::translate("Night Mode Control"));
    info_ = new Label(this,
        vork::translate("Night mode trigger channel:\n0 => day mode brightness.\n1 => night mode brightness.\n"
                        "If set, overrides the Night Mode pin."));
    picker_ = new ChannelPicker(this, 0, wxBORDER_THEME);
    picker_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onPicked(); });

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(divider_, 0, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(info_, 0, wxEXPAND);
    column->AddSpacer(gap);
    column->Add(picker_, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 0, wxEXPAND | wxALL, gap);
    outer->AddStretchSpacer(1);
    SetSizer(outer);

    setWindowHelp("NightModeSetupPanel/box", divider_);
    setWindowHelp("NightModeSetupPanel/labelInfo", info_);
    setWindowHelp("NightModeSetupPanel/channelNightMode", picker_);
}

NightModeSetupPanel::~NightModeSetupPanel()
{
    detach();
}

// Clears the cached item as well as the listener, so the next eventManagerItem call looks it up
// afresh.
void NightModeSetupPanel::detach()
{
    if (eventManager_)
        eventManager_->removeListener(this);
    eventManager_ = nullptr;
}

// Both refresh and onPicked get the item here, never from the cached field, because the cached
// item may have become invalid since the last call.
SetupItemPtr NightModeSetupPanel::eventManagerItem()
{
    if (!setup())
        return nullptr;
    if (!eventManager_ || !eventManager_->isValid()) {
        // Removes the listener from the invalid item before the cache is overwritten; afterwards
        // that item could no longer be reached through eventManager_.
        detach();
        eventManager_ = eventManagerItemOf(*setup());
        if (eventManager_)
            eventManager_->addListener(this);
    }
    return eventManager_;
}

void NightModeSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    UpdatingScope updating(*this);
    // The cached item belongs to the previous setup and may still be valid, so the check in
    // eventManagerItem would not replace it. Dropping it here forces a lookup in the new setup.
    detach();
    SetupPanel::setSetup(setup);
    if (setup)
        picker_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(1024)));
    else
        picker_->setModel({});
    refresh();
}

void NightModeSetupPanel::refresh()
{
    if (!setup())
        return;
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    SetupItemPtr manager = eventManagerItem();
    if (!manager)
        return;
    // Hands over the referenced item directly, without the unified channel lookup that the
    // brightness input page does.
    if (SetupItemPtr trigger = manager->getReference(eventManagerInputKey))
        picker_->setChannelItem(trigger.get());
    else
        picker_->clearChannel();
}

// Unlike the brightness input page, this one sets the reference on each accepted pick without
// comparing it first; with no channel picked, the item passed is null.
void NightModeSetupPanel::onPicked()
{
    if (ignoresChanges())
        return;
    SetupUndoScope scope(*setup(), vork::translate("Change night mode control setup"));
    if (SetupItemPtr manager = eventManagerItem())
        manager->setReference(eventManagerInputKey, picker_->channelItem().get());
}
