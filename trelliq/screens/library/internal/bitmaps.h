// Bitmap helpers of the library sources.
#pragma once

class wxBitmap;

/// The bitmap scaled to the height, keeping its aspect ratio (at least one pixel wide); an empty
/// bitmap for an empty one or a height of 0 or less.
wxBitmap scaledToHeight(const wxBitmap& bitmap, int height);
