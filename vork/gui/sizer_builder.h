// Layout steps: a box step creates a box sizer on first use and wraps it in a sizer item; a window
// step wraps a window in an item and appends it to its box, with a spacer between neighbours.
#pragma once

class wxBoxSizer;
class wxObject;
class wxSizer;
class wxSizerItem;
class wxWindow;

namespace vork::gui::wx {

class SizerBuilder
{
public:
    /// One box of a chain.
    struct Box
    {
        int spacing = -1; ///< gap between neighbouring items; -1 takes the default spacing
        wxSizer** sizerOut = nullptr; ///< receives the sizer when it is created
        wxBoxSizer* sizer = nullptr; ///< created on first use
        wxSizerItem* item = nullptr; ///< the item wrapping this box, created once
    };

    /// One window placed in a box.
    struct Step
    {
        Box* container = nullptr;
        wxWindow** window = nullptr; ///< *window may be null: then nothing is placed
        int proportion = 0;
        int flag = 0;
        int border = 0;
        wxObject* userData = nullptr;
        wxSizerItem** itemOut = nullptr; ///< receives the item, or null
    };

    /// The box step of a vertical box: creates the sizer (reported through sizerOut, spacing -1 taking
    /// defaultSpacing; layouts pass vork::gui::wx::defaultSpacing() of vork/axis/gui/layout_metrics.h) and
    /// the item that wraps it, once; returns the item. The item belongs to the sizer it is added to.
    static wxSizerItem* add(
        Box& box, int defaultSpacing, int proportion, int flag, int border, wxObject* userData = nullptr);
    /// The same with a horizontal box.
    static wxSizerItem* addHorizontal(
        Box& box, int defaultSpacing, int proportion, int flag, int border, wxObject* userData = nullptr);
    /// The window step of a column. The container's box step must have run (vork::InternalException
    /// otherwise). The item loses the centre-vertical alignment flag.
    static void addWindow(Step& step);
    /// A window added to a vertical box in one step: the box step with proportion 1, wxEXPAND | wxALL
    /// and the border (once), then the window step; returns the box's item.
    static wxSizerItem* addToColumn(Step& step, int defaultSpacing, int border);
    /// The window step of a row: as addWindow, keeping the item's flags (a row item may be centred
    /// vertically).
    static void addToSizer(Step& step);

private:
    static void place(Step& step, bool column);
};

/// The builder's steps under the name of the layout item they place.
using LayoutItem = SizerBuilder;

} // namespace vork::gui::wx
