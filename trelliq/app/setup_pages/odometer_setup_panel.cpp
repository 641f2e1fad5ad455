/*
 * Lets the user pick source 1 of two named channels, each through its own picker, and writes a
 * pick back under an undo scope. One lookup finds either channel and remembers it until setSetup
 * drops it. Values run from the setup to the pickers in refresh and back in onPicked; the updating
 * flag keeps the first path from setting off the second. Changes in the watched group arrive as
 * node events, which the base class turns into a later refresh.
 */
#include "trelliq/app/setup_pages/odometer_setup_panel.h"

#include <wx/gbsizer.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"

namespace {

/// The unified form of the channel, so that a picked channel and a stored input compare.
Channel* odometerUnified(const vork::GuardedPtr<Channel>& channel)
{
    if (!channel)
        return nullptr;
    // A channel without a unified form stands for itself, so the result is null only when no
    // channel was given. Two absent channels thus compare equal, which onPicked relies on and
    // showsChannel has to rule out.
    vork::GuardedPtr<Channel> unified = channel->getUnifiedChannel();
    return unified ? unified.get() : channel.get();
}

} // namespace

OdometerSetupPanel::OdometerSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    speedDivider_ = new LabelDivider(this, vork::translate("Speed Setup"));
    speedLabel_ = new Label(this, vork::translate("Speed Input"));
    speedInput_ = new ChannelPicker(this);
    odometerDivider_ = new LabelDivider(this, vork::translate("Odometer Setup"));
    odometerLabel_ = new Label(this, vork::translate("Odometer Speed Input"));
    odometerSpeed_ = new ChannelPicker(this);

    // Both pickers share one handler, which finds out by comparison which of them changed.
    speedInput_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onPicked(); });
    odometerSpeed_->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onPicked(); });

    const int gap = FromDIP(5);
    auto* grid = new wxGridBagSizer(gap, gap);
    grid->Add(speedDivider_, wxGBPosition(0, 0), wxGBSpan(1, 2), wxEXPAND);
    grid->Add(speedLabel_, wxGBPosition(1, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    grid->Add(speedInput_, wxGBPosition(1, 1), wxDefaultSpan, wxEXPAND);
    grid->Add(odometerDivider_, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND);
    grid->Add(odometerLabel_, wxGBPosition(4, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
    grid->Add(odometerSpeed_, wxGBPosition(4, 1), wxDefaultSpan, wxEXPAND);
    grid->AddGrowableCol(1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxEXPAND | wxALL, defaultSpacing());
    outer->AddStretchSpacer(1);
    SetSizer(outer);

    setWindowHelp("OdometerSetupPanel/speedDivider", speedDivider_);
    setWindowHelp("OdometerSetupPanel/labelSpeedInput", speedLabel_);
    setWindowHelp("OdometerSetupPanel/speedInput", speedInput_);
    setWindowHelp("OdometerSetupPanel/odometerDivider", odometerDivider_);
    setWindowHelp("OdometerSetupPanel/labelOdometerSpeed", odometerLabel_);
    setWindowHelp("OdometerSetupPanel/odometerSpeed", odometerSpeed_);
}

OdometerSetupPanel::~OdometerSetupPanel()
{
    detach();
    odometer_ = nullptr;
    speed_ = nullptr;
}

void OdometerSetupPanel::detach()
{
    if (watched_)
        watched_->removeListener(this);
    watched_ = nullptr;
}

bool OdometerSetupPanel::hasFeature() const
{
    return setup() && setup()->displayModel().hasOdometer();
}

// Tries the remembered channel, then the name in the channel model; after that the display decides
// between an empty result and a throw. A miss is not remembered, so a channel that appears later
// is found by the next call.
vork::GuardedPtr<Channel> OdometerSetupPanel::predefined(
    vork::GuardedPtr<Channel>& remembered, const char* name, const char* error)
{
    if (!hasFeature())
        return {};
    if (remembered)
        return remembered;
    if (UnifiedChannel* found = setup()->channelModel().findByName(vork::String(name))) {
        remembered = vork::GuardedPtr<Channel>(found);
        return remembered;
    }
    if (!setup()->displayModel().hasPredefinedDistance())
        return {};
    throw vork::InternalException(vork::String(error));
}

// When nothing could be added, remembered stays as it was. onPicked comes here after a lookup
// found nothing, so it then gets an empty channel back and has to check for it.
vork::GuardedPtr<Channel> OdometerSetupPanel::made(vork::GuardedPtr<Channel>& remembered, const char* name)
{
    if (SetupChannel* added = setup()->channelModel().master().addChannel(4, vork::String(name)))
        remembered = vork::GuardedPtr<Channel>(added);
    return remembered;
}

vork::GuardedPtr<Channel> OdometerSetupPanel::speedInputChannel()
{
    return predefined(speed_, "Speed Input", "Expected Speed Input channel to already exist");
}

vork::GuardedPtr<Channel> OdometerSetupPanel::odometerChannel()
{
    return predefined(odometer_, "Odometer", "Expected Odometer channel to already exist");
}

bool OdometerSetupPanel::showsChannel(SetupItem& item)
{
    if (!hasFeature())
        return false;
    Channel* channel = odometerUnified(setup()->channelForItem(&item));
    // Without this test an item that has no channel would match a speed or odometer channel that
    // does not exist yet, null against null.
    if (!channel)
        return false;
    return channel == odometerUnified(speedInputChannel()) || channel == odometerUnified(odometerChannel());
}

void OdometerSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    // Held to the end, so that changing the pickers' models is not taken for a pick. The scope
    // inside refresh puts the flag back to true, not to false.
    UpdatingScope updating(*this);
    detach();
    // predefined returns a remembered channel without a new lookup, so those of the old setup must
    // go before refresh asks again.
    odometer_ = nullptr;
    speed_ = nullptr;
    SetupPanel::setSetup(setup);
    if (hasFeature()) {
        if (SetupItemPtr main = setup->setupItem())
            watched_ = main->childGroup(TID_OUTPUT, true);
        if (watched_)
            watched_->addListener(this);
        vork::RefCountedGuardedPtr<ChannelFilterModel> channels(&setup->channelFilterModel(1024));
        speedInput_->setModel(channels);
        odometerSpeed_->setModel(channels);
    } else {
        speedInput_->setModel({});
        odometerSpeed_->setModel({});
    }
    refresh();
}

void OdometerSetupPanel::refresh()
{
    if (!hasFeature())
        return;
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    // Both channels are looked up before either picker is touched, so a lookup that throws leaves
    // the pickers as they were.
    const vork::GuardedPtr<Channel> odometer = odometerChannel();
    const vork::GuardedPtr<Channel> speed = speedInputChannel();
    odometerSpeed_->setChannel(odometer ? odometer->getSource(1) : vork::GuardedPtr<Channel>());
    speedInput_->setChannel(speed ? speed->getSource(1) : vork::GuardedPtr<Channel>());
}

// Compares both pickers with the stored inputs and writes where they differ. With A stored for
// speed and B for the odometer, picking C as speed input opens the "Change speed setup" scope
// alone; B still equals B and is skipped.
void OdometerSetupPanel::onPicked()
{
    if (ignoresChanges() || !hasFeature())
        return;
    struct Input
    {
        ChannelPicker* picker;
        vork::GuardedPtr<Channel> channel;
        // Points at the panel's member, so that a channel made below is remembered for later
        // lookups.
        vork::GuardedPtr<Channel>* remembered;
        const char* name;
        const char* text;
    };
    const Input inputs[] = {
        { speedInput_, speedInputChannel(), &speed_, "Speed Input", "Change speed setup" },
        { odometerSpeed_, odometerChannel(), &odometer_, "Odometer", "Change odometer setup" },
    };
    for (const Input& input : inputs) {
        vork::GuardedPtr<Channel> picked = input.picker->channel();
        const vork::GuardedPtr<Channel> current
            = input.channel ? input.channel->getSource(1) : vork::GuardedPtr<Channel>();
        // Two empty sides are equal too, so an empty picker the user left alone does not create a
        // channel. A picker that was emptied differs from a stored input and passes the empty
        // source on.
        if (odometerUnified(picked) == odometerUnified(current))
            continue;
        SetupUndoScope scope(*setup(), vork::translate(input.text));
        // a display that does not compute distance itself gets the channel with its first input
        vork::GuardedPtr<Channel> channel
            = input.channel ? input.channel : made(*input.remembered, input.name);
        if (channel)
            channel->setSource(1, picked);
    }
}
