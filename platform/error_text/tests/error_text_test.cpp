// Win32 error texts, the errno mapping and the per-thread last error.
#include "platform/error_text/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace et = platform::error_text;

TEST(ErrorText, KnownCodesGiveSystemTextWithLineBreak)
{
    const struct
    {
        std::uint32_t code;
        const wchar_t* text;
    } cases[] = {
        { 2, L"The system cannot find the file specified.\r\n" },
        { 5, L"Access is denied.\r\n" },
        { 87, L"The parameter is incorrect.\r\n" },
        { 231, L"All pipe instances are busy.\r\n" },
        { 12153, L"The server answered with an error status or an invalid header.\r\n" },
        { 12017, L"The request was cancelled.\r\n" },
        // the HTTP client's codes, each beside numbers that have no text
        { 1790, L"The file's trust verification failed.\r\n" },
        { 12002, L"The request timed out.\r\n" },
        { 12004, L"An internal error occurred in the HTTP client.\r\n" },
        { 12005, L"The address is not a valid URL.\r\n" },
        { 12006, L"The address uses a scheme other than http or https.\r\n" },
        { 12007, L"The server name could not be resolved.\r\n" },
        { 12029, L"No connection could be made to the server.\r\n" },
        { 12030, L"The connection to the server was broken off.\r\n" },
        { 12037, L"The server's certificate has expired or is not valid yet.\r\n" },
        { 12038, L"The server's certificate does not name this server.\r\n" },
        { 12045, L"The server's certificate was issued by an unknown authority.\r\n" },
        { 12150, L"The response has no such header.\r\n" },
        { 12152, L"The server's response could not be understood.\r\n" },
        { 12156, L"The redirection could not be followed.\r\n" },
        { 12175, L"No secure connection could be made to the server.\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(et::systemText(c.code), c.text);
    }
}

TEST(ErrorText, EverySystemCodeGivesItsText)
{
    const struct
    {
        std::uint32_t code;
        const wchar_t* text;
    } cases[] = {
        { 0, L"The operation completed successfully.\r\n" },
        { 1, L"Incorrect function.\r\n" },
        { 2, L"The system cannot find the file specified.\r\n" },
        { 3, L"The system cannot find the path specified.\r\n" },
        { 4, L"The system cannot open the file.\r\n" },
        { 5, L"Access is denied.\r\n" },
        { 6, L"The handle is invalid.\r\n" },
        { 8, L"Not enough memory resources are available to process this command.\r\n" },
        { 13, L"The data is invalid.\r\n" },
        { 14, L"Not enough memory resources are available to complete this operation.\r\n" },
        { 17, L"The system cannot move the file to a different disk drive.\r\n" },
        { 18, L"There are no more files.\r\n" },
        { 19, L"The media is write protected.\r\n" },
        { 29, L"The system cannot write to the specified device.\r\n" },
        { 30, L"The system cannot read from the specified device.\r\n" },
        { 31, L"A device attached to the system is not functioning.\r\n" },
        { 32, L"The process cannot access the file because it is being used by another process.\r\n" },
        { 33, L"The process cannot access the file because another process has locked a portion of the file.\r\n" },
        { 38, L"Reached the end of the file.\r\n" },
        { 50, L"The request is not supported.\r\n" },
        { 80, L"The file exists.\r\n" },
        { 87, L"The parameter is incorrect.\r\n" },
        { 109, L"The pipe has been ended.\r\n" },
        { 112, L"There is not enough space on the disk.\r\n" },
        { 120, L"This function is not supported on this system.\r\n" },
        { 122, L"The data area passed to a system call is too small.\r\n" },
        { 123, L"The filename, directory name, or volume label syntax is incorrect.\r\n" },
        { 126, L"The specified module could not be found.\r\n" },
        { 127, L"The specified procedure could not be found.\r\n" },
        { 145, L"The directory is not empty.\r\n" },
        { 161, L"The specified path is invalid.\r\n" },
        { 183, L"Cannot create a file when that file already exists.\r\n" },
        { 206, L"The filename or extension is too long.\r\n" },
        { 230, L"The pipe state is invalid.\r\n" },
        { 231, L"All pipe instances are busy.\r\n" },
        { 232, L"The pipe is being closed.\r\n" },
        { 233, L"No process is on the other end of the pipe.\r\n" },
        { 234, L"More data is available.\r\n" },
        { 259, L"No more data is available.\r\n" },
        { 267, L"The directory name is invalid.\r\n" },
        { 995, L"The I/O operation has been aborted because of either a thread exit or an application request.\r\n" },
        { 997, L"Overlapped I/O operation is in progress.\r\n" },
        { 1010, L"The configuration registry key is invalid.\r\n" },
        { 1011, L"The configuration registry key could not be opened.\r\n" },
        { 1012, L"The configuration registry key could not be read.\r\n" },
        { 1013, L"The configuration registry key could not be written.\r\n" },
        { 1117, L"The request could not be performed because of an I/O device error.\r\n" },
        { 1168, L"Element not found.\r\n" },
        { 1223, L"The operation was canceled by the user.\r\n" },
        { 1460, L"This operation returned because the timeout period expired.\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(et::systemText(c.code), c.text);
    }
    // the numbers beside them have none
    for (std::uint32_t code : { 7u, 9u, 12u, 15u, 16u, 20u, 28u, 34u, 37u, 39u, 49u, 51u, 79u, 81u, 86u, 88u, 108u, 110u, 111u, 113u, 119u, 121u, 124u, 125u, 128u, 144u, 146u, 160u, 162u, 182u, 184u, 205u, 207u, 229u, 235u, 258u, 260u, 266u, 268u, 994u, 996u, 998u, 1009u, 1014u, 1116u, 1118u, 1167u, 1169u, 1222u, 1224u, 1459u, 1461u })
        EXPECT_TRUE(et::systemText(code).empty()) << code;
}

TEST(ErrorText, UnknownCodesHaveNoText)
{
    for (std::uint32_t code : { 12999u, 99999u, 574u, 1789u, 1791u, 12001u, 12003u, 12008u, 12036u, 12039u, 12044u,
             12046u, 12151u, 12174u, 12176u })
        EXPECT_TRUE(et::systemText(code).empty()) << code;
}

TEST(ErrorText, ErrnoMapsToWin32Codes)
{
    EXPECT_EQ(et::fromErrno(ENOENT), 2u);
    EXPECT_EQ(et::fromErrno(EACCES), 5u);
    EXPECT_EQ(et::fromErrno(EEXIST), 183u);
    EXPECT_EQ(et::fromErrno(ENOSPC), 112u);
}

TEST(ErrorText, EveryMappedErrnoGivesItsWin32Code)
{
    // The Win32 code a caller on the other platform would see for the same failure.
    const struct
    {
        const char* name;
        int errnoValue;
        std::uint32_t code;
    } cases[] = {
        { "none", 0, 0 },
        { "EPERM", EPERM, 5 },
        { "ENOENT", ENOENT, 2 },
        { "EIO", EIO, 1117 },
        { "EBADF", EBADF, 6 },
        { "ENOMEM", ENOMEM, 8 },
        { "EACCES", EACCES, 5 },
        { "EBUSY", EBUSY, 32 },
        { "EEXIST", EEXIST, 183 },
        { "EXDEV", EXDEV, 17 },
        { "ENOTDIR", ENOTDIR, 3 },
        { "EISDIR", EISDIR, 5 },
        { "EINVAL", EINVAL, 87 },
        { "ENFILE", ENFILE, 4 },
        { "EMFILE", EMFILE, 4 },
        { "ENOSPC", ENOSPC, 112 },
        { "EROFS", EROFS, 19 },
        { "EPIPE", EPIPE, 109 },
        { "ENAMETOOLONG", ENAMETOOLONG, 206 },
        { "ENOSYS", ENOSYS, 120 },
        { "ENOTEMPTY", ENOTEMPTY, 145 },
        { "EOPNOTSUPP", EOPNOTSUPP, 50 },
        { "ETIMEDOUT", ETIMEDOUT, 1460 },
        { "ECANCELED", ECANCELED, 1223 },
        // neighbours without a mapping keep their own number
        { "ESRCH", ESRCH, 0x20000000u | ESRCH },
        { "EAGAIN", EAGAIN, 0x20000000u | EAGAIN },
        { "ENOTTY", ENOTTY, 0x20000000u | ENOTTY },
        { "ERANGE", ERANGE, 0x20000000u | ERANGE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(et::fromErrno(c.errnoValue), c.code);
    }
}

TEST(ErrorText, UnmappedErrnoKeepsOnlyItsLowSixteenBits)
{
    EXPECT_EQ(et::fromErrno(0x12345), 0x20000000u | 0x2345u);
    EXPECT_EQ(et::fromErrno(-1), 0x2000FFFFu);
}

TEST(ErrorText, UnmappedErrnoKeepsTheCLibraryText)
{
    const std::uint32_t code = et::fromErrno(EDOM);
    EXPECT_EQ(code, 0x20000000u | EDOM);
    const std::wstring text = et::systemText(code);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

TEST(ErrorText, LastErrorIsPerThread)
{
    et::setLastError(5);
    std::uint32_t seen = 1;
    std::thread([&] { seen = et::lastError(); }).join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(et::lastError(), 5u);
    et::setLastError(0);
}
