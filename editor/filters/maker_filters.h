// Two selections made for exports of particular vehicle makers: one control unit with its diagnostic
// partners, and the first message of each CAN identifier.
#pragma once

#include "editor/filters/filter.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace editor {

/// One control unit E, the control units that send it diagnostic messages and the diagnostic
/// messages exchanged with it. Computed once, at construction.
class VSgbFilterControlUnitForQb : public VSgbFilterControlUnit
{
public:
    /// Shows "The ECU %s seems not to be connected to a network!" when no node of E is on a network.
    VSgbFilterControlUnitForQb(VSgbDatabase& database, VControlUnitAd& controlUnit);
    using VSgbFilterControlUnit::operator();
    bool operator()(const VControlUnitAd& object) const override;
    bool operator()(const VNodeAd& object) const override;
    bool operator()(const VMessageAd& object, bool withReceivers) const override;
    bool operator()(const VNodeTxMsgAd& object) const override;
    bool operator()(const VNodeRxSignalAd& object) const override;
    bool operator()(const VNodeTxSigAd& object) const override;
    bool operator()(const VNodeRxSigAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;

    VNetworkAd* GetNetwork() const { return mNetwork; }
    const std::vector<VAttrDefAd*>& GetNetworkAttrDefs() const { return mNetworkAttrDefs; }
    const std::set<VMessageAd*>& GetDiagMessages() const { return mDiagMessages; }
    /// Clears the list and appends the nodes of the control unit (none for null).
    void CollectNodes(const VControlUnitAd* controlUnit, std::vector<VNodeAd*>& list) const;

    bool IsOwnNode(const VNodeAd& node) const;
    bool IsPartnerNode(const VNodeAd& node) const;
    /// An own value "Yes" (case ignored) of DiagState, DiagRequest or DiagResponse.
    bool IsDiagnosticMessage(const VMessageAd* message) const;
    bool IsReceivedByOwnNodes(const VMessageAd& message) const;
    bool IsTransmittedByOwnNodes(const VMessageAd& message) const;

protected:
    bool SignalNodePasses(const VNodeAd& node) const override { return IsOwnNode(node); }

private:
    std::set<VControlUnitAd*> mPartnerControlUnits;
    std::set<VNodeAd*> mPartnerNodes;
    std::set<VMessageAd*> mDiagMessages;
    VNetworkAd* mNetwork = nullptr;
    std::vector<VAttrDefAd*> mNetworkAttrDefs;
};

/// The first message of each CAN identifier with its signals and groups. Every accepted message
/// enters the caller's map, so a message is accepted once only; ask for all messages before their
/// relations.
class VSgbTormundMsgFilter : public VSgbFilterNone
{
public:
    VSgbTormundMsgFilter(VSgbDatabase& database, std::map<std::int32_t, VMessageAd*>& messagesByCanId)
        : VSgbFilterNone(database)
        , mMessagesByCanId(messagesByCanId)
    {
    }
    using VSgbFilterNone::operator();
    bool operator()(const VMessageAd& object, bool withReceivers) const override;
    bool operator()(const VMessageSignalAd& object) const override;
    bool operator()(const VMessageSignalGroupAd& object) const override;
    bool operator()(const VSignalGroupSignalAd& object) const override;
    bool operator()(const VSignalGroupAd& object) const override;
    bool operator()(const VSignalGroupSignalGroupAd& object) const override;
    bool operator()(const VSignalSubsignalAd& object) const override;
    bool operator()(const VAttrDefAd& object) const override;
    bool operator()(const VValueDescriptionAd& object) const override;
    bool operator()(const VSignalAd& object) const override;
    bool operator()(const VValueTableAd& object) const override;

private:
    bool IsAccepted(const VMessageAd& message) const;

    std::map<std::int32_t, VMessageAd*>& mMessagesByCanId;
};

} // namespace editor
