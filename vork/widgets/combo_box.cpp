#include "vork/widgets/combo_box.h"

#include <cstdint>

namespace vork::gui::wx {

ComboBox::ComboBox(wxWindow* parent, wxWindowID id)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY)
{
    Bind(wxEVT_COMBOBOX, &ComboBox::onSelected, this);
}

int ComboBox::append(const String& text, std::int32_t value)
{
    return Append(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}

int ComboBox::append(const String& text)
{
    return Append(text);
}

void ComboBox::clear()
{
    Clear();
}

void ComboBox::setSelection(int index)
{
    const int before = GetSelection();
    SetSelection(index);
    const int after = GetSelection();
    if (after != before)
        selectionChanged.emit(after);
}

std::int32_t ComboBox::clientObject(int index) const
{
    if (index < 0 || index >= count() || !HasClientUntypedData())
        return 0;
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(GetClientData(static_cast<unsigned>(index))));
}

bool ComboBox::selectByData(std::int32_t value)
{
    const int current = GetSelection();
    if (current >= 0 && clientObject(current) == value)
        return true;
    for (int i = 0; i < count(); ++i) {
        if (clientObject(i) == value) {
            setSelection(i);
            return true;
        }
    }
    return false;
}

void ComboBox::onSelected(wxCommandEvent& event)
{
    event.Skip();
    selectionChanged.emit(GetSelection());
}

} // namespace vork::gui::wx
