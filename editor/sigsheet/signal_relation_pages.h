// The pages of a signal's relations: the nodes that transmit or receive it directly (each page
// writes its own changes when the sheet applies) and the messages it is mapped into.
#pragma once

#include "editor/gui/property_sheets.h"
#include "editor/msgsheet/node_list_page.h"
#include "editor/validate/validation_result.h"

#include <memory>
#include <vector>

class wxButton;

namespace editor {

class VMessageAd;
class VMessageSignalAd;
class VNodeTxMsgAd;
class VSgbDoneCommands;
class VSgbListCtrlEx;
class VSgbViewMessageSignal;
class VSgbViewNodeTxMsg;
class VSgbViewSignal;

/// "Receivers": the nodes with a node/Rx-signal relation to the signal.
class VSgbSignalRxNodeListDialog : public VSgbNodeListDialog
{
public:
    /// Modifiable unless the signal is a sub-signal of a packet.
    VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalRxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable);
    ~VSgbSignalRxNodeListDialog() override;
    VSgbDatabaseDocument& GetSignalDocument() const;
    /// The database's nodes not listed, chosen in "Choose Objects", go below the old rows.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }
    /// New relations first (in list order), then the ones no longer listed are deleted.
    VValidationResultSet ApplyNodes(VSgbDoneCommands* doneCommands);

private:
    std::unique_ptr<VSgbViewSignal> mViewSignal;
};

/// "Transmitters": the same over the node/Tx-signal relations.
class VSgbSignalTxNodeListDialog : public VSgbNodeListDialog
{
public:
    VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalTxNodeListDialog(VSgbViewSignal& view, unsigned captionId, bool modifiable);
    ~VSgbSignalTxNodeListDialog() override;
    VSgbDatabaseDocument& GetSignalDocument() const;
    /// The database's nodes not listed, chosen in "Choose Objects", go below the old rows.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }
    VValidationResultSet ApplyNodes(VSgbDoneCommands* doneCommands);

private:
    std::unique_ptr<VSgbViewSignal> mViewSignal;
};

/// "Receivers" of a message signal: the nodes with a node/received-signal relation to it; the sheet
/// has the page write its changes.
class VSgbMessageSignalRxNodeListDialog : public VSgbNodeListDialog
{
public:
    VSgbMessageSignalRxNodeListDialog(VSgbViewMessageSignal& view, unsigned captionId);
    ~VSgbMessageSignalRxNodeListDialog() override;
    /// Add... and Remove always shown: Add... enabled when the document may change, Remove also needs
    /// a selection.
    void UpdateButtons() override;
    /// New receivers first (in list order), then the relations no longer listed are deleted; the
    /// first refusal ends it. The modified flag follows the result.
    VValidationResultSet ApplyChanges(VSgbDoneCommands* doneCommands);

private:
    std::unique_ptr<VSgbViewMessageSignal> mViewMessageSignal;
};

/// The nodes that receive the relation's message from its transmitter: by the transmitter column
/// where the database has it, else every receiver of the message's signals; each once.
std::vector<VNodeAd*> GetTxMessageRxNodes(const VNodeTxMsgAd& relation);

/// "Rx-Nodes of Tx-Msg" of a node/transmitted-message relation; the sheet turns the list into
/// relation changes.
class VSgbTxMessageRxNodeListDialog : public VSgbNodeListDialog
{
public:
    VSgbTxMessageRxNodeListDialog(VSgbViewNodeTxMsg& view, unsigned captionId);
    ~VSgbTxMessageRxNodeListDialog() override;
    /// Add... enabled when the document may change, Remove also needs a selection; nothing hidden.
    void UpdateButtons() override;
    /// The candidates: the receivers of any signal of the message.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }

private:
    std::unique_ptr<VSgbViewNodeTxMsg> mViewNodeTxMsg;
};

/// "Rx-Nodes of Mapped Tx-Sig": the receivers of a message signal from one transmitter; the nodes
/// come from the sheet, which applies them.
class VSgbTxMessageSignalRxNodeListDialog : public VSgbNodeListDialog
{
public:
    VSgbTxMessageSignalRxNodeListDialog(VSgbDatabaseDocument& document, std::vector<VNodeAd*> nodes,
        VSgbViewMessageSignal& view, unsigned captionId);
    ~VSgbTxMessageSignalRxNodeListDialog() override;
    /// The candidates: the receivers of the message signal, one per relation.
    void AddNodes() override;
    VSgbColumnTitles Columns() const { return NodeColumns(); }
    void InsertRow(int row, VNodeAd& node) { InsertNodeRow(row, node); }

private:
    VSgbViewMessageSignal* mViewMessageSignal;
};

/// "Messages": the messages the signal is mapped into, with Add, Remove and View.
class VSgbSignalMessageListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 141, kIconId = 222, kList = 1029, kAdd = 1085, kRemove = 1073, kView = 1346 };

    /// Modifiable when the signal may change and is no sub-signal of a packet.
    VSgbSignalMessageListDialog(VSgbViewSignal& view, unsigned captionId);
    VSgbSignalMessageListDialog(VSgbViewSignal& view, bool modifiable);
    ~VSgbSignalMessageListDialog() override;

    void UpdateButtons();
    /// The database's messages not listed, chosen in "Choose Objects", go below the old rows.
    void OnAdd();
    /// Deletes the selected rows (also with none selected the page is marked modified).
    void OnRemove();
    void OnView();
    /// The listed messages become the signal's mappings: new ones created in list order, the others
    /// deleted.
    VValidationResultSet ApplyToSignal(VSgbDoneCommands* doneCommands);

    const std::vector<VMessageAd*>& GetMessages() const { return mMessages; }
    bool IsPageModifiable() const { return mModifiable; }
    VSgbListCtrlEx* List() const { return mList; }
    wxButton* Button(int id) const;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;

private:
    void InsertMessageRow(int row, VMessageAd& message);

    std::unique_ptr<VSgbViewSignal> mViewSignal;
    std::vector<VMessageAd*> mMessages;
    bool mModifiable;
    VSgbListCtrlEx* mList = nullptr;
};

} // namespace editor
