// The browser of the version-control archive: the databases the archive holds as a tree, the version
// history of the chosen one, and opening, checking out or comparing a version.
#pragma once

#include "editor/options/archive_model.h"
#include "mfc/windows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxListView;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeItemId;

namespace editor {

class VSgbDatabaseDocument;

/// The full comment of one archived version, read-only.
class VArchiveCommentDialog : public CDialog
{
public:
    enum : int { kTemplateId = 183, kText = 1025 };
    VArchiveCommentDialog(const std::string& item, long version, const std::string& comment, wxWindow* parent);
    const std::string& Comment() const { return mComment; }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    std::string mComment;
};

class VSgbArchiveExplorer : public CDialog
{
public:
    enum : int { kTemplateId = 205, kTree = 1149, kVersions = 1150, kView = 1141, kDifference = 1142, kEdit = 1151,
        kComment = 1024 };
    enum Mode { kOpenFromArchive, kDifferenceToArchive };
    VSgbArchiveExplorer(std::unique_ptr<VArchiveLink> link, const std::string& workingDir, Mode mode, wxWindow* parent);

    /// Checks the link and reads the tree; false (after the warning) when the dialog cannot open.
    bool Prepare();

    /// Opens a retrieved version (a temporary copy) or the checked-out file; true when a document opened.
    std::function<bool(const std::string& file, const std::string& localPath, bool temporary)> openDocument;
    /// Compares the active document with a retrieved version under the title.
    std::function<void(const std::string& file, const std::string& title)> compareWith;

    wxTreeCtrl* Tree() const { return mTree; }
    wxListView* Versions() const { return mVersions; }
    const std::vector<VArchiveHistoryRow>& Rows() const { return mRows; }
    /// Selects the database node with that label (and its history), as a click does.
    bool SelectDatabase(const std::string& label);

    void OnView();
    void OnEdit();
    void OnDifference();
    /// The comment viewer of the one selected row; nothing unless exactly one row is selected.
    void OnComment();

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void SelectionChanged();
    void ListSelectionChanged();
    /// The item of the selected node; -1 when it is no database.
    int SelectedItem(bool* topLevel = nullptr) const;
    long ChosenVersion() const;
    std::string LocalPath(int item) const;
    bool Retrieve(int item, long version, std::string& file);

    std::unique_ptr<VArchiveLink> mLink;
    std::string mWorkingDir;
    Mode mMode;
    VArchiveTree mArchive;
    std::vector<VArchiveHistoryRow> mRows;
    wxTreeCtrl* mTree = nullptr;
    wxListView* mVersions = nullptr;
};

/// Document command "Difference To Archive": connects the link with the archive settings, lets the user
/// pick a version and compares the document with it (the retrieved copy stays open, read-only, as long
/// as the program runs, and its file goes with it). False when the explorer did not open or nothing
/// was compared.
bool RunArchiveDifference(VSgbDatabaseDocument& document, std::unique_ptr<VArchiveLink> link,
    const std::string& archivePath, const std::string& userName, const std::string& workingDir, wxWindow* parent);
/// The same over the editor's version-control client and the editor settings' archive values.
bool RunArchiveDifference(VSgbDatabaseDocument& document, wxWindow* parent);

} // namespace editor
