// The screen library dialog, the duplicate and import commands and saving a screen package.
#include "trelliq/screens/gui/library_dialog.h"

#include <wx/sizer.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/source_picker.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/gui/throbber.h"
#include "vork/gui/window_help.h"
#include "vork/property/settings_property_list.h"
#include "vork/settings/settings.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

namespace {

// Lets the user pick one screen from a library and copies it onto a page of an open setup, and
// saves a single page as a package. Both dialog commands end in openForPage, which shows the
// dialog without blocking and applies the chosen item when it is accepted. As the page or the
// dialog may be gone by then, both are held through guarded pointers. build makes the controls and
// the settings list, so it has to run before settings are loaded or a source is set.
constexpr long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER;

} // namespace

ScreenLibraryDialog::ScreenLibraryDialog(wxWindow* parent, const vork::String& title, ScreenLibrarySourcePtr source,
    const vork::String& settingsKey, vork::Settings* store)
    : vork::gui::wx::Dialog(parent, title, kDialogStyle), settingsKey_(settingsKey), store_(store)
{
    build(nullptr);
    setSource(std::move(source));
    loadSettings();
}

ScreenLibraryDialog::ScreenLibraryDialog(wxWindow* parent, const vork::String& title, CacheContext& context,
    const vork::String& settingsKey, vork::Settings* store)
    : vork::gui::wx::Dialog(parent, title, kDialogStyle), settingsKey_(settingsKey), context_(&context), store_(store)
{
    build(&context);
    // the setups folder, made as the setup dialogs make it: a folder that is not there shows no path
    // (when it cannot be made the picker starts without a folder)
    vork::createDirectories(defaultFolder());
    picker_->setFolder(defaultFolder());
    // The stored picker state is loaded before the first source is made, so createAndRefresh works
    // from the restored choice and the default folder is only the starting point.
    loadSettings();
    setSource(picker_->createAndRefresh());
}

// The body runs before the base class destroys the child windows, so the settings can still be
// read from live controls. No exception may leave it, as one thrown out of a destructor ends the
// program.
ScreenLibraryDialog::~ScreenLibraryDialog()
{
    try {
        if (store_)
            settings_->saveTo(*store_);
        else
            settings_->saveToApp();
    } catch (const std::exception&) {
        // a settings store that cannot take the values keeps its old ones
    }
}

vork::String ScreenLibraryDialog::defaultFolder()
{
    return vork::joinPath(vork::getSpecialFolder(4, false), vork::String("Setups"));
}

// Shared by both constructors. A null context means a fixed source: no picker is made, and the
// panel gets neither file sort modes nor the two check boxes. picker_ then stays null, which is
// why its later uses test it.
void ScreenLibraryDialog::build(CacheContext* context)
{
    trelliq_help::helpIds(); // the ids are registered before the first window asks
    int options = ScreenLibraryPanel::HideDefaultPages;
    if (context) {
        options |= ScreenLibraryPanel::FileSortModes | ScreenLibraryPanel::HideDuplicatesBox
            | ScreenLibraryPanel::HideFullSetupsBox;
        picker_ = new ScreenLibrarySourcePicker(this, *context);
    }
    panel_ = new ScreenLibraryPanel(this, options);
    busy_ = new vork::gui::wx::Throbber(this);
    const int size = static_cast<int>(vork::gui::wx::dpiScale(this, 24));
    busy_->setSize(size);
    ok_ = vork::gui::wx::createOkButton(this);
    cancel_ = vork::gui::wx::createCancelButton(this);
    // Return takes the chosen tile from any control (a check box too), as a double click on it does
    setEnterButton(ok_);
    vork::gui::wx::setWindowHelp("ScreenLibraryDialog/libraryPanel", panel_);
    vork::gui::wx::setWindowHelp("ScreenLibraryDialog/busyIndicator", busy_);
    vork::gui::wx::setWindowHelp("ScreenLibraryDialog/ok", ok_);
    vork::gui::wx::setWindowHelp("ScreenLibraryDialog/cancel", cancel_);

    const int spacing = static_cast<int>(vork::gui::wx::dpiScale(this, 5));
    auto* footer = new wxBoxSizer(wxHORIZONTAL);
    footer->Add(busy_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, size / 4);
    footer->AddStretchSpacer(1);
    footer->Add(ok_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    footer->Add(cancel_, 0, wxALIGN_CENTER_VERTICAL);
    auto* box = new wxBoxSizer(wxVERTICAL);
    if (picker_)
        box->Add(picker_, 0, wxEXPAND);
    box->Add(panel_, 1, wxEXPAND);
    box->Add(footer, 0, wxEXPAND | wxALL, spacing);
    SetSizer(box);
    SetSize(vork::gui::wx::dpiScaleSize(this, 800, 600));
    CentreOnParent();

    panel_->selectionChanged.connect(this, [this](const std::vector<ScreenLibraryItemPtr>&) { updateOkButton(); });
    // a double click or Return on a tile
    panel_->itemActivated.connect(this, [this](ScreenLibraryItemPtr) {
        // An activated tile is turned into a press of the OK button, so there is no second way of
        // accepting to keep in step.
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        runGuarded(press);
    });
    panel_->busyChanged.connect(this, [this](bool busy) { updateBusy(busy); });
    if (picker_)
        picker_->sourceChanged.connect(this, [this] { setSource(picker_->createAndRefresh()); });

    // Each part stores under its own key below the dialog's, for example
    // "ScreenLibraryDialog/Import/geometry", so the two commands remember their settings apart.
    settings_ = std::make_unique<vork::SettingsPropertyList>();
    settings_->add(geometryProperty(settingsKey_ + "/geometry"));
    if (picker_)
        settings_->add(picker_->settingsProperty(settingsKey_ + "/source"));
    settings_->add(panel_->settingsProperty(settingsKey_ + "/library"));
    updateOkButton();
}

void ScreenLibraryDialog::loadSettings()
{
    try {
        if (store_)
            settings_->loadFrom(*store_);
        else
            settings_->loadFromApp();
    } catch (const std::exception&) {
        // a damaged stored value leaves the controls as they are
    }
}

void ScreenLibraryDialog::setSource(ScreenLibrarySourcePtr source)
{
    panel_->setSource(std::move(source));
    // The panel reports only changes of its busy state and may drop its selection with the old
    // source, so both states are read afresh here.
    updateBusy(panel_->isBusy());
    updateOkButton();
}

namespace {

// Searches depth first and prefers a control inside a container to the container itself. A child
// that is hidden, disabled, a top-level window or an address bar is passed over with everything in
// it. Null when nothing can take the focus.
wxWindow* firstShownIn(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()
            || dynamic_cast<vork::gui::wx::FileAddressBar*>(child))
            continue;
        if (wxWindow* inner = firstShownIn(child))
            return inner;
        if (child->CanAcceptFocus())
            return child;
    }
    return nullptr;
}

} // namespace

wxWindow* ScreenLibraryDialog::firstShownControl() const
{
    return firstShownIn(const_cast<ScreenLibraryDialog*>(this));
}

void ScreenLibraryDialog::updateOkButton()
{
    ok_->Enable(!panel_->selectedItems().empty());
}

void ScreenLibraryDialog::updateBusy(bool busy)
{
    busy_->setRunning(busy);
    panel_->SetCursor(wxCursor(busy ? wxCURSOR_ARROWWAIT : wxCURSOR_ARROW));
}

bool ScreenLibraryDialog::isEmptyPage(const ScreenPage& page)
{
    return page.item()->childCount(TID_GAUGE) == 0 || page.isDefaultContent();
}

// The message box runs an event loop, in which the page or this dialog can be destroyed. After the
// question only the local item and the guarded target are used, and no member of the dialog.
void ScreenLibraryDialog::applyToScreen(ScreenPage& page)
{
    if (panel_->selectedItems().empty())
        return;
    // taken before the question: a dialog that has closed is gone by the time it is answered
    ScreenLibraryItemPtr item = panel_->selectedItems().front();
    // A hidden dialog cannot serve as the owner of the question, so its parent takes over.
    wxWindow* owner = IsShown() ? static_cast<wxWindow*>(this) : GetParent();
    vork::GuardedPtr<ScreenPage> target(&page);
    if (!isEmptyPage(page)) {
        Setup& setup = page.screen().setup();
        const vork::String name = Screen::displayName(setup, page.item().get(), page.number());
        const vork::String text
            = vork::FormatArgs(vork::translate("The contents of \"%0\" will be overwritten.\n\nContinue?")).arg(name).str();
        const int answer = platform::ui::messageBox(
            vork::toUtf8(text), {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION, owner);
        if (answer != platform::ui::IDYES || !target)
            return;
    }
    item->assignTo(*target);
}

namespace {

// undoText is captured as a bare pointer and read only on acceptance, so it must outlive the
// dialog; both callers pass string literals.
ScreenLibraryDialog* openForPage(ScreenLibraryDialog* dialog, ScreenPage& page, const char* undoText)
{
    vork::GuardedPtr<ScreenPage> target(&page);
    vork::GuardedPtr<ScreenLibraryDialog> guarded(dialog);
    dialog->accepted.connect(dialog, [target, guarded, undoText] {
        ScreenPage* live = target.get();
        ScreenLibraryDialog* shown = guarded.get();
        if (!live || !shown)
            return;
        // The undo scope lives to the end of the handler, so all changes made by applyToScreen
        // fall into one undo step.
        SetupUndoScope macro(live->screen().setup(), vork::translate(undoText));
        shown->applyToScreen(*live);
    });
    dialog->setDestroyOnHide(true);
    dialog->Show();
    // the toolkit would start on the address bar's hidden stand-in: nothing would show the focus
    const auto focusFirst = [guarded] {
        if (ScreenLibraryDialog* shown = guarded.get())
            if (wxWindow* first = shown->firstShownControl())
                first->SetFocus();
    };
    focusFirst();
    // The focus is set once more after the events pending from Show, which may move it. The
    // guarded pointer covers a dialog closed before that.
    dialog->CallAfter(focusFirst);
    return dialog;
}

// Where a screen package is offered to be saved: beside the setup under its name, or under the
// screen's name for a setup never saved; never the temporary copy's own name.
vork::String packageProposal(Setup& setup, ScreenPage& page, const vork::String& extension)
{
    if (!setup.path().empty())
        return setup.path();
    // Control characters and those not allowed in Windows file names become underscores:
    // "Fan/Pump: 1" gives "Fan_Pump_ 1", then a dot and the extension. A name that is blank after
    // trimming gives no proposal at all.
    std::wstring name = Screen::displayName(setup, page.item().get(), page.number()).ToStdWstring();
    for (wchar_t& c : name)
        if (c < 32 || std::wstring_view(L"/\\:*?\"<>|").find(c) != std::wstring_view::npos)
            c = L'_';
    const vork::String stem = vork::String(name).trimmed();
    return stem.empty() ? vork::String() : stem + "." + extension;
}

// Joins the ownership that already exists; a second shared pointer made from the bare address
// would delete the setup twice. A setup without the base class throws the same exception as
// shared_from_this does for one that no shared pointer holds.
std::shared_ptr<Setup> sharedSetup(ScreenPage& page)
{
    auto* owner = dynamic_cast<std::enable_shared_from_this<Setup>*>(&page.screen().setup());
    if (!owner)
        throw std::bad_weak_ptr();
    return owner->shared_from_this();
}

} // namespace

ScreenLibraryDialog* duplicateScreen(wxWindow* parent, ScreenPage& page, CacheContext* context, vork::Settings* store)
{
    auto source = std::make_shared<ScreenLibrarySourceSetup>(context, sharedSetup(page));
    // The dialog does not refresh a source handed to it, so the list is filled here.
    source->refresh();
    auto* dialog = new ScreenLibraryDialog(parent, vork::translate("Duplicate Screen"), source,
        vork::String("ScreenLibraryDialog/Duplicate"), store);
    return openForPage(dialog, page, "Duplicate screen");
}

ScreenLibraryDialog* importScreen(wxWindow* parent, ScreenPage& page, CacheContext& context, vork::Settings* store)
{
    // Called only for its exception, so that an unshared setup fails before a window opens.
    sharedSetup(page);
    auto* dialog = new ScreenLibraryDialog(parent, vork::translate("Import Screen"), context,
        vork::String("ScreenLibraryDialog/Import"), store);
    return openForPage(dialog, page, "Import screen");
}

// Works on a copy read back from the temporary file, so the reduction to one page never touches
// the open setup. The page number is what finds the page again in the copy.
bool saveScreenPackage(ScreenPage& page, const std::function<bool(std::shared_ptr<Setup>)>& save,
    const vork::String& tempPath)
{
    std::shared_ptr<Setup> setup = sharedSetup(page);
    const std::uint16_t number = page.number();
    vork::String path = tempPath;
    if (path.empty() && vork::gui::wx::theApp)
        path = vork::gui::wx::theApp->makeTempFileName(vork::String("screen"));
    if (path.empty())
        throw vork::Exception(vork::translate("Failed to generate temporary file name"));
    const std::filesystem::path file = vork::nativePath(path);
    // Removes the file on every way out, exceptions and a half-written copy included. It holds a
    // reference to the path, which is declared earlier and so outlives it. The removal uses the
    // error code form because a destructor must not throw.
    struct RemoveAfterwards
    {
        const std::filesystem::path& file;
        ~RemoveAfterwards()
        {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    } cleanup { file };
    if (!setup->saveCopyTo(path))
        throw vork::Exception(vork::translate("The screen package could not be written."));
    std::shared_ptr<SetupModel> copy = SetupModel::openForEditing(path);
    copy->reduceToDisplay(number);
    copy->setProposedPath(packageProposal(*setup, page, copy->setupFileExtension()));
    // The temporary file still exists while save runs and is removed only after it has answered.
    // Without a save function the answer is false.
    return save ? save(copy) : false;
}
