/*
 * Lets the user pick a display and options, runs one command on it through DriverController and
 * reports how it ended. A derived dialog's constructor makes its options page and passes it to
 * build(), which wires the buttons and the device list to startTask() and cancelOrClose(). From
 * there control runs through beforeStart(), the page's start() and command(), then run() on the
 * task, and comes back through the finished signal to onTaskFinished() and taskEnded(). The member
 * task_ is the shared state: while it is set, closing asks first and Cancel cancels; once it is
 * empty, both close the window. Options and window geometry outlive a dialog in UserSettings,
 * written by the destructors.
 */
#include "trelliq/app/devices/device_dialogs.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/app/devices/device_views.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/devices/driver_controller.h"
#include "trelliq/devices/firmware_files.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/temp_folder.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/value_interface.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/gui/file_browse_edit.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings_property.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"

#include <wx/sizer.h>

#include <cstring>

namespace Display {

using vork::gui::wx::App;

namespace {

constexpr const char* kUploadOriginalKey = "UploadSetupOptions/upload_original_setup";
constexpr const char* kFirmwareFileKey = "UploadFirmwareOptions/filename";
// Differs from wxID_CANCEL, so confirmAbort() can tell the abort button from a dismissed question.
constexpr int kAbortId = wxID_ABORT;

// The firmware file field: its file dialog starts in the firmware folder.
class FirmwareFileEdit final : public vork::gui::wx::FileBrowseEdit
{
public:
    explicit FirmwareFileEdit(wxWindow* parent)
        : FileBrowseEdit(parent)
    {
        setFilter(vork::translate("Firmware Files (*.bin)|*.bin|All Files (*.*)|*"));
        setDefaultExtension("bin", false);
    }

protected:
    // An empty string means the user cancelled. The filter is given again here because this
    // override builds its own dialog.
    vork::String runFileDialog() override
    {
        vork::gui::wx::FileDialog dialog(this, vork::translate("Select Firmware Binary"), firmwareFolder(),
            vork::String(), vork::translate("Firmware Files (*.bin)|*.bin|All Files (*.*)|*"), wxFD_OPEN);
        return dialog.ShowModal() == wxID_OK ? vork::String(dialog.GetPath()) : vork::String();
    }
};

// Rethrows the exception being handled to find its type, so it may be called only inside a catch
// block; with no active exception, "throw;" ends the program. Types other than the two caught here
// pass on to the caller.
vork::String exceptionText()
{
    try {
        throw;
    } catch (const vork::Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return vork::String::fromUtf8(e.what(), std::strlen(e.what()));
    }
}

} // namespace

// Options pages

DeviceOptionsPage::DeviceOptionsPage(wxWindow* parent, DriverController* controller, const char* helpId)
    : Panel(parent, 0, "DeviceOptionsPage")
    , controller_(controller)
{
    displayHeading_ = new vork::gui::wx::LabelDivider(this, vork::translate("Display Selection"));
    deviceList_ = new DeviceListUI(this, &controller->deviceModel());
    const int spacing = vork::gui::wx::defaultSpacing();
    // Kept in column_ but not yet set as the window's sizer: derived constructors still add their
    // rows, and finishLayout() sets it.
    column_ = new wxBoxSizer(wxVERTICAL);
    column_->Add(displayHeading_, 0, wxEXPAND | wxALL, spacing);
    // Proportion 1, against 0 for the headings and option rows, gives the list all the spare
    // height when the dialog is resized.
    column_->Add(deviceList_, 1, wxEXPAND | wxALL, spacing);
    if (helpId)
        vork::gui::wx::setWindowHelp(helpId, displayHeading_);
}

DeviceOptionsPage::~DeviceOptionsPage() = default;

// Each derived constructor calls this once, after its last row, because the divider goes in at the
// bottom. SetSizer() then hands ownership of the column to the window.
void DeviceOptionsPage::finishLayout()
{
    bottomDivider_ = new vork::gui::wx::LabelDivider(this, vork::String());
    column_->Add(bottomDivider_, 0, wxEXPAND | wxALL, vork::gui::wx::defaultSpacing());
    SetSizer(column_);
}

// An empty result tells DeviceTaskDialog::startTask() that nothing was started, so the dialog
// stays on the options page.
TaskPtr DeviceOptionsPage::start()
{
    DriverFactoryPtr device = deviceList_->selectedDevice();
    if (!device)
        return {};
    // Must come before command(): the controller calls made there name no display, only their
    // options or path.
    controller_->setCurrentDevice(device);
    return command(*controller_);
}

UploadSetupOptionsPage::UploadSetupOptionsPage(wxWindow* parent, DriverController* controller)
    : DeviceOptionsPage(parent, controller, nullptr)
{
    const int spacing = vork::gui::wx::defaultSpacing();
    optionsHeading_ = new vork::gui::wx::LabelDivider(this, vork::translate("Upload Options"));
    uploadOriginalBox_ = new vork::gui::wx::CheckBox(this, vork::translate("Upload original setup"));
    uploadOriginalBox_->SetToolTip(
        vork::translate("Stores the original setup in the display for later downloading.  Increases the upload time."));
    column()->Add(optionsHeading_, 0, wxEXPAND | wxALL, spacing);
    column()->Add(uploadOriginalBox_, 0, wxEXPAND | wxALL, spacing);
    finishLayout();
    vork::gui::wx::setWindowHelp("UploadSetup/uploadOriginal", uploadOriginalBox_);
    const vork::Variant stored = UserSettings::instance().getValue(kUploadOriginalKey);
    // The type test comes first, so toBool() runs only on a Bool. A missing value or one of
    // another type leaves the box unchecked.
    uploadOriginalBox_->SetValue(stored.type() == vork::Variant::Type::Bool && stored.toBool());
}

// Saves the choice whether or not an upload was started. The check box can still be read here,
// since child windows are destroyed later, by the base window's destructor.
UploadSetupOptionsPage::~UploadSetupOptionsPage()
{
    UserSettings::instance().setValue(kUploadOriginalKey, uploadOriginalBox_->GetValue());
}

TaskPtr UploadSetupOptionsPage::command(DriverController& controller)
{
    // Read when the task starts, so the state of the box at that moment counts, not the stored
    // setting.
    UploadSetupOptions options;
    options.uploadOriginal = uploadOriginalBox_->GetValue();
    return controller.uploadSetup(options);
}

DownloadSetupOptionsPage::DownloadSetupOptionsPage(wxWindow* parent, DriverController* controller)
    : DeviceOptionsPage(parent, controller, "DownloadSetupOptions/displayBox")
{
    finishLayout();
}

TaskPtr DownloadSetupOptionsPage::command(DriverController& controller)
{
    // DownloadSetupDialog::beforeStart() has set this path just before; without that call it would
    // be empty.
    return controller.downloadSetup(downloadPath_);
}

ProgramClockOptionsPage::ProgramClockOptionsPage(wxWindow* parent, DriverController* controller)
    : DeviceOptionsPage(parent, controller, "ProgramClockOptions/displayBox")
{
    finishLayout();
}

TaskPtr ProgramClockOptionsPage::command(DriverController& controller)
{
    return controller.programClock();
}

UploadFirmwareOptionsPage::UploadFirmwareOptionsPage(wxWindow* parent, DriverController* controller)
    : DeviceOptionsPage(parent, controller, nullptr)
{
    const int spacing = vork::gui::wx::defaultSpacing();
    optionsHeading_ = new vork::gui::wx::LabelDivider(this, vork::translate("Upload Options"));
    filenameLabel_ = new vork::gui::wx::Label(this, vork::translate("Firmware Filename"));
    filenameEdit_ = new FirmwareFileEdit(this);
    column()->Add(optionsHeading_, 0, wxEXPAND | wxALL, spacing);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(filenameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, spacing);
    row->Add(filenameEdit_, 1, wxEXPAND);
    column()->Add(row, 0, wxEXPAND | wxALL, spacing);
    finishLayout();
    vork::gui::wx::setWindowHelp("UploadFirmware/filenameLabel", filenameLabel_);
    vork::gui::wx::setWindowHelp("UploadFirmware/filenamePicker", filenameEdit_);
    const vork::Variant stored = UserSettings::instance().getValue(kFirmwareFileKey);
    // With nothing stored the field stays empty, and UploadFirmwareDialog::beforeStart() then
    // refuses to start.
    if (stored.isValid() && !stored.isNull())
        filenameEdit_->setPath(stored.toString());
}

UploadFirmwareOptionsPage::~UploadFirmwareOptionsPage()
{
    UserSettings::instance().setValue(kFirmwareFileKey, firmwarePath());
}

// Though const, it changes the edit control: commit() has to run before path(), or text typed but
// not yet taken over would be missed. The check before the start, the command and the destructor
// all read the path through here, so they see the same field content.
vork::String UploadFirmwareOptionsPage::firmwarePath() const
{
    filenameEdit_->edit()->commit();
    return filenameEdit_->path();
}

TaskPtr UploadFirmwareOptionsPage::command(DriverController& controller)
{
    return controller.uploadFirmware(firmwarePath());
}

ObdScanOptionsPage::ObdScanOptionsPage(wxWindow* parent, DriverController* controller)
    : DeviceOptionsPage(parent, controller, "ObdScanOptions/displayBox")
{
    finishLayout();
}

TaskPtr ObdScanOptionsPage::command(DriverController& controller)
{
    return controller.scanVehicleObdii();
}

// The dialog family

DeviceTaskDialog::DeviceTaskDialog(wxWindow* parent, DriverController* controller, const DeviceDialogTexts& texts)
    : Dialog(parent, vork::translate(texts.title), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
    , controller_(controller)
    , texts_(texts)
{
    // ahead of the base's handler, which would press Cancel
    Bind(wxEVT_CLOSE_WINDOW, &DeviceTaskDialog::confirmAbort, this);
    // Created in the base constructor because derived constructors use pages() as the parent of
    // the options page they pass to build().
    pages_ = new vork::gui::wx::PageContainer(this);
}

// Runs while the window still exists, as the Dialog base is destroyed afterwards, so the geometry
// can still be read. build() applies it the next time a dialog with the same key opens.
DeviceTaskDialog::~DeviceTaskDialog()
{
    auto geometry = vork::SettingsPropertyLambda::create(texts_.geometryKey, this);
    UserSettings::instance().setValue(texts_.geometryKey, geometry->value());
}

void DeviceTaskDialog::build(DeviceOptionsPage* page)
{
    optionsPage_ = page;
    progressPage_ = new TaskProgressPage(pages_);
    pages_->addPage(optionsPage_);
    pages_->addPage(progressPage_);
    pages_->showPage(optionsPage_);

    actionButton_ = new vork::gui::wx::Button(
        this, App::findThemedIcon(texts_.actionIcon), vork::translate(texts_.actionLabel));
    cancelButton_ = vork::gui::wx::createCancelButton(this);
    // Stays disabled until updateActionButton() at the end of build() has looked at the list's
    // selection.
    actionButton_->Disable();

    const int spacing = vork::gui::wx::defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(pages_, 1, wxEXPAND | wxALL, spacing);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(actionButton_, 0, wxRIGHT, spacing);
    row->Add(cancelButton_, 0);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizer(column);

    optionsPage_->deviceList()->selectionChanged.connect(this, [this] { updateActionButton(); });
    // Activating a list entry takes the same path as the action button, so startTask() does its
    // own checks and doesn't rely on the button being disabled.
    optionsPage_->deviceList()->activated.connect(this, [this] { startTask(); });
    actionButton_->clicked.connect(this, [this] { startTask(); });
    cancelButton_->clicked.connect(this, [this] { cancelOrClose(); });

    SetSize(vork::gui::wx::dpiScaleSize(this, 380, 320));
    CentreOnParent(wxBOTH);
    vork::gui::wx::setWindowHelp(texts_.actionHelp, actionButton_);
    vork::gui::wx::setWindowHelp(texts_.cancelHelp, cancelButton_);

    // Applied after the default size and centring so that stored geometry wins; without a stored
    // value the defaults above remain.
    const vork::Variant stored = UserSettings::instance().getValue(texts_.geometryKey);
    if (stored.isValid() && !stored.isNull())
        vork::SettingsPropertyLambda::create(texts_.geometryKey, this)->apply(stored);
    updateActionButton();
}

void DeviceTaskDialog::updateActionButton()
{
    // Once the progress page is up, a later selection change must not enable the button that
    // startTask() disabled.
    if (pages_->currentPage() != optionsPage_)
        return;
    actionButton_->Enable(optionsPage_->deviceList()->hasSelection());
}

// The steps have an order: connect to finished, show the progress page, then run, so a task that
// ends during run() is still noticed. The test for the options page also blocks a second start
// after the task has ended, when task_ is empty again but the progress page is showing.
void DeviceTaskDialog::startTask()
{
    if (task_ || pages_->currentPage() != optionsPage_ || !beforeStart())
        return;
    task_ = optionsPage_->start();
    // No task means no display was selected or the controller gave none; the page and the button
    // stay as they were.
    if (!task_)
        return;
    task_->finished.connect(this, [this] { onTaskFinished(); });
    actionButton_->Disable();
    progressPage_->watch(task_);
    pages_->showPage(progressPage_);
    // If finished fires inside run(), onTaskFinished() resets task_. This second reference keeps
    // the task alive until run() returns.
    TaskPtr running = task_;
    running->run();
}

void DeviceTaskDialog::cancelOrClose()
{
    if (task_)
        task_->cancel();
    else
        Close();
}

// Handles every request to close the window, including Close() from the Cancel button and from
// DownloadSetupDialog. Without a task it destroys the window at once.
void DeviceTaskDialog::confirmAbort(wxCloseEvent& event)
{
    if (!task_) {
        Destroy();
        return;
    }
    // A close that can't be refused leaves no room for a question, so the task is cancelled and
    // the window goes.
    if (!event.CanVeto()) {
        task_->cancel();
        Destroy();
        return;
    }
    // Vetoed before asking, so the window stays whatever the answer; the code below decides what
    // happens next.
    event.Veto();
    vork::gui::wx::TaskDialogConfig config;
    config.title = GetTitle();
    config.heading = vork::translate(texts_.abortHeading);
    config.text = vork::translate(texts_.abortText);
    config.icon = App::findThemedIcon("warning.48x48.png");
    config.commandButtons.emplace_back(kAbortId, vork::translate(texts_.abortLabel), 0, 0,
        App::findThemedIcon("cross.png"), vork::translate(texts_.abortNote));
    config.commonButtons.emplace_back(wxID_CANCEL, vork::translate("Cancel"), 0, 0x900);
    int answer = wxID_CANCEL;
    {
        // The inner scope destroys the question before the answer is acted on, since Close() may
        // destroy this window, its parent.
        vork::gui::wx::TaskDialog question(this, config);
        answer = question.ShowModal();
    }
    if (answer != kAbortId)
        return;
    // The task may have ended while the question was open, so task_ is tested again. A running
    // task is only cancelled and the dialog stays to show the end; if it has already ended,
    // Close() comes back here with task_ empty and destroys the window.
    if (task_)
        task_->cancel();
    else
        Close();
}

// The state is read before the reset, which may release the task. The reset comes before
// taskEnded() so that an override can call Close() without raising the abort question. A repeated
// signal finds task_ empty and does nothing.
void DeviceTaskDialog::onTaskFinished()
{
    if (!task_)
        return;
    const std::int32_t state = task_->state();
    task_.reset();
    taskEnded(state);
}

void DeviceTaskDialog::taskEnded(std::int32_t state)
{
    // Any state other than JobCompleted, a cancelled task included, gets the error icon.
    showEnd(state == JobCompleted);
}

void DeviceTaskDialog::showEnd(bool success)
{
    // Recorded even when the theme has no such icon; in that case the button keeps its old bitmap.
    endIcon_ = success ? "tick.png" : "error.png";
    const vork::gui::wx::Icon icon = App::findThemedIcon(endIcon_);
    if (!icon.isNull())
        cancelButton_->SetBitmap(icon.bitmapForWindow(cancelButton_));
    vork::gui::wx::setWindowHelp(success ? texts_.closeOkHelp : texts_.closeErrorHelp, cancelButton_);
}

// The five dialogs

namespace {

// Filled by position, and all twelve fields are const char*, so a swapped pair would still
// compile: here the eighth string, "UploadSetupDialog/geometry", is geometryKey. Dialogs keep a
// reference, not a copy, so a table must outlive its dialog. The visible texts are stored
// untranslated and go through translate() where they are used.
const DeviceDialogTexts kUploadSetupTexts { "Upload Setup", "Upload", "upload-go.png", "UploadSetup/upload",
    "UploadSetup/cancel", "UploadSetup/closeOk", "UploadSetup/closeError", "UploadSetupDialog/geometry",
    "Abort Upload?", "An upload is currently in progress.\r\nClosing the upload window will abort it.",
    "Abort upload", "The upload will be terminated." };

const DeviceDialogTexts kDownloadSetupTexts { "Download Setup", "Download", "download.png",
    "DownloadSetup/downloadButton", "DownloadSetup/cancel", "DownloadSetup/closeOk", "DownloadSetup/closeError",
    "DownloadSetupDialog/geometry", "Abort?", "Download is currently in progress.\r\n", "Abort",
    "The operation will be terminated." };

const DeviceDialogTexts kProgramClockTexts { "Program Clock", "Program", "program-clock.png", "ProgramClock/program",
    "ProgramClock/cancel", "ProgramClock/closeOk", "ProgramClock/closeError", "ProgramClockDialog/geometry",
    "Abort Programming?", "Programming is currently in progress.\r\nClosing the upload window will abort it.",
    "Abort programming", "The operation will be terminated." };

const DeviceDialogTexts kUploadFirmwareTexts { "Upload Firmware", "Upload", "firmware-upload.png",
    "UploadFirmware/upload", "UploadFirmware/cancel", "UploadFirmware/closeOk", "UploadFirmware/closeError",
    "UploadFirmwareDialog/geometry", "Abort Upload?",
    "An upload is currently in progress.\r\nClosing the upload window will abort it.", "Abort upload",
    "The upload will be terminated." };

const DeviceDialogTexts kObdScanTexts { "Scan Vehicle OBDII", "Scan", "obdii-scan.png", "ObdScan/scanButton",
    "ObdScan/cancel", "ObdScan/closeOk", "ObdScan/closeError", "ObdScanDialog/geometry", "Abort?",
    "Scan is currently in progress.\r\n", "Abort", "The operation will be terminated." };

} // namespace

UploadSetupDialog::UploadSetupDialog(wxWindow* parent, DriverController* controller)
    : DeviceTaskDialog(parent, controller, kUploadSetupTexts)
{
    build(new UploadSetupOptionsPage(pages(), controller));
}

UploadSetupOptionsPage* UploadSetupDialog::page() const
{
    // The cast holds because the constructor passed build() a page of exactly this type.
    return static_cast<UploadSetupOptionsPage*>(optionsPage());
}

DownloadSetupDialog::DownloadSetupDialog(wxWindow* parent, DriverController* controller)
    : DeviceTaskDialog(parent, controller, kDownloadSetupTexts)
{
    build(new DownloadSetupOptionsPage(pages(), controller));
}

// Makes a new temporary name for the start and keeps it twice: the page hands it to the download
// command, and saveDownloadedSetup() reads the file back from it.
bool DownloadSetupDialog::beforeStart()
{
    downloadPath_ = temp_folder::makeTempFileName("dlsetup");
    static_cast<DownloadSetupOptionsPage*>(optionsPage())->setDownloadPath(downloadPath_);
    return true;
}

// A failed or cancelled download shows the error icon. After a completed one, cancelling the file
// dialog still counts as success, because the download itself worked; an exception puts its
// message on the progress page. Only a saved file closes the dialog and is opened.
void DownloadSetupDialog::taskEnded(std::int32_t state)
{
    if (state != JobCompleted) {
        showEnd(false);
        return;
    }
    try {
        if (!saveDownloadedSetup()) {
            showEnd(true);
            return;
        }
    } catch (...) {
        progressPage()->writeError(exceptionText());
        showEnd(false);
        return;
    }
    // The path and the frame are fetched before Close(), so nothing below it needs this dialog's
    // members.
    const vork::String saved = savedPath_;
    AppMainFrame* frame = dynamic_cast<AppMainFrame*>(GetParent());
    if (!frame)
        frame = AppMainFrame::instance();
    // Closes without a question, because onTaskFinished() has already emptied task_.
    Close();
    if (frame)
        frame->openSetupFile(saved);
}

namespace {

// Gives an empty string for a null item, a missing value or a failed read, so callers can pass the
// result of a lookup without testing it.
vork::String textValue(StoreItem* item, std::uint16_t vid)
{
    if (!item)
        return {};
    // The first call has no buffer and only asks for the length, which counts the terminator:
    // "abc" gives 4 units, the buffer gets 4, and the resize to 3 drops the terminating zero.
    const std::uint32_t units = CBX_getUtf16(item, vid, nullptr, 0);
    if (units == 0)
        return {};
    std::u16string text(units, u'\0');
    if (CBX_getUtf16(item, vid, text.data(), units) == 0)
        return {};
    text.resize(units - 1);
    return clbrn::fromStoreUtf16(text);
}

} // namespace

bool DownloadSetupDialog::saveDownloadedSetup()
{
    Calbrin5::Session session;
    // A named variable, so that the pointer from c_str() stays valid until open() has used it;
    // targetText below does the same for save().
    const std::u16string source = clbrn::toStoreUtf16(downloadPath_);
    StoreOpenParams openParams = Calbrin5::pathParams(source.c_str());
    openParams.flags |= CBX_KEEP_ATTACHED;
    if (!session.open(openParams).ok())
        throw vork::Exception(vork::translate("Failed to read downloaded file - it may be corrupted"));
    StoreItem* root = CBX_getRoot(session.handle());
    StoreItem* setupItem = nullptr;
    // The order sets the preference: an EQUIP_VX24 item is taken if there is one, otherwise the
    // first TID_SCREEN_PAGES item. The test of setupItem keeps the second pass from replacing a
    // hit.
    for (std::uint16_t tid : { std::uint16_t(EQUIP_VX24), std::uint16_t(TID_SCREEN_PAGES) })
        if (!setupItem && root && CBX_getItemCount(root, tid) > 0)
            setupItem = CBX_getItem(root, tid, 0);
    std::int16_t displayType = 0;
    // A value that isn't exactly two bytes long may have been partly written into the variable, so
    // it is set back to 0.
    if (setupItem && CBX_getValue(setupItem, VID_DISPLAY_TYPE, &displayType, sizeof displayType) != sizeof displayType)
        displayType = 0;
    // the first page carries the file name the setup was saved under
    const std::uint16_t firstPage = 0;
    StoreItem* fileNameItem = setupItem ? CBX_findShallow(setupItem, TID_SCREEN_PAGES, VID_IDNUM, &firstPage) : nullptr;
    vork::String name = textValue(fileNameItem, VID_LOCAL_FILENAME);
    StoreItem* notesItem = root && CBX_getItemCount(root, TID_NOTES) > 0 ? CBX_getItem(root, TID_NOTES, 0) : nullptr;

    BrowseSetupDialog browser(this, vork::translate("Save Downloaded Setup"), 1, displayType);
    if (name.empty())
        name = "setup.qorvx7";
    // The stored folder is used only if it exists on this computer. Otherwise just the file name
    // is kept: "D:/Race/wet.qorvx7" without that folder becomes "wet.qorvx7" in the last setup
    // folder, and so does the plain default name.
    const vork::String folder = vork::folderOf(name);
    if (folder.empty() || !vork::isDirectory(folder))
        name = vork::joinPath(UserSettings::instance().lastSetupFolder(), vork::fileNameOf(name));
    browser.navigateTo(name);
    browser.setNotes(textValue(notesItem, VID_LONG_VARSTR));
    // Cancelling returns before the session or the settings are changed.
    if (browser.ShowModal() != wxID_OK)
        return false;
    UserSettings& settings = UserSettings::instance();
    settings.setLastSetupFolder(browser.currentFolder());
    // Failing to store the folder setting is only logged; it must not cost the user the downloaded
    // setup.
    try {
        settings.saveDefault();
    } catch (const vork::Exception& e) {
        vork::logging::logError("Could not save settings file: ", e.message());
    }
    // A setup without a notes item gets one, so that notes typed in the dialog have somewhere to
    // go.
    if (!notesItem && root)
        notesItem = Calbrin5::appendItem(root, TID_NOTES);
    if (notesItem)
        CBX_setUtf16(notesItem, VID_LONG_VARSTR, clbrn::toStoreUtf16(browser.notes()).c_str());
    const vork::String target = browser.selectedPath();
    // Replaces the name read above with the new path. This and the notes must be set before
    // session.save(), or they would not be in the written file.
    if (fileNameItem)
        CBX_setUtf16(fileNameItem, VID_LOCAL_FILENAME, clbrn::toStoreUtf16(target).c_str());
    const std::u16string targetText = clbrn::toStoreUtf16(target);
    const Calbrin5::ResultCode saved = session.save(Calbrin5::pathParams(targetText.c_str()));
    if (!saved.ok()) {
        if (vork::logging::LogStream* log = vork::logging::logStream()) {
            log->write(vork::logging::Level::Error, "File save error: ", vork::String::number(saved.code()));
            log->flushFile();
        }
        throw vork::Exception(vork::translate("Failed to save downloaded file - is the target file read-only?"));
    }
    // Set only after a successful save, so a cancelled dialog or an exception leaves it unchanged.
    savedPath_ = target;
    return true;
}

ProgramClockDialog::ProgramClockDialog(wxWindow* parent, DriverController* controller)
    : DeviceTaskDialog(parent, controller, kProgramClockTexts)
{
    build(new ProgramClockOptionsPage(pages(), controller));
}

UploadFirmwareDialog::UploadFirmwareDialog(wxWindow* parent, DriverController* controller)
    : DeviceTaskDialog(parent, controller, kUploadFirmwareTexts)
{
    build(new UploadFirmwareOptionsPage(pages(), controller));
}

UploadFirmwareOptionsPage* UploadFirmwareDialog::page() const
{
    return static_cast<UploadFirmwareOptionsPage*>(optionsPage());
}

// Runs before the page's start(), so a refusal leaves the options page open for another choice.
// The tests go from left to right: an empty path gets the first message, while a path that doesn't
// exist or names a folder gets the second.
bool UploadFirmwareDialog::beforeStart()
{
    const vork::String path = page()->firmwarePath();
    if (!path.empty() && vork::pathExists(path) && !vork::isDirectory(path))
        return true;
    showErrorMessage(vork::translate(path.empty() ? "No firmware file selected" : "Selected firmware file does not exist"), this);
    return false;
}

ObdScanDialog::ObdScanDialog(wxWindow* parent, DriverController* controller)
    : DeviceTaskDialog(parent, controller, kObdScanTexts)
{
    // This dialog adds no check before the start and no step after the end; the base class does
    // the rest.
    build(new ObdScanOptionsPage(pages(), controller));
}

} // namespace Display
