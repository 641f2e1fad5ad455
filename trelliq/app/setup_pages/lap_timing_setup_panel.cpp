/*
 * Edits the lap timing settings of a setup through the embedded LapTimingSetup, which does the
 * reading and writing of items. setSetup binds that object to the setup, gives the four pickers
 * one shared channel list and calls refresh, which reads the settings and puts them into the
 * controls. Radio buttons, pickers and the width box all report to onChanged, which writes the
 * settings back from the controls as one undo step. An UpdatingScope in each direction keeps the
 * page from answering its own updates. The width is treated apart, because the box may show
 * something other than what is stored.
 */
#include "trelliq/app/setup_pages/lap_timing_setup_panel.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/radio_button.h"
#include "vork/widgets/spin_box.h"

namespace {

// refresh shows GPS for exactly this mode; any other stored mode is shown as Beacon.
constexpr std::uint8_t lapModeGps = 3;
constexpr std::uint8_t lapModeBeacon = 1;
// The limits serve both the spin box and the clamp in refresh and must stay the same for both,
// since onChanged compares the box's value with the clamped one.
constexpr int lapWidthMinimum = 1;
constexpr int lapWidthMaximum = 10000;

} // namespace

LapTimingSetupPanel::LapTimingSetupPanel(wxWindow* parent)
    : SetupPanel(parent)
{
    using namespace vork::gui::wx;
    modeBox_ = new LabelDivider(this, vork::translate("Lap Timing Mode"));
    lower_ = new Panel(this, 0);
    beaconBox_ = new LabelDivider(lower_, vork::translate("Beacon Type"));
    speedBox_ = new LabelDivider(lower_, vork::translate("Average Speed Setup"));
    gpsBox_ = new LabelDivider(lower_, vork::translate("GPS Mode Setup"));
    // wxRB_GROUP starts a new group and the button created next joins it, so the creation order
    // matters: beacon_ with gps_, standard_ with aim_. The pairs also have different parents,
    // which lets each keep its own selection.
    beacon_ = new RadioButton(this, vork::translate("Beacon"), wxRB_GROUP);
    gps_ = new RadioButton(this, vork::translate("GPS"));
    standard_ = new RadioButton(lower_, vork::translate("Standard"), wxRB_GROUP);
    aim_ = new RadioButton(lower_, vork::translate("AIM"));
    speedLabel_ = new Label(lower_, vork::translate("Input for average lap speed and predictive lap:"));
    speed_ = new ChannelPicker(lower_);
    longitudeLabel_ = new Label(lower_, vork::translate("Longitude"));
    longitude_ = new ChannelPicker(lower_);
    latitudeLabel_ = new Label(lower_, vork::translate("Latitude"));
    latitude_ = new ChannelPicker(lower_);
    courseLabel_ = new Label(lower_, vork::translate("Course"));
    course_ = new ChannelPicker(lower_);
    widthLabel_ = new Label(lower_, vork::translate("Track Width [m]"));
    width_ = new SpinBox(lower_, lapWidthMinimum, lapWidthMaximum, LapTimingSetup::defaultTrackWidth);

    // the radio buttons of both groups reach the page as command events
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onChanged(); });
    for (ChannelPicker* picker : { speed_, longitude_, latitude_, course_ })
        picker->channelChanged.connect(this, [this](const vork::GuardedPtr<Channel>&) { onChanged(); });
    width_->valueChanged.connect(this, [this](int) { onChanged(); });
    // Registered once for the life of the page, on the embedded object and not on a setup, so it
    // does not have to be moved when the setup changes.
    lapTiming_.addListener(this);

    const int gap = defaultSpacing();
    auto* lowerColumn = new wxBoxSizer(wxVERTICAL);
    lowerColumn->Add(beaconBox_, 0, wxEXPAND);
    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    typeRow->Add(standard_, 1, wxALIGN_CENTER_VERTICAL);
    typeRow->Add(aim_, 1, wxALIGN_CENTER_VERTICAL);
    lowerColumn->Add(typeRow, 0, wxEXPAND | wxTOP, gap);
    lowerColumn->Add(speedBox_, 0, wxEXPAND | wxTOP, gap);
    lowerColumn->Add(speedLabel_, 0, wxEXPAND | wxTOP, gap);
    lowerColumn->Add(speed_, 0, wxEXPAND | wxTOP, gap);
    lowerColumn->Add(gpsBox_, 0, wxEXPAND | wxTOP, gap);
    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->AddGrowableCol(1);
    // Each label is paired with its control so that the two-column grid is filled in step, with
    // the growing second column going to the controls.
    const std::pair<Label*, wxWindow*> rows[] = {
        { longitudeLabel_, longitude_ }, { latitudeLabel_, latitude_ }, { courseLabel_, course_ }, { widthLabel_, width_ },
    };
    for (const auto& row : rows) {
        grid->Add(row.first, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row.second, 0, wxEXPAND);
    }
    lowerColumn->Add(grid, 0, wxEXPAND | wxTOP, gap);
    lowerColumn->AddStretchSpacer(1);
    lower_->SetSizer(lowerColumn);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(modeBox_, 0, wxEXPAND);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(beacon_, 1, wxALIGN_CENTER_VERTICAL);
    modeRow->Add(gps_, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(modeRow, 0, wxEXPAND | wxTOP, gap);
    column->Add(lower_, 1, wxEXPAND | wxTOP, gap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, gap);
    SetSizer(outer);

    setWindowHelp("LapTimingSetupPanel/modeBeacon", beacon_);
    setWindowHelp("LapTimingSetupPanel/modeGps", gps_);
    setWindowHelp("LapTimingSetupPanel/beaconTypeBox", beaconBox_);
    setWindowHelp("LapTimingSetupPanel/beaconTypeStandard", standard_);
    setWindowHelp("LapTimingSetupPanel/beaconTypeAIM", aim_);
    setWindowHelp("LapTimingSetupPanel/averageSpeedSetupBox", speedBox_);
    setWindowHelp("LapTimingSetupPanel/labelSpeed", speedLabel_);
    setWindowHelp("LapTimingSetupPanel/channelSpeed", speed_);
    setWindowHelp("LapTimingSetupPanel/gpsModeSetupBox", gpsBox_);
    setWindowHelp("LapTimingSetupPanel/labelGpsLongitude", longitudeLabel_);
    setWindowHelp("LapTimingSetupPanel/channelGpsLongitude", longitude_);
    setWindowHelp("LapTimingSetupPanel/labelGpsLatitude", latitudeLabel_);
    setWindowHelp("LapTimingSetupPanel/channelGpsLatitude", latitude_);
    setWindowHelp("LapTimingSetupPanel/labelGpsCourse", courseLabel_);
    setWindowHelp("LapTimingSetupPanel/channelGpsCourse", course_);
    setWindowHelp("LapTimingSetupPanel/labelTrackWidth", widthLabel_);
    setWindowHelp("LapTimingSetupPanel/editTrackWidth", width_);
}

LapTimingSetupPanel::~LapTimingSetupPanel()
{
    // The listener goes first, so that letting go of the setup on the next line cannot notify a
    // page that is being destroyed.
    lapTiming_.removeListener(this);
    lapTiming_.setSetup({});
}

bool LapTimingSetupPanel::showsChannel(SetupItem& item)
{
    // Without a setup the collator stays null and the answer is false. Items are compared by
    // identity, not by content.
    SetupItemPtr collator = setup() ? lapTiming_.findCollator() : SetupItemPtr();
    return collator && collator.get() == &item;
}

void LapTimingSetupPanel::setSetup(const std::shared_ptr<Setup>& setup)
{
    // Held until after refresh, because giving the pickers another list may change their channel,
    // which must not be written to the new setup.
    UpdatingScope updating(*this);
    SetupPanel::setSetup(setup);
    // the setup was prepared when it was made or opened: showing it writes nothing
    lapTiming_.bindSetup(setup);
    // Stays empty without a setup, which takes the old setup's list away from all four pickers.
    vork::RefCountedGuardedPtr<ChannelFilterModel> channels;
    if (setup)
        channels = vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup->channelFilterModel(1024));
    for (ChannelPicker* picker : { speed_, longitude_, latitude_, course_ })
        picker->setModel(channels);
    refresh();
}

void LapTimingSetupPanel::refresh()
{
    if (!setup()) {
        // Disables the whole page, so the controls keep what they last showed but cannot be used.
        Disable();
        return;
    }
    FreezeScope frozen(*this);
    UpdatingScope updating(*this);
    // a page disabled while no setup was open works again with the next one
    Enable();
    lower_->Enable();
    const std::int32_t width = lapTiming_.trackWidth();
    const bool gps = lapTiming_.predictMode() == lapModeGps;
    const bool aim = lapTiming_.useAimBeacon();
    // The beacon type has a meaning only in beacon mode. In GPS mode its controls are greyed out,
    // yet the stored type is still shown.
    beaconBox_->Enable(!gps);
    standard_->Enable(!gps);
    aim_->Enable(!gps);
    // Remembers the width as displayed, not as stored: a stored 20000 gives 10000 here and in the
    // box, a stored 0 gives 1. onChanged relies on this to see whether the user moved the box.
    shownWidth_ = std::clamp<std::int32_t>(width, lapWidthMinimum, lapWidthMaximum);
    width_->setValue(shownWidth_);
    (gps ? gps_ : beacon_)->SetValue(true);
    (aim ? aim_ : standard_)->SetValue(true);
    // All four sources are read before the first picker is touched, and a source that is not set
    // clears its picker so that no channel of an earlier setup remains.
    const std::pair<ChannelPicker*, SetupItemPtr> inputs[] = {
        { speed_, lapTiming_.speedSource() },
        { longitude_, lapTiming_.longitudeSource() },
        { latitude_, lapTiming_.latitudeSource() },
        { course_, lapTiming_.courseSource() },
    };
    for (const auto& input : inputs) {
        if (input.second)
            input.first->setChannelItem(input.second.get());
        else
            input.first->clearChannel();
    }
}

// Any control leads here, and the settings are written together from what the controls show. A
// display model without lap timing is left alone.
void LapTimingSetupPanel::onChanged()
{
    if (ignoresChanges() || !setup()->displayModel().hasLapTiming())
        return;
    SetupUndoScope scope(*setup(), vork::translate("Change lap timing setup"));
    // Writing notifies listeners, this page among them; the scope marks the time during which
    // changes come from the page itself.
    UpdatingScope updating(*this);
    // Must come before the collator is fetched and the setters run, as they work on the items this
    // call provides.
    lapTiming_.ensureItems();
    // the box shows a stored width outside its range clamped: that width stays until the box changes
    SetupItemPtr collator = lapTiming_.collatorItem();
    // A missing width is written even when the box did not move. With 20000 stored, box and
    // shownWidth_ are both 10000, so changing the beacon type leaves 20000 in place; moving the
    // box to 9000 stores 9000.
    const bool widthStored = collator && collator->hasValue(VID_TRACK_WIDTH_M);
    if (!widthStored || width_->value() != shownWidth_) {
        lapTiming_.setTrackWidth(width_->value());
        shownWidth_ = width_->value();
    }
    lapTiming_.setUseAimBeacon(aim_->GetValue());
    // The two mode buttons exclude each other, so testing gps_ alone decides between 3 and 1.
    lapTiming_.setPredictMode(gps_->GetValue() ? lapModeGps : lapModeBeacon);
    // Each picker's item is passed on as it is, so a picker without a channel hands its empty item
    // to the setter.
    lapTiming_.setSpeedSource(speed_->channelItem());
    lapTiming_.setLongitudeSource(longitude_->channelItem());
    lapTiming_.setLatitudeSource(latitude_->channelItem());
    lapTiming_.setCourseSource(course_->channelItem());
}
