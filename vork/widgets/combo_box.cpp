/*
 * Turns selections in a read-only box into signals. A user's pick runs through the virtual
 * notifySelection, which derived classes extend, while setSelection and selectByData work from
 * code and emit selectionChanged alone. Client values are integers stored in the items' untyped
 * data pointers, so they need no allocation or release.
 */
#include "vork/widgets/combo_box.h"

namespace vork::gui::wx {

ComboBox::ComboBox(wxWindow* parent, long style, wxWindowID id)
    : wxComboBox(
        parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, style | wxCB_READONLY)
{
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { notifySelection(event.GetSelection()); });
}

ComboBox::~ComboBox() = default;

int ComboBox::appendItem(const String& text, std::intptr_t value)
{
    return Append(text, reinterpret_cast<void*>(value));
}

std::intptr_t ComboBox::clientObject(int position) const
{
    if (!HasClientUntypedData() || position < 0 || unsigned(position) >= GetCount())
        return 0;
    return reinterpret_cast<std::intptr_t>(GetClientData(unsigned(position)));
}

void ComboBox::notifySelection(int index)
{
    // A slot may destroy the box, so self is tested after each of the first two emits before a
    // member is used again.
    GuardedPtr<ComboBox> self(this);
    SetSelection(index);
    selectionChanged.emit(index);
    if (!self || index < 0 || unsigned(index) >= GetCount())
        return;
    const String text = GetString(unsigned(index));
    textChosen.emit(text);
    if (self)
        itemChosen.emit(text, clientObject(index));
}

void ComboBox::setSelection(int index)
{
    const int before = GetSelection();
    SetSelection(index);
    const int after = GetSelection();
    if (after != before)
        selectionChanged.emit(after);
}

bool ComboBox::selectByData(std::intptr_t value)
{
    // With values 5, 7, 7 and index 2 selected, asking for 7 keeps index 2 instead of jumping to
    // 1.
    const int current = GetSelection();
    if (current >= 0 && clientObject(current) == value)
        return true;
    for (int i = 0; i < int(GetCount()); ++i) {
        if (clientObject(i) == value) {
            setSelection(i);
            return true;
        }
    }
    return false;
}

} // namespace vork::gui::wx
