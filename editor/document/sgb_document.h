// The document of one open database: the gate every change passes (read-only documents refuse them),
// the deferred and merged update hints of an operation, opening, saving and closing, and the routing of
// the plug-ins' menu commands.
#pragma once

#include "editor/commands/command.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad.h"
#include "editor/validate/validation_result.h"

#include "mfc/document.h"

#include <functional>
#include <memory>
#include <string>

namespace editor {

class VSgbDatabase;
class VSgbPlugInManager;
class VSgbFilter;
class VSgbUserInfos;
class VInternalPlugIn;
class VAttrValAd;
class VValueTableAd;
struct VSgbKey;
struct VSgbDataSourceDesc;

/// The application's read-only switch of the command line: every database opens read-only.
void SetOpenDatabasesReadOnly(bool readOnly);
bool OpensDatabasesReadOnly();

/// A command-interface object of the framework: what an update query decides for a menu item.
class CCmdUI
{
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};

class VSgbDatabaseDocument : public CDocument, public VRefHandler, public VSgbDocument
{
public:
    /// The first and last command ids of the plug-ins' File-menu features.
    enum : unsigned { kFirstPlugInCommand = 33756, kLastPlugInCommand = 33771, kUndoCommand = 57643 };
    /// Titles longer than this are shortened with "...".
    static constexpr std::size_t kMaxTitleLength = 120;

    /// A document over a database of its own (tests hand in one of theirs).
    explicit VSgbDatabaseDocument(std::unique_ptr<VSgbDatabase> database = nullptr);
    /// Drops every undo step of the document, then closes the database. Not throwing, as the command
    /// interface's destructor is not: an assertion here ends the program.
    ~VSgbDatabaseDocument() noexcept override;

    /// 204 while read-only, else 0: the first test of every changing operation.
    int CanModify() const;
    bool IsReadOnly() const { return mReadOnly; }
    bool ProviderCanSave() const;
    VSgbDatabase& GetDatabase() override { return *mDatabase; }
    const VSgbDatabase& GetDatabase() const { return *mDatabase; }
    /// The stored flag, but only while a provider with the save interface is behind the database.
    bool IsModified() const override;
    void SetModifiedFlag(bool modified = true) override { CDocument::SetModifiedFlag(modified); }

    /// Switches between passing updates straight on and deferring them; the previous mode. Turning
    /// them back on delivers what was requested meanwhile as one update.
    bool EnableImmediateUpdates(bool immediate);
    /// Passes the update on, or merges it into the pending one while updates are deferred. A hint is
    /// a VSgbUpdateHint.
    void UpdateAllViews(CView* sender, long kind = 0, CObject* hint = nullptr);
    void UpdateAllViews(const VSgbUpdateHint& hint) override;
    bool HasPendingUpdate() const { return mUpdateRequest; }
    const VSgbUpdateHint* GetPendingHint() const { return mUpdateHint.get(); }

    /// Opens the described database; the path name and title become the database's name.
    virtual bool OpenDatabase(const VSgbDataSourceDesc& description, bool readOnly);
    /// The provider remembered for the path, else the one of its extension; then OpenDatabase.
    bool OnOpenDocument(const std::string& path) override;
    /// Sets the read-only flag, then opens the path.
    virtual bool OpenReadOnly(const std::string& path, bool readOnly);
    /// Refused while read-only (33774); otherwise the database's save with the provider's
    /// CompatibleDbcFormat profile value off for the write and restored afterwards. A failed save shows
    /// 33452 and keeps the document modified.
    bool DoFileSave() override;
    void DeleteContents() override;
    /// Writes the list layouts back (when mSaveListLayouts), then closes.
    void OnCloseDocument() override;

    /// The protocol add-in chosen when the database opened (ARINC 825 version 2 or 3, else the plain
    /// one); null before.
    VInternalPlugIn* GetInternalPlugIn() const { return mInternalPlugIn.get(); }
    /// The column sets of every list kind of this database.
    VSgbUserInfos& GetUserInfos() { return *mUserInfos; }
    /// The layouts of the database's settings file (its path with the profile's Extension).
    void LoadListLayouts();
    void SaveListLayouts();

    /// Plug-in feature commands (33756 to 33771) go to the plug-in manager: a command runs the feature,
    /// an update query asks whether it is enabled (extra is then the CCmdUI). Undo (57643) takes back
    /// the newest command. Everything else goes to the framework.
    bool OnCmdMsg(unsigned id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    void RunPlugInFeature(unsigned id);
    void SetPlugInManager(VSgbPlugInManager* manager) { mPlugInManager = manager; }
    /// Takes back the newest command of any document and shows a refusal.
    VValidationResultSet OnEditUndo();

    /// The steps every changing operation runs: refused (the code alone) when CanModify is 120 or more;
    /// otherwise, with updates deferred, the built sub-commands run as one composed command, registered
    /// for Undo or, when a done-commands list is given, appended to it. One merged update at the end.
    VValidationResultSet RunOperation(
        const std::function<void(VSgbComposedCommand&)>& build, VSgbDoneCommands* doneCommands = nullptr);

    /// Writes the edited copy's columns onto the object, then brings its attribute values in line with
    /// the copy's (changed ones assigned, removed ones deleted, new ones created), every step a command of
    /// one undo step (doneCommands, or a list of its own registered first). The first refused step ends
    /// it, the steps before it staying done. One kind-1 hint at the end. Defined in assign_object.h.
    template <typename Ad>
    VValidationResultSet AssignObject(const Ad& orgObject, const Ad& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// The same after moving the object's value-table link from orgValueTable to newValueTable (either
    /// may be null).
    template <typename Ad>
    VValidationResultSet AssignObject(const Ad& orgObject, const Ad& newObject, const VValueTableAd* orgValueTable,
        const VValueTableAd* newValueTable, VSgbDoneCommands* doneCommands = nullptr);
    /// Creates an attribute value as a command of doneCommands; anything but 0 is returned (81 when the
    /// database has no table for the value, before any command is made).
    VValidationResultSet CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey, double number,
        const std::string& text, VAttrValAd*& created, const VSgbKey& optKey1, const VSgbKey& optKey2,
        VSgbDoneCommands& doneCommands);

    /// Keeps the filter for the next list that opens (asserts "filterIn"), deleting one still pending.
    void SetPendingFilter(std::unique_ptr<VSgbFilter> filter);
    /// Hands the pending filter over, or a new pass-all filter over the database when none is pending.
    std::unique_ptr<VSgbFilter> TakePendingFilter();

    bool mSourceControlBound = false;
    bool mSaveListLayouts = true;
    /// The database file is a temporary copy, deleted with the document (33366 when it cannot be).
    bool mDeleteFileOnClose = false;
    std::string mArchivePath;

private:
    void SetTitleFromName(const std::string& name);
    void ChooseInternalPlugIn();

    bool mImmediateUpdates = true;
    bool mReadOnly = false;
    std::unique_ptr<VSgbDatabase> mDatabase;
    bool mUpdateRequest = false;
    std::unique_ptr<VSgbUpdateHint> mUpdateHint;
    VSgbPlugInManager* mPlugInManager = nullptr;
    std::unique_ptr<VSgbFilter> mPendingFilter;
    std::unique_ptr<VSgbUserInfos> mUserInfos;
    std::unique_ptr<VInternalPlugIn> mInternalPlugIn;
};

/// Restores the update mode an operation found, also when it leaves through an exception.
class VSgbDeferredUpdates
{
public:
    explicit VSgbDeferredUpdates(VSgbDatabaseDocument& document)
        : mDocument(document)
        , mPrevious(document.EnableImmediateUpdates(false))
    {
    }
    ~VSgbDeferredUpdates() noexcept(false) { mDocument.EnableImmediateUpdates(mPrevious); }
    VSgbDeferredUpdates(const VSgbDeferredUpdates&) = delete;
    VSgbDeferredUpdates& operator=(const VSgbDeferredUpdates&) = delete;

private:
    VSgbDatabaseDocument& mDocument;
    bool mPrevious;
};

} // namespace editor
