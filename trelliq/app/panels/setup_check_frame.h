// SetupCheckFrame: the docked list of the current setup's check messages, with a refresh button and
// Enter jumping to the item of the selected message. One instance per process.
#pragma once

#include "trelliq/app/panels/app_panel.h"
#include "trelliq/setup/setup_node.h"

#include <functional>

class SetupCheckModel;

namespace vork::gui::wx {
class Button;
class ModelGridAuto;
} // namespace vork::gui::wx

class SetupCheckView : public vork::gui::wx::Panel
{
public:
    explicit SetupCheckView(wxWindow* parent);
    ~SetupCheckView() override;

    using Navigator = std::function<void(const SetupItemPtr& subject)>;
    void setNavigator(Navigator navigator) { navigator_ = std::move(navigator); }
    void setModel(SetupCheckModel* model);
    SetupCheckModel* model() const { return model_; }
    vork::gui::wx::ModelGridAuto* grid() const { return grid_; }
    vork::gui::wx::Button* refreshButton() const { return refresh_; }

    /// Hands the message's item of that row to the navigator (when one is set).
    void activateRow(int row);
    /// Enter (either key) activates the first selected row; other keys go on to the grid.
    void onGridKey(wxKeyEvent& event);
    /// Runs the checks again; nothing without a model.
    void onRefresh();

private:
    SetupCheckModel* model_ = nullptr;
    vork::gui::wx::ModelGridAuto* grid_ = nullptr;
    vork::gui::wx::Button* refresh_ = nullptr;
    Navigator navigator_;
};

class SetupCheckFrame : public AppPanel
{
public:
    /// Made with the parent on the first call; later calls move it to the parent given.
    static SetupCheckFrame* instance(wxWindow* parent);
    static SetupCheckFrame* existing();
    ~SetupCheckFrame() override;

    SetupCheckView* view() const { return view_; }
    /// The view shows the setup's check messages (none without a setup).
    void setSetup(std::shared_ptr<Setup> setup) override;

    static constexpr const char* kGridKey = "SetupCheckFrame/view/grid";

private:
    explicit SetupCheckFrame(wxWindow* parent);

    SetupCheckView* view_ = nullptr;
    vork::String layout_; ///< stored column widths not applied yet
};
