// The screen library's source picker.
#include "trelliq/screens/gui/source_picker.h"

#include <algorithm>
#include <list>

#include <wx/sizer.h>

#include "trelliq/common/cache_context_base.h"
#include "trelliq/display/display_model.h"
#include "trelliq/screens/library/dir_source.h"
#include "trelliq/screens/library/file_source.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/settings/settings_property.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/shell/shell_path.h"
#include "vork/stream/archive.h"
#include "vork/sys/folder_scan.h"
#include "vork/thread/app.h"
#include "vork/thread/async_service.h"
#include "vork/widgets/combo_box.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

namespace {

// Lets the user pick a folder or one of its files and turns that choice into a library source.
// Each change of folder or subfolder option starts a background listing, whose result fills
// fileList_ and the combo box with the same entries in the same order. A wanted file is remembered
// in selectedFile_ until the listing arrives and can select it. sourceChanged tells the owner to
// ask for a new source; listFlag_ marks the newest listing and stops older ones.
vork::gui::wx::Icon themedIcon(const char* name)
{
    try {
        return vork::gui::wx::App::findThemedIcon(vork::String(name));
    } catch (const std::exception&) {
        return vork::gui::wx::Icon(); // no application resources
    }
}

using Listing = std::shared_ptr<std::vector<vork::String>>;

} // namespace

ScreenLibrarySourcePicker::ScreenLibrarySourcePicker(wxWindow* parent, CacheContext& context)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL), context_(&context), fileList_(new vork::StandardItemModel)
{
    addressBar_ = new vork::gui::wx::FileAddressBar(this);
    fileBox_ = new vork::gui::wx::CheckBox(this, vork::translate("File"));
    fileCombo_ = new vork::gui::wx::ComboBox(this);
    const vork::gui::wx::Icon up = themedIcon("arrow-up.png");
    const vork::gui::wx::Icon down = themedIcon("arrow-down.png");
    // without the program's pictures the buttons carry arrows as text
    upButton_ = new vork::gui::wx::Button(this, up, up.isNull() ? vork::String(L"\u25B2") : vork::String());
    downButton_ = new vork::gui::wx::Button(this, down, down.isNull() ? vork::String(L"\u25BC") : vork::String());
    subfoldersBox_ = new vork::gui::wx::CheckBox(this, vork::translate("Include Subfolders"));
    // Set before the handlers are connected below, so the initial tick starts no listing and
    // announces no choice.
    subfoldersBox_->SetValue(true);

    const int spacing = static_cast<int>(vork::gui::wx::dpiScale(this, 5));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(fileBox_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(fileCombo_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(upButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(downButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(subfoldersBox_, 0, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(addressBar_, 0, wxEXPAND | wxALL, spacing);
    box->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizer(box);

    addressBar_->pathSelected.connect(this, [this](vork::ShellPath path) { onPathChosen(path.fileSystemPath()); });
    fileCombo_->selectionChanged.connect(this, [this](int index) { onFileChosen(index); });
    fileBox_->toggled.connect(this, [this](bool ticked) { onFileBoxToggled(ticked); });
    upButton_->clicked.connect(this, [this] { step(-1); });
    downButton_->clicked.connect(this, [this] { step(1); });
    subfoldersBox_->toggled.connect(this, [this](bool ticked) { onSubfoldersToggled(ticked); });
}

ScreenLibrarySourcePicker::~ScreenLibrarySourcePicker()
{
    // A running listing shares ownership of the flag, so it can still read it after the picker is
    // gone and sees that it should stop.
    if (listFlag_)
        *listFlag_ = false;
    fileList_->clear();
}

vork::String ScreenLibrarySourcePicker::folder() const
{
    return folder_;
}

vork::String ScreenLibrarySourcePicker::currentFile() const
{
    // Uses the combo box index as a row of fileList_, which holds because showListing fills both
    // from the same paths.
    const int row = fileCombo_->GetSelection();
    vork::StandardModelItem* item = fileList_->itemAt(row);
    return item ? item->value(vork::RoleSourceValue).toString() : vork::String();
}

ScreenLibrarySourcePtr ScreenLibrarySourcePicker::createSource()
{
    const vork::String file = currentFile();
    // A ticked box alone is not enough: with no current entry, as in an empty folder or before the
    // listing has arrived, the folder source is made.
    if (fileBox_->GetValue() && !file.empty())
        return std::make_shared<ScreenLibrarySourceFile>(*context_, file);
    return std::make_shared<ScreenLibrarySourceDir>(context_, folder_, subfoldersBox_->GetValue() ? 1 : 0);
}

ScreenLibrarySourcePtr ScreenLibrarySourcePicker::createAndRefresh()
{
    ScreenLibrarySourcePtr source = createSource();
    source->refresh();
    return source;
}

// Emits nothing itself. For a folder the caller announces the change, as onPathChosen does; for a
// file showListing emits once the entry can be selected.
void ScreenLibrarySourcePicker::setFolder(const vork::String& path)
{
    if (vork::isRegularFile(path)) {
        folder_ = vork::parentPathOf(path);
        selectedFile_ = path;
    } else {
        folder_ = path;
        // Without this, the next listing would look for a file chosen earlier.
        selectedFile_.clear();
    }
    addressBar_->setPath(vork::ShellPath::fromFileSystemPath(folder_));
    relist();
}

void ScreenLibrarySourcePicker::onPathChosen(const vork::String& path)
{
    setFolder(path);
    sourceChanged.emit();
}

void ScreenLibrarySourcePicker::onFileChosen(int index)
{
    // Keeps the tick and the entry together: choosing an entry ticks the box, and index -1 unticks
    // it.
    fileBox_->SetValue(index >= 0);
    // Remembered so that a later listing, for instance after the subfolder option changed, can
    // select the same file again.
    selectedFile_ = currentFile();
    sourceChanged.emit();
}

void ScreenLibrarySourcePicker::setCurrent(int index)
{
    // a change of the current entry counts as a choice in the list
    const int before = fileCombo_->GetSelection();
    fileCombo_->SetSelection(index);
    // The selection is read back, so what counts is the entry the combo box really took; an
    // unchanged one is not announced.
    if (fileCombo_->GetSelection() != before)
        onFileChosen(fileCombo_->GetSelection());
}

void ScreenLibrarySourcePicker::onFileBoxToggled(bool ticked)
{
    // Ticking the box without a current entry takes the first file. Unticking drops the entry,
    // which also clears selectedFile_ through onFileChosen.
    if (ticked && fileCombo_->GetSelection() < 0 && fileList_->rowCount() > 0)
        setCurrent(0);
    else if (!ticked)
        setCurrent(-1);
    // setCurrent may have changed the box by way of onFileChosen, so the user's state is put back.
    // With an empty list the box stays ticked without an entry.
    fileBox_->SetValue(ticked);
    sourceChanged.emit();
}

void ScreenLibrarySourcePicker::step(int delta)
{
    const int n = fileList_->rowCount();
    if (n == 0)
        return;
    const int current = fileCombo_->GetSelection();
    // Without a current entry either button goes to the first file. Otherwise the ends hold: with
    // 3 files, a step of 1 from index 2 clamps back to 2 and nothing is announced.
    const int next = current < 0 ? 0 : std::clamp(current + delta, 0, n - 1);
    if (next != current)
        setCurrent(next);
}

void ScreenLibrarySourcePicker::onSubfoldersToggled(bool)
{
    // A ticked file is a source of its own that the subfolder option does not affect, so only a
    // folder choice is announced. The list of files depends on the option in both cases.
    if (!fileBox_->GetValue())
        sourceChanged.emit();
    relist();
}

// Each run gets its own flag, which does two jobs: its value tells the worker to stop, and its
// identity tells showListing's caller whether the result is still the newest.
void ScreenLibrarySourcePicker::relist()
{
    if (listFlag_)
        *listFlag_ = false;
    auto flag = std::make_shared<std::atomic<bool>>(true);
    listFlag_ = flag;
    // The worker gets copies of the folder and the option, so it touches neither the members nor
    // the widgets.
    const vork::String folder = folder_;
    const bool recursive = subfoldersBox_->GetValue();
    context_->ioService()->post(
        this,
        [folder, recursive, flag]() -> Listing {
            std::list<vork::String> found;
            vork::findFiles(folder, DisplayModelTable::fileWildcard(), found, recursive, flag.get());
            // A listing stopped halfway is incomplete, so null is returned and the second function
            // drops it.
            if (!*flag)
                return nullptr;
            auto paths = std::make_shared<std::vector<vork::String>>(found.begin(), found.end());
            // Sorted by full path, so the order of the entries does not depend on how the folders
            // were scanned.
            std::sort(paths->begin(), paths->end(),
                [](const vork::String& a, const vork::String& b) { return compareFolded(a, b) < 0; });
            return paths;
        },
        [flag](ScreenLibrarySourcePicker& self, Listing paths) {
            // A listing may have finished just before a newer relist cleared its flag. Comparing
            // the pointers rejects that late result, which the null test would let through.
            if (paths && self.listFlag_ == flag)
                self.showListing(*paths);
        });
}

void ScreenLibrarySourcePicker::showListing(const std::vector<vork::String>& paths)
{
    // Rows are reused where possible: going from 5 files to 3 overwrites three rows and removes
    // two, going from 3 to 5 overwrites three and appends two.
    const int keep = std::min<int>(fileList_->rowCount(), static_cast<int>(paths.size()));
    for (int row = 0; row < keep; ++row) {
        vork::StandardModelItem* item = fileList_->itemAt(row);
        item->setValue(vork::RoleDisplay, vork::Variant(vork::fileNameOf(paths[static_cast<std::size_t>(row)])));
        item->setValue(vork::RoleAltText, vork::Variant(paths[static_cast<std::size_t>(row)]));
        item->setValue(vork::RoleSourceValue, vork::Variant(paths[static_cast<std::size_t>(row)]));
    }
    for (std::size_t i = static_cast<std::size_t>(keep); i < paths.size(); ++i) {
        vork::RCPtr<vork::StandardModelItem> item(new vork::StandardModelItem(vork::fileNameOf(paths[i])));
        item->setValue(vork::RoleAltText, vork::Variant(paths[i]));
        item->setValue(vork::RoleSourceValue, vork::Variant(paths[i]));
        fileList_->append(item);
    }
    while (fileList_->rowCount() > static_cast<int>(paths.size()))
        fileList_->removeRow(fileList_->rowCount() - 1);
    fileList_->notifyAllChanged();

    // the combo box shows the list; its current entry is set below, without counting as a choice
    fileCombo_->Clear();
    // Must follow the order of fileList_, since currentFile and step use the index of one in the
    // other.
    for (const vork::String& path : paths)
        fileCombo_->Append(vork::fileNameOf(path));
    // Without a remembered file the folder stays the source. It does not depend on this listing,
    // so there is nothing to announce.
    if (selectedFile_.empty())
        return;
    int found = -1;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == selectedFile_)
            found = static_cast<int>(i);
    // A remembered file that is not in the listing gives -1 and leaves no current entry.
    // selectedFile_ is kept, so a later listing can still find it; until then createSource falls
    // back to the folder.
    fileCombo_->SetSelection(found);
    if (found >= 0)
        fileBox_->SetValue(true);
    // Only now does currentFile return the remembered path, so the owner has to ask for the source
    // again.
    sourceChanged.emit();
}

// One function saves and loads, depending on the archive's direction. Loading ends in relist
// because the stored file can be selected only when its folder has been listed.
void ScreenLibrarySourcePicker::serialize(vork::Archive& archive)
{
    if (!archive.beginGroup(L"v")) {
        archive.endGroup();
        return;
    }
    vork::ArchiveGroupGuard guard(archive);
    vork::String folder = folder_;
    // The file is stored only while the box is ticked; an empty value stands for the folder
    // choice.
    vork::String file = fileBox_->GetValue() ? currentFile() : vork::String();
    bool recursive = subfoldersBox_->GetValue();
    if (!archive.isLoading()) {
        archive.exchangeElement(L"folder", folder);
        archive.exchangeElement(L"file", file);
        archive.exchangeElement(L"recursive2", recursive);
        return;
    }
    // Emptied before loading, so the file current until now cannot pass for a stored one.
    file.clear();
    // A stored folder that no longer exists is ignored and the present one stays.
    if (archive.exchangeElement(L"folder", folder) && vork::isDirectory(folder)) {
        folder_ = folder;
        addressBar_->setPath(vork::ShellPath::fromFileSystemPath(folder_));
    }
    // Has to come before relist, which reads the option from this box.
    if (archive.exchangeElement(L"recursive2", recursive))
        subfoldersBox_->SetValue(recursive);
    archive.exchangeElement(L"file", file);
    // Not checked for existence here: showListing compares it with the files really found.
    selectedFile_ = file;
    fileBox_->SetValue(!selectedFile_.empty());
    relist();
}

std::shared_ptr<vork::SettingsProperty> ScreenLibrarySourcePicker::settingsProperty(const vork::String& key)
{
    // The property is given the bare picker pointer, so it must not be used once the picker is
    // gone.
    return std::make_shared<vork::SettingsPropertyXmlImpl<ScreenLibrarySourcePicker>>(key, this);
}
