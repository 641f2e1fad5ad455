/*
 * Opens, saves, closes and destroys one database document, and routes its menu commands and
 * changes. Opening goes from a path to a data source description to OpenDatabase, which settles
 * the read-only state and then sets up title, protocol add-in and list columns, later steps
 * building on earlier ones. While updates are deferred, UpdateAllViews gathers requests in
 * mUpdateRequest and mUpdateHint until the outermost scope delivers them once. Saving and undo
 * share mSavePoint, which tells whether an undone command was part of the saved state. Result
 * codes from 120 on count as refusals.
 */
#include "editor/document/sgb_document.h"

#include "platform/codepage/codepage.h"

#include "editor/filters/filter.h"

#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/globals/code_texts.h"
#include "editor/adapters/network_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/plugins/internal_columns.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/utilities/string_util.h"
#include "editor/versioncontrol/source_safe.h"

#include "platform/com/com_error.h"
#include "platform/ui/ui.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace editor {

namespace {

constexpr char kDocumentSource[] = "Database\\SgbDocument";

// OpenDatabase reads this at the moment of opening and stores the outcome in mReadOnly, so a later
// change leaves open documents as they are.
bool gOpenReadOnly = false;

void TraceDocumentError(int line)
{
    OutputDebugText(FormatMessageText(VResString(33152).str(), { kDocumentSource, line, 0 }));
}

void WarnDocument(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

} // namespace

void SetOpenDatabasesReadOnly(bool readOnly)
{
    gOpenReadOnly = readOnly;
}

bool OpensDatabasesReadOnly()
{
    return gOpenReadOnly;
}

// A null database is replaced by a new one, which is why the other methods dereference mDatabase
// without a test.
VSgbDatabaseDocument::VSgbDatabaseDocument(std::unique_ptr<VSgbDatabase> database)
    : mDatabase(database ? std::move(database) : std::make_unique<VSgbDatabase>())
    , mUserInfos(std::make_unique<VSgbUserInfos>(this))
{
}

static std::vector<DocumentDestroyObserver>& DocumentDestroyObservers()
{
    // Constructed on first use, so an observer may be added during static initialisation of
    // another source file.
    static std::vector<DocumentDestroyObserver> observers;
    return observers;
}

void AddDocumentDestroyObserver(DocumentDestroyObserver observer)
{
    DocumentDestroyObservers().push_back(std::move(observer));
}

VSgbDatabaseDocument::~VSgbDatabaseDocument() noexcept
{
    // Observers run while the database is still open and its objects can still be reached.
    for (const DocumentDestroyObserver& observer : DocumentDestroyObservers())
        observer(*this);
    TheCommandManager().RemoveCommandsOf(*this);
    // A pending hint implies a pending request. The reverse does not hold: a request without a
    // hint stands for a full update.
    if (mUpdateHint)
        SgbAssert(mUpdateRequest, "mUpdateRequest", kDocumentSource, 90);
    mUpdateHint.reset();
    if (mDeleteFileOnClose) {
        const std::string path = mDatabase->GetName();
        // The file has to be released before it is removed, because Windows refuses to delete a
        // file that is open.
        mDatabase->Close();
        mDatabase->Disconnect();
        namespace fs = std::filesystem;
        // The error_code overloads report failure instead of throwing; an exception leaving this
        // noexcept destructor would end the program.
        std::error_code error;
        // remove also answers false for a file that was not there, so exists separates that
        // harmless case from a real failure.
        if (!path.empty() && !fs::remove(path, error) && fs::exists(path, error)) {
            // A read-only file cannot be deleted on Windows, so write permission is added before
            // the second attempt.
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
            if (!fs::remove(path, error))
                WarnDocument(VResString(33366, path).str());
        }
    }
    // For a temporary file this is the second Close, and DeleteContents may have closed the
    // database before, so Close has to bear repetition.
    mDatabase->Close();
}

void VSgbDatabaseDocument::ChooseInternalPlugIn()
{
    // Only a definition of object type 2 is looked up on the networks; without one the answer is
    // false and the plain add-in is chosen.
    const auto anyNetworkReads = [this](const char* protocol) {
        VAttrDefAd* definition = mDatabase->FindAttrDef("ProtocolType");
        if (!definition || definition->GetAttrObjectType() != 2)
            return false;
        for (VNetworkAd* network : mDatabase->GetNetworkList())
            if (AttributeTextOf(*network, *definition) == protocol)
                return true;
        return false;
    };
    // The texts are compared whole, so "ARINC825V3" does not match here. If one network reads
    // "ARINC825" and another "ARINC825V3", this first test wins and version 2 is used.
    if (anyNetworkReads("ARINC825"))
        mInternalPlugIn = std::make_unique<VInternalPlugInARINC825>(*mUserInfos, 2);
    else if (anyNetworkReads("ARINC825V3"))
        mInternalPlugIn = std::make_unique<VInternalPlugInARINC825>(*mUserInfos, 3);
    else
        mInternalPlugIn = std::make_unique<VInternalPlugIn>(*mUserInfos);
}

void VSgbDatabaseDocument::LoadListLayouts()
{
    mUserInfos->LoadLayouts(mDatabase->GetName());
}

void VSgbDatabaseDocument::SaveListLayouts()
{
    if (mSaveListLayouts)
        mUserInfos->SaveLayouts(mDatabase->GetName());
}

void VSgbDatabaseDocument::OnCloseDocument()
{
    // the taken-over work is saved or given up by now (a session's end has kept it afresh)
    DiscardKeptCopy();
    // The layouts are filed under the database's name, so they are written before the framework's
    // close.
    SaveListLayouts();
    FireDocumentEvent(kEventCloseDatabase, *this);
    DropLifeToken();
    // MFC's close may delete the document, so no member may be touched after this call.
    CDocument::OnCloseDocument();
}

int VSgbDatabaseDocument::CanModify() const
{
    return mReadOnly ? 204 : 0;
}

bool VSgbDatabaseDocument::ProviderCanSave() const
{
    return mDatabase->ProviderCanSave();
}

bool VSgbDatabaseDocument::IsModified() const
{
    // The stored flag is masked here, not cleared: it shows again once a provider that can save is
    // present.
    if (!mDatabase->GetDataSource() || !mDatabase->ProviderCanSave())
        return false;
    return CDocument::IsModified();
}

void VSgbDatabaseDocument::SetModifiedFlag(bool modified)
{
    // During an undo the save point stays put, since a flag cleared then does not mean that the
    // file was written.
    if (!modified && !mUndoing)
        mSavePoint = TheCommandManager().RegisteredCount();
    CDocument::SetModifiedFlag(modified);
}

bool VSgbDatabaseDocument::EnableImmediateUpdates(bool immediate)
{
    const bool previous = mImmediateUpdates;
    mImmediateUpdates = immediate;
    // Nested scopes rely on the returned mode: an inner one finds false and restores false, which
    // does nothing, so only the outermost, restoring true, delivers.
    if (previous) {
        SgbAssert(!mUpdateRequest, "mUpdateRequest == false", kDocumentSource, 200);
        SgbAssert(!mUpdateHint, "mUpdateHint == 0", kDocumentSource, 201);
    } else if (immediate && mUpdateRequest) {
        // Taken off first: a view may start a deferred operation of its own.
        std::unique_ptr<VSgbUpdateHint> hint = std::move(mUpdateHint);
        mUpdateRequest = false;
        // The mode is already immediate here, so this goes straight to the framework. A null hint
        // makes it a full update.
        UpdateAllViews(nullptr, 0, hint.get());
    }
    return previous;
}

void VSgbDatabaseDocument::UpdateAllViews(CView* sender, long kind, CObject* hint)
{
    if (mImmediateUpdates) {
        CDocument::UpdateAllViews(sender, kind, hint);
        return;
    }
    // A null hint or one of another type fails the cast and asks for a full update. Sender and
    // kind are not kept while deferring; delivery uses null and 0.
    if (auto* updateHint = dynamic_cast<VSgbUpdateHint*>(hint)) {
        if (mUpdateHint)
            mUpdateHint->Merge(*updateHint);
        else if (!mUpdateRequest)
            mUpdateHint = std::make_unique<VSgbUpdateHint>(*updateHint);
        // Otherwise a full update is due already.
    } else {
        // A full update covers any partial one, so the collected hint is dropped; later hints are
        // then ignored until delivery.
        mUpdateHint.reset();
    }
    mUpdateRequest = true;
}

void VSgbDatabaseDocument::UpdateAllViews(const VSgbUpdateHint& hint)
{
    UpdateAllViews(nullptr, 0, const_cast<VSgbUpdateHint*>(&hint));
}

void VSgbDatabaseDocument::SetTitleFromName(const std::string& name)
{
    // shown in windows: a byte of the file's name that is no UTF-8 reads as U+FFFD
    std::string title = platform::codepage::readableUtf8(name);
    // The length counts UTF-8 bytes. The loop also ends when ShortenPath can shorten no further,
    // so a title may stay longer than the limit, and the read-only suffix comes on top.
    while (title.size() > kMaxTitleLength && ShortenPath(title, "...")) {
    }
    if (mReadOnly)
        title += VResString(33460).str();
    SetTitle(title);
}

bool VSgbDatabaseDocument::OpenDatabase(const VSgbDataSourceDesc& description, bool readOnly)
{
    mReadOnly = readOnly || OpensDatabasesReadOnly();
    // Results below 120, such as warnings, still count as opened. After a refusal the path name,
    // title and save point are left as they were.
    if (mDatabase->Open(description, mReadOnly).Type() >= 120)
        return false;
    // The file and the document agree.
    mSavePoint = TheCommandManager().RegisteredCount();
    const std::string name = mDatabase->GetName();
    // The false keeps the path out of MFC's recent file list. MFC's SetPathName sets a title too,
    // so the document's own title follows it.
    SetPathName(name, false);
    SetTitleFromName(name);
    ChooseInternalPlugIn();
    LoadAttrCategories();
    // Plug-ins register their list columns before the column settings are read.
    FireDocumentEvent(kEventInitColumns, *this);
    LoadListLayouts();
    // Both column steps come after the layouts are loaded, so that they work on the column sets
    // just read.
    UpdateHiddenColumns();
    HideOpeningColumns();
    return true;
}

bool VSgbDatabaseDocument::OnOpenDocument(const std::string& path)
{
    VSgbDataSourceDesc description;
    if (!description.ReadFromProfile(path)) {
        // Starts afresh, so that nothing a failed profile read may have filled in reaches the
        // description built from the path.
        description = VSgbDataSourceDesc();
        if (!description.InitFromFilePath(path)) {
            TraceDocumentError(400);
            return false;
        }
    }
    // mReadOnly passes on what OpenReadOnly set, or what an earlier opening of this document left.
    if (!OpenDatabase(description, mReadOnly)) {
        TraceDocumentError(410);
        return false;
    }
    return true;
}

bool VSgbDatabaseDocument::OpenReadOnly(const std::string& path, bool readOnly)
{
    mReadOnly = readOnly;
    return OnOpenDocument(path);
}

bool VSgbDatabaseDocument::DoFileSave()
{
    if (mReadOnly) {
        WarnDocument(VResString(33774, GetTitle()).str());
        return false;
    }
    if (!mSaveTarget.empty()) {
        // taken-over work goes into the file it belongs to, which becomes the database's
        if (!WriteCopyTo(mSaveTarget)) {
            WarnDocument(VResString(33452, GetTitle()).str());
            return false;
        }
        // Cleared only after a successful write: on failure the target and the kept copy both
        // remain, and the next save tries the same file again.
        mSaveTarget.clear();
        SetModifiedFlag(false);
        DiscardKeptCopy();
        return true;
    }
    const std::string profilePath = GetSgbProfile().GetPath();
    VProfile profile(profilePath.c_str());
    // A missing entry reads as 1, so after the save the profile holds an explicit 1.
    const int compatible = profile.GetProfileInt("SigbasePrv", "CompatibleDbcFormat", 1);
    profile.WriteProfileInt("SigbasePrv", "CompatibleDbcFormat", 0);
    bool saved = false;
    bool declined = false;
    try {
        saved = mDatabase->Save();
    } catch (const platform::com::ComError& error) {
        // the provider's question before the save was answered No: nothing went wrong
        declined = error.Error() == platform::com::E_ABORT;
    }
    profile.WriteProfileInt("SigbasePrv", "CompatibleDbcFormat", compatible);
    if (!saved) {
        if (!declined)
            WarnDocument(VResString(33452, GetTitle()).str());
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void VSgbDatabaseDocument::DeleteContents()
{
    DropLifeToken();
    mDatabase->Close();
}

bool VSgbDatabaseDocument::OnCmdMsg(unsigned id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // With handlerInfo set, MFC only asks who would handle the command, so nothing may run. Code 0
    // is the command itself, -1 the update query.
    if (!handlerInfo && id >= kFirstPlugInCommand && id <= kLastPlugInCommand) {
        if (code == 0) {
            RunPlugInFeature(id);
        } else if (code == -1 && mPlugInManager) {
            const bool enabled = mPlugInManager->UpdateFeatureCommand(
                -2, static_cast<int>(id), *this, VSgbPlugInManager::kFileGroup);
            if (auto* ui = static_cast<CCmdUI*>(extra))
                ui->Enable(enabled);
        }
        // Ids in the plug-in range end here even without a manager; the menu item then keeps its
        // state.
        return true;
    }
    if (!handlerInfo && id == kUndoCommand) {
        if (code == 0)
            OnEditUndo();
        else if (code == -1 && extra)
            static_cast<CCmdUI*>(extra)->Enable(TheCommandManager().CanUndo());
        return code == 0 || code == -1;
    }
    if (!handlerInfo && code == 0 && OnDatabaseCommand(id))
        return true;
    if (!handlerInfo && code == -1 && extra) {
        bool enabled = true;
        if (OnUpdateDatabaseCommand(id, enabled)) {
            static_cast<CCmdUI*>(extra)->Enable(enabled);
            return true;
        }
    }
    return CDocument::OnCmdMsg(id, code, extra, handlerInfo);
}

void VSgbDatabaseDocument::RunPlugInFeature(unsigned id)
{
    if (mPlugInManager)
        mPlugInManager->ExecuteFeature(static_cast<int>(id), {}, *this, VSgbPlugInManager::kFileGroup);
}

VValidationResultSet VSgbDatabaseDocument::OnEditUndo()
{
    mDatabase->ClearChangeFlags();
    VSgbCommandManager& manager = TheCommandManager();
    // Judged before Undo takes the command away; CanUndo comes first because back() needs a
    // non-empty list. With mSavePoint 5, undoing serial 5 removes something the file contains and
    // marks the document modified, while serial 6 came after the save. A command of another
    // document does not mark this one.
    const bool beforeSavePoint = manager.CanUndo() && manager.NewestSerial() <= mSavePoint
        && manager.GetCommands().back()->RefersTo(*this);
    VValidationResultSet result;
    {
        // The views hear of the undone step once, merged.
        VSgbDeferredUpdates deferred(*this);
        {
            // Restores mUndoing and, past the save point, marks the change even when Undo throws: a
            // refused undo may have taken back part of the step.
            struct UndoScope {
                VSgbDatabaseDocument& document;
                bool undoing;
                bool beforeSavePoint;
                ~UndoScope()
                {
                    document.mUndoing = undoing;
                    if (beforeSavePoint)
                        document.SetModifiedFlag(true);
                }
            } scope { *this, mUndoing, beforeSavePoint };
            mUndoing = true;
            result = manager.Undo();
        }
        // Shown while updates are still deferred, so the views refresh after the dialog returns.
        result.ShowDialog(5);
    }
    return result;
}

VValidationResultSet VSgbDatabaseDocument::RunOperation(
    const std::function<void(VSgbComposedCommand&)>& build, VSgbDoneCommands* doneCommands)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33155, code, "CanModify()", kDocumentSource, 700);
        return VValidationResultSet(VValidationResult(code));
    }
    VValidationResultSet result;
    {
        VSgbDeferredUpdates deferred(*this);
        // Owned here only until it runs: a throwing build deletes it, afterwards the undo
        // registration or doneCommands keeps it.
        auto* command = new VSgbComposedCommand(TheCommandManager());
        try {
            build(*command);
        } catch (...) {
            delete command;
            throw;
        }
        if (doneCommands) {
            result = command->Do(false);
            // Added whatever the result, so that steps done before a refusal can still be undone
            // through the list.
            doneCommands->AddCommand(*command);
        } else {
            result = command->Do(true);
        }
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kDocumentSource, 720);
    return result;
}

void VSgbDatabaseDocument::SetPendingFilter(std::unique_ptr<VSgbFilter> filter)
{
    SgbAssert(filter != nullptr, "filterIn", kDocumentSource, 800);
    mPendingFilter = std::move(filter);
}

std::unique_ptr<VSgbFilter> VSgbDatabaseDocument::TakePendingFilter()
{
    // Moving out leaves the member null, so a filter is handed over once and the next call gets
    // the pass-all filter.
    if (mPendingFilter)
        return std::move(mPendingFilter);
    return std::make_unique<VSgbFilterAll>(*mDatabase);
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey,
    double number, const std::string& text, VAttrValAd*& created, const VSgbKey& optKey1, const VSgbKey& optKey2,
    VSgbDoneCommands& doneCommands)
{
    created = nullptr;
    const int code = CanModify();
    if (code >= 120)
        return VValidationResultSet(VValidationResult(code));
    // The create command could only report that it made nothing.
    VSgbDatabase& database = GetDatabase();
    VAttrDefAd* definition = database.FindAttrDefByKey(attrDefKey);
    VDataAdRoot* object
        = definition ? database.FindObject(definition->GetAttrObjectType(), objectKey, optKey1, optKey2) : nullptr;
    // When the definition or the object is not found this check is skipped, and the create command
    // reports the problem itself.
    if (definition && object && !database.HasAttrValTableFor(*object, *definition)) {
        VValidationResult missing(81);
        missing.AddParam(definition->GetName());
        missing.AddParam(GetObjectTypeText(definition->GetAttrObjectType()));
        return VValidationResultSet(missing);
    }
    auto* command = new VSgbCreateAttrValCommand(*this, objectKey, attrDefKey, number, text, optKey1, optKey2);
    VValidationResultSet result;
    try {
        result = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    // The new object decides, not the result code: a warning that came with an object is kept,
    // while a command that made nothing is deleted and never joins the list.
    if (!command->GetNewObject()) {
        delete command;
        return result;
    }
    doneCommands.AddCommand(*command);
    created = command->GetNewObject();
    return result;
}

} // namespace editor
