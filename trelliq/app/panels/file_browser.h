// FileBrowserPanel: one folder's sub-folders and the files of the chosen type in a grid list, with
// the file-name field; FileBrowserToolBar: the folder shown, up, refresh, favourites and the file-type
// filter.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/panel.h>

#include <vector>

class wxButton;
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

    /// Lists the folder (sub-folders first, then the files matching the patterns); false when it is
    /// no folder.
    bool showFolder(const vork::String& folder);
    /// Lists the folder shown again (files added or removed since appear or go); false when no
    /// folder is shown or it is gone (the list then stays as it was).
    bool refresh();
    const vork::String& folder() const { return folder_; }
    /// Patterns separated by ";" ("*.qorvx7"); "*" lists every file.
    void setPatterns(const vork::String& patterns);
    void setFileName(const vork::String& name);
    vork::String fileName() const;
    /// The folder joined with the name field (an absolute name stands alone); with a default
    /// extension (".qorvx7") a name without one receives it. Empty without a name.
    vork::String selectedPath(const vork::String& defaultExtension = vork::String()) const;
    /// The names listed, folders first, in list order.
    std::vector<vork::String> listedNames() const;
    /// Activates a listed entry as a double click does: a folder is entered, a file is activated.
    void activate(const vork::String& name);
    /// Selects a listed entry as a click does (the name field follows); false when it is not listed.
    bool select(const vork::String& name);
    /// The entry the list's selection holds; empty without one.
    vork::String selectedName() const;
    /// The size and date texts the list shows for a listed entry (empty for a folder's size).
    vork::String sizeText(const vork::String& name) const;
    vork::String dateText(const vork::String& name) const;
    vork::gui::wx::StandardItemGrid* list() const { return list_; }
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
    void onSelected(int row);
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
};

class FileBrowserToolBar : public wxPanel
{
public:
    explicit FileBrowserToolBar(wxWindow* parent);
    /// The folder the favourites button shows (created when used).
    void setFavouritesFolder(const vork::String& folder);
    void link(FileBrowserPanel* browser);
    /// Description|pattern pairs; the first is chosen and handed to the browser.
    void setFilter(const vork::String& filter);
    /// The chosen pattern's extension with its dot (".qorvx7"); empty for "*" or several patterns.
    vork::String currentExtension() const;
    void showPlace(const vork::String& folder);

private:
    void applyChoice();

    wxTextCtrl* place_;
    wxButton* up_;
    wxButton* refresh_;
    wxButton* favourites_;
    wxChoice* types_;
    std::vector<vork::String> patterns_;
    vork::String favouritesFolder_;
    vork::GuardedPtr<FileBrowserPanel> browser_;
};
