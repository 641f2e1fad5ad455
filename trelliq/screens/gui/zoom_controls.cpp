// The zoom rules and the zoom control strip.
#include "trelliq/screens/gui/zoom_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/sizer.h>

#include "trelliq/common/help_ids.h"
#include "vork/base/format.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/window_help.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace zoomsteps {

// Turns the step buttons, the slider and typed text into a scale for a ZoomControlsTarget, and
// shows that target's scale in return. The free functions do the arithmetic in percent, while the
// strip reads the current zoom from the target each time. Zoom requests go through setZoomPercent,
// which clamps, writes to the target and calls update. While update rewrites the controls,
// updating_ is set so that their signals are not taken for input. The target is a plain pointer
// that the strip does not own, so it must be replaced or cleared before it dies.
int zoomIn(int p)
{
    return p < 100 ? p + 10 : p + 50;
}

// The step changes at 150, not 100, so that it reverses zoomIn: 100 goes up to 150 and 150 back to
// 100. The result is not limited here: 10 gives 0, which setZoomPercent raises to 10 again.
int zoomOut(int p)
{
    return p < 150 ? p - 10 : p - 50;
}

double clampPercent(double p)
{
    return std::clamp(p, minPercent, maxPercent);
}

// Needs a positive percentage because of the logarithm. 10 gives 0, 100 gives 0.5 and 1000 gives
// 1, while 1600 gives about 1.10, beyond the slider's end.
double sliderPosition(double p)
{
    return (std::log10(p) - sliderLogMin) / sliderLogRange;
}

int percentAt(double x)
{
    // The fraction is cut off: 0.75 gives 10^2.5, about 316.2, and so 316.
    return static_cast<int>(std::pow(10.0, x * sliderLogRange + sliderLogMin));
}

bool parseLeadingNumber(const vork::String& text, double& value)
{
    const std::string utf8 = vork::toUtf8(text);
    const char* begin = utf8.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    // No digits leave end at begin. The finite test turns away "inf", "nan" and numbers too large
    // for a double. In all these cases value keeps what the caller put there.
    if (end == begin || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

vork::String percentText(int percent)
{
    return vork::FormatArgs(vork::translate("%0%%")).argInt(percent).str();
}

} // namespace zoomsteps

ZoomControlsTarget::~ZoomControlsTarget() = default;

vork::gui::wx::Icon screenEditorIcon(const char* name)
{
    try {
        return vork::gui::wx::FindPng(name);
    } catch (...) {
        return vork::gui::wx::Icon();
    }
}

ZoomControls::ZoomControls(wxWindow* parent)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL, "ZoomControls")
{
    using namespace vork::gui::wx;
    fit_ = new BitmapToggleButton(this);
    fit_->addItem(0, screenEditorIcon("fit-bounds.png"));
    fit_->addItem(1, screenEditorIcon("fit-bounds.png"));
    text_ = new TextEdit(this, vork::String("100%"));
    text_->SetMinSize(wxSize(text_->GetTextExtent("99999%").x + 8, -1));
    out_ = new BitmapButton(this, screenEditorIcon("zoom-out.png"));
    slider_ = new Slider(this);
    slider_->SetRange(0, 1000);
    in_ = new BitmapButton(this, screenEditorIcon("zoom-in.png"));
    trelliq_help::helpIds(); // the ids are registered before the first window asks
    setWindowHelp("ZoomControls/ZoomFit", fit_);
    setWindowHelp("ZoomControls/ZoomText", text_);
    setWindowHelp("ZoomControls/ZoomOut", out_);
    setWindowHelp("ZoomControls/ZoomSlider", slider_);
    setWindowHelp("ZoomControls/ZoomIn", in_);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int gap = FromDIP(5);
    // Only the slider has a proportion of 1, so it takes up all the spare width.
    for (wxWindow* w : std::initializer_list<wxWindow*> { fit_, text_, out_, slider_, in_ })
        row->Add(w, w == slider_ ? 1 : 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    SetSizer(row);

    fit_->valueChanged.connect(this, [this](int value) { onFitToggled(value != 0); });
    out_->clicked.connect(this, [this] { zoomOut(); });
    in_->clicked.connect(this, [this] { zoomIn(); });
    slider_->fractionChanged.connect(this, [this](double x) { onSliderMoved(x); });
    text_->textCommitted.connect(this, [this](vork::String text) { onTextEntered(text); });
}

ZoomControls::~ZoomControls() = default;

void ZoomControls::setTarget(ZoomControlsTarget* target)
{
    target_ = target;
    update();
}

double ZoomControls::scale() const
{
    return target_ ? target_->scale() : 1.0;
}

int ZoomControls::zoomPercent() const
{
    // Cuts to whole percent, so a scale of 1.256 reads as 125, and a step up from there goes to
    // 175.
    return target_ ? static_cast<int>(target_->scale() * 100.0) : 100;
}

void ZoomControls::setSlider(double position)
{
    // The unclamped position is kept for sliderPosition(), while the slider itself gets 1 for
    // anything above 1000 %.
    sliderPosition_ = position;
    slider_->setFraction(std::clamp(position, 0.0, 1.0));
}

void ZoomControls::update()
{
    if (!target_)
        return;
    // The earlier value is put back, not false, so an update nested in another does not lift the
    // outer one's guard. The catch block does the same when a control throws.
    const bool was = updating_;
    updating_ = true;
    try {
        fit_->selectValue(target_->autoScale() ? 1 : 0);
        setSlider(zoomsteps::sliderPosition(zoomPercent()));
        text_->setValue(zoomsteps::percentText(zoomPercent()));
    } catch (...) {
        updating_ = was;
        throw;
    }
    updating_ = was;
}

void ZoomControls::setZoomPercent(double percent)
{
    if (!target_)
        return;
    target_->setScale(zoomsteps::clampPercent(percent) / 100.0);
    // Reads the scale back, so the controls show what the target accepted, which need not be what
    // was asked.
    update();
}

void ZoomControls::zoomIn()
{
    setZoomPercent(zoomsteps::zoomIn(zoomPercent()));
}

void ZoomControls::zoomOut()
{
    setZoomPercent(zoomsteps::zoomOut(zoomPercent()));
}

void ZoomControls::onSliderMoved(double position)
{
    // Without this test a signal from update could change the zoom: at 1600 % the slider is set to
    // 1, which percentAt turns into 1000.
    if (updating_)
        return;
    setZoomPercent(zoomsteps::percentAt(position));
    if (target_)
        text_->setValue(zoomsteps::percentText(zoomPercent()));
}

void ZoomControls::onTextEntered(const vork::String& text)
{
    if (updating_)
        return;
    double value = 0.0;
    if (zoomsteps::parseLeadingNumber(text, value) && value > 0.0) {
        setSlider(zoomsteps::sliderPosition(value));
        setZoomPercent(value);
    } else {
        // For text such as "abc", "0" or "-5", the field goes back to the target's current
        // percentage.
        update();
    }
}

void ZoomControls::onFitToggled(bool on)
{
    // Only the target is told. The percentage and slider follow when update is next called.
    if (target_)
        target_->setAutoScale(on);
}
