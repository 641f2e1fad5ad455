// Type-ahead search and the reflow grid.
#include "vork/grid/grid_find.h"

#include <algorithm>
#include <cctype>

namespace vork::gui::wx {

GridKbdFindController::~GridKbdFindController()
{
    attach(nullptr);
}

void GridKbdFindController::attach(AbstractGrid* grid)
{
    if (AbstractGrid* old = grid_.get())
        old->viewport()->Unbind(wxEVT_KEY_DOWN, &GridKbdFindController::onKeyDown, this);
    grid_ = grid;
    if (AbstractGrid* g = grid_.get())
        g->viewport()->Bind(wxEVT_KEY_DOWN, &GridKbdFindController::onKeyDown, this);
}

void GridKbdFindController::onKeyDown(wxKeyEvent& event)
{
    const int t = static_cast<int>(event.GetTimestamp());
    if (t < lastKeyTime_)
        lastKeyTime_ = t;
    const int k = event.GetKeyCode();
    if ((k == WXK_RETURN || k == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE && returnAction_) {
        // a copy: the action may end the dialog and this controller with it
        const std::function<void()> action = returnAction_;
        action();
        return;
    }
    // with Alt or Ctrl held a letter is a button's mnemonic or a shortcut, not typed text
    if (k < 0 || k > 255 || !std::isprint(k) || event.AltDown() || event.ControlDown() || event.RawControlDown() || event.MetaDown()) {
        event.Skip();
        return;
    }
    if (t - lastKeyTime_ > timeout_)
        prefix_.clear();
    // the character the key types ('_' with Shift): the key's code names the key unshifted ('-'); the
    // toolkit's own key value (GTK's keyval, the code point for Latin-1 characters) has the shift
    const unsigned raw = event.GetRawKeyCode();
    const bool rawTyped = (raw >= 0x20 && raw < 0x7F) || (raw >= 0xA0 && raw < 0x100);
    prefix_ += wxUniChar(rawTyped ? raw : static_cast<unsigned>(k & 0xFFFF));
    if (find(prefix_))
        lastKeyTime_ = t;
}

bool GridKbdFindController::findFrom(const String& text, bool fromCurrent)
{
    AbstractGrid* grid = grid_.get();
    if (!grid)
        return false;
    if (tiles_)
        return findTileFrom(text, fromCurrent);
    const ModelSelection& selection = grid->selection();
    const int row = selection.isEmpty() ? -1 : selection.at(0).row();
    const int start = row < 0 ? 0 : row + (fromCurrent ? 0 : 1);
    if (grid->selectRowStartingWith(text, column_, start))
        return true;
    return start > 0 && grid_.get() && grid->selectRowStartingWith(text, column_, 0);
}

bool GridKbdFindController::findTileFrom(const String& text, bool fromCurrent)
{
    AbstractGrid* grid = grid_.get();
    const int columns = grid->columnCount();
    const int count = columns * grid->rowCount();
    if (count <= 0)
        return false;
    const ModelSelection& selection = grid->selection();
    const int current = selection.isEmpty() || selection.at(0).row() < 0
        ? -1
        : selection.at(0).row() * columns + std::max(selection.at(0).column(), 0);
    const int start = current < 0 ? 0 : current + (fromCurrent ? 0 : 1);
    const std::size_t n = text.length();
    // from the start to the end, then once from the top
    for (int step = 0; step < count; ++step) {
        const int at = (start + step) % count;
        const int row = at / columns;
        const int column = at % columns;
        const String cell = grid->cellText(row, column);
        if (cell.length() < n || cell.Left(n).CmpNoCase(text) != 0)
            continue;
        grid->setSelection(ModelSelection(ModelIndex(row, column)));
        if (!grid_.get())
            return true;
        grid->ensureSelectionVisible();
        grid->SetFocus();
        return true;
    }
    return false;
}

bool GridKbdFindController::find(const String& text)
{
    if (!grid_.get())
        return false;
    if (text.length() == 2 && text[0] == text[1] && findFrom(text.Left(1), false))
        return true;
    // a longer prefix goes on from the row the shorter one found, which may still be the one meant
    // (past it, "GPSi_Speed" typed found no row after GPSi_Latitude's but wrapped to an earlier one)
    return findFrom(text, text.length() > 1);
}

// --- reflow grid

ReflowGrid::ReflowGrid(wxWindow* parent)
    : ModelGrid(parent, static_cast<long>(0xD0000000L))
    , proxy_(new ModelProxyReflow)
{
    setEllipsizeText(true);
    setHotTracking(true);
}

ReflowGrid::~ReflowGrid() = default;

void ReflowGrid::setTileWidth(int width)
{
    tileWidth_ = width;
    // The column count may stay the same: the tiles still take the new width.
    columnAxis()->setDefaultSize(static_cast<float>(std::max(tileWidth_, 1)));
    columnAxis()->setUniformSize(static_cast<float>(std::max(tileWidth_, 1)));
    reflow();
}

void ReflowGrid::setListModel(Model* model)
{
    setModel(nullptr);
    proxy_->setSource(model);
    if (model)
        setModel(proxy_.get());
    reflow();
}

void ReflowGrid::onSize(wxSizeEvent& event)
{
    ModelGrid::onSize(event);
    reflow();
}

void ReflowGrid::reflow()
{
    const int n = tileWidth_ < 1 ? 1 : std::max(1, GetClientSize().x / tileWidth_);
    const ModelSelection kept = sourceSelection();
    if (n != proxy_->columnCount()) {
        columnAxis()->setDefaultSize(static_cast<float>(std::max(tileWidth_, 1)));
        proxy_->setColumnCount(n);
        columnAxis()->setCount(n);
        columnAxis()->setUniformSize(static_cast<float>(std::max(tileWidth_, 1)));
    }
    if (model())
        selectSource(kept);
    relayout();
}

} // namespace vork::gui::wx
