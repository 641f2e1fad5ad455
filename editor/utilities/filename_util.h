// The editor's file and folder questions: the filters of its file kinds and the folders and filters
// remembered in the registry profile (section Settings). The dialogs themselves belong to the window
// layer, which installs a handler; without one (headless runs) every question is cancelled.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace editor {

// Dialog flags (the common dialog's values).
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_EXPLORER = 0x80000;
inline constexpr unsigned OFN_ENABLESIZING = 0x800000;

/// One file dialog as the window layer shows it. The handler fills path, filterIndex and flags and
/// answers whether the user confirmed.
struct VSgbFileDialog
{
    bool open = true;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters; ///< text and pattern ("*.dbc")
    int filterIndex = 1; ///< 1-based
    std::string initialFolder; ///< empty: the dialog's own choice
    std::string path; ///< in: the initial file name; out: the chosen file
    unsigned flags = 0;
    /// Not null: the dialog also offers the separator choice (";", "," or "Tab"); in the text shown
    /// first, out the chosen one (also when cancelled).
    std::string* separator = nullptr;
};
using FileDialogHandler = std::function<bool(VSgbFileDialog& dialog)>;
/// Installs the handler (empty: every dialog is cancelled); returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
/// The installed handler's answer to the dialog; false without a handler.
bool ShowFileDialog(VSgbFileDialog& dialog);

/// A folder question: title and initial text in, the chosen folder out.
struct VSgbFolderDialog
{
    std::string title;
    std::string path;
    void* owner = nullptr;
};
using FolderDialogHandler = std::function<bool(VSgbFolderDialog& dialog)>;
FolderDialogHandler SetFolderDialogHandler(FolderDialogHandler handler);

/// The common question. The filter index starts at the value stored under filterKey (default 2, at
/// most maxFilterIndex), the folder at initialFolder, else the one stored under folderKey. On
/// confirmation the index and the chosen file's folder are stored, flags receives the dialog's flags
/// and true is returned; a cancelled dialog changes nothing.
bool AskFileName(std::string& path, const std::string& title,
    const std::vector<std::pair<std::string, std::string>>& filters, int maxFilterIndex, unsigned& flags, bool open,
    const std::string& initialFolder = {}, const char* folderKey = nullptr, const char* filterKey = nullptr);

bool AskDbcFileName(std::string& path, const std::string& title, unsigned& flags, bool open);
/// ZOD, DBC, both, XML (when EnableXMLSupport of GUI_Settings is 1) and all files.
bool AskDatabaseFileName(std::string& path, const std::string& title, unsigned& flags, bool open);
bool AskAnyFileName(std::string& path, const std::string& title, unsigned& flags, bool open);
bool AskScriptFileName(std::string& path);
bool AskXmlExportFileName(std::string& path);

/// Formats of AskDatabaseSaveName.
inline constexpr int kSaveFormatDbc = 1;
inline constexpr int kSaveFormatZod = 2;
/// formats: in the allowed ones (bit values above), out the chosen one. An empty title gives the
/// standard save title. A name without extension gets the format's default extension.
bool AskDatabaseSaveName(std::string& path, int& formats, const std::string& title = {});

bool BrowseForFolder(std::string& path, const std::string& title, void* owner);
/// Starts from LastExportDir; the chosen folder ends with a separator and is stored there.
bool AskExportFolder(std::string& path, const std::string& title, void* owner);
std::string GetLastExportDir();

/// The folder part of a file path with its trailing separator (empty when the path has none).
std::string FolderOfPath(const std::string& path);
/// Whether two paths name one file: the same file on disk, or (for files not there yet) the same
/// absolute path.
bool IsSameFile(const std::string& a, const std::string& b);

} // namespace editor
