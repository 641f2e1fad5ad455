/*
 * Keeps the one installed handler in a function-local static, created on first use, so installing
 * works even while other units' statics are being initialised.
 */
#include "editor/gui/help.h"

#include <utility>

namespace editor {

namespace {

HelpHandler& helpHandler()
{
    static HelpHandler handler;
    return handler;
}

} // namespace

HelpHandler SetHelpHandler(HelpHandler handler)
{
    return std::exchange(helpHandler(), std::move(handler));
}

void ShowHelp(const std::string& file, unsigned context)
{
    if (helpHandler())
        helpHandler()(file, context);
}

} // namespace editor
