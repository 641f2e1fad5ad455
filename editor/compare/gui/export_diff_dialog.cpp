// The change-index export dialog.
#include "editor/compare/gui/export_diff_dialog.h"

#include "editor/gui/help.h"
#include "editor/settings/editor_settings.h"
#include "vork/gui/file_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <strings.h>

#include <algorithm>

namespace editor {

namespace {

// This word stands for the tab character both in the separator list and in the stored settings;
// GetSeparator turns it back into the real character.
constexpr char kTabEntry[] = "Tab";

// A dot counts only behind the last slash or backslash, so "a.b/list" has no extension while
// "a.b/list.csv" has one. A leading or trailing dot in the name counts too.
bool HasExtension(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The result keeps its trailing slash, so a file name can be appended directly: "/tmp/out.csv"
// gives "/tmp/". A bare file name gives an empty folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An empty result means the user cancelled; Browse then leaves the dialog as it was.
std::string AskForExportFile(wxWindow* parent, const std::string& folder, const std::string& name)
{
    vork::gui::wx::FileDialog dialog(parent, "Export Change Index To File", wxString::FromUTF8(folder),
        wxString::FromUTF8(name), "CSV Files (.csv)|*.csv|All Files (*.*)|*.*", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return std::string();
    return dialog.GetPath().utf8_string();
}

} // namespace

// Fills the controls from the settings, which are held by reference and must outlive the dialog.
// They are written back only in OnOk, so Cancel leaves the remembered choices untouched.
VSgbExportDiffDialog::VSgbExportDiffDialog(wxWindow* parent, const std::string& caption,
    const std::string& defaultFileName, const std::string& defaultFolder, bool showNodes, bool showMessages,
    bool showPacketSignals, VSgbEditorSettings& settings)
    : wxDialog(parent, wxID_ANY, caption.empty() ? wxString("Export Change Index For Network") : wxString::FromUTF8(caption))
    , mSettings(settings)
    , mDefaultFileName(defaultFileName)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Destination &file:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    mFile = new wxTextCtrl(this, kFileEdit, wxEmptyString, wxDefaultPosition, wxSize(360, -1));
    fileRow->Add(mFile, 1, wxALIGN_CENTER_VERTICAL);
    // Sized by its text and as high as the field: a fixed narrow width leaves the toolkit's padding
    // no room for the text, and the button shows blank.
    auto* browse = new wxButton(this, kBrowse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    const wxSize fits = browse->GetBestSize();
    // The width is the larger of the padded best width and a DPI-scaled minimum: at 100% scaling a
    // best width of 20 gives max(28, 30) = 30, and one of 40 gives 48.
    browse->SetMinSize(wxSize(std::max(fits.x + FromDIP(8), FromDIP(30)), mFile->GetBestSize().y));
    fileRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    top->Add(fileRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* separatorRow = new wxBoxSizer(wxHORIZONTAL);
    separatorRow->Add(new wxStaticText(this, kSeparatorLabel, "&Separator:"), 0, wxALIGN_CENTER_VERTICAL);
    // The box is not read-only, so the entries are suggestions and other text can be typed.
    mSeparator = new wxComboBox(this, kSeparator, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    for (const char* entry : { ";", ",", kTabEntry })
        mSeparator->Append(entry);
    separatorRow->Add(mSeparator, 0, wxLEFT, 8);
    top->Add(separatorRow, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    mNodes = new wxCheckBox(this, kIncludeNodes, "Include &node changes");
    mMessages = new wxCheckBox(this, kIncludeMessages, "Include &message changes");
    mPackets = new wxCheckBox(this, kIncludePacketSignals, "Include &packet signal changes");
    for (wxCheckBox* option : { mNodes, mMessages, mPackets })
        top->Add(option, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // Return in a field presses OK
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);

    // The settings' last choices, then the options this export does not offer are hidden.
    mSeparator->SetValue(wxString::FromUTF8(mSettings.exportDiffNetworkDelimiterString));
    mNodes->SetValue(mSettings.exportDiffNetworkIncNodeChanges);
    mMessages->SetValue(mSettings.exportDiffNetworkIncMessageChanges);
    mPackets->SetValue(mSettings.exportDiffNetworkIncPacketSignalsChanges);
    // The remembered folder wins over the caller's default, and the documents folder is the last
    // resort. The slash is added there because the file name is joined to mFolder without a
    // separator.
    mFolder = mSettings.exportDiffNetworkDestPath.empty() ? defaultFolder : mSettings.exportDiffNetworkDestPath;
    if (mFolder.empty())
        mFolder = wxStandardPaths::Get().GetDocumentsDir().utf8_string() + "/";
    // Hiding comes before SetSizerAndFit because the sizer reserves no space for hidden windows. A
    // hidden box keeps the value loaded above, so its getter still reports that value and OnOk
    // stores it back unchanged.
    mNodes->Show(showNodes);
    mMessages->Show(showMessages);
    mPackets->Show(showPacketSignals);
    mFile->SetValue(wxString::FromUTF8(mFolder + mDefaultFileName + ".csv"));

    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, kBrowse);
    // This handler takes the place of the stock OK handling and does not skip the event, so OnOk
    // has to end the modal loop itself.
    Bind(wxEVT_BUTTON, &VSgbExportDiffDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ShowHelp(std::string(), 270); }, wxID_HELP);
    // F1 asks for the same help as the button.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& key) {
        if (key.GetKeyCode() != WXK_F1 || key.HasAnyModifiers()) {
            // Other keys, and F1 with a modifier, must be passed on; otherwise this hook would
            // swallow typing in the fields as well as Return and Escape.
            key.Skip();
            return;
        }
        ShowHelp(std::string(), 270);
    });
    // The file question goes through a replaceable callable, so Browse can run without opening a
    // real file dialog.
    mBrowse = [this](const std::string& folder, const std::string& name) { return AskForExportFile(this, folder, name); };
}

std::string VSgbExportDiffDialog::GetFileName() const
{
    return mFile->GetValue().utf8_string();
}

std::string VSgbExportDiffDialog::GetSeparator() const
{
    const std::string text = mSeparator->GetValue().utf8_string();
    // An empty field means tab, and the word is matched regardless of case, so "tab" and "TAB"
    // work too. Other text is returned as typed, even when longer than one character.
    if (text.empty() || text == "\t" || strcasecmp(text.c_str(), kTabEntry) == 0)
        return "\t";
    return text;
}

bool VSgbExportDiffDialog::IsIncludeNodes() const
{
    return mNodes->GetValue();
}

bool VSgbExportDiffDialog::IsIncludeMessages() const
{
    return mMessages->GetValue();
}

bool VSgbExportDiffDialog::IsIncludePacketSignals() const
{
    return mPackets->GetValue();
}

// Proposes the default name in the current folder, not the text now in the file field. A choice
// without an extension gets ".csv", so "/tmp/out" becomes "/tmp/out.csv" and the next browse
// starts in "/tmp/".
void VSgbExportDiffDialog::Browse()
{
    std::string name = mDefaultFileName;
    if (!HasExtension(name))
        name += ".csv";
    std::string chosen = mBrowse ? mBrowse(mFolder, name) : std::string();
    if (chosen.empty())
        return;
    if (!HasExtension(chosen))
        chosen += ".csv";
    mFolder = FolderOf(chosen);
    mFile->SetValue(wxString::FromUTF8(chosen));
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable();
}

void VSgbExportDiffDialog::OnOk(wxCommandEvent&)
{
    const std::string separator = GetSeparator();
    // The tab is stored as its word, because the constructor puts the stored text straight into
    // the combo box, where a raw tab character would be invisible. An empty field is therefore
    // stored as the word as well.
    mSettings.exportDiffNetworkDelimiterString = separator == "\t" ? std::string(kTabEntry) : separator;
    mSettings.exportDiffNetworkIncNodeChanges = mNodes->GetValue();
    mSettings.exportDiffNetworkIncMessageChanges = mMessages->GetValue();
    mSettings.exportDiffNetworkIncPacketSignalsChanges = mPackets->GetValue();
    mSettings.exportDiffNetworkDestPath = mFolder;
    EndModal(wxID_OK);
}

} // namespace editor
