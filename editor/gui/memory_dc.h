// An off-screen buffer for flicker-free painting: a control paints into a bitmap that covers a
// rectangle of its target in the target's own coordinates, then copies the picture back in one step.
// When no bitmap can be made (the area is halved up to 99 times) the caller paints directly.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <functional>

namespace editor {

class VMemoryDC : public wxMemoryDC
{
public:
    VMemoryDC() = default;
    ~VMemoryDC() override;

    /// Makes the buffer for the rectangle (target coordinates); false when no bitmap could be made.
    bool CreateForRect(wxDC& target, const wxRect& rect);
    /// The area the buffer covers (smaller than asked for when memory was short).
    const wxRect& GetRect() const { return mRect; }
    bool IsBufferCreated() const { return mBufferCreated; }

    void SetBackgroundColor(const wxColour& colour) { mBackgroundColor = colour; }
    /// Fills the covered area with the background colour.
    void FillBackground();
    /// Copies the destination rectangle's area of the buffer to the same place on the target.
    void CopyTo(wxDC* target, const wxRect& destination);

    /// Tests: decides whether making a bitmap of that size fails (null: never).
    using BitmapFailure = std::function<bool(int width, int height)>;
    static void SetBitmapFailureHook(BitmapFailure hook);

private:
    bool mBufferCreated = false;
    wxBitmap mBitmap;
    wxRect mRect;
    wxColour mBackgroundColor { 0, 0, 0 };
};

} // namespace editor
