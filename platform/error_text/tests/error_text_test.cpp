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
