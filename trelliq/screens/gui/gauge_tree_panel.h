// GaugeTreePanel: the tree of the gauges of the page the screen editor shows, as the page's gauge
// model presents them (groups as branches; renaming and row drops done by the model). The tree's
// selection and the page's gauge selection follow each other both ways, and the main window's edit
// and arrange commands act on that selection while the tree has the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "trelliq/dock/app_panel.h"
#include "trelliq/screens/gui/screen_actions.h"
#include "vork/signals/guarded.h"

class GaugeModel;
class GaugeSelection;
class ScreenPage;

namespace vork {
class ModelSelection;
namespace gui::wx {
class UiAction;
class ModelGridDragDrop;
class TreeGridAuto;
} // namespace gui::wx
} // namespace vork


class GaugeTreePanel : public AppPanel
{
public:
    explicit GaugeTreePanel(wxWindow* parent);
    ~GaugeTreePanel() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// Shows the gauges of that page (a missing page leaves the tree without a model).
    void setPage(std::uint16_t number);
    std::uint16_t pageNumber() const { return pageNumber_; }
    /// The page model's selection, or one shared empty selection without a live model.
    GaugeSelection& selection();
    ScreenPage* currentPage() const;
    GaugeModel* pageModel() const { return pageModel_.get(); }
    vork::gui::wx::TreeGridAuto* tree() const { return tree_; }
    /// Puts the selection into the tree unless the tree already shows it.
    void syncFromSelection(const vork::ModelSelection& selection);
    /// How often the tree's selection was set from the page (for tests).
    int syncCount() const { return syncs_; }
    /// While the layout is locked, cut and delete do nothing and are not offered.
    void setLayoutLocked(bool locked) { locked_ = locked; }
    bool layoutLocked() const { return locked_; }

    void selectAll() override;
    void selectNone() override;
    void cut() override;
    void copy() override;
    void paste() override;
    bool deleteSelection(bool checkState) override;
    void group() override;
    void ungroup() override;
    void raiseSelection() override;
    void lowerSelection() override;
    void raiseSelectionToTop() override;
    void lowerSelectionToBottom() override;
    void clearScreen() override;
    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    bool canDelete() override;
    bool canSelectAll() override { return true; }
    bool canSelectNone() override { return true; }
    bool canGroup() override;
    bool canUngroup() override;
    bool canRaise() override;
    bool canLower() override;
    bool canRaiseToTop() override;
    bool canLowerToBottom() override;
    bool canClearScreen() override { return currentPage() != nullptr; }
    void fillContextMenu(vork::gui::wx::MenuPopup& menu, int second, wxContextMenuEvent* event) override;

private:
    void onTreeSelection();
    bool locked_ = false;

    vork::GuardedPtr<GaugeModel> pageModel_;
    vork::gui::wx::TreeGridAuto* tree_ = nullptr;
    std::unique_ptr<vork::gui::wx::ModelGridDragDrop> dragDrop_;
    std::uint16_t pageNumber_ = 0xFFFF;
    std::vector<vork::Connection> connections_;
    bool syncing_ = false;
    int syncs_ = 0;
};
