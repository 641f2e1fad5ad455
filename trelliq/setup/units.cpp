// Units, quantities, their list models and the lookups by plain symbol and unit path.
#include "trelliq/setup/units.h"

#include <algorithm>

namespace {

bool same(const vork::String& a, const vork::String& b)
{
    return a.length() == b.length() && a == b;
}

int compareNoCase(const vork::Model& model, int a, int b)
{
    return model.text(model.index(a, 0), vork::RoleDisplay)
        .CmpNoCase(model.text(model.index(b, 0), vork::RoleDisplay));
}

void sortRows(const vork::Model& model, vork::ModelRowMap& rows, vork::ModelSortMode mode)
{
    if (mode == vork::ModelSortMode::Ascending)
        std::sort(rows.begin(), rows.end(), [&](int a, int b) { return compareNoCase(model, a, b) < 0; });
    else if (mode == vork::ModelSortMode::Descending)
        std::sort(rows.begin(), rows.end(), [&](int a, int b) { return compareNoCase(model, a, b) > 0; });
}

} // namespace

// --- Unit

Unit::Unit(const vork::String& name_, const vork::String& symbol_, const vork::String& plainSymbol_,
    double factor_, double offset_)
    : name(name_)
    , symbol(symbol_)
    , plainSymbol(plainSymbol_)
    , factor(factor_)
    , offset(offset_)
{
}

Unit::Unit(const vork::String& name_, const vork::String& symbol_, double factor_, double offset_)
    : Unit(name_, symbol_, symbol_, factor_, offset_)
{
}

Unit::Unit(const Unit& unit, std::list<vork::String>&& aliases_)
    : Unit(unit)
{
    aliases.clear();
    aliases.splice(aliases.end(), aliases_);
}

Unit::Unit(const Unit& other)
    : vork::RCObject(other)
    , name(other.name)
    , symbol(other.symbol)
    , plainSymbol(other.plainSymbol)
    , factor(other.factor)
    , offset(other.offset)
    , quantity(other.quantity)
    , aliases(other.aliases)
{
}

Unit::Unit(Unit&& other) noexcept
    : vork::RCObject(other)
    , name(other.name)
    , symbol(other.symbol)
    , plainSymbol(other.plainSymbol)
    , factor(other.factor)
    , offset(other.offset)
    , quantity(other.quantity)
{
    aliases.splice(aliases.end(), other.aliases);
}

Unit& Unit::operator=(const Unit& other)
{
    if (this != &other) {
        name = other.name;
        symbol = other.symbol;
        plainSymbol = other.plainSymbol;
        factor = other.factor;
        offset = other.offset;
        quantity = other.quantity;
        aliases = other.aliases;
    }
    return *this;
}

Unit& Unit::operator=(Unit&& other) noexcept
{
    if (this != &other) {
        name = other.name;
        symbol = other.symbol;
        plainSymbol = other.plainSymbol;
        factor = other.factor;
        offset = other.offset;
        quantity = other.quantity;
        aliases.clear();
        aliases.splice(aliases.end(), other.aliases);
    }
    return *this;
}

Unit::~Unit() = default;

// --- unit lists

UnitFieldTraits::UnitFieldTraits()
{
    auto& f = addField(vork::String());
    f.displayText = [](const Unit& u, const vork::ModelIndex&) { return u.name + " [" + u.symbol + "]"; };
    f.altText = [this](const Unit& u, const vork::ModelIndex&) {
        return quantityId_.empty() ? vork::String() : quantityId_ + ":" + u.symbol;
    };
    f.texts[17] = [](const Unit& u, const vork::ModelIndex&) { return u.plainSymbol; };
}

std::uint32_t UnitListModel::flags(const vork::ModelIndex& index) const
{
    return validRow(index.row()) ? std::uint32_t(vork::ItemPlain) : 0u;
}

void UnitListModel::sort(vork::Model* source, vork::ModelRowMap& rows, int, vork::ModelSortMode mode)
{
    sortRows(source ? *source : *this, rows, mode);
}

// --- quantities

UnitQuantity::UnitQuantity(const vork::String& id, const vork::String& name)
    : id_(id)
    , name_(name)
    , units_(new UnitListModel(id))
{
}

UnitQuantity::UnitQuantity(const UnitQuantity& other)
    : vork::RCObject(other)
    , id_(other.id_)
    , name_(other.name_)
    , units_(new UnitListModel(other.id_))
{
    if (other.units_)
        for (const Unit& u : other.units_->elements())
            units_->append(u);
}

UnitQuantity::~UnitQuantity() = default;

void UnitQuantity::addUnit(const Unit& unit)
{
    units_->append(unit);
    units_->notifyAllChanged();
    units_->at(units_->size() - 1).quantity = id_;
}

const Unit* UnitQuantity::findUnit(const vork::String& text) const
{
    const auto& list = units_->elements();
    for (const Unit& u : list)
        if (same(u.plainSymbol, text))
            return &u;
    for (const Unit& u : list)
        if (same(u.symbol, text))
            return &u;
    for (const Unit& u : list)
        for (const vork::String& alias : u.aliases)
            if (same(alias, text))
                return &u;
    return nullptr;
}

Unit* UnitQuantity::findUnit(const vork::String& text)
{
    return const_cast<Unit*>(static_cast<const UnitQuantity*>(this)->findUnit(text));
}

// --- unit references

namespace vork {

UnitAndQuantity UnitAndQuantity::fromText(const String& text)
{
    const std::size_t colon = text.find(L':');
    if (colon == String::npos)
        return { text, String() };
    return { text.mid(colon + 1), text.mid(0, colon) };
}

String UnitAndQuantity::text() const
{
    return quantity.empty() ? unit : quantity + ":" + unit;
}

} // namespace vork

// --- quantity lists

template <class P> void TUnitQuantityModel<P>::append(P quantity)
{
    vork::DequeModel<P, UnitQuantityFieldTraits<P>>::append(std::move(quantity));
    this->notifyAllChanged();
}

template <class P>
vork::RefCountedGuardedPtr<ConstUnitQuantityModel> TUnitQuantityModel<P>::makeConstCopy() const
{
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> copy(new ConstUnitQuantityModel);
    for (const P& q : this->elements())
        if (q) {
            vork::RCPtrConst<UnitQuantity> c(new UnitQuantity(*q));
            copy->append(c);
        }
    return copy;
}

template <class P> vork::RefCountedGuardedPtr<UnitQuantityModel> TUnitQuantityModel<P>::clone() const
{
    vork::RefCountedGuardedPtr<UnitQuantityModel> copy(new UnitQuantityModel);
    for (const P& q : this->elements())
        if (q) {
            vork::RCPtr<UnitQuantity> c(new UnitQuantity(*q));
            copy->append(c);
        }
    return copy;
}

template <class P> int TUnitQuantityModel<P>::findQuantity(const vork::String& id) const
{
    for (int row = 0; row < this->size(); ++row)
        if (const auto& q = this->at(row); q && same(q->id(), id))
            return row;
    return -1;
}

template <class P>
bool TUnitQuantityModel<P>::conversion(
    const vork::UnitAndQuantity& from, const vork::UnitAndQuantity& to, double& gain, double& offset) const
{
    if (!same(from.quantity, to.quantity))
        return false;
    const int row = findQuantity(from.quantity);
    if (row < 0 || !this->at(row))
        return false;
    const Unit* source = this->at(row)->findUnit(from.unit);
    const Unit* target = this->at(row)->findUnit(to.unit);
    if (!source || !target)
        return false;
    const units::LinearConversion c
        = units::linearConversion(source->factor, source->offset, target->factor, target->offset);
    gain = c.gain;
    offset = c.offset;
    return true;
}

template <class P> std::uint32_t TUnitQuantityModel<P>::flags(const vork::ModelIndex& index) const
{
    return this->validRow(index.row()) ? std::uint32_t(vork::ItemPlain) : 0u;
}

template <class P>
void TUnitQuantityModel<P>::sort(vork::Model* source, vork::ModelRowMap& rows, int, vork::ModelSortMode mode)
{
    sortRows(source ? *source : *this, rows, mode);
}

template class TUnitQuantityModel<vork::RCPtr<UnitQuantity>>;
template class TUnitQuantityModel<vork::RCPtrConst<UnitQuantity>>;

// --- lookups

namespace {

template <class Model> const UnitListModel* quantityUnits(const Model& quantities, const vork::String& id)
{
    const int row = quantities.findQuantity(id);
    return row < 0 ? nullptr : &quantities.at(row)->units();
}

template <class Model>
vork::String symbolOf(
    const Model& quantities, const vork::String& plainSymbol, const vork::String& quantityId)
{
    const Unit* u = findUnitByPlainSymbol(plainSymbol, quantityUnits(quantities, quantityId));
    return u ? u->symbol : vork::String();
}

template <class Model>
const Unit* unitByPath(const vork::String& path, const Model& quantities, vork::String& quantityId)
{
    const std::size_t colon = path.find(L':');
    if (colon == vork::String::npos) {
        for (const auto& q : quantities.elements())
            if (q)
                if (const Unit* u = findUnitByPlainSymbol(path, &q->units())) {
                    quantityId = q->id();
                    return u;
                }
        return nullptr;
    }
    // trimmed at both ends; trimmed() also drops trailing NUL units, which a unit text never holds
    const vork::String id = path.mid(0, colon).trimmed();
    const vork::String plain = path.mid(colon + 1).trimmed();
    quantityId = id;
    return findUnitByPlainSymbol(plain, quantityUnits(quantities, id));
}

} // namespace

const UnitListModel* findQuantityUnits(const UnitQuantityModel& quantities, const vork::String& id)
{
    return quantityUnits(quantities, id);
}

const UnitListModel* findQuantityUnits(const ConstUnitQuantityModel& quantities, const vork::String& id)
{
    return quantityUnits(quantities, id);
}

const Unit* findUnitByPlainSymbol(const vork::String& plainSymbol, const UnitListModel* units)
{
    if (!units)
        return nullptr;
    for (const Unit& u : units->elements())
        if (same(u.plainSymbol, plainSymbol))
            return &u;
    return nullptr;
}

vork::String lookupUnitSymbol(
    const UnitQuantityModel& quantities, const vork::String& plainSymbol, const vork::String& quantityId)
{
    return symbolOf(quantities, plainSymbol, quantityId);
}

vork::String lookupUnitSymbol(
    const ConstUnitQuantityModel& quantities, const vork::String& plainSymbol, const vork::String& quantityId)
{
    return symbolOf(quantities, plainSymbol, quantityId);
}

const Unit* findUnitByPath(
    const vork::String& path, const UnitQuantityModel& quantities, vork::String& quantityId)
{
    return unitByPath(path, quantities, quantityId);
}

const Unit* findUnitByPath(
    const vork::String& path, const ConstUnitQuantityModel& quantities, vork::String& quantityId)
{
    return unitByPath(path, quantities, quantityId);
}

std::optional<units::LinearConversion> unitConversion(const Unit& source, const Unit& target)
{
    if (!same(source.quantity, target.quantity))
        return std::nullopt;
    return units::linearConversion(source.factor, source.offset, target.factor, target.offset);
}
