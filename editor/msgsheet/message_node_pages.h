// The node pages of a message: "Receivers" (read-only, one row per receiving node), "Transmitters"
// (edits the sheet's list of sending nodes) and "Tx-Nodes of Rx-Msg" (the senders a received message
// is taken from by node addressing). They never write to the database: the transmitter pages rewrite
// the caller's list when their data is saved.
#pragma once

#include "editor/gui/property_sheets.h"

#include <functional>
#include <vector>

class wxButton;
class wxStaticText;

namespace editor {

class VMessageAd;
class VNodeAd;
class VNodeRxSignalAd;
class VSgbDatabaseDocument;
class VSgbListCtrlEx;
class VSgbViewDataRoot;
class VSgbViewMessage;
class VSgbViewSignal;

class VSgbRxNodeListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 153, kIconId = 226, kList = 1057, kView = 1348 };

    /// The node receptions of the message's signals, the first of every node standing for it.
    VSgbRxNodeListDialog(VSgbViewMessage& message, unsigned captionId);
    /// The node receptions of the signal in every message it is mapped into: a node receiving it in
    /// two messages has two rows.
    VSgbRxNodeListDialog(VSgbViewSignal& signal, unsigned captionId);
    ~VSgbRxNodeListDialog() override;

    /// Asked for when the page first shows them: asking makes every reception the open left unmade.
    const std::vector<VNodeRxSignalAd*>& GetRelations() const;
    VSgbListCtrlEx* List() const { return mList; }
    wxButton* ViewButton() const { return mViewButton; }
    void OnView();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    wxButton* mViewButton = nullptr;
    VSgbListCtrlEx* mList = nullptr;
    VSgbDatabaseDocument* mDocument;
    std::function<std::vector<VNodeRxSignalAd*>()> mCollect;
    mutable std::vector<VNodeRxSignalAd*> mNodeRxSignals;
    mutable bool mCollected = false;
};

class VSgbTxNodeListDialog : public VSgbPropertyPage
{
public:
    enum : int { kTemplateId = 238, kIconId = 226, kList = 1228, kAdd = 1088, kRemove = 1071, kView = 1347 };
    /// Where Add takes its candidates from.
    enum NodeSource : int { DbNodes = 0, MsgTxNodes = 1 };

    /// nodes: the caller's list, read at loading and rewritten at saving; it outlives the page.
    /// Add and Remove work when asked for and the object may change as a whole.
    VSgbTxNodeListDialog(VSgbViewDataRoot& view, std::vector<VNodeAd*>& nodes, unsigned captionId, bool modifiable);
    VSgbTxNodeListDialog(unsigned templateId, VSgbViewDataRoot& view, std::vector<VNodeAd*>& nodes, unsigned captionId,
        bool modifiable);
    ~VSgbTxNodeListDialog() override;

    /// MsgTxNodes: the candidates are the senders of the message.
    void SetNodeSource(NodeSource source, VMessageAd* message);

    virtual void AddNodes();
    virtual void RemoveNodes();
    virtual void ViewNode();
    virtual void EnableControls();

    bool IsPageModifiable() const { return mModifiable; }
    VSgbListCtrlEx* List() const { return mList; }
    wxButton* AddButton() const { return mAddButton; }
    wxButton* RemoveButton() const { return mRemoveButton; }
    wxButton* ViewButton() const { return mViewButton; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX, bool full) override;
    void OnDestroy() override;
    /// The nodes Add offers before the listed ones are dropped.
    virtual std::vector<VNodeAd*> CandidateNodes();
    VSgbDatabaseDocument& Document() const { return *mDocument; }
    /// The list's top for the template (the note page starts lower).
    virtual int ListTop() const { return 7; }
    virtual int ListHeight() const { return 88; }

private:
    wxButton* mRemoveButton = nullptr;
    wxButton* mAddButton = nullptr;
    wxButton* mViewButton = nullptr;
    VSgbListCtrlEx* mList = nullptr;
    VSgbDatabaseDocument* mDocument;
    std::vector<VNodeAd*>* mNodes;
    bool mModifiable;
    NodeSource mNodeSrc = DbNodes;
    VMessageAd* mSourceMessage = nullptr;
};

class VSgbTxNodeListForRxMsgDialog : public VSgbTxNodeListDialog
{
public:
    enum : int { kTemplateId = 505, kNote = 1474 };

    VSgbTxNodeListForRxMsgDialog(VSgbViewMessage& message, std::vector<VNodeAd*>& nodes, unsigned captionId,
        bool modifiable);

    wxStaticText* Note() const { return mNote; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;
    /// The senders of the sheet's message, whatever the node source says.
    std::vector<VNodeAd*> CandidateNodes() override;
    int ListTop() const override { return 21; }
    int ListHeight() const override { return 71; }

private:
    VSgbViewMessage* mViewMessage;
    wxStaticText* mNote = nullptr;
};

} // namespace editor
