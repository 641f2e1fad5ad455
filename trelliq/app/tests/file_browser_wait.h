// Waiting for the browser's list: its worker thread delivers each listing on the GUI thread.
#pragma once

#include "testing/testsupport.h"
#include "trelliq/app/panels/file_browser.h"
#include "vork/shell/gui/file_grids.h"

/// Pumps events until the listing asked for is shown; false when it did not arrive in time.
inline bool waitListed(FileBrowserPanel* browser)
{
    return qor::testing::pumpUntil([browser] { return !browser->listing(); }, 5000);
}
