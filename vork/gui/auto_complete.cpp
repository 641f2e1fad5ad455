// The completion list of a text field.
#include "vork/gui/auto_complete.h"

#include "vork/base/flag_scope.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/transient_window.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/tree_proxy.h"
#include "vork/thread/app.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <numeric>

namespace vork::gui::wx {

namespace {

// Builds the entry for both adding and removing, so the two always carry the same object and
// function.
App::ListenerEntry listenerOf(AutoCompleteHandler* handler)
{
    return { static_cast<void*>(handler), &AutoCompleteHandler::onAppMouse };
}

} // namespace

// Counts the fewest insertions, deletions and substitutions that turn a into b, keeping one row of
// the usual table. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, and the result is 1. With
// an empty a it is the length of b.
int editDistance(const String& a, const String& b)
{
    const std::size_t n = b.length();
    std::vector<int> row(n + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.length(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (std::size_t j = 1; j <= n; ++j) {
            const int above = row[j];
            const int substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({ above + 1, row[j - 1] + 1, substitute });
            // Keeps the value just overwritten: it is the upper-left neighbour of the next column.
            diagonal = above;
        }
    }
    return row[n];
}

int commonPrefixLength(const String& a, const String& b)
{
    const std::size_t n = std::min(a.length(), b.length());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return int(i);
}

// Chains the data as indexList_, then sortProxy_, then the grid: filter() fills the first and the
// grid shows the sorted result. Without a separate popup parent the text window serves as parent.
AutoCompleteHandler::AutoCompleteHandler(wxWindow* textWindow, wxWindow* popupParent)
    : indexList_(new ModelProxyIndexList)
    , sortProxy_(new ModelProxySort)
{
    auto* popup = new TransientWindow(textWindow, popupParent ? popupParent : textWindow);
    popup_ = popup;
    grid_ = new ModelGrid(popup, wxBORDER_NONE | wxVSCROLL);
    // a plain one-column list with whole-row selection
    grid_->setSelectionBehavior(1);
    grid_->setStretchLastColumn(true);
    grid_->enableToolTips(false);
    grid_->showSelectionWhenInactive();
    sortProxy_->setSource(indexList_.get());
    grid_->setModel(sortProxy_.get());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND | wxALL, 0);
    popup->SetSizer(sizer);
    popup->onDismiss = [this] { onPopupDismissed(); };
}

AutoCompleteHandler::~AutoCompleteHandler()
{
    // The listener entry holds a plain pointer to this handler, so it has to go before anything
    // else is torn down.
    listen(false);
    if (TransientWindow* popup = popup_.get()) {
        // Cleared before dismiss(), which would otherwise call back into a handler being
        // destroyed.
        popup->onDismiss = nullptr;
        popup->dismiss();
        // The window may be deleted later than Destroy() returns, so the grid lets go of the proxy
        // first. If the popup is already gone, the grid is not touched.
        grid_->setModel(nullptr);
        popup->Destroy();
    }
    grid_ = nullptr;
}

TransientWindow* AutoCompleteHandler::popup() const
{
    return popup_.get();
}

void AutoCompleteHandler::listen(bool on)
{
    // The flag keeps the entry from being added twice or removed when absent. Without an
    // application object nothing changes, not even the flag.
    if (on == listening_ || !theApp)
        return;
    listening_ = on;
    if (on)
        theApp->addListener(listenerOf(this));
    else
        theApp->removeListener(listenerOf(this));
}

void AutoCompleteHandler::setModel(Model* model)
{
    hidePopup();
    // Dropped here and rebuilt from the new model by the next filter() that needs it.
    flatModel_ = nullptr;
    model_ = model;
}

void AutoCompleteHandler::setRenderer(const RCPtr<IGridCellRenderer>& renderer)
{
    hidePopup();
    renderer_ = renderer;
}

void AutoCompleteHandler::hidePopup()
{
    if (TransientWindow* popup = popup_.get())
        popup->dismiss(); // calls onPopupDismissed when it was shown
    // Repeated for a popup that was not shown or no longer exists, where no dismissal callback
    // comes; a second call does nothing.
    listen(false);
    shown_ = false;
}

void AutoCompleteHandler::onPopupDismissed()
{
    listen(false);
    shown_ = false;
}

void AutoCompleteHandler::ensureFlatModel()
{
    if (flatModel_)
        return;
    // Presents the model's tree as a flat list of rows, fully expanded, so filter() can reach
    // nested items with one loop. It is kept until setModel().
    flatModel_ = RefCountedGuardedPtr<ModelProxyTree>(new ModelProxyTree);
    flatModel_->setSource(model_.get());
    flatModel_->expandAll(true);
}

String AutoCompleteHandler::itemText(const ModelIndex& sourceIndex) const
{
    Model* m = model_.get();
    return m ? m->text(sourceIndex, RoleDisplay) : String();
}

String AutoCompleteHandler::rowText(int row) const
{
    return indexList_->text(indexList_->index(row, 0), RoleDisplay);
}

// Returns false only for empty text in mode 0, after hiding the popup. An empty result still
// returns true, so the caller has to look at matches_.
bool AutoCompleteHandler::filter(const String& text)
{
    if (filterMode_ == 0 && text.empty()) {
        hidePopup();
        return false;
    }
    Model* m = model_.get();
    indexList_->setSource(m);
    matches_.clear();
    if (m) {
        ensureFlatModel();
        const String typed = text.toLower();
        // Mode 2 ignores the text and lists everything; mode 1 does so only for empty text.
        // Excluded items are left out in either case.
        const bool listAll = filterMode_ == 2 || (filterMode_ == 1 && text.empty());
        const int rows = flatModel_->rowCount();
        for (int row = 0; row < rows; ++row) {
            // Matches are kept as indexes of the original model, not of the flattened one.
            const ModelIndex index = flatModel_->mapToSource(flatModel_->index(row, 0));
            if (excludeItem_ && excludeItem_(index))
                continue;
            if (!listAll) {
                // A custom matcher replaces the substring test and receives the text as typed. The
                // default ignores case and position: "AN" finds "Banana".
                if (matchItem_) {
                    if (!matchItem_(text, index))
                        continue;
                } else {
                    const String item = itemText(index).toLower();
                    if (item.empty() || item.find(typed) == String::npos)
                        continue;
                }
            }
            matches_.push_back(index);
        }
    }
    for (const ModelIndex& index : matches_)
        indexList_->append(index);
    indexList_->reset();
    return true;
}

int AutoCompleteHandler::popupHeight() const
{
    const GridAxis* axis = grid_->rowAxis();
    const int n = axis->count();
    // Takes the first row's height for all rows: 3 rows of 18 pixels with a spacing of 1 give 3 x
    // 19 + 2 = 59, if that many may be visible. showPopup() calls this only when there are
    // matches.
    const int h = int(float(axis->spacing()) + axis->size(0));
    return std::min(n, maxVisibleRows_) * h + 2;
}

void AutoCompleteHandler::showPopup(const String& text, const wxRect& anchor, void* data)
{
    // Showing or filtering can lead back here; a nested call returns at once.
    if (inShowPopup_)
        return;
    FlagScope running(inShowPopup_, true);
    // Stored before filtering, so refresh() can repeat the call with the same arguments.
    lastText_ = text;
    anchorRect_ = anchor;
    anchorData_ = data;
    if (!filter(text))
        return;
    currentIndex_ = ModelIndex();
    currentChosen_ = false;
    // Lets trackMouse() tell a real movement from a popup that merely opened under a resting
    // pointer.
    pointerAtShow_ = wxGetMousePosition();
    TransientWindow* popup = popup_.get();
    if (matches_.empty() || !popup) {
        hidePopup();
        return;
    }
    if (renderer_)
        grid_->setDefaultRenderer(renderer_);
    grid_->SetFont(popup->GetFont());
    // A selection that survived the filtering is kept as the current item; otherwise the first row
    // is taken if automatic selection is on.
    if (grid_->selection().isEmpty()) {
        if (autoSelect_)
            selectRow(0);
    } else {
        currentIndex_ = grid_->sourceSelection().at(0);
    }
    // The popup gets its size before the best match is chosen, because choosing scrolls the row
    // into view.
    popup->placeAt(popupHeight(), anchor);
    if (autoSelect_)
        selectBestMatch(text);
    listen(true);
    if (!popup->isPoppedUp())
        popup->popup();
    grid_->SetCursor(wxCursor(wxCURSOR_ARROW));
    grid_->viewport()->SetCursor(wxCursor(wxCURSOR_ARROW));
    shown_ = true;
}

void AutoCompleteHandler::refresh()
{
    if (shown_)
        showPopup(lastText_, anchorRect_, anchorData_);
}

void AutoCompleteHandler::selectRow(int row)
{
    ModelSelection selection;
    // Row -1 clears the selection. The current index is then read back from the source selection,
    // so it refers to source data and not to a grid row, and is invalid when nothing is selected.
    if (row >= 0)
        selection.select(ModelIndex(row, -1));
    grid_->setSelection(selection);
    const ModelSelection& source = grid_->sourceSelection();
    currentIndex_ = source.isEmpty() ? ModelIndex() : source.at(0);
}

void AutoCompleteHandler::chooseRow(int row)
{
    selectRow(row);
    // Scrolling is kept out of selectRow(), which mouse tracking uses, so the list does not move
    // under the pointer.
    grid_->ensureSelectionVisible();
}

void AutoCompleteHandler::selectBestMatch(const String& typed)
{
    const String lower = typed.toLower();
    int row = -1;
    if (matchMode_ == 0)
        row = longestPrefixRow(lower);
    else if (matchMode_ == 1)
        row = closestRow(lower);
    // In other match modes, or when no row was found, the selection stays as it is.
    if (row >= 0)
        chooseRow(row);
}

// Finds the row sharing the longest beginning with the typed text, which must be lower case
// already. For "opx", "open" and "opal" both share 2 letters, and the later one wins. A selected
// row sets the length to beat. Empty text usually finds nothing and gives -1.
int AutoCompleteHandler::longestPrefixRow(const String& typed) const
{
    int best = -1;
    int bestPrefix = 0;
    const ModelSelection& selection = grid_->selection();
    if (!selection.isEmpty()) {
        const int r = selection.at(0).row();
        const String text = rowText(r).toLower();
        if (!text.empty() && !typed.empty()) {
            best = r;
            bestPrefix = commonPrefixLength(text, typed);
        }
    }
    bool exact = false;
    const int rows = indexList_->count();
    for (int i = 0; i < rows; ++i) {
        const String text = rowText(i).toLower();
        if (text == typed) {
            best = i;
            // From here on only another exact match can change the result.
            exact = true;
        }
        // The shorter length bounds the common prefix, so rows that cannot beat the best so far
        // are skipped.
        if (int(std::min(text.length(), typed.length())) > bestPrefix) {
            const int p = commonPrefixLength(text, typed);
            if (p >= bestPrefix) {
                bestPrefix = p;
                if (!exact)
                    best = i;
            }
        }
    }
    return best;
}

int AutoCompleteHandler::closestRow(const String& typed) const
{
    int best = -1;
    int bestDistance = 0;
    const int rows = indexList_->count();
    for (int i = 0; i < rows; ++i) {
        const int d = editDistance(rowText(i).toLower(), typed);
        // Only a smaller distance replaces the best, so the first of equal rows wins: for "cat",
        // "cart" and "cut" are both at distance 1 and "cart" is taken if it comes first. The
        // result is -1 only for an empty list.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void AutoCompleteHandler::moveSelection(int step)
{
    if (!shown_ || indexList_->isEmpty())
        return;
    const int rows = grid_->rowCount();
    const ModelSelection& selection = grid_->selection();
    int row;
    // The step stops at the ends without wrapping: from row 3 of 5, a step of 10 gives row 4. With
    // nothing selected, moving up starts at the last row and moving down at the first.
    if (!selection.isEmpty())
        row = std::clamp(selection.at(0).row() + step, 0, rows - 1);
    else
        row = step < 0 ? rows - 1 : 0;
    chooseRow(row);
    currentChosen_ = true;
    selectionMoved.emit();
}

void AutoCompleteHandler::acceptCurrent()
{
    if (!shown_)
        return;
    // Copied because a slot may change the current index during the emission. With no row
    // selected, an invalid index is emitted.
    const ModelIndex chosen = currentIndex_;
    // A slot may destroy this handler and its signal; the guard shows whether members may still be
    // used afterwards.
    GuardedPtr<BasicSignal> alive(itemChosen.impl().get());
    itemChosen.emit(chosen);
    if (alive)
        hidePopup();
}

void AutoCompleteHandler::acceptHovered()
{
    if (!shown_)
        return;
    if (hoverRow_ >= 0) {
        // Takes the row under the pointer and not the current index, mapped through the proxies to
        // the root model. Without a hovered row the list just closes.
        const ModelIndex chosen = grid_->mapToRootSource(ModelIndex(hoverRow_, -1));
        GuardedPtr<BasicSignal> alive(itemChosen.impl().get());
        itemChosen.emit(chosen);
        if (!alive)
            return;
    }
    hidePopup();
}

bool AutoCompleteHandler::takesKey(const wxKeyEvent& event)
{
    if (!shown_)
        return false;
    // Plain F4 closes the list but is reported as not taken; every other key is claimed while the
    // list is shown.
    if (event.GetKeyCode() == WXK_F4 && event.GetModifiers() == wxMOD_NONE) {
        hidePopup();
        return false;
    }
    return true;
}

void AutoCompleteHandler::onKey(wxKeyEvent& event)
{
    if (!shown_) {
        event.Skip();
        return;
    }
    switch (event.GetKeyCode()) {
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        acceptCurrent();
        break;
    case WXK_ESCAPE:
    case WXK_CANCEL:
        hidePopup();
        break;
    case WXK_UP:
        moveSelection(-1);
        break;
    case WXK_DOWN:
        moveSelection(1);
        break;
    case WXK_PAGEUP:
        moveSelection(-10);
        break;
    case WXK_PAGEDOWN:
        moveSelection(10);
        break;
    default:
        // Keys with no meaning for the list go on to their normal handling, so typing continues
        // while it is open.
        event.Skip();
        break;
    }
}

void AutoCompleteHandler::trackMouse(const wxPoint& screenPoint)
{
    TransientWindow* popup = popup_.get();
    if (!shown_ || !popup || !popup->GetScreenRect().Contains(screenPoint))
        return;
    // Adds the scroll offset to the viewport position, since cellAt() is given grid coordinates.
    const wxPoint local = grid_->viewport()->ScreenToClient(screenPoint) + grid_->viewStartPixels();
    int row = -1;
    int column = -1;
    grid_->cellAt(local.x, local.y, &row, &column);
    // A position below the last row counts as no row.
    if (row >= grid_->rowCount())
        row = -1;
    hoverRow_ = row;
    if (row >= 0 && column >= 0)
        selectRow(row);
    else
        selectRow(-1);
    // A highlighted row counts as chosen once the pointer has left its position at opening, or if
    // it was chosen before; losing the row clears the mark.
    currentChosen_ = currentIndex_.isValid() && (currentChosen_ || screenPoint != pointerAtShow_);
}

// Static because the listener entry needs a plain function, with the handler passed as the object.
// Returning -1 lets each event continue to its window.
int AutoCompleteHandler::onAppMouse(void* object, wxEvent& event)
{
    auto* handler = static_cast<AutoCompleteHandler*>(object);
    const wxEventType type = event.GetEventType();
    if (!handler->shown_ || (type != wxEVT_MOTION && type != wxEVT_LEFT_UP))
        return -1;
    // The event's position is relative to the window that received it, which can be any window, so
    // it is converted to screen coordinates. Tracking runs before a release is accepted, to update
    // the hovered row.
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
        handler->trackMouse(window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition()));
    // A slot called from here may destroy the handler, so it is not used afterwards.
    if (type == wxEVT_LEFT_UP)
        handler->acceptHovered();
    return -1;
}

} // namespace vork::gui::wx
