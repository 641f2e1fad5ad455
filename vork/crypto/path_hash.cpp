#include "vork/crypto/path_hash.h"

#include "vork/crypto/gost.h"

#include <cstdint>
#include <vector>

namespace vork {

namespace {

/// The path as UTF-16 code units, two little-endian bytes each.
std::vector<std::uint8_t> utf16Bytes(const String& path)
{
    std::vector<std::uint8_t> bytes;
    auto unit = [&](std::uint32_t u) {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (const wxUniChar c : path) {
        const std::uint32_t code = c.GetValue();
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return bytes;
}

} // namespace

String pathDigestText(const String& path)
{
    const std::vector<std::uint8_t> bytes = utf16Bytes(path);
    GostDigest digest;
    digest.init();
    digest.update(bytes.data(), bytes.size());
    GostHash hash;
    digest.final(hash.data());
    return String(gostDigestText(hash).c_str());
}

String pathCacheName(const String& path)
{
    const std::size_t slash = path.find_last_of(L"/\\");
    const String name = slash == String::npos ? path : path.mid(slash + 1);
    return pathDigestText(path) + L"-" + name;
}

} // namespace vork
