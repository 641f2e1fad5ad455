/*
 * Fills combo boxes entry by entry, asserting that each append succeeds; existing entries are
 * kept, and an empty input adds nothing.
 */
#include "editor/gui/combo_boxes.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/controls/number_text.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

namespace editor {

namespace {

// Expression, source and line come from the caller, so a failed append is reported under the
// calling method's position. The text must be UTF-8.
void appendChecked(wxComboBox& box, const std::string& text, const char* expression, const char* source, int line)
{
    SgbAssert(box.Append(wxString::FromUTF8(text)) != wxNOT_FOUND, expression, source, line);
}

} // namespace

void VSgbComboBoxEx::AddStrings(const std::vector<std::string>& strings)
{
    for (const std::string& text : strings)
        appendChecked(*this, text, "AddString(text) >= 0", "Dialogs\\SgbComboBoxEx", 20);
}

// The pointers must not be null, as each is dereferenced unchecked.
void VSgbComboBoxEx::AddStrings(const std::vector<const std::string*>& strings)
{
    for (const std::string* text : strings)
        appendChecked(*this, *text, "AddString(*text) >= 0", "Dialogs\\SgbComboBoxEx", 30);
}

void VValueDescrCombo::AddValueDescriptions(const std::vector<VValueDescriptionAd*>& descriptions)
{
    // Read once, so one call formats its values alike.
    const int format = GetNumberFormat();
    for (const VValueDescriptionAd* description : descriptions)
        appendChecked(*this, ValueDescriptionText(description->GetValue(), description->GetDescription(), format),
            "ret != (-1)", "Dialogs\\ValueDescrCombo", 40);
}

} // namespace editor
