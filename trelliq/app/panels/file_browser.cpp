#include "trelliq/app/panels/file_browser.h"

#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/model/model_selection.h"
#include "vork/stream/archive.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace {

bool matchesAny(const vork::String& name, const vork::String& patterns)
{
    wxArrayString parts = wxSplit(patterns, ';', '\0');
    for (const wxString& pattern : parts) {
        const vork::String p = vork::String(pattern).trimmed();
        if (p == vork::String("*") || wxMatchWild(p.Lower(), name.Lower(), false))
            return true;
    }
    return false;
}

// The theme's picture for a folder or a file, at list size.
vork::gui::wx::Icon entryIcon(bool folder)
{
    static const vork::gui::wx::Icon folderIcon
        = vork::gui::wx::IconSourceScaled::create(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
    static const vork::gui::wx::Icon fileIcon = vork::gui::wx::IconSourceScaled::create(
        wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, wxSize(16, 16)));
    return folder ? folderIcon : fileIcon;
}

// The size as file lists show it: whole kilobytes, rounded up ("1 KB" for a few bytes).
vork::String sizeOf(std::uintmax_t bytes)
{
    const std::uintmax_t kilobytes = (bytes + 1023) / 1024;
    return vork::FormatArgs(vork::translate("%0 KB")).argNumber(std::uint64_t(kilobytes)).str();
}

// The modification time as the list shows it: local "yyyy-mm-dd hh:mm".
vork::String dateOf(const std::filesystem::directory_entry& item)
{
    std::error_code ec;
    const auto written = item.last_write_time(ec);
    if (ec)
        return vork::String();
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local {};
    if (!::localtime_r(&t, &local))
        return vork::String();
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return vork::String(text);
}

} // namespace

FileBrowserPanel::FileBrowserPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    list_ = new vork::gui::wx::StandardItemGrid(this);
    list_->itemModel()->setColumnTitles(
        { vork::translate("Name"), vork::translate("Size"), vork::translate("Date modified") });
    vork::gui::wx::createHeaderView(list_);
    nameLabel_ = new vork::gui::wx::Label(this, vork::translate("Name:"));
    // Enter confirms the name (wildcards filter the list instead)
    name_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
        wxDefaultValidator, "name");
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(nameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    nameRow->Add(name_, 1, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(list_, 1, wxEXPAND);
    box->Add(nameRow, 0, wxEXPAND | wxTOP, 4);
    SetSizer(box);
    list_->indexActivated.connect(this, [this](vork::ModelIndex index) {
        const vork::ModelIndex source = list_->sortProxy()->mapToSource(index);
        onActivated(source.isValid() ? source.row() : index.row());
    });
    // the selection the signal carries: the grid moves its current row only after telling
    list_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) { onSelected(rowOf(selection)); });
    // Enter on a row activates it, as a double click does
    list_->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE) {
            const int row = rowOfSelection();
            if (row >= 0) {
                onActivated(row);
                return;
            }
        }
        event.Skip();
    });
    name_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { confirmName(); });
}

int FileBrowserPanel::rowOf(const vork::ModelSelection& selection) const
{
    vork::ModelIndex shown = selection.current();
    if (!shown.isValid() && !selection.isEmpty())
        shown = selection.at(0);
    if (!shown.isValid())
        return -1;
    const vork::ModelIndex source = list_->sortProxy()->mapToSource(shown);
    return source.isValid() ? source.row() : shown.row();
}

void FileBrowserPanel::confirmName()
{
    const vork::String text = fileName();
    if (text.find('*') != vork::String::npos || text.find('?') != vork::String::npos) {
        const vork::String folder = vork::parentPathOf(text);
        if (!folder.empty())
            showFolder(vork::hasRoot(folder) ? folder : vork::joinPath(folder_, folder));
        setPatterns(vork::fileNameOf(text));
        setFileName(vork::String());
        return;
    }
    nameConfirmed.emit();
}

int FileBrowserPanel::rowOfSelection() const
{
    vork::ModelIndex current = list_->currentIndex();
    if (!current.isValid() && !list_->currentSelection().isEmpty())
        current = list_->currentSelection().at(0);
    if (!current.isValid())
        return -1;
    const vork::ModelIndex source = list_->sortProxy()->mapToSource(current);
    return source.isValid() ? source.row() : current.row();
}

const FileBrowserPanel::Entry* FileBrowserPanel::find(const vork::String& name) const
{
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool FileBrowserPanel::select(const vork::String& name)
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) {
            const vork::ModelIndex source = list_->itemModel()->index(static_cast<int>(i), 0);
            const vork::ModelIndex shown = list_->sortProxy()->mapFromSource(source);
            list_->setSelection(vork::ModelSelection(shown.isValid() ? shown : source));
            return true;
        }
    return false;
}

vork::String FileBrowserPanel::selectedName() const
{
    const int row = rowOf(list_->currentSelection());
    return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(row)].name
                                                               : vork::String();
}

vork::String FileBrowserPanel::sizeText(const vork::String& name) const
{
    const Entry* entry = find(name);
    return entry ? entry->size : vork::String();
}

vork::String FileBrowserPanel::dateText(const vork::String& name) const
{
    const Entry* entry = find(name);
    return entry ? entry->date : vork::String();
}

bool FileBrowserPanel::showFolder(const vork::String& folder)
{
    if (!vork::isDirectory(folder))
        return false;
    folder_ = folder;
    entries_.clear();
    std::vector<Entry> folders, files;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(vork::nativePath(folder), ec)) {
        const vork::String name = vork::fromNativePath(item.path().filename());
        std::error_code typeError;
        if (item.is_directory(typeError)) {
            folders.push_back({ name, true, vork::String(), dateOf(item) });
        } else if (matchesAny(name, patterns_)) {
            std::error_code sizeError;
            const std::uintmax_t bytes = item.file_size(sizeError);
            files.push_back({ name, false, sizeError ? vork::String() : sizeOf(bytes), dateOf(item) });
        }
    }
    auto byName = [](const Entry& a, const Entry& b) { return a.name.CmpNoCase(b.name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries_ = folders;
    entries_.insert(entries_.end(), files.begin(), files.end());
    list_->clear();
    for (const Entry& entry : entries_) {
        vork::RCPtr<vork::StandardModelItem> row(new vork::StandardModelItem(entry.name));
        vork::RCPtr<vork::StandardModelItem> nameCell(new vork::StandardModelItem(entry.name));
        nameCell->setValue(vork::RoleIcon, vork::Variant(entryIcon(entry.folder)));
        row->setValue(vork::RoleIcon, vork::Variant(entryIcon(entry.folder)));
        row->addColumnItem(nameCell);
        row->addColumnItem(vork::RCPtr<vork::StandardModelItem>(new vork::StandardModelItem(entry.size)));
        row->addColumnItem(vork::RCPtr<vork::StandardModelItem>(new vork::StandardModelItem(entry.date)));
        list_->addItem(row);
    }
    folderChanged.emit(folder_);
    return true;
}

bool FileBrowserPanel::refresh()
{
    return !folder_.empty() && showFolder(folder_);
}

void FileBrowserPanel::setPatterns(const vork::String& patterns)
{
    patterns_ = patterns.empty() ? vork::String("*") : patterns;
    if (!folder_.empty())
        showFolder(folder_);
}

void FileBrowserPanel::setFileName(const vork::String& name)
{
    name_->ChangeValue(name);
}

vork::String FileBrowserPanel::fileName() const
{
    return vork::String(name_->GetValue()).trimmed();
}

vork::String FileBrowserPanel::selectedPath(const vork::String& defaultExtension) const
{
    const vork::String name = fileName();
    if (name.empty())
        return vork::String();
    vork::String path = vork::hasRoot(name) ? name : vork::joinPath(folder_, name);
    if (!defaultExtension.empty() && vork::extensionOf(path).empty() && !vork::isDirectory(path))
        path += defaultExtension;
    return path;
}

std::vector<vork::String> FileBrowserPanel::listedNames() const
{
    std::vector<vork::String> names;
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

void FileBrowserPanel::activate(const vork::String& name)
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) {
            onActivated(static_cast<int>(i));
            return;
        }
}

int FileBrowserPanel::sortMode() const
{
    return static_cast<int>(list_->sortProxy()->sortMode());
}

void FileBrowserPanel::serialize(vork::Archive& archive)
{
    int mode = sortMode();
    if (!archive.isLoading()) {
        archive.exchangeGroup(L"sort", mode);
        return;
    }
    int read = -1;
    try {
        if (!archive.exchangeGroup(L"sort", read))
            return;
    } catch (const std::exception&) {
        return;
    }
    if (read < static_cast<int>(vork::ModelSortMode::Unsorted) || read > static_cast<int>(vork::ModelSortMode::Descending))
        return;
    list_->sortProxy()->setSort(0, static_cast<vork::ModelSortMode>(read));
    list_->Refresh();
}

void FileBrowserPanel::onActivated(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    const Entry entry = entries_[static_cast<std::size_t>(row)];
    if (entry.folder) {
        showFolder(vork::joinPath(folder_, entry.name));
        return;
    }
    setFileName(entry.name);
    fileActivated.emit(vork::joinPath(folder_, entry.name));
}

void FileBrowserPanel::onSelected(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()) || entries_[static_cast<std::size_t>(row)].folder)
        return;
    const Entry& entry = entries_[static_cast<std::size_t>(row)];
    setFileName(entry.name);
    fileSelected.emit(vork::joinPath(folder_, entry.name));
}

// --- tool bar

FileBrowserToolBar::FileBrowserToolBar(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    up_ = new wxButton(this, wxID_ANY, vork::translate("Up"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    place_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
        wxDefaultValidator, "folder");
    refresh_ = new wxButton(this, wxID_ANY, vork::translate("Refresh"), wxDefaultPosition, wxDefaultSize,
        wxBU_EXACTFIT, wxDefaultValidator, "refresh");
    favourites_ = new wxButton(this, wxID_ANY, vork::translate("Favourites"), wxDefaultPosition, wxDefaultSize,
        wxBU_EXACTFIT);
    types_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, "types");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(up_, 0, wxALL, 2);
    row->Add(place_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(refresh_, 0, wxALL, 2);
    row->Add(favourites_, 0, wxALL, 2);
    row->Add(types_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    SetSizer(row);
    up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (FileBrowserPanel* browser = browser_.get()) {
            const vork::String parent = vork::parentPathOf(browser->folder());
            if (!parent.empty())
                browser->showFolder(parent);
        }
    });
    refresh_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (FileBrowserPanel* browser = browser_.get())
            browser->refresh();
    });
    favourites_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (FileBrowserPanel* browser = browser_.get(); browser && !favouritesFolder_.empty()) {
            vork::createDirectories(favouritesFolder_);
            browser->showFolder(favouritesFolder_);
        }
    });
    types_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { applyChoice(); });
}

void FileBrowserToolBar::setFavouritesFolder(const vork::String& folder)
{
    favouritesFolder_ = folder;
}

void FileBrowserToolBar::link(FileBrowserPanel* browser)
{
    browser_ = browser;
    browser->folderChanged.connect(nullptr, [this](vork::String folder) { showPlace(folder); });
}

void FileBrowserToolBar::setFilter(const vork::String& filter)
{
    types_->Clear();
    patterns_.clear();
    wxArrayString parts = wxSplit(filter, '|', '\0');
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        types_->Append(parts[i]);
        patterns_.push_back(vork::String(parts[i + 1]));
    }
    if (!patterns_.empty())
        types_->SetSelection(0);
    applyChoice();
}

vork::String FileBrowserToolBar::currentExtension() const
{
    const int choice = types_->GetSelection();
    if (choice < 0 || choice >= static_cast<int>(patterns_.size()))
        return vork::String();
    const vork::String& pattern = patterns_[static_cast<std::size_t>(choice)];
    if (!pattern.startsWith("*.") || pattern.find(';') != vork::String::npos)
        return vork::String();
    return pattern.mid(1);
}

void FileBrowserToolBar::showPlace(const vork::String& folder)
{
    place_->ChangeValue(folder);
}

void FileBrowserToolBar::applyChoice()
{
    const int choice = types_->GetSelection();
    if (FileBrowserPanel* browser = browser_.get())
        browser->setPatterns(choice >= 0 && choice < static_cast<int>(patterns_.size())
                ? patterns_[static_cast<std::size_t>(choice)]
                : vork::String("*"));
}
