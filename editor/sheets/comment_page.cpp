/*
 * Shows the object's comment in a text box and keeps the page's own copy in mText. The constructor
 * takes the text from the view, a loading exchange puts it in the box, and a saving one reads it
 * back and checks it; nothing here writes to the object.
 */
#include "editor/sheets/comment_page.h"

#include "editor/data/checks.h"
#include "editor/sheets/internal/page_layout.h"
#include "editor/validate/validation_result.h"
#include "editor/viewdata/view_data_root.h"

#include <wx/textctrl.h>

namespace editor {

VSgbCommentDialog::VSgbCommentDialog(VSgbViewDataRoot& view)
    : VSgbCommentDialog(view, view.CheckModifiable(-1).Type() == 0)
{
}

VSgbCommentDialog::VSgbCommentDialog(VSgbViewDataRoot& view, bool editable)
    : VSgbPropertyPage(kTemplateId)
    , mText(view.GetComment())
    , mView(&view)
    , mEditable(editable)
{
    SetCaption("Comment");
    AddControl(kCommentEdit, kSizeX | kSizeY);
}

void VSgbCommentDialog::CreateControls()
{
    mEdit = new wxTextCtrl(GetSafeWnd(), kCommentEdit, wxEmptyString, sheet_layout::Position(7, 7),
        sheet_layout::Size(202, 107), wxTE_MULTILINE | wxHSCROLL | wxTE_PROCESS_ENTER);
    mEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Filling the box during an exchange can raise the text event too; without the test,
        // loading the page would mark it as modified.
        if (!IsExchanging())
            SetModified(1);
    });
}

bool VSgbCommentDialog::OnInitDialog()
{
    VSgbPropertyPage::OnInitDialog();
    if (!mEditable)
        mEdit->SetEditable(false);
    return true;
}

void VSgbCommentDialog::DoDataExchange(CDataExchange* pDX, bool /*full*/)
{
    pDX->PrepareEditCtrl(kCommentEdit);
    DDX_Text(pDX, kCommentEdit, mText);
    // Stands directly after DDX_Text because a DDV check applies to the control exchanged last.
    DDV_MaxChars(pDX, mText, kMaxChars);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Reached only when saving, after the length check; a code other than 0 is reported against
    // the comment box.
    const int code = CheckText(mText, false);
    if (code != 0)
        VValidationResultSet::CheckInDDX(*pDX, kCommentEdit, VValidationResultSet(VValidationResult(code)));
}

} // namespace editor
