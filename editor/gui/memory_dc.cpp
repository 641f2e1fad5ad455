/*
 * Lets a caller paint off screen with the target's coordinates by shifting the device origin of a
 * memory DC. CreateForRect comes first; until it has made a bitmap, filling and copying do
 * nothing.
 */
#include "editor/gui/memory_dc.h"

#include "editor/shell/assertion.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <utility>

namespace editor {

namespace {

VMemoryDC::BitmapFailure& bitmapFailure()
{
    static VMemoryDC::BitmapFailure hook;
    return hook;
}

constexpr int kBitmapAttempts = 99;

} // namespace

void VMemoryDC::SetBitmapFailureHook(BitmapFailure hook)
{
    bitmapFailure() = std::move(hook);
}

VMemoryDC::~VMemoryDC()
{
    // Deselects the bitmap while it still exists, since members are destroyed before the base
    // class.
    SelectObject(wxNullBitmap);
}

bool VMemoryDC::CreateForRect(wxDC& target, const wxRect& rect)
{
    mBufferCreated = true;
    SelectObject(wxNullBitmap);
    mBitmap = wxBitmap();
    mRect = rect;
    for (int attempt = 0; attempt < kBitmapAttempts; ++attempt) {
        const bool fails = (bitmapFailure() && bitmapFailure()(mRect.width, mRect.height)) || mRect.width <= 0
            || mRect.height <= 0 || !mBitmap.Create(mRect.width, mRect.height, target);
        if (!fails)
            break;
        mBitmap = wxBitmap();
        // Takes a quarter off each side, keeping the centre: 100 x 80 at (0, 0) becomes 50 x 40 at
        // (25, 20). A side below 4 no longer shrinks.
        const int quarterWidth = mRect.width / 4;
        const int quarterHeight = mRect.height / 4;
        mRect = wxRect(mRect.x + quarterWidth, mRect.y + quarterHeight, mRect.width - 2 * quarterWidth,
            mRect.height - 2 * quarterHeight);
    }
    if (!mBitmap.IsOk())
        return false;
    SelectObject(mBitmap);
    SetFont(target.GetFont());
    // The target's point (mRect.x, mRect.y) now falls on the bitmap's pixel (0, 0).
    SetDeviceOrigin(-mRect.x, -mRect.y);
    return true;
}

void VMemoryDC::FillBackground()
{
    if (!mBitmap.IsOk())
        return;
    SetBrush(wxBrush(mBackgroundColor));
    SetPen(*wxTRANSPARENT_PEN);
    DrawRectangle(mRect);
}

void VMemoryDC::CopyTo(wxDC* target, const wxRect& destination)
{
    SgbAssert(target != nullptr, "pDC", "View\\MemoryDC", 90);
    if (!mBitmap.IsOk())
        return;
    target->Blit(destination.x, destination.y, destination.width, destination.height, this, destination.x,
        destination.y);
}

} // namespace editor
