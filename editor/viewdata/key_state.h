// The key-state bits a drag reports with its position.
#pragma once

namespace editor {

inline constexpr unsigned kKeyStateShift = 0x04;
inline constexpr unsigned kKeyStateControl = 0x08;
inline constexpr unsigned kKeyStateAlt = 0x20;

/// Ctrl held without Shift and Alt.
inline bool OnlyControlHeld(unsigned keyState)
{
    return (keyState & kKeyStateControl) != 0 && (keyState & (kKeyStateShift | kKeyStateAlt)) == 0;
}

} // namespace editor
