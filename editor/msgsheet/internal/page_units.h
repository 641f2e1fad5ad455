// Places of the message sheet's controls: dialog units turned into pixels.
#pragma once

#include "editor/gui/dialog_units.h"

#include <wx/gdicmn.h>

namespace editor::msgsheet_units {

inline wxPoint Position(int x, int y)
{
    return DialogPoint(x, y);
}

inline wxSize Size(int width, int height)
{
    return DialogSize(width, height);
}

} // namespace editor::msgsheet_units
