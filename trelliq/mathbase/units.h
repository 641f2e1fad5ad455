// Units of the math engine: zdm::Unit, zdm::UnitQuantity and their list models, the process-wide
// catalogue of quantities with its lock and snapshot, zdm::UnitReference and the conversion between
// two units of one quantity (the rule of trelliq/setup/unit_conversion.h).
#pragma once

#include <list>
#include <mutex>
#include <string>

#include "trelliq/setup/unit_conversion.h"
#include "vork/model/list_model.h"
#include "vork/signals/refcount.h"

namespace zdm {

/// One unit; lives as a value in its quantity's unit list.
class Unit : public vork::RCObject
{
public:
    Unit() = default;
    Unit(const vork::String& title, const vork::String& symbol, const vork::String& key, double factor,
        double offset);
    /// The key is the symbol.
    Unit(const vork::String& title, const vork::String& symbol, double factor, double offset);
    Unit(const Unit& other);
    /// Texts copied; the aliases taken over (the source keeps none).
    Unit(Unit&& other) noexcept;
    /// A copy given the prepared aliases, which are moved in.
    Unit(const Unit& other, std::list<vork::String>&& aliases);
    Unit& operator=(const Unit& other);
    ~Unit() override;

    vork::String title; ///< translated display name
    vork::String symbol; ///< display symbol, may hold non-ASCII characters
    vork::String key; ///< identifier in stored data and math texts
    double factor = 1.0; ///< a base-unit value v reads factor * v + offset in this unit
    double offset = 0.0;
    vork::String quantityId; ///< set when the unit is added to a quantity
    std::list<vork::String> aliases;
};

/// Unit texts: role 5 "title [symbol]", role 17 the key, role 6 "quantity id:symbol" (empty without
/// a quantity id), every other role empty.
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

/// The units of one quantity in catalogue order; the first is the base unit.
class UnitListModel final : public vork::DequeModel<Unit, UnitFieldTraits>
{
public:
    explicit UnitListModel(const vork::String& quantityId) { traits().setQuantityId(quantityId); }
};

/// One physical quantity with its units. Held by vork::RCPtr.
class UnitQuantity : public vork::RCObject
{
public:
    UnitQuantity(const vork::String& id, const vork::String& title);
    /// A deep copy: a new unit list holding copies of the source's units.
    UnitQuantity(const UnitQuantity& other);
    UnitQuantity& operator=(const UnitQuantity&) = delete;
    ~UnitQuantity() override;

    const vork::String& id() const { return id_; }
    const vork::String& title() const { return title_; }
    const UnitListModel& units() const { return *units_; }

    /// Appends a copy and stamps this quantity's id into it.
    void addUnit(const Unit& unit);
    /// The unit whose key equals the text, else whose symbol, else one of whose aliases does
    /// (exact comparisons, first in catalogue order); null when none. Points into the list.
    const Unit* findUnit(const vork::String& text) const;

private:
    vork::String id_;
    vork::String title_;
    vork::RefCountedGuardedPtr<UnitListModel> units_;
};

/// Quantity texts: the title for roles 5 and 6.
template <class P> class UnitQuantityFieldTraits : public vork::FieldTraits<P>
{
public:
    UnitQuantityFieldTraits()
    {
        auto& f = this->addField(vork::String());
        f.displayText = [](const P& q, const vork::ModelIndex&) { return q ? q->title() : vork::String(); };
        f.altText = f.displayText;
    }
};

/// The catalogue's own list of quantities.
class UnitQuantityModel final
    : public vork::DequeModel<vork::RCPtr<UnitQuantity>, UnitQuantityFieldTraits<vork::RCPtr<UnitQuantity>>>
{
public:
    /// The quantity with that id, or null.
    const UnitQuantity* findQuantity(const vork::String& id) const;
    /// A new read-only list holding deep copies of every quantity, in order (shares nothing with
    /// this list).
    vork::RefCountedGuardedPtr<class ConstUnitQuantityModel> constCopy() const;
};

/// A read-only snapshot holding the same quantity objects as the catalogue.
class ConstUnitQuantityModel final : public vork::DequeModel<vork::RCPtrConst<UnitQuantity>,
                                         UnitQuantityFieldTraits<vork::RCPtrConst<UnitQuantity>>>
{
public:
    const UnitQuantity* findQuantity(const vork::String& id) const;
};

/// The catalogue, built on first use (titles translated then) and never changed afterwards. Read it
/// only under unitsCatalogueLock(), or read a snapshot.
const UnitQuantityModel& unitsCatalogue();
/// The catalogue's quantity whose id equals the key exactly (case-sensitive), or null. Takes no
/// lock: the caller holds unitsCatalogueLock() while calling and while using the result.
const UnitQuantity* findBuiltInQuantity(const vork::String& key);
/// The process-wide lock of the catalogue's lookups. Never held across calls into other code.
std::mutex& unitsCatalogueLock();
/// A counted read-only snapshot of the catalogue; the same one while the catalogue is unchanged.
/// Any thread.
vork::RefCountedGuardedPtr<ConstUnitQuantityModel> unitsCatalogueSnapshot();

/// A unit named by its key (or symbol or alias) and its quantity id.
struct UnitReference
{
    vork::String key;
    vork::String quantityId;

    bool isEmpty() const { return key.empty() && quantityId.empty(); }
    /// "quantity:key", or the bare key without a quantity id.
    vork::String text() const;
    /// Resolves the unit (within quantityId when that quantity exists, else in every quantity in
    /// catalogue order) and stores the found unit's quantity id and key. An empty reference and a
    /// unit not found are left as they are.
    void normalize();
    /// The pair converting a value in this unit to the target unit (target = scale * value +
    /// offset). False, with scale and offset untouched, unless both name the same quantity and both
    /// units are found in it.
    bool conversionTo(const UnitReference& target, double& scale, double& offset) const;

    friend bool operator==(const UnitReference& a, const UnitReference& b)
    {
        return a.key == b.key && a.quantityId == b.quantityId;
    }
};

/// Under the catalogue lock, copies the unit of that name (key, symbol or alias) in the quantity
/// with that id into out; false when there is none.
bool findUnitByName(const vork::String& quantityId, const vork::String& name, Unit& out);
/// The same across all quantities in catalogue order.
bool findUnitByKey(const vork::String& text, Unit& out);

/// A channel title written as a name and its units in square brackets, split into both parts.
struct ChannelTitleParts
{
    std::string title;
    std::string name;
    std::string units;
};

/// With a "[" in the title: the units become the text after the first "[" up to the next "]" (or the
/// end), the name the text before it, both trimmed of white space and NUL characters. An empty
/// title or one without "[" leaves name and units as they are.
void splitChannelTitle(ChannelTitleParts& parts);

} // namespace zdm
