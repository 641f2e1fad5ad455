// The clipboard turn: one open at a time.
#include "vork/gui/clipboard_turn.h"

#include <wx/clipbrd.h>

namespace vork::gui {

ClipboardTurn::ClipboardTurn()
    : open_(!wxTheClipboard->IsOpened() && wxTheClipboard->Open())
{
}

ClipboardTurn::~ClipboardTurn()
{
    if (open_)
        wxTheClipboard->Close();
}

} // namespace vork::gui
