// SetupCheckFrame: the docked list of the current setup's check messages, with a refresh button and
// Enter jumping to the item of the selected message. One instance per process.
#pragma once

#include "trelliq/app/panels/app_panel.h"
#include "trelliq/setup/setup_node.h"

#include "vork/grid/cell_renderer.h"
#include "vork/widgets/icon.h"

#include <functional>
#include <map>

class SetupCheckModel;

namespace vork::gui::wx {
class Button;
class ModelGridAuto;
} // namespace vork::gui::wx

/// Draws the message cells: the "Severity" column with its level's icon before the text.
class SetupCheckRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    void paint(vork::gui::wx::GridCellPaintContext& context) override;
    int preferredWidth(vork::gui::wx::GridCellPaintContext& context) override;
    /// The icon of a cell (the null icon for a column without one or a row outside the model).
    vork::gui::wx::Icon iconOf(vork::gui::wx::GridCellPaintContext& context);

private:
    std::map<vork::String, vork::gui::wx::Icon> icons_;
};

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
    SetupCheckRenderer* renderer() const { return renderer_.get(); }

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
    vork::RCPtr<SetupCheckRenderer> renderer_;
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
