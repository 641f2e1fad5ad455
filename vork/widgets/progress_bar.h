// A horizontal gauge with the progress bar states normal, error and paused.
#pragma once

#include "vork/signals/guarded.h"

#include <wx/gauge.h>

namespace vork::gui::wx {

class ProgressBar : public wxGauge, public GuardedObject
{
public:
    enum State : int { Normal = 1, Error = 2, Paused = 3 };

    /// Callers pass id -1 and range 1000.
    ProgressBar(wxWindow* parent, wxWindowID id, int range);

    /// Records the state and hands it on when it changed; the first call always hands it on.
    void setState(int state);
    /// The state last handed on; 0 before the first setState.
    int state() const { return state_; }

protected:
    /// Shows a changed state. This toolkit's gauge has no state colours, so nothing is drawn
    /// differently; the state stays readable through state().
    virtual void applyState(int state);

private:
    int state_ = 0;
};

} // namespace vork::gui::wx
