#include "editor/app/file_names.h"

#include "platform/codepage/codepage.h"

#include <wx/string.h>

#include <filesystem>

namespace editor {

namespace {

bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

std::string FileSystemPathOf(const wxString& given)
{
    const std::string utf8 = given.utf8_string();
    std::string bytes;
    for (const wxUniChar c : given) {
        if (c.GetValue() > 0xFF)
            return utf8;
        bytes.push_back(static_cast<char>(c.GetValue()));
    }
    if (platform::codepage::isValidUtf8(bytes) || Exists(utf8))
        return utf8;
    if (Exists(bytes))
        return bytes;
    // a new file: the folder it goes into decides
    const std::filesystem::path byteFolder = std::filesystem::path(bytes).parent_path();
    if (!Exists(std::filesystem::path(utf8).parent_path()) && !byteFolder.empty() && Exists(byteFolder))
        return bytes;
    return utf8;
}

wxString ShownPath(const std::string& path)
{
    return wxString::FromUTF8(platform::codepage::readableUtf8(path));
}

} // namespace editor
