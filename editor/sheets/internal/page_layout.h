// Places of the sheets' controls: the templates' dialog units turned into pixels.
#pragma once

#include <wx/gdicmn.h>

namespace editor::sheet_layout {

inline wxPoint Position(int x, int y)
{
    return wxPoint(x * 3 / 2, y * 7 / 4);
}

inline wxSize Size(int width, int height)
{
    return wxSize(width * 3 / 2, height * 7 / 4);
}

} // namespace editor::sheet_layout
