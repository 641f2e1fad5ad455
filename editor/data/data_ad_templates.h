// The templates every table adapter and every tree branch is built from.
#pragma once

#include "editor/data/data_ad.h"
#include "editor/data/database.h"
#include "editor/validate/validation_result.h"

#include "editor/data/checks.h"
#include "editor/shell/assertion.h"

#include <string>

namespace editor {

/// An adapter that holds a copy of its table row.
template <typename Row, int N> class VDataAd : public VDataAdRoot
{
public:
    /// A new object: the row's new values.
    explicit VDataAd(VSgbDatabase& database)
        : VDataAdRoot(database)
    {
    }
    /// An object read from its table.
    VDataAd(VSgbDatabase& database, const Row& row)
        : VDataAdRoot(database)
        , mRow(row)
    {
    }
    VDataAd(const VDataAd& other)
        : VDataAdRoot(other)
        , mRow(other.mRow)
    {
    }

    int GetObjectType() const override { return N; }
    bool IsRowObject() const override { return true; }
    VValidationResultSet Validate(VSgbDatabase& database) override = 0;

    /// One entry per definition of the object's type, in the database's order, with the object's
    /// value where it has one. Read once.
    void LoadAttributes() override { LoadAttributesFromDatabase(); }

    const Row& GetRow() const { return mRow; }
    Row& GetRow() { return mRow; }

protected:
    Row mRow;
};

/// Adds the table's rowset wrapper through which the database writes the row (not owned).
template <typename Row, typename Rowset, int N> class VDataAdRowsetImp : public VDataAd<Row, N>
{
public:
    VDataAdRowsetImp(VSgbDatabase& database, Rowset* rowset = nullptr)
        : VDataAd<Row, N>(database)
        , mRowset(rowset)
    {
    }
    VDataAdRowsetImp(VSgbDatabase& database, const Row& row, Rowset* rowset)
        : VDataAd<Row, N>(database, row)
        , mRowset(rowset)
    {
    }
    VDataAdRowsetImp(const VDataAdRowsetImp&) = default;

    Rowset* GetRowset() const { return mRowset; }

protected:
    Rowset* mRowset;
};

/// Rows with their own DB_ID (column dbId of the record).
template <typename Row, typename Rowset, int N>
class VDataAdEntityBase : public VDataAdRowsetImp<Row, Rowset, N>
{
public:
    /// A new object: the next key of the table's counter.
    explicit VDataAdEntityBase(VSgbDatabase& database, Rowset* rowset = nullptr)
        : VDataAdRowsetImp<Row, Rowset, N>(database, rowset)
    {
        VSgbKey& counter = NewKeyCounter(N);
        ++counter.id;
        SetKey(counter.id, counter.status);
    }
    VDataAdEntityBase(VSgbDatabase& database, const Row& row, Rowset* rowset)
        : VDataAdRowsetImp<Row, Rowset, N>(database, row, rowset)
    {
    }
    VDataAdEntityBase(const VDataAdEntityBase&) = default;

    const VSgbKey* GetDbID() const override { return &this->mRow.dbId; }
    const VSgbKey* GetOptID1() const override { return &NoKey(); }
    const VSgbKey* GetOptID2() const override { return &NoKey(); }
    bool IsRelation() const override { return false; }

    /// Status above 15: the assertion "a_Status <= DBSTATUS_S_IGNORE".
    virtual void SetKey(DB_ID id, DBSTATUS status)
    {
        CheckColumnStatusValue(status);
        this->mRow.dbId = { id, status };
    }
};

/// Entities with name and comment columns.
template <typename Row, typename Rowset, int N>
class VDataAdEntityImp : public VDataAdEntityBase<Row, Rowset, N>
{
public:
    using VDataAdEntityBase<Row, Rowset, N>::VDataAdEntityBase;

    std::string GetName() const override
    {
        return this->mRow.name.status == DBSTATUS_S_ISNULL ? std::string() : this->mRow.name.value;
    }
    std::string GetComment() const override
    {
        return this->mRow.comment.status == DBSTATUS_S_ISNULL ? std::string() : this->mRow.comment.value;
    }
    /// CheckObjectName; stored with status 0 when the code is below 120.
    virtual VValidationResultSet SetName(const std::string& name)
    {
        const int code = CheckObjectName(name, false);
        if (code < 120)
            this->mRow.name.Set(name, DBSTATUS_S_OK);
        return VValidationResultSet(VValidationResult(code));
    }
    /// CheckText of a text that is not required; stored with status 0 when the code is below 120.
    virtual VValidationResultSet SetComment(const std::string& comment)
    {
        const int code = CheckText(comment, false);
        if (code < 120)
            this->mRow.comment.Set(comment, DBSTATUS_S_OK);
        return VValidationResultSet(VValidationResult(code));
    }
};

/// Rows identified by foreign keys: relations, attribute values, value descriptions and the like.
template <typename Row, typename Rowset, int N> class VDataAdRelImp : public VDataAdRowsetImp<Row, Rowset, N>
{
public:
    using VDataAdRowsetImp<Row, Rowset, N>::VDataAdRowsetImp;

    bool IsRelation() const override { return true; }
    std::string GetOwnerName() const override = 0;
};

/// The text of a branch number (loaded once per number).
const std::string& BranchText(int branch);

/// A branch of the tree without a row; Tag only tells the branches apart.
template <typename Tag, int N> class VDataAdBranch : public VDataAdRoot
{
public:
    explicit VDataAdBranch(VSgbDatabase& database)
        : VDataAdRoot(database)
    {
    }
    VDataAdBranch(const VDataAdRoot& owner, bool /*copyOwner*/)
        : VDataAdRoot(owner)
    {
    }
    VDataAdBranch(const VDataAdBranch&) = default;

    std::string GetName() const override { return BranchText(N); }
    std::string GetDisplayName() const override { return BranchText(N); }
    int GetObjectType() const override { return N; }
};

/// A branch under one object: keeps a plain pointer to it (no reference).
template <typename Tag, int N> class VDataAdOwnedBranch : public VDataAdBranch<Tag, N>
{
public:
    /// Built with the owner's database only.
    explicit VDataAdOwnedBranch(VDataAdRoot& owner)
        : VDataAdBranch<Tag, N>(*owner.GetDatabase())
        , mOwner(&owner)
    {
    }
    /// Built as a copy of the owner's root part (its database and a copy of its attribute list).
    VDataAdOwnedBranch(VDataAdRoot& owner, bool copyOwner)
        : VDataAdBranch<Tag, N>(owner, copyOwner)
        , mOwner(&owner)
    {
    }
    VDataAdOwnedBranch(const VDataAdOwnedBranch&) = default;

    virtual VDataAdRoot* GetParentAd() const { return mOwner; }

private:
    VDataAdRoot* mOwner;
};

// Branch tags.
struct VDatabase
{
};
struct VVehicles
{
};
struct VNetworks
{
};
struct VControlUnits
{
};
struct VEnvVars
{
};
struct VGroups
{
};
struct VNodes
{
};
struct VMessages
{
};
struct VSignals
{
};
struct VVehicleNetworks
{
};
struct VVehicleControlUnits
{
};
struct VVehicleGateways
{
};
struct VNetworkTxMessages
{
};
struct VNetworkTxSignals
{
};
struct VControlUnitEnvVars
{
};
struct VNodeTxMessages
{
};
struct VNodeRxMessages
{
};
struct VNodeTxSignals
{
};
struct VNodeRxSignals
{
};
struct VValueTables
{
};
struct VAttrDefs
{
};
struct VNodeTxSigs
{
};
struct VNodeRxSigs
{
};
struct VNetworkNodes
{
};
struct VVehicleGatewaySignals
{
};
struct VVehicleNetworkTxMessages
{
};
struct VVehicleNetworkSignals
{
};

// Branches of the whole database.
using VDatabaseAd = VDataAdBranch<VDatabase, 38>;
using VVehiclesAd = VDataAdBranch<VVehicles, 1000>;
using VNetworksAd = VDataAdBranch<VNetworks, 1001>;
using VControlUnitsAd = VDataAdBranch<VControlUnits, 1002>;
using VEnvVarsAd = VDataAdBranch<VEnvVars, 1003>;
using VNodeGroupsAd = VDataAdBranch<VGroups, 1004>;
using VNodesAd = VDataAdBranch<VNodes, 1005>;
using VMessagesAd = VDataAdBranch<VMessages, 1006>;
using VSignalsAd = VDataAdBranch<VSignals, 1007>;
using VValueTablesAd = VDataAdBranch<VValueTables, 1021>;
using VAttrDefsAd = VDataAdBranch<VAttrDefs, 1022>;
using VControlUnitGroupsAd = VDataAdBranch<VGroups, 1023>;

// Branches under one vehicle, network, control unit or node.
using VVehicleNetworksAd = VDataAdOwnedBranch<VVehicleNetworks, 1008>;
using VVehicleControlUnitsAd = VDataAdOwnedBranch<VVehicleControlUnits, 1009>;
using VVehicleGatewaysAd = VDataAdOwnedBranch<VVehicleGateways, 1010>;
using VNetworkTxMessagesAd = VDataAdOwnedBranch<VNetworkTxMessages, 1011>;
using VNetworkTxSignalsAd = VDataAdOwnedBranch<VNetworkTxSignals, 1012>;
using VControlUnitEnvVarsAd = VDataAdOwnedBranch<VControlUnitEnvVars, 1014>;
using VNodeTxMessagesAd = VDataAdOwnedBranch<VNodeTxMessages, 1015>;
using VNodeRxMessagesAd = VDataAdOwnedBranch<VNodeRxMessages, 1016>;
using VNodeTxSignalsAd = VDataAdOwnedBranch<VNodeTxSignals, 1019>;
using VNodeRxSignalsAd = VDataAdOwnedBranch<VNodeRxSignals, 1020>;
using VNodeTxSigsAd = VDataAdOwnedBranch<VNodeTxSigs, 1024>;
using VNodeRxSigsAd = VDataAdOwnedBranch<VNodeRxSigs, 1025>;
using VNetworkNodeGroupsAd = VDataAdOwnedBranch<VNetworkNodes, 1026>;
using VVehicleGatewaySignalsAd = VDataAdOwnedBranch<VVehicleGatewaySignals, 1027>;
using VVehicleNetworkTxMessagesAd = VDataAdOwnedBranch<VVehicleNetworkTxMessages, 1028>;
using VVehicleNetworkSignalsAd = VDataAdOwnedBranch<VVehicleNetworkSignals, 1029>;

} // namespace editor
