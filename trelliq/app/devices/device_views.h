// The two panels of every device task dialog: DeviceListUI, which lets the user pick a display from
// the device list, and TaskProgressPage, which follows a running task with a coloured log and a
// progress bar.
#pragma once

#include "trelliq/devices/driver_factory.h"
#include "vork/base/log.h"
#include "vork/gui/anim_timer.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <memory>

namespace vork::gui::wx {
class Button;
class IconLabel;
class ModelGridAuto;
class IGridCellRenderer;
class ProgressBar;
class TextEdit;
class Throbber;
} // namespace vork::gui::wx

class wxTextAttr;

namespace Display {

class DeviceModel;
class Task;

class DeviceListUI : public vork::gui::wx::Panel
{
public:
    DeviceListUI(wxWindow* parent, DeviceModel* model);
    ~DeviceListUI() override;

    bool hasSelection() const;
    /// The display of the selection's first row; empty when nothing is selected.
    DriverFactoryPtr selectedDevice() const;

    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::IconLabel* errorLabel() const { return errorLabel_; }
    vork::gui::wx::Button* refreshButton() const { return refreshButton_; }
    vork::gui::wx::Throbber* throbber() const { return throbber_; }

    /// The warning label for a status: a code other than 0 shows its text (the code's standard
    /// message without one); code 0 hides the label, whatever its text.
    void showStatus(const Error& status);

    vork::Signal<> selectionChanged;
    vork::Signal<> activated;

private:
    void updateState();
    void updateError();
    void restoreSelection();

    vork::GuardedPtr<DeviceModel> model_;
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
    vork::gui::wx::IconLabel* errorLabel_ = nullptr;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::Button* refreshButton_ = nullptr;
    vork::gui::wx::Throbber* throbber_ = nullptr;
};

class TaskProgressPage : public vork::gui::wx::Panel
{
public:
    explicit TaskProgressPage(wxWindow* parent);
    ~TaskProgressPage() override;

    /// Follows the task: its log lines, instructions, progress and end. Once per page.
    void watch(std::shared_ptr<Task> task);

    void writeLine(const vork::String& text);
    void writeError(const vork::String& text);
    void writeSuccess(const vork::String& text);
    /// Four large blue lines: two empty ones, the text, an empty one.
    void writeInstruction(const vork::String& text);

    vork::gui::wx::TextEdit* log() const { return log_; }
    vork::gui::wx::ProgressBar* progressBar() const { return progressBar_; }
    /// Reads the task's progress into the bar (the timer's tick).
    void onTick();
    bool isFollowing() const { return timer_.get() != nullptr; }
    /// How often the bar was pulsed (indeterminate progress).
    int pulses() const { return pulses_; }

private:
    void writeStyled(const vork::String& text, const wxTextAttr& style);
    void onMessage(vork::logging::Level level, const vork::String& text);
    void onFinished();
    void stopProgress();

    vork::gui::wx::TextEdit* log_ = nullptr;
    vork::gui::wx::ProgressBar* progressBar_ = nullptr;
    std::shared_ptr<Task> watchedTask_;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> timer_;
    int pulses_ = 0;
};

} // namespace Display
