// Units and quantities of measure: Unit, UnitQuantity with its unit list, the quantity list models
// and the lookups over them. Every unit of a quantity is its reference unit times a factor plus an
// offset (unit_conversion.h).
#pragma once

#include <list>
#include <optional>

#include "trelliq/setup/unit_and_quantity.h"
#include "trelliq/setup/unit_conversion.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"
#include "vork/signals/refcount.h"

/// One unit of measure. Lives as a value in a quantity's unit list.
class Unit : public vork::RCObject
{
public:
    Unit() = default;
    Unit(const vork::String& name, const vork::String& symbol, const vork::String& plainSymbol, double factor,
        double offset);
    /// The one symbol is both the display and the plain symbol.
    Unit(const vork::String& name, const vork::String& symbol, double factor, double offset);
    /// A copy whose aliases are the given ones (the list is left empty).
    Unit(const Unit& unit, std::list<vork::String>&& aliases);
    Unit(const Unit& other);
    /// Takes over the aliases; texts and numbers are copied.
    Unit(Unit&& other) noexcept;
    Unit& operator=(const Unit& other);
    Unit& operator=(Unit&& other) noexcept;
    ~Unit() override;

    vork::String name; ///< translated display name
    vork::String symbol; ///< display symbol, may hold non-ASCII characters
    vork::String plainSymbol; ///< the symbol in ASCII: the key stored in setups
    double factor = 1.0;
    double offset = 0.0;
    vork::String quantity; ///< identifier of the quantity that lists the unit; empty until added
    std::list<vork::String> aliases; ///< further spellings it is found under
};

/// Texts of a unit: kind 5 "name [symbol]", kind 6 "quantity:symbol" (empty without a quantity
/// identifier), kind 17 the plain symbol.
class UnitFieldTraits : public vork::FieldTraits<Unit>
{
public:
    UnitFieldTraits();
    UnitFieldTraits(const UnitFieldTraits&) = delete;
    UnitFieldTraits& operator=(const UnitFieldTraits&) = delete;

    const vork::String& quantityId() const { return quantityId_; }
    void setQuantityId(const vork::String& id) { quantityId_ = id; }

private:
    vork::String quantityId_;
};

/// The units of one quantity, in the order they were added; one column.
class UnitListModel final : public vork::DequeModel<Unit, UnitFieldTraits>, public vork::ModelSortPolicy
{
public:
    explicit UnitListModel(const vork::String& quantityId) { traits().setQuantityId(quantityId); }
    /// 7 for a row inside the list, 0 otherwise.
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    /// Rows by their kind-5 text, ignoring case; order 1 ascending, 2 descending, else unchanged.
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
};

/// One physical quantity with its units. Always held by vork::RCPtr.
class UnitQuantity : public vork::RCObject
{
public:
    /// An empty unit list whose traits carry the identifier.
    UnitQuantity(const vork::String& id, const vork::String& name);
    /// Deep copy: a new unit list with copies of every unit.
    UnitQuantity(const UnitQuantity& other);
    UnitQuantity& operator=(const UnitQuantity&) = delete;
    ~UnitQuantity() override;

    const vork::String& id() const { return id_; }
    const vork::String& name() const { return name_; }
    UnitListModel& units() { return *units_; }
    const UnitListModel& units() const { return *units_; }

    /// Appends a copy (rows-inserted, then the changed notification) and stamps the quantity's
    /// identifier into the copy. The caller's unit is not changed.
    void addUnit(const Unit& unit);
    /// The unit whose plain symbol, else symbol, else one of whose aliases equals the text exactly;
    /// null when none. Points into the list.
    Unit* findUnit(const vork::String& text);
    const Unit* findUnit(const vork::String& text) const;

private:
    vork::String id_;
    vork::String name_;
    vork::RefCountedGuardedPtr<UnitListModel> units_;
};

/// Texts of a quantity: its name for kinds 5 and 6, empty otherwise.
template <class P> class UnitQuantityFieldTraits : public vork::FieldTraits<P>
{
public:
    UnitQuantityFieldTraits()
    {
        auto& f = this->addField(vork::String());
        f.displayText = [](const P& q, const vork::ModelIndex&) { return q ? q->name() : vork::String(); };
        f.altText = f.displayText;
    }
};

class UnitQuantityModel;
class ConstUnitQuantityModel;

/// A list of quantities, one per row.
template <class P>
class TUnitQuantityModel : public vork::DequeModel<P, UnitQuantityFieldTraits<P>>,
                           public vork::ModelSortPolicy
{
public:
    /// Adds the quantity as the last row: rows-inserted, then the changed notification.
    void append(P quantity);
    /// A new constant model holding a deep copy of every quantity.
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> makeConstCopy() const;
    /// The same into an editable model.
    vork::RefCountedGuardedPtr<UnitQuantityModel> clone() const;
    /// The row of the first quantity with that identifier, -1 when none.
    int findQuantity(const vork::String& id) const;
    /// The conversion between two units of one quantity (quantity identifiers equal exactly, both
    /// units found with UnitQuantity::findUnit): a value in `to` is gain * value in `from` + offset.
    /// False, with gain and offset untouched, when either is not found or the quantities differ.
    bool conversion(const vork::UnitAndQuantity& from, const vork::UnitAndQuantity& to, double& gain,
        double& offset) const;

    std::uint32_t flags(const vork::ModelIndex& index) const override;
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
};

class UnitQuantityModel final : public TUnitQuantityModel<vork::RCPtr<UnitQuantity>>
{
};

class ConstUnitQuantityModel final : public TUnitQuantityModel<vork::RCPtrConst<UnitQuantity>>
{
};

extern template class TUnitQuantityModel<vork::RCPtr<UnitQuantity>>;
extern template class TUnitQuantityModel<vork::RCPtrConst<UnitQuantity>>;

// Lookups over a quantity list: only quantity identifiers and plain symbols count, compared exactly;
// the first match in row order wins. None of them throws.

/// The unit list of the first quantity with that identifier, or null.
const UnitListModel* findQuantityUnits(const UnitQuantityModel& quantities, const vork::String& id);
const UnitListModel* findQuantityUnits(const ConstUnitQuantityModel& quantities, const vork::String& id);
/// The first unit of the list with that plain symbol, or null.
const Unit* findUnitByPlainSymbol(const vork::String& plainSymbol, const UnitListModel* units);
/// The display symbol of the unit with that plain symbol in that quantity; empty when not found.
vork::String lookupUnitSymbol(
    const UnitQuantityModel& quantities, const vork::String& plainSymbol, const vork::String& quantityId);
vork::String lookupUnitSymbol(const ConstUnitQuantityModel& quantities, const vork::String& plainSymbol,
    const vork::String& quantityId);
/// A unit path is "quantity:plain symbol" (both trimmed; the identifier is handed back at once) or a
/// bare plain symbol (searched in every quantity; the finder's identifier is handed back).
const Unit* findUnitByPath(
    const vork::String& path, const UnitQuantityModel& quantities, vork::String& quantityId);
const Unit* findUnitByPath(
    const vork::String& path, const ConstUnitQuantityModel& quantities, vork::String& quantityId);

/// The conversion from one unit to another of the same quantity; none for different quantities.
std::optional<units::LinearConversion> unitConversion(const Unit& source, const Unit& target);
