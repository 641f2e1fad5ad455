// The favourite folders of the file browser: one shell link file per favourite, named by a fresh
// UUID, in one favourites folder; the rows are the links in the order they were loaded or added.
#pragma once

#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/shell/shell_path.h"

/// One column: the link's description, else its target's display name (kind 5); the target's
/// file-system path (kind 6).
class ShellLinkTraits : public vork::FieldTraits<vork::ShellLink>
{
public:
    ShellLinkTraits();
    static vork::String displayText(const vork::ShellLink& link);
};

class FavouriteLinks : public vork::DequeModel<vork::ShellLink, ShellLinkTraits>
{
public:
    /// Empties the rows, keeps the folder (created with its parents when missing) and appends every
    /// "*.lnk" file in it that loads; files that do not load are skipped.
    void loadFolder(const vork::String& folder);
    /// Saves a link to the target with that name as "<UUID>.lnk" in the folder and appends it; false
    /// (nothing changed) when the file cannot be written or no folder is loaded.
    bool addLink(const vork::ShellPath& target, const vork::String& name);
    /// Deletes the row's link file, then the row; false (row kept) when the file cannot be deleted.
    bool removeLink(int row);
    const vork::String& folder() const { return folder_; }
    const vork::ShellLink* link(int row) const { return validRow(row) ? &at(row) : nullptr; }
    /// The first row whose target equals the path; -1 for none.
    int rowOf(const vork::ShellPath& target) const;

    /// Display texts ignoring case.
    int compare(const vork::ModelIndex& a, const vork::ModelIndex& b) const override;

private:
    void appendRow(vork::ShellLink link);

    vork::String folder_;
};
