/*
 * Shows the archive's databases and their files as a tree beside the version history of the
 * selected node, and hands a chosen version to callbacks that open or compare it. Prepare has to
 * succeed before DoModal, because it fills mArchive, from which OnInitDialog builds the nodes.
 * Nodes carry an index into mArchive.itemPaths; selecting one points the link at that path and
 * refills mRows and the list control in the same row order. The button handlers read the selection
 * back, fetch the file through the link and close the dialog once it is handed over.
 */
#include "editor/options/archive_explorer.h"

#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/options/internal/dialog_help.h"
#include "editor/options/internal/dialog_units.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <system_error>

namespace editor {

using options_layout::At;
using options_layout::Extent;

namespace {

// Ties a tree node to its archive path: item indexes mArchive.itemPaths, or is -1 where there is
// no file behind the node. topLevel marks the database nodes, the ones for which SelectionChanged
// may enable Edit.
class ArchiveItemData : public wxTreeItemData
{
public:
    ArchiveItemData(int item, bool topLevel)
        : item(item)
        , topLevel(topLevel)
    {
    }
    int item;
    bool topLevel;
};

void archiveWarning(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}

} // namespace

VArchiveCommentDialog::VArchiveCommentDialog(
    const std::string& item, long version, const std::string& comment, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mComment(comment)
{
    SetCaption(VResString(33338).Arg(item).ArgInt(static_cast<int>(version)).str());
}

void VArchiveCommentDialog::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(this, kText, wxEmptyString, wxDefaultPosition, wxSize(360, 180), wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(text, wxSizerFlags(1).Expand().Border(wxALL, 7));
    sizer->Add(new wxButton(this, wxID_OK, "OK"), wxSizerFlags().Right().Border(wxALL, 7));
    SetSizerAndFit(sizer);
}

bool VArchiveCommentDialog::OnInitDialog()
{
    // The text control is looked up straight after the base call, so it has to exist by the time
    // that call returns.
    CDialog::OnInitDialog();
    dynamic_cast<wxTextCtrl*>(FindWindow(kText))->SetValue(wxString::FromUTF8(mComment));
    FindWindow(wxID_OK)->SetFocus();
    return true;
}

VSgbArchiveExplorer::VSgbArchiveExplorer(
    std::unique_ptr<VArchiveLink> link, const std::string& workingDir, Mode mode, wxWindow* parent)
    : CDialog(kTemplateId, parent)
    , mLink(std::move(link))
    , mWorkingDir(workingDir)
    , mMode(mode)
{
    SetCaption(VResString(mode == kOpenFromArchive ? 33554 : 33555).str());
}

// The tree is read here and not in OnInitDialog, so a failure is reported before a window appears.
// The last check covers selecting and listing the archive root; a single database that cannot be
// selected still shows up as a node without children.
bool VSgbArchiveExplorer::Prepare()
{
    if (!mLink || !mLink->IsInitialized()) {
        archiveWarning(VResString(33323).str());
        return false;
    }
    if (!mLink->IsConnected()) {
        archiveWarning(VResString(33324).str());
        return false;
    }
    if (BuildArchiveTree(*mLink, mWorkingDir, mArchive) != VSourceSafeInterface::OK) {
        archiveWarning(VResString(33325).str());
        return false;
    }
    return true;
}

void VSgbArchiveExplorer::CreateControls()
{
    new wxStaticText(this, wxID_ANY, "Checked-In Data:", At(7, 7), Extent(120, 8));
    mTree = new wxTreeCtrl(this, kTree, At(7, 18), Extent(120, 160),
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    new wxStaticText(this, wxID_ANY, "Versions:", At(135, 7), Extent(120, 8));
    mVersions = new wxListView(this, kVersions, At(135, 18), Extent(260, 160), wxLC_REPORT | wxBORDER_SUNKEN);
    const std::pair<int, const char*> buttons[] = { { wxID_CANCEL, "Close" }, { kView, "&View" },
        { kDifference, "&Difference" }, { kEdit, "&Edit" }, { kComment, "&Comment..." }, { wxID_HELP, "Help" } };
    // Buttons are 60 units wide and start 65 apart: x runs 7, 72, 137, 202, 267, 332. The last one
    // ends at 392, inside the client width of 402, so a seventh would need a wider dialog.
    int x = 7;
    for (const auto& [id, text] : buttons) {
        new wxButton(this, id, text, At(x, 184), Extent(60, 14));
        x += 65;
    }
    SetClientSize(Extent(402, 205));
    options_layout::BindHelpButton(*this, kTemplateId);
    mTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { SelectionChanged(); });
    mVersions->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { ListSelectionChanged(); });
    mVersions->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { ListSelectionChanged(); });
    // Bound on the dialog, which button clicks reach by propagation. Close and Help have no case
    // here, so Skip lets their clicks go on to other handlers.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kView: OnView(); break;
        case kEdit: OnEdit(); break;
        case kDifference: OnDifference(); break;
        case kComment: OnComment(); break;
        default: event.Skip();
        }
    });
}

bool VSgbArchiveExplorer::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::pair<unsigned, int> columns[] = { { 33320, 60 }, { 33321, 100 }, { 33322, 130 }, { 33191, 120 } };
    // The table's widths are scaled by one and a half: 60 becomes 90 and 130 becomes 195. Column
    // order must match the SetItem calls in SelectionChanged.
    for (const auto& [text, width] : columns)
        mVersions->AppendColumn(wxString::FromUTF8(VResString(text).str()), wxLIST_FORMAT_LEFT, width * 3 / 2);
    // The control needs a single root, which wxTR_HIDE_ROOT keeps out of sight, so the databases
    // appear as the top level. The tree control owns the data objects passed to AppendItem and
    // deletes them with their nodes.
    const wxTreeItemId root = mTree->AddRoot(wxEmptyString);
    for (const VArchiveTreeNode& database : mArchive.databases) {
        const wxTreeItemId node
            = mTree->AppendItem(root, wxString::FromUTF8(database.label), -1, -1, new ArchiveItemData(database.item, true));
        for (const VArchiveTreeNode& group : database.children) {
            // Group nodes such as "Vehicles" stand for a folder, not a file. Their -1 makes
            // SelectionChanged stop after clearing the list.
            const wxTreeItemId groupNode
                = mTree->AppendItem(node, wxString::FromUTF8(group.label), -1, -1, new ArchiveItemData(-1, false));
            for (const VArchiveTreeNode& leaf : group.children)
                mTree->AppendItem(
                    groupNode, wxString::FromUTF8(leaf.label), -1, -1, new ArchiveItemData(leaf.item, false));
        }
    }
    // Nothing is selected yet, so Comment and Edit start disabled; the selection handlers enable
    // them later. View and Edit belong to the open mode, Difference to the other one.
    FindWindow(kComment)->Disable();
    const bool open = mMode == kOpenFromArchive;
    FindWindow(kView)->Show(open);
    FindWindow(kEdit)->Show(open);
    FindWindow(kEdit)->Disable();
    FindWindow(kDifference)->Show(!open);
    return true;
}

// Gives -1 both when nothing is selected and when the node has no file. A file below a group
// yields its own index with topLevel false, so callers that need a database must ask for topLevel
// as well.
int VSgbArchiveExplorer::SelectedItem(bool* topLevel) const
{
    const wxTreeItemId selected = mTree->GetSelection();
    auto* data = selected.IsOk() ? dynamic_cast<ArchiveItemData*>(mTree->GetItemData(selected)) : nullptr;
    if (topLevel)
        *topLevel = data && data->topLevel;
    return data ? data->item : -1;
}

// Looks only at the root's direct children and takes the first exact match. SelectItem raises the
// selection event, which loads the history through SelectionChanged.
bool VSgbArchiveExplorer::SelectDatabase(const std::string& label)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = mTree->GetFirstChild(mTree->GetRootItem(), cookie); child.IsOk();
         child = mTree->GetNextChild(mTree->GetRootItem(), cookie))
        if (mTree->GetItemText(child).utf8_string() == label) {
            mTree->SelectItem(child);
            return true;
        }
    return false;
}

void VSgbArchiveExplorer::SelectionChanged()
{
    // List and mRows are emptied before the early returns below, so a node without history never
    // shows the rows of the node selected before it.
    mVersions->DeleteAllItems();
    mRows.clear();
    bool topLevel = false;
    const int item = SelectedItem(&topLevel);
    FindWindow(kComment)->Disable();
    FindWindow(kEdit)->Enable(topLevel && item != -1);
    if (item < 0 || !mLink->IsInitialized() || !mLink->IsConnected())
        return;
    // The link works on its current item, so this selection must come before GetHistory.
    if (mLink->SelectItem(mArchive.itemPaths[static_cast<std::size_t>(item)], LocalPath(item)) != VSourceSafeInterface::OK)
        return;
    VSourceSafeHistory history;
    if (mLink->GetHistory(history) != VSourceSafeInterface::OK)
        return;
    // mRows keeps the order of the list control: OnComment uses a list row directly as an index
    // into it. Sorting one without the other would show the wrong comment.
    mRows = BuildHistoryRows(history);
    long row = 0;
    for (const VArchiveHistoryRow& entry : mRows) {
        mVersions->InsertItem(row, wxString::FromUTF8(entry.user));
        mVersions->SetItem(row, 1, wxString::FromUTF8(entry.date));
        mVersions->SetItem(row, 2, wxString::FromUTF8(entry.action));
        mVersions->SetItem(row, 3, wxString::FromUTF8(entry.comment));
        // The version travels with the list row, where ChosenVersion picks it up.
        mVersions->SetItemData(row, entry.version);
        ++row;
    }
}

// For a database, Edit is allowed with no row selected or with just the top row. Selecting row 2,
// or rows 0 and 1 together, disables it. For other nodes the button keeps the state
// SelectionChanged gave it.
void VSgbArchiveExplorer::ListSelectionChanged()
{
    const int count = mVersions->GetSelectedItemCount();
    FindWindow(kComment)->Enable(count > 0);
    bool topLevel = false;
    SelectedItem(&topLevel);
    if (topLevel)
        FindWindow(kEdit)->Enable(count == 0 || (count == 1 && mVersions->GetFirstSelected() == 0));
}

// With several rows selected the first one counts, and with none the top row. An empty list gives
// 0, which the link takes as the latest version.
long VSgbArchiveExplorer::ChosenVersion() const
{
    const long row = mVersions->GetFirstSelected();
    const long at = row == -1 ? 0 : row;
    return at < mVersions->GetItemCount() ? static_cast<long>(mVersions->GetItemData(at)) : 0;
}

// The item must be a valid index, so callers rule out -1 first. Archive folders are not mirrored:
// with working folder "C:/work", "$/Cars/Cars.db" becomes "C:/work/Cars.db".
std::string VSgbArchiveExplorer::LocalPath(int item) const
{
    return mWorkingDir + "/" + ArchiveLeafName(mArchive.itemPaths[static_cast<std::size_t>(item)]);
}

// Fetches one version into the temporary folder and returns its path in file. On success the copy
// stays on disk, and whoever receives the path has to see to its removal.
bool VSgbArchiveExplorer::Retrieve(int item, long version, std::string& file)
{
    const std::string spec = mArchive.itemPaths[static_cast<std::size_t>(item)];
    mLink->SelectItem(spec, LocalPath(item));
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        archiveWarning(VResString(33327).str());
        return false;
    }
    const std::string extension = std::filesystem::path(spec).extension().string();
    // The dialog's address keeps two explorers that are open at once from sharing a name, and the
    // archive file's extension is kept. Version 7 of a ".db" file becomes "archive-7-", the
    // address, then ".db".
    file = (folder / ("archive-" + std::to_string(version) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))
                         + extension))
               .string();
    if (mLink->Get(version, file) != VSourceSafeInterface::OK) {
        // A failed fetch may leave a partial file. The error-code overload is used so that a file
        // that was never created does not raise an exception.
        std::filesystem::remove(file, error);
        return false;
    }
    return true;
}

void VSgbArchiveExplorer::OnView()
{
    const int item = SelectedItem();
    if (item < 0) {
        archiveWarning(VResString(33326).str());
        return;
    }
    std::string file;
    if (!Retrieve(item, ChosenVersion(), file)) {
        archiveWarning(VResString(33344).ArgInt(static_cast<int>(ChosenVersion())).Arg(mArchive.itemPaths[static_cast<std::size_t>(item)]).str());
        return;
    }
    // The last argument marks the file as a temporary copy, while LocalPath tells the callback
    // where the item belongs in the working folder. The dialog stays open if the callback is unset
    // or reports false.
    const bool opened = openDocument && openDocument(file, LocalPath(item), true);
    if (opened)
        EndDialog(IDOK);
}

void VSgbArchiveExplorer::OnEdit()
{
    const int item = SelectedItem();
    const int selected = mVersions->GetSelectedItemCount();
    // Repeats the rule that ListSelectionChanged applies to the button, since this public method
    // can also be called without a click.
    if (item < 0 || selected > 1 || (selected == 1 && mVersions->GetFirstSelected() != 0)) {
        archiveWarning(VResString(33326).str());
        return;
    }
    const std::string spec = mArchive.itemPaths[static_cast<std::size_t>(item)];
    std::string local = LocalPath(item);
    // CheckOut and GetCheckoutStatus take no path: both act on the item and local path selected
    // here.
    mLink->SelectItem(spec, local);
    int status = 0;
    std::string user, machine, folder;
    if (mLink->GetCheckoutStatus(status, user, machine, folder) != VSourceSafeInterface::OK)
        archiveWarning(VResString(33329, spec).str());
    switch (status) {
    case VSourceSafeInterface::NotCheckedOutByYou:
        if (mLink->CheckOut() != VSourceSafeInterface::OK) {
            archiveWarning(VResString(33330, spec).str());
            return;
        }
        break;
    case VSourceSafeInterface::CheckedOutByYou: break;
    case VSourceSafeInterface::CheckedOutByYouElsewhere:
        archiveWarning(VResString(33331, spec).Arg(machine).str());
        return;
    // The user already has the file checked out in a different folder, so that copy is opened, not
    // the one in the working folder. With folder "D:/old" and a path ending in "/Cars.db", local
    // becomes "D:/old/Cars.db".
    case VSourceSafeInterface::CheckedOutByYouToAnotherFolder:
        local = folder + "/" + ArchiveLeafName(spec);
        break;
    default:
        archiveWarning(VResString(33332, spec).Arg(user).str());
        return;
    }
    if (openDocument && openDocument(local, local, false))
        EndDialog(IDOK);
}

void VSgbArchiveExplorer::OnDifference()
{
    const int item = SelectedItem();
    if (item < 0) {
        archiveWarning(VResString(33326).str());
        return;
    }
    const long version = ChosenVersion();
    std::string file;
    if (!Retrieve(item, version, file)) {
        archiveWarning(VResString(33344).ArgInt(static_cast<int>(version)).Arg(mArchive.itemPaths[static_cast<std::size_t>(item)]).str());
        return;
    }
    const std::string local = LocalPath(item);
    // The title is the local path without its extension, then the version: "C:/work/Cars.db" at
    // version 7 gives "C:/work/Cars; 7".
    const std::string title = std::filesystem::path(local).replace_extension().string() + "; " + std::to_string(version);
    if (compareWith)
        compareWith(file, title);
    // Unlike OnView, this closes in any case once the version is retrieved, because compareWith
    // returns no result.
    EndDialog(IDOK);
}

void VSgbArchiveExplorer::OnComment()
{
    const int item = SelectedItem();
    const long row = mVersions->GetFirstSelected();
    if (item < 0 || mVersions->GetSelectedItemCount() != 1 || row < 0 || static_cast<std::size_t>(row) >= mRows.size())
        return;
    const VArchiveHistoryRow& version = mRows[static_cast<std::size_t>(row)];
    VArchiveCommentDialog viewer(mArchive.itemPaths[static_cast<std::size_t>(item)], version.version, version.fullComment, this);
    viewer.DoModal();
}

// Connects only a link that is initialised but not yet connected. One that is missing or
// uninitialised passes on to Prepare, which shows the warning; a failed connection returns before
// the explorer is built.
bool RunArchiveDifference(VSgbDatabaseDocument& document, std::unique_ptr<VArchiveLink> link,
    const std::string& archivePath, const std::string& userName, const std::string& workingDir, wxWindow* parent)
{
    // Without the version-control server the explorer reports the missing interface.
    if (link && link->IsInitialized() && !link->IsConnected() && link->Connect(archivePath, userName) != 0)
        return false;
    VSgbArchiveExplorer explorer(std::move(link), workingDir, VSgbArchiveExplorer::kDifferenceToArchive, parent);
    bool compared = false;
    // Capturing by reference works because the callback runs inside DoModal, while document and
    // compared are both still alive.
    explorer.compareWith = [&document, &compared](const std::string& file, const std::string& title) {
        auto other = std::make_unique<VSgbDatabaseDocument>();
        if (!other->OpenReadOnly(file, true)) {
            std::error_code error;
            std::filesystem::remove(file, error);
            return;
        }
        // From here the document deletes the temporary file when it closes. Before this point no
        // one has taken charge of it, which is why the failed open above removes it by hand.
        other->mDeleteFileOnClose = true;
        // A document that was never saved has no path, so its database name labels that side of
        // the comparison.
        const std::string own = document.GetPathName().empty() ? document.GetDatabase().GetName() : document.GetPathName();
        // The copy lives as long as the document, for the comparison window that refers to it.
        document.CompareWithOwned(std::move(other), title, own);
        compared = true;
    };
    if (!explorer.Prepare())
        return false;
    explorer.DoModal();
    return compared;
}

bool RunArchiveDifference(VSgbDatabaseDocument& document, wxWindow* parent)
{
    const VSgbAppSettings* app = FindEditorAppSettings();
    const VSgbEditorSettings settings = app ? app->Settings() : VSgbEditorSettings();
    return RunArchiveDifference(
        document, MakeSourceSafeArchiveLink(), settings.archivePath, settings.userName, settings.workingFolder, parent);
}

} // namespace editor
