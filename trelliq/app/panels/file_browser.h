// FileBrowserPanel: one folder's sub-folders and the files of the chosen type in a grid list, with
// the file-name field and a navigation history; FileBrowserToolBar: back, forward, up, refresh, new
// folder, the folder shown, the file-type filter and the favourite folders.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/aui/auibar.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

class FavouriteLinks;
class FilePlacesModel;
class wxChoice;
class wxTextCtrl;
class wxWindow;

namespace vork {
class Archive;
class ModelSelection;
}

namespace vork::gui::wx {
class StandardItemGrid;
}

class FileBrowserPanel : public wxPanel, public vork::GuardedObject
{
public:
    explicit FileBrowserPanel(wxWindow* parent);
    ~FileBrowserPanel() override;

    /// Goes to a folder, or to a file's folder with the file's name in the name field; the history
    /// records a new folder. False when the path is neither (nothing changes then).
    bool navigateTo(const vork::String& path);
    /// navigateTo, kept for the dialog's callers.
    bool showFolder(const vork::String& folder) { return navigateTo(folder); }
    /// Lists the folder (sub-folders first, then the files matching the patterns), records it in the
    /// history and tells folderChanged; false when it is no folder.
    bool setFolder(const vork::String& folder);
    /// Lists the folder shown again (files added or removed since appear or go); false when no
    /// folder is shown or it is gone (the list then stays as it was).
    bool refresh();
    /// The history: back and forward move within it and answer false at its ends.
    bool back();
    bool forward();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ >= 0 && historyIndex_ + 1 < static_cast<int>(history_.size()); }
    const std::vector<vork::String>& history() const { return history_; }
    int historyIndex() const { return historyIndex_; }
    /// The parent of the folder shown; false at the top.
    bool up();
    /// Makes a folder "New Folder" (numbered when taken) in the folder shown and selects it; its
    /// path, or empty when it could not be made.
    vork::String newFolder();
    const vork::String& folder() const { return folder_; }
    /// Patterns separated by ";" ("*.qorvx7"); "*" lists every file.
    void setPatterns(const vork::String& patterns);
    void setFileName(const vork::String& name);
    vork::String fileName() const;
    /// The path chosen: the selected file when the name field shows its name, else the name field
    /// joined with the folder (an absolute name stands alone). A path that does not exist gets the
    /// extension (".qorvx7", or several separated by ";", of which the first is added) unless it
    /// already ends in one of them. Empty without a name.
    vork::String resultPath(const vork::String& extension = vork::String()) const;
    vork::String selectedPath(const vork::String& defaultExtension = vork::String()) const
    {
        return resultPath(defaultExtension);
    }
    /// The names listed, folders first, in list order.
    std::vector<vork::String> listedNames() const;
    /// Activates a listed entry as a double click does: a folder is entered, a file is activated.
    void activate(const vork::String& name);
    /// Selects a listed entry as a click does (the name field follows); false when it is not listed.
    bool select(const vork::String& name);
    /// Selects several listed entries at once; false when one is not listed (nothing changes).
    bool select(const std::vector<vork::String>& names);
    /// The entry the list's selection holds; empty without one.
    vork::String selectedName() const;
    /// The size and date texts the list shows for a listed entry (empty for a folder's size).
    vork::String sizeText(const vork::String& name) const;
    vork::String dateText(const vork::String& name) const;
    vork::gui::wx::StandardItemGrid* list() const { return list_; }
    /// The browser's places, empty: the places pane stays off and nothing adds to them.
    FilePlacesModel* places() const { return places_.get(); }
    wxTextCtrl* nameField() const { return name_; }
    wxWindow* nameLabel() const { return nameLabel_; }
    /// The list's sort mode (0 unsorted, 1 ascending, 2 descending) in the group "sort"; a missing
    /// or unreadable mode keeps the current one.
    void serialize(vork::Archive& archive);
    int sortMode() const;

    vork::Signal<vork::String> folderChanged;
    vork::Signal<vork::String> fileSelected;
    vork::Signal<vork::String> fileActivated;
    /// Enter in the name field with a name that holds no wildcard.
    vork::Signal<> nameConfirmed;

private:
    struct Entry
    {
        vork::String name;
        bool folder;
        vork::String size;
        vork::String date;
    };
    void onActivated(int row);
    void onSelected(const vork::ModelSelection& selection);
    bool list(const vork::String& folder);
    void record(const vork::String& folder);
    void confirmName();
    int rowOfSelection() const;
    int rowOf(const vork::ModelSelection& selection) const;
    const Entry* find(const vork::String& name) const;

    vork::gui::wx::StandardItemGrid* list_;
    wxWindow* nameLabel_;
    wxTextCtrl* name_;
    vork::String folder_;
    vork::String patterns_ { "*" };
    std::vector<Entry> entries_;
    std::vector<vork::String> history_;
    int historyIndex_ = -1;
    std::unique_ptr<FilePlacesModel> places_;
};

/// The browser's tool strip: back, forward, up, refresh, new folder, the file-type filter and the
/// favourite folders. Every tool does nothing until a browser is linked.
class FileBrowserToolBar : public wxAuiToolBar, public vork::GuardedObject
{
public:
    explicit FileBrowserToolBar(wxWindow* parent);
    ~FileBrowserToolBar() override;
    /// Loads the favourites kept in that folder (created when missing).
    void setFavouritesFolder(const vork::String& folder);
    void link(FileBrowserPanel* browser);
    /// Description|pattern pairs; the first is chosen and handed to the browser.
    void setFilter(const vork::String& filter);
    /// The chosen pattern's extensions with their dots (".qorvx7", ".a;.b"); empty for "*".
    vork::String currentExtension() const;
    void showPlace(const vork::String& folder);

    /// Adds the browser's folder as a favourite under the name; false when none was added.
    bool addFavourite(const vork::String& name);
    /// Removes the chosen favourite and its link file; false (kept) when the file cannot go.
    bool removeFavourite();
    /// Chooses the favourite's row and goes to its folder.
    void chooseFavourite(int row);
    /// Shows the first favourite of that folder in the selector, or none.
    void selectFavouriteFor(const vork::String& folder);
    FavouriteLinks& favourites() { return *favourites_; }
    wxChoice* favouritesChoice() const { return favouriteChoice_; }
    wxChoice* typesChoice() const { return types_; }
    wxTextCtrl* placeField() const { return place_; }
    /// The tool ids, for tests and accelerators.
    enum Tool : int { ToolBack = wxID_HIGHEST + 600, ToolForward, ToolUp, ToolRefresh, ToolNewFolder, ToolAddFavourite,
        ToolRemoveFavourite };

private:
    void applyChoice();
    void fillFavourites();
    void onTool(wxCommandEvent& event);

    wxTextCtrl* place_;
    wxChoice* types_;
    wxChoice* favouriteChoice_;
    std::unique_ptr<FavouriteLinks> favourites_;
    std::vector<vork::String> patterns_;
    vork::GuardedPtr<FileBrowserPanel> browser_;
};
