#include "trelliq/can/gui/internal/cell_editors.h"

#include "trelliq/setup/units.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

namespace cangui {

namespace {

long alignmentStyle(const vork::EditorAlignment& alignment)
{
    long style = vork::gui::wx::themedBorder(wxBORDER_THEME);
    if (alignment.horizontal == 1)
        style |= wxTE_CENTRE;
    else if (alignment.horizontal == 2)
        style |= wxTE_RIGHT;
    return style;
}

template <class Edit> Edit* prepare(Edit* edit, const vork::EditorAlignment& alignment)
{
    edit->setVerticalAlignment(alignment.vertical == 1 || alignment.vertical == 2 ? alignment.vertical : 0);
    edit->SelectAll();
    return edit;
}

} // namespace

vork::gui::wx::TextEdit* textEditor(wxWindow* parent, const vork::String& text, const vork::EditorAlignment& alignment)
{
    return prepare(new vork::gui::wx::TextEdit(parent, text, alignmentStyle(alignment)), alignment);
}

vork::gui::wx::DoubleEdit* doubleEditor(wxWindow* parent, double value, const vork::EditorAlignment& alignment)
{
    return prepare(new vork::gui::wx::DoubleEdit(parent, value, alignmentStyle(alignment)), alignment);
}

vork::gui::wx::TextEdit* unitsEditor(
    wxWindow* parent, const vork::UnitAndQuantity& units, const vork::EditorAlignment& alignment)
{
    return textEditor(parent, units.text(), alignment);
}

vork::gui::wx::UIntEdit* uintEditor(wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits,
    int base, const vork::EditorAlignment& alignment)
{
    return prepare(
        new vork::gui::wx::UIntEdit(parent, value, maximum, minDigits, base, alignmentStyle(alignment)), alignment);
}

bool parseUnits(const vork::String& text, const UnitQuantityModel* catalogue, const vork::String& preferredQuantity,
    vork::UnitAndQuantity& out)
{
    const vork::String typed = text.trimmed();
    if (typed.empty() || !catalogue) {
        out = vork::UnitAndQuantity();
        return true;
    }
    vork::String quantity;
    const Unit* unit = nullptr;
    if (typed.Find(':') == wxNOT_FOUND && !preferredQuantity.empty())
        unit = findUnitByPlainSymbol(typed, findQuantityUnits(*catalogue, preferredQuantity));
    if (unit) {
        quantity = preferredQuantity;
    } else {
        unit = findUnitByPath(typed, *catalogue, quantity);
    }
    if (!unit)
        return false;
    out.unit = unit->plainSymbol;
    out.quantity = quantity;
    return true;
}

} // namespace cangui
