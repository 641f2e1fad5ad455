// The node adapter: name rules, the node address (from a user attribute in attribute mode), the
// membership checks, the receive-timeout and multiplexor-reception checks and the J1939 address rules.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbRowsetNode;
class VNodeRxSignalAd;

/// 151 for a negative address.
int CheckNodeAddress(int address);
/// 199 empty, 200 reserved word, 201 first character, 202 blank, 203 other character, 188 longer than
/// the node-name length setting when limited.
int CheckNodeName(const std::string& text, bool limitLength);

class VNodeAd : public VDataAdEntityImp<VNode, VSgbRowsetNode, 6>
{
    using Base = VDataAdEntityImp<VNode, VSgbRowsetNode, 6>;

public:
    /// A new node: "New_Node_<n>" with the next key, address 0.
    VNodeAd(VSgbRowsetNode* rowset, VSgbDatabase& database);
    VNodeAd(const VNode& row, VSgbRowsetNode* rowset, VSgbDatabase& database);
    /// Copies row and rowset; its branches copy the other's (and keep the other as owner).
    VNodeAd(const VNodeAd& other);
    ~VNodeAd() noexcept(false) override;

    VNodeAd& operator=(const VNodeAd& other);
    bool IsEqual(const VNodeAd& other) const;
    bool operator==(const VNodeAd& other) const { return IsEqual(other); }

    std::string GetDisplayName() const override { return GetName(); }
    VValidationResultSet SetName(const std::string& name) override;
    using VDataAdRoot::ValidateChecked;
    void ValidateChecked(VValidationResultSet& result, VSgbDatabase& database, const std::set<int>& skipped);
    VValidationResultSet Validate(VSgbDatabase& database) override;
    /// Passes the change on to the node's networks and control units.
    void MarkModified(VSgbDatabase& database) override;

    VDataAdRoot* GetRxMessagesAd() const { return mBranches[0]; }
    VDataAdRoot* GetTxMessagesAd() const { return mBranches[1]; }
    VDataAdRoot* GetMappedTxSignalsAd() const { return mBranches[2]; }
    VDataAdRoot* GetMappedRxSignalsAd() const { return mBranches[3]; }
    VDataAdRoot* GetTxSignalsAd() const { return mBranches[4]; }
    VDataAdRoot* GetRxSignalsAd() const { return mBranches[5]; }

    /// The address attribute's value where the address lives in it (AddressInAttribute and the
    /// database defines it), else the row's address.
    int GetAddress() const;
    /// In attribute mode, and where the database keeps no address column of its own (a DBC file).
    bool AddressInAttribute() const;
    /// What SetAddress would answer before it stores anything: 151 for a negative address, and where
    /// the address lives in the attribute, the attribute's own range check of the number.
    VValidationResult CheckAddress(int address) const;
    /// 151 for a negative address (nothing stored); where the address lives in the attribute, the
    /// attribute changes, or nothing does when the number lies outside the attribute's range.
    VValidationResultSet SetAddress(int address);
    /// Name, address (hexadecimal in number format 2) and from level 30 the comment.
    void GetColumnTexts(std::vector<std::string>& texts, int level) const;
    void SetRow(const VNode& row) { mRow = row; }
    void GetRow(VNode& row) const { row = mRow; }
    using Base::GetRow;

    /// 105 per message whose received signals have differing timeouts (with the smallest).
    void CheckRxSignalTimeouts(VValidationResultSet& result) const;
    /// 104 per multiplexor whose multiplexed signals the node receives without it.
    void CheckMultiplexorReception(VValidationResultSet& result) const;

    /// The node-receives-signal relations that name this node (kept by the database, not counted);
    /// the database makes the receptions it read but did not make yet first.
    const std::vector<VNodeRxSignalAd*>& GetRxSignals() const;
    void AddRxSignal(VNodeRxSignalAd* relation);
    void RemoveRxSignal(VNodeRxSignalAd* relation);

private:
    void CreateBranches();
    /// The address definition (hexadecimal, else integer), or null.
    VAttrDefAd* AddressDef() const;
    void CheckJ1939Address(VValidationResultSet& result, VSgbDatabase& database) const;

    VDataAdRoot* mBranches[6] = {};
    std::vector<VNodeRxSignalAd*> mRxSignals;
};

/// A node in the role of the transmitter of a received signal.
class VTxNodeAd : public VNodeAd
{
public:
    explicit VTxNodeAd(const VNodeAd& node)
        : VNodeAd(node)
    {
    }
};

} // namespace editor
