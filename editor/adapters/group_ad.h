// Node, signal and control-unit groups (one table, told apart by the members' object type) and the
// eight kinds of membership and link rows of the group-object table, with the bit arithmetic of the
// subsignals of packet signals.
#pragma once

#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"

#include <string>
#include <vector>

namespace editor {

class VSgbRowsetGroup;
class VSgbRowsetGroupObject;
class VNodeAd;
class VControlUnitAd;
class VVehicleAd;

/// The last key handed out or read for the group table, shared by the three kinds; never reset.
VSgbKey& LastGroupDbId();

/// A group: members of one object type under a name.
template <int N> class VGroupAdRoot : public VDataAdEntityImp<VGroup, VSgbRowsetGroup, N>
{
    using Base = VDataAdEntityImp<VGroup, VSgbRowsetGroup, N>;

public:
    /// A new group of the kind: the next group key and the kind's name.
    VGroupAdRoot(VSgbRowsetGroup* rowset, VSgbDatabase& database, int memberType, int groupType,
        unsigned nameId)
        : Base(database, NewRow(memberType, groupType, nameId), rowset)
    {
    }
    /// Raises the shared group key to the row's.
    VGroupAdRoot(const VGroup& row, VSgbRowsetGroup* rowset, VSgbDatabase& database)
        : Base(database, row, rowset)
    {
        VSgbKey& last = LastGroupDbId();
        if (!(last.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK && last.id > row.dbId.id))
            last = row.dbId;
    }
    VGroupAdRoot(const VGroupAdRoot&) = default;

    std::string GetDisplayName() const override { return this->GetName(); }
    int GetGroupType() const { return this->mRow.groupType.value; }
    /// A kind from -1 to 3 is stored (code 0); any other leaves the group unchanged (code 5).
    VValidationResultSet SetGroupKind(int kind)
    {
        if (kind < -1 || kind > 3)
            return VValidationResultSet(VValidationResult(5));
        this->mRow.groupType = { kind, DBSTATUS_S_OK };
        return VValidationResultSet();
    }

    /// Statuses, CheckObjectName and the attributes.
    VValidationResultSet Validate(VSgbDatabase& database) override
    {
        VValidationResultSet result;
        const VGroup& r = this->mRow;
        for (DBSTATUS status :
            { r.dbId.status, r.name.status, r.objectType.status, r.groupType.status, r.comment.status })
            result.Add(VValidationResult(VDataAdRoot::CheckColumnStatus(status)));
        result.Add(VValidationResult(CheckObjectName(this->GetName(), false)));
        result.Append(this->GetAttributeList().Validate(database));
        return result;
    }

    /// Name, member type, group type and comment with their statuses; the key does not count.
    bool IsEqual(const VGroupAdRoot& other) const
    {
        if (&other == this)
            return true;
        const VGroup& a = this->mRow;
        const VGroup& b = other.mRow;
        return a.name == b.name && a.objectType == b.objectType && a.groupType == b.groupType
            && a.comment == b.comment;
    }
    bool operator==(const VGroupAdRoot& other) const { return IsEqual(other); }
    VGroupAdRoot& operator=(const VGroupAdRoot& other)
    {
        if (&other == this)
            return *this;
        this->mRow = other.mRow;
        this->SetAttributeList(const_cast<VGroupAdRoot&>(other).GetAttributeList());
        SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAdGroup", 300);
        return *this;
    }

private:
    static VGroup NewRow(int memberType, int groupType, unsigned nameId)
    {
        VSgbKey& last = LastGroupDbId();
        ++last.id;
        VGroup row;
        row.dbId = { last.id, last.status };
        CheckColumnStatusValue(last.status);
        row.objectType = { memberType, DBSTATUS_S_OK };
        row.groupType = { groupType, DBSTATUS_S_OK };
        SetDefaultName(row.name, DBSTATUS_S_OK, nameId, row.dbId);
        return row;
    }
};

class VNodeGroupAd : public VGroupAdRoot<14>
{
public:
    VNodeGroupAd(VSgbRowsetGroup* rowset, VSgbDatabase& database)
        : VGroupAdRoot(rowset, database, 6, 0, 33184)
    {
    }
    using VGroupAdRoot::VGroupAdRoot;
    /// Marks the networks that hold the group.
    void MarkModified(VSgbDatabase& database) override;
};

class VSignalGroupAd : public VGroupAdRoot<17>
{
public:
    enum : int { Plain = 0, Multiplexor = 2, Multiplexed = 3 };
    VSignalGroupAd(VSgbRowsetGroup* rowset, VSgbDatabase& database)
        : VGroupAdRoot(rowset, database, 9, 0, 33185)
    {
    }
    using VGroupAdRoot::VGroupAdRoot;
    /// Marks the messages that hold the group.
    void MarkModified(VSgbDatabase& database) override;
    /// "Signal Group", "Multiplexor Signal Group" or "Multiplexed Signal Group".
    std::string GetGroupTypeText() const;
};

class VControlUnitGroupAd : public VGroupAdRoot<29>
{
public:
    VControlUnitGroupAd(VSgbRowsetGroup* rowset, VSgbDatabase& database)
        : VGroupAdRoot(rowset, database, 4, 1, 33184)
    {
    }
    using VGroupAdRoot::VGroupAdRoot;
    /// Marks the vehicles that hold the group.
    void MarkModified(VSgbDatabase& database) override;
};

/// A row of the group-object table: a parent and a member, each held with a counted reference.
/// ParentType and MemberType are the row's type columns; TwoPartMember: the member's second key goes
/// into Object_DB_ID_2; Extended: the optional columns take part in equality and assignment.
template <int N, int ParentType, int MemberType, bool TwoPartMember, bool Extended>
class VGroupObjectAdRoot : public VDataAdRelImp<VGroupObject, VSgbRowsetGroupObject, N>
{
    using Base = VDataAdRelImp<VGroupObject, VSgbRowsetGroupObject, N>;

public:
    VGroupObjectAdRoot(
        VSgbRowsetGroupObject* rowset, VDataAdRoot& parent, VDataAdRoot& member, VSgbDatabase& database)
        : Base(database, rowset)
        , mParent(&parent)
        , mMember(&member)
    {
        this->mRow.optObjectRef1 = NullKey();
        this->mRow.optObjectRef2 = NullKey();
        this->mRow.optObjectValue = { 0, DBSTATUS_S_OK };
        SetTypesAndKeys();
        mParent->AddRef();
        mMember->AddRef();
    }
    VGroupObjectAdRoot(const VGroupObject& row, VDataAdRoot& parent, VDataAdRoot& member,
        VSgbRowsetGroupObject* rowset, VSgbDatabase& database)
        : Base(database, row, rowset)
        , mParent(&parent)
        , mMember(&member)
    {
        SetTypesAndKeys();
        mParent->AddRef();
        mMember->AddRef();
    }
    VGroupObjectAdRoot(const VGroupObjectAdRoot& other)
        : Base(other)
        , mParent(other.mParent)
        , mMember(other.mMember)
    {
        mParent->AddRef();
        mMember->AddRef();
    }
    ~VGroupObjectAdRoot() noexcept(false) override
    {
        mParent->Release();
        mMember->Release();
    }

    std::string GetOwnerName() const override { return this->GetName(); }
    std::string GetDisplayName() const override { return mMember->GetDisplayName(); }
    void MarkModified(VSgbDatabase& database) override { mParent->MarkModified(database); }

    /// Statuses of the type and key columns, then the member's validation.
    VValidationResultSet Validate(VSgbDatabase& database) override
    {
        VValidationResultSet result = ValidateColumns();
        result.Append(mMember->Validate(database));
        return result;
    }

    VDataAdRoot* GetParentObjectAd() const { return mParent; }
    VDataAdRoot* GetMemberObjectAd() const { return mMember; }
    const VSgbKey& GetParentKey() const { return this->mRow.parentDbId; }
    const VSgbKey& GetObjectKey() const { return this->mRow.objectDbId; }
    bool IsParent(const VDataAdRoot& object) const { return this->mRow.parentDbId == *object.GetDbID(); }
    bool IsObject(const VDataAdRoot& object) const
    {
        if constexpr (TwoPartMember)
            return this->mRow.objectDbId == *object.GetDbID() && this->mRow.objectDbId2 == *object.GetOptID1();
        else
            return this->mRow.objectDbId == *object.GetDbID();
    }
    bool Matches(const VSgbKey& parent, const VSgbKey& member, const VSgbKey& member2 = { 0, 0 }) const
    {
        return this->mRow.parentDbId == parent && this->mRow.objectDbId == member
            && (!TwoPartMember || this->mRow.objectDbId2 == member2);
    }

    bool IsEqual(const VGroupObjectAdRoot& other) const
    {
        if (&other == this)
            return true;
        AssertSameTypes(other);
        const VGroupObject& a = this->mRow;
        const VGroupObject& b = other.mRow;
        bool equal = a.parentDbId == b.parentDbId && a.objectDbId == b.objectDbId && a.objectDbId2 == b.objectDbId2;
        if constexpr (Extended)
            equal = equal && a.optObjectRef1 == b.optObjectRef1 && a.optObjectRef2 == b.optObjectRef2
                && a.optObjectValue == b.optObjectValue;
        return equal;
    }
    bool operator==(const VGroupObjectAdRoot& other) const { return IsEqual(other); }
    /// The type and key columns (and the optional ones of the extended kinds), then the attributes;
    /// the held adapters stay.
    VGroupObjectAdRoot& operator=(const VGroupObjectAdRoot& other)
    {
        if (&other == this)
            return *this;
        VGroupObject& a = this->mRow;
        const VGroupObject& b = other.mRow;
        rows::CopyColumn(a.parentType, b.parentType);
        rows::CopyColumn(a.objectType, b.objectType);
        rows::CopyColumn(a.parentDbId, b.parentDbId);
        rows::CopyColumn(a.objectDbId, b.objectDbId);
        rows::CopyColumn(a.objectDbId2, b.objectDbId2);
        if constexpr (Extended) {
            rows::CopyColumn(a.optObjectRef1, b.optObjectRef1);
            rows::CopyColumn(a.optObjectRef2, b.optObjectRef2);
            rows::CopyColumn(a.optObjectValue, b.optObjectValue);
        }
        this->SetAttributeList(const_cast<VGroupObjectAdRoot&>(other).GetAttributeList());
        SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAdGroup", 700);
        return *this;
    }

protected:
    VValidationResultSet ValidateColumns() const
    {
        VValidationResultSet result;
        const VGroupObject& r = this->mRow;
        for (DBSTATUS status : { r.parentType.status, r.objectType.status, r.parentDbId.status, r.objectDbId.status })
            result.Add(VValidationResult(VDataAdRoot::CheckColumnStatus(status)));
        if constexpr (TwoPartMember)
            result.Add(VValidationResult(VDataAdRoot::CheckColumnStatus(r.objectDbId2.status)));
        return result;
    }
    void AssertSameTypes(const VGroupObjectAdRoot& other) const
    {
        SgbAssert(this->mRow.parentType == other.mRow.parentType,
            "DBObj().m_Parent_Type == other.DBObj().m_Parent_Type", "Data\\SigbaseDataAdGroup", 650);
        SgbAssert(this->mRow.objectType == other.mRow.objectType,
            "DBObj().m_Object_Type == other.DBObj().m_Object_Type", "Data\\SigbaseDataAdGroup", 651);
    }

    VDataAdRoot* mParent;
    VDataAdRoot* mMember;

private:
    void SetTypesAndKeys()
    {
        VGroupObject& r = this->mRow;
        r.parentType = { ParentType, DBSTATUS_S_OK };
        r.objectType = { MemberType, DBSTATUS_S_OK };
        rows::CopyColumn(r.parentDbId, *mParent->GetDbID());
        rows::CopyColumn(r.objectDbId, *mMember->GetDbID());
        if constexpr (TwoPartMember)
            rows::CopyColumn(r.objectDbId2, *mMember->GetOptID1());
        else
            r.objectDbId2 = { 0, DBSTATUS_S_OK };
    }
};

class VNodeGroupNodeAd : public VGroupObjectAdRoot<15, 14, 6, false, false>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    VNodeGroupAd& GetNodeGroupAd() const { return static_cast<VNodeGroupAd&>(*mParent); }
    VNodeAd& GetNodeAd() const;
};

class VNetworkNodeGroupAd : public VGroupObjectAdRoot<16, 2, 14, false, false>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    VNetworkAd& GetNetworkAd() const;
    VNodeGroupAd& GetNodeGroupAd() const { return static_cast<VNodeGroupAd&>(*mMember); }
};

class VSignalGroupSignalGroupAd : public VGroupObjectAdRoot<17, 17, 17, false, true>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    std::string GetName() const override { return mMember->GetName(); }
    /// The inner group's name, with " (<value>)" for a multiplexed group.
    std::string GetDisplayName() const override;
    /// The inner group is not validated here.
    VValidationResultSet Validate(VSgbDatabase&) override { return ValidateColumns(); }
    VSignalGroupAd& GetParentGroupAd() const { return static_cast<VSignalGroupAd&>(*mParent); }
    VSignalGroupAd& GetChildGroupAd() const { return static_cast<VSignalGroupAd&>(*mMember); }
    int GetObjectValue() const { return mRow.optObjectValue.value; }
    VValidationResult SetObjectValue(int value);
};

class VSignalGroupSignalAd : public VGroupObjectAdRoot<18, 17, 9, true, false>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    VSignalGroupAd& GetSignalGroupAd() const { return static_cast<VSignalGroupAd&>(*mParent); }
    VMessageSignalAd& GetMessageSignalAd() const;
    const VSgbKey& GetObjectKey2() const { return mRow.objectDbId2; }
};

class VMessageSignalGroupAd : public VGroupObjectAdRoot<19, 8, 17, false, true>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    std::string GetName() const override { return mMember->GetName(); }
    VMessageAd& GetMessageAd() const;
    VSignalGroupAd& GetSignalGroupAd() const { return static_cast<VSignalGroupAd&>(*mMember); }
    int GetObjectValue() const { return mRow.optObjectValue.value; }
    VValidationResult SetObjectValue(int value);
    /// The multiplexor's two keys, or {0, 3} in both for none.
    VValidationResult SetMultiplexorSignal(const VMessageSignalAd* signal);
    VMessageSignalAd* LookupMultiplexorSignal(VSgbDatabase& database) const;
    bool IsMultiplexorSignal(const VMessageSignalAd& signal) const;
    bool IsMultiplexorGroup() const { return GetSignalGroupAd().GetGroupType() == VSignalGroupAd::Multiplexor; }
};

class VControlUnitGroupControlUnitAd : public VGroupObjectAdRoot<30, 29, 4, false, false>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    VControlUnitGroupAd& GetControlUnitGroupAd() const { return static_cast<VControlUnitGroupAd&>(*mParent); }
    VControlUnitAd& GetControlUnitAd() const;
};

class VVehicleControlUnitGroupAd : public VGroupObjectAdRoot<31, 0, 29, false, false>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    VVehicleAd& GetVehicleAd() const;
    VControlUnitGroupAd& GetControlUnitGroupAd() const { return static_cast<VControlUnitGroupAd&>(*mMember); }
};

class VSignalSubsignalAd : public VGroupObjectAdRoot<39, 10, 10, false, true>
{
public:
    using VGroupObjectAdRoot::VGroupObjectAdRoot;
    std::string GetName() const override { return mMember->GetName(); }
    const VSgbKey* GetDbID() const override { return &mRow.parentDbId; }
    const VSgbKey* GetOptID1() const override { return &mRow.objectDbId; }
    const VSgbKey* GetOptID2() const override { return &NoKey(); }
    /// Range and placement of the offset.
    VValidationResultSet Validate(VSgbDatabase& database) override;

    VSignalAd& GetPacketSignalAd() const;
    VSignalAd& GetSignalAd() const;
    int GetBitOffset() const { return mRow.optObjectValue.value; }
    /// 224 outside bits 0 to 63 (nothing stored).
    VValidationResult SetBitOffset(int offset);
    int GetStartBit() const { return GetBitOffset(); }
    int GetEndBit() const;
    /// "<packet> : <subsignal>".
    std::string GetLayoutText() const;
    /// Subsignal, packet signal, offset and length.
    void GetListRow(std::vector<std::string>& texts) const;
};

/// 224 when the signal at the offset leaves bits 0 to 63.
VValidationResult CheckSubsignalRange(int offset, const VSignalAd& signal);
/// 100 (with the other's qualified name) for each subsignal of another signal whose bits the
/// subsignal at the offset would share.
VValidationResultSet CheckSubsignalOverlap(
    int offset, const VSignalSubsignalAd& subsignal, const std::vector<VSignalSubsignalAd*>& list);
/// CheckSubsignalOverlap over the subsignals of the subsignal's packet signal.
VValidationResultSet ValidateSubsignalPlacement(
    int offset, const VSignalSubsignalAd& subsignal, VSgbDatabase& database);
/// The bits of a packet signal the subsignals need.
int SubsignalUsedBits(const std::vector<VSignalSubsignalAd*>& list, int packetByteOrder);
/// The offset proposed for a new subsignal behind the others.
int NextFreeBitOffset(const std::vector<VSignalSubsignalAd*>& list, const VSignalAd& signal);

} // namespace editor
