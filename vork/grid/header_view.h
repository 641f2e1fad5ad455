// The column header of the grids: an owner-drawn header control with items, sort arrows, clicks,
// right clicks and divider tracking events, and HeaderView, which binds it to a model, cycles the
// sort indicator on clicks and publishes resizing, clicks and sorting as signals.
#pragma once

#include "vork/model/grid_interfaces.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/event.h>
#include <wx/font.h>

class wxImageList;

namespace vork {
class Model;
}

/// 0 none, 1 ascending (arrow up), 2 descending (arrow down).
enum VorkWxHeaderSort : int { VorkWxHeaderSortNone = 0, VorkWxHeaderSortUp = 1, VorkWxHeaderSortDown = 2 };

/// One column's description. Flags say which fields are meant: 1 state, 2 text, 4 image,
/// 0x40 alignment; the width is always read back.
class VorkWxHeaderItem : public wxObject
{
public:
    struct Attributes
    {
        wxColour text;
        wxColour background;
        wxFont font;
    };

    VorkWxHeaderItem() = default;
    VorkWxHeaderItem(const VorkWxHeaderItem& other);
    VorkWxHeaderItem& operator=(const VorkWxHeaderItem& other);
    ~VorkWxHeaderItem() override;

    int flags = 0;
    int reserved = 0;
    /// Bit 0: the item shows focused.
    int state = 0;
    wxString text;
    int image = 0;
    /// 0 left, 1 right, 2 centre.
    int alignment = 2;
    int width = 0;
    VorkWxHeaderSort sort = VorkWxHeaderSortNone;
    std::unique_ptr<Attributes> attributes;

private:
    wxDECLARE_DYNAMIC_CLASS(VorkWxHeaderItem);
};

class VorkWxHeaderEvent : public wxNotifyEvent
{
public:
    VorkWxHeaderEvent(wxEventType type = wxEVT_NULL, int id = 0)
        : wxNotifyEvent(type, id)
    {
    }
    wxEvent* Clone() const override { return new VorkWxHeaderEvent(*this); }

    int reserved = 0;
    int code = -1;
    /// The column concerned, -1 when none.
    int column = -1;
    int x = 0;
    int y = 0;
    /// End of a column drag: the position the column is dropped at (its own when nothing moves).
    int target = -1;
    VorkWxHeaderItem item;

private:
    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(VorkWxHeaderEvent);
};

wxDECLARE_EVENT(vorkEVT_HEADER_CLICK, VorkWxHeaderEvent);
wxDECLARE_EVENT(vorkEVT_HEADER_RIGHT_CLICK, VorkWxHeaderEvent);
wxDECLARE_EVENT(vorkEVT_HEADER_BEGIN_TRACK, VorkWxHeaderEvent);
wxDECLARE_EVENT(vorkEVT_HEADER_TRACK, VorkWxHeaderEvent);
wxDECLARE_EVENT(vorkEVT_HEADER_END_TRACK, VorkWxHeaderEvent);
/// A column title is dragged (vetoable); the drag ended (column and target).
wxDECLARE_EVENT(vorkEVT_HEADER_BEGIN_DRAG, VorkWxHeaderEvent);
wxDECLARE_EVENT(vorkEVT_HEADER_END_DRAG, VorkWxHeaderEvent);

/// The header control, drawn by the program with the toolkit's native header buttons.
class VorkWxHeaderCtrl : public wxControl
{
public:
    VorkWxHeaderCtrl();
    explicit VorkWxHeaderCtrl(wxWindow* parent);
    ~VorkWxHeaderCtrl() override;
    bool Create(wxWindow* parent);

    /// The index, or -1 when the position is outside 0..count.
    int InsertItem(int position, const VorkWxHeaderItem& item);
    /// A left-aligned text column of 80 pixels.
    int InsertTextItem(int position, const wxString& text);
    bool SetItem(int column, const VorkWxHeaderItem& item);
    bool GetItem(int column, VorkWxHeaderItem& item) const;
    bool SetItemText(int column, const wxString& text);
    int GetItemWidth(int column) const;
    bool SetItemWidth(int column, int width);
    VorkWxHeaderSort GetSortArrow(int column) const;
    bool SetSortArrow(int column, VorkWxHeaderSort sort);
    /// The arrow on that column, none on every other.
    void ShowSortArrow(int column, VorkWxHeaderSort sort);
    bool DeleteFirstItem();
    bool DeleteItem(int column);
    virtual void SetImageList(wxImageList* images);
    virtual int GetItemImage(int column) const;
    virtual void SetItemImage(int column, int image);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    /// Pixels the columns are shifted left (the grid's horizontal scroll position).
    int GetOffset() const { return offset_; }
    void SetOffset(int offset);
    /// The rectangle of a column in client coordinates (empty when out of range).
    wxRect ItemRect(int column) const;
    /// The column under a client point, -1 when none.
    int HitColumn(const wxPoint& point) const;
    /// The column whose right divider lies within 4 pixels of the point, -1 when none.
    int HitDivider(const wxPoint& point) const;
    int pressedItem() const { return pressedItem_; }
    /// Column titles can be dragged to another place (off unless the owner asks for it); the header
    /// only reports the drop, the owner moves the column.
    void enableColumnDrag(bool enable) { columnDrag_ = enable; }
    bool columnDragEnabled() const { return columnDrag_; }
    /// The column being dragged, -1 when none.
    int draggedItem() const { return dragging_ ? pressedItem_ : -1; }
    /// Where the dragged column would land: the column under a client point, clamped to the columns.
    int DropPosition(const wxPoint& point) const;

    /// The column under the pointer, -1 when none.
    int hotItem() const { return hotItem_; }
    /// The dark theme was in force at creation: the items are drawn by the control itself
    /// (system colours, a divider at each right edge, a chevron on a sorted column).
    bool darkTheme() const { return dark_; }

    /// Draws the header into any context (the paint handler keeps what it draws until the header
    /// changes and repaints the toolkit's strips from that).
    void paintTo(wxDC& dc);
    /// The drawing the paint handler keeps (not ok before the first paint and after a change).
    wxBitmap keptDrawing() const;

    /// Each drops the kept drawing.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    bool SetFont(const wxFont& font) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    bool send(wxEventType type, int column, const wxPoint& at, int width, int target = -1);
    void endColumnDrag(int target);
    void paintDarkItem(wxDC& dc, int column, const wxRect& rect);

    std::vector<VorkWxHeaderItem> items_;
    wxBitmap painted_;
    int pressedItem_ = -1;
    int hotItem_ = -1;
    int trackingItem_ = -1;
    int trackStartX_ = 0;
    int trackStartWidth_ = 0;
    int offset_ = 0;
    bool columnDrag_ = false;
    bool dragging_ = false;
    int dragStartX_ = 0;
    int dropTarget_ = -1;
    wxImageList* images_ = nullptr;
    bool ownsImages_ = false;
    bool dark_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VorkWxHeaderCtrl);
};

namespace vork::gui::wx {

/// The header control bound to a model: columns and titles follow the model, clicks cycle the
/// sort indicator. Never takes the focus.
class HeaderView : public VorkWxHeaderCtrl, public GuardedObject
{
public:
    explicit HeaderView(wxWindow* parent);
    ~HeaderView() override;

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
    /// Columns and titles are read again from the model; columns the model no longer has go.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    /// Watches the model (weakly); null removes every column.
    void setModel(Model* model);
    void clearModel();
    Model* model() const { return model_.get(); }
    /// Sets the column's width and emits columnResized; a column the header lacks, a negative width
    /// or the width it has already change and announce nothing.
    void setColumnWidth(int column, int width);
    void setSortIndicator(int column, VorkWxHeaderSort sort);
    void setPreferredSort(int column, VorkWxHeaderSort sort) { preferredSort_[column] = sort; }
    VorkWxHeaderSort preferredSort(int column) const;
    void enableClickSorting() { clickSorting_ = 1; }
    int columnAt(const wxPoint& point) const { return HitColumn(point); }
    /// The next indicator a click gives: none, then the preferred first sort, then the other way
    /// (for an ascending preference), then none.
    static VorkWxHeaderSort nextSort(VorkWxHeaderSort current, VorkWxHeaderSort preferred);
    static ModelSortMode toSortMode(VorkWxHeaderSort sort);

    Signal<int, int> columnResized;
    Signal<int> columnClicked;
    Signal<int> columnRightClicked;
    Signal<int, VorkWxHeaderSort> sortIndicatorChanged;
    Signal<int, ModelSortMode> sortOrderChanged;

private:
    void onTrack(VorkWxHeaderEvent& event);
    void onClick(VorkWxHeaderEvent& event);
    void onRightClick(VorkWxHeaderEvent& event);
    void onMotion(wxMouseEvent& event);

    GuardedPtr<Model> model_;
    int clickSorting_ = 0;
    std::map<int, VorkWxHeaderSort> preferredSort_;
    bool settingWidth_ = false;
};

} // namespace vork::gui::wx
