/*
 * Holds the lookup in a function-local static, built on first use, so setting and searching need
 * no start-up order.
 */
#include "trelliq/screens/gui/screen_actions.h"

namespace {

ScreenActionLookup& screenActionLookup()
{
    static ScreenActionLookup lookup;
    return lookup;
}

} // namespace

void setScreenActionLookup(ScreenActionLookup lookup)
{
    screenActionLookup() = std::move(lookup);
}

vork::gui::wx::UiAction* findScreenAction(const std::string& id)
{
    return screenActionLookup() ? screenActionLookup()(id) : nullptr;
}
