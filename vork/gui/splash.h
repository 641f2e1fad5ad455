// The start-up splash: a picture with the program's version drawn on it (text areas made opaque), in
// a borderless, always-on-top frame that fades in and out and stays at least two seconds. The frame
// shows per-pixel transparency where the display composites windows, else the picture over the
// window colour.
#pragma once

#include "vork/base/string.h"
#include "vork/gui/anim_timer.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <vector>

class wxMemoryDC;

namespace vork::gui::wx {

/// Whether the display composites windows, so that translucent windows are possible.
bool displayComposites();

/// Prepares the splash picture: text is drawn in white in the default GUI font unless changed, and
/// the rectangles of drawn text are remembered.
class SplashBitmap
{
public:
    /// Draws on a copy of the picture.
    explicit SplashBitmap(const wxBitmap& picture);
    ~SplashBitmap();

    void setTextColour(const wxColour& colour);
    /// Draws the text centred in the rectangle and records the text's own rectangle.
    void drawCentredText(const wxRect& rect, const String& text);
    /// The running program's file version as "%1.%2.%3 build %4", centred in the rectangle.
    void drawVersion(const wxRect& rect);
    /// Records a rectangle without drawing.
    void addRect(const wxRect& rect);
    /// The picture with every pixel inside a recorded rectangle (clipped) made opaque. Ends drawing.
    wxBitmap finish();

    const std::vector<wxRect>& rects() const { return rects_; }

private:
    wxBitmap bitmap_;
    std::unique_ptr<wxMemoryDC> dc_;
    std::vector<wxRect> rects_;
};

/// The version text the splash draws: "3.1.4 build 1234" (the translated pattern).
String splashVersionText(unsigned major, unsigned minor, unsigned patch, unsigned build);

class SplashFrame : public wxFrame, public GuardedObject
{
public:
    /// Microseconds of a monotonic clock.
    using TimeSource = std::int64_t (*)();

    /// Centred in the display area, shown fully transparent; follows the shared 24-frame clock.
    SplashFrame(const wxBitmap& picture, const wxRect& displayArea);
    ~SplashFrame() override;

    /// Blocks the GUI thread for 0.2 seconds while the frame fades in or out.
    void fade(bool in);
    /// Waits (half a second at most) until the window has drawn its picture once, then fades it
    /// in: shown before the event loop runs, the frame would stay unpainted until then.
    void present();
    /// True once the window has drawn its picture.
    bool painted() const { return painted_; }
    /// Constant alpha of factor x 255 over the picture's own transparency.
    void setAlpha(double factor);
    /// Asks the frame to close: at once when two seconds have passed since its creation, else at the
    /// first clock tick after that. True when it closed now.
    bool Destroy() override;

    bool closeRequested() const { return closeRequested_; }
    bool minimumTimeElapsed() const { return elapsed_; }
    double alpha() const { return alpha_; }

    /// The clock the minimum display time is measured on (null: the system's millisecond timer);
    /// process-wide, for tests.
    static void setTimeSource(TimeSource source);

private:
    void onClockTick();
    void close();
    void onPaint(wxPaintEvent& event);
    static std::int64_t now();

    RefCountedGuardedPtr<AnimTimer> timer_;
    wxBitmap picture_;
    std::unique_ptr<wxMemoryDC> dc_;

public:
    /// Emitted just before the frame is destroyed by its close.
    Signal<> destroyed;

private:
    Connection tickConnection_;
    std::int64_t start_ = 0;
    double minimumSeconds_ = 2.0;
    bool closeRequested_ = false;
    bool elapsed_ = false;
    bool closing_ = false;
    bool painted_ = false;
    double alpha_ = 0.0;
};

} // namespace vork::gui::wx
