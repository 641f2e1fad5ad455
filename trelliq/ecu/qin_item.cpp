#include "trelliq/ecu/qin_item.h"

#include <algorithm>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/format.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

QinItem::QinItem(Qin* qin, const String& name)
    : storedName_(name)
    , qin_(qin)
{
}

QinItem::~QinItem() = default;

std::uint64_t QinItem::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<QinItem, MetaObject>(visitor, *this);
}

String QinItem::fieldText(int kind)
{
    switch (kind) {
    case FieldName:
        return name(nullptr);
    case FieldExtraText:
        return extraText_;
    case FieldKindName:
        return kindNameOf(typeid(*this));
    case FieldStoredName:
        return storedName_;
    case FieldVersionAttribute:
        return attribute(L"_v");
    default:
        return String();
    }
}

Number QinItem::readRaw(const ElementIndexes&, std::uint8_t*, ICalibration*)
{
    return Number();
}

Number QinItem::readOriginalRaw(const ElementIndexes&, ICalibration*)
{
    return Number();
}

bool QinItem::writeRaw(const Number&, const ElementIndexes&, std::uint8_t, ICalibration*)
{
    return false;
}

Number QinItem::stepRaw(const Number& raw, int steps, const ElementIndexes&, ICalibration*)
{
    return defaultStep(raw, steps);
}

Number QinItem::toEngineering(const Number& raw, const ElementIndexes&, ICalibration*)
{
    return raw;
}

Number QinItem::toRaw(const Number&, const ElementIndexes&, ICalibration*)
{
    return Number();
}

void QinItem::rawToText(String& out, const Number&, const ElementIndexes&, int, ICalibration*)
{
    out = String();
}

Number QinItem::textToRaw(const String&, const ElementIndexes&, bool* ok, ICalibration*)
{
    if (ok)
        *ok = false;
    return Number();
}

void QinItem::rawLimits(Number*, Number*, const ElementIndexes&, ICalibration*) { }

void QinItem::engineeringLimits(Number*, Number*, const ElementIndexes&, ICalibration*) { }

MetaObject* QinItem::getDependency(int number, ICalibration* calibration)
{
    return number == 0 ? nameOptionItem(calibration) : nullptr;
}

const String& QinItem::name(ICalibration* calibration)
{
    if (nameOption_ < 0 || !qin_ || !qin_->optionDrivenNames)
        return storedName_;
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return storedName_;
    Option* option = qin_->optionAt(nameOption_);
    if (!option) {
        if (cachedDisplayName_.empty())
            return storedName_;
    } else {
        const Number value = option->readRaw({}, nullptr, used);
        const bool changed
            = value.type() != cachedDisplayValue_.type() || value.payload() != cachedDisplayValue_.payload();
        if (changed || cachedDisplayName_.empty()) {
            cachedDisplayValue_ = value;
            if (Enumeration* e = option->enumeration(used))
                cachedDisplayName_ = e->entryText(e->findEntry(value));
        }
    }
    if (cachedDisplayName_.empty() || cachedDisplayName_ == String(L"-"))
        return storedName_;
    return cachedDisplayName_;
}

bool QinItem::isInCategory(MetaObject* category)
{
    if (!category)
        return false;
    const std::int32_t i = category->index();
    return i >= 0 && std::find(categoryIndexes_.begin(), categoryIndexes_.end(), i) != categoryIndexes_.end();
}

Category* QinItem::category(std::uint32_t position) const
{
    if (!qin_ || position >= categoryIndexes_.size())
        return nullptr;
    return qin_->categoryAt(categoryIndexes_[position]);
}

String QinItem::oldName(std::uint32_t position) const
{
    return position < oldNames_.size() ? oldNames_[position] : String();
}

bool QinItem::hasAttribute(const String& key) const
{
    return attributes_.count(key) != 0;
}

String QinItem::attribute(const String& key) const
{
    const auto found = attributes_.find(key);
    return found == attributes_.end() ? String() : found->second;
}

void QinItem::setNameOption(std::int32_t option)
{
    if (option == nameOption_)
        return;
    nameOption_ = option;
    cachedDisplayName_ = String();
    cachedDisplayValue_ = Number();
}

void QinItem::replaceNameOption(std::int32_t oldIndex, std::int32_t newIndex)
{
    if (nameOption_ == oldIndex)
        setNameOption(newIndex);
}

void QinItem::replaceCategory(std::int32_t oldIndex, std::int32_t newIndex)
{
    std::replace(categoryIndexes_.begin(), categoryIndexes_.end(), oldIndex, newIndex);
}

ICalibration* QinItem::currentCalibration() const
{
    return qin_ ? qin_->calibration() : nullptr;
}

ICalibration* QinItem::calibrationOrCurrent(ICalibration* calibration) const
{
    return calibration ? calibration : currentCalibration();
}

void QinItem::refreshCaches(ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used) {
        resetCaches();
        return;
    }
    const std::int32_t generation = used->changeCount();
    const std::int32_t qinChange = qin_ ? qin_->changeCounter() : 0;
    if (used == cacheCalibration_ && generation == cacheGeneration_ && qinChange == cacheQinChange_)
        return;
    cacheCalibration_ = used;
    cacheGeneration_ = generation;
    cacheQinChange_ = qinChange;
    resetCaches();
}

bool QinItem::qinSwitch() const
{
    return qin_ && qin_->rawEnumerations;
}

Option* QinItem::nameOptionItem(ICalibration*) const
{
    return qin_ ? qin_->optionAt(nameOption_) : nullptr;
}

void QinItem::serializeItemFields(vork::Archive& archive)
{
    const int format = archive.formatNumber();
    if (format >= formatOfVersion3(22))
        archive.exchangeSequence(categoryIndexes_);
    if (format >= formatOfVersion3(23))
        archive.exchange(extraText_);
    if (format >= formatOfVersion3(28))
        archive.exchange(nameOption_);
    if (format >= formatOfVersion3(32)) {
        archive.exchange(identifier_);
        archive.exchange(longIdentifier_);
        archive.exchange(displayIdentifier_);
        archive.exchangeMap(attributes_);
        return;
    }
    if (archive.isLoading())
        return;
    if (!identifier_.empty())
        archive.reportError(
            vork::translate("'Identifier' field not supported in Qin versions prior to 3.32"));
    if (!longIdentifier_.empty())
        archive.reportError(
            vork::translate("'LongIdentifier' field not supported in Qin versions prior to 3.32"));
    if (!displayIdentifier_.empty())
        archive.reportError(
            vork::translate("'DisplayIdentifier' field not supported in Qin versions prior to 3.32"));
    if (!attributes_.empty() && !asEcuObject())
        archive.reportError(vork::FormatArgs(
            vork::translate(
                "Attributes not supported for objects of type '%0' in Qin versions prior to 3.32"))
                                .arg(kindNameOf(typeid(*this)))
                                .str());
}

} // namespace vorkcom
