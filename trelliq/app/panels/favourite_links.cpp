/*
 * Keeps a list of favourites in which each row is a shell link stored as its own file in one
 * folder. loadFolder() chooses the folder and rebuilds the rows from it, and has to come before
 * addLink(), which refuses to work without one. Adding and removing change the file first and the
 * row only when that succeeded, so a failed file operation leaves the list as it was.
 */
#include "trelliq/app/panels/favourite_links.h"

#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/sys/uuid.h"

#include <algorithm>
#include <filesystem>

ShellLinkTraits::ShellLinkTraits()
{
    Field& field = addField(vork::String());
    field.displayText = [](const vork::ShellLink& link, const vork::ModelIndex&) { return displayText(link); };
    field.altText = [](const vork::ShellLink& link, const vork::ModelIndex&) { return link.target().fileSystemPath(); };
}

vork::String ShellLinkTraits::displayText(const vork::ShellLink& link)
{
    // The description given to addLink() as the name wins; a link without one is shown by its
    // target's name.
    return link.description().empty() ? link.target().displayName() : link.description();
}

void FavouriteLinks::loadFolder(const vork::String& folder)
{
    const int old = size();
    elements_.clear();
    // The count was taken before clearing: three old rows are announced as 0 to 2. An empty list
    // announces nothing, as its last row would be -1.
    if (old > 0)
        notifyRowsRemoved(vork::ModelIndex(), 0, old - 1);
    folder_ = folder;
    if (!vork::isDirectory(folder))
        vork::createDirectories(folder);
    std::vector<vork::String> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(vork::nativePath(folder), error)) {
        std::error_code typeError;
        if (!item.is_regular_file(typeError))
            continue;
        const vork::String path = vork::fromNativePath(item.path());
        if (vork::extensionLower(path) == vork::String("lnk"))
            files.push_back(path);
    }
    for (const vork::String& file : files) {
        vork::ShellLink link;
        // A file that does not load as a link is left out and stays on the disk.
        if (link.load(file))
            appendRow(std::move(link));
    }
}

bool FavouriteLinks::addLink(const vork::ShellPath& target, const vork::String& name)
{
    if (folder_.empty())
        return false;
    vork::ShellLink link;
    link.setTarget(target);
    link.setDescription(name);
    // The file name is a new UUID, so two favourites may have the same name, and a name may hold
    // characters that a file name cannot.
    const vork::String file = vork::joinPath(folder_, vork::uuidToString(vork::Uuid(true)) + ".lnk");
    if (!link.save(file))
        return false;
    appendRow(std::move(link));
    return true;
}

bool FavouriteLinks::removeLink(int row)
{
    if (!validRow(row))
        return false;
    // a write-protected link is kept, as the file's read-only attribute asks
    const vork::String file = at(row).linkFile();
    // A link whose file is already gone skips the deletion and just loses its row.
    if (!file.empty() && vork::pathExists(file) && (vork::isReadOnlyFile(file) || !vork::deleteFile(file)))
        return false;
    removeAt(row);
    return true;
}

int FavouriteLinks::rowOf(const vork::ShellPath& target) const
{
    for (int row = 0; row < size(); ++row)
        if (at(row).target() == target)
            return row;
    // No row has this target; with duplicates the loop has already returned the first.
    return -1;
}

int FavouriteLinks::compare(const vork::ModelIndex& a, const vork::ModelIndex& b) const
{
    // Case is ignored, so "Docs" and "docs" compare as equal.
    return text(a, vork::RoleDisplay).CmpNoCase(text(b, vork::RoleDisplay));
}

void FavouriteLinks::appendRow(vork::ShellLink link)
{
    append(std::move(link)); // announces the row
    reset();
}
