// The file browser's two grids: the file list (a model grid over a sort proxy over its own file list
// model: sorting by the header, renaming in place, dragging files out, dropping files in, activation,
// a selection that survives refreshes) and the folder tree (a tree grid over its own folder tree
// model that follows and announces a current path and reveals it through lazy loading), with their
// file drop targets. A drop moves the files into the folder under the drop point. GUI thread.
#pragma once

#include "vork/grid/tree_grid.h"
#include "vork/shell/gui/context_menu.h"
#include "vork/shell/gui/file_list_model.h"
#include "vork/shell/gui/file_tree_model.h"

#include <wx/dnd.h>

#include <vector>

namespace vork {
class ModelProxySort;
}

namespace vork::gui::wx {

class HeaderView;
class TextEdit;

/// Starts in-place renaming of a model row.
class IRename
{
public:
    virtual ~IRename() = default;
    virtual void rename(int row) = 0;
};

class FileListGrid : public AbstractModelGrid, public IRename, public ShellRenameHandler
{
public:
    /// The style is not used: the grid scrolls both ways. Columns: name, size, type, date modified,
    /// sorted by name; folders and files are listed once a path is set.
    explicit FileListGrid(wxWindow* parent, long style = 0);
    ~FileListGrid() override;

    // --- the grid's own handling
    /// The model grid's handling, then the shell menu of the selected items (the folder's menu when
    /// none is selected).
    void onContextMenu(wxContextMenuEvent& event) override;
    /// An in-place name editor for the row's item; null for a row without an item.
    wxWindow* createEditor(int row, int column) override;
    /// Destroys the editor at once.
    void destroyEditor(wxWindow* editor) override;
    void closeEditor(wxWindow*& editor, CloseEditorAction action) override;
    /// Enter and keypad Enter activate the current item first.
    void onViewportKeyDown(wxKeyEvent& event) override;
    /// Maps the model row to the grid, selects it alone and starts editing it.
    void rename(int row) override;
    void startEditing(int row) override { rename(row); }

    // --- for the file browser
    void setColumns(const std::vector<int>& kinds);
    void setPath(const ShellPath& path);
    /// setPath to the current folder's child of that name, when it exists.
    void navigateInto(const String& name);
    /// The ";"-separated wildcard patterns of the files listed, and their description.
    void setPattern(const String& pattern);
    const String& pattern() const { return pattern_; }
    const String& patternDescription() const { return description_; }
    void showFoldersAndFiles();
    void refresh();
    /// Asks for a name and makes that folder in the current folder, then moves into it. Only a plain
    /// name is taken (no separator, not "." or "..").
    void createNewFolder();
    void stretchNameColumn();
    String currentName() const;
    String currentPathText() const;
    const ShellPath& currentFolder() const;
    void selectedPaths(std::vector<ShellPath>& out) const;
    /// Emits the activation signals for the first selected item.
    void activateCurrent();

    /// The shell menu of the context-menu event (see onContextMenu); true when a command was
    /// carried out or the folder menu was shown.
    bool showContextMenu(const wxPoint& screenPoint, ShellRenameHandler* rename);
    ShellPath rowPath(int row) const;
    String rowName(int row) const;
    /// Renames the item within its folder (a plain name only) and refreshes; false when the shell
    /// refused.
    bool renameItem(const ShellPath& item, const String& name);

    /// Moves the dropped files into the folder under the viewport point (the current folder where
    /// there is no item); false when nothing was done. Files are taken only as absolute paths; a
    /// drop of a file onto its own folder, or of a folder onto itself or a folder inside it, is
    /// refused whole.
    bool dropFiles(const wxPoint& viewportPoint, const std::vector<String>& files);
    /// The paths a drag out of the selection carries.
    std::vector<String> dragPaths() const;

    FileListModel* fileModel() const { return model_.get(); }
    ModelProxySort* sortProxy() const;
    HeaderView* headerView() const { return header_; }
    TextEdit* nameEditor() const { return nameEditor_.get(); }

    Signal<ShellPath> selectedPathChanged;
    Signal<const String&> selectedPathTextChanged;
    Signal<ShellPath> itemActivated;
    Signal<const String&> folderActivated;
    Signal<const String&> fileActivated;

protected:
    /// Runs the drag source with moving allowed; tests replace it.
    virtual wxDragResult runDragSource(wxFileDataObject& data);
    /// Asks for the new folder's name (empty: cancelled).
    virtual String askFolderName();

private:
    void onSelectionChanged();
    void restoreSelection();
    void dragOut();
    int firstSelectedRow() const;

    RefCountedGuardedPtr<FileListModel> model_;
    RefCountedGuardedPtr<ModelProxySort> proxy_;
    HeaderView* header_ = nullptr;
    String pattern_;
    String description_;
    GuardedPtr<TextEdit> nameEditor_;
    std::vector<ShellPath> remembered_;
    bool updating_ = false;
    bool closingEditor_ = false;
};

class FileTreeGrid : public AbstractTreeGrid
{
public:
    explicit FileTreeGrid(wxWindow* parent);
    ~FileTreeGrid() override;

    /// The shell menu of the first selected folder.
    void onContextMenu(wxContextMenuEvent& event) override;

    /// Takes the path as the current one, announces it and reveals it: loaded one level per pass,
    /// each level selected, the path's own folder expanded only when expand is set.
    void setPath(const ShellPath& path, bool expand);
    /// setPath to the parent of the current path, then announces once more.
    void goUp();
    void refresh();
    /// Column 0 as wide as the widest shown folder name with its indentation plus 72 pixels, and
    /// never narrower than the viewport.
    void fitColumn();

    /// Moves the dropped files into the folder under the viewport point; false when nothing was
    /// done (no folder there, or the rules of FileListGrid::dropFiles refuse the drop).
    bool dropFiles(const wxPoint& viewportPoint, const std::vector<String>& files);
    std::vector<String> dragPaths() const;

    FileTreeModel* treeModel() const { return model_.get(); }
    const ShellPath& currentPath() const { return currentPath_; }
    bool revealPending() const { return revealPending_; }

    Signal<ShellPath> pathSelected;
    Signal<const String&> pathTextSelected;

protected:
    virtual wxDragResult runDragSource(wxFileDataObject& data);

private:
    void onTreeSelectionChanged();
    void announce();
    void reveal();
    void dragOut();

    RefCountedGuardedPtr<FileTreeModel> model_;
    ShellPath currentPath_;
    bool updating_ = false;
    bool revealPending_ = false;
    bool expandOnReveal_ = false;
};

/// Moves dropped files into the folder of a file grid. Dragging over reports a copy (so that a drag
/// source told "move" does not delete the originals itself) although the drop moves the files.
class FileListGridDropTarget : public wxFileDropTarget
{
public:
    explicit FileListGridDropTarget(FileListGrid* grid);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult defaultResult) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    FileListGrid* grid_;
};

class FileTreeGridDropTarget : public wxFileDropTarget
{
public:
    explicit FileTreeGridDropTarget(FileTreeGrid* grid);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult defaultResult) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    FileTreeGrid* grid_;
};

/// The text of a pattern list for the user: the patterns joined by ", " ("*.txt, *.log"), or "All
/// Files" for an empty list or one that holds "*" or "*.*".
String describePatterns(const String& pattern);

} // namespace vork::gui::wx
