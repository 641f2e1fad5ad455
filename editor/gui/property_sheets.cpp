#include "editor/gui/property_sheets.h"

#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "platform/ui/ui.h"

#include <exception>

#include <wx/bookctrl.h>
#include <wx/settings.h>

namespace editor {

namespace {

wxFont toolkitDialogFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

} // namespace

void SetFontOnChildren(wxWindow* window, const wxFont& font)
{
    if (!window || !font.IsOk())
        return;
    window->SetFont(font);
    for (wxWindow* child : window->GetChildren())
        child->SetFont(font);
}

VSgbPropertyPage::VSgbPropertyPage(unsigned templateId, unsigned captionId, unsigned iconId)
    : VResizingPropertyPage(templateId, captionId, iconId, false)
{
}

void VSgbPropertyPage::SetModified(int flag)
{
    mIsModified = flag == 1;
    VResizingPropertyPage::SetModified(flag);
}

bool VSgbPropertyPage::UpdateData(bool save)
{
    SgbAssert(GetSafeWnd() != nullptr, "::IsWindow(m_hWnd)", "Dialogs\\SgbPropertyPage", 120);
    SgbAssert(!mExchanging, "hWndOldLockout != m_hWnd", "Dialogs\\SgbPropertyPage", 122);
    mExchanging = true;
    struct Unlock
    {
        bool& flag;
        ~Unlock() { flag = false; }
    } unlock { mExchanging };
    try {
        return RunDataExchange(*this, GetSafeWnd(), save, [this](CDataExchange* pDX) { DoDataExchange(pDX, false); });
    } catch (const std::exception&) {
        // A failed check is answered inside; anything else is the framework's internal failure.
        platform::ui::messageBox(VResString(61704).str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        return false;
    }
}

bool VSgbPropertyPage::OnInitDialog()
{
    VResizingPropertyPage::OnInitDialog();
    mDlgFont = toolkitDialogFont();
    if (WantsDialogFont())
        SetFontOnChildren(GetSafeWnd(), mDlgFont);
    return false;
}

VPropertySheet::VPropertySheet(const std::string& caption, wxWindow* parent, unsigned selectPage)
    : CPropertySheet(caption, parent, selectPage)
{
}

VPropertySheet::VPropertySheet(unsigned captionId, wxWindow* parent, unsigned selectPage)
    : CPropertySheet(VResString(captionId).str(), parent, selectPage)
{
}

bool VPropertySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    mDlgFont = toolkitDialogFont();
    SetFontOnChildren(this, mDlgFont);
    if (mFontOnAllPages) {
        const int active = GetActiveIndex();
        for (int i = 0; i < GetPageCount(); ++i) {
            SetActivePage(i);
            SetFontOnChildren(GetPage(i)->GetSafeWnd(), mDlgFont);
        }
        SetActivePage(active);
    }
    return true;
}

VSgbPropertySheet::VSgbPropertySheet(unsigned captionId, wxWindow* parent, unsigned selectPage)
    : VResizePropSheet(VResString(captionId).str(), parent, selectPage, true)
{
}

} // namespace editor
