// A structure without some of the real provider's tables: the test provider laid over a DBC file
// leaves the named tables out of its table list for that path.
#pragma once

#include <string>
#include <vector>

namespace editor::testing {

/// Hides the tables for data sources opened on the path afterwards (empty: none hidden).
void SetHiddenTestTables(const std::string& path, std::vector<std::u16string> tables);

} // namespace editor::testing
