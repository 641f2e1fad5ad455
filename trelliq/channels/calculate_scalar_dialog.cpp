/*
 * Works out a multiplier and an offset from two points and shows the result as a formula.
 * setScaling fills the four fields from a given scaling; after that an edit runs recompute, which
 * fits the scaling through the fields and refreshes the formula and the OK button. A multiplier of
 * 0 is the shared mark of an invalid scaling: fitPoints sets it, and the label and the button test
 * it. The updating_ flag keeps the filling of the fields from being taken for edits.
 */
#include "trelliq/channels/calculate_scalar_dialog.h"

#include <cmath>

#include <wx/sizer.h>

#include "trelliq/setup/sensor_conversion.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

using namespace vork::gui::wx;

namespace {

const wchar_t* const kGeometryKey = L"CalculateScalarDialog/geometry";

struct InputKeys
{
    const wchar_t* a;
    const wchar_t* b;
    double defaultA;
    double defaultB;
};

// The two forms remember their inputs apart. The reciprocal pair defaults to 1 and 2 because X = 0
// has no reciprocal to fit through.
InputKeys inputKeys(bool reciprocal)
{
    if (reciprocal)
        return { L"CalculateScalarDialog/values/ria", L"CalculateScalarDialog/values/rib", 1, 2 };
    return { L"CalculateScalarDialog/values/ia", L"CalculateScalarDialog/values/ib", 0, 1 };
}

// Empty text, or text that does not parse as a number, gives the fallback.
double readNumber(vork::Settings& settings, const wchar_t* key, double fallback)
{
    const vork::String text = settings.getValue(key).toString();
    bool ok = false;
    const double v = text.toDouble(&ok);
    return !text.empty() && ok ? v : fallback;
}

} // namespace

double LinearScaling::evaluate(double input) const
{
    SensorConversion conversion;
    conversion.selector = gain;
    conversion.isSigned = isSigned;
    conversion.multiplier = multiplier;
    conversion.offset = offset;
    conversion.reciprocal = reciprocal;
    return conversion.toValueNoTable(input);
}

bool LinearScaling::fitPoints(double xa, double ya, double xb, double yb)
{
    // A difference that is not a number counts as not zero.
    if (xb - xa == 0 || yb - ya == 0) {
        // The offset keeps its earlier value here; the multiplier alone marks the failure.
        multiplier = 0;
        return false;
    }
    if (reciprocal) {
        // From y * x = multiplier + offset * x at both points, the difference leaves the offset:
        // (1, 5) and (2, 3) give (5 - 6) / (1 - 2) = 1, then the multiplier (5 - 1) * 1 = 4. With
        // xa = 0 the multiplier comes out as 0, so the fit fails.
        offset = (ya * xa - yb * xb) / (xa - xb);
        multiplier = (ya - offset) * xa;
    } else {
        // The points (0, 1) and (2, 5) give the multiplier 4 / 2 = 2 and the offset 5 - 2 * 2 = 1.
        multiplier = (yb - ya) / (xb - xa);
        offset = yb - multiplier * xb;
    }
    return multiplier != 0;
}

CalculateScalarDialog::CalculateScalarDialog(wxWindow* parent, vork::Settings* settings)
    : Dialog(parent, vork::translate(L"Calculate Scaling Function"), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      settings_(settings)
{
    auto* inputLabel = new Label(this, vork::translate(L"Input (X)"));
    auto* outputLabel = new Label(this, vork::translate(L"Output (Y)"));
    inputA_ = new DoubleEdit(this, 0);
    outputA_ = new DoubleEdit(this, 0);
    inputB_ = new DoubleEdit(this, 1);
    outputB_ = new DoubleEdit(this, 1);
    formula_ = new Label(this, vork::String());
    okButton_ = createOkButton(this);
    cancelButton_ = createCancelButton(this);

    const int s = defaultSpacing();
    auto* grid = new wxFlexGridSizer(2, s, s);
    grid->AddGrowableCol(0, 1);
    grid->AddGrowableCol(1, 1);
    grid->Add(inputLabel, 0, wxEXPAND);
    grid->Add(outputLabel, 0, wxEXPAND);
    grid->Add(inputA_, 0, wxEXPAND);
    grid->Add(outputA_, 0, wxEXPAND);
    grid->Add(inputB_, 0, wxEXPAND);
    grid->Add(outputB_, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(okButton_, 0);
    buttons->AddSpacer(s);
    buttons->Add(cancelButton_, 0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, s);
    column->Add(formula_, 0, wxEXPAND | wxLEFT | wxRIGHT, s);
    column->AddStretchSpacer();
    column->Add(buttons, 0, wxEXPAND | wxALL, s);
    SetSizer(column);
    SetSize(dpiScaleSize(this, 300, 200));
    CentreOnParent(wxBOTH);

    setWindowHelp("CalculateScalarDialog/inputLabel", inputLabel);
    setWindowHelp("CalculateScalarDialog/outputLabel", outputLabel);
    setWindowHelp("CalculateScalarDialog/inputA", inputA_);
    setWindowHelp("CalculateScalarDialog/outputA", outputA_);
    setWindowHelp("CalculateScalarDialog/inputB", inputB_);
    setWindowHelp("CalculateScalarDialog/outputB", outputB_);
    setWindowHelp("CalculateScalarDialog/infoLabel", formula_);
    setWindowHelp("CalculateScalarDialog/ok", okButton_);
    setWindowHelp("CalculateScalarDialog/cancel", cancelButton_);

    for (DoubleEdit* edit : { inputA_, outputA_, inputB_, outputB_ })
        edit->valueChanged.connect(this, [this](double) { recompute(); });
    okButton_->clicked.connect(this, [this] { onOk(); });

    // Applied after the default size and centring, so that a remembered geometry wins over them.
    const vork::String geometry = this->settings().getValue(kGeometryKey).toString();
    if (!geometry.empty())
        vork::restoreWindowGeometry(this, geometry);
    refreshFormula();
}

CalculateScalarDialog::~CalculateScalarDialog()
{
    vork::Settings& store = settings();
    store.setValue(kGeometryKey, vork::Variant(vork::windowGeometryText(this)));
    try {
        // The exception has to stop here: one that leaves a destructor ends the program.
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes it
    }
}

vork::Settings& CalculateScalarDialog::settings() const
{
    // Without a store of its own the dialog needs theApp, in the destructor as well.
    return settings_ ? *settings_ : theApp->settings();
}

void CalculateScalarDialog::setScaling(const LinearScaling& scaling)
{
    const bool previous = updating_;
    // Set before the fields change: a recompute after the first setValue would fit through one new
    // and three old values and overwrite scaling_.
    updating_ = true;
    scaling_ = scaling;
    const InputKeys keys = inputKeys(scaling_.reciprocal);
    const double a = readNumber(settings(), keys.a, keys.defaultA);
    const double b = readNumber(settings(), keys.b, keys.defaultB);
    inputA_->setValue(a);
    inputB_->setValue(b);
    outputA_->setValue(scaling_.evaluate(a));
    outputB_->setValue(scaling_.evaluate(b));
    refreshFormula();
    updating_ = previous;
}

void CalculateScalarDialog::recompute()
{
    if (updating_)
        return;
    // The result is not needed: a failed fit leaves the multiplier at 0, which refreshFormula
    // tests.
    scaling_.fitPoints(inputA_->value(), outputA_->value(), inputB_->value(), outputB_->value());
    refreshFormula();
}

vork::String CalculateScalarDialog::formulaText() const
{
    if (scaling_.multiplier == 0)
        return vork::translate(L"Invalid Scaling");
    return vork::FormatArgs(vork::translate(scaling_.reciprocal ? L"Y = (%0 / X) + %1" : L"Y = (%0 * X) + %1"))
        .argReal(scaling_.multiplier)
        .argReal(scaling_.offset)
        .str();
}

void CalculateScalarDialog::refreshFormula()
{
    formula_->SetLabel(formulaText());
    okButton_->Enable(scaling_.multiplier != 0);
}

void CalculateScalarDialog::onOk()
{
    // The inputs are stored on OK alone, so a cancelled dialog leaves the remembered ones as they
    // were. The outputs are not stored, since setScaling computes them afresh from the scaling.
    const InputKeys keys = inputKeys(scaling_.reciprocal);
    settings().setValue(keys.a, vork::Variant(vork::String::number(inputA_->value())));
    settings().setValue(keys.b, vork::Variant(vork::String::number(inputB_->value())));
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    runGuarded(event);
}
