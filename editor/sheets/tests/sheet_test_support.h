// What the sheet tests share: a document over a DBC file of the test, the views of its objects and
// the text boxes of a page found by id.
#pragma once

#include "editor/viewdata/tests/view_fixture.h"

#include "editor/gui/property_sheets.h"

#include <wx/textctrl.h>

namespace editor::testing {

inline wxTextCtrl* TextBox(CPropertyPage& page, int id)
{
    return page.GetSafeWnd() ? dynamic_cast<wxTextCtrl*>(page.GetSafeWnd()->FindWindow(id)) : nullptr;
}

} // namespace editor::testing
