// The editor's debugger trace and message beep. Programs install handlers; without one (headless
// runs) a trace line goes nowhere and a beep is silent.
#pragma once

#include <functional>
#include <string>

namespace editor {

/// Receives debugger trace lines (each as written, usually ending in a line feed).
using DebugOutputSink = std::function<void(const std::string& text)>;
/// Installs a sink (empty: none); returns the previous one.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
/// Sends one trace text to the sink, if one is installed.
void OutputDebugText(const std::string& text);

/// Plays the default message beep.
using BeepHandler = std::function<void()>;
/// Installs the beep (empty: silent); returns the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);
/// The default message beep, as the editor plays it on rejected input.
void Beep();

} // namespace editor
