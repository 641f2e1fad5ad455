// FrameMemory: the host's shared frame block as the front end maps it, and the checked readers of
// its frames, display size and button table. Sizes and offsets come from the other process, so
// every read is checked against the mapped size first.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::shm {
class SharedMemory;
}

class FrameMemory
{
public:
    /// Maps the named block read-write. Throws std::system_error when it cannot be opened or mapped.
    explicit FrameMemory(const std::string& name);
    /// Unmaps, closes and removes the name (errors ignored).
    ~FrameMemory();
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;

    const std::string& name() const { return name_; }
    std::uint8_t* data() const;
    std::size_t size() const;

private:
    std::string name_;
    std::unique_ptr<platform::shm::SharedMemory> memory_;
};

/// One display button of the table: its index is its position.
struct FrameButton
{
    std::uint32_t index = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// A copied frame: width * height pixels 0xAARRGGBB (the bytes blue, green, red, alpha).
struct FramePixels
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

/// How long a reader waits for the host's lock before it skips the frame.
inline constexpr std::chrono::milliseconds kFrameLockLimit { 100 };

/// The address of the target of the offset pointer at offset `field`, or null when it points
/// nowhere or `need` bytes from it do not fit the block.
const std::uint8_t* frameTarget(const std::uint8_t* block, std::size_t size, std::size_t field, std::size_t need);

/// Under the lock: when the frame number differs from lastNumber, copies the front buffer into out,
/// sets lastNumber and answers true. A frame whose rows do not fit the block, or a lock not had
/// within the limit, is skipped (false, nothing changed).
bool copyNewFrame(std::uint8_t* block, std::size_t size, std::uint32_t& lastNumber, FramePixels& out,
    std::chrono::milliseconds lockLimit = kFrameLockLimit);

/// Width and height from buffer 0's header; false when it does not fit.
bool readDisplaySize(const std::uint8_t* block, std::size_t size, int& width, int& height);
/// The button table's entries that fit the block.
std::vector<FrameButton> readButtonTable(const std::uint8_t* block, std::size_t size);
