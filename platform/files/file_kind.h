// What a path names, for refusing a file that is not a regular one in words a user understands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::files {

enum class FileKind { Missing, DanglingLink, LinkLoop, Unsearchable, Regular, Folder, Fifo, Socket, Device };

/// The kind of what path names, links followed; never throws (Missing when it cannot be looked at).
FileKind fileKind(const std::filesystem::path& path);

/// Why path is no regular file, as a sentence without the path: "it does not exist.", "it is a link
/// to 'T', which does not exist.", "it is a link in a loop (Too many levels of symbolic links).",
/// "permission denied: a folder on its path may not be searched." (Unsearchable),
/// "it is a folder.", "it is a FIFO (a named pipe).", "it is a
/// socket.", "it is a device."; with wanted ("a library file"), a folder, FIFO, socket or device
/// says ", not a library file." at the end. Empty for a regular file.
std::string notRegularFileText(const std::filesystem::path& path, std::string_view wanted = {});

} // namespace platform::files
