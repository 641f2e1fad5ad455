#include "trelliq/app/panels/file_browser.h"

#include "trelliq/app/panels/favourite_links.h"
#include "trelliq/app/panels/file_browser_art.h"
#include "trelliq/app/panels/file_places.h"

#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/file_ops.h"
#include "vork/files/paths.h"
#include "vork/grid/header_adapter.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/message_box.h"
#include "vork/gui/splitter.h"
#include "vork/gui/ui_action.h"
#include "vork/model/model_selection.h"
#include "vork/model/sort_proxy.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/shell/gui/file_grids.h"
#include "vork/shell/gui/file_list_model.h"
#include "vork/shell/shell_path.h"
#include "vork/thread/app.h"
#include "vork/stream/archive.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/combo_box.h"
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

// The list's columns: the name and the modification date.
const std::vector<int> kListColumns { vork::gui::wx::FileColumnName, vork::gui::wx::FileColumnModified };

} // namespace

FileBrowserPanel::FileBrowserPanel(wxWindow* parent, bool foldersOnly, bool showPlaces)
    : wxPanel(parent, wxID_ANY)
    , places_(std::make_unique<FilePlacesModel>())
{
    addressBar_ = new vork::gui::wx::FileAddressBar(this);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(addressBar_, 0, wxEXPAND | wxBOTTOM, 2);
    SetSizer(box);
    addressBar_->pathSelected.connect(this, [this](vork::ShellPath path) {
        if (!syncingBars_)
            navigateTo(path.fileSystemPath());
    });

    if (foldersOnly) {
        tree_ = new vork::gui::wx::FileTreeGrid(this);
        box->Add(tree_, 1, wxEXPAND);
    } else {
        mainSplitter_ = new vork::gui::wx::Splitter(this);
        wxWindow* left = nullptr;
        if (showPlaces) {
            leftSplitter_ = new vork::gui::wx::Splitter(mainSplitter_);
            tree_ = new vork::gui::wx::FileTreeGrid(leftSplitter_);
            placesPanel_ = new FilePlacesPanel(leftSplitter_);
            leftSplitter_->split(tree_, placesPanel_, 0);
            leftSplitter_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 120)), -1);
            placesPanel_->placeChosen.connect(this, [this](vork::ShellPath path) { navigateTo(path.fileSystemPath()); });
            left = leftSplitter_;
        } else {
            tree_ = new vork::gui::wx::FileTreeGrid(mainSplitter_);
            left = tree_;
        }
        auto* area = new wxPanel(mainSplitter_);
        mainSplitter_->split(left, area, 1);
        mainSplitter_->setSizes(static_cast<int>(vork::gui::wx::dpiScale(this, 230)), -1);
        box->Add(mainSplitter_, 1, wxEXPAND);
        buildFileArea(area);
    }
    tree_->pathSelected.connect(this, [this](vork::ShellPath path) {
        if (!syncingBars_)
            onTreePath(path.fileSystemPath());
    });
}

void FileBrowserPanel::buildFileArea(wxWindow* area)
{
    list_ = new vork::gui::wx::FileListGrid(area);
    list_->setColumns(kListColumns);
    list_->setPattern(patterns_);
    nameLabel_ = new vork::gui::wx::Label(area, vork::translate("Name:"));
    // Enter confirms the name (wildcards filter the list instead)
    name_ = new wxTextCtrl(area, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
        wxDefaultValidator, "name");
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(nameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    nameRow->Add(name_, 1, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(list_, 1, wxEXPAND);
    box->Add(nameRow, 0, wxEXPAND | wxTOP, 4);
    area->SetSizer(box);
    // a double click or Enter on an entry
    list_->itemActivated.connect(this, [this](vork::ShellPath path) { onActivated(path.fileSystemPath()); });
    list_->selectedPathChanged.connect(this, [this](vork::ShellPath) { onSelected(); });
    // a listing arrives as a reset, then a change of every row, after which the list has put its
    // remembered selection back
    list_->fileModel()->modelReset.connect(this, [this] { listingArrived_ = true; });
    list_->fileModel()->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
        if (listingArrived_) {
            listingArrived_ = false;
            onListed();
        }
    });
    name_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { confirmName(); });
}

FileBrowserPanel::~FileBrowserPanel() = default;

FilePlacesModel* FileBrowserPanel::places() const
{
    return placesPanel_ ? placesPanel_->placesModel() : places_.get();
}

void FileBrowserPanel::showInBars(const vork::String& folder)
{
    // the bars announce what they are given: not taken as the user's choice
    const bool was = syncingBars_;
    syncingBars_ = true;
    const vork::ShellPath path(folder);
    addressBar_->setPath(path);
    if (tree_ && !(tree_->currentPath() == path))
        tree_->setPath(path, false);
    syncingBars_ = was;
}

void FileBrowserPanel::onTreePath(const vork::String& folder)
{
    if (folder.empty() || (!folder_.empty() && vork::pathsEqual(folder, folder_)))
        return;
    navigateTo(folder);
}

void FileBrowserPanel::relayoutTree()
{
    for (wxWindow* window = tree_; window; window = window->GetParent()) {
        window->Layout();
        if (window->IsTopLevel())
            break;
    }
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

int FileBrowserPanel::rowOfName(const vork::String& name) const
{
    if (!list_ || name.empty())
        return -1;
    vork::gui::wx::FileListModel* model = list_->fileModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->isItemRow(row) && list_->rowName(row) == name)
            return row;
    return -1;
}

bool FileBrowserPanel::listing() const
{
    if (!list_)
        return false;
    const vork::gui::wx::FileListModel* model = list_->fileModel();
    return model->generation() != model->shownGeneration();
}

bool FileBrowserPanel::select(const vork::String& name)
{
    const int row = rowOfName(name);
    if (row < 0)
        return false;
    list_->selectSource(vork::ModelSelection(list_->fileModel()->index(row, 0)));
    return true;
}

bool FileBrowserPanel::select(const std::vector<vork::String>& names)
{
    vork::ModelSelection selection;
    for (const vork::String& name : names) {
        const int row = rowOfName(name);
        if (row < 0)
            return false;
        selection.select(list_->fileModel()->index(row, 0));
    }
    list_->selectSource(selection);
    return true;
}

vork::String FileBrowserPanel::selectedName() const
{
    return list_ ? list_->currentName() : vork::String();
}

vork::String FileBrowserPanel::dateText(const vork::String& name) const
{
    const int row = rowOfName(name);
    if (row < 0)
        return vork::String();
    vork::gui::wx::FileListModel* model = list_->fileModel();
    return model->text(model->index(row, 1), vork::RoleDisplay);
}

bool FileBrowserPanel::list(const vork::String& folder)
{
    if (!vork::isDirectory(folder))
        return false;
    folder_ = folder;
    if (!list_)
        return true;
    if (listedFolder_.empty() || !vork::pathsEqual(listedFolder_, folder)) {
        listedFolder_ = folder;
        list_->setPath(vork::ShellPath(folder));
    } else {
        list_->refresh();
    }
    return true;
}

bool FileBrowserPanel::setFolder(const vork::String& folder)
{
    if (!list(folder))
        return false;
    record(folder_);
    showInBars(folder_);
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
    if (!vork::isDirectory(folder))
        return false;
    showInBars(folder);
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
    if (!tree_)
        return setFolder(parent);
    // the tree moves and reports its new folder like any choice in it
    const vork::String before = folder_;
    tree_->goUp();
    if (vork::pathsEqual(before, folder_)) {
        showInBars(folder_);
        return false;
    }
    return true;
}

bool FileBrowserPanel::ensureFolder(const vork::String& text, bool displayName)
{
    if (text.empty() || (!folder_.empty() && text == folder_))
        return false;
    vork::String path = text;
    auto isRoot = [](const vork::String& p) { return vork::hasRoot(p) && vork::pathsEqual(vork::parentPathOf(p), p); };
    if (!vork::pathExists(path) && !isRoot(path)) {
        const vork::String parent = vork::parentPathOf(path);
        if (parent.empty() || !vork::pathExists(parent))
            return false;
        const vork::String question
            = vork::FormatArgs(vork::translate("The folder \"%1\" does not exist.  Create it?")).arg(path).str();
        if (vork::gui::wx::AppMessageBox(question, wxYES_NO | wxICON_QUESTION, this) == wxID_YES) {
            if (!vork::createDirectories(path) || !vork::isDirectory(path)) {
                vork::gui::wx::AppMessageBox(
                    vork::FormatArgs(vork::translate("Failed to create \"%1\".")).arg(path).str(), wxOK | wxICON_ERROR, this);
                return false;
            }
        } else {
            while (!path.empty() && !vork::pathExists(path) && !isRoot(path)) {
                const vork::String up = vork::parentPathOf(path);
                if (up == path)
                    break;
                path = up;
            }
            if (path.empty() || !vork::pathExists(path))
                return false;
        }
    }
    wxBusyCursor wait;
    if (displayName) {
        const vork::ShellPath parsed(path);
        return parsed.isValid() && navigateTo(parsed.fileSystemPath());
    }
    return navigateTo(path);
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
    if (tree_)
        tree_->refresh();
    pendingSelect_ = vork::fileNameOf(path);
    list(folder_);
    return path;
}

bool FileBrowserPanel::refresh()
{
    if (tree_)
        tree_->refresh();
    return !folder_.empty() && list(folder_);
}

void FileBrowserPanel::setPatterns(const vork::String& patterns)
{
    patterns_ = patterns.empty() ? vork::String("*") : patterns;
    if (list_)
        list_->setPattern(patterns_); // lists again
}

void FileBrowserPanel::setFileName(const vork::String& name)
{
    if (name_)
        name_->ChangeValue(name);
}

vork::String FileBrowserPanel::fileName() const
{
    return name_ ? vork::String(name_->GetValue()).trimmed() : vork::String();
}

vork::String FileBrowserPanel::resultPath(const vork::String& extension) const
{
    if (!list_)
        return folder_;
    const vork::String name = fileName();
    if (name.empty())
        return vork::String();
    const vork::String selected = selectedName();
    vork::String path;
    if (!selected.empty() && name == selected)
        path = vork::joinPath(folder_, selected);
    else
        path = vork::hasRoot(name) ? name : vork::joinPath(folder_, name);
    return withListedExtension(path, extension);
}

vork::String FileBrowserPanel::withListedExtension(const vork::String& path, const vork::String& extension)
{
    // an existing file is taken as named, but a bare name always gets the extension: the list's
    // filter hides a file of that bare name, which the user would replace unseen
    const bool bare = vork::extensionWithoutDot(vork::fileNameOf(path)).empty();
    if (path.empty() || extension.empty() || vork::isDirectory(path) || (vork::pathExists(path) && !bare))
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
    if (!list_)
        return names;
    vork::ModelProxySort* proxy = list_->sortProxy();
    for (int shown = 0; shown < proxy->rowCount(); ++shown) {
        const vork::ModelIndex source = proxy->mapToSource(proxy->index(shown, 0));
        if (source.isValid() && list_->fileModel()->isItemRow(source.row()))
            names.push_back(list_->rowName(source.row()));
    }
    return names;
}

void FileBrowserPanel::activate(const vork::String& name)
{
    if (select(name))
        list_->activateCurrent();
}

int FileBrowserPanel::sortMode() const
{
    return list_ ? static_cast<int>(list_->sortProxy()->sortMode()) : 0;
}

void FileBrowserPanel::serialize(vork::Archive& archive)
{
    int mode = sortMode();
    if (!archive.isLoading()) {
        archive.exchangeGroup(L"sort", mode);
        if (archive.beginGroup(L"v")) {
            vork::String main = mainSplitter_ ? mainSplitter_->saveState() : vork::String();
            vork::String left = leftSplitter_ ? leftSplitter_->saveState() : vork::String();
            if (mainSplitter_)
                archive.exchangeElement(L"main_splitter", main);
            if (leftSplitter_)
                archive.exchangeElement(L"left_splitter", left);
            archive.endGroup();
        }
        return;
    }
    // read in the order written; what is missing or damaged keeps what is shown
    int read = -1;
    bool sortRead = false;
    try {
        sortRead = archive.exchangeGroup(L"sort", read);
    } catch (const std::exception&) {
        return;
    }
    if (sortRead && list_ && read >= static_cast<int>(vork::ModelSortMode::Unsorted)
        && read <= static_cast<int>(vork::ModelSortMode::Descending)) {
        list_->sortProxy()->setSort(0, static_cast<vork::ModelSortMode>(read));
        list_->Refresh();
    }
    try {
        if (archive.beginGroup(L"v")) {
            vork::String main, left;
            if (mainSplitter_ && archive.exchangeElement(L"main_splitter", main))
                mainSplitter_->restoreState(main);
            if (leftSplitter_ && archive.exchangeElement(L"left_splitter", left))
                leftSplitter_->restoreState(left);
            archive.endGroup();
            relayoutTree();
        }
    } catch (const std::exception&) {
        // a damaged layout keeps the one shown
    }
}

void FileBrowserPanel::onActivated(const vork::String& path)
{
    if (path.empty())
        return;
    if (vork::isDirectory(path)) {
        navigateTo(path);
        return;
    }
    setFileName(vork::fileNameOf(path));
    fileActivated.emit(path);
}

void FileBrowserPanel::onSelected()
{
    // files only, in list order; one name alone, several each in double quotes
    vork::gui::wx::FileListModel* model = list_->fileModel();
    vork::ModelProxySort* proxy = list_->sortProxy();
    std::vector<std::pair<int, int>> shownRows; // (position shown, model row)
    for (const vork::ModelIndex& index : list_->sourceSelection()) {
        const int row = index.row();
        if (!model->isItemRow(row) || model->isFolder(row))
            continue;
        const vork::ModelIndex shown = proxy->mapFromSource(model->index(row, 0));
        const std::pair<int, int> entry { shown.isValid() ? shown.row() : row, row };
        if (std::find(shownRows.begin(), shownRows.end(), entry) == shownRows.end())
            shownRows.push_back(entry);
    }
    if (shownRows.empty())
        return;
    std::sort(shownRows.begin(), shownRows.end());
    if (shownRows.size() == 1) {
        setFileName(list_->rowName(shownRows.front().second));
    } else {
        vork::String names;
        for (const auto& entry : shownRows) {
            if (!names.empty())
                names += " ";
            names += "\"" + list_->rowName(entry.second) + "\"";
        }
        setFileName(names);
    }
    fileSelected.emit(vork::joinPath(folder_, list_->rowName(shownRows.front().second)));
}

void FileBrowserPanel::onListed()
{
    if (listing())
        return; // an older listing: the one asked for is still to come
    if (!pendingSelect_.empty()) {
        const vork::String name = pendingSelect_;
        pendingSelect_.clear();
        select(name);
    }
    listed.emit();
}

// --- tool bar

namespace {

// The program's icon of that name; the theme's stock picture where the program has no icons (tests).
vork::gui::wx::Icon browserToolIcon(const char* name, const wxArtID& stock)
{
    try {
        vork::gui::wx::Icon icon = vork::gui::wx::App::findThemedIcon(name);
        if (!icon.isNull())
            return icon;
    } catch (const std::exception&) {
        // no program resources
    }
    return vork::gui::wx::IconSourceScaled::create(wxArtProvider::GetBitmap(stock, wxART_TOOLBAR, wxSize(16, 16)));
}

} // namespace

FileBrowserToolBar::FileBrowserToolBar(wxWindow* parent)
    : wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND)
    , favourites_(new FavouriteLinks)
{
    SetArtProvider(new FileBrowserToolBarArt);
    SetBackgroundColour(vork::gui::wx::SmartColour(15).colour());
    SetForegroundColour(vork::gui::wx::SmartColour(18).colour());
    const int controlHeight = GetFont().GetPixelSize().GetHeight() + 8;
    // the selectors exist from the start (favourites load before the tools are built)
    types_ = new vork::gui::wx::ComboBox(this);
    types_->SetName("types");
    types_->SetMinSize(wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 220)), controlHeight));
    types_->SetSize(types_->GetMinSize());
    types_->SetToolTip(vork::translate("Select File Filter"));
    favouriteChoice_ = new vork::gui::wx::ComboBox(this);
    favouriteChoice_->SetName("favourites");
    favouriteChoice_->SetMinSize(wxSize(static_cast<int>(vork::gui::wx::dpiScale(this, 120)), controlHeight));
    favouriteChoice_->SetSize(favouriteChoice_->GetMinSize());
    favouriteChoice_->SetToolTip(vork::translate("Select Favourite Folder"));
    types_->selectionChanged.connect(this, [this](int) { applyChoice(); });
    // a pick of the user (a selection from code emits selectionChanged only)
    favouriteChoice_->textChosen.connect(this, [this](vork::String) { chooseFavourite(favouriteChoice_->GetSelection()); });
    // the selector lists the model's rows, whoever changes them
    favourites_->modelReset.connect(this, [this] { fillFavourites(); });
    favourites_->rowsInserted.connect(this, [this](const vork::ModelIndex&, int, int) { fillFavourites(); });
    favourites_->rowsRemoved.connect(this, [this](const vork::ModelIndex&, int, int) { fillFavourites(); });
    favourites_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { fillFavourites(); });
}

FileBrowserToolBar::~FileBrowserToolBar()
{
    auto& handler = vork::gui::wx::ActionHandler::instance();
    actions_.clear();
    handler.removeAuiToolbar(this);
    if (actionOwner_)
        handler.detachWindow(actionOwner_);
}

void FileBrowserToolBar::setPanel(FileBrowserPanel* browser)
{
    if (browser_.get() || !browser)
        return;
    browser_ = browser;
    browser->folderChanged.connect(this, [this](vork::String folder) { selectFavouriteFor(folder); });
}

void FileBrowserToolBar::link(FileBrowserPanel* browser)
{
    setPanel(browser);
    buildTools();
}

void FileBrowserToolBar::buildTools()
{
    if (built_)
        return;
    built_ = true;
    FileBrowserPanel* browser = browser_.get();
    actionOwner_ = wxGetTopLevelParent(this);
    struct ToolText
    {
        Tool id;
        const char* label;
        const char* help;
        const char* icon;
        wxArtID stock;
        bool present;
    };
    const bool root = browser && browser->rootCommands();
    const ToolText tools[] = {
        { ToolBack, "Back", "Back", "arrow-back.png", wxART_GO_BACK, true },
        { ToolForward, "Forward", "Forward", "arrow-forward.png", wxART_GO_FORWARD, true },
        { ToolUp, "Up", "Up", "arrow-up.png", wxART_GO_UP, true },
        { ToolRefresh, "Refresh\tF5", "Refresh", "refresh.png", wxART_REDO, browser != nullptr },
        { ToolNewFolder, "New Folder", "New Folder", "folder.png", wxART_NEW_DIR, true },
        { ToolGotoRoot, "Goto Root Folder", "Goto Root Folder", "home.png", wxART_GO_HOME, root },
        { ToolSetRoot, "Set As Root Folder", "Set As Root Folder", "plus.png", wxART_PLUS, root },
        { ToolAddFavourite, "Add Favourite", "Add Favourite", "star-filled.png", wxART_ADD_BOOKMARK, true },
        { ToolRemoveFavourite, "Remove Favourite", "Remove Favourite", "star-border.png", wxART_DEL_BOOKMARK, true },
    };
    auto& handler = vork::gui::wx::ActionHandler::instance();
    if (actionOwner_)
        handler.attachWindow(actionOwner_);
    for (const ToolText& tool : tools) {
        if (tool.id == ToolAddFavourite) {
            AddSeparator();
            const vork::String typeText = vork::translate("Type");
            AddLabel(wxID_ANY, typeText, GetTextExtent(typeText).GetWidth() - 2);
            AddControl(types_);
            AddSeparator();
        }
        if (!tool.present)
            continue;
        // fresh ids: the action handler finds actions by id, and another strip may be alive
        auto action = std::make_unique<vork::gui::wx::UiAction>();
        action->setup(actionOwner_, vork::translate(tool.label), vork::translate(tool.help),
            browserToolIcon(tool.icon, tool.stock));
        const int id = tool.id;
        action->toggled.connect(this, [this, id](bool, vork::gui::wx::ActionEventArgs&) { runTool(id); });
        action->addToToolBar(this);
        actions_.push_back({ tool.id, std::move(action) });
    }
    AddControl(favouriteChoice_);
    Realize();
    handler.requestFullRefresh();
}

vork::gui::wx::UiAction* FileBrowserToolBar::action(int tool) const
{
    for (const auto& entry : actions_)
        if (entry.first == tool)
            return entry.second.get();
    return nullptr;
}

void FileBrowserToolBar::runTool(int tool)
{
    FileBrowserPanel* browser = browser_.get();
    if (!browser)
        return;
    switch (tool) {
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
    case ToolGotoRoot:
        browser->goToRootRequested.emit();
        break;
    case ToolSetRoot:
        browser->setRootRequested.emit();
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
        break;
    }
}

void FileBrowserToolBar::setFavouritesFolder(const vork::String& folder)
{
    favourites_->loadFolder(folder);
    fillFavourites();
}

void FileBrowserToolBar::fillFavourites()
{
    // the row shown stays shown while it exists
    const int shown = favouriteChoice_->GetSelection();
    const int rows = favourites_->rowCount(vork::ModelIndex());
    favouriteChoice_->Clear();
    for (int row = 0; row < rows; ++row)
        favouriteChoice_->appendItem(favourites_->text(favourites_->index(row, 0), vork::RoleDisplay), row);
    favouriteChoice_->SetSelection(shown < rows ? shown : wxNOT_FOUND);
}

bool FileBrowserToolBar::addFavourite(const vork::String& name)
{
    FileBrowserPanel* browser = browser_.get();
    if (!browser || name.empty() || browser->folder().empty())
        return false;
    if (!favourites_->addLink(vork::ShellPath(browser->folder()), name))
        return false;
    favouriteChoice_->SetSelection(static_cast<int>(favouriteChoice_->GetCount()) - 1);
    return true;
}

bool FileBrowserToolBar::removeFavourite()
{
    const int row = favouriteChoice_->GetSelection();
    if (row < 0 || !favourites_->removeLink(row))
        return false;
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
        types_->setSelection(0);
    // wide enough for the longest filter name beside the box's arrow button, as the toolkit measures
    // the box around a text (its frame, padding and button)
    int width = static_cast<int>(vork::gui::wx::dpiScale(this, 220));
    for (unsigned i = 0; i < types_->GetCount(); ++i) {
        const int text = types_->GetTextExtent(types_->GetString(i)).x;
        width = std::max({ width, text + static_cast<int>(vork::gui::wx::dpiScale(this, 48)),
            types_->GetSizeFromTextSize(text).x });
    }
    if (width != types_->GetMinSize().x) {
        const wxSize size(width, types_->GetMinSize().y);
        types_->SetMinSize(size);
        types_->SetSize(size);
        if (wxAuiToolBarItem* item = FindTool(types_->GetId())) {
            item->SetMinSize(size);
            Realize();
        }
    }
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


void FileBrowserToolBar::applyChoice()
{
    const int choice = types_->GetSelection();
    if (FileBrowserPanel* browser = browser_.get())
        browser->setPatterns(choice >= 0 && choice < static_cast<int>(patterns_.size())
                ? patterns_[static_cast<std::size_t>(choice)]
                : vork::String("*"));
}
