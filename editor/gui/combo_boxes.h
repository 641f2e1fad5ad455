// Two choice lists of the object dialogs: VSgbComboBoxEx fills itself from a whole list of strings,
// VValueDescrCombo from value descriptions, each shown as "<value> (<description>)".
#pragma once

#include <wx/combobox.h>

#include <string>
#include <vector>

namespace editor {

class VValueDescriptionAd;

class VSgbComboBoxEx : public wxComboBox
{
public:
    using wxComboBox::wxComboBox;

    /// Adds each string in list order (a sorted box sorts them); a failed add is the editor's
    /// assertion, the strings added before it stay.
    void AddStrings(const std::vector<std::string>& strings);
    void AddStrings(const std::vector<const std::string*>& strings);
};

class VValueDescrCombo : public wxComboBox
{
public:
    using wxComboBox::wxComboBox;

    /// One entry per description, in list order; the value in hexadecimal in number format 2.
    void AddValueDescriptions(const std::vector<VValueDescriptionAd*>& descriptions);
};

} // namespace editor
