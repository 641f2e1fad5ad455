/*
 * Builds the controls that edit grid cells in place. Each factory creates a control under the
 * given parent, fills in the cell's value and returns it with its text selected. Text, double and
 * integer editors share one path for border and alignment, while the CAN id editor can be reused
 * between edits and commits through the host once an id is entered.
 */
#include "trelliq/can/gui/internal/cell_editors.h"

#include <wx/weakref.h>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/setup/units.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

namespace cangui {

namespace {

// Horizontal 1 centres and 2 aligns right; other values add no flag, which leaves wx's default,
// left.
long alignmentStyle(const vork::EditorAlignment& alignment)
{
    long style = vork::gui::wx::themedBorder(wxBORDER_THEME);
    if (alignment.horizontal == 1)
        style |= wxTE_CENTRE;
    else if (alignment.horizontal == 2)
        style |= wxTE_RIGHT;
    return style;
}

// Vertical values other than 1 and 2 become 0, so 3 or -1 gives 0. Returning the caller's own
// pointer type lets a factory finish in one expression.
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

UnitSelector* unitsEditor(wxWindow* parent, const vork::UnitAndQuantity& units,
    const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue)
{
    auto* selector = new UnitSelector(parent, vork::gui::wx::themedBorder(wxBORDER_THEME), units);
    selector->setCatalogue(catalogue);
    selector->edit()->SelectAll();
    return selector;
}

vork::gui::wx::UIntEdit* uintEditor(wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits,
    int base, const vork::EditorAlignment& alignment)
{
    return prepare(
        new vork::gui::wx::UIntEdit(parent, value, maximum, minDigits, base, alignmentStyle(alignment)), alignment);
}

AppCanIdEdit* idCellEditor(vork::GuardedPtr<AppCanIdEdit>& kept, std::vector<wxWeakRef<wxWindow>>& created,
    wxWindow* parent, std::uint32_t id, const vork::EditorAlignment& alignment, vork::ModelEditorHost* host)
{
    AppCanIdEdit* edit = kept.get();
    if (edit && edit->GetParent() == parent) {
        // The handlers of the previous edit must go first; otherwise entering an id would also
        // call endEdit on the earlier host.
        edit->idChanged.disconnect(edit);
        edit->idEntered.disconnect(edit);
        edit->setCanId(id);
        edit->Show();
    } else {
        edit = new AppCanIdEdit(parent, id, wxBORDER_NONE | (alignment.horizontal == 1 ? wxTE_CENTRE : 0));
        // Recorded only while nothing is kept, so an edit living under another parent is not
        // displaced.
        if (!kept) {
            kept = vork::GuardedPtr<AppCanIdEdit>(edit);
            created.emplace_back(edit);
        }
    }
    // chosen whole, as the other cells' texts: a key typed on the cell replaces the id
    edit->edit()->SelectAll();
    // The host is held as a plain pointer and must outlive this connection; null means that
    // entering an id commits nothing.
    edit->idEntered.connect(edit, [host] {
        if (host)
            host->endEdit(vork::CloseEditorAction::Commit);
    });
    return edit;
}

} // namespace cangui
