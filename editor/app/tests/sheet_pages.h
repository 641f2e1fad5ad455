// Steps the program tests take in the editor's dialogs: a sheet's page turned to by its tab's title,
// F1 as the toolkit hands it to a dialog, the dialog's first field.
#pragma once

#include "mfc/windows.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/event.h>

#include <string>

namespace editor::testing {

/// The shown page of kind Page after its tab titled `title` was chosen; null when the dialog is no
/// sheet or no such page shows.
template <typename Page> Page* ShowPage(wxDialog* dialog, const std::string& title)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
    if (!sheet)
        return nullptr;
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    for (std::size_t i = 0; i < book->GetPageCount(); ++i)
        if (book->GetPageText(i) == wxString::FromUTF8(title))
            book->SetSelection(i);
    wxTheApp->ProcessPendingEvents();
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet->GetPage(i)); page && page->GetSafeWnd() && page->GetSafeWnd()->IsShown())
            return page;
    return nullptr;
}

/// F1 as the toolkit hands it to the dialog before the focused control.
inline void PressF1(wxWindow* control)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = WXK_F1;
    press.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(press);
}

/// The first control of the dialog that can take the focus.
inline wxWindow* FirstField(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (child->IsShown() && child->IsEnabled() && child->AcceptsFocus())
            return child;
    return nullptr;
}

} // namespace editor::testing
