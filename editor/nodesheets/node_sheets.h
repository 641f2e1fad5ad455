// The sheets of control units, environment variables, node groups and nodes, and the relation
// sheets of a control unit's rows and of a node's signal and message rows. Entity sheets make one
// undo step per opening; relation sheets one per changing apply.
#pragma once

#include "editor/nodesheets/definition_pages.h"
#include "editor/nodesheets/list_page.h"
#include "editor/sheets/object_sheet.h"

#include <memory>
#include <string>

namespace editor {

class VControlUnitEnvVarAd;
class VMessageAd;
class VSignalAd;
class VControlUnitNodeAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VSgbCommentDialog;
class VSgbRelationDefinitionDialog;
class VSgbUserAttributeListDialog;
class VSgbValueDescriptionDialog;
class VSgbViewControlUnitEnvVar;
class VSgbViewControlUnitNode;
class VSgbViewNodeRxSig;
class VSgbViewNodeRxSignal;
class VSgbViewNodeTxMsg;
class VSgbViewNodeTxSig;
template <typename Ad, int N> class VNodeSigAd;

class VSgbControlUnitSheet : public VSgbEntitySheet
{
public:
    /// editable false: every page read-only (the view-only form).
    VSgbControlUnitSheet(VSgbViewControlUnit& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands, bool editable = true);
    ~VSgbControlUnitSheet() override;
    /// The list pages first (the first error stops the rest), then one assignment when the name,
    /// attributes or comment changed; every result is passed on.
    VValidationResultSet ApplyChanges() override;

    VSgbControlUnitDialog& DefinitionPage() { return *mDefinition; }
    VSgbObjectListPage& NodesPage() { return *mNodes; }
    VSgbObjectListPage& VehiclesPage() { return *mVehicles; }
    VSgbObjectListPage& EnvVarsPage() { return *mEnvVars; }
    VSgbUserAttributeListDialog& AttributesPage() { return *mAttributes; }
    VSgbCommentDialog& CommentPage() { return *mComment; }

protected:
    void OnCreate() override;

private:
    VSgbViewControlUnit* mView;
    std::unique_ptr<VSgbControlUnitDialog> mDefinition;
    std::unique_ptr<VSgbObjectListPage> mNodes;
    std::unique_ptr<VSgbObjectListPage> mVehicles;
    std::unique_ptr<VSgbObjectListPage> mEnvVars;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbCommentDialog> mComment;
};

class VSgbEnvVarSheet : public VSgbEntitySheet
{
public:
    VSgbEnvVarSheet(VSgbViewEnvVar& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands, bool modifiable = true);
    ~VSgbEnvVarSheet() override;
    /// The control units, then the variable with its value-table link when either changed.
    VValidationResultSet ApplyChanges() override;

    VSgbEnvVarDialog& DefinitionPage() { return *mDefinition; }
    VSgbObjectListPage& ControlUnitsPage() { return *mControlUnits; }
    VSgbValueDescriptionDialog& DescriptionsPage() { return *mDescriptions; }
    VValueTableAd* ChosenValueTable() const { return mValueTable; }

protected:
    void OnCreate() override;

private:
    VSgbViewEnvVar* mView;
    VValueTableAd* mValueTable = nullptr;
    std::unique_ptr<VSgbEnvVarDialog> mDefinition;
    std::unique_ptr<VSgbObjectListPage> mControlUnits;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbValueDescriptionDialog> mDescriptions;
    std::unique_ptr<VSgbCommentDialog> mComment;
};

class VSgbNodeGroupSheet : public VSgbEntitySheet
{
public:
    VSgbNodeGroupSheet(VSgbViewNodeGroup& view, const std::string& caption, wxWindow* parent,
        unsigned firstPage, VSgbDoneCommands* doneCommands);
    ~VSgbNodeGroupSheet() override;
    VValidationResultSet ApplyChanges() override;

    VSgbNodeGroupDialog& DefinitionPage() { return *mDefinition; }
    VSgbObjectListPage& NodesPage() { return *mNodes; }
    VSgbCommentDialog& CommentPage() { return *mComment; }

protected:
    void OnCreate() override;

private:
    VSgbViewNodeGroup* mView;
    std::unique_ptr<VSgbNodeGroupDialog> mDefinition;
    std::unique_ptr<VSgbObjectListPage> mNodes;
    std::unique_ptr<VSgbCommentDialog> mComment;
};

class VSgbNodeSheet : public VSgbEntitySheet
{
public:
    VSgbNodeSheet(VSgbViewNode& view, const std::string& caption, wxWindow* parent, unsigned firstPage,
        VSgbDoneCommands* doneCommands, bool modifiable = true);
    ~VSgbNodeSheet() override;
    /// Networks, control units, sent messages, mapped receptions, Tx and Rx signals in turn (the first
    /// error stops the rest and the node's assignment), then the node when its own pages changed.
    VValidationResultSet ApplyChanges() override;

    VSgbNodeDialog& DefinitionPage() { return *mDefinition; }
    VSgbObjectListPage* TxSignalsPage() { return mTxSignalsShown ? mTxSignals.get() : nullptr; }
    VSgbObjectListPage* RxSignalsPage() { return mRxSignalsShown ? mRxSignals.get() : nullptr; }
    VSgbObjectListPage& MappedRxPage() { return *mMappedRx; }
    VSgbObjectListPage& MappedTxPage() { return *mMappedTx; }
    VSgbObjectListPage& TxMessagesPage() { return *mTxMessages; }
    VSgbObjectListPage& NetworksPage() { return *mNetworks; }
    VSgbObjectListPage& ControlUnitsPage() { return *mControlUnits; }

protected:
    void OnCreate() override;

private:
    void AddAllFromMessage();
    void MappedAdded(const std::vector<VDataAdRoot*>& added);
    void MappedRemoved(const std::vector<VDataAdRoot*>& removed);
    /// Keeps "Mapped Tx Sig." (and after an Add "Tx Signals") in line with the listed messages.
    void TxMessagesChanged(bool added);

    VSgbViewNode* mView;
    std::unique_ptr<VSgbNodeDialog> mDefinition;
    std::unique_ptr<VSgbObjectListPage> mTxSignals;
    std::unique_ptr<VSgbObjectListPage> mRxSignals;
    std::unique_ptr<VSgbObjectListPage> mMappedRx;
    std::unique_ptr<VSgbObjectListPage> mMappedTx;
    std::unique_ptr<VSgbObjectListPage> mTxMessages;
    std::unique_ptr<VSgbObjectListPage> mNetworks;
    std::unique_ptr<VSgbObjectListPage> mControlUnits;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::unique_ptr<VSgbCommentDialog> mComment;
    bool mTxSignalsShown;
    bool mRxSignalsShown;
};

/// A relation sheet of one row: the definition page naming its ends, the ends' pages read-only, the
/// row's attributes. Apply assigns a changed row as one undo step; an unchanged one records nothing.
class VSgbRelationRowSheet : public VSgbObjectSheet
{
public:
    VSgbRelationRowSheet(VSgbDatabaseDocument& document, VDataAdRoot& row, const std::string& caption,
        wxWindow* parent, unsigned firstPage);
    ~VSgbRelationRowSheet() override;

    VSgbRelationDefinitionDialog& DefinitionPage() { return *mDefinition; }
    VSgbUserAttributeListDialog& AttributesPage() { return *mAttributes; }
    VSgbDatabaseDocument& GetDocument() const { return *mDocument; }

protected:
    void OnCreate() override;
    /// Copies the row, writes the attribute page into the copy and assigns it when it differs.
    template <typename Ad>
    VValidationResultSet AssignRow(Ad& stored, VSgbDoneCommands* doneCommands, bool evenUnchanged);
    void AddOwnPages(std::unique_ptr<VSgbRelationDefinitionDialog> definition);
    void AddAttributesPage();
    void Keep(std::unique_ptr<CPropertyPage> page);
    /// The read-only message and signal pages of the row's ends.
    void KeepMessagePage(VMessageAd& message);
    void KeepSignalPage(VSignalAd& signal);

    VSgbDatabaseDocument* mDocument;
    std::unique_ptr<VSgbViewDataRoot> mRowView;
    std::unique_ptr<VSgbRelationDefinitionDialog> mDefinition;
    std::unique_ptr<VSgbUserAttributeListDialog> mAttributes;
    std::vector<std::unique_ptr<CPropertyPage>> mEndPages;
    std::unique_ptr<VSgbViewDataRoot> mSignalView;
    VValueTableAd* mSignalValueTable = nullptr;
};

/// "ECU - Env. Variable" and "ECU - Node" rows.
class VSgbControlUnitEnvVarSheet : public VSgbRelationRowSheet
{
public:
    VSgbControlUnitEnvVarSheet(VSgbDatabaseDocument& document, VControlUnitEnvVarAd& row,
        const std::string& caption, wxWindow* parent = nullptr, unsigned firstPage = 0);
    VValidationResultSet ApplyChanges() override;

private:
    VControlUnitEnvVarAd* mRow;
    VValueTableAd* mValueTable = nullptr;
};

class VSgbControlUnitNodeSheet : public VSgbRelationRowSheet
{
public:
    VSgbControlUnitNodeSheet(VSgbDatabaseDocument& document, VControlUnitNodeAd& row,
        const std::string& caption, wxWindow* parent = nullptr, unsigned firstPage = 0);
    VValidationResultSet ApplyChanges() override;

private:
    VControlUnitNodeAd* mRow;
};

/// A node's direct received (rx) or sent signal link.
class VSgbNodeSigSheet : public VSgbRelationRowSheet
{
public:
    VSgbNodeSigSheet(VSgbDatabaseDocument& document, VDataAdRoot& row, bool rx, const std::string& caption,
        wxWindow* parent = nullptr, unsigned firstPage = 0);
    VValidationResultSet ApplyChanges() override;

private:
    VDataAdRoot* mRow;
    bool mRx;
};

/// A node receiving a message signal: with the transmitter column also the transmitters it hears it from.
class VSgbNodeRxSignalSheet : public VSgbRelationRowSheet
{
public:
    VSgbNodeRxSignalSheet(VSgbDatabaseDocument& document, VNodeRxSignalAd& row, const std::string& caption,
        wxWindow* parent = nullptr, unsigned firstPage = 0);
    ~VSgbNodeRxSignalSheet() override;
    /// One undo step per apply: the transmitter changes (each failure collected into the result) and
    /// the row's attributes.
    VValidationResultSet ApplyChanges() override;
    /// Null without the transmitter column.
    VSgbObjectListPage* TransmittersPage() { return mTxNodesShown ? mTxNodes.get() : nullptr; }

private:
    VNodeRxSignalAd* mRow;
    std::unique_ptr<VSgbObjectListPage> mTxNodes;
    bool mTxNodesShown;
};

/// A node sending a message: with the transmitter column also the nodes receiving it from this node.
class VSgbNodeTxMsgSheet : public VSgbRelationRowSheet
{
public:
    VSgbNodeTxMsgSheet(VSgbDatabaseDocument& document, VNodeTxMsgAd& row, const std::string& caption,
        wxWindow* parent = nullptr, unsigned firstPage = 0);
    ~VSgbNodeTxMsgSheet() override;
    /// Unchanged: nothing. Else one undo step with the assignment and the receiver changes (each
    /// failure collected into the result).
    VValidationResultSet ApplyChanges() override;
    VSgbObjectListPage* ReceiversPage() { return mRxNodesShown ? mRxNodes.get() : nullptr; }

private:
    VNodeTxMsgAd* mRow;
    std::unique_ptr<VSgbObjectListPage> mRxNodes;
    bool mRxNodesShown;
};

/// Opens the object's sheet modally with the caption "<kind> '<name>'" and applies it after OK.
int OpenControlUnitSheet(VSgbViewControlUnit& view, VSgbDoneCommands* handedIn = nullptr);
int OpenEnvVarSheet(VSgbViewEnvVar& view, VSgbDoneCommands* handedIn = nullptr);
int OpenNodeGroupSheet(VSgbViewNodeGroup& view, VSgbDoneCommands* handedIn = nullptr);
int OpenNodeSheet(VSgbViewNode& view, VSgbDoneCommands* handedIn = nullptr);
/// The relation sheet of one row, caption "<kind> '<the row's display name>'"; OK applies it.
int OpenControlUnitEnvVarSheet(VSgbViewControlUnitEnvVar& view);
int OpenControlUnitNodeSheet(VSgbViewControlUnitNode& view);
int OpenNodeRxSigSheet(VSgbViewNodeRxSig& view);
int OpenNodeTxSigSheet(VSgbViewNodeTxSig& view);
int OpenNodeRxSignalSheet(VSgbViewNodeRxSignal& view);
int OpenNodeTxMsgSheet(VSgbViewNodeTxMsg& view);

} // namespace editor
