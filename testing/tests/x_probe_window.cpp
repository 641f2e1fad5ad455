// A bare X client for the tests of the end-to-end helpers: one window titled by its first argument,
// filled with pure red, that prints each key it receives but the modifiers ("key <keysym name> <state>") and each
// button press ("button <n> <x> <y>") on its standard output; a close request (WM_DELETE_WINDOW) prints
// "close" and ends it. It answers pings (_NET_WM_PING) as a toolkit does, unless its second argument
// is "deaf"; a second argument "popup" makes it place itself, as a menu does (override-redirect). The key b keeps it busy for a while before it prints it; after the key f it fades to
// blue, one step at each ping it answers; after the key m a corner of 3 by 3 pixels turns black and
// back at each ping, for good; after the key s it shows four stripes of 50 pixels, one colour each
// (kStripes), left to right.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

unsigned long shade(Display* display, int screen, int step, int steps)
{
    XColor colour {};
    colour.red = static_cast<unsigned short>(0xffff * (steps - step) / steps);
    colour.blue = static_cast<unsigned short>(0xffff * step / steps);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, screen), &colour);
    return colour.pixel;
}

/// The stripes' colours as 0xRRGGBB.
constexpr unsigned long kStripes[] = { 0x123456, 0xFEDCBA, 0x00FF80, 0x7F0001 };

unsigned long colourOf(Display* display, int screen, unsigned long rgb)
{
    XColor colour {};
    colour.red = static_cast<unsigned short>((rgb >> 16 & 0xFF) * 257);
    colour.green = static_cast<unsigned short>((rgb >> 8 & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, screen), &colour);
    return colour.pixel;
}

void drawStripes(Display* display, int screen, Window window, GC gc)
{
    for (int i = 0; i < 4; ++i) {
        XSetForeground(display, gc, colourOf(display, screen, kStripes[i]));
        XFillRectangle(display, window, gc, 50 * i, 0, 50, 120);
    }
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 30, 200, 120, 0,
        BlackPixel(display, screen), shade(display, screen, 0, 1));
    const char* title = argc > 1 ? argv[1] : "probe";
    const bool deaf = argc > 2 && std::strcmp(argv[2], "deaf") == 0;
    if (argc > 2 && std::strcmp(argv[2], "popup") == 0) {
        XSetWindowAttributes placed {};
        placed.override_redirect = True;
        XChangeWindowAttributes(display, window, CWOverrideRedirect, &placed);
    }
    XStoreName(display, window, title);
    const long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    Atom closing = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closing, 1);
    XSelectInput(display, window, KeyPressMask | ButtonPressMask | ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    constexpr int fadeSteps = 6;
    int fade = -1; // the step of the fade shown, -1 before it starts
    int blinks = -1; // how often the corner changed, -1 before it starts
    bool stripes = false;
    const GC gc = XCreateGC(display, window, 0, nullptr);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            const KeySym sym = XLookupKeysym(&event.xkey, (event.xkey.state & ShiftMask) ? 1 : 0);
            if (IsModifierKey(sym))
                continue;
            if (sym == XK_b)
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
            if (sym == XK_f)
                fade = 0;
            if (sym == XK_m)
                blinks = 0;
            if (sym == XK_s) {
                stripes = true;
                drawStripes(display, screen, window, gc);
            }
            const char* name = XKeysymToString(sym);
            std::printf("key %s %u\n", name ? name : "?", event.xkey.state & (ShiftMask | ControlMask | Mod1Mask));
            if (sym == XK_Escape)
                break;
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closing) {
            std::printf("close\n");
            break;
        } else if (event.type == Expose && stripes) {
            drawStripes(display, screen, window, gc);
        } else if (event.type == ButtonPress) {
            std::printf("button %u %d %d\n", event.xbutton.button, event.xbutton.x, event.xbutton.y);
        } else if (event.type == ClientMessage && event.xclient.message_type == protocols
            && static_cast<Atom>(event.xclient.data.l[0]) == ping && !deaf) {
            if (fade >= 0 && fade < fadeSteps) {
                XSetWindowBackground(display, window, shade(display, screen, ++fade, fadeSteps));
                XClearWindow(display, window);
            }
            if (blinks >= 0) {
                XSetForeground(display, gc, ++blinks % 2 ? BlackPixel(display, screen) : shade(display, screen, 1, 1));
                XFillRectangle(display, window, gc, 0, 0, 3, 3);
            }
            XEvent answer = event;
            answer.xclient.window = RootWindow(display, screen);
            XSendEvent(display, answer.xclient.window, False, SubstructureNotifyMask | SubstructureRedirectMask, &answer);
            XFlush(display);
        }
    }
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
