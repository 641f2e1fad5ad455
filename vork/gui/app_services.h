// What the application base offers the program at start and at exit beside its own members: the
// system-information lines at the head of the log, the theme colour of windows created afterwards,
// and the report of an exception that escaped start-up.
#pragma once

namespace vork::gui::wx {

/// Writes at level Info, while a process log exists: the title and version, the operating system's
/// family and version, its description, and whether SSE and SSE2 are supported.
void logSystemInfo();

/// In a non-default theme, every plain window (not a native control) created afterwards without a
/// background colour of its own takes the theme's button-face colour. Nothing in the default theme.
/// The platform registers no window classes: the application's event filter sees each new window.
void registerThemedWindowClasses();

/// Inside a catch-all handler: a vork::NonFatalException is shown ("Error", warning icon) and the
/// function returns; std::bad_alloc and anything that is no std::exception are rethrown; any other
/// std::exception asks Abort, Retry or Ignore: Retry destroys the top window, Ignore returns, any
/// other answer aborts the process. The boxes go through platform::ui.
void reportCurrentException();

} // namespace vork::gui::wx
