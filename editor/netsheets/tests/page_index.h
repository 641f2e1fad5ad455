// Where a page sits in its sheet: tests activate pages by object, not by a number that moves when a
// page is added in front.
#pragma once

#include "mfc/windows.h"

namespace editor::testing {

/// -1 when the page is not in the sheet.
inline int PageIndex(const CPropertySheet& sheet, const CPropertyPage& page)
{
    for (int index = 0; index < sheet.GetPageCount(); ++index)
        if (sheet.GetPage(index) == &page)
            return index;
    return -1;
}

} // namespace editor::testing
