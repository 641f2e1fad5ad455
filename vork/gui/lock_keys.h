// The lock keys' state as the toolkit keeps it, for status bars that show it at every idle.
#pragma once

namespace vork::gui {

struct LockKeys
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

/// Caps Lock, Num Lock and Scroll Lock as the toolkit last heard of them from the display server:
/// no request to the server (asking it at every idle cost several round trips). Where the toolkit
/// cannot tell, the server is asked.
LockKeys lockKeys();

} // namespace vork::gui
