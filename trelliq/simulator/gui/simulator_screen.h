// The simulator's display views: SimulatorScreen draws the newest frame of the simulated display from
// the shared frame memory with a frame-rate counter, shows "Simulator is not running" or the run's
// errors when there is nothing to show, and turns clicks on the display's buttons into button
// events; SimulatorScreenScrolled is the zoomable, scrollable frame around it.
#pragma once

#include "trelliq/screens/gui/zoom_controls.h"
#include "vork/gui/zoomed_window.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/bitmap.h>

class Simulator;
class SimulatorScreenScrolled;

namespace vork {
class Settings;
namespace gui::wx {
class AnimTimer;
}
}

/// Copies a new frame of the block (when its number differs from lastFrame) into a 32-bit bitmap
/// of its size; false when nothing new was copied.
bool copyFrameToBitmap(std::uint8_t* block, std::size_t size, std::uint32_t& lastFrame, wxBitmap& bitmap);

struct SimButton
{
    std::uint32_t index = 0;
    wxRect rect; ///< display pixels
    vork::String name;
};

class SimulatorScreen : public vork::gui::wx::Panel
{
public:
    explicit SimulatorScreen(SimulatorScreenScrolled* owner);
    ~SimulatorScreen() override;

    /// Attaches a run (or none): frame and buttons are cleared; the layout is loaded now when its
    /// frame memory is mapped, else on its memoryReady.
    void setSimulator(Simulator* simulator);
    Simulator* simulator() const { return simulator_.get(); }
    /// The layout's name of button i; "Button" without one.
    vork::String buttonName(std::size_t index) const;

    /// (index, pressed).
    vork::Signal<unsigned, bool> buttonEvent;
    vork::Signal<> displaySizeChanged;

    wxSize displaySize() const { return displaySize_; }
    const std::vector<SimButton>& buttons() const { return buttons_; }
    double frameRate() const { return frameRate_; }
    /// The text the frame-rate overlay shows, "FPS: 0.0" at first.
    vork::String frameRateText() const;
    /// A frame was copied from the memory.
    bool hasFrame() const { return frame_.IsOk(); }
    /// The newest frame copied from the run, in the block's own pixels; not valid before the first.
    const wxBitmap& frame() const { return frame_; }
    /// Draws the whole view (what a paint draws) into dc of the window's client size.
    void render(wxDC& dc);

    void loadLayout();
    void refreshButtonNames();

    /// The millisecond clock the frame rate is measured with (tests set their own).
    using Clock = std::function<std::uint64_t()>;
    /// Restarts the measurement on the new clock.
    void setClock(Clock clock);

private:
    void onPaint(wxPaintEvent& event) override;
    void onEraseBackground(wxEraseEvent&) override {}
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onTick();
    void releaseButton();
    bool drawFrame(wxDC& dc, class ZoomPainter& painter);
    bool drawWarning(wxDC& dc);
    void drawNotRunning(wxDC& dc);
    void drawMessage(wxDC& dc, const wxBitmap& icon, const vork::String& text);
    void countFrame();
    const SimButton* hitTest(const wxPoint& display) const;

    SimulatorScreenScrolled* owner_;
    /// Watched: a run destroyed while attached is never used again.
    vork::GuardedPtr<Simulator> simulator_;
    wxBitmap frame_;
    wxBitmap blank_;
    std::vector<SimButton> buttons_;
    int hovered_ = -1;
    int pressed_ = -1;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> timer_;
    vork::Connection tickConnection_;
    bool ticking_ = false;
    std::vector<vork::Connection> simulatorConnections_;
    wxSize displaySize_ { 1036, 714 };
    std::uint32_t lastFrame_ = 0;
    Clock clock_;
    std::uint64_t lastRateUpdate_ = 0;
    std::uint32_t paintedFrames_ = 0;
    double frameRate_ = 0.0;
};

class SimulatorScreenScrolled : public vork::gui::wx::ZoomedWindow, public ZoomControlsTarget
{
public:
    static constexpr const wchar_t* scaleKey = L"SimulatorScreenScrolled/scale";
    static constexpr const wchar_t* autoFitKey = L"SimulatorScreenScrolled/autofit";

    /// Reads the scale and the auto-fit choice from the settings (none: nothing is kept).
    explicit SimulatorScreenScrolled(wxWindow* parent, vork::Settings* settings = nullptr);
    /// Writes both settings back.
    ~SimulatorScreenScrolled() override;

    SimulatorScreen* screen() const { return screen_; }
    void applyDisplaySize();
    /// Applies stored values: a numeric scale and a boolean auto-fit; other kinds are ignored.
    void loadSettings(const vork::Settings& settings);
    void storeSettings(vork::Settings& settings) const;

    // --- ZoomControlsTarget
    double scale() const override { return ZoomedWindow::scale(); }
    void setScale(double scale) override { setZoom(scale); }
    bool autoScale() const override { return fit(); }
    void setAutoScale(bool on) override;

private:
    SimulatorScreen* screen_;
    vork::Settings* settings_;
};
