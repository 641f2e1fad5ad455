// Places of the option dialogs' controls: template dialog units turned into pixels.
#pragma once

#include <wx/gdicmn.h>

namespace editor::options_layout {

inline wxPoint At(int x, int y)
{
    return wxPoint(x * 3 / 2, y * 7 / 4);
}

inline wxSize Extent(int width, int height)
{
    return wxSize(width * 3 / 2, height * 7 / 4);
}

} // namespace editor::options_layout
