// Fitting texts into a pixel width: cut with a trailing ellipsis, or, for paths, with the ellipsis in
// the middle so that the first folder and the file name stay readable.
#pragma once

#include "vork/base/string.h"

class wxDC;

namespace vork::gui::wx {

/// In place: a negative width empties the text; a text with more characters than the width in
/// pixels is cut to that many; then, while it is too wide and keeps two or more characters before
/// the ellipsis, one character fewer and U+2026 after them.
void fitTextToWidth(String& text, int width, wxDC& dc);
/// The same on a copy, given the text's measured width (a text within the width is returned as is).
String fittedText(const String& text, int width, wxDC& dc, int measuredWidth);
/// A path shortened by PathShortener; empty for a negative width.
String fitPathToWidth(const String& path, int width, wxDC& dc);

/// Keeps the first and last components of a path (separators '\' and '/') when they fit and drops
/// characters of the middle for an ellipsis until the text fits.
class PathShortener
{
public:
    PathShortener(wxDC& dc, int maxWidth);
    /// Mode 0 (default): the middle keeps its end, the ellipsis goes before it; 1: it keeps its start.
    void setMode(int mode) { mode_ = mode; }
    String shorten(const String& path);
    bool shortened() const { return shortened_; }

private:
    int width(const String& text) const;

    wxDC& dc_;
    int maxWidth_;
    bool shortened_ = false;
    int mode_ = 0;
    int prefixWidth_ = -1;
    int ellipsisWidth_ = -1;
    int suffixWidth_ = -1;
    String prefix_;
    String middle_;
    String suffix_;
    String ellipsis_;
};

} // namespace vork::gui::wx
