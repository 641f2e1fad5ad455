/*
 * Shows up to three pairs of label and value on a page that takes no input. The constructor stores
 * texts and flags, CreateControls makes all three rows whatever the flags say, and OnInitDialog
 * disables the values, hides unwanted rows and loads the texts. The row index ties the arrays of
 * ids, texts and flags together, so all must keep one order.
 */
#include "editor/sheets/relation_definition_page.h"

#include "editor/sheets/internal/page_layout.h"
#include "editor/strings/res_string.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace editor {

VSgbRelationDefinitionDialog::VSgbRelationDefinitionDialog(const std::string& label1, const std::string& label2,
    const std::string& label3, const std::string& value1, const std::string& value2, const std::string& value3,
    bool show1, bool show2, bool show3, unsigned captionId)
    : VSgbPropertyPage(kTemplateId)
    , mLabels { label1, label2, label3 }
    , mValues { value1, value2, value3 }
    , mShown { show1, show2, show3 }
{
    SetCaption(captionId ? VResString(captionId).str() : std::string("Definition"));
}

void VSgbRelationDefinitionDialog::CreateControls()
{
    // Tops in dialog units: the second value box at (72, 32) lands on pixel (108, 56), and its
    // label, three units lower, on (10, 61).
    static constexpr std::array kRowY { 12, 32, 53 };
    static constexpr std::array kPlaceholders { "Lab1", "Lab2", "Lab3" };
    // Checked indexing: a row past the three is an error, never a read past the arrays.
    for (std::size_t row = 0; row < 3; ++row) {
        new wxStaticText(GetSafeWnd(), kLabelIds.at(row), kPlaceholders.at(row),
            sheet_layout::Position(7, kRowY.at(row) + 3), sheet_layout::Size(62, 8));
        new wxTextCtrl(GetSafeWnd(), kValueIds.at(row), wxEmptyString, sheet_layout::Position(72, kRowY.at(row)),
            sheet_layout::Size(136, 14));
    }
}

bool VSgbRelationDefinitionDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    for (std::size_t row = 0; row < 3; ++row) {
        wxWindow* value = GetSafeWnd()->FindWindow(kValueIds.at(row));
        value->Disable();
        if (!mShown.at(row)) {
            // A hidden row keeps its controls, so DoDataExchange can write all three rows without
            // asking the flags.
            value->Hide();
            GetSafeWnd()->FindWindow(kLabelIds.at(row))->Hide();
        }
    }
    UpdateData(false);
    return true;
}

void VSgbRelationDefinitionDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    // Nothing typed here reaches the object: the values are only written into the controls.
    if (pDX->m_bSaveAndValidate)
        return;
    for (std::size_t row = 0; row < 3; ++row) {
        DDX_Text(pDX, kLabelIds.at(row), mLabels.at(row));
        DDX_Text(pDX, kValueIds.at(row), mValues.at(row));
    }
}

} // namespace editor
