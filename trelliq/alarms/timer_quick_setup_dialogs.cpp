// The speed range and distance dialogs of the timer quick setup.
#include "trelliq/alarms/timer_quick_setup_dialogs.h"

#include <wx/sizer.h>

#include <utility>

#include "platform/ui/ui.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/gui/window_help.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

// Each dialog has its own settings key, so the size and place of one never carry over to the
// other.
const wchar_t* const kDistanceGeometryKey = L"DistanceTimerDialog/geometry";
const wchar_t* const kSpeedGeometryKey = L"SpeedTimerDialog/geometry";
// An index into the distance dialog's unitList_: Metres 0, Kilometers 1, Miles 2, Feet 3. It
// serves both as the first choice and as the fallback in speedUnit(), so it has to move along if
// that list is reordered.
constexpr int kMilesPosition = 2;

// Without an application object, or with no stored text under the key, the window keeps the size
// and centred position its constructor has just given it.
void restoreQuickSetupGeometry(wxWindow* window, const wchar_t* key)
{
    if (!theApp)
        return;
    const vork::String geometry = theApp->settings().getValue(key).toString();
    if (!geometry.empty())
        vork::restoreWindowGeometry(window, geometry);
}

// Called from the dialogs' destructor bodies, where the window base still exists and can be
// measured. It runs however the dialog was closed, so cancelling keeps a new size too.
void saveQuickSetupGeometry(wxWindow* window, const wchar_t* key)
{
    if (theApp)
        theApp->settings().setValue(key, vork::Variant(vork::windowGeometryText(window)));
}

// Return in any field presses the row's OK.
wxSizer* okCancelRow(Dialog* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Takes up the spare width, which keeps both buttons at the right edge when the dialog is
    // widened.
    row->AddStretchSpacer();
    Button* ok = createOkButton(parent);
    parent->setEnterButton(ok);
    row->Add(ok, 0);
    row->Add(createCancelButton(parent), 0, wxLEFT, defaultSpacing());
    return row;
}

} // namespace

// --- distance

DistanceTimerDialog::DistanceTimerDialog(wxWindow* parent)
    : Dialog(parent, vork::translate("Distance Timer"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The order matters: a position in this list is the value kept by the combo box. The symbols
    // are more than labels, as speedUnit() builds its unit text from them.
    unitList_ = { { vork::translate("Metres"), "m" }, { vork::translate("Kilometers"), "km" },
        { vork::translate("Miles"), "mi" }, { vork::translate("Feet"), "ft" } };
    label_ = new Label(this, vork::translate("Distance"));
    distance_ = new DoubleEdit(this, 0.25);
    units_ = new DataBoundComboBoxNative<int>(this);
    for (std::size_t i = 0; i < unitList_.size(); ++i)
        units_->appendValue(unitList_[i].name, static_cast<int>(i));
    units_->selectValue(kMilesPosition);
    (void)trelliq_help::helpIds();
    setWindowHelp("DistanceTimerDialog/distanceLabel", label_);
    setWindowHelp("DistanceTimerDialog/distance", distance_);
    setWindowHelp("DistanceTimerDialog/units", units_);

    const int gap = static_cast<int>(dpiScale(this, 10));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(gap);
    row->Add(label_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(distance_, 1, wxLEFT | wxALIGN_CENTER_VERTICAL, defaultSpacing());
    row->Add(units_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, defaultSpacing());
    row->AddSpacer(gap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(gap);
    column->Add(row, 0, wxEXPAND);
    column->AddSpacer(gap);
    // Extra height goes here, between the fields and the buttons, so OK and Cancel stay at the
    // bottom.
    column->AddStretchSpacer();
    column->Add(okCancelRow(this), 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, defaultSpacing());
    SetSizerAndFit(outer);
    Centre(wxBOTH);
    // Comes after the fit and the centring, which would otherwise overwrite the restored geometry.
    restoreQuickSetupGeometry(this, kDistanceGeometryKey);
}

DistanceTimerDialog::~DistanceTimerDialog()
{
    saveQuickSetupGeometry(this, kDistanceGeometryKey);
}

// The number as entered, not converted; it counts in the length unit that speedUnit() puts before
// "/s", so the two results belong together.
double DistanceTimerDialog::distance() const
{
    return distance_->value();
}

// Turns the chosen length into a speed per second. A speed in mi/s integrated over seconds gives
// miles, so the sum is in the same unit as distance() and needs no factor. Kilometers, position 1,
// gives "km/s".
vork::UnitAndQuantity DistanceTimerDialog::speedUnit() const
{
    const int chosen = units_->value();
    // A value outside the list, such as a negative one for no selection, falls back to Miles and
    // so to "mi/s", which keeps the index below in range.
    const int position = chosen >= 0 && chosen < static_cast<int>(unitList_.size()) ? chosen : kMilesPosition;
    vork::UnitAndQuantity unit;
    unit.quantity = "speed";
    unit.unit = unitList_[static_cast<std::size_t>(position)].symbol + vork::String("/s");
    return unit;
}

// --- speed

SpeedTimerDialog::SpeedTimerDialog(wxWindow* parent, Setup& setup)
    : Dialog(parent, vork::translate("Speed Timer"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* unitsLabel = new Label(this, vork::translate("Speed units"));
    unit_ = new UnitSelector(this);
    unit_->setCatalogue(setup.unitQuantityModel());
    unit_->setQuantityFilter("speed");
    vork::UnitAndQuantity mph;
    mph.unit = "mph";
    mph.quantity = "speed";
    // With the field defaults the dialog opens as a 0 to 60 mph run.
    unit_->setValue(mph);
    // room for a speed unit's whole text beside the button
    unit_->SetMinSize(wxSize(FromDIP(170), unit_->GetBestSize().y));
    auto* fromLabel = new Label(this, vork::translate("From"));
    from_ = new DoubleEdit(this, 0);
    auto* toLabel = new Label(this, vork::translate("To"));
    to_ = new DoubleEdit(this, 60);
    (void)trelliq_help::helpIds();
    setWindowHelp("SpeedTimerDialog/unitsLabel", unitsLabel);
    setWindowHelp("SpeedTimerDialog/units", unit_);
    setWindowHelp("SpeedTimerDialog/fromLabel", fromLabel);
    setWindowHelp("SpeedTimerDialog/from", from_);
    setWindowHelp("SpeedTimerDialog/toLabel", toLabel);
    setWindowHelp("SpeedTimerDialog/to", to_);

    const int s = defaultSpacing();
    auto* grid = new wxFlexGridSizer(2, s, s);
    // Only the field column widens with the dialog; the labels keep their width.
    grid->AddGrowableCol(1);
    const std::pair<wxWindow*, wxWindow*> rows[] = { { unitsLabel, unit_ }, { fromLabel, from_ }, { toLabel, to_ } };
    for (const auto& row : rows) {
        grid->Add(row.first, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row.second, 1, wxEXPAND);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND);
    column->Add(okCancelRow(this), 0, wxEXPAND | wxTOP, s);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizerAndFit(outer);
    Centre(wxBOTH);
    restoreQuickSetupGeometry(this, kSpeedGeometryKey);
}

SpeedTimerDialog::~SpeedTimerDialog()
{
    saveQuickSetupGeometry(this, kSpeedGeometryKey);
}

vork::UnitAndQuantity SpeedTimerDialog::unit() const
{
    return unit_->value();
}

// Runs when OK is pressed; returning false keeps the dialog open with its entries intact.
bool SpeedTimerDialog::TransferDataFromWindow()
{
    // the texts still being typed (Return in a field presses OK before the field has ended)
    from_->commit();
    to_->commit();
    if (!Dialog::TransferDataFromWindow())
        return false;
    // Strictly above: 0 to 60 passes, while 60 to 60 is refused like 60 to 0.
    if (to_->value() > from_->value())
        return true;
    // both conditions compare up: a falling range would start and stop at once
    vork::noteRefusedValue();
    // The arguments go in as From, then To, while the sentence names To first; the numbered places
    // %1 and %0 keep them matched and let a translation reorder them.
    platform::ui::messageBox(
        vork::toUtf8(vork::FormatArgs(vork::translate("The speed range is timed from the lower speed up to the higher one: "
                                                      "\"To\" (%1) must be above \"From\" (%0)."))
                         .arg(from_->getValue())
                         .arg(to_->getValue())
                         .str()),
        {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, this);
    // With the whole text selected, the next key typed replaces the refused value.
    to_->SetFocus();
    to_->SelectAll();
    return false;
}

// In the unit given by unit(), without conversion. It is sure to lie below toSpeed() only once
// TransferDataFromWindow() has returned true.
double SpeedTimerDialog::fromSpeed() const
{
    return from_->value();
}

double SpeedTimerDialog::toSpeed() const
{
    return to_->value();
}
