#include "trelliq/app/setup_file_dialog.h"

#include "trelliq/app/display_model.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/gui/message_box.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void SetupFileFilter::addFilter(const vork::String& description, const vork::String& pattern)
{
    if (!text_.empty())
        text_ += "|";
    if (pattern.find(';') == vork::String::npos)
        text_ += description + " (" + pattern + ")|" + pattern;
    else
        text_ += description + "|" + pattern;
}

void SetupFileFilter::addAllFiles()
{
    addFilter(vork::translate("All Files"), "*");
}

void SetupFileFilter::addScreenPackages()
{
    addFilter(vork::translate("Screen Packages"), "*.vxscreen");
}

void SetupFileFilter::addSetupFiles(std::int16_t displayType)
{
    vork::String pattern;
    if (mode_ == SetupOpen || mode_ == SetupOpenAny)
        pattern = DisplayModelTable::fileWildcard();
    else if (displayType != 0)
        pattern = DisplayModelTable::fileWildcard(displayType);
    const DisplayModelRow* row = displayType != 0 ? DisplayModelTable::byCode(displayType) : nullptr;
    const vork::String description = row
        ? vork::FormatArgs(vork::translate("%0 Setup Files")).arg(row->name).str()
        : vork::translate("Setup Files");
    addFilter(description, pattern);
}

vork::String setupFileWildcard(int mode, std::int16_t displayType)
{
    SetupFileFilter filter(mode);
    if (mode == SetupExport) {
        filter.addScreenPackages();
    } else if (mode == SetupOpenAny) {
        filter.addScreenPackages();
        filter.addSetupFiles(displayType);
    } else {
        filter.addSetupFiles(displayType);
    }
    if (displayType == 0)
        filter.addAllFiles();
    return filter.text();
}

namespace {

// The extension of the first pattern of the filter ("*.qorvx7" gives "qorvx7"); empty for "*".
vork::String firstExtension(const vork::String& filter)
{
    const std::size_t bar = filter.find('|');
    if (bar == vork::String::npos)
        return vork::String();
    vork::String pattern = filter.mid(bar + 1);
    const std::size_t end = pattern.find_first_of(wxString("|;"));
    if (end != vork::String::npos)
        pattern = pattern.mid(0, end);
    if (!pattern.startsWith("*."))
        return vork::String();
    return pattern.mid(2);
}

} // namespace

SetupFileDialog::SetupFileDialog(wxWindow* parent, const vork::String& title, const vork::String& filter)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    folder_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(420, -1), 0,
        wxDefaultValidator, "folder");
    name_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "name");
    types_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "types");
    // The filter text is description|pattern pairs; the choice shows the descriptions.
    wxArrayString parts = wxSplit(filter, '|', '\0');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        types_->Append(parts[i]);
    if (types_->GetCount() > 0)
        types_->SetSelection(0);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, vork::translate("Folder")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(folder_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, vork::translate("Name")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(name_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, vork::translate("Type")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(types_, 1, wxEXPAND);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(grid, 1, wxEXPAND | wxALL, 10);
    box->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(box);
    name_->SetFocus();
}

void SetupFileDialog::setFolder(const vork::String& folder)
{
    folder_->ChangeValue(folder);
}

void SetupFileDialog::setName(const vork::String& name)
{
    name_->ChangeValue(name);
}

vork::String SetupFileDialog::folder() const
{
    return vork::String(folder_->GetValue());
}

vork::String SetupFileDialog::name() const
{
    return vork::String(name_->GetValue());
}

vork::String SetupFileDialog::path() const
{
    const vork::String entered = name().trimmed();
    if (entered.empty())
        return vork::String();
    if (vork::hasRoot(entered))
        return entered;
    return vork::joinPath(folder().trimmed(), entered);
}

vork::String chooseSetupFile(wxWindow* parent, const vork::String& title, int mode, std::int16_t displayType,
    const vork::String& startPath)
{
    const vork::String filter = setupFileWildcard(mode, displayType);
    vork::String folder = startPath;
    vork::String name;
    if (!startPath.empty() && !vork::isDirectory(startPath)) {
        folder = vork::parentPathOf(startPath);
        name = vork::fileNameOf(startPath);
    }
    for (;;) {
        SetupFileDialog dialog(parent, title, filter);
        dialog.setFolder(folder);
        dialog.setName(name);
        if (dialog.ShowModal() != wxID_OK)
            return vork::String();
        vork::String path = dialog.path();
        folder = dialog.folder();
        name = dialog.name();
        if (path.empty())
            continue;
        if (vork::isDirectory(path)) {
            // a folder name entered as the file name: go into that folder
            folder = path;
            name.clear();
            continue;
        }
        if (isSaveMode(mode)) {
            const vork::String extension = firstExtension(filter);
            if (vork::extensionOf(path).empty() && !extension.empty())
                path += "." + extension;
            if (!vork::pathExists(path))
                return path;
            const int answer = vork::gui::wx::AppMessageBox(
                vork::FormatArgs(vork::translate("\"%1\" already exists.  Overwrite?")).arg(vork::fileNameOf(path)).str(),
                wxYES_NO | wxICON_QUESTION, parent);
            if (answer == wxID_YES)
                return path;
            continue;
        }
        if (vork::pathExists(path))
            return path;
        vork::gui::wx::AppMessageBox(vork::translate("Selected file does not exist."), wxOK | wxICON_WARNING, parent);
    }
}
