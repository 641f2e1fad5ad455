/*
 * Finds a 16-pixel theme icon and a readable type name for a shell item given as an absolute ID
 * list. Both lookups ask iconNameOf first: a name there means a folder or namespace item and
 * settles the matter. Otherwise the list becomes a path, the path an extension and the extension a
 * MIME type, which leads to theme icon names or to the comment in the MIME database's XML files.
 * Type names are checked before they become part of a file path. Icons stay in one unlocked static
 * map, so calls must come from a single thread.
 */
#include "vork/shell/gui/file_info.h"

#include "platform/shell/shell.h"

#include <wx/artprov.h>
#include <wx/mimetype.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace vork::gui::wx {

using namespace platform::shell;

namespace {

Icon themeIcon(const String& name)
{
    static std::map<String, Icon> cache;
    auto it = cache.find(name);
    // A hit may be a null icon: failed lookups are cached too, so a missing name is not searched
    // for again, and an icon added to the theme later is not noticed.
    if (it != cache.end())
        return it->second;
    const wxBitmap bitmap = wxArtProvider::GetBitmap(name, wxART_LIST, wxSize(16, 16));
    Icon icon = bitmap.IsOk() ? IconSourceScaled::create(bitmap) : Icon();
    cache.emplace(name, icon);
    return icon;
}

String extensionOfList(const ITEMIDLIST* absolute)
{
    std::wstring path;
    if (!SHGetPathFromIDListW(absolute, path))
        return String();
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t dot = path.find_last_of(L'.');
    // A dot counts only inside the last path component and not as its first character: in
    // "/home/.profile" the slash is at 5 and the dot at 6, so there is no extension. "/a.b/c" and
    // "/a/name." give none either, while "/a/x.tar.gz" gives "gz".
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot <= slash + 1)
        || dot + 1 == path.size())
        return String();
    return String(path.substr(dot + 1));
}

String mimeTypeOfList(const ITEMIDLIST* absolute)
{
    const String extension = extensionOfList(absolute);
    if (extension.empty() || !wxTheMimeTypesManager)
        return String();
    // The manager hands over ownership of the file type object, hence the unique_ptr.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    wxString mime;
    if (!type || !type->GetMimeType(&mime))
        return String();
    return String(mime);
}

// Accepts exactly one slash with text on both sides, such as "text/plain", and only ASCII letters,
// digits and a few marks. mimeTypeComment appends the type to a folder name, so anything looser
// could name a file elsewhere.
bool validMimeType(const String& type)
{
    const auto slash = type.find(L'/');
    if (slash == String::npos || slash == 0 || slash + 1 == type.size()
        || type.find(L'/', slash + 1) != String::npos)
        return false;
    for (const wxUniChar c : type) {
        const wchar_t w = c;
        const bool ok = (w >= L'a' && w <= L'z') || (w >= L'A' && w <= L'Z') || (w >= L'0' && w <= L'9')
            || w == L'/' || w == L'-' || w == L'+' || w == L'.' || w == L'_';
        if (!ok)
            return false;
    }
    // Dots are allowed characters, so "../x" passes every test above and is stopped only here.
    return type.find(L"..") == String::npos;
}

std::vector<std::string> mimeFolders()
{
    std::vector<std::string> out;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty variable counts as unset. Relative entries are skipped below, and the order is kept
    // because callers stop at the first folder that has an answer.
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::stringstream in(list);
    std::string dir;
    while (std::getline(in, dir, ':'))
        if (!dir.empty() && dir[0] == '/')
            out.push_back(dir + "/mime/");
    if (std::find(out.begin(), out.end(), "/usr/share/mime/") == out.end())
        out.push_back("/usr/share/mime/");
    return out;
}

std::string readRegularFile(const std::string& path)
{
    // The error_code overload reports failure as false instead of throwing. Folders, pipes and
    // devices are turned away before opening, since reading a pipe could block the GUI; callers
    // see an empty string.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {};
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Works in one pass and never rescans its output: "&amp;lt;" yields "&" and then copies "lt;",
// giving "&lt;" and not "<". Unknown entities are copied unchanged.
std::string decodeEntities(const std::string& text)
{
    static const std::pair<const char*, char> entities[]
        = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool done = false;
        if (text[i] == '&') {
            for (const auto& [name, c] : entities) {
                const std::size_t n = std::strlen(name);
                if (text.compare(i, n, name) == 0) {
                    out += c;
                    i += n;
                    done = true;
                    break;
                }
            }
        }
        if (!done)
            out += text[i++];
    }
    return out;
}

String genericIconOf(const String& mimeType)
{
    for (const std::string& folder : mimeFolders()) {
        std::ifstream file(folder + "generic-icons");
        // The colon belongs to the prefix so that a type does not match a longer one starting with
        // the same letters.
        const std::string prefix = mimeType.utf8_string() + ":";
        std::string line;
        while (std::getline(file, line))
            if (line.rfind(prefix, 0) == 0)
                return String::fromUtf8(line.data() + prefix.size(), line.size() - prefix.size());
    }
    return String();
}

} // namespace

std::vector<String> mimeIconNames(const String& mimeType)
{
    std::vector<String> names;
    if (!validMimeType(mimeType))
        return names;
    String own = mimeType;
    own.Replace(L"/", L"-");
    names.push_back(own);
    const String generic = genericIconOf(mimeType);
    if (!generic.empty() && generic != own)
        names.push_back(generic);
    // "audio/mpeg" gives "audio-x-generic" here, after its own name "audio-mpeg".
    const String media = mimeType.BeforeFirst(L'/') + L"-x-generic";
    if (media != own && media != generic)
        names.push_back(media);
    return names;
}

Icon themeIconNamed(const String& name)
{
    return name.empty() ? Icon() : themeIcon(name);
}

Icon shellIcon(const ITEMIDLIST* absolute, unsigned flags)
{
    const std::wstring name = iconNameOf(absolute, flags);
    // This returns even when the theme lacks the icon, so the caller can get a null icon for a
    // folder; FileListModel::icon then tries the open variant.
    if (!name.empty())
        return themeIcon(String(name));
    std::wstring path;
    if (!absolute || !SHGetPathFromIDListW(absolute, path))
        return Icon();
    // A file without a known MIME type yields no candidates, so the loop is skipped and the
    // generic text icon is used.
    for (const String& candidate : mimeIconNames(mimeTypeOfList(absolute))) {
        Icon icon = themeIcon(candidate);
        if (!icon.isNull())
            return icon;
    }
    return themeIcon(L"text-x-generic");
}

String mimeTypeComment(const String& mimeType)
{
    if (!validMimeType(mimeType))
        return String();
    for (const std::string& folder : mimeFolders()) {
        const std::string xml = readRegularFile(folder + mimeType.utf8_string() + ".xml");
        // Translated comments carry a language attribute inside the tag, so this exact text finds
        // only the untranslated one.
        const std::string open = "<comment>";
        const std::size_t start = xml.find(open);
        if (start == std::string::npos)
            continue;
        const std::size_t end = xml.find("</comment>", start);
        if (end == std::string::npos)
            continue;
        // For "<comment>ZIP</comment>" start is 0, end is 12 and the tag has 9 characters, leaving
        // 3 to copy.
        const std::string text = decodeEntities(xml.substr(start + open.size(), end - start - open.size()));
        return String::fromUtf8(text.data(), text.size());
    }
    return String();
}

String shellTypeDescription(const ITEMIDLIST* absolute)
{
    const String fallback(typeNameOf(absolute));
    if (!iconNameOf(absolute, 0).empty())
        return fallback; // a folder or a namespace item
    String comment = mimeTypeComment(mimeTypeOfList(absolute));
    if (comment.empty())
        return fallback;
    // Database comments may begin in lower case. Index 0 exists because the empty comment has
    // already returned.
    comment[0] = wxToupper(comment[0]);
    return comment;
}

} // namespace vork::gui::wx
