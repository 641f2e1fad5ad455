// The double-click time, from the toolkit's settings (on GTK the "gtk-double-click-time" setting).
#include "vork/widgets/double_click.h"

#include <wx/settings.h>

namespace vork::gui::wx {

namespace {

constexpr int fallbackTime = 500;
int overrideTime = -1;

} // namespace

int doubleClickTime()
{
    if (overrideTime >= 0)
        return overrideTime;
    const int time = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
    return time > 0 ? time : fallbackTime;
}

void setDoubleClickTime(int milliseconds)
{
    overrideTime = milliseconds < 0 ? -1 : milliseconds;
}

} // namespace vork::gui::wx
