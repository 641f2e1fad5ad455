#include "platform/files/file_kind.h"

#include <system_error>

#include <sys/stat.h>

namespace platform::files {

FileKind fileKind(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        struct stat link
        {
        };
        return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? FileKind::DanglingLink
                                                                         : FileKind::Missing;
    }
    if (S_ISREG(info.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(info.st_mode))
        return FileKind::Fifo;
    if (S_ISSOCK(info.st_mode))
        return FileKind::Socket;
    return FileKind::Device;
}

std::string notRegularFileText(const std::filesystem::path& path)
{
    switch (fileKind(path)) {
    case FileKind::Regular:
        return {};
    case FileKind::Missing:
        return "it does not exist.";
    case FileKind::DanglingLink: {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        return "it is a link to '" + target.string() + "', which does not exist.";
    }
    case FileKind::Folder:
        return "it is a folder.";
    case FileKind::Fifo:
        return "it is a FIFO (a named pipe).";
    case FileKind::Socket:
        return "it is a socket.";
    case FileKind::Device:
        break;
    }
    return "it is a device.";
}

} // namespace platform::files
