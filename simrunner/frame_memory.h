// SharedFrameMemory: the named shared block with two frame buffers and the button table that the
// front end reads, and the composition of each frame with the shell picture and the LEDs.
//
// Block (little-endian): u32 0; u32 spin lock; u32 frame counter; u8 front index; 3 bytes 0;
// i64 x 3 positions of buffer 0, buffer 1 and the button table, each relative to its own field;
// then the two buffer areas and the table. Buffer: u16 width, u16 height, u16 stride, u8 32, u8 0,
// u32 background colour, then height rows of width pixels 0xAARRGGBB.
#pragma once

#include "simrunner/display_layout.h"
#include "simrunner/frame_layout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::shm {
class SharedMemory;
}

namespace simrunner {

/// What the firmware last set for one indicator LED.
struct LedState
{
    double level = 0.0;
    std::uint32_t colour = 0;
};

/// 32 upper-case hexadecimal digits of a new random UUID's 16 bytes.
std::string newFrameMemoryName();

class SharedFrameMemory
{
public:
    /// Creates the block under a new name for the layout (whose LED rectangles lie in the frame) and
    /// the shell picture (may be null; kept by the caller for the block's life), with both buffers
    /// cleared to the background colour. Throws std::system_error when the block cannot be made.
    SharedFrameMemory(const DisplayLayout& layout, const ShellImage* shell, std::uint32_t background);
    /// Unmaps the block and removes its name.
    ~SharedFrameMemory();
    SharedFrameMemory(const SharedFrameMemory&) = delete;
    SharedFrameMemory& operator=(const SharedFrameMemory&) = delete;

    const std::string& name() const;
    const FrameGeometry& geometry() const { return geometry_; }
    /// The block's first byte.
    std::uint8_t* block() const;

    /// The panel's first pixel in the buffer after the front one, cleared again when its background
    /// colour differs; *pitch receives the row pitch in pixels. Throws std::logic_error
    /// "Expected RGBA output" for a buffer that is not 32 bits per pixel.
    std::uint32_t* frameBuffer(std::uint32_t* pitch, std::uint32_t background);
    /// Draws the LEDs and the panel corners into that buffer, makes its panel opaque, and publishes it.
    void presentFrame(const std::vector<LedState>& leds);

    /// The front buffer's pixels, copied under the lock (width * height, 0xAARRGGBB).
    std::vector<std::uint32_t> copyFrontFrame();

    void lock();
    void unlock();

private:
    std::uint8_t* buffer(int index) const;
    std::uint32_t* pixels(int index) const;
    int backIndex() const;
    void prepareBuffer(int index, std::uint32_t background);
    void fillRect(int index, const Rect& rect, std::uint32_t colour);
    void compositeShell(int index, const Rect& rect);

    FrameGeometry geometry_;
    DisplayLayout layout_;
    const ShellImage* shell_;
    Rect frame_;
    std::vector<Rect> borderStrips_;
    std::vector<Rect> corners_;
    std::unique_ptr<platform::shm::SharedMemory> memory_;
};

/// PNG file bytes of a frame of 0xAARRGGBB pixels; empty when encoding fails.
std::string encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels);

} // namespace simrunner
