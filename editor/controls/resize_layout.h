// How the controls of a resizable window follow a change of its client size, and where the window's
// placement is kept in the registry profile. No toolkit: the window hands in rectangles and applies
// the ones that come back.
#pragma once

#include "editor/profile/window_placement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace editor {

/// Layout flags of a registered control.
enum VResizeFlag : unsigned {
    kMoveX = 0x01, ///< moves right by the width change (ignored with kSizeX)
    kMoveY = 0x02, ///< moves down by the height change
    kSizeX = 0x04, ///< the right edge follows the width change
    kSizeY = 0x08, ///< the bottom edge follows the height change; beats every other vertical rule
    kSplitA = 0x10, ///< pane rules around the split line
    kSplitB = 0x20,
};

/// Two thirds of a height change, rounded half away from zero.
int SplitShare(int dy);

/// The rectangle (client coordinates) of a control with these flags after a size change of (dx, dy).
SgbRect LayoutControlRect(SgbRect rect, unsigned flags, int dx, int dy, int splitPos);

/// The registered controls and the last client size of one resizable window.
class VResizeLayout
{
public:
    struct Move
    {
        int id;
        SgbRect rect;
    };
    /// The control's current rectangle in client coordinates; false when the window has no such child.
    using ChildRect = std::function<bool(int id, SgbRect& rect)>;

    /// Appends the control (both values are 16-bit); flags 0 register nothing.
    void AddControl(unsigned id, unsigned flags);
    /// One word per control: the id in the low, the flags in the high 16 bits.
    const std::vector<std::uint32_t>& Controls() const { return mControls; }

    /// A size notification with the new client size: the new rectangles of the controls, in
    /// registration order (none for the first notification, which only records the size).
    std::vector<Move> Layout(int cx, int cy, const ChildRect& childRect);
    /// The layout again at the last size, so that only the split rules change anything.
    std::vector<Move> Relayout(const ChildRect& childRect) { return Layout(mLastWidth, mLastHeight, childRect); }

    void SetSplitPos(int y) { mSplitPos = y; }
    int SplitPos() const { return mSplitPos; }
    int LastWidth() const { return mLastWidth; }
    int LastHeight() const { return mLastHeight; }
    /// Forgets the last size (the window was destroyed).
    void ForgetSize() { mLastWidth = mLastHeight = 0; }

private:
    std::vector<std::uint32_t> mControls;
    int mSplitPos = 0;
    int mLastWidth = 0;
    int mLastHeight = 0;
};

/// The profile section of a placement: "Dialogs\" and the id in lower-case hexadecimal.
std::string PlacementSection(unsigned placementId);

/// What restoring a stored placement does to the window.
struct VRestoredPlacement
{
    enum Kind { Nothing, SizeOnly, MoveAndSize };
    Kind kind = Nothing;
    SgbRect rect; ///< screen rectangle, fitted to the work area
};

/// The placement stored as (x, y, cx, cy), fitted to the screen: nothing when the fitted width or
/// height is 0; the size alone when the fitted left or top is 0; else position and size.
VRestoredPlacement FitStoredPlacement(int x, int y, int cx, int cy, const SgbScreen& screen);
/// Reads "X", "Y", "CX" and "CY" (default 0) of the placement's section of the registry profile.
VRestoredPlacement LoadPlacement(unsigned placementId, const SgbScreen& screen);
/// Writes the window's screen rectangle to the placement's section.
void StorePlacement(unsigned placementId, const SgbRect& windowRect);

} // namespace editor
