/*
 * Keeps the one factory in a function-local static, which is built at first use whatever the order
 * of start-up.
 */
#include "trelliq/common/device_commands.h"

namespace {
DeviceCommandsFactory& factorySlot()
{
    static DeviceCommandsFactory factory;
    return factory;
}
} // namespace

DeviceCommands::~DeviceCommands() = default;

void setDeviceCommandsFactory(DeviceCommandsFactory factory)
{
    factorySlot() = std::move(factory);
}

const DeviceCommandsFactory& deviceCommandsFactory()
{
    return factorySlot();
}
