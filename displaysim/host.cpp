// Forwarding functions to the stored host interface.
#include "displaysim/host.h"

#include <stdexcept>

namespace displaysim {

namespace {

// Keeps one pointer to the simulator host and passes the firmware's hardware calls through it.
// Attaching sets the pointer, detaching clears it, and the forwarders reach it through host(),
// which throws while none is set. Arguments and results pass unchanged, and nothing here catches,
// so an exception from the host reaches the calling firmware code. The pointer does not own the
// host: whoever attaches it must keep it alive until it is detached.
simrunner::Simrunner* stored = nullptr;

// Tested on each call, since detachHost can clear the pointer between two calls; use the reference
// at once and do not keep it.
simrunner::Simrunner& host()
{
    // Every firmware call runs inside a host call, so a host is attached; a missing one is a logic error.
    if (!stored)
        throw std::logic_error("No simulator host attached");
    return *stored;
}

} // namespace

bool attachHost(simrunner::Simrunner* host)
{
    // Changing hosts needs detachHost first; attaching the same host a second time also returns
    // false.
    if (stored)
        return false;
    stored = host;
    return true;
}

// Drops the pointer without destroying the host. Forwarders throw from here on until another host
// is attached; a repeated call changes nothing.
void detachHost() { stored = nullptr; }

// Unlike host(), this does not throw, so it can be used to test for a host.
simrunner::Simrunner* attachedHost() { return stored; }

std::uint16_t hostStreamAvailable(std::uint16_t stream) { return host().streamAvailable(stream); }

void hostStreamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum)
{
    host().streamRead(stream, buffer, maximum);
}

void hostStreamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length)
{
    host().streamWrite(stream, bytes, length);
}

void hostCanConfigure(std::uint16_t bus, const std::uint32_t* settings) { host().canConfigure(bus, settings); }

void hostCanTransmit(std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length)
{
    host().canTransmit(bus, id, data, length);
}

void hostCanReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length)
{
    host().canReadData(bus, data, length);
}

bool hostCanReady(std::uint16_t bus) { return host().canReady(bus); }

std::uint8_t hostCanStatus(std::uint16_t bus) { return host().canStatus(bus); }

void hostSetLedLevel(std::uint32_t led, double level) { host().setLedLevel(led, level); }

void hostSetLedColour(std::uint32_t led, std::uint32_t colour) { host().setLedColour(led, colour); }

std::uint32_t* hostFrameBuffer(std::uint32_t* pitch) { return host().frameBuffer(pitch); }

void hostPresentFrame() { host().presentFrame(); }

void hostSetBrightness(double percent) { host().setBrightness(percent); }

void hostBeginDisplaySetup() { host().beginDisplaySetup(); }

void hostEndDisplaySetup() { host().endDisplaySetup(); }

void hostMemoryAllocate(std::uint32_t region, std::uint32_t size) { host().memoryAllocate(region, size); }

void hostMemoryRead(std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length)
{
    host().memoryRead(region, offset, destination, length);
}

void hostMemoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source, std::uint32_t length)
{
    host().memoryWrite(region, offset, source, length);
}

void hostMemorySet(std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length)
{
    host().memorySet(region, offset, value, length);
}

std::uint8_t* hostMemoryPointer(std::uint32_t region) { return host().memoryPointer(region); }

void hostNandInfo(std::uint32_t* word, std::uint8_t* b1, std::uint8_t* b2, std::uint8_t* b3)
{
    host().nandInfo(word, b1, b2, b3);
}

} // namespace displaysim
