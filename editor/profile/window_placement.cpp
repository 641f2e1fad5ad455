#include "editor/profile/window_placement.h"

#include "editor/shell/settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace editor {

namespace {

bool contains(const SgbRect& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Squared distance from a point to a rectangle (0 inside).
std::int64_t distance(const SgbRect& r, int x, int y)
{
    const std::int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
    const std::int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

const SgbMonitor* nearestMonitor(const SgbScreen& screen, int x, int y)
{
    const SgbMonitor* best = nullptr;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const SgbMonitor& monitor : screen.monitors) {
        if (contains(monitor.area, x, y))
            return &monitor;
        const std::int64_t d = distance(monitor.area, x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &monitor;
        }
    }
    return best;
}

} // namespace

void FitRectToWorkArea(SgbRect& rect, bool minimumSize, bool shrink, const SgbScreen& screen)
{
    const SgbMonitor* monitor = nearestMonitor(screen, rect.left, rect.top);
    if (!monitor)
        return;
    const SgbRect& work = monitor->workArea;
    const int width = rect.Width();
    const int height = rect.Height();

    if (rect.top < work.top) {
        rect.top = work.top;
        rect.bottom = rect.top + height;
    }
    if (rect.left > work.right - 10) {
        rect.left = work.right / 2;
        rect.right = rect.left + width;
    }
    if (rect.right < work.left + 10) {
        rect.right = work.right / 2;
        rect.left = rect.right - width;
    }
    if (rect.top > work.bottom - 10) {
        rect.top = work.bottom / 2;
        rect.bottom = rect.top + height;
    }
    if (minimumSize) {
        if (rect.Width() < 200)
            rect.right = rect.left + 200;
        if (rect.Height() < 200)
            rect.bottom = rect.top + 200;
    }
    if (shrink) {
        if (width > work.Width())
            rect.right = rect.left + work.Width();
        if (height > work.Height())
            rect.bottom = rect.top + work.Height();
    }
}

SgbRect FirstWindowRect(int width, int height, const SgbScreen& screen)
{
    if (screen.monitors.empty() || screen.monitors.front().workArea.Width() <= 0
        || screen.monitors.front().workArea.Height() <= 0)
        return SgbRect { 0, 0, width, height };
    const SgbRect& work = screen.monitors.front().workArea;
    width = std::min(width, work.Width() - work.Width() / 10);
    height = std::min(height, work.Height() - work.Height() / 10);
    const int left = work.left + (work.Width() - width) / 2;
    const int top = work.top + (work.Height() - height) / 2;
    return SgbRect { left, top, left + width, top + height };
}

void FitRectToWorkArea(SgbRect& rect, const SgbScreen& screen)
{
    FitRectToWorkArea(rect, false, true, screen);
}

void SaveWindowPlacement(const SgbWindowPlacement& placement, const char* section, bool fileNameOnCommandLine)
{
    if (fileNameOnCommandLine)
        return;
    WriteAppProfileInt(section, "ShowCmd", placement.showCmd);
    WriteAppProfileInt(section, "Flags", placement.flags);
    WriteAppProfileInt(section, "Top", placement.normalPosition.top);
    WriteAppProfileInt(section, "Left", placement.normalPosition.left);
    WriteAppProfileInt(section, "Bottom", placement.normalPosition.bottom);
    WriteAppProfileInt(section, "Right", placement.normalPosition.right);
}

bool ApplyWindowPlacement(
    const char* section, SgbCreateParams& params, const SgbScreen& screen, int* applicationShowCmd)
{
    const int showCmd = GetAppProfileInt(section, "ShowCmd", -1);
    const int flags = GetAppProfileInt(section, "Flags", -1);
    SgbRect rect;
    rect.top = GetAppProfileInt(section, "Top", -1);
    rect.left = GetAppProfileInt(section, "Left", -1);
    rect.bottom = GetAppProfileInt(section, "Bottom", -1);
    rect.right = GetAppProfileInt(section, "Right", -1);
    if (showCmd == -1 || flags == -1 || rect.top == -1 || rect.left == -1 || rect.bottom == -1
        || rect.right == -1)
        return false;

    FitRectToWorkArea(rect, false, false, screen);
    if (applicationShowCmd)
        *applicationShowCmd = showCmd;
    if (showCmd == 2)
        params.style |= kStyleMinimize;
    else if (showCmd == 3)
        params.style |= kStyleMaximize;

    params.cx = rect.Width();
    params.cy = rect.Height();
    SgbRect primaryWork;
    SgbRect primary;
    if (!screen.monitors.empty()) {
        primaryWork = screen.monitors.front().workArea;
        primary = screen.monitors.front().area;
    }
    params.x = std::min(rect.left + primaryWork.left, primary.Width() - screen.iconWidth);
    params.y = std::min(rect.top + primaryWork.top, primary.Height() - screen.iconHeight);
    return true;
}

} // namespace editor
