// AlarmEditorPageAlarm: the alarm editor's page for an alarm channel: its conditions in a grid, the
// delay before it triggers and the time after which it triggers again, and whether it lights the
// display's left or right alarm LED. Loading a channel first gives it a sensor of its own.
#pragma once

#include "trelliq/alarms/alarm_editor_page.h"
#include "trelliq/alarms/alarm_info.h"
#include "vork/model/model_selection.h"

class AlarmConditionModel;
class ShiftLightSetup;
namespace vork::gui::wx {
class CheckBox;
class Label;
class DoubleEdit;
class GenericModelEditor;
class AbstractModelGrid;
} // namespace vork::gui::wx

class AlarmEditorPageAlarm : public AlarmEditorPage
{
public:
    explicit AlarmEditorPageAlarm(wxWindow* container);
    ~AlarmEditorPageAlarm() override;

    void refresh() override;
    /// Another channel starts with nothing selected in the grid.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    void onNodeEvent(const SetupNodeEvent& event) override;
    /// Not owned; none makes the LED boxes read-only clear.
    void setShiftLightSetup(ShiftLightSetup* setup);

    void onAddCondition();
    void removeSelectedConditions();
    void updateRemoveButton();
    /// A value outside 0 to 65.535 s (4294967.295 s) is refused with a box naming the field and the
    /// text; the edit shows what is stored.
    void onPreDelayChanged(double seconds);
    void onRetriggerChanged(double seconds);
    void onLedToggled(int led, bool on);
    void refreshLeds();
    bool ledIsTriggered(int led);

    AlarmConditionModel& conditionModel() const { return *model_; }
    vork::gui::wx::GenericModelEditor& conditionEditor() const { return *editor_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::DoubleEdit* preDelayEdit() const { return preDelay_; }
    vork::gui::wx::DoubleEdit* retriggerEdit() const { return retrigger_; }
    vork::gui::wx::CheckBox* ledBox(int led) const { return led == 0 ? left_ : right_; }
    /// Under the conditions: says that a new input converted a row's limit to its units.
    vork::gui::wx::Label* limitNote() const { return limitNote_; }
    const AlarmInfo& alarmInfo() const { return info_; }
    /// Whether the columns still follow the grid's width (0.4, 0.2, 0.2, 0.2): until the user sizes
    /// one or a saved layout is restored.
    bool columnsShareWidth() const { return shareColumns_; }
    /// Gives the four columns their shares of the grid's width.
    void shareColumnWidths();

private:
    void selectLastRow();
    void showTimings();
    void sayRefused(const vork::String& text, const vork::String& field);
    AlarmConditionList conditionList() const;
    vork::String displayName() const;

    vork::RefCountedGuardedPtr<AlarmConditionModel> model_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::GuardedPtr<SetupChannel> setupChannel_;
    AlarmInfo info_;
    vork::gui::wx::DoubleEdit* preDelay_ = nullptr;
    vork::gui::wx::DoubleEdit* retrigger_ = nullptr;
    vork::gui::wx::CheckBox* left_ = nullptr;
    vork::gui::wx::CheckBox* right_ = nullptr;
    vork::gui::wx::Label* limitNote_ = nullptr;
    ShiftLightSetup* shiftLights_ = nullptr;
    bool shareColumns_ = true;
    bool sharingColumns_ = false;
};

/// Selects the grid's last row (none without rows) and scrolls it into view.
void selectLastGridRow(vork::gui::wx::AbstractModelGrid& grid);
/// Sizes the grid's columns to the texts followed by four blanks, in the grid's font.
void sizeGridColumns(vork::gui::wx::AbstractModelGrid& grid, const std::vector<vork::String>& samples);
/// The user settings key's layout into the editor (true when one was stored), and back.
bool restoreEditorLayout(vork::gui::wx::GenericModelEditor& editor, const char* key);
void saveEditorLayout(vork::gui::wx::GenericModelEditor& editor, const char* key);
