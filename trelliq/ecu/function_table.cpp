#include "trelliq/ecu/function_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calbrin/calbrin.h"
#include "trelliq/setup/value_interface.h"
#include "setupvocab/vocabulary.h"
#include "vork/stream/archive.h"

namespace vorkcom {

using vork::Number;

namespace {

bool readExact(StoreItem* item, std::uint16_t vid, void* buffer, std::uint32_t size)
{
    return CBX_getValueSize(item, vid) == size && CBX_getValue(item, vid, buffer, size) == size;
}

bool readByte(StoreItem* item, std::uint16_t vid, std::uint8_t& out)
{
    return readExact(item, vid, &out, 1);
}

bool readDouble(StoreItem* item, std::uint16_t vid, double& out)
{
    return readExact(item, vid, &out, 8);
}

void writeByte(StoreItem* item, std::uint16_t vid, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    CBX_setValue(item, vid, &byte, 1);
}

void writeDouble(StoreItem* item, std::uint16_t vid, double value)
{
    CBX_setValue(item, vid, &value, 8);
}

void writeWord(StoreItem* item, const Number& input)
{
    const auto word = static_cast<std::uint16_t>(numberToWhole(input));
    CBX_setValue(item, VID_FTI_WORD, &word, 2);
}

// The input of a point child: a 16-bit word, replaced by a double, replaced by a typed raw value.
Number readInput(StoreItem* child, const Number& start)
{
    Number input = start;
    std::uint16_t word = 0;
    if (readExact(child, VID_FTI_WORD, &word, 2))
        input = Number::fromUnsigned(word, Number::U16);
    double real = 0;
    if (readDouble(child, VID_FTI_DOUBLE, real))
        input = Number::fromDouble(real);
    return input;
}

template <class T> void sortByInput(std::vector<T>& list)
{
    // A stable merge keeps equal inputs in stored order and stays within bounds even when NaN inputs
    // leave the order partial.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.input < b.input; });
}

void exchangeOldInteger(vork::Archive& archive, Number& n)
{
    std::int32_t v = static_cast<std::int32_t>(numberToWhole(n));
    archive.exchange(v);
    if (archive.isLoading())
        n = Number::fromSigned(v, Number::S32);
}

void exchangeOldDouble(vork::Archive& archive, Number& n)
{
    double v = numberToDouble(n);
    archive.exchange(v);
    if (archive.isLoading())
        n = Number::fromDouble(v);
}

} // namespace

double numberToDouble(const Number& value)
{
    return value.toDouble();
}

std::int64_t numberToWhole(const Number& value)
{
    if (!value.isFloating())
        return static_cast<std::int64_t>(value.payload());
    return vork::truncateToInt64(value.toDouble());
}

// ---------------------------------------------------------------------------------------------
// FunctionTable

FunctionTable::~FunctionTable() = default;

void FunctionTable::load(StoreItem* item)
{
    std::uint8_t byte = 0;
    interpolate = readByte(item, VID_INTERPOLATE, byte) ? byte != 0 : true;
    isSigned = readByte(item, VID_SIGNED, byte) && byte != 0;
    outputText = vork::String();
    SetupItemAdaptor(item).getString(VID_FTO_STRING, outputText);
    double real = 0;
    defaultOutput = readDouble(item, VID_FTO_DOUBLE, real) ? Number::fromDouble(real) : Number();

    std::vector<Point> loaded;
    const std::uint32_t count = CBX_getItemCount(item, TID_FT_IOPAIR);
    loaded.reserve(std::min<std::uint32_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* child = CBX_getItem(item, TID_FT_IOPAIR, i);
        if (!child)
            break;
        Point p { readInput(child, Number::fromUnsigned(0, Number::U16)), Number::fromDouble(0.0) };
        std::uint8_t rawType = 0;
        std::uint64_t rawValue = 0;
        if (readByte(child, VID_RAW_DATA_TYPE, rawType) && readExact(child, VID_RAW_VALUE_64, &rawValue, 8)) {
            bool flagged = false;
            p.input = Number::fromBits(Number::fromStorageIndex(rawType, flagged), rawValue);
        }
        if (readDouble(child, VID_FTO_DOUBLE, real))
            p.output = Number::fromDouble(real);
        loaded.push_back(p);
    }
    sortByInput(loaded);
    points = std::move(loaded);
    computeExtremes();
}

void FunctionTable::save(StoreItem* item) const
{
    writeByte(item, VID_INTERPOLATE, interpolate);
    writeByte(item, VID_SIGNED, isSigned);
    if (!outputText.empty())
        SetupItemAdaptor(item).insertUtf16(VID_FTO_STRING, outputText);
    else
        CBX_deleteValue(item, VID_FTO_STRING);
    if (defaultOutput.type() != Number::None)
        writeDouble(item, VID_FTO_DOUBLE, numberToDouble(defaultOutput));
    else
        CBX_deleteValue(item, VID_FTO_DOUBLE);

    CBX_deleteItems(item, TID_FT_IOPAIR);
    const auto count = static_cast<std::uint16_t>(points.size());
    if (count == 0 || CBX_appendItems(item, TID_FT_IOPAIR, count) != 0)
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* child = CBX_getItem(item, TID_FT_IOPAIR, i);
        const Point& p = points[i];
        writeWord(child, p.input);
        writeDouble(child, VID_FTO_DOUBLE, numberToDouble(p.output));
        const auto rawType = static_cast<std::uint8_t>(Number::storageIndex(p.input.type()));
        CBX_setValue(child, VID_RAW_DATA_TYPE, &rawType, 1);
        const std::uint64_t payload = p.input.payload();
        CBX_setValue(child, VID_RAW_VALUE_64, &payload, 8);
    }
}

void FunctionTable::computeExtremes()
{
    minInput = maxInput = minOutput = maxOutput = Number();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        if (i == 0 || p.input < minInput)
            minInput = p.input;
        if (i == 0 || p.input > maxInput)
            maxInput = p.input;
        if (i == 0 || p.output < minOutput)
            minOutput = p.output;
        if (i == 0 || p.output > maxOutput)
            maxOutput = p.output;
    }
}

Number FunctionTable::lookup(const Number& x) const
{
    bool below = false;
    if (!points.empty()) {
        if (x == points[0].input)
            return points[0].output;
        below = points[0].input > x;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Number& in = points[i].input;
            if ((below && in <= x) || in >= x) {
                double t = x.fraction(points[i - 1].input, in);
                if (!interpolate)
                    t = Number::nearestFraction(t);
                return points[i - 1].output.interpolate(points[i].output, t);
            }
        }
    }
    if (!outputText.empty())
        return Number();
    if (defaultOutput.type() != Number::None)
        return defaultOutput;
    return below ? minOutput : maxOutput;
}

Number FunctionTable::inverseLookup(const Number& y) const
{
    if (points.empty())
        return Number::fromSigned(0, Number::S32);
    if (points.size() == 1 || y == points[0].output)
        return points[0].input;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Number& a = points[i].output;
        const Number& b = points[i + 1].output;
        if (a == b)
            continue;
        double t = y.fraction(a, b);
        if (t >= 0.0 && t <= 1.0) {
            if (!interpolate)
                t = Number::nearestFraction(t);
            return points[i].input.interpolate(points[i + 1].input, t);
        }
    }
    double t = std::clamp(y.fraction(points.front().output, points.back().output), 0.0, 1.0);
    if (std::isnan(t))
        t = 0.0;
    if (!interpolate)
        t = Number::nearestFraction(t);
    return points.front().input.interpolate(points.back().input, t);
}

Number FunctionTable::minimumOutput() const
{
    Number result = minOutput < maxOutput ? minOutput : maxOutput;
    for (const Point& p : points)
        if (p.output < result)
            result = p.output;
    return result;
}

Number FunctionTable::maximumOutput() const
{
    Number result = minOutput > maxOutput ? minOutput : maxOutput;
    for (const Point& p : points)
        if (p.output > result)
            result = p.output;
    return result;
}

void FunctionTable::serialize(vork::Archive& archive)
{
    const int format = archive.formatNumber();
    if (format > 30) {
        if (format > 32) {
            archive.exchange(interpolate);
            archive.exchange(outputText);
            defaultOutput.exchangeBinary(archive);
            if (format > 33)
                archive.exchange(isSigned);
        }
        minInput.exchangeBinary(archive);
        maxInput.exchangeBinary(archive);
        minOutput.exchangeBinary(archive);
        maxOutput.exchangeBinary(archive);
    } else {
        exchangeOldInteger(archive, minInput);
        exchangeOldInteger(archive, maxInput);
        exchangeOldDouble(archive, minOutput);
        exchangeOldDouble(archive, maxOutput);
    }
    auto exchangePoint = [&archive, format](Point& p) {
        if (format > 30) {
            p.input.exchangeBinary(archive);
            p.output.exchangeBinary(archive);
        } else {
            exchangeOldInteger(archive, p.input);
            exchangeOldDouble(archive, p.output);
        }
    };
    auto count = static_cast<std::uint32_t>(points.size());
    archive.exchange(count);
    if (!archive.isLoading()) {
        for (Point& p : points)
            exchangePoint(p);
        return;
    }
    // Points are read one by one, so a count that the data does not hold ends at the short read.
    points.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        exchangePoint(points.emplace_back());
}

// ---------------------------------------------------------------------------------------------
// FunctionString

FunctionString::~FunctionString() = default;

void FunctionString::load(StoreItem* item)
{
    defaultText = vork::String();
    SetupItemAdaptor(item).getString(VID_FTO_STRING, defaultText);
    std::vector<Entry> loaded;
    const std::uint32_t count = CBX_getItemCount(item, TID_FT_IOPAIR);
    loaded.reserve(std::min<std::uint32_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i) {
        StoreItem* child = CBX_getItem(item, TID_FT_IOPAIR, i);
        if (!child)
            break;
        Entry e { readInput(child, Number::fromDouble(0.0)), Number(), vork::String() };
        double real = 0;
        if (readDouble(child, VID_FTO_DOUBLE, real))
            e.output = Number::fromDouble(real);
        SetupItemAdaptor(child).getString(VID_FTO_STRING, e.entryText);
        loaded.push_back(std::move(e));
    }
    sortByInput(loaded);
    entries = std::move(loaded);
}

void FunctionString::save(StoreItem* item) const
{
    if (!defaultText.empty())
        SetupItemAdaptor(item).insertUtf16(VID_FTO_STRING, defaultText);
    else
        CBX_deleteValue(item, VID_FTO_STRING);
    CBX_deleteItems(item, TID_FT_IOPAIR);
    for (const Entry& e : entries) {
        if (CBX_appendItems(item, TID_FT_IOPAIR, 1) != 0)
            return;
        StoreItem* child = CBX_getItem(item, TID_FT_IOPAIR, CBX_getItemCount(item, TID_FT_IOPAIR) - 1);
        writeWord(child, e.input);
        writeDouble(child, VID_FTI_DOUBLE, numberToDouble(e.input));
        if (e.output.type() != Number::None)
            writeDouble(child, VID_FTO_DOUBLE, numberToDouble(e.output));
        else
            CBX_deleteValue(child, VID_FTO_DOUBLE);
        SetupItemAdaptor(child).insertUtf16(VID_FTO_STRING, e.entryText);
    }
}

void FunctionString::sort()
{
    sortByInput(entries);
}

} // namespace vorkcom
