// The folder tree of the file browser: one top row, the Desktop, and below it every folder of the
// shell namespace that is a file-system folder or an ancestor of one. Folders are listed lazily,
// one per pass of the GUI loop, when their row count is first asked for; a background pass over
// the loaded tree takes the expander from folders that turn out to hold no sub-folders. GUI thread.
#pragma once

#include "vork/grid/tree_model.h"
#include "vork/shell/shell_path.h"
#include "vork/widgets/icon.h"

#include <memory>

class wxPoint;
class wxWindow;

namespace vork {

namespace gui::wx {
class AbstractGrid;
}

/// The value of a folder node.
struct FileTreeModelData
{
    ShellNode item; ///< the parent folder, the list relative to it and the absolute list
    String displayName;
    bool seen = true; ///< cleared and set again by a refresh
    gui::wx::Icon smallIcon;
    gui::wx::Icon smallOpenIcon;
    bool populated = false; ///< the children were listed, or the folder has no sub-folders
};

struct FileTreeModelNodeTraits : FieldTraits<FileTreeModelData>
{
};

using FileTreeNode = TTreeModelValueNode<FileTreeModelData>;

class FileTreeModelPrivate;

class FileTreeModel : public TTreeModel<FileTreeNode, FileTreeModelNodeTraits>
{
public:
    /// The owner is the grid that shows the model (not owned; may be null). The Desktop row is
    /// made and announced at once.
    explicit FileTreeModel(gui::wx::AbstractGrid* owner);
    ~FileTreeModel() override;

    /// The invalid index gives 1 (the Desktop); a folder not listed yet is queued for listing and
    /// counts the children it has so far.
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    /// True for the invalid index and for a folder not listed yet or with children.
    bool hasChildren(const ModelIndex& index) const override;
    bool canHaveChildren(const ModelIndex&) const override { return true; }

    /// Lists every loaded folder again: new folders are added at the end of their parent's rows,
    /// folders gone from disk are removed, the others keep their rows and children.
    void refresh();
    /// The shell path of an index's folder; empty for an index without a node.
    ShellPath pathAt(const ModelIndex& index) const;
    /// The deepest loaded folder along the path (the Desktop when nothing below it is loaded).
    /// Loads nothing.
    FileTreeNode* findNode(const ShellPath& path) const;
    /// The shell's menu of the index's folder at the screen point, then a refresh; false without a
    /// node.
    bool showContextMenu(const ModelIndex& index, wxWindow* window, const wxPoint& point);

    FileTreeNode* topItem() const { return topItem_.get(); }
    gui::wx::AbstractGrid* owner() const { return owner_; }
    /// Folders waiting to be listed.
    int pendingCount() const;
    /// Whether the sub-folder check is under way.
    bool checkRunning() const { return bool(cursor_); }

    /// The step of the sub-folder check: at most 2 ms or 32 folders, then it posts itself again.
    void checkStep();

private:
    friend class FileTreeModelPrivate;

    void queueLoad(FileTreeNode* node) const;
    void loadStep();
    void changeStep();
    void load(FileTreeNode* node);
    void populate(FileTreeNode* node, platform::shell::IShellFolder* folder,
        const platform::shell::ITEMIDLIST* parentAbsolute, bool refresh);
    /// True when it marked the folder as having no sub-folders.
    bool checkNode(FileTreeNode* node);
    void restartCheck();
    void stopCheck();

    gui::wx::AbstractGrid* owner_;
    NodePtr topItem_;
    NodePtr cursor_;
    std::unique_ptr<FileTreeModelPrivate> d_;
    Signal<> checkSignal_;
};

} // namespace vork
