// The tree proxy, which flattens a hierarchical source into the rows a tree grid paints (top-level
// rows and, under every expanded row, its children), and the index-list model over chosen source
// indexes.
#pragma once

#include "vork/model/model_proxy.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vork {

/// Remembers expanded rows in a tree of nodes that mirrors only the expanded (or once expanded)
/// part of the source; expansion changes are passed on to the source's setExpanded.
class ModelProxyTree : public ModelProxy
{
public:
    struct Node
    {
        static constexpr std::uint32_t ExpandedBit = 0x80000000u;

        ModelIndex index; ///< the source item
        int visibleRows = 0; ///< proxy rows below the node while expanded, else 0
        std::uint32_t flags = 0;
        std::vector<std::unique_ptr<Node>> children; ///< ordered by source row

        bool expanded() const { return (flags & ExpandedBit) != 0; }
        int depth() const { return static_cast<int>(flags & ~ExpandedBit); }
        int row() const { return index.row(); }
        /// The child of that source row, or null.
        Node* child(int sourceRow) const;
    };

    ModelProxyTree() = default;
    ~ModelProxyTree() override;

    /// True when the row became expanded (then counts are recomputed and everything announced).
    bool expand(const ModelIndex& index);
    /// True when an expanded row was collapsed; its node and descendants are kept.
    bool collapse(const ModelIndex& index);
    bool setRowExpanded(const ModelIndex& index, bool expanded);
    /// Flips the row's expansion when it has children.
    void toggle(const ModelIndex& index);
    void expandAll(bool expand);
    /// Source ancestors of the row that are not category rows (flag 0x10).
    int depth(const ModelIndex& index) const;
    /// Expands the ancestors of an index of the bottom model of the chain.
    void expandAncestors(const ModelIndex& baseIndex);
    /// Applies the source's stored expansion to a source index and, depth first, its children.
    void restoreExpansion(const ModelIndex& sourceIndex);
    /// Drops every node, then restores the source's stored expansion.
    void rebuild();

    /// 0 once the source is gone.
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    ModelIndex parent(const ModelIndex& index) const override;
    bool dropSelection(
        int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out) override;
    bool isRowExpanded(const ModelIndex& index) const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelIndex mapToBase(const ModelIndex& index) const override;
    ModelIndex mapFromBase(const ModelIndex& index) const override;
    void announceSource(Model* source) override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceAboutToReset() override;
    void onSourceReset() override;
    void onSourceDataChanged(const ModelSelection& cells, const Model* model) override;

    const Node& rootNode() const { return root_; }

private:
    struct Location
    {
        Node* node = nullptr; ///< parent node of the row
        int sourceRow = -1;
    };

    Location locate(int row) const;
    void recomputeCounts();
    int computeVisible(Node& node, Model& src);
    void clearCache() const;
    /// Source ancestors of index, top-level first (index itself excluded).
    std::vector<ModelIndex> ancestors(const ModelIndex& index) const;
    /// Node of a source parent (may be collapsed), or null.
    Node* nodeOf(const ModelIndex& sourceParent);
    /// Proxy row of source row s under parent, or -1; throughSubtree adds s's visible rows.
    int proxyRowOf(const ModelIndex& sourceParent, int s, bool throughSubtree);
    static int positionWithin(const Node& node, int sourceRow);
    static Node* insertChild(Node& parent, std::unique_ptr<Node> child);

    Node root_;
    mutable int cacheRow_ = -1;
    mutable Node* cacheNode_ = nullptr;
    mutable int cacheSourceRow_ = -1;
    bool updating_ = false;
};

/// A model over an explicit list of source indexes in the owner's order. It does not follow the
/// source's signals; the owner announces changes after refilling.
class ModelProxyIndexList : public Model
{
public:
    ModelProxyIndexList() = default;
    ~ModelProxyIndexList() override;

    /// Clears the list and stores the source; connects and emits nothing.
    void setSource(Model* model);
    void append(const ModelIndex& sourceIndex) { list_.push_back(sourceIndex); }
    void clear() { list_.clear(); }
    int count() const { return static_cast<int>(list_.size()); }
    bool isEmpty() const { return list_.empty(); }
    const std::vector<ModelIndex>& list() const { return list_; }
    /// The source lives and 0 <= row < count.
    bool isValidRow(const ModelIndex& index) const;

    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    Model* sourceModel() const override;
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelIndex mapToBase(const ModelIndex& index) const override;
    ModelIndex mapFromBase(const ModelIndex& index) const override;

private:
    GuardedPtr<Model> source_;
    std::vector<ModelIndex> list_;
};

} // namespace vork
