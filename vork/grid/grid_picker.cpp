/*
 * Lets the user choose one row of a grid that drops down from a picker or a combo box. In the
 * pickers, mouse, key and wheel input either moves the highlight of the dropped grid, which leaves
 * the current index alone, or ends in setCurrent, which tests the new index, closes the lists and
 * reports the change through currentUpdated. The text variant adds a typed field whose edits
 * search the rows and feed a completion list. That list works on the base model while the current
 * index belongs to the model the grid shows, so indexes are mapped between the two. The combo
 * classes at the end share no state with the pickers: there the grid's selection follows the mouse
 * and supplies the combo's text.
 */
#include "vork/grid/grid_picker.h"

#include "vork/grid/grid_axis.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/transient_window.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

#include <wx/sizer.h>

#include <algorithm>

namespace vork::gui::wx {

namespace {

/// The height of a popup list of the grid's rows: at most 12 rows, plus the 2-pixel border.
int listHeight(AbstractGrid* grid)
{
    // An empty grid still gets the height of one row, taken from the axis default because there is
    // no row 0 to measure. The first row stands for the rest: 40 rows with a first row of 20
    // pixels give 12 * 20 + 2 = 242.
    const int rows = std::min(std::max(grid->rowCount(), 1), 12);
    const int rowHeight
        = grid->rowCount() > 0 ? grid->rowRect(0).height : static_cast<int>(grid->rowAxis()->defaultSize());
    return rows * std::max(rowHeight, 1) + 2;
}

} // namespace

// ---- the grid picker ------------------------------------------------------------------------------

GridPicker::GridPicker(wxWindow* parent, long style)
    : Panel(parent, style | wxWANTS_CHARS)
{
    setBackgroundSmartColour(SmartColour(5));
    valuePanel_ = new Panel(this, wxWANTS_CHARS);
    valuePanel_->setBackgroundSmartColour(SmartColour(5));
    button_ = new Button(this, String(L"..."), wxBU_EXACTFIT | wxBORDER_NONE);
    const wxSize side = dpiScaleSize(this, 18, 18);
    button_->SetMinSize(side);
    mainSizer_ = new wxBoxSizer(wxHORIZONTAL);
    mainSizer_->Add(valuePanel_, 1, wxEXPAND);
    mainSizer_->Add(button_, 0, wxEXPAND);
    SetSizer(mainSizer_);
    popup_ = new TransientWindow(this, this);
    autoComplete_ = std::make_unique<AutoCompleteHandler>(this);
    button_->clicked.connect(this, &GridPicker::openPopup);
    // The completion list hands back an index of the base model, but current_ is an index of the
    // shown model, so it is mapped first. With no grid or no model the index is taken as it is.
    autoComplete_->itemChosen.connect(this, [this](ModelIndex chosen) {
        Model* shown = grid_ ? grid_->model() : nullptr;
        setCurrent(shown ? shown->mapFromBase(chosen) : chosen);
    });
    // Key events do not travel up to a parent window in wxWidgets, so the inner panel needs its
    // own binding; otherwise keys would be lost whenever it has the focus.
    Bind(wxEVT_KEY_DOWN, &GridPicker::onKeyDown, this);
    valuePanel_->Bind(wxEVT_KEY_DOWN, &GridPicker::onKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &GridPicker::onMouseWheel, this);
    valuePanel_->Bind(wxEVT_MOUSEWHEEL, &GridPicker::onMouseWheel, this);
    Bind(wxEVT_CONTEXT_MENU, &GridPicker::onContextMenu, this);
    Bind(wxEVT_NAVIGATION_KEY, &GridPicker::onNavigationKey, this);
}

// The completion handler was built on this picker, so it goes first, while the picker is still
// whole. The grid was reparented into the popup by attachGrid and goes with it, hence grid_ is
// cleared together with popup_.
GridPicker::~GridPicker()
{
    autoComplete_.reset();
    if (popup_) {
        popup_->dismiss();
        popup_->Destroy();
        popup_ = nullptr;
        grid_ = nullptr;
    }
}

// Both lists are windows of their own and would stay on screen when the picker is hidden, so
// hiding closes them too.
bool GridPicker::Show(bool show)
{
    const bool changed = Panel::Show(show);
    if (!show) {
        autoComplete_->hidePopup();
        closePopup();
    }
    return changed;
}

bool GridPicker::isPopupShown() const
{
    return popup_ && popup_->isPoppedUp();
}

void GridPicker::closePopup()
{
    if (popup_)
        popup_->dismiss();
}

// Returns false only when the accept test refuses a different index; the lists then stay as they
// are. Setting the index that is already current skips the test and reports nothing, but still
// closes both lists.
bool GridPicker::setCurrent(const ModelIndex& index)
{
    if (!(index == current_) && acceptTest_ && !acceptTest_(this, index))
        return false;
    autoComplete_->hidePopup();
    closePopup();
    if (index == current_)
        return true;
    current_ = index;
    currentUpdated(current_);
    return true;
}

// Stores the index silently: no accept test, no closing of lists and no call of currentUpdated.
// Use setCurrent when listeners have to know.
void GridPicker::assignCurrent(const ModelIndex& index)
{
    if (!(index == current_))
        current_ = index;
}

void GridPicker::currentUpdated(const ModelIndex& index)
{
    currentChanged.emit(index);
}

int GridPicker::gridRows() const
{
    Model* shown = grid_ ? grid_->model() : nullptr;
    return shown ? shown->rowCount() : 0;
}

void GridPicker::openPopup()
{
    if (!grid_)
        return;
    valuePanel_->SetFocus();
    if (isPopupShown())
        return;
    // Column -1 makes the selection stand for the whole row. The highlight starts at the current
    // row each time, so a highlight left from an earlier, cancelled popup does not survive.
    ModelSelection selection;
    if (current_.isValid())
        selection.select(ModelIndex(current_.row(), -1, current_.nodePtr()));
    grid_->setSelection(selection);
    if (current_.isValid())
        grid_->ensureIndexVisible(current_);
    // The layout must be up to date before listHeight measures the first row for the popup's
    // height.
    grid_->relayout();
    popup_->placeAt(listHeight(grid_), GetScreenRect());
    SetFocus();
    grid_->Refresh();
    popup_->popup();
    if (gridKeyWindow_)
        gridKeyWindow_->SetCursor(wxNullCursor);
    // Focus is asked for again after the popup appears, so that keys keep arriving at the picker,
    // whose handlers pass them to onPopupKey while the popup is shown.
    SetFocus();
}

void GridPicker::stepCurrent(int delta)
{
    const int n = gridRows();
    if (n == 0 || !grid_)
        return;
    // Without a current index the count starts at -1, so a step of 1 lands on row 0 and a step of
    // -1 gives -2, which is raised to 0. With 5 rows, row 3 plus 3 gives 6 and is cut to 4; a
    // further step down finds row equal to r and does nothing.
    const int r = current_.isValid() ? current_.row() : -1;
    int row = r + delta;
    if (row < 1)
        row = 0;
    if (row > n - 1)
        row = n - 1;
    if (row != r)
        setCurrent(grid_->model()->index(row, 0));
}

// Moves the highlight in the popup and leaves current_ alone until acceptGridSelection. With
// nothing selected the first step goes to row 0 whatever delta is. Large steps are clamped: in 10
// rows, -10 from row 3 gives -7 and ends at row 0.
void GridPicker::popupRowStep(int delta)
{
    const int n = gridRows();
    if (n == 0 || !grid_)
        return;
    const ModelSelection& selection = grid_->selection();
    int row = selection.isEmpty() ? 0 : selection.at(0).row() + delta;
    row = std::clamp(row, 0, n - 1);
    ModelSelection one;
    one.select(ModelIndex(row, -1));
    grid_->setSelection(one);
    grid_->ensureIndexVisible(ModelIndex(row, 0));
}

void GridPicker::acceptGridSelection()
{
    if (!grid_)
        return;
    const ModelSelection& selection = grid_->selection();
    ModelIndex chosen = selection.isEmpty() ? ModelIndex() : selection.at(0);
    // Rows are selected with column -1, while a current index uses column 0, so the index is
    // fetched anew before it is compared. An empty selection leaves chosen invalid, which clears
    // the current index if the test allows it.
    if (chosen.isValid())
        chosen = grid_->model()->index(chosen.row(), 0);
    // The test runs here, before the popup closes, because setCurrent would be too late to keep it
    // open. An accepted change is therefore tested twice, here and again in setCurrent, so the
    // test should have no side effects.
    if (!(chosen == current_) && acceptTest_ && !acceptTest_(this, chosen))
        return; // refused: the popup stays open
    closePopup();
    setCurrent(chosen);
}

void GridPicker::selectByText(const String& text)
{
    Model* shown = grid_ ? grid_->model() : nullptr;
    if (!shown)
        return;
    // Several rows may show the same text; if the current one already matches it is kept instead
    // of jumping to the first match.
    if (current_.isValid() && shown->text(current_, RoleDisplay) == text)
        return;
    const int n = shown->rowCount();
    int found = -1;
    // An exact match anywhere wins over a match that differs in case. For rows "abc" and "ABC",
    // the text "ABC" finds row 1; "Abc" has no exact match and falls to row 0 in the second pass.
    // If both passes fail, the current index is cleared.
    for (int row = 0; row < n && found < 0; ++row)
        if (shown->text(shown->index(row, 0), RoleDisplay) == text)
            found = row;
    for (int row = 0; row < n && found < 0; ++row)
        if (shown->text(shown->index(row, 0), RoleDisplay).CmpNoCase(text) == 0)
            found = row;
    setCurrent(found >= 0 ? shown->index(found, 0) : ModelIndex());
}

void GridPicker::enableTabNavigation()
{
    tabNavigation_ = true;
}

// Moves the grid into the popup and routes its input here; a null keyWindow means the grid's
// viewport. Activating a row takes the same path as Enter, through acceptGridSelection. The key
// window is bound separately unless it is the grid itself, which would otherwise handle each key
// twice.
void GridPicker::attachGrid(AbstractModelGrid* grid, wxWindow* keyWindow)
{
    grid_ = grid;
    gridKeyWindow_ = keyWindow ? keyWindow : grid->viewport();
    grid->Reparent(popup_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND);
    popup_->SetSizer(sizer);
    grid->sourceIndexActivated.connect(this, &GridPicker::acceptGridSelection);
    grid->Bind(wxEVT_KEY_DOWN, &GridPicker::onPopupKey, this);
    if (gridKeyWindow_ != grid)
        gridKeyWindow_->Bind(wxEVT_KEY_DOWN, &GridPicker::onPopupKey, this);
    updateCompletionModel();
}

// Gives the completion list the base model and the grid's renderer. It reads both from the grid at
// the time of the call, so it has to run again after the grid gets another model, as setModel of
// the text variant does.
void GridPicker::updateCompletionModel()
{
    if (!grid_)
        return;
    Model* shown = grid_->model();
    autoComplete_->setModel(shown ? shown->baseModel() : nullptr);
    if (IGridCellRenderer* renderer = grid_->renderer())
        autoComplete_->setRenderer(RCPtr<IGridCellRenderer>(renderer));
}

// The popup has first claim on a key, then the completion list, and the picker's own keys come
// last.
void GridPicker::onKeyDown(wxKeyEvent& event)
{
    if (isPopupShown())
        onPopupKey(event);
    else if (autoComplete_->takesKey(event))
        autoComplete_->onKey(event);
    else
        onPickerKey(event);
}

// No branch skips the event, so while the popup is shown even unlisted keys are consumed and
// typing does not reach a text field.
void GridPicker::onPopupKey(wxKeyEvent& event)
{
    const int n = gridRows();
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        acceptGridSelection();
        break;
    case WXK_ESCAPE:
    case WXK_CANCEL:
        closePopup();
        break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        popupRowStep(-1);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        popupRowStep(1);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        popupRowStep(-10);
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        popupRowStep(10);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        // A step of n rows in either direction is enough to reach the end from any row, since
        // popupRowStep clamps the result.
        popupRowStep(-n);
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        popupRowStep(n);
        break;
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT: {
        // The conditional yields a temporary in both cases, and binding it to the reference keeps
        // it alive to the end of this block.
        const ModelSelection& selection = grid_ ? grid_->selection() : ModelSelection();
        if (grid_ && !selection.isEmpty()) {
            const int key = event.GetKeyCode();
            grid_->setExpanded(selection.at(0), key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT);
        }
        break;
    }
    default:
        break; // other keys are ignored while the popup is shown
    }
}

void GridPicker::onPickerKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        // Opening first sets the highlight to the current row, and the step then moves on from
        // there: with row 4 current, Down opens the popup with row 5 highlighted. Row 4 stays
        // current until the highlight is accepted.
        openPopup();
        popupRowStep(-1);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        openPopup();
        popupRowStep(1);
        break;
    case WXK_F4:
        openPopup();
        break;
    case WXK_TAB:
        if (tabNavigation_)
            Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        else
            event.Skip();
        break;
    default:
        event.Skip();
        break;
    }
}

void GridPicker::onNavigationKey(wxNavigationKeyEvent& event)
{
    // While the popup is shown, Tab-style navigation moves the highlight instead of the focus.
    // Window changes, such as Ctrl+Tab between pages, are passed on.
    if (isPopupShown() && !event.IsWindowChange()) {
        popupRowStep(event.GetDirection() ? 1 : -1);
        return;
    }
    event.Skip();
}

void GridPicker::onMouseWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    // Fine-grained wheels send less than a full notch per event, so rotation is summed until it
    // makes one. With a delta of 120, three turns of 50 give 150: one line, with 30 kept for the
    // next event. Turning away from the user is positive and must go to earlier rows, hence the
    // minus signs below.
    wheelRemainder_ += event.GetWheelRotation();
    if (std::abs(wheelRemainder_) < delta)
        return;
    const int lines = wheelRemainder_ / delta;
    wheelRemainder_ %= delta;
    if (autoComplete_->isPopupShown()) {
        autoComplete_->moveSelection(-lines);
    } else if (isPopupShown() && grid_) {
        const wxPoint start = grid_->viewStartPixels();
        grid_->scrollTo(wxPoint(start.x, std::max(0, start.y - lines * grid_->rowRect(0).height)));
    } else {
        stepCurrent(-lines);
    }
}

void GridPicker::onContextMenu(wxContextMenuEvent&)
{
    if (grid_ && !isPopupShown())
        openPopup();
}

// ---- the model grid picker --------------------------------------------------------------------------

AbstractModelGridPicker::AbstractModelGridPicker(wxWindow* parent, long style)
    : GridPicker(parent, style)
{
    modelGrid_ = new ModelGridAuto(this, wxBORDER_NONE | wxVSCROLL);
    modelGrid_->setSelectionBehavior(1);
    modelGrid_->showSelectionWhenInactive();
    // The grid is created as a child of the picker, and attachGrid moves it into the popup. The
    // text field stays in the value panel.
    attachGrid(modelGrid_);
    text_ = new TextEdit(valuePanel(), String(), wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 1, wxEXPAND | wxLEFT | wxTOP, 2);
    valuePanel()->SetSizer(sizer);
    // The text field normally holds the focus, so it needs its own key handler, which adds caret
    // and Enter handling to the picker's.
    text_->Bind(wxEVT_KEY_DOWN, &AbstractModelGridPicker::onTextKey, this);
    text_->Bind(wxEVT_MOUSEWHEEL, &GridPicker::onMouseWheel, static_cast<GridPicker*>(this));
    text_->textEdited.connect(this, &AbstractModelGridPicker::onTyped);
    Layout();
}

AbstractModelGridPicker::~AbstractModelGridPicker() = default;

void AbstractModelGridPicker::setModel(Model* model)
{
    // The grid must have the new model first, because updateCompletionModel reads it back from the
    // grid.
    modelGrid_->setModel(model);
    updateCompletionModel();
}

Model* AbstractModelGridPicker::model() const
{
    return modelGrid_->model();
}

// Sends the focus to the text field, also when openPopup asks for it, so the user can go on using
// onTextKey's keys with the popup shown.
void AbstractModelGridPicker::SetFocus()
{
    text_->SetFocus();
}

void AbstractModelGridPicker::SetFocusFromKbd()
{
    text_->SetFocusFromKbd();
}

void AbstractModelGridPicker::currentUpdated(const ModelIndex& index)
{
    const String text = index.isValid() ? modelGrid_->cellText(index.row(), 0) : String();
    // While the flag is set, onTyped returns at once, so an edit signal raised by this write
    // cannot start another search.
    updatingText_ = true;
    text_->setValue(text);
    updatingText_ = false;
    textChanged.emit(text);
}

void AbstractModelGridPicker::onTyped(const String& text)
{
    if (updatingText_)
        return;
    // Selecting a row emits signals, and a listener may destroy this picker; the guard shows
    // whether the members may still be touched.
    GuardedPtr<AbstractModelGridPicker> self(this);
    // Once the completion list is open, further typing only refreshes it and leaves the current
    // index alone. The selection has to come before showPopup, since setCurrent hides the
    // completion list.
    if (!autoComplete()->isPopupShown()) {
        const long caret = text_->GetInsertionPoint();
        selectByText(text);
        if (!self)
            return;
        // selecting by text must not move what the user is typing
        if (text_->getValue() != text) {
            // currentUpdated may have replaced the typed text: "ab" matching a row "AB" turns into
            // "AB", and no match empties the field. The typed text and the caret are put back
            // under the flag, so this does not count as typing.
            updatingText_ = true;
            text_->ChangeValue(text);
            updatingText_ = false;
        }
        text_->SetInsertionPoint(caret);
    }
    const long caret = text_->GetInsertionPoint();
    autoComplete()->showPopup(text, GetScreenRect());
    if (self)
        text_->SetInsertionPoint(caret);
}

void AbstractModelGridPicker::onTextKey(wxKeyEvent& event)
{
    if (isPopupShown()) {
        // The key is handled before Enter is reported, so after an accepted choice textEntered
        // carries the text of the new row.
        onPopupKey(event);
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            textEntered.emit(text_->getValue());
        return;
    }
    if (autoComplete()->takesKey(event)) {
        autoComplete()->onKey(event);
        return;
    }
    const int key = event.GetKeyCode();
    // Unlike onPickerKey, which opens the popup, the arrows here change the current row directly.
    // At the first or last row the clamp gives the same index and setCurrent reports nothing.
    // Without a current index the key is consumed without effect.
    if (key == WXK_UP || key == WXK_DOWN || key == WXK_NUMPAD_UP || key == WXK_NUMPAD_DOWN) {
        const int n = gridRows();
        if (n > 0 && current().isValid()) {
            const int step = key == WXK_UP || key == WXK_NUMPAD_UP ? -1 : 1;
            const int row = std::clamp(current().row() + step, 0, n - 1);
            setCurrent(modelGrid_->model()->index(row, 0));
        }
        return;
    }
    if ((key == WXK_LEFT || key == WXK_RIGHT) && wxWindow::FindFocus() == button()) {
        text_->SetFocus();
        if (key == WXK_LEFT)
            text_->SetInsertionPointEnd();
        else
            text_->SetInsertionPoint(0);
        return;
    }
    onPickerKey(event);
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        textEntered.emit(text_->getValue());
}

// ---- the combo popup ------------------------------------------------------------------------------

namespace {
// Part of a notch left over by onWheel, shared by all combo popups rather than kept in each.
int sharedWheelRemainder = 0;
}

void ModelGridComboPopupBase::Init()
{
    chosen_ = ModelIndex();
    hovered_ = ModelIndex();
}

ModelGridComboPopupBase::~ModelGridComboPopupBase() = default;

// The panel and its grid already exist from the constructor, so it is only moved under the combo's
// popup window and shown, as the constructor left it hidden.
bool ModelGridComboPopupBase::Create(wxWindow* parent)
{
    wxWindow* panel = static_cast<wxWindow*>(static_cast<Panel*>(panel_));
    panel->Reparent(parent);
    panel->Show();
    return true;
}

wxWindow* ModelGridComboPopupBase::GetControl()
{
    return static_cast<Panel*>(panel_);
}

wxString ModelGridComboPopupBase::GetStringValue() const
{
    const ModelSelection& selection = grid_->selection();
    if (selection.isEmpty())
        return wxString();
    const ModelIndex first = selection.at(0);
    // Whole-row selections carry column -1; the text then comes from column 0.
    return grid_->cellText(first.row(), first.column() < 0 ? 0 : first.column());
}

void ModelGridComboPopupBase::SetStringValue(const wxString& value)
{
    Model* shown = grid_->model();
    if (!shown)
        return;
    // A selection whose text already matches, ignoring case, is kept, so a row picked among
    // several with equal text is not replaced by the first one found. Otherwise the search runs on
    // the base model and the hit is mapped to its shown row; no hit clears the selection.
    if (value.Lower() == GetStringValue().Lower())
        return;
    const ModelIndex found = shown->baseModel()->find(String(value), RoleDisplay, false);
    ModelSelection selection;
    if (found.isValid())
        selection.select(ModelIndex(shown->mapFromBase(found).row(), -1));
    grid_->setSelection(selection);
}

void ModelGridComboPopupBase::PaintComboControl(wxDC& dc, const wxRect& rect)
{
    wxComboCtrl* combo = GetComboCtrl();
    // The callback replaces the drawing only in a read-only combo; otherwise wxComboPopup paints
    // as usual.
    if (paint_ && combo && (combo->GetWindowStyle() & wxCB_READONLY)) {
        combo->PrepareBackground(dc, rect, 0);
        paint_(paintData_, dc, rect);
        return;
    }
    wxComboPopup::PaintComboControl(dc, rect);
}

wxSize ModelGridComboPopupBase::GetAdjustedSize(int minimumWidth, int preferredHeight, int maximumHeight)
{
    const wxSize best = grid_->GetBestSize();
    const int width = std::max(minimumWidth, best.x + 2);
    // A preferred height counts only from 16 up and below the maximum. With a maximum of 400,
    // preferring 200 limits the popup to 200, while -1 or 10 leaves the limit at 400. The grid's
    // best height plus a scaled margin is used if it is smaller still.
    const int limit
        = preferredHeight >= 16 && preferredHeight < maximumHeight ? preferredHeight : maximumHeight;
    const int height = std::min(best.y + static_cast<int>(dpiScale(grid_, 16)), limit);
    return wxSize(width, height);
}

void ModelGridComboPopupBase::setPaintCallback(void* data, PaintCallback callback)
{
    paintData_ = data;
    paint_ = callback;
}

void ModelGridComboPopupBase::onHover(const wxPoint& viewportPoint)
{
    // Over empty space the last hovered row stays selected, and a release there still chooses it.
    const ModelIndex under = grid_->indexAtWindowPoint(viewportPoint);
    if (!under.isValid() || under.row() < 0 || under.row() >= grid_->rowCount())
        return;
    hovered_ = ModelIndex(under.row(), -1);
    ModelSelection one;
    one.select(hovered_);
    grid_->setSelection(one);
}

void ModelGridComboPopupBase::onRelease()
{
    // The popup closes first. The selection and chosen_ are then both set before itemChosen is
    // emitted, so listeners can read the new choice; if no row was ever hovered, both are empty.
    Dismiss();
    ModelSelection one;
    if (hovered_.isValid())
        one.select(hovered_);
    grid_->setSelection(one);
    chosen_ = hovered_;
    itemChosen.emit();
}

void ModelGridComboPopupBase::onWheel(int rotation, int delta)
{
    if (delta <= 0)
        delta = 120;
    sharedWheelRemainder += rotation;
    // Division and remainder both round toward zero, so the leftover keeps its sign: -150 with a
    // delta of 120 gives -1 line and leaves -30. An empty grid has no row to measure and scrolls
    // in steps of 16 pixels.
    const int lines = sharedWheelRemainder / delta;
    sharedWheelRemainder %= delta;
    if (lines == 0)
        return;
    const wxPoint start = grid_->viewStartPixels();
    const int rowHeight = grid_->rowCount() > 0 ? grid_->rowRect(0).height : 16;
    grid_->scrollTo(wxPoint(start.x, std::max(0, start.y - lines * rowHeight)));
}

ModelGridComboPopup::ModelGridComboPopup(wxWindow* parent)
    : Panel(parent, 0)
{
    // The base class reaches the window and the grid through these two pointers, so both must be
    // set before the combo calls Create or GetControl.
    panel_ = this;
    grid_ = new ModelGrid(this, new GridAxisAutoVariable, nullptr, static_cast<long>(0xD0000000));
    grid_->setSelectionBehavior(1);
    grid_->setFocusInside(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid_, 1, wxEXPAND);
    SetSizer(sizer);
    grid_->relayout();
    Hide();
    auto hover = [this](wxMouseEvent& event) {
        event.Skip();
        // The handler serves the panel and the viewport, but onHover expects viewport coordinates,
        // so a point from the panel is converted by way of the screen.
        const wxPoint at = event.GetEventObject() == grid_->viewport()
            ? event.GetPosition()
            : grid_->viewport()->ScreenToClient(
                static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition()));
        onHover(at);
    };
    auto release = [this](wxMouseEvent& event) {
        event.Skip();
        onRelease();
    };
    for (wxWindow* w : { static_cast<wxWindow*>(this), static_cast<wxWindow*>(grid_->viewport()) }) {
        w->Bind(wxEVT_MOTION, hover);
        w->Bind(wxEVT_LEFT_UP, release);
    }
    grid_->viewport()->Bind(wxEVT_MOUSEWHEEL,
        [this](wxMouseEvent& event) { onWheel(event.GetWheelRotation(), event.GetWheelDelta()); });
}

ModelGridComboPopup::~ModelGridComboPopup() = default;

// ---- the model combo box --------------------------------------------------------------------------

ModelComboBox::ModelComboBox(wxWindow* parent, long style)
    : wxComboCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style)
    , popup_(new ModelGridComboPopup(this))
{
    // The popup has to be fully built by now, since the combo goes on to use it through the
    // wxComboPopup methods above.
    SetPopupControl(popup_);
}

ModelComboBox::~ModelComboBox() = default;

void ModelComboBox::setModel(Model* model)
{
    popup_->grid()->setModel(model);
}

} // namespace vork::gui::wx
