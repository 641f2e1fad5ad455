// Copy commands: a new object of a table as a copy of an existing one, kept so that Undo can find and
// delete it.
#pragma once

#include "editor/commands/create_command.h"

namespace editor {

template <typename Ad> class VSgbCopyCommand : public VSgbDocumentCommand
{
public:
    /// The caller keeps the source alive until Do has run.
    VSgbCopyCommand(VSgbDocument& document, Ad* source)
        : VSgbDocumentCommand(document)
        , mSrcObject(source)
    {
    }
    ~VSgbCopyCommand() noexcept(false) override { delete mCpyObject; }

    /// Registers when asked, marks the document modified and copies; on success keeps a copy of the new
    /// object and sends a created hint for it. An error leaves both pointers null and sends nothing.
    VValidationResultSet Do(bool registerCommand) override
    {
        VSgbDocumentCommand::Do(registerCommand);
        Ad* created = nullptr;
        const VValidationResult entry = CopyObject(created);
        VValidationResultSet valResSet(entry);
        if (entry.Code() >= 120) {
            TraceCommandResult(33164, entry.Code(), "valResSet", "Database\\SgbCommand", 800);
            return valResSet;
        }
        SgbAssert(created != nullptr, "mNewObject", "Database\\SgbCommand", 805);
        mNewObject = created;
        mCpyObject = new Ad(*mNewObject);
        SendUpdateHint(*mDocument, VSgbUpdateHint::Created, *mNewObject);
        TraceCommandResult(33165, entry.Code(), "valResSet", "Database\\SgbCommand", 820);
        return valResSet;
    }

    /// Deletes the copy Do made; a command whose Do made nothing changes nothing.
    VValidationResultSet Undo() override
    {
        if (!mCpyObject)
            return VValidationResultSet();
        VSgbDocumentCommand::Undo();
        VDataAdRoot* object = GetDatabase().FindLiveObject(*mCpyObject);
        SgbAssert(object != nullptr, "object", "Database\\SgbCommand", 840);
        SendUpdateHint(*mDocument, VSgbUpdateHint::Deleted, *object);
        const VValidationResult entry = GetDatabase().DeleteDataAdImp(*object);
        TraceCommandResult(33165, entry.Code(), "valResSet", "Database\\SgbCommand", 845);
        return VValidationResultSet(entry);
    }

    Ad* GetNewObject() const { return mNewObject; }
    const Ad* GetCopiedObject() const { return mCpyObject; }

protected:
    virtual VValidationResult CopyObject(Ad*& newDataAd) = 0;

    Ad* mSrcObject;
    Ad* mNewObject = nullptr;
    Ad* mCpyObject = nullptr;
};

/// The copy through the database's copy operation of the table.
template <typename Ad> class VSgbCopyCommandEx : public VSgbCopyCommand<Ad>
{
public:
    using VSgbCopyCommand<Ad>::VSgbCopyCommand;

protected:
    VValidationResult CopyObject(Ad*& newDataAd) override
    {
        SgbAssert(this->mSrcObject != nullptr, "mSrcObject", "Database\\SgbCommand", 780);
        VDataAdRoot* created = nullptr;
        const VValidationResult entry = this->GetDatabase().CopyDataAdImp(*this->mSrcObject, created);
        TraceCommandResult(33165, entry.Code(), "mDocument.GetDatabase().CopyDataAdImp(*mSrcObject, newDataAd)",
            "Database\\SgbCommand", 790);
        if (entry.Code() < 120)
            newDataAd = dynamic_cast<Ad*>(created);
        return entry;
    }
};

using VSgbCopyAttrDefCommand = VSgbCopyCommandEx<VAttrDefAd>;
using VSgbCopyControlUnitCommand = VSgbCopyCommandEx<VControlUnitAd>;
using VSgbCopyEnvVarCommand = VSgbCopyCommandEx<VEnvVarAd>;
using VSgbCopyMessageCommand = VSgbCopyCommandEx<VMessageAd>;
using VSgbCopyNetworkCommand = VSgbCopyCommandEx<VNetworkAd>;
using VSgbCopyNodeCommand = VSgbCopyCommandEx<VNodeAd>;
using VSgbCopyNodeGroupCommand = VSgbCopyCommandEx<VNodeGroupAd>;
using VSgbCopySignalCommand = VSgbCopyCommandEx<VSignalAd>;
using VSgbCopySignalGroupCommand = VSgbCopyCommandEx<VSignalGroupAd>;
using VSgbCopyValueTableCommand = VSgbCopyCommandEx<VValueTableAd>;
using VSgbCopyVehicleCommand = VSgbCopyCommandEx<VVehicleAd>;

/// The copy commands with their source set, not yet done: null when no memory is left.
VSgbCommand* NewCopyAttrDefCommand(VSgbDocument& document, VAttrDefAd& source);
VSgbCommand* NewCopyControlUnitCommand(VSgbDocument& document, VControlUnitAd& source);
VSgbCommand* NewCopyEnvVarCommand(VSgbDocument& document, VEnvVarAd& source);
VSgbCommand* NewCopyMessageCommand(VSgbDocument& document, VMessageAd& source);
VSgbCommand* NewCopyNetworkCommand(VSgbDocument& document, VNetworkAd& source);
VSgbCommand* NewCopyNodeCommand(VSgbDocument& document, VNodeAd& source);
VSgbCommand* NewCopyNodeGroupCommand(VSgbDocument& document, VNodeGroupAd& source);
VSgbCommand* NewCopySignalCommand(VSgbDocument& document, VSignalAd& source);
VSgbCommand* NewCopySignalGroupCommand(VSgbDocument& document, VSignalGroupAd& source);
VSgbCommand* NewCopyValueTableCommand(VSgbDocument& document, VValueTableAd& source);
VSgbCommand* NewCopyVehicleCommand(VSgbDocument& document, VVehicleAd& source);

} // namespace editor
