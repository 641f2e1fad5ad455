// The model grid: texts, spans, check states and colours from the model, selection by mouse and
// keys in four modes, editors from a factory, drop feedback and the model's change notifications.
#include "vork/grid/model_grid.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/grid/cell_renderer.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

namespace vork::gui::wx {

namespace {

wxColour toWx(const ModelColour& c)
{
    return wxColour(c.red, c.green, c.blue, c.alpha);
}

/// Entries in order without repeats.
void mergeDuplicates(ModelSelection& s)
{
    // Rebuilds the list through add in the order of the entries. normalised needs this because
    // turning cells into rows or columns can give the same entry several times: cells (4,1) and
    // (4,2) both stand for row 4.
    ModelSelection out;
    for (const ModelIndex& i : s)
        out.add(i);
    // The two ends of the range are carried over by hand, because setSelection compares the anchor
    // and extendSelection starts from both ends.
    out.setRange(s.anchor(), s.current());
    s = out;
}

} // namespace

// Null axes are passed on to AbstractGrid. relayout uses columnAxis() and rowAxis() without a null
// check, so it counts on the base having an axis for each direction.
AbstractModelGrid::AbstractModelGrid(wxWindow* parent, long style)
    : AbstractModelGrid(parent, nullptr, nullptr, style)
{
}

AbstractModelGrid::AbstractModelGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style)
    : AbstractGrid(parent, columnAxis, rowAxis, style)
{
    // keys typed while the grid window itself has the focus
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { onViewportKeyDown(e); });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { onViewportChar(e); });
}

AbstractModelGrid::~AbstractModelGrid() = default;

// --- the model

void AbstractModelGrid::disconnectModel(Model* m)
{
    // Null is accepted because setModel and clearModel pass whatever model_ holds, which may be
    // nothing.
    if (!m)
        return;
    // Connections are dropped by receiver, so the grid is named by its GuardedObject base. The
    // five signals here must match those in connectModel; one left out would let a replaced model
    // go on calling into this grid.
    const GuardedObject* self = this;
    m->dataChanged.disconnect(self);
    m->rowsInserted.disconnect(self);
    m->rowsRemoved.disconnect(self);
    m->sourceChanged.disconnect(self);
    m->modelReset.disconnect(self);
}

void AbstractModelGrid::connectModel()
{
    // Connects to the model that model_ holds now, so model_ has to be set first. setModel
    // disconnects the old model beforehand, which keeps one connection per signal.
    Model* m = model_.get();
    if (!m)
        return;
    m->dataChanged.connect(this, &AbstractModelGrid::onModelDataChanged);
    m->rowsInserted.connect(this, &AbstractModelGrid::onRowsInserted);
    m->rowsRemoved.connect(this, &AbstractModelGrid::onRowsRemoved);
    m->sourceChanged.connect(this, &AbstractModelGrid::onSourceChanged);
    m->modelReset.connect(this, &AbstractModelGrid::onModelReset);
}

void AbstractModelGrid::setModel(Model* newModel)
{
    // Setting the model the grid already has changes nothing and emits nothing.
    if (model_.get() == newModel)
        return;
    // The order matters. The old model is silenced first, then the selection is cleared while
    // model_ still points to it: setSelection does nothing without a model, and destroyEditor
    // throws if an editor has to close after the model is gone.
    disconnectModel(model_.get());
    clearSelection();
    model_.reset();
    // relayout takes its counts from a model, so without one the old row count would stay. Setting
    // it to 0 here also covers a null newModel.
    setRowCount(0);
    model_.reset(newModel);
    updateLayout();
    for (GridHeader* h : { columnHeader(), rowHeader() })
        if (h)
            h->setModel(model_.get());
    // Connected after the headers have the new model and the layout has its counts, so no
    // notification meets a half-switched grid.
    connectModel();
    relayout();
    syncColumns();
    modelChanged.emit(model_.get());
}

void AbstractModelGrid::syncColumns()
{
    Model* m = model_.get();
    if (!m)
        return;
    // Also reached from onModelReset, where the model is the same object but may have a different
    // number of columns; the count and the header are therefore brought up to date before the
    // children are placed.
    columnAxis()->setCount(m->columnCount(ModelIndex()));
    if (GridHeader* h = columnHeader())
        h->setModel(m);
    syncColumnHeader();
    placeViewport();
    layoutChildren();
    updateLayout();
}

void AbstractModelGrid::updateLayout()
{
    relayout();
}

void AbstractModelGrid::clearModel()
{
    // The selection goes first, while model_ is still set, because an open editor is committed
    // here and destroyEditor needs the model. Unlike setModel with null, this emits modelChanged
    // even when there was no model.
    clearSelection();
    for (GridHeader* h : { columnHeader(), rowHeader() })
        if (h)
            h->setModel(nullptr);
    disconnectModel(model_.get());
    model_.reset();
    setRowCount(0);
    invalidateAll();
    modelChanged.emit(nullptr);
}

Model* AbstractModelGrid::model() const
{
    return model_.get();
}

ModelIndex AbstractModelGrid::indexAtWindowPoint(const wxPoint& point)
{
    // Adds the scroll position to get content coordinates: with the view scrolled down by 200
    // pixels, a point at y 30 is looked up at y 230.
    const wxPoint p = viewStartPixels() + point;
    return indexAt(p.x, p.y);
}

// --- indexes

ModelIndex AbstractModelGrid::indexAt(int x, int y)
{
    // Both start at -1, so the lookup in index has defined values even if cellAt finds no cell and
    // leaves them alone.
    int row = -1;
    int column = -1;
    cellAt(x, y, &row, &column);
    return index(row, column);
}

ModelIndex AbstractModelGrid::index(int row, int column)
{
    Model* m = model_.get();
    return m ? m->index(row, column, ModelIndex()) : ModelIndex();
}

ModelIndex AbstractModelGrid::cellIndex(int row, int column)
{
    // Unlike index, this answers in the indexes of the base model, the same ones
    // rootSourceSelection_ holds. Without a model the result is an invalid index.
    Model* m = model_.get();
    return m ? m->mapToBase(m->index(row, column, ModelIndex())) : ModelIndex();
}

ModelIndex AbstractModelGrid::mapFromRootSource(const ModelIndex& i)
{
    Model* m = model_.get();
    return m ? m->mapFromBase(i) : ModelIndex();
}

ModelIndex AbstractModelGrid::mapToRootSource(const ModelIndex& i)
{
    Model* m = model_.get();
    return m ? m->mapToBase(i) : ModelIndex();
}

String AbstractModelGrid::cellText(int row, int column)
{
    Model* m = model_.get();
    return m ? m->text(index(row, column), RoleDisplay) : String();
}

String AbstractModelGrid::cellToolTip(int row, int column)
{
    Model* m = model_.get();
    return m ? m->text(index(row, column), RoleAltText) : String();
}

int AbstractModelGrid::columnSpan(int row, int column)
{
    Model* m = model_.get();
    return m ? m->columnSpan(index(row, column)) : 0;
}

int AbstractModelGrid::rowSpan(int row, int column)
{
    Model* m = model_.get();
    return m ? m->rowSpan(index(row, column)) : 0;
}

int AbstractModelGrid::cellState(int row, int column)
{
    // The model's bits are added to the state AbstractGrid reports; none of the base bits are
    // removed.
    int state = AbstractGrid::cellState(row, column);
    Model* m = model_.get();
    if (!m)
        return state;
    const ModelIndex i = index(row, column);
    const std::uint32_t flags = m->flags(i);
    if (flags & ItemCheckable) {
        state |= CellCheckable;
        const int check = m->data(i, RoleCheckState).toInt();
        // Check state 1 sets the checked bit and 2 the partially checked one. Other values leave
        // both clear, so the cell is checkable but unchecked.
        if (check == 1)
            state |= CellChecked;
        else if (check == 2)
            state |= CellPartiallyChecked;
    }
    if (flags & ItemDisabled)
        state |= CellDisabled;
    if (isCellSelected(row, column))
        state |= CellSelected;
    return state;
}

void AbstractModelGrid::cellColours(GridCellPaintContext& context, wxColour* background, wxColour* text)
{
    AbstractGrid::cellColours(context, background, text);
    Model* m = model_.get();
    // Selected cells keep the colours AbstractGrid chose, so a colour from the model can't hide
    // the selection.
    if (!m || (context.state & CellSelected))
        return;
    const ModelIndex i(context.row, context.column);
    ModelColour c;
    // In a disabled grid, a cell for which the model has a colour gets the grid's own colour
    // instead. Cells without a model colour keep what the base call set.
    const bool disabledLook = !IsThisEnabled();
    // A null pointer means the caller does not want that colour, and the model is then not asked
    // for it.
    if (background && m->colour(i, RoleBackgroundColour, c))
        *background = disabledLook ? backgroundColour().colour() : toWx(c);
    if (text && m->colour(i, RoleTextColour, c))
        *text = disabledLook ? textColour().colour() : toWx(c);
}

// --- layout and notifications

void AbstractModelGrid::relayout()
{
    // The axes get fresh counts before the base lays out. Without a model they keep their old
    // counts, which is why setModel and clearModel set the row count to 0 themselves.
    if (Model* m = model_.get()) {
        columnAxis()->setCount(m->columnCount(ModelIndex()));
        rowAxis()->setCount(m->rowCount(ModelIndex()));
    }
    AbstractGrid::relayout();
}

namespace {
/// Binds a selection to a model: entries the model no longer has, or no longer lets select, go.
/// True when any went.
bool bindTo(ModelSelection& selection, const Model& model)
{
    return selection.pruneUnselectable(model);
}
} // namespace

bool AbstractModelGrid::updateRootSourceSelection()
{
    // Derives the base-model selection from the selection in the grid and stores it if it differs.
    // True tells the caller to emit sourceSelectionChanged; nothing is emitted here.
    Model* m = model_.get();
    ModelSelection fresh = m ? m->mapSelectionToBase(currentSelection_) : ModelSelection();
    // After the mapping the entries are base indexes, so they have to be pruned against the base
    // model and not against the grid's own.
    if (m)
        bindTo(fresh, *m->baseModel());
    if (fresh == rootSourceSelection_)
        return false;
    rootSourceSelection_ = fresh;
    return true;
}

void AbstractModelGrid::cellsChanged(const ModelSelection& cells)
{
    // Either side can lead. With keepSourceSelection_ the base selection is fixed and the grid's
    // selection is worked out again from it, so it follows its items when they move. Otherwise the
    // grid's selection stays where it is and the base selection is updated from it.
    AbstractGrid::cellsChanged(cells);
    Model* m = model_.get();
    if (keepSourceSelection_ && m) {
        // Visibility is measured before the selection moves: the view follows the selection only
        // if part of it was in sight, so a user who has scrolled away is not pulled back.
        bool wasVisible = false;
        for (const ModelIndex& i : currentSelection_)
            wasVisible = wasVisible || isCellVisible(std::max(i.row(), 0), std::max(i.column(), 0));
        GuardedPtr<AbstractModelGrid> self(this);
        // Selected entries have left the base model, so the edit is cancelled rather than
        // committed. Ending it can run handlers that destroy the grid, hence the check of self.
        if (bindTo(rootSourceSelection_, *m->baseModel())) {
            endEdit(CloseEditorAction::Cancel);
            if (!self)
                return;
        }
        setSelection(m->mapSelectionFromBase(rootSourceSelection_));
        if (!self)
            return;
        if (wasVisible)
            ensureSelectionVisible();
        return;
    }
    if (updateRootSourceSelection())
        sourceSelectionChanged.emit(rootSourceSelection_);
}

void AbstractModelGrid::onRowsInserted(const ModelIndex& parent, int first, int last)
{
    Model* m = model_.get();
    if (!m)
        return;
    // Counts and scroll extent are updated before visibleRows is asked, so that the rows to
    // repaint are worked out for the new size.
    columnAxis()->setCount(m->columnCount(ModelIndex()));
    rowAxis()->setCount(m->rowCount(ModelIndex()));
    updateScrollExtent();
    int f = 0;
    int l = 0;
    visibleRows(f, l);
    // Inserted rows push down everything below them, so the repaint runs from the first new row to
    // the last visible one and the parameter last plays no part. With rows 10 to 20 visible, an
    // insertion at 15 repaints 15 to 20, one at 5 repaints 10 to 20, and one at 25 repaints
    // nothing.
    if (!(l < first)) {
        ModelSelection rows;
        rows.selectRange(m->index(std::max(first, f), -1, parent), m->index(l, -1, parent));
        if (!rows.isEmpty())
            cellsChanged(rows);
    }
    (void)last;
    // The grid's selection keeps its row numbers while other items may have moved under them. This
    // call also covers an insertion below the visible rows, where cellsChanged did not run.
    if (updateRootSourceSelection())
        sourceSelectionChanged.emit(rootSourceSelection_);
}

void AbstractModelGrid::onRowsRemoved(const ModelIndex& parent, int first, int last)
{
    Model* m = model_.get();
    if (!m)
        return;
    // rows gone from under the selection leave it
    bindTo(currentSelection_, *m);
    // After a removal the counts, the scroll extent, the visible rows and the base selection need
    // the same work as after an insertion, so that code is shared. The selection is pruned before
    // it, because the base selection is derived from it there.
    onRowsInserted(parent, first, last);
    // When the grid gets shorter, the space below its last row belongs to no index that could be
    // repainted singly, so the whole grid is invalidated.
    invalidateAll();
}

void AbstractModelGrid::onModelDataChanged(const ModelSelection& cells, const Model*)
{
    cellsChanged(cells);
}

void AbstractModelGrid::onSourceChanged(Model*, Model*)
{
    onModelReset();
}

void AbstractModelGrid::onModelReset()
{
    // Columns and counts come first, so that a selection set again below is scrolled and painted
    // with the new layout.
    syncColumns();
    revalidateSelection();
}

void AbstractModelGrid::revalidateSelection()
{
    Model* m = model_.get();
    if (!m) {
        clearSelection();
        return;
    }
    if (!currentSelection_.hasUnselectable(*m)) {
        ModelSelection again = currentSelection_;
        // Emptied first because setSelection returns early on an equal selection. Starting from an
        // empty one, it maps the entries to the base model again and emits, which is needed since
        // the same indexes may now stand for other items.
        currentSelection_.clear();
        setSelection(again);
    } else if (updateRootSourceSelection()) {
        sourceSelectionChanged.emit(rootSourceSelection_);
    }
}

// --- selection

ModelSelection AbstractModelGrid::normalised(const ModelSelection& selection) const
{
    // Behaviour 1 selects whole rows and 2 whole columns. Behaviour 3 keeps a single cell but
    // turns several entries into rows: cell (4,2) alone stays a cell, while (4,2) and (6,1)
    // together become rows 4 and 6.
    ModelSelection s = selection;
    const int behavior = selectionBehavior();
    if (behavior == 1 || (behavior == 3 && s.size() > 1))
        s.toRowSelection();
    else if (behavior == 2)
        s.toColumnSelection();
    mergeDuplicates(s);
    return s;
}

void AbstractModelGrid::setSelection(const ModelSelection& selection)
{
    Model* m = model_.get();
    if (!m)
        return;
    // The common path for selection changes by mouse, keys and callers. The request is normalised
    // and pruned, compared with what is there, stored, mapped to the base model and then
    // announced. selectSource is the way in from the other side.
    ModelSelection s = normalised(selection);
    bindTo(s, *m);
    // The anchor counts too: the same entries with another anchor are a change, because a later
    // extendSelection would grow from a different end.
    if (s == currentSelection_ && s.anchor() == currentSelection_.anchor())
        return;
    // Ending an edit and emitting signals run handlers that may destroy the grid, so self is
    // tested after them and before members are used again.
    GuardedPtr<AbstractModelGrid> self(this);
    // Invalidated once with the old entries and once with the new, so that cells losing the
    // highlight are repainted as well.
    invalidateCells(currentSelection_);
    currentSelection_ = s;
    invalidateCells(currentSelection_);
    const ModelSelection root = m->mapSelectionToBase(currentSelection_);
    const bool rootChanged = !(root == rootSourceSelection_);
    if (rootChanged) {
        // Stored before the edit is committed. A commit can write to the model, whose dataChanged
        // comes back through cellsChanged; that call then already finds the new base selection.
        rootSourceSelection_ = root;
        endEdit(CloseEditorAction::Commit);
        if (!self)
            return;
    }
    // An editor can remain open when the base selection is unchanged, for example after a sort
    // moved the edited item to another row. It is then moved to the item's new cell, or committed
    // if the item no longer appears in the grid.
    if (editor() && !rootSourceSelection_.isEmpty()) {
        const ModelIndex back = m->mapFromBase(rootSourceSelection_.at(0));
        if (!back.isValid()) {
            endEdit(CloseEditorAction::Commit);
        } else {
            // destroyEditor works out its index from these two fields, so they have to follow the
            // item. A whole-row entry has column -1 and is taken as column 0.
            currentRow_ = std::max(back.row(), 0);
            currentColumn_ = std::max(back.column(), 0);
            const wxPoint before = editor()->GetPosition();
            positionEditor();
            // scroll with the editor so that it keeps its place on the screen
            const wxPoint moved = editor()->GetPosition() - before;
            // If the editor moved from y 100 to y 160, the view scrolls 60 pixels further.
            if (moved != wxPoint())
                scrollTo(viewStartPixels() + moved);
        }
        if (!self)
            return;
    }
    selectionChanged.emit(currentSelection_);
    if (!self)
        return;
    if (rootChanged)
        sourceSelectionChanged.emit(rootSourceSelection_);
    if (!self)
        return;
    invalidateAll();
    // An anchor outside the new selection falls back to its first entry. Callers that want a
    // different anchor or current index, such as onCellMouseDown and onCellDrag, put theirs back
    // after the call.
    if (!currentSelection_.contains(anchorIndex_))
        anchorIndex_ = currentSelection_.isEmpty() ? ModelIndex() : currentSelection_.at(0);
    if (currentSelection_.isEmpty())
        currentIndex_ = ModelIndex();
    else if (!currentIndex_.isValid() || !currentSelection_.contains(currentIndex_))
        currentIndex_ = currentSelection_.at(0); // no index matches every entry: a first selection names one
}

void AbstractModelGrid::selectSource(const ModelSelection& selection)
{
    Model* m = model_.get();
    if (!m)
        return;
    // Takes base-model indexes and makes them lead: the base selection is set first and the grid's
    // own is mapped from it. It does not go through setSelection, so both selection signals are
    // emitted even when nothing differs.
    endEdit(CloseEditorAction::Commit);
    invalidateCells(currentSelection_);
    rootSourceSelection_ = normalised(selection);
    bindTo(rootSourceSelection_, *m->baseModel());
    currentSelection_ = m->mapSelectionFromBase(rootSourceSelection_);
    invalidateCells(currentSelection_);
    GuardedPtr<AbstractModelGrid> self(this);
    selectionChanged.emit(currentSelection_);
    if (!self)
        return;
    sourceSelectionChanged.emit(rootSourceSelection_);
    if (self)
        viewport()->Refresh(false);
}

void AbstractModelGrid::selectFrom(const ModelSelection& selection, Model* fromModel)
{
    if (Model* m = model_.get())
        setSelection(m->mapSelectionFromModel(fromModel, selection));
}

void AbstractModelGrid::extendSelection(int dx, int dy)
{
    Model* m = model_.get();
    if (!m || currentSelection_.isEmpty())
        return;
    // A selection without a valid current end is extended from its first entry.
    ModelIndex current
        = currentSelection_.current().isValid() ? currentSelection_.current() : currentSelection_.at(0);
    // moveIndex changes current in place. When it reports that there is nowhere to go, the
    // selection stays as it is.
    if (!m->moveIndex(current, dx, dy))
        return;
    const ModelIndex anchor
        = currentSelection_.anchor().isValid() ? currentSelection_.anchor() : currentSelection_.at(0);
    ModelSelection range;
    // The range is built anew from the anchor instead of being added to, so it can shrink as well.
    // With the anchor at row 3 and the current end at row 5, Down gives 3 to 6 and Up gives 3 to
    // 4.
    range.selectRange(anchor, current);
    setSelection(range);
    // setSelection keeps an old current index that still lies in the range, so the moved end is
    // set explicitly.
    currentIndex_ = current;
    ensureIndexVisible(current);
}

void AbstractModelGrid::expandAll(bool) { }
// Does nothing here, where the grid has no levels. onViewportKeyDown calls it for Left and Right
// when the grid has one column.
void AbstractModelGrid::setExpanded(const ModelIndex&, bool) { }

ModelSelection AbstractModelGrid::selectionFor(Model* otherModel)
{
    Model* m = model_.get();
    return m ? m->mapSelectionToModel(currentSelection_, otherModel) : ModelSelection();
}

bool AbstractModelGrid::moveCurrent(int dx, int dy)
{
    Model* m = model_.get();
    if (!m)
        return false;
    if (!currentSelection_.isEmpty()) {
        ModelIndex current
            = currentSelection_.current().isValid() ? currentSelection_.current() : currentSelection_.at(0);
        // False tells the caller that the move was not possible; the selection is then unchanged.
        if (!m->moveIndex(current, dx, dy))
            return false;
        ModelSelection one;
        one.select(current);
        setSelection(one);
        ensureSelectionVisible();
        return true;
    }
    ModelSelection one;
    // With nothing selected, Down starts at the first row. The other directions start at the last:
    // in a grid of 10 rows, Up selects row 9, and so do Left and Right, since their dy is 0.
    if (dy > 0)
        one.select(index(0, 0));
    else
        one.select(index(rowCount() - 1, 0));
    setSelection(one);
    return true;
}

void AbstractModelGrid::ensureSelectionVisible()
{
    if (!currentSelection_.isEmpty())
        ensureIndexVisible(currentSelection_.at(0));
}

void AbstractModelGrid::ensureIndexVisible(const ModelIndex& i)
{
    // Entries for a whole row or column carry -1 for the other coordinate, so the row or column 0
    // stands in for it.
    ensureCellVisible(std::max(i.row(), 0), std::max(i.column(), 0));
}

void AbstractModelGrid::ensureSourceIndexVisible(const ModelIndex& sourceIndex)
{
    if (Model* m = model_.get())
        ensureIndexVisible(m->mapFromBase(sourceIndex));
}

void AbstractModelGrid::ensureSourceSelectionVisible(const ModelSelection& selection)
{
    if (!selection.isEmpty())
        ensureSourceIndexVisible(selection.at(0));
}

bool AbstractModelGrid::onDeleteKey(wxKeyEvent&)
{
    Model* m = model_.get();
    return m && m->removeSelection(currentSelection_);
}

void AbstractModelGrid::beginEdit(bool focus)
{
    if (currentSelection_.isEmpty())
        return;
    // The first entry is the one edited; if it is a whole row, the editor opens in column 0.
    const ModelIndex first = currentSelection_.at(0);
    editCell(std::max(first.row(), 0), std::max(first.column(), 0), focus);
}

void AbstractModelGrid::clearSelection()
{
    // Committed first, while the entry being edited is still selected and the model is still
    // there.
    endEdit(CloseEditorAction::Commit);
    if (!currentSelection_.isEmpty())
        setSelection(ModelSelection());
    // Reset outside the condition, because an anchor from an earlier press can remain when the
    // selection is already empty. Clearing pressedOnSelection_ keeps a later button release from
    // selecting clickedIndex_ again.
    anchorIndex_ = ModelIndex();
    currentIndex_ = ModelIndex();
    pressedOnSelection_ = false;
}

bool AbstractModelGrid::isCellSelected(int row, int column)
{
    if (!model_.get())
        return false;
    return currentSelection_.contains(index(row, column));
}

bool AbstractModelGrid::handlesTab(wxKeyEvent&, bool)
{
    Model* m = model_.get();
    // Exactly one entry must be selected, and it must be both checkable and editable.
    if (!m || currentSelection_.size() != 1)
        return false;
    const std::uint32_t flags = m->flags(currentSelection_.at(0));
    return (flags & ItemCheckable) && (flags & ItemEditable);
}

wxRect AbstractModelGrid::indentedRect(const wxRect& rect, const ModelIndex&)
{
    return rect;
}

// --- checks

bool AbstractModelGrid::checkToggleAllowed(const ModelIndex& i) const
{
    Model* m = model_.get();
    // toggleCheckValue uses the model without testing it, so this check has to pass before it is
    // called.
    if (!m || !i.isValid())
        return false;
    const std::uint32_t flags = m->flags(i);
    return (flags & ItemCheckable) && !(flags & ItemCheckFixed);
}

void AbstractModelGrid::toggleCheckValue(const ModelIndex& i)
{
    Model* m = model_.get();
    const bool checked = m->data(i, RoleCheckState).toBool();
    // The signal is emitted only if the model accepted the new value; a refusal changes and
    // announces nothing.
    if (m->setData(i, RoleCheckState, Variant(!checked)))
        checkToggled.emit(i, !checked);
}

void AbstractModelGrid::toggleCheck(const ModelIndex& i)
{
    ModelIndex target = i;
    // An entry for a whole row has column -1; its check box is looked for in column 0.
    if (target.column() < 0)
        target.setColumn(0);
    if (checkToggleAllowed(target))
        toggleCheckValue(target);
}

// --- mouse

void AbstractModelGrid::onCellMouseDown(GridCellEvent& e)
{
    GuardedPtr<AbstractModelGrid> self(this);
    // Recorded before the press changes the selection, since afterwards the pressed cell would
    // usually count as selected.
    pressOnSelected_ = isCellSelected(e.row, e.column);
    Model* m = model_.get();
    if (m) {
        const int behavior = selectionBehavior();
        // The coordinate that does not matter becomes -1. A press on cell (4,2) gives (4,-1) when
        // rows are selected and (-1,2) when columns are.
        const int row = behavior == 2 ? -1 : e.row;
        const int column = behavior == 1 ? -1 : e.column;
        const ModelIndex pressed = m->index(row, column, ModelIndex());
        indexPressed.emit(pressed);
        if (!self)
            return;
        sourceIndexPressed.emit(m->mapToBase(pressed));
        if (!self)
            return;
        dragStartSelection_.clear();
        // The mouse event may be null; the press then counts as a left press without modifier
        // keys.
        wxMouseEvent* me = e.event;
        const bool right = me && (me->RightDown() || me->RightDClick());
        const bool ctrl = me && me->ControlDown();
        const bool shift = me && me->ShiftDown();
        const bool selected = currentSelection_.contains(pressed);
        const int mode = selectionMode();
        // A right press on a selected entry keeps the selection, so that a context menu can apply
        // to all of it. With rightClickSelects_ off, this holds for unselected entries too.
        if (right && (selected || !rightClickSelects_)) {
            applyPressEditTriggers(e);
            return;
        }
        // With a listener for cellDragStarted, a left press may turn out to be the start of a
        // drag, so the press point is kept for the distance test in onCellDrag.
        if (!right && cellDragStarted.impl()->liveSlotCount() > 0) {
            pressPoint_ = e.position;
            if (mode == 1) {
                ModelSelection one;
                one.select(pressed);
                currentIndex_ = pressed;
                setSelection(one);
                pressedOnSelection_ = true;
                clickedIndex_ = pressed;
                if (self)
                    applyPressEditTriggers(e);
                return;
            }
            // Reducing the selection waits for the release, so that all of it can be dragged. With
            // rows 2, 3 and 4 selected, a press on 3 followed by a drag takes all three; a release
            // without a drag leaves just row 3.
            if (selected && !ctrl) {
                pressedOnSelection_ = true;
                clickedIndex_ = pressed;
                applyPressEditTriggers(e);
                return;
            }
            if (!selected)
                pressedOnSelection_ = false;
        }
        // no cell under the press (an empty grid); a whole-column press has row -1 on purpose
        if (e.row == -1 || e.column == -1) {
            clearSelection();
            return;
        }
        ModelSelection next;
        // Mode 1 keeps one entry, mode 2 toggles the pressed one, and mode 3 selects one entry or,
        // with Shift, a range. The remaining modes add toggling with Ctrl. Shift moves the current
        // index but leaves the anchor, so that repeated Shift clicks span from the same place.
        switch (mode) {
        case 1:
            currentIndex_ = pressed;
            next.select(pressed);
            break;
        case 2:
            next = currentSelection_;
            next.toggle(pressed);
            currentIndex_ = pressed;
            break;
        case 3:
            if (shift && anchorIndex_.isValid()) {
                next.selectRange(anchorIndex_, pressed);
                currentIndex_ = pressed;
            } else {
                next.select(pressed);
                anchorIndex_ = currentIndex_ = pressed;
            }
            break;
        default:
            if (ctrl) {
                next = currentSelection_;
                ModelIndex toggled = pressed;
                // Behaviour 3 may already have turned the selection into rows. The toggled entry
                // must then be a row too: (4,2) would not match the entry (4,-1), so Ctrl-clicking
                // row 4 would not take it out.
                if (behavior == 3 && !next.isEmpty() && next.at(0).column() == -1)
                    toggled.setColumn(-1);
                next.toggle(toggled);
                anchorIndex_ = currentIndex_ = pressed;
            } else if (shift && anchorIndex_.isValid()) {
                next.selectRange(anchorIndex_, pressed);
                currentIndex_ = pressed;
            } else {
                next.select(pressed);
                anchorIndex_ = currentIndex_ = pressed;
            }
            break;
        }
        // Copied because setSelection moves an anchor that is not in the selection to the first
        // entry. This happens when Ctrl takes the pressed entry out, yet the next Shift click
        // should still start from there.
        const ModelIndex anchor = anchorIndex_;
        const ModelIndex current = currentIndex_;
        if (!next.isEmpty())
            setSelection(next);
        else
            clearSelection();
        if (!self)
            return;
        // setSelection keeps them only when they are in the selection; a range keeps its anchor
        if (anchor.isValid())
            anchorIndex_ = anchor;
        if (current.isValid())
            currentIndex_ = current;
    }
    // Comes after the selection change, because createEditor looks at the number of selected
    // entries.
    applyPressEditTriggers(e);
}

void AbstractModelGrid::onViewportMouse(wxMouseEvent& event)
{
    // The release ends a press that did not become a drag, so the selection is now reduced to the
    // pressed entry. onCellDrag clears the flag when a drag starts, and this step is then skipped.
    if (event.LeftUp() && pressedOnSelection_) {
        pressedOnSelection_ = false;
        if (clickedIndex_.isValid()) {
            ModelSelection one;
            one.select(clickedIndex_);
            setSelection(one);
        }
    }
    AbstractGrid::onViewportMouse(event);
}

void AbstractModelGrid::onViewportCaptureLost(wxMouseCaptureLostEvent& event)
{
    // Once the capture is lost the release may not arrive, so the pending reduction is carried out
    // here as it would be on a release.
    if (pressedOnSelection_) {
        pressedOnSelection_ = false;
        if (clickedIndex_.isValid()) {
            ModelSelection one;
            one.select(clickedIndex_);
            setSelection(one);
        }
    }
    AbstractGrid::onViewportCaptureLost(event);
}

void AbstractModelGrid::emitCellDragStarted(GridCellEvent& event)
{
    // The press is forgotten before the signal, so handlers find none pending. Nothing follows the
    // emit, since a handler may destroy the grid.
    pressedRow_ = pressedColumn_ = pressedFlag_ = -1;
    cellDragStarted.emit(event);
}

void AbstractModelGrid::onCellDrag(GridCellEvent& e)
{
    Model* m = model_.get();
    if (!m || currentSelection_.isEmpty())
        return;
    if (pressedOnSelection_) {
        if (!noDragThreshold_) {
            // The system may report -1 for a metric it does not have; this is raised to 0 before
            // the conversion to unsigned, which would make it huge.
            const int tx = static_cast<int>(dpiScale(
                this, static_cast<unsigned>(std::max(0, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this)))));
            const int ty = static_cast<int>(dpiScale(
                this, static_cast<unsigned>(std::max(0, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this)))));
            const int dx = e.position.x - pressPoint_.x;
            const int dy = e.position.y - pressPoint_.y;
            // Compares squared distances, which avoids a root. With both thresholds at 4 the limit
            // is 32: a move of (5,2) gives 29 and waits, one of (6,0) gives 36 and starts the
            // drag.
            if (dx * dx + dy * dy <= tx * tx + ty * ty)
                return;
        }
        // Without a clicked index and with the flag off, the release that ends the drag does not
        // reduce the selection.
        clickedIndex_ = ModelIndex();
        pressedOnSelection_ = false;
        emitCellDragStarted(e);
        return;
    }
    // Without a threshold, a movement that did not begin on the selection also starts a cell drag
    // instead of stretching a range.
    if (noDragThreshold_) {
        emitCellDragStarted(e);
        return;
    }
    const int behavior = selectionBehavior();
    const ModelIndex under
        = m->index(behavior == 2 ? -1 : e.row, behavior == 1 ? -1 : e.column, ModelIndex());
    // The pointer is still on the entry where the press began and that entry alone is selected, so
    // there is nothing to change.
    if (under == anchorIndex_ && currentSelection_.size() == 1)
        return;
    ModelSelection next;
    const int mode = selectionMode();
    if (mode == 1) {
        next.select(under);
    } else if (mode == 4 && currentSelection_.contains(anchorIndex_) && anchorIndex_.isValid()) {
        // Entries selected earlier are kept. The range of the previous step is taken out before
        // the new one goes in, so it can shrink: with the anchor at row 2 and the pointer going
        // back from 6 to 4, rows 2 to 6 leave and 2 to 4 return, while a separate row 9 stays.
        next = currentSelection_;
        if (currentIndex_.isValid())
            next.deselectRange(anchorIndex_, currentIndex_);
        next.selectRange(anchorIndex_, under);
    } else if (anchorIndex_.isValid()) {
        next.selectRange(anchorIndex_, under);
    } else {
        next.select(under);
    }
    const ModelIndex anchor = anchorIndex_;
    setSelection(next);
    if (anchor.isValid())
        anchorIndex_ = anchor;
    // The entry under the pointer becomes the end of the range that the next step takes out again.
    currentIndex_ = under;
}

void AbstractModelGrid::onCellClick(GridCellEvent& e)
{
    GuardedPtr<AbstractModelGrid> self(this);
    if (model_.get()) {
        const ModelIndex i = index(e.row, e.column);
        if (checkToggleAllowed(i)) {
            const CheckBoxQuery query { columnAlignment(e.column), this };
            // The box is computed from the same column alignment and check area as the cell, and
            // only a click inside it toggles. The click is passed on to AbstractGrid in either
            // case, unless a handler destroyed the grid.
            const wxRect box = renderer()->checkBoxRect(checkArea(e.row, e.column), query);
            if (box.Contains(e.position)) {
                toggleCheckValue(i);
                if (!self)
                    return;
            }
        }
    }
    AbstractGrid::onCellClick(e);
}

void AbstractModelGrid::onCellDoubleClick(GridCellEvent& e)
{
    GuardedPtr<AbstractModelGrid> self(this);
    if (Model* m = model_.get()) {
        const ModelIndex i = index(e.row, e.column);
        // Announced first with the grid's index and then with the base index. The check is toggled
        // afterwards, so the handlers run before the value changes.
        indexActivated.emit(i);
        if (!self)
            return;
        sourceIndexActivated.emit(m->mapToBase(i));
        if (!self)
            return;
        if (doubleClickTogglesCheck_)
            toggleCheck(i);
        if (!self)
            return;
    }
    AbstractGrid::onCellDoubleClick(e);
}

void AbstractModelGrid::onContextMenu(wxContextMenuEvent& event)
{
    // Both signals are checked for listeners before anything is emitted; with none on either,
    // AbstractGrid handles the event as usual.
    const bool forIndex = contextMenuForIndex.impl()->liveSlotCount() > 0;
    const bool atIndex = contextMenuAtIndex.impl()->liveSlotCount() > 0;
    if (!forIndex && !atIndex) {
        AbstractGrid::onContextMenu(event);
        return;
    }
    // The event carries a screen position. It is converted to viewport coordinates to find the
    // index, while contextMenuAtIndex passes on the screen position itself.
    const wxPoint client = viewport()->ScreenToClient(event.GetPosition());
    const ModelIndex i = indexAtWindowPoint(client);
    GuardedPtr<AbstractModelGrid> self(this);
    if (forIndex)
        contextMenuForIndex.emit(i);
    if (self && atIndex)
        contextMenuAtIndex.emit(i, event.GetPosition());
}

// --- keys

void AbstractModelGrid::onViewportKeyDown(wxKeyEvent& event)
{
    GuardedPtr<AbstractModelGrid> self(this);
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_SPACE) {
        // Enter and Space toggle the first selected entry if this is switched on, and still reach
        // AbstractGrid afterwards.
        if (enterTogglesCheck_ && !currentSelection_.isEmpty())
            toggleCheck(currentSelection_.at(0));
        if (self)
            AbstractGrid::onViewportKeyDown(event);
        return;
    }
    int dx = 0;
    int dy = 0;
    switch (key) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        dx = -1;
        break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        dx = 1;
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        dy = -1;
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        dy = 1;
        break;
    default:
        AbstractGrid::onViewportKeyDown(event);
        return;
    }
    // In a single column there is nowhere to go sideways, so Left collapses and Right expands the
    // first selected entry.
    if (dx != 0 && !currentSelection_.isEmpty() && columnCount() == 1) {
        setExpanded(currentSelection_.at(0), dx > 0);
        return;
    }
    const int mode = selectionMode();
    // Shift extends the selection in modes 2 to 4; in other modes the key moves the selection as
    // it does without Shift.
    if (event.ShiftDown() && mode >= 2 && mode <= 4)
        extendSelection(dx, dy);
    else
        moveCurrent(dx, dy);
    // Changing the selection can close an editor or run handlers that take the focus; it is
    // brought back so that the next key arrives here.
    if (self)
        viewport()->SetFocus();
}

// --- editors

wxWindow* AbstractModelGrid::createEditor(int row, int column)
{
    Model* m = model_.get();
    if (row == -1 || column == -1 || !editorFactory_ || !m)
        return nullptr;
    ModelIndex i = m->index(row, column, ModelIndex());
    if (!(m->flags(i) & ItemEditable))
        return nullptr;
    // Unless allowed otherwise, there is no editor while two or more entries are selected.
    if (!editWithMultipleSelection_ && currentSelection_.size() >= 2)
        return nullptr;
    // Holds back painting of the viewport until this function returns, so the editor does not
    // appear half built.
    wxWindowUpdateLocker freeze(viewport());
    Model* target = m;
    // Index and model must be switched together, because an index means something only in the
    // model it belongs to. Without a base model the grid's own is passed.
    if (editorFactory_->wantsSourceIndexes()) {
        i = m->mapToBase(i);
        target = m->baseModel() ? m->baseModel() : m;
    }
    const EditorAlignment alignment { columnAlignment(column), verticalAlignment() };
    return editorFactory_->createEditor(viewport(), target, i, alignment, this);
}

void AbstractModelGrid::destroyEditor(wxWindow* editor)
{
    if (!editorFactory_) {
        AbstractGrid::destroyEditor(editor);
        return;
    }
    Model* m = model_.get();
    // The factory has to be given the model along with the editor, so closing one without a model
    // is an error. clearSelection ends the edit before setModel and clearModel let the model go.
    if (!m)
        throw Exception(translate(String("Model must not be destroyed before the editor")));
    // The index is worked out again from the cell that setSelection keeps up to date, and mapped
    // as in createEditor, so the factory gets the item even if its row has moved.
    ModelIndex i = m->index(currentRow_, currentColumn_, ModelIndex());
    Model* target = m;
    if (editorFactory_->wantsSourceIndexes()) {
        i = m->mapToBase(i);
        target = m->baseModel() ? m->baseModel() : m;
    }
    editor->Hide();
    editorFactory_->destroyEditor(editor, target, i, EditorAlignment { -1, 0 }, this);
}

// --- drop feedback

void AbstractModelGrid::setDropMarker(const ModelIndex& i, int flag)
{
    // A flag other than 0 draws the line at the top edge of the row, 0 at its bottom edge;
    // paintOverlay reads it.
    dropMarkerIndex_ = i;
    dropMarkerFlag_ = flag;
    invalidateAll();
}

void AbstractModelGrid::setDropTarget(const ModelIndex& i)
{
    dropTargetIndex_ = i;
    invalidateAll();
}

void AbstractModelGrid::clearDropFeedback()
{
    // The flag can stay, as it has no effect without a valid marker index.
    dropMarkerIndex_ = ModelIndex();
    dropTargetIndex_ = ModelIndex();
    invalidateAll();
}

void AbstractModelGrid::paintOverlay(wxDC& dc, const wxRect& rect)
{
    AbstractGrid::paintOverlay(dc, rect);
    // The drop target decides the place if there is one, otherwise the marker does. The shape
    // depends on the marker alone: a line when it is valid, a frame when it is not.
    const ModelIndex shown = dropTargetIndex_.isValid() ? dropTargetIndex_ : dropMarkerIndex_;
    if (!shown.isValid())
        return;
    wxRect r = shown.column() < 0 ? rowRect(shown.row()) : cellRect(shown.row(), shown.column());
    // In the first column, or for a whole row, the left and top edges move to the indented cell
    // while the right and bottom edges stay. GetRight is the last pixel inside, hence the + 1: a
    // row from x 0 with width 100 and an indent of 20 ends at 99 and becomes 80 wide.
    if (shown.column() <= 0) {
        const wxRect indented = indentedRect(cellRect(shown.row(), std::max(shown.column(), 0)), shown);
        const int right = r.GetRight();
        const int bottom = r.GetBottom();
        r.x = indented.x;
        r.y = indented.y;
        r.width = right - r.x + 1;
        r.height = bottom - r.y + 1;
    }
    // Without a fill, the frame leaves the cell's contents visible.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(SmartColour(13).colour(), 3, wxPENSTYLE_SOLID));
    if (!dropMarkerIndex_.isValid()) {
        dc.DrawRectangle(r.x, r.y, r.width, r.height + 1);
    } else {
        // For a row at y 40 with height 20, the line is drawn at y 40 or at y 60.
        const int y = dropMarkerFlag_ != 0 ? r.y : r.y + r.height;
        dc.DrawLine(r.x, y, r.x + r.width - 1, y);
    }
}

// --- concrete grids

ModelGrid::ModelGrid(wxWindow* parent, long style)
    : AbstractModelGrid(parent, style)
{
}

ModelGrid::ModelGrid(wxWindow* parent, GridAxis* columnAxis, GridAxis* rowAxis, long style)
    : AbstractModelGrid(parent, columnAxis, rowAxis, style)
{
}

ModelGrid::~ModelGrid() = default;

// Passes its own column axis to the base and leaves the row axis null. The settings in the body
// are made once the base is built, followed by a repaint request.
ModelGridAuto::ModelGridAuto(wxWindow* parent, long style)
    : AbstractModelGrid(parent, new GridAxisAutoVariable, nullptr, style)
{
    setRowSizeFollowsFont();
    setEllipsizeText(true);
    invalidateAll();
    enableToolTips(true);
}

ModelGridAuto::~ModelGridAuto() = default;

} // namespace vork::gui::wx
