/*
 * Lets the user pick or name a setup file or screen package, with notes and, in the open modes, an
 * optional preview beside the folder browser. Choosing a file in the browser fires signals that
 * fill the notes and the preview, while the main button, activation and a confirmed name all end
 * in acceptSelection(), which decides whether the dialog may close. The platform's dialog is a
 * second way out that bypasses that check and leaves its path for selectedPath(). The layout is
 * described once by a property list, which is loaded at the end of construction and saved by the
 * destructor.
 */
#include "trelliq/app/panels/browse_setup_dialog.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/setup_file_dialog.h"
#include "trelliq/common/cache_context_base.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/file_source.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/value_interface.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/message_box.h"
#include "vork/gui/rich_text_edit.h"
#include "vork/gui/splitter.h"
#include "vork/property/settings_property_list.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings_property.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace {

// No header, default pages hidden, duplicates shown.
constexpr int kPreviewOptions = 46;

} // namespace

BrowseSetupDialog::BrowseSetupDialog(wxWindow* parent, const vork::String& title, int mode, std::int16_t displayType)
    : vork::gui::wx::Dialog(parent, title, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , mode_(mode)
    , saveMode_(::isSaveMode(mode))
{
    const int spacing = vork::gui::wx::defaultSpacing();
    toolBar_ = new FileBrowserToolBar(this);
    toolBar_->setFavouritesFolder(
        vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), "favourites/setup"));
    // the preview of the selected setup's screens: in the open modes, while the program publishes
    // its preview cache
    CacheContext* previews = saveMode_ ? nullptr : CacheContext::current();
    if (previews)
        previewSplitter_ = new vork::gui::wx::Splitter(this);
    // Panes are created as children of the splitter that holds them, so the parent depends on
    // whether there is a preview. The nesting is preview splitter, then notes splitter, then
    // browser and notes.
    notesSplitter_ = new vork::gui::wx::Splitter(previewSplitter_ ? static_cast<wxWindow*>(previewSplitter_) : this);
    browser_ = new FileBrowserPanel(notesSplitter_);
    auto* notesPanel = new wxPanel(notesSplitter_);
    auto* label = new vork::gui::wx::Label(notesPanel, vork::translate("Notes"));
    // In the save modes the user writes the notes, which the caller fetches with notes(); in the
    // open modes they only show what the file holds.
    notes_ = new vork::gui::wx::RichTextEdit(notesPanel, vork::String(),
        saveMode_ ? wxRE_MULTILINE : (wxRE_MULTILINE | wxRE_READONLY));
    if (previewSplitter_)
        preview_ = new ScreenLibraryPanel(previewSplitter_, kPreviewOptions);
    notesSplitter_->split(browser_, notesPanel, 0);
    notesSplitter_->setSashFromEnd(static_cast<int>(vork::gui::wx::dpiScale(this, 80)));
    auto* notesBox = new wxBoxSizer(wxVERTICAL);
    notesBox->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    notesBox->Add(notes_, 1, wxEXPAND | wxLEFT | wxRIGHT, spacing);
    notesPanel->SetSizer(notesBox);
    if (previewSplitter_) {
        previewSplitter_->split(notesSplitter_, preview_, 1);
        previewSplitter_->setSashFromEnd(static_cast<int>(vork::gui::wx::dpiScale(this, 260)));
    }

    toolBar_->link(browser_);
    filter_ = setupFileWildcard(mode, displayType);
    // The filter has to be in place before navigateTo() below, which in export mode takes the
    // proposed file's extension from the tool bar.
    toolBar_->setFilter(filter_);

    osDialog_ = new wxButton(this, wxID_ANY, vork::translate("OS File Dialog"));
    const char* mainLabel = mode == SetupSave ? "&Save" : mode == SetupExport ? "&Export" : "&Open";
    main_ = new wxButton(this, wxID_ANY, vork::translate(mainLabel));
    cancel_ = new wxButton(this, wxID_CANCEL, vork::translate("&Cancel"));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(osDialog_, 0);
    buttons->AddStretchSpacer(1);
    buttons->Add(main_, 0);
    buttons->AddSpacer(spacing);
    buttons->Add(cancel_, 0);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(toolBar_, 0, wxEXPAND);
    box->Add(previewSplitter_ ? previewSplitter_ : notesSplitter_, 1, wxEXPAND);
    box->Add(buttons, 0, wxEXPAND | wxALL, spacing);
    SetSizer(box);
    SetSize(vork::gui::wx::dpiScaleSize(this, 800, 600));
    // centred the first time, then where the user left it
    centreOn(centringOwner());
    setKeepsPosition(true);

    navigateTo(UserSettings::instance().recentFiles().lastFile());
    // With no last file, or one that led to no folder, the browser starts in the last setup folder
    // instead.
    if (browser_->folder().empty())
        browser_->showFolder(UserSettings::instance().lastSetupFolder());

    osDialog_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runPlatformDialog(); });
    main_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { acceptSelection(); });
    browser_->fileActivated.connect(this, [this](vork::String) { acceptSelection(); });
    browser_->nameConfirmed.connect(this, [this] { acceptSelection(); });
    main_->SetDefault();
    // The captured cache context is used only when preview_ exists, which implies that it was not
    // null. It is held as a plain pointer, so it must outlive the dialog.
    browser_->fileSelected.connect(this, [this, previews](vork::String path) {
        // In a save mode, selecting an existing file must not replace the notes the user is
        // writing.
        if (!saveMode_)
            setNotes(readSetupNotes(path));
        if (preview_)
            showPreview(*previews, path);
    });

    Layout();
    // The property list refers to the splitters and the browser, so it is built once they all
    // exist, and loading needs the finished list.
    buildSettings();
    loadSettings();
}

void BrowseSetupDialog::showPreview(CacheContext& context, const vork::String& path)
{
    // A folder, a missing file or an empty path clears the preview, so it does not go on showing
    // the previous file's screens.
    if (path.empty() || !vork::isRegularFile(path)) {
        preview_->setSource(nullptr);
        return;
    }
    auto source = std::make_shared<ScreenLibrarySourceFile>(context, path);
    preview_->setSource(source);
    try {
        preview_->refresh();
    } catch (const std::exception&) {
        // shutting down: the preview stays empty
    }
}

int BrowseSetupDialog::ShowModal()
{
    // the user types a name or moves through the list from the name field
    browser_->nameField()->SetFocus();
    // With the whole proposed name selected, typing replaces it.
    browser_->nameField()->SelectAll();
    return Dialog::ShowModal();
}

BrowseSetupDialog::~BrowseSetupDialog()
{
    try {
        // The child windows still exist here, since the base class destroys them later; the
        // properties need them to read their values. An exception must not leave the destructor,
        // as that would end the program.
        saveSettings();
    } catch (const std::exception&) {
        // a layout that cannot be stored is not worth more than the dialog
    }
}

vork::String BrowseSetupDialog::settingsPrefix(int mode)
{
    return ::isSaveMode(mode) ? vork::String("SaveSetupDialog/") : vork::String("OpenSetupDialog/");
}

namespace {

// A whole decimal integer, optionally negative.
bool readInt(const vork::String& text, int& out)
{
    const std::string digits = vork::toUtf8(text.trimmed());
    // Skips a leading minus only; a plus sign is refused by the digit check below.
    std::size_t i = !digits.empty() && digits[0] == '-' ? 1 : 0;
    // Refuses an empty text, a lone minus and more than nine digits. The largest value accepted,
    // 999999999, fits a 32-bit int, so neither the sum nor the cast can overflow.
    if (i == digits.size() || digits.size() - i > 9)
        return false;
    long value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return false;
        value = value * 10 + (digits[i] - '0');
    }
    // The sign is applied last: "-12" is read as 12 and then negated.
    out = static_cast<int>(digits[0] == '-' ? -value : value);
    return true;
}

// A geometry text is applied only when its position and a positive size are whole integers.
bool geometryReadable(const vork::String& text)
{
    const std::vector<vork::String> parts = vork::splitCommaList(text);
    // Only the first four parts are checked, and further ones are allowed: "-5,20,800,600" passes,
    // while "10,20,0,600" fails for its zero width.
    if (parts.size() < 4)
        return false;
    int values[4] = {};
    for (std::size_t i = 0; i < 4; ++i)
        if (!readInt(parts[i], values[i]))
            return false;
    return values[2] > 0 && values[3] > 0;
}

} // namespace

void BrowseSetupDialog::buildSettings()
{
    const vork::String prefix = settingsPrefix(mode_);
    settings_ = std::make_unique<vork::SettingsPropertyList>();
    // Stored as true; what is read back is not used.
    settings_->add(prefix + "show_folders", [] { return vork::Variant(true); }, [](const vork::Variant&) {});
    // Both functions below share ownership of this property, so it lives as long as the list does.
    std::shared_ptr<vork::SettingsProperty> geometry = geometryProperty(prefix + "geometry");
    settings_->add(prefix + "geometry", [geometry] { return geometry->value(); },
        [this, geometry](const vork::Variant& value) {
            // Checked before apply(), so a damaged text leaves the dialog at the size and place
            // the constructor gave it.
            if (!geometryReadable(value.toString()))
                return;
            geometry->apply(value);
            // a stored place that is partly off the displays or the screen's corner is none: the
            // dialog, at its stored size, opens over the main window
            if (!vork::hasKeptPlace(this))
                centreOn(centringOwner());
        });
    settings_->add(notesSplitter_->settingsProperty(prefix + "splitter/notes"));
    // Without a preview there is no splitter to ask, so this setting takes no part in loading or
    // saving.
    if (previewSplitter_)
        settings_->add(previewSplitter_->settingsProperty(prefix + "splitter/preview"));
    // The browser's state inside an element "v"; text without it leaves the browser as it is.
    FileBrowserPanel* browser = browser_;
    settings_->add(std::make_shared<vork::SettingsPropertySerializeXml>(prefix + "browser", [browser](vork::Archive& a) {
        if (a.isLoading() && !a.hasChild(L"v"))
            return;
        vork::ArchiveGroupGuard group(a);
        if (a.beginGroup(L"v"))
            browser->serialize(a);
    }));
}

void BrowseSetupDialog::loadSettings()
{
    const vork::Settings& store = UserSettings::instance();
    for (const auto& property : *settings_) {
        // The try block is inside the loop, so one damaged value does not keep the remaining
        // properties from being loaded.
        try {
            vork::loadSettingsProperty(store, *property);
        } catch (const std::exception&) {
            // a damaged value keeps the default layout
        }
    }
    // Runs after the loop, when the stored sash positions are in, and also when some of the
    // properties failed.
    notesSplitter_->updateLayout();
    if (previewSplitter_)
        previewSplitter_->updateLayout();
}

void BrowseSetupDialog::saveSettings()
{
    if (settings_)
        settings_->saveTo(UserSettings::instance());
}

void BrowseSetupDialog::navigateTo(const vork::String& path)
{
    if (path.empty())
        return;
    // A folder is only shown; the name field is not set here.
    if (vork::isDirectory(path)) {
        browser_->showFolder(path);
        return;
    }
    const vork::String folder = vork::parentPathOf(path);
    vork::String name = vork::fileNameOf(path);
    // a screen package proposed after a setup takes the package's extension
    if (mode_ == SetupExport && !name.empty()) {
        const vork::String extensions = toolBar_->currentExtension();
        // The tool bar may give several extensions separated by semicolons, and the first one is
        // taken. With ".one;.two" a proposed "plan.old" becomes "plan.one"; the text is appended
        // as it is, so it has to bring its own dot.
        const int end = extensions.Find(';');
        name = vork::stemOf(name) + vork::String(end == wxNOT_FOUND ? wxString(extensions) : extensions.Left(end));
    }
    // A bare file name has no parent folder; the browser then stays where it is and only the name
    // is set.
    if (!folder.empty())
        browser_->showFolder(folder);
    if (!name.empty())
        browser_->setFileName(name);
}

void BrowseSetupDialog::clearFileName()
{
    browser_->setFileName(vork::String());
}

vork::String BrowseSetupDialog::currentFolder() const
{
    return browser_->folder();
}

vork::String BrowseSetupDialog::selectedPath() const
{
    // A path chosen in the platform's dialog takes precedence over whatever the browser has
    // selected.
    if (!platformPath_.empty())
        return platformPath_;
    return browser_->selectedPath(saveMode_ ? toolBar_->currentExtension() : vork::String());
}

vork::String BrowseSetupDialog::notes() const
{
    return notes_->getValue();
}

void BrowseSetupDialog::setNotes(const vork::String& text)
{
    notes_->setValue(text);
}

void BrowseSetupDialog::acceptSelection()
{
    const vork::String path = selectedPath();
    if (path.empty())
        return;
    // Tested before the modes part, so a folder name typed in a save mode enters the folder and
    // never reaches the overwrite question.
    if (vork::isDirectory(path)) {
        browser_->showFolder(path);
        // A name left in the field would be joined to the folder just entered: after entering
        // "parts", the next confirmation would mean "parts" inside "parts".
        browser_->setFileName(vork::String());
        return;
    }
    if (saveMode_) {
        if (vork::pathExists(path)) {
            const int answer = vork::gui::wx::AppMessageBox(
                vork::FormatArgs(vork::translate("\"%1\" already exists.  Overwrite?")).arg(vork::fileNameOf(path)).str(),
                wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
            // Anything but Yes returns to the open dialog with the name still in place. No is the
            // default button, so a hasty Enter overwrites nothing.
            if (answer != wxID_YES)
                return;
        }
        EndModal(wxID_OK);
        return;
    }
    if (vork::pathExists(path)) {
        EndModal(wxID_OK);
        return;
    }
    // a listed file whose name is no UTF-8 is there, but cannot be named: the box says why
    if (path.find(wxUniChar(0xFFFD)) != vork::String::npos) {
        vork::gui::wx::AppMessageBox(unreachableFileText(path, true), wxOK | wxICON_WARNING, this);
        return;
    }
    vork::gui::wx::AppMessageBox(
        vork::translate("Selected file does not exist.") + vork::String("\n") + path, wxOK | wxICON_WARNING, this);
}

void BrowseSetupDialog::runPlatformDialog()
{
    // The platform's dialog is asked to do its own checks, the overwrite question when saving and
    // an existing file when opening, so its result does not go through acceptSelection().
    vork::gui::wx::FileDialog dialog(this, GetTitle(), currentFolder(), wxString(), filter_,
        saveMode_ ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST),
        wxDefaultPosition, wxDefaultSize, "filedlg");
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK)
        platformPath_ = vork::String(dialog.GetPath());
    // This dialog ends with the other one's answer, so cancelling there closes both. The path is
    // stored before this point, ready for selectedPath() when ShowModal() returns.
    EndModal(answer);
}

vork::String BrowseSetupDialog::readSetupNotes(const vork::String& path)
{
    try {
        Calbrin5::LegacySession session;
        // Kept in a named variable because the parameters are built from a pointer into it, which
        // must stay valid during open().
        const std::u16string wide = clbrn::toStoreUtf16(path);
        if (!session.open(Calbrin5::pathParams(wide.c_str())).ok())
            return vork::String();
        StoreItem* root = session.root();
        // The count is asked first, so item 0 is requested only when the setup has notes.
        if (!root || CBX_getItemCount(root, TID_NOTES) == 0)
            return vork::String();
        SetupItemAdaptor notes(CBX_getItem(root, TID_NOTES, 0));
        vork::String text;
        notes.getString(VID_LONG_VARSTR, text);
        return text;
    } catch (const std::exception&) {
        // This text is returned like ordinary notes, so the file selection handler shows it in the
        // notes field.
        return vork::translate("Error reading file");
    }
}
