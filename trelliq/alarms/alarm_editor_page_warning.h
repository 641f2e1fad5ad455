// AlarmEditorPageWarningMessage: the alarm editor's page for a warning text channel: its messages
// in a grid and the on, off and minimum-on times they share. Loading a channel gives it a sensor of
// its own and lines its message entries up with the labels, as one undo step.
#pragma once

#include "trelliq/alarms/alarm_editor_page.h"

class WarningMessageModel;
namespace vork::gui::wx {
class AbstractModelGrid;
class DoubleEdit;
class GenericModelEditor;
} // namespace vork::gui::wx

class AlarmEditorPageWarningMessage : public AlarmEditorPage
{
public:
    explicit AlarmEditorPageWarningMessage(wxWindow* container);
    ~AlarmEditorPageWarningMessage() override;

    void refresh() override;
    /// Another channel starts with nothing selected in the grid.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    void onNodeEvent(const SetupNodeEvent& event) override;

    void onAddMessage();
    void onRemoveMessages();
    /// A value outside 0 to 4294967.295 s is refused; the edit shows what is stored.
    void onOnTimeChanged(double seconds);
    void onOffTimeChanged(double seconds);
    void onMinOnTimeChanged(double seconds);
    void updateButtons();

    WarningMessageModel& messageModel() const { return *model_; }
    vork::gui::wx::GenericModelEditor& messageEditor() const { return *editor_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::DoubleEdit* onTimeEdit() const { return edits_[0]; }
    vork::gui::wx::DoubleEdit* offTimeEdit() const { return edits_[1]; }
    vork::gui::wx::DoubleEdit* minOnTimeEdit() const { return edits_[2]; }

private:
    void onTimeChanged(int which, double seconds);
    void showTimes();
    vork::String displayName() const;

    vork::RefCountedGuardedPtr<WarningMessageModel> model_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::GuardedPtr<SetupChannel> setupChannel_;
    vork::gui::wx::DoubleEdit* edits_[3] = {};
};
