// Units, quantities, their list models, unit references and the lookups over the catalogue.
#include "trelliq/mathbase/units.h"

#include <cstring>

namespace zdm {

namespace {

// The length test comes first, so texts of different lengths are told apart without comparing
// their contents.
bool same(const vork::String& a, const vork::String& b)
{
    return a.length() == b.length() && a == b;
}

template <class Model> const UnitQuantity* quantityById(const Model& model, const vork::String& id)
{
    for (const auto& q : model.elements())
        if (q && same(q->id(), id))
            return q.get();
    return nullptr;
}

/// The unit a reference names, in its quantity when that exists, else in the first quantity that
/// has it. Caller holds the catalogue lock.
const Unit* resolve(const UnitReference& ref)
{
    const UnitQuantityModel& catalogue = unitsCatalogue();
    // A quantity that exists settles the search even when it lacks the unit: key "mph" with
    // quantity "distance" gives null, not the mph of speed.
    if (const UnitQuantity* q = catalogue.findQuantity(ref.quantityId))
        return q->findUnit(ref.key);
    // Reached for a missing or unknown quantity id. The first hit wins, so a bare "Hz" resolves to
    // angular_speed (factor 0.159154943) and not to frequency, which stands later in the
    // catalogue.
    for (const auto& q : catalogue.elements())
        if (const Unit* u = q->findUnit(ref.key))
            return u;
    return nullptr;
}

} // namespace

Unit::Unit(const vork::String& title_, const vork::String& symbol_, const vork::String& key_, double factor_,
    double offset_)
    : title(title_)
    , symbol(symbol_)
    , key(key_)
    , factor(factor_)
    , offset(offset_)
{
}

Unit::Unit(const vork::String& title_, const vork::String& symbol_, double factor_, double offset_)
    : Unit(title_, symbol_, symbol_, factor_, offset_)
{
}

Unit::Unit(Unit&& other) noexcept
    : vork::RCObject(other)
    , title(other.title)
    , symbol(other.symbol)
    , key(other.key)
    , factor(other.factor)
    , offset(other.offset)
    , quantityId(other.quantityId)
    , aliases(std::move(other.aliases))
{
    // A moved-from std::list is valid but its contents are unspecified, so clearing it is what
    // guarantees that the source keeps no aliases.
    other.aliases.clear();
}

Unit::Unit(const Unit& other, std::list<vork::String>&& aliases_)
    : Unit(other)
{
    aliases = std::move(aliases_);
    aliases_.clear();
}

Unit::Unit(const Unit& other)
    : vork::RCObject(other)
    , title(other.title)
    , symbol(other.symbol)
    , key(other.key)
    , factor(other.factor)
    , offset(other.offset)
    , quantityId(other.quantityId)
    , aliases(other.aliases)
{
}

Unit& Unit::operator=(const Unit& other)
{
    // The RCObject base is left out, so the target keeps its own base state while taking over the
    // unit's data, quantityId included.
    if (this != &other) {
        title = other.title;
        symbol = other.symbol;
        key = other.key;
        factor = other.factor;
        offset = other.offset;
        quantityId = other.quantityId;
        aliases = other.aliases;
    }
    return *this;
}

Unit::~Unit() = default;

UnitFieldTraits::UnitFieldTraits()
{
    auto& f = addField(vork::String());
    f.displayText = [](const Unit& u, const vork::ModelIndex&) { return u.title + " [" + u.symbol + "]"; };
    // Reads quantityId_ when the text is asked for, since UnitListModel sets the id only after
    // this constructor has run. It captures this, so the traits must not be copied: the copy's
    // function would read the original's id.
    f.altText = [this](const Unit& u, const vork::ModelIndex&) {
        return quantityId_.empty() ? vork::String() : quantityId_ + ":" + u.symbol;
    };
    f.texts[17] = [](const Unit& u, const vork::ModelIndex&) { return u.key; };
}

UnitQuantity::UnitQuantity(const vork::String& id, const vork::String& title)
    : id_(id)
    , title_(title)
    , units_(new UnitListModel(id))
{
}

UnitQuantity::UnitQuantity(const UnitQuantity& other)
    : vork::RCObject(other)
    , id_(other.id_)
    , title_(other.title_)
    , units_(new UnitListModel(other.units_ ? other.units_->traits().quantityId() : other.id_))
{
    // Appends directly instead of through addUnit(), as the copied units bring their quantityId
    // along.
    if (other.units_)
        for (const Unit& u : other.units_->elements())
            units_->append(u);
}

UnitQuantity::~UnitQuantity() = default;

void UnitQuantity::addUnit(const Unit& unit)
{
    units_->append(unit);
    // Stamps the stored copy, which append() put last; the caller's unit keeps its own quantityId.
    // The notification follows, so a listener reads the finished entry.
    units_->at(units_->size() - 1).quantityId = id_;
    units_->notifyAllChanged();
}

const Unit* UnitQuantity::findUnit(const vork::String& text) const
{
    // Three full passes, so a key anywhere in the list beats a symbol nearer the front, and a
    // symbol beats an alias. In speed, "MPH" fails the first two and reaches mph by its alias.
    const auto& list = units_->elements();
    for (const Unit& u : list)
        if (same(u.key, text))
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

const UnitQuantity* UnitQuantityModel::findQuantity(const vork::String& id) const
{
    return quantityById(*this, id);
}

vork::RefCountedGuardedPtr<ConstUnitQuantityModel> UnitQuantityModel::constCopy() const
{
    vork::RefCountedGuardedPtr<ConstUnitQuantityModel> copy(new ConstUnitQuantityModel);
    for (const auto& q : elements()) {
        if (!q)
            continue;
        copy->append(vork::RCPtrConst<UnitQuantity>(new UnitQuantity(*q)));
        copy->notifyAllChanged();
    }
    return copy;
}

const UnitQuantity* findBuiltInQuantity(const vork::String& key)
{
    return unitsCatalogue().findQuantity(key);
}

void splitChannelTitle(ChannelTitleParts& parts)
{
    const std::size_t open = parts.title.find('[');
    if (parts.title.empty() || open == std::string::npos)
        return;
    // For "Engine Speed [rpm]" open is 13 and close 17, so 17 - 13 - 1 = 3 characters from 14 give
    // "rpm", and the first 13 give "Engine Speed" once trimmed. Without a "]", as in "Temp [C",
    // the units run to the end.
    const std::size_t close = parts.title.find(']', open + 1);
    auto trim = [](const std::string& text) {
        const char* blank = " \t\r\n\v\f";
        std::string t = text;
        auto isBlank = [&](char c) { return c == '\0' || std::strchr(blank, c) != nullptr; };
        std::size_t b = 0;
        while (b < t.size() && isBlank(t[b]))
            ++b;
        std::size_t e = t.size();
        while (e > b && isBlank(t[e - 1]))
            --e;
        return t.substr(b, e - b);
    };
    parts.units = trim(
        parts.title.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    parts.name = trim(parts.title.substr(0, open));
}

const UnitQuantity* ConstUnitQuantityModel::findQuantity(const vork::String& id) const
{
    return quantityById(*this, id);
}

vork::String UnitReference::text() const
{
    return quantityId.empty() ? key : quantityId + ":" + key;
}

void UnitReference::normalize()
{
    if (isEmpty())
        return;
    std::lock_guard<std::mutex> guard(unitsCatalogueLock());
    if (const Unit* u = resolve(*this)) {
        quantityId = u->quantityId;
        key = u->key;
    }
}

bool UnitReference::conversionTo(const UnitReference& target, double& scale, double& offset) const
{
    // No other quantity is searched here, so a reference without a quantity id has to go through
    // normalize() first.
    if (!same(quantityId, target.quantityId))
        return false;
    std::lock_guard<std::mutex> guard(unitsCatalogueLock());
    const UnitQuantity* q = unitsCatalogue().findQuantity(quantityId);
    if (!q)
        return false;
    const Unit* from = q->findUnit(key);
    const Unit* to = q->findUnit(target.key);
    if (!from || !to)
        return false;
    const units::LinearConversion c
        = units::linearConversion(from->factor, from->offset, to->factor, to->offset);
    // Assigned only once both units are known. From C to F the pair is 1.8 and 32, so 100 becomes
    // 1.8 * 100 + 32 = 212.
    scale = c.gain;
    offset = c.offset;
    return true;
}

bool findUnitByName(const vork::String& quantityId, const vork::String& name, Unit& out)
{
    std::lock_guard<std::mutex> guard(unitsCatalogueLock());
    const UnitQuantity* q = unitsCatalogue().findQuantity(quantityId);
    const Unit* u = q ? q->findUnit(name) : nullptr;
    // Copied while the guard is held, because the pointer leads into the catalogue; out is
    // untouched when nothing matches.
    if (u)
        out = *u;
    return u != nullptr;
}

bool findUnitByKey(const vork::String& text, Unit& out)
{
    std::lock_guard<std::mutex> guard(unitsCatalogueLock());
    for (const auto& q : unitsCatalogue().elements())
        if (const Unit* u = q->findUnit(text)) {
            out = *u;
            return true;
        }
    return false;
}

} // namespace zdm
