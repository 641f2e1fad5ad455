#include "trelliq/settings/can_id_format.h"

#include "trelliq/settings/user_settings.h"

namespace {

std::function<void(bool)>& handler()
{
    static std::function<void(bool)> held;
    return held;
}

} // namespace

bool hexCanIdsSetting()
{
    return UserSettings::instance().getValue("app/hex_can_ids", true).toBool();
}

void setHexCanIdsHandler(std::function<void(bool)> next)
{
    handler() = std::move(next);
}

void changeHexCanIds(bool hex)
{
    // a copy: the handler may install another while it runs
    const auto current = handler();
    if (current)
        current(hex);
}
