// Field editor factories.
#include "vork/widgets/field_editors.h"

#include "vork/model/field_editor.h"
#include "vork/widgets/text_edit.h"

namespace vork::gui::wx {

namespace {

long withAlignment(long style, const FieldTraitsEditorParams& params)
{
    // Only alignment 1 changes the style; other values leave it as passed.
    return params.alignment == 1 ? style | wxTE_CENTRE : style;
}

/// The model learns the new value, the owner hears that editing is done, and the cell is selected.
void finishField(const FieldTraitsEditorParams& params, const Variant& value)
{
    if (Model* m = params.model.get())
        m->setData(params.index, RoleSourceValue, value);
    if (params.completion)
        params.completion(0);
    // The model is fetched again because the completion callback has run since the first check.
    if (Model* m = params.model.get())
        m->requestSelection(params.index);
}

// Enter only reports completion. Storing the value is left to the signal that each factory
// connects itself.
void connectEnter(TextEdit* edit, const FieldTraitsEditorParams& params)
{
    edit->enterPressed.connect(edit, [params](const String&) {
        if (params.completion)
            params.completion(0);
    });
}

} // namespace

TextEdit* createTextFieldEditor(
    const RCPtr<FieldProperty<String>>& property, const FieldTraitsEditorParams& params, long style)
{
    auto* edit = new TextEdit(params.parent, property->get(), withAlignment(style, params));
    // The lambda holds copies of property and params, since it runs long after the caller's
    // references may have ended.
    edit->editingFinished.connect(edit, [property, params](const String& text) {
        property->set(text);
        finishField(params, Variant(text));
    });
    connectEnter(edit, params);
    // With everything selected, the first typed character replaces the old text.
    edit->SelectAll();
    return edit;
}

UIntEdit* createUIntFieldEditor(const RCPtr<FieldProperty<std::uint32_t>>& property,
    const FieldTraitsEditorParams& params, int base, long style)
{
    auto* edit = new UIntEdit(params.parent, property->get(), base, withAlignment(style, params));
    edit->valueChanged.connect(edit, [property, params](unsigned long long number) {
        property->set(static_cast<std::uint32_t>(number));
        finishField(params, Variant(static_cast<std::uint64_t>(number)));
    });
    connectEnter(edit, params);
    // With clear set, editing starts from an empty field; otherwise the old number stays visible
    // and selected, so typing replaces it.
    if (params.clear) {
        edit->Clear();
        edit->clearCommittedText();
    } else {
        edit->SelectAll();
    }
    return edit;
}

} // namespace vork::gui::wx
