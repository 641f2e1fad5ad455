// The shared frame block: creation, buffer preparation, frame composition and publication.
#include "simrunner/frame_memory.h"

#include "platform/shm/shm.h"
#include "vork/base/log.h"
#include "vork/sys/uuid.h"

#include <stb/stb_image_write.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace simrunner {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Writes the lowest byte first, whatever the machine's byte order or the alignment of the address.
// T sets how many bytes are written, so callers name it explicitly.
template <class T> void put(std::uint8_t* at, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        at[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
}

} // namespace

std::string newFrameMemoryName()
{
    const vork::Uuid uuid(true);
    // 32 digits and the terminating null that the conversion to std::string relies on.
    char text[33];
    vork::uuidToHex(uuid.data(), text);
    return text;
}

// The layout is copied, but the shell is kept as a bare pointer that compositeShell() reads for
// every frame, so the picture must neither move nor change while this object lives.
SharedFrameMemory::SharedFrameMemory(
    const DisplayLayout& layout, const ShellImage* shell, std::uint32_t background)
    : layout_(layout)
    , shell_(shell)
{
    const std::uint32_t width = shell ? shell->width : layout.panel.w;
    const std::uint32_t height = shell ? shell->height : layout.panel.h;
    geometry_ = FrameGeometry::compute(width, height, layout.buttons.size());
    frame_ = { 0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height) };

    const Rect& p = layout.panel;
    // Without a picture the frame is just the panel's size and has no room for a border. For a
    // panel at 10,20 of 100 x 50 and a border of 4, the strips start at x 110 and 6 and at y 70
    // and 16. A strip that would begin at a negative position is cut by clipToFrame().
    if (const long b = layout.border; b != 0 && shell) {
        for (const Rect& strip : { clipToFrame(p.x + p.w, p.y, b, p.h, width, height),
                 clipToFrame(long(p.x) - b, p.y, b, p.h, width, height),
                 clipToFrame(p.x, p.y + p.h, p.w, b, width, height),
                 clipToFrame(p.x, long(p.y) - b, p.w, b, width, height) })
            borderStrips_.push_back(strip);
    }
    // Squares at the panel's four corners, remembered because presentFrame() must lay the picture
    // over them again after the firmware has drawn there.
    if (const long c = layout.cornerSize; c != 0) {
        const long right = long(p.x) + p.w - c;
        const long bottom = long(p.y) + p.h - c;
        for (const Rect& corner : { clipToFrame(p.x, p.y, c, c, width, height),
                 clipToFrame(right, p.y, c, c, width, height), clipToFrame(p.x, bottom, c, c, width, height),
                 clipToFrame(right, bottom, c, c, width, height) })
            corners_.push_back(corner);
    }

    std::string name = newFrameMemoryName();
    memory_ = std::make_unique<platform::shm::SharedMemory>(
        platform::shm::SharedMemory::create(name, static_cast<std::size_t>(geometry_.blockSize)));
    std::uint8_t* b = block();
    // 1 is the value that points nowhere (frame::kNoTarget), so the positions lead to no buffer
    // until they are filled in under the lock.
    for (int field = 0; field < 3; ++field)
        put<std::int64_t>(b + 16 + 8 * field, 1);

    lock();
    // Each position counts from its own field. Buffer 0 at 40 is 24 past the field at 16, buffer 1
    // at 40 + B is 16 + B past the field at 24, and the table at 40 + 2B is 8 + 2B past the field
    // at 32.
    put<std::int64_t>(b + 16, 24);
    put<std::int64_t>(b + 24, 16 + geometry_.bufferArea);
    put<std::int64_t>(b + 32, 8 + 2 * geometry_.bufferArea);
    for (int index = 0; index < 2; ++index) {
        std::uint8_t* header = buffer(index);
        put<std::uint16_t>(header, width);
        put<std::uint16_t>(header + 2, height);
        put<std::uint16_t>(header + 4, geometry_.stride);
        header[6] = 32;
        header[7] = 0;
    }
    std::uint8_t* table = b + geometry_.tableOffset();
    put<std::uint32_t>(table, static_cast<std::uint32_t>(layout.buttons.size()));
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const Rect& r = layout.buttons[i];
        std::uint8_t* entry = table + 4 + 12 * i;
        put<std::uint16_t>(entry, r.x);
        put<std::uint16_t>(entry + 2, r.y);
        put<std::uint16_t>(entry + 4, r.w);
        put<std::uint16_t>(entry + 6, r.h);
    }
    // Both buffers need this, as they take turns at the back and each header holds its own
    // background colour for frameBuffer() to compare.
    prepareBuffer(0, background);
    prepareBuffer(1, background);
    unlock();
}

// Defined here because unique_ptr needs the complete SharedMemory type to delete it, and the
// header only declares that type.
SharedFrameMemory::~SharedFrameMemory() = default;

const std::string& SharedFrameMemory::name() const
{
    return memory_->name();
}

std::uint8_t* SharedFrameMemory::block() const
{
    return memory_->data();
}

std::uint8_t* SharedFrameMemory::buffer(int index) const
{
    return block() + geometry_.bufferOffset(index);
}

std::uint32_t* SharedFrameMemory::pixels(int index) const
{
    return reinterpret_cast<std::uint32_t*>(buffer(index) + 12);
}

int SharedFrameMemory::backIndex() const
{
    // Only this process writes the front index.
    return block()[12] == 1 ? 0 : 1;
}

void SharedFrameMemory::lock()
{
    lockFrameBlock(block());
}

void SharedFrameMemory::unlock()
{
    unlockFrameBlock(block());
}

// Does no clipping: the rectangle must already lie in the frame. Alpha is forced to full, so
// colour 0 paints opaque black. An empty rectangle paints nothing.
void SharedFrameMemory::fillRect(int index, const Rect& rect, std::uint32_t colour)
{
    const std::uint32_t value = colour | kOpaque;
    std::uint32_t* base = pixels(index);
    for (std::uint32_t row = rect.y; row < std::uint32_t(rect.y) + rect.h; ++row) {
        std::uint32_t* line = base + std::size_t(row) * geometry_.width + rect.x;
        std::fill(line, line + rect.w, value);
    }
}

// Lays the picture over what the buffer holds. One row and column index serves both, because the
// frame takes its size from the picture. Without a picture the buffer stays untouched.
void SharedFrameMemory::compositeShell(int index, const Rect& rect)
{
    if (!shell_)
        return;
    std::uint32_t* base = pixels(index);
    for (std::uint32_t row = rect.y; row < std::uint32_t(rect.y) + rect.h; ++row) {
        std::uint32_t* line = base + std::size_t(row) * geometry_.width;
        const std::uint32_t* picture = shell_->pixels.data() + std::size_t(row) * shell_->width;
        for (std::uint32_t column = rect.x; column < std::uint32_t(rect.x) + rect.w; ++column) {
            const std::uint32_t p = picture[column];
            const std::uint32_t a = p >> 24;
            if (a == 0) {
                line[column] |= kOpaque;
            } else if (a == 0xFF) {
                line[column] = p;
            } else {
                // Blends each colour channel by the picture's alpha, rounding down. With picture
                // 200, alpha 128 and frame 100, the result is (200 * 128 + 100 * 127) / 255 = 150.
                const std::uint32_t f = line[column];
                std::uint32_t out = kOpaque;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t mixed
                        = (((p >> shift) & 0xFF) * a + ((f >> shift) & 0xFF) * (255 - a)) / 255;
                    out |= mixed << shift;
                }
                line[column] = out;
            }
        }
    }
}

// The order matters: background, then black border strips, then the picture over both. The colour
// is stored exactly as given, without forced alpha, so that the comparison in frameBuffer()
// matches the next time.
void SharedFrameMemory::prepareBuffer(int index, std::uint32_t background)
{
    put<std::uint32_t>(buffer(index) + 8, background);
    fillRect(index, frame_, background);
    for (const Rect& strip : borderStrips_)
        fillRect(index, strip, 0);
    compositeShell(index, frame_);
}

std::uint32_t* SharedFrameMemory::frameBuffer(std::uint32_t* pitch, std::uint32_t background)
{
    const int index = backIndex();
    std::uint8_t* header = buffer(index);
    const unsigned bpp = header[6];
    vork::logging::write(vork::logging::Level::Info, ("frame bpp: " + std::to_string(bpp)).c_str());
    if (bpp / 8 != 4)
        throw std::logic_error("Expected RGBA output");
    std::uint32_t stored = 0;
    std::memcpy(&stored, header + 8, 4);
    // Redrawing wipes the whole buffer, panel included. When the colour is unchanged the buffer
    // keeps its older pixels, not a copy of the front frame, so the caller must not expect the
    // latest picture in it.
    if (stored != background)
        prepareBuffer(index, background);
    if (pitch)
        *pitch = geometry_.stride / 4;
    // Rows are a whole frame wide, so the caller steps down by *pitch pixels and not by the
    // panel's width.
    return pixels(index) + std::size_t(layout_.panel.y) * geometry_.width + layout_.panel.x;
}

void SharedFrameMemory::presentFrame(const std::vector<LedState>& leds)
{
    const int index = backIndex();
    // States without a rectangle and rectangles without a state are both skipped.
    const std::size_t drawn = std::min(leds.size(), layout_.leds.size());
    for (std::size_t i = 0; i < drawn; ++i) {
        const bool on = leds[i].level > 0.0;
        fillRect(index, layout_.leds[i], on ? leds[i].colour : 0);
        // The picture goes over the filled rectangle again, so its opaque pixels give the LED its
        // shape. Filling first also stops translucent pixels from being blended twice.
        compositeShell(index, layout_.leds[i]);
    }
    for (const Rect& corner : corners_)
        compositeShell(index, corner);
    const Rect& p = layout_.panel;
    std::uint32_t* base = pixels(index);
    for (std::uint32_t row = p.y; row < std::uint32_t(p.y) + p.h; ++row) {
        std::uint32_t* line = base + std::size_t(row) * geometry_.width + p.x;
        for (std::uint32_t column = 0; column < p.w; ++column)
            line[column] |= kOpaque;
    }

    // All drawing above went to the back buffer without the lock. Only the switch and the counter
    // need it, so that a reader holding the lock sees both change together. Afterwards the pointer
    // from frameBuffer() refers to the front buffer and must be fetched anew.
    lock();
    std::uint8_t* b = block();
    b[12] = b[12] == 1 ? 0 : 1;
    std::uint32_t counter = 0;
    std::memcpy(&counter, b + 8, 4);
    put<std::uint32_t>(b + 8, counter + 1);
    unlock();
}

std::vector<std::uint32_t> SharedFrameMemory::copyFrontFrame()
{
    // Holding the lock keeps presentFrame() from switching buffers, so the one being copied cannot
    // become the back buffer halfway through.
    lock();
    const int front = block()[12] == 1 ? 1 : 0;
    const std::uint32_t* first = pixels(front);
    std::vector<std::uint32_t> copy(first, first + std::size_t(geometry_.width) * geometry_.height);
    unlock();
    return copy;
}

std::string encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& pixels)
{
    if (width == 0 || height == 0 || pixels.size() < std::size_t(width) * height)
        return {};
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
        // PNG wants bytes in the order red, green, blue, alpha: 0xFF112233 becomes 11 22 33 FF.
        const std::uint32_t p = pixels[i];
        rgba[4 * i] = static_cast<std::uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    std::string out;
    // The encoder hands over its output through this callback. The lambda captures nothing, so
    // that it converts to a plain function pointer, and reaches the string through the context
    // argument.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(
            static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, static_cast<int>(width), static_cast<int>(height), 4,
            rgba.data(), static_cast<int>(width * 4)))
        return {};
    return out;
}

} // namespace simrunner
