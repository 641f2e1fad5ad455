// What a view has selected in a model: an ordered list of cells, whole rows and whole columns,
// plus an anchor and a current index, with a short JSON text form.
#pragma once

#include "vork/base/string.h"
#include "vork/model/model_index.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vork {

class Model;

/// Outcome of ModelSelection::fromText.
struct SelectionParseResult
{
    bool ok = false;
    int line = 0;
    int column = 0;
    String message;
};

class ModelSelection
{
public:
    using Entries = std::deque<ModelIndex>;
    using const_iterator = Entries::const_iterator;

    ModelSelection();
    /// As select(index).
    explicit ModelSelection(const ModelIndex& index);
    /// As selectRange(from, to).
    ModelSelection(const ModelIndex& from, const ModelIndex& to);
    ModelSelection(const ModelSelection& other);
    ModelSelection(ModelSelection&&) noexcept;
    ModelSelection& operator=(const ModelSelection& other);
    ModelSelection& operator=(ModelSelection&&) noexcept;
    ~ModelSelection();

    int size() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    /// The i-th entry, or the invalid index when i is out of range.
    ModelIndex at(int i) const;
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entries& entries() const { return entries_; }

    const ModelIndex& anchor() const { return anchor_; }
    const ModelIndex& current() const { return current_; }
    bool hasRange() const { return anchor_.isValid() && current_.isValid(); }

    /// An entry matches when rows and columns are equal or -1 on either side, and nodes are equal.
    bool contains(const ModelIndex& index) const;
    /// Rows of the entries in entry order, without whole-column entries; repeats stay.
    std::vector<int> rows() const;
    /// The rows ascending without repeats.
    std::vector<int> sortedRows() const;
    /// Same entries in the same order (anchor and current are not compared).
    friend bool operator==(const ModelSelection& a, const ModelSelection& b)
    {
        return a.entries_ == b.entries_;
    }

    /// Appends index unless it is invalid or already matched; true when added.
    bool add(const ModelIndex& index);
    /// Sets anchor and current to index, then add(index).
    bool select(const ModelIndex& index);
    /// Removes the equal entry when index is matched, else appends it.
    void toggle(const ModelIndex& index);
    /// Removes the first exactly equal entry.
    bool remove(const ModelIndex& index);
    /// Removes every entry of this row.
    void removeRow(int row);
    void clear();
    void setRange(const ModelIndex& anchor, const ModelIndex& current);
    /// Adds the rectangle between from and to (cells, whole rows or whole columns); true when any
    /// entry was added. Anchor becomes from, current to.
    bool selectRange(const ModelIndex& from, const ModelIndex& to);
    /// Removes that rectangle's entries; true when any was removed.
    bool deselectRange(const ModelIndex& from, const ModelIndex& to);
    /// select() of each entry of other, in order.
    void addAll(const ModelSelection& other);
    void toRowSelection();
    void toColumnSelection();
    /// Removes entries past their parent's row count or without the selectable flag.
    bool pruneUnselectable(const Model& model);
    bool hasUnselectable(const Model& model) const;
    /// Moves every entry by the deltas; all or nothing.
    bool offset(const Model& model, int columnDelta, int rowDelta);
    void swap(ModelSelection& other) noexcept;

    /// {"range":[path,path],"indices":[path,...]}, a path being [[row,column],...] from the top.
    std::string toText(const Model& model) const;
    /// Reads toText's form against model. On failure target is emptied and the result says where.
    static SelectionParseResult fromText(const Model& model, const std::string& text, ModelSelection& target);

private:
    bool rangeOp(const ModelIndex& from, const ModelIndex& to, bool adding);
    /// The entries changed other than by an append: the lookup is made again when next needed.
    void changed();

    /// Entries without a node by row and column, made for a long selection so that contains() does
    /// not read every entry.
    struct Lookup;

    Entries entries_;
    ModelIndex anchor_;
    ModelIndex current_;
    mutable std::unique_ptr<Lookup> lookup_;
};

} // namespace vork
