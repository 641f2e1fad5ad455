// The item selector strip: one row of equally wide text boxes from which the user picks one item
// (single selection) or toggles any number of them (multi selection, the default), by mouse or
// keyboard.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/value/variant.h"
#include "vork/widgets/panel.h"

#include <vector>

namespace vork::gui::wx {

class ItemSelectorStrip : public Panel
{
public:
    struct Item
    {
        String label;
        String tooltip;
        Variant value;
        bool selected = false;
        int index = -1;
    };

    explicit ItemSelectorStrip(wxWindow* parent);
    ~ItemSelectorStrip() override;

    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }

    /// Appends the item (its index becomes the count) and lays the strip out again.
    void addItem(Item item);
    Item* itemAt(int index);
    int count() const { return int(items_.size()); }
    /// select in single selection, else flips the item.
    void toggle(int index);
    /// Nothing for an invalid or already selected item.
    void select(int index);
    /// Exactly that item selected (-1: none).
    void setSelectedIndex(int index);
    void selectByValue(const Variant& value);
    void setSelectedValues(const std::vector<Variant>& values);
    void clearSelection();
    std::vector<Item*> selectedItems();
    int firstSelectedIndex() const;
    /// Single selection from now on; the selection shrinks to its first item.
    void setSingleSelection();
    bool isSingleSelection() const { return single_; }

    int focusIndex() const { return focus_; }
    int hoverIndex() const { return hover_; }
    int itemWidth() const { return itemWidth_; }
    int stripHeight() const { return stripHeight_; }
    /// The item under client point x (-1 for none).
    int hitTest(int x) const;

    /// Draws the strip into any device context of the client size.
    virtual void paint(wxDC& dc);

    /// After every change of the selection.
    Signal<> selectionChanged;

protected:
    virtual void notifySelectionChanged();

private:
    void layout();
    void changed();
    void navigate(bool forward);
    void onPaintEvent(wxPaintEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onMouseMove(wxMouseEvent& event);
    void onClick(wxMouseEvent& event);
    void onFocus(wxFocusEvent& event);

    std::vector<Item> items_;
    int focus_ = -1;
    int hover_ = -1;
    int spacing_ = 0;
    int boxSize_ = 0;
    int margin_ = 1;
    int itemWidth_ = 0;
    int stripHeight_ = 0;
    bool single_ = false;
    wxBitmap buffer_;
};

} // namespace vork::gui::wx
