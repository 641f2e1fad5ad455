// The firmware's only way to the simulated hardware: the host interface stored when a host attaches,
// and one small forwarding function per host operation that the firmware uses. Host operations that
// fail throw; the firmware lets their exceptions travel back to the host.
#pragma once

#include "simrunner/sim_plugin.h"

#include <cstdint>

namespace displaysim {

/// Stores the host; false (and nothing changed) when one is attached already.
bool attachHost(simrunner::Simrunner* host);
/// Forgets the host.
void detachHost();
/// The attached host, or null.
simrunner::Simrunner* attachedHost();

std::uint16_t hostStreamAvailable(std::uint16_t stream);
void hostStreamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum);
void hostStreamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length);
void hostCanConfigure(std::uint16_t bus, const std::uint32_t* settings);
void hostCanTransmit(std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length);
void hostCanReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length);
bool hostCanReady(std::uint16_t bus);
std::uint8_t hostCanStatus(std::uint16_t bus);
void hostSetLedLevel(std::uint32_t led, double level);
void hostSetLedColour(std::uint32_t led, std::uint32_t colour);
std::uint32_t* hostFrameBuffer(std::uint32_t* pitch);
void hostPresentFrame();
void hostSetBrightness(double percent);
void hostBeginDisplaySetup();
void hostEndDisplaySetup();
void hostMemoryAllocate(std::uint32_t region, std::uint32_t size);
void hostMemoryRead(std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length);
void hostMemoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source, std::uint32_t length);
void hostMemorySet(std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length);
std::uint8_t* hostMemoryPointer(std::uint32_t region);
void hostNandInfo(std::uint32_t* word, std::uint8_t* b1, std::uint8_t* b2, std::uint8_t* b3);

/// The firmware's memory regions.
enum Region : std::uint32_t {
    RegionSetupRam = 0, ///< RAM copy of the setup image, 16 MiB
    RegionNand = 1, ///< NAND flash, 256 MiB
    RegionFram = 2, ///< non-volatile store, 32 KiB
    RegionRtc = 3, ///< real-time clock registers and RAM, 256 bytes
    RegionWork = 4, ///< working memory, 512 KiB
};

} // namespace displaysim
