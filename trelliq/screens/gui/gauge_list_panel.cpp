// The gauge palette and its model.
#include "trelliq/screens/gui/gauge_list_panel.h"

#include <algorithm>

#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "trelliq/display/display_model.h"
#include "trelliq/dock/dock_drag.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/setup/screen.h"
#include "vork/base/format.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/icon_lookup.h"
#include "vork/model/reflow_proxy.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

namespace {

// One maker shared by all gauge list models. Returning a reference lets setSampleGaugeMaker
// replace it; until then it is empty, and setSetup tests for that.
GaugeModel::GaugeMaker& sampleMaker()
{
    static GaugeModel::GaugeMaker maker;
    return maker;
}

// An entry without a gauge, or with an empty label, is called "Gauge", so a tile has a title to
// show and to sort by.
vork::String typeTitle(const GaugeInfo& info)
{
    const vork::String title = info.gauge ? PropInfo::find(info.gauge->classKey())->label : vork::String();
    return title.empty() ? vork::translate("Gauge") : title;
}

vork::String typeDescription(const GaugeInfo& info)
{
    return info.gauge ? PropInfo::find(info.gauge->classKey())->description : vork::String();
}

/// Tiles: a highlight fill when selected, else an outlined button-face square; the type's icon in
/// the middle.
class GaugeTileRenderer : public vork::gui::wx::AbstractBitmapGridCellRenderer
{
public:
    explicit GaugeTileRenderer(GaugeListModel* model)
        : model_(model)
    {
    }

    // Draws background, square and icon in that order, each over the last. Cells without an entry,
    // or a model that is gone, fall back to the base class painting.
    void paint(vork::gui::wx::GridCellPaintContext& c) override
    {
        GaugeListModel* model = model_.get();
        vork::ModelIndex index;
        if (model && c.grid) {
            index = c.grid->index(c.row, c.column);
            // The grid shows the reflow proxy, so its cell index has to be mapped back before
            // GaugeListModel can look up the entry.
            if (vork::Model* shown = c.grid->model(); shown && shown != model)
                index = shown->mapToModel(index, model);
        }
        const std::shared_ptr<GaugeInfo>* info = model ? model->item(index) : nullptr;
        if (!info || !*info) {
            AbstractBitmapGridCellRenderer::paint(c);
            return;
        }
        prepareCellText(c);
        policy.drawBackground(c);
        wxDC& dc = c.dc;
        // The extra pixel puts the right outline on the left edge of the next tile, so neighbours
        // share one line instead of showing a double one.
        const wxRect tile(c.cellRect.x, c.cellRect.y, c.cellRect.width + 1, c.cellRect.height);
        if (c.state & vork::gui::wx::CellSelected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(vork::gui::wx::SmartColour(13).colour()));
        } else {
            dc.SetPen(wxPen(vork::gui::wx::SmartColour(12).colour(), 1));
            dc.SetBrush(wxBrush(vork::gui::wx::SmartColour(15).colour()));
        }
        dc.DrawRectangle(tile);
        const wxBitmap icon = (*info)->gauge
            ? vork::gui::wx::FindPng((*info)->gauge->icon(vork::String(".16x16"))).bitmapForWindow(c.grid)
            : wxBitmap();
        if (icon.IsOk())
            dc.DrawBitmap(icon, c.cellRect.x + (c.cellRect.width - icon.GetWidth()) / 2,
                c.cellRect.y + (c.cellRect.height - icon.GetHeight()) / 2, true);
    }

private:
    vork::GuardedPtr<GaugeListModel> model_;
};

/// The tiles' grid: a tile's tooltip names its type and says what it shows.
class GaugeTileGrid : public vork::gui::wx::ModelGrid
{
public:
    GaugeTileGrid(wxWindow* parent, vork::gui::GridAxis* columns, vork::gui::GridAxis* rows)
        : ModelGrid(parent, columns, rows, wxBORDER_NONE)
    {
        enableToolTips(true);
    }

    // Title and description come through the shown model, which takes the cell's index as it is.
    // They go on two lines, or one stands alone when the other is empty.
    vork::String cellToolTip(int row, int column) override
    {
        vork::Model* shown = model();
        if (!shown)
            return vork::String();
        const vork::ModelIndex at = index(row, column);
        const vork::String title = shown->text(at, vork::RoleDisplay);
        const vork::String description = shown->text(at, vork::RoleAltText);
        if (title.empty())
            return description;
        return description.empty() ? title : title + "\n" + description;
    }
};

int tileSize(const wxWindow* window)
{
    return static_cast<int>(vork::gui::wx::dpiScale(window, 32u));
}

} // namespace

// 0 stands for no gauge, which the keyboard handler of the panel takes as nothing to add.
std::uint16_t GaugeInfo::typeCode() const
{
    return gauge ? gauge->typeCode() : 0;
}

// Supplies the two texts that the tooltip asks for by role; a null entry gives empty texts.
GaugeListTraits::GaugeListTraits()
{
    Field& f = addField(vork::String());
    f.displayText = [](const std::shared_ptr<GaugeInfo>& info, const vork::ModelIndex&) {
        return info ? typeTitle(*info) : vork::String();
    };
    f.altText = [](const std::shared_ptr<GaugeInfo>& info, const vork::ModelIndex&) {
        return info ? typeDescription(*info) : vork::String();
    };
    f.flags = 7;
}

// Has to be called before setSetup to have an effect there, since the maker is handed to the
// sample page when that page is made.
void GaugeListModel::setSampleGaugeMaker(GaugeModel::GaugeMaker maker)
{
    sampleMaker() = std::move(maker);
}

GaugeListModel::GaugeListModel() = default;

GaugeListModel::~GaugeListModel()
{
    // The entries hold gauges made on the sample page, so they are released while the sample setup
    // still exists; members are destroyed after this body.
    elements_.clear();
}

// The tiles show real gauges, made on a page of a private sample setup with the same display code,
// so the user's setup gains nothing from filling the palette. A null setup leaves the list empty.
void GaugeListModel::setSetup(std::shared_ptr<Setup> setup)
{
    if (setup == setup_)
        return;
    // Order matters: first the entries with their gauges, then the page pointer, then the setup
    // that the page came from.
    clear();
    samplePage_ = nullptr;
    sampleSetup_.reset();
    setup_ = std::move(setup);
    if (!setup_)
        return;
    sampleSetup_ = SetupModel::createNew(setup_->displayModel().code);
    samplePage_ = sampleSetup_->screen().page(1);
    // The maker has to be in place before fill, which creates the gauges through this page.
    if (samplePage_ && sampleMaker())
        samplePage_->gaugeModel().setGaugeMaker(sampleMaker());
    fill();
}

// Appends one entry for each supported type without clearing first, so a second call on a filled
// list would double the tiles. One notification at the end covers them all.
void GaugeListModel::fill()
{
    if (!setup_)
        return;
    for (std::uint16_t code : setup_->displayModel().gaugeTypes)
        addGauge(code);
    notifyAllChanged();
}

void GaugeListModel::addGauge(std::uint16_t code)
{
    vork::logging::logInfo("GaugeListModel::addGauge: ", vork::String(std::to_string(code)));
    if (!samplePage_)
        return;
    // A type that throws or gives no gauge is skipped, and fill goes on with the remaining codes.
    try {
        std::shared_ptr<Gauge> gauge = samplePage_->gaugeModel().addGauge(code, GaugeRect { 0, 0, 32, 32 });
        if (!gauge)
            return;
        auto info = std::make_shared<GaugeInfo>();
        info->gauge = std::move(gauge);
        append(std::move(info));
    } catch (...) {
        // the type gets no tile
    }
}

// Mode 1 sorts upwards, 2 downwards, and other values leave the order alone. Case is ignored, and
// equal titles, such as several "Gauge" fallbacks, keep their order.
void GaugeListModel::sortByTitle(int mode)
{
    if (mode != 1 && mode != 2)
        return;
    std::stable_sort(elements_.begin(), elements_.end(),
        [mode](const std::shared_ptr<GaugeInfo>& a, const std::shared_ptr<GaugeInfo>& b) {
            const vork::String ta = typeTitle(*a).Lower();
            const vork::String tb = typeTitle(*b).Lower();
            // Downwards swaps the operands rather than negating the result, because equal titles
            // must compare false both ways for the sort to be valid.
            return mode == 1 ? ta < tb : tb < ta;
        });
    notifyAllChanged();
}

// Returns the first row whose text for the given role matches, or an invalid index when none does.
vork::ModelIndex GaugeListModel::find(const vork::String& text, int kind, bool caseSensitive) const
{
    for (int row = 0; row < size(); ++row) {
        const vork::String t = this->text(index(row, 0), kind);
        if (caseSensitive ? t == text : t.CmpNoCase(text) == 0)
            return index(row, 0);
    }
    return vork::ModelIndex();
}

// --- the panel

GaugeListPanel::GaugeListPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "AppPanel")
    , model_(new GaugeListModel)
    , reflow_(new vork::ModelProxyReflow)
{
    const float tile = static_cast<float>(tileSize(this));
    auto* columns = new vork::gui::GridAxisFixed;
    columns->setUniformSize(tile);
    auto* rows = new vork::gui::GridAxisFixed;
    rows->setUniformSize(tile);
    grid_ = new GaugeTileGrid(this, columns, rows);
    // The grid sees the model through the reflow proxy, whose column count is kept equal to the
    // number of tiles to put them in one row. Signals named source carry indexes that fit model_
    // directly.
    reflow_->setSource(model_.get());
    grid_->setModel(reflow_.get());
    grid_->setAxesSpacing(0);
    grid_->hideScrollBars();
    grid_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(new GaugeTileRenderer(model_.get())));
    grid_->setRowSize(tile);
    grid_->setDefaultColumnSize(tile);
    wxFont font = grid_->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * 0.8)));
    grid_->SetFont(font);
    const vork::gui::wx::SmartColour background("Preferences/ScreenEditor");
    grid_->setBackgroundSmartColour(background);
    setBackgroundSmartColour(background);
    SetMinSize(wxSize(10, -1));
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(grid_, 1, wxEXPAND);
    SetSizer(box);

    grid_->sourceSelectionChanged.connect(this, [this](const vork::ModelSelection&) { selectionChanged.emit(); });
    grid_->sourceIndexActivated.connect(this, [this](vork::ModelIndex index) {
        if (const std::shared_ptr<GaugeInfo>* info = model_->item(index); info && *info)
            gaugeActivated.emit((*info)->typeCode());
        clearSelection();
    });
    // A press with a known button starts a drag with this panel as the handler, which leads to
    // onDragStart, onDragMove, onDrop and onDragEnd below.
    grid_->cellPressed.connect(this, [this](vork::gui::wx::GridCellEvent& e) {
        if (!e.event)
            return;
        const int button = vork::gui::wx::pressedButton(*e.event);
        if (button == 0)
            return;
        vork::gui::wx::DragEventHandler::beginDrag(this, button, wxGetMousePosition(), this);
    });
    grid_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Skip lets the grid do its own resizing as well. The count is held at 1 or more for an
        // empty model.
        reflow_->setColumnCount(std::max(1, model_->size()));
    });
    // the keyboard's activation: Return (or Space) on the chosen tile adds a gauge of its type
    grid_->viewport()->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_SPACE) {
            // after a tile was added the arrows go on from it, not from the first tile again
            const bool arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
            vork::Model* shown = grid_->model();
            // The remembered tile is selected before Skip passes the arrow on, so the grid moves
            // from there. The bounds are checked because the tiles may have changed since; any
            // other key just forgets the tile.
            if (arrow && grid_->selection().isEmpty() && keyboardAdded_.isValid() && shown
                && keyboardAdded_.row() < shown->rowCount() && keyboardAdded_.column() < shown->columnCount())
                grid_->setSelection(vork::ModelSelection(keyboardAdded_));
            keyboardAdded_ = vork::ModelIndex();
            event.Skip();
            return;
        }
        if (const std::uint16_t type = currentGaugeType()) {
            // A listener may delete the panel while the signal runs, so members are touched
            // afterwards only if the guard still holds. The tile is read beforehand, because the
            // selection may be gone by then.
            vork::GuardedPtr<GaugeListPanel> self(this);
            const vork::ModelIndex tile = grid_->selection().at(0);
            gaugeActivated.emit(type);
            if (self) {
                clearSelection();
                keyboardAdded_ = tile;
            }
        }
    });
    // a tile stays chosen while the focus goes where it is placed
    auto placesTile = [this](const wxWindow* w) {
        // Walks up from the window to its parents, so focus on a child of the placement target
        // counts too. A null window or no target gives false, and the selection is then cleared.
        for (; w && placementTarget_; w = w->GetParent())
            if (w == placementTarget_.get())
                return true;
        return false;
    };
    grid_->viewport()->Bind(wxEVT_KILL_FOCUS, [this, placesTile](wxFocusEvent& event) {
        event.Skip();
        if (!placesTile(event.GetWindow()))
            clearSelection();
    });
    // the grid may hold the focus itself: any move of the focus out of it counts
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->focusChangedSignal().connect(this, [this, placesTile](wxWindow* lost, wxWindow* now) {
            auto within = [this](const wxWindow* w) {
                for (; w; w = w->GetParent())
                    if (w == grid_)
                        return true;
                return false;
            };
            if (within(lost) && !within(now) && !placesTile(now))
                clearSelection();
        });
    // A changed number of entries needs a new column count, or the tiles would no longer fill
    // exactly one row.
    model_->dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) {
        reflow_->setColumnCount(std::max(1, model_->size()));
    });
}

GaugeListPanel::~GaugeListPanel()
{
    if (DragFrame* frame = dragFrame_.get())
        frame->Destroy();
    // Disconnected first, so a selection change caused by taking the model away does not reach the
    // listeners of a panel being destroyed. The grid is a child window and outlives the panel's
    // members, so it must let go of the proxy here.
    grid_->sourceSelectionChanged.disconnect(this);
    grid_->setModel(nullptr);
}

void GaugeListPanel::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    model_->setSetup(std::move(setup));
    // A null setup returns from the model before fill sends its notification, so the column count
    // is also set here.
    reflow_->setColumnCount(std::max(1, model_->size()));
}

// Looks at the first selected tile and gives 0 when there is none or it has no gauge.
std::uint16_t GaugeListPanel::currentGaugeType() const
{
    const vork::ModelSelection& selection = grid_->sourceSelection();
    if (selection.isEmpty())
        return 0;
    const std::shared_ptr<GaugeInfo>* info = model_->item(selection.at(0));
    return info && *info ? (*info)->typeCode() : 0;
}

int GaugeListPanel::rowHeight() const
{
    return tileSize(this);
}

// The width of all tiles side by side: ten tiles of 32 pixels need 320.
int GaugeListPanel::rowWidth() const
{
    return tileSize(this) * model_->size();
}

void GaugeListPanel::clearSelection()
{
    grid_->clearSelection();
}

vork::String GaugeListPanel::dragText() const
{
    return dragData_ ? vork::String(dragData_->GetText()) : vork::String();
}

// The panel keeps ownership, so the caller must not delete the object. It is replaced or dropped
// at the next onDragStart and is null when that found no tile.
wxDataObject* GaugeListPanel::getDataObject()
{
    return dragData_.get();
}

// Paints the tile with the grid's own renderer into a bitmap, at the origin instead of the cell's
// place, and in the selected look.
wxBitmap GaugeListPanel::makeDragImage(int row, int column)
{
    const wxRect cell = grid_->cellRect(row, column);
    // A bitmap of zero width or height is invalid and could not be drawn on, so each side is at
    // least 1.
    wxBitmap bitmap(std::max(1, cell.width), std::max(1, cell.height), -1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(grid_->GetFont());
    dc.SetBackground(wxBrush(grid_->GetBackgroundColour()));
    dc.Clear();
    vork::gui::wx::GridCellPaintContext context(
        grid_, dc, wxRect(0, 0, cell.width, cell.height), row, column, vork::gui::wx::CellSelected);
    grid_->renderer()->paint(context);
    // The bitmap has to be released from the drawing context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Prepares the text for the drop target and the picture that follows the pointer. Without a
// selected tile the old data is dropped, so an earlier type cannot be placed again.
void GaugeListPanel::onDragStart(const vork::gui::wx::DragState& state)
{
    const vork::ModelSelection& selection = grid_->sourceSelection();
    const std::shared_ptr<GaugeInfo>* info = selection.isEmpty() ? nullptr : model_->item(selection.at(0));
    if (!info || !*info) {
        dragData_.reset();
        return;
    }
    dragData_ = std::make_unique<wxTextDataObject>(
        wxString(vork::FormatArgs(vork::String("<tq:create_gauge type=\"%0\"/>")).argNumber((*info)->typeCode()).str()));
    // The selection is in model indexes, while the picture is taken from a grid cell, so the index
    // is mapped forward through the proxy.
    const vork::ModelIndex shown = reflow_->mapFromSource(selection.at(0));
    if (DragFrame* old = dragFrame_.get())
        old->Destroy();
    dragFrame_ = createImageDragFrame(this, vork::gui::wx::Icon::fixed(makeDragImage(shown.row(), shown.column())));
    // Places and shows the new frame at once, without waiting for the first movement.
    onDragMove(state);
}

void GaugeListPanel::onDragMove(const vork::gui::wx::DragState& state)
{
    if (DragFrame* frame = dragFrame_.get()) {
        // The offset of 16 pixels keeps the picture beside the pointer rather than under it.
        frame->Move(state.position.x + 16, state.position.y);
        frame->Show();
    }
    const wxDragResult result = vork::gui::wx::queryDropAt(state, state.position);
    // Copy, move and link all count as accepted; other results show the no-entry cursor.
    const bool takes = result == wxDragCopy || result == wxDragMove || result == wxDragLink;
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->SetCursor(wxCursor(takes ? wxCURSOR_HAND : wxCURSOR_NO_ENTRY));
}

// Returns whether the target took the tile. A cancelled drag does not ask the target at all, and
// the selection is cleared in both cases.
bool GaugeListPanel::onDrop(bool cancelled, const vork::gui::wx::DragState& state)
{
    bool taken = false;
    if (!cancelled) {
        const wxDragResult result = vork::gui::wx::dropAt(state, state.position);
        taken = result == wxDragCopy || result == wxDragMove || result == wxDragLink;
    }
    clearSelection();
    return taken;
}

void GaugeListPanel::onDragEnd(bool, const vork::gui::wx::DragState& state)
{
    if (DragFrame* frame = dragFrame_.get())
        frame->Destroy();
    // Cleared along with the frame, so that neither the next drag nor the destructor tries to
    // destroy it again.
    dragFrame_ = nullptr;
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->SetCursor(wxNullCursor);
    // a click chooses the tile for a click on the screen; a drag has placed it or given it up
    if (state.moved)
        clearSelection();
}
