/*
 * Converts between a shortcut and the text of a desktop entry. Saving turns the target list into a
 * path, the path into a percent-encoded URL and the entry into escaped lines, which go out in one
 * atomic save. Loading runs the steps backwards and replaces the target and description only once
 * every check has passed. Parsing and URL handling work on plain bytes without touching a file.
 */
#include "platform/shell/link_file.h"

#include "platform/codepage/codepage.h"
#include "platform/error_text/error_text.h"
#include "platform/files/atomic_save.h"
#include "platform/shell/shell.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::shell {
namespace {

std::string escapeValue(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ': // the reader trims blanks at both ends
            // Only the first and last characters need this: " a b " becomes "\sa b\s", and the
            // inner blank stays as it is.
            out += i == 0 || i + 1 == value.size() ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        // An unknown escape keeps its backslash, so "\q" reads as "\q"; the writer doubles that
        // backslash, and the next read gives the same value.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // Dropping a carriage return at the end lets files with CRLF line ends read like LF files. One
    // that belongs to a value is written as an escape and is not lost here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

com::HRESULT fileError(int error)
{
    return com::HRESULT_FROM_WIN32(error_text::fromErrno(error));
}

} // namespace

std::optional<LinkEntry> readLinkFile(std::string_view bytes)
{
    LinkEntry entry;
    std::string type;
    bool inEntryGroup = false;
    bool sawEntryGroup = false;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // Without a newline, end is npos and the line is the whole rest, so an unterminated last
        // line still counts.
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        line = trim(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Only the first group of this name is read; a second one turns inEntryGroup off like
            // any other header.
            inEntryGroup = line == "[Desktop Entry]" && !sawEntryGroup;
            sawEntryGroup = sawEntryGroup || inEntryGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, equals));
        // Trimming must come before unescaping, or blanks written as "\s" at the ends would be cut
        // off. When a key is repeated, its last value wins.
        const std::string value = unescapeValue(trim(line.substr(equals + 1)));
        if (key == "Type")
            type = value;
        else if (key == "Name")
            entry.name = value;
        else if (key == "Comment")
            entry.comment = value;
        else if (key == "URL")
            entry.url = value;
    }
    if (type != "Link" || entry.url.empty())
        return std::nullopt;
    return entry;
}

std::string writeLinkFile(const LinkEntry& entry)
{
    std::string out = "[Desktop Entry]\nType=Link\n";
    out += "Name=" + escapeValue(entry.name) + "\n";
    // A left-out comment reads back as an empty one, so the entry still compares equal.
    if (!entry.comment.empty())
        out += "Comment=" + escapeValue(entry.comment) + "\n";
    out += "URL=" + escapeValue(entry.url) + "\n";
    return out;
}

std::string fileUrlFromPath(const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : path) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside digits; as
        // unsigned it gives 12 and 3, so "%C3".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '-' || u == '.' || u == '_' || u == '~' || u == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

std::optional<std::string> pathFromFileUrl(const std::string& url)
{
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size() || url.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string_view rest = std::string_view(url).substr(scheme.size());
    // The slash check that follows also settles the host: "localhost/a" leaves "/a", while
    // "localhostx/a" leaves "x/a" and is refused, as is any other host name.
    if (rest.substr(0, 9) == "localhost")
        rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // Both digits must lie inside the text. In "/%41" the percent sign is at 1 and the
            // size is 4, so 4 * 16 + 1 gives 'A'; "/%4" is refused.
            if (i + 2 >= rest.size())
                return std::nullopt;
            const int hi = hexDigit(rest[i + 1]);
            const int lo = hexDigit(rest[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            path += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            // A query or fragment is no part of the path. A real '?' or '#' in a name arrives
            // percent-encoded and does not reach this branch.
            break;
        } else {
            path += rest[i];
        }
    }
    // "%00" decodes to a NUL, which would cut the path short in calls that take C strings.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

com::HRESULT ShellLinkFile::save(const std::wstring& file) const
{
    std::wstring target;
    if (!SHGetPathFromIDListW(target_.get(), target))
        return com::E_FAIL;
    LinkEntry entry;
    const std::string path = codepage::fromWide(codepage::utf8, target);
    const std::size_t slash = path.find_last_of('/');
    // The name is the last component, "b.txt" for "/home/b.txt". The root has nothing after its
    // slash and needs a name of its own. Loading does not use this key.
    entry.name = path == "/" ? std::string("File System") : path.substr(slash + 1);
    entry.comment = codepage::fromWide(codepage::utf8, description_);
    entry.url = fileUrlFromPath(path);
    const std::error_code error
        = files::trySaveFileAtomically(codepage::fromWide(codepage::utf8, file), writeLinkFile(entry));
    return error ? fileError(error.value()) : com::S_OK;
}

com::HRESULT ShellLinkFile::load(const std::wstring& file)
{
    std::ifstream in(codepage::fromWide(codepage::utf8, file), std::ios::binary);
    // A failed open need not leave a value in errno, so a zero is reported as a missing file
    // rather than as success.
    if (!in)
        return fileError(errno ? errno : ENOENT);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<LinkEntry> entry = readLinkFile(bytes);
    if (!entry)
        return com::E_FAIL;
    const std::optional<std::string> path = pathFromFileUrl(entry->url);
    if (!path)
        return com::E_FAIL;
    IdListPtr list(idListOfPath(*path));
    if (!list)
        return com::E_FAIL;
    target_ = std::move(list);
    description_ = codepage::toWide(codepage::utf8, entry->comment);
    return com::S_OK;
}

} // namespace platform::shell
