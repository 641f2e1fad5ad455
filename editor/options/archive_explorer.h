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
class wxTreeCtrl;
class wxTreeItemId;

namespace editor {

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

} // namespace editor
