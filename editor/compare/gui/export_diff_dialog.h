// The dialog of the change-index export: the destination file, the separator and the include options,
// remembered in the editor's settings.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

namespace editor {

struct VSgbEditorSettings;

class VSgbExportDiffDialog : public wxDialog
{
public:
    enum : int {
        kFileEdit = 1362,
        kBrowse = 1363,
        kIncludeNodes = 1365,
        kIncludeMessages = 1366,
        kSeparator = 1367,
        kSeparatorLabel = 1368,
        kIncludePacketSignals = 1398,
    };
    /// Asks for the file to write, starting in folder with the name; empty when cancelled.
    using BrowseQuestion = std::function<std::string(const std::string& folder, const std::string& name)>;

    /// defaultFolder ends with a path separator or is empty (then the user's documents folder is used
    /// when the settings remember none). The options not shown are hidden and the dialog closes up.
    VSgbExportDiffDialog(wxWindow* parent, const std::string& caption, const std::string& defaultFileName,
        const std::string& defaultFolder, bool showNodes, bool showMessages, bool showPacketSignals,
        VSgbEditorSettings& settings);

    /// The edit's text as typed.
    std::string GetFileName() const;
    /// The TAB character for "Tab" (any case) or an empty field; otherwise the text.
    std::string GetSeparator() const;
    bool IsIncludeNodes() const;
    bool IsIncludeMessages() const;
    bool IsIncludePacketSignals() const;
    /// The folder the browse step remembers.
    const std::string& GetFolder() const { return mFolder; }

    /// Replaces the file question of "..." (tests answer it).
    void SetBrowseQuestion(BrowseQuestion question) { mBrowse = std::move(question); }
    /// "...": the file question; the answer gets ".csv" when it has no extension.
    void Browse();

private:
    void OnOk(wxCommandEvent& event);

    VSgbEditorSettings& mSettings;
    std::string mDefaultFileName;
    std::string mFolder;
    wxTextCtrl* mFile = nullptr;
    wxComboBox* mSeparator = nullptr;
    wxCheckBox* mNodes = nullptr;
    wxCheckBox* mMessages = nullptr;
    wxCheckBox* mPackets = nullptr;
    BrowseQuestion mBrowse;
};

} // namespace editor
