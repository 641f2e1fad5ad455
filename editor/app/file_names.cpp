#include "editor/app/file_names.h"

#include "platform/codepage/codepage.h"

#include <wx/strconv.h>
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
    // the toolkit's file-name conversion of a running program keeps a byte that is no UTF-8 as the
    // private character U+100000 + byte: exactly the bytes again
    bool privateBytes = false;
    std::string exact;
    for (const wxUniChar c : given) {
        const auto code = static_cast<char32_t>(c.GetValue());
        if (code >= 0x100080 && code <= 0x1000FF) {
            exact.push_back(static_cast<char>(code - 0x100000));
            privateBytes = true;
        } else {
            platform::codepage::appendUtf8(exact, code);
        }
    }
    if (privateBytes)
        return exact;
    // read as Latin-1 instead (the conversion without a display): the bytes one to a character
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

wxString ToolkitFileName(const std::string& path)
{
    if (platform::codepage::isValidUtf8(path))
        return wxString::FromUTF8(path);
    const wxString converted(path.c_str(), *wxConvFileName);
    // a conversion that refuses the byte (no display yet) shows the name at least
    return converted.empty() ? ShownPath(path) : converted;
}

wxString ShownPath(const std::string& path)
{
    return wxString::FromUTF8(platform::codepage::readableUtf8(path));
}

} // namespace editor
