// Type-ahead search for any grid, and the reflow grid that shows a one-column list as tiles
// flowing into as many columns as its width allows.
#pragma once

#include "vork/base/string.h"
#include "vork/grid/model_grid.h"
#include "vork/model/reflow_proxy.h"
#include "vork/signals/guarded.h"

#include <wx/event.h>

#include <functional>

namespace vork::gui::wx {

/// Collects printable keys typed on a grid's viewport into a prefix and selects the next row whose
/// text in the search column starts with it.
class GridKbdFindController : public wxEvtHandler
{
public:
    GridKbdFindController() = default;
    ~GridKbdFindController() override;

    /// Leaves the old grid (while it lives) and serves the new one (null: none).
    void attach(AbstractGrid* grid);
    /// True when a row was found and selected; wraps to the top once. A letter on its own (or typed
    /// twice) goes to the next row starting with it; a longer prefix stays on the current row while
    /// that row still starts with it.
    bool find(const String& prefix);
    /// The key-down handler bound on the viewport.
    void onKeyDown(wxKeyEvent& event);

    const String& prefix() const { return prefix_; }
    /// Return (no modifier held) on the viewport runs the action instead of the grid's own handling:
    /// a list dialog answers its default button with the row chosen (none: the grid handles it).
    /// The action may destroy the grid and this controller.
    void setReturnAction(std::function<void()> action) { returnAction_ = std::move(action); }
    /// Tiles: every cell is an entry, in reading order (left to right, then down); otherwise the rows
    /// of the search column.
    void setTiles(bool on) { tiles_ = on; }
    void setColumn(int column) { column_ = column; }
    int column() const { return column_; }
    int timeout() const { return timeout_; }

private:
    /// The next row starting with the prefix: from the current row on, or after it.
    bool findFrom(const String& prefix, bool fromCurrent);
    /// The same over the cells of tiles.
    bool findTileFrom(const String& prefix, bool fromCurrent);

    GuardedPtr<AbstractGrid> grid_;
    std::function<void()> returnAction_;
    bool tiles_ = false;
    int lastKeyTime_ = 0;
    int timeout_ = 1500;
    String prefix_;
    int column_ = 0;
};

/// A model grid over a reflow proxy: items of a one-column list as tiles, as many columns as fit.
class ReflowGrid : public ModelGrid
{
public:
    explicit ReflowGrid(wxWindow* parent);
    ~ReflowGrid() override;

    void setTileWidth(int width);
    int tileWidth() const { return tileWidth_; }
    /// The list shown as tiles (null shows nothing).
    void setListModel(Model* model);
    ModelProxyReflow* reflowProxy() const { return proxy_.get(); }
    void onSize(wxSizeEvent& event) override;
    void reflow();

private:
    RefCountedGuardedPtr<ModelProxyReflow> proxy_;
    int tileWidth_ = 100;
};

} // namespace vork::gui::wx
