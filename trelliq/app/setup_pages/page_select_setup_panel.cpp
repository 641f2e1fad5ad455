/*
 * Shows and sets one channel through a single picker, stored as a reference on the event manager
 * item. refresh and onPicked both reach that item through eventManagerItem, which caches it,
 * listens to it and looks it up again once it is no longer valid. The picker is filled under the
 * updating flag, so that filling it is not taken for a pick and written back.
 */
#include "trelliq/app/setup_pages/page_select_setup_panel.h"
#include "trelliq/setup/event_manager_item.h"

#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"

namespace {

constexpr std::uint16_t pageSelectKey = 4;
constexpr std::uint16_t pageSelectCompanionKey = 1;

} // namespace

PageSelectSetupPanel::PageSelectSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    divider_ = new LabelDivider(this, vork::translate("Page-select source"));
    info_ = new Label(this,
        vork::translate("Select a channel to be used for page selection.\nThe value matches the page number."));
    picker_ = new ChannelPicker(this);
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
    // The spacer takes the spare height, so the controls stay together at the top.
    outer->AddStretchSpacer(1);
    SetSizer(outer);

    setWindowHelp("PageSelectSetupPanel/labelInfo", info_);
    setWindowHelp("PageSelectSetupPanel/channelPageSelect", picker_);
}

PageSelectSetupPanel::~PageSelectSetupPanel()
{
    detach();
}

void PageSelectSetupPanel::detach()
{
    if (eventManager_)
        eventManager_->removeListener(this);
    eventManager_ = nullptr;
}

SetupItemPtr PageSelectSetupPanel::eventManagerItem()
{
    if (eventManager_ && eventManager_->isValid())
        return eventManager_;
    // Takes the listener off the stale item before another is looked up, so the panel watches at
    // most one item at a time. A lookup that finds nothing leaves the cache empty and is tried
    // again on the next call.
    detach();
    if (!setup())
        return nullptr;
    eventManager_ = eventManagerItemOf(*setup());
    if (eventManager_)
        eventManager_->addListener(this);
    return eventManager_;
}

void PageSelectSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    UpdatingScope updating(*this);
    // The old item may still be valid, and eventManagerItem would then go on returning it after
    // the setup has changed.
    detach();
    SetupPanel::setSetup(setup);
    // Needed when no setup follows: refresh then returns before it touches the picker.
    picker_->clearChannel();
    if (setup) {
        picker_->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(1024)));
        eventManagerItem(); // watched from now on
        Layout();
    } else {
        picker_->setModel({});
    }
    refresh();
}

void PageSelectSetupPanel::refresh()
{
    if (!setup())
        return;
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    SetupItemPtr manager = eventManagerItem();
    // Key 4 alone decides what is shown; key 1 is written by onPicked but not read here.
    SetupItemPtr source = manager ? manager->getReference(pageSelectKey) : nullptr;
    if (source)
        picker_->setChannelItem(source.get());
    else
        picker_->clearChannel();
}

void PageSelectSetupPanel::onPicked()
{
    if (ignoresChanges())
        return;
    SetupUndoScope scope(*setup(), vork::translate("Change page select setup"));
    SetupItemPtr manager = eventManagerItem();
    if (!manager)
        return;
    SetupItemPtr picked = picker_->channelItem();
    // the pick goes to both keys; an empty pick clears both, whatever key 1 pointed at
    manager->setReference(pageSelectKey, picked.get());
    manager->setReference(pageSelectCompanionKey, picked.get());
}
