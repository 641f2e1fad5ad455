// List models: one element per row in a double-ended queue or a contiguous array, with the columns
// described by a traits class (FieldTraits).
#pragma once

#include "vork/model/field_traits.h"
#include "vork/model/model.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace vork {

/// Rows are the container's elements in order. With an element factory set, the row after the
/// last is an "add" row: writing data into it appends a new element first.
template <class T, class Container> class RandomAccessModelBase : public Model
{
public:
    using ElementType = T;
    using ContainerType = Container;
    using Factory = std::function<T()>;

    int size() const { return static_cast<int>(elements_.size()); }
    bool isEmpty() const { return elements_.empty(); }
    const Container& elements() const { return elements_; }
    T& at(int row) { return elements_[static_cast<std::size_t>(row)]; }
    const T& at(int row) const { return elements_[static_cast<std::size_t>(row)]; }

    /// The element of the index's row, or null outside the list.
    T* item(const ModelIndex& index) { return validRow(index.row()) ? &at(index.row()) : nullptr; }
    const T* item(const ModelIndex& index) const
    {
        return validRow(index.row()) ? &at(index.row()) : nullptr;
    }
    bool validRow(int row) const { return row >= 0 && row < size(); }

    void setElementFactory(Factory factory) { factory_ = std::move(factory); }
    bool hasElementFactory() const { return static_cast<bool>(factory_); }

    /// Appends at the end and emits rowsInserted (root, n, n); the caller then calls
    /// notifyAllChanged.
    void append(T value)
    {
        const int n = size();
        elements_.push_back(std::move(value));
        notifyRowsInserted(ModelIndex(), n, n);
    }

    int rowCount(const ModelIndex& = ModelIndex()) const override { return size(); }
    String rowTitle(int, const ModelIndex& = ModelIndex()) const override { return String(); }
    Variant headerData(const ModelIndex&, int) const override { return Variant(); }

    void notifyIndex(const ModelIndex& index, int, const Variant&) override
    {
        if (validRow(index.row()))
            notifyAllChanged();
    }

    /// Only the add row: appends an element made by the factory, then writes into it.
    bool setData(const ModelIndex& index, int role, const Variant& value) override
    {
        if (index.row() != size() || !factory_)
            return false;
        append(factory_());
        notifyAllChanged();
        if (!validRow(index.row()))
            return false;
        return setData(index, role, value);
    }

    bool removeRow(int row, const ModelIndex& = ModelIndex()) override
    {
        if (!validRow(row))
            return false;
        removeAt(row);
        notifyAllChanged();
        return true;
    }

    /// Removes the selected rows from the bottom up, so the others keep their identity.
    bool removeSelection(const ModelSelection& selection) override
    {
        if (selection.isEmpty())
            return true;
        if (selection.size() == 1) {
            removeRow(selection.at(0).row(), ModelIndex());
            return true;
        }
        const std::vector<int> rows = selection.sortedRows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (validRow(*it))
                removeAt(*it);
        notifyAllChanged();
        return true;
    }

    /// Moves every selected row one place down (direction >= 0) or up; refused at the list's ends.
    bool moveSelection(const ModelSelection& selection, int direction) override
    {
        const std::vector<int> rows = selection.sortedRows();
        if (rows.empty() || rows.back() >= size())
            return false;
        if (direction >= 0) {
            if (rows.back() == size() - 1)
                return false;
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                std::swap(at(*it), at(*it + 1));
        } else {
            if (rows.front() == 0)
                return false;
            for (int r : rows)
                std::swap(at(r), at(r - 1));
        }
        notifyAllChanged();
        return true;
    }

    void insertNewItem(const ModelSelection&) override { }

    /// Empties the list: rowsRemoved (root, 0, n-1) when it had rows, then notifyAllChanged.
    virtual void clear()
    {
        const int n = size();
        elements_.clear();
        if (n > 0)
            notifyRowsRemoved(ModelIndex(), 0, n - 1);
        notifyAllChanged();
    }

    /// Erases one element and emits rowsRemoved (root, row, row); nothing outside the list.
    virtual void removeAt(int row)
    {
        if (!validRow(row))
            return;
        elements_.erase(elements_.begin() + row);
        notifyRowsRemoved(ModelIndex(), row, row);
    }

    /// Moves the selected rows, in their order, just before the element at target. Returns the new
    /// row of the first moved element, -1 for an empty selection. Emits no row signals.
    virtual int moveRowsTo(const ModelSelection& selection, int target)
    {
        std::vector<int> rows = selection.sortedRows();
        rows.erase(
            std::remove_if(rows.begin(), rows.end(), [this](int r) { return !validRow(r); }), rows.end());
        if (rows.empty())
            return -1;
        target = std::clamp(target, 0, size());
        int count = 0;
        int result = -1;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const int b = *it;
            const int r = b > target ? b + count : b;
            if (target > r)
                --target;
            moveElement(r, target);
            if (result < 0)
                result = target;
            else if (r < target)
                --result;
            if (r > target)
                ++count;
        }
        notifyAllChanged();
        return result;
    }

protected:
    /// The element at from ends at position to; those between shift by one.
    void moveElement(int from, int to)
    {
        auto first = elements_.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else if (to < from)
            std::rotate(first + to, first + from, first + from + 1);
    }

    Container elements_;
    Factory factory_;
};

/// Answers cell queries through a traits object (a FieldTraits over the base's element type).
/// Base provides item(index): the element behind an index, or null.
template <class Base, class Traits> class ModelAddTraits : public Base
{
public:
    using Base::Base;
    using TraitsType = Traits;

    Traits& traits() { return traits_; }
    const Traits& traits() const { return traits_; }

    String text(const ModelIndex& index, int kind) const override
    {
        if (const auto* element = this->item(index))
            return traits_.text(*element, index, kind);
        return Base::text(index, kind);
    }
    Variant data(const ModelIndex& index, int role) const override
    {
        if (const auto* element = this->item(index))
            return traits_.data(*element, index, role);
        return Base::data(index, role);
    }
    /// The traits' header data of the index's column (role 12: the field number).
    Variant headerData(const ModelIndex& index, int role) const override
    {
        return traits_.headerData(index.column(), role);
    }
    /// As data, with the index's row handed to the traits as 0.
    Variant itemData(const ModelIndex& index, int role) const override
    {
        if (const auto* element = this->item(index))
            return traits_.data(*element, ModelIndex(0, index.column(), index.nodePtr()), role);
        return Base::itemData(index, role);
    }
    /// Inside the list the traits answer; other rows have no colour.
    bool colour(const ModelIndex& index, int role, ModelColour& out) const override
    {
        if (const auto* element = this->item(index))
            return traits_.colour(*element, index, role, out);
        return false;
    }
    int columnCount(const ModelIndex& = ModelIndex()) const override { return traits_.fieldCount(); }
    String columnTitle(int column, const ModelIndex& = ModelIndex()) const override
    {
        return traits_.title(column);
    }

    /// Inside the list the traits write the value, else the base may take it; either way the edited
    /// cell is announced. Elsewhere the base decides (the add row).
    bool setData(const ModelIndex& index, int role, const Variant& value) override
    {
        if (auto* element = this->item(index)) {
            if (!traits_.setData(*element, index, role, value) && !Base::setData(index, role, value))
                return false;
            this->notifyDataChanged(ModelSelection(index));
            return true;
        }
        return Base::setData(index, role, value);
    }

private:
    Traits traits_;
};

template <class T, class Container, class Traits>
class RandomAccessModel : public ModelAddTraits<RandomAccessModelBase<T, Container>, Traits>
{
};

/// A list model over a double-ended queue.
template <class T, class Traits> class DequeModel : public RandomAccessModel<T, std::deque<T>, Traits>
{
};

/// A list model over a contiguous array.
template <class T, class Traits> class VectorModel : public RandomAccessModel<T, std::vector<T>, Traits>
{
};

} // namespace vork
