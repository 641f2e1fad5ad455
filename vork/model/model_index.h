// Addresses of model items: a row, a column and an optional counted node that tree models use to
// tell apart items of different parents.
#pragma once

#include "vork/signals/refcount.h"

namespace vork {

/// Node record of a tree model's index. Two distinct nodes may be equal by equals().
class ModelPrivate : public RCObject
{
public:
    ~ModelPrivate() override;
    /// Identity unless a tree model says otherwise.
    virtual bool equals(const ModelPrivate& other) const;
};

/// A model address. The invalid index (-1, -1, no node) also stands for the root. A row of -1 with a
/// column means the whole column; a column of -1 with a row the whole row.
class ModelIndex
{
public:
    ModelIndex() noexcept = default;
    ModelIndex(int row, int column) noexcept
        : row_(row)
        , column_(column)
    {
    }
    ModelIndex(int row, int column, const RCPtr<ModelPrivate>& node)
        : row_(row)
        , column_(column)
        , node_(node)
    {
    }
    ModelIndex(int row, int column, ModelPrivate* node)
        : row_(row)
        , column_(column)
        , node_(node)
    {
    }

    int row() const noexcept { return row_; }
    int column() const noexcept { return column_; }
    ModelPrivate* node() const noexcept { return node_.get(); }
    const RCPtr<ModelPrivate>& nodePtr() const noexcept { return node_; }
    void setRow(int row) noexcept { row_ = row; }
    void setColumn(int column) noexcept { column_ = column; }
    void setNode(ModelPrivate* node) { node_.reset(node); }

    /// False exactly for the invalid (root) index.
    bool isValid() const noexcept { return row_ != -1 || column_ != -1 || node_; }
    bool isRoot() const noexcept { return !isValid(); }

    /// Same row and column; nodes both absent, or both present and the first accepts the second.
    friend bool operator==(const ModelIndex& a, const ModelIndex& b)
    {
        if (a.row_ != b.row_ || a.column_ != b.column_)
            return false;
        if (!a.node_ || !b.node_)
            return !a.node_ && !b.node_;
        return a.node_->equals(*b.node_);
    }

private:
    int row_ = -1;
    int column_ = -1;
    RCPtr<ModelPrivate> node_;
};

/// Nodes of two indexes are equal by the rule of ModelIndex equality.
inline bool sameNode(const ModelIndex& a, const ModelIndex& b)
{
    if (!a.node() || !b.node())
        return !a.node() && !b.node();
    return a.node()->equals(*b.node());
}

} // namespace vork
