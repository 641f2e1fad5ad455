// The source name that the open database's messages and traces carry.
#pragma once

namespace editor {

inline constexpr const char* kDatabaseSource = "Database\\SgbDatabase";

} // namespace editor
