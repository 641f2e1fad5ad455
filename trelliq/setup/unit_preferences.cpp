// Unit preferences of a setup: the preference items, their list model and the setup's holder.
#include "trelliq/setup/unit_preferences.h"

#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/setup/units.h"
#include "vork/base/format.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

const char* const unitPresetUs[6]
    = { "afr:LA", "temperature:F", "speed:mph", "distance:mi", "pressure:psi", "pressure_gauge:psi(g)" };
const char* const unitPresetSi[6]
    = { "afr:LA", "temperature:C", "speed:kph", "distance:km", "pressure:kPa", "pressure_gauge:kPa(g)" };

namespace {

/// The setup's quantity whose identifier is the stored quantity text (the stored form is the
/// identifier, "temperature", not the translated name).
const UnitQuantity* findQuantity(const SetupItemPtr& item, const vork::String& id)
{
    try {
        vork::RefCountedGuardedPtr<UnitQuantityModel> quantities = item->setup().unitQuantityModel();
        if (!quantities)
            return nullptr;
        const int row = quantities->findQuantity(id);
        return row >= 0 ? quantities->at(row).get() : nullptr;
    } catch (const vork::Exception&) {
        return nullptr; // an item whose setup has gone
    }
}

} // namespace

// --- UnitPreference

UnitPreference::UnitPreference(SetupItemPtr item)
    : item_(std::move(item))
{
    item_->addListener(this);
    reload();
}

UnitPreference::~UnitPreference()
{
    item_->removeListener(this);
}

void UnitPreference::reload()
{
    units_ = vork::UnitAndQuantity::fromText(item_->getString(VID_UNITS));
}

void UnitPreference::setUnits(const vork::UnitAndQuantity& units)
{
    if (units.empty())
        return;
    if (units.quantity != units_.quantity)
        throw vork::InternalException("UnitPreference::setUnits: incorrect quantity");
    vork::String label = units.text();
    if (const UnitQuantity* q = findQuantity(item_, units.quantity))
        if (const Unit* unit = q->findUnit(units.unit))
            label = unit->symbol;
    SetupUndoScope scope(*item_, vork::FormatArgs(vork::translate("Change unit preference: %0")).arg(label));
    item_->insertUtf16(VID_UNITS, units.text());
    units_ = units;
    item_->setup().applyUnitPreferencesIfAuto();
}

vork::String UnitPreference::quantityText() const
{
    const UnitQuantity* q = findQuantity(item_, units_.quantity);
    return q ? q->name() : units_.quantity;
}

// Stored units are the units' keys (plain symbols, or aliases such as "kph"), so after the name the
// quantity's own lookup by key, symbol and alias is tried.
vork::String UnitPreference::unitText() const
{
    const UnitQuantity* q = findQuantity(item_, units_.quantity);
    if (!q)
        return units_.unit;
    for (const Unit& u : q->units().elements())
        if (u.name == units_.unit)
            return u.symbol;
    const Unit* unit = q->findUnit(units_.unit);
    return unit ? unit->symbol : units_.unit;
}

void UnitPreference::onNodeEvent(const SetupNodeEvent& event)
{
    if ((event.flags & NodeItem) && (event.flags & NodeValueChanged))
        reload();
}

// --- traits

UnitPreferenceTraits::UnitPreferenceTraits()
{
    using Row = std::shared_ptr<UnitPreference>;
    Field& quantity = addField(vork::translate("Quantity"));
    quantity.displayText
        = [](const Row& row, const vork::ModelIndex&) { return row ? row->quantityText() : vork::String(); };
    Field& unit = addField(vork::translate("Unit"));
    unit.flags = vork::ItemEditable; // the in-place unit editor
    unit.displayText
        = [](const Row& row, const vork::ModelIndex&) { return row ? row->unitText() : vork::String(); };
}

// --- model

UnitPreferencesModel::UnitPreferencesModel(SetupItemPtr item)
    : item_(std::move(item))
    , setup_(&item_->setup())
{
    item_->addListener(this);
    setup_->addSetupListener(this);
    load();
}

UnitPreferencesModel::~UnitPreferencesModel()
{
    item_->removeListener(this);
    try {
        item_->setup().removeSetupListener(this);
    } catch (const vork::Exception&) {
        // the setup has gone; it holds no listeners any more
    }
}

void UnitPreferencesModel::sort(vork::Model*, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    if (mode != vork::ModelSortMode::Ascending && mode != vork::ModelSortMode::Descending)
        return;
    const int n = size();
    std::vector<std::wstring> keys(static_cast<std::size_t>(std::max(n, 0)));
    for (int r = 0; r < n; ++r)
        keys[std::size_t(r)] = text(index(r, column), vork::RoleDisplay).Lower().ToStdWstring();
    auto key = [&](int row) -> const std::wstring& {
        static const std::wstring none;
        return row >= 0 && row < n ? keys[std::size_t(row)] : none;
    };
    if (mode == vork::ModelSortMode::Ascending)
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return key(a) < key(b); });
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return key(b) < key(a); });
}

void UnitPreferencesModel::load()
{
    SetupGroupPtr group = item_->childGroup(TID_UNIT_PREFERENCES, true);
    for (int i = 0; i < group->size(); ++i)
        if (SetupItemPtr child = group->item(i)) {
            append(std::make_shared<UnitPreference>(child));
            notifyAllChanged();
        }
}

void UnitPreferencesModel::add(const vork::UnitAndQuantity& units)
{
    SetupItemPtr child = item_->appendChild(TID_UNIT_PREFERENCES);
    if (!child)
        return;
    child->insertUtf16(VID_UNITS, units.text());
    append(std::make_shared<UnitPreference>(child));
    notifyAllChanged();
}

int UnitPreferencesModel::findByQuantity(const vork::String& quantity) const
{
    for (int r = 0; r < size(); ++r)
        if (at(r)->units().quantity == quantity)
            return r;
    return -1;
}

void UnitPreferencesModel::addIfMissing(const vork::String& text)
{
    const vork::UnitAndQuantity units = vork::UnitAndQuantity::fromText(text);
    if (findByQuantity(units.quantity) < 0)
        add(units);
}

void UnitPreferencesModel::applyEntry(const vork::String& text)
{
    const vork::UnitAndQuantity units = vork::UnitAndQuantity::fromText(text);
    const int row = findByQuantity(units.quantity);
    if (row >= 0)
        at(row)->setUnits(units);
    else
        addIfMissing(text);
}

namespace {

bool isOneOf(const vork::String& unit, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return unit == vork::String(n); });
}

/// A road distance preference (miles, kilometres) for a length on the scale of a height or an
/// accuracy: the short unit of the same system (feet, metres), so that an altitude never reads in
/// miles.
vork::UnitAndQuantity keepLengthScale(const vork::UnitAndQuantity& given, vork::UnitAndQuantity preferred)
{
    if (given.quantity != vork::String("distance") || !isOneOf(given.unit, { "m", "cm", "mm", "ft", "yd", "in" }))
        return preferred;
    if (preferred.unit == vork::String("mi"))
        preferred.unit = vork::String("ft");
    else if (preferred.unit == vork::String("km"))
        preferred.unit = vork::String("m");
    return preferred;
}

} // namespace

vork::UnitAndQuantity UnitPreferencesModel::preferredUnits(const vork::UnitAndQuantity& units) const
{
    const int row = findByQuantity(units.quantity);
    return row >= 0 ? keepLengthScale(units, at(row)->units()) : units;
}

void UnitPreferencesModel::onNodeEvent(const SetupNodeEvent& event)
{
    if ((event.flags & NodeItem) && (event.flags & NodeValueChanged))
        dirty = true;
    changeFromEditor = traits().editing;
}

void UnitPreferencesModel::endUpdate(bool)
{
    if (!dirty)
        return;
    dirty = false;
    notifyAllChanged();
}

// --- UnitPreferences

UnitPreferences::UnitPreferences(Setup& setup)
{
    SetupGroupPtr top = setup.rootChildren(TID_UNIT_PREFERENCES);
    const int count = top->size();
    SetupItemPtr item = count != 0 ? top->item(0) : top->insert(-1);
    if (!item)
        throw vork::InternalException("UnitPreferences: no unit preferences item");
    model_ = vork::RefCountedGuardedPtr<UnitPreferencesModel>(new UnitPreferencesModel(item));
    addMissingDefaults();
    if (count == 0)
        setAutoApply(false);
    model_->dataChanged.connect(changed);
}

UnitPreferences::~UnitPreferences() = default;

bool UnitPreferences::autoApply() const
{
    return item()->getValueT<std::uint8_t>(VID_AUTO, 0) != 0;
}

void UnitPreferences::setAutoApply(bool on)
{
    SetupUndoScope scope(
        *item(), vork::FormatArgs(vork::translate("Auto-apply unit preferences: %0")).argBool(on));
    item()->insertValueT<std::uint8_t>(VID_AUTO, on ? 1 : 0);
}

void UnitPreferences::addMissingDefaults()
{
    for (const char* entry : unitPresetUs)
        model_->addIfMissing(vork::String(entry));
}

namespace {

void applyPreset(UnitPreferencesModel& model, const char* const (&preset)[6], const char* name)
{
    SetupUndoScope scope(*model.item(), vork::translate(name));
    for (const char* entry : preset)
        model.applyEntry(vork::String(entry));
}

} // namespace

void UnitPreferences::applyPresetUs()
{
    applyPreset(*model_, unitPresetUs, "Set units preset (US)");
}

void UnitPreferences::applyPresetSi()
{
    applyPreset(*model_, unitPresetSi, "Set units preset (SI)");
}

vork::UnitAndQuantity UnitPreferences::preferredUnits(const vork::UnitAndQuantity& units) const
{
    return model_->preferredUnits(units);
}
