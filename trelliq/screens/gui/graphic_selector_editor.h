// GraphicSelectorEditor: the panel that edits one graphic selector: its name, its input channel,
// the number of graphics and the entry table.
#pragma once

#include <cstdint>
#include <memory>

#include "trelliq/gauges/graphic_source.h"
#include "vork/widgets/panel.h"

class Channel;
class ChannelPicker;
class GraphicSelectorModel;
class Setup;

namespace vork::gui::wx {
class Label;
class ModelGrid;
class SpinBox;
class TextEdit;
} // namespace vork::gui::wx

class GraphicSelectorEditor : public vork::gui::wx::Panel
{
public:
    explicit GraphicSelectorEditor(wxWindow* parent);
    ~GraphicSelectorEditor() override;

    void setSetup(std::shared_ptr<Setup> setup);
    /// Shows one selector channel; empty shows none.
    void setSelector(const vork::GuardedPtr<Channel>& channel);
    /// Several selectors: nothing is edited, the name reads "{Multiple}".
    void showMultiple();
    /// Reads name, input and count again.
    void refreshControls();
    /// What the panel's idle handler runs: a changed setup refreshes the controls, a changed model
    /// ends an open cell edit.
    void onUpdate();

    const vork::GuardedPtr<Channel>& selector() const { return channel_; }
    GraphicSourceInput* source() const;
    GraphicSelectorModel* model() const { return model_.get(); }
    vork::gui::wx::TextEdit* nameEdit() const { return name_; }
    ChannelPicker* channelPicker() const { return picker_; }
    vork::gui::wx::SpinBox* countBox() const { return count_; }
    vork::gui::wx::ModelGrid* grid() const { return grid_; }
    /// The width at which every column of the grid shows whole.
    int fittingWidth() const;

private:
    /// The setup's state as the controls show it now.
    void rememberSetupState();
    void updateEnabled();
    void onNameCommitted();
    void onInputPicked();
    void onCountChanged(int n);

    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<Channel> channel_;
    vork::GuardedPtr<GraphicSource> source_;
    vork::RefCountedGuardedPtr<GraphicSelectorModel> model_;
    vork::gui::wx::TextEdit* name_ = nullptr;
    ChannelPicker* picker_ = nullptr;
    vork::gui::wx::SpinBox* count_ = nullptr;
    vork::gui::wx::ModelGrid* grid_ = nullptr;
    /// The setup's state when the controls were last filled: its revision and undo position
    /// (an undo goes back to an earlier revision number, the position tells it apart).
    std::int64_t changeMarker_ = -1;
    int undoMarker_ = -2;
    bool updating_ = false;
    bool gridRefreshPending_ = false;
};

/// The row colour of the entry grid: the background moved 1 % toward white when dark, toward black
/// when light.
wxColour selectorRowColour(const wxColour& background);
