/*
 * Shows shell folders as a sortable file list and as a folder tree, with renaming, context menus
 * and file drag and drop. The list reads its model through a sort proxy, so rows on screen and
 * rows of the model differ and are mapped before items are looked up. Selections are kept as shell
 * paths, because a reload replaces the rows; updating_ mutes selection handling while the code
 * itself changes the selection. Dropped files reach dropFiles through small drop targets on the
 * viewports, and the move is checked before any file is touched. Calls that may run foreign code
 * or an event loop are often followed by a GuardedPtr test, as the grid can be gone by then.
 */
#include "vork/shell/gui/file_grids.h"

#include "platform/shell/shell.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/gui/drag_drop.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/text_edit.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

namespace vork::gui::wx {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

namespace {

/// A file name the user typed that stays inside its folder.
bool isPlainName(const String& name)
{
    // Both separators are refused, so "a/b" and "a\b" fail, as do the empty name and an embedded
    // null character.
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == String::npos
        && name.find(wchar_t(0)) == String::npos;
}

/// The lexically normal form of an absolute path; empty for a relative one.
std::filesystem::path normalPath(const String& text)
{
    std::filesystem::path p = nativePath(text);
    if (!p.is_absolute())
        return {};
    // "/a/b/../c/" becomes "/a/c/", which has no file name part, so the last line returns "/a/c".
    // A root is returned as it is. Without this, equal folders could compare as different in
    // moveDroppedFiles.
    p = p.lexically_normal();
    if (p.has_filename() || p == p.root_path())
        return p;
    return p.parent_path(); // a trailing separator
}

// Compares whole components, not characters: "/a/bc" is not within "/a/b". A path counts as within
// itself. The end of the path is tested before it is dereferenced, since the folder may be the
// longer one.
bool within(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f)
            return false;
    return true;
}

/// Moves the files into the target folder: absolute paths only, none of them the target's own
/// folder entry or an ancestor of the target (a folder into itself), checked for every file.
bool moveDroppedFiles(const std::vector<String>& files, const String& targetFolder)
{
    const std::filesystem::path target = normalPath(targetFolder);
    // normalPath gives an empty path for a relative target, so that is refused here too.
    if (files.empty() || target.empty())
        return false;
    std::vector<String> sources;
    for (const String& file : files) {
        const std::filesystem::path source = normalPath(file);
        if (source.empty() || source == source.root_path())
            return false;
        // With target "/a/b", the source "/a/b/x" is refused because it already lies there, and
        // "/a" because it would move into itself.
        if (source.parent_path() == target || within(target, source))
            return false;
        sources.push_back(fromNativePath(source));
    }
    // Reached only after the whole list has passed, so one refused file means that nothing is
    // moved.
    return moveFilesTo(sources, fromNativePath(target));
}

/// The folder a drop onto the item at the path goes into: the item itself, or its parent for a
/// file.
String dropFolderOf(const ShellPath& item)
{
    // An empty result means there is no folder to drop into; both dropFiles methods then refuse
    // the drop.
    if (!item.isValid())
        return String();
    if (item.isFile())
        return item.getParent().fileSystemPath();
    return item.fileSystemPath();
}

} // namespace

// "*.cpp;;*.h" gives "*.cpp, *.h": the empty field between the semicolons is skipped. An empty
// pattern, or one made of semicolons alone, reads as all files.
String describePatterns(const String& pattern)
{
    std::vector<String> parts;
    String rest = pattern;
    while (!rest.empty()) {
        const String part = rest.BeforeFirst(L';');
        // After the last field AfterFirst finds no semicolon and returns an empty string, which
        // ends the loop.
        rest = rest.AfterFirst(L';');
        if (part.empty())
            continue;
        // One catch-all makes the other patterns pointless, so "*.txt;*.*" is described as all
        // files.
        if (part == L"*" || part == L"*.*")
            return translate("All Files");
        parts.push_back(part);
    }
    if (parts.empty())
        return translate("All Files");
    String out;
    for (const String& p : parts) {
        if (!out.empty())
            out += L", ";
        out += p;
    }
    return out;
}

// ---- the file list grid -------------------------------------------------------------------------

FileListGrid::FileListGrid(wxWindow* parent, long)
    : AbstractModelGrid(parent, wxHSCROLL | wxVSCROLL)
    , model_(new FileListModel(this))
    , proxy_(new ModelProxySort)
{
    // The chain is model, sort proxy, grid. Sorting changes the proxy's order, while the rows used
    // with model_ stay those of the model.
    proxy_->setSource(model_.get());
    setModel(proxy_.get());
    HeaderViewGridAdapter* adapter = createHeaderView(this);
    header_ = adapter->view();
    header_->enableClickSorting();
    header_->sortOrderChanged.connect(proxy_.get(), &ModelProxySort::setSort);
    // A new order moves rows away from under an open editor, so the edit is committed when the
    // sort changes.
    header_->sortOrderChanged.connect(this, [this] { endEdit(CloseEditorAction::Commit); });
    setDefaultRenderer(RCPtr<IGridCellRenderer>(new FileListModelRenderer(model_.get())));
    setColumns({ FileColumnName, FileColumnSize, FileColumnType, FileColumnModified });
    header_->setSortIndicator(0, VorkWxHeaderSortUp);

    // The viewport takes ownership of the drop target. It is set there, not on the grid, so that
    // drop positions arrive in viewport coordinates.
    viewport()->SetDropTarget(new FileListGridDropTarget(this));
    setSelectionBehavior(1);
    setEditTriggers(0x58);
    sourceSelectionChanged.connect(this, &FileListGrid::onSelectionChanged);
    indexActivated.connect(this, &FileListGrid::activateCurrent);
    // a new listing replaces the rows under the selection: the paths, not the rows, are kept
    model_->modelAboutToBeReset.connect(this, [this] { updating_ = true; });
    // The other half of the reset handling: selection changes are ignored from the start of the
    // reset until restoreSelection has put the remembered paths back and cleared updating_.
    model_->dataChanged.connect(this, &FileListGrid::restoreSelection);
    setEllipsizeText(true);
    invalidateAll();
    // the grid tracks presses for dragging while this signal has slots
    cellDragStarted.connect(this, &FileListGrid::dragOut);
    setNoDragThreshold(false);
}

FileListGrid::~FileListGrid()
{
    // The editor is closed while the members of this class still exist, because closing goes
    // through closeEditor and uses closingEditor_.
    endEdit(CloseEditorAction::Cancel);
}

ModelProxySort* FileListGrid::sortProxy() const
{
    return proxy_.get();
}

void FileListGrid::setColumns(const std::vector<int>& kinds)
{
    model_->setColumns(kinds);
    std::unique_ptr<wxScreenDC> dc = screenDcWithDefaultFont();
    // A sample text somewhat longer than a date with time sets the starting width of every column,
    // whatever its kind.
    const int width = dc->GetTextExtent(L"9999-99-99 99:99ZZZX").GetWidth();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The column is the position in kinds, not the kind itself; the header, sizes and
        // alignment go by position.
        const int column = static_cast<int>(i);
        setColumnSize(column, static_cast<float>(width));
        setColumnAlignment(kinds[i] == FileColumnSize ? 2 : 0, column);
        // Sizes and dates prefer descending order, so the largest or newest files come first;
        // names and types prefer ascending.
        const bool descending
            = kinds[i] == FileColumnSize || kinds[i] == FileColumnModified || kinds[i] == FileColumnCreated;
        header_->setPreferredSort(column, descending ? VorkWxHeaderSortDown : VorkWxHeaderSortUp);
    }
    // The sort in force lives in the proxy, so the header's arrow is read back from there after
    // the columns change.
    const ModelSortMode mode = proxy_->sortMode();
    header_->setSortIndicator(proxy_->sortColumn(),
        mode == ModelSortMode::Ascending        ? VorkWxHeaderSortUp
            : mode == ModelSortMode::Descending ? VorkWxHeaderSortDown
                                                : VorkWxHeaderSortNone);
}

void FileListGrid::setPath(const ShellPath& path)
{
    // The busy cursor lasts until the method returns.
    wxBusyCursor busy;
    model_->setPath(path);
}

void FileListGrid::navigateInto(const String& name)
{
    // A name that yields no valid child leaves the list in its present folder.
    const ShellPath child = model_->folder().child(name);
    if (child.isValid())
        setPath(child);
}

void FileListGrid::setPattern(const String& pattern)
{
    pattern_ = pattern;
    description_ = describePatterns(pattern);
    model_->setPattern(pattern);
}

void FileListGrid::showFoldersAndFiles()
{
    model_->setMode(2);
}

void FileListGrid::refresh()
{
    model_->refresh();
}

String FileListGrid::askFolderName()
{
    wxTextEntryDialog dialog(this, translate("Name for New Folder"), translate("New Folder"), String(),
        wxOK | wxCANCEL | wxCENTRE);
    dialog.CentreOnParent();
    // Cancelling and confirming an empty field give the same empty string, which createNewFolder
    // turns down through isPlainName.
    return dialog.ShowModal() == wxID_OK ? String(dialog.GetValue()) : String();
}

void FileListGrid::createNewFolder()
{
    const String name = askFolderName();
    if (!isPlainName(name))
        return; // a path would make folders outside the current one
    // A shell folder without a file-system path cannot take a new directory this way.
    const String folder = model_->folder().fileSystemPath();
    if (folder.empty())
        return;
    createDirectories(joinPath(folder, name));
    refresh();
    navigateInto(name);
}

void FileListGrid::stretchNameColumn()
{
    setStretchColumn(0);
    stretchColumn(0);
}

int FileListGrid::firstSelectedRow() const
{
    // The selection is in model rows, so the result fits model_ and not the row on screen. It is
    // -1 when nothing is selected.
    const ModelSelection& selection = const_cast<FileListGrid*>(this)->sourceSelection();
    return selection.isEmpty() ? -1 : selection.at(0).row();
}

String FileListGrid::currentName() const
{
    return rowName(firstSelectedRow());
}

String FileListGrid::currentPathText() const
{
    // Read from the remembered paths rather than the live selection, so the answer holds while a
    // reload is replacing the rows.
    return remembered_.empty() ? String() : remembered_.front().fileSystemPath();
}

const ShellPath& FileListGrid::currentFolder() const
{
    return model_->folder();
}

void FileListGrid::selectedPaths(std::vector<ShellPath>& out) const
{
    out = remembered_;
}

ShellPath FileListGrid::rowPath(int row) const
{
    return model_->itemPath(row);
}

String FileListGrid::rowName(int row) const
{
    const FileListItem* item = model_->itemAt(row);
    return item ? item->name : String();
}

void FileListGrid::onSelectionChanged()
{
    // During a reset the selection empties by itself; taking that over would lose the paths that
    // restoreSelection needs.
    if (updating_)
        return;
    remembered_.clear();
    for (const ModelIndex& i : sourceSelection())
        if (model_->isItemRow(i.row()))
            remembered_.push_back(model_->itemPath(i.row()));
    // The text signal is a fallback: it is emitted only when the path signal has no live slots.
    // With slots on both, only the path signal fires. An emptied selection is reported as a
    // default path or an empty text.
    if (selectedPathChanged.impl()->liveSlotCount() > 0)
        selectedPathChanged.emit(remembered_.empty() ? ShellPath() : remembered_.front());
    else if (selectedPathTextChanged.impl()->liveSlotCount() > 0)
        selectedPathTextChanged.emit(currentPathText());
}

void FileListGrid::restoreSelection()
{
    // The remembered paths are looked up in the new rows. If a file moved from row 3 to row 5, row
    // 5 gets selected.
    const ModelSelection wanted = model_->selectionOfPaths(remembered_);
    if (!(wanted == sourceSelection())) {
        // Keeps onSelectionChanged from rewriting remembered_ and announcing a selection the user
        // did not make.
        updating_ = true;
        selectSource(wanted);
    }
    // Cleared even when the selection already matched, since the reset had set it.
    updating_ = false;
}

void FileListGrid::activateCurrent()
{
    const int row = firstSelectedRow();
    if (!model_->isItemRow(row))
        return;
    // A slot on itemActivated replaces the folder and file signals; these two are used only
    // without one.
    if (itemActivated.impl()->liveSlotCount() > 0) {
        itemActivated.emit(model_->itemPath(row));
        return;
    }
    // The name is copied before emitting, because a slot may load another folder and replace the
    // rows.
    const String name = rowName(row);
    if (model_->isFolder(row))
        folderActivated.emit(name);
    else
        fileActivated.emit(name);
}

void FileListGrid::onViewportKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Activation runs slots that may destroy the grid, so the base class gets the key only if the
    // grid is still there.
    GuardedPtr<FileListGrid> self(this);
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        activateCurrent();
    if (self)
        AbstractModelGrid::onViewportKeyDown(event);
}

void FileListGrid::onContextMenu(wxContextMenuEvent& event)
{
    GuardedPtr<FileListGrid> self(this);
    AbstractModelGrid::onContextMenu(event);
    if (self)
        showContextMenu(event.GetPosition(), this);
}

bool FileListGrid::showContextMenu(const wxPoint& screenPoint, ShellRenameHandler* renameHandler)
{
    std::vector<IdListPtr> lists;
    std::vector<const ITEMIDLIST*> items;
    int renameRow = -1;
    ComPtr<IShellFolder> folder;
    for (const ModelIndex& i : sourceSelection()) {
        const FileListItem* item = model_->itemAt(i.row());
        if (!item || !item->idList)
            continue;
        // The first usable item supplies both the row to rename and the parent folder. One folder
        // object serves the whole menu, which works because the listed items share a parent.
        if (renameRow < 0) {
            renameRow = i.row();
            const ITEMIDLIST* last = nullptr;
            if (SHBindToParent(item->idList.get(), IShellFolder::iid, folder.putVoid(), &last) != S_OK)
                folder = ComPtr<IShellFolder>();
        }
        // The shell wants item lists relative to the parent folder, so only the last part is
        // cloned. lists owns the clones and items merely points at them, so lists must live until
        // the menu returns.
        lists.emplace_back(ILClone(ILFindLastID(item->idList.get())));
        items.push_back(lists.back().get());
    }
    // Without a selected item the menu is that of the folder itself. Its commands may change the
    // contents, hence the refresh.
    if (items.empty()) {
        showShellFolderMenu(this, model_->folder().node(), screenPoint);
        model_->refresh();
        return true;
    }
    if (!folder)
        return false;
    const bool done = showShellItemMenu(this, folder.get(), static_cast<unsigned>(items.size()), items.data(),
        screenPoint, renameHandler, renameRow);
    if (done)
        model_->refresh();
    return done;
}

void FileListGrid::rename(int row)
{
    Model* shown = model();
    if (!shown)
        return;
    // The row comes in as a model row and is mapped to the shown row; a row that is not shown
    // gives an invalid index and no edit.
    const ModelIndex index = shown->mapFromBase(ModelIndex(row, 0));
    if (!index.isValid())
        return;
    // beginEdit is given no row, so the wanted row is made the sole selection first.
    ModelSelection one;
    one.select(ModelIndex(index.row(), -1));
    setSelection(one);
    beginEdit(true);
}

bool FileListGrid::renameItem(const ShellPath& item, const String& name)
{
    platform::shell::IdListPtr list(item.getIdList());
    ComPtr<IShellFolder> parent;
    const ITEMIDLIST* last = nullptr;
    bool renamed = false;
    // last points into list, not to a copy, so list has to stay alive until SetNameOf returns.
    if (list && SHBindToParent(list.get(), IShellFolder::iid, parent.putVoid(), &last) == S_OK)
        renamed = parent->SetNameOf(this, last, name.wc_str(), SHGDN_FOREDITING, nullptr) == S_OK;
    // Done after a failure as well, so that the list shows the name the item really has.
    model_->refresh();
    return renamed;
}

wxWindow* FileListGrid::createEditor(int row, int column)
{
    Model* shown = model();
    if (!shown || row < 0)
        return nullptr;
    // The grid passes a row on screen; the item is found by the model row behind it. A negative
    // column is taken as column 0.
    const int modelRow = shown->mapToBase(shown->index(row, std::max(column, 0))).row();
    const FileListItem* item = model_->itemAt(modelRow);
    // An empty ID list stands for the Desktop itself, which has no last part to rename.
    if (!item || !item->idList || ILGetCount(item->idList.get()) < 1)
        return nullptr;
    const String name = model_->text(ModelIndex(modelRow, 0), RoleSourceValue);
    if (name.empty())
        return nullptr;
    // The path is captured instead of the row, as sorting or a reload may put another item in that
    // row before the commit.
    const ShellPath path = model_->itemPath(modelRow);
    auto* editor = new TextEdit(viewport(), name, wxBORDER_SIMPLE);
    nameEditor_ = editor;
    GuardedPtr<TextEdit> guardEditor(editor);
    GuardedPtr<FileListGrid> guardGrid(this);
    editor->textCommitted.connect(editor, [guardEditor, guardGrid, path](const String& text) {
        FileListGrid* grid = guardGrid.get();
        if (!guardEditor.get() || !grid)
            return;
        grid->renameItem(path, text);
        // Set when the commit comes out of closeEditor: the editor is already closing, so no
        // second close is queued.
        if (grid->closingEditor_)
            return;
        // The rename is done. The commit may come from the editor's own key or focus event, and a
        // control must not be destroyed inside its own event: the editor closes right after it.
        grid->CallAfter([guardEditor, guardGrid] {
            // By the time this runs the grid or the editor may be gone, or a different editor may
            // be open; only the one that committed is closed.
            FileListGrid* g = guardGrid.get();
            if (g && guardEditor.get() && g->editor() == guardEditor.get())
                g->endEdit(CloseEditorAction::Cancel);
        });
    });
    return editor;
}

void FileListGrid::closeEditor(wxWindow*& editor, CloseEditorAction action)
{
    // Tells the commit handler in createEditor that a commit arriving during this call belongs to
    // the closing itself.
    closingEditor_ = true;
    AbstractModelGrid::closeEditor(editor, action);
    closingEditor_ = false;
}

void FileListGrid::destroyEditor(wxWindow* editor)
{
    // Destroy deletes a child window at once, which is why createEditor delays the close after a
    // commit.
    if (editor)
        editor->Destroy();
}

std::vector<String> FileListGrid::dragPaths() const
{
    std::vector<String> paths;
    for (const ModelIndex& i : const_cast<FileListGrid*>(this)->sourceSelection()) {
        FileListItem* item = model_->itemAt(i.row());
        if (!item)
            continue;
        // Items for which the model gives no path text are left out of the drag.
        const String path = model_->text(ModelIndex(i.row(), 0), RoleAltText);
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

wxDragResult FileListGrid::runDragSource(wxFileDataObject& data)
{
    wxDropSource source(data, this);
    return source.DoDragDrop(wxDrag_AllowMove);
}

void FileListGrid::dragOut()
{
    const std::vector<String> paths = dragPaths();
    wxFileDataObject data;
    for (const String& p : paths)
        data.AddFile(p);
    // DoDragDrop runs until the button is released and handles events meanwhile, so the grid may
    // be gone when it returns.
    GuardedPtr<FileListGrid> self(this);
    runDragSource(data);
    DragEventHandler::endDragNow(true);
    if (self)
        model_->refresh();
}

bool FileListGrid::dropFiles(const wxPoint& viewportPoint, const std::vector<String>& files)
{
    // Cleared before the checks, so that the marked row does not stay behind on an early return.
    setDropTarget(ModelIndex());
    if (files.empty())
        return false;
    String folder;
    const ModelIndex at = indexAtWindowPoint(viewportPoint);
    // The point leads to a shown index and then to a model row. Empty space gives -1, and the drop
    // then goes into the listed folder.
    const int row = at.isValid() && model() ? model()->mapToBase(at).row() : -1;
    if (model_->isItemRow(row))
        folder = dropFolderOf(model_->itemPath(row));
    else
        folder = model_->folder().fileSystemPath();
    if (folder.empty())
        return false;
    const bool moved = moveDroppedFiles(files, folder);
    // Refreshed whatever the result, since a failed move may still have moved some of the files.
    model_->refresh();
    return moved;
}

// ---- the folder tree grid -----------------------------------------------------------------------

FileTreeGrid::FileTreeGrid(wxWindow* parent)
    : AbstractTreeGrid(parent, wxHSCROLL | wxVSCROLL)
    , model_(new FileTreeModel(this))
{
    // One object serves as model, renderer and editor factory, so the destructor has to detach it
    // from all three roles.
    setModel(model_.get());
    setRenderer(model_.get());
    setEditorFactory(model_.get());
    selectionChanged.connect(this, &FileTreeGrid::onTreeSelectionChanged);
    expansionChanged.connect(this, &FileTreeGrid::fitColumn);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the grid's own size handling run too.
        event.Skip();
        fitColumn();
    });
    // Folders not yet loaded when setPath was called are reached here: each change of the data
    // gives a pending reveal another try.
    model_->dataChanged.connect(this, &FileTreeGrid::reveal);
    fitColumn();
    viewport()->SetDropTarget(new FileTreeGridDropTarget(this));
    cellDragStarted.connect(this, &FileTreeGrid::dragOut);
    setNoDragThreshold(false);
}

FileTreeGrid::~FileTreeGrid()
{
    // the grid lets go of the model before its own members go
    setRenderer(nullptr);
    setEditorFactory(nullptr);
    clearModel();
}

void FileTreeGrid::fitColumn()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int width = 0;
    Model* shown = model();
    for (int row = 0; shown && row < rowCount(); ++row) {
        const ModelIndex i = index(row, 0);
        const ModelIndex source = shown->mapToModel(i, model_.get());
        const String text = model_->text(source, RoleDisplay);
        // A text 80 wide at depth 2 with an indentation of 16 needs 80 + 32 + 72 = 184. In a
        // viewport 300 wide the column still becomes 300, so it fills the view.
        width = std::max(width, dc.GetTextExtent(text).GetWidth() + indentation() * depth(i) + 72);
    }
    width = std::max(width, viewport()->GetClientSize().GetWidth());
    if (columnCount() > 0)
        setColumnSize(0, static_cast<float>(width));
}

void FileTreeGrid::onTreeSelectionChanged()
{
    if (updating_)
        return;
    // A choice by the user ends a pending reveal; otherwise folders loaded later would pull the
    // selection back to the old target.
    revealPending_ = false;
    const ModelSelection& selection = sourceSelection();
    if (selection.isEmpty())
        return;
    const ShellPath path = model_->pathAt(selection.at(0));
    // Selecting the current path again is not announced.
    if (path.isValid() && path != currentPath_) {
        currentPath_ = path;
        announce();
    }
}

void FileTreeGrid::announce()
{
    GuardedPtr<FileTreeGrid> self(this);
    // A slot may call setPath and change currentPath_; the copy makes both signals carry the same
    // location.
    const ShellPath path = currentPath_;
    pathSelected.emit(path);
    if (self)
        pathTextSelected.emit(path.fileSystemPath());
}

void FileTreeGrid::setPath(const ShellPath& path, bool expand)
{
    // The state is set before announcing, so slots already see the new path. Unlike a selection by
    // the user, this announces even an unchanged path.
    revealPending_ = true;
    expandOnReveal_ = expand;
    currentPath_ = path;
    GuardedPtr<FileTreeGrid> self(this);
    announce();
    if (self)
        reveal();
}

void FileTreeGrid::goUp()
{
    updating_ = true;
    setPath(currentPath_.getParent(), expandOnReveal_);
    updating_ = false;
    announce();
}

void FileTreeGrid::refresh()
{
    model_->refresh();
}

void FileTreeGrid::reveal()
{
    if (!revealPending_)
        return;
    // The former value is put back at the end rather than false, because goUp calls this with
    // updating_ already set.
    const bool wasUpdating = updating_;
    updating_ = true;
    // The node found need not be the target. For "/a/b/c", if findNode gives "/a", that node is
    // selected and expanded and the reveal stays pending; a later change of the data may then lead
    // to "/a/b" and on to the target.
    FileTreeNode* node = model_->findNode(currentPath_);
    if (node) {
        bool expand = true;
        if (ShellPath::fromNode(node->value.item) == currentPath_) {
            revealPending_ = false;
            // The caller's wish about expanding applies to the target alone; folders on the way
            // are expanded regardless, to get at their children.
            expand = expandOnReveal_;
        }
        const ModelIndex index = model_->indexOf(node);
        selectSource(ModelSelection(index));
        ensureSourceIndexVisible(index);
        if (expand)
            setSourceExpanded(index, true);
    }
    updating_ = wasUpdating;
}

void FileTreeGrid::onContextMenu(wxContextMenuEvent& event)
{
    const ModelSelection& selection = sourceSelection();
    // With nothing selected the model gets an invalid index.
    model_->showContextMenu(selection.isEmpty() ? ModelIndex() : selection.at(0), this, event.GetPosition());
}

std::vector<String> FileTreeGrid::dragPaths() const
{
    std::vector<String> paths;
    for (const ModelIndex& i : const_cast<FileTreeGrid*>(this)->sourceSelection()) {
        const String path = model_->pathAt(i).fileSystemPath();
        // Folders without a file-system path cannot be dragged as files.
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

wxDragResult FileTreeGrid::runDragSource(wxFileDataObject& data)
{
    wxDropSource source(data, this);
    return source.DoDragDrop(wxDrag_AllowMove);
}

void FileTreeGrid::dragOut()
{
    const std::vector<String> paths = dragPaths();
    if (paths.empty())
        return;
    wxFileDataObject data;
    for (const String& p : paths)
        data.AddFile(p);
    GuardedPtr<FileTreeGrid> self(this);
    runDragSource(data);
    DragEventHandler::endDragNow(true);
    if (self)
        model_->refresh();
}

bool FileTreeGrid::dropFiles(const wxPoint& viewportPoint, const std::vector<String>& files)
{
    setDropTarget(ModelIndex());
    const ModelIndex at = indexAtWindowPoint(viewportPoint);
    Model* shown = model();
    // Unlike the list, the tree has no folder of its own to fall back on, so a drop on empty space
    // is refused.
    if (!at.isValid() || !shown)
        return false;
    // The shown index is mapped to the tree model before its path is asked for.
    const String folder = dropFolderOf(model_->pathAt(shown->mapToModel(at, model_.get())));
    if (folder.empty())
        return false;
    const bool moved = moveDroppedFiles(files, folder);
    model_->refresh();
    return moved;
}

// ---- drop targets ---------------------------------------------------------------------------------

namespace {

std::vector<String> namesOf(const wxArrayString& files)
{
    std::vector<String> out;
    for (const wxString& f : files)
        out.emplace_back(f);
    return out;
}

} // namespace

FileListGridDropTarget::FileListGridDropTarget(FileListGrid* grid)
    : grid_(grid)
{
}

wxDragResult FileListGridDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    // Marks the item under the pointer; an invalid index over empty space removes the mark.
    grid_->setDropTarget(grid_->indexAtWindowPoint(wxPoint(x, y)));
    return wxDragCopy;
}

void FileListGridDropTarget::OnLeave()
{
    grid_->setDropTarget(ModelIndex());
}

bool FileListGridDropTarget::OnDrop(wxCoord, wxCoord)
{
    // Accepting here lets wxWidgets fetch the data and go on to OnDropFiles, where the real checks
    // are made.
    return true;
}

bool FileListGridDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files)
{
    return grid_->dropFiles(wxPoint(x, y), namesOf(files));
}

FileTreeGridDropTarget::FileTreeGridDropTarget(FileTreeGrid* grid)
    : grid_(grid)
{
}

wxDragResult FileTreeGridDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    grid_->setDropTarget(grid_->indexAtWindowPoint(wxPoint(x, y)));
    return wxDragCopy;
}

void FileTreeGridDropTarget::OnLeave()
{
    // The pointer has left without a drop, so the mark is taken away.
    grid_->setDropTarget(ModelIndex());
}

bool FileTreeGridDropTarget::OnDrop(wxCoord, wxCoord)
{
    return true;
}

bool FileTreeGridDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files)
{
    // The result tells wxWidgets whether the files were taken.
    return grid_->dropFiles(wxPoint(x, y), namesOf(files));
}

} // namespace vork::gui::wx
