// Unused value descriptions of a received signal (VT entries) and the virtual entries that show the
// subsignals of a packet signal as mapped into its message and received by its receivers.
#pragma once

#include "editor/adapters/group_ad.h"
#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <string>

namespace editor {

class VSgbRowsetVTEntry;
class VValueDescriptionAd;

class VVTEntryAd : public VDataAdEntityBase<VVTEntry, VSgbRowsetVTEntry, 41>
{
    using Base = VDataAdEntityBase<VVTEntry, VSgbRowsetVTEntry, 41>;

public:
    /// A new entry: the next key, the keys of the node, the mapping, the description and the receiver.
    VVTEntryAd(VSgbRowsetVTEntry* rowset, VNodeAd& node, VMessageSignalAd& messageSignal,
        VValueDescriptionAd& description, VNodeAd& rxNode, VSgbDatabase& database);
    VVTEntryAd(const VVTEntry& row, VNodeAd& node, VMessageSignalAd& messageSignal,
        VValueDescriptionAd& description, VNodeAd& rxNode, VSgbRowsetVTEntry* rowset, VSgbDatabase& database);
    VVTEntryAd(const VVTEntryAd& other);
    ~VVTEntryAd() noexcept(false) override;

    /// The seven keys; the held adapters stay.
    VVTEntryAd& operator=(const VVTEntryAd& other);
    bool IsEqual(const VVTEntryAd& other) const { return &other == this || mRow == other.mRow; }
    bool operator==(const VVTEntryAd& other) const { return IsEqual(other); }

    std::string GetName() const override;
    std::string GetOwnerName() const override;
    std::string GetQualifiedName() const override;
    std::string GetDisplayName() const override;
    /// "<description> [0x<value>]" whatever the number format.
    std::string GetDisplayText() const override;
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
    bool IsRelation() const override { return false; }
    VValueDescriptionAd* GetDescriptionAd() const { return mDescription; }
    /// The transmitting node, the message signal and the receiving node the entry names.
    VDataAdRoot* GetTxNodeAd() const { return mNode; }
    VDataAdRoot* GetMessageSignalAd() const { return mMessageSignal; }
    VDataAdRoot* GetRxNodeAd() const { return mRxNode; }

private:
    VDataAdRoot* mNode;
    VDataAdRoot* mMessageSignal;
    VValueDescriptionAd* mDescription;
    VDataAdRoot* mRxNode;
};

/// A subsignal of a packet signal shown as mapped into the packet signal's message.
class VVirtMessageSignalAd : public VSignalSubsignalAd
{
public:
    VVirtMessageSignalAd(const VSignalSubsignalAd& subsignal, VMessageAd& message);
    VVirtMessageSignalAd(const VVirtMessageSignalAd& other);
    ~VVirtMessageSignalAd() noexcept(false) override;

    std::string GetDisplayName() const override { return GetName(); }
    const VSgbKey* GetDbID() const override;
    const VSgbKey* GetOptID1() const override { return &mRow.objectDbId; }
    int GetObjectType() const override { return 9; }
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
    /// The attributes of message-signal mappings of the message and the member signal.
    void LoadAttributes() override;
    void MarkModified(VSgbDatabase& database) override;

    VMessageAd& GetMessageAd() const { return *mMessage; }
    void SetMessageSignalHint(VMessageSignalAd* messageSignal) { mHint = messageSignal; }
    /// The packet signal's mapping in the message (database first, then the hint), or null.
    VMessageSignalAd* GetPacketMessageSignalAd() const;
    /// The offset plus the packet signal's start bit; the offset alone without a mapping.
    int GetStartBit() const;
    std::string GetPacketSignalName() const;
    bool IsEqual(const VVirtMessageSignalAd& other) const;
    bool Matches(const VSgbKey& message, const VSgbKey& signal) const;

protected:
    VMessageAd* mMessage;
    VMessageSignalAd* mHint = nullptr;
};

/// A virtual message signal received by a node.
class VVirtNodeRxSignalAd : public VVirtMessageSignalAd
{
public:
    VVirtNodeRxSignalAd(VVirtMessageSignalAd& source, VNodeAd& node);
    VVirtNodeRxSignalAd(const VVirtNodeRxSignalAd& other);
    ~VVirtNodeRxSignalAd() noexcept(false) override;

    std::string GetOwnerName() const override;
    std::string GetQualifiedName() const override { return GetDisplayName(); }
    const VSgbKey* GetDbID() const override;
    const VSgbKey* GetOptID1() const override;
    const VSgbKey* GetOptID2() const override { return &mRow.objectDbId; }
    int GetObjectType() const override { return 7; }
    void LoadAttributes() override;
    void MarkModified(VSgbDatabase& database) override;
    /// Leaves the object without attributes until they are loaded again.
    void ResetAttributes();

    VNodeAd& GetNodeAd() const { return *mNode; }
    VVirtMessageSignalAd& GetVirtMessageSignalAd() const { return *mSource; }
    bool IsEqual(const VVirtNodeRxSignalAd& other) const;
    bool Matches(const VSgbKey& node, const VSgbKey& message, const VSgbKey& signal) const;

private:
    VVirtMessageSignalAd* mSource;
    VNodeAd* mNode;
};

} // namespace editor
