/*
 * Computes captions, tabs, resize steps and dock sites in plain integers, with no window and no
 * stored state. Text widths and image sizes come in through callbacks, so the callers decide how
 * they are measured. For resizing, resizeZoneAt yields edge flags, resizeStep moves those edges,
 * and appliedResize measures what a step achieved.
 */
#include "trelliq/dock/dock_geometry.h"

#include <algorithm>

std::vector<DockRect> captionButtonRects(int originX, int clientWidth, int clientHeight, int scalePercent, std::size_t count)
{
    std::vector<DockRect> rects;
    const int size = 16 * scalePercent / 100;
    const int gap = scalePercent / 50;
    int x = originX + clientWidth - 1;
    for (std::size_t i = 0; i < count; ++i) {
        // At 100 percent in a client 200 wide from 0, x starts at 199 and the buttons land at 181
        // and 163. Integer division rounds down: 125 percent gives size 20 and gap 2.
        x -= gap + size;
        rects.push_back({ x, (clientHeight - size) / 2, size, size });
    }
    return rects;
}

vork::String ellipsizeText(const vork::String& text, int room, const std::function<int(const vork::String&)>& width)
{
    if (width(text) <= room || text.length() <= 1)
        return text;
    const vork::String ellipsis(L"\u2026");
    vork::String head = text;
    // Each round measures the text with the ellipsis, not the head alone. The loop stops at one
    // character, so the result may still be wider than room.
    while (head.length() > 1) {
        head.RemoveLast();
        if (width(head + ellipsis) <= room)
            break;
    }
    return head + ellipsis;
}

CaptionTitle captionTitle(const vork::String& title, int iconWidth, int leftmostButtonX,
    const std::function<int(const vork::String&)>& width)
{
    CaptionTitle out;
    // A 16 pixel icon starts the title at 20; with the leftmost button at 163, room is 143. With
    // no room left, x is set but drawn stays false.
    out.x = iconWidth > 0 ? iconWidth + 4 : 2;
    const int room = leftmostButtonX - out.x;
    if (room <= 0)
        return out;
    out.drawn = true;
    out.text = ellipsizeText(title, room, width);
    return out;
}

std::vector<DockRect> tabStripRects(int x0, int y0, int width, int height, const std::vector<TabRequest>& tabs)
{
    std::vector<DockRect> rects;
    DockRect r { x0, y0 + 2, width, height - 2 };
    for (const TabRequest& t : tabs) {
        if (t.skipped) {
            // The empty entry keeps the result index equal to the tab index.
            rects.push_back({});
            continue;
        }
        const int w = std::min(r.width, t.wanted);
        const int h = t.active ? r.height : r.height - 1;
        rects.push_back({ r.x, r.y, w, h });
        // The next tab starts on this one's last column. In a strip of 100 from 0, two tabs
        // wanting 60 get 0 to 59 and 59 to 99; further ones shrink to the single column 99.
        r.x = r.x + w - 1;
        r.width = r.width - w + 1;
    }
    return rects;
}

int autoHideExtent(int autohide, int sashThickness, int dockLength, bool animating, int step)
{
    const int sum = autohide + sashThickness;
    // A sum of 99 gives 100 and a sum of 100 gives 101. The cap comes after the step factor: 155
    // at step 3 is 465, cut to 399 in a dock length of 400.
    int extent = sum >= 100 ? sum + 1 : 100;
    if (animating)
        extent *= step;
    return std::min(extent, dockLength - 1);
}

std::array<DockPoint, 6> stripTabOutline(const DockRect& tab, int side)
{
    // Right and bottom are the last pixels inside the tab: x 10 with width 5 ends at 14.
    const int r = tab.x + tab.width - 1, b = tab.y + tab.height - 1;
    const DockPoint tl { tab.x, tab.y }, tr { r, tab.y }, br { r, b }, bl { tab.x, b };
    std::array<DockPoint, 6> p {};
    int dx = 0, dy = 0;
    switch (side) {
    // Four corners fill six slots, so two are repeated, and the whole outline then shifts one
    // pixel towards its side. An unknown side returns six zero points.
    case DockTop: p = { tl, tr, br, br, bl, bl }; dy = -1; break;
    case DockLeft: p = { bl, tl, tr, tr, br, br }; dx = -1; break;
    case DockRight: p = { tr, br, bl, bl, tl, tl }; dx = 1; break;
    case DockBottom: p = { br, bl, tl, tl, tr, tr }; dy = 1; break;
    default: return {};
    }
    for (DockPoint& q : p) {
        q.x += dx;
        q.y += dy;
    }
    return p;
}

int clampAutoHideSash(int position, int areaStart, int areaLength)
{
    position = std::max(position, areaStart + 106);
    // The upper limit is applied last and wins where the two cross, in areas shorter than 213:
    // start 0 and length 200 give 93.
    return std::min(position, areaStart + areaLength - 107);
}

int resizeZoneAt(int x, int y, int w, int h, const DockRect& grip)
{
    int zone = ResizeNone;
    if (x >= 0 && x < w && y >= 0 && y < 10)
        zone |= ResizeTop;
    if (y >= h - 10)
        zone |= ResizeBottom;
    if (x >= 0 && x < 10 && y >= 0 && y < h)
        zone |= ResizeLeft;
    if (x >= w - 10)
        zone |= ResizeRight;
    // Assigned, not added, and tested last: the grip replaces any edge flags found before.
    // Elsewhere flags combine, so (5, 5) in a large window is top plus left.
    if (grip.width > 0 && grip.height > 0 && x >= grip.x && x < grip.x + grip.width && y >= grip.y
        && y < grip.y + grip.height)
        zone = ResizeGrip;
    return zone;
}

namespace {

// One axis of a step: start and length after moving the low edge, the high edge or both.
void stepAxis(int& start, int& length, int d, bool low, bool high)
{
    if (low && !high) {
        // The length is limited first and the start moves by what was really taken off, which
        // holds the far edge. Start 100, length 50 and a step of 60 give start 149, length 1,
        // still ending at 150.
        const int now = std::max(length - d, 1);
        start += length - now;
        length = now;
    } else if (high && !low) {
        length = std::max(length + d, 1);
    } else if (low && high) {
        start += d;
    }
}

int appliedAxis(int start0, int length0, int start1, int length1, bool low, bool high)
{
    // The low edge comes first so that the grip, which has both flags, reports its move; its
    // length doesn't change.
    if (low)
        return start1 - start0;
    if (high)
        return length1 - length0;
    return 0;
}

} // namespace

DockRect resizeStep(const DockRect& r, int dx, int dy, int zone)
{
    DockRect out = r;
    stepAxis(out.x, out.width, dx, (zone & ResizeLeft) != 0, (zone & ResizeRight) != 0);
    stepAxis(out.y, out.height, dy, (zone & ResizeTop) != 0, (zone & ResizeBottom) != 0);
    return out;
}

DockPoint appliedResize(const DockRect& before, const DockRect& after, int zone)
{
    // If a right edge dragged by -50 only shrinks a width from 150 to 120, the result is -30.
    return { appliedAxis(before.x, before.width, after.x, after.width, (zone & ResizeLeft) != 0, (zone & ResizeRight) != 0),
        appliedAxis(before.y, before.height, after.y, after.height, (zone & ResizeTop) != 0, (zone & ResizeBottom) != 0) };
}

int resizeHandleMargin(bool wide)
{
    return wide ? 10 : 6;
}

DockRect resizeHandleInner(const DockRect& outer, bool wide, int zone)
{
    DockRect r = outer;
    auto axis = [wide](int& start, int& length, bool nearEdge) {
        if (wide) {
            if (length >= 20) {
                start += 10;
                length -= 20;
            } else {
                // The one pixel left stays 10 from the edge that isn't dragged. An outer side from
                // 0 of length 15 puts it at 4 when the near edge moves, else at 10.
                start = nearEdge ? start + length - 11 : start + 10;
                length = 1;
            }
        } else if (length > 22) {
            start += 6;
            length -= 12;
        }
    };
    // The grip sets both flags of an axis and so doesn't count as dragging the near edge.
    axis(r.x, r.width, (zone & ResizeLeft) && !(zone & ResizeRight));
    axis(r.y, r.height, (zone & ResizeTop) && !(zone & ResizeBottom));
    return r;
}

std::vector<DockPoint> resizeHandleCorners(int W, int H, bool grip)
{
    std::vector<DockPoint> corners = { { 0, 0 }, { W / 2 - 5, 0 }, { W - 10, 0 }, { 0, H / 2 - 5 },
        { W - 10, H / 2 - 5 }, { 0, H - 10 }, { W / 2 - 5, H - 10 }, { W - 10, H - 10 } };
    if (grip)
        corners.push_back({ 11, 0 });
    return corners;
}

std::vector<DockRect> resizeHandleShape(int W, int H, bool wide, bool grip)
{
    std::vector<DockRect> rects;
    if (!wide) {
        rects.push_back({ 4, 4, W - 10, 3 });
        rects.push_back({ W - 6, 4, 3, H - 10 });
        rects.push_back({ 4, H - 6, W - 10, 3 });
        rects.push_back({ 4, 4, 3, H - 10 });
    }
    for (const DockPoint& p : resizeHandleCorners(W, H, grip)) {
        // The 8 x 10 and 10 x 8 rectangles overlap and leave out just the square's four corner
        // pixels.
        rects.push_back({ p.x + 1, p.y, 8, 10 });
        rects.push_back({ p.x, p.y + 1, 10, 8 });
    }
    return rects;
}

std::vector<DockSitePlace> outerDockSites(const DockRect& a, int iw, int ih, int m,
    const std::function<DockSize(int)>& size)
{
    // Centring uses the centre image's size, while the right and bottom offsets use the site's
    // own: a 32 wide right site with margin 5 in an area from 0 to 1000 goes to 963.
    return {
        { DockLeft, { a.x + m, a.y + a.height / 2 - ih / 2 } },
        { DockRight, { a.x + a.width - size(DockRight).width - m, a.y + a.height / 2 - ih / 2 } },
        { DockTop, { a.x + a.width / 2 - iw / 2, a.y + m } },
        { DockBottom, { a.x + a.width / 2 - iw / 2, a.y + a.height - size(DockBottom).height - m } },
    };
}

std::vector<DockSitePlace> componentDockSites(const DockRect& o, int iw, int ih, int m,
    const std::function<DockSize(int)>& size, const std::function<bool(int)>& accepts)
{
    // The centre place anchors the cross even if the centre is not accepted. With cx 100, images
    // 32 wide and margin 5, left goes to 63 and right to 137.
    const int cx = o.x + o.width / 2 - iw / 2;
    const int cy = o.y + o.height / 2 - ih / 2;
    std::vector<DockSitePlace> sites;
    bool bottom = false;
    // Bottom must come before insert, because the insert case reads the flag bottom sets; without
    // a bottom site, insert takes its place.
    for (int position : { DockLeft, DockRight, DockTop, DockBottom, DockCentre, DockInsert }) {
        if (!accepts(position))
            continue;
        DockPoint at;
        switch (position) {
        case DockCentre: at = { cx, cy }; break;
        case DockLeft: at = { cx - size(DockLeft).width - m, cy }; break;
        case DockRight: at = { cx + iw + m, cy }; break;
        case DockTop: at = { cx, cy - size(DockTop).height - m }; break;
        case DockBottom: at = { cx, cy + ih + m }; bottom = true; break;
        default: at = bottom ? DockPoint { cx + iw + m, cy + ih + m } : DockPoint { cx, cy + ih + m }; break;
        }
        sites.push_back({ position, at });
    }
    return sites;
}
