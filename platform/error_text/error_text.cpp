// Win32 error texts for the codes the program reports, and the errno mapping used on this platform.
#include "platform/error_text/error_text.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform::error_text {
namespace {

constexpr std::uint32_t errnoBit = 0x20000000;

struct Entry
{
    std::uint32_t code;
    const wchar_t* text;
};

constexpr Entry entries[] = {
    { 0, L"The operation completed successfully." },
    { 1, L"Incorrect function." },
    { 2, L"The system cannot find the file specified." },
    { 3, L"The system cannot find the path specified." },
    { 4, L"The system cannot open the file." },
    { 5, L"Access is denied." },
    { 6, L"The handle is invalid." },
    { 8, L"Not enough memory resources are available to process this command." },
    { 13, L"The data is invalid." },
    { 14, L"Not enough memory resources are available to complete this operation." },
    { 17, L"The system cannot move the file to a different disk drive." },
    { 18, L"There are no more files." },
    { 19, L"The media is write protected." },
    { 29, L"The system cannot write to the specified device." },
    { 30, L"The system cannot read from the specified device." },
    { 31, L"A device attached to the system is not functioning." },
    { 32, L"The process cannot access the file because it is being used by another process." },
    { 33, L"The process cannot access the file because another process has locked a portion of the file." },
    { 38, L"Reached the end of the file." },
    { 50, L"The request is not supported." },
    { 80, L"The file exists." },
    { 87, L"The parameter is incorrect." },
    { 109, L"The pipe has been ended." },
    { 112, L"There is not enough space on the disk." },
    { 120, L"This function is not supported on this system." },
    { 122, L"The data area passed to a system call is too small." },
    { 123, L"The filename, directory name, or volume label syntax is incorrect." },
    { 126, L"The specified module could not be found." },
    { 127, L"The specified procedure could not be found." },
    { 145, L"The directory is not empty." },
    { 161, L"The specified path is invalid." },
    { 183, L"Cannot create a file when that file already exists." },
    { 206, L"The filename or extension is too long." },
    { 230, L"The pipe state is invalid." },
    { 231, L"All pipe instances are busy." },
    { 232, L"The pipe is being closed." },
    { 233, L"No process is on the other end of the pipe." },
    { 234, L"More data is available." },
    { 259, L"No more data is available." },
    { 267, L"The directory name is invalid." },
    { 995, L"The I/O operation has been aborted because of either a thread exit or an application request." },
    { 997, L"Overlapped I/O operation is in progress." },
    { 1010, L"The configuration registry key is invalid." },
    { 1011, L"The configuration registry key could not be opened." },
    { 1012, L"The configuration registry key could not be read." },
    { 1013, L"The configuration registry key could not be written." },
    { 1117, L"The request could not be performed because of an I/O device error." },
    { 1168, L"Element not found." },
    { 1223, L"The operation was canceled by the user." },
    { 1460, L"This operation returned because the timeout period expired." },
    // The HTTP client's codes.
    { 1790, L"The file's trust verification failed." },
    { 12002, L"The request timed out." },
    { 12004, L"An internal error occurred in the HTTP client." },
    { 12005, L"The address is not a valid URL." },
    { 12006, L"The address uses a scheme other than http or https." },
    { 12007, L"The server name could not be resolved." },
    { 12017, L"The request was cancelled." },
    { 12029, L"No connection could be made to the server." },
    { 12030, L"The connection to the server was broken off." },
    { 12037, L"The server's certificate has expired or is not valid yet." },
    { 12038, L"The server's certificate does not name this server." },
    { 12045, L"The server's certificate was issued by an unknown authority." },
    { 12150, L"The response has no such header." },
    { 12152, L"The server's response could not be understood." },
    { 12153, L"The server answered with an error status or an invalid header." },
    { 12156, L"The redirection could not be followed." },
    { 12175, L"No secure connection could be made to the server." },
};

struct ErrnoEntry
{
    int errnoValue;
    std::uint32_t code;
};

constexpr ErrnoEntry errnoEntries[] = {
    { 0, 0 },
    { EPERM, 5 },
    { ENOENT, 2 },
    { EIO, 1117 },
    { EBADF, 6 },
    { ENOMEM, 8 },
    { EACCES, 5 },
    { EBUSY, 32 },
    { EEXIST, 183 },
    { EXDEV, 17 },
    { ENOTDIR, 3 },
    { EISDIR, 5 },
    { EINVAL, 87 },
    { ENFILE, 4 },
    { EMFILE, 4 },
    { ENOSPC, 112 },
    { EROFS, 19 },
    { EPIPE, 109 },
    { ENAMETOOLONG, 206 },
    { ENOSYS, 120 },
    { ENOTEMPTY, 145 },
    { EOPNOTSUPP, 50 },
    { ETIMEDOUT, 1460 },
    { ECANCELED, 1223 },
};

thread_local std::uint32_t threadLastError = 0;

} // namespace

std::wstring systemText(std::uint32_t code)
{
    if ((code & 0xFFFF0000u) == errnoBit) {
        char buffer[256];
        const char* text = strerror_r(static_cast<int>(code & 0xFFFF), buffer, sizeof buffer);
        std::wstring out;
        for (const char* p = text; *p; ++p)
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
        return out + L".\r\n";
    }
    for (const Entry& e : entries) {
        if (e.code == code)
            return std::wstring(e.text) + L"\r\n";
    }
    return {};
}

std::uint32_t fromErrno(int errnoValue)
{
    for (const ErrnoEntry& e : errnoEntries) {
        if (e.errnoValue == errnoValue)
            return e.code;
    }
    return errnoBit | (static_cast<std::uint32_t>(errnoValue) & 0xFFFF);
}

std::uint32_t lastError()
{
    return threadLastError;
}

void setLastError(std::uint32_t code)
{
    threadLastError = code;
}

} // namespace platform::error_text
