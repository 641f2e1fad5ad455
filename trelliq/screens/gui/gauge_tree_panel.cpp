// The gauge tree of the page in the screen editor.
#include "trelliq/screens/gui/gauge_tree_panel.h"

#include <wx/sizer.h>

#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/base/format.h"
#include "vork/grid/drag_drop.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/drag_drop.h"
#include "vork/gui/menu.h"
#include "vork/gui/ui_action.h"

namespace {

// Keeps one page's gauge tree and that page's gauge selection equal, and carries out the edit and
// arrange commands on that selection. setPage puts the page's model into the tree and listens to
// its selection; syncFromSelection copies page to tree, onTreeSelection copies tree to page, and
// syncing_ stops the first from setting off the second. Without a live model the commands land on
// the one GaugeSelection made here on first use, which the panels share and which is not deleted.
GaugeSelection& emptyTreeSelection()
{
    static GaugeSelection* empty = new GaugeSelection;
    return *empty;
}

} // namespace

GaugeTreePanel::GaugeTreePanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
{
    tree_ = new vork::gui::wx::TreeGridAuto(this, wxVSCROLL | wxHSCROLL | wxBORDER_NONE);
    tree_->setSelectionMode(4);
    vork::gui::wx::createHeaderView(tree_);
    dragDrop_ = std::make_unique<vork::gui::wx::ModelGridDragDrop>(tree_);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(tree_, 1, wxEXPAND);
    SetSizer(box);
    tree_->sourceSelectionChanged.connect(this, [this](const vork::ModelSelection&) { onTreeSelection(); });
}

// The tree is a child window and outlives this body, so callbacks into the panel are cut first,
// and the drag helper goes while the tree still exists.
GaugeTreePanel::~GaugeTreePanel()
{
    for (vork::Connection& c : connections_)
        c.disconnect();
    tree_->sourceSelectionChanged.disconnect(this);
    dragDrop_.reset();
    tree_->setModel(nullptr);
}

void GaugeTreePanel::setSetup(std::shared_ptr<Setup> setup)
{
    // The tree lets go of the old model before the base class takes the new setup, because
    // replacing the setup may free the old one along with its models.
    tree_->setModel(nullptr);
    pageModel_ = nullptr;
    AppPanel::setSetup(std::move(setup));
    setPage(pageNumber_);
}

ScreenPage* GaugeTreePanel::currentPage() const
{
    Setup* s = setup().get();
    return s ? s->screen().page(pageNumber_) : nullptr;
}

GaugeSelection& GaugeTreePanel::selection()
{
    GaugeModel* model = pageModel_.get();
    return model ? model->selection() : emptyTreeSelection();
}

// Old connections are cut before another model is attached, so that only the shown page's
// selection reaches the tree. The number is stored even without a setup, so that setSetup can show
// that page later.
void GaugeTreePanel::setPage(std::uint16_t number)
{
    for (vork::Connection& c : connections_)
        c.disconnect();
    connections_.clear();
    pageNumber_ = number;
    tree_->setModel(nullptr);
    if (!setup()) {
        pageModel_ = nullptr;
        return;
    }
    ScreenPage* page = currentPage();
    if (!page)
        return;
    pageModel_ = &page->gaugeModel();
    GaugeModel* model = pageModel_.get();
    if (!model)
        return;
    tree_->setModel(model);
    connections_.push_back(model->selection().selectionChanged.connect(
        this, [this](const vork::ModelSelection& s) { syncFromSelection(s); }));
    // The signal reports later changes only, so the selection the page already has is copied by
    // hand.
    syncFromSelection(model->selection().indexes());
}

void GaugeTreePanel::syncFromSelection(const vork::ModelSelection& selection)
{
    // Equal selections end the round trip: a change made in the tree goes to the page, whose
    // signal comes back here and finds nothing left to do.
    if (tree_->sourceSelection() == selection)
        return;
    syncing_ = true;
    ++syncs_;
    tree_->selectSource(selection);
    syncing_ = false;
}

void GaugeTreePanel::onTreeSelection()
{
    if (syncing_ || !pageModel_.get())
        return;
    selection().setSelection(tree_->sourceSelection());
}

void GaugeTreePanel::selectAll()
{
    selection().selectAll();
}

void GaugeTreePanel::selectNone()
{
    vork::gui::wx::DragEventHandler::endDragNow(true);
    selection().clear();
}

void GaugeTreePanel::cut()
{
    if (locked_)
        return;
    selection().copy();
    selection().deleteSelected();
}

void GaugeTreePanel::copy()
{
    selection().copy();
}

void GaugeTreePanel::paste()
{
    // a locked layout takes no gauges
    if (locked_)
        return;
    selection().paste();
}

bool GaugeTreePanel::deleteSelection(bool)
{
    if (locked_)
        return false;
    return selection().deleteSelected();
}

void GaugeTreePanel::group()
{
    selection().group();
}

void GaugeTreePanel::ungroup()
{
    selection().ungroup();
}

void GaugeTreePanel::raiseSelection()
{
    selection().raise();
}

void GaugeTreePanel::lowerSelection()
{
    selection().lower();
}

void GaugeTreePanel::raiseSelectionToTop()
{
    selection().raiseToTop();
}

void GaugeTreePanel::lowerSelectionToBottom()
{
    selection().lowerToBottom();
}

void GaugeTreePanel::clearScreen()
{
    ScreenPage* page = currentPage();
    if (!page)
        return;
    selection().clear();
    // The scope lasts to the end of the function, so the clearing below falls under this undo
    // title; page 3 gives "Clear Screen 3" in English. A page was found, so there is a setup to
    // dereference.
    SetupUndoScope macro(*setup(), vork::FormatArgs(vork::translate("Clear Screen %0")).argNumber(pageNumber_).str());
    page->gaugeModel().clear();
}

bool GaugeTreePanel::canCut()
{
    return !locked_ && !selection().isEmpty();
}

bool GaugeTreePanel::canCopy()
{
    return !selection().isEmpty();
}

bool GaugeTreePanel::canDelete()
{
    return !locked_ && !selection().isEmpty();
}

bool GaugeTreePanel::canPaste()
{
    // The question goes to the GaugeSelection class, not to this page's selection, so having
    // nothing selected does not rule out pasting.
    return !locked_ && GaugeSelection::canPaste();
}

bool GaugeTreePanel::canGroup()
{
    return selection().canGroup();
}

bool GaugeTreePanel::canUngroup()
{
    return selection().canUngroup();
}

bool GaugeTreePanel::canRaise()
{
    return selection().canRaise();
}

bool GaugeTreePanel::canLower()
{
    return selection().canLower();
}

bool GaugeTreePanel::canRaiseToTop()
{
    return selection().canRaiseToTop();
}

bool GaugeTreePanel::canLowerToBottom()
{
    return selection().canLowerToBottom();
}

void GaugeTreePanel::fillContextMenu(vork::gui::wx::MenuPopup& menu, int, wxContextMenuEvent*)
{
    // Each row has four slots, and the loop skips the nulls that fill up the short one. An id
    // without an action is left out too, while the separator between groups stays.
    const char* const groups[][4] = {
        { "actions/editCut", "actions/editCopy", "actions/editPaste", "actions/editDelete" },
        { "actions/group", "actions/ungroup", nullptr, nullptr },
        { "actions/raise", "actions/lower", "actions/raiseToTop", "actions/lowerToBottom" },
    };
    bool first = true;
    for (const auto& ids : groups) {
        if (!first)
            menu.appendSeparator();
        first = false;
        for (const char* id : ids)
            if (id)
                if (vork::gui::wx::UiAction* action = findScreenAction(id))
                    action->addToPopup(menu);
    }
}
