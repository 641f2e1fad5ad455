// GUIDs with their "{8-4-4-4-12}" text form; literals are parsed at compile time.
#pragma once

#include "platform/com/types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::com {

struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr bool operator<(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1)
            return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2)
            return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3)
            return a.Data3 < b.Data3;
        for (int i = 0; i < 8; ++i) {
            if (a.Data4[i] != b.Data4[i])
                return a.Data4[i] < b.Data4[i];
        }
        return false;
    }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

namespace detail {

constexpr int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Parses "8-4-4-4-12" hex digits, with or without braces. False when the text is not a GUID.
constexpr bool parseGuidText(std::string_view text, GUID& out)
{
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            return false;
        text = text.substr(1, 36);
    }
    if (text.size() != 36)
        return false;
    std::uint8_t bytes[16] = {};
    int n = 0;
    for (std::size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return false;
            ++i;
            continue;
        }
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    out.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16)
        | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    out.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    out.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        out.Data4[i] = bytes[8 + i];
    return true;
}

} // namespace detail

/// A GUID literal: guid("{00000000-0000-0000-C000-000000000046}"). Ill-formed text does not compile.
consteval GUID guid(std::string_view text)
{
    GUID g;
    if (!detail::parseGuidText(text, g))
        throw "not a GUID";
    return g;
}

inline constexpr GUID GUID_NULL {};
inline constexpr IID IID_NULL {};

/// The GUID of a text with or without braces (any letter case), or nothing.
std::optional<GUID> parseGuid(std::string_view text);

/// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits unless lower is set.
std::string toString(const GUID& g, bool lower = false);
/// The same text as UTF-16.
std::u16string toU16String(const GUID& g, bool lower = false);

struct GuidHash
{
    std::size_t operator()(const GUID& g) const noexcept
    {
        std::size_t h = g.Data1 ^ (std::size_t(g.Data2) << 16) ^ (std::size_t(g.Data3) << 32);
        for (auto b : g.Data4)
            h = h * 131 + b;
        return h;
    }
};

} // namespace platform::com
