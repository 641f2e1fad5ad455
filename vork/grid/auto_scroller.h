// Scrolls a window while a drag keeps the pointer near or past one of its edges: the farther past
// the threshold, the shorter the interval between steps.
#pragma once

#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <chrono>
#include <functional>

#include <wx/gdicmn.h>

class wxWindow;

namespace vork::gui::wx {

class AnimTimer;

class AutoScroller : public GuardedObject
{
public:
    /// Called with (pointer position, wxHORIZONTAL or wxVERTICAL, direction -1 or +1).
    using Callback = std::function<void(const wxPoint&, int, int)>;
    using Clock = std::chrono::steady_clock;

    AutoScroller();
    ~AutoScroller() override;

    /// The pointer in screen coordinates; starts the timer when it is not running.
    void update(wxWindow* grid, const wxPoint& screenPoint);
    void stop();
    bool isActive() const;
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    int directionX() const { return directionX_; }
    int directionY() const { return directionY_; }
    double intervalX() const { return intervalX_; }
    double intervalY() const { return intervalY_; }
    int margin() const { return margin_; }
    /// One timer tick at the given time (the timer passes the current time).
    void tickAt(Clock::time_point now);

private:
    void onTick();

    wxWindow* grid_ = nullptr;
    RefCountedGuardedPtr<AnimTimer> timer_;
    Connection connection_;
    Clock::time_point clockX_;
    Clock::time_point clockY_;
    double intervalX_ = 0.0;
    double intervalY_ = 0.0;
    int directionX_ = 0;
    int directionY_ = 0;
    wxPoint position_;
    Callback callback_;
    int margin_ = 20;
};

} // namespace vork::gui::wx
