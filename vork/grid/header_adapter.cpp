// The two kinds of column header a grid can carry.
#include "vork/grid/header_adapter.h"

#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/model/header_proxy.h"
#include "vork/widgets/dpi.h"

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace vork::gui::wx {

// Places a column header above a grid's cells and keeps the two in step. One kind wraps a header
// view in a small panel, the other wraps a second grid. Widths and scroll offsets come in through
// the adapter's setters, while changes made in the header go back to the grid through signals
// connected in the constructors. The two create functions build the header, give it the grid's
// model, connect it to later model changes and attach it last, once it is complete.
HeaderViewGridAdapterPanel::HeaderViewGridAdapterPanel(wxWindow* parent)
    : Panel(parent, 0)
{
}

HeaderViewGridAdapter::HeaderViewGridAdapter(AbstractGrid* grid, HeaderView* view)
    : grid_(grid)
    , panel_(new HeaderViewGridAdapterPanel(grid))
    , view_(view)
{
    // createHeaderView makes the view a child of the grid, so it moves into the panel here. The
    // window hierarchy destroys both, which is why the destructor deletes nothing.
    if (view_->GetParent() != panel_)
        view_->Reparent(panel_);
    panel_->SetSize(view_->GetSize());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND, 0);
    // The view leaves two scaled pixels free at the bottom, where the panel's shadow colour shows
    // as a separating line.
    sizer->AddSpacer(static_cast<int>(dpiScale(panel_, 2)));
    panel_->SetSizer(sizer);
    panel_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    // The view emits this from setColumnWidth as well as for a dragged divider, so a width set
    // through setSectionSize also reaches the grid. The view ignores a width set again meanwhile,
    // which ends the round trip.
    view_->columnResized.connect(
        this, [this](int column, int width) { grid_->setColumnSize(column, static_cast<float>(width)); });
}

HeaderViewGridAdapter::~HeaderViewGridAdapter() = default;

wxWindow* HeaderViewGridAdapter::window()
{
    return panel_;
}

void HeaderViewGridAdapter::setModel(Model* model)
{
    view_->setModel(model);
}

wxSize HeaderViewGridAdapter::size() const
{
    return panel_->GetSize();
}

int HeaderViewGridAdapter::sectionCount() const
{
    return view_->GetItemCount();
}

void HeaderViewGridAdapter::setSectionSize(int section, float size)
{
    view_->setColumnWidth(section, static_cast<int>(size));
}

void HeaderViewGridAdapter::setUniformSectionSize(float size)
{
    for (int i = 0; i < view_->GetItemCount(); ++i)
        view_->setColumnWidth(i, static_cast<int>(size));
}

void HeaderViewGridAdapter::setGeometry(const wxRect& rect)
{
    // With wxSIZE_AUTO a width or height of -1 asks for the default size instead of keeping the
    // current one.
    panel_->SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO);
    panel_->Layout();
}

void HeaderViewGridAdapter::setScrollOffset(int offset)
{
    if (view_->GetOffset() != offset)
        view_->SetOffset(offset);
    // Runs even at an unchanged offset, because the view's Refresh also reads the column titles
    // from the model again.
    view_->Refresh();
}

void HeaderViewGridAdapter::setSortIndicator(int section, int flags)
{
    VorkWxHeaderItem item;
    // 0x40 makes SetItem take the alignment, here 0 for left; text, image and state keep their
    // values because their bits are not set. The arrow needs no bit. Other columns keep their
    // arrows, and the view's sort signals do not fire.
    item.flags = 0x40;
    item.alignment = 0;
    item.sort
        = (flags & 1) ? VorkWxHeaderSortDown : ((flags & 2) ? VorkWxHeaderSortUp : VorkWxHeaderSortNone);
    view_->SetItem(section, item);
}

HeaderViewGridAdapter* createHeaderView(AbstractModelGrid* grid)
{
    auto* view = new HeaderView(grid);
    auto* adapter = new HeaderViewGridAdapter(grid, view);
    view->setModel(grid->model());
    grid->modelChanged.connect(adapter, [adapter](Model* model) { adapter->setModel(model); });
    grid->setColumnHeader(adapter);
    return adapter;
}

// --- grid-based headers

GridAxisGridAdapterBase::GridAxisGridAdapterBase(AbstractGrid* mainGrid, AbstractGrid* headerGrid, int)
    : panel_(new wxPanel(
        mainGrid, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"))
    , mainGrid_(mainGrid)
    , headerGrid_(headerGrid)
{
    if (headerGrid_->GetParent() != panel_)
        headerGrid_->Reparent(panel_);
    headerGrid_->Move(0, 0);
    panel_->SetSizer(new wxBoxSizer(wxVERTICAL));
    panel_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        fitHeaderGrid();
    });
    headerGrid_->scrolled.connect(this, [this](int x, int) {
        // setScrollOffset is moving the header at this moment; passing that on would scroll the
        // main grid a second time.
        if (syncing_)
            return;
        int ux = 1;
        int uy = 1;
        // Scroll counts in scroll units, so pixels are divided: 120 pixels at 10 per unit is unit
        // 12. A direction that does not scroll has 0 pixels per unit, hence the test before
        // dividing.
        mainGrid_->GetScrollPixelsPerUnit(&ux, &uy);
        int vx = 0;
        int vy = 0;
        mainGrid_->GetViewStart(&vx, &vy);
        mainGrid_->Scroll(ux > 0 ? x / ux : 0, vy);
    });
    headerGrid_->columnSized.connect(this, [this](int column, int size) {
        mainGrid_->setColumnSize(column, static_cast<float>(size));
        fitHeaderGrid();
        headerGrid_->Update();
    });
    headerGrid_->rowSized.connect(this, [this] { layoutHeader(); });
    headerGrid_->hideScrollBars();
    fitHeaderGrid();
    layoutHeader();
}

GridAxisGridAdapterBase::~GridAxisGridAdapterBase() = default;

wxWindow* GridAxisGridAdapterBase::window()
{
    return panel_;
}

wxSize GridAxisGridAdapterBase::size() const
{
    return panel_->GetSize();
}

int GridAxisGridAdapterBase::sectionCount() const
{
    return headerGrid_->columnCount();
}

void GridAxisGridAdapterBase::setSectionSize(int section, float size)
{
    headerGrid_->setColumnSize(section, size);
    fitHeaderGrid();
}

void GridAxisGridAdapterBase::setUniformSectionSize(float size)
{
    headerGrid_->columnAxis()->setUniformSize(size);
    headerGrid_->relayout();
    fitHeaderGrid();
}

void GridAxisGridAdapterBase::setGeometry(const wxRect& rect)
{
    panel_->SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO);
}

void GridAxisGridAdapterBase::setScrollOffset(int offset)
{
    syncing_ = true;
    int ux = 1;
    int uy = 1;
    headerGrid_->GetScrollPixelsPerUnit(&ux, &uy);
    headerGrid_->Scroll(ux > 0 ? offset / ux : 0, 0);
    syncing_ = false;
}

void GridAxisGridAdapterBase::fitHeaderGrid()
{
    const int width = panel_->GetSize().x;
    // The grid is made taller than its rows by the height of a scroll bar. Rows of 24 and a bar of
    // 17 give 41 in a panel of 24, so the panel clips the lowest 17 pixels.
    const int height
        = headerGrid_->rowAxis()->totalSize() + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, panel_);
    headerGrid_->SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
}

void GridAxisGridAdapterBase::layoutHeader()
{
    const int width = panel_->GetSize().x;
    const int height = headerGrid_->rowAxis()->totalSize();
    panel_->SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
    panel_->SetMinSize(wxSize(-1, height));
    // A changed panel size has already done this through the size event; the call covers a height
    // that changed while the panel's size did not.
    fitHeaderGrid();
    mainGrid_->layoutChildren();
    panel_->Update();
}

GridAxisGridAdapter::GridAxisGridAdapter(AbstractGrid* mainGrid, AbstractGrid* headerGrid, int unused)
    : GridAxisGridAdapterBase(mainGrid, headerGrid, unused)
{
}

GridAxisGridAdapter::~GridAxisGridAdapter()
{
    if (ModelProxyHeader* m = headerModel_.get())
        delete m;
}

void GridAxisGridAdapter::setModel(Model* model)
{
    // Does nothing until createHeaderModel has made a proxy. The proxy object stays the same, so
    // the header grid needs no new model.
    if (ModelProxyHeader* m = headerModel_.get()) {
        m->setSource(model);
        layoutHeader();
    }
}

ModelProxyHeader* GridAxisGridAdapter::createHeaderModel(Model* source)
{
    // The old proxy is gone before the new one exists, so a header grid that showed it must be
    // given the returned one.
    if (ModelProxyHeader* old = headerModel_.get())
        delete old;
    headerModel_.reset(new ModelProxyHeader(orientation_));
    headerModel_->setSource(source);
    return headerModel_.get();
}

GridAxisGridAdapter* createGridHeader(AbstractModelGrid* grid)
{
    auto* headerGrid = new ModelGrid(grid, wxHSCROLL | wxVSCROLL);
    auto* adapter = new GridAxisGridAdapter(grid, headerGrid, 0);
    headerGrid->setModel(adapter->createHeaderModel(grid->model()));
    const float rowSize = grid->rowAxis()->defaultSize();
    headerGrid->setRowSize(rowSize);
    headerGrid->setAxesSpacing(grid->columnAxis()->spacing());
    adapter->setGeometry(wxRect(0, 0, -1, static_cast<int>(rowSize)));
    headerGrid->setRowHeight(0, rowSize);
    grid->modelChanged.connect(adapter, [adapter](Model* model) { adapter->setModel(model); });
    // The cast holds because the proxy was set as this grid's model above.
    if (ModelProxyHeader* header = static_cast<ModelProxyHeader*>(headerGrid->model()))
        header->dataChanged.connect(adapter, [adapter] { adapter->layoutHeader(); });
    grid->setColumnHeader(adapter);
    return adapter;
}

} // namespace vork::gui::wx
