// FileBrowserPanel: the address bar, the folder tree and one folder's sub-folders and the files of the
// chosen type in a grid list, with the file-name field and a navigation history; FileBrowserToolBar:
// back, forward, up, refresh, new folder, the root tools, the file-type filter and the favourite
// folders, each tool an action with its accelerator in the top-level window.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/aui/auibar.h>
#include <wx/panel.h>

#include <memory>
#include <utility>
#include <vector>

class FavouriteLinks;
class FilePlacesModel;
class FilePlacesPanel;
class wxTextCtrl;
class wxWindow;

namespace vork {
class Archive;
class ModelSelection;
}

namespace vork::gui::wx {
class ComboBox;
class FileAddressBar;
class FileListGrid;
class FileTreeGrid;
class Splitter;
class UiAction;
}

class FileBrowserPanel : public wxPanel, public vork::GuardedObject
{
public:
    /// Folders only: the address bar and the folder tree, without the file list and name field.
    /// The places pane (off in the program) shares the left side with the tree.
    explicit FileBrowserPanel(wxWindow* parent, bool foldersOnly = false, bool showPlaces = false);
    ~FileBrowserPanel() override;

    /// Goes to a folder, or to a file's folder with the file's name in the name field; the history
    /// records a new folder. False when the path is neither (nothing changes then).
    bool navigateTo(const vork::String& path);
    /// navigateTo, kept for the dialog's callers.
    bool showFolder(const vork::String& folder) { return navigateTo(folder); }
    /// Lists the folder (sub-folders and the files matching the patterns; the list's worker thread
    /// delivers them, see listing), records it in the history and tells folderChanged; false when it
    /// is no folder.
    bool setFolder(const vork::String& folder);
    /// Lists the folder shown again (files added or removed since appear or go) and reloads the
    /// folder tree; false when no folder is shown or it is gone (the list then stays as it was).
    bool refresh();
    /// The history: back and forward move within it and answer false at its ends.
    bool back();
    bool forward();
    bool canGoBack() const { return historyIndex_ > 0; }
    bool canGoForward() const { return historyIndex_ >= 0 && historyIndex_ + 1 < static_cast<int>(history_.size()); }
    const std::vector<vork::String>& history() const { return history_; }
    int historyIndex() const { return historyIndex_; }
    /// The parent of the folder shown (through the folder tree); false at the top.
    bool up();
    /// Offers to create a missing folder (its parent must exist), then goes there; answered No, goes
    /// to the nearest folder that exists. With displayName the text is parsed as the shell parses a
    /// display name, else taken as a file-system path. False when nothing was shown.
    bool ensureFolder(const vork::String& path, bool displayName = false);
    /// The tool strip offers "Goto Root Folder" and "Set As Root Folder" when on (set it before the
    /// strip builds its tools); their clicks come as goToRootRequested and setRootRequested.
    void setRootCommands(bool on) { rootCommands_ = on; }
    bool rootCommands() const { return rootCommands_; }
    /// Makes a folder "New Folder" (numbered when taken) in the folder shown and selects it once the
    /// list shows it; its path, or empty when it could not be made.
    vork::String newFolder();
    const vork::String& folder() const { return folder_; }
    /// Patterns separated by ";" ("*.qorvx7"); "*" lists every file.
    void setPatterns(const vork::String& patterns);
    void setFileName(const vork::String& name);
    vork::String fileName() const;
    /// The path chosen: the selected file when the name field shows its name, else the name field
    /// joined with the folder (an absolute name stands alone). A path that does not exist, or names
    /// a file without any extension, gets the extension (".qorvx7", or several separated by ";", of
    /// which the first is added) unless it already ends in one of them. Empty without a name.
    vork::String resultPath(const vork::String& extension = vork::String()) const;
    /// The path as a save takes it: an existing file as named, else the first of the extensions
    /// (".a;.b") added unless the name already ends in one of them.
    static vork::String withListedExtension(const vork::String& path, const vork::String& extension);
    vork::String selectedPath(const vork::String& defaultExtension = vork::String()) const
    {
        return resultPath(defaultExtension);
    }
    /// Whether a listing asked for has not arrived yet (the list still shows the previous one).
    bool listing() const;
    /// The names listed, in list order (sorted as the list's header says).
    std::vector<vork::String> listedNames() const;
    /// Activates a listed entry as a double click does: a folder is entered, a file is activated.
    void activate(const vork::String& name);
    /// Selects a listed entry as a click does (the name field follows); false when it is not listed.
    bool select(const vork::String& name);
    /// Selects several listed entries at once; false when one is not listed (nothing changes).
    bool select(const std::vector<vork::String>& names);
    /// The entry the list's selection holds; empty without one.
    vork::String selectedName() const;
    /// The modification date the list shows for a listed entry.
    vork::String dateText(const vork::String& name) const;
    /// Null in folders-only mode.
    vork::gui::wx::FileListGrid* list() const { return list_; }
    vork::gui::wx::FileAddressBar* addressBar() const { return addressBar_; }
    /// Null with neither tree nor places.
    vork::gui::wx::FileTreeGrid* folderTree() const { return tree_; }
    vork::gui::wx::Splitter* mainSplitter() const { return mainSplitter_; }
    vork::gui::wx::Splitter* leftSplitter() const { return leftSplitter_; }
    /// The browser's places: empty unless the places pane is shown.
    FilePlacesModel* places() const;
    FilePlacesPanel* placesPanel() const { return placesPanel_; }
    wxTextCtrl* nameField() const { return name_; }
    wxWindow* nameLabel() const { return nameLabel_; }
    /// The list's sort mode (0 unsorted, 1 ascending, 2 descending) in the group "sort", and the
    /// splitters' states as "main_splitter" and "left_splitter" of the group "v"; a missing or
    /// unreadable value keeps the current one.
    void serialize(vork::Archive& archive);
    int sortMode() const;

    vork::Signal<vork::String> folderChanged;
    vork::Signal<vork::String> fileSelected;
    vork::Signal<vork::String> fileActivated;
    /// A listing arrived and the list shows it.
    vork::Signal<> listed;
    /// Enter in the name field with a name that holds no wildcard.
    vork::Signal<> nameConfirmed;
    /// The strip's root tools, handled by the browser's holder.
    vork::Signal<> goToRootRequested;
    vork::Signal<> setRootRequested;

private:
    void onActivated(const vork::String& path);
    void buildFileArea(wxWindow* area);
    void onTreePath(const vork::String& folder);
    void showInBars(const vork::String& folder);
    void relayoutTree();
    void onSelected();
    void onListed();
    bool list(const vork::String& folder);
    void record(const vork::String& folder);
    void confirmName();
    /// The list model's row of the listed entry; -1 when it is not listed.
    int rowOfName(const vork::String& name) const;

    vork::gui::wx::FileAddressBar* addressBar_ = nullptr;
    vork::gui::wx::Splitter* mainSplitter_ = nullptr;
    vork::gui::wx::Splitter* leftSplitter_ = nullptr;
    vork::gui::wx::FileTreeGrid* tree_ = nullptr;
    FilePlacesPanel* placesPanel_ = nullptr;
    vork::gui::wx::FileListGrid* list_ = nullptr;
    wxWindow* nameLabel_ = nullptr;
    wxTextCtrl* name_ = nullptr;
    bool syncingBars_ = false;
    bool rootCommands_ = false;
    vork::String folder_;
    vork::String patterns_ { "*" };
    vork::String listedFolder_; ///< the folder the list was last pointed at
    vork::String pendingSelect_; ///< selected once the next listing arrives
    bool listingArrived_ = false;
    std::vector<vork::String> history_;
    int historyIndex_ = -1;
    std::unique_ptr<FilePlacesModel> places_;
};

/// The browser's tool strip: back, forward, up, refresh, new folder, the root tools, the file-type
/// filter and the favourite folders. Every tool does nothing until a browser is attached.
class FileBrowserToolBar : public wxAuiToolBar, public vork::GuardedObject
{
public:
    explicit FileBrowserToolBar(wxWindow* parent);
    ~FileBrowserToolBar() override;
    /// Loads the favourites kept in that folder (created when missing).
    void setFavouritesFolder(const vork::String& folder);
    /// Attaches the browser (once, before buildTools).
    void setPanel(FileBrowserPanel* browser);
    /// Puts the tools and controls on the strip; Refresh and the root tools only with a browser
    /// (the root tools when its root commands are on). Each tool is an action of the first
    /// top-level parent, whose accelerators (F5: Refresh) work in that window.
    void buildTools();
    /// setPanel, then buildTools.
    void link(FileBrowserPanel* browser);
    /// Description|pattern pairs; the first is chosen and handed to the browser.
    void setFilter(const vork::String& filter);
    /// The chosen pattern's extensions with their dots (".qorvx7", ".a;.b"); empty for "*".
    vork::String currentExtension() const;

    /// Adds the browser's folder as a favourite under the name; false when none was added.
    bool addFavourite(const vork::String& name);
    /// Removes the chosen favourite and its link file; false (kept) when the file cannot go.
    bool removeFavourite();
    /// Chooses the favourite's row and goes to its folder.
    void chooseFavourite(int row);
    /// Shows the first favourite of that folder in the selector, or none.
    void selectFavouriteFor(const vork::String& folder);
    FavouriteLinks& favourites() { return *favourites_; }
    /// The favourites selector: lists the favourites model's rows and follows its changes.
    vork::gui::wx::ComboBox* favouritesChoice() const { return favouriteChoice_; }
    vork::gui::wx::ComboBox* typesChoice() const { return types_; }
    /// The tools; each has an action with an id of its own (action(tool)->id()).
    enum Tool : int { ToolBack = wxID_HIGHEST + 600, ToolForward, ToolUp, ToolRefresh, ToolNewFolder, ToolAddFavourite,
        ToolRemoveFavourite, ToolGotoRoot, ToolSetRoot };
    /// The tool's action; null when the strip has no such tool.
    vork::gui::wx::UiAction* action(int tool) const;

private:
    void applyChoice();
    void fillFavourites();
    void runTool(int tool);

    vork::gui::wx::ComboBox* types_;
    vork::gui::wx::ComboBox* favouriteChoice_;
    vork::RefCountedGuardedPtr<FavouriteLinks> favourites_;
    std::vector<vork::String> patterns_;
    vork::GuardedPtr<FileBrowserPanel> browser_;
    std::vector<std::pair<int, std::unique_ptr<vork::gui::wx::UiAction>>> actions_;
    wxWindow* actionOwner_ = nullptr;
    bool built_ = false;
};
