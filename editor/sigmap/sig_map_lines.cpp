// Lines of the signal mapping dialog.
#include "editor/sigmap/sig_map_lines.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/strings/res_string.h"

namespace editor {

namespace {

// Descending order swaps the operands instead of negating the result, so equal values are less in
// neither direction, as sorting requires.
template <typename T> bool orderedBy(const T& a, const T& b, bool ascending) { return ascending ? a < b : b < a; }

} // namespace

// Keeps a pointer to the signal, so the list it comes from must outlive the line and must not
// reallocate.
VSigMapSignalLine::VSigMapSignalLine(const VSigPackSignal& signal, VSgbDatabase& database)
    : mSignal(&signal)
    , mMessageName("-")
{
    // The relation's own key leads to the node and its OptID1 to the signal. Without a source the
    // node name stays empty and the message name "-", so the line starts marked.
    VNodeAd* node = signal.source ? database.FindNodeByKey(*signal.source->GetDbID()) : nullptr;
    VSignalAd* sig = signal.source ? database.FindSignalByKey(*signal.source->GetOptID1()) : nullptr;
    if (node)
        mNodeName = node->GetName();
    if (node && sig) {
        std::vector<VMessageSignalAd*> mapped;
        database.CollectTxMessageSignalsOfNodeForSignal(*node, *sig, mapped);
        // A signal may sit in several messages of the node; only the first is shown.
        if (!mapped.empty())
            mMessageName = mapped.front()->GetMessageAd().GetName();
    }
    // Must follow the lookup above, because IsMapped() judges by mMessageName.
    mMarked = !IsMapped();
}

// Period and deadline appear in the packing unit, tenths of a millisecond: 50 ms reads "500".
std::string VSigMapSignalLine::Text(int column) const
{
    switch (column) {
    case 0:
        return mSignal->name;
    case 1:
        return mNodeName;
    case 2:
        return mMessageName;
    case 3:
        return std::to_string(mSignal->period);
    case 4:
        return std::to_string(mSignal->sendType);
    case 5:
        return std::to_string(mSignal->deadline);
    case 6:
        return std::to_string(mSignal->length);
    default:
        return std::string();
    }
}

bool VSigMapSignalLine::Less(const VFastListControlInterface& other, int column, bool ascending) const
{
    // The cast is unchecked, so a list using this comparison may hold only lines of this class.
    const auto& o = static_cast<const VSigMapSignalLine&>(other);
    // Columns 3, 5 and 6 compare the numbers, since as text "100" would come before "20".
    switch (column) {
    case 3:
        return orderedBy(mSignal->period, o.mSignal->period, ascending);
    case 5:
        return orderedBy(mSignal->deadline, o.mSignal->deadline, ascending);
    case 6:
        return orderedBy(mSignal->length, o.mSignal->length, ascending);
    case 0:
    case 1:
    case 2:
    case 4:
        return orderedBy(Text(column), o.Text(column), ascending);
    default:
        // An unknown column makes all lines equal.
        return false;
    }
}

// Copies all it shows, so unlike VSigMapSignalLine it keeps no pointer to its source.
VSigMapMessageLine::VSigMapMessageLine(const VNodeTxMsgAd& relation)
{
    const VMessageAd& message = relation.GetMessageAd();
    mTexts[0] = message.GetName();
    mTexts[1] = relation.GetNodeAd().GetName();
    mTexts[2] = message.GetTxMethodText();
    mCycleTime = message.GetCycleTime();
    mDlc = message.GetDlc();
}

std::string VSigMapMessageLine::Text(int column) const
{
    // The range test also guards the index into the three texts.
    if (column >= 0 && column < 3)
        return mTexts[column];
    if (column == 3)
        return std::to_string(mCycleTime);
    if (column == 4)
        return std::to_string(mDlc);
    return std::string();
}

bool VSigMapMessageLine::Less(const VFastListControlInterface& other, int column, bool ascending) const
{
    const auto& o = static_cast<const VSigMapMessageLine&>(other);
    if (column >= 0 && column < 3)
        return orderedBy(mTexts[column], o.mTexts[column], ascending);
    if (column == 3)
        return orderedBy(mCycleTime, o.mCycleTime, ascending);
    if (column == 4)
        return orderedBy(mDlc, o.mDlc, ascending);
    return false;
}

std::vector<VFastListColumn> SignalMappingSignalColumns()
{
    // The position in this list is the column number that VSigMapSignalLine's Text and Less switch
    // on, so all three must change together.
    return { { VResString(36976).str(), 80 }, { VResString(36977).str(), 60 }, { VResString(36978).str(), 60 },
        { VResString(36909).str(), 40 }, { VResString(36979).str(), 60 }, { VResString(36980).str(), 40 },
        { VResString(36981).str(), 40 } };
}

std::vector<VFastListColumn> SignalMappingMessageColumns()
{
    // The same holds here for VSigMapMessageLine: three texts, then cycle time and DLC.
    return { { VResString(36978).str(), 80 }, { VResString(36977).str(), 60 }, { VResString(36979).str(), 60 },
        { VResString(36909).str(), 40 }, { VResString(36982).str(), 20 } };
}

} // namespace editor
