// Create commands: a new default object of a table, or a new relation between existing objects. The
// command keeps the new row's key columns so that Undo can find and delete it.
#pragma once

#include "editor/commands/object_command.h"
#include "editor/data/database.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"

#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace editor {

template <typename Ad> class VSgbCreateCommand : public VSgbDocumentCommand
{
public:
    /// The adapter's table record.
    using Row = std::remove_cvref_t<decltype(std::declval<const Ad&>().GetRow())>;
    /// What finds the created row again: an entity's DB_ID, a relation's row with its key columns.
    using Keys = std::conditional_t<requires(const Row& row) { row.dbId; }, VSgbKey, Row>;

    explicit VSgbCreateCommand(VSgbDocument& document)
        : VSgbDocumentCommand(document)
    {
    }
    VSgbCreateCommand(VSgbDocument& document, VSgbCommandManager& manager)
        : VSgbDocumentCommand(document, manager)
    {
    }
    ~VSgbCreateCommand() noexcept(false) override = default;

    /// Registers when asked, marks the document modified and creates the object; on success keeps the
    /// new row's key columns and sends a created hint. An error keeps nothing and sends nothing.
    VValidationResultSet Do(bool registerCommand) override
    {
        VSgbDocumentCommand::Do(registerCommand);
        Ad* created = nullptr;
        const VValidationResult entry = CreateObject(created);
        VValidationResultSet valResSet(entry);
        if (entry.Code() >= 120) {
            TraceCommandResult(33164, entry.Code(), "valResSet", "Database\\SgbCommand", 400);
            return valResSet;
        }
        if (!created) {
            TraceCommandResult(33162, 282, "mNewObject != NULL", "Database\\SgbCommand", 405);
            return VValidationResultSet(VValidationResult(282));
        }
        mNewObject = created;
        if constexpr (std::is_same_v<Keys, VSgbKey>)
            mCreatedKeys.emplace(mNewObject->GetRow().dbId);
        else
            mCreatedKeys.emplace(VSgbDatabase::KeyColumnsOf<Ad>(mNewObject->GetRow()));
        SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *mNewObject);
        TraceCommandResult(33165, entry.Code(), "valResSet", "Database\\SgbCommand", 420);
        return valResSet;
    }

    /// Deletes what Do created; nothing when Do created nothing.
    VValidationResultSet Undo() override
    {
        if (!mCreatedKeys)
            return VValidationResultSet();
        return UndoFound(FindCreated());
    }

    /// The database's new object, or null before a successful Do.
    Ad* GetNewObject() const { return mNewObject; }
    /// The keys of the row Do created (a relation's other columns as new), or null before a successful Do.
    const Keys* GetCreatedKeys() const { return mCreatedKeys ? &*mCreatedKeys : nullptr; }

protected:
    /// Asks the database for the object; newObject is set on success only.
    virtual VValidationResult CreateObject(Ad*& newObject) = 0;

    /// The live object with the created row's keys, or null.
    Ad* FindCreated()
    {
        if (!mCreatedKeys)
            return nullptr;
        const Keys& keys = *mCreatedKeys;
        const auto sameKeys = [&keys](const Row& row) {
            if constexpr (std::is_same_v<Keys, VSgbKey>)
                return row.dbId == keys;
            else
                return VSgbDatabase::SameKeyColumns<Ad>(row, keys);
        };
        const VSgbDatabase& database = GetDatabase();
        const auto same = [&sameKeys](const VDataAdRoot& candidate) {
            const auto* typed = dynamic_cast<const Ad*>(&candidate);
            return typed && sameKeys(typed->GetRow());
        };
        // Keys are unique in a table: looked for from the newest, where undone creations are.
        const auto ownList = [&database, &sameKeys]() -> VDataAdRoot* {
            const auto& list = database.DataAdListOf(static_cast<const Ad*>(nullptr));
            const auto first = list.begin();
            for (auto at = list.end(); at != first;)
                if (sameKeys((*--at)->GetRow()))
                    return *at;
            return nullptr;
        };
        return static_cast<Ad*>(database.FindLiveRow(ObjectTypeOf<Ad>(), same, ownList));
    }

    /// Deletes the created object, found already (asserts "object" when it was not).
    VValidationResultSet UndoFound(Ad* object)
    {
        VSgbDocumentCommand::Undo();
        SgbAssert(object != nullptr, "object", "Database\\SgbCommand", 440);
        SendUpdateHint(*mDocument, VSgbUpdateHint::Deleted, *object);
        const VValidationResult entry = GetDatabase().DeleteDataAdImp(*object);
        TraceCommandResult(33165, entry.Code(), "valResSet", "Database\\SgbCommand", 445);
        return VValidationResultSet(entry);
    }

    /// The database's create operation of the request, traced with the expression above 243.
    VValidationResult CreateThrough(VSgbCreateRequest request, Ad*& newObject, const char* expression)
    {
        request.objectType = ObjectTypeOf<Ad>();
        VDataAdRoot* created = nullptr;
        const VValidationResult entry = GetDatabase().CreateDataAdImp(request, created);
        TraceCommandResult(33165, entry.Code(), expression, "Database\\SgbCommand", 380);
        if (entry.Code() < 120)
            newObject = dynamic_cast<Ad*>(created);
        return entry;
    }

    Ad* mNewObject = nullptr;
    /// What Undo finds the object by: only its keys, not a copy of the whole object.
    std::optional<Keys> mCreatedKeys;
};

/// Tables whose new objects start with default values, or with the values of a given object (of any
/// database) written with the new row instead of assigned after it.
template <typename Ad> class VSgbCreateCommandEx : public VSgbCreateCommand<Ad>
{
public:
    using VSgbCreateCommand<Ad>::VSgbCreateCommand;
    /// The first Do's row takes the values of values (which must live until then); an attribute
    /// definition takes none.
    VSgbCreateCommandEx(VSgbDocument& document, const Ad& values)
        : VSgbCreateCommand<Ad>(document)
        , mValues(std::is_same_v<Ad, VAttrDefAd> ? nullptr : &values)
    {
    }

protected:
    VValidationResult CreateObject(Ad*& newObject) override
    {
        VSgbCreateRequest request;
        if constexpr (std::is_same_v<Ad, VAttrDefAd>)
            request.integer = 8;
        request.values = std::exchange(mValues, nullptr);
        return this->CreateThrough(request, newObject, "mDocument.GetDatabase().CreateDataAdImp( newObject )");
    }

private:
    const Ad* mValues = nullptr;
};

using VSgbCreateAttrDefCommand = VSgbCreateCommandEx<VAttrDefAd>;
using VSgbCreateControlUnitCommand = VSgbCreateCommandEx<VControlUnitAd>;
using VSgbCreateEnvVarCommand = VSgbCreateCommandEx<VEnvVarAd>;
using VSgbCreateMessageCommand = VSgbCreateCommandEx<VMessageAd>;
using VSgbCreateNetworkCommand = VSgbCreateCommandEx<VNetworkAd>;
using VSgbCreateNodeCommand = VSgbCreateCommandEx<VNodeAd>;
using VSgbCreateNodeGroupCommand = VSgbCreateCommandEx<VNodeGroupAd>;
using VSgbCreateSignalCommand = VSgbCreateCommandEx<VSignalAd>;
using VSgbCreateSignalGroupCommand = VSgbCreateCommandEx<VSignalGroupAd>;
using VSgbCreateValueTableCommand = VSgbCreateCommandEx<VValueTableAd>;
using VSgbCreateVehicleCommand = VSgbCreateCommandEx<VVehicleAd>;

// Relations between existing objects: the parts are passed to the database in field order.
#define SGB_CREATE_PAIR_COMMAND(Name, Ad, FirstType, first, SecondType, second, Expression)                 \
    class Name : public VSgbCreateCommand<Ad>                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        Name(VSgbDocument& document, FirstType& first##Part, SecondType& second##Part)                       \
            : VSgbCreateCommand<Ad>(document)                                                                \
            , first(&first##Part)                                                                            \
            , second(&second##Part)                                                                          \
        {                                                                                                    \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        VValidationResult CreateObject(Ad*& newObject) override                                              \
        {                                                                                                    \
            VSgbCreateRequest request;                                                                       \
            request.parts = { first, second };                                                               \
            return CreateThrough(request, newObject, Expression);                                            \
        }                                                                                                    \
        FirstType* first;                                                                                    \
        SecondType* second;                                                                                  \
    };

SGB_CREATE_PAIR_COMMAND(VSgbCreateControlUnitEnvVarCommand, VControlUnitEnvVarAd, VControlUnitAd, mControlUnit,
    VEnvVarAd, mEnvVar, "GetDatabase().CreateDataAdImp(mControlUnit, mEnvVar, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateControlUnitNodeCommand, VControlUnitNodeAd, VControlUnitAd, mControlUnit,
    VNodeAd, mNode, "GetDatabase().CreateDataAdImp(mControlUnit, mNode, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateMessageSignalGroupCommand, VMessageSignalGroupAd, VMessageAd, mMessage,
    VSignalGroupAd, mSignalGroup, "GetDatabase().CreateDataAdImp(mMessage, mSignalGroup, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateNetworkNodeCommand, VNetworkNodeAd, VNetworkAd, mNetwork, VNodeAd, mNode,
    "GetDatabase().CreateDataAdImp(mNetwork, mNode, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateNetworkNodeGroupCommand, VNetworkNodeGroupAd, VNetworkAd, mNetwork,
    VNodeGroupAd, mNodeGroup, "GetDatabase().CreateDataAdImp(mNetwork, mNodeGroup, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateNodeGroupNodeCommand, VNodeGroupNodeAd, VNodeGroupAd, mNodeGroup, VNodeAd,
    mNode, "GetDatabase().CreateDataAdImp( mNodeGroup, mNode, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateObjectValueTableCommand, VObjectValueTableAd, VDataAdRoot, mObject,
    VValueTableAd, mValueTable, "GetDatabase().CreateDataAdImp( mObject, mValueTable, newDataAd )")
SGB_CREATE_PAIR_COMMAND(VSgbCreateSignalGroupSignalCommand, VSignalGroupSignalAd, VSignalGroupAd, mSignalGroup,
    VMessageSignalAd, mMessageSignal, "GetDatabase().CreateDataAdImp( mSignalGroup, mMessageSignal, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateSignalGroupSignalGroupCommand, VSignalGroupSignalGroupAd, VSignalGroupAd,
    mParentGroup, VSignalGroupAd, mChildGroup, "GetDatabase().CreateDataAdImp(mParentGroup, mChildGroup, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateVehicleControlUnitCommand, VVehicleControlUnitAd, VVehicleAd, mVehicle,
    VControlUnitAd, mControlUnit, "GetDatabase().CreateDataAdImp(mVehicle, mControlUnit, newDataAd)")
SGB_CREATE_PAIR_COMMAND(VSgbCreateVehicleNetworkCommand, VVehicleNetworkAd, VVehicleAd, mVehicle, VNetworkAd,
    mNetwork, "GetDatabase().CreateDataAdImp(mVehicle, mNetwork, newDataAd)")
#undef SGB_CREATE_PAIR_COMMAND

/// A relation whose parts the command holds with counted references while it lives.
#define SGB_CREATE_COUNTED_COMMAND(Name, Ad, FirstType, first, SecondType, second, Expression)              \
    class Name : public VSgbCreateCommand<Ad>                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        Name(VSgbDocument& document, FirstType& first##Part, SecondType& second##Part)                       \
            : VSgbCreateCommand<Ad>(document)                                                                \
            , first(&first##Part)                                                                            \
            , second(&second##Part)                                                                          \
        {                                                                                                    \
            first->AddRef();                                                                                 \
            second->AddRef();                                                                                \
        }                                                                                                    \
        ~Name() noexcept(false) override                                                                     \
        {                                                                                                    \
            first->Release();                                                                                \
            second->Release();                                                                               \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        VValidationResult CreateObject(Ad*& newObject) override                                              \
        {                                                                                                    \
            VSgbCreateRequest request;                                                                       \
            request.parts = { first, second };                                                               \
            return CreateThrough(request, newObject, Expression);                                            \
        }                                                                                                    \
        FirstType* first;                                                                                    \
        SecondType* second;                                                                                  \
    };

SGB_CREATE_COUNTED_COMMAND(VSgbCreateNodeRxSigCommand, VNodeRxSigAd, VNodeAd, mNode, VSignalAd, mSignal,
    "GetDatabase().CreateDataAdImp(mNode, mSignal, newDataAd)")
SGB_CREATE_COUNTED_COMMAND(VSgbCreateNodeTxSigCommand, VNodeTxSigAd, VNodeAd, mNode, VSignalAd, mSignal,
    "GetDatabase().CreateDataAdImp(mNode, mSignal, newDataAd)")
SGB_CREATE_COUNTED_COMMAND(VSgbCreateNodeTxMsgCommand, VNodeTxMsgAd, VNodeAd, mNode, VMessageAd, mMessage,
    "GetDatabase().CreateDataAdImp(mNode, mMessage, newDataAd)")
SGB_CREATE_COUNTED_COMMAND(VSgbCreateNodeRxSignalBase, VNodeRxSignalAd, VNodeAd, mNode, VMessageSignalAd,
    mMessageSignal, "GetDatabase().CreateDataAdImp(mNode, mMessageSignal, newDataAd)")
#undef SGB_CREATE_COUNTED_COMMAND

/// A node receiving a mapped signal; a packet signal's subsignals are received with it.
class VSgbCreateNodeRxSignalCommand : public VSgbCreateNodeRxSignalBase
{
public:
    using VSgbCreateNodeRxSignalBase::VSgbCreateNodeRxSignalBase;
    VValidationResultSet Do(bool registerCommand) override
    {
        VValidationResultSet result = VSgbCreateCommand::Do(registerCommand);
        if (result.Type() == 0)
            GetDatabase().AddVirtualNodeRxSignals(*mNode, *mMessageSignal);
        return result;
    }
    VValidationResultSet Undo() override
    {
        VValidationResultSet result = VSgbCreateCommand::Undo();
        if (result.Type() == 0 && mCreatedKeys)
            GetDatabase().RemoveVirtualNodeRxSignals(*mNode, *mMessageSignal);
        return result;
    }
};

/// The modified flags of objects made one after another into one command. Each object's own command
/// would keep the flag the document had when it was made: the first one's, and the one every later
/// one found (an object joins only while the document still has that flag).
class VSgbJoinedRunFlags
{
public:
    /// The flag found by the object made after held others.
    void Note(std::size_t held, bool wasModified)
    {
        if (held == 0)
            mFirst = wasModified;
        else if (!mLater)
            mLater = wasModified;
    }
    /// Whether one more object, made with the document's flag now, may join held others.
    bool Takes(std::size_t held, bool modified) const { return held < 2 || modified == *mLater; }
    /// The flag the first object's command, or a later one's, would give back at its Undo.
    bool Of(bool first) const { return first ? mFirst : *mLater; }

private:
    bool mFirst = false;
    std::optional<bool> mLater;
};

/// Receptions of mapped signals made one after another into one list, held by one command instead
/// of a command each: every Add does what Do of its own reception command does, and Undo takes each
/// back as that command's Undo would, the newest first.
class VSgbCreateNodeRxSignalsCommand : public VSgbCreateCommand<VNodeRxSignalAd>
{
public:
    explicit VSgbCreateNodeRxSignalsCommand(VSgbDocument& document);
    ~VSgbCreateNodeRxSignalsCommand() noexcept(false) override;

    /// Registers when asked; the receptions are made by Add.
    VValidationResultSet Do(bool registerCommand) override;
    /// Creates the reception; it is held (its node and mapping counted) unless the create is refused.
    VValidationResultSet Add(VNodeAd& node, VMessageSignalAd& messageSignal, VNodeRxSignalAd*& newObject);
    VValidationResultSet Undo() override;
    /// A further reception joins when the document's modified flag is what the receptions after the
    /// first found: Undo gives each back the flag its own command would have kept.
    bool Takes(const VSgbDocument& document) const;
    std::size_t Count() const { return mEntries.size(); }

protected:
    VValidationResult CreateObject(VNodeRxSignalAd*& newObject) override;

private:
    struct Entry
    {
        VNodeAd* node;
        VMessageSignalAd* messageSignal;
        VNodeRxSignal keys;
    };
    /// In blocks: no reallocation of the whole as the run grows.
    std::deque<Entry> mEntries;
    VSgbJoinedRunFlags mFlags;
    VNodeAd* mNode = nullptr;
    VMessageSignalAd* mMessageSignal = nullptr;
};

/// Objects of one table made one after another into one list, held by one command instead of a
/// command each: every Add does what Do of the object's own create command does, and Undo takes each
/// back as that command's Undo would, the newest first, with the modified flag it would have kept.
template <typename Ad> class VSgbCreateJoinedCommand : public VSgbCreateCommand<Ad>
{
    using Base = VSgbCreateCommand<Ad>;

public:
    using typename Base::Keys;
    explicit VSgbCreateJoinedCommand(VSgbDocument& document)
        : Base(document)
    {
    }

    /// Registers when asked; the objects are made by Add.
    VValidationResultSet Do(bool registerCommand) override { return VSgbCommand::Do(registerCommand); }
    /// Creates one object from the request (its object type is set here); it is held unless the create
    /// is refused. expression is the trace's text of the create.
    VValidationResultSet Add(VSgbCreateRequest request, const char* expression, Ad*& newObject)
    {
        const bool wasModified = this->mDocument->IsModified();
        this->mWasModified = wasModified;
        mRequest = std::move(request);
        mExpression = expression;
        this->mNewObject = nullptr;
        this->mCreatedKeys.reset();
        VValidationResultSet result = Base::Do(false);
        mRequest = VSgbCreateRequest();
        if (result.Type() == 0)
            Created(*this->mNewObject);
        if (result.Type() < 120 && this->mCreatedKeys) {
            mFlags.Note(mEntries.size(), wasModified);
            mEntries.push_back(std::move(*this->mCreatedKeys));
            newObject = this->mNewObject;
        }
        this->mCreatedKeys.reset();
        return result;
    }
    VValidationResultSet Undo() override
    {
        VValidationResultSet result;
        for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry) {
            this->mWasModified = mFlags.Of(entry + 1 == mEntries.rend());
            this->mCreatedKeys.emplace(*entry);
            Ad* live = this->FindCreated();
            if (live)
                Undoing(*live);
            result.Append(this->UndoFound(live));
        }
        this->mCreatedKeys.reset();
        return result;
    }
    /// A further object joins when the document's modified flag is what the objects after the first
    /// found.
    bool Takes(const VSgbDocument& document) const
    {
        return &document == this->mDocument && mFlags.Takes(mEntries.size(), document.IsModified());
    }
    std::size_t Count() const { return mEntries.size(); }

protected:
    VValidationResult CreateObject(Ad*& newObject) override
    {
        return this->CreateThrough(mRequest, newObject, mExpression);
    }
    /// After a clean create, as the object's own command does after its create.
    virtual void Created(Ad&) { }
    /// Before the object is deleted by Undo, as the object's own command does.
    virtual void Undoing(Ad&) { }

private:
    VSgbCreateRequest mRequest;
    const char* mExpression = "";
    /// In blocks: no reallocation of the whole as the run grows.
    std::deque<Keys> mEntries;
    VSgbJoinedRunFlags mFlags;
};

/// Signals made with the values of others, one after another.
using VSgbCreateSignalsCommand = VSgbCreateJoinedCommand<VSignalAd>;

/// Mappings made one after another, each with its packet signal's virtual entries.
class VSgbCreateMessageSignalsCommand : public VSgbCreateJoinedCommand<VMessageSignalAd>
{
public:
    using VSgbCreateJoinedCommand::VSgbCreateJoinedCommand;

protected:
    void Created(VMessageSignalAd& mapping) override
    {
        GetDatabase().AddVirtualMessageSignals(mapping.GetMessageAd(), mapping.GetSignalAd());
    }
    void Undoing(VMessageSignalAd& mapping) override { GetDatabase().RemoveVirtualMessageSignals(mapping); }
};

/// A node receiving a mapped signal from one transmitting node.
class VSgbCreateNodeRxSignalWithTxNodeCommand : public VSgbCreateCommand<VNodeRxSignalAd>
{
public:
    VSgbCreateNodeRxSignalWithTxNodeCommand(
        VSgbDocument& document, VNodeAd& node, VMessageSignalAd& messageSignal, VNodeAd& txNode);
    ~VSgbCreateNodeRxSignalWithTxNodeCommand() noexcept(false) override;
    /// Deletes the relation for the transmitter, found again by its key (a later delete and restore
    /// gives it a new adapter); nothing when Do created nothing. Leaves the modified flag and sends no hint.
    VValidationResultSet Undo() override;

protected:
    VValidationResult CreateObject(VNodeRxSignalAd*& newObject) override;
    VNodeAd* mNode;
    VMessageSignalAd* mMessageSignal;
    VNodeAd* mTxNode;
};

/// A mapping of a signal into a message; a packet signal's subsignals are mapped with it.
class VSgbCreateMessageSignalCommand : public VSgbCreateCommand<VMessageSignalAd>
{
public:
    /// With values (which must live until the first Do) the new row takes their columns other than
    /// the keys instead of a free start bit.
    VSgbCreateMessageSignalCommand(VSgbDocument& document, VMessageAd& message, VSignalAd& signal,
        const VMessageSignalAd* values = nullptr);
    VValidationResultSet Do(bool registerCommand) override;
    VValidationResultSet Undo() override;

protected:
    /// The start bit -1 lets the database pick it.
    VValidationResult CreateObject(VMessageSignalAd*& newObject) override;
    VMessageAd* mMessage;
    VSignalAd* mSignal;
    const VMessageSignalAd* mValues;
};

/// A subsignal of a packet signal; its virtual entries follow in every mapping and reception.
class VSgbCreateSignalSubsignalCommand : public VSgbCreateCommand<VSignalSubsignalAd>
{
public:
    VSgbCreateSignalSubsignalCommand(VSgbDocument& document, VSignalAd& packetSignal, VSignalAd& subSignal);
    VValidationResultSet Do(bool registerCommand) override;
    VValidationResultSet Undo() override;

protected:
    /// The offset -1 lets the database pick it.
    VValidationResult CreateObject(VSignalSubsignalAd*& newObject) override;
    VSignalAd* mPacketSignal;
    VSignalAd* mSubSignal;
};

class VSgbCreateAttrValCommand : public VSgbCreateCommand<VAttrValAd>
{
public:
    VSgbCreateAttrValCommand(VSgbDocument& document, const VSgbKey& objectDbId, const VSgbKey& attrDefDbId,
        double numberValue, const std::string& stringValue, const VSgbKey& optDbId1 = NoKey(),
        const VSgbKey& optDbId2 = NoKey());

    /// Points the object's attribute back at the definition's default, then deletes the value. With the
    /// definition or the object gone nothing changes and the undo is refused (282).
    VValidationResultSet Undo() override;

protected:
    VValidationResult CreateObject(VAttrValAd*& newObject) override;
    VSgbKey mObjectDbID;
    VSgbKey mAttrDefDbID;
    double mNumberValue;
    std::string mStringValue;
    VSgbKey mOptDbId1;
    VSgbKey mOptDbId2;
};

class VSgbCreateGatewaySignalCommand : public VSgbCreateCommand<VGatewaySignalAd>
{
public:
    VSgbCreateGatewaySignalCommand(VSgbDocument& document, const VGatewaySignalAd::Parts& parts);

protected:
    VValidationResult CreateObject(VGatewaySignalAd*& newObject) override;
    VGatewaySignalAd::Parts mParts;
};

class VSgbCreateMultiplexExtCommand : public VSgbCreateCommand<VMultiplexExtAd>
{
public:
    VSgbCreateMultiplexExtCommand(VSgbDocument& document, VMessageSignalAd& multiplexed,
        VMessageSignalAd& multiplexor, const std::string& valueRanges);

protected:
    VValidationResult CreateObject(VMultiplexExtAd*& newObject) override;
    VMessageSignalAd* mMultiplexedMsgSignal;
    VMessageSignalAd* mMultiplexorMsgSignal;
    std::string mMultiplexorValueRanges;
};

class VSgbCreateVTEntryCommand : public VSgbCreateCommand<VVTEntryAd>
{
public:
    VSgbCreateVTEntryCommand(VSgbDocument& document, VNodeAd& txNode, VMessageSignalAd& msgSignal,
        VValueDescriptionAd& valDescr, VNodeAd& rxNode);

protected:
    VValidationResult CreateObject(VVTEntryAd*& newObject) override;
    VNodeAd* mTxNode;
    VMessageSignalAd* mMsgSignal;
    VValueDescriptionAd* mValDescr;
    VNodeAd* mRxNode;
};

class VSgbCreateValueDescriptionCommand : public VSgbCreateCommand<VValueDescriptionAd>
{
public:
    VSgbCreateValueDescriptionCommand(
        VSgbDocument& document, VValueTableAd& valueTable, std::int32_t value, const std::string& text);

protected:
    VValidationResult CreateObject(VValueDescriptionAd*& newObject) override;
    VValueTableAd* mValueTableAd;
    std::int32_t mValue;
    std::string mText;
};

/// The entity create commands as the view data builds them: null when no memory is left.
VSgbCommand* NewCreateVehicleCommand(VSgbDocument& document);
VSgbCommand* NewCreateNetworkCommand(VSgbDocument& document);
VSgbCommand* NewCreateControlUnitCommand(VSgbDocument& document);
VSgbCommand* NewCreateNodeCommand(VSgbDocument& document);
VSgbCommand* NewCreateNodeGroupCommand(VSgbDocument& document);
VSgbCommand* NewCreateMessageCommand(VSgbDocument& document);
VSgbCommand* NewCreateSignalCommand(VSgbDocument& document);
VSgbCommand* NewCreateSignalGroupCommand(VSgbDocument& document);
VSgbCommand* NewCreateEnvVarCommand(VSgbDocument& document);
VSgbCommand* NewCreateValueTableCommand(VSgbDocument& document);
VSgbCommand* NewCreateAttrDefCommand(VSgbDocument& document);

} // namespace editor
