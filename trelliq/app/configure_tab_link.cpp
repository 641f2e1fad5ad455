// The configure tab factory.
#include "trelliq/app/configure_tab_link.h"

namespace {

ConfigureTabFactory& configureTabFactorySlot()
{
    // Built on the first call, so a factory can be installed even from another file's static
    // initialiser; until then it is empty.
    static ConfigureTabFactory factory;
    return factory;
}

} // namespace

ConfigureTabLink::~ConfigureTabLink() = default;

void setConfigureTabFactory(ConfigureTabFactory factory)
{
    configureTabFactorySlot() = std::move(factory);
}

const ConfigureTabFactory& configureTabFactory()
{
    return configureTabFactorySlot();
}
