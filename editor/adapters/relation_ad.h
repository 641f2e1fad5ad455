// Control units and the relation tables between control units, networks, nodes, messages, signals
// and environment variables. A relation holds a counted reference on each object it ties; its first
// object is its owner, to which a change is passed on.
#pragma once

#include "editor/adapters/version_info.h"
#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <iosfwd>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetControlUnit;
class VSgbRowsetNetworkNode;
class VSgbRowsetControlUnitNode;
class VSgbRowsetControlUnitEnvVar;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
class VSgbRowsetNodeTxMessage;
class VSgbRowsetNodeRxSignal;
class VNodeAd;
class VEnvVarAd;

class VControlUnitAd : public VDataAdEntityImp<VControlUnit, VSgbRowsetControlUnit, 4>,
                       public VSgbVersionInfoMixin
{
    using Base = VDataAdEntityImp<VControlUnit, VSgbRowsetControlUnit, 4>;

public:
    /// A new control unit: "New_ECU_<n>" with the next key.
    VControlUnitAd(VSgbRowsetControlUnit* rowset, VSgbDatabase& database);
    VControlUnitAd(const VControlUnit& row, VSgbRowsetControlUnit* rowset, VSgbDatabase& database);
    /// Copies row and rowset; the version information starts empty.
    VControlUnitAd(const VControlUnitAd& other);

    VControlUnitAd& operator=(const VControlUnitAd& other);
    bool IsEqual(const VControlUnitAd& other) const;
    bool operator==(const VControlUnitAd& other) const { return IsEqual(other); }

    std::string GetDisplayText() const override { return GetVersionText(GetDisplayName()); }
    void LabelVersion(VSgbDatabase& database) override;
    void MarkModified(VSgbDatabase& database) override;
    using VDataAdRoot::ValidateChecked;
    void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database, const std::set<int>& skipped);
    VValidationResultSet Validate(VSgbDatabase& database) override;
    /// "<prefix><name>, Version <n>" and a line break; the pending change counts when asked.
    bool WriteVersionReport(std::ostream& out, VSgbDatabase& database, bool countPending, bool recurse,
        const std::string& prefix) const;
    void SetRow(const VControlUnit& row) { mRow = row; }
};

/// A row of two keys that ties two objects; the first is the owner.
template <typename Row, typename Rowset, int N> class VTwoKeyRelAd : public VDataAdRelImp<Row, Rowset, N>
{
    using Base = VDataAdRelImp<Row, Rowset, N>;

public:
    VTwoKeyRelAd(Rowset* rowset, VDataAdRoot& first, VDataAdRoot& second, VSgbDatabase& database)
        : Base(database, rowset)
        , mFirst(&first)
        , mSecond(&second)
    {
        rows::CopyColumn(this->mRow.first, *first.GetDbID());
        rows::CopyColumn(this->mRow.second, *second.GetDbID());
        mFirst->AddRef();
        mSecond->AddRef();
    }
    VTwoKeyRelAd(
        const Row& row, VDataAdRoot& first, VDataAdRoot& second, Rowset* rowset, VSgbDatabase& database)
        : Base(database, row, rowset)
        , mFirst(&first)
        , mSecond(&second)
    {
        mFirst->AddRef();
        mSecond->AddRef();
    }
    VTwoKeyRelAd(const VTwoKeyRelAd& other)
        : Base(other)
        , mFirst(other.mFirst)
        , mSecond(other.mSecond)
    {
        mFirst->AddRef();
        mSecond->AddRef();
    }
    ~VTwoKeyRelAd() noexcept(false) override
    {
        mFirst->Release();
        mSecond->Release();
    }

    std::string GetName() const override { return mSecond->GetName(); }
    std::string GetOwnerName() const override { return mFirst->GetName(); }
    std::string GetDisplayName() const override { return mSecond->GetDisplayName(); }
    const VSgbKey* GetDbID() const override { return &this->mRow.first; }
    const VSgbKey* GetOptID1() const override { return &this->mRow.second; }
    const VSgbKey* GetOptID2() const override { return &NoKey(); }
    void MarkModified(VSgbDatabase& database) override { mFirst->MarkModified(database); }
    /// The statuses of both keys.
    VValidationResultSet Validate(VSgbDatabase&) override
    {
        VValidationResultSet result;
        result.Add(VValidationResult(VDataAdRoot::CheckColumnStatus(this->mRow.first.status)));
        result.Add(VValidationResult(VDataAdRoot::CheckColumnStatus(this->mRow.second.status)));
        if (result.Type() >= 244)
            TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAd", 700);
        return result;
    }

    /// Equal keys (status and DB_ID) and equal attribute lists.
    bool IsEqual(const VTwoKeyRelAd& other) const
    {
        if (&other == this)
            return true;
        return this->mRow.first == other.mRow.first && this->mRow.second == other.mRow.second
            && const_cast<VTwoKeyRelAd&>(*this).GetAttributeList().IsEqual(
                const_cast<VTwoKeyRelAd&>(other).GetAttributeList(), false, false, true);
    }
    bool operator==(const VTwoKeyRelAd& other) const { return IsEqual(other); }
    /// Takes only the attribute list: the keys must be equal already ("*this == rhs").
    VTwoKeyRelAd& operator=(const VTwoKeyRelAd& other)
    {
        if (&other == this)
            return *this;
        this->SetAttributeList(const_cast<VTwoKeyRelAd&>(other).GetAttributeList());
        SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 720);
        return *this;
    }

    bool IsFirst(const VDataAdRoot& object) const { return this->mRow.first == *object.GetDbID(); }
    bool IsSecond(const VDataAdRoot& object) const { return this->mRow.second == *object.GetDbID(); }
    bool Matches(const VSgbKey& first, const VSgbKey& second) const
    {
        return this->mRow.first == first && this->mRow.second == second;
    }
    VDataAdRoot* GetSecondAd() const { return mSecond; }
    VDataAdRoot* GetFirstAd() const { return mFirst; }

protected:
    VDataAdRoot* mFirst;
    VDataAdRoot* mSecond;
};

class VNetworkAd;

class VNetworkNodeAd : public VTwoKeyRelAd<VNetworkNode, VSgbRowsetNetworkNode, 3>
{
public:
    VNetworkNodeAd(VSgbRowsetNetworkNode* rowset, VNetworkAd& network, VNodeAd& node, VSgbDatabase& database);
    VNetworkNodeAd(const VNetworkNode& row, VNetworkAd& network, VNodeAd& node, VSgbRowsetNetworkNode* rowset,
        VSgbDatabase& database);
    VNetworkNodeAd(const VNetworkNodeAd&) = default;

    VNetworkAd& GetNetworkAd() const;
    VNodeAd& GetNodeAd() const;
    const VSgbKey& GetNetworkKey() const { return mRow.first; }
    const VSgbKey& GetNodeKey() const { return mRow.second; }
    /// Node name, network name, node address (hexadecimal in number format 2), and from level 30 the
    /// node's comment.
    void GetColumnTexts(std::vector<std::string>& texts, int level) const;
};

class VControlUnitNodeAd : public VTwoKeyRelAd<VControlUnitNode, VSgbRowsetControlUnitNode, 5>
{
public:
    VControlUnitNodeAd(
        VSgbRowsetControlUnitNode* rowset, VControlUnitAd& unit, VNodeAd& node, VSgbDatabase& database);
    VControlUnitNodeAd(const VControlUnitNode& row, VControlUnitAd& unit, VNodeAd& node,
        VSgbRowsetControlUnitNode* rowset, VSgbDatabase& database);
    VControlUnitNodeAd(const VControlUnitNodeAd&) = default;

    VControlUnitAd& GetControlUnitAd() const;
    VNodeAd& GetNodeAd() const;
    const VSgbKey& GetControlUnitKey() const { return mRow.first; }
    const VSgbKey& GetNodeKey() const { return mRow.second; }
};

class VControlUnitEnvVarAd : public VTwoKeyRelAd<VControlUnitEnvVar, VSgbRowsetControlUnitEnvVar, 21>
{
public:
    VControlUnitEnvVarAd(
        VSgbRowsetControlUnitEnvVar* rowset, VControlUnitAd& unit, VEnvVarAd& variable, VSgbDatabase& database);
    VControlUnitEnvVarAd(const VControlUnitEnvVar& row, VControlUnitAd& unit, VEnvVarAd& variable,
        VSgbRowsetControlUnitEnvVar* rowset, VSgbDatabase& database);
    VControlUnitEnvVarAd(const VControlUnitEnvVarAd&) = default;

    VControlUnitAd& GetControlUnitAd() const;
    VEnvVarAd& GetEnvVarAd() const;
    const VSgbKey& GetControlUnitKey() const { return mRow.first; }
    const VSgbKey& GetEnvVarKey() const { return mRow.second; }
};

/// The direct node-signal links (receive 33, transmit 34) over one row layout.
template <typename Rowset, int N> class VNodeSigAd : public VTwoKeyRelAd<VNodeSig, Rowset, N>
{
    using Base = VTwoKeyRelAd<VNodeSig, Rowset, N>;

public:
    using Base::Base;
    const VSgbKey* GetDbID() const override { return this->mFirst->GetDbID(); }
    const VSgbKey* GetOptID1() const override { return this->mSecond->GetDbID(); }
};
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;

class VNodeTxMsgAd : public VTwoKeyRelAd<VNodeTxMsg, VSgbRowsetNodeTxMessage, 35>
{
public:
    VNodeTxMsgAd(VSgbRowsetNodeTxMessage* rowset, VNodeAd& node, VMessageAd& message, VSgbDatabase& database);
    VNodeTxMsgAd(const VNodeTxMsg& row, VNodeAd& node, VMessageAd& message, VSgbRowsetNodeTxMessage* rowset,
        VSgbDatabase& database);
    VNodeTxMsgAd(const VNodeTxMsgAd&) = default;

    std::string GetQualifiedName() const override;
    /// Key statuses, then the J1939 addressing checks (107 to 111).
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VNodeAd& GetNodeAd() const;
    VMessageAd& GetMessageAd() const;
    const VSgbKey& GetNodeKey() const { return mRow.first; }
    const VSgbKey& GetMessageKey() const { return mRow.second; }

    /// In attribute mode: the plug-ins' answer, else the relation's attribute, else the message's.
    int GetCycleTime() const;
    /// source: 0 the row, 1 a plug-in, 2 the relation's send-type attribute.
    int GetTxType(int* source = nullptr) const;
    std::string GetTxMethodText() const;
    std::string GetTransmissionText() const;
    /// The cycle time as a list shows it: empty where the database keeps none for the message
    /// outside attribute mode (as the message's own row shows it).
    std::string GetCycleTimeText() const;
    /// The transmission as a list shows it: the message's kept text outside attribute mode.
    std::string GetKeptTransmissionText() const;

private:
    /// The relation's value of a definition of object type 35 (node, definition, message), or the
    /// definition's default.
    double RelationAttributeNumber(const VAttrDefAd& definition) const;
};

/// The J1939 destination of a parameter group: 255 (global) for PDU2 identifiers, else bits 8 to 15.
int J1939Destination(std::int32_t canId);

/// One row of the mapped receive-signal table: a receiving node, a message signal, and a transmitting
/// node for a sub-object (-1 and -2 mark base objects).
class VNodeRxSignalAd : public VDataAdRelImp<VNodeRxSignal, VSgbRowsetNodeRxSignal, 7>
{
    using Base = VDataAdRelImp<VNodeRxSignal, VSgbRowsetNodeRxSignal, 7>;

public:
    enum : DB_ID {
        cDBIDBaseNodeRxSignalWithoutTxNodes = -1,
        cDBIDBaseNodeRxSignalWithTxNodes = -2,
    };

    VNodeRxSignalAd(VSgbRowsetNodeRxSignal* rowset, VNodeAd& node, VMessageSignalAd& messageSignal,
        VSgbDatabase& database);
    VNodeRxSignalAd(const VNodeRxSignal& row, VNodeAd& node, VMessageSignalAd& messageSignal,
        VSgbRowsetNodeRxSignal* rowset, VSgbDatabase& database);
    VNodeRxSignalAd(const VNodeRxSignalAd& other);
    ~VNodeRxSignalAd() noexcept(false) override;

    std::string GetName() const override;
    std::string GetOwnerName() const override;
    std::string GetQualifiedName() const override;
    std::string GetDisplayName() const override;
    const VSgbKey* GetDbID() const override { return &mRow.node; }
    const VSgbKey* GetOptID1() const override { return &mRow.message; }
    const VSgbKey* GetOptID2() const override { return &mRow.signal; }
    VValidationResultSet Validate(VSgbDatabase& database) override;
    void MarkModified(VSgbDatabase& database) override;

    /// Base objects take attribute list and transmitter key; sub-objects nothing; both must be of the
    /// same kind.
    VNodeRxSignalAd& operator=(const VNodeRxSignalAd& other);
    bool IsEqual(const VNodeRxSignalAd& other) const;
    bool operator==(const VNodeRxSignalAd& other) const { return IsEqual(other); }

    VNodeAd& GetNodeAd() const;
    VMessageSignalAd& GetMessageSignalAd() const;
    VDataAdRoot* GetSecondAd() const;
    const VSgbKey& GetNodeKey() const { return mRow.node; }
    const VSgbKey& GetMessageKey() const { return mRow.message; }
    const VSgbKey& GetSignalKey() const { return mRow.signal; }
    const VSgbKey& GetTxNodeDbID() const { return mRow.txNode; }

    bool IsBaseObj() const
    {
        return mRow.txNode.id == cDBIDBaseNodeRxSignalWithoutTxNodes
            || mRow.txNode.id == cDBIDBaseNodeRxSignalWithTxNodes;
    }
    bool HasTxNode() const { return !IsBaseObj(); }
    void SetTxNode(const VNodeAd& node);
    void SetBaseObjKind(bool withSubObjects);
    bool IsPacketSignal() const;
    /// Whether the message and signal keys are those of the message signal.
    bool IsOfMessageSignal(const VMessageSignalAd& messageSignal) const;
    /// The next reception in the message signal's chain (kept by the message signal).
    VNodeRxSignalAd* GetNextOfMapping() const { return mNextOfMapping; }
    void SetNextOfMapping(VNodeRxSignalAd* next) { mNextOfMapping = next; }

protected:
    VNodeAd* mNode;
    VMessageSignalAd* mMessageSignal;

private:
    VNodeRxSignalAd* mNextOfMapping = nullptr;
};

/// A copy of a relation that also knows its transmitting node (not counted).
class VNodeRxSignalAdWithTxNode : public VNodeRxSignalAd
{
public:
    /// Looks the transmitter up among the database's nodes when the source has one.
    explicit VNodeRxSignalAdWithTxNode(const VNodeRxSignalAd& source);
    VNodeAd& GetTxNodeAd() const;
    void SetTxNodeAd(VNodeAd* node);

private:
    VNodeAd* m_pTxNode = nullptr;
};

/// Appends to destination the relations of the range whose transmitter key and message key equal the
/// ones given (value and status); null entries are passed over. Returns the end of the destination.
std::back_insert_iterator<std::list<VNodeRxSignalAd*>> CollectNodeRxSignalsOfTxMessage(
    std::list<VNodeRxSignalAd*>::const_iterator first, std::list<VNodeRxSignalAd*>::const_iterator last,
    std::list<VNodeRxSignalAd*>& destination, DB_ID txNode, DBSTATUS txNodeStatus, DB_ID message,
    DBSTATUS messageStatus);

// Queries over the database's relation lists.

/// Whether a relation ties the node to a control unit, to a network.
bool IsNodeInControlUnit(const VSgbDatabase& database, const VDataAdRoot& node);
bool IsNodeInNetwork(const VSgbDatabase& database, const VDataAdRoot& node);
/// The node's networks: through its network-node relations, then through its node groups.
std::vector<VNetworkAd*> CollectNodeNetworks(const VSgbDatabase& database, const VDataAdRoot& node);
/// The nodes of the network's network-node relations, in list order.
std::vector<VNodeAd*> CollectNetworkNodes(const VSgbDatabase& database, const VDataAdRoot& network);
/// The node's receive-signal relations whose node key is the node's.
std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsOfNode(const VSgbDatabase& database, const VNodeAd& node);
/// Whether the database holds a network of protocol kind 9.
bool IsJ1939Database(const VSgbDatabase& database);

} // namespace editor
