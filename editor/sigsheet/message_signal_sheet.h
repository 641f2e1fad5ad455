// The sheet of a signal placed in a message: the placement and multiplexing, the message (read-only),
// the mapped signal's definition, the row's receivers and attribute values, the signal's value
// descriptions and the comment; opened for one transmitter where receptions name theirs, also the
// nodes that receive the signal from it. Every
// apply goes into the one undo step of the opening; a byte-order change on the signal's page moves the
// shown start bit so that the signal keeps its bits.
#pragma once

#include "editor/sheets/attribute_page.h"
#include "editor/sheets/comment_page.h"
#include "editor/sheets/initial_value_links.h"
#include "editor/sheets/object_sheet.h"
#include "editor/sheets/value_description_page.h"
#include "editor/sigsheet/message_signal_page.h"
#include "editor/sigsheet/signal_definition_page.h"
#include "editor/sigsheet/signal_relation_pages.h"

#include <memory>
#include <string>
#include <vector>

namespace editor {

class VNodeAd;
class VSgbMessageDialog;
class VSgbViewMessageSignal;
class VSgbViewSignal;
class VValueTableAd;

class VSgbMessageSignalSheet : public VSgbEntitySheet, public IValidationObserver, public VSgbByteOrderListener
{
public:
    /// transmitter: the node the row is shown for (a node's transmitted signal), or none.
    VSgbMessageSignalSheet(VSgbViewMessageSignal& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands, VNodeAd* transmitter = nullptr);
    ~VSgbMessageSignalSheet() noexcept override;

    VValidationResultSet ApplyChanges() override;
    VValidationResultSet ValidateObject() override;
    void OnSignalByteOrderChanged(const std::string& byteOrderText) override;

    VSgbMessageSignalDialog& PlacementPage() { return *mPlacement; }
    VSgbSignalDialog& SignalPage() { return *mSignal; }
    VSgbUserAttributeListDialog& AttributesPage() { return *mAttributes; }
    /// The mapped signal's own attribute values ("Signal Attributes"), written with its definition.
    VSgbUserAttributeListDialog& SignalAttributesPage() { return *mSignalAttributes; }
    VSgbMessageDialog& MessagePage() { return *mMessage; }
    VSgbMessageSignalRxNodeListDialog& ReceiversPage() { return *mReceivers; }
    /// "Rx-Nodes of Mapped Tx-Sig": only for a transmitter where receptions name theirs.
    VSgbTxMessageSignalRxNodeListDialog* TxSignalReceiversPage() { return mTxSignalReceivers.get(); }

private:
    /// The receivers of the row's signal from the transmitter: the page's list against the rows
    /// naming it, deleted or created (only where the node already receives the signal).
    VValidationResultSet ApplyTxSignalRxNodes(VSgbDoneCommands& done);

    std::unique_ptr<VSgbViewMessageSignal> mView;
    std::unique_ptr<VSgbViewSignal> mSignalView;
    VValueTableAd* mValueTable = nullptr;
    int mSignalByteOrder = 0;
    std::unique_ptr<VSgbMessageSignalDialog> mPlacement;
    std::unique_ptr<VSgbMessageDialog> mMessage;
    std::unique_ptr<VSgbSignalDialog> mSignal;
    std::unique_ptr<VSgbMessageSignalRxNodeListDialog> mReceivers;
    std::unique_ptr<VSgbValueDescriptionDialog> mDescriptions;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbUserAttributeListDialog> mSignalAttributes;
    std::unique_ptr<VSgbCommentDialog> mComment;
    VNodeAd* mTransmitter = nullptr;
    std::vector<VNodeAd*> mTxSignalReceivers0; ///< the receivers from the transmitter at opening
    std::unique_ptr<VSgbTxMessageSignalRxNodeListDialog> mTxSignalReceivers;
};

/// "<message>::<signal>" sheet, run modally and applied on OK.
int OpenMessageSignalSheet(VSgbViewMessageSignal& view, VSgbDoneCommands* handedIn = nullptr);

} // namespace editor
