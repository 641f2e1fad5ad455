#include "vork/widgets/text_fit.h"

#include <wx/dc.h>

namespace vork::gui::wx {
namespace {

const wchar_t kEllipsis = 0x2026;

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

std::size_t findLastSeparator(const String& text)
{
    for (std::size_t i = text.length(); i > 0; --i)
        if (isSeparator(text[i - 1]))
            return i - 1;
    return String::npos;
}

std::size_t findFirstSeparator(const String& text)
{
    for (std::size_t i = 0; i < text.length(); ++i)
        if (isSeparator(text[i]))
            return i;
    return String::npos;
}

} // namespace

void fitTextToWidth(String& text, int width, wxDC& dc)
{
    if (width < 0) {
        text.clear();
        return;
    }
    if (text.length() > static_cast<std::size_t>(width))
        text = text.mid(0, static_cast<std::size_t>(width));
    text = fittedText(text, width, dc, dc.GetTextExtent(text).x);
}

String fittedText(const String& text, int width, wxDC& dc, int measuredWidth)
{
    if (measuredWidth <= width || text.length() <= 1)
        return text;
    String head = text;
    String out = text;
    while (head.length() >= 2) {
        head.RemoveLast();
        out = head + String(1, kEllipsis);
        if (dc.GetTextExtent(out).x <= width)
            break;
    }
    return out;
}

String fitPathToWidth(const String& path, int width, wxDC& dc)
{
    if (width < 0)
        return String();
    return PathShortener(dc, width).shorten(path);
}

PathShortener::PathShortener(wxDC& dc, int maxWidth)
    : dc_(dc), maxWidth_(maxWidth), ellipsis_(1, kEllipsis)
{
}

int PathShortener::width(const String& text) const
{
    return dc_.GetTextExtent(text).x;
}

String PathShortener::shorten(const String& path)
{
    middle_ = path;
    prefix_.clear();
    suffix_.clear();
    shortened_ = false;
    prefixWidth_ = ellipsisWidth_ = suffixWidth_ = -1;
    // A path that fits as it is stays whole (the loop below would count an ellipsis it does not need).
    if (width(path) <= maxWidth_)
        return path;

    std::size_t at = findLastSeparator(middle_);
    if (at != String::npos) {
        const String candidate = middle_.mid(at);
        if (width(prefix_ + ellipsis_ + candidate + suffix_) <= maxWidth_) {
            suffix_ = candidate + suffix_;
            middle_ = middle_.mid(0, at);
        }
    }
    at = findFirstSeparator(middle_);
    if (at != String::npos) {
        const String candidate = middle_.mid(0, at + 1);
        if (width(prefix_ + candidate + ellipsis_ + suffix_) <= maxWidth_) {
            prefix_ += candidate;
            middle_ = middle_.mid(at + 1);
        }
    }

    const std::size_t limit = maxWidth_ < 0 ? 0 : static_cast<std::size_t>(maxWidth_);
    if (middle_.length() > limit) {
        middle_ = mode_ == 0 ? middle_.mid(middle_.length() - limit) : middle_.mid(0, limit);
        shortened_ = true;
    }
    for (;;) {
        if (prefixWidth_ < 0)
            prefixWidth_ = width(prefix_);
        if (ellipsisWidth_ < 0)
            ellipsisWidth_ = width(ellipsis_);
        if (suffixWidth_ < 0)
            suffixWidth_ = width(suffix_);
        const int fixed = prefixWidth_ + ellipsisWidth_ + suffixWidth_;
        if (fixed > maxWidth_ && !middle_.empty()) {
            middle_.clear();
            shortened_ = true;
        }
        if (fixed + width(middle_) <= maxWidth_ || middle_.length() < 2)
            break;
        middle_ = mode_ == 0 ? middle_.mid(1) : middle_.mid(0, middle_.length() - 1);
        shortened_ = true;
    }
    if (!shortened_)
        return prefix_ + middle_ + suffix_;
    return mode_ == 0 ? prefix_ + ellipsis_ + middle_ + suffix_ : prefix_ + middle_ + ellipsis_ + suffix_;
}

} // namespace vork::gui::wx
