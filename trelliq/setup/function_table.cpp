// Function tables: loading, ordering and the two lookups.
#include "trelliq/setup/function_table.h"

#include <algorithm>
#include <cwchar>

#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/base/string.h"

FunctionTable::~FunctionTable() = default;

// Used by load() to choose how the bits of a raw 64-bit payload are read. Several codes share one
// number type, so the mapping cannot be reversed; codes 12 to 18 fall to None like those above 20.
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
    // The ranges and flags keep their former values here, so inputAt() and outputAt() still answer
    // with the old maxima while both lookups take their no-points path.
    if (!item) {
        points_.clear();
        return;
    }
    // Points are collected aside so that an exception while reading a pair leaves the table as it
    // was.
    std::vector<Entry> loaded;
    SetupGroupPtr pairs = item->childGroup(TID_FT_IOPAIR, false);
    for (int i = 0; pairs && i < pairs->size(); ++i) {
        SetupItemPtr pair = pairs->item(i);
        if (!pair)
            continue;
        // A pair that stores no values still counts as the point (0, 0).
        Entry e { vork::Number::fromUnsigned(0, vork::Number::U16), vork::Number::fromDouble(0.0) };
        bool found = false;
        // The input may be stored in three forms, read in rising precedence: word, double, then
        // typed raw value. Each one found overwrites the one before, so the order of these blocks
        // matters.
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
        // The raw form needs both payload and type code: code 8 makes the payload a signed 16-bit
        // input, while a payload without a code leaves the input read above.
        if (pair->getValueTP<std::uint64_t>(VID_RAW_VALUE_64, &payload) && hasType)
            e.input = vork::Number::fromBits(numberTypeOfRawDataType(rawType), payload);
        loaded.push_back(e);
    }
    interpolate_ = item->getValueT<std::uint8_t>(VID_INTERPOLATE, 1) != 0;
    signed_ = item->getValueT<std::uint8_t>(VID_SIGNED, 0) != 0;
    // The lookup walks neighbouring points and needs them ascending. The ranges come last because
    // updateRanges() reads points_, which holds the new points only after the swap.
    sortFunctionTablePoints(loaded);
    points_.swap(loaded);
    updateRanges();
}

void FunctionTable::save(SetupItem* item) const
{
    if (!item)
        return;
    SetupUndoScope scope(*item, vork::translate(L"Function table"));
    item->insertValueIfChangedT<std::uint8_t>(VID_INTERPOLATE, interpolate_ ? 1 : 0);
    item->insertValueIfChangedT<std::uint8_t>(VID_SIGNED, signed_ ? 1 : 0);
    const int count = static_cast<int>(points_.size());
    for (int i = 0; i < count; ++i) {
        // Children are reused by position: saving three points over five children rewrites the
        // first three and removes the last two.
        SetupItemPtr pair = item->childAt(TID_FT_IOPAIR, i);
        if (!pair)
            pair = item->insertChild(TID_FT_IOPAIR, -1);
        const Entry& p = points_[static_cast<std::size_t>(i)];
        // The input's own number type is not kept: after a reload it is a double, and 64-bit
        // integers beyond 2^53 may be rounded.
        pair->insertValueIfChangedT<double>(VID_FTI_DOUBLE, p.input.toDouble());
        pair->insertValueIfChangedT<double>(VID_FTO_DOUBLE, p.output.toDouble());
        // The double forms are what this writes; older input forms would take precedence on load.
        for (std::uint16_t vid : { std::uint16_t(VID_FTI_WORD), std::uint16_t(VID_RAW_VALUE_64) })
            if (pair->hasValue(vid))
                pair->deleteValue(vid);
    }
    // Removing from the end leaves the positions of the children just written unchanged.
    while (item->childCount(TID_FT_IOPAIR) > count)
        item->removeChild(TID_FT_IOPAIR, item->childCount(TID_FT_IOPAIR) - 1);
}

namespace {

/// Non-empty pieces of the text between any of the separators.
std::vector<vork::String> tablePieces(const vork::String& text, const wchar_t* separators)
{
    std::vector<vork::String> pieces;
    vork::String piece;
    for (const auto& ch : text) {
        // wcschr also finds the terminating zero of the separator list, so without the second test
        // an embedded zero character would split the text.
        if (std::wcschr(separators, static_cast<wchar_t>(ch.GetValue())) && ch.GetValue() != 0) {
            // Runs of separators yield no empty pieces: "\r\n" is one line break, and blank lines
            // vanish.
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

bool startsWithDigit(const vork::String& line)
{
    return !line.empty() && line[0] >= L'0' && line[0] <= L'9';
}

} // namespace

FunctionTable FunctionTable::fromText(const vork::String& text)
{
    const std::vector<vork::String> lines = tablePieces(text, L"\r\n");
    std::size_t first = 0;
    // Blank lines are already gone and do not count towards the limit. Five lines without a
    // leading digit give the empty table even if rows follow.
    while (first < lines.size() && first < 5 && !startsWithDigit(lines[first]))
        ++first;
    FunctionTable table;
    if (first >= 5 || first >= lines.size())
        return table;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::vector<vork::String> fields = tablePieces(lines[i], L", \t");
        bool inputOk = false;
        bool outputOk = false;
        // The comma separates fields, so "1,5" is input 1 and output 5. Fields after the second
        // are ignored.
        const int input = fields.size() >= 2 ? fields[0].toInt(&inputOk, 10) : 0;
        const double output = fields.size() >= 2 ? fields[1].toDouble(&outputOk) : 0.0;
        // One unreadable line discards the rows already collected, so a caller never gets part of
        // a table.
        if (fields.size() < 2 || !inputOk || !outputOk)
            return FunctionTable();
        table.points_.push_back(
            Entry { vork::Number::fromSigned(input, vork::Number::S32), vork::Number::fromDouble(output) });
    }
    // The rows are still in text order and the ranges unset; lookup() relies on sort() and
    // recomputeRanges() having been called.
    return table;
}

void FunctionTable::sort()
{
    sortFunctionTablePoints(points_);
}

void FunctionTable::updateRanges()
{
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Entry& p = points_[i];
        // The first point seeds all four ends, so no earlier range survives. The outputs need a
        // full scan because they need not rise with the inputs: outputs 5, -2, 3 give -2 to 5.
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
    // In step mode 0.5 still picks the earlier point and 0.6 the later one.
    return interpolate_ ? t : vork::Number::nearestFraction(t);
}

vork::Number FunctionTable::lookup(const vork::Number& value) const
{
    if (points_.empty())
        return vork::Number::fromDouble(0.0);
    // The loop below starts at the second point, so an exact hit on the first is answered here.
    if (value == points_.front().input)
        return points_.front().output;
    vork::Number x = value;
    // Inputs outside the range are held at its ends, not extrapolated. The ends are the stored
    // ones, which the setters can move away from the points.
    if (x < minInput_)
        x = minInput_;
    if (x > maxInput_)
        x = maxInput_;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        // The first point at or above x closes the segment. With (0, 0), (10, 100), (20, 50), x =
        // 15 gives t = 0.5 and so 75, or 100 in step mode. Where an inner input occurs twice, an
        // exact hit takes the first of the two outputs.
        if (points_[i].input >= x) {
            const double t = step(x.fraction(points_[i - 1].input, points_[i].input));
            return points_[i - 1].output.interpolate(points_[i].output, t);
        }
    }
    // Reached with a single point whose input is not the value, or when the maximum input was set
    // above the last point.
    return maxOutput_;
}

vork::Number FunctionTable::reverseLookup(const vork::Number& y) const
{
    if (points_.empty())
        return vork::Number::fromSigned(0, vork::Number::S32);
    if (points_.size() == 1 || points_.front().output == y)
        return points_.front().input;
    // Outputs may rise and fall, so the first segment containing y wins: with double points (0,
    // 0), (10, 100), (20, 50), y = 75 gives 7.5 although 15 maps there too.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const Entry& a = points_[i];
        const Entry& b = points_[i + 1];
        // A flat segment has no width to take a fraction of.
        if (a.output == b.output)
            continue;
        const double t = y.fraction(a.output, b.output);
        if (t >= 0.0 && t <= 1.0)
            return a.input.interpolate(b.input, step(t));
    }
    // No segment holds y, so it is placed on the line from the first to the last point and held at
    // its ends: in that table y = 120 gives 20 and y = -5 gives 0.
    const double t = std::clamp(y.fraction(points_.front().output, points_.back().output), 0.0, 1.0);
    return points_.front().input.interpolate(points_.back().input, step(t));
}

vork::Number FunctionTable::lowestOutput() const
{
    // The setters can store the two ends in either order or narrower than the points, so both ends
    // and every output are compared: ends 100 and 0 with an output of 150 give lowest 0 and
    // highest 150.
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
