// The arithmetic of the docking windows' drawing, apart from the windows: caption buttons and
// title room, tab strip tabs, auto-hide pop-out extents and strip tab outlines.
#pragma once

#include "trelliq/dock/docked_window_info.h"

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

/// Zone flags of a resize drag: edges, corners as two edges, the move grip as all four; Shift
/// held adds ResizeShift to the flags a step passes on.
enum ResizeZone : int {
    ResizeNone = 0,
    ResizeTop = 0x0001,
    ResizeLeft = 0x0010,
    ResizeBottom = 0x0100,
    ResizeRight = 0x1000,
    ResizeGrip = 0x1111,
    ResizeShift = 0x10000,
};

/// The zone of point (x, y) of a window of size (w, h): edges 10 pixels deep; a point inside grip
/// (an empty rectangle for none) is the grip.
int resizeZoneAt(int x, int y, int w, int h, const DockRect& grip);
/// The rectangle after moving the zone's edges by (dx, dy): a left or top edge keeps the opposite
/// edge fixed, no side gets narrower than 1 pixel, the grip moves the whole rectangle.
DockRect resizeStep(const DockRect& r, int dx, int dy, int zone);
/// How far the dragged edges really moved from before to after (what a target's limits left of a
/// step).
DockPoint appliedResize(const DockRect& before, const DockRect& after, int zone);

/// The handle frame's margin: 10 pixels with the wide option, else 6.
int resizeHandleMargin(bool wide);
/// The target's rectangle inside a handle frame rectangle: the margin comes off each side; a wide
/// frame under 20 pixels gives the target 1 (at the far edge when zone drags the near one, so
/// that edge stays), a narrow one of 22 or less keeps that side whole.
DockRect resizeHandleInner(const DockRect& outer, bool wide, int zone = 0);
/// The corners of the handle squares (10 x 10) of a frame of size (W, H): the corners, the middle of
/// each side, then the move grip at (11, 0) when there is one.
std::vector<DockPoint> resizeHandleCorners(int W, int H, bool grip);
/// The rectangles whose union is the handle frame's shape: the narrow frame's four bars, then each
/// handle as two rectangles (a square without its corner pixels).
std::vector<DockRect> resizeHandleShape(int W, int H, bool wide, bool grip);

/// Where a dock site's top-left corner goes.
struct DockSitePlace
{
    int position = 0;
    DockPoint at;
    friend bool operator==(const DockSitePlace&, const DockSitePlace&) = default;
};
/// The four outer sites around the dock area (screen coordinates), in the order left, right, top,
/// bottom; iw, ih the size of the centre image, m the margin, size (position) a site's own size.
std::vector<DockSitePlace> outerDockSites(const DockRect& area, int iw, int ih, int m,
    const std::function<DockSize(int)>& size);
/// The sites around a component (its screen rectangle) for the positions it accepts, in the order
/// left, right, top, bottom, centre, insert; the insert site goes diagonally below right only when
/// there is a bottom site.
std::vector<DockSitePlace> componentDockSites(const DockRect& owner, int iw, int ih, int m,
    const std::function<DockSize(int)>& size, const std::function<bool(int)>& accepts);

/// Limits a pop-out sash position to 106 from the dock area's start and 107 from its end.
int clampAutoHideSash(int position, int areaStart, int areaLength);
