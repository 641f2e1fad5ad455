// The firmware core: boot, the one-millisecond tick, the main-loop pass and shutdown.
#pragma once

#include <cstdint>

namespace displaysim {

/// Boots the firmware: memories, surfaces, LEDs, the splash text and every singleton.
void firmwareStart();
/// One millisecond of timer interrupt.
void firmwareTick();
/// One pass of the main loop.
void firmwareStep();
/// Runs the clean-up handlers, last registered first, and empties the list.
void firmwareShutdown();

/// The phase of the last tick (0-4).
std::uint8_t tickPhase();
/// Time of the last presented frame.
std::uint32_t lastFrameTime();

} // namespace displaysim
