#include "trelliq/ecu/ecu_object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "trelliq/ecu/calibration_interface.h"
#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/hex.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

constexpr std::int32_t kUnsetMinimum = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kUnsetMaximum = 0x7FFFFFFF;

bool isSet(const Number& n)
{
    return n.type() != Number::None;
}

// A view bound of a file before 3.30: a signed 32-bit integer, 0x80000000 (and 0x7FFFFFFF in a
// maximum) for no bound.
void exchangeOldBound(vork::Archive& archive, Number& bound, bool isMaximum)
{
    std::int32_t v = isMaximum ? kUnsetMaximum : kUnsetMinimum;
    if (!archive.isLoading() && isSet(bound)) {
        if (bound.isFloating()) {
            const double d = bound.toDouble();
            v = (d >= -2147483648.0 && d < 2147483648.0) ? static_cast<std::int32_t>(d) : kUnsetMinimum;
        } else {
            v = static_cast<std::int32_t>(bound.payload());
        }
    }
    archive.exchange(v);
    if (!archive.isLoading())
        return;
    if (v == kUnsetMinimum || (isMaximum && v == kUnsetMaximum))
        bound = Number();
    else
        bound = Number::fromSigned(v, Number::S32);
}

// The default step by steps x unit: integers in 64 bits (unsigned values stop at 0), floating
// values by one percent per step.
Number stepByUnits(const Number& value, int steps, std::uint64_t unit)
{
    if (value.isFloating() || value.isPacked() || unit == 1)
        return defaultStep(value, steps);
    const std::uint64_t delta = static_cast<std::uint64_t>(static_cast<std::int64_t>(steps)) * unit;
    if (!value.isSigned() && steps < 0 && value.payload() < std::uint64_t(0) - delta)
        return Number::fromBits(value.type(), 0);
    return Number::fromBits(value.type(), value.payload() + delta);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Stored texts

void exchangeFixedText(vork::Archive& archive, String& text, std::uint32_t n)
{
    if (n == 0)
        return;
    std::string bytes(n, '\0');
    if (archive.isLoading()) {
        archive.readBytes(bytes.data(), n);
        text = vork::fromOem(bytes.c_str());
        return;
    }
    const std::string oem = vork::toOem(text);
    std::memcpy(bytes.data(), oem.data(), std::min<std::size_t>(oem.size(), n));
    archive.writeBytes(bytes.data(), n);
}

void UnitsPair::exchange(vork::Archive& archive)
{
    const int format = archive.formatNumber();
    if (archive.isLoading() && format < formatOfVersion3(24)) {
        units = String();
        second = String();
    }
    if (format >= formatOfVersion3(24)) {
        archive.exchange(units);
        archive.exchange(second);
    } else if (format == formatOfVersion3(23)) {
        if (archive.isLoading())
            archive.readString(units);
        else
            archive.writeString(units);
    } else {
        exchangeFixedText(archive, units, 6);
    }
}

// ---------------------------------------------------------------------------------------------
// EcuObject

EcuObject::EcuObject(Qin* qin, const String& name)
    : QinItem(qin, name)
{
}

EcuObject::~EcuObject() = default;

std::uint64_t EcuObject::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<EcuObject, QinItem, MetaObject>(visitor, *this);
}

std::uint32_t EcuObject::pointCount(ICalibration* calibration)
{
    std::uint32_t count = 1;
    for (int i = static_cast<int>(dimensionCount(calibration)) - 1; i >= 0; --i)
        if (MetaObject* a = axisObject(i))
            count *= a->pointCount(calibration);
    return count;
}

Number EcuObject::readRaw(const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used) {
        if (status)
            *status = 7;
        return Number();
    }
    std::uint8_t flag = 0;
    const EcuRaw raw = used->rawAt(elementAddress(indexes, used), &flag);
    if (status)
        *status = flag;
    return decodeRaw(raw);
}

Number EcuObject::readOriginalRaw(const ElementIndexes& indexes, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return Number();
    return decodeRaw(used->referenceRawAt(elementAddress(indexes, used)));
}

bool EcuObject::writeRaw(
    const Number& raw, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    ICalibration* used = calibrationOrCurrent(calibration);
    if (!used)
        return false;
    Number value = clampRaw(raw);
    if (const auto& filter = used->writeFilter()) {
        const ICalibration::FilterResult answer = filter(value, *this, indexes);
        if (answer.refused && answer.refusalConfirmed)
            return false;
        value = answer.value;
    }
    const EcuRaw bytes = encodeRaw(value);
    return used->writeRawAt(elementAddress(indexes, used), bytes, writeMask_, flags);
}

Number EcuObject::stepRaw(
    const Number& raw, int steps, const ElementIndexes& indexes, ICalibration* calibration)
{
    if (steps == 0)
        return raw;
    if (Enumeration* e = enumeration(calibration)) {
        Number stepped = e->stepRaw(toEngineering(raw, indexes, calibration), steps, {}, calibration);
        if (!signed_ && dataRef_.byteCount < 8)
            stepped = Number::fromBits(
                stepped.type(), stepped.payload() & ((std::uint64_t(1) << (8 * dataRef_.byteCount)) - 1));
        return toRaw(stepped, indexes, calibration);
    }
    const std::uint64_t mask = bitMask();
    if (isSingleBit(calibration))
        return steps < 0 ? Number::fromUnsigned(0, Number::U32) : Number::fromUnsigned(mask, Number::U64);
    Number minimum, maximum;
    rawLimits(&minimum, &maximum, indexes, calibration);
    if (mask != 0) {
        const std::uint64_t unit = std::uint64_t(1) << std::countr_zero(mask);
        const Number stepped = stepByUnits(raw, steps, unit);
        const Number maskValue = Number::fromBits(raw.type(), mask);
        if (steps < 0) {
            if (signed_ && stepped < minimum)
                return minimum;
            if (!signed_ && stepped < Number::fromUnsigned(unit, Number::U64))
                return Number::fromBits(raw.type(), 0);
        } else {
            if (signed_ && stepped > maximum)
                return maximum;
            if (!signed_ && stepped > maskValue)
                return maskValue;
        }
        return Number::fromBits(stepped.type(), stepped.payload() & mask);
    }
    const Number stepped = defaultStep(raw, steps);
    if (steps < 0 && stepped < minimum)
        return minimum;
    if (steps > 0 && stepped > maximum)
        return maximum;
    return stepped;
}

Number EcuObject::toEngineering(const Number&, const ElementIndexes&, ICalibration*)
{
    return Number();
}

Number EcuObject::toRaw(const Number&, const ElementIndexes&, ICalibration*)
{
    return Number();
}

void EcuObject::rawToText(String& out, const Number& raw, const ElementIndexes&, int, ICalibration*)
{
    out = String();
    raw.toTextInBase(16, out);
}

Number EcuObject::textToRaw(const String& text, const ElementIndexes&, bool* ok, ICalibration* calibration)
{
    return Number::parse(text, rawType(calibration), ok);
}

void EcuObject::rawTypeLimits(Number& minimum, Number& maximum)
{
    const std::uint32_t type = rawType(nullptr);
    if (type == Number::Float) {
        minimum = Number::fromFloat(-1e10f);
        maximum = Number::fromFloat(1e10f);
        return;
    }
    if (type == Number::Double) {
        minimum = Number::fromDouble(-1e10);
        maximum = Number::fromDouble(1e10);
        return;
    }
    minimum = Number::minimumOf(type);
    maximum = Number::maximumOf(type);
    const std::uint64_t mask = bitMask();
    if (mask == 0)
        return;
    minimum = codec_.signExtend(Number::fromBits(type, minimum.payload() & codec_.valueMask));
    if (signed_)
        maximum = Number::fromBits(type, (mask >> 1) & mask);
    else
        maximum = codec_.signExtend(Number::fromBits(type, maximum.payload() & codec_.valueMask));
}

void EcuObject::rawLimits(Number* minimum, Number* maximum, const ElementIndexes&, ICalibration*)
{
    Number low, high;
    rawTypeLimits(low, high);
    if (minimum)
        *minimum = low;
    if (maximum)
        *maximum = high;
}

void EcuObject::engineeringLimits(
    Number* minimum, Number* maximum, const ElementIndexes& indexes, ICalibration* calibration)
{
    Number low, high;
    rawLimits(&low, &high, indexes, calibration);
    if (minimum)
        *minimum = toEngineering(low, indexes, calibration);
    if (maximum)
        *maximum = toEngineering(high, indexes, calibration);
}

std::int64_t EcuObject::elementNumber(const ElementIndexes& indexes, ICalibration* calibration)
{
    if (indexes.count == 0)
        return 0;
    const std::uint32_t count = std::min<std::uint32_t>(indexes.count, 3);
    std::int64_t number = 0;
    std::int64_t product = 1;
    for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
        const std::int64_t size = axisSize(i, calibration);
        const std::int64_t index = indexes.at[i];
        if (index < 0 || index >= size)
            return -1;
        number += index * product;
        product *= size;
    }
    return number;
}

std::uint32_t EcuObject::axisSize(int number, ICalibration* calibration)
{
    MetaObject* a = axisObject(number);
    return a ? a->pointCount(calibration) : 1;
}

EcuDataRef EcuObject::elementAddress(const ElementIndexes& indexes, ICalibration* calibration)
{
    const std::int64_t number = elementNumber(indexes, calibration);
    const std::uint32_t stride = dataRef_.byteCount + elementPadding_;
    return { static_cast<std::uint32_t>(number) * stride + dataRef_.address, dataRef_.byteCount,
        dataRef_.addressExtension };
}

std::uint32_t EcuObject::rawType(ICalibration*)
{
    if (cachedRawType_ != 0)
        return cachedRawType_;
    const std::uint32_t size = dataRef_.byteCount;
    std::uint32_t type = 0;
    if (isAddressValue() && size >= 2 && size <= 4)
        type = 32 + size;
    else if (floating_ && (size == 4 || size == 8))
        type = size == 4 ? Number::Float : Number::Double;
    else if (size == 1 || size == 2 || size == 3 || size == 4 || size == 8)
        type = size | (signed_ ? 0x80u : 0u);
    cachedRawType_ = type;
    return type;
}

vork::RawFieldLayout EcuObject::rawFieldLayout()
{
    vork::RawFieldDescription description;
    description.size = static_cast<int>(Number::widthOf(rawType(nullptr)));
    description.mask = bitMask();
    description.shift = bitShift_;
    description.kind = floating_ ? 3 : signed_ ? 2 : 1;
    return vork::RawFieldLayout(description);
}

bool EcuObject::isSingleBit(ICalibration*)
{
    return bitMask() != 0 && std::has_single_bit(bitMask());
}

Enumeration* EcuObject::enumeration(ICalibration*)
{
    Qin* owner = qin();
    const std::int32_t i = enumerationIndex();
    return owner && i >= 0 ? owner->enumerationAt(i) : nullptr;
}

void EcuObject::prepareCodec(ICalibration*)
{
    const std::uint32_t type = rawType(nullptr);
    const int width = static_cast<int>(Number::widthOf(type));
    const int valueClass = floating_ ? 3 : signed_ ? 2 : 1;
    const int mode = static_cast<int>(byteOrderInEffect());
    codec_ = RawCodec::make(width, mode, bitMask(), bitShift_, valueClass);
    writeMask_ = EcuRaw();
    if (bitMask() != 0) {
        const RawCodec maskCodec = RawCodec::make(width, mode, bitMask(), bitShift_, 1);
        writeMask_
            = maskCodec.encode(Number::fromBits(Number::U64, bitMask()), static_cast<std::uint32_t>(width));
    }
}

Number EcuObject::decodeRaw(const EcuRaw& raw)
{
    return codec_.decode(raw, rawType(nullptr));
}

EcuRaw EcuObject::encodeRaw(const Number& value)
{
    return codec_.encode(value, Number::widthOf(rawType(nullptr)));
}

void EcuObject::indicesOfElement(std::int64_t element, ElementIndexes& out, ICalibration* calibration)
{
    if (element < 0 || out.count != dimensionCount(calibration))
        return;
    const int count = static_cast<int>(std::min<std::uint32_t>(out.count, 3));
    for (int i = count - 1; i >= 0; --i) {
        const std::int64_t size = axisSize(i, calibration);
        if (size <= 0) {
            out.at[i] = 0;
            continue;
        }
        out.at[i] = static_cast<std::int32_t>(element % size);
        element /= size;
    }
}

void EcuObject::indicesOfAddress(std::uint32_t address, ElementIndexes& out, ICalibration* calibration)
{
    out.count = 0;
    const std::uint32_t base = dataRef_.address;
    const std::uint32_t stride = dataRef_.byteCount + elementPadding_;
    if (address < base || stride == 0)
        return;
    out.count = std::min<std::uint32_t>(dimensionCount(calibration), 3);
    indicesOfElement((address - base) / stride, out, calibration);
}

std::uint32_t EcuObject::dataSize(ICalibration* calibration)
{
    const std::uint32_t width = Number::widthOf(rawType(calibration));
    const std::uint32_t points = pointCount(calibration);
    if (points == 0)
        return width + elementPadding_;
    return (width + elementPadding_) * points - elementPadding_;
}

bool EcuObject::matchesProfiles(const std::vector<std::int32_t>& selection)
{
    if (selection.empty())
        return true;
    for (std::int32_t choice : selection) {
        if (choice == -3)
            continue;
        if (choice == -2)
            return true;
        if (choice == -1) {
            if (profileIndexes_.empty())
                return true;
            continue;
        }
        if (std::find(profileIndexes_.begin(), profileIndexes_.end(), choice) != profileIndexes_.end())
            return true;
    }
    return false;
}

bool EcuObject::addressOverlaps(EcuObject& other)
{
    if (&other == this)
        return false;
    const EcuDataRef a = dataRef_;
    const EcuDataRef b = other.dataRef_;
    if (a.addressExtension != b.addressExtension || a.address == kNoAddress || b.address == kNoAddress)
        return false;
    const std::uint32_t sizeA = dataSize(nullptr);
    const std::uint32_t sizeB = other.dataSize(nullptr);
    if (sizeA == 0 || sizeB == 0)
        return false;
    const std::uint32_t endA = a.address + sizeA - 1;
    const std::uint32_t endB = b.address + sizeB - 1;
    return !(endA < b.address || endB < a.address);
}

bool EcuObject::overlaps(EcuObject& other)
{
    if (!addressOverlaps(other))
        return false;
    if (bitMask() != 0 && other.bitMask() != 0)
        return (bitMask() & other.bitMask()) != 0;
    return true;
}

void EcuObject::viewLimits(Number* minimum, Number* maximum, ICalibration* calibration)
{
    if (!hasViewRange()) {
        engineeringLimits(minimum, maximum, {}, calibration);
        return;
    }
    Number low, high;
    rawLimits(&low, &high, {}, calibration);
    const Number lower = viewMinimum_ > low ? viewMinimum_ : low;
    const Number upper = viewMaximum_ < high ? viewMaximum_ : high;
    if (minimum)
        *minimum = toEngineering(lower, {}, calibration);
    if (maximum)
        *maximum = toEngineering(upper, {}, calibration);
}

Number EcuObject::clampRaw(const Number& value)
{
    const std::uint32_t type = rawType(nullptr);
    if (!isSet(value))
        return value;
    Number result = value;
    if (type != Number::Double) {
        const Number low = Number::minimumOf(type);
        const Number high = Number::maximumOf(type);
        if (result > high)
            result = high;
        else if (result < low)
            result = low;
    }
    result.convertTo(type);
    return result;
}

void EcuObject::replaceProfile(std::int32_t oldIndex, std::int32_t newIndex)
{
    std::replace(profileIndexes_.begin(), profileIndexes_.end(), oldIndex, newIndex);
}

bool EcuObject::hasViewRange() const
{
    return isSet(viewMinimum_) && isSet(viewMaximum_);
}

void EcuObject::viewRange(Number* minimum, Number* maximum) const
{
    if (minimum)
        *minimum = viewMinimum_;
    if (maximum)
        *maximum = viewMaximum_;
}

EcuDataRef EcuObject::locationAndSize()
{
    EcuDataRef where = elementAddress({}, nullptr);
    where.byteCount = dataSize(nullptr);
    return where;
}

std::uint32_t EcuObject::byteOrderInEffect()
{
    if (endianMode_ != 0)
        return endianMode_;
    Qin* owner = qin();
    if (!owner)
        return 0;
    if (const Region* region = owner->regionFor({ dataRef_.address, 1, dataRef_.addressExtension }))
        if (region->byteOrder != 0)
            return region->byteOrder;
    return owner->defaultByteOrder;
}

void EcuObject::serializeComCode(vork::Archive& archive)
{
    const int format = archive.formatNumber();
    if (!archive.isLoading() && dataRef_.addressExtension != 0 && format < formatOfVersion3(32))
        archive.reportError(
            vork::translate("Address extension can't be stored in Qin versions prior to 3.32"));
    if (format <= formatOfVersion3(15)) {
        std::uint16_t words[5] = { static_cast<std::uint16_t>((dataRef_.address >> 8) & 0xFF),
            static_cast<std::uint16_t>(dataRef_.address & 0xFF),
            static_cast<std::uint16_t>(dataRef_.byteCount == 2), 1, 1 };
        if (!archive.isLoading() && dataRef_.byteCount > 2)
            throw vork::ArchiveException(vork::translate(
                "Cannot write old style com code for data references that are larger than 2 bytes"));
        for (std::uint16_t& w : words)
            archive.exchange(w);
        if (archive.isLoading()) {
            dataRef_.address
                = (dataRef_.address & 0xFFFF0000u) | ((words[0] & 0xFFu) << 8) | (words[1] & 0xFFu);
            dataRef_.byteCount = words[2] != 0 ? 2 : 1;
        }
        return;
    }
    archive.exchange(dataRef_.address);
    archive.exchange(dataRef_.byteCount);
    if (format >= formatOfVersion3(32))
        archive.exchange(dataRef_.addressExtension);
}

void EcuObject::serialize(vork::Archive& archive)
{
    const int format = archive.formatNumber();
    const bool loading = archive.isLoading();
    if (loading)
        cachedRawType_ = 0;
    serializeItemFields(archive);
    String name = storedName();
    archive.exchange(name);
    if (loading)
        setName(name);
    serializeComCode(archive);
    archive.exchange(signed_);
    archive.exchange(readOnly_);
    archive.exchangeSequence(profileIndexes_);
    archive.exchange(extraFlag_);
    archive.exchangeSequence(oldNames());
    if (format < formatOfVersion3(32))
        archive.exchangeMap(attributes());
    archive.exchangeSequence(byteList_);
    if (format >= formatOfVersion3(30)) {
        validMinimum_.exchangeBinary(archive);
        validMaximum_.exchangeBinary(archive);
        viewMinimum_.exchangeBinary(archive);
        viewMaximum_.exchangeBinary(archive);
    } else {
        exchangeOldBound(archive, validMinimum_, false);
        exchangeOldBound(archive, validMaximum_, true);
        exchangeOldBound(archive, viewMinimum_, false);
        exchangeOldBound(archive, viewMaximum_, true);
    }
    if (format >= formatOfVersion3(27))
        archive.exchange(hidden_);
    if (format >= formatOfVersion3(30))
        archive.exchange(floating_);
    if (format >= formatOfVersion3(32)) {
        archive.exchange(elementPadding_);
        archive.exchange(usesAxisStride_);
        archive.exchange(discrete_);
        archive.exchange(bitShift_);
        archive.exchange(endianMode_);
    } else if (!loading && discrete_) {
        archive.reportError(vork::translate("DISCRETE specifier not supported in Qin verions < 3.32."));
    }
}

} // namespace vorkcom
