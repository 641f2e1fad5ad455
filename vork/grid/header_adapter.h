// Column headers for grids: a header view in a small panel above the cells, or a one-row model
// grid that shows the main model's header data through a header proxy.
#pragma once

#include "vork/grid/grid_interfaces_wx.h"
#include "vork/widgets/panel.h"

#include <memory>

#include <wx/event.h>

class wxPanel;

namespace vork {
class ModelProxyHeader;
}

namespace vork::gui::wx {

class AbstractGrid;
class AbstractModelGrid;
class HeaderView;

/// A panel that never takes the focus.
class HeaderViewGridAdapterPanel : public Panel
{
public:
    explicit HeaderViewGridAdapterPanel(wxWindow* parent);
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    bool AcceptsFocusRecursively() const override { return false; }
};

/// A header view in a panel; dragging a divider resizes the grid's column.
class HeaderViewGridAdapter : public GridHeader
{
public:
    HeaderViewGridAdapter(AbstractGrid* grid, HeaderView* view);
    ~HeaderViewGridAdapter() override;

    wxWindow* window() override;
    void setModel(Model* model) override;
    int orientation() const override { return wxHORIZONTAL; }
    wxSize size() const override;
    int sectionCount() const override;
    void setSectionSize(int section, float size) override;
    void setUniformSectionSize(float size) override;
    void setGeometry(const wxRect& rect) override;
    void setScrollOffset(int offset) override;
    void setSortIndicator(int section, int flags) override;
    HeaderView* view() const { return view_; }

private:
    AbstractGrid* grid_;
    HeaderViewGridAdapterPanel* panel_;
    HeaderView* view_;
};

/// A header view for the grid, attached as its column header and following its model.
HeaderViewGridAdapter* createHeaderView(AbstractModelGrid* grid);

/// What the grid-based headers share: the panel, the header grid and the scroll mirror.
class GridAxisGridAdapterBase : public wxEvtHandler, public GridHeader
{
public:
    GridAxisGridAdapterBase(AbstractGrid* mainGrid, AbstractGrid* headerGrid, int unused);
    ~GridAxisGridAdapterBase() override;

    wxWindow* window() override;
    int orientation() const override { return orientation_; }
    wxSize size() const override;
    int sectionCount() const override;
    void setSectionSize(int section, float size) override;
    void setUniformSectionSize(float size) override;
    void setGeometry(const wxRect& rect) override;
    void setScrollOffset(int offset) override;
    void setSortIndicator(int, int) override { }
    AbstractGrid* headerGrid() const { return headerGrid_; }
    void fitHeaderGrid();
    void layoutHeader();

protected:
    wxPanel* panel_;
    AbstractGrid* mainGrid_;
    AbstractGrid* headerGrid_;
    int orientation_ = wxHORIZONTAL;
    bool syncing_ = false;
};

/// The grid-based header over a header proxy of the main grid's model.
class GridAxisGridAdapter : public GridAxisGridAdapterBase
{
public:
    GridAxisGridAdapter(AbstractGrid* mainGrid, AbstractGrid* headerGrid, int unused);
    ~GridAxisGridAdapter() override;
    void setModel(Model* model) override;
    /// A new header proxy over source (the previous one goes); owned by the adapter.
    ModelProxyHeader* createHeaderModel(Model* source);

private:
    RefCountedGuardedPtr<ModelProxyHeader> headerModel_;
};

/// The grid-based header whose header grid gets its model from elsewhere.
class GenericGridAxisGridAdapter : public GridAxisGridAdapterBase
{
public:
    using GridAxisGridAdapterBase::GridAxisGridAdapterBase;
    void setModel(Model*) override { }
};

/// A one-row model grid as the grid's column header.
GridAxisGridAdapter* createGridHeader(AbstractModelGrid* grid);

} // namespace vork::gui::wx
