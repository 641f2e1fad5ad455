// The resize dialog of graphics.
#include "trelliq/screens/gui/graphic_resize_dialog.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "trelliq/screens/gui/zoom_controls.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/colour_picker.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/spin_box.h"

namespace {

// The constructor restores and the destructor stores under this one key, so both must keep using
// it for the dialog to reopen where it was.
const char* const kResizeGeometryKey = "GraphicResizeDialog/geometry";

} // namespace

GraphicResizeDialog::GraphicResizeDialog(wxWindow* parent, const vork::String& title)
    : Dialog(parent, title, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    using namespace vork::gui::wx;
    trelliq_help::helpIds();
    auto* optionsLabel = new LabelDivider(this, vork::translate("Options"));
    autoFit_ = new CheckBox(this, vork::translate("Auto Fit"));
    // Auto fit starts ticked, so the two scale boxes start disabled once updateEnabled() has run
    // at the end of the layout.
    autoFit_->SetValue(true);
    aspect_ = new CheckBox(this, vork::translate("Maintain Aspect Ratio"));
    aspect_->SetValue(true);
    auto* scaleXLabel = new Label(this, vork::translate("Scale X"));
    // Both scale boxes share one range, because with the aspect ratio kept the value of one is
    // copied into the other and has to fit there.
    scaleX_ = new SpinBoxDouble(this, 0.0, 10000.0, 1.0, 0.1);
    auto* scaleYLabel = new Label(this, vork::translate("Scale Y"));
    scaleY_ = new SpinBoxDouble(this, 0.0, 10000.0, 1.0, 0.1);
    auto* offsetXLabel = new Label(this, vork::translate("Offset X"));
    offsetX_ = new SpinBoxDouble(this, -10000.0, 10000.0, 0.0, 1.0);
    auto* offsetYLabel = new Label(this, vork::translate("Offset Y"));
    offsetY_ = new SpinBoxDouble(this, -10000.0, 10000.0, 0.0, 1.0);
    auto* colourLabel = new Label(this, vork::translate("Background Colour"));
    colour_ = new ColourPicker(this);
    colour_->setColour(SmartColour(wxColour(0, 0, 0)));
    colour_->SetMinSize(wxSize(static_cast<int>(dpiScale(this, 240)), -1));
    transparent_ = new CheckBox(this, vork::translate("Transparent"));
    transparent_->SetValue(true);
    auto* previewLabel = new LabelDivider(this, vork::translate("Preview"));
    preview_ = new ZoomedBitmapView(this, wxBORDER_THEME);
    preview_->setCheckerboard();
    preview_->setFrame();
    zoom_ = new ZoomControls(this);
    // The zoom controls act on the preview; the transformChanged connection below is the way back,
    // so the two stay in step whichever of them the user works with.
    zoom_->setTarget(preview_);
    ok_ = createOkButton(this);
    cancel_ = createCancelButton(this);

    setWindowHelp("GraphicResizeDialog/optionsBox", optionsLabel);
    setWindowHelp("GraphicResizeDialog/autoFit", autoFit_);
    setWindowHelp("GraphicResizeDialog/maintainAspectRatio", aspect_);
    setWindowHelp("GraphicResizeDialog/labelScaleX", scaleXLabel);
    setWindowHelp("GraphicResizeDialog/scaleX", scaleX_);
    setWindowHelp("GraphicResizeDialog/labelScaleY", scaleYLabel);
    setWindowHelp("GraphicResizeDialog/scaleY", scaleY_);
    setWindowHelp("GraphicResizeDialog/labelOffsetX", offsetXLabel);
    setWindowHelp("GraphicResizeDialog/offsetX", offsetX_);
    setWindowHelp("GraphicResizeDialog/labelOffsetY", offsetYLabel);
    setWindowHelp("GraphicResizeDialog/offsetY", offsetY_);
    setWindowHelp("GraphicResizeDialog/labelBackgroundColour", colourLabel);
    setWindowHelp("GraphicResizeDialog/backgroundColour", colour_);
    setWindowHelp("GraphicResizeDialog/backgroundTransparent", transparent_);
    setWindowHelp("GraphicResizeDialog/previewBox", previewLabel);
    setWindowHelp("GraphicResizeDialog/previewWindow", preview_);
    setWindowHelp("GraphicResizeDialog/previewZoom", zoom_);
    setWindowHelp("GraphicResizeDialog/ok", ok_);
    setWindowHelp("GraphicResizeDialog/cancel", cancel_);

    const int gap = defaultSpacing();
    auto* form = new wxFlexGridSizer(2, gap, gap);
    form->AddGrowableCol(1);
    const auto labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    // An empty cell fills the label column, so that the check box lines up with the fields below
    // it. Without it every later label and field would slip by one cell.
    form->AddSpacer(0);
    form->Add(autoFit_);
    form->AddSpacer(0);
    form->Add(aspect_);
    const std::pair<wxWindow*, wxWindow*> numbers[] = { { scaleXLabel, scaleX_ }, { scaleYLabel, scaleY_ },
        { offsetXLabel, offsetX_ }, { offsetYLabel, offsetY_ } };
    for (const auto& row : numbers) {
        form->Add(row.first, 0, labelFlags);
        form->Add(row.second, 0, wxALIGN_CENTER_VERTICAL);
    }
    form->Add(colourLabel, 0, labelFlags);
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(colour_, 0, wxALIGN_CENTER_VERTICAL);
    colourRow->Add(transparent_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    form->Add(colourRow, 0, wxALIGN_CENTER_VERTICAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok_, 0, wxRIGHT, gap);
    buttons->Add(cancel_);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(optionsLabel, 0, wxEXPAND | wxALL, gap);
    column->Add(form, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(previewLabel, 0, wxEXPAND | wxALL, gap);
    // The preview is the one item with a stretch factor, so it takes all the height gained when
    // the dialog is enlarged.
    column->Add(preview_, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(zoom_, 0, wxEXPAND | wxALL, gap);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(column);
    // Size and position set here are the defaults for a first opening. Restoring has to come after
    // them, or they would overwrite the stored geometry.
    SetSize(dpiScaleSize(this, 640, 700));
    CentreOnParent(wxBOTH);
    restoreWindowGeometry(this, vork::String(kResizeGeometryKey));
    updateEnabled();

    // The handlers are connected last, when all controls exist and hold their starting values, so
    // building the dialog renders nothing. The first preview comes from setRequest().
    for (CheckBox* box : { autoFit_, aspect_, transparent_ })
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { onOptionChanged(); });
    colour_->colourChangedSignal.connect(this, [this] { onOptionChanged(); });
    offsetX_->valueChanged.connect(this, [this] { onOptionChanged(); });
    offsetY_->valueChanged.connect(this, [this] { onOptionChanged(); });
    // The flag tells which box the user changed: true for X, false for Y. The other box is the one
    // that follows.
    scaleX_->valueChanged.connect(this, [this] { onScaleChanged(true); });
    scaleY_->valueChanged.connect(this, [this] { onScaleChanged(false); });
    preview_->transformChanged.connect(this, [this] { zoom_->update(); });
}

GraphicResizeDialog::~GraphicResizeDialog()
{
    // Being in the destructor, this keeps the geometry however the dialog was closed, with OK or
    // with Cancel.
    storeWindowGeometry(this, vork::String(kResizeGeometryKey));
}

// The controls keep their values; only the graphic and the size change. The request is stored
// before rendering because options() takes width and height from it.
void GraphicResizeDialog::setRequest(const GraphicResizeRequest& request)
{
    request_ = request;
    updatePreview();
}

// Builds the settings afresh from the controls at each call and caches nothing, so the caller gets
// after OK the same settings the last preview was rendered with.
GraphicRescaleSettings GraphicResizeDialog::options() const
{
    GraphicRescaleSettings o;
    o.autoSize = autoFit_->GetValue();
    o.keepShape = aspect_->GetValue();
    o.scaleX = scaleX_->value();
    o.scaleY = scaleY_->value();
    o.offsetX = offsetX_->value();
    o.offsetY = offsetY_->value();
    const auto c = colour_->colour().value();
    // Packs the colour with red in the lowest byte and alpha in the highest: red 255, green 128,
    // blue 0, alpha 255 gives 0xFF0080FF. Each part is widened to 32 unsigned bits before its
    // shift, so that an alpha of 128 or more does not shift into the sign bit of an int.
    o.background = std::uint32_t(c.red) | std::uint32_t(c.green) << 8 | std::uint32_t(c.blue) << 16
        | std::uint32_t(c.alpha) << 24;
    o.transparent = transparent_->GetValue();
    // The settings hold 16-bit sizes, so the request's width and height must lie between 0 and
    // 65535 to come through unchanged.
    o.width = static_cast<std::uint16_t>(request_.width);
    o.height = static_cast<std::uint16_t>(request_.height);
    return o;
}

// Scales can be typed only while auto fit is off. Offsets, colour and the other boxes stay usable
// in both modes.
void GraphicResizeDialog::updateEnabled()
{
    const bool manual = !autoFit_->GetValue();
    scaleX_->Enable(manual);
    scaleY_->Enable(manual);
}

void GraphicResizeDialog::updatePreview()
{
    // Rendering runs right here in the event handler, so the busy cursor covers the whole wait and
    // ends with the function.
    wxBusyCursor busy;
    const Graphic* graphic = request_.graphic.get();
    // The graphic may have been deleted while the dialog is open; an empty image is rendered then.
    // A result that is not usable clears the preview, so no outdated picture stays on show.
    const wxImage result = options().render(graphic ? graphic->bitmap() : wxImage());
    preview_->setBitmap(result.IsOk() ? wxBitmap(result) : wxBitmap());
}

void GraphicResizeDialog::onOptionChanged()
{
    updateEnabled();
    updatePreview();
}

void GraphicResizeDialog::onScaleChanged(bool x)
{
    // Setting the other box below can raise its valueChanged and come back here. The flag ends
    // that inner call at once, so one edit gives one copy and one preview.
    if (updating_)
        return;
    updating_ = true;
    // Keeping the shape means one factor for both axes: typing 2.5 into X sets Y to 2.5 too,
    // whatever Y held before.
    if (aspect_->GetValue()) {
        if (x)
            scaleY_->setValue(scaleX_->value());
        else
            scaleX_->setValue(scaleY_->value());
    }
    updateEnabled();
    // Must follow the copy above, because options() reads both scale boxes.
    updatePreview();
    updating_ = false;
}
