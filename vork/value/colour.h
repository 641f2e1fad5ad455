// A colour as four channels in the order red, green, blue, alpha (alpha at its maximum is opaque).
#pragma once

namespace vork {

template <typename T> struct ColourRgba
{
    T red {};
    T green {};
    T blue {};
    T alpha {};

    friend bool operator==(const ColourRgba&, const ColourRgba&) = default;
};

} // namespace vork
