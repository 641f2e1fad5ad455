#include "trelliq/app/panels/file_browser.h"

#include "trelliq/app/panels/favourite_links.h"
#include "trelliq/app/panels/file_browser_art.h"
#include "trelliq/app/panels/file_places.h"

#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/model/model_selection.h"
#include "vork/stream/archive.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

#include <wx/artprov.h>
#include <wx/utils.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/app.h>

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

FileBrowserPanel::FileBrowserPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY), places_(std::make_unique<FilePlacesModel>())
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
    list_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) { onSelected(selection); });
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

FileBrowserPanel::~FileBrowserPanel() = default;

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
            navigateTo(vork::hasRoot(folder) ? folder : vork::joinPath(folder_, folder));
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

bool FileBrowserPanel::select(const std::vector<vork::String>& names)
{
    vork::ModelSelection selection;
    for (const vork::String& name : names) {
        const Entry* entry = find(name);
        if (!entry)
            return false;
        const int row = static_cast<int>(entry - entries_.data());
        const vork::ModelIndex source = list_->itemModel()->index(row, 0);
        const vork::ModelIndex shown = list_->sortProxy()->mapFromSource(source);
        selection.select(shown.isValid() ? shown : source);
    }
    list_->setSelection(selection);
    return true;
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

bool FileBrowserPanel::list(const vork::String& folder)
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
    return true;
}

bool FileBrowserPanel::setFolder(const vork::String& folder)
{
    if (!list(folder))
        return false;
    record(folder_);
    folderChanged.emit(folder_);
    return true;
}

void FileBrowserPanel::record(const vork::String& folder)
{
    if (folder.empty())
        return;
    if (historyIndex_ >= 0 && historyIndex_ < static_cast<int>(history_.size())
        && vork::pathsEqual(history_[static_cast<std::size_t>(historyIndex_)], folder))
        return;
    history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
    history_.push_back(folder);
    historyIndex_ = static_cast<int>(history_.size()) - 1;
}

bool FileBrowserPanel::navigateTo(const vork::String& path)
{
    if (path.empty())
        return false;
    wxBusyCursor busy;
    vork::String folder = path;
    vork::String name;
    if (!vork::isDirectory(path)) {
        if (!vork::isRegularFile(path))
            return false;
        folder = vork::parentPathOf(path);
        name = vork::fileNameOf(path);
    }
    if (folder_.empty() || !vork::pathsEqual(folder, folder_)) {
        if (!setFolder(folder))
            return false;
    }
    if (!name.empty())
        setFileName(name);
    return true;
}

bool FileBrowserPanel::back()
{
    if (!canGoBack())
        return false;
    --historyIndex_;
    return navigateTo(history_[static_cast<std::size_t>(historyIndex_)]);
}

bool FileBrowserPanel::forward()
{
    if (!canGoForward())
        return false;
    ++historyIndex_;
    return navigateTo(history_[static_cast<std::size_t>(historyIndex_)]);
}

bool FileBrowserPanel::up()
{
    const vork::String parent = vork::parentPathOf(folder_);
    if (folder_.empty() || parent.empty() || vork::pathsEqual(parent, folder_))
        return false;
    return setFolder(parent);
}

vork::String FileBrowserPanel::newFolder()
{
    if (folder_.empty())
        return vork::String();
    vork::String path = vork::joinPath(folder_, vork::translate("New Folder"));
    if (vork::pathExists(path))
        path = vork::uniqueNumberedName(path);
    if (!vork::createDirectories(path) || !vork::isDirectory(path))
        return vork::String();
    list(folder_);
    select(vork::fileNameOf(path));
    return path;
}

bool FileBrowserPanel::refresh()
{
    return !folder_.empty() && list(folder_);
}

void FileBrowserPanel::setPatterns(const vork::String& patterns)
{
    patterns_ = patterns.empty() ? vork::String("*") : patterns;
    if (!folder_.empty())
        list(folder_);
}

void FileBrowserPanel::setFileName(const vork::String& name)
{
    name_->ChangeValue(name);
}

vork::String FileBrowserPanel::fileName() const
{
    return vork::String(name_->GetValue()).trimmed();
}

vork::String FileBrowserPanel::resultPath(const vork::String& extension) const
{
    const vork::String name = fileName();
    if (name.empty())
        return vork::String();
    const vork::String selected = selectedName();
    vork::String path;
    if (!selected.empty() && name == selected)
        path = vork::joinPath(folder_, selected);
    else
        path = vork::hasRoot(name) ? name : vork::joinPath(folder_, name);
    if (extension.empty() || vork::pathExists(path))
        return path;
    const vork::String fileName = vork::fileNameOf(path).Lower();
    vork::String first;
    for (const wxString& part : wxSplit(extension, ';', '\0')) {
        const vork::String ext = vork::String(part).trimmed();
        if (ext.empty())
            continue;
        if (first.empty())
            first = ext;
        if (wxMatchWild("*" + ext.Lower(), fileName, false))
            return path;
    }
    return path + first;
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
        navigateTo(vork::joinPath(folder_, entry.name));
        return;
    }
    setFileName(entry.name);
    fileActivated.emit(vork::joinPath(folder_, entry.name));
}

void FileBrowserPanel::onSelected(const vork::ModelSelection& selection)
{
    // files only, in list order; one name alone, several each in double quotes
    std::vector<int> rows;
    for (const vork::ModelIndex& shown : selection) {
        const vork::ModelIndex source = list_->sortProxy()->mapToSource(shown);
        const int row = source.isValid() ? source.row() : shown.row();
        if (row >= 0 && row < static_cast<int>(entries_.size()) && !entries_[static_cast<std::size_t>(row)].folder
            && std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    }
    if (rows.empty()) {
        const int row = rowOf(selection);
        if (row < 0 || row >= static_cast<int>(entries_.size()) || entries_[static_cast<std::size_t>(row)].folder)
            return;
        rows.push_back(row);
    }
    const Entry& first = entries_[static_cast<std::size_t>(rows.front())];
    if (rows.size() == 1) {
        setFileName(first.name);
    } else {
        vork::String names;
        for (int row : rows) {
            if (!names.empty())
                names += " ";
            names += "\"" + entries_[static_cast<std::size_t>(row)].name + "\"";
        }
        setFileName(names);
    }
    fileSelected.emit(vork::joinPath(folder_, first.name));
}

// --- tool bar

namespace {

wxBitmapBundle toolIcon(const wxArtID& id)
{
    return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR, wxSize(16, 16));
}

} // namespace

FileBrowserToolBar::FileBrowserToolBar(wxWindow* parent)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND)
    , favourites_(std::make_unique<FavouriteLinks>())
{
    SetArtProvider(new FileBrowserToolBarArt);
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    SetForegroundColour(vork::gui::wx::SmartColour(18).colour());
    const int controlHeight = GetFont().GetPixelSize().GetHeight() + 8;
    AddTool(ToolBack, vork::translate("Back"), toolIcon(wxART_GO_BACK), vork::translate("Back"));
    AddTool(ToolForward, vork::translate("Forward"), toolIcon(wxART_GO_FORWARD), vork::translate("Forward"));
    AddTool(ToolUp, vork::translate("Up"), toolIcon(wxART_GO_UP), vork::translate("Up"));
    AddTool(ToolRefresh, vork::translate("Refresh"), toolIcon(wxART_REDO), vork::translate("Refresh"));
    AddTool(ToolNewFolder, vork::translate("New Folder"), toolIcon(wxART_NEW_DIR), vork::translate("New Folder"));
    place_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
        wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 160)), -1), wxTE_READONLY, wxDefaultValidator, "folder");
    AddControl(place_);
    AddSeparator();
    const vork::String typeText = vork::translate("Type");
    AddLabel(wxID_ANY, typeText, GetTextExtent(typeText).GetWidth() - 2);
    types_ = new wxChoice(this, wxID_ANY, wxDefaultPosition,
        wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 220)), controlHeight), 0, nullptr, 0,
        wxDefaultValidator, "types");
    types_->SetToolTip(vork::translate("Select File Filter"));
    AddControl(types_);
    AddSeparator();
    AddTool(ToolAddFavourite, vork::translate("Add Favourite"), toolIcon(wxART_ADD_BOOKMARK),
        vork::translate("Add Favourite"));
    AddTool(ToolRemoveFavourite, vork::translate("Remove Favourite"), toolIcon(wxART_DEL_BOOKMARK),
        vork::translate("Remove Favourite"));
    favouriteChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition,
        wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 120)), -1), 0, nullptr, 0, wxDefaultValidator, "favourites");
    favouriteChoice_->SetToolTip(vork::translate("Select Favourite Folder"));
    AddControl(favouriteChoice_);
    Realize();
    Bind(wxEVT_TOOL, &FileBrowserToolBar::onTool, this);
    types_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { applyChoice(); });
    favouriteChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { chooseFavourite(favouriteChoice_->GetSelection()); });
}

FileBrowserToolBar::~FileBrowserToolBar() = default;

void FileBrowserToolBar::onTool(wxCommandEvent& event)
{
    FileBrowserPanel* browser = browser_.get();
    if (!browser)
        return;
    switch (event.GetId()) {
    case ToolBack:
        browser->back();
        break;
    case ToolForward:
        browser->forward();
        break;
    case ToolUp:
        browser->up();
        break;
    case ToolRefresh:
        browser->refresh();
        break;
    case ToolNewFolder:
        browser->newFolder();
        break;
    case ToolAddFavourite: {
        const vork::String proposed = vork::fileNameOf(browser->folder());
        const vork::String caption = vork::FormatArgs(vork::translate("%0 - Add Favourite")).arg(wxTheApp ? wxTheApp->GetAppDisplayName() : wxString()).str();
        const wxString name = wxGetTextFromUser(vork::translate("Please enter a display name for the favourite"), caption, proposed, this);
        if (!name.empty())
            addFavourite(vork::String(name));
        break;
    }
    case ToolRemoveFavourite:
        removeFavourite();
        break;
    default:
        event.Skip();
    }
}

void FileBrowserToolBar::setFavouritesFolder(const vork::String& folder)
{
    favourites_->loadFolder(folder);
    fillFavourites();
}

void FileBrowserToolBar::fillFavourites()
{
    favouriteChoice_->Clear();
    const int rows = favourites_->rowCount(vork::ModelIndex());
    for (int row = 0; row < rows; ++row)
        favouriteChoice_->Append(favourites_->text(favourites_->index(row, 0), vork::RoleDisplay));
}

bool FileBrowserToolBar::addFavourite(const vork::String& name)
{
    FileBrowserPanel* browser = browser_.get();
    if (!browser || name.empty() || browser->folder().empty())
        return false;
    if (!favourites_->addLink(vork::ShellPath(browser->folder()), name))
        return false;
    fillFavourites();
    favouriteChoice_->SetSelection(static_cast<int>(favouriteChoice_->GetCount()) - 1);
    return true;
}

bool FileBrowserToolBar::removeFavourite()
{
    const int row = favouriteChoice_->GetSelection();
    if (row < 0 || !favourites_->removeLink(row))
        return false;
    fillFavourites();
    favouriteChoice_->SetSelection(wxNOT_FOUND);
    return true;
}

void FileBrowserToolBar::chooseFavourite(int row)
{
    const vork::ShellLink* link = favourites_->link(row);
    if (!link)
        return;
    favouriteChoice_->SetSelection(row);
    if (FileBrowserPanel* browser = browser_.get())
        browser->navigateTo(link->target().fileSystemPath());
}

void FileBrowserToolBar::selectFavouriteFor(const vork::String& folder)
{
    const vork::ShellPath target(folder);
    const vork::ShellLink* current = favourites_->link(favouriteChoice_->GetSelection());
    if (current && current->target() == target)
        return;
    favouriteChoice_->SetSelection(folder.empty() ? wxNOT_FOUND : favourites_->rowOf(target));
}

void FileBrowserToolBar::link(FileBrowserPanel* browser)
{
    browser_ = browser;
    browser->folderChanged.connect(this, [this](vork::String folder) {
        showPlace(folder);
        selectFavouriteFor(folder);
    });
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
    vork::String extensions;
    for (const wxString& part : wxSplit(patterns_[static_cast<std::size_t>(choice)], ';', '\0')) {
        const vork::String pattern = vork::String(part).trimmed();
        if (!pattern.startsWith("*.") || pattern == vork::String("*.*"))
            continue;
        if (!extensions.empty())
            extensions += ";";
        extensions += pattern.mid(1);
    }
    return extensions;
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
