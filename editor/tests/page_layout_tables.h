// Layout tables (testing/layout_table.h) of a property sheet: each page made the active one in turn and
// the whole sheet compared with its table, "<name>_<page index>.txt" in the module's tests/data/layouts.
#pragma once

#include "mfc/windows.h"
#include "platform/registry/registry.h"
#include "testing/layout_table.h"

#include <gtest/gtest.h>

#include <string>

namespace editor::testing {

/// Drops the placement every object sheet shares, so that the next sheet opens at its own size
/// whatever sheets the test program showed before.
inline void ForgetSheetPlacement()
{
    platform::registry::deleteTree(platform::registry::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++\\Dialogs\\0");
}

inline void ExpectPageLayoutTables(CPropertySheet& sheet, const std::string& folder, const std::string& name)
{
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_TRUE(qor::testing::matchesLayoutTable(sheet, folder + "/" + name + "_" + std::to_string(page) + ".txt"));
    }
}

} // namespace editor::testing
