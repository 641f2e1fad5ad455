// The lock keys from the toolkit's keymap, which follows the server's keyboard state events.
#include "vork/gui/lock_keys.h"

#include <dlfcn.h>

#include <wx/utils.h>

namespace vork::gui {

namespace {

using DefaultDisplay = void* (*)();
using KeymapFor = void* (*)(void*);
using LockState = int (*)(void*);

// Looks up the toolkit's keymap calls by name among the symbols loaded in the process, and
// lockKeys() reads the three lock states through them. When a call is missing, or there is no
// default display or keymap, it asks wxWidgets for each key instead.
struct Keymap
{
    DefaultDisplay display = nullptr;
    KeymapFor keymap = nullptr;
    LockState caps = nullptr;
    LockState num = nullptr;
    LockState scroll = nullptr;

    Keymap()
    {
        display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        keymap = reinterpret_cast<KeymapFor>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_for_display"));
        caps = reinterpret_cast<LockState>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_caps_lock_state"));
        num = reinterpret_cast<LockState>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_num_lock_state"));
        scroll = reinterpret_cast<LockState>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_scroll_lock_state"));
    }
    // The five are used together or not at all: a name that is not found leaves its pointer null,
    // and lockKeys() then calls none of them.
    bool complete() const { return display && keymap && caps && num && scroll; }
};

} // namespace

LockKeys lockKeys()
{
    // Static, so the lookups run on the first call only.
    static const Keymap gdk;
    void* display = gdk.complete() ? gdk.display() : nullptr;
    if (void* keymap = display ? gdk.keymap(display) : nullptr)
        return { gdk.caps(keymap) != 0, gdk.num(keymap) != 0, gdk.scroll(keymap) != 0 };
    return { wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK), wxGetKeyState(WXK_SCROLL) };
}

} // namespace vork::gui
