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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(et::systemText(c.code), c.text);
    }
}

TEST(ErrorText, UnknownCodesHaveNoText)
{
    for (std::uint32_t code : { 12999u, 99999u, 574u })
        EXPECT_TRUE(et::systemText(code).empty()) << code;
}

TEST(ErrorText, ErrnoMapsToWin32Codes)
{
    EXPECT_EQ(et::fromErrno(ENOENT), 2u);
    EXPECT_EQ(et::fromErrno(EACCES), 5u);
    EXPECT_EQ(et::fromErrno(EEXIST), 183u);
    EXPECT_EQ(et::fromErrno(ENOSPC), 112u);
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
