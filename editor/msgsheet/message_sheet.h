// The sheet of one message: Definition, Signals, Transmitters (where the database keeps them as relations),
// Receivers, Layout, Attributes and Comment. Its apply assigns the message and rewrites its signal
// mappings and transmitter relations, all in the opening's one undo step.
#pragma once

#include "editor/msgsheet/message_sheet_data.h"
#include "editor/sheets/object_sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VMessageSignalAd;
class VNodeAd;
class VSgbCommentDialog;
class VSgbMessageDialog;
class VSgbMessageLayoutDialog;
class VSgbMessageSignalListSignalsDialog;
class VSgbRxNodeListDialog;
class VSgbTxNodeListDialog;
class VSgbUserAttributeListDialog;
class VSgbViewMessage;

class VSgbMessageSheet : public VSgbEntitySheet
{
public:
    /// modifiable false: the view-only form (every page read-only; nothing is applied).
    VSgbMessageSheet(VSgbViewMessage& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands, bool modifiable = true);
    ~VSgbMessageSheet() noexcept override;

    VValidationResultSet ApplyChanges() override;
    bool IsPriorityAttributeDefined() const;
    bool IsViewOnly() const { return !mModifiable; }

    VSgbMessageDialog& DefinitionPage() { return *mDefinition; }
    VSgbMessageSignalListSignalsDialog& SignalsPage() { return *mSignals; }
    VSgbMessageLayoutDialog& LayoutPage() { return *mLayout; }
    VSgbRxNodeListDialog& ReceiversPage() { return *mReceivers; }
    VSgbTxNodeListDialog& TransmittersPage() { return *mTransmitters; }
    VSgbCommentDialog& CommentPage() { return *mComment; }
    std::vector<VMessageSignalAd*>& MessageSignals() { return mMessageSignals; }
    std::vector<VNodeAd*>& TxNodes() { return mTxNodes; }
    int& Dlc() { return mDlc; }

protected:
    /// At least 580 x 530 pixels.
    bool OnInitDialog() override;

private:
    void LoadSignalLists();
    VValidationResultSet ApplySignalMappings(VSgbDoneCommands& done);

    std::unique_ptr<VSgbViewMessage> mViewMessage;
    std::vector<VMessageSignalAd*> mMessageSignals;
    std::vector<VMessageSignalAd*> mLayoutSignals;
    std::vector<VSgbMultiplexGroup> mMultiplexGroups;
    int mDlc = 0;
    int mPriority = 0;
    std::vector<VNodeAd*> mTxNodes;
    bool mModifiable;
    std::unique_ptr<VSgbMessageDialog> mDefinition;
    std::unique_ptr<VSgbMessageSignalListSignalsDialog> mSignals;
    std::unique_ptr<VSgbMessageLayoutDialog> mLayout;
    std::unique_ptr<VSgbRxNodeListDialog> mReceivers;
    std::unique_ptr<VSgbTxNodeListDialog> mTransmitters;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbCommentDialog> mComment;
};

/// Runs the message's sheet ("Message '<name>'"): editable, applied after OK, or view-only.
int OpenMessageSheet(VSgbViewMessage& view, VSgbDoneCommands* handedIn, bool viewOnly);
/// Makes the message views open this sheet.
void InstallMessageSheet();

} // namespace editor
