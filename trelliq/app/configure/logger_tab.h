// LoggerTab: the "Logger" page of the configure tab: the log rate of every channel the display can
// log, how logging is triggered (always, one on/off channel, or start and stop channels), loop
// logging, log setups saved to, loaded and merged from ".trellogsetup" files or cleared, and how
// long the display's log memory lasts at the chosen rates.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "trelliq/alarms/logger_item_access.h"
#include "trelliq/app/configure/logger_channel.h"
#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"
#include "vork/signals/refcount.h"

class ChannelPicker;
class LoggerRateEditorFactory;

namespace vork::gui::wx {
class Button;
class CheckBox;
class IconLabel;
class IGridCellRenderer;
class Label;
class ModelEditorFactory;
class ModelGridAuto;
class Splitter;
} // namespace vork::gui::wx

class LoggerTab : public AppPanel, public SetupNodeListener
{
public:
    /// Asks for a log setup file: (parent, save, merge) to the chosen path, empty for cancel.
    using FileChooser = std::function<vork::String(wxWindow* parent, bool save, bool merge)>;
    static FileChooser& fileChooser();

    explicit LoggerTab(wxWindow* parent);
    ~LoggerTab() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    void setLoggingSupported(bool supported);

    void onLogAlways();
    void onLoopLogging();
    void onTriggerChanged(std::uint16_t key);
    void onSave();
    void onLoad() { loadFromFile(false); }
    void onMerge() { loadFromFile(true); }
    void clearLogSetup();

    /// The work node events left: rebuilds the rows and refreshes the controls.
    void processPending();
    void rebuildChannels();
    void refreshControls();

    void onNodeEvent(const SetupNodeEvent& event) override;

    LoggerChannelModel& model() const { return *model_; }
    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }
    /// Makes the drop-down of a "Log Rate" cell: the rates 1kHz to 1Hz and "-".
    vork::gui::wx::ModelEditorFactory& rateEditors() const;
    vork::gui::wx::CheckBox* logAlwaysBox() const { return logAlways_; }
    vork::gui::wx::CheckBox* loopLoggingBox() const { return loopLogging_; }
    ChannelPicker* triggerPicker(std::uint16_t key) const;
    vork::gui::wx::Label* runTimeLabel() const { return runTime_; }
    /// The notes below the list: the other rows a rate edit set too, the channels left out.
    vork::gui::wx::Label* sharedRateNote() const { return rateNote_; }
    vork::gui::wx::Label* leftOutNote() const { return leftOutNote_; }
    vork::gui::wx::IconLabel* notSupportedWarning() const { return warning_; }
    bool pending() const { return refreshPending_ || rebuildPending_; }

private:
    void showLeftOut(const std::vector<vork::String>& names);
    void showSharedRate(const std::vector<LoggerChannel>& shared, std::uint8_t rate);
    void setNote(vork::gui::wx::Label* note, const vork::String& text);
    void wrapNote(vork::gui::wx::Label* note, const vork::String& text);
    void loadFromFile(bool merge);
    /// Writes the sash and the column widths into the user settings.
    void keepLayout();
    /// Without widths kept from an earlier start: once the list has its width, the rate column as
    /// wide as its hint, the name column the rest (at least its hint).
    void applyWidthHints();
    void listen(bool on);

    std::shared_ptr<Setup> setup_;
    LoggerItemAccess settings_;
    vork::RefCountedGuardedPtr<LoggerChannelModel> model_;
    std::unique_ptr<LoggerRateEditorFactory> rateEditors_;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
    vork::gui::wx::Label* triggering_ = nullptr;
    vork::gui::wx::Label* singleLabel_ = nullptr;
    vork::gui::wx::Label* startLabel_ = nullptr;
    vork::gui::wx::Label* stopLabel_ = nullptr;
    vork::gui::wx::Label* logSetup_ = nullptr;
    vork::gui::wx::CheckBox* logAlways_ = nullptr;
    vork::gui::wx::CheckBox* loopLogging_ = nullptr;
    ChannelPicker* single_ = nullptr;
    ChannelPicker* start_ = nullptr;
    ChannelPicker* stop_ = nullptr;
    vork::gui::wx::Button* save_ = nullptr;
    vork::gui::wx::Button* load_ = nullptr;
    vork::gui::wx::Button* merge_ = nullptr;
    vork::gui::wx::Button* clear_ = nullptr;
    vork::gui::wx::Label* runTime_ = nullptr;
    vork::gui::wx::Label* rateNote_ = nullptr; ///< which other rows a rate edit set too
    vork::gui::wx::Label* leftOutNote_ = nullptr; ///< which channels the display cannot log
    vork::String rateNoteText_;
    vork::String leftOutNoteText_;
    int wrappedWidth_ = -1;
    bool widthsSettled_ = false;
    vork::gui::wx::IconLabel* warning_ = nullptr;
    bool listening_ = false;
    bool refreshPending_ = false;
    bool rebuildPending_ = false;
    bool updatingControls_ = false;
};
