// The simulated channels: rows built from the setup's channel list, their value editors, the
// filter, and the telemetry values.
#include "trelliq/simulator/gui/sim_channels_panel.h"

#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/unified_channel.h"
#include "trelliq/simulator/gui/telemetry.h"
#include "trelliq/simulator/simulator.h"
#include "vork/base/format.h"
#include "vork/gui/knob.h"
#include "vork/grid/model_grid.h"
#include "vork/value/bit_string_table.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

#include <wx/sizer.h>

#include <cmath>

namespace {

// Turns a setup's channel list into grid rows with editable values and passes changes on to the
// simulator. The panel's refresh() filters the list, wraps each accepted entry in a SimChannel,
// sorts the rows and hands them to the model, whose createEditor() picks an editor by the row's
// kind. Edits and telemetry both write through SimChannel::setValue() and then emit valuesChanged,
// on which the panel updates the simulator. Rows hold guarded pointers, so a row whose channel is
// gone shows an empty value and gets no editor.
SetupChannel* mainChannelOf(Channel& entry)
{
    if (SetupChannel* own = entry.asSetupChannel())
        return own;
    return entry.getMainChannel().get();
}

bool isIntegerKind(const vork::Variant& v)
{
    const int t = static_cast<int>(v.type());
    return (t >= 3 && t <= 8) || t == 11;
}

bool isFiniteNumber(const vork::Variant& v)
{
    const int t = static_cast<int>(v.type());
    if (t < 3 || t > 11)
        return false;
    return std::isfinite(v.toDouble());
}

bool noValue(const vork::Variant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

SimChannel::SimChannel(Channel& entry)
    : source_(&entry)
{
    SetupChannel* channel = mainChannelOf(entry);
    if (channel)
        channel_ = vork::GuardedPtr<Channel>(channel);
    name_ = entry.getName();
    if (!channel)
        return;
    const ChannelFlags flags = channel->getFlags();
    logical_ = (flags & 0x1000) != 0;
    computed_ = (flags & 0x2000) != 0;
    // Logical is tested before computed, and both return before the range is read. onOff_ makes
    // valueText() show On or Off for a logical channel, although editorKind() gives it no editor.
    if (logical_) {
        onOff_ = true;
        return;
    }
    if (computed_)
        return;
    const auto [min, max] = channel->valueRange();
    const SimEditorKind kind = rangeKind(min, max);
    onOff_ = kind == SimEditorKind::OnOff;
    hasRange_ = kind == SimEditorKind::Knob;
    // A missing or non-finite bound becomes 0. Such a row never gets a knob, since rangeKind()
    // answers Knob only when both bounds are finite.
    minimum_ = noValue(min) || !isFiniteNumber(min) ? 0.0 : min.toDouble();
    maximum_ = noValue(max) || !isFiniteNumber(max) ? 0.0 : max.toDouble();
    // over a two-state input (a button) the channel has the two ends of its range and nothing between
    if (hasRange_) {
        const vork::GuardedPtr<Channel> root = channel->getRootSource();
        SetupChannel* input = root ? root->asSetupChannel() : nullptr;
        // A channel that is its own root was already judged by its own range. For a channel of 0
        // to 5 over an integer input of 0 to 1, twoState_ is set and the editor offers just 0 and
        // 5.
        if (input && input != channel) {
            const auto [low, high] = input->valueRange();
            twoState_ = rangeKind(low, high) == SimEditorKind::OnOff;
        }
    }
}

SimEditorKind SimChannel::rangeKind(const vork::Variant& min, const vork::Variant& max)
{
    // Both bounds must be of an integer kind: integers 0 and 1 give OnOff, while the same bounds
    // in another numeric type go on to Knob.
    if (isIntegerKind(min) && isIntegerKind(max) && min.toUInt64() == 0 && max.toUInt64() == 1)
        return SimEditorKind::OnOff;
    // Equal bounds, such as 5 and 5, span nothing and end as Number, like a missing bound.
    const bool range = !noValue(min) && !noValue(max) && isFiniteNumber(min) && isFiniteNumber(max)
        && min.toDouble() != max.toDouble();
    return range ? SimEditorKind::Knob : SimEditorKind::Number;
}

SimEditorKind SimChannel::editorKind() const
{
    // The order of these tests decides the editor. Names come before the range, so a 0 to 1
    // channel with a text table lists its texts instead of Off and On. twoState_ is only set
    // together with hasRange_, so TwoValues would never be reached if the range were tested first.
    // isLogical() reads the channel's flags anew, while computed_ dates from construction.
    if (computed_ || isLogical() || !channel())
        return SimEditorKind::None;
    if (!enumeration().empty())
        return SimEditorKind::Names;
    if (onOff_)
        return SimEditorKind::OnOff;
    if (twoState_)
        return SimEditorKind::TwoValues;
    return hasRange_ ? SimEditorKind::Knob : SimEditorKind::Number;
}

SetupChannel* SimChannel::channel() const
{
    Channel* c = channel_.get();
    return c ? c->asSetupChannel() : nullptr;
}

vork::String SimChannel::name() const
{
    Channel* s = source_.get();
    return s ? s->getName() : vork::String();
}

vork::Variant SimChannel::value() const
{
    SetupChannel* c = channel();
    return c ? c->computeValue() : vork::Variant();
}

void SimChannel::setValue(const vork::Variant& value)
{
    if (SetupChannel* c = channel())
        c->setValue(value, 0);
}

bool SimChannel::isLogical() const
{
    SetupChannel* c = channel();
    return c && (c->getFlags() & 0x1000) != 0;
}

vork::String SimChannel::valueText() const
{
    SetupChannel* c = channel();
    if (!c)
        return vork::String();
    const vork::Variant v = value();
    if (noValue(v))
        return vork::String("-");
    if (onOff_)
        return v.toBool() ? vork::translate("On") : vork::translate("Off");
    return c->formatValue(v);
}

std::vector<std::pair<std::uint64_t, vork::String>> SimChannel::enumeration() const
{
    std::vector<std::pair<std::uint64_t, vork::String>> out;
    SetupChannel* c = channel();
    const vork::BitStringTable* table = c ? c->textTable() : nullptr;
    if (table)
        for (const vork::BitStringItem& item : table->items)
            out.emplace_back(item.value, item.text);
    return out;
}

SimChannelsModelTraits::SimChannelsModelTraits()
{
    // The order of the fields fixes the column numbers: Channel is 0 and Value is 1, which
    // createEditor() and the change notices rely on.
    Field& channel = addField(vork::translate("Channel"));
    channel.displayText = [](const SimChannelPtr& row, const vork::ModelIndex&) { return row->name(); };
    Field& value = addField(vork::translate("Value"));
    value.displayText = [](const SimChannelPtr& row, const vork::ModelIndex&) { return row->valueText(); };
}

std::uint16_t SimChannelFilter::pageOf(SetupItem& gauge)
{
    // The nearest TID_SCREEN_PAGES ancestor decides. 0xFFFF is the answer both when that page has
    // no number and when there is no such ancestor.
    for (SetupItemPtr item = gauge.parentItem(); item; item = item->parentItem())
        if (item->tid() == TID_SCREEN_PAGES)
            return item->getValueT<std::uint16_t>(VID_IDNUM, 0xFFFF);
    return 0xFFFF;
}

bool SimChannelFilter::gaugeOnAcceptedPage(SetupItem& gauge) const
{
    // An empty set accepts every gauge. Otherwise the page must be in the set, except that
    // acceptUnnumberedPage also lets page 0 in; 0xFFFF passes only if the set holds it.
    if (pages.empty())
        return true;
    const std::uint16_t page = pageOf(gauge);
    if (pages.count(page))
        return true;
    return page == 0 && acceptUnnumberedPage;
}

bool SimChannelFilter::usedByGauge(SetupChannel& channel) const
{
    if (!channel.item())
        return false;
    std::vector<SetupItemPtr> entries;
    channel.item()->referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry->parentItem();
        // A reference held directly by a TID_XREF item does not count as use. For the others, the
        // climb starts at the owner itself, so a gauge that holds the reference directly is found
        // at once.
        if (!owner || owner->tid() == TID_XREF)
            continue;
        SetupItemPtr gauge = owner;
        while (gauge && gauge->tid() != TID_GAUGE)
            gauge = gauge->parentItem();
        if (gauge && gaugeOnAcceptedPage(*gauge))
            return true;
    }
    return false;
}

bool SimChannelFilter::isUsed(SetupChannel& channel) const
{
    if (usedByGauge(channel))
        return true;
    if (skipRelated)
        return false;
    // A gauge on a dependant also makes this channel used, so an input stays listed when only a
    // channel derived from it is displayed. The dependants are asked through usedByGauge(), not
    // isUsed(), so the search does not recurse from here.
    for (const vork::GuardedPtr<SetupChannel>& related : channel.dependants())
        if (SetupChannel* r = related.get())
            if (usedByGauge(*r))
                return true;
    return false;
}

bool SimChannelFilter::accepts(Channel& entry) const
{
    // Range and use are judged on the main channel, but the predefined flag is read from the entry
    // itself. The search for gauges comes last, so it runs only for entries that passed the other
    // tests.
    SetupChannel* channel = mainChannelOf(entry);
    if (!channel || !channel->hasValueRange())
        return false;
    if (!showPredefined && (entry.getFlags() & ChannelPredefined))
        return false;
    return !usedOnly || isUsed(*channel);
}

void SimChannelsModel::replaceRows(std::vector<SimChannelPtr> rows)
{
    if (rows.empty()) {
        clear();
        return;
    }
    // Rows are overwritten in place as far as both lists reach, then the rest is appended or
    // trimmed. Going from 5 rows to 3 overwrites three and removes two from the end; the notice at
    // the end covers the overwritten ones.
    const int keep = std::min<int>(size(), static_cast<int>(rows.size()));
    for (int r = 0; r < keep; ++r)
        at(r) = rows[static_cast<std::size_t>(r)];
    for (std::size_t r = static_cast<std::size_t>(keep); r < rows.size(); ++r)
        append(rows[r]);
    while (size() > static_cast<int>(rows.size()))
        removeAt(size() - 1);
    notifyAllChanged();
}

wxWindow* SimChannelsModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost*)
{
    using namespace vork::gui::wx;
    const SimChannelPtr* found = item(index);
    if (!found || index.column() != 1)
        return nullptr;
    // The handlers below capture this shared copy, so the row outlives a refresh that replaces it
    // in the model while the editor is open.
    SimChannelPtr row = *found;
    const SimEditorKind kind = row->editorKind();
    if (kind == SimEditorKind::None)
        return nullptr;
    // The model is held by a guarded pointer instead, so an editor that outlives it still sets its
    // row but sends no notice.
    vork::GuardedPtr<SimChannelsModel> self(this);
    // other rows may follow the edited one (a sensor over it, an alarm on it): every value is shown anew
    auto changed = [self] {
        if (SimChannelsModel* model = self.get()) {
            model->notifyDataChanged(
                vork::ModelSelection(vork::ModelIndex(0, 1), vork::ModelIndex(model->size() - 1, 1)));
            model->valuesChanged.emit();
        }
    };
    const vork::Variant current = row->value();
    if (kind == SimEditorKind::Names) {
        const auto names = row->enumeration();
        auto* box = new DataBoundComboBoxBase<unsigned>(parent, wxCB_READONLY);
        for (const auto& [value, text] : names)
            box->appendItem(text, static_cast<std::intptr_t>(value));
        box->selectByData(static_cast<std::intptr_t>(current.toUInt64()));
        box->valueSelected.connect(box, [row, changed](unsigned v) {
            row->setValue(vork::Variant(static_cast<std::uint64_t>(v)));
            changed();
        });
        return box;
    }
    if (kind == SimEditorKind::OnOff) {
        auto* box = new DataBoundComboBoxBase<bool>(parent, wxCB_READONLY);
        box->appendItem(vork::translate("Off"), 0);
        box->appendItem(vork::translate("On"), 1);
        box->setSelection(current.toBool() ? 1 : 0);
        box->valueSelected.connect(box, [row, changed](bool v) {
            row->setValue(vork::Variant(v));
            changed();
        });
        return box;
    }
    if (kind == SimEditorKind::TwoValues) {
        // Not null here, because editorKind() answers None once the channel is gone.
        SetupChannel* c = row->channel();
        auto* box = new DataBoundComboBoxBase<unsigned>(parent, wxCB_READONLY);
        // The items carry 0 and 1 as data rather than the values themselves, which may be
        // fractional; the handler maps them back to the minimum and maximum.
        box->appendItem(c->formatValue(vork::Variant(row->minimum())), 0);
        box->appendItem(c->formatValue(vork::Variant(row->maximum())), 1);
        // A current value between the ends selects the nearer one, and a tie or no value selects
        // the low end: with ends 0 and 5, 3 selects 5 and 2.5 selects 0.
        const bool high = !noValue(current)
            && std::fabs(current.toDouble() - row->maximum()) < std::fabs(current.toDouble() - row->minimum());
        box->setSelection(high ? 1 : 0);
        box->valueSelected.connect(box, [row, changed](unsigned v) {
            row->setValue(vork::Variant(v ? row->maximum() : row->minimum()));
            changed();
        });
        return box;
    }
    if (kind == SimEditorKind::Number) {
        auto* edit = new DoubleEdit(parent, noValue(current) ? 0.0 : current.toDouble());
        edit->valueChanged.connect(edit, [row, changed](double v) {
            row->setValue(vork::Variant(v));
            changed();
        });
        return edit;
    }
    auto* knob = new KnobEdit(parent);
    knob->setMinimum(row->minimum());
    // setRange() is given the span, not the maximum: for -40 to 120 it gets 160.
    if (row->maximum() - row->minimum() != 0)
        knob->setRange(row->maximum() - row->minimum());
    knob->setValue(noValue(current) ? row->minimum() : current.toDouble());
    // Held by pointer so that a nested call of the handler sees the flag set by the outer one.
    auto echoing = std::make_shared<bool>(false);
    knob->valueChanged.connect(knob, [row, changed, knob, echoing](double v) {
        if (*echoing)
            return; // the read-back below moves the knob itself
        row->setValue(vork::Variant(v));
        // The channel may answer with a value other than the one set, so the knob follows what is
        // read back. Without a value it stays where the user left it.
        const vork::Variant back = row->value();
        if (!noValue(back)) {
            *echoing = true;
            knob->setValue(back.toDouble());
            *echoing = false;
        }
        changed();
    });
    return knob;
}

SimChannelsPanel::SimChannelsPanel(wxWindow* parent)
    : vork::gui::wx::Panel(parent, 0, "SimChannelsPanel")
    , model_(new SimChannelsModel)
{
    grid_ = new vork::gui::wx::ModelGridAuto(this, 0);
    grid_->setModel(model_.get());
    grid_->setEditorFactory(model_.get());
    grid_->setRowSize(static_cast<float>(vork::gui::wx::dpiScale(this, 48)));
    grid_->setAlternateRowColours(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // The simulator is looked up at each signal, so setSimulator() can swap or clear it without
    // reconnecting here.
    model_->valuesChanged.connect(this, [this] {
        if (Simulator* simulator = simulator_.get())
            simulator->update();
    });
}

SimChannelsPanel::~SimChannelsPanel()
{
    // Telemetry stops first because its handler writes to the model's rows.
    stopTelemetry();
    listConnection_.disconnect();
    simulatorConnection_.disconnect();
}

void SimChannelsPanel::setSetup(std::shared_ptr<Setup> setup)
{
    listConnection_.disconnect();
    // an editor open over a row of the setup before shows that setup's value
    if (grid_ && grid_->editor())
        grid_->endEdit(vork::CloseEditorAction::Cancel);
    model_->clear();
    setup_ = std::move(setup);
    // A null setup ends here, with the grid empty and no list connected.
    if (!setup_)
        return;
    dirty_ = true;
    ChannelFilterModel& list = setup_->channelFilterModel(1);
    listConnection_ = list.dataChanged.connect(this, [this] { refresh(); });
    refresh();
}

void SimChannelsPanel::setSimulator(Simulator* simulator)
{
    simulatorConnection_.disconnect();
    simulator_ = vork::GuardedPtr<Simulator>(simulator);
    // The rows stay and only their values are shown anew; a null simulator just detaches the old
    // one.
    if (simulator)
        simulatorConnection_ = simulator->inputsChanged.connect(this, [this] { model_->notifyAllChanged(); });
}

void SimChannelsPanel::setShowPredefined(bool on)
{
    if (filter_.showPredefined == on)
        return;
    filter_.showPredefined = on;
    refresh();
}

void SimChannelsPanel::setUsedOnly(bool on)
{
    if (filter_.usedOnly == on)
        return;
    filter_.usedOnly = on;
    refresh();
}

void SimChannelsPanel::refresh()
{
    // While the panel is hidden the work is only marked as due, and refreshIfDirty() catches up
    // later. refreshCount_ therefore counts the passes that ran, including those that found no
    // setup.
    if (!IsShownOnScreen()) {
        dirty_ = true;
        return;
    }
    dirty_ = false;
    ++refreshCount_;
    if (!setup_) {
        model_->clear();
        return;
    }
    std::vector<SimChannelPtr> rows;
    ChannelFilterModel& list = setup_->channelFilterModel(1);
    for (int r = 0; r < list.rowCount(); ++r)
        if (UnifiedChannel* entry = list.objectAt(r))
            if (filter_.accepts(*entry))
                rows.push_back(std::make_shared<SimChannel>(*entry));
    // sorted by name, as the channel column shows them
    std::stable_sort(rows.begin(), rows.end(), [](const SimChannelPtr& a, const SimChannelPtr& b) {
        // Names that differ only in case compare equal here, and the stable sort keeps them in
        // list order, so they do not swap places between refreshes.
        return a->name().CmpNoCase(b->name()) < 0;
    });
    model_->replaceRows(std::move(rows));
}

void SimChannelsPanel::refreshIfDirty()
{
    if (dirty_)
        refresh();
}

bool SimChannelsPanel::startTelemetry()
{
    telemetry_ = std::make_unique<ZdmTelemetry>();
    // The handler is attached before connect(), so values that arrive early are not missed. When
    // connect() answers false, the object stays until stopTelemetry() or the next start.
    telemetry_->values.connect(this, [this](const std::map<vork::String, double>& values) { onTelemetryValues(values); });
    return telemetry_->connect();
}

void SimChannelsPanel::stopTelemetry()
{
    if (!telemetry_)
        return;
    telemetry_->stop();
    telemetry_.reset();
}

void SimChannelsPanel::onTelemetryValues(const std::map<vork::String, double>& values)
{
    bool set = false;
    for (int r = 0; r < model_->size(); ++r) {
        const SimChannelPtr& row = model_->at(r);
        // Values reach only the rows now in the model, matched by name: a channel the filter left
        // out is not set, and rows sharing a name all get the value.
        const auto it = values.find(row->name());
        if (it == values.end())
            continue;
        row->setValue(vork::Variant(it->second));
        set = true;
    }
    // One notice and one simulator update follow the whole batch, and none when no name matched. A
    // match also means there is at least one row, so size() - 1 below is not negative.
    if (!set)
        return;
    model_->notifyDataChanged(vork::ModelSelection(vork::ModelIndex(0, 1), vork::ModelIndex(model_->size() - 1, 1)));
    model_->valuesChanged.emit();
}
