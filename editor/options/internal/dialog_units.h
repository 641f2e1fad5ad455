// Places of the option dialogs' controls: template dialog units turned into pixels.
#pragma once

#include "editor/gui/dialog_units.h"

#include <wx/gdicmn.h>

namespace editor::options_layout {

inline wxPoint At(int x, int y)
{
    return DialogPoint(x, y);
}

inline wxSize Extent(int width, int height)
{
    return DialogSize(width, height);
}

} // namespace editor::options_layout
