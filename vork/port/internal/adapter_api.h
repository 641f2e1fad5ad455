// The C interfaces of the two CAN adapter libraries as the ports call them: records, codes and the
// entry points, looked up by name when the library is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vork::adapter {

// --- the PCAN library ("PCANBasic.dll")
struct PcanMessage
{
    std::uint32_t id;
    std::uint8_t type;
    std::uint8_t length;
    std::uint8_t data[8];
};
struct PcanTimestamp
{
    std::uint32_t millis;
    std::uint16_t overflow;
    std::uint16_t micros;
};
using PcanInitialize = std::uint32_t (*)(std::uint16_t channel, std::uint16_t timing, std::uint8_t hardware,
    std::uint32_t port, std::uint16_t interrupt);
using PcanChannelCall = std::uint32_t (*)(std::uint16_t channel);
using PcanRead = std::uint32_t (*)(std::uint16_t channel, PcanMessage* message, PcanTimestamp* stamp);
using PcanWrite = std::uint32_t (*)(std::uint16_t channel, PcanMessage* message);
using PcanValue = std::uint32_t (*)(std::uint16_t channel, std::uint8_t parameter, void* buffer, std::uint32_t length);

inline constexpr std::uint8_t PcanReceiveEvent = 3;
inline constexpr std::uint8_t PcanMessageFilter = 4;
inline constexpr std::uint8_t PcanBusOffAutoReset = 7;
inline constexpr std::uint8_t PcanChannelCondition = 13;
inline constexpr std::uint8_t PcanHardwareName = 14;

// --- the Kvaser library ("canlib32.dll")
using KvInitializeLibrary = void (*)();
using KvGetNumberOfChannels = int (*)(int* count);
using KvGetChannelData = int (*)(int channel, int item, void* buffer, std::size_t length);
using KvOpenChannel = int (*)(int channel, int flags);
using KvIoCtl = int (*)(int handle, unsigned function, void* buffer, unsigned length);
using KvSetBusParams = int (*)(int handle, long rate, unsigned tseg1, unsigned tseg2, unsigned sjw, unsigned samples,
    unsigned syncMode);
using KvHandleCall = int (*)(int handle);
using KvSetAcceptanceFilter = int (*)(int handle, unsigned code, unsigned mask, int extended);
using KvRead = int (*)(int handle, long* id, void* data, unsigned* length, unsigned* flags, unsigned long* time);
using KvReadWait = int (*)(int handle, long* id, void* data, unsigned* length, unsigned* flags, unsigned long* time,
    unsigned long timeout);
using KvWrite = int (*)(int handle, long id, void* data, unsigned length, unsigned flags);
using KvReadStatus = int (*)(int handle, unsigned long* flags);

inline constexpr int KvOpenExclusive = 8;
inline constexpr unsigned KvIoCtlGetEventHandle = 14;
inline constexpr int KvDataCardType = 4;
inline constexpr int KvDataDeviceDescription = 25;
inline constexpr unsigned KvMessageRemote = 0x1;
inline constexpr unsigned KvMessageStandard = 0x2;
inline constexpr unsigned KvMessageExtended = 0x4;
inline constexpr unsigned KvMessageErrorFrame = 0x20;
inline constexpr unsigned KvMessageOverrun = 0x600;
inline constexpr unsigned KvMessageErrorMask = 0xFF00;
inline constexpr unsigned long KvStatusBusOff = 0x2;
inline constexpr unsigned long KvStatusOverrun = 0x600;

} // namespace vork::adapter
