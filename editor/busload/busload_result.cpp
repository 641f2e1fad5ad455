// Message results: columns, colours and orderings.
#include "editor/busload/busload_result.h"

#include "editor/busload/busload_model.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <cstdio>

namespace editor {

namespace {

// Turns one message's timing result into column texts, a text colour and a position in a sorted
// list. Cell text and column ordering take the numeric columns 3 to 17 from the same function, so
// the list is sorted by the figures it shows; the remaining columns are read straight from the
// result's fields. That shared function has no notion of a missing value, so the cell text sorts
// out excluded messages, messages without sendings and relative columns without a required latency
// before it calls it.
constexpr int kBusloadColumnCount = 21;

// Columns 1 to 20; column 0 is "Message".
constexpr unsigned kColumnTitleIds[kBusloadColumnCount] = { 33121, 36907, 36908, 36909, 36911, 36912, 36913, 36914,
    36915, 36916, 36917, 36918, 36919, 36920, 36921, 36922, 36923, 36924, 36925, 36926, 36927 };

// The numeric value of columns 3 to 17.
double resultColumnValue(const VBusloadMessageResult& r, int column)
{
    // Held as a double so that the relative columns divide in floating point: a delay of 2 ms
    // against a required 8 ms gives 25.
    const double required = r.mRequiredLatency;
    const unsigned inversions = r.mPriorityInversionChart.Count();
    switch (column) {
    case 3:
        return r.mCycleTime;
    case 4:
        return r.mStartDelay;
    case 5:
        return r.mRequiredLatency;
    case 6:
        return r.mLatencyChart.Count();
    case 7:
        return r.mLatencyChart.Min();
    case 8:
        return r.mLatencyChart.Max();
    case 9:
        return r.mTxDelayChart.Min();
    case 10:
        return r.mTxDelayChart.Max();
    case 11:
        return r.mTxDelayChart.Min() * 100 / required;
    case 12:
        return r.mTxDelayChart.Max() * 100 / required;
    case 13:
        return inversions;
    case 14: {
        // Inversions as a percentage of the sendings: 3 inversions in 12 sendings give 25. The
        // divisor is at least 1, so a message without sendings does not divide by zero.
        const unsigned sendings = r.mLatencyChart.Count();
        return inversions * 100.0 / (sendings < 2 ? 1 : sendings);
    }
    case 15:
        // Without inversions the answer is 0 and the empty chart's minimum is not asked for.
        return inversions == 0 ? 0 : r.mPriorityInversionChart.Min() / required * 100;
    case 16:
        return inversions == 0 ? 0 : r.mPriorityInversionChart.Max() / required * 100;
    case 17:
        // The transfer time is kept in µs and shown in ms: 266 becomes 0.266.
        return r.mTransferTime / 1000.0;
    default:
        return 0;
    }
}

} // namespace

// The charts take their name from mName because the name parameter has been moved from by then.
// This works because mName is declared before the charts in the class, and members are initialised
// in declaration order.
VBusloadMessageResult::VBusloadMessageResult(
    VMessageAd* message, std::string name, bool standardId, std::uint32_t key, int type, bool named)
    : mMessage(message)
    , mName(std::move(name))
    , mStandardId(standardId)
    , mKey(key)
    , mType(type)
    , mLatencyChart(named ? mName : std::string(), true, "ms", 0.1, 25)
    , mTxDelayChart(named ? mName : std::string(), true, "ms", 0.1, 25)
    , mPriorityInversionChart(named ? VResString(36906).str() : std::string(), true, "ms", 0.1, 25)
{
}

std::string VBusloadMessageResult::GetIdText() const
{
    char text[32];
    // The key holds a standard identifier from bit 19 up and an extended one from bit 1 up. A
    // standard key of 0x08000000 gives "0x100", an extended key of 0x246 gives "0x00000123x".
    if (mStandardId)
        std::snprintf(text, sizeof text, "0x%03x", static_cast<unsigned>(mKey >> 19));
    else
        std::snprintf(text, sizeof text, "0x%08xx", static_cast<unsigned>(mKey >> 1));
    return text;
}

std::string VBusloadMessageResult::GetColumnText(int column) const
{
    switch (column) {
    case 0:
        return mName;
    case 1:
        return GetIdText();
    case 2:
        return GetMessageTypeName(mType);
    case 18:
        return GetMessageStatusName(mStatus);
    case 19:
        return mSenderNode;
    case 20:
        return mSenderEcu;
    default:
        break;
    }
    if (column < 3 || column > 17 || !IsConsidered())
        return std::string();
    // Cycle time, start delay, required latency, count and transfer time are still shown for a
    // considered message without sendings; only the columns drawn from the charts go blank.
    if (column >= 7 && column <= 16 && mLatencyChart.Count() == 0)
        return std::string();
    // The relative columns have no value without a required latency.
    if ((column == 11 || column == 12 || column == 15 || column == 16) && mRequiredLatency == 0)
        return std::string();
    const double value = resultColumnValue(*this, column);
    if ((column <= 6 || column == 17) && !(value > -1))
        return std::string();
    return FormatChartNumber(value);
}

// The order of the tests is the precedence: a message of status 1 without sendings is dark red,
// not blue.
VBusloadColour VBusloadMessageResult::GetTextColor() const
{
    if (!IsConsidered())
        return { 0x84, 0x84, 0x84 };
    if (mLatencyChart.Count() == 0)
        return { 0x80, 0, 0 };
    if (mStatus == 1)
        return { 0, 0, 0xFF };
    return { 0, 0, 0 };
}

int GetBusloadColumnCount() { return kBusloadColumnCount; }

std::string GetBusloadColumnTitle(int column)
{
    if (column < 0 || column >= kBusloadColumnCount)
        return std::string();
    std::string title = VResString(kColumnTitleIds[column]).str();
    if (column == 3)
        title += VResString(36910).str();
    return title;
}

int GetBusloadColumnWidth(int column)
{
    switch (column) {
    case 0:
    case 19:
    case 20:
        return 250;
    case 1:
        return 55;
    case 2:
    case 18:
        return 100;
    default:
        return 50;
    }
}

bool BusloadResultLess(const VBusloadMessageResult& a, const VBusloadMessageResult& b, int column, bool ascending)
{
    if (column >= 3 && column <= 17) {
        // Settled before the direction is looked at, so excluded results stay last in a descending
        // list too. Two excluded results are not less than each other, which the sort needs to
        // treat them as equal.
        if (a.IsConsidered() != b.IsConsidered())
            return a.IsConsidered();
        if (!a.IsConsidered())
            return false;
        if (column >= 7 && column <= 16) {
            const bool aSent = a.mLatencyChart.Count() > 0;
            const bool bSent = b.mLatencyChart.Count() > 0;
            if (aSent != bSent)
                return aSent;
            if (!aSent)
                return false;
        }
        const double x = resultColumnValue(a, column);
        const double y = resultColumnValue(b, column);
        return ascending ? x < y : y < x;
    }
    // Descending order swaps the operands and does not negate the answer: negation would make
    // equal results less than each other, which a sort comparison must not do.
    const VBusloadMessageResult& first = ascending ? a : b;
    const VBusloadMessageResult& second = ascending ? b : a;
    switch (column) {
    case 0:
        return first.mName < second.mName;
    case 1:
        return first.mKey < second.mKey;
    case 2:
        return first.mType < second.mType;
    case 18:
        return first.mStatus < second.mStatus;
    case 19:
        return first.mSenderNode < second.mSenderNode;
    case 20:
        return first.mSenderEcu < second.mSenderEcu;
    default:
        return false;
    }
}

void SortBusloadResults(std::vector<const VBusloadMessageResult*>& results)
{
    std::stable_sort(results.begin(), results.end(), [](const VBusloadMessageResult* a, const VBusloadMessageResult* b) {
        // Status leads, so the considered statuses 0 and 1 come before the higher ones. The
        // results file relies on this when it opens its excluded block once.
        if (a->mStatus != b->mStatus)
            return a->mStatus < b->mStatus;
        return a->mKey < b->mKey;
    });
}

} // namespace editor
