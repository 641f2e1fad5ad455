#include "editor/sheets/object_sheet.h"

#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <wx/button.h>

namespace editor {

VSgbObjectSheet::VSgbObjectSheet(const std::string& caption, wxWindow* parent, unsigned firstPage)
    : VSgbPropertySheet(caption, parent, firstPage)
{
}

VSgbObjectSheet::VSgbObjectSheet(unsigned captionId, wxWindow* parent, unsigned firstPage)
    : VSgbPropertySheet(captionId, parent, firstPage)
{
}

void VSgbObjectSheet::OnCreate()
{
    VSgbPropertySheet::OnCreate();
    // Bound after the framework's button handler, so this one runs first and replaces its Apply.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyNow(); }, wxID_APPLY);
}

bool VSgbObjectSheet::OnApplyNow()
{
    CPropertyPage* activePage = GetActivePage();
    SgbAssert(activePage != nullptr, "activePage", "Dialogs\\SgbObjectSheet", 60);
    if (activePage->GetSafeWnd() && !activePage->UpdateData(true))
        return false;
    ApplyChanges().ShowDialog(5);
    if (mCaptionSource)
        SetTitle(wxString::FromUTF8(mCaptionSource()));
    return true;
}

VSgbEntitySheet::VSgbEntitySheet(VSgbDatabaseDocument& document, const std::string& caption, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbObjectSheet(caption, parent, firstPage)
    , mDocument(&document)
    , mDoneCommands(std::in_place, document, doneCommands)
{
}

VSgbEntitySheet::VSgbEntitySheet(VSgbDatabaseDocument& document, unsigned captionId, wxWindow* parent,
    unsigned firstPage, VSgbDoneCommands* doneCommands)
    : VSgbObjectSheet(captionId, parent, firstPage)
    , mDocument(&document)
    , mDoneCommands(std::in_place, document, doneCommands)
{
}

VSgbEntitySheet::~VSgbEntitySheet() noexcept
{
    try {
        mDoneCommands.reset();
    } catch (const VSgbAssertException&) {
    }
}

std::string ObjectSheetCaption(unsigned kindNameId, const std::string& name)
{
    VResString caption(33265);
    caption.Arg(VResString(kindNameId).str()).Arg(name);
    return caption.str();
}

int RunObjectSheet(VSgbObjectSheet& sheet)
{
    const int answer = sheet.DoModal();
    if (answer == IDOK)
        sheet.ApplyChanges().ShowDialog(5);
    return answer;
}

} // namespace editor
