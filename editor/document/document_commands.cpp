// The database menu of a document: Save As, running a script over the database file, importing
// attribute definitions, the exports and the title, with the enabling of the menu items.
#include "editor/document/sgb_document.h"

#include "editor/document/kept_databases.h"
#include "editor/document/export_objects.h"
#include "editor/document/export_prompts.h"
#include "editor/document/import_prompt.h"

#include "editor/adapters/network_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/command.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/filters/filter.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/output.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"

#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/files/atomic_save.h"
#include "platform/process/process.h"
#include "platform/ui/ui.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace editor {

namespace {

// Carries out the commands of an open database document and decides which of its menu items are
// enabled. OnDatabaseCommand maps a numeric command id to a handler, and OnUpdateDatabaseCommand
// sets the enabled flag for some of the ids. Handlers that need a second database open it
// read-only as a separate document, while a script works on the file on disk and the document
// reconnects when the exit code asks for it. Saving passes settings to the provider through the
// profile, so these are written before the save starts. Save As changes the path name, the flags
// and the kept copy only after the file was written.
constexpr char kProviderSection[] = "SigbasePrv";

int AskDocument(const std::string& text, unsigned style)
{
    return platform::ui::messageBox(text, {}, style);
}

void TellDocument(const std::string& text, unsigned icon = platform::ui::MB_ICONWARNING)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | icon);
}

/// Copies a whole file through the atomic save; false when reading or writing fails.
bool CopyWholeFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    // The content is held in memory before the target is touched, so a source that cannot be
    // opened leaves an existing target as it was.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // The save returns a value that tests true on failure, hence the negation.
    return !platform::files::trySaveFileAtomically(to, bytes);
}

bool IsWritableFile(const std::string& path)
{
    // access() opens nothing and checks with the real user id; a missing file gives false too.
    return ::access(path.c_str(), W_OK) == 0;
}

} // namespace

// Quotes every part, so paths with spaces stay one argument each. "a.vbs" with database "b.dbc"
// and an empty argument gives "wscript" "a.vbs" "b.dbc" "", while "a.exe" gives the same line
// without the host in front.
std::string VSgbDatabaseDocument::BuildScriptCommandLine(
    const std::string& script, const std::string& database, const std::string& argument)
{
    // The length test comes first because size() - 4 would wrap around for a name shorter than
    // four characters.
    std::string line;
    // Compared exactly, as the program always did: ".EXE" goes through the script host.
    if (script.size() < 4 || script.compare(script.size() - 4, 4, ".exe") != 0)
        line = "\"wscript\" ";
    line += "\"" + script + "\" \"" + database + "\" \"" + argument + "\"";
    return line;
}

// Copies the database to a backup, runs the script on the file and acts on the bits of its exit
// code. Bit 0 reports failure and leads to the offer to restore the backup; bit 1 asks for a
// reconnect. So 0 only refreshes the views, 2 reconnects first, and 1 or 3 brings up the restore
// question. Cancelling any question before the start ends the method without running anything.
void VSgbDatabaseDocument::ExecuteScript(const std::string& argument)
{
    std::string script;
    if (!AskScriptFileName(script))
        return;
    // the document's file (after a Save As or a save of taken-over work the provider's first name is stale)
    const std::string databasePath = GetPathName().empty() ? mDatabase->GetName() : GetPathName();
    // The script is given the path of the file, not the document, so for this provider kind
    // unsaved edits must be written first. Declining, or a failed save, stops the run.
    if (ProviderKindFromExtension(std::filesystem::path(databasePath).extension().string()) == 1 && IsModified()) {
        if (AskDocument(VResString(33523).str(), platform::ui::MB_OKCANCEL | platform::ui::MB_ICONQUESTION)
            != platform::ui::IDOK)
            return;
        if (!DoFileSave())
            return;
    }
    const std::string backup = BackupPathOf(databasePath);
    // A file of that name that the editor did not write is the user's: replaced only on their word.
    const platform::files::WrittenFiles backups = ScriptBackups();
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // existing file. "No" is the default button, and an answer other than "Yes" leaves the file
    // alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(backup, error)) && !backups.wrote(backup)
        && AskDocument("The file '" + backup + "' beside the database was not written by Sigbase++. The script's "
                       "backup of the database would replace it.\n\nReplace it?",
               platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2)
            != platform::ui::IDYES)
        return;
    // No backup, no run: the restore offered after a failure depends on this copy.
    if (!CopyWholeFile(databasePath, backup)) {
        TellDocument(VResString(33488).str());
        return;
    }
    // Noted only once the copy has succeeded, so that wrote() can recognise the backup on the next
    // run and the question above is not asked for the editor's own file.
    backups.note(backup);
    bool ran = false;
    std::uint32_t exitCode = 0;
    const std::vector<std::string> command
        = platform::process::splitCommandLine(BuildScriptCommandLine(script, databasePath, argument));
    // Default text for the case where the process started but reap returned -1: ran stays false
    // and this sentence reaches the question. A failed start replaces it in the catch block.
    std::string failure = "the program could not wait for it to end";
    try {
        const pid_t child = platform::process::spawn(command);
        const int status = platform::process::reap(child);
        if (status != -1) {
            ran = true;
            exitCode = platform::process::exitCodeFromWaitStatus(status);
        }
    } catch (const std::system_error& error) {
        ran = false;
        failure = "it could not be started (" + command.front() + ": " + error.code().message() + ")";
    }
    // a script that died by a signal failed, whatever the signal's number
    if (ran && (exitCode & 1u) == 0 && !platform::process::isCrashCode(exitCode)) {
        // Reached only with bit 0 clear and no crash, so a script that sets both bits (exit code
        // 3) never gets here.
        if (exitCode & 2u) {
            if (mReadOnly || !IsWritableFile(databasePath)) {
                TellDocument(VResString(33522).str());
            } else {
                // The old connection is closed and dropped before the new one is made on the same
                // database object. With a read-only document or a file that cannot be written, the
                // branch above shows a message and keeps the present connection.
                mDatabase->Close();
                mDatabase->Disconnect();
                mReadOnly = false;
                mDatabase->Connect(false);
            }
        }
        UpdateAllViews(nullptr);
        return;
    }
    // Start failures, failed waits, crashes and exit codes with bit 0 set all end here. On "Yes"
    // the copy runs the other way, from the backup onto the database file.
    if (AskDocument(ScriptFailureQuestion(script, ran ? ScriptEndText(exitCode) : failure, backup),
            platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION)
        == platform::ui::IDYES)
        CopyWholeFile(backup, databasePath);
    UpdateAllViews(nullptr);
}

// Turns an exit code into the words that follow the script's name in the failure question. A code
// of crashCodeBase + 11 gives "it was ended by signal 11", and 3 gives "it ended with exit code 3,
// which reports a failure". Signal codes are tested first, otherwise they would be printed as
// plain exit codes.
std::string VSgbDatabaseDocument::ScriptEndText(std::uint32_t exitCode)
{
    if (exitCode >= platform::process::crashCodeBase && exitCode < platform::process::crashCodeBase + 128)
        return "it was ended by signal " + std::to_string(exitCode - platform::process::crashCodeBase);
    return "it ended with exit code " + std::to_string(exitCode)
        + ((exitCode & 1u) ? ", which reports a failure" : std::string());
}

std::string VSgbDatabaseDocument::ScriptFailureQuestion(
    const std::string& script, const std::string& end, const std::string& backup)
{
    return "Error executing script \"" + script + "\": " + end + ".\n\nThe database file was copied to \"" + backup
        + "\" before the script ran. Restore the database from that copy?";
}

// Returns false both when the dialog is cancelled and when writing fails; in either case the
// document keeps its path, title, flags and kept copy.
bool VSgbDatabaseDocument::OnFileSaveAs()
{
    // The provider values below go into the profile: a write-protected one may be freed first.
    if (const VSgbProfileWriteCheck& check = GetProfileWriteCheck(); check && std::filesystem::exists(GetSgbProfile().GetPath()))
        check(GetSgbProfile().GetPath());
    // The dialog starts in the open file's folder, with its name.
    std::string path = GetPathName();
    unsigned flags = 0;
    // 61441 "Save As": the dialog saves the database, it exports nothing
    if (!AskDbcFileName(path, VResString(61441).str(), flags, false))
        return false;
    if (!WriteCopyTo(path)) {
        TellDocument(VResString(33452, path).str());
        return false;
    }
    // From here on the document stands for the new file: it is unmodified and writable, even if it
    // was opened read-only.
    SetModifiedFlag(false);
    mReadOnly = false;
    SetPathName(path, true);
    // the file saved under its new name is the one opened next: first in the recent-file list
    if (VSgbAppSettings* settings = FindEditorAppSettings(); settings && settings->RecentFileList())
        settings->RecentFileList()->Add(path);
    SetTitleFromName(path);
    // The work is now in a file of its own, so the earlier save target no longer applies and the
    // kept copy can go. Doing this before a successful write would give up the only other copy.
    mSaveTarget.clear();
    DiscardKeptCopy();
    return true;
}

// Sets two provider values in the profile, saves, and puts CompatibleDbcFormat back. A profile
// without that entry reads as 1, holds 0 during SaveAs and has an explicit 1 afterwards. ZodExport
// is not restored and stays 0.
bool VSgbDatabaseDocument::WriteCopyTo(const std::string& path)
{
    VProfile profile(GetSgbProfile().GetPath().c_str());
    profile.WriteProfileInt(kProviderSection, "ZodExport", 0);
    const int compatible = profile.GetProfileInt(kProviderSection, "CompatibleDbcFormat", 1);
    profile.WriteProfileInt(kProviderSection, "CompatibleDbcFormat", 0);
    bool saved = false;
    try {
        saved = mDatabase->SaveAs(path);
    } catch (const platform::com::ComError&) {
        // The exception is turned into false so that control still reaches the line that restores
        // the profile value.
        saved = false;
    }
    profile.WriteProfileInt(kProviderSection, "CompatibleDbcFormat", compatible);
    return saved;
}

// Only the last extension is replaced: "cars.v2.dbc" becomes "cars.v2.bak", and "cars" becomes
// "cars.bak". Databases in one folder that differ only in extension therefore share a backup name.
std::string VSgbDatabaseDocument::BackupPathOf(const std::string& databasePath)
{
    return std::filesystem::path(databasePath).replace_extension(".bak").string();
}

// Makes the document appear under the name of the original file while its content comes from a
// kept copy. Nothing is written here; the modified flag marks the work as not yet saved, and the
// copy remains until DiscardKeptCopy.
void VSgbDatabaseDocument::TakeOverFile(const std::string& origin, const std::string& keptCopy)
{
    mSaveTarget = origin;
    mKeptCopy = keptCopy;
    SetPathName(origin, false);
    SetTitleFromName(origin);
    SetModifiedFlag(true);
}

// Clearing the name at the end makes a second call do nothing, as does a document that never took
// over a file.
void VSgbDatabaseDocument::DiscardKeptCopy()
{
    if (mKeptCopy.empty())
        return;
    platform::files::KeptPiece piece;
    piece.copy = mKeptCopy;
    platform::files::KeptWorkFolder::discard(piece);
    mKeptCopy.clear();
}

namespace {

// A function-local static is built on first use, so the slot can be filled from other static
// initialisers whatever their order.
VSgbImportDatabaseDialog& ImportDatabaseDialogSlot()
{
    static VSgbImportDatabaseDialog dialog;
    return dialog;
}

} // namespace

// Hands back the previous dialog so that a caller can put it back later. An empty one is allowed:
// the import then opens its source but runs no dialog.
VSgbImportDatabaseDialog SetImportDatabaseDialog(VSgbImportDatabaseDialog dialog)
{
    VSgbImportDatabaseDialog previous = std::move(ImportDatabaseDialogSlot());
    ImportDatabaseDialogSlot() = std::move(dialog);
    return previous;
}

namespace {

/// True, after a box that says why, when the path names no DBC database (a ZOD or FIBEX file, say)
/// and no provider of its kind is registered.
bool RefusedAsNoDbc(const std::string& path)
{
    // Lower-casing lets "Cars.DBC" pass as ".dbc". The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".dbc" || DescribeDataSource(path).clsid != platform::com::CLSID {})
        return false;
    TellDocument("'" + path
            + "' is not a DBC database.\n\nOnly DBC databases open here: ZOD databases need the Jet database "
              "engine and FIBEX (XML) files an XML provider, and neither is part of this installation.",
        platform::ui::MB_ICONINFORMATION);
    return true;
}

/// Refused while read-only (33773); asks for the source (33648), opens it read-only and runs the import
/// dialog, unless the destination holds extended-multiplexing rows without the saving provider and the
/// source has multiplexor groups (34602).
void ImportDatabaseInto(VSgbDatabaseDocument& document)
{
    if (document.IsReadOnly()) {
        TellDocument(VResString(33773).str(), platform::ui::MB_ICONINFORMATION);
        return;
    }
    std::string path;
    unsigned flags = 0;
    const std::string title = VResString(33648).str();
    // A provider that can save gets the DBC file dialog, others the general database dialog, so
    // the path may still name another format and is checked next.
    const bool asked = document.ProviderCanSave() ? AskDbcFileName(path, title, flags, true)
                                                  : AskDatabaseFileName(path, title, flags, true);
    if (!asked || RefusedAsNoDbc(path))
        return;
    // The source lives only until this function returns, so the dialog must not keep a reference
    // to it.
    VSgbDatabaseDocument source;
    if (!source.OpenReadOnly(path, true))
        return;
    // All three conditions must hold for the refusal; a source without multiplexor groups is
    // imported even into such a destination.
    if (!document.ProviderCanSave() && !document.GetDatabase().GetMultiplexExtList().empty()
        && source.GetDatabase().HasMultiplexedSignalGroup()) {
        TellDocument(VResString(34602).str());
        return;
    }
    if (const VSgbImportDatabaseDialog& dialog = ImportDatabaseDialogSlot())
        dialog(document, source);
    document.UpdateAllViews(nullptr);
}

} // namespace

// Walks the source's attribute definitions by object type, creates those whose name this database
// lacks, and logs one line for each definition met. Creation and assignment run at once, and their
// commands are collected in one group that is registered at the end.
void VSgbDatabaseDocument::OnImportAttrDefs()
{
    if (mReadOnly) {
        TellDocument(VResString(33773).str(), platform::ui::MB_ICONINFORMATION);
        return;
    }
    std::string path;
    unsigned flags = 0;
    const std::string title = VResString(33775).str();
    const bool asked = ProviderCanSave() ? AskDbcFileName(path, title, flags, true)
                                         : AskDatabaseFileName(path, title, flags, true);
    if (!asked || RefusedAsNoDbc(path))
        return;
    VSgbDatabaseDocument source;
    if (!source.OpenReadOnly(path, true))
        return;
    // One undo step for the whole import; an import that brings nothing leaves no empty step behind.
    auto group = std::make_unique<VSgbDoneCommands>(TheCommandManager());
    // These object types are always asked for; the relation types below are added only if this
    // database, not the source, has the table for them. Without the relation value table the list
    // stays at these eight. The order also sets the order of the log.
    std::vector<int> objectTypes = { 0, 2, 4, 14, 6, 8, 10, 20 };
    if (mDatabase->HasAttrRelValTable()) {
        const std::pair<int, bool> relations[] = { { 1, mDatabase->HasVehicleNetworkTable() },
            { 13, mDatabase->HasVehicleControlUnitTable() }, { 3, mDatabase->HasNetworkNodeTable() },
            { 34, mDatabase->HasNodeTxSigTableFlag() }, { 33, mDatabase->HasNodeRxSigTableFlag() },
            { 35, mDatabase->HasNodeTxMsgTable() }, { 5, mDatabase->HasControlUnitNodeTable() },
            { 21, mDatabase->HasControlUnitEnvVarTable() }, { 9, mDatabase->HasMessageSignalTable() },
            { 7, mDatabase->HasNodeRxSignalTable() } };
        for (const auto& relation : relations)
            if (relation.second)
                objectTypes.push_back(relation.first);
    }
    std::string log;
    bool imported = false;
    {
        // The inner block ends the deferral before the group is registered and the log box opens.
        VSgbDeferredUpdates deferred(*this);
        for (const int objectType : objectTypes) {
            for (VAttrDefAd* definition : source.GetDatabase().CollectAttrDefsOfObjectType(objectType)) {
                std::string line = definition->GetComment() + " " + definition->GetName();
                // Only the name is passed to the lookup, not the object type. An existing
                // definition is logged and left unchanged, never overwritten.
                if (mDatabase->FindAttrDef(definition->GetName())) {
                    line += VResString(33659).str();
                } else {
                    // A new definition of this database, then the source's columns written onto it.
                    auto* create = new VSgbCreateAttrDefCommand(*this);
                    imported = true;
                    group->AddCommand(*create);
                    create->Do(false);
                    if (VAttrDefAd* created = create->GetNewObject()) {
                        // Works on a copy so that the source stays untouched, and resets the
                        // column index so that the source's position is not carried into this
                        // database.
                        VAttrDefAd copy(*definition);
                        copy.SetColumnIndex(0);
                        auto* assign = new VSgbAssignmentCommand<VAttrDefAd>(*created, copy, *this, false);
                        group->AddCommand(*assign);
                        assign->Do(false);
                    }
                    line += VResString(34641).str();
                }
                log += line + "\r\n";
            }
        }
    }
    // release() gives up the unique_ptr's hold, otherwise the group would be destroyed at the end
    // of the method. With nothing imported it is destroyed there, unregistered.
    if (imported)
        group.release()->RegisterWithManager();
    if (!log.empty())
        TellDocument(log, platform::ui::MB_ICONINFORMATION);
    UpdateAllViews(nullptr);
}

void VSgbDatabaseDocument::UpdateTitle()
{
    std::string title = mDatabase->GetName();
    if (mReadOnly)
        title += VResString(33460).str();
    SetTitle(title);
}

// The result says whether the id is known here, not whether the command succeeded: cancelled
// dialogs and failed saves also return true. Only an unknown id gives false.
bool VSgbDatabaseDocument::OnDatabaseCommand(unsigned id)
{
    switch (id) {
    case 57603: {
        VProfile profile(GetSgbProfile().GetPath().c_str());
        profile.WriteProfileInt(kProviderSection, "ZodExport", 0);
        DoFileSave();
        return true;
    }
    case 57604: OnFileSaveAs(); return true;
    case 33399: {
        const VSgbFilterAll all(*mDatabase);
        std::vector<VNetworkAd*> networks(mDatabase->GetNetworkList().begin(), mDatabase->GetNetworkList().end());
        ExportNetworksToDbc(networks, all);
        return true;
    }
    case 313: ExportSingleNetworkToXml(); return true;
    case 33447:
        TellDocument(kNoZodExportText, platform::ui::MB_ICONINFORMATION);
        return true;
    // Cancelling the dialog ends the condition early and stays silent; the message appears only
    // when a path was chosen and the export failed.
    case 34267: {
        std::string path;
        unsigned flags = 0;
        if (AskDbcFileName(path, VResString(33368).str(), flags, false) && !ExportDatabaseForTormund(path))
            TellDocument(VResString(33452, path).str());
        return true;
    }
    case 33647: ImportDatabaseInto(*this); return true;
    case 33876: OnImportAttrDefs(); return true;
    case 33487: ExecuteScript(); return true;
    case 32780: {
        std::string path;
        unsigned flags = 0;
        if (!AskDatabaseFileName(path, VResString(33374).str(), flags, true) || RefusedAsNoDbc(path))
            return true;
        // Held by a unique_ptr because the comparison outlives this call. If opening fails, the
        // document is freed on return.
        auto other = std::make_unique<VSgbDatabaseDocument>();
        if (!other->OpenReadOnly(path, true))
            return true;
        CompareWithOwned(std::move(other), {}, {});
        return true;
    }
    case 32798:
        TellDocument(VResString(33345).Arg(GetTitle()).Arg(mDatabase->GetName()).str(), platform::ui::MB_ICONINFORMATION);
        return true;
    case 32817:
        UpdateAllViews(nullptr);
        UpdateTitle();
        return true;
    case 34099: return true;
    case 32805:
    case 32832:
    case 32833:
    case 32806:
    case 32853:
        // The version-control link reports why it cannot serve.
        if (!VersionControlAvailable())
            TellDocument(VersionControlProblem());
        return true;
    default: return false;
    }
}

void VSgbDatabaseDocument::CompareWithOwned(
    std::unique_ptr<VSgbDatabaseDocument> other, const std::string& first, const std::string& second)
{
    if (!other)
        return;
    // The difference window's frame belongs to this document: the other one lives as long.
    VSgbDatabaseDocument& reference = *other;
    // The reference is taken before the move, since other is null afterwards. The document itself
    // stays at its heap address when the vector grows, so the reference remains valid for the
    // comparison.
    mComparedDocuments.push_back(std::move(other));
    CompareWith(reference, first, second);
}

// Finds the document by address and destroys it, so the caller's reference is dead after the call.
// A document that is not in the list changes nothing.
void VSgbDatabaseDocument::ReleaseComparedDocument(const VSgbDatabaseDocument& other)
{
    std::erase_if(mComparedDocuments, [&](const std::unique_ptr<VSgbDatabaseDocument>& kept) { return kept.get() == &other; });
}

// True means that enabled was set. For other ids false is returned and enabled keeps the caller's
// value, even for ids that OnDatabaseCommand handles.
bool VSgbDatabaseDocument::OnUpdateDatabaseCommand(unsigned id, bool& enabled)
{
    switch (id) {
    case 57603: enabled = mDatabase->GetDataSource() != nullptr && ProviderCanSave(); return true;
    case 57604: enabled = mDatabase->GetDataSource() != nullptr && ProviderCanSave(); return true;
    // The command exports a single network, so it is offered only when there is exactly one: zero
    // or two disable it.
    case 313: enabled = mDatabase->GetNetworkList().size() == 1; return true;
    case 34300: enabled = mDatabase->HasJ1939Network(); return true;
    case 32805:
    case 32832:
    case 32833:
    case 32806:
    case 32853: enabled = mArchivePath.empty(); return true;
    default: return false;
    }
}

} // namespace editor
