// SetupTab: the "Setup" page of the configure tab: the display's feature panels (shift lights,
// odometer, page select, brightness, night mode, ...) in a page container, chosen from a list at
// the left that holds only the features the open setup's display model has. The features come
// from one table (setupFeatures()), so a new panel joins with one row.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/dock/app_panel.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/model/field_traits.h"
#include "vork/model/hide_proxy.h"
#include "vork/model/list_model.h"
#include "vork/widgets/icon.h"

class DisplayModelInfo;
class SetupPanel;

namespace vork::gui::wx {
class ModelGridAuto;
class PageContainer;
} // namespace vork::gui::wx

/// One feature of the page, in list order.
struct SetupFeature
{
    const char* title;
    const char* icon;
    SetupPanel* (*make)(wxWindow* parent);
    /// Whether a setup of the display model lists the feature.
    bool (*listed)(const DisplayModelInfo& display);
};

/// The features of the page, in list order.
const std::vector<SetupFeature>& setupFeatures();

/// One row of the feature list; the panel belongs to the page's container.
struct SetupTabItem
{
    SetupPanel* panel = nullptr;
    vork::gui::wx::Icon icon;
    vork::String title;
};

/// One column: the title with the row's icon (role 10).
class SetupTabItemTraits : public vork::FieldTraits<SetupTabItem>
{
public:
    SetupTabItemTraits();
};

using SetupTabItemModel = vork::VectorModel<SetupTabItem, SetupTabItemTraits>;

/// Draws a row: the icon centred in a square of the row's height at the left, the title beside it.
class SetupTabItemRenderer : public vork::ModelTraitsRenderer<SetupTabItemModel>
{
public:
    explicit SetupTabItemRenderer(SetupTabItemModel* model);
    void paint(vork::gui::wx::GridCellPaintContext& context) override;
};

class SetupTab : public AppPanel
{
public:
    explicit SetupTab(wxWindow* parent);
    ~SetupTab() override;

    /// Keeps only a weak reference (the AppPanel field stays empty), hands the setup to every
    /// panel and filters the list for the new display model.
    void setSetup(std::shared_ptr<Setup> setup) override;
    /// The first panel that takes the item (a SetupItem) gets its row selected; false when none does.
    bool showItem(const void* location) override;

    /// Shows the panel of the first selected row; no selection keeps the current page.
    void onSelectionChanged();
    /// True for a row whose feature the setup's display model lacks, and for every row without a
    /// setup or beyond the panels.
    bool isItemHidden(int row) const;

    SetupTabItemModel& items() const { return *items_; }
    vork::gui::wx::ModelGridAuto* list() const { return list_; }
    vork::gui::wx::PageContainer* container() const { return container_; }
    const std::vector<SetupPanel*>& panels() const { return panels_; }
    /// The titles of the listed rows, in list order.
    std::vector<vork::String> listedTitles() const;
    /// The panel the container shows, or null.
    SetupPanel* currentPanel() const;

private:
    std::weak_ptr<Setup> setup_;
    vork::RefCountedGuardedPtr<SetupTabItemModel> items_;
    vork::RefCountedGuardedPtr<vork::ModelProxyHide> rows_;
    vork::RCPtr<SetupTabItemRenderer> renderer_;
    vork::gui::wx::ModelGridAuto* list_ = nullptr;
    vork::gui::wx::PageContainer* container_ = nullptr;
    std::vector<SetupPanel*> panels_;
};
