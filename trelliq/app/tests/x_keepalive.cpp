// Holds a connection to the test's X server (which ends when its last client leaves).
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

void* holdDisplay()
{
    // A server under load may take a moment to accept its first client.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

void releaseDisplay(void* display)
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}
