// Holds a connection to the test's X server (which ends when its last client leaves).
#include <X11/Xlib.h>

void* holdDisplay()
{
    return XOpenDisplay(nullptr);
}

void releaseDisplay(void* display)
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}
