// The alarm condition grid's model and cell editors.
#include "trelliq/alarms/alarm_condition_model.h"

#include <cmath>
#include <sstream>

#include "trelliq/alarms/alarm_info.h"
#include "trelliq/alarms/internal/grid_header.h"
#include "trelliq/channels/channel_picker.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_channel.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/tid_model.h"
#include "trelliq/setup/unit_and_quantity.h"
#include "trelliq/setup/units.h"
#include "setupvocab/vocabulary.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/text_edit.h"
#include "vork/base/format.h"

namespace {

/// The limit as a default wide stream writes it (six significant digits).
vork::String limitText(double value)
{
    // For display only, since digits are lost: 1234567.5 becomes 1.23457e+06 and 999999.999
    // becomes 1e+06. Anything that edits or computes must take the stored double.
    std::wostringstream out;
    out << value;
    return vork::String(out.str());
}

/// The symbol the catalogue shows for the units; their key when it has none.
vork::String unitSymbol(UnitQuantityModel& catalogue, const vork::UnitAndQuantity& units)
{
    // A negative row means that the catalogue does not know the quantity. In that case, and for a
    // unit without a symbol, the key is shown so that the text is not blank.
    const int row = catalogue.findQuantity(units.quantity);
    const Unit* unit = row >= 0 ? catalogue.at(row)->findUnit(units.unit) : nullptr;
    return unit && !unit->symbol.empty() ? unit->symbol : units.unit;
}

// The fallback stands in for a value that the condition does not hold. Callers use 1 for the
// comparator and 0 for the logic, and display, source value and editor must agree on these.
std::uint8_t conditionByte(SetupItem& condition, std::uint16_t vid, std::uint8_t fallback)
{
    return condition.getValueT<std::uint8_t>(vid, fallback);
}

} // namespace

AlarmConditionModel::AlarmConditionModel() = default;

// The connection's handler captures this model and the item keeps it as a listener, so both ties
// are cut before the members go.
AlarmConditionModel::~AlarmConditionModel()
{
    sourceChanged_.disconnect();
    setListenedItem(listened_, *this, nullptr);
}

// The old connection is cut before the source is replaced, so changes of the previous alarm no
// longer refresh this grid. With no valid alarm the source stays null and the model has no rows;
// the reset runs in either case, so the old rows disappear.
void AlarmConditionModel::setAlarm(const AlarmInfo& info)
{
    sourceChanged_.disconnect();
    source_ = nullptr;
    if (const SetupItemPtr& alarm = info.alarmItem(); alarm && alarm->isValid()) {
        source_ = vork::RefCountedGuardedPtr<TidModel>(new TidModel(alarm->childGroup(TID_GROUP, true)));
        sourceChanged_ = source_->dataChanged.connect(static_cast<const vork::GuardedObject*>(this),
            [this](const vork::ModelSelection&, const vork::Model*) { notifyAllChanged(); });
    }
    reset();
}

// The inputs are references of the channel's item and not part of the conditions. The model
// therefore listens to that item as well as to the alarm's group, or a changed input would leave
// the old name in the grid. A null channel ends the listening.
void AlarmConditionModel::setSetupChannel(const vork::GuardedPtr<SetupChannel>& channel)
{
    setupChannel_ = channel;
    SetupChannel* live = setupChannel_.get();
    setListenedItem(listened_, *this, live ? live->item() : nullptr);
    notifyAllChanged();
}

SetupItemPtr AlarmConditionModel::channelItem() const
{
    SetupChannel* live = setupChannel_.get();
    return live ? live->item() : nullptr;
}

void AlarmConditionModel::onNodeEvent(const SetupNodeEvent&)
{
    notifyAllChanged();
}

// Null when no alarm is set. The reading, writing and editing methods go through here and treat
// null as a row with nothing to show or change.
SetupItemPtr AlarmConditionModel::conditionAt(int row) const
{
    TidModel* source = source_.get();
    return source ? source->itemAt(row) : nullptr;
}

vork::String AlarmConditionModel::sizingText(int column)
{
    // Input and Limit use a sample of typical length because their titles are shorter than their
    // contents. The other columns are measured by their own title.
    switch (column) {
    case Input: return vork::String("Long-ish Channel Name");
    case Limit: return vork::String("999999.999");
    default: return vork::translate(column == Condition ? "Condition" : "Logic");
    }
}

const char* AlarmConditionModel::helpId(int column)
{
    // The order must match the column constants, since the column number is the index; the same
    // holds for the titles in columnTitle.
    static const char* const ids[] = { "AlarmConditionModel/Input", "AlarmConditionModel/Condition",
        "AlarmConditionModel/Limit", "AlarmConditionModel/Logic" };
    return column >= 0 && column < ColumnCount ? ids[column] : "";
}

// --- writes

void AlarmConditionModel::setInput(int row, const vork::GuardedPtr<Channel>& channel)
{
    SetupChannel* own = setupChannel_.get();
    SetupItemPtr condition = conditionAt(row);
    SetupChannel* picked = primarySetupChannel(channel.get());
    // Refuses a channel as input of its own alarm and rows from maxConditions on, besides missing
    // objects. All checks come before the undo scope, so a refused pick leaves no undo step.
    if (!own || !condition || !picked || !picked->item() || picked == own || row >= alarms::maxConditions)
        return;
    vork::String said;
    {
        // One scope covers the new reference and the unit and limit changes that follow from it,
        // so a single undo takes them back together. The inner block closes it before
        // limitConverted is emitted, and listeners thus see the finished step.
        SetupUndoScope scope(own->getSetup(), vork::translate("Set condition input channel"));
        // The reference numbers start at 1: row 0 uses reference 1, row 1 reference 2. text and
        // createEditor read with the same shift.
        own->item()->setReference(static_cast<std::uint16_t>(row + 1), picked->item().get());
        said = followInputUnits(*condition, *channel.get(), row);
    }
    if (!said.empty())
        limitConverted.emit(row, said);
}

vork::String AlarmConditionModel::followInputUnits(SetupItem& condition, Channel& input, int row)
{
    // the units the setup check holds the limit to: those of the member a condition compares
    const vork::GuardedPtr<Channel> member = input.matchFilter(0x400);
    // Without such a member there are no units to follow, and the condition keeps both its units
    // and its limit.
    if (!member)
        return {};
    const vork::UnitAndQuantity now = member->getUnits();
    const vork::UnitAndQuantity was = vork::UnitAndQuantity::fromText(condition.getString(VID_UNITS));
    if (now == was)
        return {};
    // Stored even when the limit cannot be converted below, so the condition's units follow the
    // input in any case.
    condition.insertUtf16(VID_UNITS, now.text());
    double gain = 1.0;
    double offset = 0.0;
    const vork::RefCountedGuardedPtr<UnitQuantityModel> catalogue = member->getSetup().unitQuantityModel();
    // With units missing on either side, or no conversion between them, the number stays as it is
    // and no message is made.
    if (was.empty() || now.empty() || !catalogue || !catalogue->conversion(was, now, gain, offset))
        return {};
    const double limit = condition.getValueT<double>(VID_DOUBLE, 0.0);
    // The limit is rescaled so that it means the same quantity in the new units. With a gain of
    // 1.8 and an offset of 32, a limit of 100 becomes 212.
    const double converted = gain * limit + offset;
    // The negated test also catches a result that is not a number, which is then not stored. A
    // limit the conversion leaves unchanged, such as 0 with a gain of 3.6 and no offset, is
    // neither written again nor reported.
    if (!(std::fabs(limit - converted) > 1.1920928955078125e-07))
        return {};
    condition.insertValueT<double>(VID_DOUBLE, converted);
    // The row is counted from 1 for the user. Both limits are written with six digits here, while
    // the full value has been stored above.
    return vork::FormatArgs(vork::translate("Row %0: the limit %1 %2 is now %3 %4, in the units of the new input."))
        .argInt(row + 1)
        .arg(limitText(limit))
        .arg(unitSymbol(*catalogue, was))
        .arg(limitText(converted))
        .arg(unitSymbol(*catalogue, now))
        .str();
}

void AlarmConditionModel::setComparator(int row, std::uint8_t code)
{
    // A row without a condition is ignored and opens no undo scope. The setters do not refresh the
    // grid themselves; that is left to the source's dataChanged connection made in setAlarm.
    if (SetupItemPtr condition = conditionAt(row)) {
        SetupUndoScope scope(*condition, vork::translate("Set alarm comparison operator"));
        condition->insertValueT<std::uint8_t>(VID_COMPARATOR, code);
    }
}

void AlarmConditionModel::setLimit(int row, double value)
{
    if (SetupItemPtr condition = conditionAt(row)) {
        SetupUndoScope scope(*condition, vork::translate("Set alarm limit value"));
        // Stores the full double, although the grid shows six digits of it.
        condition->insertValueT<double>(VID_DOUBLE, value);
    }
}

void AlarmConditionModel::setLogic(int row, std::uint8_t code)
{
    if (SetupItemPtr condition = conditionAt(row)) {
        SetupUndoScope scope(*condition, vork::translate("Set alarm logical operator"));
        condition->insertValueT<std::uint8_t>(VID_LOGIC, code);
    }
}

// --- model

int AlarmConditionModel::rowCount(const vork::ModelIndex& parent) const
{
    TidModel* source = source_.get();
    // The table is flat: a valid parent is a cell, and cells have no children.
    return source && !parent.isValid() ? source->rowCount() : 0;
}

int AlarmConditionModel::columnCount(const vork::ModelIndex&) const
{
    return ColumnCount;
}

vork::String AlarmConditionModel::columnTitle(int column, const vork::ModelIndex&) const
{
    static const char* const titles[] = { "Input", "Condition", "Limit", "Logic" };
    return column >= 0 && column < ColumnCount ? vork::translate(titles[column]) : vork::String();
}

vork::Variant AlarmConditionModel::headerData(const vork::ModelIndex& index, int kind) const
{
    return alarmGridHeader(columnTitle(index.column()), helpId(index.column()), index.column(), kind);
}

std::uint32_t AlarmConditionModel::flags(const vork::ModelIndex& index) const
{
    // A cell has flags only while its row has a condition, so rows and columns out of range get 0.
    return conditionAt(index.row()) && index.column() >= 0 && index.column() < ColumnCount ? vork::ItemPlain : 0u;
}

vork::String AlarmConditionModel::text(const vork::ModelIndex& index, int kind) const
{
    SetupItemPtr condition = conditionAt(index.row());
    if (!condition || (kind != vork::RoleDisplay && kind != vork::RoleAltText))
        return vork::String();
    // The alternative text differs from the display only for the two operator columns, where a
    // description replaces the short symbol or name. Input and Limit give the same text for both.
    const bool tip = kind == vork::RoleAltText;
    switch (index.column()) {
    case Input: {
        SetupItemPtr item = channelItem();
        // The name is found in two steps: the alarm channel's reference for this row gives an
        // item, and that item's setup gives the channel. An unset reference or an item without a
        // channel gives an empty cell.
        SetupItemPtr input = item ? item->getReference(static_cast<std::uint16_t>(index.row() + 1)) : nullptr;
        vork::GuardedPtr<Channel> channel = input ? input->setup().channelForItem(input.get()) : vork::GuardedPtr<Channel>();
        return channel ? channel->getDisplayName() : vork::String();
    }
    case Condition: {
        const std::uint8_t code = conditionByte(*condition, VID_COMPARATOR, 1);
        return tip ? comparisonOperatorDescription(code) : comparisonOperatorSymbol(code);
    }
    case Limit:
        return limitText(condition->getValueT<double>(VID_DOUBLE, 0.0));
    case Logic: {
        const std::uint8_t code = conditionByte(*condition, VID_LOGIC, 0);
        return tip ? logicOperatorDescription(code) : logicOperatorName(code);
    }
    default:
        return vork::String();
    }
}

vork::Variant AlarmConditionModel::data(const vork::ModelIndex& index, int role) const
{
    SetupItemPtr condition = conditionAt(index.row());
    if (!condition)
        return vork::noValue();
    if (role == vork::RoleDisplay)
        return vork::Variant(text(index, vork::RoleDisplay));
    // The raw value behind a cell: a limit of 1234567.5 comes back whole here, while its display
    // text is 1.23457e+06. Operators give their code, widened to 32 bits. Input has no raw value
    // and ends in noValue.
    if (role == vork::RoleSourceValue) {
        switch (index.column()) {
        case Condition: return vork::Variant(static_cast<std::int32_t>(conditionByte(*condition, VID_COMPARATOR, 1)));
        case Limit: return vork::Variant(condition->getValueT<double>(VID_DOUBLE, 0.0));
        case Logic: return vork::Variant(static_cast<std::int32_t>(conditionByte(*condition, VID_LOGIC, 0)));
        default: break;
        }
    }
    return vork::noValue();
}

bool AlarmConditionModel::removeSelection(const vork::ModelSelection& selection)
{
    // The model deletes nothing itself. True means that the selection was handed to the handler,
    // not that rows are gone.
    if (!removeHandler_)
        return false;
    removeHandler_(selection);
    return true;
}

// --- editors

wxWindow* AlarmConditionModel::createEditor(wxWindow* parent, vork::Model*, const vork::ModelIndex& index,
    const vork::EditorAlignment&, vork::ModelEditorHost* host)
{
    using namespace vork::gui::wx;
    SetupItemPtr condition = conditionAt(index.row());
    if (!condition)
        return nullptr;
    // The handlers below live in the editor window, which can outlast the model. They hold a
    // guarded pointer and skip the write when the model is gone, but still end the edit.
    vork::GuardedPtr<AlarmConditionModel> self(this);
    const int row = index.row();
    // Each handler calls this last, after its value is written, because it tells the host to close
    // the editor. A null host is allowed, and the write then happens without it.
    const auto finish = [host] {
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    };
    switch (index.column()) {
    case Input: {
        SetupChannel* own = setupChannel_.get();
        if (!own)
            return nullptr;
        auto* picker = new ChannelPicker(parent, ChannelPicker::HideNone, wxBORDER_THEME);
        // 1024 is the same number as the 0x400 in followInputUnits, so the list is filtered by the
        // value with which the units are later looked up.
        picker->setModel(vork::RefCountedGuardedPtr<ChannelFilterModel>(&own->getSetup().channelFilterModel(1024)));
        // Keeps the channel being edited out of the list; setInput refuses the alarm's own channel
        // as well.
        picker->setExcludedChannel(editedChannel_);
        picker->setFieldName(vork::translate("Input"));
        // May be null for a row without an input, so the picker then gets no item to start from.
        SetupItemPtr input = own->item()->getReference(static_cast<std::uint16_t>(row + 1));
        picker->setChannelItem(input.get());
        picker->channelChanged.connect(picker, [self, row, finish](const vork::GuardedPtr<Channel>& picked) {
            if (self)
                self->setInput(row, picked);
            finish();
        });
        return picker;
    }
    case Condition: {
        auto* box = new DataBoundComboBoxBase<std::uint8_t>(parent, wxCB_READONLY);
        for (const AlarmListEntry& e : alarmComparators())
            box->appendItem(vork::String(e.name), e.code);
        // The same fallback of 1 as in text, so the box opens on the operator that the cell shows.
        box->selectByData(conditionByte(*condition, VID_COMPARATOR, 1));
        box->valueSelected.connect(box, [self, row, finish](std::uint8_t code) {
            if (self)
                self->setComparator(row, code);
            finish();
        });
        return box;
    }
    case Limit: {
        // Starts from the stored double and not from the cell's text, so opening the editor does
        // not round the limit to six digits.
        auto* edit = new DoubleEdit(parent, condition->getValueT<double>(VID_DOUBLE, 0.0), wxTE_PROCESS_ENTER);
        edit->valueChanged.connect(edit, [self, row, finish](double value) {
            if (self)
                self->setLimit(row, value);
            finish();
        });
        return edit;
    }
    case Logic: {
        const std::uint8_t code = conditionByte(*condition, VID_LOGIC, 0);
        if (code == 0)
            return nullptr; // the last condition closes the chain
        auto* box = new DataBoundComboBoxBase<std::uint8_t>(parent, wxCB_READONLY);
        for (const AlarmListEntry& e : alarmLogicOperators())
            if (e.code <= 3)
                box->appendItem(vork::String(e.name), e.code);
        box->selectByData(code);
        box->valueSelected.connect(box, [self, row, finish](std::uint8_t chosen) {
            if (self)
                self->setLogic(row, chosen);
            finish();
        });
        return box;
    }
    default:
        return nullptr;
    }
}
