/*
 * Classifies a path with one stat that follows links, asking lstat about the path itself only
 * after a failed stat, and words the result as a sentence for the user. The wording function
 * switches on the classifier's answer and looks at a link again where the sentence depends on it.
 */
#include "platform/files/file_kind.h"

#include <system_error>

#include <cerrno>

#include <sys/stat.h>

namespace platform::files {

FileKind fileKind(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0) {
        // errno still belongs to the stat above at this point; the lstat further down may
        // overwrite it.
        if (errno == ELOOP)
            return FileKind::LinkLoop;
        if (errno == EACCES)
            return FileKind::Unsearchable;
        // stat fails the same way for an absent file and for a link whose destination is absent,
        // while lstat still finds the link.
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
    // Links were followed, so what remains is a character or block device.
    return FileKind::Device;
}

std::string notRegularFileText(const std::filesystem::path& path, std::string_view wanted)
{
    const char* what = nullptr;
    switch (fileKind(path)) {
    case FileKind::Regular:
        return {};
    case FileKind::Missing:
        return "it does not exist.";
    case FileKind::DanglingLink: {
        std::error_code error;
        // The link's stored text, shown unresolved: a relative destination stays relative.
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        return "it is a link to '" + target.string() + "', which does not exist.";
    }
    case FileKind::LinkLoop: {
        // the path's own link, or a folder on the way to it
        struct stat link
        {
        };
        const bool own = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        return std::string(own ? "it is a link in a loop (" : "a folder on its path is a link in a loop (")
            + std::error_code(ELOOP, std::generic_category()).message() + ").";
    }
    case FileKind::Unsearchable:
        return "permission denied: a folder on its path may not be searched.";
    case FileKind::Folder:
        what = "it is a folder";
        break;
    case FileKind::Fifo:
        what = "it is a FIFO (a named pipe)";
        break;
    case FileKind::Socket:
        what = "it is a socket";
        break;
    case FileKind::Device:
        what = "it is a device";
        break;
    }
    // Just the kinds that set what and broke out of the switch arrive here.
    return std::string(what) + (wanted.empty() ? "" : ", not " + std::string(wanted)) + ".";
}

} // namespace platform::files
