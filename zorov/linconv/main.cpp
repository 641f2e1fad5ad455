// linconv: converts a LIN description file into a DBC file.
//
//   linconv <file.ldf> <file.dbc>
//
// The DBC file is written whole or not at all, and never over the LDF file it comes from. The
// conversion's warnings and errors go to standard output; a run with errors names its first error
// and the error log (a file of its own in the temporary folder) on standard error. The exit status is the number of errors (0 when the DBC file
// was written; at most 255).
#include "zorov/ldf/converter.h"

#include "platform/files/atomic_save.h"
#include "platform/files/file_kind.h"
#include "platform/resource/program_questions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kManufacturer = "Korvid";

constexpr const char* kUsage = "usage: linconv <file.ldf> <file.dbc>\n"
                               "       linconv --help | --version\n"
                               "\n"
                               "Converts the LIN description file into the DBC file, which is replaced only\n"
                               "when the whole conversion was written. Warnings and errors go to standard\n"
                               "output; the first error and the error log are named on standard error.\n"
                               "\n"
                               "Exit status: the number of errors (0 after the conversion, at most 255).\n";

// Whether both paths name one file (the same device and inode, whatever path or link leads there).
bool sameFile(const char* first, const char* second)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An existing file (through a link) that no one may write to, or that this user may not.
bool writeProtected(const char* path)
{
    struct stat info
    {
    };
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path, W_OK) != 0;
}

// Why a file cannot be read, as the system says it.
std::string readFailure(const char* path)
{
    struct stat info
    {
    };
    if (::stat(path, &info) == 0 && S_ISDIR(info.st_mode))
        return "cannot read " + std::string(path) + ": it is a folder";
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode))
        return "cannot read " + std::string(path) + ": it is not a regular file";
    // without waiting: a FIFO put in its place since must not hold the run
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return "cannot read " + std::string(path);
    }
    return "cannot read " + std::string(path) + ": " + std::strerror(errno);
}

// The encoding of UTF-16 text ("UTF-16 little-endian" or "UTF-16 big-endian"), told by its byte order
// mark or, without one, by ASCII text with every other byte zero; empty for other files.
std::string utf16Encoding(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat info
    {
    };
    std::array<unsigned char, 4> head {};
    ssize_t got = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        got = ::read(fd, head.data(), head.size());
    ::close(fd);
    const bool little = (got >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        || (got == 4 && head[0] != 0 && head[1] == 0 && head[2] != 0 && head[3] == 0);
    const bool big = (got >= 2 && head[0] == 0xFE && head[1] == 0xFF)
        || (got == 4 && head[0] == 0 && head[1] != 0 && head[2] == 0 && head[3] != 0);
    return little ? "UTF-16 little-endian" : big ? "UTF-16 big-endian" : "";
}

// Why the output cannot be written, naming what is in the way (a missing folder, a file for a
// folder, one that may not be written to) as the system says it.
std::string writeFailure(const char* dbc)
{
    const std::string why = platform::files::saveRefusalText(dbc);
    return "cannot write " + std::string(dbc) + (why.empty() ? "" : ": " + why);
}

// The first error of the run's messages, as one line naming the file it is about.
std::string firstError(const std::string& messages, const char* ldf, const char* dbc)
{
    std::size_t start = 0;
    while (start < messages.size()) {
        std::size_t end = messages.find('\n', start);
        if (end == std::string::npos)
            end = messages.size();
        const std::string_view line(messages.data() + start, end - start);
        start = end + 1;
        constexpr std::string_view kLine = "Error Line ";
        constexpr std::string_view kError = "Error: ";
        if (line.starts_with(kLine)) {
            const std::size_t separator = line.find(" :: ");
            if (separator != std::string_view::npos)
                return std::string(ldf) + ", line "
                    + std::string(line.substr(kLine.size(), separator - kLine.size())) + ": "
                    + std::string(line.substr(separator + 4));
        }
        if (line.starts_with(kError))
            return std::string(ldf) + ": " + std::string(line.substr(kError.size()));
        if (line.starts_with("Cannot open |") && line.ends_with("| for read"))
            return readFailure(ldf);
        if (line.starts_with("Cannot open |") || line.starts_with("Cannot close |")
            || line.starts_with("Error while writing"))
            return writeFailure(dbc);
        if (line.starts_with("DBC is corrupted"))
            return std::string(ldf) + ": " + std::string(line);
    }
    return std::string(ldf) + ": the conversion failed";
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = platform::resource::answerQuestion(argc, argv, "linconv", kUsage))
        return *answered;
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    if (sameFile(argv[1], argv[2])) {
        std::fprintf(stderr, "linconv: the output file %s is the input file %s; nothing was written\n",
            argv[2], argv[1]);
        return 1;
    }
    // The output replaces a regular file or makes a new one; a folder, FIFO or device stays as it is.
    if (const platform::files::FileKind kind = platform::files::fileKind(argv[2]);
        kind != platform::files::FileKind::Regular && kind != platform::files::FileKind::Missing
        && kind != platform::files::FileKind::DanglingLink) {
        std::fprintf(stderr, "linconv: cannot write %s: %s Nothing was written\n", argv[2],
            platform::files::notRegularFileText(argv[2]).c_str());
        return 1;
    }
    // A write-protected output stays as it is, as the editor keeps a write-protected database: the
    // rename of the atomic save would replace it, as the permission bits do not forbid.
    if (writeProtected(argv[2])) {
        std::fprintf(stderr, "linconv: cannot write %s: the file is write protected. Nothing was written\n", argv[2]);
        return 1;
    }
    // Wide text would only meet the grammar's first token: say what it is.
    if (const std::string encoding = utf16Encoding(argv[1]); !encoding.empty()) {
        std::fprintf(stderr,
            "linconv: %s is %s text, an encoding that is not read: save it as 8-bit text (ASCII, UTF-8 or "
            "Windows-1252). Nothing was written\n",
            argv[1], encoding.c_str());
        return 1;
    }
    int errors = zorov_ldf::ParseFile(argv[1]);
    if (errors == 0)
        errors = zorov_ldf::PrintDB(argv[2], kManufacturer);
    const std::string messages = zorov_ldf::RunMessages();
    std::fwrite(messages.data(), 1, messages.size(), stdout);
    std::fflush(stdout);
    if (errors > 0) {
        std::fprintf(stderr, "linconv: %s\n", firstError(messages, argv[1], argv[2]).c_str());
        const std::string log = zorov_ldf::ErrorLogPath();
        std::fprintf(stderr, "linconv: %d error%s%s%s\n", errors, errors == 1 ? "" : "s",
            log.empty() ? "" : "; the error log is ", log.c_str());
    }
    return std::clamp(errors, 0, 255);
}
