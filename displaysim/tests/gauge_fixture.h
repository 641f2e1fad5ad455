// A fixture for the gauge tests: a setup image whose screen 0 holds the gauges under test, a readable
// bitmap font in the image (made from the built-in 8 x 14 glyphs), and feed outputs that the tests
// push values, texts and pictures through, as computed channels would.
#pragma once

#include "firmware_fixture.h"
#include "image_writer.h"

#include "displaysim/output.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dstest {

/// The output type code the feed outputs are made for (a code no firmware class has).
constexpr std::int16_t kFeedCode = 3;

/// An output of the tests' own: publishes what a test pushed, once, at the next update pass.
class FeedOutput final : public displaysim::Output
{
public:
    using Output::Output;
    bool loadValue(std::uint16_t, const void*) override { return false; }
    bool update() override;
    void push(double value, std::uint32_t stamp);
    void pushData(const void* data, std::uint32_t stamp);

private:
    bool pending_ = false;
    bool pendingData_ = false;
    double value_ = 0.0;
    const void* data_ = nullptr;
};

/// The bytes of a bitmap font with the built-in glyphs: 16 x 16 cells, glyphs 8 wide with a pixel
/// between them, line height 16.
std::vector<std::uint8_t> readableFontBytes();

/// A gauge input: the feed output of this index under this role.
struct Input
{
    std::uint16_t index;
    std::uint16_t role = 1;
};

/// A gauge record: type code, values, inputs.
std::string gauge(std::uint16_t type, const TagList& values, const std::vector<Input>& inputs = {});

/// An RGB565 colour from 0xRRGGBB.
std::uint16_t rgb(std::uint32_t colour);

class GaugeTest : public FirmwareTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Boots a setup whose screen 0 (in screenColour, RGB565) holds the gauges that make() returns
    /// for the font's offset, with `feeds` feed outputs (reference indices 0 ..) and more outputs
    /// after them.
    void bootGauges(const std::function<std::vector<std::string>(std::uint32_t font)>& make, int feeds,
        std::uint16_t screenColour = 0x0000, const std::vector<std::string>& moreOutputs = {});
    /// The feed output of a reference index (it exists once a gauge is bound to it).
    FeedOutput& feed(std::uint16_t index);
    /// Pushes a value (stamped with the firmware's clock) and runs one main-loop pass.
    void push(std::uint16_t index, double value);
    void pushAt(std::uint16_t index, double value, std::uint32_t stamp);
    void pushData(std::uint16_t index, const void* data);
    /// The i-th gauge of the list as its class.
    template <class G>
    G& gaugeAt(std::size_t i)
    {
        G* g = dynamic_cast<G*>(gaugeBase(i));
        if (!g)
            throw std::runtime_error("gauge " + std::to_string(i) + " is not of the expected class");
        return *g;
    }
    displaysim::Gauge* gaugeBase(std::size_t i);
    /// A pixel of the drawing layer as RGB565.
    std::uint16_t pixel(int x, int y) const;
    /// Runs until two frames were presented since now and returns the last one.
    Picture settle();
    /// Counts the pixels of a colour (RGB565) in the rectangle of the drawing layer.
    int countPixels(int left, int top, int right, int bottom, std::uint16_t colour) const;
};

} // namespace dstest
