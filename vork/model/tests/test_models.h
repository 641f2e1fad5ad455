// Test helpers: a recorder of a model's change signals as text, a flat list model with sort keys
// and a small tree model that keeps expansion state.
#pragma once

#include "vork/model/list_model.h"
#include "vork/model/model.h"

#include <functional>
#include <string>
#include <vector>

namespace modeltest {

std::string indexText(const vork::ModelIndex& index);
std::string selectionText(const vork::ModelSelection& selection);

/// Connects to every change signal of a model and logs each emission as one line.
class SignalRecorder : public vork::GuardedObject
{
public:
    explicit SignalRecorder(vork::Model& model);
    /// The lines so far; the log is emptied.
    std::vector<std::string> take();
    std::vector<std::string> log;
};

struct Row
{
    vork::String name;
    int key = 0;
};

/// Column 0: name (display) and key (sort key, role 14); column 1: key as text.
class RowTraits : public vork::FieldTraits<Row>
{
public:
    RowTraits();
};

class ListModel : public vork::DequeModel<Row, RowTraits>
{
public:
    /// Appends rows without signals.
    void fill(const std::vector<Row>& rows);
    /// Inserts rows at a position and emits rowsInserted.
    void insertRows(int at, const std::vector<Row>& rows);
    /// Removes rows first..last and emits rowsRemoved.
    void removeRows(int first, int last);
    /// Changes a row's key and announces the cell.
    void setKey(int row, int key);
    /// Changes a row's key without any signal.
    void setKeyQuietly(int row, int key) { elements_[static_cast<std::size_t>(row)].key = key; }
    /// Names of the rows in order.
    std::vector<std::string> names() const;
};

/// Names of the rows of any model, column 0 display text, top level.
std::vector<std::string> rowNames(const vork::Model& model);

/// Tree model whose indexes hold the parent item as node (null for top-level rows).
class TreeModel : public vork::Model
{
public:
    struct Item : vork::ModelPrivate
    {
        vork::String name;
        Item* parent = nullptr;
        std::vector<vork::RCPtr<Item>> children;
        bool expanded = false;
        std::uint32_t flags = vork::ItemPlain;
    };

    TreeModel();
    ~TreeModel() override;

    /// The index of the item at a path of rows from the top.
    vork::ModelIndex at(const std::vector<int>& path) const;
    Item* itemOf(const vork::ModelIndex& index) const;
    /// Appends children without signals; returns the index of the last one.
    vork::ModelIndex add(const vork::ModelIndex& parent, const std::vector<std::string>& names);
    /// Inserts children at a row and emits rowsInserted; prepare (if set) sees each new item first.
    void insert(const vork::ModelIndex& parent, int row, const std::vector<std::string>& names,
        const std::function<void(Item&)>& prepare = {});
    /// Removes children first..last and emits rowsRemoved.
    void remove(const vork::ModelIndex& parent, int first, int last);
    void rename(const vork::ModelIndex& index, const std::string& name);
    /// Calls to setExpanded, as "name=0/1".
    std::vector<std::string> expansionLog;

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    bool hasChildren(const vork::ModelIndex& index) const override;
    vork::ModelIndex index(
        int row, int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::ModelIndex parent(const vork::ModelIndex& index) const override;
    bool isExpanded(const vork::ModelIndex& index) const override;
    void setExpanded(const vork::ModelIndex& index, bool expanded) override;

private:
    Item* container(const vork::ModelIndex& parent) const;
    vork::RCPtr<Item> root_;
};

} // namespace modeltest
