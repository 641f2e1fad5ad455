// ChannelEditorPageText: the page of text channels, whose TID_BIT_STRING sensor turns the channel's
// value into one of its texts. A grid edits the entries in the simple form (Value, Text; priorities
// follow the values) or, with "Advanced" ticked, as Mask, Priority and Text; the form is stored with
// the sensor as its match mode.
#pragma once

#include <memory>

#include "trelliq/channels/channel_editor_page.h"
#include "trelliq/setup/bit_string_model.h"
#include "vork/grid/grid_interfaces_wx.h"

namespace vork {
class Settings;
}
namespace vork::gui::wx {
class AbstractModelGrid;
class CheckBox;
class GenericModelEditor;
class Splitter;
} // namespace vork::gui::wx

class ChannelEditorPageText : public ChannelEditorPage, public vork::gui::wx::ModelEditorFactory
{
public:
    /// The splitter and grid layouts are kept in the settings (the application's store when null).
    explicit ChannelEditorPageText(wxWindow* container, vork::Settings* settings = nullptr);
    ~ChannelEditorPageText() override;

    /// Makes a live channel's sensor a text sensor first, then shows the stored form.
    void setChannel(const vork::GuardedPtr<Channel>& channel) override;
    /// Gives both models the sensor; follows a stored form that differs from the box.
    void refresh() override;
    /// Ticks "Advanced" when the list is not simple and shows that form's model.
    void updateMode();
    void setModel(BitStringModel* model);
    /// The user's tick: clearing it for a list that cannot be simple asks first ("Simplify" gives the
    /// priorities by value, "Cancel" ticks the box again); then the form is stored and shown.
    void onAdvancedToggled(bool ticked);
    /// The "Simplify list?" question; true for "Simplify".
    virtual bool askSimplify();

    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;

    BitStringModel& simpleModel() { return *simple_; }
    BitStringModel& advancedModel() { return *advanced_; }
    /// The model the grid shows.
    BitStringModel* shownModel() const { return shown_; }
    vork::gui::wx::GenericModelEditor& editor() { return *editor_; }
    vork::gui::wx::AbstractModelGrid* grid() const;
    vork::gui::wx::CheckBox* advancedBox() const { return advancedBox_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }

    void saveLayout();
    void restoreLayout();

private:
    class GridEditor;
    vork::Settings& settings() const;
    void setUpColumns(BitStringModel& model, bool advanced);

    vork::RefCountedGuardedPtr<BitStringModel> simple_ { new BitStringModel };
    vork::RefCountedGuardedPtr<BitStringModel> advanced_ { new BitStringModel };
    BitStringModel* shown_ = nullptr;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::gui::wx::CheckBox* advancedBox_ = nullptr;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    vork::Settings* settings_;
};
