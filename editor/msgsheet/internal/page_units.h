// Places of the message sheet's controls: dialog units turned into pixels.
#pragma once

#include <wx/gdicmn.h>

namespace editor::msgsheet_units {

inline wxPoint Position(int x, int y)
{
    return wxPoint(x * 3 / 2, y * 7 / 4);
}

inline wxSize Size(int width, int height)
{
    return wxSize(width * 3 / 2, height * 7 / 4);
}

} // namespace editor::msgsheet_units
