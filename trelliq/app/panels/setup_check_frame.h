// SetupCheckFrame: the docked list of the current setup's check messages, with a refresh button and
// Enter jumping to the item of the selected message. One instance per process.
#pragma once

#include "trelliq/dock/app_panel.h"
#include "trelliq/setup/setup_node.h"

#include "trelliq/setup/setup_check_model.h"
#include "vork/grid/cell_renderer.h"
#include "vork/model/list_model.h"
#include "vork/model/model_proxy.h"
#include "vork/widgets/icon.h"

#include <functional>
#include <map>
#include <memory>

namespace vork::gui::wx {
class AbstractModelGrid;
class Button;
class GenericModelEditor;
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

/// The source's messages, one row each, answered through the message traits.
class SetupCheckModelProxyBase : public vork::ModelProxyGet<SetupCheckModel>
{
public:
    /// Only a SetupCheckModel (else std::bad_cast); null detaches.
    void setSource(vork::Model* model) override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    /// Null outside the row count; a row the count admits but the list lacks throws
    /// vork::InternalException "Virtual item not supported".
    const std::unique_ptr<SetupCheckItem>* item(const vork::ModelIndex& index) const;
    std::unique_ptr<SetupCheckItem>* item(const vork::ModelIndex& index);
};

class SetupCheckModelProxy final
    : public vork::ModelAddTraits<SetupCheckModelProxyBase, SetupCheckModelTraits>
{
public:
    /// The message of a row, as item() (throws for a row the list lacks).
    const SetupCheckItem& message(int row) const;
    /// Made on first request and kept.
    SetupCheckRenderer* renderer();

private:
    vork::RCPtr<SetupCheckRenderer> renderer_;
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
    vork::gui::wx::AbstractModelGrid* grid() const { return grid_; }
    vork::gui::wx::GenericModelEditor& editor() const { return *editor_; }
    SetupCheckModelProxy& proxy() const { return *proxy_; }
    vork::gui::wx::Button* refreshButton() const { return refresh_; }
    SetupCheckRenderer* renderer() const { return proxy_->renderer(); }

    /// Hands the message's item of that grid row to the navigator (when one is set).
    void activateRow(int row);
    /// Enter (either key) activates the first selected row; other keys go on to the grid.
    void onGridKey(wxKeyEvent& event);
    /// Runs the checks again; nothing without a model.
    void onRefresh();

private:
    SetupCheckModel* model_ = nullptr;
    vork::RefCountedGuardedPtr<SetupCheckModelProxy> proxy_;
    std::unique_ptr<vork::gui::wx::GenericModelEditor> editor_;
    vork::gui::wx::AbstractModelGrid* grid_ = nullptr;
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
