// The explorer's tree pane over the toolkit's tree control.
#include "editor/explorer/gui/internal/explorer_panes.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/clipboard/gui/system_clipboard.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/explorer/gui/internal/context_menu.h"
#include "editor/gui/image_lists.h"
#include "editor/viewdata/view_data_root.h"
#include "mfc/menu_resource.h"
#include "vork/gui/drag_drop.h"

#include <wx/dc.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>
#include <string>
#include <utility>

namespace editor {

namespace {

// Item data: the view-data pointer (the logic owns what it points to), the item's text as UTF-8
// (compared on every refresh) and its selected picture. The toolkit draws that picture only on the
// selected item, so it gets it only there.
class VSgbTreeItemViewData : public wxTreeItemData
{
public:
    // Insert passes null data and leaves the pointer to a later SetData. The text is taken by
    // value and moved in, so the item keeps its own copy.
    VSgbTreeItemViewData(VSgbViewDataRoot* data, std::string text, int selectedImage)
        : mData(data)
        , mText(std::move(text))
        , mSelectedImage(selectedImage)
    {
    }
    // Null until SetData stores a pointer. Deleting the tree item frees this record but not the
    // object the pointer refers to.
    VSgbViewDataRoot* mData;
    std::string mText;
    int mSelectedImage;
};

// The toolkit draws a tree's selection alike with and without the keyboard: the explorer's tree
// draws it paler while the keyboard is elsewhere (in the list beside it), as the list does, so that
// Tab shows which pane has the keyboard.
class ExplorerTreeRenderer : public wxDelegateRendererNative
{
public:
    ExplorerTreeRenderer()
        : wxDelegateRendererNative(wxRendererNative::GetDefault())
    {
    }
    // The renderer is set for the whole process, so this is called for other windows' selections
    // too. Those, and the tree's own rectangle while it has the keyboard or the item is not
    // selected, go to the native renderer unchanged.
    void DrawItemSelectionRect(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override
    {
        if (!dynamic_cast<VSgbExplTreeView*>(win) || !(flags & wxCONTROL_SELECTED) || (flags & wxCONTROL_FOCUSED)) {
            wxDelegateRendererNative::DrawItemSelectionRect(win, dc, rect, flags);
            return;
        }
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        // The average of two colour channels, halfway between highlight and window background: 0
        // and 255 give 127. The sum is made in int, so it can't overflow a byte before the
        // division.
        const auto mix = [](int a, int b) { return static_cast<unsigned char>((a + b) / 2); };
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(mix(highlight.Red(), window.Red()), mix(highlight.Green(), window.Green()),
            mix(highlight.Blue(), window.Blue()))));
        dc.DrawRectangle(rect);
    }
};

} // namespace

// Builds the picture list and the hidden root, installs the shared renderer and binds the
// handlers. mCommands is not set here, so the handlers that use it test it for null first.
VSgbExplTreeView::VSgbExplTreeView(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN)
{
    const std::vector<wxBitmap>& images = GetObjectImages();
    // An image list has one size for all its pictures, and the first picture decides it. With no
    // pictures, 16 by 16 keeps the list valid.
    const wxSize size = images.empty() ? wxSize(16, 16) : images.front().GetSize();
    mImages = new wxImageList(size.x, size.y, true, static_cast<int>(images.size()));
    for (const wxBitmap& image : images)
        mImages->Add(image);
    // The control takes ownership of the list and deletes it, so mImages is a borrowed pointer and
    // must not be deleted here.
    AssignImageList(mImages);
    // The root is hidden, but every top-level item hangs under it. It must exist before the first
    // Insert, because IdOf turns a null item into this root.
    AddRoot(wxString());
    // A static initialiser runs once per process, so a second tree does not install a second
    // renderer. Set returns the renderer it replaces, and the caller has to delete that one.
    static const bool renderer = [] {
        delete wxRendererNative::Set(new ExplorerTreeRenderer);
        return true;
    }();
    (void)renderer;
    // the selection changes its look with the keyboard: drawn again when it comes and goes
    const auto redraw = [this](wxFocusEvent& event) {
        // Without Skip the control's own focus handling would not run.
        event.Skip();
        Refresh();
    };
    Bind(wxEVT_SET_FOCUS, redraw);
    Bind(wxEVT_KILL_FOCUS, redraw);
    Bind(wxEVT_TREE_SEL_CHANGING, &VSgbExplTreeView::OnSelChanging, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &VSgbExplTreeView::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &VSgbExplTreeView::OnActivated, this);
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &VSgbExplTreeView::OnRightDown, this);
    Bind(wxEVT_TREE_ITEM_MENU, &VSgbExplTreeView::OnItemMenu, this);
    // Shift+F10 and the Menu key open the selected item's menu; Ctrl+C and Ctrl+V copy and paste.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT) || key == WXK_MENU || key == WXK_WINDOWS_MENU) {
            // The menu opens just below the selected item's label, 4 pixels in. With nothing
            // selected, or the item scrolled out of view, there is no rectangle and the menu opens
            // near the pane's corner.
            wxRect bounds;
            const wxTreeItemId item = GetSelection();
            if (item.IsOk() && GetBoundingRect(item, bounds, true))
                ShowContextMenu(wxPoint(bounds.x + 4, bounds.GetBottom()));
            else
                ShowContextMenu(wxPoint(10, 10));
            return;
        }
        if ((key == 'C' || key == 'V') && event.GetModifiers() == wxMOD_CONTROL && mCommands) {
            // The commands are tried in order, and the first one that is handled and not disabled
            // runs. For Ctrl+V that is 57637, then 32808. An IsEnabled without an answer counts as
            // enabled.
            for (const unsigned command : key == 'C' ? std::vector<unsigned> { 57634u } : std::vector<unsigned> { 57637u, 32808u })
                if (mCommands->Handles(command) && mCommands->IsEnabled(command).value_or(true)) {
                    mCommands->Execute(command);
                    break;
                }
            // The key is used up even when no command ran. Without mCommands the test above fails
            // and the key goes on to the toolkit.
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_TREE_BEGIN_DRAG, &VSgbExplTreeView::OnBeginDrag, this);
    // Entering and moving over the tree need the same answer, so both events share one handler.
    Bind(vork::gui::wx::EVT_DRAG_ENTER, &VSgbExplTreeView::OnDragQuery, this);
    Bind(vork::gui::wx::EVT_DRAG_QUERY, &VSgbExplTreeView::OnDragQuery, this);
    Bind(vork::gui::wx::EVT_DRAG_DROP, &VSgbExplTreeView::OnDragDrop, this);
    Bind(wxEVT_MENU, &VSgbExplTreeView::OnMenu, this);
    Bind(wxEVT_SIZE, &VSgbExplTreeView::OnSize, this);
}

VSgbExplTreeView::~VSgbExplTreeView()
{
    // From here on OnSelChanged finds no callback, so a selection event during teardown reaches no
    // listener.
    onSelectionChanged = nullptr;
}

// Null stands for the hidden root, so callers can ask for the top-level items without knowing that
// a root exists. Parent and GetSelected do the reverse and turn the root into null.
wxTreeItemId VSgbExplTreeView::IdOf(VSgbTreeItem item) const
{
    return item ? wxTreeItemId(item) : GetRootItem();
}

VSgbTreeItem VSgbExplTreeView::Insert(VSgbTreeItem parent, VSgbTreeItem after, const std::string& text, int image,
    int selectedImage)
{
    const wxTreeItemId parentId = IdOf(parent);
    wxTreeItemId id;
    const wxString label = wxString::FromUTF8(text);
    // First() and Last() are markers, not items, so they must be sorted out before the value is
    // wrapped as an item id.
    if (after == First())
        id = InsertItem(parentId, 0, label, image, selectedImage);
    else if (after == Last())
        id = AppendItem(parentId, label, image, selectedImage);
    else
        id = InsertItem(parentId, wxTreeItemId(after), label, image, selectedImage);
    if (!id.IsOk())
        return nullptr;
    // The control owns the record and deletes it with the item. The text is stored exactly as
    // given, so a later SetText with the same bytes is seen as no change.
    SetItemData(id, new VSgbTreeItemViewData(nullptr, text, selectedImage));
    return id.GetID();
}

void VSgbExplTreeView::Delete(VSgbTreeItem item)
{
    if (item)
        wxTreeCtrl::Delete(wxTreeItemId(item));
}

void VSgbExplTreeView::DeleteAll()
{
    DeleteAllItems();
    // DeleteAllItems removes the hidden root as well. Without a new one, IdOf(nullptr) would give
    // an invalid id and the next top-level Insert would have no parent.
    AddRoot(wxString());
}

// Null means no item, an item without a record, or a record whose pointer is not yet set; callers
// can't tell these apart.
VSgbViewDataRoot* VSgbExplTreeView::GetData(VSgbTreeItem item) const
{
    if (!item)
        return nullptr;
    auto* data = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item)));
    return data ? data->mData : nullptr;
}

// An existing record gets the new pointer in place and keeps its text and picture. An item without
// a record gets one built from what the toolkit holds. Returns false just for a null item.
bool VSgbExplTreeView::SetData(VSgbTreeItem item, VSgbViewDataRoot* data)
{
    if (!item)
        return false;
    auto* held = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item)));
    if (held)
        held->mData = data;
    else
        SetItemData(wxTreeItemId(item),
            new VSgbTreeItemViewData(data, GetItemText(wxTreeItemId(item)).utf8_string(),
                GetItemImage(wxTreeItemId(item), wxTreeItemIcon_Selected)));
    return true;
}

std::string VSgbExplTreeView::GetText(VSgbTreeItem item) const
{
    if (!item)
        return std::string();
    if (const auto* held = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item))))
        return held->mText;
    return GetItemText(wxTreeItemId(item)).utf8_string();
}

// The label and the stored copy must change together. If the label alone changed, a later call
// with the old text would be taken for no change and leave the wrong label.
void VSgbExplTreeView::SetText(VSgbTreeItem item, const std::string& text)
{
    if (!item || GetText(item) == text)
        return;
    SetItemText(wxTreeItemId(item), wxString::FromUTF8(text));
    if (auto* held = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item))))
        held->mText = text;
}

// The selected picture comes from the record, because the toolkit may still hold an earlier one
// until the item is selected. A null item gives -1.
int VSgbExplTreeView::GetImage(VSgbTreeItem item, bool selected) const
{
    if (!item)
        return -1;
    if (selected)
        if (const auto* held = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item))))
            return held->mSelectedImage;
    return GetItemImage(wxTreeItemId(item), selected ? wxTreeItemIcon_Selected : wxTreeItemIcon_Normal);
}

// Expects a non-null item; the callers check that. mPictureChanges counts real changes: setting
// picture 3 twice on an item that showed 2 adds one, not two.
void VSgbExplTreeView::SetToolkitImage(VSgbTreeItem item, int image, wxTreeItemIcon which)
{
    if (GetItemImage(wxTreeItemId(item), which) == image)
        return;
    SetItemImage(wxTreeItemId(item), image, which);
    ++mPictureChanges;
}

// Hands the recorded picture to the toolkit when an item is, or is about to be, selected. Does
// nothing for null or for an item without a record.
void VSgbExplTreeView::ShowSelectedImage(VSgbTreeItem item)
{
    if (const auto* held = item ? static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item))) : nullptr)
        SetToolkitImage(item, held->mSelectedImage, wxTreeItemIcon_Selected);
}

void VSgbExplTreeView::SetImages(VSgbTreeItem item, int image, int selectedImage)
{
    if (!item)
        return;
    // The toolkit measures and redraws an item on every change: pictures it already shows are left.
    SetToolkitImage(item, image, wxTreeItemIcon_Normal);
    auto* held = static_cast<VSgbTreeItemViewData*>(GetItemData(wxTreeItemId(item)));
    if (!held) {
        SetToolkitImage(item, selectedImage, wxTreeItemIcon_Selected);
        return;
    }
    // The record is updated in any case, but the toolkit hears of it now just for the selected
    // item. For others, Select or OnSelChanging passes it on later.
    held->mSelectedImage = selectedImage;
    if (item == GetSelected())
        ShowSelectedImage(item);
}

// The text colour is the sole record of the cut state, and IsCut reads it back. An unset wxColour
// returns the item to the default colour.
void VSgbExplTreeView::SetCut(VSgbTreeItem item, bool cut)
{
    if (item)
        SetItemTextColour(wxTreeItemId(item), cut ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : wxColour());
}

bool VSgbExplTreeView::IsCut(VSgbTreeItem item) const
{
    return item && GetItemTextColour(wxTreeItemId(item)) == wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
}

// A top-level item gives null, since its parent is the hidden root, which callers don't see.
VSgbTreeItem VSgbExplTreeView::Parent(VSgbTreeItem item) const
{
    if (!item)
        return nullptr;
    const wxTreeItemId parent = GetItemParent(wxTreeItemId(item));
    return parent.IsOk() && parent != GetRootItem() ? parent.GetID() : nullptr;
}

// Null asks for the first top-level item, through IdOf.
VSgbTreeItem VSgbExplTreeView::FirstChild(VSgbTreeItem item) const
{
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = GetFirstChild(IdOf(item), cookie);
    return child.IsOk() ? child.GetID() : nullptr;
}

VSgbTreeItem VSgbExplTreeView::NextSibling(VSgbTreeItem item) const
{
    if (!item)
        return nullptr;
    const wxTreeItemId next = GetNextSibling(wxTreeItemId(item));
    return next.IsOk() ? next.GetID() : nullptr;
}

void VSgbExplTreeView::Expand(VSgbTreeItem item, bool expand)
{
    if (!item)
        return;
    if (expand)
        wxTreeCtrl::Expand(wxTreeItemId(item));
    else
        wxTreeCtrl::Collapse(wxTreeItemId(item));
}

bool VSgbExplTreeView::IsExpanded(VSgbTreeItem item) const
{
    return item && wxTreeCtrl::IsExpanded(wxTreeItemId(item));
}

// Selecting the current item again does nothing, so it raises no new selection event. Null clears
// the selection.
void VSgbExplTreeView::Select(VSgbTreeItem item)
{
    if (item == GetSelected())
        return;
    if (item) {
        // Set before SelectItem, so that the item is first drawn as selected with its right
        // picture.
        ShowSelectedImage(item);
        SelectItem(wxTreeItemId(item));
    } else {
        Unselect();
    }
}

VSgbTreeItem VSgbExplTreeView::GetSelected() const
{
    const wxTreeItemId selected = GetSelection();
    return selected.IsOk() && selected != GetRootItem() ? selected.GetID() : nullptr;
}

void VSgbExplTreeView::EnsureVisible(VSgbTreeItem item)
{
    if (item)
        wxTreeCtrl::EnsureVisible(wxTreeItemId(item));
}

// Sorts the direct children by compare, which returns a negative, zero or positive number. The
// order is worked out here in a vector, then handed to the toolkit as positions.
void VSgbExplTreeView::SortChildren(VSgbTreeItem parent, const std::function<int(VSgbTreeItem a, VSgbTreeItem b)>& compare)
{
    mSortPositions.clear();
    std::vector<VSgbTreeItem> children = Children(parent);
    if (children.size() < 2)
        return;
    // The runs already in order, merged pairwise: after one rename the children are two or three
    // runs, so the order costs a few comparisons per child rather than a full sort's.
    std::vector<std::size_t> runStarts { 0 };
    // A new run starts where a child is greater than its successor; equal neighbours stay in one
    // run. Keys 3 5 1 4 2 break before 1 and before 2, giving starts 0, 2 and 4.
    for (std::size_t i = 1; i < children.size(); ++i)
        if (compare(children[i - 1], children[i]) > 0)
            runStarts.push_back(i);
    // One run means the children are already in order, so the toolkit is not asked to sort or
    // redraw.
    if (runStarts.size() == 1)
        return;
    // The end is added as a last boundary, so run r always spans runStarts[r] to runStarts[r + 1].
    // The example becomes 0, 2, 4, 5.
    runStarts.push_back(children.size());
    const auto before = [&compare](VSgbTreeItem a, VSgbTreeItem b) { return compare(a, b) < 0; };
    std::vector<VSgbTreeItem> merged(children.size());
    // Each pass about halves the number of runs; two boundaries left mean one run. In the example
    // the boundaries go from 0, 2, 4, 5 to 0, 4, 5 and then to 0, 5.
    while (runStarts.size() > 2) {
        std::vector<std::size_t> next { 0 };
        for (std::size_t r = 0; r + 1 < runStarts.size(); r += 2) {
            const auto first = children.begin() + static_cast<std::ptrdiff_t>(runStarts[r]);
            const auto middle = children.begin() + static_cast<std::ptrdiff_t>(runStarts[r + 1]);
            // An odd last run has no partner, so its end is also the end of the pair. The second
            // range is then empty and the merge just copies the run, which is needed because the
            // buffers are swapped afterwards.
            const std::size_t endAt = r + 2 < runStarts.size() ? runStarts[r + 2] : runStarts[r + 1];
            const auto last = children.begin() + static_cast<std::ptrdiff_t>(endAt);
            // std::merge takes the first run's item of an equal pair first: equal items keep their order.
            const auto into = merged.begin() + static_cast<std::ptrdiff_t>(runStarts[r]);
            std::merge(first, middle, middle, last, into, before);
            next.push_back(endAt);
        }
        // The merged order becomes the input of the next pass, and the old vector is reused as its
        // output buffer.
        children.swap(merged);
        runStarts.swap(next);
    }
    // The toolkit's sort then only puts the children at the positions found.
    int position = 0;
    for (VSgbTreeItem child : children)
        mSortPositions[child] = position++;
    // The toolkit's sort takes no comparison function and calls OnCompareItems instead. The flag
    // makes that use the positions, which are valid just for the length of this call.
    mSortingByPosition = true;
    wxTreeCtrl::SortChildren(IdOf(parent));
    mSortingByPosition = false;
    mSortPositions.clear();
}

std::vector<VSgbTreeItem> VSgbExplTreeView::Children(VSgbTreeItem item) const
{
    // The toolkit finds a next sibling by searching its parent's children: walk them by position.
    std::vector<VSgbTreeItem> children;
    const wxTreeItemId parent = IdOf(item);
    // The false counts direct children alone, matching what the loop collects.
    children.reserve(GetChildrenCount(parent, false));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie))
        children.push_back(child.GetID());
    return children;
}

int VSgbExplTreeView::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    if (!mSortingByPosition)
        return wxTreeCtrl::OnCompareItems(a, b);
    // Children listed every direct child of the parent being sorted, so both lookups find a
    // position. The difference gives the sign: positions 0 and 2 yield -2, so a comes first.
    return mSortPositions[a.GetID()] - mSortPositions[b.GetID()];
}

// An item whose data can be edited opens its properties. Any other item, including one without
// data, is opened or closed.
void VSgbExplTreeView::ActivateItem(VSgbTreeItem item)
{
    if (!item)
        return;
    VSgbViewDataRoot* data = GetData(item);
    if (data && data->CanEdit()) {
        data->EditProperties();
        return;
    }
    if (IsExpanded(item))
        Expand(item, false);
    else
        Expand(item, true);
}

// Takes client coordinates. The icon, the label and the space to the right of the label count as a
// hit; the indent, the button and the empty area below give null.
VSgbViewDataRoot* VSgbExplTreeView::HitTestViewData(const wxPoint& point)
{
    int flags = 0;
    const wxTreeItemId id = HitTest(point, flags);
    if (!id.IsOk() || id == GetRootItem() || !(flags & (wxTREE_HITTEST_ONITEM | wxTREE_HITTEST_ONITEMRIGHT)))
        return nullptr;
    return GetData(id.GetID());
}

void VSgbExplTreeView::OnSelChanging(wxTreeEvent& event)
{
    // This runs before the selection moves, so clicks and arrow keys get the right picture in
    // time, as Select does for calls from code.
    if (event.GetItem().IsOk() && event.GetItem() != GetRootItem())
        ShowSelectedImage(event.GetItem().GetID());
    event.Skip();
}

void VSgbExplTreeView::OnSelChanged(wxTreeEvent& event)
{
    const wxTreeItemId id = event.GetItem();
    // Repeating this costs little when OnSelChanging has already done it, because SetToolkitImage
    // leaves an unchanged picture alone.
    if (id.IsOk() && id != GetRootItem())
        ShowSelectedImage(id.GetID());
    // The listener gets null when nothing, or just the hidden root, is selected.
    if (onSelectionChanged)
        onSelectionChanged(id.IsOk() && id != GetRootItem() ? id.GetID() : nullptr);
}

void VSgbExplTreeView::OnActivated(wxTreeEvent& event)
{
    if (event.GetItem().IsOk() && event.GetItem() == GetSelection())
        ActivateItem(event.GetItem().GetID());
}

void VSgbExplTreeView::OnRightDown(wxTreeEvent& event)
{
    // ShowContextMenu passes no item to mCommands, so the clicked item is made the selected one.
    if (event.GetItem().IsOk())
        SelectItem(event.GetItem());
}

void VSgbExplTreeView::OnItemMenu(wxTreeEvent& event)
{
    ShowContextMenu(event.GetPoint());
}

// The point is in client coordinates, which both the keyboard handler and OnItemMenu supply. No
// menu is shown without mCommands or when it offers none.
void VSgbExplTreeView::ShowContextMenu(const wxPoint& point)
{
    if (!mCommands)
        return;
    std::optional<VSgbMenu> menu = mCommands->ContextMenu();
    if (!menu)
        return;
    TrackContextMenu(
        *this, *menu, point, [this](unsigned command) { return mCommands->IsEnabled(command); },
        [this](unsigned command) { return mCommands->Handles(command); },
        [this](unsigned command) { mCommands->Execute(command); });
}

void VSgbExplTreeView::OnMenu(wxCommandEvent& event)
{
    const unsigned command = FromToolkitId(event.GetId());
    if (!mCommands || !mCommands->Handles(command)) {
        // Skip lets a command that is not handled here travel on to the parent windows.
        event.Skip();
        return;
    }
    mCommands->Execute(command);
}

void VSgbExplTreeView::OnBeginDrag(wxTreeEvent& event)
{
    // An item without view data can't be dragged. The event is not allowed either way, so the
    // toolkit starts no drag of its own; the clipboard manager runs it.
    VSgbViewDataRoot* data = event.GetItem().IsOk() ? GetData(event.GetItem().GetID()) : nullptr;
    if (!data)
        return;
    VSgbClipboardManager& clipboard = TheClipboardManager();
    // Emptied first, so that the list holds just the item dragged now and nothing from an earlier
    // drag.
    clipboard.ClearDragList();
    clipboard.DragList().AddObject(data);
    clipboard.StartDrag();
}

void VSgbExplTreeView::OnDragQuery(vork::gui::wx::DragDropEvent& event)
{
    // The event's position is in screen coordinates, while the hit test wants client ones. Off any
    // item the target is null, and QueryDropEffect is still asked.
    VSgbViewDataRoot* target = HitTestViewData(ScreenToClient(event.getState().position));
    const int effect = TheClipboardManager().QueryDropEffect(DragKeyState(), target);
    event.setResult(static_cast<wxDragResult>(ToToolkitDragResult(effect)));
}

void VSgbExplTreeView::OnDragDrop(vork::gui::wx::DragDropEvent& event)
{
    VSgbClipboardManager& clipboard = TheClipboardManager();
    VSgbViewDataRoot* target = HitTestViewData(ScreenToClient(event.getState().position));
    // A drop is refused, and nothing pasted, unless a drag over was seen and the pointer is on an
    // item with data.
    if (!clipboard.IsDragOverSeen() || !target) {
        event.setResult(wxDragNone);
        return;
    }
    // Asked before the paste, so the answer reflects the state before PasteDragData changes
    // anything.
    const int effect = clipboard.QueryDropEffect(DragKeyState(), target);
    const VValidationResultSet result = clipboard.PasteDragData(target);
    result.ShowDialog(5);
    // The source is told of the effect just when the result's type is 0. Otherwise it gets
    // wxDragNone, so it does not take the drop as done.
    event.setResult(result.Type() == 0 ? static_cast<wxDragResult>(ToToolkitDragResult(effect)) : wxDragNone);
}

void VSgbExplTreeView::OnSize(wxSizeEvent& event)
{
    const int width = GetSize().x;
    // A width of zero is not stored, so the splitter keeps its last real width.
    if (width > 0)
        SetExplorerSplitterWidth(width);
    event.Skip();
}

} // namespace editor
