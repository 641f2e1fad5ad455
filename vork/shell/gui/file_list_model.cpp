/*
 * Holds the rows of one shell folder and answers the grid's questions about them. Changes of path,
 * pattern or mode, folder watch notices and renames all end in refresh, which posts a request to
 * the listing thread and remembers its generation number. The thread's completed signal leads to
 * onListingFinished, which replaces the items only if that number is still the newest. File data,
 * sort keys, type names and icons are filled into the items on first use, so const methods write
 * to them too. The renderer maps grid cells back to this model before it picks an icon.
 */
#include "vork/shell/gui/file_list_model.h"

#include "platform/shell/shell.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/grid/abstract_grid.h"
#include "vork/shell/gui/file_info.h"
#include "vork/sys/directory_watcher.h"
#include "vork/value/datetime.h"

#include <climits>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace vork::gui::wx {

using namespace platform::shell;
using platform::com::ComPtr;
using platform::com::S_OK;

class FileListModelPrivate : public GuardedObject
{
public:
    wxWindow* owner = nullptr;
    int mode = 2;
    ShellPath folder;
    String pattern;
    FileListThread thread;
    DirectoryWatcher watcher;
    WatchConnection watch;
    // Number of the last request posted, while shown is the number of the listing now in items.
    // They differ as long as a listing is outstanding.
    std::int32_t generation = -1;
    std::int32_t shown = -1;
    std::vector<std::unique_ptr<FileListItem>> items;
};

// ---- numbers ------------------------------------------------------------------------------------

NumberGrouping userNumberGrouping()
{
    NumberGrouping out;
    // Builds a separate locale object from the environment, leaving the process's own locale
    // alone. On failure both fields stay empty and groupDigits returns plain digits.
    locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return out;
    // These strings belong to the locale object, so both must be copied before it is freed.
    const char* separator = ::nl_langinfo_l(THOUSEP, locale);
    const char* grouping = ::nl_langinfo_l(GROUPING, locale);
    if (separator)
        out.separator = String::fromUtf8(separator, std::strlen(separator));
    if (grouping)
        out.grouping = grouping;
    ::freelocale(locale);
    return out;
}

// With sizes 3 then 2, 12345678 is cut at 3, 5 and 7 digits from the right; the next cut, 9, is
// past the 8 digits, so the result is 1,23,45,678.
String groupDigits(std::uint64_t value, const NumberGrouping& grouping)
{
    const std::string digits = std::to_string(value);
    if (grouping.separator.empty() || grouping.grouping.empty())
        return String(digits.c_str());
    // group sizes from the right: each byte one group, the last one repeating
    std::vector<std::size_t> cuts; // digits counted from the right where a separator goes
    std::size_t at = 0;
    std::size_t g = 0;
    int size = 0;
    for (;;) {
        // Once the bytes are used up this block is skipped and size keeps its value, which makes
        // the last group repeat.
        if (g < grouping.grouping.size()) {
            const int c = static_cast<unsigned char>(grouping.grouping[g++]);
            if (c == 0) {
                g = grouping.grouping.size(); // 0 repeats the group before
                if (size <= 0)
                    break;
            } else if (c == CHAR_MAX) {
                // CHAR_MAX leaves all remaining digits in one group: sizes 3, CHAR_MAX turn
                // 1234567 into 1234,567.
                break;
            } else {
                size = c;
            }
        }
        if (size <= 0)
            break;
        at += static_cast<std::size_t>(size);
        // Stopping on equality keeps a separator from being due in front of the first digit, as
        // with "123" and a group of 3.
        if (at >= digits.size())
            break;
        cuts.push_back(at);
    }
    String out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t fromRight = digits.size() - i;
        if (i > 0 && std::find(cuts.begin(), cuts.end(), fromRight) != cuts.end())
            out += grouping.separator;
        out += wchar_t(digits[i]);
    }
    return out;
}

String fileSizeText(std::uint64_t bytes, const NumberGrouping& grouping)
{
    // Integer division: 1023 bytes show as "0 KB" and 2000000 as 1953 KB, with the separator
    // added.
    return groupDigits(bytes / 1024, grouping) + L" KB";
}

// ---- the model ------------------------------------------------------------------------------------

FileListModel::FileListModel(wxWindow* owner)
    : d_(std::make_unique<FileListModelPrivate>())
{
    d_->owner = owner;
    // Connected before the thread starts, so no completion can come without a receiver.
    d_->thread.completed.connect(this, &FileListModel::onListingFinished);
    d_->thread.start();
}

FileListModel::~FileListModel()
{
    // The watch goes first because its handler calls refresh, which posts to the thread that is
    // stopped next.
    d_->watch.release();
    d_->thread.stop();
    DirectoryWatcher::stop(d_->watcher);
}

// The bounds check the other row methods rely on; an invalid index with a negative row gives null.
// The item belongs to the model and may be gone once the next listing is taken, so don't keep the
// pointer.
FileListItem* FileListModel::itemAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(d_->items.size()))
        return nullptr;
    return d_->items[static_cast<std::size_t>(row)].get();
}

bool FileListModel::isItemRow(int row) const
{
    return itemAt(row) != nullptr;
}

int FileListModel::columnKind(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return FileColumnNone;
    return columns_[static_cast<std::size_t>(column)];
}

const ShellPath& FileListModel::folder() const
{
    return d_->folder;
}

const String& FileListModel::pattern() const
{
    return d_->pattern;
}

int FileListModel::mode() const
{
    return d_->mode;
}

wxWindow* FileListModel::owner() const
{
    return d_->owner;
}

std::int32_t FileListModel::generation() const
{
    return d_->generation;
}

std::int32_t FileListModel::shownGeneration() const
{
    return d_->shown;
}

void FileListModel::readFileData(FileListItem& item) const
{
    // A size of 0 is not trusted as final, so a file still being filled gets its real size on a
    // later call. Items that stay at 0 are queried on each call.
    if (item.fileDataRead && item.size != 0)
        return;
    if (item.parsingName.empty()) {
        std::wstring path;
        if (SHGetPathFromIDListW(item.idList.get(), path))
            item.parsingName = String(path);
    }
    String path = item.parsingName;
    // Works on a copy, so parsingName keeps its trailing separator. "/data/" is queried as
    // "/data", while the length test leaves "/" whole.
    if (path.size() > 1 && (path.Last() == L'\\' || path.Last() == L'/'))
        path.RemoveLast();
    FileInfo info;
    // On failure the item keeps what it had, and fileDataRead is not set, so the next call tries
    // again.
    if (!getFileInfo(path, info))
        return;
    item.attributes = info.attributes;
    item.size = info.size;
    item.creationTime = info.creationTime;
    item.lastWriteTime = info.lastWriteTime;
    item.lastAccessTime = info.lastAccessTime;
    item.fileDataRead = true;
}

bool FileListModel::isFolder(int row) const
{
    FileListItem* item = itemAt(row);
    if (!item)
        return false;
    readFileData(*item);
    return (item->attributes & FileAttributeFolder) != 0;
}

// Built once per item: a folder "Docs" gives a tab followed by "docs", a file "Notes.txt" gives
// "notes.txt". Only ASCII letters are lowered.
const String& FileListModel::sortKey(FileListItem& item) const
{
    if (item.sortKey.empty()) {
        readFileData(item);
        String name = item.name;
        const std::size_t slash = name.find_last_of(L"/\\");
        if (slash != String::npos)
            name = name.mid(slash + 1);
        for (std::size_t i = 0; i < name.size(); ++i) {
            const wchar_t c = name[i];
            if (c >= L'A' && c <= L'Z')
                name[i] = wchar_t(c - L'A' + L'a');
        }
        // A tab compares below every printable character, so folders come before files in
        // ascending order. The attributes must have been read by now, which is why readFileData
        // runs first.
        if (item.attributes & FileAttributeFolder)
            name.prepend(L"\t");
        item.sortKey = name;
    }
    return item.sortKey;
}

const String& FileListModel::typeName(FileListItem& item) const
{
    // Kept in the item because finding the description can mean opening MIME database files.
    if (!item.typeNameKnown())
        item.setTypeName(shellTypeDescription(item.idList.get()));
    return item.typeName();
}

String FileListModel::text(const ModelIndex& index, int kind) const
{
    FileListItem* item = itemAt(index.row());
    if (!item)
        return String();
    switch (columnKind(index.column())) {
    case FileColumnName:
        if (kind == RoleDisplay)
            return item->name;
        if (kind == RoleAltText) {
            // The path is made on first request and shared with readFileData through parsingName.
            if (item->parsingName.empty()) {
                std::wstring path;
                if (SHGetPathFromIDListW(item->idList.get(), path))
                    item->parsingName = String(path);
            }
            return item->parsingName;
        }
        if (kind == RoleSourceValue)
            return item->editingName();
        return String();
    // From here on the kind is ignored: these columns give the same text whatever role is asked
    // for.
    case FileColumnSize:
        readFileData(*item);
        if (item->attributes & FileAttributeFolder)
            return String();
        return fileSizeText(item->size, userNumberGrouping());
    case FileColumnType:
        return typeName(*item);
    case FileColumnModified:
        readFileData(*item);
        return formatFileTime(item->lastWriteTime);
    case FileColumnCreated:
        readFileData(*item);
        return formatFileTime(item->creationTime);
    case FileColumnAccessed:
        readFileData(*item);
        return formatFileTime(item->lastAccessTime);
    default:
        return String();
    }
}

Variant FileListModel::data(const ModelIndex& index, int role) const
{
    FileListItem* item = itemAt(index.row());
    if (item && role == RoleIcon)
        return Variant(icon(index.row()));
    if (item && role == RoleSortKey) {
        switch (columnKind(index.column())) {
        case FileColumnName:
            return Variant(sortKey(*item));
        case FileColumnSize:
            readFileData(*item);
            // The raw number, not the text, is the key: as text "10 KB" would sort before "9 KB".
            return Variant(item->size);
        case FileColumnType:
            return Variant(typeName(*item));
        case FileColumnModified:
            readFileData(*item);
            return Variant(item->lastWriteTime);
        case FileColumnCreated:
            readFileData(*item);
            return Variant(item->creationTime);
        case FileColumnAccessed:
            readFileData(*item);
            return Variant(item->lastAccessTime);
        default:
            break;
        }
    }
    // Other roles, rows without an item and columns without a kind are left to the base class.
    return Model::data(index, role);
}

Icon FileListModel::icon(int row) const
{
    FileListItem* item = itemAt(row);
    if (!item || !item->idList)
        return Icon();
    // A null pointer means not looked up yet; a stored null icon means the theme had none, and the
    // search is not repeated on every paint.
    if (item->icon)
        return *item->icon;
    Icon made = shellIcon(item->idList.get(), SHGFI_SMALLICON);
    if (made.isNull())
        made = shellIcon(item->idList.get(), SHGFI_SMALLICON | SHGFI_OPENICON);
    item->icon = std::make_shared<const Icon>(made);
    return made;
}

void FileListModel::notifyIndex(const ModelIndex& index, int kind, const Variant& value)
{
    // Other kinds are ignored. The result of the rename is dropped, since renameItem lists the
    // folder again and the rows then show the name really in force.
    if (kind == RoleSourceValue && isItemRow(index.row()))
        renameItem(index.row(), value.toString());
}

bool FileListModel::renameItem(int row, const String& name)
{
    FileListItem* item = itemAt(row);
    if (!item || !item->idList)
        return false;
    ComPtr<IShellFolder> parent;
    const ITEMIDLIST* last = nullptr;
    if (SHBindToParent(item->idList.get(), IShellFolder::iid, parent.putVoid(), &last) != S_OK || !parent)
        return false;
    // The null last argument declines the renamed item's new ID list. The row is not patched here;
    // the refresh below, which also runs after a refusal, brings the current names.
    const bool renamed = parent->SetNameOf(d_->owner, last, name.wc_str(), SHGDN_FOREDITING, nullptr) == S_OK;
    refresh();
    return renamed;
}

int FileListModel::rowCount(const ModelIndex&) const
{
    return static_cast<int>(d_->items.size());
}

int FileListModel::columnCount(const ModelIndex&) const
{
    return static_cast<int>(columns_.size());
}

String FileListModel::columnTitle(int column, const ModelIndex&) const
{
    switch (columnKind(column)) {
    case FileColumnName:
        return translate("Name");
    case FileColumnSize:
        return translate("Size");
    case FileColumnType:
        return translate("Type");
    case FileColumnModified:
        return translate("Date Modified");
    case FileColumnCreated:
        return translate("Date Created");
    default:
        return String();
    }
}

void FileListModel::setColumns(const std::vector<int>& kinds)
{
    const int before = static_cast<int>(columns_.size());
    columns_ = kinds;
    const int after = static_cast<int>(columns_.size());
    // Going from 1 column to 4 announces the removal of 0..0 and the insertion of 0..3. With an
    // equal count only the contents changed, and the notice at the end is enough.
    if (after != before) {
        notifyColumnsRemoved(ModelIndex(), 0, before - 1);
        notifyColumnsInserted(ModelIndex(), 0, after - 1);
    }
    notifyAllChanged();
}

void FileListModel::setPath(const ShellPath& path)
{
    // The folder must be stored before refresh, which reads it for the request. The old folder's
    // rows stay visible until the new listing arrives.
    d_->folder = path;
    refresh();
    d_->watch.release();
    const String folderPath = path.fileSystemPath();
    // Folders without a file system path get no watch, so their list changes only through an
    // explicit refresh.
    if (!folderPath.empty())
        d_->watch = DirectoryWatcher::watch(d_->watcher, folderPath, this, &FileListModel::onFolderChanged);
}

void FileListModel::onFolderChanged(const String&)
{
    // The reported path is not used; the whole folder is listed again.
    refresh();
}

void FileListModel::setPattern(const String& pattern)
{
    d_->pattern = pattern;
    refresh();
}

void FileListModel::setMode(int mode)
{
    d_->mode = mode;
    refresh();
}

void FileListModel::refresh()
{
    FileListRequest request;
    request.owner = d_->owner;
    // With no folder set, or with the desktop, the request's folder stays unset, so the lister
    // sees both cases alike.
    if (d_->folder.isValid() && !d_->folder.isDesktop())
        request.folder.reset(d_->folder.getIdList());
    request.filter = d_->pattern;
    // Mode 0 gives false/false, mode 1 true/true, and mode 2 or any other value true/false.
    request.includeFolders = d_->mode != 0;
    request.foldersOnly = d_->mode == 1;
    d_->generation = d_->thread.postRequest(request);
}

void FileListModel::onListingFinished(std::int32_t generation)
{
    beginReset();
    // If requests 4 and 5 are out and 4 finishes first, 4 is not 5, so the items stay and its
    // results are not taken. The reset is still announced; beginReset has to come before the items
    // are replaced.
    if (generation == d_->generation && d_->thread.takeResults(generation, d_->items))
        d_->shown = generation;
    reset();
}

ShellPath FileListModel::itemPath(int row) const
{
    FileListItem* item = itemAt(row);
    if (!item || !item->idList)
        return ShellPath();
    return ShellPath::fromIdList(item->idList.get());
}

ModelIndex FileListModel::indexOfPath(const ShellPath& path) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (itemPath(row) == path)
            return ModelIndex(row, -1);
    return ModelIndex();
}

// Each path is searched from the top, building a ShellPath per row: 50 paths in a folder of 1000
// rows can take 50000 comparisons.
ModelSelection FileListModel::selectionOfPaths(const std::vector<ShellPath>& paths) const
{
    ModelSelection selection;
    for (const ShellPath& path : paths) {
        const ModelIndex found = indexOfPath(path);
        if (found.isValid())
            selection.add(found);
    }
    return selection;
}

// ---- the renderer ---------------------------------------------------------------------------------

FileListModelRenderer::FileListModelRenderer(FileListModel* model)
    : model_(model)
{
}

void FileListModelRenderer::paint(GridCellPaintContext& context)
{
    FileListModel* model = model_.get();
    // The guarded pointer turns null when the model is destroyed before the renderer; cells are
    // then drawn as plain text without asking it.
    if (!model) {
        prepareCellText(context);
        narrowByMargins(context, policy.marginX, policy.marginY);
        policy.drawBackground(context);
        policy.drawText(context);
        return;
    }
    ModelIndex index = context.grid ? context.grid->index(context.row, context.column) : ModelIndex();
    if (context.grid) {
        // The grid may show a sort proxy, whose row numbers differ from this model's. Without the
        // mapping, a sorted list would put icons beside the wrong names.
        Model* shown = context.grid->model();
        if (shown && shown != model)
            index = shown->mapToModel(index, model);
    }
    prepareCellText(context);
    // Without a grid the index is invalid, isItemRow is false and the cell is drawn without an
    // icon.
    if (model->isItemRow(index.row()) && model->columnKind(index.column()) == FileColumnName)
        drawIcon(context, model->icon(index.row()));
    else
        draw(context, wxBitmap());
}

} // namespace vork::gui::wx
