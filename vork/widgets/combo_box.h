// Read-only combo boxes whose items carry a client value: the plain one with its selection signals
// and selection by value, and the data-bound base that turns a chosen item into a value of its type.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/combobox.h>

namespace vork::gui::wx {

class ComboBox : public wxComboBox, public GuardedObject
{
public:
    explicit ComboBox(wxWindow* parent, long style = 0, wxWindowID id = wxID_ANY);
    ~ComboBox() override;

    /// Appends an item carrying the value as its client data.
    int appendItem(const String& text, std::intptr_t value);
    /// The item's client value; 0 when the items carry no client data or the position is outside
    /// them.
    std::intptr_t clientObject(int position) const;
    /// Selects the item (-1: none) and emits selectionChanged with the index; for an item, while the
    /// box lives, then textChosen with its text and itemChosen with its text and client value.
    virtual void notifySelection(int index);
    /// Selects the item (-1: none) from code; emits selectionChanged when the index changed.
    void setSelection(int index);
    /// Keeps a selected item that carries the value, else selects the first that does. False (the
    /// selection unchanged) when no item carries it.
    bool selectByData(std::intptr_t value);

    Signal<int> selectionChanged;
    Signal<String> textChosen;
    Signal<String, std::intptr_t> itemChosen;
};

namespace detail {

/// The low-order bytes of a client value as T (bool: whether the low byte is non-zero).
template <class T> T lowBytesAs(std::intptr_t value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return (value & 0xFF) != 0;
    } else {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::intptr_t));
        // Little-endian: the first bytes in memory are the low-order ones.
        T out;
        std::memcpy(&out, &value, sizeof(T));
        return out;
    }
}

} // namespace detail

/// A combo box whose items stand for values of T; a selection reports the item's value.
template <class T> class DataBoundComboBoxBase : public ComboBox
{
public:
    using ComboBox::ComboBox;

    /// The box's own selection first; then, for an item, valueSelected with the client value of
    /// the item now current, cut to T (0 when the items carry none).
    void notifySelection(int index) override
    {
        GuardedPtr<ComboBox> self(this);
        ComboBox::notifySelection(index);
        if (index < 0 || !self)
            return;
        valueSelected.emit(detail::lowBytesAs<T>(clientObject(GetSelection())));
    }

    Signal<T> valueSelected;
};

/// A read-only combo box whose items stand for enum values; a selection (by the user or by code)
/// that changes the selected item emits valueChanged once with its value.
template <class T> class DataBoundComboBoxNative : public ComboBox
{
public:
    using ComboBox::ComboBox;

    int appendValue(const String& text, T value) { return appendItem(text, static_cast<std::intptr_t>(value)); }
    void notifySelection(int index) override
    {
        GuardedPtr<ComboBox> self(this);
        ComboBox::notifySelection(index);
        if (!self)
            return;
        const int now = GetSelection();
        if (now == remembered_)
            return;
        remembered_ = now;
        if (now >= 0)
            valueChanged.emit(value());
    }
    /// True at once when the selected item carries the value; otherwise selects the first item that
    /// does (as a selection through the box); false when none does.
    bool selectValue(T wanted)
    {
        if (GetSelection() >= 0 && value() == wanted)
            return true;
        for (unsigned i = 0; i < GetCount(); ++i) {
            if (static_cast<T>(clientObject(static_cast<int>(i))) == wanted) {
                notifySelection(static_cast<int>(i));
                return true;
            }
        }
        return false;
    }
    /// The selected item's value; the value 0 with nothing selected.
    T value() const { return static_cast<T>(GetSelection() >= 0 ? clientObject(GetSelection()) : 0); }

    Signal<T> valueChanged;

private:
    int remembered_ = -1;
};

} // namespace vork::gui::wx
