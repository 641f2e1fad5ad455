// Where the X server shows the program's popup windows (menus, tooltips).
#pragma once

#include <vector>

struct PopupRect
{
    int x, y, width, height;
};

/// The viewable override-redirect top-level windows with their screen rectangles.
std::vector<PopupRect> viewablePopups();
