// The network adapter: protocol type and protocol kind (from the row or the network's attributes),
// baud rate, network-management range checks, and the process-wide protocol values the code tables,
// messages and signals read.
#pragma once

#include "editor/adapters/version_info.h"
#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetNetwork;

/// The global protocol type (the editor context's current protocol; -1 at start).
int GetGlobalProtocolType();
void SetGlobalProtocolType(int type);
/// The global protocol kind (the editor context's default message type; 0 at start).
int GetGlobalProtocolKind();
void SetGlobalProtocolKind(int kind);
/// The kind a protocol type gives without attributes: 2..11 as the kind table says (10 gives 9 only for
/// the text "J1939"); 0 and 1 keep a kind of 3, 8 or 9 and else set 0; other types change nothing.
void SetGlobalProtocolKindFromType(int type, const std::string& protocolText);

/// The network's number for a definition: its own value's number, else the definition's default.
double AttributeNumberOf(const VDataAdRoot& object, const VAttrDefAd& definition);
/// The network's text for a definition: its own value's text (empty when null), else the default text.
std::string AttributeTextOf(const VDataAdRoot& object, const VAttrDefAd& definition);

class VNetworkAd : public VDataAdEntityImp<VNetwork, VSgbRowsetNetwork, 2>, public VSgbVersionInfoMixin
{
    using Base = VDataAdEntityImp<VNetwork, VSgbRowsetNetwork, 2>;

public:
    /// A new network: "New_Network_<n>" with the next key, protocol -1.
    VNetworkAd(VSgbRowsetNetwork* rowset, VSgbDatabase& database);
    VNetworkAd(const VNetwork& row, VSgbRowsetNetwork* rowset, VSgbDatabase& database);
    /// Copies row and rowset; version state starts empty and the copy gets its own branches.
    VNetworkAd(const VNetworkAd& other);
    ~VNetworkAd() noexcept(false) override;

    /// Key, columns and attribute list; then the global protocol kind follows this network.
    VNetworkAd& operator=(const VNetworkAd& other);
    bool IsEqual(const VNetworkAd& other) const;
    bool operator==(const VNetworkAd& other) const { return IsEqual(other); }

    /// The row's Protocol, or in attribute mode the type named by the bus-type attribute.
    int GetProtocolType() const;
    /// The protocol kind (0, 2..11, 13, 16).
    int GetProtocol() const;
    /// The text of the network's "ProtocolType" string attribute, or empty.
    std::string GetProtocolTypeAttribute() const;
    int GetBaudrate() const { return mRow.baudrate.value; }
    /// CheckBaudrate with the protocol type; stored only when the code is 0.
    VValidationResult SetBaudrate(int rate);
    /// 5 and nothing changed outside -1..11; else stores the type (and the bus-type attribute in
    /// attribute mode) and sets the global protocol type and kind.
    VValidationResult SetProtocolType(int type);
    void SetRow(const VNetwork& row) { mRow = row; }

    VValidationResultSet SetName(const std::string& name) override;
    using VDataAdRoot::ValidateChecked;
    /// The network's checks; codes in skipped are not reported where the checks say so.
    void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database, const std::set<int>& skipped);
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VDataAdRoot* GetNodeGroupsAd() const { return mNodeGroups; }
    VDataAdRoot* GetTxMessagesAd() const { return mTxMessages; }
    VDataAdRoot* GetTxSignalsAd() const { return mTxSignals; }

    /// Version state: sets the modified flag (and writes the version row), then marks the vehicles
    /// that hold the network.
    void MarkModified(VSgbDatabase& database) override;
    void LabelVersion(VSgbDatabase& database) override;
    std::string GetDisplayText() const override { return GetVersionText(GetDisplayName()); }
    /// "<prefix><name>, Version <n>" and a line break; the pending change counts when asked.
    bool WriteVersionReport(std::ostream& out, VSgbDatabase& database, bool countPending, bool recurse,
        const std::string& prefix) const;

private:
    void CreateChildBranches();
    /// The network definition of the name (value type -1: any), or null.
    VAttrDefAd* NetworkDef(const std::string& name, int valueType) const;

    VDataAdRoot* mNodeGroups = nullptr;
    VDataAdRoot* mTxMessages = nullptr;
    VDataAdRoot* mTxSignals = nullptr;
};

} // namespace editor
