// A host of the tests' own for the firmware: numbered memory regions (sparse above 16 MiB), one frame
// buffer whose presented frames are kept, LED levels and colours, and helpers that place a setup
// image in flash and mark NAND blocks bad, as the real host and the design program would.
#pragma once

#include "simrunner/sim_plugin.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dstest {

constexpr std::uint32_t kFrameWidth = 800;
constexpr std::uint32_t kFrameHeight = 480;
/// What the guard row below the host's frame buffer holds.
constexpr std::uint32_t kFrameGuard = 0x5A5AA5A5;
constexpr std::uint32_t kSetupOffset = 0x140000;

class TestHost final : public simrunner::Simrunner
{
public:
    std::int32_t interfaceVersion() override { return 1; }
    std::int32_t reserved1(std::uint32_t) override { return 0; }
    bool reserved2(std::uint32_t) override { return false; }
    void requestReboot() override { }
    std::int32_t reserved4(std::uint32_t) override { return 0; }
    bool reserved5(std::uint32_t) override { return false; }
    void reserved6(std::uint32_t, std::uint32_t) override { }
    std::uint16_t streamAvailable(std::uint16_t stream) override;
    void streamRead(std::uint16_t stream, std::uint8_t* buffer, std::uint16_t maximum) override;
    void streamWrite(std::uint16_t stream, const std::uint8_t* bytes, std::uint16_t length) override;
    void canConfigure(std::uint16_t bus, const std::uint32_t* settings) override;
    void canTransmit(std::uint8_t bus, std::uint32_t id, const std::uint8_t* data, std::uint8_t length) override;
    void canReadData(std::uint16_t bus, std::uint8_t* data, std::uint8_t* length) override;
    bool canReady(std::uint16_t) override { return canReadyAnswer; }
    std::uint8_t canStatus(std::uint16_t bus) override { return bus < 2 ? canStatusAnswer[bus] : 0; }
    void setLedLevel(std::uint32_t led, double level) override;
    void reserved16(std::uint32_t) override { }
    void reserved17() override { }
    void reserved18() override { }
    void setLedColour(std::uint32_t led, std::uint32_t colour) override;
    std::uint32_t* frameBuffer(std::uint32_t* pitch) override;
    void presentFrame() override;
    void setBrightness(double percent) override { brightness.push_back(percent); }
    void endDisplaySetup() override { ++displaySetupEnds; }
    void beginDisplaySetup() override { ++displaySetupBegins; }
    void memoryAllocate(std::uint32_t region, std::uint32_t size) override;
    void memoryWrite(std::uint32_t region, std::uint32_t offset, const std::uint8_t* source,
        std::uint32_t length) override;
    void memoryRead(
        std::uint32_t region, std::uint32_t offset, std::uint8_t* destination, std::uint32_t length) override;
    void memorySet(std::uint32_t region, std::uint32_t offset, std::uint32_t value, std::uint32_t length) override;
    std::uint8_t* memoryPointer(std::uint32_t region) override;
    /// Counts the call and, when nandInfoBytes is set, writes those through the three byte pointers.
    void nandInfo(std::uint32_t*, std::uint8_t* b1, std::uint8_t* b2, std::uint8_t* b3) override
    {
        ++nandInfoCalls;
        if (nandInfoBytes) {
            *b1 = (*nandInfoBytes)[0];
            *b2 = (*nandInfoBytes)[1];
            *b3 = (*nandInfoBytes)[2];
        }
    }

    /// Writes a setup image into flash at the setup partition, bytes 10-13 set to its length.
    void placeSetupImage(std::string image);
    /// Writes the FRAM bad-block table (three copies) with these blocks bad.
    void markBadBlocks(const std::vector<int>& blocks);
    /// Makes the FRAM a 2 KiB chip: addresses repeat every 2048 bytes.
    void useSmallFram() { smallFram_ = true; }
    /// A region's size (0 when never allocated).
    std::uint64_t regionSize(std::uint32_t region) const;
    /// Raw region bytes.
    std::vector<std::uint8_t> read(std::uint32_t region, std::uint32_t offset, std::uint32_t length);
    void write(std::uint32_t region, std::uint32_t offset, const std::vector<std::uint8_t>& bytes);

    /// A frame as the host passes it: bus, identifier (extended ones marked with bit 29), the first
    /// `length` of 8 data bytes.
    struct CanFrame
    {
        std::uint8_t bus = 0;
        std::uint32_t id = 0;
        std::uint8_t length = 8;
        std::array<std::uint8_t, 8> data {};
    };
    /// Hands a frame to the plug-in as the host's pass does: canReceive, during which canReadData
    /// gives the frame's data.
    void deliverCan(simrunner::SimPlugin& plugin, const CanFrame& frame);
    /// Bytes waiting on a stream for the plug-in to read.
    void feedStream(std::uint16_t stream, const std::vector<std::uint8_t>& bytes);

    /// Frames the plug-in transmitted, in order.
    std::vector<CanFrame> sentFrames;
    /// canConfigure calls as (bus, value).
    std::vector<std::pair<std::uint16_t, std::uint32_t>> canConfigured;
    std::array<std::uint8_t, 2> canStatusAnswer {};
    bool canReadyAnswer = true;
    /// Bytes the plug-in wrote to each stream.
    std::map<std::uint16_t, std::vector<std::uint8_t>> streamWritten;
    /// Largest maximum of each streamRead call.
    std::vector<std::uint16_t> streamReads;

    /// The last presented frame, 0xAARRGGBB, 800 x 480; empty before the first.
    std::vector<std::uint32_t> lastFrame;
    int framesPresented = 0;
    int displaySetupBegins = 0;
    int displaySetupEnds = 0;
    int nandInfoCalls = 0;
    std::optional<std::array<std::uint8_t, 3>> nandInfoBytes;
    std::vector<double> ledLevels;
    std::vector<std::uint32_t> ledColours;
    std::vector<double> brightness;
    /// Every setLedLevel call as (led, level).
    std::vector<std::pair<std::uint32_t, double>> ledLevelCalls;

private:
    struct Region
    {
        std::uint64_t size = 0;
        std::uint8_t erased = 0xFF;
        std::vector<std::uint8_t> bytes; // regions up to 16 MiB
        std::map<std::uint32_t, std::vector<std::uint8_t>> blocks; // larger ones, 1 MiB blocks
    };
    Region& region(std::uint32_t number);
    std::uint32_t framAddress(std::uint32_t region, std::uint32_t offset) const;
    template <class F>
    void access(std::uint32_t number, std::uint32_t offset, std::uint32_t length, const char* what, F each);

    std::map<std::uint32_t, Region> regions_;
    std::optional<CanFrame> delivering_;
    std::map<std::uint16_t, std::deque<std::uint8_t>> streams_;
    // One guard row below the frame: a presented frame fails the test when the firmware wrote into it.
    std::vector<std::uint32_t> frame_ = [] {
        std::vector<std::uint32_t> rows(kFrameWidth * (kFrameHeight + 1));
        std::fill(rows.begin() + kFrameWidth * kFrameHeight, rows.end(), kFrameGuard);
        return rows;
    }();
    bool smallFram_ = false;
};

} // namespace dstest
