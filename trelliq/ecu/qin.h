// vorkcom::Qin, one ECU description in memory: its identity, fixed members and ordered item lists,
// access by position, name and ECU address, the walk over all items, copies, and the attached
// calibration through which every item reaches its data. The description is built by whoever
// delivers it (through the loader hook); this class does not read description files.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "trelliq/ecu/com_type.h"
#include "trelliq/ecu/ecu_identity.h"
#include "trelliq/ecu/enumeration.h"
#include "trelliq/ecu/fixed_items.h"
#include "trelliq/ecu/log_map.h"
#include "trelliq/ecu/tables.h"
#include "trelliq/ecu/user_scalar.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

namespace vorkcom {

/// A block of ECU addresses of one kind.
struct AddressBlock
{
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint16_t blockKind = 0;
};

class Qin : public vork::RefCountedGuardedObject
{
public:
    /// The loader hook: the function fills result with a counted Qin for the identity.
    using Loader = void (*)(void* object, vork::RefCountedGuardedPtr<Qin>& result, const EcuIdentity& identity);

    Qin();
    /// A copy of every item, bound to the copy; detached, with fresh name caches and signal and
    /// change counter 1.
    Qin(const Qin& other);
    Qin& operator=(const Qin&) = delete;
    /// Disconnects from the attached calibration and deletes every item.
    ~Qin() override;

    // Building: each list takes ownership, sets the item's Qin and its position.
    Option& addOption(std::unique_ptr<Option> item);
    Parameter& addChannel(std::unique_ptr<Parameter> item);
    Table& addTable(std::unique_ptr<Table> item);
    Map& addMap(std::unique_ptr<Map> item);
    Region& addRegion(std::unique_ptr<Region> item);
    UserScalar& addUserScalar(std::unique_ptr<UserScalar> item);
    EcuString& addString(std::unique_ptr<EcuString> item);
    LogMap& addLogMap(std::unique_ptr<LogMap> item);
    Enumeration& addEnumeration(std::unique_ptr<Enumeration> item);
    ParameterTable& addChannelTable(std::unique_ptr<ParameterTable> item);
    Profile& addProfile(std::unique_ptr<Profile> item);
    Category& addCategory(std::unique_ptr<Category> item);
    void setDataStream(std::unique_ptr<DataStream> stream);

    // Access by position: null for a negative position or one past the end.
    Option* optionAt(std::int32_t position) const;
    Parameter* channelAt(std::int32_t position) const;
    Table* tableAt(std::int32_t position) const;
    Map* mapAt(std::int32_t position) const;
    Region* regionAt(std::int32_t position) const;
    UserScalar* userScalarAt(std::int32_t position) const;
    EcuString* stringAt(std::int32_t position) const;
    LogMap* logMapAt(std::int32_t position) const;
    Enumeration* enumerationAt(std::int32_t position) const;
    ParameterTable* channelTableAt(std::int32_t position) const;
    Profile* profileAt(std::int32_t position) const;
    Category* categoryAt(std::int32_t position) const;
    SecurityChar* securityCharAt(std::int32_t position);
    /// The target of the log map at the position (made on first request).
    LogMapTarget* logMapTargetAt(std::int32_t position) const;
    DataStream* dataStream() const { return dataStream_.get(); }
    std::size_t optionCount() const { return options_.size(); }
    std::size_t channelCount() const { return channels_.size(); }
    std::size_t tableCount() const { return tables_.size(); }
    std::size_t mapCount() const { return maps_.size(); }
    std::size_t userScalarCount() const { return userScalars_.size(); }
    std::size_t logMapCount() const { return logMaps_.size(); }
    std::size_t enumerationCount() const { return enumerations_.size(); }
    std::size_t regionCount() const { return regions_.size(); }
    std::size_t channelTableCount() const { return channelTables_.size(); }
    const vork::String& nameText() const { return name; }
    /// The identity's version text.
    vork::String versionText() const;
    /// The identity match with the Qin's own record first.
    bool matchesIdentity(const EcuIdentity& other) const { return identitiesMatch(identity, other); }

    /// Lookup by name: the stored name exactly or folded to lower case; with optionDrivenNames the
    /// option-named items first; with withOldNames also the old names. The name caches are built
    /// at the first lookup and kept.
    Parameter* findChannel(const vork::String& name, bool caseSensitive, bool withOldNames);
    Parameter* findChannel(const vork::String& name) { return findChannel(name, false, true); }
    Table* findTable(const vork::String& name, bool caseSensitive, bool withOldNames);
    Table* findTable(const vork::String& name) { return findTable(name, false, true); }
    LogMap* findLogMap(const vork::String& name, bool caseSensitive, bool withOldNames);
    LogMap* findLogMap(const vork::String& name) { return findLogMap(name, false, true); }
    UserScalar* findUserScalar(const vork::String& name, bool caseSensitive, bool withOldNames);
    UserScalar* findUserScalar(const vork::String& name) { return findUserScalar(name, false, true); }

    // Address queries.
    Region* regionFor(const EcuDataRef& location) const;
    std::int32_t regionIndexFor(const EcuDataRef& location) const;
    bool isInAnyRegion(const EcuDataRef& location) const { return regionFor(location) != nullptr; }
    /// No region holds the location, or the one that does is not kept by calibrations.
    bool isOutsideKeptData(const EcuDataRef& location) const;
    bool anyRegionContains(std::uint32_t address) const;
    bool isInAddressBlock(std::uint32_t address) const;
    /// The first channel located exactly there.
    Parameter* channelAtLocation(const EcuDataRef& location) const;
    Parameter* channelForComCode(const EcuComCode& code) const;
    /// Every located item whose whole data overlaps the location, in walk order.
    std::vector<EcuObject*> itemsOverlapping(const EcuDataRef& location);

    /// Visits every item in group order (an empty set: every group).
    void forEachItem(const std::function<void(MetaObject&)>& visit, const std::set<int>& groups = {});
    /// The item at a position of a walk group, or null past the group's end.
    MetaObject* walkItemAt(int group, std::int32_t position);

    /// Attaches a calibration (null detaches) and prepares every region and item for it.
    void setCalibration(ICalibration* calibration);
    ICalibration* calibration() const { return calibration_; }
    /// The attached calibration when it is a vorkcom::Calibration.
    Calibration* concreteCalibration() const { return concreteCalibration_; }

    /// Sets the process-wide loader hook (both null: none).
    static void setLoader(void* object, Loader function);

    std::int32_t changeCounter() const { return changeCounter_; }
    /// Makes every item find its caches stale.
    void markChanged() { ++changeCounter_; }

    vork::String name;
    EcuIdentity identity;
    std::uint32_t defaultByteOrder = 1; ///< 1 little-endian, 2 big-endian
    bool optionDrivenNames = false;
    /// Enumerations list raw values instead of engineering values.
    bool rawEnumerations = false;
    std::vector<AddressBlock> addressBlocks;

    std::array<EcuRegister, 6> registers;
    EcuLogBuffer logBuffer;
    std::array<EcuString, 6> fixedStrings; ///< strings1 to strings6
    Security security;
    std::array<SecurityChar, 6> securityChars;

    vork::Signal<Qin*> changed;

private:
    struct NameCache
    {
        std::vector<QinItem*> dynamicItems;
        std::map<vork::String, QinItem*> byName;
        std::map<vork::String, QinItem*> byFoldedName;
        std::map<vork::String, QinItem*> byOldName;
        std::map<vork::String, QinItem*> byFoldedOldName;
    };

    template <class T>
    QinItem* findByName(NameCache& cache, const std::vector<std::unique_ptr<T>>& list,
        const vork::String& name, bool caseSensitive, bool withOldNames);
    void calibrationDestroyed(ICalibration* calibration);

    std::vector<std::unique_ptr<Option>> options_;
    std::vector<std::unique_ptr<Parameter>> channels_;
    std::vector<std::unique_ptr<Table>> tables_;
    std::vector<std::unique_ptr<Map>> maps_;
    std::vector<std::unique_ptr<Region>> regions_;
    std::vector<std::unique_ptr<UserScalar>> userScalars_;
    std::vector<std::unique_ptr<EcuString>> strings_;
    std::vector<std::unique_ptr<LogMap>> logMaps_;
    std::vector<std::unique_ptr<Enumeration>> enumerations_;
    std::vector<std::unique_ptr<ParameterTable>> channelTables_;
    std::vector<std::unique_ptr<Profile>> profiles_;
    std::vector<std::unique_ptr<Category>> categories_;
    std::unique_ptr<DataStream> dataStream_;
    NameCache channelNames_;
    NameCache tableNames_;
    NameCache logMapNames_;
    NameCache userScalarNames_;
    ICalibration* calibration_ = nullptr;
    Calibration* concreteCalibration_ = nullptr;
    std::int32_t changeCounter_ = 1;
};

/// A walk over the items of a Qin in group order (0 to 22), optionally only some groups.
class ItemWalk
{
public:
    explicit ItemWalk(Qin& qin, std::set<int> groups = {});
    /// The current item, null when finished.
    MetaObject* current() const { return current_; }
    int group() const { return group_; }
    std::int32_t position() const { return position_; }
    /// Moves to the next item; false when finished.
    bool next();

private:
    void settle();

    Qin& qin_;
    std::set<int> groups_;
    int group_ = 0;
    std::int32_t position_ = 0;
    MetaObject* current_ = nullptr;
};

/// Folds A-Z to a-z and leaves every other code unit.
vork::String foldName(const vork::String& name);

/// The Qin that the loader hook delivers for the identity; empty when no loader is set. Whatever
/// the loader throws passes on.
vork::RefCountedGuardedPtr<Qin> loadQin(const EcuIdentity& identity);

} // namespace vorkcom
