// The file browser's flat model of one shell folder: its files, folders or both, filtered by
// wildcard patterns, with selectable columns (name, size, type, dates). The folder is listed by the
// background lister and watched, so the list refreshes by itself; only the newest listing is shown.
// The renderer draws the name column with each item's icon. GUI thread.
#pragma once

#include "vork/grid/cell_renderer.h"
#include "vork/model/model.h"
#include "vork/shell/file_list_thread.h"
#include "vork/shell/shell_path.h"
#include "vork/widgets/icon.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

namespace vork::gui::wx {

/// Column kinds.
enum FileListColumn : int {
    FileColumnName = 0,
    FileColumnSize = 1,
    FileColumnType = 2,
    FileColumnModified = 3,
    FileColumnCreated = 4,
    FileColumnAccessed = 5,
    FileColumnNone = 6,
};

/// File attribute bit of a folder.
inline constexpr std::uint32_t FileAttributeFolder = 0x10;

/// How a locale groups the digits of whole numbers: the separator and the group sizes as the C
/// library gives them (each byte one group, the last one repeating; 0 or CHAR_MAX ends grouping).
struct NumberGrouping
{
    String separator;
    std::string grouping;
};

/// The grouping of the user's default locale (LC_ALL, LC_NUMERIC, LANG), whatever the process's own
/// locale is; none when the locale is not installed.
NumberGrouping userNumberGrouping();
/// The digits of value with the grouping's separators.
String groupDigits(std::uint64_t value, const NumberGrouping& grouping);
/// A file size as whole kilobytes (rounded down), grouped, with " KB".
String fileSizeText(std::uint64_t bytes, const NumberGrouping& grouping);

class FileListModelPrivate;

class FileListModel : public Model
{
public:
    /// owner is the grid: its window is handed to the shell and to the lister. The lister starts
    /// here; nothing is listed until a path is set. The mode starts at 2 (folders and files).
    explicit FileListModel(wxWindow* owner);
    /// Stops and joins the lister.
    ~FileListModel() override;

    /// By the column's kind: the name (kind 5), the path (6) and the editing name (13); the size in
    /// KB (empty for a folder); the type name; the three dates. Empty outside the items.
    String text(const ModelIndex& index, int kind) const override;
    /// Role 14 the sort key (name), the number (size, dates) or the type name; role 10 the icon.
    Variant data(const ModelIndex& index, int role) const override;
    /// Kind 13 renames the item to the value's text inside its folder, then lists again.
    void notifyIndex(const ModelIndex& index, int kind, const Variant& value) override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    /// "Name", "Size", "Type", "Date Modified", "Date Created"; empty for other kinds.
    String columnTitle(int column, const ModelIndex& parent = ModelIndex()) const override;
    /// Selectable and editable.
    std::uint32_t flags(const ModelIndex&) const override { return ItemSelectable | ItemEditable; }

    /// Replaces the column kinds; a changed count is announced as the removal of all old columns
    /// and the insertion of the new ones.
    void setColumns(const std::vector<int>& kinds);
    /// Shows the folder, lists it and watches it (replacing the previous watch).
    void setPath(const ShellPath& path);
    /// ";"-separated wildcard patterns for files (folders are always listed); lists again.
    void setPattern(const String& pattern);
    /// 0 files only, 1 folders only, other values both; lists again.
    void setMode(int mode);
    /// Hands a listing request to the lister; its result replaces the items when it is still the
    /// newest request.
    void refresh();

    FileListItem* itemAt(int row) const;
    bool isItemRow(int row) const;
    /// (row, -1) of the first item at the path, else the invalid index.
    ModelIndex indexOfPath(const ShellPath& path) const;
    /// The rows found for the paths, in order; paths not found are skipped.
    ModelSelection selectionOfPaths(const std::vector<ShellPath>& paths) const;
    /// The kind of a column, FileColumnNone outside the columns.
    int columnKind(int column) const;
    /// The item's icon (made on first use and kept), or the null icon.
    Icon icon(int row) const;
    /// The shell path of an item; empty outside the items.
    ShellPath itemPath(int row) const;
    /// Whether the item is a folder (its file data are read when needed).
    bool isFolder(int row) const;
    /// Renames the item inside its folder (the name is a plain name, never a path) and lists again;
    /// false when the shell refuses (the item is left as it was).
    bool renameItem(int row, const String& name);

    const ShellPath& folder() const;
    const String& pattern() const;
    int mode() const;
    wxWindow* owner() const;
    /// The generation of the newest listing request, -1 before the first.
    std::int32_t generation() const;
    /// The generation whose items are shown, -1 before the first listing arrived.
    std::int32_t shownGeneration() const;
    /// The lister's completion on the GUI thread: announces a reset, taking the lister's items
    /// first when the generation is the newest.
    void onListingFinished(std::int32_t generation);

private:
    void onFolderChanged(const String& path);
    /// Reads the file data when they were never read, or again while the size is 0.
    void readFileData(FileListItem& item) const;
    const String& sortKey(FileListItem& item) const;
    const String& typeName(FileListItem& item) const;

    std::unique_ptr<FileListModelPrivate> d_;
    std::vector<int> columns_ { FileColumnName };
};

/// Draws the name column with each item's icon; other columns, and every cell once the model is
/// gone, as text.
class FileListModelRenderer : public AbstractBitmapGridCellRenderer
{
public:
    explicit FileListModelRenderer(FileListModel* model);
    void paint(GridCellPaintContext& context) override;

private:
    GuardedPtr<FileListModel> model_;
};

} // namespace vork::gui::wx
