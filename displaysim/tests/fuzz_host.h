// The fuzz targets' host: the memory regions the firmware uses (regions above 16 MiB held in 128 KiB
// blocks), a frame buffer, one CAN frame being delivered and a byte queue per stream.
#pragma once

#include "simrunner/sim_plugin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

namespace dsfuzz {

// Stands in for the simulator's host so that the firmware can run on arbitrary input in memory
// alone. Bytes put in with feedStream wait in a queue until the firmware reads them, and
// deliverCan holds one frame ready just while the plug-in's receive call runs. Memory requests go
// through each(), which checks the range and splits it over the storage of the region. A region
// must be allocated before it is accessed, and reset() drops nearly everything between two inputs.
// Outputs such as lights, transmitted frames and brightness are ignored.
constexpr std::uint32_t kSetupOffset = 0x140000;
// An address a in a large region lies in block a / kBlock at position a % kBlock.
constexpr std::uint32_t kBlock = 0x20000;

// A host with the regions the firmware uses; regions above 16 MiB are held in 128 KiB blocks.
class FuzzHost final : public simrunner::Simrunner
{
public:
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t reserved1(std::uint32_t) override { return 0; }
    bool reserved2(std::uint32_t) override { return false; }
    void requestReboot() override { }
    std::int32_t reserved4(std::uint32_t) override { return 0; }
    bool reserved5(std::uint32_t) override { return false; }
    void reserved6(std::uint32_t, std::uint32_t) override { }
    std::uint16_t streamAvailable(std::uint16_t stream) override
    {
        // Capped before the cast: a queue of 0x10000 bytes would otherwise be reported as 0 and
        // look empty.
        return static_cast<std::uint16_t>(std::min<std::size_t>(streams_[stream].size(), 0xFFFF));
    }
    void streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum) override
    {
        auto& bytes = streams_[stream];
        // Stops early on a short queue and leaves the rest of the buffer as it was. The caller is
        // not told how many bytes came, so it has to ask streamAvailable first.
        for (std::uint16_t i = 0; i < maximum && !bytes.empty(); ++i) {
            buffer[i] = bytes.front();
            bytes.pop_front();
        }
    }
    void streamWrite(std::uint16_t, const std::uint8_t*, std::uint16_t) override { }
    void canConfigure(std::uint16_t, const std::uint32_t*) override { }
    void canTransmit(std::uint8_t, std::uint32_t, const std::uint8_t*, std::uint8_t) override { }
    void canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length) override
    {
        // Outside a delivery, or for another bus, data and length stay untouched.
        if (!delivering_ || bus != deliveringBus_)
            return;
        // Copies 8 bytes whatever the frame's length, so the destination must have room for 8.
        std::memcpy(data, frameData_.data(), 8);
        *length = frameLength_;
    }
    bool canReady(std::uint16_t) override { return true; }
    std::uint8_t canStatus(std::uint16_t) override { return 0; }
    void setLedLevel(std::uint32_t, double) override { }
    void reserved16(std::uint32_t) override { }
    void reserved17() override { }
    void reserved18() override { }
    void setLedColour(std::uint32_t, std::uint32_t) override { }
    std::uint32_t* frameBuffer(std::uint32_t* pitch) override
    {
        *pitch = 800;
        return frame_.data();
    }
    void presentFrame() override { }
    void setBrightness(double) override { }
    void endDisplaySetup() override { }
    void beginDisplaySetup() override { }
    void memoryAllocate(std::uint32_t region, std::uint32_t size) override
    {
        Region& r = regions_[region];
        // A repeated request of the same or a smaller size keeps the contents; a larger one starts
        // the region again, erased.
        if (r.size >= size)
            return;
        r = Region {};
        r.size = size;
        // Regions 2 and 3 start as zeros, the others as 0xFF.
        r.erased = region == 2 || region == 3 ? 0 : 0xFF;
        // Exactly 16 MiB is still held in one piece. For a larger region bytes stays empty, and
        // that emptiness is what each() and memoryPointer() go by.
        if (size <= 0x1000000)
            r.bytes.assign(size, r.erased);
    }
    void memoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source,
        std::uint32_t length) override
    {
        each(region, offset, length, [source](std::uint8_t* at, std::uint32_t done, std::uint32_t n) {
            std::memcpy(at, source + done, n);
        });
    }
    void memoryRead(std::uint32_t region, std::uint32_t offset, std::uint8_t* destination,
        std::uint32_t length) override
    {
        each(region, offset, length, [destination](std::uint8_t* at, std::uint32_t done, std::uint32_t n) {
            std::memcpy(destination + done, at, n);
        });
    }
    void memorySet(std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length) override
    {
        // Only the low byte of the value is used, as in memset.
        each(region, offset, length, [value](std::uint8_t* at, std::uint32_t, std::uint32_t n) {
            std::memset(at, static_cast<int>(value & 0xFF), n);
        });
    }
    std::uint8_t* memoryPointer(std::uint32_t region) override
    {
        Region& r = regions_[region];
        // Also reached for a region that was never allocated. A pointer handed out holds until the
        // region is allocated larger or reset() erases it.
        if (r.bytes.empty())
            throw std::runtime_error("File based NAND simulation does not allow pointer access");
        return r.bytes.data();
    }
    void nandInfo(std::uint32_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*) override { }

private:
    // Storage is either bytes, for a region in one piece, or blocks, filled on first use; size is
    // the limit in both cases.
    struct Region
    {
        std::uint64_t size = 0;
        std::uint8_t erased = 0xFF;
        std::vector<std::uint8_t> bytes;
        std::map<std::uint32_t, std::vector<std::uint8_t>> blocks;
    };
    // Calls chunk(address, bytes done, n) over the chunks of the range, block by block.
    template <class F>
    void each(std::uint32_t region, std::uint32_t offset, std::uint32_t length, F chunk)
    {
        // An unknown region is created here with size 0, so an access of even one byte to it traps
        // below. The sum there is made in 64 bits, since offset 0xFFFFFFFF plus length 1 would
        // wrap to 0 in 32.
        Region& r = regions_[region];
        // The real host refuses an access past the region; the firmware must never ask for one.
        if (std::uint64_t(offset) + length > r.size)
            __builtin_trap();
        if (!r.bytes.empty()) {
            if (length)
                chunk(r.bytes.data() + offset, 0, length);
            return;
        }
        std::uint32_t done = 0;
        while (done < length) {
            const std::uint32_t a = offset + done;
            // Ends the chunk at the block's border. Offset 0x1FFF0 with length 0x20 gives 0x10
            // bytes at the end of block 0, then 0x10 at the start of block 1 with done at 0x10.
            const std::uint32_t n = std::min(length - done, kBlock - a % kBlock);
            auto block = r.blocks.find(a / kBlock);
            // A read creates the block too, filled with the erased value, so untouched memory
            // reads as erased.
            if (block == r.blocks.end())
                block = r.blocks.emplace(a / kBlock, std::vector<std::uint8_t>(kBlock, r.erased)).first;
            chunk(block->second.data() + a % kBlock, done, n);
            done += n;
        }
    }

public:
    /// Hands a frame to the plug-in as the host's pass does (bit 29 of id marks an extended one).
    void deliverCan(simrunner::SimPlugin& plugin, std::uint16_t bus, std::uint32_t id, const std::uint8_t* data,
        std::uint8_t length)
    {
        // Reads 8 bytes whatever length says, so data must point to 8 readable ones.
        std::memcpy(frameData_.data(), data, 8);
        frameLength_ = length;
        deliveringBus_ = bus;
        delivering_ = true;
        // The plug-in can fetch the frame through canReadData during this call; afterwards the
        // flag is down and the frame is gone.
        plugin.canReceive(bus, id);
        delivering_ = false;
    }
    void feedStream(std::uint16_t stream, const std::uint8_t* bytes, std::size_t n)
    {
        streams_[stream].insert(streams_[stream].end(), bytes, bytes + n);
    }
    /// Back to a fresh unit, keeping the RAM copy's memory (it is read only as far as an image reaches).
    void reset()
    {
        // Region 0 keeps its size and old contents, and a later allocation of that size does not
        // clear it. erase returns the next iterator, so the loop advances in one branch only.
        for (auto it = regions_.begin(); it != regions_.end();) {
            if (it->first == 0)
                ++it;
            else
                it = regions_.erase(it);
        }
        // The frame buffer is not cleared: it still holds the pixels of the previous run.
        streams_.clear();
    }

private:
    std::map<std::uint32_t, Region> regions_;
    std::map<std::uint16_t, std::deque<std::uint8_t>> streams_;
    std::array<std::uint8_t, 8> frameData_ {};
    std::uint8_t frameLength_ = 0;
    std::uint16_t deliveringBus_ = 0;
    bool delivering_ = false;
    std::vector<std::uint32_t> frame_ = std::vector<std::uint32_t>(800 * 480);
};

} // namespace dsfuzz
