// The names a save gives its temporary files, which the next save of the target recognises as debris.
#pragma once

#include <filesystem>
#include <string>

namespace platform::files::detail {

/// target + ".~tmp-" + six random letters and digits: the name a finished unnamed file gets just
/// before it is renamed over the target.
std::string randomTempName(const std::filesystem::path& target);

} // namespace platform::files::detail
