// The throbber: a square busy indicator whose arc turns and stretches while it runs, painted on the
// fast shared animation clock.
#pragma once

#include "vork/gui/anim_timer.h"
#include "vork/gui/canvas.h"
#include "vork/widgets/panel.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vork::gui::wx {

class AggBitmapRenderer;

/// Stroke width and radius of the arc in a w x h throbber.
struct ThrobberGeometry
{
    double stroke;
    double radius;
};
ThrobberGeometry throbberGeometry(int width, int height);

/// Midway between the background and white (dark backgrounds) or black (light ones), alpha too.
wxColour throbberColour(const wxColour& background);

/// Start and end angle of the arc (radians) at time t milliseconds.
void throbberAngles(std::uint32_t t, double spinPeriod, double turnPeriod, double& a1, double& a2);

class Throbber : public Panel
{
public:
    /// Milliseconds of a clock that may wrap around.
    using Clock = std::function<std::uint32_t()>;

    explicit Throbber(wxWindow* parent);
    ~Throbber() override;

    /// The throbber is always an s x s square.
    void setSize(int s);
    /// Starting joins the 60-frame clock, stopping leaves it; both repaint. The same state again
    /// does nothing.
    void setRunning(bool running);
    bool running() const { return running_; }
    bool SetForegroundColour(const wxColour& colour) override;

    /// Replaces the millisecond clock (null: the system's); for tests.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    /// Whether the throbber holds the shared clock.
    bool holdsTimer() const { return timer_.get() != nullptr; }
    /// How often repaint ran.
    int repaintCount() const { return repaints_; }
    /// Draws the picture the canvas shows into a bitmap of that size (24-bit).
    void paintInto(wxBitmap& bitmap);

    /// Called on each tick of the clock while connected.
    virtual void onTick();

protected:
    void onIdle(wxIdleEvent& event);
    void repaint();

private:
    void draw(BitmapBuffer& buffer);
    std::uint32_t now() const;

    RefCountedGuardedPtr<AnimTimer> timer_;
    bool running_ = false;
    double spinPeriod_ = 1000.0;
    double turnPeriod_ = 2200.0;
    std::uint32_t lastFrame_ = 0;
    Canvas canvas_;
    std::unique_ptr<AggBitmapRenderer> renderer_;
    bool customColour_ = false;
    bool idleSeen_ = false;
    Clock clock_;
    int repaints_ = 0;
};

} // namespace vork::gui::wx
