// Channel filters: the ten filter kinds (ChannelFilter::Type and its family), how each is recognised
// in a stored filter channel and which values it writes, the parameter record they read and write
// (ChannelFilter::Item), and the catalogue of kinds (ChannelFilter::TypeModel).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "trelliq/setup/setup_node.h"
#include "vork/model/field_traits.h"
#include "vork/model/grid_interfaces.h"
#include "vork/model/list_model.h"

namespace ChannelFilter {

/// The reset trigger of the reset filters (VID_RESET_TYPE).
enum FilterResetTrigger : std::uint16_t {
    RisingEdge = 0,
    FallingEdge = 1,
    LevelOn = 2,
    LevelOff = 3,
    AnyEdge = 4,
};

/// The trigger names and values, in the map's (alphabetical) order.
const std::map<std::string, std::uint16_t>& resetTriggerNames();

/// The parameter record of one filter channel. Setters keep the record's limits: the two periods at
/// most 5000 ms, the time-out at most 60000 ms.
class Item
{
public:
    Item() = default;

    /// Takes the channel item and reads the values (absent ones take the starting values): limits,
    /// rate, periods and rolling modifier from its sensor (reference 65); fallback value, time-out,
    /// reset source (reference 67) and reset trigger from the channel item. Stored values are taken
    /// beyond the setters' limits.
    void load(SetupItemPtr channelItem);

    const SetupItemPtr& channelItem() const { return channelItem_; }
    void setChannelItem(SetupItemPtr item) { channelItem_ = std::move(item); }
    double lowerLimit() const { return lowerLimit_; }
    void setLowerLimit(double value) { lowerLimit_ = value; }
    double upperLimit() const { return upperLimit_; }
    void setUpperLimit(double value) { upperLimit_ = value; }
    double rate() const { return rate_; }
    void setRate(double value) { rate_ = value; }
    std::uint16_t updatePeriod() const { return updatePeriod_; }
    void setUpdatePeriod(std::uint16_t ms);
    std::uint16_t rollingPeriod() const { return rollingPeriod_; }
    void setRollingPeriod(std::uint16_t ms);
    std::uint16_t rollingModifier() const { return rollingModifier_; }
    void setRollingModifier(std::uint16_t modifier) { rollingModifier_ = modifier; }
    const SetupItemPtr& resetSource() const { return resetSource_; }
    void setResetSource(SetupItemPtr item) { resetSource_ = std::move(item); }
    std::uint16_t resetTrigger() const { return resetTrigger_; }
    void setResetTrigger(std::uint16_t trigger) { resetTrigger_ = trigger; }
    double fallbackValue() const { return fallbackValue_; }
    void setFallbackValue(double value) { fallbackValue_ = value; }
    std::uint16_t timeout() const { return timeout_; }
    void setTimeout(std::uint16_t ms);

private:
    SetupItemPtr channelItem_;
    double lowerLimit_ = 0.0;
    double upperLimit_ = 100.0;
    double rate_ = 500.0;
    std::uint16_t updatePeriod_ = 10;
    std::uint16_t rollingPeriod_ = 100;
    std::uint16_t rollingModifier_ = 0;
    SetupItemPtr resetSource_;
    std::uint16_t resetTrigger_ = RisingEdge;
    double fallbackValue_ = 0.0;
    std::uint16_t timeout_ = 2000;
};

/// One filter kind. Immutable after construction.
class Type
{
public:
    virtual ~Type();
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    /// The kind's name, translated when the kind was built.
    const vork::String& name() const { return name_; }
    std::uint16_t typeId() const { return typeId_; }
    /// The help id of the kind ("filter/FilterType/Min").
    const std::string& helpId() const { return helpId_; }
    /// The tip text of the kind's help topic in the process-wide help registry; empty when the
    /// registry has no entry for the help id. Read it on the GUI thread, as the registry.
    vork::String description() const;

    /// Whether the record's channel has a sensor of this kind.
    virtual bool matches(const Item& params) const;
    /// Stores the record's values of this kind; opens no undo macro. A record without channel item
    /// is not written; values kept on the sensor item are not written without one.
    virtual void write(Item& params) const;
    /// Makes the record's channel a filter of this kind, as one undo step "Configure "%0" filter on
    /// channel "%1"". Nothing when the channel is gone.
    void apply(Item& params) const;

protected:
    Type(const char* name, std::uint16_t typeId, const char* helpId);

private:
    vork::String name_;
    std::uint16_t typeId_;
    std::string helpId_;
};

/// Minimum, maximum and average since reset: the reset source and trigger on the channel item.
struct ResetBase : Type
{
    using Type::Type;
    void write(Item& params) const override;
};
struct Min : ResetBase
{
    Min();
};
struct Max : ResetBase
{
    Max();
};
struct Avg : ResetBase
{
    Avg();
};
/// Value reject: lower and upper limit on the sensor item.
struct Limit : Type
{
    Limit();
    void write(Item& params) const override;
};
/// Rate reject: the maximum rate on the sensor item.
struct RateReject : Type
{
    RateReject();
    void write(Item& params) const override;
};
/// The four kinds of sensor type 197, told apart by VID_ROLLING_MODIFIER.
struct RollingBase : Type
{
    RollingBase(const char* name, std::uint16_t modifier, const char* helpId);
    std::uint16_t modifier() const { return modifier_; }
    bool matches(const Item& params) const override;
    void write(Item& params) const override;

private:
    std::uint16_t modifier_;
};
struct RollingMin : RollingBase
{
    RollingMin();
};
struct RollingMax : RollingBase
{
    RollingMax();
};
struct RollingAvg : RollingBase
{
    RollingAvg();
};
struct SampleAndHold : RollingBase
{
    SampleAndHold();
};
/// Input time-out fallback: fallback value and time-out on the channel item.
struct Timeout : Type
{
    Timeout();
    void write(Item& params) const override;
};

/// One column "Type": the kind's name, and its description as the tool tip.
class TypeModelTraits : public vork::FieldTraits<std::unique_ptr<Type>>
{
public:
    TypeModelTraits();
};

/// The ten kinds in a fixed order; the rows never change after construction. Sorts by the kinds'
/// names.
class TypeModel : public vork::VectorModel<std::unique_ptr<Type>, TypeModelTraits>,
                  public vork::ModelSortPolicy
{
public:
    TypeModel();

    /// The process-wide model, built on first use.
    static TypeModel& instance();

    /// The first kind whose sensor type id equals the low 16 bits of tid; null when none. For 197
    /// the "Rolling Minimum" row.
    const Type* findByTid(int tid) const;
    /// The row of the first kind that matches the record, -1 when none.
    int indexOf(const Item& params) const;
    /// The kind's name, or the translated "Unknown".
    vork::String typeName(const Item& params) const;
    /// The kind's description, or the translated "Unknown".
    vork::String typeDescription(const Item& params) const;

    /// By the column's display text, without regard to case (orders 1 and 2).
    void sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode) override;
};

} // namespace ChannelFilter
