// Calculated outputs: scaling, function tables, math programs, bit masks and bit texts.
#include "displaysim/calc_outputs.h"

#include "displaysim/data_mgr.h"
#include "displaysim/internal/output_util.h"

#include "setupvocab/vocabulary.h"

#include <cmath>
#include <new>

namespace displaysim {

namespace ou = output_util;

double sourceValue(double x, std::uint8_t kind, bool signedSource)
{
    if (kind == 10)
        return x;
    const std::uint16_t w = truncatedLow16(x);
    std::int32_t result;
    switch (kind) {
    case 0:
        return signedSource ? static_cast<double>(static_cast<std::int16_t>(w)) : static_cast<double>(w);
    case 1:
        result = w & 0xFF;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        result = (w >> (kind - 1)) & 0xFF;
        break;
    case 9:
        result = w >> 8;
        break;
    default:
        result = w;
        break;
    }
    if (signedSource)
        result = static_cast<std::int8_t>(result & 0xFF);
    return static_cast<double>(result);
}

namespace {

// The one-main-input rule of the scaling outputs: the first value only marks the slot.
void takeScaledInput(std::vector<InputSlot>& inputs, int index, double value, std::uint32_t stamp, bool& valid,
    std::uint32_t& outStamp)
{
    if (index < 0)
        return;
    InputSlot& slot = inputs[static_cast<std::size_t>(index)];
    slot.previous = slot.value;
    slot.value = value;
    slot.stamp = stamp;
    if (!slot.have) {
        slot.have = true;
        return;
    }
    if (value == slot.previous)
        outStamp = stamp;
    else
        valid = false;
}

} // namespace

// ScalarOutput

bool ScalarOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_SIGNED:
        signedSource_ = ou::u8(v) != 0;
        return true;
    case VID_GAIN:
        sourceKind_ = ou::u8(v);
        return true;
    case VID_MULTIPLIER:
        multiplier_ = ou::f64(v);
        return true;
    case VID_OFFSET:
        offset_ = ou::f64(v);
        return true;
    case VID_RECIPROCAL:
        reciprocal_ = ou::u8(v) != 0;
        return true;
    case VID_BASE:
        return true;
    default:
        return false;
    }
}

bool ScalarOutput::start()
{
    if (!inputs_.empty())
        inputs_[0].have = false;
    valid_ = false;
    ready_ = true;
    return true;
}

void ScalarOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1)
        takeScaledInput(inputs_, findInput(1), value, stamp, valid_, stamp_);
}

bool ScalarOutput::compute()
{
    if (!ready_ || inputs_.empty() || !inputs_[0].have)
        return false;
    if (valid_)
        return true;
    stamp_ = inputs_[0].stamp;
    valid_ = true;
    const double s = sourceValue(inputs_[0].value, sourceKind_, signedSource_);
    if (reciprocal_)
        value_ = s == 0.0 ? 0.0 : (1.0 / s) * multiplier_ + offset_;
    else
        value_ = multiplier_ * s + offset_;
    return true;
}

bool ScalarOutput::update() { return compute() && publishValue(value_, stamp_); }

// FunctionOutput

bool FunctionOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            xs_.reserve(static_cast<std::size_t>(n));
            ys_.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        pointCount_ = n;
        xs_.clear();
        ys_.clear();
        return true;
    }
    case VID_FTI_DOUBLE:
        if (static_cast<int>(xs_.size()) >= pointCount_)
            return false;
        xs_.push_back(ou::f64(v));
        return true;
    case VID_FTO_DOUBLE:
        if (static_cast<int>(ys_.size()) >= pointCount_)
            return false;
        ys_.push_back(ou::f64(v));
        return true;
    case VID_SIGNED:
        signedSource_ = ou::u8(v) != 0;
        return true;
    case VID_GAIN:
        sourceKind_ = ou::u8(v);
        return true;
    case VID_INTERPOLATE:
        interpolate_ = ou::u8(v) != 0;
        return true;
    default:
        return false;
    }
}

bool FunctionOutput::start()
{
    if (!inputs_.empty())
        inputs_[0].have = false;
    valid_ = false;
    ready_ = true;
    return true;
}

void FunctionOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role == 1)
        takeScaledInput(inputs_, findInput(1), value, stamp, valid_, stamp_);
}

bool FunctionOutput::compute()
{
    if (!ready_ || inputs_.empty() || !inputs_[0].have)
        return false;
    if (valid_)
        return true;
    // A table loaded with fewer points than announced uses the points it has; none gives no value.
    const std::size_t n = std::min(xs_.size(), ys_.size());
    if (n == 0)
        return false;
    const double s = sourceValue(inputs_[0].value, sourceKind_, signedSource_);
    stamp_ = inputs_[0].stamp;
    if (interpolate_) {
        std::size_t i = 0;
        if (!(s <= xs_[0])) {
            i = n;
            for (std::size_t k = 1; k < n; ++k)
                if (s <= xs_[k]) {
                    i = k;
                    break;
                }
        }
        if (i == 0) {
            value_ = ys_[0];
        } else if (i == n) {
            value_ = ys_[n - 1];
        } else {
            const double x0 = xs_[i - 1], y0 = ys_[i - 1], x1 = xs_[i], y1 = ys_[i];
            value_ = (y1 == y0 || x1 == x0) ? y1 : (y1 * (s - x0) + (x1 - s) * y0) / (x1 - x0);
        }
    } else {
        std::size_t i = 0;
        while (i + 1 < n && std::fabs(xs_[i + 1] - s) < std::fabs(xs_[i] - s))
            ++i;
        value_ = ys_[i];
    }
    valid_ = true;
    return true;
}

bool FunctionOutput::update() { return compute() && publishValue(value_, stamp_); }

// MathOutput

bool MathOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            items_.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        itemCount_ = n;
        items_.clear();
        return true;
    }
    case VID_OPERATOR: {
        if (static_cast<int>(items_.size()) >= itemCount_)
            return false;
        MathItem item;
        item.kind = 0;
        item.token = static_cast<std::uint16_t>(ou::i16(v));
        if (item.token == MathInput)
            item.value = inputReferences_++;
        items_.push_back(item);
        return true;
    }
    case VID_DOUBLE: {
        if (static_cast<int>(items_.size()) >= itemCount_)
            return false;
        MathItem item;
        item.kind = 1;
        item.value = ou::f64(v);
        items_.push_back(item);
        return true;
    }
    default:
        return false;
    }
}

bool MathOutput::start()
{
    clearInputs();
    inputsSeen_ = 0;
    valid_ = false;
    ready_ = true;
    double highest = -1.0;
    for (const MathItem& item : items_)
        if (item.kind == 0 && item.token == MathInput)
            highest = std::max(highest, item.value);
    programOk_ = highest < static_cast<double>(inputs_.size());
    return true;
}

void MathOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (!slot.have) {
        slot.have = true;
        slot.value = value;
        slot.stamp = stamp;
        ++inputsSeen_;
        return;
    }
    slot.stamp = stamp;
    if (slot.value != value) {
        slot.previous = slot.value;
        slot.value = value;
        valid_ = false;
    }
}

bool MathOutput::compute()
{
    if (inputsSeen_ < static_cast<int>(inputs_.size()) || !programOk_)
        return false;
    if (!valid_) {
        std::vector<double> values;
        values.reserve(inputs_.size());
        for (const InputSlot& slot : inputs_)
            values.push_back(slot.value);
        bool complete = false;
        value_ = evaluate(items_, values, complete);
        valid_ = complete;
    }
    return true;
}

bool MathOutput::update()
{
    if (!compute())
        return false;
    std::uint32_t stamp = ou::nowMs();
    if (!inputs_.empty()) {
        stamp = inputs_[0].stamp;
        for (const InputSlot& slot : inputs_)
            stamp = std::min(stamp, slot.stamp);
    }
    return publishValue(value_, stamp);
}

namespace {

struct Evaluator
{
    const std::vector<MathItem>& items;
    const std::vector<double>& inputs;

    struct Result
    {
        double value;
        std::size_t next; ///< where the enclosing expression goes on
        bool reachedEnd;
    };

    static bool isFunction(std::uint16_t t)
    {
        return (t >= MathAcos && t <= MathLog10) || (t >= MathSin && t <= MathAbs);
    }

    static double apply(std::uint16_t t, double x)
    {
        switch (t) {
        case MathAcos:
            return std::acos(x);
        case MathAsin:
            return std::asin(x);
        case MathAtan:
            return std::atan(x);
        case MathCos:
            return std::cos(x);
        case MathExp:
            return std::exp(x);
        case MathLn:
            return std::log(x);
        case MathLog10:
            return std::log10(x);
        case MathSin:
            return std::sin(x);
        case MathSquare:
            return x * x;
        case MathSqrt:
            return std::sqrt(x);
        case MathTan:
            return std::tan(x);
        default:
            return std::fabs(x);
        }
    }

    // Items from pos; a sub-expression ends after its close bracket.
    Result expression(std::size_t pos, bool sub, int depth)
    {
        double result = 0.0;
        int state = 0;
        std::uint16_t op = 0;
        const auto combine = [&](double operand) {
            switch (state) {
            case 0:
                result = operand;
                break;
            case 1:
                result = -operand;
                break;
            case 2:
                if (op == MathAdd)
                    result += operand;
                else if (op == MathSubtract)
                    result -= operand;
                else if (op == MathMultiply)
                    result *= operand;
                else
                    result = operand == 0.0 ? MathOutput::kErrorValue : result / operand;
                break;
            default:
                result = MathOutput::kErrorValue;
                break;
            }
            state = 3;
        };
        const auto syntaxError = [](std::size_t at) { return Result { MathOutput::kErrorValue, at + 1, false }; };

        while (pos < items.size()) {
            const MathItem& item = items[pos];
            if (item.kind != 0) {
                combine(item.value);
                ++pos;
                continue;
            }
            const std::uint16_t t = item.token;
            if (t == MathInput) {
                const auto k = static_cast<std::size_t>(item.value);
                combine(k < inputs.size() ? inputs[k] : 0.0);
                ++pos;
            } else if (t == MathPi) {
                combine(3.141592654);
                ++pos;
            } else if (t >= MathAdd && t <= MathDivide) {
                if (state == 3) {
                    state = 2;
                    op = t;
                } else if (state == 0 && t == MathSubtract) {
                    state = 1;
                } else {
                    return syntaxError(pos);
                }
                ++pos;
            } else if (t == MathOpen) {
                if (state == 3 || depth >= MathOutput::kMaxDepth)
                    return syntaxError(pos);
                const Result inner = expression(pos + 1, true, depth + 1);
                combine(inner.value);
                pos = inner.next;
            } else if (t == MathClose) {
                if (!sub || state == 1 || state == 2)
                    return syntaxError(pos);
                return { state == 0 ? 0.0 : result, pos + 1, false };
            } else if (isFunction(t)) {
                if (pos + 1 >= items.size())
                    return { MathOutput::kDanglingFunction, items.size(), true };
                const MathItem& next = items[pos + 1];
                if (next.kind != 0 || next.token != MathOpen || depth >= MathOutput::kMaxDepth)
                    return syntaxError(pos);
                const Result inner = expression(pos + 2, true, depth + 1);
                combine(apply(t, inner.value));
                pos = inner.next;
            } else if (t == 18 || t == 24) {
                return syntaxError(pos);
            } else {
                ++pos; // 7-9 and tokens above 24
            }
        }
        return { state == 1 || state == 2 ? result : result, items.size(), true };
    }
};

} // namespace

double MathOutput::evaluate(const std::vector<MathItem>& items, const std::vector<double>& inputs, bool& complete)
{
    Evaluator evaluator { items, inputs };
    const Evaluator::Result r = evaluator.expression(0, false, 0);
    complete = r.reachedEnd;
    return r.value;
}

// BitOutput

bool BitOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_BITMASK:
        mask_ = ou::u16(v);
        return true;
    case VID_LONG_BITMASK:
        mask_ = ou::u32(v);
        return true;
    default:
        return false;
    }
}

bool BitOutput::start()
{
    clearInputs();
    ready_ = true;
    return true;
}

void BitOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (role != 1 || !ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (slot.have && slot.value == value) {
        slot.stamp = stamp;
        return;
    }
    slot.value = value;
    slot.stamp = stamp;
    slot.have = true;
    value_ = static_cast<double>(ou::wrapU32(value) & mask_);
}

bool BitOutput::update()
{
    if (inputs_.empty() || !inputs_[0].have)
        return false;
    return publishValue(value_, inputs_[0].stamp);
}

// BitStringOutput

bool BitStringOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_COUNT: {
        const std::int16_t n = ou::i16(v);
        if (n < 0)
            return false;
        try {
            masks_.reserve(static_cast<std::size_t>(n));
            texts_.reserve(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        entryCount_ = n;
        masks_.clear();
        texts_.clear();
        return true;
    }
    case VID_VARSTR:
        if (static_cast<int>(texts_.size()) >= entryCount_)
            return false;
        texts_.emplace_back(ou::text(v));
        return true;
    case VID_BITMASK:
    case VID_LONG_BITMASK:
        if (static_cast<int>(masks_.size()) >= entryCount_)
            return false;
        masks_.push_back(id == VID_BITMASK ? ou::u16(v) : ou::u32(v));
        return true;
    default:
        return false;
    }
}

bool BitStringOutput::start()
{
    clearInputs();
    std::size_t longest = 0;
    for (const std::string& t : texts_)
        longest = std::max(longest, t.size());
    try {
        text_.reserve(longest + 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ready_ = true;
    return true;
}

void BitStringOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    const int index = findInput(role);
    if (role != 1 || !ready_ || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    if (slot.have && slot.value == value) {
        slot.stamp = stamp;
        stamp_ = stamp;
        return;
    }
    slot.have = true;
    slot.value = value;
    slot.stamp = stamp;
    valid_ = false;
}

bool BitStringOutput::compute()
{
    if (inputs_.empty() || !inputs_[0].have)
        return false;
    const std::uint32_t n = ou::wrapU32(inputs_[0].value);
    text_.clear();
    const std::size_t entries = std::min(masks_.size(), texts_.size());
    for (std::size_t i = 0; i < entries; ++i)
        if ((n & masks_[i]) == masks_[i]) {
            text_ = texts_[i];
            break;
        }
    stamp_ = inputs_[0].stamp;
    valid_ = true;
    return true;
}

bool BitStringOutput::update() { return compute() && publishBytes(text_.c_str(), inputs_[0].stamp); }

} // namespace displaysim
