// The colour picker and its dialog.
#include "vork/gui/colour_picker.h"


#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/grid/cell_renderer.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/colour_models.h"
#include "vork/gui/tab_control.h"
#include "vork/gui/transient_window.h"
#include "vork/model/model_selection.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

#include <wx/colordlg.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include <cstdlib>

namespace vork::gui::wx {

// --- the picker

ColourPicker::ColourPicker(wxWindow* parent, long style)
    : Panel(parent, style | wxTAB_TRAVERSAL)
    , completionModel_(new ColourModelAutoComplete)
    , groupModel_(new ColourModel)
{
    enableThemedBorder();
    enableFocusWithinBorder();
    setBackgroundSmartColour(SmartColour(5));
    // The picker's sizes derive from the text height. A text 15 pixels high gives h = 21, so the
    // swatch and the button are 17 pixels square and the initial size is 882 by 21.
    const int h = textHeight() + 6;

    swatch_ = new Panel(this, 0);
    swatch_->setFocusPolicy(1);
    swatch_->SetMinSize(wxSize(h - 4, h - 4));
    swatch_->SetMaxSize(wxSize(h - 4, h - 4));
    swatch_->setPaintHandler([this](wxDC& dc) { onSwatchPaint(dc); });

    edit_ = new TextEdit(this, String(), wxBORDER_NONE | wxWANTS_CHARS);
    edit_->SetMinSize(wxSize(-1, h - 4));

    button_ = new Button(this, "...", wxBU_EXACTFIT);
    button_->SetMinSize(wxSize(h - 4, h - 4));
    button_->SetMaxSize(wxSize(h - 4, h - 4));

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    if (showText_) {
        sizer->Add(swatch_, 0, wxEXPAND | wxALL, 1);
        sizer->Add(edit_, 1, wxEXPAND | wxTOP | wxRIGHT, 1);
        sizer->Add(button_, 0, wxEXPAND, 0);
    } else {
        sizer->Add(swatch_, 1, wxEXPAND | wxALL, 1);
        // The field is hidden, not left out, because the completion handler and the event bindings
        // below attach to it in either layout.
        edit_->Hide();
        sizer->Add(button_, 0, wxEXPAND, 0);
    }
    SetSizer(sizer);

    completion_ = std::make_unique<AutoCompleteHandler>(edit_);
    // The handler gets a bare pointer to a model that completionModel_ keeps alive, which fixes
    // the order of teardown in the destructor.
    completion_->setModel(completionModel_.get());
    completion_->setRenderer(RCPtr<IGridCellRenderer>(new ColourGridCellRenderer(this, &completionColourOf)));
    completion_->itemChosen.connect(this, &ColourPicker::onCompletionChosen);

    colour_.addObserver(this);

    button_->clicked.connect(this, &ColourPicker::showDialog);
    edit_->Bind(wxEVT_KEY_DOWN, &ColourPicker::onKey, this);
    // Key-down events do not propagate to the parent window, so the handler is bound to the field
    // and to the picker itself; with one binding the keys would work for only one of them.
    Bind(wxEVT_KEY_DOWN, &ColourPicker::onKey, this);
    edit_->Bind(wxEVT_MOUSEWHEEL, &ColourPicker::onWheel, this);
    edit_->editingFinished.connect(this, [this] { onTextFinished(); });
    edit_->textEdited.connect(this, [this] { onTextEdited(); });

    SetInitialSize(wxSize(42 * h, h));
}

ColourPicker::~ColourPicker()
{
    colour_.removeObserver(this);
    // Members are destroyed in reverse order of declaration, so completionModel_ would go before
    // completion_. Resetting the handler here ends it while its model and the text field still
    // exist.
    completion_.reset();
}

ColourModel* ColourPicker::colourModel() const
{
    return groupModel_.get();
}

void ColourPicker::colourChanged(IColourSource* source)
{
    // Only a notice from colour_ repaints the swatch here, and the text is left as it is. Notices
    // from other sources, compared by address, go to the base class.
    if (source == &colour_) {
        Refresh();
        swatch_->Refresh();
        return;
    }
    Panel::colourChanged(source);
}

// Writes the held colour's name over whatever the field contains, so it also serves to throw away
// typed text that was not accepted.
void ColourPicker::showColour()
{
    String name;
    colour_.getName(name);
    setText(name);
    Refresh();
    swatch_->Refresh();
}

void ColourPicker::setColour(const SmartColour& colour)
{
    SmartColour copy(colour);
    // Only a colour without a source is looked up by value. A match at index 3 makes the copy
    // refer to named entry 3; a negative index leaves it a plain value.
    if (!colour.source()) {
        ColourGroup& named = ColourGroupStatic::namedInstance();
        const int index = named.indexOfColour(colour.value());
        if (index >= 0)
            copy.setSource(named.get(index));
    }
    // The comparison uses the copy after the lookup, so a plain value equal to the held named
    // colour counts as unchanged and neither enters the recent colours nor emits the signal.
    if (colour_ == copy) {
        showColour();
        return;
    }
    colour_.assign(copy);
    if (groupModel_)
        groupModel_->addRecentColour(colour_);
    showColour();
    // Emitted last, so that a listener finds the held colour, the recent colours and the text
    // already up to date.
    colourChangedSignal.emit(colour_);
}

void ColourPicker::setColourAndDefault(const SmartColour& colour)
{
    // setColour emits a signal whose listeners may destroy the picker, so the guard is tested
    // before any member is touched again.
    GuardedPtr<ColourPicker> self(this);
    setColour(colour);
    if (!self)
        return;
    // Reached for an unchanged colour too, since the default can differ even when the colour does
    // not.
    colour_.copyDefault(colour);
    edit_->SelectAll();
}

void ColourPicker::setText(const String& text)
{
    edit_->setValue(text);
}

// One size shared by all pickers. wxDefaultSize marks that no dialog has ended with OK yet, and
// the dialog then keeps its fitted size.
wxSize& ColourPicker::rememberedDialogSize()
{
    static wxSize size = wxDefaultSize;
    return size;
}

// Creates the dialog on the heap as a child of the picker, hands it the held colour, runs it
// modally and feeds the result back through setColour, so the usual lookup, recent colours and
// signal apply.
void ColourPicker::showDialog()
{
    const String title = dialogTitle_.empty() ? translate("Pick Colour") : dialogTitle_;
    auto* dialog = new ColourPickerDialog(this, title);
    wxWeakRef<ColourPickerDialog> weak(dialog);
    dialog->setColour(colour_);
    if (rememberedDialogSize() != wxDefaultSize) {
        dialog->SetSize(rememberedDialogSize());
        dialog->CentreOnParent(wxBOTH);
    }
    GuardedPtr<ColourPicker> self(this);
    const int answer = dialog->ShowModal();
    // Other events run during the modal loop, so the picker or the dialog can be gone when it
    // returns. Both are tested before the size and the colour are read.
    if (self && weak && answer == wxID_OK) {
        rememberedDialogSize() = weak->GetSize();
        // The colour is copied out of the dialog, so it does not depend on the dialog while
        // setColour runs its listeners.
        const SmartColour chosen(weak->colour());
        setColour(chosen);
    }
    if (weak)
        weak->Destroy();
}

void ColourPicker::DoSetToolTip(wxToolTip* tip)
{
    // The text is read first because the base class takes over the tip object. A null tip gives an
    // empty text, which removes the tips of both children.
    const wxString text = tip ? tip->GetTip() : wxString();
    Panel::DoSetToolTip(tip);
    if (text.empty()) {
        edit_->UnsetToolTip();
        swatch_->UnsetToolTip();
    } else {
        edit_->SetToolTip(text);
        swatch_->SetToolTip(text);
    }
}

void ColourPicker::onSwatchPaint(wxDC& dc)
{
    // The invalid source stands for no colour: only the black outline is drawn and the background
    // shows through.
    if (colour_.source() == &InvalidColourSource::instance())
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    else
        dc.SetBrush(wxBrush(colour_.colour()));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(wxPoint(0, 0), swatch_->GetClientSize());
}

// The order of the tests matters: Escape comes first, then the completion handler may claim the
// key, and only what it leaves reaches the picker's own shortcuts. Keys that nothing here uses are
// skipped on to the control.
void ColourPicker::onKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE) {
        completion_->hidePopup();
        const SmartColour current(colour_);
        // Setting the held colour again restores its name in the field, dropping an unfinished
        // edit.
        setColour(current);
        edit_->SelectAll();
        return;
    }
    if (completion_->takesKey(event)) {
        completion_->onKey(event);
        return;
    }
    if (((code == WXK_UP || code == WXK_DOWN) && event.AltDown()) || code == WXK_F2 || code == WXK_F4) {
        showDialog();
        return;
    }
    if (code == WXK_UP || code == WXK_DOWN)
        return; // swallowed
    // The field has wxWANTS_CHARS, so Tab arrives as an ordinary key and the focus has to be moved
    // by hand. With passTab_ off the key goes on to the control.
    if (code == WXK_TAB && passTab_) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
}

void ColourPicker::onWheel(wxMouseEvent& event)
{
    // Small rotations are summed until they make a full step. With a delta of 120, three turns of
    // 50 give 150: one step is taken and 30 stays for the next event. Division truncates toward
    // zero, so -250 gives -2 steps and leaves -10.
    wheelRest_ += event.GetWheelRotation();
    // A delta that is not positive is replaced by 120, which also keeps the division below from
    // dividing by zero.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    if (std::abs(wheelRest_) < delta)
        return;
    const int steps = wheelRest_ / delta;
    wheelRest_ -= steps * delta;
    if (completion_->isPopupShown())
        completion_->moveSelection(-steps);
}

void ColourPicker::onTextEdited()
{
    // Showing the popup and setting the focus can move the caret, so its position is saved first
    // and restored last; typing then goes on where it was.
    const long insertion = edit_->GetInsertionPoint();
    completion_->showPopup(edit_->getValue(), GetScreenRect());
    edit_->SetFocus();
    edit_->SetInsertionPoint(insertion);
}

void ColourPicker::onCompletionChosen(const ModelIndex& index)
{
    const SmartColour chosen = completionModel_->colourAt(index);
    if (chosen.source() != &InvalidColourSource::instance())
        setColour(chosen);
}

// Tries the readings in order: the held name, a named colour, a colour's text form. The first that
// fits ends the method; otherwise the text is refused.
void ColourPicker::onTextFinished()
{
    const String typed = edit_->getValue();
    String held;
    colour_.getName(held);
    if (typed == held) {
        setText(typed);
        return;
    }
    // a named colour's full name (any case) or a colour's text form is read as that colour
    ColourGroup& named = ColourGroupStatic::namedInstance();
    int index = named.indexOfName(typed);
    String name;
    // The loop runs only when the direct lookup failed, and its index test stops it at the first
    // name that matches without regard to case.
    for (int i = 0; index < 0 && i < named.size(); ++i) {
        named.get(i)->getName(name);
        if (name.CmpNoCase(typed) == 0)
            index = i;
    }
    if (index >= 0) {
        setColour(SmartColour(named.get(index)));
        return;
    }
    Rgba read = opaqueBlack;
    // Blank text is not handed to the parser and goes straight to the refusal below.
    if (!typed.Strip(wxString::both).empty() && colourFromText(typed.Strip(wxString::both), read)) {
        setColour(SmartColour(read));
        return;
    }
    // any other text names no colour: said, and the held colour's name shown again
    if (completion_)
        completion_->hidePopup();
    showColour();
    const String field = fieldName_.empty() ? translate("the colour") : fieldName_;
    noteRefusedValue();
    // The message is shown after the current event has been handled. The lambda holds copies of
    // both strings and does not use the picker.
    CallAfter([typed, field] { sayRefusedValue(typed, field); });
}

// --- the dialog

namespace {

/// The cell a selection is focused on.
ModelIndex focusOf(const ModelSelection& cells)
{
    // Without a valid current cell the first selected one is used, so the selection must not be
    // empty; the callers test that first.
    return cells.current().isValid() ? cells.current() : cells.at(0);
}

} // namespace

struct ColourPickerDialog::Page
{
    RefCountedGuardedPtr<ColourModelGroupModel> model;
    // Not owned here: the grid is a child window of the tab control's page area, which deletes it.
    ModelGrid* grid = nullptr;
    std::unique_ptr<GridKbdFindController> find;
};

ColourPickerDialog::ColourPickerDialog(wxWindow* parent, const String& title)
    : Dialog(parent, title, wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER)
    , swatchModel_(new ColourSwatchModel)
{
    // Pixel sizes below are written for 96 dpi and scaled. At 144 dpi the factor is 1.5 and the
    // tabs get a minimum of 450 by 525.
    const double s = getDpi(parent) / 96.0;
    const int spacing = defaultSpacing();
    tabs_ = new TabControl(this, 6);
    tabs_->SetMinSize(wxSize(int(300 * s), int(350 * s)));

    for (auto& model : makeColourGroupModels()) {
        auto page = std::make_unique<Page>();
        page->model = model;
        page->grid = new ModelGrid(tabs_->pages(), wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
        page->grid->setModel(model.get());
        page->grid->setDefaultRenderer(RCPtr<IGridCellRenderer>(new ColourGridCellRenderer(this, &groupPageColourOf)));
        page->grid->setStretchLastColumn(true);
        page->grid->SetInitialSize(wxSize(int(300 * s), int(300 * s)));
        page->find = std::make_unique<GridKbdFindController>();
        page->find->attach(page->grid);
        // The Page lives on the heap and only its unique_ptr moves into pages_, so this pointer
        // stays valid for the handler when the vector grows.
        Page* raw = page.get();
        page->grid->selectionChanged.connect(this, [this, raw](const ModelSelection& cells) { onPageSelection(*raw, cells); });
        page->grid->indexActivated.connect(this, [this] { accept(); });
        page->grid->Bind(wxEVT_KEY_DOWN, &ColourPickerDialog::onPageKey, this);
        // The viewport is a window of its own and key-down events do not propagate, so it needs
        // the binding as well as the grid.
        page->grid->viewport()->Bind(wxEVT_KEY_DOWN, &ColourPickerDialog::onPageKey, this);
        TabInfo info;
        info.title = model->group()->title();
        info.closable = false;
        tabs_->addPage(page->grid, info);
        pages_.push_back(std::move(page));
    }
    tabs_->currentChanged.connect(this, &ColourPickerDialog::onTabChanged);

    strip_ = new ModelGrid(this, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    strip_->setModel(swatchModel_.get());
    strip_->setAxesSpacing(1);
    strip_->setRowSize(float(14 * s));
    const std::vector<int> columns(16, int(20 * s));
    strip_->setColumnSizes(columns.data(), int(columns.size()));
    // Each of the 16 columns takes 20 units plus 1 of spacing, with 4 pixels extra: 340 pixels at
    // 96 dpi.
    strip_->SetMinSize(wxSize(int(16 * 21 * s + 4), int(130 * s)));
    strip_->enableToolTips(true);
    strip_->selectionChanged.connect(this, [this](const ModelSelection& cells) {
        if (!cells.isEmpty())
            chooseStripCell(focusOf(cells), false);
    });
    strip_->indexActivated.connect(this, [this](ModelIndex index) { chooseStripCell(index, true); });

    custom_ = new Button(this, translate("&Custom..."));
    reset_ = new Button(this, translate("Reset to &Default"));
    custom_->clicked.connect(this, &ColourPickerDialog::onCustom);
    Bind(wxEVT_CHAR_HOOK, &ColourPickerDialog::onDialogKey, this);
    reset_->clicked.connect(this, &ColourPickerDialog::resetToDefault);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(custom_, 0, wxRIGHT, spacing);
    actions->Add(reset_, 0, 0, 0);
    actions->AddStretchSpacer();
    auto* answers = new wxBoxSizer(wxHORIZONTAL);
    answers->AddStretchSpacer();
    answers->Add(createOkButton(this), 0, wxRIGHT, spacing);
    answers->Add(createCancelButton(this), 0, 0, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND | wxALL, spacing);
    sizer->Add(strip_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    sizer->Add(actions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    sizer->Add(new LabelDivider(this, String()), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    sizer->Add(answers, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, spacing);
    SetSizerAndFit(sizer);
}

// Defaulted here and not in the header because destroying pages_ needs the complete Page type.
ColourPickerDialog::~ColourPickerDialog() = default;

ModelGrid* ColourPickerDialog::pageGrid(int page) const
{
    return page >= 0 && page < int(pages_.size()) ? pages_[std::size_t(page)]->grid : nullptr;
}

void ColourPickerDialog::setColour(const SmartColour& colour)
{
    colour_.assign(colour);
    colour_.copyDefault(colour);
    // If no page lists the colour, the loop ends with the current tab and the selections
    // untouched, while colour_ still holds the new colour.
    for (std::size_t i = 1; i < pages_.size(); ++i) { // the recent colours are left out
        Page& page = *pages_[i];
        const ModelIndex row = page.model->indexOf(colour_);
        if (!row.isValid())
            continue;
        tabs_->selectPage(page.grid);
        page.grid->setSelection(ModelSelection(row));
        page.grid->ensureCellVisible(row.row(), 0);
        page.grid->SetFocus();
        return;
    }
}

void ColourPickerDialog::onPageSelection(Page& page, const ModelSelection& cells)
{
    if (cells.isEmpty())
        return;
    const SmartColour chosen = page.model->colourAt(focusOf(cells));
    // A cell with the invalid source has no colour to offer, so the dialog keeps the one it had.
    if (chosen.source() != &InvalidColourSource::instance())
        colour_.assign(chosen);
}

// Raises a button event with wxID_OK in the dialog's name, so Enter and activating a cell take the
// path of an OK click.
void ColourPickerDialog::accept()
{
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(this);
    runGuarded(event);
}

void ColourPickerDialog::onPageKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        accept();
        return;
    }
    const int index = tabs_->currentIndex();
    if (code == WXK_LEFT || code == WXK_NUMPAD_LEFT) {
        // The index is clamped at both ends, so Left on the first tab and Right on the last do not
        // wrap round. The key is not skipped, so the grid does not use it as well.
        tabs_->selectIndex(std::max(index - 1, 0));
        tabs_->Layout();
        return;
    }
    if (code == WXK_RIGHT || code == WXK_NUMPAD_RIGHT) {
        tabs_->selectIndex(std::min(index + 1, tabs_->pageCount() - 1));
        tabs_->Layout();
        return;
    }
    event.Skip();
}

// Arriving at a page makes its selected colour the dialog's colour, as if it had just been
// selected. A page without a selection leaves colour_ alone.
void ColourPickerDialog::onTabChanged(wxWindow* window)
{
    for (const auto& page : pages_) {
        if (page->grid != window)
            continue;
        const ModelSelection cells = page->grid->selectionFor(page->grid->model());
        if (!cells.isEmpty()) {
            const SmartColour chosen = page->model->colourAt(focusOf(cells));
            if (chosen.source() != &InvalidColourSource::instance())
                colour_.assign(chosen);
        }
        wxWeakRef<ModelGrid> grid(page->grid);
        // The focus is set after the tab change has been handled, and the weak reference covers a
        // grid destroyed in the meantime.
        CallAfter([grid] {
            if (grid)
                grid->SetFocus();
        });
    }
}

void ColourPickerDialog::chooseStripCell(const ModelIndex& index, bool acceptIt)
{
    // A strip cell without a colour does nothing, even when activated, so the dialog stays open.
    const SmartColour chosen = swatchModel_->colourAt(index);
    if (chosen.source() == &InvalidColourSource::instance())
        return;
    SmartColour keep(colour_); // setColour takes the default too: keep the picker's
    setColour(chosen);
    colour_.copyDefault(keep);
    if (acceptIt)
        accept();
}

// Custom... and Cancel share their mnemonic letter, and the toolkit only moves the focus between
// buttons that share one: the letter presses Custom... (Cancel keeps Escape).
void ColourPickerDialog::onDialogKey(wxKeyEvent& event)
{
    wxString shown;
    // The letter comes from the label, so it follows the translation: "&Custom..." gives mark 0 in
    // "Custom...", hence C. A label without a mnemonic gives a negative mark and the key is passed
    // on.
    const int mark = wxControl::FindAccelIndex(custom_->GetLabel(), &shown);
    // Control is excluded because AltGr can be reported as Control plus Alt, and such a key is
    // meant as a character.
    const bool plainAlt = event.AltDown() && !event.ControlDown() && !event.RawControlDown() && !event.MetaDown();
    if (plainAlt && mark >= 0 && custom_->IsEnabled()
        && wxToupper(event.GetKeyCode()) == wxToupper(shown[std::size_t(mark)].GetValue())) {
        onCustom();
        return;
    }
    event.Skip();
}

void ColourPickerDialog::onCustom()
{
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(colour_.colour());
    wxColourDialog dialog(this, &data);
    dialog.Centre();
    // Cancelling the system dialog returns to this one with the colour unchanged; only a confirmed
    // colour ends both.
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxColour chosen = dialog.GetColourData().GetColour();
    colour_.setColour(Rgba { chosen.Red(), chosen.Green(), chosen.Blue(), chosen.Alpha() });
    EndModal(wxID_OK);
}

void ColourPickerDialog::resetToDefault()
{
    colour_.resetToDefault();
    // EndModal is valid only during a modal run. Otherwise just the return code is set and the
    // dialog is not closed here.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

} // namespace vork::gui::wx
