// A bare X client for the tests of the end-to-end helpers: one window titled by its first argument,
// filled with pure red, that prints each key it receives but the modifiers ("key <keysym name> <state>") and each
// button press ("button <n> <x> <y>") on its standard output; a close request (WM_DELETE_WINDOW) prints
// "close" and ends it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const int screen = DefaultScreen(display);
    XColor red {};
    red.red = 0xffff;
    red.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, screen), &red);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 30, 200, 120, 0,
        BlackPixel(display, screen), red.pixel);
    const char* title = argc > 1 ? argv[1] : "probe";
    XStoreName(display, window, title);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    Atom closing = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closing, 1);
    XSelectInput(display, window, KeyPressMask | ButtonPressMask | ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            const KeySym sym = XLookupKeysym(&event.xkey, (event.xkey.state & ShiftMask) ? 1 : 0);
            if (IsModifierKey(sym))
                continue;
            const char* name = XKeysymToString(sym);
            std::printf("key %s %u\n", name ? name : "?", event.xkey.state & (ShiftMask | ControlMask | Mod1Mask));
            if (sym == XK_Escape)
                break;
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closing) {
            std::printf("close\n");
            break;
        } else if (event.type == ButtonPress) {
            std::printf("button %u %d %d\n", event.xbutton.button, event.xbutton.x, event.xbutton.y);
        }
    }
    XCloseDisplay(display);
    return 0;
}
