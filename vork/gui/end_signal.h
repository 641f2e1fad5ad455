// The system's request to end the program (SIGTERM at a logout or shutdown) handed to the main loop
// at once: the signal wakes the loop through a pipe it watches, whether the program is idle or a
// modal dialog runs, instead of waiting for the next window event.
#pragma once

#include <functional>

namespace vork::gui::wx {

/// From now on `signal` runs `handler` on the main thread, from the event loop that runs then (the
/// main loop or a modal dialog's); repeated signals before it ran run it once. Call once the
/// application object exists; a later call for the same signal replaces the handler. False, with
/// the signal's disposition unchanged, when the pipe or the handler cannot be set up.
bool handleSignalInLoop(int signal, std::function<void()> handler);

/// Sets the signal back to its default disposition and forgets the handler; nothing when none is set.
void stopHandlingSignal(int signal);

} // namespace vork::gui::wx
