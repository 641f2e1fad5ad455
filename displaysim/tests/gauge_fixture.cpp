// The gauge fixture, the feed output and the readable font.
#include "gauge_fixture.h"

#include "displaysim/gauge.h"
#include "displaysim/graphics.h"
#include "displaysim/output_mgr.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include <cstring>
#include <memory>

namespace dstest {

using namespace displaysim;

// Lets a test play the part of a computed channel. The fixture's push calls store a value or a
// data pointer in a FeedOutput and run one step, whose update pass hands it once to the gauges
// bound to it. bootGauges builds a setup image with those outputs, a screen and a font, and boots
// it; the test factory must be in place by then, which SetUp sees to. Results are read from the
// drawing layer with pixel and countPixels, or from a composed frame with settle.
bool FeedOutput::update()
{
    // Data goes first: if a value is pending as well, it stays pending until the next pass.
    if (pendingData_) {
        pendingData_ = false;
        for (const ReaderLink& link : readers_)
            link.gauge->setData(data_, stamp_);
        return true;
    }
    if (!pending_)
        return false;
    pending_ = false;
    return publishValue(value_, stamp_);
}

// There is one slot, so a second push before the update replaces the first. The stamp is shared
// with pushData.
void FeedOutput::push(double value, std::uint32_t stamp)
{
    value_ = value;
    stamp_ = stamp;
    pending_ = true;
}

// Keeps the pointer, not a copy: the data must live at least until the update has passed it on.
void FeedOutput::pushData(const void* data, std::uint32_t stamp)
{
    data_ = data;
    stamp_ = stamp;
    pendingData_ = true;
}

namespace {

std::unique_ptr<Output> makeFeed(std::int16_t code, const char* name, std::uint16_t index)
{
    if (code != kFeedCode)
        return nullptr;
    return std::make_unique<FeedOutput>(name, index);
}

} // namespace

std::vector<std::uint8_t> readableFontBytes()
{
    // 224 glyphs, 16 to a row, make 14 rows of cells 16 pixels high.
    const std::uint32_t width = 256, height = 16 * 14;
    // Two 4-byte sizes, then three 4-byte metrics per glyph: 8 + 2688 = 2696 bytes before the
    // pixels.
    const std::size_t head = 8 + 224 * 12;
    std::vector<std::uint8_t> bytes(head + (width / 8) * height, 0);
    std::memcpy(bytes.data(), &width, 4);
    std::memcpy(bytes.data() + 4, &height, 4);
    for (int g = 0; g < 224; ++g) {
        const std::int32_t metrics[3] = { 0, 8, 1 };
        std::memcpy(bytes.data() + 8 + 12 * g, metrics, 12);
        // Glyph 0 is code 32. 'A' is code 65, so g is 33 and its cell starts at x 16, y 32.
        const std::uint8_t* glyph = builtinGlyph(static_cast<unsigned char>(g + 32));
        const int cellX = 16 * (g % 16), cellY = 16 * (g / 16);
        // A cell is two bytes wide, and the 8-pixel glyph fills the left one. r + 1 leaves the
        // cell's top row blank, and the last row stays blank as well.
        for (int r = 0; r < 14; ++r)
            bytes[head + std::size_t(cellY + r + 1) * (width / 8) + std::size_t(cellX / 8)] = glyph[r];
    }
    return bytes;
}

std::string gauge(std::uint16_t type, const TagList& values, const std::vector<Input>& inputs)
{
    TagList all;
    all.u16(1019, type).raw(values.str());
    for (const Input& input : inputs)
        all.gaugeInput("Feed " + std::to_string(input.index), input.index, input.role, 3);
    return record(all);
}

std::uint16_t rgb(std::uint32_t colour) { return rgb888To565(colour); }

void GaugeTest::SetUp()
{
    FirmwareTest::SetUp();
    // Installed after the base set-up but before any test can boot, since feed outputs are made
    // through it.
    OutputMgr::setTestFactory(makeFeed);
}

void GaugeTest::TearDown()
{
    FirmwareTest::TearDown();
    OutputMgr::setTestFactory(nullptr);
}

// Builds the image twice: once with font offset 0 to learn its size, then with that size as the
// offset. make is therefore called twice and must return records of equal length both times.
void GaugeTest::bootGauges(const std::function<std::vector<std::string>(std::uint32_t)>& make, int feeds,
    std::uint16_t screenColour, const std::vector<std::string>& moreOutputs)
{
    std::vector<std::string> outputs;
    for (int i = 0; i < feeds; ++i)
        outputs.push_back(record(TagList().u16(1040, static_cast<std::uint16_t>(kFeedCode))));
    // The extra outputs come after the feeds, so with two feeds the first extra one has index 2.
    outputs.insert(outputs.end(), moreOutputs.begin(), moreOutputs.end());
    const auto image = [&](std::uint32_t font) {
        TagList top;
        top.count(143, 0).count(105, 1).count(107, static_cast<std::uint16_t>(outputs.size()));
        std::string outputList;
        for (const std::string& o : outputs)
            outputList += o;
        return setupImage(top, { screenRecord(0, screenColour, make(font)), outputList });
    };
    // The font follows the image; its offset is known once the image without it was measured.
    const std::string probe = image(0);
    const auto fontOffset = static_cast<std::uint32_t>(probe.size());
    std::string full = image(fontOffset);
    // A different size would leave the font somewhere other than the offset written into the
    // gauges.
    if (full.size() != probe.size())
        throw std::logic_error("the image's size depends on the font offset");
    const std::vector<std::uint8_t> font = readableFontBytes();
    full += runLength(std::string(font.begin(), font.end()));
    boot(full);
}

FeedOutput& GaugeTest::feed(std::uint16_t index)
{
    // The cast yields null both for a missing output and for one of another class, so either ends
    // in the exception.
    auto* output = dynamic_cast<FeedOutput*>(fw().outputMgr->find(index));
    if (!output)
        throw std::runtime_error("no feed output " + std::to_string(index));
    return *output;
}

void GaugeTest::push(std::uint16_t index, double value) { pushAt(index, value, fw().clock->nowMs); }

// Runs a step without a tick, so the fixture does not advance the clock between the push and the
// pass that publishes it.
void GaugeTest::pushAt(std::uint16_t index, double value, std::uint32_t stamp)
{
    feed(index).push(value, stamp);
    step();
}

void GaugeTest::pushData(std::uint16_t index, const void* data)
{
    feed(index).pushData(data, fw().clock->nowMs);
    step();
}

Gauge* GaugeTest::gaugeBase(std::size_t i)
{
    GaugeList& list = fw().screenMgr->gauges();
    if (i >= list.count())
        throw std::runtime_error("no gauge " + std::to_string(i));
    return list.at(i);
}

std::uint16_t GaugeTest::pixel(int x, int y) const { return gfxLayer(0)[y * kDisplayWidth + x]; }

// Right and bottom are included: 0, 0, 9, 9 covers 100 pixels.
int GaugeTest::countPixels(int left, int top, int right, int bottom, std::uint16_t colour) const
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += pixel(x, y) == colour;
    return n;
}

// Waits for two new frames so that both output buffers have been composed since the call. It
// counts presented frames and not milliseconds, so it returns only while the firmware keeps
// presenting.
Picture GaugeTest::settle()
{
    for (int frames = 0; frames < 2;) {
        const int before = host.framesPresented;
        run(1);
        frames += host.framesPresented != before;
    }
    return frame();
}

} // namespace dstest
