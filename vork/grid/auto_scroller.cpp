// Auto-scrolling: thresholds a margin inside the window's edges, step intervals from the distance.
#include "vork/grid/auto_scroller.h"

#include "vork/gui/anim_timer.h"

#include <cmath>

#include <wx/window.h>

namespace vork::gui::wx {

AutoScroller::AutoScroller()
    : clockX_(Clock::now())
    , clockY_(clockX_)
{
}

AutoScroller::~AutoScroller()
{
    stop();
}

namespace {

/// Direction and distance of one coordinate against the window's extent along it.
int directionOf(int value, int start, int extent, int margin, int& distance)
{
    int upper;
    int lower;
    // A window too small for both margins is split at its middle, so every coordinate gets a
    // direction: with start 100, extent 30 and margin 20, both thresholds are 114.
    if (extent < 2 * margin) {
        upper = lower = start + static_cast<int>((extent - 1) * 0.5);
    } else {
        upper = start + margin;
        lower = start + extent - 1 - margin;
    }
    distance = 0;
    // The threshold itself counts, with distance 0. With start 100, extent 200 and margin 20 the
    // thresholds are 120 and 279, so 110 gives -1 at distance 10.
    if (value <= upper) {
        distance = upper - value;
        return -1;
    }
    if (value >= lower) {
        distance = value - lower;
        return 1;
    }
    return 0;
}

double intervalOf(int distance)
{
    // In seconds: 0.5 at distance 0, about 0.22 at 2, levelling off at 0.05 however far the
    // pointer goes.
    return std::exp(-std::abs(distance * 0.5)) * 0.45 + 0.05;
}

} // namespace

void AutoScroller::update(wxWindow* grid, const wxPoint& point)
{
    grid_ = grid;
    position_ = point;
    if (!grid)
        return;
    const wxSize size = grid->GetClientSize();
    const wxPoint origin = grid->ClientToScreen(wxPoint(0, 0));
    int distanceY = 0;
    int distanceX = 0;
    directionY_ = directionOf(point.y, origin.y, size.y, margin_, distanceY);
    directionX_ = directionOf(point.x, origin.x, size.x, margin_, distanceX);
    intervalY_ = intervalOf(distanceY);
    intervalX_ = intervalOf(distanceX);
    // A running timer picks up the values stored above on its next tick. Resetting the clocks on
    // every pointer move would keep postponing the steps.
    if (isActive())
        return;
    timer_ = AnimTimer::addClient();
    if (timer_)
        connection_ = timer_->tick.connect(this, &AutoScroller::onTick);
    // The first step is made right here, so both clocks start now and the next one waits a full
    // interval.
    clockX_ = clockY_ = Clock::now();
    if (callback_) {
        if (directionY_ != 0)
            callback_(position_, wxVERTICAL, directionY_);
        // The vertical callback may have called stop(), which clears grid_.
        if (directionX_ != 0 && grid_)
            callback_(position_, wxHORIZONTAL, directionX_);
    }
}

void AutoScroller::stop()
{
    grid_ = nullptr;
    directionX_ = directionY_ = 0;
    connection_.disconnect();
    connection_ = Connection();
    timer_.reset();
}

bool AutoScroller::isActive() const
{
    return connection_.slot() != nullptr && timer_;
}

void AutoScroller::onTick()
{
    tickAt(Clock::now());
}

void AutoScroller::tickAt(Clock::time_point now)
{
    // The callback may destroy this object, so the guard is tested before any member is read
    // again.
    GuardedPtr<AutoScroller> self(this);
    const std::chrono::duration<double> sinceY = now - clockY_;
    if (intervalY_ < sinceY.count()) {
        // The clock moves on even when the direction is 0 and no step is made.
        clockY_ = now;
        if (callback_) {
            if (directionY_ != 0)
                callback_(position_, wxVERTICAL, directionY_);
        } else if (grid_ && directionY_ != 0) {
            grid_->ScrollLines(directionY_);
        }
    }
    if (!self || !callback_)
        return;
    const std::chrono::duration<double> sinceX = now - clockX_;
    if (intervalX_ < sinceX.count()) {
        clockX_ = now;
        if (directionX_ != 0)
            callback_(position_, wxHORIZONTAL, directionX_);
    }
}

} // namespace vork::gui::wx
