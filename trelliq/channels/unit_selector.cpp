/*
 * Lets the user choose a unit with its quantity, either in a one-line field or in the dialog
 * behind its button. A chosen completion row, a committed text and the dialog's OK all end in
 * setValue, which stores and shows the value and then signals it, but only when it differs from
 * the current one. The completion rows are built from the catalogue and the quantity filter, so a
 * change of either rebuilds them. In the dialog, selecting a quantity loads its units, and
 * selecting a unit completes the result that the field reads after OK. The grids show lists that
 * belong to the catalogue, so the dialog detaches them before it lets go of its references.
 */
#include "trelliq/channels/unit_selector.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "trelliq/common/html_frame.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/splitter.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

using namespace vork::gui::wx;

// --- the selector

UnitSelector::UnitSelector(wxWindow* parent, long style, const vork::UnitAndQuantity& value)
    : ButtonEdit(parent, value.unit, L"...", style), value_(value), dialogTitle_(vork::translate(L"Select Units"))
{
    // The sizes follow the font: a text height of 16 gives h = 24, hence a 24 x 24 button and an
    // edit part at least 48 wide.
    const int h = textHeight() + 8;
    button()->SetMinSize(wxSize(h, h));
    edit()->SetMinSize(wxSize(2 * h, -1));
    SetMinSize(wxSize(2 * h, h));
    button()->InvalidateBestSize();
    edit()->InvalidateBestSize();
    GetSizer()->Fit(this);
    SetSize(wxSize(static_cast<int>(dpiScale(this, 120)), h));

    completion_ = std::make_unique<AutoCompleteHandler>(edit());
    // Matching goes by the row number in units_ and not by the row's displayed text, so the
    // handler's model and units_ must be the same object.
    completion_->setMatchItem(
        [this](const vork::String& typed, const vork::ModelIndex& index) { return units_.matches(index.row(), typed); });
    completion_->setModel(&units_);
    completion_->itemChosen.connect(this, [this](vork::ModelIndex index) {
        if (const Unit* unit = units_.unitAt(index.row()))
            setValue(vork::UnitAndQuantity { unit->plainSymbol, unit->quantity });
    });
    button()->clicked.connect(this, [this] { openDialog(); });
    edit()->Bind(wxEVT_KEY_DOWN, &UnitSelector::onKey, this);
    edit()->textEdited.connect(this, [this](vork::String text) {
        // The caret is put back where it was before the popup opened, so that typing continues at
        // the same place.
        const long insertion = edit()->GetInsertionPoint();
        completion_->showPopup(text, GetScreenRect());
        edit()->SetInsertionPoint(insertion);
    });
    edit()->textCommitted.connect(this, [this](vork::String text) { commitText(text); });
}

UnitSelector::~UnitSelector()
{
    // units_ is declared after completion_ and would be destroyed first, while the handler still
    // points at it. Resetting the handler here keeps that order from mattering.
    completion_.reset();
    // dialog_ is a weak reference and reads null once the dialog is gone, so a dialog that was
    // already destroyed is not touched.
    if (UnitSelectorDialog* dialog = dialog_.get())
        dialog->Destroy();
}

void UnitSelector::onKey(wxKeyEvent& event)
{
    // While the popup is open it gets the keys and the edit does not; otherwise Skip lets the edit
    // handle them as usual.
    if (completion_->isPopupShown())
        completion_->onKey(event);
    else
        event.Skip();
}

void UnitSelector::setCatalogue(const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue)
{
    catalogue_ = catalogue;
    // Only the completion rows change here. The text and the tooltip stay as they are until the
    // next showValue.
    rebuildCandidates();
}

void UnitSelector::setQuantityFilter(const vork::String& quantity)
{
    if (quantity == quantityFilter_)
        return;
    quantityFilter_ = quantity;
    rebuildCandidates();
}

void UnitSelector::rebuildCandidates()
{
    // The handler is detached while the rows are replaced, so it does not work on a half-built
    // list. Without a catalogue the list is attached again empty.
    completion_->setModel(nullptr);
    units_.clear();
    if (UnitQuantityModel* catalogue = catalogue_.get())
        units_.fill(*catalogue, quantityFilter_);
    completion_->setModel(&units_);
}

void UnitSelector::setValue(const vork::UnitAndQuantity& value)
{
    // An equal value returns before anything is redrawn, so a caller that needs the text restored
    // has to call showValue itself.
    if (value == value_)
        return;
    // The value is stored and shown before the signal goes out, so a listener that calls value()
    // already gets the new one.
    showValue(value);
    valueChanged.emit(value_);
}

vork::String UnitSelector::shownText(const vork::UnitAndQuantity& value) const
{
    // the unit's symbol, and its quantity's name where the field offers several quantities
    if (UnitQuantityModel* catalogue = catalogue_.get()) {
        const int row = catalogue->findQuantity(value.quantity);
        const UnitQuantity* quantity = row >= 0 ? catalogue->at(row).get() : nullptr;
        if (const Unit* unit = quantity ? quantity->findUnit(value.unit) : nullptr) {
            // A unit without a display symbol is shown by its plain one. With the symbol "km/h"
            // and a quantity named "Speed", the field reads "km/h (Speed)" without a filter and
            // "km/h" with one.
            const vork::String symbol = unit->symbol.empty() ? unit->plainSymbol : unit->symbol;
            return quantityFilter_.empty() ? symbol + " (" + quantity->name() + ")" : symbol;
        }
    }
    return value.text();
}

void UnitSelector::showValue(const vork::UnitAndQuantity& value)
{
    value_ = value;
    edit()->setValue(shownText(value_));
    // Stays empty without a catalogue, for an unknown quantity and for an unknown unit, so the
    // tooltip of the previous unit does not linger.
    vork::String tip;
    if (UnitQuantityModel* catalogue = catalogue_.get()) {
        const int row = catalogue->findQuantity(value_.quantity);
        if (row >= 0 && catalogue->at(row))
            tip = unitToolTip(catalogue->at(row)->findUnit(value_.unit), catalogue->at(row).get());
    }
    edit()->SetToolTip(tip);
}

void UnitSelector::commitText(const vork::String& text)
{
    UnitQuantityModel* catalogue = catalogue_.get();
    // the shown text unchanged keeps the value (its symbol may name a unit of another quantity too)
    if (!text.empty() && text == shownText(value_)) {
        showValue(value_);
        return;
    }
    // Without a catalogue no text can be resolved to a unit, so this case is handled before the
    // lookup dereferences the pointer.
    if (text.empty() || !catalogue) {
        setValue(vork::UnitAndQuantity());
        return;
    }
    vork::String quantity;
    if (const Unit* unit = findUnitByPath(text, *catalogue, quantity)) {
        const vork::UnitAndQuantity chosen { unit->plainSymbol, quantity };
        // Typing another spelling of the current unit, such as its "quantity:key" form, finds the
        // same value. setValue would return at once and leave the typed text standing, so
        // showValue puts the usual text back.
        if (chosen == value_)
            showValue(value_);
        else
            setValue(chosen);
        return;
    }
    // The text names no unit: the field goes back to its value and nothing is signalled.
    showValue(value_);
}

void UnitSelector::openDialog()
{
    auto* dialog = new UnitSelectorDialog(this, dialogTitle_, catalogue_, quantityFilter_);
    dialog_ = dialog;
    dialog->setValue(value_);
    const int answer = dialog->ShowModal();
    // The weak reference is tested before the result is read, because the dialog may have been
    // destroyed while its modal loop ran. Any other answer leaves the value alone.
    if (answer == wxID_OK && dialog_.get())
        setValue(dialog->result());
    // Asked again because setValue has run the listeners of valueChanged in the meantime.
    if (UnitSelectorDialog* still = dialog_.get())
        still->Destroy();
}

// --- the dialog

namespace {

// The two layouts have different default widths, 400 and 220, so each remembers its own geometry.
const wchar_t* const kGeometryWithQuantity = L"UnitSelectorDialog/geometry/withQuantity";
const wchar_t* const kGeometryUnitsOnly = L"UnitSelectorDialog/geometry/unitsOnly";
const wchar_t* const kSplitterKey = L"UnitSelectorDialog/splitter/main";

ModelGridAuto* makeListGrid(wxWindow* parent)
{
    auto* grid = new ModelGridAuto(parent, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    grid->setSelectionMode(1);
    grid->setStretchLastColumn(true);
    return grid;
}

} // namespace

UnitSelectorDialog::UnitSelectorDialog(wxWindow* parent, const vork::String& title,
    const vork::RefCountedGuardedPtr<UnitQuantityModel>& catalogue, const vork::String& fixedQuantity,
    vork::Settings* settings)
    : Dialog(parent, title, wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX), catalogue_(catalogue),
      fixedQuantity_(fixedQuantity), settings_(settings)
{
    wxWindow* gridArea = nullptr;
    // With a fixed quantity, splitter_ and quantitiesGrid_ stay null, and the rest of the class
    // tests these pointers to tell the layouts apart. The units grid gets no model here;
    // selectQuantity supplies it.
    if (fixedQuantity_.empty()) {
        splitter_ = new Splitter(this);
        quantitiesGrid_ = makeListGrid(splitter_);
        unitsGrid_ = makeListGrid(splitter_);
        splitter_->split(quantitiesGrid_, unitsGrid_, 1);
        quantitiesGrid_->setModel(catalogue_.get());
        gridArea = splitter_;
    } else {
        unitsGrid_ = makeListGrid(this);
        gridArea = unitsGrid_;
    }
    infoButton_ = new Button(this, App::findThemedIcon(L"info.png"), vork::String());
    noneButton_ = new Button(this, App::findThemedIcon(L"minus.png"), vork::translate(L"None"));
    okButton_ = createOkButton(this);
    cancelButton_ = createCancelButton(this);

    const int s = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(gridArea, 1, wxEXPAND | wxALL, s);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(infoButton_, 0, wxEXPAND);
    row->AddSpacer(s);
    row->Add(noneButton_, 0, wxEXPAND);
    row->AddStretchSpacer();
    row->Add(okButton_, 0, wxEXPAND);
    row->AddSpacer(s);
    row->Add(cancelButton_, 0, wxEXPAND);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, s);
    SetSizer(column);
    SetSize(fixedQuantity_.empty() ? dpiScaleSize(this, 400, 350) : dpiScaleSize(this, 220, 350));
    CentreOnParent(wxBOTH);

    if (quantitiesGrid_) {
        // An empty or invalid selection is ignored, so the units last shown and the result stay.
        quantitiesGrid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) {
            if (!selection.isEmpty() && selection.at(0).isValid())
                selectQuantity(selection.at(0).row());
        });
    }
    findUnit_ = std::make_unique<GridKbdFindController>();
    findUnit_->attach(unitsGrid_);
    if (quantitiesGrid_) {
        findQuantity_ = std::make_unique<GridKbdFindController>();
        findQuantity_->attach(quantitiesGrid_);
    }
    unitsGrid_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onUnitSelected(); });
    // Activating a unit runs the same OK command as the button, so both ways of accepting end
    // alike.
    unitsGrid_->indexActivated.connect(this, [this](vork::ModelIndex) {
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        runGuarded(event);
    });
    // Enter answers Ok wherever the focus is
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The hook sees the key before the focused control does. Returning without Skip keeps a
        // grid from also acting on Enter, while a disabled OK button or a held modifier lets the
        // key through.
        const int key = event.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE
            && okButton_->IsEnabled()) {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(okButton_);
            okButton_->GetEventHandler()->ProcessEvent(ok);
            return;
        }
        event.Skip();
    });
    infoButton_->clicked.connect(this, [this] { showOverview(); });
    noneButton_->clicked.connect(this, [this] { accept(vork::UnitAndQuantity()); });
    // the keyboard starts in the list: the units of the value's quantity, else the quantities (a value
    // without one shows the unitless quantity's one unit, where a typed quantity found nothing)
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        auto focusList = [this] {
            // A value of a known quantity with units starts in the units grid, an empty value in
            // the quantities. With a fixed quantity there is no second list, so noQuantity_ has no
            // effect and the units grid gets the focus even when it is empty.
            const bool units = unitsGrid_->model() && unitsGrid_->model()->rowCount() > 0 && !(noQuantity_ && quantitiesGrid_);
            ModelGridAuto* list = units ? unitsGrid_ : quantitiesGrid_;
            if (!list)
                list = unitsGrid_;
            list->viewport()->SetFocus();
        };
        focusList();
        // Repeated once the pending events are handled, in case showing the dialog moves the focus
        // after this handler.
        CallAfter(focusList);
    });

    // The constructor's parameter hides the method of the same name, hence the explicit this.
    const vork::String geometry = this->settings().getValue(geometryKey()).toString();
    if (!geometry.empty())
        vork::restoreWindowGeometry(this, geometry);
    // the kept size never cuts off the buttons, and the dialog opens over its parent
    SetMinSize(GetBestSize());
    wxSize size = GetSize();
    // IncTo raises only the dimension that is too small: a kept size of 300 x 100 with a minimum
    // of 280 x 200 becomes 300 x 200.
    size.IncTo(GetMinSize());
    SetSize(size);
    CentreOnParent(wxBOTH);
    if (splitter_) {
        const vork::String split = this->settings().getValue(kSplitterKey).toString();
        if (!split.empty())
            splitter_->restoreState(split);
    }
}

UnitSelectorDialog::~UnitSelectorDialog()
{
    // The find controllers are attached to the grids, so they go first, while the grids still
    // exist.
    findUnit_.reset();
    findQuantity_.reset();
    vork::Settings& store = settings();
    // Written on every close, whether the dialog was accepted or cancelled.
    store.setValue(geometryKey(), vork::Variant(vork::windowGeometryText(this)));
    if (splitter_)
        store.setValue(kSplitterKey, vork::Variant(splitter_->saveState()));
    // An exception that left the destructor would end the program, so a failed save is swallowed.
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes them
    }
    // The grids are child windows and outlive this body: the base class destroys them after
    // catalogue_ and currentUnits_ have been released. Detaching now keeps them from reaching into
    // lists that may be gone by then.
    unitsGrid_->setModel(nullptr);
    if (quantitiesGrid_)
        quantitiesGrid_->setModel(nullptr);
}

vork::String UnitSelectorDialog::geometryKey() const
{
    return fixedQuantity_.empty() ? kGeometryWithQuantity : kGeometryUnitsOnly;
}

vork::Settings& UnitSelectorDialog::settings() const
{
    return settings_ ? *settings_ : vork::gui::wx::theApp->settings();
}

void UnitSelectorDialog::selectQuantity(int row)
{
    UnitQuantityModel* catalogue = catalogue_.get();
    if (!catalogue || !catalogue->validRow(row) || !catalogue->at(row))
        return;
    UnitQuantity& quantity = *catalogue->at(row);
    result_.quantity = quantity.id();
    currentUnits_ = vork::RefCountedGuardedPtr<UnitListModel>(&quantity.units());
    // Setting the model again is avoided when the list is already shown, so setValue can call this
    // after the selection signal has done the same work.
    if (unitsGrid_->model() != currentUnits_.get())
        unitsGrid_->setModel(currentUnits_.get());
    // A new quantity starts at its first unit, so the result does not pair it with the unit of the
    // quantity before. The direct call below takes that unit even if the grid reports no change
    // because row 0 was selected already.
    unitsGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    onUnitSelected();
}

void UnitSelectorDialog::onUnitSelected()
{
    UnitListModel* units = currentUnits_.get();
    const vork::ModelSelection& selection = unitsGrid_->selection();
    if (!units || selection.isEmpty())
        return;
    const int row = selection.at(0).row();
    if (units->validRow(row))
        result_.unit = units->at(row).plainSymbol;
}

void UnitSelectorDialog::setValue(const vork::UnitAndQuantity& requested)
{
    vork::UnitAndQuantity value = requested;
    // The foreign unit is dropped along with its quantity, since its key means nothing in the
    // fixed one.
    if (!fixedQuantity_.empty() && value.quantity != fixedQuantity_)
        value = vork::UnitAndQuantity { vork::String(), fixedQuantity_ };
    UnitQuantityModel* catalogue = catalogue_.get();
    const int row = catalogue ? catalogue->findQuantity(value.quantity) : -1;
    noQuantity_ = row < 0 || value.quantity.empty() || value.quantity == L"unitless";
    // With an unknown quantity the first quantity is selected, and its selection signal is what
    // loads the units.
    if (row < 0) {
        if (quantitiesGrid_)
            quantitiesGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
        unitsGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
        return;
    }
    if (quantitiesGrid_) {
        quantitiesGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(row, 0)));
        quantitiesGrid_->ensureIndexVisible(vork::ModelIndex(row, 0));
    }
    // The selection signal may already have done this; doing it again changes nothing.
    selectQuantity(row);
    UnitListModel* units = currentUnits_.get();
    if (!units)
        return;
    // selectQuantity has already chosen the first unit, so a unit key that is not in the list
    // leaves that row selected.
    for (int u = 0; u < units->size(); ++u) {
        if (units->at(u).plainSymbol == value.unit) {
            unitsGrid_->setSelection(vork::ModelSelection(vork::ModelIndex(u, 0)));
            unitsGrid_->ensureIndexVisible(vork::ModelIndex(u, 0));
            onUnitSelected();
            break;
        }
    }
}

void UnitSelectorDialog::accept(const vork::UnitAndQuantity& value)
{
    // Set past the grids, whose selection stays as it is. It has to precede the OK command,
    // because openDialog reads the result once the dialog has ended.
    result_ = value;
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    runGuarded(event);
}

wxWindow* UnitSelectorDialog::showOverview()
{
    const vork::String product = vork::appTitle;
    auto* frame = new HtmlFrame(this, vork::FormatArgs(vork::translate(L"Unit Info - %1")).arg(product).str());
    if (UnitQuantityModel* catalogue = catalogue_.get())
        frame->setPage(unitsOverviewHtml(*catalogue, product));
    else
        frame->setPage(unitsOverviewHtml(UnitQuantityModel(), product));
    frame->Show();
    return frame;
}
