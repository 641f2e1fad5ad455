/*
 * Keeps one trace handler and one beep handler for the whole program, each in a function-local
 * static that is built on first use; an empty handler turns its call into a no-op.
 */
#include "editor/shell/output.h"

#include <utility>

namespace editor {

namespace {

DebugOutputSink& sink()
{
    static DebugOutputSink s;
    return s;
}

BeepHandler& beeper()
{
    static BeepHandler b;
    return b;
}

} // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink newSink)
{
    return std::exchange(sink(), std::move(newSink));
}

void OutputDebugText(const std::string& text)
{
    if (sink())
        sink()(text);
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    return std::exchange(beeper(), std::move(handler));
}

void Beep()
{
    if (beeper())
        beeper()();
}

} // namespace editor
