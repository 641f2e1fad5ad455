// Function tables: loading, ordering and the two lookups.
#include "trelliq/setup/function_table.h"

#include <algorithm>

#include "trelliq/setup/setup_node.h"

FunctionTable::~FunctionTable() = default;

std::uint32_t numberTypeOfRawDataType(std::uint8_t code)
{
    switch (code) {
    case 0:
        return vork::Number::Double;
    case 1:
        return vork::Number::Float;
    case 2:
    case 3:
        return vork::Number::U32;
    case 4:
    case 5:
        return vork::Number::S32;
    case 6:
    case 7:
        return vork::Number::U16;
    case 8:
    case 9:
        return vork::Number::S16;
    case 10:
        return vork::Number::S8;
    case 11:
        return vork::Number::U8;
    case 19:
    case 20:
        return vork::Number::U64;
    default:
        return vork::Number::None;
    }
}

void sortFunctionTablePoints(std::vector<FunctionTable::Entry>& points)
{
    // a merge sort: stored doubles may be NaN, which no order ranks, and std::sort needs one
    std::stable_sort(points.begin(), points.end(),
        [](const FunctionTable::Entry& a, const FunctionTable::Entry& b) { return a.input < b.input; });
}

void FunctionTable::load(SetupItem* item)
{
    if (!item) {
        points_.clear();
        return;
    }
    std::vector<Entry> loaded;
    SetupGroupPtr pairs = item->childGroup(TID_FT_IOPAIR, false);
    for (int i = 0; pairs && i < pairs->size(); ++i) {
        SetupItemPtr pair = pairs->item(i);
        if (!pair)
            continue;
        Entry e { vork::Number::fromUnsigned(0, vork::Number::U16), vork::Number::fromDouble(0.0) };
        bool found = false;
        const auto word = pair->getValueT<std::uint16_t>(VID_FTI_WORD, 0, &found);
        if (found)
            e.input = vork::Number::fromUnsigned(word, vork::Number::U16);
        const double in = pair->getValueT<double>(VID_FTI_DOUBLE, 0.0, &found);
        if (found)
            e.input = vork::Number::fromDouble(in);
        const double out = pair->getValueT<double>(VID_FTO_DOUBLE, 0.0, &found);
        if (found)
            e.output = vork::Number::fromDouble(out);
        bool hasType = false;
        const auto rawType = pair->getValueT<std::uint8_t>(VID_RAW_DATA_TYPE, 0, &hasType);
        std::uint64_t payload = 0;
        if (pair->getValueTP<std::uint64_t>(VID_RAW_VALUE_64, &payload) && hasType)
            e.input = vork::Number::fromBits(numberTypeOfRawDataType(rawType), payload);
        loaded.push_back(e);
    }
    interpolate_ = item->getValueT<std::uint8_t>(VID_INTERPOLATE, 1) != 0;
    signed_ = item->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0;
    sortFunctionTablePoints(loaded);
    points_.swap(loaded);
    updateRanges();
}

void FunctionTable::sort()
{
    sortFunctionTablePoints(points_);
}

void FunctionTable::updateRanges()
{
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Entry& p = points_[i];
        if (i == 0) {
            minInput_ = maxInput_ = p.input;
            minOutput_ = maxOutput_ = p.output;
            continue;
        }
        if (p.input < minInput_)
            minInput_ = p.input;
        if (p.input > maxInput_)
            maxInput_ = p.input;
        if (p.output < minOutput_)
            minOutput_ = p.output;
        if (p.output > maxOutput_)
            maxOutput_ = p.output;
    }
}

vork::Number FunctionTable::inputAt(std::uint16_t index) const
{
    return index < points_.size() ? points_[index].input : maxInput_;
}

vork::Number FunctionTable::outputAt(std::uint16_t index) const
{
    return index < points_.size() ? points_[index].output : maxOutput_;
}

double FunctionTable::step(double t) const
{
    return interpolate_ ? t : vork::Number::nearestFraction(t);
}

vork::Number FunctionTable::lookup(const vork::Number& value) const
{
    if (points_.empty())
        return vork::Number::fromDouble(0.0);
    if (value == points_.front().input)
        return points_.front().output;
    vork::Number x = value;
    if (x < minInput_)
        x = minInput_;
    if (x > maxInput_)
        x = maxInput_;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (points_[i].input >= x) {
            const double t = step(x.fraction(points_[i - 1].input, points_[i].input));
            return points_[i - 1].output.interpolate(points_[i].output, t);
        }
    }
    return maxOutput_;
}

vork::Number FunctionTable::reverseLookup(const vork::Number& y) const
{
    if (points_.empty())
        return vork::Number::fromSigned(0, vork::Number::S32);
    if (points_.size() == 1 || points_.front().output == y)
        return points_.front().input;
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Entry& a = points_[i];
        const Entry& b = points_[i + 1];
        if (a.output == b.output)
            continue;
        const double t = y.fraction(a.output, b.output);
        if (t >= 0.0 && t <= 1.0)
            return a.input.interpolate(b.input, step(t));
    }
    const double t = std::clamp(y.fraction(points_.front().output, points_.back().output), 0.0, 1.0);
    return points_.front().input.interpolate(points_.back().input, step(t));
}

vork::Number FunctionTable::lowestOutput() const
{
    vork::Number low = minOutput_ < maxOutput_ ? minOutput_ : maxOutput_;
    for (const Entry& p : points_)
        if (p.output < low)
            low = p.output;
    return low;
}

vork::Number FunctionTable::highestOutput() const
{
    vork::Number high = minOutput_ > maxOutput_ ? minOutput_ : maxOutput_;
    for (const Entry& p : points_)
        if (p.output > high)
            high = p.output;
    return high;
}
