// The arithmetic of the docking windows' drawing, apart from the windows: caption buttons and
// title room, tab strip tabs, auto-hide pop-out extents and strip tab outlines.
#pragma once

#include "trelliq/app/dock/dock_component.h"

#include <array>
#include <functional>
#include <vector>

struct DockPoint
{
    int x = 0, y = 0;
    friend bool operator==(const DockPoint&, const DockPoint&) = default;
};

/// Button rectangles of a caption, the first rightmost: size 16 x scale / 100, gap scale / 50,
/// starting at the right edge minus one.
std::vector<DockRect> captionButtonRects(int originX, int clientWidth, int clientHeight, int scalePercent, std::size_t count);

/// Shortens text from the end and appends U+2026 until width(text) fits room, keeping at least one
/// character; text that fits comes back unchanged.
vork::String ellipsizeText(const vork::String& text, int room, const std::function<int(const vork::String&)>& width);

/// What a caption draws: the title as shortened and its start, or no title when there is no room.
struct CaptionTitle
{
    bool drawn = false;
    int x = 0;
    vork::String text;
};
CaptionTitle captionTitle(const vork::String& title, int iconWidth, int leftmostButtonX,
    const std::function<int(const vork::String&)>& width);

/// One tab of a strip: its width wanted (text + 3 + icon part), or skipped (held or hidden).
struct TabRequest
{
    int wanted = 0;
    bool skipped = false;
    bool active = false;
};
/// Tab rectangles inside the running rectangle (x0, y0 + 2, width, height - 2): each tab as wide as
/// wanted or what remains, neighbours share one pixel column, inactive tabs one pixel shorter;
/// skipped tabs get an empty rectangle.
std::vector<DockRect> tabStripRects(int x0, int y0, int width, int height, const std::vector<TabRequest>& tabs);

/// The extent of an auto-hide pop-out along its axis: autohide + sash (+1 from 100 on, else 100),
/// times step while animating, at most the dock area's length - 1.
int autoHideExtent(int autohide, int sashThickness, int dockLength, bool animating, int step);

/// The six outline points of an auto-hide strip tab on a side (1 top, 2 left, 3 right, 4 bottom).
std::array<DockPoint, 6> stripTabOutline(const DockRect& tab, int side);

/// Limits a pop-out sash position to 106 from the dock area's start and 107 from its end.
int clampAutoHideSash(int position, int areaStart, int areaLength);
