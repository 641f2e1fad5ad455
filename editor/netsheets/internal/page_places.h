// Places of the dialogs' controls: the templates' dialog units turned into pixels.
#pragma once

#include "editor/gui/dialog_units.h"

#include <wx/gdicmn.h>
#include <wx/window.h>

namespace editor::netsheet_layout {

inline wxPoint Position(int x, int y)
{
    return DialogPoint(x, y);
}

inline wxSize Size(int width, int height)
{
    return DialogSize(width, height);
}

/// A page at least as large as its template (and as the sheets' list pages, 215 x 121), so that the
/// sheet opens with room for every control.
inline void SetPageSize(wxWindow* page, int width, int height)
{
    page->SetMinSize(Size(width < 215 ? 215 : width, height < 121 ? 121 : height));
}

} // namespace editor::netsheet_layout
