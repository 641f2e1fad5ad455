// Zoom rules shared by the screen editor's toolbar and ZoomControls, the strip that zooms any view
// implementing ZoomControlsTarget: fit toggle, percentage text, zoom out, logarithmic slider, zoom in.
#pragma once

#include "vork/base/string.h"
#include "vork/widgets/panel.h"

namespace vork::gui::wx {
class BitmapButton;
class BitmapToggleButton;
class Slider;
class TextEdit;
} // namespace vork::gui::wx

namespace zoomsteps {

inline constexpr double minPercent = 10.0;
inline constexpr double maxPercent = 1600.0;
/// The slider spans 10 % .. 1000 % on a log scale.
inline constexpr double sliderLogMin = 1.0;
inline constexpr double sliderLogRange = 2.0;

/// p + 10 below 100, else p + 50.
int zoomIn(int percent);
/// p - 10 below 150, else p - 50.
int zoomOut(int percent);
double clampPercent(double percent);
/// (log10(p) - 1) / 2.
double sliderPosition(double percent);
/// int(10^(2x + 1)).
int percentAt(double position);
/// A decimal number at the start of the text ("250%" gives 250); false when there is none.
bool parseLeadingNumber(const vork::String& text, double& value);
/// The number followed by "%".
vork::String percentText(int percent);

} // namespace zoomsteps

class ZoomControlsTarget
{
public:
    virtual ~ZoomControlsTarget();
    /// 1.0 is 100 %.
    virtual double scale() const = 0;
    virtual void setScale(double scale) = 0;
    virtual bool autoScale() const = 0;
    virtual void setAutoScale(bool on) = 0;
};

class ZoomControls : public vork::gui::wx::Panel
{
public:
    explicit ZoomControls(wxWindow* parent);
    ~ZoomControls() override;

    void setTarget(ZoomControlsTarget* target);
    ZoomControlsTarget* target() const { return target_; }
    /// Shows the target's state; call when its zoom or fit mode changed. Nothing without a target.
    void update();
    double scale() const;
    int zoomPercent() const;
    /// Clamped to 10 .. 1600; nothing without a target.
    void setZoomPercent(double percent);

    void zoomIn();
    void zoomOut();
    void onSliderMoved(double position);
    void onTextEntered(const vork::String& text);
    void onFitToggled(bool on);

    vork::gui::wx::BitmapToggleButton* fitToggle() const { return fit_; }
    vork::gui::wx::TextEdit* zoomText() const { return text_; }
    vork::gui::wx::Slider* slider() const { return slider_; }
    /// The position last given to the slider (0 .. 1, beyond for zooms above 1000 %).
    double sliderPosition() const { return sliderPosition_; }

private:
    void setSlider(double position);

    vork::gui::wx::BitmapToggleButton* fit_ = nullptr;
    vork::gui::wx::TextEdit* text_ = nullptr;
    vork::gui::wx::BitmapButton* out_ = nullptr;
    vork::gui::wx::Slider* slider_ = nullptr;
    vork::gui::wx::BitmapButton* in_ = nullptr;
    ZoomControlsTarget* target_ = nullptr;
    double sliderPosition_ = 0.5;
    bool updating_ = false;
};

/// A toolbar icon by resource name; the null icon where the program's resources are missing.
namespace vork::gui::wx {
class Icon;
}
vork::gui::wx::Icon screenEditorIcon(const char* name);
