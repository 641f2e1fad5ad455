// Column scrolling of a header whose columns are wider than the view: a step right hides the first
// shown column after the first, a step left shows the last hidden one again, and a wider view gets
// back one hidden column that fits. Column 0 never hides.
#pragma once

#include <vector>

namespace editor {

struct VScrollColumn
{
    int width = 0; ///< as shown; 0 while hidden
    bool hidden = false;
    int savedWidth = 0; ///< the width before it was hidden
};

class VColumnScroller
{
public:
    static int ShownWidth(const std::vector<VScrollColumn>& columns);
    static int HiddenWidth(const std::vector<VScrollColumn>& columns);
    /// Shown and hidden columns together are wider than the client width: the buttons show.
    static bool Overflows(const std::vector<VScrollColumn>& columns, int clientWidth);
    /// The right button: the shown columns do not fit.
    static bool RightActive(const std::vector<VScrollColumn>& columns, int clientWidth);
    /// The left button: column 1 is hidden.
    static bool LeftActive(const std::vector<VScrollColumn>& columns);
    /// Hides the first shown column from column 1 on (at least two columns); false when none.
    static bool StepRight(std::vector<VScrollColumn>& columns);
    /// Shows the last hidden column (searching from the right down to column 1); false when none.
    static bool StepLeft(std::vector<VScrollColumn>& columns);
    /// After a resize to clientWidth: shows one hidden column (from the right) whose width fits the
    /// free space; false when none fits.
    static bool ShowOneThatFits(std::vector<VScrollColumn>& columns, int clientWidth);
};

} // namespace editor
