/*
 * Looks at a path's kind, size and first bytes to tell why a database file cannot be read. An
 * empty string means that nothing was found. The refusal check is for use before reading and looks
 * at four bytes; the binary note is for use after a failed read and scans a larger first block.
 * Both open the file themselves and share no state.
 */
#include "editor/database/file_check.h"

#include "platform/files/file_kind.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {
namespace {

std::string CannotOpen(const std::string& path, const std::string& why)
{
    return "'" + path + "' cannot be opened:\n" + why;
}

/// Closes a descriptor at the end of the scope.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::string DatabaseFileRefusal(const std::string& path)
{
    if (path.empty())
        return {};
    // Runs before the open, so a pipe or device is refused without being opened.
    if (const std::string notRegular = platform::files::notRegularFileText(path, "a database file"); !notRegular.empty())
        return CannotOpen(path, notRegular);
    Descriptor file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    struct stat info
    {
    };
    // The short circuit keeps fstat off a failed open, so errno belongs to whichever call failed.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0)
        return CannotOpen(path, std::string(std::strerror(errno)) + ".");
    if (info.st_size == 0)
        return CannotOpen(path, "the file is empty.");
    unsigned char head[4] {};
    const ssize_t got = ::read(file.fd, head, sizeof head);
    const bool bom = got >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF));
    // ASCII text in UTF-16 without a byte order mark: every other byte is zero.
    const bool zeroes = got == 4 && head[0] != 0 && head[1] == 0 && head[2] != 0 && head[3] == 0;
    // The same test with the bytes swapped: "VE" is 56 00 45 00 in the test above and 00 56 00 45
    // here.
    const bool zeroesBig = got == 4 && head[0] == 0 && head[1] != 0 && head[2] == 0 && head[3] != 0;
    if (bom || zeroes || zeroesBig)
        return CannotOpen(path, "it is UTF-16 text, an encoding that is not read: save it as 8-bit text "
                                "(Windows-1252 or UTF-8).");
    return {};
}

std::string BinaryContentNote(const std::string& path)
{
    Descriptor file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) };
    struct stat info
    {
    };
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    // Zero bytes beyond the first 65536 bytes are not reported.
    std::array<char, 65536> block {};
    const ssize_t got = ::read(file.fd, block.data(), block.size());
    int line = 1;
    for (ssize_t i = 0; i < got; ++i) {
        if (block[static_cast<std::size_t>(i)] == '\n')
            ++line;
        else if (block[static_cast<std::size_t>(i)] == '\0')
            return "Line " + std::to_string(line) + " holds a zero byte: the file is binary data, not DBC text.";
    }
    return {};
}

} // namespace editor
