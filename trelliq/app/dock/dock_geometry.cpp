#include "trelliq/app/dock/dock_geometry.h"

#include <algorithm>

std::vector<DockRect> captionButtonRects(int originX, int clientWidth, int clientHeight, int scalePercent, std::size_t count)
{
    std::vector<DockRect> rects;
    const int size = 16 * scalePercent / 100;
    const int gap = scalePercent / 50;
    int x = originX + clientWidth - 1;
    for (std::size_t i = 0; i < count; ++i) {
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
            rects.push_back({});
            continue;
        }
        const int w = std::min(r.width, t.wanted);
        const int h = t.active ? r.height : r.height - 1;
        rects.push_back({ r.x, r.y, w, h });
        r.x = r.x + w - 1;
        r.width = r.width - w + 1;
    }
    return rects;
}

int autoHideExtent(int autohide, int sashThickness, int dockLength, bool animating, int step)
{
    const int sum = autohide + sashThickness;
    int extent = sum >= 100 ? sum + 1 : 100;
    if (animating)
        extent *= step;
    return std::min(extent, dockLength - 1);
}

std::array<DockPoint, 6> stripTabOutline(const DockRect& tab, int side)
{
    const int r = tab.x + tab.width - 1, b = tab.y + tab.height - 1;
    const DockPoint tl { tab.x, tab.y }, tr { r, tab.y }, br { r, b }, bl { tab.x, b };
    std::array<DockPoint, 6> p {};
    int dx = 0, dy = 0;
    switch (side) {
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
    return std::min(position, areaStart + areaLength - 107);
}
