// The read-only combo box whose items carry an integer each: selection by index or by the carried
// value, and a signal when the selection changes.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/combobox.h>

#include <cstdint>

namespace vork::gui::wx {

class ComboBox : public wxComboBox, public GuardedObject
{
public:
    explicit ComboBox(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// Appends an item carrying the value as its untyped client data; returns its index.
    int append(const String& text, std::int32_t value);
    /// Appends an item without client data.
    int append(const String& text);
    void clear();
    int count() const { return static_cast<int>(GetCount()); }
    /// The selected index, -1 for none.
    int currentIndex() const { return GetSelection(); }
    /// Selects the item and shows its text; emits selectionChanged when the index changed.
    void setSelection(int index);
    /// The item's untyped client data as an integer; 0 when the items carry none or the index is
    /// outside the list.
    std::int32_t clientObject(int index) const;
    /// Keeps a selected item that carries the value, else selects the first that does. False (the
    /// selection unchanged) when no item carries it.
    bool selectByData(std::int32_t value);

    /// The new index, after a change by the user or by setSelection.
    Signal<int> selectionChanged;

private:
    void onSelected(wxCommandEvent& event);
};

} // namespace vork::gui::wx
