// The configure tab factory.
#include "trelliq/app/configure_tab_link.h"

namespace {

ConfigureTabFactory& factorySlot()
{
    static ConfigureTabFactory factory;
    return factory;
}

} // namespace

ConfigureTabLink::~ConfigureTabLink() = default;

void setConfigureTabFactory(ConfigureTabFactory factory)
{
    factorySlot() = std::move(factory);
}

const ConfigureTabFactory& configureTabFactory()
{
    return factorySlot();
}
