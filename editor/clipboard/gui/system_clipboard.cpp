/*
 * Carries the clipboard manager's snapshots to the wxWidgets clipboard and the toolkit's drag
 * loop. InstallSystemClipboard hooks two functions into the manager: one puts a snapshot on the
 * clipboard, the other starts a drag with it. Both wrap the bytes with MakeEditorDataObject, and
 * ReadEditorClipboard asks for the same format. The install has to come before Copy or StartDrag
 * for their snapshots to go anywhere.
 */
#include "editor/clipboard/gui/system_clipboard.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/view_data_root.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/drag_drop.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <memory>

namespace editor {

namespace {

wxDataFormat EditorClipFormat()
{
    // Registered by name each time it is used: the same name gives the same format.
    return wxDataFormat(wxString::FromUTF8(kEditorClipboardFormat));
}

// The data of the drag in progress; it ends with the drag.
class VSgbClipDragSource : public vork::gui::wx::IDragSource, public vork::gui::wx::IDragHandler
{
public:
    explicit VSgbClipDragSource(const std::vector<std::uint8_t>& snapshot)
        : mData(MakeEditorDataObject(snapshot))
    {
    }
    void dragFinished(bool /*nothingDropped*/) override { }
    wxDataObject* getDataObject() override { return mData.get(); }
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override
    {
        if (cancelled)
            return false;
        return vork::gui::wx::isDropResultOk(vork::gui::wx::dropAt(state, state.position));
    }
    // Once a drop effect has been asked for, the list is left alone here, and PasteDragData clears
    // it on a drop.
    void onDragEnd(bool /*cancelled*/, const vork::gui::wx::DragState& /*state*/) override
    {
        // A drag that never reached a target leaves no copies behind.
        if (!TheClipboardManager().IsDragOverSeen())
            TheClipboardManager().ClearDragList();
    }

private:
    std::unique_ptr<wxDataObject> mData;
};

std::unique_ptr<VSgbClipDragSource>& CurrentClipDrag()
{
    // beginDrag gets plain pointers, so the source is owned here and outlives RunClipDrag; the
    // next drag replaces it.
    static std::unique_ptr<VSgbClipDragSource> current;
    return current;
}

void PutOnSystemClipboard(const std::vector<std::uint8_t>& snapshot)
{
    wxClipboardLocker locker;
    if (!locker)
        return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(MakeEditorDataObject(snapshot));
}

void RunClipDrag(const std::vector<std::uint8_t>& snapshot)
{
    using vork::gui::wx::DragEventHandler;
    // Storing a new source would delete the one a running drag still points to, so a second start
    // is ignored.
    if (DragEventHandler::instance().state().source)
        return;
    std::unique_ptr<VSgbClipDragSource>& current = CurrentClipDrag();
    current = std::make_unique<VSgbClipDragSource>(snapshot);
    DragEventHandler::beginDrag(current.get(), 1, wxGetMousePosition(), current.get());
}

} // namespace

wxDataObject* MakeEditorDataObject(const std::vector<std::uint8_t>& snapshot)
{
    auto* data = new wxCustomDataObject(EditorClipFormat());
    // Copies the bytes, so the snapshot need not outlive the object. The caller owns what is
    // returned.
    data->SetData(snapshot.size(), snapshot.data());
    return data;
}

std::vector<std::uint8_t> ReadEditorClipboard()
{
    wxClipboardLocker locker;
    // A failed lock, a missing format and a failed read all give the same empty vector.
    if (!locker || !wxTheClipboard->IsSupported(EditorClipFormat()))
        return {};
    wxCustomDataObject data(EditorClipFormat());
    if (!wxTheClipboard->GetData(data))
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
    return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
}

unsigned DragKeyState()
{
    unsigned state = 0;
    if (wxGetKeyState(WXK_SHIFT))
        state |= kKeyStateShift;
    if (wxGetKeyState(WXK_CONTROL))
        state |= kKeyStateControl;
    if (wxGetKeyState(WXK_ALT))
        state |= kKeyStateAlt;
    return state;
}

int ToToolkitDragResult(int dropEffect)
{
    // Matches one effect exactly, not a combination of bits; other values refuse the drop.
    switch (dropEffect) {
    case DropCopy:
        return wxDragCopy;
    case DropMove:
        return wxDragMove;
    case DropLink:
        return wxDragLink;
    default:
        return wxDragNone;
    }
}

void InstallSystemClipboard()
{
    TheClipboardManager().SetClipboardSink(PutOnSystemClipboard);
    TheClipboardManager().SetDragRunner(RunClipDrag);
}

} // namespace editor
