/*
 * Moves and stretches child controls when a window changes size, and converts window placements to
 * and from stored profile values. Each layout pass works from the controls' current rectangles and
 * the difference to the last size, so the caller has to apply the returned rectangles before the
 * next pass. The split position is absolute and takes effect at the next pass.
 */
#include "editor/controls/resize_layout.h"

#include "editor/shell/settings.h"

#include <cstdio>

namespace editor {

int SplitShare(int dy)
{
    const double share = 2.0 * dy / 3.0;
    // The cast truncates toward zero, so the half is added with the sign of dy: 10 gives 6.67 +
    // 0.5, thus 7, and -10 gives -7.
    return static_cast<int>(dy > 0 ? share + 0.5 : share - 0.5);
}

SgbRect LayoutControlRect(SgbRect r, unsigned flags, int dx, int dy, int splitPos)
{
    if (flags & kSizeX) {
        r.right += dx;
    } else if (flags & kMoveX) {
        r.left += dx;
        r.right += dx;
    }
    const bool moveY = (flags & kMoveY) != 0;
    // The first matching rule wins, so the split flags combined with kMoveY must be tested before
    // the same flags alone.
    if (flags & kSizeY) {
        r.bottom += dy;
    } else if ((flags & kSplitB) && moveY) {
        r.bottom += dy;
        // The top is set from the split line, not shifted, and stays 5 below it even when dy is 0.
        r.top = splitPos + 5;
    } else if ((flags & kSplitA) && moveY) {
        r.bottom += dy;
        r.top += SplitShare(dy);
    } else if (flags & kSplitA) {
        r.bottom = splitPos;
    } else if (flags & kSplitB) {
        r.bottom += SplitShare(dy);
    } else if (moveY) {
        r.top += dy;
        r.bottom += dy;
    }
    return r;
}

void VResizeLayout::AddControl(unsigned id, unsigned flags)
{
    id &= 0xFFFF;
    flags &= 0xFFFF;
    if (flags != 0)
        mControls.push_back(id | (flags << 16));
}

std::vector<VResizeLayout::Move> VResizeLayout::Layout(int cx, int cy, const ChildRect& childRect)
{
    std::vector<Move> moves;
    // A last width of 0 means that no size is known yet, so there is no difference to apply.
    if (mLastWidth != 0) {
        const int dx = cx - mLastWidth;
        const int dy = cy - mLastHeight;
        moves.reserve(mControls.size());
        for (std::uint32_t entry : mControls) {
            const int id = static_cast<int>(entry & 0xFFFF);
            const unsigned flags = entry >> 16;
            SgbRect rect;
            if (flags == 0 || !childRect(id, rect))
                continue;
            moves.push_back(Move { id, LayoutControlRect(rect, flags, dx, dy, mSplitPos) });
        }
    }
    mLastWidth = cx;
    mLastHeight = cy;
    return moves;
}

std::string PlacementSection(unsigned placementId)
{
    char text[32];
    std::snprintf(text, sizeof text, "Dialogs\\%x", placementId);
    return text;
}

VRestoredPlacement FitStoredPlacement(int x, int y, int cx, int cy, const SgbScreen& screen)
{
    VRestoredPlacement placement;
    // The stored values are a position and a size, while the rectangle holds edges: x 100 and cx
    // 300 give a right edge of 400.
    placement.rect = SgbRect { x, y, x + cx, y + cy };
    FitRectToWorkArea(placement.rect, screen);
    // Tested after fitting, because fitting can change the edges and the size.
    if (placement.rect.Width() == 0 || placement.rect.Height() == 0)
        placement.kind = VRestoredPlacement::Nothing;
    else if (placement.rect.left != 0 && placement.rect.top != 0)
        placement.kind = VRestoredPlacement::MoveAndSize;
    else
        placement.kind = VRestoredPlacement::SizeOnly;
    return placement;
}

VRestoredPlacement LoadPlacement(unsigned placementId, const SgbScreen& screen)
{
    const std::string section = PlacementSection(placementId);
    return FitStoredPlacement(GetAppProfileInt(section, "X", 0), GetAppProfileInt(section, "Y", 0),
        GetAppProfileInt(section, "CX", 0), GetAppProfileInt(section, "CY", 0), screen);
}

void StorePlacement(unsigned placementId, const SgbRect& windowRect)
{
    // Uses the same section and value names as LoadPlacement; the two must change together.
    const std::string section = PlacementSection(placementId);
    WriteAppProfileInt(section, "X", windowRect.left);
    WriteAppProfileInt(section, "Y", windowRect.top);
    WriteAppProfileInt(section, "CX", windowRect.Width());
    WriteAppProfileInt(section, "CY", windowRect.Height());
}

} // namespace editor
