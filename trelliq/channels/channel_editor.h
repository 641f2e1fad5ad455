// ChannelEditor: the right-hand panel of the channels tab. For the one channel selected in the
// channel list it edits the name, the primary input, the display, output and input units, the kind
// of sensor and, below them, the page of that kind; it also copies and pastes a channel's sensor.
// Every edit goes to the channel at once; after each setup update the editor reads everything again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "trelliq/channels/channel_sensor_type_selector.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/setup_node.h"
#include "vork/model/model_selection.h"
#include "vork/widgets/panel.h"

class ChannelEditorPage;
class ChannelEditorPageFilter;
class ChannelEditorPageLibrary;
class ChannelEditorPageLinear;
class ChannelEditorPageMath;
class ChannelEditorPageNonLinear;
class ChannelEditorPageText;
class ChannelPicker;
class SensorClipboardReader;
class SensorLibrary;
class Setup;
class UnifiedChannelModel;
class UnitSelector;
namespace vork {
class Settings;
}
namespace vork::gui::wx {
class Button;
class ImageWidget;
class PageContainer;
class TextEdit;
template <class T> class DataBoundComboBoxBase;
} // namespace vork::gui::wx

class ChannelEditor : public vork::gui::wx::Panel, public SetupUpdateListener
{
public:
    /// What the controls show and allow.
    enum UiFlag : std::uint32_t {
        NameEditable = 1u << 0,
        HasUnits = 1u << 1,
        DisplayUnitsEditable = 1u << 2,
        OutputUnitsEditable = 1u << 3,
        InputUnitsEditable = 1u << 4,
        TypeShown = 1u << 5,
        TypeChangeable = 1u << 6,
        SensorEditable = 1u << 7,
        PrimaryInputEditable = 1u << 8,
        PrimaryInputShown = 1u << 9,
    };
    struct State
    {
        ChannelFlags channelFlags = 0;
        SensorKind sensorType = SensorKind::None;
        std::uint32_t uiFlags = PrimaryInputShown;
        bool has(UiFlag flag) const { return (uiFlags & flag) != 0; }
    };

    /// The library page takes the sensor library (the process-wide one when null) and keeps its
    /// layout in the settings (the application's store when null).
    explicit ChannelEditor(wxWindow* parent, SensorLibrary* library = nullptr, vork::Settings* settings = nullptr);
    ~ChannelEditor() override;

    void setSetup(const std::shared_ptr<Setup>& setup);
    /// The list's model: moves the editor's update listener to its setup.
    void setChannelModel(const vork::RefCountedGuardedPtr<ChannelFilterModel>& model);
    /// The list's selection in rows of the channel model: one row edits that channel.
    void setSelection(const vork::ModelSelection& selection);
    /// Reads everything again from the channel.
    void refresh();
    /// The edited channel's sensor onto the clipboard; nothing without a channel.
    void copySensor();
    /// The clipboard's sensor into the channel, or a warning why it cannot be pasted.
    void pasteSensor();
    /// Whether the clipboard holds a sensor the edited channel can take, and the reason when not.
    bool canPasteSensor(vork::String* reason = nullptr);

    /// State the state of a channel gives.
    static State stateOf(Channel* channel);

    // --- SetupUpdateListener
    void beginUpdate() override {}
    void endUpdate(bool changed) override;

    /// Opens the unit preferences of the main window; installed by the program.
    static std::function<void(wxWindow*)>& unitPreferencesOpener();

    Channel* channel() const { return channel_.get(); }
    const State& state() const { return state_; }
    ChannelEditorPage* currentPage() const;
    ChannelEditorPage* pageFor(SensorKind kind) const;
    vork::gui::wx::TextEdit* nameEdit() const { return nameEdit_; }
    ChannelPicker* primaryInput() const { return primaryInput_; }
    UnitSelector* displayUnits() const { return displayUnits_; }
    UnitSelector* outputUnits() const { return outputUnits_; }
    UnitSelector* inputUnits() const { return inputUnits_; }
    vork::gui::wx::ImageWidget* unitsWarning() const { return unitsWarning_; }
    vork::gui::wx::DataBoundComboBoxBase<int>* unitsMode() const { return unitsMode_; }
    vork::gui::wx::Button* unitPreferencesButton() const { return unitPreferences_; }
    vork::gui::wx::Button* cloneButton() const { return clone_; }
    ChannelSensorTypeSelector* typeSelector() const { return typeSelector_; }
    vork::gui::wx::PageContainer* pageArea() const { return pages_; }
    ChannelEditorPageLinear* linearPage() const { return linear_; }
    ChannelEditorPageLibrary* libraryPage() const { return library_; }
    ChannelEditorPageNonLinear* nonLinearPage() const { return nonLinear_; }
    ChannelEditorPageText* textPage() const { return text_; }
    ChannelEditorPageFilter* filterPage() const { return filter_; }
    ChannelEditorPageMath* mathPage() const { return math_; }
    /// The context menu's items, as the popup would offer them: (text, enabled).
    std::vector<std::pair<vork::String, bool>> contextItems();

    void onNameCommitted(const vork::String& text);
    void onPrimaryInputChosen(const vork::GuardedPtr<Channel>& chosen);
    void onTypeChosen(SensorKind kind);
    void onUnitsModeChosen(int mode);
    void onClone();

private:
    void computeState();
    void updateName();
    void updatePrimaryInput();
    void updateUnits();
    void updateSensorType();
    void showPageFor(SensorKind kind);
    void refreshPrimaryInputModel();
    void detachFromSetup();
    void onChannelRemoved(Channel& channel);
    void onContextMenu(wxContextMenuEvent& event);
    /// Reads the clipboard into the reader when sensors may be edited; whether the edited channel
    /// can take the sensor found.
    bool readPasteable(SensorClipboardReader& reader);

    std::shared_ptr<Setup> setup_;
    vork::RefCountedGuardedPtr<ChannelFilterModel> model_;
    vork::GuardedPtr<UnifiedChannelModel> listened_; ///< the channel list whose setup hears of the editor
    vork::ModelSelection selection_;
    vork::GuardedPtr<Channel> channel_;
    vork::Connection removal_;
    vork::gui::wx::Panel* namePanel_ = nullptr;
    vork::gui::wx::TextEdit* nameEdit_ = nullptr;
    vork::gui::wx::Label* displayUnitsLabel_ = nullptr;
    UnitSelector* displayUnits_ = nullptr;
    vork::gui::wx::ImageWidget* unitsWarning_ = nullptr;
    vork::gui::wx::DataBoundComboBoxBase<int>* unitsMode_ = nullptr;
    vork::gui::wx::Button* unitPreferences_ = nullptr;
    vork::gui::wx::Label* outputUnitsLabel_ = nullptr;
    UnitSelector* outputUnits_ = nullptr;
    vork::gui::wx::Label* inputUnitsLabel_ = nullptr;
    UnitSelector* inputUnits_ = nullptr;
    vork::gui::wx::Button* clone_ = nullptr;
    vork::gui::wx::Label* primaryInputLabel_ = nullptr;
    ChannelPicker* primaryInput_ = nullptr;
    ChannelSensorTypeSelector* typeSelector_ = nullptr;
    vork::gui::wx::PageContainer* pages_ = nullptr;
    ChannelEditorPageLinear* linear_ = nullptr;
    ChannelEditorPageLibrary* library_ = nullptr;
    ChannelEditorPageNonLinear* nonLinear_ = nullptr;
    ChannelEditorPageText* text_ = nullptr;
    ChannelEditorPageFilter* filter_ = nullptr;
    ChannelEditorPageMath* math_ = nullptr;
    std::vector<std::pair<SensorKind, ChannelEditorPage*>> pageTable_;
    State state_;
    bool updating_ = false;
};
