// Channel filter kinds, the filter parameter record and the catalogue of kinds.
#include "trelliq/setup/channel_filter.h"

#include <algorithm>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/list_sort.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/gui/help.h"
#include "vork/base/format.h"

namespace ChannelFilter {

const std::map<std::string, std::uint16_t>& resetTriggerNames()
{
    static const std::map<std::string, std::uint16_t> names {
        { "Rising Edge", RisingEdge },
        { "Falling Edge", FallingEdge },
        { "Level: ON", LevelOn },
        { "Level: OFF", LevelOff },
        { "Any Edge", AnyEdge },
    };
    return names;
}

// --- the parameter record

void Item::setUpdatePeriod(std::uint16_t ms)
{
    updatePeriod_ = std::min<std::uint16_t>(ms, 5000);
}

void Item::setRollingPeriod(std::uint16_t ms)
{
    rollingPeriod_ = std::min<std::uint16_t>(ms, 5000);
}

void Item::setTimeout(std::uint16_t ms)
{
    timeout_ = std::min<std::uint16_t>(ms, 60000);
}

void Item::load(SetupItemPtr channelItem)
{
    *this = Item();
    channelItem_ = std::move(channelItem);
    if (!channelItem_)
        return;
    // Stored values are taken as they are; only the setters keep the limits.
    if (SetupItemPtr sensor = channelItem_->getReference(65)) {
        lowerLimit_ = sensor->getValueT<double>(VID_MIN, lowerLimit_);
        upperLimit_ = sensor->getValueT<double>(VID_MAX, upperLimit_);
        rate_ = sensor->getValueT<double>(VID_FILTER_RATE, rate_);
        updatePeriod_ = sensor->getValueT<std::uint16_t>(VID_UPDATE_PERIOD, updatePeriod_);
        rollingPeriod_ = sensor->getValueT<std::uint16_t>(VID_ROLLING_PERIOD, rollingPeriod_);
        rollingModifier_ = sensor->getValueT<std::uint16_t>(VID_ROLLING_MODIFIER, rollingModifier_);
    }
    fallbackValue_ = channelItem_->getValueT<double>(VID_DOUBLE, fallbackValue_);
    timeout_ = channelItem_->getValueT<std::uint16_t>(VID_MILLISECS, timeout_);
    resetSource_ = channelItem_->getReference(67);
    resetTrigger_ = channelItem_->getValueT<std::uint16_t>(VID_RESET_TYPE, resetTrigger_);
}

// --- kinds

Type::Type(const char* name, std::uint16_t typeId, const char* helpId)
    : name_(vork::translate(name))
    , typeId_(typeId)
    , helpId_(helpId)
{
}

Type::~Type() = default;

vork::String Type::description() const
{
    // Looked up when asked, so help texts loaded after the catalogue was built are shown too.
    const vork::gui::wx::HelpEntry* topic = vork::gui::wx::helpRegistry().find(helpId_);
    return topic ? topic->tip : vork::String();
}

bool Type::matches(const Item& params) const
{
    return params.channelItem() && params.channelItem()->getReferenceId() == typeId_;
}

void Type::write(Item&) const { }

void Type::apply(Item& params) const
{
    SetupItemPtr channelItem = params.channelItem();
    if (!channelItem || !channelItem->isValid())
        return;
    vork::GuardedPtr<Channel> channel = channelItem->setup().channelForItem(channelItem.get());
    if (!channel)
        return;
    SetupUndoScope scope(*channelItem,
        vork::FormatArgs(vork::translate("Configure \"%0\" filter on channel \"%1\""))
            .arg(name_)
            .arg(channel->getDisplayName())
            .str());
    channel->setSensorType(typeId_);
    write(params);
}

void ResetBase::write(Item& params) const
{
    SetupItemPtr channelItem = params.channelItem();
    if (!channelItem)
        return;
    channelItem->setReference(67, params.resetSource().get());
    channelItem->insertValueT<std::uint16_t>(VID_RESET_TYPE, params.resetTrigger());
}

Min::Min()
    : ResetBase("Minimum Since Reset", TID_MIN, "filter/FilterType/Min")
{
}

Max::Max()
    : ResetBase("Maximum Since Reset", TID_MAX, "filter/FilterType/Max")
{
}

Avg::Avg()
    : ResetBase("Average Since Reset", TID_AVERAGE, "filter/FilterType/Avg")
{
}

Limit::Limit()
    : Type("Value Reject", TID_LIMIT_FILTER, "filter/FilterType/ValueReject")
{
}

void Limit::write(Item& params) const
{
    SetupItemPtr sensor = params.channelItem() ? params.channelItem()->getReference(65) : nullptr;
    if (!sensor)
        return;
    sensor->insertValueT<double>(VID_MIN, params.lowerLimit());
    sensor->insertValueT<double>(VID_MAX, params.upperLimit());
}

RateReject::RateReject()
    : Type("Rate Reject", TID_RATE_FILTER, "filter/FilterType/RateReject")
{
}

void RateReject::write(Item& params) const
{
    SetupItemPtr sensor = params.channelItem() ? params.channelItem()->getReference(65) : nullptr;
    if (sensor)
        sensor->insertValueT<double>(VID_FILTER_RATE, params.rate());
}

RollingBase::RollingBase(const char* name, std::uint16_t modifier, const char* helpId)
    : Type(name, TID_TIME_FILTER_SSR, helpId)
    , modifier_(modifier)
{
}

bool RollingBase::matches(const Item& params) const
{
    return params.channelItem() && params.channelItem()->getReferenceId() == TID_TIME_FILTER_SSR
        && params.rollingModifier() == modifier_;
}

void RollingBase::write(Item& params) const
{
    if (!params.channelItem())
        return;
    params.setRollingModifier(modifier_);
    SetupItemPtr sensor = params.channelItem()->getReference(65);
    if (!sensor)
        return;
    sensor->insertValueT<std::uint16_t>(VID_UPDATE_PERIOD, params.updatePeriod());
    sensor->insertValueT<std::uint16_t>(VID_ROLLING_PERIOD, params.rollingPeriod());
    sensor->insertValueT<std::uint16_t>(VID_ROLLING_MODIFIER, modifier_);
}

RollingMin::RollingMin()
    : RollingBase("Rolling Minimum", 1, "filter/FilterType/RollingMin")
{
}

RollingMax::RollingMax()
    : RollingBase("Rolling Maximum", 0, "filter/FilterType/RollingMax")
{
}

RollingAvg::RollingAvg()
    : RollingBase("Rolling Average", 2, "filter/FilterType/RollingAvg")
{
}

SampleAndHold::SampleAndHold()
    : RollingBase("Sample and Hold", 3, "filter/FilterType/SampleAndHold")
{
}

Timeout::Timeout()
    : Type("Input Timeout Fallback", TID_TIMEOUT_SSR, "filter/FilterType/Timeout")
{
}

void Timeout::write(Item& params) const
{
    SetupItemPtr channelItem = params.channelItem();
    if (!channelItem)
        return;
    channelItem->insertValueT<double>(VID_DOUBLE, params.fallbackValue());
    channelItem->insertValueT<std::uint16_t>(VID_MILLISECS, params.timeout());
}

// --- the catalogue

TypeModelTraits::TypeModelTraits()
{
    auto& field = addField(vork::translate("Type"));
    field.displayText
        = [](const std::unique_ptr<Type>& type, const vork::ModelIndex&) { return type->name(); };
    field.altText
        = [](const std::unique_ptr<Type>& type, const vork::ModelIndex&) { return type->description(); };
}

TypeModel::TypeModel()
{
    append(std::make_unique<Min>());
    append(std::make_unique<Max>());
    append(std::make_unique<Avg>());
    append(std::make_unique<Limit>());
    append(std::make_unique<RateReject>());
    append(std::make_unique<RollingMin>());
    append(std::make_unique<RollingMax>());
    append(std::make_unique<RollingAvg>());
    append(std::make_unique<SampleAndHold>());
    append(std::make_unique<Timeout>());
}

TypeModel& TypeModel::instance()
{
    static TypeModel model;
    return model;
}

const Type* TypeModel::findByTid(int tid) const
{
    const auto id = static_cast<std::uint16_t>(tid & 0xFFFF);
    for (const auto& type : elements())
        if (type->typeId() == id)
            return type.get();
    return nullptr;
}

int TypeModel::indexOf(const Item& params) const
{
    for (int row = 0; row < size(); ++row)
        if (at(row)->matches(params))
            return row;
    return -1;
}

vork::String TypeModel::typeName(const Item& params) const
{
    const int row = indexOf(params);
    return row < 0 ? vork::translate("Unknown") : at(row)->name();
}

vork::String TypeModel::typeDescription(const Item& params) const
{
    const int row = indexOf(params);
    return row < 0 ? vork::translate("Unknown") : at(row)->description();
}

void TypeModel::sort(vork::Model* source, vork::ModelRowMap& rows, int column, vork::ModelSortMode mode)
{
    trelliq::sortByDisplayText(*this, source, rows, column, mode);
}

} // namespace ChannelFilter
