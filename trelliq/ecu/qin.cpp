#include "trelliq/ecu/qin.h"

#include <algorithm>

#include "trelliq/ecu/calibration_interface.h"

namespace vorkcom {

using vork::String;

namespace {

template <class T> T* at(const std::vector<std::unique_ptr<T>>& list, std::int32_t position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(position)].get();
}

// Copies of every item of a list, made by the copy constructor of the list's class.
template <class T> std::vector<std::unique_ptr<T>> copyList(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(list.size());
    for (const auto& item : list)
        copy.push_back(item ? std::make_unique<T>(*item) : nullptr);
    return copy;
}

template <class T> void bindList(Qin& qin, std::vector<std::unique_ptr<T>>& list)
{
    for (const auto& item : list)
        if (item)
            item->setQin(&qin);
}

struct LoaderHook
{
    void* object = nullptr;
    Qin::Loader function = nullptr;
};

LoaderHook& loaderHook()
{
    static LoaderHook hook;
    return hook;
}

template <class T> T& append(Qin& qin, std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item)
{
    item->setQin(&qin);
    item->setIndex(static_cast<std::int32_t>(list.size()));
    list.push_back(std::move(item));
    return *list.back();
}

bool sameNameIgnoringCase(const String& a, const String& b)
{
    return a.length() == b.length() && a.CmpNoCase(b) == 0;
}

} // namespace

String foldName(const String& name)
{
    std::wstring folded = name.ToStdWstring();
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return String(folded);
}

Qin::Qin()
{
    auto bind = [this](QinItem& item) { item.setQin(this); };
    std::for_each(registers.begin(), registers.end(), bind);
    bind(logBuffer);
    std::for_each(fixedStrings.begin(), fixedStrings.end(), bind);
    std::for_each(securityChars.begin(), securityChars.end(), bind);
}

Qin::Qin(const Qin& other)
    : vork::RefCountedGuardedObject()
    , name(other.name)
    , identity(other.identity)
    , defaultByteOrder(other.defaultByteOrder)
    , optionDrivenNames(other.optionDrivenNames)
    , rawEnumerations(other.rawEnumerations)
    , addressBlocks(other.addressBlocks)
    , registers(other.registers)
    , logBuffer(other.logBuffer)
    , fixedStrings(other.fixedStrings)
    , security(other.security)
    , securityChars(other.securityChars)
    , options_(copyList(other.options_))
    , channels_(copyList(other.channels_))
    , tables_(copyList(other.tables_))
    , maps_(copyList(other.maps_))
    , regions_(copyList(other.regions_))
    , userScalars_(copyList(other.userScalars_))
    , strings_(copyList(other.strings_))
    , logMaps_(copyList(other.logMaps_))
    , enumerations_(copyList(other.enumerations_))
    , channelTables_(copyList(other.channelTables_))
    , profiles_(copyList(other.profiles_))
    , categories_(copyList(other.categories_))
    , dataStream_(other.dataStream_ ? std::make_unique<DataStream>(*other.dataStream_) : nullptr)
{
    for (EcuRegister& item : registers)
        item.setQin(this);
    logBuffer.setQin(this);
    for (std::size_t i = 0; i < 4; ++i)
        fixedStrings[i].setQin(this);
    fixedStrings[5].setQin(this);
    fixedStrings[4].setQin(this);
    for (SecurityChar& item : securityChars)
        item.setQin(this);
    if (dataStream_)
        dataStream_->setQin(this);
    bindList(*this, options_);
    bindList(*this, channels_);
    bindList(*this, tables_);
    bindList(*this, maps_);
    bindList(*this, regions_);
    bindList(*this, userScalars_);
    bindList(*this, strings_);
    bindList(*this, logMaps_);
    bindList(*this, enumerations_);
    bindList(*this, channelTables_);
    bindList(*this, profiles_);
    bindList(*this, categories_);
}

Qin::~Qin()
{
    if (calibration_)
        calibration_->destroyed.disconnect(static_cast<const vork::GuardedObject*>(this));
}

vork::String Qin::versionText() const
{
    const std::string version = versionOf(identity);
    return vork::String::fromUtf8(version.data(), version.size());
}

void Qin::setLoader(void* object, Loader function)
{
    loaderHook() = LoaderHook { object, function };
}

vork::RefCountedGuardedPtr<Qin> loadQin(const EcuIdentity& identity)
{
    vork::RefCountedGuardedPtr<Qin> result;
    const LoaderHook hook = loaderHook();
    if (!hook.object && !hook.function)
        return result;
    if (hook.function)
        hook.function(hook.object, result, identity);
    return result;
}

Option& Qin::addOption(std::unique_ptr<Option> item)
{
    return append(*this, options_, std::move(item));
}

Parameter& Qin::addChannel(std::unique_ptr<Parameter> item)
{
    return append(*this, channels_, std::move(item));
}

Table& Qin::addTable(std::unique_ptr<Table> item)
{
    return append(*this, tables_, std::move(item));
}

Map& Qin::addMap(std::unique_ptr<Map> item)
{
    return append(*this, maps_, std::move(item));
}

LogMap& Qin::addLogMap(std::unique_ptr<LogMap> item)
{
    return append(*this, logMaps_, std::move(item));
}

ParameterTable& Qin::addChannelTable(std::unique_ptr<ParameterTable> item)
{
    return append(*this, channelTables_, std::move(item));
}

void Qin::setDataStream(std::unique_ptr<DataStream> stream)
{
    dataStream_ = std::move(stream);
    if (dataStream_)
        dataStream_->setQin(this);
}

Region& Qin::addRegion(std::unique_ptr<Region> item)
{
    return append(*this, regions_, std::move(item));
}

UserScalar& Qin::addUserScalar(std::unique_ptr<UserScalar> item)
{
    return append(*this, userScalars_, std::move(item));
}

EcuString& Qin::addString(std::unique_ptr<EcuString> item)
{
    return append(*this, strings_, std::move(item));
}

Enumeration& Qin::addEnumeration(std::unique_ptr<Enumeration> item)
{
    return append(*this, enumerations_, std::move(item));
}

Profile& Qin::addProfile(std::unique_ptr<Profile> item)
{
    return append(*this, profiles_, std::move(item));
}

Category& Qin::addCategory(std::unique_ptr<Category> item)
{
    return append(*this, categories_, std::move(item));
}

Option* Qin::optionAt(std::int32_t position) const
{
    return at(options_, position);
}

Parameter* Qin::channelAt(std::int32_t position) const
{
    return at(channels_, position);
}

Table* Qin::tableAt(std::int32_t position) const
{
    return at(tables_, position);
}

Map* Qin::mapAt(std::int32_t position) const
{
    return at(maps_, position);
}

LogMap* Qin::logMapAt(std::int32_t position) const
{
    return at(logMaps_, position);
}

ParameterTable* Qin::channelTableAt(std::int32_t position) const
{
    return at(channelTables_, position);
}

LogMapTarget* Qin::logMapTargetAt(std::int32_t position) const
{
    LogMap* map = logMapAt(position);
    return map ? map->target() : nullptr;
}

Region* Qin::regionAt(std::int32_t position) const
{
    return at(regions_, position);
}

UserScalar* Qin::userScalarAt(std::int32_t position) const
{
    return at(userScalars_, position);
}

EcuString* Qin::stringAt(std::int32_t position) const
{
    return at(strings_, position);
}

Enumeration* Qin::enumerationAt(std::int32_t position) const
{
    return at(enumerations_, position);
}

Profile* Qin::profileAt(std::int32_t position) const
{
    return at(profiles_, position);
}

Category* Qin::categoryAt(std::int32_t position) const
{
    return at(categories_, position);
}

SecurityChar* Qin::securityCharAt(std::int32_t position)
{
    if (position < 0 || position >= 6)
        return nullptr;
    return &securityChars[static_cast<std::size_t>(position)];
}

// ---------------------------------------------------------------------------------------------
// Names

template <class T>
QinItem* Qin::findByName(NameCache& cache, const std::vector<std::unique_ptr<T>>& list, const String& name,
    bool caseSensitive, bool withOldNames)
{
    if (cache.byFoldedName.empty()) {
        cache = NameCache();
        for (const auto& item : list) {
            if (!item)
                continue;
            if (item->nameOption() >= 0)
                cache.dynamicItems.push_back(item.get());
            const String& stored = item->QinItem::storedName();
            cache.byName.emplace(stored, item.get());
            cache.byFoldedName.emplace(foldName(stored), item.get());
            for (std::uint32_t i = 0; i < item->oldNameCount(); ++i) {
                const String old = item->oldName(i);
                cache.byOldName.emplace(old, item.get());
                cache.byFoldedOldName.emplace(foldName(old), item.get());
            }
        }
    }
    if (optionDrivenNames) {
        for (QinItem* item : cache.dynamicItems) {
            const String& shown = item->name(nullptr);
            if (caseSensitive ? shown == name : sameNameIgnoringCase(shown, name))
                return item;
        }
    }
    auto lookup
        = [&](const std::map<String, QinItem*>& exact, const std::map<String, QinItem*>& folded) -> QinItem* {
        const auto& map = caseSensitive ? exact : folded;
        const auto found = map.find(caseSensitive ? name : foldName(name));
        return found == map.end() ? nullptr : found->second;
    };
    if (QinItem* found = lookup(cache.byName, cache.byFoldedName))
        return found;
    if (withOldNames)
        return lookup(cache.byOldName, cache.byFoldedOldName);
    return nullptr;
}

Parameter* Qin::findChannel(const String& name, bool caseSensitive, bool withOldNames)
{
    return static_cast<Parameter*>(findByName(channelNames_, channels_, name, caseSensitive, withOldNames));
}

Table* Qin::findTable(const String& name, bool caseSensitive, bool withOldNames)
{
    return static_cast<Table*>(findByName(tableNames_, tables_, name, caseSensitive, withOldNames));
}

LogMap* Qin::findLogMap(const String& name, bool caseSensitive, bool withOldNames)
{
    return static_cast<LogMap*>(findByName(logMapNames_, logMaps_, name, caseSensitive, withOldNames));
}

UserScalar* Qin::findUserScalar(const String& name, bool caseSensitive, bool withOldNames)
{
    return static_cast<UserScalar*>(
        findByName(userScalarNames_, userScalars_, name, caseSensitive, withOldNames));
}

// ---------------------------------------------------------------------------------------------
// Addresses

Region* Qin::regionFor(const EcuDataRef& location) const
{
    for (const auto& region : regions_)
        if (region->contains(location.address))
            return region.get();
    return nullptr;
}

std::int32_t Qin::regionIndexFor(const EcuDataRef& location) const
{
    for (std::size_t i = 0; i < regions_.size(); ++i)
        if (regions_[i]->contains(location.address))
            return static_cast<std::int32_t>(i);
    return -1;
}

bool Qin::isOutsideKeptData(const EcuDataRef& location) const
{
    const Region* region = regionFor(location);
    return !region || region->writeMode == 5;
}

bool Qin::anyRegionContains(std::uint32_t address) const
{
    return regionFor({ address, 1, 0 }) != nullptr;
}

bool Qin::isInAddressBlock(std::uint32_t address) const
{
    if (address == kNoAddress)
        return false;
    for (const AddressBlock& block : addressBlocks)
        if (block.blockKind == 0 && block.length != 0 && block.start != kNoAddress && block.start <= address
            && address <= block.start + block.length - 1)
            return true;
    return false;
}

Parameter* Qin::channelAtLocation(const EcuDataRef& location) const
{
    for (const auto& channel : channels_)
        if (channel->dataRef() == location)
            return channel.get();
    return nullptr;
}

Parameter* Qin::channelForComCode(const EcuComCode& code) const
{
    if (code.sizeCode() == 0)
        return nullptr;
    return channelAtLocation(code.toDataRef());
}

std::vector<EcuObject*> Qin::itemsOverlapping(const EcuDataRef& location)
{
    std::vector<EcuObject*> found;
    if (location.byteCount == 0 || location.address == kNoAddress)
        return found;
    const std::uint32_t end = location.address + location.byteCount - 1;
    forEachItem([&](MetaObject& item) {
        EcuObject* located = item.asEcuObject();
        if (!located)
            return;
        const EcuDataRef where = located->locationAndSize();
        if (where.addressExtension != location.addressExtension || where.byteCount == 0
            || where.address == kNoAddress)
            return;
        if (where.address + where.byteCount - 1 >= location.address && end >= where.address)
            found.push_back(located);
    });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Walk

MetaObject* Qin::walkItemAt(int group, std::int32_t position)
{
    auto fixed = [position](MetaObject& item) -> MetaObject* { return position == 0 ? &item : nullptr; };
    switch (group) {
    case 0:
        return position >= 0 && position < 6 ? &registers[static_cast<std::size_t>(position)] : nullptr;
    case 1:
        return fixed(logBuffer);
    case 2:
    case 3:
    case 4:
    case 5:
        return fixed(fixedStrings[static_cast<std::size_t>(group - 2)]);
    case 6:
        return securityCharAt(position);
    case KindOption:
        return optionAt(position);
    case KindParameter:
        return channelAt(position);
    case KindTable:
        return tableAt(position);
    case KindMap:
        return mapAt(position);
    case KindString:
        return stringAt(position);
    case KindDataStreamGroup:
        return position == 0 ? dataStream_.get() : nullptr;
    case KindUserScalar:
        return userScalarAt(position);
    case KindEnumeration:
        return enumerationAt(position);
    case KindParameterTable:
        return channelTableAt(position);
    case KindProfile:
        return profileAt(position);
    case KindLogMap:
        return logMapAt(position);
    case KindCategory:
        return categoryAt(position);
    case KindLogMapTarget:
        return logMapTargetAt(position);
    case 20:
        return fixed(fixedStrings[4]);
    case 21:
        return fixed(fixedStrings[5]);
    default:
        return nullptr;
    }
}

void Qin::forEachItem(const std::function<void(MetaObject&)>& visit, const std::set<int>& groups)
{
    for (ItemWalk walk(*this, groups); walk.current(); walk.next())
        visit(*walk.current());
}

ItemWalk::ItemWalk(Qin& qin, std::set<int> groups)
    : qin_(qin)
    , groups_(std::move(groups))
{
    settle();
}

void ItemWalk::settle()
{
    current_ = nullptr;
    while (group_ < KindNoGroup) {
        if (groups_.empty() || groups_.count(group_)) {
            current_ = qin_.walkItemAt(group_, position_);
            if (current_)
                return;
        }
        ++group_;
        position_ = 0;
    }
}

bool ItemWalk::next()
{
    if (!current_)
        return false;
    ++position_;
    settle();
    return current_ != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Calibration

void Qin::calibrationDestroyed(ICalibration* calibration)
{
    if (calibration == calibration_) {
        calibration_ = nullptr;
        concreteCalibration_ = nullptr;
    }
}

void Qin::setCalibration(ICalibration* calibration)
{
    concreteCalibration_ = nullptr;
    if (calibration != calibration_) {
        if (calibration_)
            calibration_->destroyed.disconnect(static_cast<const vork::GuardedObject*>(this));
        calibration_ = calibration;
        if (calibration_)
            calibration_->destroyed.connect(this, &Qin::calibrationDestroyed);
    }
    if (calibration_)
        concreteCalibration_ = calibration_->asCalibration();
    for (const auto& region : regions_)
        region->prepareCodec(calibration_);
    forEachItem([this](MetaObject& item) { item.prepareCodec(calibration_); });
}

} // namespace vorkcom
