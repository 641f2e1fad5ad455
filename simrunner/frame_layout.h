// The layout of the shared frame block that the host writes and the front end reads, and its spin
// lock. Both programs use these offsets; nothing here maps or creates the block.
//
// Block (little-endian): u32 0; u32 spin lock; u32 frame number; u8 front index; 3 bytes 0;
// i64 x 3 positions of buffer 0, buffer 1 and the button table, each relative to its own field;
// then the two buffer areas and the table. Buffer: u16 width, u16 height, u16 stride, u8 32, u8 0,
// u32 background colour, then height rows of width pixels 0xAARRGGBB. Table: u32 count, then
// 12-byte entries of u16 x, y, width, height and 4 unused bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace simrunner {

namespace frame {
inline constexpr std::size_t kLockOffset = 4;
inline constexpr std::size_t kFrameNumberOffset = 8;
inline constexpr std::size_t kIndexOffset = 12;
/// Offset pointers to buffer 0, buffer 1 and the table.
inline constexpr std::size_t kPointerOffset[3] = { 16, 24, 32 };
/// Bytes before the first buffer.
inline constexpr std::size_t kBlockHeaderSize = 40;
inline constexpr std::size_t kBufferHeaderSize = 12;
inline constexpr std::size_t kButtonEntrySize = 12;
/// An offset pointer with this value points nowhere.
inline constexpr std::int64_t kNoTarget = 1;
} // namespace frame

/// Sizes and offsets of the block for a frame and a number of buttons.
struct FrameGeometry
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0; ///< bytes per row, 4 * width
    std::uint64_t bufferArea = 0; ///< B: 16 + stride * height, rounded up to 8
    std::uint64_t tableArea = 0; ///< T: 16 + 12 * buttons, rounded up to 8
    std::uint64_t blockSize = 0; ///< 40 + 2B + T

    /// Throws std::runtime_error when width is above 16383 (the stride field has 16 bits).
    static FrameGeometry compute(std::uint32_t width, std::uint32_t height, std::size_t buttons);
    std::uint64_t bufferOffset(int index) const { return 40 + std::uint64_t(index) * bufferArea; }
    std::uint64_t tableOffset() const { return 40 + 2 * bufferArea; }
};

/// Takes the block's spin lock: pause, then yield, then short sleeps. With a limit, gives up once
/// that much time passed and answers false; without one it waits as long as it takes.
bool lockFrameBlock(std::uint8_t* block, std::chrono::milliseconds limit = std::chrono::milliseconds(-1));
void unlockFrameBlock(std::uint8_t* block);

/// Little-endian fields of the block.
std::uint16_t frameU16(const std::uint8_t* at);
std::uint32_t frameU32(const std::uint8_t* at);
std::int64_t frameI64(const std::uint8_t* at);

} // namespace simrunner
