/*
 * Turns the editor's file and folder questions into dialog requests, passes them to an installed
 * handler and remembers the outcome in the profile. Most file questions only choose filters, flags
 * and profile keys and go through AskFileName; the database save question builds its own dialog
 * because the chosen filter also decides the format. Results and profile entries are written only
 * after the handler confirms, with the export folder's starting value as the exception. The two
 * handlers are process-wide state, and the last one installed answers.
 */
#include "editor/utilities/filename_util.h"

#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace editor {

namespace {

// A function-local static is built on first use, so a handler can be installed even during the
// static initialisation of another source file.
FileDialogHandler& fileDialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

FolderDialogHandler& folderDialogHandler()
{
    static FolderDialogHandler handler;
    return handler;
}

constexpr const char* kSettings = "Settings";
constexpr unsigned kAllFilesText = 0xF002;
constexpr unsigned kSaveAsTitle = 0xF001;

// An empty text is reported under the caller's expression and line number, which are fixed
// literals and do not follow edits to this file.
std::string loadFilterText(unsigned id, const char* expression, int line)
{
    VResString text(id);
    if (text.str().empty())
        AssertFailed(expression, "utilities/filename_util", line);
    return text.str();
}

std::pair<std::string, std::string> allFilesFilter(int line)
{
    return { loadFilterText(kAllFilesText, "allFilter.LoadStringA(0xF002)", line), "*.*" };
}

// The profile is read once and the answer kept for the life of the process, so a changed setting
// takes effect at the next start. Only the value 1 enables it.
bool xmlSupportEnabled()
{
    static const bool enabled = VProfile().GetProfileInt("GUI_Settings", "EnableXMLSupport", 0) == 1;
    return enabled;
}

bool runFileDialog(VSgbFileDialog& dialog)
{
    const FileDialogHandler& handler = fileDialogHandler();
    return handler && handler(dialog);
}

bool hasExtension(const std::string& path)
{
    // A dot counts only behind the last separator, so "v1.2/net" has no extension. A dot at the
    // very end does not count either: "net." is treated as having none.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    return dot + 1 < path.size();
}

// Used before an extension is appended, so that "net." becomes "net.dbc" and not "net..dbc".
void stripTrailingDot(std::string& path)
{
    if (!path.empty() && path.back() == '.')
        path.pop_back();
}

} // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    // Handing back the previous handler lets a caller install one for a while and then restore the
    // old one.
    return std::exchange(fileDialogHandler(), std::move(handler));
}

FolderDialogHandler SetFolderDialogHandler(FolderDialogHandler handler)
{
    return std::exchange(folderDialogHandler(), std::move(handler));
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    // The separator is kept: "db/net.dbc" gives "db/", and a bare "net.dbc" gives the empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    // An empty path names no file, so even two empty ones do not match.
    if (a.empty() || b.empty())
        return false;
    std::error_code error;
    // Asks the file system first, which also recognises one file reached through different paths
    // or links. The error-code form returns false instead of throwing when a file is missing.
    if (fs::equivalent(a, b, error))
        return true;
    // Fallback by spelling: both paths are made absolute and "." and ".." are resolved without
    // touching the disk, so "x/../net.dbc" matches "net.dbc".
    const fs::path first = fs::absolute(a, error).lexically_normal();
    const fs::path second = fs::absolute(b, error).lexically_normal();
    return first == second;
}

bool ShowFileDialog(VSgbFileDialog& dialog)
{
    return runFileDialog(dialog);
}

bool AskFileName(std::string& path, const std::string& title,
    const std::vector<std::pair<std::string, std::string>>& filters, int maxFilterIndex, unsigned& flags, bool open,
    const std::string& initialFolder, const char* folderKey, const char* filterKey)
{
    VSgbFileDialog dialog;
    dialog.open = open;
    // The dialog starts with the read-only box hidden and the overwrite question; the box is shown again.
    dialog.flags = OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING | flags;
    // The stored index is capped because questions with different filter lists share keys. The
    // questions here pass 1, so a stored 3, or the default 2, starts at the first filter. Without
    // a key the index stays at the dialog's own 1.
    if (filterKey)
        dialog.filterIndex = std::min(GetAppProfileInt(kSettings, filterKey, 2), maxFilterIndex);
    dialog.title = title;
    dialog.filters = filters;
    dialog.path = path;
    if (!initialFolder.empty())
        dialog.initialFolder = initialFolder;
    else if (folderKey)
        dialog.initialFolder = GetAppProfileFileName(kSettings, folderKey, "");
    // Leaving here on a cancel keeps path, flags and the profile as they were.
    if (!runFileDialog(dialog))
        return false;
    if (filterKey)
        WriteAppProfileInt(kSettings, filterKey, dialog.filterIndex);
    if (folderKey)
        WriteAppProfileFileName(kSettings, folderKey, FolderOfPath(dialog.path));
    flags = dialog.flags;
    path = dialog.path;
    return true;
}

bool AskDbcFileName(std::string& path, const std::string& title, unsigned& flags, bool open)
{
    // Opening and saving share the remembered folder but keep separate filter entries.
    const std::vector<std::pair<std::string, std::string>> filters
        = { { loadFilterText(33347, "allFilter.LoadStringA(33347)", 214), "*.dbc" } };
    return AskFileName(path, title, filters, 1, flags, open, {}, "LastFileOpenDir",
        open ? "LastFileOpenFilter" : "LastFileSaveFilter");
}

bool AskDatabaseFileName(std::string& path, const std::string& title, unsigned& flags, bool open)
{
    // ZOD databases never open here (no Jet engine): only the kinds that do are offered.
    std::vector<std::pair<std::string, std::string>> filters = { { VResString(33347).str(), "*.dbc" } };
    if (xmlSupportEnabled())
        filters.emplace_back(VResString(33941).str(), "*.xml");
    // The all-files entry goes last; DBC has to stay first, as the cap of 1 selects whichever
    // filter leads the list.
    filters.push_back(allFilesFilter(195));
    // the dialog starts at the DBC filter, whatever another question remembered
    return AskFileName(path, title, filters, 1, flags, open, {}, "LastFileOpenDir",
        open ? "LastFileOpenFilter" : "LastFileSaveFilter");
}

bool AskAnyFileName(std::string& path, const std::string& title, unsigned& flags, bool open)
{
    const std::vector<std::pair<std::string, std::string>> filters = { allFilesFilter(264) };
    return AskFileName(path, title, filters, 1, flags, open, {}, "LastFileOpenDir",
        open ? "LastFileOpenFilter" : "LastFileSaveFilter");
}

bool AskScriptFileName(std::string& path)
{
    unsigned flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    const std::vector<std::pair<std::string, std::string>> filters = { { VResString(33486).str(), "*" } };
    // Scripts have their own keys, so picking one does not move the folder remembered for
    // databases.
    return AskFileName(path, VResString(33521).str(), filters, 1, flags, true, {}, "LastScriptOpenDir",
        "LastScriptOpenFilter");
}

bool AskXmlExportFileName(std::string& path)
{
    unsigned flags = 0;
    const std::vector<std::pair<std::string, std::string>> filters = { { VResString(33941).str(), "*.xml" } };
    if (!AskFileName(
            path, VResString(33358).str(), filters, 1, flags, false, {}, "LastXmlOpenDir", "LastXmlOpenFilter"))
        return false;
    // The extension is added after the dialog, so "net" and "net." both become "net.xml", while a
    // name with another extension is kept as typed.
    if (!hasExtension(path)) {
        stripTrailingDot(path);
        path += ".xml";
    }
    return true;
}

bool AskDatabaseSaveName(std::string& path, int& formats, const std::string& title)
{
    // Both bits are read before formats is overwritten with the single chosen one.
    const bool zodAllowed = (formats & kSaveFormatZod) != 0;
    const bool dbcAllowed = (formats & kSaveFormatDbc) != 0;
    VSgbFileDialog dialog;
    dialog.open = false;
    dialog.title = title;
    if (dialog.title.empty()) {
        dialog.title = VResString(kSaveAsTitle).str();
        if (dialog.title.empty())
            AssertFailed("res", "utilities/filename_util", 60);
    }
    if (zodAllowed)
        dialog.filters.emplace_back(VResString(33346).str(), "*.zod");
    if (dbcAllowed)
        dialog.filters.emplace_back(VResString(33347).str(), "*.dbc");
    dialog.flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    // Filter positions depend on what is allowed: with both formats 1 is ZOD and 2 is DBC, so the
    // default 2 means DBC. With one format the cap brings the index down to 1, and the inner
    // maximum keeps the cap at 1 even for an empty list.
    dialog.filterIndex = std::min(GetAppProfileInt(kSettings, "LastFileSaveFilter", 2),
        std::max(1, static_cast<int>(dialog.filters.size())));
    dialog.initialFolder = GetAppProfileFileName(kSettings, "LastFileOpenDir", "");
    dialog.path = path;
    if (!runFileDialog(dialog))
        return false;
    // The selected filter decides the format, not the typed extension. Index 1 means ZOD only if
    // that filter was offered; with DBC alone, index 1 is DBC.
    formats = zodAllowed && dialog.filterIndex == 1 ? kSaveFormatZod : kSaveFormatDbc;
    WriteAppProfileInt(kSettings, "LastFileSaveFilter", dialog.filterIndex);
    WriteAppProfileFileName(kSettings, "LastFileOpenDir", FolderOfPath(dialog.path));
    path = dialog.path;
    if (!hasExtension(path)) {
        stripTrailingDot(path);
        path += formats == kSaveFormatZod ? ".zod" : ".dbc";
    }
    return true;
}

bool BrowseForFolder(std::string& path, const std::string& title, void* owner)
{
    const FolderDialogHandler& handler = folderDialogHandler();
    if (!handler)
        return false;
    VSgbFolderDialog dialog;
    dialog.title = title;
    dialog.path = path;
    dialog.owner = owner;
    // An empty folder counts as a cancel, so a true result guarantees a path that is not empty.
    if (!handler(dialog) || dialog.path.empty())
        return false;
    path = dialog.path;
    return true;
}

bool AskExportFolder(std::string& path, const std::string& title, void* owner)
{
    // The incoming path is replaced before the question, so after a cancel it holds the last
    // export folder and not the caller's text.
    path = GetLastExportDir();
    if (!BrowseForFolder(path, title, owner))
        return false;
    // Reading the last character relies on BrowseForFolder never confirming an empty path.
    // "D:/out" becomes "D:/out/", ready for a file name to be appended.
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    WriteAppProfileString(kSettings, "LastExportDir", path);
    return true;
}

std::string GetLastExportDir()
{
    // Empty until an export folder has been stored, and the folder question then starts without a
    // path.
    return GetAppProfileString(kSettings, "LastExportDir", "");
}

} // namespace editor
