/*
 * Answers the program's file and folder requests with the toolkit's dialogs. InstallFileDialogs
 * puts the two Run functions in as handlers and keeps the earlier ones, which RemoveFileDialogs
 * puts back. The two Prompt functions run their dialogs directly, without a handler. Extra
 * controls below a file list report through file-wide variables, because the functions that create
 * them capture nothing; only one such dialog can therefore be open at a time.
 */
#include "editor/app/program_dialogs.h"

#include "editor/app/file_names.h"

#include "editor/settings/editor_settings.h"
#include "editor/utilities/filename_util.h"
#include "vork/gui/file_dialog.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace editor {

namespace {

/// The read-only box below the file list of the Open question.
class ReadOnlyBox : public wxPanel
{
public:
    explicit ReadOnlyBox(wxWindow* parent)
        : wxPanel(parent)
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        box = new wxCheckBox(this, wxID_ANY, "Open as &read-only");
        sizer->Add(box, 0, wxALL, 4);
        SetSizerAndFit(sizer);
    }
    wxCheckBox* box = nullptr;
};

// Carries the check box's state out of the dialog; PromptDatabaseFile resets it before each
// question.
bool gReadOnlyChoice = false;
// Points at the request's own separator while RunFileDialog shows its dialog and is null at other
// times, so the box tests it before each use.
std::string* gSeparatorChoice = nullptr;

/// The separator choice below the file list of a CSV question.
class SeparatorBox : public wxPanel
{
public:
    explicit SeparatorBox(wxWindow* parent)
        : wxPanel(parent)
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(new wxStaticText(this, 1437, "&Separator:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        const wxString entries[] = { ";", ",", "Tab" };
        auto* combo = new wxComboBox(this, 1416, wxString::FromUTF8(gSeparatorChoice ? *gSeparatorChoice : ";"),
            wxDefaultPosition, wxDefaultSize, 3, entries);
        // Each change of the text is written straight to the request, so nothing has to be read
        // back from the box later. The text is stored as shown: choosing Tab stores the word, not
        // the character.
        combo->Bind(wxEVT_TEXT, [combo](wxCommandEvent&) {
            if (gSeparatorChoice)
                *gSeparatorChoice = combo->GetValue().utf8_string();
        });
        sizer->Add(combo, 0, wxALL, 4);
        SetSizerAndFit(sizer);
    }
};

// The handlers in force before the installation, meaningful only while gDialogsInstalled is true.
FileDialogHandler gPreviousFileDialogs;
FolderDialogHandler gPreviousFolderDialogs;
bool gDialogsInstalled = false;

/// The toolkit's wildcard of the filters: "text|pattern|...", the patterns without blanks.
wxString Wildcard(const std::vector<std::pair<std::string, std::string>>& filters)
{
    wxString wildcard;
    for (const auto& [text, pattern] : filters) {
        // Blanks go because they would become part of the pattern: the text "Tables" with "*.csv;
        // *.txt" gives "Tables|*.csv;*.txt". A further filter follows after another bar.
        std::string patterns;
        for (char c : pattern)
            if (c != ' ')
                patterns += c;
        if (!wildcard.empty())
            wildcard += '|';
        wildcard += wxString::FromUTF8(text) + '|' + wxString::FromUTF8(patterns);
    }
    return wildcard;
}

// The chosen file's path: the toolkit's dialog gives a name that is not UTF-8 back as an empty
// text, its chooser underneath has the bytes.
std::string ChosenPath(const wxWindow& dialog, const wxString& given)
{
    if (!given.empty())
        return FileSystemPathOf(given);
    using GetFilename = char* (*)(void*);
    using Release = void (*)(void*);
    // Looked up by name among the libraries already loaded, once per run, so the program needs no
    // link to GTK of its own. If either function is missing the path stays empty.
    static const auto getFilename = reinterpret_cast<GetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    static const auto release = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "g_free"));
    void* chooser = dialog.GetHandle();
    if (!getFilename || !release || !chooser)
        return {};
    char* bytes = getFilename(chooser);
    if (!bytes)
        return {};
    std::string path(bytes);
    // GTK hands over ownership of the text, so it is freed with g_free once copied.
    release(bytes);
    return path;
}

wxWindow* DialogParent()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

bool RunFileDialog(VSgbFileDialog& request)
{
    const std::filesystem::path given(request.path);
    std::string folder = DialogFolderOf(request.initialFolder);
    // A folder in the request's path wins over the initial folder: "/data/a.dbc" opens in "/data"
    // with "a.dbc" as the name, while a bare "a.dbc" opens in the initial folder.
    if (given.has_parent_path())
        folder = given.parent_path().string();
    long style = request.open ? wxFD_OPEN : wxFD_SAVE;
    // The overwrite question applies only to saving and the must-exist test only to opening, so
    // each flag is passed on just for its own kind of dialog.
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    if (request.open && (request.flags & OFN_FILEMUSTEXIST))
        style |= wxFD_FILE_MUST_EXIST;
    vork::gui::wx::FileDialog dialog(DialogParent(), wxString::FromUTF8(request.title),
        ToolkitFileName(folder), ToolkitFileName(given.filename().string()), Wildcard(request.filters),
        style);
    // The request counts filters from 1, the toolkit from 0. With three filters, 0 is taken as the
    // first and 9 as the third. The test for an empty list is needed because clamp requires its
    // lower bound not to exceed the upper one.
    if (!request.filters.empty())
        dialog.SetFilterIndex(std::clamp(request.filterIndex, 1, static_cast<int>(request.filters.size())) - 1);
    if (request.separator) {
        // Set before the dialog is shown, since the box reads its starting text from here when it
        // is created.
        gSeparatorChoice = request.separator;
        dialog.SetExtraControlCreator([](wxWindow* parent) -> wxWindow* { return new SeparatorBox(parent); });
    }
    const int answer = dialog.ShowModal();
    // Cleared on either answer, before the request and its string can go out of use.
    gSeparatorChoice = nullptr;
    if (answer != wxID_OK)
        return false;
    // Path and filter index are written only after OK; the index goes back to counting from 1.
    request.path = ChosenPath(dialog, dialog.GetPath());
    request.filterIndex = dialog.GetFilterIndex() + 1;
    return true;
}

bool RunFolderDialog(VSgbFolderDialog& request)
{
    // The owner comes untyped and is cast unchecked, so it must be a wxWindow pointer or null;
    // null falls back to the top window.
    auto* owner = static_cast<wxWindow*>(request.owner);
    wxDirDialog dialog(owner ? owner : DialogParent(), wxString::FromUTF8(request.title),
        ToolkitFileName(DialogFolderOf(request.path)), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    request.path = ChosenPath(dialog, dialog.GetPath());
    return true;
}

} // namespace

std::string DialogFolderOf(const std::string& remembered)
{
    // The overload with an error code keeps an unreadable path from throwing; it then counts as no
    // folder. For a remembered file "/data/a.dbc" the result is its folder, and an empty text is
    // returned as it is.
    std::error_code error;
    if (remembered.empty() || std::filesystem::is_directory(remembered, error))
        return remembered;
    return FolderOfPath(remembered);
}

void InstallFileDialogs()
{
    // A second installation would save this file's own handlers as the earlier ones, and the real
    // ones would be lost.
    if (gDialogsInstalled)
        return;
    gPreviousFileDialogs = SetFileDialogHandler(RunFileDialog);
    gPreviousFolderDialogs = SetFolderDialogHandler(RunFolderDialog);
    gDialogsInstalled = true;
}

void RemoveFileDialogs()
{
    if (!gDialogsInstalled)
        return;
    // The saved handlers are moved out, and clearing the flag lets a later installation save them
    // afresh.
    SetFileDialogHandler(std::move(gPreviousFileDialogs));
    SetFolderDialogHandler(std::move(gPreviousFolderDialogs));
    gDialogsInstalled = false;
}

bool PromptDatabaseFile(std::string& path, bool& readOnly)
{
    vork::gui::wx::FileDialog dialog(nullptr, "Open", ToolkitFileName(DialogFolderOf(GetLastFileOpenDir())),
        wxString(), "CAN Database (*.dbc)|*.dbc;*.DBC|All Files (*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The variable outlives each dialog while every new box starts unchecked, so a choice made
    // last time must not carry over.
    gReadOnlyChoice = false;
    dialog.SetExtraControlCreator([](wxWindow* parent) -> wxWindow* {
        auto* panel = new ReadOnlyBox(parent);
        panel->box->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& event) { gReadOnlyChoice = event.IsChecked(); });
        return panel;
    });
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = ChosenPath(dialog, dialog.GetPath());
    readOnly = gReadOnlyChoice;
    return true;
}

bool PromptNewDatabaseFile(std::string& path)
{
    vork::gui::wx::FileDialog dialog(nullptr, "New Database",
        ToolkitFileName(DialogFolderOf(GetLastFileOpenDir())), "NewDatabase.dbc",
        "CAN Database (*.dbc)|*.dbc;*.DBC|All Files (*.*)|*", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // On Cancel the caller's path stays as it was. The dialog itself has already asked before an
    // existing file is accepted.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = ChosenPath(dialog, dialog.GetPath());
    return true;
}

} // namespace editor
