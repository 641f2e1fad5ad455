// The explorer folders under a node and a network: what the node receives and sends (messages, mapped
// signals, direct signal links), what a network carries; their captions with the number of objects,
// their lists and windows, and the links made by dropping onto them.
#pragma once

#include "editor/viewdata/view_data_templates.h"

namespace editor {

class VControlUnitAd;
class VNetworkAd;
class VNodeAd;

/// A folder of objects related to one owner (a node or a network).
template <int N> class VSgbViewOwnedFolder : public VSgbViewDataBranch<VDataAdRoot, N>
{
public:
    VSgbViewOwnedFolder(VDataAdRoot& folder, VDataAdRoot& owner, VSgbDatabaseDocument& document)
        : VSgbViewDataBranch<VDataAdRoot, N>(folder, document)
        , mOwner(owner)
    {
    }

    VDataAdRoot& GetOwner() const { return mOwner; }
    bool CanOpenView() override { return true; }
    /// A list window titled with the owner's name; none when no window opens.
    VSgbExplorerList* OpenView() override;

protected:
    /// The string of the window title ("<VarArg1>": the owner's name).
    virtual unsigned WindowTitleId() const = 0;

    VDataAdRoot& mOwner;
};

/// The environment variables an ECU uses; a variable dropped here is linked to the ECU.
class VSgbViewControlUnitEnvVars : public VSgbViewOwnedFolder<46>
{
public:
    VSgbViewControlUnitEnvVars(VDataAdRoot& folder, VControlUnitAd& unit, VSgbDatabaseDocument& document);
    VControlUnitAd& GetControlUnit() const;
    /// "<n> Environment Variable(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Not copied where the provider saves.
    bool CanCopy(bool providerCanSave) override { return !providerCanSave; }
    /// Link, with any keys, when the ECU's view takes the variable.
    int GetDropEffect(unsigned keyState, VSgbViewEnvVar& dragged) override;
    VValidationResultSet Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewEnvVar& linked) override;
    VValidationResultSet InsertLink(VSgbViewEnvVar& linked, VSgbDoneCommands* doneCommands) override;
    int GetTreeMenuId() const override { return 252; }
    int GetListMenuId() const override { return 252; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33471; }
};

/// The messages a node receives.
class VSgbViewNodeRxMessages : public VSgbViewOwnedFolder<8>
{
public:
    VSgbViewNodeRxMessages(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document);
    VNodeAd& GetNode() const;
    /// "<n> Message(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetTreeMenuId() const override { return 250; }
    int GetListMenuId() const override { return 250; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33468; }
};

/// The message signals a node receives; a message signal dropped here is received by the node.
class VSgbViewNodeRxSignals : public VSgbViewOwnedFolder<22>
{
public:
    VSgbViewNodeRxSignals(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document);
    VNodeAd& GetNode() const;
    /// "<n> Signal(s)".
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Link, with any keys, when the node's view takes the message signal.
    int GetDropEffect(unsigned keyState, VSgbViewMessageSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewMessageSignal& linked) override;
    VValidationResultSet InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands) override;
    int GetTreeMenuId() const override { return 180; }
    int GetListMenuId() const override { return 180; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33466; }
};

/// The message signals a node sends (through the messages it transmits).
class VSgbViewNodeTxSignals : public VSgbViewOwnedFolder<20>
{
public:
    VSgbViewNodeTxSignals(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document);
    VNodeAd& GetNode() const;
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetTreeMenuId() const override { return 251; }
    int GetListMenuId() const override { return 251; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33467; }
};

/// The signals a node receives or sends directly (received: kind 33, sent: 34); a signal of the same
/// document dropped here is linked to the node.
template <int N> class VSgbViewNodeSigFolder : public VSgbViewOwnedFolder<N>
{
public:
    VSgbViewNodeSigFolder(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document);
    VNodeAd& GetNode() const;
    /// "<n> Signal(s)" with the number of the node's links.
    std::string GetDescription() const override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    /// Link, with any keys, for a signal of the same document.
    int GetDropEffect(unsigned keyState, VSgbViewSignal& dragged) override;
    VValidationResultSet Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands) override;
    bool CanInsertLink(VSgbViewSignal& linked) override;
    /// Links the signal to the node. A signal the node already has shows 33558, a subsignal 33904
    /// (naming its packet, or "<<multiple>>"); both give 3 and create nothing.
    VValidationResultSet InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands) override;
};

class VSgbViewNodeRxSigs : public VSgbViewNodeSigFolder<26>
{
public:
    using VSgbViewNodeSigFolder::VSgbViewNodeSigFolder;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    int GetTreeMenuId() const override { return 180; }
    int GetListMenuId() const override { return 180; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33571; }
};

class VSgbViewNodeTxSigs : public VSgbViewNodeSigFolder<24>
{
public:
    using VSgbViewNodeSigFolder::VSgbViewNodeSigFolder;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    int GetTreeMenuId() const override { return 251; }
    int GetListMenuId() const override { return 251; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 33572; }
};

/// The messages transmitted in a network.
class VSgbViewNetworkTxMessages : public VSgbViewOwnedFolder<8>
{
public:
    VSgbViewNetworkTxMessages(VDataAdRoot& folder, VNetworkAd& network, VSgbDatabaseDocument& document);
    VNetworkAd& GetNetwork() const;
    /// "<n> Message(s)" with the number of messages the network's nodes send.
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetTreeMenuId() const override { return 182; }
    int GetListMenuId() const override { return 182; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 34029; }
};

/// The message signals transmitted in a network.
class VSgbViewNetworkTxSignals : public VSgbViewOwnedFolder<12>
{
public:
    VSgbViewNetworkTxSignals(VDataAdRoot& folder, VNetworkAd& network, VSgbDatabaseDocument& document);
    VNetworkAd& GetNetwork() const;
    std::string GetDescription() const override;
    void FillListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint) override;
    void GetAllColumnTitles(VSgbColumnTitles& titles) override;
    void StoreColumnWidths(const std::vector<int>& widths) override;
    int GetTreeMenuId() const override { return 251; }
    int GetListMenuId() const override { return 251; }
    std::unique_ptr<VSgbViewDataRoot> Clone() const override;

protected:
    unsigned WindowTitleId() const override { return 34030; }
};

} // namespace editor
