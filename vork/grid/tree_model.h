// The generic tree model: counted nodes that each hold one value and an ordered list of children
// under an invisible root. The model is also the cell renderer of its grid (icon and text) and its
// editor factory, so a tree grid needs nothing but the model. Columns come from the traits type, a
// field table over the node's value type.
#pragma once

#include "vork/grid/abstract_grid.h"
#include "vork/grid/cell_renderer.h"
#include "vork/model/field_traits.h"
#include "vork/model/model.h"
#include "vork/signals/refcount.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/icon.h"

#include <algorithm>
#include <vector>

namespace vork {

/// A tree node: parent pointer (not owning; null for the root and for a detached node) and the
/// children in display order (owning). Index convention: a child at position p of node N has the
/// index (p, column, N), or (p, column, no node) when N is the root.
template <class Node> class TTreeModelNode : public ModelPrivate
{
public:
    Node* parent = nullptr;
    std::vector<RCPtr<Node>> children;

    /// The position among the parent's children, -1 when not found there or without a parent.
    int position() const
    {
        if (!parent)
            return -1;
        const auto& siblings = parent->children;
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == this)
                return static_cast<int>(i);
        return -1;
    }

    /// The node's own index: its position under its parent, column 0, and the parent as node (none
    /// when the parent is a node without a parent, the root). The invalid index without a parent.
    ModelIndex ownIndex() const
    {
        if (!parent)
            return ModelIndex();
        return ModelIndex(position(), 0, parent->parent ? static_cast<ModelPrivate*>(parent) : nullptr);
    }

    /// Inserts at position (a negative position or one past the end appends). With a model, announces
    /// the new row under this node and then, pre-order, the descendants of the inserted node.
    void insertChild(int position, const RCPtr<Node>& node, Model* model)
    {
        node->parent = static_cast<Node*>(this);
        const int n = static_cast<int>(children.size());
        if (position < 0 || position > n)
            position = n;
        children.insert(children.begin() + position, node);
        if (model) {
            model->notifyRowsInserted(ownIndex(), position, position);
            node->announceDescendants(*model);
        }
    }
    void appendChild(const RCPtr<Node>& node, Model* model) { insertChild(-1, node, model); }

    /// rowsInserted (this node, 0, n - 1) when there are n > 0 children, then the same for each
    /// child in order.
    void announceDescendants(Model& model) const
    {
        if (children.empty())
            return;
        model.notifyRowsInserted(ownIndex(), 0, static_cast<int>(children.size()) - 1);
        for (const RCPtr<Node>& child : children)
            child->announceDescendants(model);
    }

    /// True when this node lies below (or is) the other.
    bool isWithin(const Node* other) const
    {
        for (const Node* n = static_cast<const Node*>(this); n; n = n->parent)
            if (n == other)
                return true;
        return false;
    }
};

template <class T> class TTreeModelValueNode : public TTreeModelNode<TTreeModelValueNode<T>>
{
public:
    using ValueType = T;
    TTreeModelValueNode() = default;
    explicit TTreeModelValueNode(T v)
        : value(std::move(v))
    {
    }
    T value;
};

/// The tree model over Node (a TTreeModelValueNode) with the column table Traits (a FieldTraits of
/// the node's value type). The renderer part is pinned: the model's own count decides its life, so
/// a grid must not hold the model through a counted renderer pointer.
template <class Node, class Traits>
class TTreeModel : public Model,
                   public gui::wx::AbstractBitmapGridCellRenderer,
                   public gui::wx::ModelEditorFactory
{
public:
    using NodePtr = RCPtr<Node>;
    using ValueType = typename Node::ValueType;

    TTreeModel()
        : root_(new Node)
    {
        gui::wx::AbstractBitmapGridCellRenderer::addReference();
    }
    ~TTreeModel() override = default;

    Traits& columns() { return columns_; }
    const Traits& columns() const { return columns_; }
    const NodePtr& root() const { return root_; }

    /// The node an index refers to: the index's row among the children of its node (the root when
    /// it has none); null for a negative row, a row past the children or a node of another type.
    Node* valueAt(const ModelIndex& index) const
    {
        if (index.row() < 0)
            return nullptr;
        Node* parent = root_.get();
        if (ModelPrivate* p = index.node()) {
            parent = dynamic_cast<Node*>(p);
            if (!parent)
                return nullptr;
        }
        if (index.row() >= static_cast<int>(parent->children.size()))
            return nullptr;
        return parent->children[static_cast<std::size_t>(index.row())].get();
    }

    /// The root gives the invalid index; a node gives (its position, 0, its parent or none for the
    /// root's children); a node without a parent the invalid index.
    ModelIndex indexOf(const Node* node) const
    {
        if (!node || node == root_.get() || !node->parent)
            return ModelIndex();
        return ModelIndex(node->position(), 0, node->parent == root_.get() ? nullptr : node->parent);
    }

    /// Appends node to parent (the root for null), announcing it, then notifyAllChanged.
    void appendNode(const NodePtr& node, Node* parent = nullptr)
    {
        (parent ? parent : root_.get())->appendChild(node, this);
        notifyAllChanged();
    }

    /// Takes the node out of its parent and announces the removed row; a node that its parent does
    /// not hold is left alone.
    void detachNode(Node* node)
    {
        if (!node || !node->parent)
            return;
        const int p = node->position();
        if (p < 0)
            return;
        Node* parent = node->parent;
        const ModelIndex parentIndex = indexOf(parent);
        NodePtr keep(node); // the node lives on for the caller
        node->parent = nullptr;
        parent->children.erase(parent->children.begin() + p);
        notifyRowsRemoved(parentIndex, p, p);
    }

    /// Depth-first successor: the first child, else the next sibling, else the next sibling of the
    /// nearest ancestor that has one; null at the end.
    static Node* nextNode(const Node* node)
    {
        if (!node)
            return nullptr;
        if (!node->children.empty())
            return node->children.front().get();
        for (const Node* n = node; n->parent; n = n->parent) {
            const auto& siblings = n->parent->children;
            const int p = n->position();
            if (p >= 0 && p + 1 < static_cast<int>(siblings.size()))
                return siblings[static_cast<std::size_t>(p + 1)].get();
        }
        return nullptr;
    }

    // --- the model
    String text(const ModelIndex& index, int kind) const override
    {
        const Node* n = valueAt(index);
        return n ? columns_.text(n->value, index, kind) : String();
    }
    Variant data(const ModelIndex& index, int role) const override
    {
        const Node* n = valueAt(index);
        return n ? columns_.data(n->value, index, role) : Variant();
    }
    bool setData(const ModelIndex& index, int role, const Variant& value) override
    {
        Node* n = valueAt(index);
        if (!n || !columns_.setData(n->value, index, role, value))
            return false;
        notifyDataChanged(ModelSelection(index));
        return true;
    }
    void notifyIndex(const ModelIndex& index, int, const Variant&) override
    {
        if (valueAt(index))
            notifyAllChanged();
    }
    /// The children of the parent's node; the invalid index counts the root's children, any other
    /// index that refers to no node has none.
    int rowCount(const ModelIndex& parent = ModelIndex()) const override
    {
        if (!parent.isValid())
            return static_cast<int>(root_->children.size());
        const Node* n = valueAt(parent);
        return n ? static_cast<int>(n->children.size()) : 0;
    }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return columns_.fieldCount(); }
    String columnTitle(int column, const ModelIndex& = ModelIndex()) const override
    {
        const auto* f = columns_.field(column);
        if (!f)
            return String();
        return f->titleDelegate ? f->titleDelegate(ValueType()) : f->title;
    }
    std::uint32_t flags(const ModelIndex& index) const override
    {
        const Node* n = valueAt(index);
        return n ? fieldFlags(n->value, index.column()) : 0;
    }
    Variant itemData(const ModelIndex& index, int role) const override
    {
        return columns_.data(ValueType(), ModelIndex(0, index.column()), role);
    }
    bool colour(const ModelIndex& index, int role, ModelColour& out) const override
    {
        const Node* n = valueAt(index);
        return n ? columns_.colour(n->value, index, role, out) : false;
    }
    bool hasChildren(const ModelIndex& index) const override
    {
        const Node* n = index.isValid() ? valueAt(index) : root_.get();
        return n && !n->children.empty();
    }
    bool canHaveChildren(const ModelIndex& index) const override { return TTreeModel::hasChildren(index); }
    int columnSpan(const ModelIndex&) const override { return 1; }
    int rowSpan(const ModelIndex&) const override { return 1; }
    ModelIndex index(int row, int column, const ModelIndex& parent = ModelIndex()) const override
    {
        Node* n = parent.isValid() ? valueAt(parent) : nullptr;
        return ModelIndex(row, column, n);
    }
    ModelIndex parent(const ModelIndex& index) const override
    {
        const Node* n = valueAt(index);
        if (!n || !n->parent || n->parent == root_.get())
            return ModelIndex();
        ModelIndex p = indexOf(n->parent);
        p.setColumn(index.column());
        return p;
    }
    bool removeSelection(const ModelSelection& selection) override
    {
        std::vector<NodePtr> nodes;
        for (const ModelIndex& i : selection)
            if (Node* n = valueAt(i))
                nodes.emplace_back(n);
        for (const NodePtr& n : nodes)
            if (n->parent)
                detachNode(n.get());
        return true;
    }

    /// Moves the selected nodes: action 2 into the target as its last children, 1 after it, any
    /// other value before it. False, changing nothing, without a target node or when the target
    /// lies in one of the moved nodes; a node below another selected node moves with it.
    bool dropSelection(
        int action, const ModelIndex& target, const ModelSelection& items, ModelSelection* out) override
    {
        NodePtr targetNode(valueAt(target));
        if (!targetNode)
            return false;
        std::vector<NodePtr> all;
        for (const ModelIndex& i : items)
            if (Node* n = valueAt(i))
                all.emplace_back(n);
        std::vector<NodePtr> moved;
        for (const NodePtr& n : all) {
            const bool below = std::any_of(all.begin(), all.end(), [&](const NodePtr& other) {
                return other != n && n->parent && n->parent->isWithin(other.get());
            });
            if (!below && std::find(moved.begin(), moved.end(), n) == moved.end())
                moved.push_back(n);
        }
        for (const NodePtr& n : moved)
            if (targetNode->isWithin(n.get()))
                return false;
        for (const NodePtr& n : moved)
            detachNode(n.get());
        if (action == 2) {
            for (const NodePtr& n : moved)
                appendNode(n, targetNode.get());
        } else {
            NodePtr reference = targetNode;
            bool append = false;
            if (action == 1) {
                Node* parent = targetNode->parent;
                const int p = targetNode->position();
                if (parent && p >= 0 && p + 1 < static_cast<int>(parent->children.size()))
                    reference = parent->children[static_cast<std::size_t>(p + 1)];
                else
                    append = true;
            }
            if (append) {
                for (const NodePtr& n : moved)
                    appendNode(n, targetNode->parent ? targetNode->parent : root_.get());
            } else if (Node* parent = reference->parent) {
                for (const NodePtr& n : moved)
                    parent->insertChild(reference->position(), n, this);
                notifyAllChanged();
            }
        }
        if (out) {
            out->clear();
            for (const NodePtr& n : moved)
                out->add(indexOf(n.get()));
        }
        return true;
    }

    // --- the renderer
    void paint(gui::wx::GridCellPaintContext& context) override
    {
        ModelIndex i = context.grid ? context.grid->index(context.row, context.column) : ModelIndex();
        if (context.grid) {
            Model* shown = context.grid->model();
            if (shown && shown != this)
                i = shown->mapToModel(i, this);
        }
        prepareCellText(context);
        const Node* n = valueAt(i);
        const auto* f = columns_.field(i.column());
        if (n && f && f->showsIcon) {
            const int role = (context.state & gui::wx::CellExpanded) != 0 ? RoleStateIcon : RoleIcon;
            gui::wx::Icon icon;
            columns_.data(n->value, i, role).getIcon(icon);
            drawIcon(context, icon);
            return;
        }
        draw(context, wxBitmap());
    }

    // --- the editor factory: no editors of its own
    wxWindow* createEditor(
        wxWindow*, Model*, const ModelIndex&, const EditorAlignment&, ModelEditorHost*) override
    {
        return nullptr;
    }
    void destroyEditor(
        wxWindow* editor, Model*, const ModelIndex& index, const EditorAlignment&, ModelEditorHost*) override
    {
        if (editor && valueAt(index))
            gui::wx::destroyLater(editor);
    }

protected:
    /// The column's flags getter for the value, else its flag word with the three basic flags; the
    /// basic flags for a column outside the table.
    std::uint32_t fieldFlags(const ValueType& value, int column) const
    {
        const auto* f = columns_.field(column);
        if (!f)
            return ItemPlain;
        if (f->flagsGetter)
            return f->flagsGetter(value);
        return f->flags | ItemPlain;
    }

    NodePtr root_;
    Traits columns_;
};

} // namespace vork
