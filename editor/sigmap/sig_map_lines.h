// The lines of the signal mapping dialog's two lists: the signals to map and the messages the
// network's nodes already transmit.
#pragma once

#include "editor/fastlist/fast_list.h"
#include "editor/sigmap/sig_pack.h"

#include <string>
#include <vector>

namespace editor {

class VNodeTxMsgAd;
class VSgbDatabase;

/// A signal to map; marked while it sits in no message yet. Activating it toggles the mark.
class VSigMapSignalLine : public VFastListControlInterface
{
public:
    VSigMapSignalLine(const VSigPackSignal& signal, VSgbDatabase& database);
    bool Less(const VFastListControlInterface& other, int column, bool ascending) const override;
    std::string Text(int column) const override;
    void Activate() override { mMarked = !mMarked; }
    int CheckState() const override { return mMarked ? 2 : 1; }
    /// Already in a message (column 2 names it).
    bool IsMapped() const { return mMessageName != "-"; }

private:
    const VSigPackSignal* mSignal;
    std::string mNodeName;
    std::string mMessageName;
    bool mMarked;
};

/// A message a node of the network transmits.
class VSigMapMessageLine : public VFastListControlInterface
{
public:
    explicit VSigMapMessageLine(const VNodeTxMsgAd& relation);
    bool Less(const VFastListControlInterface& other, int column, bool ascending) const override;
    std::string Text(int column) const override;

private:
    std::string mTexts[3];
    long mCycleTime;
    long mDlc;
};

std::vector<VFastListColumn> SignalMappingSignalColumns();
std::vector<VFastListColumn> SignalMappingMessageColumns();

} // namespace editor
