// Test helpers.
#include "test_models.h"

namespace modeltest {

using vork::Model;
using vork::ModelIndex;
using vork::ModelSelection;
using vork::String;
using vork::Variant;

std::string indexText(const ModelIndex& index)
{
    if (index.isRoot())
        return "root";
    return std::to_string(index.row()) + "," + std::to_string(index.column());
}

std::string selectionText(const ModelSelection& selection)
{
    if (selection.isEmpty())
        return "all";
    std::string out;
    for (const ModelIndex& e : selection) {
        if (!out.empty())
            out += ";";
        out += indexText(e);
    }
    return out;
}

SignalRecorder::SignalRecorder(Model& model)
{
    model.dataChanged.connect(
        this, [this](const ModelSelection& s) { log.push_back("changed(" + selectionText(s) + ")"); });
    auto range = [this](const char* what) {
        return [this, what](const ModelIndex& p, int f, int l) {
            log.push_back(std::string(what) + "(" + indexText(p) + "," + std::to_string(f) + ","
                + std::to_string(l) + ")");
        };
    };
    model.rowsInserted.connect(this, range("rowsInserted"));
    model.rowsRemoved.connect(this, range("rowsRemoved"));
    model.columnsInserted.connect(this, range("columnsInserted"));
    model.columnsRemoved.connect(this, range("columnsRemoved"));
    model.modelAboutToBeReset.connect(this, [this] { log.push_back("aboutToReset"); });
    model.modelReset.connect(this, [this] { log.push_back("reset"); });
    model.sourceChanged.connect(this,
        [this](Model*, Model* source) { log.push_back(source ? "sourceChanged" : "sourceChanged(null)"); });
}

std::vector<std::string> SignalRecorder::take()
{
    std::vector<std::string> out;
    out.swap(log);
    return out;
}

RowTraits::RowTraits()
{
    auto& name = addField("Name");
    name.displayText = [](const Row& r, const ModelIndex&) { return r.name; };
    name.getters[vork::RoleSortKey]
        = [](const Row& r, const ModelIndex&) { return Variant(static_cast<std::int32_t>(r.key)); };
    name.setters[vork::RoleDisplay] = [](Row& r, const ModelIndex&, const Variant& v) {
        r.name = v.toString();
        return true;
    };
    auto& key = addField("Key");
    key.getters[vork::RoleSourceValue]
        = [](const Row& r, const ModelIndex&) { return Variant(static_cast<std::int32_t>(r.key)); };
    key.getters[vork::RoleSortKey]
        = [](const Row& r, const ModelIndex&) { return Variant(static_cast<std::int32_t>(r.key)); };
}

void ListModel::fill(const std::vector<Row>& rows)
{
    elements_.insert(elements_.end(), rows.begin(), rows.end());
}

void ListModel::insertRows(int at, const std::vector<Row>& rows)
{
    elements_.insert(elements_.begin() + at, rows.begin(), rows.end());
    notifyRowsInserted(ModelIndex(), at, at + static_cast<int>(rows.size()) - 1);
}

void ListModel::removeRows(int first, int last)
{
    elements_.erase(elements_.begin() + first, elements_.begin() + last + 1);
    notifyRowsRemoved(ModelIndex(), first, last);
}

void ListModel::setKey(int row, int key)
{
    at(row).key = key;
    notifyDataChanged(ModelSelection(index(row, 0)));
}

std::vector<std::string> ListModel::names() const
{
    std::vector<std::string> out;
    for (const Row& r : elements_)
        out.push_back(r.name.ToStdString());
    return out;
}

std::vector<std::string> rowNames(const Model& model)
{
    std::vector<std::string> out;
    const int n = model.rowCount();
    for (int i = 0; i < n; ++i)
        out.push_back(model.text(model.index(i, 0), vork::RoleDisplay).ToStdString());
    return out;
}

TreeModel::TreeModel()
    : root_(new Item)
{
}

TreeModel::~TreeModel() = default;

TreeModel::Item* TreeModel::container(const ModelIndex& parent) const
{
    if (parent.isRoot())
        return root_.get();
    return itemOf(parent);
}

TreeModel::Item* TreeModel::itemOf(const ModelIndex& index) const
{
    if (index.isRoot() || index.row() < 0)
        return nullptr;
    Item* holder = index.node() ? static_cast<Item*>(index.node()) : root_.get();
    if (index.row() >= static_cast<int>(holder->children.size()))
        return nullptr;
    return holder->children[index.row()].get();
}

ModelIndex TreeModel::at(const std::vector<int>& path) const
{
    ModelIndex current;
    for (int row : path)
        current = index(row, 0, current);
    return current;
}

ModelIndex TreeModel::add(const ModelIndex& parent, const std::vector<std::string>& names)
{
    Item* holder = container(parent);
    for (const std::string& n : names) {
        vork::RCPtr<Item> item(new Item);
        item->name = String(n.c_str());
        item->parent = holder;
        holder->children.push_back(item);
    }
    return index(static_cast<int>(holder->children.size()) - 1, 0, parent);
}

void TreeModel::insert(const ModelIndex& parent, int row, const std::vector<std::string>& names,
    const std::function<void(Item&)>& prepare)
{
    Item* holder = container(parent);
    int at = row;
    for (const std::string& n : names) {
        vork::RCPtr<Item> item(new Item);
        item->name = String(n.c_str());
        item->parent = holder;
        if (prepare)
            prepare(*item);
        holder->children.insert(holder->children.begin() + at++, item);
    }
    notifyRowsInserted(parent, row, row + static_cast<int>(names.size()) - 1);
}

void TreeModel::remove(const ModelIndex& parent, int first, int last)
{
    Item* holder = container(parent);
    holder->children.erase(holder->children.begin() + first, holder->children.begin() + last + 1);
    notifyRowsRemoved(parent, first, last);
}

void TreeModel::rename(const ModelIndex& index, const std::string& name)
{
    itemOf(index)->name = String(name.c_str());
    notifyDataChanged(ModelSelection(index));
}

String TreeModel::text(const ModelIndex& index, int kind) const
{
    Item* item = itemOf(index);
    return item && kind == vork::RoleDisplay ? item->name : String();
}

int TreeModel::rowCount(const ModelIndex& parent) const
{
    Item* holder = container(parent);
    return holder ? static_cast<int>(holder->children.size()) : 0;
}

std::uint32_t TreeModel::flags(const ModelIndex& index) const
{
    Item* item = itemOf(index);
    return item ? item->flags : 0;
}

bool TreeModel::hasChildren(const ModelIndex& index) const
{
    Item* item = itemOf(index);
    return item && !item->children.empty();
}

ModelIndex TreeModel::index(int row, int column, const ModelIndex& parent) const
{
    if (parent.isRoot())
        return ModelIndex(row, column);
    return ModelIndex(row, column, itemOf(parent));
}

ModelIndex TreeModel::parent(const ModelIndex& index) const
{
    Item* holder = static_cast<Item*>(index.node());
    if (!holder || !holder->parent)
        return ModelIndex();
    Item* grand = holder->parent;
    for (std::size_t row = 0; row < grand->children.size(); ++row)
        if (grand->children[row].get() == holder)
            return ModelIndex(static_cast<int>(row), index.column(), grand == root_.get() ? nullptr : grand);
    return ModelIndex();
}

bool TreeModel::isExpanded(const ModelIndex& index) const
{
    Item* item = itemOf(index);
    return item ? item->expanded : index.isRoot();
}

void TreeModel::setExpanded(const ModelIndex& index, bool expanded)
{
    if (Item* item = itemOf(index)) {
        item->expanded = expanded;
        expansionLog.push_back(item->name.ToStdString() + (expanded ? "=1" : "=0"));
    }
}

} // namespace modeltest
