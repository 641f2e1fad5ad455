// One message copy's outcome of a timing analysis and the 21 columns the message list and the results
// file show of it.
#pragma once

#include "editor/charts/histogram_chart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class VMessageAd;

/// One sending in ms from the start of the considered period.
struct VBusloadSending
{
    double queued = 0;
    double ready = 0;
    double start = 0;
    double end = 0;
};

struct VBusloadColour
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const VBusloadColour&) const = default;
};

class VBusloadMessageResult
{
public:
    /// A result with cycle time 0 and status 7. named false gives the excluded form: empty sender
    /// names and unnamed charts.
    VBusloadMessageResult(VMessageAd* message, std::string name, bool standardId, std::uint32_t key, int type,
        bool named);

    VMessageAd* mMessage;
    std::string mName;
    bool mStandardId;
    std::uint32_t mKey;
    std::uint32_t mCycleTime = 0; ///< ms
    std::uint32_t mTransferTime = 0; ///< µs
    int mType;
    int mStatus = 7;
    std::uint32_t mStartDelay = 0; ///< ms
    std::string mSenderNode;
    std::string mSenderEcu;
    VKeptVector<VBusloadSending> mSendings; ///< kept when freed, for the next run
    VHistogramChart mLatencyChart;
    VHistogramChart mTxDelayChart;
    std::uint32_t mRequiredLatency = 0; ///< ms
    VHistogramChart mPriorityInversionChart;
    std::vector<double> mPriorityInversionStarts;

    /// Status 0 or 1: the message was simulated.
    bool IsConsidered() const { return mStatus == 0 || mStatus == 1; }
    /// "0x" and the identifier in lowercase hexadecimal: 3 digits for a standard identifier, else 8 and "x".
    std::string GetIdText() const;
    /// The text of a column 0..20; empty outside.
    std::string GetColumnText(int column) const;
    /// Grey when excluded, dark red without sendings, blue without receivers, else black.
    VBusloadColour GetTextColor() const;
};

int GetBusloadColumnCount();
std::string GetBusloadColumnTitle(int column);
int GetBusloadColumnWidth(int column);

/// The message list's order for a column and direction; excluded results always come after considered
/// ones, and in columns 7 to 16 results without sendings after those with.
bool BusloadResultLess(const VBusloadMessageResult& a, const VBusloadMessageResult& b, int column, bool ascending);

/// By status, then by arbitration key, ascending, stable: the order of the list and of the file.
void SortBusloadResults(std::vector<const VBusloadMessageResult*>& results);

} // namespace editor
