// A page of an object sheet in the program tests: turned to by its tab's title, then found among the
// sheet's pages as the one of its kind that shows.
#pragma once

#include "mfc/windows.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>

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

} // namespace editor::testing
