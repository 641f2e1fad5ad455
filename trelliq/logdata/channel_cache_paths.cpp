// Cache folders and file names of sources and channels.
#include "trelliq/logdata/channel_cache_paths.h"

#include <string>

#include "trelliq/logdata/log_channel.h"
#include "trelliq/logdata/log_data_source.h"
#include "vork/crypto/gost.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace zdm {

namespace {

// Stays well below the usual 255-byte limit for a file name, since "~" and a digest word are still
// to be added.
constexpr std::size_t kNameBytes = 200;

/// The UTF-16 code units of the text, little-endian.
std::string utf16Bytes(const vork::String& text)
{
    std::string bytes;
    auto unit = [&bytes](std::uint32_t u) {
        bytes.push_back(char(u & 0xFF));
        bytes.push_back(char(u >> 8));
    };
    for (wchar_t c : text.ToStdWstring()) {
        const auto cp = std::uint32_t(c);
        if (cp > 0xFFFF) {
            // Reached only where wchar_t is wider than 16 bits; the surrogate pair keeps the
            // digest input the same on such platforms. U+1F600 becomes D83D DE00, stored as the
            // bytes 3D D8 00 DE.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return bytes;
}

std::string digestText(const vork::String& text)
{
    const std::string bytes = utf16Bytes(text);
    return vork::gostDigestText(vork::gostDigest(bytes.data(), bytes.size()));
}

/// The text cut to at most n UTF-8 bytes, never inside a character.
std::string cutUtf8(const std::string& text, std::size_t n)
{
    if (text.size() <= n)
        return text;
    // Steps back over continuation bytes (10xxxxxx) to the start of the character that would be
    // split, which is then left out whole: 61 C3 A9 cut to 2 bytes keeps only 61.
    std::size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

vork::String cacheFolder()
{
    const vork::String folder = vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), "cache");
    vork::createDirectories(folder);
    return folder;
}

// The digest comes first in the folder name, so the cut only shortens the file name behind it, and
// logs of the same name in different folders stay apart.
vork::String sourceCachePath(const vork::String& path)
{
    if (path.empty())
        return vork::String();
    // The folder name stays within a file name's 255 bytes however long the log's name is.
    const std::string name = digestText(path) + "-" + vork::toUtf8(vork::fileNameOf(path));
    const vork::String folder = vork::joinPath(cacheFolder(), vork::String::fromUtf8Bytes(
        name.data(), name.data() + cutUtf8(name, 250).size()));
    vork::createDirectories(folder);
    return folder;
}

vork::String cacheFileName(const vork::String& channelName)
{
    std::wstring name = channelName.ToStdWstring();
    for (wchar_t& c : name)
        if (c == L'"' || c == L'*' || c == L'/' || c == L':' || c == L'<' || c == L'>' || c == L'?' || c == L'\\'
            || c == L'|' || c == L'\0')
            c = L'_';
    // An empty name lands here too, as nothing is found in it. Left alone, ".." would lead out of
    // the source's folder; it becomes "__".
    if (name.find_first_not_of(L'.') == std::wstring::npos) {
        for (wchar_t& c : name)
            c = L'_';
        if (name.empty())
            name = L"_";
    }
    std::string bytes = vork::toUtf8(vork::String(name));
    if (bytes.size() > kNameBytes) {
        // Taken from the name before any replacement or cut, so long names that differ only near
        // their end still get different files.
        const std::string digest = digestText(channelName);
        bytes = cutUtf8(bytes, kNameBytes) + "~" + digest.substr(0, digest.find(' '));
    }
    return vork::String::fromUtf8Bytes(bytes.data(), bytes.data() + bytes.size());
}

// Creates the source's folder as a side effect, even when the caller only wants to look for a
// file.
vork::String channelCachePath(const LogChannel& channel)
{
    LogDataSource* source = channel.source();
    if (!source)
        return vork::String();
    const vork::String folder = sourceCachePath(source->path());
    if (folder.empty())
        return vork::String();
    return vork::joinPath(folder, cacheFileName(channel.name()));
}

} // namespace zdm
