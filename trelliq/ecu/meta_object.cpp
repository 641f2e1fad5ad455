#include "trelliq/ecu/meta_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "trelliq/ecu/internal/visit.h"
#include "trelliq/ecu/qin.h"

namespace vorkcom {

using vork::Number;
using vork::String;

namespace {

bool isFloatingType(std::uint32_t type)
{
    return (type & 0x40) != 0;
}

} // namespace

MetaObject::~MetaObject() = default;

std::uint64_t MetaObject::accept(vork::Visitor& visitor)
{
    return internal::visitFirst<MetaObject>(visitor, *this);
}

EcuDataRef MetaObject::elementAddress(const ElementIndexes&, ICalibration*)
{
    return { kNoAddress, 1, 0 };
}

void MetaObject::setUserScalarOverride(UserScalar*) { }

MetaObject* MetaObject::channelOfAxis(int number, ICalibration* calibration)
{
    MetaObject* a = axis(number, calibration);
    return a ? a->channelOfAxis(0, calibration) : nullptr;
}

void MetaObject::setName(const String&) { }

String MetaObject::units(ICalibration*)
{
    return String();
}

String MetaObject::nativeUnits()
{
    return String();
}

std::uint32_t MetaObject::engineeringType(ICalibration*)
{
    return Number::Double;
}

String MetaObject::currentUnits(ICalibration* calibration)
{
    return units(calibration);
}

void MetaObject::textToEngineering(
    Number& out, const String& text, const ElementIndexes& indexes, bool* ok, ICalibration* calibration)
{
    out = toEngineering(textToRaw(text, indexes, ok, calibration), indexes, calibration);
}

void MetaObject::engineeringToText(
    String& out, const Number& value, const ElementIndexes& indexes, int decimals, ICalibration* calibration)
{
    rawToText(out, toRaw(value, indexes, calibration), indexes, decimals, calibration);
}

bool MetaObject::writeEngineering(
    const Number& value, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    return writeRaw(toRaw(value, indexes, calibration), indexes, flags, calibration);
}

bool MetaObject::writeText(
    const String& text, const ElementIndexes& indexes, std::uint8_t flags, ICalibration* calibration)
{
    bool ok = false;
    const Number raw = textToRaw(text, indexes, &ok, calibration);
    return ok && writeRaw(raw, indexes, flags, calibration);
}

Number MetaObject::readEngineering(
    const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    return toEngineering(readRaw(indexes, status, calibration), indexes, calibration);
}

void MetaObject::readText(
    String& out, const ElementIndexes& indexes, std::uint8_t* status, ICalibration* calibration)
{
    rawToText(out, readRaw(indexes, status, calibration), indexes, -1, calibration);
}

bool MetaObject::isInCategory(MetaObject*)
{
    return false;
}

int MetaObject::decimalPlaces(ICalibration* calibration)
{
    return defaultDecimalPlaces(calibration);
}

void MetaObject::widestText(String& out, int decimals, ICalibration* calibration)
{
    Number low, high;
    engineeringLimits(&low, &high, {}, calibration);
    const Number& widest = std::fabs(high.toDouble()) > std::fabs(low.toDouble()) ? high : low;
    rawToText(out, toRaw(widest, {}, calibration), {}, decimals, calibration);
}

Category* MetaObject::category(std::uint32_t) const
{
    return nullptr;
}

String MetaObject::oldName(std::uint32_t) const
{
    return String();
}

String MetaObject::formatString()
{
    return String();
}

bool MetaObject::isSingleBit(ICalibration*)
{
    return false;
}

void MetaObject::stepEngineering(
    Number& out, const Number& value, int steps, const ElementIndexes&, ICalibration*)
{
    out = defaultStep(value, steps);
}

std::uint32_t MetaObject::userScalarCoefficients(Number* scale, Number* shift)
{
    if (scale)
        *scale = Number::fromSigned(1, Number::S32);
    if (shift)
        *shift = Number::fromSigned(0, Number::S32);
    return Number::S32;
}

void MetaObject::resolution(Number& out, const Number&, const ElementIndexes&, ICalibration*)
{
    out = Number::fromUnsigned(1, Number::U32);
}

void MetaObject::maximum(Number& out, ICalibration*)
{
    out = Number();
}

void MetaObject::minimum(Number& out, ICalibration*)
{
    out = Number();
}

bool MetaObject::hasAttribute(const String&) const
{
    return false;
}

String MetaObject::attribute(const String&) const
{
    return String();
}

const String& MetaObject::storedName()
{
    return name(nullptr);
}

bool MetaObject::dependencyChanged(MetaObjectListener*)
{
    return true;
}

void MetaObject::prepareCodec(ICalibration*) { }

Number MetaObject::decodeRaw(const EcuRaw& raw)
{
    return Number::fromBits(raw.count & 0x0Fu, raw.word);
}

EcuRaw MetaObject::encodeRaw(const Number& value)
{
    return EcuRaw(value.payload(), Number::widthOf(value.type()));
}

void MetaObject::indicesOfAddress(std::uint32_t, ElementIndexes& out, ICalibration*)
{
    out.count = 0;
}

void MetaObject::indicesOfElement(std::int64_t, ElementIndexes&, ICalibration*) { }

std::uint32_t MetaObject::dataSize(ICalibration* calibration)
{
    const std::uint32_t elementSize = elementAddress({}, calibration).byteCount;
    const std::uint32_t padding = elementPadding();
    return pointCount(calibration) * (elementSize + padding) - padding;
}

bool MetaObject::isInRegion(ICalibration* calibration)
{
    Qin* owner = qin();
    const EcuDataRef where = elementAddress({}, calibration);
    return owner && where.address != kNoAddress && owner->anyRegionContains(where.address);
}

bool MetaObject::isInAddressBlock(ICalibration* calibration)
{
    Qin* owner = qin();
    return owner && owner->isInAddressBlock(elementAddress({}, calibration).address);
}

Number MetaObject::gain()
{
    return Number::fromDouble(1.0);
}

Number MetaObject::offset()
{
    return Number::fromDouble(0.0);
}

void MetaObject::setQin(Qin*) { }

bool MetaObject::matchesProfiles(const std::vector<std::int32_t>& selection)
{
    return selection.empty() || std::find(selection.begin(), selection.end(), -1) != selection.end()
        || std::find(selection.begin(), selection.end(), -2) != selection.end();
}

void MetaObject::markQinChanged()
{
    if (Qin* owner = qin())
        owner->markChanged();
}

int MetaObject::defaultDecimalPlaces(ICalibration* calibration)
{
    Number low, high;
    engineeringLimits(&low, &high, {}, calibration);
    const double largest = std::max(std::fabs(low.toDouble()), std::fabs(high.toDouble()));
    const double r = std::trunc(std::log10(largest));
    int guess;
    if (std::isnan(r) || r < 0)
        guess = 3;
    else if (r >= 5)
        guess = 0;
    else
        guess = 4 - static_cast<int>(r);

    const std::uint32_t type = rawType(calibration);
    const Number zero = Number::fromBits(type, 0);
    const Number step = stepRaw(zero, 1, {}, calibration);
    const Number e0 = toEngineering(zero, {}, calibration);
    const Number e1 = toEngineering(step, {}, calibration);
    if (e0 != e1) {
        const double d = std::fabs(e1.toDouble() - e0.toDouble());
        const int e = magnitudeExponent(d);
        guess = e < 0 ? std::min(guess, -e) : 0;
    }
    if (isFloatingType(type) && guess == 0)
        return 2;
    return guess;
}

Number defaultStep(const Number& value, int steps)
{
    if (value.isPacked() || value.type() == 66)
        return value;
    Number result = value;
    result.stepBy(steps);
    return result;
}

int magnitudeExponent(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return 0;
    const double a = std::pow(10.0, std::floor(std::log10(x)) + 1);
    if (a != 0 && std::isfinite(a))
        x = roundHalfAway(x / a * 1000.0) / 1000.0 * a;
    if (x > 1 && std::fmod(std::ceil(2 * x), 2.0) == 1.0)
        return -1;
    const double p = std::floor(std::log10(x));
    const double unit = std::pow(10.0, p);
    double mantissa = x / unit;
    if (mantissa > 5)
        mantissa = 10;
    const double e = std::floor(std::log10(mantissa * unit));
    return std::isfinite(e) ? static_cast<int>(std::clamp(e, -400.0, 400.0)) : 0;
}

int stepDecimals(double step)
{
    const int e = magnitudeExponent(step);
    return e < 0 ? -e : 0;
}

} // namespace vorkcom
