// The modeless dialogs of the display commands. Each shows an options page (the display and the
// command's options) and then the progress page of the task it started; below them an action button
// and a Cancel button. A dialog runs at most one task.
#pragma once

#include "trelliq/devices/task.h"
#include "vork/gui/dialog.h"
#include "vork/widgets/panel.h"

#include <memory>

class wxBoxSizer;
class wxCloseEvent;

namespace vork::gui::wx {
class Button;
class CheckBox;
class FileBrowseEdit;
class Label;
class LabelDivider;
class PageContainer;
} // namespace vork::gui::wx

namespace Display {

class DeviceListUI;
class DriverController;
class TaskProgressPage;

/// The texts, icons, help ids and settings key of one dialog of the family.
struct DeviceDialogTexts
{
    const char* title;
    const char* actionLabel;
    const char* actionIcon;
    const char* actionHelp;
    const char* cancelHelp;
    const char* closeOkHelp;
    const char* closeErrorHelp;
    const char* geometryKey;
    const char* abortHeading;
    const char* abortText;
    const char* abortLabel;
    const char* abortNote;
};

/// The first page: "Display Selection" with the device list, then the page's own options.
class DeviceOptionsPage : public vork::gui::wx::Panel
{
public:
    ~DeviceOptionsPage() override;

    DeviceListUI* deviceList() const { return deviceList_; }
    /// With a selected display: makes it current and runs the page's command; else empty.
    TaskPtr start();

protected:
    /// helpId names the heading's help (null: none).
    DeviceOptionsPage(wxWindow* parent, DriverController* controller, const char* helpId);
    /// Adds the closing divider and sets the layout; the page's own rows go into column() first.
    void finishLayout();
    wxBoxSizer* column() const { return column_; }
    virtual TaskPtr command(DriverController& controller) = 0;

    DriverController* controller_;
    vork::gui::wx::LabelDivider* displayHeading_ = nullptr;
    DeviceListUI* deviceList_ = nullptr;
    vork::gui::wx::LabelDivider* bottomDivider_ = nullptr;

private:
    wxBoxSizer* column_ = nullptr;
};

/// The family's behaviour: building, starting, cancelling, closing and the end of the task.
class DeviceTaskDialog : public vork::gui::wx::Dialog
{
public:
    ~DeviceTaskDialog() override;

    DeviceOptionsPage* optionsPage() const { return optionsPage_; }
    TaskProgressPage* progressPage() const { return progressPage_; }
    vork::gui::wx::PageContainer* pages() const { return pages_; }
    vork::gui::wx::Button* actionButton() const { return actionButton_; }
    vork::gui::wx::Button* cancelButton() const { return cancelButton_; }
    const TaskPtr& task() const { return task_; }
    /// The icon the Cancel button took when the task ended ("tick.png" or "error.png"); empty before.
    const vork::String& endIcon() const { return endIcon_; }

    /// On the options page: enabled exactly while a display is selected.
    void updateActionButton();
    void startTask();
    /// Cancels a running task without asking; otherwise closes the dialog.
    void cancelOrClose();

protected:
    DeviceTaskDialog(wxWindow* parent, DriverController* controller, const DeviceDialogTexts& texts);
    /// Puts the page in and finishes the window (the derived constructor calls it once).
    void build(DeviceOptionsPage* page);
    /// Run before the page starts the task; false stops (nothing changes).
    virtual bool beforeStart() { return true; }
    /// The task ended with the state (already released).
    virtual void taskEnded(std::int32_t state);
    void showEnd(bool success);

    DriverController* controller_;
    const DeviceDialogTexts& texts_;

private:
    void onTaskFinished();
    void confirmAbort(wxCloseEvent& event);

    vork::gui::wx::PageContainer* pages_ = nullptr;
    DeviceOptionsPage* optionsPage_ = nullptr;
    TaskProgressPage* progressPage_ = nullptr;
    vork::gui::wx::Button* actionButton_ = nullptr;
    vork::gui::wx::Button* cancelButton_ = nullptr;
    TaskPtr task_;
    vork::String endIcon_;
};

class UploadSetupOptionsPage final : public DeviceOptionsPage
{
public:
    UploadSetupOptionsPage(wxWindow* parent, DriverController* controller);
    /// Stores the check box in "UploadSetupOptions/upload_original_setup".
    ~UploadSetupOptionsPage() override;
    vork::gui::wx::CheckBox* uploadOriginalBox() const { return uploadOriginalBox_; }

protected:
    TaskPtr command(DriverController& controller) override;

private:
    vork::gui::wx::LabelDivider* optionsHeading_ = nullptr;
    vork::gui::wx::CheckBox* uploadOriginalBox_ = nullptr;
};

class DownloadSetupOptionsPage final : public DeviceOptionsPage
{
public:
    DownloadSetupOptionsPage(wxWindow* parent, DriverController* controller);
    void setDownloadPath(const vork::String& path) { downloadPath_ = path; }

protected:
    TaskPtr command(DriverController& controller) override;

private:
    vork::String downloadPath_;
};

class ProgramClockOptionsPage final : public DeviceOptionsPage
{
public:
    ProgramClockOptionsPage(wxWindow* parent, DriverController* controller);

protected:
    TaskPtr command(DriverController& controller) override;
};

class UploadFirmwareOptionsPage final : public DeviceOptionsPage
{
public:
    UploadFirmwareOptionsPage(wxWindow* parent, DriverController* controller);
    /// Stores the path in "UploadFirmwareOptions/filename".
    ~UploadFirmwareOptionsPage() override;
    vork::gui::wx::FileBrowseEdit* filenameEdit() const { return filenameEdit_; }
    /// The field's path, with what was typed into it.
    vork::String firmwarePath() const;

protected:
    TaskPtr command(DriverController& controller) override;

private:
    vork::gui::wx::LabelDivider* optionsHeading_ = nullptr;
    vork::gui::wx::Label* filenameLabel_ = nullptr;
    vork::gui::wx::FileBrowseEdit* filenameEdit_ = nullptr;
};

class ObdScanOptionsPage final : public DeviceOptionsPage
{
public:
    ObdScanOptionsPage(wxWindow* parent, DriverController* controller);

protected:
    TaskPtr command(DriverController& controller) override;
};

class UploadSetupDialog final : public DeviceTaskDialog
{
public:
    UploadSetupDialog(wxWindow* parent, DriverController* controller);
    UploadSetupOptionsPage* page() const;
};

/// After a completed download, saves the downloaded setup where the user chooses and opens it.
class DownloadSetupDialog final : public DeviceTaskDialog
{
public:
    DownloadSetupDialog(wxWindow* parent, DriverController* controller);

    /// True when saved (savedPath then holds the path), false when the file dialog was cancelled;
    /// throws vork::Exception when the download cannot be read or the file cannot be written.
    bool saveDownloadedSetup();
    const vork::String& downloadPath() const { return downloadPath_; }
    const vork::String& savedPath() const { return savedPath_; }

protected:
    bool beforeStart() override;
    void taskEnded(std::int32_t state) override;

private:
    vork::String downloadPath_;
    vork::String savedPath_;
};

class ProgramClockDialog final : public DeviceTaskDialog
{
public:
    ProgramClockDialog(wxWindow* parent, DriverController* controller);
};

/// Checks that the chosen firmware file exists before it starts.
class UploadFirmwareDialog final : public DeviceTaskDialog
{
public:
    UploadFirmwareDialog(wxWindow* parent, DriverController* controller);
    UploadFirmwareOptionsPage* page() const;

protected:
    bool beforeStart() override;
};

class ObdScanDialog final : public DeviceTaskDialog
{
public:
    ObdScanDialog(wxWindow* parent, DriverController* controller);
};

} // namespace Display
